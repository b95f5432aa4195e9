// What the pick controller leaves behind on a host: sinks on its event source, the focus,
// the viewers it was handed. Against the tests' own host, which can count them.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ZQControls.h"
#include "framework/ComObject.h"
#include "FakeHost.h"
#include "PickRecorder.h"

namespace {

using Calls = std::vector<std::string>;

// Each test gets a new host and a new recorder. The controllers are locals of the test bodies, so
// they are gone before TearDown closes the apartment.
class Lifetime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_EQ(fw::MakeObject<FakeApplication>(host), S_OK);
        ASSERT_EQ(MakePickRecorder(sink), S_OK);
    }
    void TearDown() override {
        sink.reset();
        host.reset();
        ::CoUninitialize();
    }
    // A failed creation is reported as a test failure and gives back a null pointer. The current
    // `sink` is the one advised, so a test that replaces the recorder has to do so before calling
    // this.
    fw::ComPtr<IZQPickControler2> NewControler() {
        fw::ComPtr<IZQPickControler2> c;
        EXPECT_EQ(::CoCreateInstance(CLSID_ZQPickControler, nullptr, CLSCTX_INPROC_SERVER, IID_IZQPickControler2,
                                     c.put_void()),
                  S_OK);
        if (c) {
            EXPECT_EQ(sink->Advise(c.get()), S_OK);
        }
        return c;
    }
    IHBXApplication* App(FakeApplication* a) { return static_cast<IHBXApplication*>(a); }

    fw::ObjectPtr<FakeApplication> host;
    fw::ObjectPtr<zqtest::RecordingSink> sink;
};

TEST_F(Lifetime, FinalReleaseLeavesNoSinkOnTheHostWhetherActiveOrNot) {
    // An explicit deactivate() fires no event, so the second case expects an empty log, whereas
    // releasing an active controller fires Deactivated. Both cases expect exactly one
    // ReleaseFocus: the final release must not give back a focus that deactivate() already
    // returned.
    const struct {
        const char* what;
        bool deactivateFirst;
        Calls focusCalls;
        std::vector<std::string> events;
    } cases[] = {
        {"active", false, {"TakeFocus", "ReleaseFocus 7"}, {"Deactivated"}},
        {"deactivated, still advised", true, {"TakeFocus", "ReleaseFocus 7"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host and recorder for each case start the sink count and both logs from nothing.
        ASSERT_EQ(fw::MakeObject<FakeApplication>(host), S_OK);
        ASSERT_EQ(MakePickRecorder(sink), S_OK);
        auto controler = NewControler();
        ASSERT_EQ(controler->activate(App(host.get())), S_OK);
        EXPECT_EQ(host->focus->source->Sinks(), 1u);
        if (c.deactivateFirst) {
            ASSERT_EQ(controler->deactivate(), S_OK);
        }
        // This drops the controller's last client reference. The host and the recorder stay alive
        // so that what it left on them can be read below.
        controler.reset();
        EXPECT_EQ(host->focus->source->Sinks(), 0u);
        EXPECT_EQ(host->focus->calls, c.focusCalls);
        EXPECT_EQ(sink->Log(), c.events);
    }
}

TEST_F(Lifetime, ASecondInitializeLeavesThePreviousHostFirst) {
    fw::ObjectPtr<FakeApplication> next;
    ASSERT_EQ(fw::MakeObject<FakeApplication>(next), S_OK);
    auto controler = NewControler();
    ASSERT_EQ(controler->activate(App(host.get())), S_OK);

    // Moving to another host has to undo both ties to the old one: the sink count there falls from
    // 1 to 0, and cookie 7 is returned. The new host's focus is taken by the activate() that
    // follows, not here.
    ASSERT_EQ(controler->initialize(App(next.get())), S_OK);
    EXPECT_EQ(host->focus->source->Sinks(), 0u);
    EXPECT_EQ(host->focus->calls, (Calls{"TakeFocus", "ReleaseFocus 7"}));
    ASSERT_EQ(controler->activate(App(next.get())), S_OK);
    // initialize() and activate() were both called with this host, yet it must hold one sink, not
    // two.
    EXPECT_EQ(next->focus->source->Sinks(), 1u);
    EXPECT_EQ(next->focus->calls, Calls{"TakeFocus"});
    controler.reset();
    EXPECT_EQ(next->focus->source->Sinks(), 0u);
}

// Stands in for the host's provider-collection class while it is registered: either no
// collection at all, or one that lacks the list interface.
class StandInCollections : public fw::ObjectRoot, public IClassFactory {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IClassFactory>>;
    // Answers the collection interface but has no entry for the list interface, so a query for the
    // list fails with E_NOINTERFACE.
    class Listless : public fw::ObjectRoot, public IPickProviderCollection {
    public:
        using Interfaces = fw::InterfaceTable<fw::Iface<IPickProviderCollection>>;
        STDMETHODIMP GetCount(long* count) override { return *count = 0, S_OK; }
        STDMETHODIMP GetProviderAt(long, IViewerPickClient**) override { return E_INVALIDARG; }
        STDMETHODIMP GetCursor(IPicture**) override { return E_NOTIMPL; }
    };
    explicit StandInCollections(bool listless) : m_listless(listless) {}
    // Without `listless` the creation itself fails, which is the "no collection" case. With it,
    // the creation succeeds and the later query for the list is what fails.
    STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (!m_listless) return E_OUTOFMEMORY;
        fw::ObjectPtr<Listless> collection;
        FW_RETURN_IF_FAILED(fw::MakeObject<Listless>(collection));
        return collection->QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    bool m_listless;
};

class Registration {
public:
    explicit Registration(IUnknown* factory) {
        EXPECT_EQ(::CoRegisterClassObject(CLSID_PickProviderCollection, factory, CLSCTX_INPROC_SERVER,
                                          REGCLS_MULTIPLEUSE, &m_cookie),
                  S_OK);
    }
    ~Registration() { ::CoRevokeClassObject(m_cookie); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    DWORD m_cookie = 0;
};

TEST_F(Lifetime, EveryViewerComesBackWhateverTheProviderCollection) {
    const struct {
        const char* what;
        bool standIn;
        bool listless;
        // A missing collection is tolerated and activation still succeeds; a collection that lacks
        // the list interface makes activation fail.
        HRESULT activated;
    } cases[] = {
        {"host collection", false, false, S_OK},
        {"no collection", true, false, S_OK},
        {"collection without a list", true, true, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(fw::MakeObject<FakeApplication>(host), S_OK);
        fw::ObjectPtr<StandInCollections> factory;
        ASSERT_EQ(fw::MakeObject<StandInCollections>(factory, c.listless), S_OK);
        {
            std::optional<Registration> registered;
            if (c.standIn) registered.emplace(static_cast<IClassFactory*>(factory.get()));
            auto controler = NewControler();
            EXPECT_EQ(controler->activate(App(host.get())), c.activated);
            if (c.standIn) {
                EXPECT_EQ(host->viewers->live, 0);
            }
            EXPECT_EQ(controler->setCursor(nullptr), S_OK);
        }
        EXPECT_EQ(host->viewers->live, 0);
    }
}

}  // namespace
