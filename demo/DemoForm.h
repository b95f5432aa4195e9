#pragma once
// The demo's host form: a dialog over the simulated host holding a real ZQNameEdit in
// atl.dll's container (AtlAxWin), the two combos (DemoCombos), a simulated viewer that lists the scene's objects with a
// "pick" button, and the event log pane.
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "DemoCombos.h"
#include "EventLog.h"
#include "HostApi.h"
#include "SceneObjects.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "framework/Connection.h"
#include "framework/UniqueAny.h"

class DemoForm {
public:
    DemoForm(std::vector<SceneObject> objects, bool logToStdout);
    ~DemoForm();
    DemoForm(const DemoForm&) = delete;
    DemoForm& operator=(const DemoForm&) = delete;

    // Creates the form and places the name edit in it; the error says what failed.
    HRESULT Create(IHBXApplication* app, std::string& error);

    HWND Window() const { return m_form.get(); }
    IZQNameEdit2* NameEdit() const { return m_edit.get(); }
    EventLog& Log() { return *m_log; }
    DemoCombos& Combos() { return *m_combos; }

    // What a user does, for the scripted scenario.
    void FocusNameEdit();
    void Type(const std::string& text);
    void LeaveNameEdit();
    void PickInViewer(const std::string& id);
    void ReportName();

    // Runs the form's messages until it is closed, or for `milliseconds` when not 0.
    void RunMessageLoop(DWORD milliseconds);

private:
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    void OnPickButton();
    HWND NameEditGrid() const;

    std::vector<SceneObject> m_objects;
    bool m_logToStdout;
    fw::UniqueFont m_font;  // the grid's face, for the form's own items
    fw::UniqueWindow m_form;
    HWND m_axWindow = nullptr;
    fw::ComPtr<IUnknown> m_container;
    fw::ComPtr<IUnknown> m_control;
    fw::ComPtr<IZQNameEdit2> m_edit;
    fw::ComPtr<IUnknown> m_sink;
    fw::Connection m_events;
    std::unique_ptr<EventLog> m_log;
    std::unique_ptr<DemoCombos> m_combos;
};
