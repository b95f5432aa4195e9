#pragma once
// The demo form's name list: a real ZQNameList in its own AtlAxWin beside the name edit,
// its events in the form's log under its name, and the steps a user takes with it.
#include <windows.h>
#include <string>

#include "EventLog.h"
#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "framework/Connection.h"

class NameListDemo {
public:
    explicit NameListDemo(EventLog& log) : m_log(log) {}
    ~NameListDemo();
    NameListDemo(const NameListDemo&) = delete;
    NameListDemo& operator=(const NameListDemo&) = delete;

    // Places the list at `where` (client coordinates of `form`); the error says what failed.
    HRESULT Create(HWND form, const RECT& where, IHBXApplication* app, std::string& error);

    // Typed names (one refused as a duplicate), a pick, a row deleted by key; stops at the
    // refused name when asked, its error text showing.
    void RunScenario(bool stopAtRefusedName);

private:
    void Click(int row);
    void Type(const std::string& text);
    void Key(UINT vk);
    void ReportRows();

    EventLog& m_log;
    HWND m_axWindow = nullptr;
    HWND m_grid = nullptr;
    fw::ComPtr<IZQNameList> m_list;
    fw::ComPtr<IUnknown> m_sink;
    fw::Connection m_events;
};
