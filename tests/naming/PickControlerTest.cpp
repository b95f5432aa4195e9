// The pick controller from the DLL's registered class, against the simulated host and
// its weld-cell scene, with its events recorded by real sinks on its connection point.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "HostApi.h"
#include "HostTestScene.h"
#include "PickRecorder.h"
#include "support/CanUnloadNow.h"

namespace {

using Events = std::vector<std::string>;

// What the host delivered to the selection sinks, seen from a sink of its own.
class HostSelectionSpy : public fw::ObjectRoot, public IHBXSelectionEvents {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXSelectionEvents>>;
    // The host's connection point is looked up by DIID_HBXSelectionEvents, while the table lists
    // the interface under its own id. Both ids lead to the same pointer.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID_HBXSelectionEvents) return E_NOINTERFACE;
        *ppv = static_cast<IHBXSelectionEvents*>(this);
        AddRef();
        return S_OK;
    }
    // Keeps the selection infos in order of arrival, so they can be compared later with the
    // arguments of the Picked events.
    STDMETHODIMP SelectionChanged(IHBXSelectionInfo* info) override {
        delivered.emplace_back(info);
        return S_OK;
    }
    STDMETHODIMP SelectionCleared() override { return E_NOTIMPL; }
    STDMETHODIMP PreselectionChanged(IHBXSelectionInfo*) override { return E_NOTIMPL; }
    STDMETHODIMP SelectionFocusChanged() override { return E_NOTIMPL; }
    std::vector<fw::ComPtr<IHBXSelectionInfo>> delivered;
};

// An outer object aggregating a controller, as a control made of several objects would.
class Outer : public fw::ObjectRoot, public IPersist {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IPersist>>;
    // COM allows an aggregated object to be created only by asking for IID_IUnknown. The pointer
    // that comes back is the inner object's own unknown, which does not delegate to the outer one.
    HRESULT FinalConstruct() {
        return ::CoCreateInstance(CLSID_ZQPickControler, ControllingUnknown(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  m_inner.put_void());
    }
    // This is the outer object's one reference to the inner one, so dropping it ends the
    // aggregated controller.
    void FinalRelease() { m_inner.reset(); }
    // Whatever the outer object does not implement itself is passed to the controller, so a client
    // holding the outer's identity reaches IZQPickControler and the connection points through it.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) { return m_inner->QueryInterface(riid, ppv); }
    STDMETHODIMP GetClassID(CLSID* clsid) override { return *clsid = GUID_NULL, S_OK; }

private:
    fw::ComPtr<IUnknown> m_inner;
};

// The log entries of the given operations, as "op(args)".
std::vector<std::string> CallsOf(const std::vector<std::string>& ops) {
    std::vector<std::string> calls;
    // The log drives the outer loop and `ops` merely filters, so the result keeps the order of the
    // log. Comparing it with a list therefore also checks the order between different operations.
    for (const HostCall& c : hostsimCallLog())
        for (const std::string& op : ops)
            if (c.op == op) calls.push_back(c.op + "(" + c.args + ")");
    return calls;
}

const std::string kRoles = "IHBXViewerManager::GetViewersByRole";
const std::string kAdd = "IPickProviderList::AddPickClient";
const std::string kRemoveAll = "IPickProviderList::RemoveAll";
const std::string kTakeFocus = "ISelectionFocusManager::TakeFocus";
const std::string kSetCursor = "IPickProviderList::SetCursor";

// Creates a controller with a recorder already advised before each test. That creation itself
// calls the host, so the call log is not empty when a test begins; tests that compare the log
// clear it first.
class PickControler : public WeldCell {
protected:
    void SetUp() override {
        // COM has to be running before the application, the recorder and the controller are
        // created below.
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        WeldCell::SetUp();
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
        ASSERT_EQ(MakePickRecorder(sink), S_OK);
        controler = NewControler(sink.get());
        ASSERT_TRUE(controler);
    }
    void TearDown() override {
        // The controller goes first because its final release may still fire Deactivated into the
        // recorder and call the host. Both have to be alive for that, and the apartment closes
        // after all three.
        controler.reset();
        sink.reset();
        app.reset();
        ::CoUninitialize();
    }

