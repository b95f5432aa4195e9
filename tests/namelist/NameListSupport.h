#pragma once
// The name list in a real container (atl.dll's AtlAxWin) against the simulated host: the
// control comes from the registry and the DLL's class factory; its events reach the kit's
// recording sink. Rows are driven as a user does: clicks on their cells, characters into
// the editor, keys to the window with the focus.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "AxHost.h"
#include "../nameedit/NameEditSupport.h"
#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/TextConv.h"
#include "../host/HostTestScene.h"
#include "support/RecordingSink.h"

namespace namelist {

inline constexpr wchar_t kNameListClsid[] = L"{8450365B-FF17-11D3-A40F-00D0B716A910}";
inline constexpr int kGridItem = 201;
inline constexpr int kRowHeight = 20;  // the grid kit's default row height; no header row shows

inline constexpr DISPID kProcessKeys = 6;
inline constexpr zqtest::EventName kEvents[] = {
    {1, "OnDataChanged"}, {2, "OnPicked"},    {3, "OnSelectionChange"},
    {4, "TypeValid"},     {5, "TypeInvalid"}, {kProcessKeys, "ProcessKeys"},
};

using Seq = std::vector<std::string>;

// Shared with the name edit's tests.
using nameedit::ClassUnavailable;
using nameedit::IdOf;
using nameedit::LastErrorText;
using nameedit::WindowOf;

inline fw::ComPtr<IMORBComparable> SceneObject(const char* id) {
    ITApiObj* raw = nullptr;
    if (!ApiId2ITApiObj(ApiId(id), raw)) return {};
    const auto reference = fw::ComPtr<ITApiObj>::attach(raw);
    return fw::ComPtr<IMORBComparable>(reference.get());
}

// A validator that accepts every name and object and makes them from each other as the
// test says; it counts nothing.
class AcceptingValidator : public fw::ObjectRoot, public IZQTypeValidator {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQTypeValidator>>;
    STDMETHODIMP ValidateName(BSTR, long* valid, BSTR*) override {
        *valid = 1;
        return S_OK;
    }
    STDMETHODIMP ValidateObject(IMORBComparable*, long* valid, BSTR*) override {
        *valid = 1;
        return S_OK;
    }
    // S_OK with no object: a name the validator accepts without an object behind it.
    STDMETHODIMP CreateValidObject(BSTR, IMORBComparable** obj) override {
        *obj = nullptr;
        return S_OK;
    }
    STDMETHODIMP CreateValidName(IMORBComparable*, BSTR* name) override {
        *name = ::SysAllocString(L"Item");
        return S_OK;
    }
};

// A name list in a frame of its own, events recorded, on the weld-cell scene.
class NameListTest : public WeldCell {
protected:
    static void SetUpTestSuite() { ::OleInitialize(nullptr); }

    void SetUp() override {
        WeldCell::SetUp();
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
        host =
            std::make_unique<AxHost>(kNameListClsid, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 240, 200});
        ASSERT_EQ(host->created, S_OK);
        ASSERT_EQ(host->control->QueryInterface(IID_IZQNameList, list.put_void()), S_OK);
        dialog = WindowOf(host->control.get());
        ASSERT_TRUE(dialog);
        grid = ::GetDlgItem(dialog, kGridItem);
        ASSERT_TRUE(grid);
        ASSERT_EQ(fw::MakeObject<zqtest::RecordingSink>(recorder, DIID__IZQNameListEvents, kEvents), S_OK);
        ASSERT_EQ(recorder->Advise(host->control.get()), S_OK);
    }
    void TearDown() override {
        list.reset();
        host.reset();
    }

    // A click on row `row` (the list's row numbers, from 1).
    void Click(int row) {
        Press(row);
        Release(row);
    }
    void Press(int row) {
        ::SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, (row - 1) * kRowHeight + kRowHeight / 2));
    }
    void DragTo(int row) {
        ::SendMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, (row - 1) * kRowHeight + kRowHeight / 2));
    }
    void Release(int row) {
        ::SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(20, (row - 1) * kRowHeight + kRowHeight / 2));
    }
    // Characters typed into the window that has the focus (the grid or the cell's editor).
    void Type(const std::string& text) {
        for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    void Key(UINT vk) {
        ::SendMessageA(::GetFocus(), WM_KEYDOWN, vk, 1);
        ::SendMessageA(::GetFocus(), WM_KEYUP, vk, 0xC0000001);
    }
    // The focus to the frame around the container: the cell's edit ends.
    void Leave() { ::SetFocus(host->frame.get()); }

    int Count() {
        int count = -1;
        EXPECT_EQ(list->GetCount(&count), S_OK);
        return count;
    }
    std::wstring String(int row) {
        fw::Bstr text;
        EXPECT_EQ(list->getString(row, text.receive()), S_OK);
        return std::wstring(text.view());
    }
    std::string ObjectId(int row) {
        fw::ComPtr<IMORBComparable> object;
        EXPECT_EQ(list->GetObject(row, object.put()), S_OK);
        return IdOf(object.get());
    }
    bool HasObject(int row) {
        fw::ComPtr<IMORBComparable> object;
        EXPECT_EQ(list->GetObject(row, object.put()), S_OK);
        return object != nullptr;
    }
    long DataValid() {
        long valid = -1;
        EXPECT_EQ(list->IsDataValid(&valid), S_OK);
        return valid;
    }
    // The texts of the data rows.
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> rows;
        for (int row = 1; row <= Count(); ++row) rows.push_back(String(row));
        return rows;
    }
    HWND ErrorWindow() const {
        for (HWND w = ::GetParent(dialog); w; w = ::GetParent(w))
            if (HWND text = ::FindWindowExA(w, nullptr, "HostTextWindow", nullptr)) return text;
        return nullptr;
    }
    bool ErrorShown() const { return ErrorWindow() && ::IsWindowVisible(ErrorWindow()); }
    COLORREF PixelOfRow(int row) {
        ::UpdateWindow(grid);
        RECT client{};
        ::GetClientRect(grid, &client);
        const HDC dc = ::GetDC(grid);  // right of any text
        const COLORREF colour = ::GetPixel(dc, client.right - 8, (row - 1) * kRowHeight + kRowHeight / 2);
        ::ReleaseDC(grid, dc);
        return colour;
    }
    std::vector<std::string> Events() const { return recorder->LogWithout(kProcessKeys); }
    void ClearEvents() { recorder->Clear(); }

    fw::ComPtr<IHBXApplication> app;
    std::unique_ptr<AxHost> host;
    fw::ComPtr<IZQNameList> list;
    HWND dialog = nullptr;
    HWND grid = nullptr;
    fw::ObjectPtr<zqtest::RecordingSink> recorder;
};

}  // namespace namelist
