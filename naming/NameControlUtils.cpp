#include "naming/NameControlUtils.h"

#include "common/WindowUtils.h"
#include "framework/Bstr.h"

void LayoutOneCellGrid(HWND dialog, CGXGridWnd& grid) {
    RECT client{};
    ::GetClientRect(dialog, &client);
    ::MoveWindow(grid.GetSafeHwnd(), client.left, client.top, client.right - client.left, client.bottom - client.top,
                 TRUE);
    grid.SetRowHeight(1, 1, client.bottom - client.top);
    grid.SetColWidth(1, 1, client.right - client.left);
}

std::string ReadOneCellText(CGXGridWnd& grid) {
    if (grid.IsCurrentCell(1, 1)) {
        if (CGXControl* editor = grid.GetCurrentCellControl(); editor && editor->IsActive()) {
            std::string live;
            editor->GetCurrentText(live);
            return live;
        }
    }
    return grid.GetValueRowCol(1, 1);
}

bool ReadPickFieldColour(IHBXApplication* app, COLORREF& colour) {
    if (!app) return false;
    fw::ComPtr<IHostOptions> options;
    if (FAILED(app->GetHBXObject(fw::Bstr(L"Options").get(), IID_IHostOptions, options.put_unknown())) || !options)
        return false;
    DWORD value = 0;
    if (FAILED(options->GetColorByName(fw::Bstr(L"Pick Field").get(), &value))) return false;
    colour = value;
    return true;
}

bool PickedObject(IHBXSelectionInfo* info, fw::ComPtr<IMORBComparable>& object) {
    if (!info) return false;
    fw::ComPtr<IHBXPickInfo> last;
    if (FAILED(info->GetLastPickInfo(last.put())) || !last) return false;
    return GetSingleSelectedComparable(info, object) || last->GetObj(object.put()) == S_OK;
}