    // A controller from the registered class, with `recorder` advised on its events.
    static fw::ComPtr<IZQPickControler2> NewControler(zqtest::RecordingSink* recorder) {
        fw::ComPtr<IZQPickControler2> c;
        EXPECT_EQ(::CoCreateInstance(CLSID_ZQPickControler, nullptr, CLSCTX_INPROC_SERVER, IID_IZQPickControler2,
                                     c.put_void()),
                  S_OK);
        if (c && recorder) {
            EXPECT_EQ(recorder->Advise(c.get()), S_OK);
        }
        return c;
    }

    static fw::ComPtr<IUnknown> AggregatedControler() {
        fw::ObjectPtr<Outer> outer;
        EXPECT_EQ(fw::MakeObject<Outer>(outer), S_OK);
        // This reference keeps the outer object alive after the local `outer` goes, so the
        // returned pointer is the last one, and resetting it ends both objects.
        fw::ComPtr<IUnknown> identity;
        if (outer) outer->QueryInterface(IID_IUnknown, identity.put_void());
        return identity;
    }

    fw::ComPtr<IHBXApplication> app;
    fw::ObjectPtr<zqtest::RecordingSink> sink;
    fw::ComPtr<IZQPickControler2> controler;
};

TEST_F(PickControler, AnswersItsInterfacesAndTheHostsSinkInterfaces) {
    // The host's selection sink must be answered under both of its ids. The controller's own event
    // interface is refused, because the controller fires those events and does not receive them.
    const struct {
        const IID* iid;
        HRESULT expected;
    } cases[] = {
        {&IID_IDispatch, S_OK},           {&IID_IZQPickControler, S_OK},
        {&IID_IZQPickControler2, S_OK},   {&IID_IConnectionPointContainer, S_OK},
        {&IID_IHBXSelectionEvents, S_OK}, {&DIID_HBXSelectionEvents, S_OK},
        {&IID_IHBXUIFocusClient, S_OK},   {&IID_IZQPickControlerEvents, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        fw::ComPtr<IUnknown> itf;
        EXPECT_EQ(controler->QueryInterface(*c.iid, itf.put_void()), c.expected);
    }
    // IDispatch is the second interface's.
    fw::ComPtr<IDispatch> dispatch = controler.try_query<IDispatch>();
    // Compares raw addresses, not COM identity. The same object could expose a second IDispatch at
    // another address, and an identity check would not notice that.
    EXPECT_TRUE(dispatch.get() == static_cast<IDispatch*>(controler.get()));
}

TEST_F(PickControler, ActivationOffersTheDefaultViewersAndTakesTheFocusOnce) {
    // The library's cursor went to the provider collection when the controller was made.
    EXPECT_EQ(CallsOf({kSetCursor}), (std::vector<std::string>{kSetCursor + "(object)"}));
    // Removes the calls made while the controller was created, so the list below holds those of
    // the two activations alone.
    hostsimClearCallLog();

    ASSERT_EQ(controler->activate(app.get()), S_OK);
    // The repeated activation must add nothing: the expected list has four role queries, three
    // clients and one TakeFocus for both calls together.
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    // The task inventory viewer of the scene has no pick client.
    EXPECT_EQ(CallsOf({kRoles, kAdd, kTakeFocus}),
              (std::vector<std::string>{kRoles + "(\"Any Graphic Viewer\")", kAdd + "()", kRoles + "(\"Object Tree\")",
                                        kAdd + "()", kRoles + "(\"Qiv Tree Viewer\")", kAdd + "()",
                                        kRoles + "(\"Task Inventory Viewer\")", kTakeFocus + "(object)"}));
    EXPECT_NE(hostsimFocusCookie(), 0u);
    // Gaining the focus fires no event.
    EXPECT_EQ(sink->Log(), Events{});
}

TEST_F(PickControler, APickFiresPickedOnceWithTheHostsSelectionInfo) {
    fw::ObjectPtr<HostSelectionSpy> spy;
    ASSERT_EQ(fw::MakeObject<HostSelectionSpy>(spy), S_OK);
    fw::ComPtr<IHostObjectServer> server = app.try_query<IHostObjectServer>();
    fw::ComPtr<ISelectionFocusManager> focus;
    ASSERT_EQ(server->GetHostObject(GUID_SelectionFocusManager, fw::Bstr(L"Selection Focus Manager").get(),
                                    IID_ISelectionFocusManager, focus.put_unknown()),
              S_OK);
    fw::ComPtr<IUnknown> source;
    ASSERT_EQ(focus->GetEventSource(source.put()), S_OK);
    fw::ComPtr<IConnectionPoint> point;
    ASSERT_EQ(source.try_query<IConnectionPointContainer>()->FindConnectionPoint(DIID_HBXSelectionEvents, point.put()),
              S_OK);
    DWORD cookie = 0;
    // The spy sits on the same connection point that the controller uses, so both are handed the
    // same selection info for a pick.
    ASSERT_EQ(point->Advise(static_cast<IHBXSelectionEvents*>(spy.get()), &cookie), S_OK);

    ASSERT_EQ(controler->activate(app.get()), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("part_1")));
    ASSERT_TRUE(hostsimPickNothing());
    // An empty pick still fires Picked; its selection info is present but holds no object, which
    // the recorder writes as "-".
    EXPECT_EQ(sink->Log(), (Events{"Picked(part_1)", "Picked(-)"}));
    ASSERT_EQ(spy->delivered.size(), 2u);
    // SameObject compares COM identity, so this proves that the event carries the host's own
    // selection info and not a copy or a wrapper.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(fw::SameObject(sink->Calls().at(i).args.at(0).get().punkVal, spy->delivered[i].get()));
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(PickControler, TransientPicksAreDroppedUnlessAllowedAndTheModellingScopeDecides) {
    // fixture_tmp is transient and lies in the persistent modelling scope "scope".
    const struct {
        const char* what;
        const char* picked;
        // States set on top of the loaded scene; an object not named here keeps the state it has
        // in the scene.
        std::vector<std::pair<const char*, bool>> persistence;
        bool allowTransient;
        // The host function that is made to fail in this case, or null for none.
        const char* failing;
        Events expected;
    } cases[] = {
        {"persistent object", "part_1", {}, false, nullptr, {"Picked(part_1)"}},
        {"transient object", "part_1", {{"part_1", false}}, false, nullptr, {}},
        {"transient object, allowed", "part_1", {{"part_1", false}}, true, nullptr, {"Picked(part_1)"}},
        {"transient object in a persistent scope", "fixture_tmp", {}, false, nullptr, {"Picked(fixture_tmp)"}},
        {"persistent object in a transient scope",
         "fixture_tmp",
         {{"fixture_tmp", true}, {"scope", false}},
         false,
         nullptr,
         {}},
        {"persistence unknown", "part_1", {{"part_1", false}}, false, "apiObjGetPersistenceState", {"Picked(part_1)"}},
        {"scope type unknown", "fixture_tmp", {}, false, "apiObjGetType", {}},
    };
    // Where an object lies in a modelling scope, the scope's state counts and not its own:
    // fixture_tmp is transient yet picked through the persistent scope, and with both states
    // swapped it is dropped. If the persistence can't be read, the pick is let through. If the
    // scope's type can't be read, fixture_tmp is dropped, which is what its own transient state
    // would give.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Reloading gives each case the scene's original states; the overrides and the failure are
        // applied afterwards.
        ASSERT_TRUE(hostsimLoadScene(WeldCellPath(), error)) << error;
        for (const auto& [id, persistent] : c.persistence) ASSERT_TRUE(hostsimSetPersistent(ApiId(id), persistent));
        if (c.failing) hostsimSetFailure(c.failing);
        fw::ObjectPtr<zqtest::RecordingSink> recorder;
        ASSERT_EQ(MakePickRecorder(recorder), S_OK);
        // Each case has its own controller and recorder, so neither the transient setting nor the
        // log carries over to the next one.
        auto picking = NewControler(recorder.get());
        ASSERT_EQ(picking->EnablePickOfTransientObj(c.allowTransient ? 1 : 0), S_OK);
        ASSERT_EQ(picking->activate(app.get()), S_OK);
        ASSERT_TRUE(hostsimPick(ApiId(c.picked)));
        EXPECT_EQ(recorder->Log(), c.expected);
    }
}

TEST_F(PickControler, EachPickArrivesOnceAfterEveryReactivation) {
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    // The caller's own deactivate() gives the focus back without firing Deactivated, which is why
    // the final log holds that event just once.
    ASSERT_EQ(controler->deactivate(), S_OK);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
    EXPECT_FALSE(hostsimPick(ApiId("part_1")));  // nobody holds the focus now
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("part_1")));

    // Here the host takes the focus away, and this does fire Deactivated. A reactivation that
    // added another selection sink would show up as a second "Picked(part_2)" in the log.
    ASSERT_TRUE(hostsimTakeFocusAway());
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("part_2")));
    EXPECT_EQ(sink->Log(), (Events{"Picked(part_1)", "Deactivated", "Picked(part_2)"}));
}

