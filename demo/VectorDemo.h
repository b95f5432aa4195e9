#pragma once
// The demo form's three-value grid: a real ZQGridVec3D in its own AtlAxWin under the log
// pane, in relative mode (a length with two digits), with the "move working frame" and
// "pick point" buttons beside the viewer list; its events in the form's log.
#include <windows.h>
#include <functional>
#include <string>

#include "EventLog.h"
#include "HostApi.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "framework/Connection.h"

class VectorDemo {
public:
    // `selectedObject` answers the id of the object chosen in the viewer list, or "".
    VectorDemo(EventLog& log, std::function<std::string()> selectedObject)
        : m_log(log), m_selectedObject(std::move(selectedObject)) {}
    ~VectorDemo();
    VectorDemo(const VectorDemo&) = delete;
    VectorDemo& operator=(const VectorDemo&) = delete;

    // Places the grid with its label (in `font`) at `y` and the buttons at `buttonsX`, `buttonsY` (dialog units).
    HRESULT Create(HWND form, HFONT font, IHBXApplication* app, int y, int buttonsX, int buttonsY, std::string& error);
    // The form's WM_COMMAND: true when it was one of the buttons.
    bool OnCommand(WPARAM wp);

    // Sets a vector, moves the working frame, types a Y, picks a point on part_1.
    void RunScenario();

private:
    void MoveWorkingFrame();
    void PickPoint(const std::string& id);
    void Report();

    EventLog& m_log;
    std::function<std::string()> m_selectedObject;
    HWND m_form = nullptr;
    HWND m_axWindow = nullptr;
    HWND m_grid = nullptr;
    fw::ComPtr<IHBXApplication> m_app;
    fw::ComPtr<IZQGridVec3D> m_vec;
    fw::ComPtr<IUnknown> m_sink;
    fw::Connection m_events;
    double m_frameX = 0;  // the working frame's offset along X
};
