// The resource catalogue of ZQControls.dll, read from the file as data: nothing is created
// (the dialogs' grid items need the grid kit's window class).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "resources/resource.h"

namespace {

// MAKELANGID places the sublanguage above the ten bits of the primary language: (2 << 10) | 4 =
// 0x0804, the id that Bytes searches under.
const WORD kChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

// Resource types by number (the RT_ names follow the build's narrow/wide setting).
const LPCWSTR kBitmap = MAKEINTRESOURCEW(2);
const LPCWSTR kMenu = MAKEINTRESOURCEW(4);
const LPCWSTR kDialog = MAKEINTRESOURCEW(5);
// A group type is the matching image type plus 11: cursor 1 gives 12 and icon 3 gives 14. The
// group is the directory that a program loads by id, while the single images sit under types 1 and
// 3 with ids of their own.
const LPCWSTR kCursorGroup = MAKEINTRESOURCEW(12);
const LPCWSTR kIconGroup = MAKEINTRESOURCEW(14);

struct ModuleDeleter {
    void operator()(HMODULE m) const { FreeLibrary(m); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleDeleter>;

// A menu loaded from resources and not attached to a window has to be destroyed by the program.
// DestroyMenu takes submenus with it, so a popup obtained through GetSubMenu must not get an owner
// of its own.
struct MenuDeleter {
    void operator()(HMENU m) const { DestroyMenu(m); }
};
using Menu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

class ResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* p = std::getenv("ZQ_DLL");
        // A failed ASSERT returns from this function, so the null path does not reach
        // LoadLibraryExA.
        ASSERT_NE(p, nullptr) << "ZQ_DLL is not set";
        // As a data file the DLL is mapped without running its entry point or resolving its
        // imports, so the libraries it depends on need not be present.
        s_dll.reset(LoadLibraryExA(p, nullptr, LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(s_dll);
    }
    static void TearDownTestSuite() { s_dll.reset(); }

    // The bytes of one resource in the library's language; empty when it is missing.
    static std::vector<BYTE> Bytes(LPCWSTR type, WORD id) {
        // The Ex form takes the type before the name, the reverse of FindResourceW; swapping the
        // two would look for a type numbered like the id.
        HRSRC r = FindResourceExW(s_dll.get(), type, MAKEINTRESOURCEW(id), kChinese);
        if (!r) return {};
        // Neither call needs a matching release: the pointer refers to the mapped module and holds
        // while s_dll is loaded. Copying into a vector lets the result outlive that.
        HGLOBAL g = LoadResource(s_dll.get(), r);
        auto* data = static_cast<const BYTE*>(LockResource(g));
        return data ? std::vector<BYTE>(data, data + SizeofResource(s_dll.get(), r)) : std::vector<BYTE>{};
    }

    static std::wstring String(UINT id) {
        const wchar_t* text = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the text inside the module
        // instead of copying it, hence the cast of the pointer's address. That text has no
        // terminator, so the returned length must bound the string. An empty slot returns 0 just
        // as an absent one does, and both give "<missing>".
        const int n = LoadStringW(s_dll.get(), id, reinterpret_cast<LPWSTR>(&text), 0);
        return n > 0 ? std::wstring(text, n) : std::wstring(L"<missing>");
    }

    static inline Module s_dll;
};

TEST_F(ResourcesTest, StringsHaveTheirExactText) {
    struct Row {
        UINT id;
        const wchar_t* text;
    };
    const Row rows[] = {
        {100, L"ZQControls"},
        {101, L"单元格类型"},
        {102, L"单元格前缀"},
        {103, L"ZQ 旋转控件 ID"},
        {104, L"单位的类型（长度或角度）"},
        {106, L"名称无效：%s"},
        {107, L"旋转跳的步长"},
        {109, L"坐标系"},
        {110, L"选择参考坐标系"},
        {111, L"创建参考坐标系"},
        {112, L"给定对象不是 MIRVEX 对象。"},
        {113, L"协调可比较对象"},
        {114, L"翻转坐标系"},
        {115, L"%s 已属于该列表"},
        {116, L"操作根目录"},
        {117, L"用户属性有效数据"},
        {118, L"下一步之前所用的时间，用于长按按钮"},
        {119, L"名称已存在"},
        {120, L"实体名称为空"},
        {127, L"值超出范围（%.2f 到 %.2f）。"},
        {128, L"数字无效"},
        {131, L"原点坐标系"},
        {136, L"焊接对象无效"},
        {137, L"缺少位置操作。"},
        {138, L"位置操作无效：%s 不是位置操作。"},
        {139, L"对象无效：%s "},  // the trailing blank is part of the text
        {140, L"位置操作无效。"},
        {141, L"缺少焊枪名称"},
        {142, L"焊枪无效：%s（对象未定义为焊枪）"},
        {143, L"焊枪无效（对象未定义为焊枪）"},
        {144, L"值超出范围（%s 到 %s）。"},
        {145, L"对象名称为空"},
        {146, L"对象类型无效"},
        {147, L"名称不在加载的范围内 "},
        {148, L"目标无效"},
        {149, L"值必须大于 %s。"},
        {158, L"对象无效。"},
        {159, L"原型指派无效。"},
        {164, L"用于将图像调用到图像列表的索引"},
    };
    // Placeholders such as %s and %.2f are compared as raw text. EXPECT lets the loop go on, so
    // one run reports every differing string.
    for (const Row& r : rows) EXPECT_EQ(String(r.id), r.text) << "string " << r.id;
    // The cell controls are named too.
    for (UINT id : {121u, 122u, 123u, 124u, 125u, 126u, 165u, 166u}) EXPECT_NE(String(id), L"<missing>") << id;
}

// Checks one direction: a listed id must exist and hold at least one byte. A resource added to the
// library without a row here does not fail the test.
TEST_F(ResourcesTest, CatalogueIsComplete) {
    struct Row {
        LPCWSTR type;
        std::vector<WORD> ids;
    };
    const Row rows[] = {
        {kDialog, {104, 107, 113, 115, 119, 129, 132, 147, 206, 207}},
        {kMenu, {1}},
        {kCursorGroup, {167, 203}},
        {kIconGroup, {202, 207, 222, 224, 230, 231, 232, 243, 245}},
        {kBitmap, {105, 110, 111, 117, 127, 130, 209, 214, 216, 218, 220, 221, 223, 234, 235, 236, 261}},
    };
    // The type is a small number carried in a pointer. The message casts it to an integer because
    // streaming it as a wide string would read memory at address 5, for instance.
    for (const Row& r : rows)
        for (WORD id : r.ids)
            EXPECT_FALSE(Bytes(r.type, id).empty()) << "type " << reinterpret_cast<ULONG_PTR>(r.type) << " id " << id;
}

TEST_F(ResourcesTest, FrameMenuHasTheFourModesInOrder) {
    Menu menu(LoadMenuW(s_dll.get(), MAKEINTRESOURCEW(IDR_FRAMEMENU)));
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu.get()), 1);
    // The loaded menu is a bar whose single entry opens the popup with the commands. The popup
    // handle belongs to the bar and is valid while the bar lives.
    HMENU popup = GetSubMenu(menu.get(), 0);
    ASSERT_NE(popup, nullptr);
    struct Item {
        UINT id;
        const wchar_t* text;
    };
    const Item items[] = {
        {32782, L"6 值定坐标系"}, {32780, L"圆心定坐标系"}, {32781, L"3 点定坐标系"}, {32783, L"2 点定坐标系"}};
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    // Items are addressed by position, so reordering the menu fails even when the ids and texts
    // stay the same. The count is asserted first because the loop indexes both sides up to 3.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetMenuItemID(popup, i), items[i].id);
        // A fresh zeroed buffer for each item makes a failed read compare as empty text and not as
        // the previous item's.
        wchar_t text[64] = {};
        GetMenuStringW(popup, i, text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, items[i].text);
    }
}