TEST_F(PickControler, AnInactiveControlerHearsNothingWhileAnotherHoldsTheFocus) {
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    ASSERT_EQ(controler->deactivate(), S_OK);  // still advised on the host's selection events
    fw::ObjectPtr<zqtest::RecordingSink> otherSink;
    ASSERT_EQ(MakePickRecorder(otherSink), S_OK);
    auto other = NewControler(otherSink.get());
    ASSERT_EQ(other->activate(app.get()), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    // The host's selection events still reach the inactive controller, which must not pass them
    // on. Otherwise the log would hold "Picked(gun_1)" here as well.
    EXPECT_EQ(sink->Log(), Events{});
    EXPECT_EQ(otherSink->Log(), Events{"Picked(gun_1)"});

    // Taking the focus from another holder deactivates that one.
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    EXPECT_EQ(otherSink->Log(), (Events{"Picked(gun_1)", "Deactivated"}));
}

TEST_F(PickControler, ASinkMayUnadviseItselfDuringDeactivated) {
    fw::ObjectPtr<zqtest::RecordingSink> later;
    ASSERT_EQ(MakePickRecorder(later), S_OK);
    ASSERT_EQ(later->Advise(controler.get()), S_OK);
    // `sink` was advised in SetUp, ahead of `later`, so it removes itself while the event is still
    // being fired. `later` must get that same Deactivated all the same.
    sink->On(kDeactivated, [&] { EXPECT_EQ(sink->Unadvise(), S_OK); });

    ASSERT_EQ(controler->activate(app.get()), S_OK);
    ASSERT_TRUE(hostsimTakeFocusAway());
    // The focus was taken away and no one has claimed it, so the host refuses the pick.
    EXPECT_FALSE(hostsimPick(ApiId("part_1")));
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("part_1")));
    EXPECT_EQ(sink->Log(), Events{"Deactivated"});
    // `later` sees both events, while `sink` stops after the Deactivated in which it removed
    // itself.
    EXPECT_EQ(later->Log(), (Events{"Deactivated", "Picked(part_1)"}));
}

