#pragma once
// The demo form's frame controls: a real ZQFrameEdit with advanced pick and a ZQFrameCombo
// of two named frames, each in its own AtlAxWin with a label; their events in the form's
// log, each step followed by the frame's 16 values.
#include <windows.h>
#include <string>

#include "EventLog.h"
#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "framework/Connection.h"

class FrameDemo {
public:
    explicit FrameDemo(EventLog& log) : m_log(log) {}
    ~FrameDemo();
    FrameDemo(const FrameDemo&) = delete;
    FrameDemo& operator=(const FrameDemo&) = delete;

    // Places both controls, their labels at `x`, `y` (dialog units) and below.
    HRESULT Create(HWND form, HFONT font, IHBXApplication* app, int x, int y, std::string& error);

    // Types a name and an unknown one, picks a point, types X into the locator dialog, runs
    // a frame handler from the menu; chooses in the combo.
    void RunScenario();
    // The frame edit on R1 with its locator dialog open, for the screenshot.
    void ShowLocatorDialog();

private:
    struct Placed {
        const char* name;
        HWND axWindow = nullptr;
        HWND dialog = nullptr;  // the control's own window
        fw::ComPtr<IUnknown> control;
        fw::ComPtr<IUnknown> sink;
        fw::Connection events;
    };
    HRESULT Place(Placed& placed, const wchar_t* clsid, const IID& events, const wchar_t* label, int x, int y);
    void FocusEdit();
    void Type(const std::string& text);
    void OpenLocatorDialog();
    void TypeIntoLocator(const std::string& text);
    // The control's text and its frame's 16 values, as the host form reads them back.
    template <class Control>
    void Report(const Placed& placed, Control* control);
    void ReportEdit();
    void ReportCombo();

    EventLog& m_log;
    HWND m_form = nullptr;
    HFONT m_font = nullptr;
    Placed m_edit{"frame edit"};
    Placed m_combo{"frame combo"};
    fw::ComPtr<IZQFrameEdit> m_frameEdit;
    fw::ComPtr<IZQFrameCombo> m_frameCombo;
};
