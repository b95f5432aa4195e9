#pragma once
// The demo form's two combos: a name combo holding the scene's guns and an operation-name
// combo picking operations in the task viewers, each in its own AtlAxWin beside the name
// edit, their events logged under their names.
#include <windows.h>
#include <string>

#include "EventLog.h"
#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "framework/Connection.h"

class DemoCombos {
public:
    DemoCombos(HWND form, EventLog& log) : m_form(form), m_log(log) {}
    ~DemoCombos();
    DemoCombos(const DemoCombos&) = delete;
    DemoCombos& operator=(const DemoCombos&) = delete;

    // Places both combos, their labels at `x`, `y` (dialog units) and below; the error says what failed.
    HRESULT Create(IHBXApplication* app, int x, int y, std::string& error);

    // What a user does with them: chooses a gun, types names, picks a gun and an operation.
    void RunScenario();

private:
    struct Placed {
        const char* name;
        HWND axWindow = nullptr;
        fw::ComPtr<IUnknown> container;
        fw::ComPtr<IUnknown> control;
        fw::Connection events;
    };
    HRESULT Place(Placed& placed, const wchar_t* clsid, const char* label, int x, int y, std::string& error);
    static HWND Grid(const Placed& placed);
    void Focus(const Placed& placed);
    void Type(const std::string& text);
    void Report(const Placed& placed, IZQNameCombo* combo);
    void Pick(const Placed& placed, IZQNameCombo* combo, const char* id, const char* where);

    HWND m_form;
    EventLog& m_log;
    Placed m_name{"name combo"};
    Placed m_operation{"operation-name combo"};
    fw::ComPtr<IZQNameCombo> m_nameCombo;
    fw::ComPtr<IZQOpNameCombo> m_opCombo;
};
