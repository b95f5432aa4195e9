/*
 * Keeps one text window in step with its control: Show records the wish in m_bShown, and Update
 * combines it with the control's visibility. Make or MakeAnchored comes first, since without a
 * window nothing is drawn or placed.
 */
#include "naming/CZQErrorText.h"

#include "HostWindows.h"
#include "common/WindowUtils.h"
#include "framework/Bstr.h"

CZQErrorText::CZQErrorText() = default;
CZQErrorText::~CZQErrorText() = default;

void CZQErrorText::Make(HWND control) {
    m_pWnd = CreateErrorTextWindow(control);
    m_bShown = false;
    m_bAnchored = false;
}

void CZQErrorText::MakeAnchored(HWND anchor) {
    Make(anchor);
    // Set after Make, which clears it.
    m_bAnchored = true;
}

void CZQErrorText::Reset() {
    m_pWnd.reset();
    m_bShown = false;
}

void CZQErrorText::SetText(BSTR text) {
    if (m_pWnd) m_pWnd->SetText(fw::NarrowFromBstr(text).c_str());
}

void CZQErrorText::Show(bool show, HWND control) {
    m_bShown = show;
    // Reads the control's own style bit; IsWindowVisible would also be false under a hidden
    // parent.
    Update(control && (::GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE), control);
}

void CZQErrorText::Update(bool controlVisible, HWND control) {
    if (!m_pWnd) return;
    const bool visible = m_bShown && controlVisible;
    // Placed at every showing: a form that moves the control's container moves no control.
    if (visible) Place(control);
    // SW_SHOWNA shows the text without activating its window.
    m_pWnd->ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
}

void CZQErrorText::Place(HWND control) {
    if (!m_pWnd || m_bAnchored || !control) return;
    RECT r{};
    GetControlRectInDialog(&r, control);
    m_pWnd->PlaceWindow(POINT{r.left, r.bottom});
}

void CZQErrorText::PlaceAt(POINT point) {
    if (m_pWnd) m_pWnd->PlaceWindow(point);
}

void CZQErrorText::Invalidate() {
    if (m_pWnd) m_pWnd->Invalidate();
}