// A DLGTEMPLATEEX read field by field.
struct DialogItem {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::wstring cls, title;
};
struct Dialog {
    DWORD style = 0, exStyle = 0;
    short cx = 0, cy = 0;
    std::wstring caption, font;
    WORD pointSize = 0;
    std::vector<DialogItem> items;
};

// A forward cursor over a resource's bytes. It keeps a reference to the vector, which must
// therefore outlive the reader; ParseDialog meets this by using it within one call.
class Reader {
public:
    explicit Reader(const std::vector<BYTE>& b) : m_b(b) {}
    template <class T>
    T Get() {
        T v{};
        // A read that would pass the end yields zero but still advances. With 22 bytes and the
        // position at 20, a DWORD would need 24, so it gives 0 and moves to 24. The memcpy also
        // copes with fields that are not aligned for their type.
        if (m_pos + sizeof v <= m_b.size()) std::memcpy(&v, m_b.data() + m_pos, sizeof v);
        m_pos += sizeof v;
        return v;
    }
    std::wstring Text() {
        std::wstring s;
        // Past the end Get returns 0, so an unterminated string stops there too.
        for (wchar_t c; (c = Get<wchar_t>()) != 0 && m_pos <= m_b.size();) s += c;
        return s;
    }
    // A string, or 0xFFFF and an ordinal (given back as "#n").
    std::wstring TextOrOrdinal() {
        const WORD first = Get<WORD>();
        if (first == 0xFFFF) return L"#" + std::to_wstring(Get<WORD>());
        // Not an ordinal, so the WORD was already the first character and is given back. For an
        // empty string that WORD is the terminator, which Text then reads as an empty result.
        m_pos -= sizeof(WORD);
        return Text();
    }
    // Rounds up to a multiple of 4 counted from the start of the template: 30 becomes 33 & ~3 =
    // 32, and 32 stays 32.
    void AlignDword() { m_pos = (m_pos + 3) & ~size_t{3}; }
    void Skip(size_t n) { m_pos += n; }

private:
    const std::vector<BYTE>& m_b;
    size_t m_pos = 0;
};

