/*
 * Puts a vector control, its label and two buttons on the host form and logs how the vector reads
 * after each action. A button click and the scripted scenario run through the same two actions,
 * moving the working frame and picking a point, so both leave the same trace. Create comes first,
 * since the actions use the control's interface unchecked. The frame offset is kept between moves
 * and grows with each one, whichever way the move was started.
 */
#include "VectorDemo.h"

#include <ole2.h>

#include <cstdio>

#include "HostServices.h"
#include "HostSim.h"
#include "framework/ComObject.h"
#include "framework/Hresult.h"

namespace {

constexpr wchar_t kGridVec3DClsid[] = L"{3F2BAD94-C4FB-11D2-94FF-00104B1615FE}";
constexpr WORD kButtonAtom = 0x0080, kStaticAtom = 0x0082;
constexpr int kGridItem = 201;  // the grid window in the control's dialog
constexpr int kMoveButton = 40, kPickPointButton = 41, kVectorLabel = 42;

const ControlEventSink::Event kGridVec3DEvents[13] = {
    {1, "OnGridChangeX"}, {2, "OnGridChangeY"}, {3, "OnGridChangeZ"}, {4, "OnGridScrollX"}, {5, "OnGridScrollY"},
    {6, "OnGridScrollZ"}, {7, "OnGridModifyX"}, {8, "OnGridModifyY"}, {9, "OnGridModifyZ"}, {10, "setFocus"},
    {11, "Pick"},         {12, "KillFocus"},    {13, nullptr}};

// MapDialogRect works only with the handle of a real dialog box, so the form must be one. The
// rectangle is taken by value and the caller's copy stays in dialog units.
RECT DialogUnits(HWND dialog, RECT r) {
    ::MapDialogRect(dialog, &r);
    return r;
}

// For a child window the menu parameter carries the control id, which later comes back in
// WM_COMMAND. The font is only lent to the control, so the caller must keep it alive as long as
// the control uses it.
HWND Child(HWND form, HFONT font, const wchar_t* cls, const wchar_t* text, DWORD style, int id, RECT dlu) {
    const RECT r = DialogUnits(form, dlu);
    HWND w = ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return w;
}

}  // namespace

VectorDemo::~VectorDemo() {
    (void)m_events.reset();  // going away: nothing to do on failure
    m_vec.reset();
    if (m_axWindow && ::IsWindow(m_axWindow)) ::DestroyWindow(m_axWindow);
}

HRESULT VectorDemo::Create(HWND form, HFONT font, IHBXApplication* app, int y, int buttonsX, int buttonsY,
                           std::string& error) {
    m_form = form;
    m_app = fw::ComPtr<IHBXApplication>(app);
    // The label sits 2 units below the grid's top: with y = 100 it spans 102 to 112 beside a grid
    // from 100 to 115.
    Child(form, font, L"STATIC", L"Vector (relative):", SS_LEFT, kVectorLabel, RECT{7, y + 2, 67, y + 12});
    Child(form, font, L"BUTTON", L"move working frame", BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP, kMoveButton,
          RECT{buttonsX, buttonsY, buttonsX + 58, buttonsY + 20});
    Child(form, font, L"BUTTON", L"pick point", BS_PUSHBUTTON | WS_TABSTOP, kPickPointButton,
          RECT{buttonsX, buttonsY + 22, buttonsX + 58, buttonsY + 36});
    // AtlAxWin makes the control its window text names.
    const RECT r = DialogUnits(form, RECT{70, y, 226, y + 15});
    m_axWindow = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"AtlAxWin", kGridVec3DClsid,
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, form, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    using GetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);
    // GetModuleHandleW finds only modules already loaded, so atl.dll must be in the process by
    // now. If the function is not found, the result below is E_FAIL.
    const auto getControl = reinterpret_cast<GetControlFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"atl.dll"), "AtlAxGetControl")));
    fw::ComPtr<IUnknown> control;
    HRESULT hr = m_axWindow && getControl ? getControl(m_axWindow, control.put()) : E_FAIL;
    if (SUCCEEDED(hr)) hr = control.query(m_vec);
    if (FAILED(hr)) {
        error = "ZQGridVec3D could not be created";
        return hr;
    }
    fw::ComPtr<IOleWindow> window;
    HWND dialog = nullptr;
    // The grid is a child of the control's own window, which IOleWindow gives. If either is not
    // found m_grid stays null and creation goes on; only RunScenario sends messages to it.
    if (SUCCEEDED(control.query(window))) window->GetWindow(&dialog);
    m_grid = dialog ? ::GetDlgItem(dialog, kGridItem) : nullptr;
    fw::ObjectPtr<ControlEventSink> sink;
    FW_RETURN_IF_FAILED(
        fw::MakeObject<ControlEventSink>(sink, m_log, DIID__IZQGridVec3DEvents, "  vector event ", kGridVec3DEvents));
    m_sink = fw::ComPtr<IUnknown>(sink->ControllingUnknown());
    FW_RETURN_IF_FAILED(m_events.Advise(control.get(), DIID__IZQGridVec3DEvents, m_sink.get()));
    // Relative to the working frame, a length with two digits (the scene's).
    return m_vec->initializeEx(0, 1);
}

