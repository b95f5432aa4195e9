#pragma once
// What the one-cell naming controls (name edit, name combo) share about their grid, the
// pick-field colour and a pick's object.
#include <windows.h>
#include <string>

#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "gridkit/CGXGridWnd.h"

// The grid's read-only lock lifted for one write of the control's own.
template <class Write>
void WriteUnlocked(CGXGridWnd& grid, BOOL lockAfter, Write&& write) {
    grid.GetParam()->SetLockReadOnly(FALSE);
    write();
    grid.GetParam()->SetLockReadOnly(lockAfter);
}

// One editable cell (1,1): no lines, no headers, the kit's edit control, centred text.
void InitOneEditCell(CGXGridWnd& grid);
// Cell (1,1) current, its editor active with the whole text selected and in view.
void FocusOneEditCell(CGXGridWnd& grid);
// The grid over the dialog's whole client area, its one cell the grid's size.
void LayoutOneCellGrid(HWND dialog, CGXGridWnd& grid);
// The text of cell (1,1): the open editor's while it is being edited, else the stored value.
std::string ReadOneCellText(CGXGridWnd& grid);
// The host options' "Pick Field" colour; false when the host gives none.
bool ReadPickFieldColour(IHBXApplication* app, COLORREF& colour);
// The object of a pick: the selection's single comparable, else the last pick's object.
bool PickedObject(IHBXSelectionInfo* info, fw::ComPtr<IMORBComparable>& object);
