// What loading the DLL starts: the grid class its dialogs use, in the DLL itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

namespace {

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(Startup, LoadingRegistersTheGridClassForTheLibrarysDialogs) {
    HMODULE dll = LoadLibraryA(std::getenv("ZQ_DLL"));
    ASSERT_NE(dll, nullptr);
    WNDCLASSEXA wc{sizeof wc};
    EXPECT_TRUE(GetClassInfoExA(dll, "GXWND", &wc));

    // The name edit's dialog: its grid item 201 is a live grid window.
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    HWND dlg = CreateDialogParamA(dll, MAKEINTRESOURCEA(115), parent, NoDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    HWND grid = GetDlgItem(dlg, 201);
    ASSERT_NE(grid, nullptr);
    char cls[32] = {};
    GetClassNameA(grid, cls, sizeof cls);
    EXPECT_STREQ(cls, "GXWND");
    DestroyWindow(dlg);
    DestroyWindow(parent);
}

}  // namespace