TEST_F(PickControler, ASinkMayActivateAgainFromDeactivated) {
    // The handler activates from inside the notification, so the controller must have finished
    // giving up its old state before it fires. If it cleaned up afterwards, it would undo the new
    // activation and the pick below would be lost.
    sink->On(kDeactivated, [&] { EXPECT_EQ(controler->activate(app.get()), S_OK); });
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    ASSERT_TRUE(hostsimTakeFocusAway());
    ASSERT_TRUE(hostsimPick(ApiId("part_1")));
    EXPECT_EQ(sink->Log(), (Events{"Deactivated", "Picked(part_1)"}));
    // TearDown resets `controler`, and that release fires Deactivated. A handler left in place
    // would then call activate() through the pointer being reset.
    sink->On(kDeactivated, nullptr);  // the final release deactivates once more
}

TEST_F(PickControler, ASinkMayReleaseTheControlerDuringPicked) {
    // This drops the test's only reference while the controller is still firing, so the controller
    // must stay alive until the call returns. The Deactivated after "Picked(part_1)" shows that
    // the final release did follow and gave the focus back.
    sink->On(kPicked, [&] { controler.reset(); });
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    ASSERT_TRUE(hostsimPick(ApiId("part_1")));
    EXPECT_EQ(sink->Log(), (Events{"Picked(part_1)", "Deactivated"}));
    EXPECT_EQ(hostsimFocusCookie(), 0u);
}

