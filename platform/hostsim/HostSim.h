#pragma once
// Test controls of the simulated host: for tests and the demo only; a real host has none.
#include <windows.h>
#include <ole2.h>
#include <string>
#include <vector>
#include "ApiId.h"
#include "HostExport.h"
#include "QFTran3D.h"
#include "host.h"

// One call into the host, as the call log keeps it.
struct HostCall {
    std::string op;    // e.g. "apiObjGetType", "IHostOptions::GetLengthUnitFactor"
    std::string args;  // the arguments, printed: "\"weld_1\", 71"
};

// Scenes. Loading replaces the whole state (objects, observers, focus, log, failures);
// a refused file leaves the previous scene as it was and says where it is wrong.
HOST_API bool hostsimLoadScene(const std::wstring& path, std::string& error);
HOST_API bool hostsimLoadSceneText(const std::string& json, const std::string& fileName, std::string& error);

// Failure switches: a switched operation answers false (functions) or E_FAIL (COM methods).
HOST_API void hostsimSetFailure(const std::string& op, bool fail = true);
HOST_API void hostsimClearFailures();
// Creating a host class fails (E_OUTOFMEMORY) while "create <class>" is switched:
// "create HostOptions", "create TApiObj", "create CircleCenterFrameHandler", ...

// Changes one option of the loaded scene while controls live: "lengthFactor",
// "angleFactor", "timeFactor", "lengthDecimals", "angleDecimals", "timeDecimals",
// "massDecimals", "angleUnit", "lengthUnit". False for another name.
HOST_API bool hostsimSetOption(const std::string& name, double value);

// The call log, oldest first.
HOST_API std::vector<HostCall> hostsimCallLog();
HOST_API int hostsimCallCount(const std::string& op);
HOST_API void hostsimClearCallLog();
// Stops (false) or resumes recording calls; loading a scene resumes it.
HOST_API void hostsimSetCallLogging(bool on);

// The host application object (AddRef'd).
HOST_API HRESULT hostsimGetApplication(IHBXApplication** application);

// A pick in a viewer: the focus manager fires SelectionChanged to every advised sink while
// a client holds the focus. Answers false when nobody holds the focus.
HOST_API bool hostsimPick(const ApiId& id);
HOST_API bool hostsimPickPoint(const ApiId& id, const QFVec3D& point);
// One selection of several objects (a box selection, say), the last of them the last pick;
// false for an empty list.
HOST_API bool hostsimPickSeveral(const std::vector<ApiId>& ids);
// A selection event whose selection info has no last pick.
HOST_API bool hostsimPickNothing();
// The host takes the focus from its holder (IHBXUIFocusClient::FocusTakenAway).
HOST_API bool hostsimTakeFocusAway();
// The holder's focus cookie, 0 when nobody holds the focus.
HOST_API DWORD hostsimFocusCookie();

// Object changes; observers of the object are told synchronously (kinds 18, 2, 3).
HOST_API bool hostsimRenameObject(const ApiId& id, const std::string& name);
HOST_API bool hostsimChangeObject(const ApiId& id);
HOST_API bool hostsimDeleteObject(const ApiId& id);
// Moves the global frame (the working frame); its observers get the abs-location kind.
HOST_API bool hostsimMoveWorkingFrame(const QFTran3D& location);
HOST_API bool hostsimSetPersistent(const ApiId& id, bool persistent);

// The running frame handler (the last one given CreateFrameHandler and not yet ended)
// reports FrameApproved with `frame` (any IZQFrame) and runs on, or ends with
// FrameHandlerCanceled.
HOST_API bool hostsimApproveFrameHandler(IUnknown* frame);
HOST_API bool hostsimCancelFrameHandler();
// The class of the running frame handler; GUID_NULL when none runs.
HOST_API GUID hostsimRunningFrameHandler();

// A task comparable wrapping the task of `id`.
HOST_API HRESULT hostsimCreateTaskComparable(const ApiId& id, IMORBComparable** comparable);
