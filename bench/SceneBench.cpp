/*
 * Measures how long a generated scene takes to load and how long a character takes to type into a
 * name edit over it. TypingCost loads the scene before it builds the form, gives the grid the
 * focus, types a starting name and then times pairs of keystrokes. At the end it checks the edit's
 * text and object, so a run whose keys went astray gives no figure.
 */
#include "SceneBench.h"

#include <windows.h>
#include <ole2.h>

#include <fstream>
#include <sstream>

#include "AxWindow.h"
#include "HostApi.h"
#include "HostSim.h"
#include "ServerDll.h"
#include "Timing.h"
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/UniqueAny.h"

namespace bench {
namespace {

constexpr int kGridItem = 201;  // the name edit's grid in its dialog

// A top-level frame holding one AtlAxWin window with a name edit, bound to the host.
class NameEditForm {
public:
    explicit NameEditForm(IHBXApplication* app)
        : m_frame(::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr)),
          m_ax(m_frame.get(), CLSID_ZQNameEdit, RECT{0, 0, 300, 120}) {
        // m_grid is set last, after every other step has succeeded, so Ready() needs to test
        // nothing else.
        const HWND dialog = m_ax.ControlWindow();
        if (FAILED(m_ax.Created()) || FAILED(m_ax.Query(m_edit)) || !dialog || FAILED(m_edit->setApplication(app)))
            return;
        m_grid = ::GetDlgItem(dialog, kGridItem);
    }
    ~NameEditForm() { m_edit.reset(); }
    bool Ready() const { return m_grid != nullptr; }

    void Focus() const { ::SetFocus(m_grid); }
    // The character goes to whichever window of this thread has the focus, so Focus() must come
    // first. The cast keeps codes above 127 from being sign-extended.
    static void Type(char c) { ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1); }
    bool Holds(const wchar_t* name) const {
        fw::Bstr text;
        fw::ComPtr<ITApiObj> object;
        return SUCCEEDED(m_edit->getString(text.receive())) && text.view() == name &&
               SUCCEEDED(m_edit->get(object.put())) && object;
    }

private:
    // The order matters: m_ax is built with the frame's handle, and in destruction it goes before
    // the frame.
    fw::UniqueWindow m_frame;
    AxWindow m_ax;
    fw::ComPtr<IZQNameEdit2> m_edit;
    HWND m_grid = nullptr;
};

}  // namespace

std::string GeneratedScene(size_t objects) {
    std::ifstream in((ExeDirectory() + L"scene-" + std::to_wstring(objects) + L".json").c_str(), std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    return text.str();
}

double SceneLoadCost(const std::string& scene) {
    std::string error;
    const double start = Now();
    const bool loaded = hostsimLoadSceneText(scene, "generated", error);
    // The clock is read before the error is printed, so console output is not part of the cost.
    const double cost = (Now() - start) * 1e6;
    if (!loaded) std::fprintf(stderr, "scene refused: %s\n", error.c_str());
    return loaded ? cost : -1;
}

double TypingCost(const std::string& scene, int pairs) {
    fw::ComPtr<IHBXApplication> app;
    if (SceneLoadCost(scene) < 0 || FAILED(hostsimGetApplication(app.put()))) return -1;
    NameEditForm form(app.get());
    if (!form.Ready()) return -1;
    form.Focus();
    form.Type('R');
    form.Type('1');
    hostsimClearCallLog();
    // PerCall gives the time of one pair, and a pair is two characters, hence the halving: 40 us a
    // pair is 20 us a character. pairs must be above zero, as PerCall divides by it.
    const double cost = PerCall(pairs,
                                [] {
                                    NameEditForm::Type('\b');
                                    NameEditForm::Type('1');
                                }) /
                        2;
    return form.Holds(L"R1") ? cost : -1;
}

}  // namespace bench