Dialog ParseDialog(const std::vector<BYTE>& bytes) {
    Reader r(bytes);
    Dialog d;
    r.Get<WORD>();                          // version
    // In the older template format this WORD is the upper half of the style. Returning the default
    // Dialog then makes the caller's comparisons fail.
    if (r.Get<WORD>() != 0xFFFF) return d;  // not an extended template
    r.Get<DWORD>();                         // help id
    d.exStyle = r.Get<DWORD>();
    d.style = r.Get<DWORD>();
    const WORD count = r.Get<WORD>();
    r.Get<short>();
    r.Get<short>();
    d.cx = r.Get<short>();
    d.cy = r.Get<short>();
    r.TextOrOrdinal();  // menu
    r.TextOrOrdinal();  // class
    d.caption = r.Text();
    // The font fields exist in the template only when this style bit is set. Reading them
    // regardless would shift every item that follows.
    if (d.style & DS_SETFONT) {
        d.pointSize = r.Get<WORD>();
        r.Get<WORD>();
        r.Get<BYTE>();
        r.Get<BYTE>();
        d.font = r.Text();
    }
    for (WORD i = 0; i < count; ++i) {
        r.AlignDword();
        DialogItem it;
        r.Get<DWORD>();  // help id
        r.Get<DWORD>();  // extended style
        it.style = r.Get<DWORD>();
        it.x = r.Get<short>();
        it.y = r.Get<short>();
        it.cx = r.Get<short>();
        it.cy = r.Get<short>();
        it.id = r.Get<DWORD>();
        it.cls = r.TextOrOrdinal();
        it.title = r.TextOrOrdinal();
        // The count of creation data bytes is read before Skip runs, so the skip starts just after
        // the count. AlignDword then finds the next item.
        r.Skip(r.Get<WORD>());
        d.items.push_back(it);
    }
    return d;
}

