// The control before it is placed, without a validator or a pick controller, with
// validators that write nothing, and its argument checks.
#include "NameEditSupport.h"

namespace nameedit {
namespace {

fw::ComPtr<IZQNameEdit2> MakeUnplaced() {
    fw::ComPtr<IZQNameEdit2> edit;
    EXPECT_EQ(::CoCreateInstance(CLSID_ZQNameEdit, nullptr, CLSCTX_INPROC_SERVER, IID_IZQNameEdit2, edit.put_void()),
              S_OK);
    return edit;
}

// A host application that only counts its references.
struct CountingApplication : IHBXApplication {
    LONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IHBXApplication) return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetHBXObject(BSTR, REFIID, IUnknown** object) override {
        *object = nullptr;
        return E_NOTIMPL;
    }
};

TEST_F(NameEditTest, NullOutPointersAreRefused) {
    EXPECT_EQ(edit->IsValidName(nullptr), E_POINTER);
    EXPECT_EQ(edit->getString(nullptr), E_POINTER);
    EXPECT_EQ(edit->get(nullptr), E_POINTER);
    EXPECT_EQ(edit->GetComparableObj(nullptr), E_POINTER);
    EXPECT_EQ(edit->IsWindowEnabled(nullptr), E_POINTER);
    EXPECT_EQ(edit->get_commandPickLevel(nullptr), E_POINTER);
    EXPECT_EQ(edit->SetTypeValidator(nullptr), E_POINTER);
    EXPECT_EQ(edit->SetPickConverter(nullptr), E_POINTER);
}

TEST_F(NameEditTest, WhatIsSetBeforeTheControlIsPlacedIsKept) {
    struct Case {
        const char* name;
        bool fake;            // a validator given through SetTypeValidator, else setType(0)
        const char* typed;
        const char* verdict;  // the event of the last change
    };
    for (const Case& c : {Case{"own validator", true, "zz", "TypeValid"},
                          Case{"new-object names", false, "NewFixture", "TypeValid"}}) {
        SCOPED_TRACE(c.name);
        Remove();
        fw::ComPtr<IZQNameEdit2> unplaced = MakeUnplaced();
        ASSERT_TRUE(unplaced);
        fw::ObjectPtr<FakeValidator> accept;
        ASSERT_EQ(fw::MakeObject<FakeValidator>(accept, FakeValidator::Mode::AcceptNames), S_OK);
        if (c.fake) {
            ASSERT_EQ(unplaced->SetTypeValidator(accept.get()), S_OK);
        } else {
            ASSERT_EQ(unplaced->setType(0), S_OK);
        }
        // Nothing here has a grid or an error window to touch yet.
        long status = -1;
        EXPECT_EQ(unplaced->setString(fw::Bstr(L"R1").get()), S_OK);
        EXPECT_EQ(unplaced->IsValidName(&status), S_OK);
        EXPECT_EQ(unplaced->EnableWindow(1), S_OK);
        EXPECT_EQ(unplaced->CreateErrorWindow(0), S_OK);
        EXPECT_EQ(unplaced->CreateErrorWindow(1), S_OK);
        EXPECT_EQ(unplaced->setFocus(), S_OK);
        EXPECT_EQ(unplaced->restoreSelection(), S_OK);
        fw::Bstr early;
        EXPECT_EQ(unplaced->getString(early.receive()), S_OK);
        EXPECT_EQ(std::wstring(early.view()), L"R1");

        auto where = std::make_unique<AxHost>(L"");  // a frame and an empty AtlAxWin
        fw::ComPtr<IUnknown> container;
        ASSERT_EQ(AttachToContainer(unplaced.get(), where->axWindow, container), S_OK);
        where->control = fw::ComPtr<IUnknown>(unplaced.get());
        where->container = container;
        host = std::move(where);
        Bind(unplaced.get());
        EXPECT_EQ(String(), L"R1");

        FocusGrid();
        Type(c.typed);
        ASSERT_FALSE(Events().empty());
        EXPECT_EQ(Events().back(), c.verdict);
        if (c.fake) {
            EXPECT_GT(accept->nameCalls, 0);
        }
        // The error window wished for before placement exists.
        EXPECT_TRUE(ErrorWindow());
        Remove();
    }
}

TEST_F(NameEditTest, AValidatorThatWritesNoVerdictRefusesEverything) {
    fw::ObjectPtr<FakeValidator> silent;
    ASSERT_EQ(fw::MakeObject<FakeValidator>(silent, FakeValidator::Mode::WriteNothing), S_OK);
    ASSERT_EQ(edit->SetTypeValidator(silent.get()), S_OK);
    long status = 1;
    EXPECT_EQ(edit->IsValidName(&status), S_OK);
    EXPECT_EQ(status, 0);

    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    FocusGrid();
    Type("R1");
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Events(), (Seq{"setFocus", "TypeInvalid", "TypeInvalid", "Pick"}));
    EXPECT_EQ(String(), L"");
    EXPECT_EQ(silent->objectCalls, 1);
}

TEST_F(NameEditTest, WithoutAValidatorNoNameOrObjectIsValid) {
    {
        ClassUnavailable gone(CLSID_ZQMirvexValidator);
        ASSERT_EQ(gone.result, S_OK);
        EXPECT_TRUE(FAILED(edit->setType(1)));
    }
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    EXPECT_EQ(edit->setString(fw::Bstr(L"R1").get()), S_OK);
    EXPECT_EQ(HeldId(), "");
    EXPECT_EQ(edit->SetObject(nullptr), S_OK);
    FocusGrid();
    Type("R1");
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Events(), (Seq{"setFocus", "TypeInvalid", "TypeInvalid", "Pick"}));
    EXPECT_EQ(HeldId(), "");
}

TEST_F(NameEditTest, AFailedPickControllerCreationIsTriedAgainAtTheNextFocus) {
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    {
        ClassUnavailable gone(CLSID_ZQPickControler);
        ASSERT_EQ(gone.result, S_OK);
        EXPECT_TRUE(FAILED(edit->setFocus()));
        EXPECT_EQ(edit->SetPickProviders(nullptr), E_POINTER);
    }
    EXPECT_EQ(edit->setFocus(), S_OK);
    EXPECT_NE(hostsimFocusCookie(), 0u);
    ASSERT_TRUE(hostsimPick(ApiId("gun_2")));
    EXPECT_EQ(String(), L"WeldGun_B");
}

TEST_F(NameEditTest, SetApplicationReleasesTheApplicationItReplaces) {
    CountingApplication first;
    ASSERT_EQ(edit->setApplication(&first), S_OK);
    EXPECT_EQ(first.refs, 2);
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    EXPECT_EQ(first.refs, 1);
}

TEST_F(NameEditTest, SetObjectNamesTheObjectWithoutEvents) {
    ITApiObj* raw = nullptr;
    ASSERT_TRUE(ApiId2ITApiObj(ApiId("part_2"), raw));
    fw::ComPtr<ITApiObj> part = fw::ComPtr<ITApiObj>::attach(raw);
    ASSERT_EQ(edit->SetObject(part.get()), S_OK);
    EXPECT_EQ(String(), L"Bracket_R");
    EXPECT_EQ(HeldId(), "part_2");
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(edit->SetPickConverter(reinterpret_cast<IZQPickConverter*>(part.get())), E_NOTIMPL);
}

}  // namespace
}  // namespace nameedit
