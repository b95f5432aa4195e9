#pragma once
// The demo's host form: a dialog over the simulated host holding a real ZQNameEdit, a real
// ZQGridVec1D (a length, 20 to 30, two digits), the two combos (DemoCombos), a name list
// (NameListDemo) and a multi-list (MultiListDemo) in atl.dll's container (AtlAxWin), a
// simulated viewer that lists the scene's objects with a "pick" button, and the event log pane.
#include <windows.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "DemoCombos.h"
#include "EventLog.h"
#include "MultiListDemo.h"
#include "NameListDemo.h"
#include "VectorDemo.h"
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

    // Creates the form and places the controls in it; the error says what failed.
    HRESULT Create(IHBXApplication* app, std::string& error);

    HWND Window() const { return m_form.get(); }
    IZQNameEdit2* NameEdit() const { return m_edit.get(); }
    NameListDemo& NameList() { return *m_nameList; }
    MultiListDemo& MultiList() { return *m_multiList; }
    EventLog& Log() { return *m_log; }
    DemoCombos& Combos() { return *m_combos; }
    VectorDemo& Vector() { return *m_vector; }

    // What a user does, for the scripted scenario.
    void FocusNameEdit();
    void Type(const std::string& text);
    void LeaveNameEdit();
    void PickInViewer(const std::string& id);
    void ReportName();
    void SetLength(double value);
    void FocusLength();
    void TypeLength(const std::string& text);
    void LeaveLength();
    void ClickLengthArrow(bool up);
    void ReportLength();

    // Runs the form's messages until it is closed, or for `milliseconds` when not 0.
    void RunMessageLoop(DWORD milliseconds);

private:
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    void OnPickButton();
    // A control of `clsid` in a new AtlAxWin at `where` (dialog units), its events logged.
    struct Placed {
        HWND axWindow = nullptr;
        fw::ComPtr<IUnknown> container, control, sink;
        fw::Connection events;
    };
    HRESULT Place(const wchar_t* clsid, RECT where, const IID& events, std::string prefix,
                  std::span<const ControlEventSink::Event> names, Placed& placed);
    static HWND GridOf(const Placed& placed);
    // Characters typed into the window that has the focus.
    void TypeKeys(const std::string& text);
    // The message under a control, as the user sees it.
    void ReportShownMessage(HWND control);

    std::vector<SceneObject> m_objects;
    bool m_logToStdout;
    fw::UniqueFont m_font;  // the grid's face, for the form's own items
    fw::UniqueWindow m_form;
    Placed m_nameEdit;
    Placed m_length;
    fw::ComPtr<IZQNameEdit2> m_edit;
    fw::ComPtr<IZQGridVec1D> m_vec;
    std::unique_ptr<EventLog> m_log;
    std::unique_ptr<NameListDemo> m_nameList;
    std::unique_ptr<MultiListDemo> m_multiList;
    std::unique_ptr<VectorDemo> m_vector;
    std::unique_ptr<DemoCombos> m_combos;
};
