// Names read from a scene file, typed into the name edit and named back by the validators.
// Scene files are UTF-8; the names the control types and the host answers are in the ANSI
// code page (936 under the Chinese locale the tests run in).
#include "NameEditSupport.h"

namespace nameedit {
namespace {

constexpr wchar_t kGunName[] = L"焊枪_甲";

// One gun with a Chinese name under the root database.
constexpr char kScene[] = R"({
  "types": [{"code": 1, "name": "Object"}, {"code": 301, "name": "Gun", "parent": "Object"}],
  "rootDatabase": "db",
  "objects": [
    {"id": "db", "type": "Object", "name": "Db"},
    {"id": "gun", "type": "Gun", "name": "焊枪_甲", "parent": "db"}
  ]})";

class SceneNameTest : public NameEditTest {
protected:
    void SetUp() override {
        NameEditTest::SetUp();
        if (fw::ToWide(fw::ToNarrow(kGunName)) != kGunName) GTEST_SKIP() << "the ANSI code page has no Chinese";
        std::string error;
        ASSERT_TRUE(hostsimLoadSceneText(kScene, "chinese.json", error)) << error;
    }
    static fw::ComPtr<IMORBComparable> Gun() {
        ITApiObj* raw = nullptr;
        EXPECT_TRUE(ApiId2ITApiObj(ApiId("gun"), raw));
        return fw::ComPtr<IMORBComparable>(fw::ComPtr<ITApiObj>::attach(raw).get());
    }
};

// The name goes into the cell's editor as ANSI text at once, the way a paste leaves it there
// (EM_REPLACESEL at the caret).
TEST_F(SceneNameTest, TheChineseNameOfASceneObjectEnteredInTheControlHoldsTheObject) {
    FocusGrid();
    const HWND editor = ::GetFocus();
    ASSERT_TRUE(::IsChild(grid, editor));
    const std::string ansi = fw::ToNarrow(kGunName);
    ::SendMessageA(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(ansi.c_str()));
    EXPECT_EQ(Events(), (Seq{"setFocus", "TypeValid"}));
    EXPECT_EQ(String(), kGunName);
    EXPECT_EQ(HeldId(), "gun");
    EXPECT_FALSE(ErrorShown());
    Leave();
    EXPECT_EQ(String(), kGunName);
    EXPECT_EQ(HeldId(), "gun");
}

// An input method types the name character by character: each arrives as a Unicode WM_CHAR
// (and WM_IME_CHAR) at the editor, and every change is validated whole.
TEST_F(SceneNameTest, TheChineseNameTypedCharacterByCharacterReachesTheValidatorWhole) {
    FocusGrid();
    const HWND editor = ::GetFocus();
    ASSERT_TRUE(::IsChild(grid, editor));
    for (const wchar_t* c = kGunName; *c; ++c) ::SendMessageW(editor, WM_CHAR, *c, 1);
    const Seq events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "TypeValid");
    EXPECT_EQ(String(), kGunName);
    EXPECT_EQ(HeldId(), "gun");
    EXPECT_FALSE(ErrorShown());
}

TEST_F(SceneNameTest, TheValidatorsNameTheObjectInChinese) {
    for (const CLSID& clsid : {CLSID_ZQMirvexValidator, CLSID_ZQAlwaysValidator}) {
        fw::ComPtr<IZQTypeValidator> validator;
        ASSERT_EQ(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZQTypeValidator, validator.put_void()),
                  S_OK);
        fw::Bstr name;
        ASSERT_EQ(validator->CreateValidName(Gun().get(), name.receive()), S_OK);
        EXPECT_EQ(std::wstring(name.view()), kGunName);
    }
    // The control names an object given to it with its validator's name.
    ASSERT_EQ(edit->SetObject(Gun().get()), S_OK);
    EXPECT_EQ(String(), kGunName);
    EXPECT_EQ(HeldId(), "gun");
}

}  // namespace
}  // namespace nameedit
