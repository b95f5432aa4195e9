#pragma once
// The demo form's multi-list: a real ZQMultiList in its own AtlAxWin with a column of every
// kind (the object's name, a bitmap under a bitmap title, a check box, a coordinate, a
// static note that is disabled), its events in the form's log under its name, and the steps
// a user and the host form take with it.
#include <windows.h>
#include <string>

#include "EventLog.h"
#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "framework/Connection.h"

class MultiListDemo {
public:
    explicit MultiListDemo(EventLog& log) : m_log(log) {}
    ~MultiListDemo();
    MultiListDemo(const MultiListDemo&) = delete;
    MultiListDemo& operator=(const MultiListDemo&) = delete;

    // Places the list at `where` (client coordinates of `form`) and describes its columns;
    // the error says what failed.
    HRESULT Create(HWND form, const RECT& where, IHBXApplication* app, std::string& error);

    // Rows from the scene, a typed name, a duplicate refused, a check box toggled, a row
    // deleted by key, a pick onto the new-row line, two rows mirrored into the host's
    // selection. For the screenshot it ends with a cell's tooltip showing.
    void RunScenario(bool forScreenshot);

private:
    // Grid coordinates of a cell's centre: API row and column.
    POINT CellCentre(long row, long col) const;
    void Click(long row, long col, const std::string& what);
    void Type(const std::string& text);
    void Key(UINT vk, const char* name);
    void ReportRows();
    void ReportHostSelection();

    EventLog& m_log;
    IHBXApplication* m_app = nullptr;  // the form's, which outlives the list
    HWND m_axWindow = nullptr;
    HWND m_grid = nullptr;
    fw::ComPtr<IZQMultiList> m_list;
    fw::ComPtr<IUnknown> m_sink;
    fw::Connection m_events;
};
