#pragma once
// The name combo in a real container (atl.dll's AtlAxWin) against the simulated host: the
// control comes from the registry and the DLL's class factory; its events reach the kit's
// recording sink. The host look-ups and the test validators are the name edit's.
#include "nameedit/NameEditSupport.h"
#include "support/ComboCell.h"

namespace namecombo {

using nameedit::FakeValidator;
using nameedit::IdOf;
using nameedit::LastErrorText;
using nameedit::Seq;
using nameedit::Text;
using nameedit::WindowOf;

inline constexpr wchar_t kNameComboClsid[] = L"{1959D115-D084-11D2-9501-00104B1615FE}";
inline constexpr int kGridItem = 201;

inline constexpr DISPID kProcessKeys = 8;
inline constexpr zqtest::EventName kEvents[] = {
    {1, "KillFocus"},
    {2, "TypeValid"},
    {3, "TypeInvalid"},
    {4, "SelectedChange"},
    {6, "setFocus"},
    {7, "Pick"},
    {kProcessKeys, "ProcessKeys"},
};

// A host object reference of the scene.
inline fw::ComPtr<ITApiObj> ObjectOf(const char* id) {
    ITApiObj* reference = nullptr;
    if (!ApiId2ITApiObj(ApiId(id), reference)) return {};
    return fw::ComPtr<ITApiObj>::attach(reference);
}

// What a combo (a name combo or one that forwards to it) shows and holds.
inline std::wstring StringOf(IZQNameCombo* combo) {
    fw::Bstr text;
    EXPECT_EQ(combo->getString(text.receive()), S_OK);
    return std::wstring(text.view());
}
inline std::string HeldIdOf(IZQNameCombo* combo) {
    fw::ComPtr<ITApiObj> object;
    EXPECT_EQ(combo->get(object.put()), S_OK);
    return IdOf(object.get());
}
// The error text window: a child of the control's dialog parent, or of a window around it.
inline HWND ErrorWindowOf(HWND dialog) {
    for (HWND w = ::GetParent(dialog); w; w = ::GetParent(w))
        if (HWND text = ::FindWindowExA(w, nullptr, "HostTextWindow", nullptr)) return text;
    return nullptr;
}

// A name combo in a frame of its own, events recorded, on the weld-cell scene.
class NameComboTest : public WeldCell {
protected:
    static void SetUpTestSuite() { ::OleInitialize(nullptr); }

    void SetUp() override {
        WeldCell::SetUp();
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
        Place(std::make_unique<AxHost>(kNameComboClsid));
    }
    void Place(std::unique_ptr<AxHost> where) {
        combo.reset();
        host = std::move(where);
        ASSERT_EQ(host->created, S_OK);
        ASSERT_EQ(host->control->QueryInterface(IID_IZQNameCombo, combo.put_void()), S_OK);
        dialog = WindowOf(host->control.get());
        ASSERT_TRUE(dialog);
        grid = ::GetDlgItem(dialog, kGridItem);
        ASSERT_TRUE(grid);
        ASSERT_EQ(fw::MakeObject<zqtest::RecordingSink>(recorder, DIID__IZQNameComboEvents, kEvents), S_OK);
        ASSERT_EQ(recorder->Advise(host->control.get()), S_OK);
    }
    void TearDown() override {
        combo.reset();
        host.reset();
    }

    void FocusGrid() { ::SetFocus(grid); }
    // Characters typed into the window that has the focus (the combo box's edit field).
    void Type(const std::string& text) {
        for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    void KeyDown(UINT vk) { ::SendMessageA(::GetFocus(), WM_KEYDOWN, vk, 1); }
    // The focus to the frame around the container: the cell's edit ends.
    void Leave() { ::SetFocus(host->frame.get()); }

    // The cell's combo box window (made on first use).
    HWND ComboBox() const { return zqtest::ComboBoxOf(grid); }
    std::vector<std::string> ListEntries() const { return zqtest::ComboEntries(grid); }
    HRESULT Add(const wchar_t* text, const char* id) {
        const auto object = id ? ObjectOf(id) : fw::ComPtr<ITApiObj>();
        return combo->AddString(fw::Bstr(text).get(), object.get());
    }

    std::wstring String() { return StringOf(combo.get()); }
    std::string HeldId() { return HeldIdOf(combo.get()); }
    HWND ErrorWindow() const { return ErrorWindowOf(dialog); }
    bool ErrorShown() const { return ErrorWindow() && ::IsWindowVisible(ErrorWindow()); }
    // The colour in the middle of the cell as it shows with its editor closed.
    COLORREF CellColour() {
        Leave();
        ::UpdateWindow(grid);
        const HDC dc = ::GetDC(grid);
        RECT client{};
        ::GetClientRect(grid, &client);
        const COLORREF colour = ::GetPixel(dc, client.right / 3, client.bottom / 2);
        ::ReleaseDC(grid, dc);
        return colour;
    }
    std::vector<std::string> Events() const { return recorder->LogWithout(kProcessKeys); }

    fw::ComPtr<IHBXApplication> app;
    std::unique_ptr<AxHost> host;
    fw::ComPtr<IZQNameCombo> combo;
    HWND dialog = nullptr;
    HWND grid = nullptr;
    fw::ObjectPtr<zqtest::RecordingSink> recorder;
};

}  // namespace namecombo