TEST_F(PickControler, FinalReleaseWhileActiveDeactivatesAndLeavesNothingBehind) {
    // The aggregated form too: the outer object's last release ends the controller.
    for (const bool aggregated : {false, true}) {
        SCOPED_TRACE(aggregated ? "aggregated" : "standalone");
        fw::ObjectPtr<zqtest::RecordingSink> recorder;
        ASSERT_EQ(MakePickRecorder(recorder), S_OK);
        fw::ComPtr<IUnknown> object;
        if (aggregated) {
            object = AggregatedControler();
        } else {
            object = NewControler(nullptr);
        }
        ASSERT_TRUE(object);
        // In the aggregated case the recorder is advised through the outer object, whose forwarded
        // queries lead to the controller's connection point.
        ASSERT_EQ(recorder->Advise(object.get()), S_OK);
        // The queried pointer is a temporary released at the end of the statement, so `object`
        // remains the last reference for the reset below.
        ASSERT_EQ(object.try_query<IZQPickControler>()->activate(app.get()), S_OK);
        ASSERT_TRUE(hostsimPick(ApiId("part_1")));
        object.reset();
        EXPECT_EQ(recorder->Log(), (Events{"Picked(part_1)", "Deactivated"}));
        EXPECT_EQ(hostsimFocusCookie(), 0u);
    }
    // The fixture's own controller is also an object of the library and would keep it loaded, so
    // it has to go before the unload check.
    controler.reset();
    // The host let go of the controller's sinks: nothing of the library is alive.
    EXPECT_EQ(zqtest::CanUnloadNow(L"ZQControls.dll"), S_OK);
}

