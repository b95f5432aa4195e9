/*
 * Runs a grid as a single edit field in cell (1,1) and reads the pick colour and the picked object
 * from the host. InitOneEditCell comes first, because the focus, layout and read functions address
 * the cell it creates. It shrinks row 0 and column 0 to nothing, which lets LayoutOneCellGrid give
 * that cell the full client size.
 */
#include "naming/NameControlUtils.h"

#include "common/WindowUtils.h"
#include "framework/Bstr.h"
#include "gridkit/CGXEditControl.h"

void InitOneEditCell(CGXGridWnd& grid) {
    grid.Initialize();
    grid.SetRowCount(1);
    grid.SetColCount(1);
    grid.GetParam()->GetProperties()->SetDisplayHorzLines(FALSE);
    grid.GetParam()->GetProperties()->SetDisplayVertLines(FALSE);
    grid.SetRowHeight(0, 0, 0);
    grid.SetColWidth(0, 0, 0);
    grid.SetScrollBarMode(GX_SB_BOTH, 0);  // one cell that fills the window never scrolls
    // Lifted while the styles are written and set again at the end; WriteUnlocked does the same
    // for later writes.
    grid.GetParam()->SetLockReadOnly(FALSE);
    grid.SetStyleRange(CGXRange(1, 1), CGXStyle()
                                           .SetWrapText(FALSE)
                                           .SetAllowEnter(FALSE)
                                           .SetControl(GX_IDS_CTRL_EDIT)
                                           .SetVerticalAlignment(DT_VCENTER));
    grid.ChangeStandardStyle(CGXStyle().SetFont(CGXFont().SetFaceName("MS Shell Dlg")));
    grid.GetParam()->SetLockReadOnly(TRUE);
}

void FocusOneEditCell(CGXGridWnd& grid) {
    grid.SetCurrentCell(1, 1, 10);
    // With no control, or one of another type, the cast gives null: the cell is current but no
    // editor is activated.
    if (auto* editor = dynamic_cast<CGXEditControl*>(grid.GetCurrentCellControl())) {
        editor->SetActive(TRUE);
        if (HWND edit = editor->GetWindowHandle()) {
            ::SendMessageA(edit, EM_SETSEL, 0, -1);
            ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
        }
        editor->Refresh();
    }
}

void LayoutOneCellGrid(HWND dialog, CGXGridWnd& grid) {
    RECT client{};
    ::GetClientRect(dialog, &client);
    ::MoveWindow(grid.GetSafeHwnd(), client.left, client.top, client.right - client.left, client.bottom - client.top,
                 TRUE);
    // A client area 200 wide and 24 high gives row 1 a height of 24 and column 1 a width of 200.
    grid.SetRowHeight(1, 1, client.bottom - client.top);
    grid.SetColWidth(1, 1, client.right - client.left);
}

std::string ReadOneCellText(CGXGridWnd& grid) {
    if (grid.IsCurrentCell(1, 1)) {
        // Text still being typed may not have reached the stored value, so an active editor is
        // asked first.
        if (CGXControl* editor = grid.GetCurrentCellControl(); editor && editor->IsActive()) {
            std::string live;
            editor->GetCurrentText(live);
            return live;
        }
    }
    return grid.GetValueRowCol(1, 1);
}

// `colour` is written only on success, so a value the caller set beforehand survives a false
// return.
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
    // Only S_OK from GetObj counts, so another success code such as S_FALSE still gives false.
    return GetSingleSelectedComparable(info, object) || last->GetObj(object.put()) == S_OK;
}