// The high word holds the notification code and the low word the control id. False leaves the
// message to the form.
bool VectorDemo::OnCommand(WPARAM wp) {
    if (HIWORD(wp) != BN_CLICKED) return false;
    if (LOWORD(wp) == kMoveButton) {
        MoveWorkingFrame();
        return true;
    }
    if (LOWORD(wp) == kPickPointButton) {
        const std::string id = m_selectedObject();
        if (id.empty()) m_log.Add("> pick point: choose an object in the viewer first");
        else PickPoint(id);
        return true;
    }
    return false;
}

void VectorDemo::MoveWorkingFrame() {
    // The host is given the total offset, not the step: the first move sends 100, the second 200.
    m_frameX += 100;
    char line[96];
    std::snprintf(line, sizeof line, "> move the working frame to X = %.0f", m_frameX);
    m_log.Add(line);
    if (!hostsimMoveWorkingFrame(QFTran3D(m_frameX, 0, 0, 0, 0, 0))) m_log.Add("  the host refused the move");
    Report();
}

void VectorDemo::PickPoint(const std::string& id) {
    // A point on the object's top: 50 above its origin.
    QFTran3D location;
    // Without a location there is no point to pick, so the control is never put into picking.
    if (!apiObjGetAbsLoc(ApiId(id.c_str()), location)) {
        m_log.Add("> pick point: \"" + id + "\" has no location");
        return;
    }
    QFVec3D point = location.getTranslation();
    point.z += 50;
    char line[160];
    std::snprintf(line, sizeof line, "> pick point (%.0f, %.0f, %.0f) on \"%s\" in Graphic Viewer 1", point.x, point.y,
                  point.z, id.c_str());
    m_log.Add(line);
    // The control has to be listening before the simulated pick below, or nobody would receive it.
    // A failure here is logged and the pick is still tried.
    if (FAILED(m_vec->ListenToPick(m_app.get())) || FAILED(m_vec->setFocus(1))) m_log.Add("  picking did not start");
    if (!hostsimPickPoint(ApiId(id.c_str()), point)) m_log.Add("  (nobody waits for a pick)");
    (void)m_vec->restoreSelection();
    Report();
}

void VectorDemo::Report() {
    double x = 0, y = 0, z = 0;
    // Compared with S_OK rather than tested with FAILED, so a success code such as S_FALSE also
    // counts as unreadable.
    if (m_vec->getX(&x) != S_OK || m_vec->getY(&y) != S_OK || m_vec->getZ(&z) != S_OK) {
        m_log.Add("  the vector cannot be read");
        return;
    }
    char line[128];
    // Four significant digits: 1234.56 prints as 1235, and 12346 as 1.235e+04.
    std::snprintf(line, sizeof line, "  getX %.4g, getY %.4g, getZ %.4g", x, y, z);
    m_log.Add(line);
}

void VectorDemo::RunScenario() {
    m_log.Add("> the vector is set to (150, 0, 0)");
    (void)m_vec->setXYZ(150, 0, 0);
    Report();
    MoveWorkingFrame();
    // Y typed and left: the grid's own Tab takes the focus on to Z.
    m_log.Add("> type \"25\" into Y and press Tab");
    RECT r{};
    ::GetClientRect(m_grid, &r);
    // The centre of the grid falls in the middle one of its three cells, Y: a client area of 300
    // by 20 gives (150, 10). The messages follow the order of a real double-click: down, up,
    // double-click, up.
    const LPARAM at = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
    ::SendMessageA(m_grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(m_grid, WM_LBUTTONUP, 0, at);
    ::SendMessageA(m_grid, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::SendMessageA(m_grid, WM_LBUTTONUP, 0, at);
    for (char c : std::string("25")) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    ::SetFocus(::GetDlgItem(m_form, kMoveButton));
    // Read only after the focus has moved on to the button, so the typed value has been left as a
    // user would leave it.
    Report();
    PickPoint("part_1");
}
