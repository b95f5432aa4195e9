// A composite control's starting extent: its dialog's size, measured once per dialog
// resource of a resource module.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <utility>

#include "FwDialogs.h"
#include "FwTest.h"
#include "framework/CompositeControl.h"
#include "framework/Himetric.h"
#include "framework/Module.h"
#include "framework/UniqueAny.h"

namespace {

class CForm : public fw::CompositeControl<CForm> {
public:
    using Interfaces = fw::InterfaceTable<fw::ControlInterfaces>;
    explicit CForm(UINT dialogId) : CompositeControl(CLSID_FwThing, dialogId, &DIID__IFwEvents) {}
};

using UniqueHook = fw::UniqueAny<fw::NullTraits<HHOOK, ::UnhookWindowsHookEx>>;

// Counts the dialog windows made on this thread while it lives.
class DialogCounter {
public:
    DialogCounter() : m_hook(::SetWindowsHookExW(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId())) { s_count = 0; }
    explicit operator bool() const { return static_cast<bool>(m_hook); }
    // The dialogs made since the last call.
    int Take() { return std::exchange(s_count, 0); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
        wchar_t name[16] = {};
        if (code == HCBT_CREATEWND && ::GetClassNameW(reinterpret_cast<HWND>(wp), name, 16) &&
            std::wcscmp(name, L"#32770") == 0)
            ++s_count;
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }
    static inline int s_count = 0;
    UniqueHook m_hook;
};

INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The HIMETRIC size of the whole dialog as Windows makes it from `instance`.
SIZEL RealDialogExtent(HINSTANCE instance, UINT id) {
    fw::UniqueWindow dialog(::CreateDialogParamW(instance, MAKEINTRESOURCEW(id), HWND_MESSAGE, QuietProc, 0));
    RECT client{};
    if (dialog) ::GetClientRect(dialog.get(), &client);
    const SIZE dpi = fw::ScreenDpi();
    return {fw::PixelsToHimetric(client.right, dpi.cx), fw::PixelsToHimetric(client.bottom, dpi.cy)};
}

struct Extent {
    SIZEL size{};
    HRESULT hr = E_FAIL;
};

// A new control of dialog `id` and its extent; the control is released again.
Extent MakeForm(UINT id) {
    Extent e;
    fw::ObjectPtr<CForm> form;
    e.hr = fw::MakeObject<CForm>(form, id);
    if (SUCCEEDED(e.hr)) e.hr = form->GetExtent(DVASPECT_CONTENT, &e.size);
    return e;
}

void ExpectExtent(const Extent& got, SIZEL want) {
    ASSERT_EQ(got.hr, S_OK);
    EXPECT_GT(want.cx, 0);
    EXPECT_EQ(got.size.cx, want.cx);
    EXPECT_EQ(got.size.cy, want.cy);
}

// These dialog ids serve this test alone: no other test of the process has measured them.
TEST(CompositeExtent, EachDialogOfEachResourceModuleIsMeasuredOnce) {
    const HINSTANCE exe = ::GetModuleHandleW(nullptr);
    fw::UniqueModule library(::LoadLibraryW(L"fwtest_res.dll"));
    ASSERT_TRUE(library);
    const SIZEL form = RealDialogExtent(exe, IDD_FW_FORM);
    const SIZEL tall = RealDialogExtent(exe, IDD_FW_TALL);
    const SIZEL libraryForm = RealDialogExtent(library.get(), IDD_FW_FORM);
    ASSERT_NE(form.cx, libraryForm.cx) << "the two modules' dialogs differ";

    DialogCounter dialogs;
    ASSERT_TRUE(dialogs);
    ExpectExtent(MakeForm(IDD_FW_FORM), form);
    EXPECT_EQ(dialogs.Take(), 1) << "the first control of a dialog measures it";
    for (int i = 0; i < 3; ++i) ExpectExtent(MakeForm(IDD_FW_FORM), form);
    EXPECT_EQ(dialogs.Take(), 0) << "later ones reuse the size";

    ExpectExtent(MakeForm(IDD_FW_TALL), tall);
    EXPECT_EQ(dialogs.Take(), 1);

    // The library's module, where a dialog of the same id has another size.
    fw::SetModuleInstance(library.get());
    ExpectExtent(MakeForm(IDD_FW_FORM), libraryForm);
    ExpectExtent(MakeForm(IDD_FW_FORM), libraryForm);
    fw::SetModuleInstance(nullptr);
    EXPECT_EQ(dialogs.Take(), 1);

    ExpectExtent(MakeForm(IDD_FW_TALL), tall);
    EXPECT_EQ(dialogs.Take(), 0);
}

}  // namespace
