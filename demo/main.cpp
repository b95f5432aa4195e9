// zqdemo.exe: a host form of our own over the simulated host and a scene file, holding a
// real ZQNameEdit in a real container, with the log of the events it fires.
//
//   zqdemo [--scene file.json]                 the scripted scenario, event log on stdout
//   zqdemo --window [--scene file.json]        the form for a person to use (needs a display)
//   zqdemo --screenshot MS [--scene file.json] the first steps, then the form held open MS ms
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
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

// Typing a valid name, an invalid one, and a pick in a viewer.
void RunScenario(DemoForm& form, bool stopAtRefusedName) {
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
    DemoForm form(ReadSceneObjects(options.scene), options.mode == Options::Mode::Script);
    if (FAILED(form.Create(app.get(), error))) {
        std::fprintf(stderr, "zqdemo: %s\n", error.c_str());
        return 1;
    }
    switch (options.mode) {
    case Options::Mode::Script:
        form.Log().Add("ZQControls demo: a ZQNameEdit on a host form, scene weld-cell");
        RunScenario(form, false);
        form.Combos().RunScenario();
        break;
    case Options::Mode::Screenshot:
        form.Combos().RunScenario();  // first: the name edit's refused name stays on screen
        RunScenario(form, true);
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
