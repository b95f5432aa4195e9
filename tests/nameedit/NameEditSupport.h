#pragma once
// The name edit in a real container (atl.dll's AtlAxWin) against the simulated host: the
// control comes from the registry and the DLL's class factory; its events reach the kit's
// recording sink.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "AxHost.h"
#include "DialogTemplate.h"
#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/TextConv.h"
#include "../host/HostTestScene.h"
#include "support/ClassUnavailable.h"
#include "support/RecordingSink.h"

namespace nameedit {

inline constexpr wchar_t kNameEditClsid[] = L"{8A9AE88E-D136-11D2-9502-00104B1615FE}";
inline constexpr int kGridItem = 201;

// The control's events, recorded by the kit's sink; ProcessKeys is looked at apart.
inline constexpr DISPID kProcessKeys = 7;
inline constexpr zqtest::EventName kEvents[] = {
    {1, "KillFocus"}, {3, "TypeValid"}, {4, "TypeInvalid"}, {5, "setFocus"}, {6, "Pick"}, {kProcessKeys, "ProcessKeys"},
};

// The window of an in-place active control (its dialog).
inline HWND WindowOf(IUnknown* control) {
    fw::ComPtr<IOleWindow> window;
    HWND hwnd = nullptr;
    if (control && SUCCEEDED(control->QueryInterface(IID_IOleWindow, window.put_void()))) window->GetWindow(&hwnd);
    return hwnd;
}

// Places a control made beforehand in a new AtlAxWin window.
inline HRESULT AttachToContainer(IUnknown* control, HWND axWindow, fw::ComPtr<IUnknown>& container) {
    using AttachFn = HRESULT(WINAPI*)(IUnknown*, HWND, IUnknown**);
    static const auto attach = reinterpret_cast<AttachFn>(
        reinterpret_cast<void*>(::GetProcAddress(AtlApi::the().module.get(), "AtlAxAttachControl")));
    if (!attach) return E_NOTIMPL;
    return attach(control, axWindow, container.put());
}

// The host's last text for its text window (the error text under the control).
inline std::string LastErrorText() {
    std::string text;
    for (const HostCall& call : hostsimCallLog())
        if (call.op == "CLSQTextWindow::SetText") text = call.args;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

inline std::vector<std::string> PickLevelsSet() {
    std::vector<std::string> levels;
    for (const HostCall& call : hostsimCallLog())
        if (call.op == "AppGraphicViewerPickParametersMgr::SetPickLevel") levels.push_back(call.args);
    return levels;
}

inline std::wstring Text(BSTR b) { return b ? std::wstring(b, ::SysStringLen(b)) : std::wstring(); }

inline std::string IdOf(IUnknown* object) {
    fw::ComPtr<ITApiObj> reference;
    ApiId id;
    if (!object || FAILED(object->QueryInterface(IID_ITApiObj, reference.put_void())) ||
        !ITApiObj2ApiId(reference.get(), id))
        return {};
    return id.id();
}

// A name edit in a frame of its own, events recorded, on the weld-cell scene.
class NameEditTest : public WeldCell {
protected:
    static void SetUpTestSuite() { ::OleInitialize(nullptr); }

    void SetUp() override {
        WeldCell::SetUp();
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
        Place(std::make_unique<AxHost>(kNameEditClsid));
    }
    void TearDown() override { Remove(); }

    void Place(std::unique_ptr<AxHost> where) {
        host = std::move(where);
        ASSERT_EQ(host->created, S_OK);
        Bind(host->control.get());
    }
    void Bind(IUnknown* control) {
        ASSERT_EQ(control->QueryInterface(IID_IZQNameEdit2, edit.put_void()), S_OK);
        dialog = WindowOf(control);
        ASSERT_TRUE(dialog);
        grid = ::GetDlgItem(dialog, kGridItem);
        ASSERT_TRUE(grid);
        ASSERT_EQ(fw::MakeObject<zqtest::RecordingSink>(recorder, DIID__IZQNameEditEvents, kEvents), S_OK);
        ASSERT_EQ(recorder->Advise(control), S_OK);
    }
    void Remove() {
        edit.reset();
        host.reset();
    }

    // The focus into the grid, as a click or the dialog manager would give it.
    void FocusGrid() { ::SetFocus(grid); }
    // Characters typed into the window that has the focus (the cell's editor).
    void Type(const std::string& text) {
        for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    void KeyDown(UINT vk) { ::SendMessageA(::GetFocus(), WM_KEYDOWN, vk, 1); }
    // The focus to the frame around the container: the cell's edit ends.
    void Leave() { ::SetFocus(host->frame ? host->frame.get() : ::GetParent(host->axWindow)); }

    std::wstring String() {
        fw::Bstr text;
        EXPECT_EQ(edit->getString(text.receive()), S_OK);
        return std::wstring(text.view());
    }
    std::string HeldId() {
        fw::ComPtr<ITApiObj> object;
        EXPECT_EQ(edit->get(object.put()), S_OK);
        return IdOf(object.get());
    }
    // A child of the control's dialog parent: the container window or a dialog around it.
    HWND ErrorWindow() const {
        for (HWND w = ::GetParent(dialog); w; w = ::GetParent(w))
            if (HWND text = ::FindWindowExA(w, nullptr, "HostTextWindow", nullptr)) return text;
        return nullptr;
    }
    bool ErrorShown() const { return ErrorWindow() && ::IsWindowVisible(ErrorWindow()); }
    std::vector<std::string> Events() const { return recorder->LogWithout(kProcessKeys); }
    // Each ProcessKeys(message, character, repeat count, flags), a non-UINT argument as ~0.
    std::vector<std::vector<UINT>> Keys() const {
        std::vector<std::vector<UINT>> keys;
        for (const zqtest::SinkCall& call : recorder->Calls()) {
            if (call.id != kProcessKeys) continue;
            std::vector<UINT>& values = keys.emplace_back();
            for (const fw::Variant& arg : call.args)
                values.push_back(arg.type() == VT_UINT ? arg.get().uintVal : 0xFFFFFFFF);
        }
        return keys;
    }

    fw::ComPtr<IHBXApplication> app;
    std::unique_ptr<AxHost> host;
    fw::ComPtr<IZQNameEdit2> edit;
    HWND dialog = nullptr;
    HWND grid = nullptr;
    fw::ObjectPtr<zqtest::RecordingSink> recorder;
};

using Seq = std::vector<std::string>;

// Before, the name edit, after: in that tab order, in a dialog of the given style.
struct EditInDialog {
    static constexpr WORD kEditAtom = 0x0081;
    static constexpr int kBefore = 1, kAfter = 3;
    fw::UniqueWindow dialog;
    explicit EditInDialog(DWORD style) {
        DialogTemplate t(style | WS_VISIBLE, 240, 120);
        t.Item(kEditAtom, kBefore, WS_TABSTOP | WS_BORDER, 10, 10, 60, 12);
        t.Item(kEditAtom, kAfter, WS_TABSTOP | WS_BORDER, 10, 90, 60, 12);
        dialog.reset(t.CreateModeless(nullptr));
    }
    std::unique_ptr<AxHost> Host() const {
        auto host = std::make_unique<AxHost>(kNameEditClsid, dialog.get(), 0, RECT{10, 30, 210, 56});
        ::SetWindowPos(host->axWindow, ::GetDlgItem(dialog.get(), kBefore), 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return host;
    }
};

}  // namespace nameedit

namespace nameedit {

// A validator whose answers the test chooses, counting its calls.
class FakeValidator : public fw::ObjectRoot, public IZQTypeValidator {
public:
    enum class Mode { AcceptNames, RefuseAll, WriteNothing };
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQTypeValidator>>;
    explicit FakeValidator(Mode m) : mode(m) {}

    STDMETHODIMP ValidateName(BSTR, long* valid, BSTR* error) override {
        ++nameCalls;
        if (mode == Mode::WriteNothing) return E_NOTIMPL;
        *valid = mode == Mode::AcceptNames;
        if (!*valid) *error = ::SysAllocString(L"refused name");
        return S_OK;
    }
    STDMETHODIMP ValidateObject(IMORBComparable*, long* valid, BSTR* error) override {
        ++objectCalls;
        if (mode == Mode::WriteNothing) return E_NOTIMPL;
        *valid = 0;
        *error = ::SysAllocString(L"refused pick");
        return S_OK;
    }
    STDMETHODIMP CreateValidObject(BSTR, IMORBComparable**) override { return E_FAIL; }
    STDMETHODIMP CreateValidName(IMORBComparable*, BSTR*) override { return E_FAIL; }

    Mode mode;
    int nameCalls = 0;
    int objectCalls = 0;
};

using zqtest::ClassUnavailable;

}  // namespace nameedit
