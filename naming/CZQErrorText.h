#pragma once
// The error text window under a naming control: made in the control's dialog parent (or
// under a hosting control's window), placed at the control's bottom-left corner, and shown
// only while the control itself shows.
#include <windows.h>
#include <memory>

#include "HostApi.h"

class CLSQTextWindow;

class CZQErrorText {
public:
    CZQErrorText();
    ~CZQErrorText();
    CZQErrorText(const CZQErrorText&) = delete;
    CZQErrorText& operator=(const CZQErrorText&) = delete;

    // A new window under `control`, hidden.
    void Make(HWND control);
    // A new window under a hosting control's window: from then on only PlaceAt places it.
    void MakeAnchored(HWND anchor);
    void Reset();
    explicit operator bool() const noexcept { return m_pWnd != nullptr; }
    // Whether the text is up as the control sees it (it shows only while the control does).
    bool Shown() const noexcept { return m_bShown; }

    void SetText(BSTR text);
    // Up or down for `control`, visible when the control is.
    void Show(bool show, HWND control);
    // The window as the control's visibility and Shown() have it.
    void Update(bool controlVisible, HWND control);
    // To the control's bottom-left corner in its dialog parent, unless anchored.
    void Place(HWND control);
    void PlaceAt(POINT point);
    void Invalidate();

private:
    std::unique_ptr<CLSQTextWindow> m_pWnd;
    bool m_bShown = false;
    bool m_bAnchored = false;
};
