// The control before it is placed, without a validator or a pick controller, with
// validators that write nothing, and its argument checks.
#include "NameEditSupport.h"
#include "support/CanUnloadNow.h"
#include "support/StaticObject.h"

#include <olectl.h>

namespace nameedit {
namespace {

// Creates the control through its class factory alone, so it has no container, window or event
// sink. A failed creation is recorded by the EXPECT and yields a null pointer, so callers assert
// on the result before using it.
fw::ComPtr<IZQNameEdit2> MakeUnplaced() {
    fw::ComPtr<IZQNameEdit2> edit;
    EXPECT_EQ(::CoCreateInstance(CLSID_ZQNameEdit, nullptr, CLSCTX_INPROC_SERVER, IID_IZQNameEdit2, edit.put_void()),
              S_OK);
    return edit;
}

// A host application that only counts its references.
struct CountingApplication : IHBXApplication {
    // The one reference stands for the test's own variable, so a count of 2 means that one other
    // holder exists.
    LONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IHBXApplication) return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Reaching zero deletes nothing, because the object lives on the test's stack and its count is
    // read after the control has let go.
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
    // These last two take an interface in rather than an out pointer. Null is refused all the
    // same, so passing null is no way to take a validator off again.
    EXPECT_EQ(edit->SetTypeValidator(nullptr), E_POINTER);
    EXPECT_EQ(edit->SetPickConverter(nullptr), E_POINTER);
}

TEST_F(NameEditTest, WhatIsSetBeforeTheControlIsPlacedIsKept) {
    struct Case {
        const char* name;
        bool fake;  // a validator given through SetTypeValidator, else setType(0)
        const char* typed;
        const char* verdict;  // the event of the last change
    };
    for (const Case& c :
         {Case{"own validator", true, "zz", "TypeValid"}, Case{"new-object names", false, "NewFixture", "TypeValid"}}) {
        SCOPED_TRACE(c.name);
        // The fixture has already placed a control in SetUp. It goes first, so that edit, dialog
        // and host later describe the one made here.
        Remove();
        fw::ComPtr<IZQNameEdit2> unplaced = MakeUnplaced();
        ASSERT_TRUE(unplaced);
        fw::ObjectPtr<FakeValidator> accept;
        ASSERT_EQ(fw::MakeObject<FakeValidator>(accept, FakeValidator::Mode::AcceptNames), S_OK);
        if (c.fake) {
            // In AcceptNames mode the fake accepts whatever it is asked, so TypeValid for "zz"
            // depends on this validator having survived the placement.
            ASSERT_EQ(unplaced->SetTypeValidator(accept.get()), S_OK);
        } else {
            ASSERT_EQ(unplaced->setType(0), S_OK);
        }
        // Nothing here has a grid or an error window to touch yet.
        long status = -1;
        EXPECT_EQ(unplaced->setString(fw::Bstr(L"R1").get()), S_OK);
        // Only the call's result matters here; the verdict written to status is not looked at.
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
        // Attaching gives the existing object its window. Bind has to come after it, since it
        // asserts on the dialog and the grid.
        ASSERT_EQ(AttachToContainer(unplaced.get(), where->axWindow, container), S_OK);
        where->control = fw::ComPtr<IUnknown>(unplaced.get());
        where->container = container;
        // The fixture takes over the frame, so Remove tears it down like one made by Place.
        host = std::move(where);
        Bind(unplaced.get());
        EXPECT_EQ(String(), L"R1");

        FocusGrid();
        Type(c.typed);
        ASSERT_FALSE(Events().empty());
        // A verdict comes for each typed character, so "zz" is judged first as "z". Only the
        // verdict on the whole text is compared.
        EXPECT_EQ(Events().back(), c.verdict);
        if (c.fake) {
            // No exact count is expected, because the calls made before placement may have asked
            // the validator too.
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
    // Starts as 1 so that the 0 expected below must have been written by the control; the
    // validator leaves its out arguments untouched and returns E_NOTIMPL.
    long status = 1;
    EXPECT_EQ(edit->IsValidName(&status), S_OK);
    EXPECT_EQ(status, 0);

    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    FocusGrid();
    Type("R1");
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    // The focus gives setFocus, "R" and then "R1" give one TypeInvalid each, and the pick is still
    // reported although the object is refused and the cell ends up empty.
    EXPECT_EQ(Events(), (Seq{"setFocus", "TypeInvalid", "TypeInvalid", "Pick(object)"}));
    EXPECT_EQ(String(), L"");
    EXPECT_EQ(silent->objectCalls, 1);
}

TEST_F(NameEditTest, WithoutAValidatorNoNameOrObjectIsValid) {
    {
        // The class is unavailable only within this block. The names and the pick below are judged
        // after it ends, and are still refused: the failed setType leaves no validator behind.
        ClassUnavailable gone(CLSID_ZQMirvexValidator);
        ASSERT_EQ(gone.result, S_OK);
        EXPECT_TRUE(FAILED(edit->setType(1)));
    }
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    // Setting a string succeeds even when nothing can validate it; the name just leads to no held
    // object, which HeldId reports as an empty string.
    EXPECT_EQ(edit->setString(fw::Bstr(L"R1").get()), S_OK);
    EXPECT_EQ(HeldId(), "");
    // Null is a legal argument here, unlike for SetTypeValidator and SetPickConverter.
    EXPECT_EQ(edit->SetObject(nullptr), S_OK);
    FocusGrid();
    Type("R1");
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(Events(), (Seq{"setFocus", "TypeInvalid", "TypeInvalid", "Pick(object)"}));
    EXPECT_EQ(HeldId(), "");
}

TEST_F(NameEditTest, AFailedPickControllerCreationIsTriedAgainAtTheNextFocus) {
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    {
        ClassUnavailable gone(CLSID_ZQPickControler);
        ASSERT_EQ(gone.result, S_OK);
        // The focus needs the pick controller, so a failure to create it comes back from setFocus
        // instead of being swallowed.
        EXPECT_TRUE(FAILED(edit->setFocus()));
        EXPECT_EQ(edit->SetPickProviders(nullptr), E_POINTER);
    }
    // The same control succeeds once the class is available again, with no reset or new
    // setApplication between. The failure must therefore not be remembered.
    EXPECT_EQ(edit->setFocus(), S_OK);
    EXPECT_NE(hostsimFocusCookie(), 0u);
    ASSERT_TRUE(hostsimPick(ApiId("gun_2")));
    EXPECT_EQ(String(), L"WeldGun_B");
}

// A pick controller that cannot be advised, in place of the library's for the length of a
// test: its class object is registered in the process, which CoCreateInstance asks first.
class UnadvisableControler : public fw::ObjectRoot,
                             public IZQPickControler2,
                             public IConnectionPointContainer,
                             public IConnectionPoint {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQPickControler2, IDispatch, IZQPickControler>,
                                          fw::Iface<IConnectionPointContainer>>;
    // Chooses where the advise fails: with false no connection point is found, with true the point
    // is handed out but its Advise refuses.
    explicit UnadvisableControler(bool hasPoint) : m_hasPoint(hasPoint) {}

    // The comma operator writes the out value first and then returns S_OK; the other one-line
    // methods of this form work the same way.
    STDMETHODIMP GetTypeInfoCount(UINT* n) override { return *n = 0, S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP activate(IHBXApplication*) override { return ++activations, S_OK; }
    STDMETHODIMP deactivate() override { return S_OK; }
    STDMETHODIMP setCursor(IPicture*) override { return S_OK; }
    STDMETHODIMP initialize(IHBXApplication*) override { return S_OK; }
    STDMETHODIMP SetPickProviders(IDispatchCollection*) override { return S_OK; }
    STDMETHODIMP EnablePickOfTransientObj(long) override { return S_OK; }

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    // The object is its own connection point. IConnectionPoint is missing from the interface
    // table, so this method is the way to get it, and the added reference belongs to the caller.
    STDMETHODIMP FindConnectionPoint(REFIID, IConnectionPoint** point) override {
        *point = nullptr;
        if (!m_hasPoint) return CONNECT_E_NOCONNECTION;
        *point = this;
        (*point)->AddRef();
        return S_OK;
    }
    STDMETHODIMP GetConnectionInterface(IID* iid) override { return *iid = DIID__IZQPickControlerEvents, S_OK; }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override {
        *container = this;
        (*container)->AddRef();
        return S_OK;
    }
    // Counts the attempt before refusing it, so the test can tell a repeated advise from one that
    // was never tried.
    STDMETHODIMP Advise(IUnknown*, DWORD* cookie) override {
        ++advises;
        *cookie = 0;
        return CONNECT_E_CANNOTCONNECT;
    }
    STDMETHODIMP Unadvise(DWORD) override { return CONNECT_E_NOCONNECTION; }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    int activations = 0;
    int advises = 0;

private:
    bool m_hasPoint;
};

// Hands out one object of the test's, registered as the pick controller's class.
class SingleObjectFactory : public zqtest::StaticObject<IClassFactory> {
public:
    // A constructor cannot return the registration's outcome, so it is kept in result for the test
    // to assert on. The object is held without a reference of its own and must outlive the
    // factory. REGCLS_MULTIPLEUSE lets one registration serve repeated creations.
    explicit SingleObjectFactory(IUnknown* object) : m_object(object) {
        result =
            ::CoRegisterClassObject(CLSID_ZQPickControler, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
    }
    // COM keeps a pointer to this factory while it is registered, so the registration must end
    // before the factory's storage does. A failed registration has no cookie to revoke.
    ~SingleObjectFactory() {
        if (SUCCEEDED(result)) ::CoRevokeClassObject(m_cookie);
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // Every creation yields the same object with a new reference, so its counters add up over
        // all attempts.
        return m_object->QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
    HRESULT result;

private:
    IUnknown* m_object;
    DWORD m_cookie = 0;
};

TEST_F(NameEditTest, AControllerThatCannotBeAdvisedIsNeverActivated) {
    for (const bool hasPoint : {false, true}) {
        SCOPED_TRACE(hasPoint ? "the advise refused" : "no connection point");
        // Each round gets a fresh control, so no controller from the previous round can be reused.
        Remove();
        Place(std::make_unique<AxHost>(kNameEditClsid));
        ASSERT_EQ(edit->setApplication(app.get()), S_OK);
        fw::ObjectPtr<UnadvisableControler> controler;
        ASSERT_EQ(fw::MakeObject<UnadvisableControler>(controler, hasPoint), S_OK);
        // The cast picks one base, because the class reaches IUnknown along several paths and the
        // plain conversion would be ambiguous. Declared after controler, the factory is destroyed
        // before it.
        SingleObjectFactory factory(static_cast<IZQPickControler2*>(controler.get()));
        ASSERT_EQ(factory.result, S_OK);
        // Each focus tries the advise again and reports its failure; picking never starts.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            EXPECT_TRUE(FAILED(edit->setFocus())) << attempt;
            // With a connection point the count goes 1, then 2. Without one it stays 0, as the
            // search for the point fails before any Advise.
            EXPECT_EQ(controler->advises, hasPoint ? attempt : 0);
        }
        EXPECT_EQ(controler->activations, 0);
        // Ending a selection that never started is not an error.
        EXPECT_EQ(edit->restoreSelection(), S_OK);
        Remove();
    }
}

TEST_F(NameEditTest, TheLastReleaseOfAControlWaitingForAPickEndsIt) {
    // A script client's control, never placed: setFocus starts picking; no restoreSelection.
    fw::ComPtr<IZQNameEdit2> unplaced = MakeUnplaced();
    ASSERT_TRUE(unplaced);
    ASSERT_EQ(unplaced->setApplication(app.get()), S_OK);
    ASSERT_EQ(unplaced->setFocus(), S_OK);
    ASSERT_NE(hostsimFocusCookie(), 0u);
    // Drops the test's only reference while the controller is still advised. The cookie below can
    // become 0 only if that connection does not keep the control alive.
    unplaced.reset();
    EXPECT_EQ(hostsimFocusCookie(), 0u);  // the control and its controller went

    // Nothing of the library stays alive once the placed control is gone too.
    Remove();
    // Remove leaves the recorder, which was advised on the placed control, so it is released
    // separately before the library is asked.
    recorder.reset();
    // S_OK means that the DLL counts no live objects or locks; a leaked reference would give
    // S_FALSE.
    EXPECT_EQ(zqtest::CanUnloadNow(L"ZQControls.dll"), S_OK);
}

TEST_F(NameEditTest, SetApplicationReleasesTheApplicationItReplaces) {
    CountingApplication first;
    ASSERT_EQ(edit->setApplication(&first), S_OK);
    // One reference is the test's and one the control's.
    EXPECT_EQ(first.refs, 2);
    // The replacement must happen before first leaves scope, or the control would later release an
    // object whose stack storage is gone.
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    EXPECT_EQ(first.refs, 1);
}

TEST_F(NameEditTest, SetObjectNamesTheObjectWithoutEvents) {
    ITApiObj* raw = nullptr;
    ASSERT_TRUE(ApiId2ITApiObj(ApiId("part_2"), raw));
    // The raw pointer already carries a reference, so attach takes it over without adding another.
    fw::ComPtr<ITApiObj> part = fw::ComPtr<ITApiObj>::attach(raw);
    ASSERT_EQ(edit->SetObject(part.get()), S_OK);
    EXPECT_EQ(String(), L"Bracket_R");
    EXPECT_EQ(HeldId(), "part_2");
    EXPECT_TRUE(Events().empty());
    // The cast only supplies a pointer that is not null; the object is no converter. Null gives
    // E_POINTER, anything else E_NOTIMPL here.
    EXPECT_EQ(edit->SetPickConverter(reinterpret_cast<IZQPickConverter*>(part.get())), E_NOTIMPL);
}

}  // namespace
}  // namespace nameedit
