#pragma once
// Kit-wide numbers: cell coordinates, modify types, update flags, control ids.
#include <windows.h>
#include <vector>

using ROWCOL = DWORD;
inline constexpr ROWCOL GX_INVALID = 0xFFFFFFFF;
using CRowColArray = std::vector<ROWCOL>;

// How a style is merged into another.
enum GXModifyType : int {
    gxOverride = 0,  // attributes set in the source replace the target's
    gxApplyNew = 1,  // only attributes the target does not set yet
    gxCopy = 2,      // the target becomes a copy of the source
    gxExclude = 3,   // attributes set in the source are removed from the target
};

// Update flags of writes and moves. Painting always happens in WM_PAINT; every
// update flag other than GX_NOUPDATE therefore only invalidates.
inline constexpr UINT GX_NOUPDATE = 0;
inline constexpr UINT GX_INVALIDATE = 1;
inline constexpr UINT GX_SMART = 2;
inline constexpr UINT GX_UPDATENOW = 4;
inline constexpr UINT GX_SCROLLINVIEW = 8;     // SetCurrentCell: bring the cell into view
inline constexpr UINT GX_DISPLAYEDITWND = 32;  // SetCurrentCell: open the cell's editor

// Value types of a cell value.
inline constexpr int GX_VT_STRING = 0;
inline constexpr int GX_VT_NUMERIC = 1;

// Cell formats understood by the kit's own text formatting.
inline constexpr int GX_FMT_DEFAULT = 0;  // value text as stored
inline constexpr int GX_FMT_FIXED = 1;    // numeric values with `places` digits
inline constexpr int GX_FMT_SCIENTIFIC = 2;
inline constexpr int GX_FMT_GEN = 3;

// Built-in cell controls.
inline constexpr WORD GX_IDS_CTRL_EDIT = 52512;
inline constexpr WORD GX_IDS_CTRL_STATIC = 52513;
inline constexpr WORD GX_IDS_CTRL_CHECKBOX = 52516;
inline constexpr WORD GX_IDS_CTRL_SPINEDIT = 52517;
inline constexpr WORD GX_IDS_CTRL_COMBOBOX = 52528;

// HitTest answers.
inline constexpr int GX_NOHIT = 0;
inline constexpr int GX_HORZLINE = 1;
inline constexpr int GX_VERTLINE = 2;
inline constexpr int GX_HEADERHIT = 3;
inline constexpr int GX_CELLHIT = 4;

// EnableSelection flags.
inline constexpr WORD GX_SELNONE = 0x00;
inline constexpr WORD GX_SELROW = 0x01;       // a click on a row header selects the row
inline constexpr WORD GX_SELCOL = 0x02;       // a click on a column header selects the column
inline constexpr WORD GX_SELTABLE = 0x04;     // a click on the corner selects the table
inline constexpr WORD GX_SELCELL = 0x08;      // dragging over cells selects them
inline constexpr WORD GX_SELMULTIPLE = 0x10;  // Ctrl adds a further range
inline constexpr WORD GX_SELSHIFT = 0x20;     // Shift extends the last range
inline constexpr WORD GX_SELKEYBOARD = 0x40;  // Shift+arrows extend the selection
inline constexpr WORD GX_SELFULL = 0xFF;

// SetScrollBarMode: which bar and how it shows.
inline constexpr int GX_SB_HORZ = 0;
inline constexpr int GX_SB_VERT = 1;
inline constexpr int GX_SB_BOTH = 3;
inline constexpr UINT GX_SBMODE_ALWAYS = 1;    // shown even when nothing scrolls
inline constexpr UINT GX_SBMODE_AUTO = 2;      // shown only when there is something to scroll (with 1 too)
inline constexpr UINT GX_SBMODE_ENHANCED = 8;  // accepted, no effect

// CGXProperties colour slots.
inline constexpr int GX_COLOR_BACKGROUND = 0;
inline constexpr int GX_COLOR_GRIDLINES = 1;
inline constexpr int GX_COLOR_HEADER = 2;
inline constexpr int GX_COLOR_HEADERTEXT = 3;
inline constexpr int GX_COLOR_SELECTION = 4;
inline constexpr int GX_COLOR_CURRENTCELL = 5;
inline constexpr int GX_COLOR_HEADERLINES = 6;  // the lines between header cells
inline constexpr int GX_COLOR_COUNT = 7;

// User attributes the kit itself reads.
inline constexpr WORD GX_IDS_UA_VALID_MIN = 51011;
inline constexpr WORD GX_IDS_UA_VALID_MAX = 51012;
inline constexpr WORD GX_IDS_UA_SPINBOUND_MIN = 51014;
inline constexpr WORD GX_IDS_UA_SPINBOUND_MAX = 51015;
inline constexpr WORD GX_IDS_UA_SPINSTART = 51013;       // a spin edit's value for an empty text
inline constexpr WORD GX_IDS_UA_SPINBOUND_WRAP = 51016;  // nonzero: past a bound the spin wraps
inline constexpr WORD GX_IDS_UA_TOOLTIPTEXT = 51022;     // a cell's tool tip
