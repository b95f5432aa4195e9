// A grid with every kind of cell, open for a few seconds: what the screenshot script photographs.
#include "gridkit/CGXGridWnd.h"
#include "gridkit/GXKit.h"

#include <cstdlib>

int main(int argc, char** argv) {
    // Milliseconds to stay open; text that is no number gives 0, which SetTimer raises to its
    // minimum.
    const UINT showMs = argc > 1 ? UINT(std::atoi(argv[1])) : 4000;
    GXInit(::GetModuleHandleA(nullptr));
    HWND top = ::CreateWindowExA(0, "STATIC", "Grid kit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 640, 300, nullptr,
                                 nullptr, ::GetModuleHandleA(nullptr), nullptr);
    // Outlives its window: DestroyWindow(top) takes the child grid window down before this object
    // leaves scope.
    CGXGridWnd grid;
    if (!top || !grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 610, 250}, top, 201)) return 1;
    grid.Initialize();
    grid.SetRowCount(30);
    grid.SetColCount(5);
    grid.SetColWidth(1, 5, 100);
    const char* heads[] = {"Name", "Kind", "Done", "Locked", "Count"};
    for (ROWCOL c = 1; c <= 5; ++c) grid.SetValueRange(CGXRange(0, c), heads[c - 1]);
    // The read-only lock is off while the cells are filled and on again before the typing starts.
    grid.GetParam()->SetLockReadOnly(FALSE);
    grid.SetStyleRange(
        CGXRange(1, 2, 30, 2),
        CGXStyle().SetControl(GX_IDS_CTRL_COMBOBOX).SetChoiceList("Weld\nGun\nLocation").SetValue("Gun"));
    grid.SetStyleRange(CGXRange(1, 3, 30, 3), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX).SetValue("0"));
    grid.SetStyleRange(CGXRange(1, 4, 30, 4),
                       CGXStyle().SetReadOnly(TRUE).SetInterior(RGB(0xC0, 0xC0, 0xC0)).SetValue("read-only"));
    grid.SetStyleRange(CGXRange(1, 5, 30, 5), CGXStyle()
                                                  .SetControl(GX_IDS_CTRL_SPINEDIT)
                                                  .SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, 0.0)
                                                  .SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, 10.0)
                                                  .SetValue("3"));
    for (ROWCOL r = 1; r <= 30; ++r) grid.SetValueRange(CGXRange(r, 1), "Point " + std::to_string(r));
    // Must follow the whole-column style above, whose value "0" would otherwise overwrite the "1"
    // in rows 2 and 4.
    grid.SetValueRange(CGXRange(2, 3), "1");
    grid.SetValueRange(CGXRange(4, 3), "1");
    grid.GetParam()->SetLockReadOnly(TRUE);
    grid.SelectRange(CGXRange(6, 1, 6, 5));
    // An open editor in (3,1) with typed text.
    grid.SetCurrentCell(3, 1);
    ::SetFocus(grid.GridWnd());
    // SendMessage returns only after the grid window has handled the character, so all ten are
    // delivered before the message loop starts.
    for (const char* p = "Typed text"; *p; ++p) ::SendMessageA(grid.GridWnd(), WM_CHAR, WPARAM(*p), 1);
    ::SetTimer(top, 1, showMs, [](HWND, UINT, UINT_PTR, DWORD) { ::PostQuitMessage(0); });
    // The timer's callback runs inside DispatchMessage and posts WM_QUIT, on which GetMessage
    // returns 0; the > 0 test also ends the loop on its error value, -1.
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::DestroyWindow(top);
    return 0;
}
