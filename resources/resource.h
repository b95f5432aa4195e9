// Resource ids of ZQControls.dll, shared by the resource script and the code.
// Plain #defines: the resource compiler reads nothing else.
#pragma once

// ---- Dialogs: one per composite control, and the locator dialog ----
#define IDD_ZQGRIDVEC1D 104
#define IDD_ZQGRIDVEC3D 107
#define IDD_ZQNAMECOMBO 113
#define IDD_ZQNAMEEDIT 115
#define IDD_ZQFRAMECOMBO 119
#define IDD_ZQNAMELIST 129
#define IDD_ZQFRAMEEDIT 132
#define IDD_ZQMULTILIST 147
#define IDD_LOCATORDLG 206
#define IDD_ZQOPNAMECOMBO 207

// ---- Dialog items ----
#define IDC_GRID 201  // the grid of 104, 107, 113, 115, 129, 147
#define IDC_FRAMECOMBO_GRID 206
#define IDC_FRAMECOMBO_TOGGLE 215
#define IDC_FRAMECOMBO_OPTIONS 219
#define IDC_FRAMEEDIT_GRID 209
#define IDC_FRAMEEDIT_TOGGLE 212
#define IDC_FRAMEEDIT_OPTIONS 222
#define IDC_LOCATOR_FLIP 221  // OK and Cancel are IDOK and IDCANCEL
#define IDC_LOCATOR_GRID 214
#define IDC_OPNAMECOMBO_INNER 224  // the hosted ZQNameCombo

// Class of the ActiveX item of dialog 207: CLSID_ZQNameCombo.
#define ZQ_NAMECOMBO_CLSID_TEXT "{1959D115-D084-11D2-9501-00104B1615FE}"

// Dialog-init data of dialog 207 (standard resource type 240).
#define ZQ_RT_DLGINIT 240
#define ZQ_WM_OCC_LOADFROMSTREAM 0x0376

// ---- Frame-creation menu ----
#define IDR_FRAMEMENU 1
#define ID_FRAME_CIRCLECENTER 32780
#define ID_FRAME_THREEPOINTS 32781
#define ID_FRAME_SIXVALUES 32782
#define ID_FRAME_TWOPOINTS 32783

// ---- Cursors ----
#define IDCUR_PICK 167       // default cursor of the pick controller
#define IDCUR_FRAMEPICK 203  // frame combo and frame edit

// ---- Icons ----
#define IDI_SPARE_202 202     // present, not loaded by id
#define IDI_LOCATOR 207       // locator toggle
#define IDI_SPARE_222 222     // present, not loaded by id
#define IDI_FRAMEOPTIONS 224  // options button
#define IDI_THREEPOINTS 230   // mode 32781
#define IDI_SIXVALUES 231     // mode 32782
#define IDI_CIRCLECENTER 232  // mode 32780
#define IDI_FLIP 243          // locator dialog's flip button
#define IDI_TWOPOINTS 245     // mode 32783

// ---- Toolbox bitmaps (named by the registry scripts) ----
#define IDB_ZQGRIDVEC3D 105
#define IDB_ZQNAMEEDIT 110
#define IDB_ZQNAMECOMBO 111  // also ZQOpNameCombo
#define IDB_ZQFRAMECOMBO 117
#define IDB_ZQNAMELIST 127
#define IDB_ZQFRAMEEDIT 130

// ---- Cell bitmaps of the multi-list ----
#define IDB_CELL_SPARE_209 209   // present, not loaded by id
#define IDB_CELL_BLANK 214       // control 121, value 3
#define IDB_CELL_QUESTION 216    // control 125, value 4
#define IDB_CELL_CROSS 218       // control 122, value 2
#define IDB_CELL_CHECK 220       // control 123, value 0
#define IDB_CELL_CHECKMINUS 221  // control 124, value 1
#define IDB_CELL_RELABS 223      // control 126, value 5
#define IDB_CELL_SPARE_234 234   // present, not loaded by id
#define IDB_CELL_SPARE_235 235
#define IDB_CELL_SPARE_236 236
#define IDB_CELL_WARNING 261  // control 165, value 6

// ---- Strings ----
#define IDS_PROJNAME 100
// Names of grid user attributes and cell controls, under the attribute's or control's id.
#define IDS_ATTR_CELLTYPE 101
#define IDS_ATTR_PREFIX 102
#define IDS_CTRL_SPIN 103
#define IDS_ATTR_UNITKIND 104
#define IDS_ATTR_STEP 107
#define IDS_ATTR_COMPARABLE 113
#define IDS_ATTR_VALIDDATA 117
#define IDS_ATTR_REPEATDELAY 118
#define IDS_CTRL_BLANK 121
#define IDS_CTRL_CROSS 122
#define IDS_CTRL_CHECK 123
#define IDS_CTRL_CHECKMINUS 124
#define IDS_CTRL_QUESTION 125
#define IDS_CTRL_RELABS 126
#define IDS_ATTR_IMAGEINDEX 164
#define IDS_CTRL_WARNING 165
#define IDS_CTRL_IMAGE 166
// Validators
#define IDS_INVALID_NAME 106  // "%s": the name
#define IDS_NOT_HOST_OBJECT 112
#define IDS_NAME_EXISTS 119
#define IDS_EMPTY_NAME 120
#define IDS_ORIGIN_FRAME 131
#define IDS_WELD_INVALID 136
#define IDS_LOCOP_MISSING 137
#define IDS_LOCOP_NOT_LOCOP 138      // "%s": the name
#define IDS_OBJECT_INVALID_NAME 139  // "%s": the name
#define IDS_LOCOP_INVALID 140
#define IDS_GUN_MISSING 141
#define IDS_GUN_INVALID_NAME 142  // "%s": the name
#define IDS_GUN_INVALID 143
#define IDS_OBJECT_NAME_EMPTY 145
#define IDS_OBJECT_TYPE_INVALID 146
#define IDS_NOT_IN_LOADED_SCOPE 147
#define IDS_TARGET_INVALID 148
#define IDS_OBJECT_INVALID 158
#define IDS_PROTOTYPE_INVALID 159
// Lists and the operation-name combo
#define IDS_ALREADY_IN_LIST 115  // "%s": the name
#define IDS_OPERATIONS_ROOT 116
// Numbers and ranges
#define IDS_RANGE_NUMBERS 127  // "%.2f", "%.2f": the bounds
#define IDS_INVALID_NUMBER 128
#define IDS_RANGE_TEXTS 144   // "%s", "%s": the bounds as text
#define IDS_GREATER_THAN 149  // "%s": the lower bound as text
// Frame controls and the locator dialog
#define IDS_FRAME 109
#define IDS_TIP_SELECT_FRAME 110
#define IDS_TIP_CREATE_FRAME 111
#define IDS_TIP_FLIP_FRAME 114
// 105, 129, 130, 132 to 135 and 157 have no text of their own: the table leaves them out.
