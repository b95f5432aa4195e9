#pragma once
// A numeric grid (CZQGridBase) on a real window, its utilities over the simulated host's
// options (weld cell: length factor 1, 2 decimals), the library's string table, and the
// user's decimal separator and the process's C locale as a test sets them.
#include <gtest/gtest.h>
#include <windows.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "HostSim.h"
#include "framework/Module.h"
#include "framework/ModuleState.h"
#include "framework/TextConv.h"
#include "gridkit/GXKit.h"
#include "host/HostTestScene.h"
#include "vectors/CZQGridBase.h"
#include "vectors/CZQGridVecUtilities.h"

namespace vectors {

// The user's decimal separator and the C library's numeric locale for one scope. A host
// that sets LC_NUMERIC turns strtod, atof and "%f" of the shared C library to its comma.
class SeparatorScope {
public:
    explicit SeparatorScope(const std::string& separator, const char* cLocale = nullptr) {
        char old[16] = {};
        ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old, sizeof old);
        m_old = old;
        ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator.c_str());
        if (cLocale) std::setlocale(LC_NUMERIC, cLocale);
    }
    ~SeparatorScope() {
        ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_old.c_str());
        std::setlocale(LC_NUMERIC, "C");
    }

private:
    std::string m_old;
};

// A grid whose SetValue writes the owner's digits, as the vector grids do.
class NumberGrid : public CZQGridBase {
public:
    CZQGridVecUtilities* utilities = nullptr;
    std::vector<std::string> calls;

    void SetValue(double value, ROWCOL row, ROWCOL col) override {
        const int digits = utilities->RoundForCell(value, row, col);
        const std::string text = FormatValue(value, digits);
        WriteUnlocked([&] { SetValueRange(CGXRange(row, col), text, gxOverride, GX_SMART); });
    }
    void OnModifyCell(ROWCOL, ROWCOL) override { calls.push_back("OnModifyCell"); }
    BOOL OnClickedButtonRowCol(ROWCOL, ROWCOL) override {
        calls.push_back("OnClickedButtonRowCol");
        return TRUE;
    }
    void EnableCellTips() override {
        calls.push_back("EnableCellTips");
        GetParam()->EnableCellTips(TRUE);
    }
};

// The library's string table, from ZQControls.dll loaded as data.
inline HINSTANCE LibraryStrings() {
    static HMODULE strings = [] {
        const char* path = std::getenv("ZQ_DLL");
        return ::LoadLibraryExW(fw::ToWide(path ? path : "ZQControls.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }();
    return strings;
}

inline std::string LibraryString(UINT id) {
    fw::ModuleState state;
    return fw::LoadString(id);
}

class NumberGridTest : public WeldCell {
protected:
    static void SetUpTestSuite() {
        ::CoInitialize(nullptr);
        fw::SetModuleInstance(LibraryStrings());
    }
    void SetUp() override {
        WeldCell::SetUp();
        ASSERT_TRUE(LibraryStrings());
        ASSERT_TRUE(GXInit(::GetModuleHandleA(nullptr)));
        m_top = ::CreateWindowExA(0, "STATIC", "numbers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                                  nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(m_top);
    }
    void TearDown() override {
        grid.reset();
        utilities.reset();
        ::DestroyWindow(m_top);
    }

    // The grid after the separator is set (it reads it once); cells (1, 1) to (2, 2) numeric.
    void MakeGrid() {
        utilities = std::make_unique<CZQGridVecUtilities>();
        grid = std::make_unique<NumberGrid>();
        grid->utilities = utilities.get();
        ASSERT_TRUE(grid->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 100}, m_top, 201));
        grid->Initialize();
        grid->SetRowCount(2);
        grid->SetColCount(2);
        grid->SetColWidth(1, 2, 120);
        utilities->SetGrid(grid.get());
        utilities->RegisterSpinControl(true);
        for (ROWCOL r = 1; r <= 2; ++r)
            for (ROWCOL c = 1; c <= 2; ++c) utilities->InitCell("1DVec", r, c);
        grid->GetParam()->SetLockReadOnly(TRUE);
        ::SetFocus(grid->GridWnd());
    }
    // The cell's text written as the user would have typed it, without the editor.
    void Store(const std::string& text, ROWCOL row = 1, ROWCOL col = 1) {
        grid->WriteUnlocked([&] { grid->SetValueRange(CGXRange(row, col), text); });
    }
    long Valid(ROWCOL row = 1, ROWCOL col = 1) {
        long result = -1;
        utilities->IsDataValid(&result, row, col);
        return result;
    }
    std::string Message() {
        std::string text;
        utilities->GetMessage(text);
        return text;
    }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p) ::SendMessageA(::GetFocus(), WM_CHAR, WPARAM(BYTE(*p)), 1);
    }
    std::string EditorText() {
        std::string v;
        if (CGXControl* ctl = grid->GetCurrentCellControl()) ctl->GetValue(v);
        return v;
    }

    fw::ModuleState m_strings;  // the library's resources for this test
    HWND m_top = nullptr;
    std::unique_ptr<CZQGridVecUtilities> utilities;
    std::unique_ptr<NumberGrid> grid;
};

}  // namespace vectors
