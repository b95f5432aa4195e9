// zqdemo.exe: a host form of our own over the simulated host and a scene file, holding a
// real ZQNameEdit and a real ZQGridVec1D in a real container, with the log of their events.
//
//   zqdemo [--scene file.json]                 the scripted scenario, event log on stdout
//   zqdemo --window [--scene file.json]        the form for a person to use (needs a display)
//   zqdemo --screenshot MS [--scene file.json] a length out of range, then the form held open MS ms
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoForm.h"
#include "HostSim.h"
#include "framework/TextConv.h"

namespace {

struct Options {
    enum class Mode { Script, Window, Screenshot } mode = Mode::Script;
    DWORD holdMs = 0;
    std::wstring scene;
};

std::wstring DefaultScene() {
    const char* source = std::getenv("ZQ_SOURCE");
    return fw::ToWide(std::string(source ? source : "..\\..") + "\\scenes\\weld-cell.json");
}

bool ParseOptions(int argc, char** argv, Options& options) {
    options.scene = DefaultScene();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--script") {
            options.mode = Options::Mode::Script;
        } else if (arg == "--window") {
            options.mode = Options::Mode::Window;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.mode = Options::Mode::Screenshot;
            options.holdMs = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--scene" && i + 1 < argc) {
            options.scene = fw::ToWide(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: zqdemo [--script | --window | --screenshot MS] [--scene FILE]\n");
            return false;
        }
    }
    return true;
}

// The simulated viewer lists a scene's first objects only: under Wine a list box takes about
// two milliseconds a row to fill, minutes for a generated scene of 100 000 objects.
constexpr size_t kViewerRows = 1000;

std::vector<SceneObject> ViewerObjects(const std::wstring& scene, size_t& total) {
    std::vector<SceneObject> objects = ReadSceneObjects(scene);
    total = objects.size();
    if (objects.size() > kViewerRows) objects.resize(kViewerRows);
    return objects;
}

// Typing a valid name, an invalid one, and a pick in a viewer. `stopAtRefusedName`: the form
// stays with the refusal under the control.
void RunNameScenario(DemoForm& form, bool stopAtRefusedName) {
    form.FocusNameEdit();
    form.Type("R1");
    form.LeaveNameEdit();
    form.FocusNameEdit();
    form.Type("Robot_9");
    if (stopAtRefusedName) return;
    form.LeaveNameEdit();
    form.FocusNameEdit();
    form.PickInViewer("gun_1");
    if (FAILED(form.NameEdit()->restoreSelection())) form.Log().Add("  picking did not end");
}

// A length out of range typed key by key, a valid one, and two steps up. `stopAtRange`:
// the form stays with the range message under the control.
void RunLengthScenario(DemoForm& form, bool stopAtRange) {
    form.SetLength(25);
    form.FocusLength();
    form.TypeLength("12");
    if (stopAtRange) return;
    form.LeaveLength();
    form.FocusLength();
    form.TypeLength("21.5");
    form.LeaveLength();
    form.ClickLengthArrow(true);
    form.ClickLengthArrow(true);
    form.LeaveLength();
}

int Run(const Options& options) {
    std::string error;
    if (!hostsimLoadScene(options.scene, error)) {
        std::fprintf(stderr, "zqdemo: the scene cannot be loaded: %s\n", error.c_str());
        return 1;
    }
    fw::ComPtr<IHBXApplication> app;
    if (FAILED(hostsimGetApplication(app.put()))) {
        std::fprintf(stderr, "zqdemo: the simulated host offers no application\n");
        return 1;
    }
    size_t objects = 0;
    DemoForm form(ViewerObjects(options.scene, objects), options.mode == Options::Mode::Script);
    if (FAILED(form.Create(app.get(), error))) {
        std::fprintf(stderr, "zqdemo: %s\n", error.c_str());
        return 1;
    }
    switch (options.mode) {
    case Options::Mode::Script:
        form.Log().Add("ZQControls demo: the name controls and a ZQGridVec1D on a host form, scene " +
                       fw::ToNarrow(std::filesystem::path(options.scene).stem().wstring()));
        if (objects > kViewerRows)
            form.Log().Add("  the viewer lists the first " + std::to_string(kViewerRows) + " of " +
                           std::to_string(objects) + " objects");
        RunNameScenario(form, false);
        RunLengthScenario(form, false);
        form.NameList().RunScenario(false);
        form.MultiList().RunScenario(false);
        form.Combos().RunScenario();
        form.Vector().RunScenario();
        break;
    case Options::Mode::Screenshot:
        // The combos and the list's rows, then the length's range message, which the form is
        // left showing.
        form.Combos().RunScenario();
        form.NameList().RunScenario(true);
        form.MultiList().RunScenario(true);
        RunLengthScenario(form, true);
        form.RunMessageLoop(options.holdMs ? options.holdMs : 1);
        break;
    case Options::Mode::Window:
        form.Log().Add("Type a name, or choose an object in the viewer and press \"pick\".");
        form.FocusNameEdit();
        form.RunMessageLoop(0);
        break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    if (FAILED(::OleInitialize(nullptr))) return 1;
    const int rc = Run(options);
    ::OleUninitialize();
    return rc;
}