TEST_F(ResourcesTest, DialogTemplates) {
    constexpr DWORD kChild = DS_CONTROL | WS_CHILD;
    struct Item {
        DWORD id;
        const wchar_t* cls;
        short x, y, cx, cy;
        // Bits that must all be set and bits that must all be clear; a style bit in neither mask
        // is free to vary.
        DWORD required, forbidden;
    };
    struct Row {
        WORD id;
        short cx, cy;
        DWORD style, exStyle;
        const wchar_t* caption;
        std::vector<Item> items;
    };
    const wchar_t* kButton = L"BUTTON";
    const DWORD kToggle = WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_ICON;
    const Row rows[] = {
        {104, 113, 34, kChild, WS_EX_CONTROLPARENT, L"", {{201, L"GXWND", 13, 12, 50, 14, WS_BORDER | WS_TABSTOP, 0}}},
        {107, 156, 15, kChild, WS_EX_CONTROLPARENT, L"", {{201, L"GXWND", 0, 0, 155, 15, WS_TABSTOP, WS_BORDER}}},
        {113, 88, 13, kChild, WS_EX_CONTROLPARENT, L"", {{201, L"GXWND", 0, 0, 87, 14, WS_BORDER | WS_TABSTOP, 0}}},
        {115, 93, 13, kChild, WS_EX_CONTROLPARENT, L"", {{201, L"GXWND", 21, 0, 50, 14, WS_BORDER | WS_TABSTOP, 0}}},
        {119,
         115,
         31,
         kChild,
         WS_EX_CONTROLPARENT | WS_EX_TRANSPARENT,
         L"",
         {{206, L"GXWND", 0, 6, 63, 20, WS_BORDER | WS_TABSTOP, 0},
          {215, kButton, 72, 6, 31, 19, kToggle, 0},
          {219, kButton, 104, 6, 11, 19, BS_ICON, WS_TABSTOP}}},
        {129, 113, 82, kChild, WS_EX_CONTROLPARENT, L"", {{201, L"GXWND", 2, 2, 111, 79, WS_BORDER | WS_TABSTOP, 0}}},
        {132,
         115,
         30,
         kChild,
         WS_EX_CONTROLPARENT,
         L"",
         {{209, L"GXWND", 0, 5, 63, 20, WS_BORDER | WS_TABSTOP, 0},
          {212, kButton, 72, 6, 31, 19, kToggle, 0},
          {222, kButton, 104, 6, 11, 19, BS_ICON, WS_TABSTOP}}},
        {147, 35, 80, kChild, WS_EX_CONTROLPARENT, L"", {{201, L"GXWND", 0, 0, 35, 79, WS_BORDER | WS_TABSTOP, 0}}},
        {207,
         87,
         14,
         kChild,
         WS_EX_CONTROLPARENT,
         L"",
         {{224, L"{1959D115-D084-11D2-9501-00104B1615FE}", 0, 0, 87, 14, WS_VISIBLE | WS_TABSTOP, 0}}},
        {206,
         171,
         58,
         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
         WS_EX_TOOLWINDOW,
         L"位置",
         {{IDOK, kButton, 60, 37, 50, 14, WS_TABSTOP, 0},
          {IDCANCEL, kButton, 114, 37, 50, 14, WS_TABSTOP, 0},
          {221, kButton, 7, 37, 15, 14, WS_TABSTOP | BS_ICON, 0},
          {214, L"GXWND", 7, 7, 157, 25, WS_TABSTOP, WS_BORDER}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const Dialog d = ParseDialog(Bytes(kDialog, row.id));
        // Additional dialog style bits are tolerated, DS_SETFONT among them, whereas the extended
        // style must match exactly.
        EXPECT_EQ(d.style & row.style, row.style);
        EXPECT_EQ(d.exStyle, row.exStyle);
        EXPECT_EQ(d.cx, row.cx);
        EXPECT_EQ(d.cy, row.cy);
        EXPECT_EQ(d.caption, row.caption);
        EXPECT_EQ(d.font, L"MS Shell Dlg");
        EXPECT_EQ(d.pointSize, 8);
        // Items are paired by index, so template order counts, and with it the tab order.
        // Differing sizes end the whole test before an index can run past either list.
        ASSERT_EQ(d.items.size(), row.items.size());
        for (size_t i = 0; i < row.items.size(); ++i) {
            const Item& want = row.items[i];
            const DialogItem& got = d.items[i];
            SCOPED_TRACE(want.id);
            EXPECT_EQ(got.id, want.id);
            // The predefined button class may be written as its ordinal, 0x80.
            EXPECT_EQ(got.cls == L"#128" ? std::wstring(L"BUTTON") : got.cls, want.cls);
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.cx, want.cx);
            EXPECT_EQ(got.cy, want.cy);
            EXPECT_EQ(got.style & want.required, want.required);
            EXPECT_EQ(got.style & want.forbidden, 0u);
            EXPECT_TRUE(got.style & WS_VISIBLE);
        }
    }
    const Dialog locator = ParseDialog(Bytes(kDialog, IDD_LOCATORDLG));
    ASSERT_EQ(locator.items.size(), 4u);
    EXPECT_EQ(locator.items[0].title, L"确定");
    EXPECT_EQ(locator.items[1].title, L"取消");
}

TEST_F(ResourcesTest, OpNameComboInitDataLoadsTheInnerExtent) {
    // WORD id 224, WORD 0x0376, DWORD 12, then version 0x0710, width 3466, height 609; WORD 0 ends.
    const BYTE expected[] = {0xE0, 0x00, 0x76, 0x03, 0x0C, 0x00, 0x00, 0x00, 0x10, 0x07, 0x00,
                             0x00, 0x8A, 0x0D, 0x00, 0x00, 0x61, 0x02, 0x00, 0x00, 0x00, 0x00};
    const std::vector<BYTE> got = Bytes(MAKEINTRESOURCEW(ZQ_RT_DLGINIT), IDD_ZQOPNAMECOMBO);
    // The comparison covers length as well: 2 + 2 + 4 + 12 + 2 = 22 bytes. Values are
    // little-endian, so 8A 0D reads as 0x0D8A = 3466 and 61 02 as 0x0261 = 609.
    EXPECT_EQ(got, std::vector<BYTE>(std::begin(expected), std::end(expected)));
}

}  // namespace