TEST_F(PickControler, GivenProvidersReplaceTheDefaults) {
    fw::ComPtr<IHBXViewerManager> viewers;
    ASSERT_EQ(app->GetHBXObject(fw::Bstr(L"Viewer Manager").get(), IID_IHBXViewerManager, viewers.put_unknown()), S_OK);
    // Fills a collection with the pick clients of the viewers of the given roles. It queries the
    // host itself, so the role entries in the lists below come from here and not from the
    // controller.
    auto collectionOf = [&](std::vector<const wchar_t*> roles) {
        fw::ComPtr<IDispatchCollection> collection;
        EXPECT_EQ(::CoCreateInstance(CLSID_DispatchCollection, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatchCollection,
                                     collection.put_void()),
                  S_OK);
        for (const wchar_t* role : roles) {
            short count = 0;
            IUnknown** array = nullptr;
            EXPECT_EQ(viewers->GetViewersByRole(fw::Bstr(role).get(), &count, &array), S_OK);
            for (short i = 0; i < count; ++i) {
                // attach() takes over the reference that came with the array entry, so the viewer
                // is released after each round. Freeing the array does not release its entries.
                auto viewer = fw::ComPtr<IUnknown>::attach(array[i]);
                if (auto client = viewer.try_query<IViewerPickClient>()) collection->AddObj(client.get());
            }
            ::CoTaskMemFree(array);
        }
        return collection;
    };
    hostsimClearCallLog();

    EXPECT_EQ(controler->SetPickProviders(nullptr), E_POINTER);
    ASSERT_EQ(controler->SetPickProviders(collectionOf({L"Path Editor Viewer", L"Task Manager Viewer"}).get()), S_OK);
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    // The two roles are those queried by collectionOf; none of the default ones appears. The list
    // is emptied once and gets one client per role before the focus is taken.
    EXPECT_EQ(CallsOf({kRoles, kRemoveAll, kAdd, kTakeFocus}),
              (std::vector<std::string>{kRoles + "(\"Path Editor Viewer\")", kRoles + "(\"Task Manager Viewer\")",
                                        kRemoveAll + "()", kAdd + "()", kAdd + "()", kTakeFocus + "(object)"}));

    // Later: the list is emptied and refilled from the collection only; null keeps it.
    hostsimClearCallLog();
    // The controller is already active, so the new collection goes into the list at once, without
    // another activation.
    ASSERT_EQ(controler->SetPickProviders(collectionOf({L"Object Tree"}).get()), S_OK);
    EXPECT_EQ(controler->SetPickProviders(nullptr), E_POINTER);
    EXPECT_EQ(CallsOf({kRoles, kRemoveAll, kAdd}),
              (std::vector<std::string>{kRoles + "(\"Object Tree\")", kRemoveAll + "()", kAdd + "()"}));
    ASSERT_TRUE(hostsimPick(ApiId("part_1")));
    EXPECT_EQ(sink->Log(), Events{"Picked(part_1)"});
}

TEST_F(PickControler, NullProvidersAreRefusedYetEndTheDefaults) {
    hostsimClearCallLog();
    // The call fails but still changes the controller's state: from now on the defaults count as
    // replaced, though no provider was given.
    EXPECT_EQ(controler->SetPickProviders(nullptr), E_POINTER);
    ASSERT_EQ(controler->activate(app.get()), S_OK);
    // The caller chose its own providers: no default viewer is offered.
    EXPECT_EQ(CallsOf({kRoles, kAdd, kTakeFocus}), (std::vector<std::string>{kTakeFocus + "(object)"}));
}

TEST_F(PickControler, HostFailuresAnswerTheCallerAndTheDefaultsAreNotRetried) {
    EXPECT_EQ(controler->initialize(nullptr), E_FAIL);
    hostsimSetFailure("IHostObjectServer::GetHostObject");
    // A failed initialize() leaves the controller usable: the same call succeeds once the failure
    // is cleared.
    EXPECT_EQ(controler->initialize(app.get()), E_FAIL);
    hostsimClearFailures();
    ASSERT_EQ(controler->initialize(app.get()), S_OK);

    hostsimSetFailure(kRoles);
    // The log is cleared here and not again, so the counts below add up over both activations. The
    // first one asks for all four roles although each query fails, and stops before taking the
    // focus. The second leaves the role count at 4 and takes the focus once.
    hostsimClearCallLog();
    EXPECT_EQ(controler->activate(app.get()), E_FAIL);
    EXPECT_EQ(hostsimCallCount(kRoles), 4);
    EXPECT_EQ(hostsimCallCount(kTakeFocus), 0);
    hostsimClearFailures();
    EXPECT_EQ(controler->activate(app.get()), S_OK);
    EXPECT_EQ(hostsimCallCount(kRoles), 4);
    EXPECT_EQ(hostsimCallCount(kTakeFocus), 1);
    ASSERT_TRUE(hostsimPick(ApiId("part_1")));  // no viewer offered, the focus still holds
    EXPECT_EQ(sink->Log(), Events{"Picked(part_1)"});
}

}  // namespace
