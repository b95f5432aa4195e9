// The host's COM services, reached as the library reaches them: through the registry.
#include <gtest/gtest.h>
#include <olectl.h>
#include <functional>
#include <string>
#include <vector>
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Connection.h"
#include "HostApi.h"
#include "FrameSink.h"
#include "HostTestScene.h"

namespace {

// Adds a COM apartment and the host's application object to the WeldCell fixture. The tests below
// start from `app` or from CoCreateInstance, and both need the apartment that SetUp opens.
class Com : public WeldCell {
protected:
    void SetUp() override {
        // SUCCEEDED rather than S_OK, because CoInitializeEx returns S_FALSE when the thread is
        // already initialised, and that result too must be balanced by CoUninitialize.
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        WeldCell::SetUp();
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
    }
    void TearDown() override {
        // Left to the member's destructor, the release would come after CoUninitialize, when the
        // apartment is gone.
        app.reset();
        ::CoUninitialize();
    }
    fw::ComPtr<IHBXApplication> app;
};

// A pick client's focus sink and selection sink, recording what the host called.
class Sink : public fw::ObjectRoot, public IHBXSelectionEvents, public IHBXUIFocusClient {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXSelectionEvents>, fw::Iface<IHBXUIFocusClient>>;
    // Answers DIID_HBXSelectionEvents, the IID the selection connection point is looked up by,
    // with the IHBXSelectionEvents base. The reference is added before the pointer is handed out,
    // as the caller of QueryInterface will release it.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID_HBXSelectionEvents) return E_NOINTERFACE;
        auto* events = static_cast<IHBXSelectionEvents*>(this);
        events->AddRef();
        *ppv = events;
        return S_OK;
    }
    STDMETHODIMP SelectionChanged(IHBXSelectionInfo* info) override {
        CApPickWrapperObject pick;
        ApiId id;
        // An id is recorded only if the pick can be read from the info and names an object.
        // Otherwise the list stays as it was and the host still gets S_OK.
        if (CApSelWrapper::the().getLastPickFromSelectionInfo(info, pick) && pick.getObjId(id)) picked.push_back(id);
        return S_OK;
    }
    STDMETHODIMP SelectionCleared() override { return E_NOTIMPL; }
    STDMETHODIMP PreselectionChanged(IHBXSelectionInfo*) override { return E_NOTIMPL; }
    STDMETHODIMP SelectionFocusChanged() override { return E_NOTIMPL; }
    STDMETHODIMP FocusTakenAway(long* flag) override {
        // The flag pointer may be null; the loss of focus is counted either way.
        if (flag) *flag = 1;
        ++takenAway;
        return S_OK;
    }
    std::vector<ApiId> picked;
    int takenAway = 0;
};

// A sink of both event interfaces that logs its name per call and may act during one.
class LoggingSink : public fw::ObjectRoot, public IHBXSelectionEvents, public IFrameHandlerEvents {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXSelectionEvents>, fw::Iface<IFrameHandlerEvents>>;
    // The log is borrowed and can be shared by several sinks, which is how a test sees the order
    // of calls across them. It must outlive the sinks that write to it.
    LoggingSink(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID_HBXSelectionEvents) return E_NOINTERFACE;
        auto* events = static_cast<IHBXSelectionEvents*>(this);
        events->AddRef();
        *ppv = events;
        return S_OK;
    }
    STDMETHODIMP SelectionChanged(IHBXSelectionInfo*) override { return Called(); }
    STDMETHODIMP SelectionCleared() override { return E_NOTIMPL; }
    STDMETHODIMP PreselectionChanged(IHBXSelectionInfo*) override { return E_NOTIMPL; }
    STDMETHODIMP SelectionFocusChanged() override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override { return *n = 0, S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP FrameApproved(IZQFrame*) override { return Called(); }
    STDMETHODIMP FrameHandlerCanceled() override { return Called(); }
    // Runs inside the event, once the name is logged. Left empty, the sink only logs.
    std::function<void()> duringCall;

private:
    // Selection and frame handler events both end here, so one test body can check either kind of
    // connection point.
    HRESULT Called() {
        // Logged before the callback, so a sink that unadvises itself during the call still shows
        // as called.
        log_->push_back(name_);
        if (duringCall) duringCall();
        return S_OK;
    }
    std::string name_;
    std::vector<std::string>* log_;
};

// A focus client that only takes the focus.
class FocusClient : public fw::ObjectRoot, public IHBXUIFocusClient {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXUIFocusClient>>;
    // A null flag is refused with E_POINTER; otherwise the comma expression stores 1 and then
    // yields S_OK.
    STDMETHODIMP FocusTakenAway(long* flag) override { return flag ? (*flag = 1, S_OK) : E_POINTER; }
};

// One of the host's event points, its container and a way to make it fire.
struct EventPoint {
    const char* name;
    IID iid;
    fw::ComPtr<IConnectionPointContainer> container;
    // Returns whether the host says the event was raised; Fired expects true.
    std::function<bool()> fire;
};

// Runs the same connection point checks against two event sources: selection events, fired by a
// pick, and frame handler events, fired by starting and cancelling a handler. SetUp fills `points`
// and the tests loop over it. AdviseSinks and Fired work on the shared `log` and `connections`, so
// sinks advised for one point have to be read before the next AdviseSinks call.
class EventPoints : public Com {
protected:
    void SetUp() override {
        Com::SetUp();
        fw::ComPtr<IHostObjectServer> server = app.try_query<IHostObjectServer>();
        ASSERT_TRUE(server);
        ASSERT_EQ(server->GetHostObject(GUID_SelectionFocusManager, fw::Bstr(L"Selection Focus Manager").get(),
                                        IID_ISelectionFocusManager, focus.put_unknown()),
                  S_OK);
        fw::ComPtr<IUnknown> source;
        ASSERT_EQ(focus->GetEventSource(source.put()), S_OK);
        ASSERT_EQ(fw::MakeObject<FocusClient>(client), S_OK);
        DWORD focusCookie = 0;
        long active = 0;
        // A pick is delivered only while a client holds the focus, so this one takes it for the
        // whole test. The cookie is not kept: TearDown ends the focus through
        // hostsimTakeFocusAway, not through ReleaseFocus.
        ASSERT_EQ(focus->TakeFocus(nullptr, client.get(), &focusCookie, &active), S_OK);
        points.push_back({"selection events", DIID_HBXSelectionEvents, source.try_query<IConnectionPointContainer>(),
                          [] { return hostsimPick(ApiId("wp_1")); }});

        ASSERT_EQ(
            ::CoCreateInstance(CLSID_TwoPointsFrameHandler, nullptr, CLSCTX_ALL, IID_IFrameHandler, handler.put_void()),
            S_OK);
        points.push_back(
            {"frame handler events", IID_IFrameHandlerEvents, handler.try_query<IConnectionPointContainer>(), [this] {
                 // One fire is a complete run: the handler starts without a frame and is cancelled
                 // at once. It has to end, since CreateFrameHandler on a running handler returns
                 // E_UNEXPECTED and the next fire would fail.
                 return SUCCEEDED(handler->CreateFrameHandler(app.get(), nullptr)) && hostsimCancelFrameHandler();
             }});
        // A container that could not be queried is null, and this reports it by name before a test
        // dereferences it.
        for (const EventPoint& p : points) ASSERT_TRUE(p.container) << p.name;
    }
    void TearDown() override {
        // The order matters. Connections go while their points, the handler and the focus manager
        // still exist, then the focus is taken away while its client is alive. The interfaces
        // follow, and the base fixture shuts COM down last.
        connections.clear();
        hostsimTakeFocusAway();
        points.clear();
        handler.reset();
        client.reset();
        focus.reset();
        Com::TearDown();
    }
    fw::ComPtr<IConnectionPoint> PointOf(const EventPoint& p) {
        fw::ComPtr<IConnectionPoint> point;
        // ASSERT cannot be used in a function that returns a value, so a failed look-up is
        // reported here and the caller may receive a null pointer.
        EXPECT_EQ(p.container->FindConnectionPoint(p.iid, point.put()), S_OK) << p.name;
        return point;
    }
    // Sinks "a", "b", ... advised on the point, in `connections`: a failed assertion
    // leaves none behind on the host's one focus manager.
    std::vector<fw::ObjectPtr<LoggingSink>> AdviseSinks(const EventPoint& p, int count) {
        connections.clear();
        log.clear();
        std::vector<fw::ObjectPtr<LoggingSink>> sinks(static_cast<size_t>(count));
        for (auto& sink : sinks) {
            // The name comes from the number of connections made so far: with none it is "a", with
            // two it is "c". As one connection is added per pass, sink i and connections[i] belong
            // together.
            EXPECT_EQ(fw::MakeObject<LoggingSink>(sink, std::string(1, char('a' + connections.size())), &log), S_OK);
            connections.emplace_back();
            EXPECT_EQ(connections.back().Advise(p.container.get(), p.iid, sink->ControllingUnknown()), S_OK);
        }
        return sinks;
    }
    // The index follows the order of advising, so 0 belongs to sink "a".
    DWORD Cookie(size_t i) const { return connections[i].cookie(); }
    // The sinks called by one event of the point, in order.
    std::vector<std::string> Fired(const EventPoint& p) {
        // Cleared first, so the copy returned below holds the calls of this one event and nothing
        // earlier.
        log.clear();
        EXPECT_TRUE(p.fire());
        return log;
    }

    fw::ComPtr<ISelectionFocusManager> focus;
    fw::ObjectPtr<FocusClient> client;
    fw::ComPtr<IFrameHandler> handler;
    std::vector<EventPoint> points;
    std::vector<std::string> log;
    std::vector<fw::Connection> connections;
};

TEST_F(EventPoints, EachContainerListsItsOnePointWhichNamesItsContainer) {
    for (const EventPoint& p : points) {
        SCOPED_TRACE(p.name);
        fw::ComPtr<IEnumConnectionPoints> list;
        ASSERT_EQ(p.container->EnumConnectionPoints(list.put()), S_OK);
        IConnectionPoint* got[2] = {};
        ULONG fetched = 0;
        // Two are asked for where one exists: S_FALSE together with a fetched count of 1 shows
        // that the list ends there.
        EXPECT_EQ(list->Next(2, got, &fetched), S_FALSE);
        ASSERT_EQ(fetched, 1u);
        // Next passes a reference along with the pointer; attach takes it over without adding
        // another.
        fw::ComPtr<IConnectionPoint> listed = fw::ComPtr<IConnectionPoint>::attach(got[0]);
        IID iid{};
        ASSERT_EQ(listed->GetConnectionInterface(&iid), S_OK);
        EXPECT_EQ(iid, p.iid);
        // The enumeration and the direct look-up must lead to one object. SameObject compares COM
        // identity, which plain interface pointers need not show.
        EXPECT_TRUE(fw::SameObject(listed.get(), PointOf(p).get()));
        fw::ComPtr<IConnectionPointContainer> owner;
        ASSERT_EQ(listed->GetConnectionPointContainer(owner.put()), S_OK);
        EXPECT_TRUE(fw::SameObject(owner.get(), p.container.get()));
        fw::ComPtr<IConnectionPoint> none;
        // Neither container offers this standard sink interface, so the search has to fail rather
        // than return its one point.
        EXPECT_EQ(p.container->FindConnectionPoint(IID_IPropertyNotifySink, none.put()), CONNECT_E_NOCONNECTION);
    }
}

TEST_F(EventPoints, CookiesAreDistinctAndEachUnadvisesItsOwnSinkOnce) {
    for (const EventPoint& p : points) {
        SCOPED_TRACE(p.name);
        const fw::ComPtr<IConnectionPoint> point = PointOf(p);
        const auto sinks = AdviseSinks(p, 2);
        const DWORD cookies[] = {Cookie(0), Cookie(1)};
        // Zero must stay free to mean no connection: a refused Advise sets the cookie to 0, as a
        // later test checks.
        EXPECT_NE(cookies[0], 0u);
        EXPECT_NE(cookies[0], cookies[1]);

        fw::ComPtr<IEnumConnections> listed;
        ASSERT_EQ(point->EnumConnections(listed.put()), S_OK);
        CONNECTDATA data[3] = {};
        ULONG fetched = 0;
        // There is room for three with two connected, so S_FALSE and a count of 2 rule out a
        // third. The entries come in the order of advising.
        EXPECT_EQ(listed->Next(3, data, &fetched), S_FALSE);
        ASSERT_EQ(fetched, 2u);
        for (ULONG i = 0; i < fetched; ++i) {
            EXPECT_EQ(data[i].dwCookie, cookies[i]);
            // Each CONNECTDATA carries a counted reference that its receiver must release, or the
            // sink would never be freed.
            data[i].pUnk->Release();
        }

        EXPECT_EQ(Fired(p), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(point->Unadvise(cookies[0]), S_OK);
        // A spent cookie is no longer found. The event after it shows that removing "a" left "b"
        // connected.
        EXPECT_EQ(point->Unadvise(cookies[0]), CONNECT_E_NOCONNECTION);
        EXPECT_EQ(Fired(p), (std::vector<std::string>{"b"}));
        EXPECT_EQ(point->Unadvise(cookies[1]), S_OK);
    }
}

TEST_F(EventPoints, ASinkUnadvisedDuringAnEventIsNotCalledAfterIt) {
    for (const EventPoint& p : points) {
        SCOPED_TRACE(p.name);
        const fw::ComPtr<IConnectionPoint> point = PointOf(p);
        // Not const, because the test gives up two of its own references below.
        auto sinks = AdviseSinks(p, 3);
        const DWORD cookies[] = {Cookie(0), Cookie(1), Cookie(2)};
        // The first sink leaves and takes the third with it; the point holds the last
        // references, so the fire itself must keep them alive.
        sinks[0]->duringCall = [&] {
            // Both removals happen while the event is being delivered to "a". That sink must
            // survive its own removal until the call returns, "b" must still get its turn, and "c"
            // must not.
            EXPECT_EQ(point->Unadvise(cookies[0]), S_OK);
            EXPECT_EQ(point->Unadvise(cookies[2]), S_OK);
        };
        sinks[0].reset();
        sinks[2].reset();
        EXPECT_EQ(Fired(p), (std::vector<std::string>{"a", "b"})) << "c was unadvised before its turn";
        // With "a" and "c" gone, a second event reaches "b" alone.
        EXPECT_EQ(Fired(p), (std::vector<std::string>{"b"}));
        EXPECT_EQ(point->Unadvise(cookies[1]), S_OK);
    }
}

TEST_F(EventPoints, ASinkWithoutThePointsInterfaceIsRefused) {
    for (const EventPoint& p : points) {
        SCOPED_TRACE(p.name);
        const fw::ComPtr<IConnectionPoint> point = PointOf(p);
        // Starts at a non-zero value so that the refusal can be seen to write 0.
        DWORD cookie = 7;
        // FocusClient lists only IHBXUIFocusClient, so it is a live COM object that cannot supply
        // either point's event interface.
        EXPECT_EQ(point->Advise(client->ControllingUnknown(), &cookie), CONNECT_E_CANNOTCONNECT);
        EXPECT_EQ(cookie, 0u);
        // A missing sink is a bad argument and gets its own code, apart from the one for an
        // unsuitable object.
        EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
    }
}

TEST_F(Com, HostClassesAreCreatedThroughTheRegistry) {
    const CLSID classes[] = {CLSID_PickProviderCollection,
                             CLSID_HostOptions,
                             CLSID_TApiObj,
                             CLSID_DispatchCollection,
                             CLSID_MORBComparableCollection,
                             CLSID_CircleCenterFrameHandler,
                             CLSID_ThreePointsFrameHandler,
                             CLSID_TwoPointsFrameHandler};
    for (const CLSID& clsid : classes) {
        fw::ComPtr<IUnknown> obj;
        // Only IUnknown is asked for, so this covers registration and creation, not what the
        // classes can do. EXPECT lets the loop go on to the remaining classes after a failure.
        EXPECT_EQ(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, obj.put_void()), S_OK);
    }
    fw::ComPtr<IHostOptions> options;
    ASSERT_EQ(::CoCreateInstance(CLSID_HostOptions, nullptr, CLSCTX_ALL, IID_IHostOptions, options.put_void()), S_OK);
    DWORD color = 0;
    ASSERT_EQ(options->GetColorByName(fw::Bstr(L"Pick Field").get(), &color), S_OK);
    // RGB puts red in the lowest byte, so these parts make 0x00A0FFFF.
    EXPECT_EQ(color, RGB(255, 255, 160));
    // The switch goes by operation name: the very call that has just succeeded now returns E_FAIL.
    hostsimSetFailure("IHostOptions::GetColorByName");
    EXPECT_EQ(options->GetColorByName(fw::Bstr(L"Pick Field").get(), &color), E_FAIL);
}

TEST_F(Com, ObjectReferencesCompareByObject) {
    fw::ComPtr<ITApiObj> created;
    ASSERT_EQ(::CoCreateInstance(CLSID_TApiObj, nullptr, CLSCTX_INPROC_SERVER, IID_ITApiObj, created.put_void()), S_OK);
    ASSERT_EQ(created->SetId(fw::Bstr(L"wp_1").get()), S_OK);
    ITApiObj* raw = nullptr;
    ASSERT_TRUE(ApiId2ITApiObj(ApiId("wp_1"), raw));
    // The conversion hands over a reference with the raw pointer, and attach makes the ComPtr its
    // owner.
    fw::ComPtr<ITApiObj> converted = fw::ComPtr<ITApiObj>::attach(raw);
    long equal = 0;
    // One reference was created and given its id by SetId, the other came from an id conversion.
    // They must be equal because both stand for wp_1, however they were made.
    ASSERT_EQ(created->IsEqual(converted.get(), &equal), S_OK);
    EXPECT_NE(equal, 0);
    ApiId id;
    ASSERT_TRUE(ITApiObj2ApiId(converted.get(), id));
    EXPECT_EQ(id, ApiId("wp_1"));

    fw::ComPtr<IMORBComparable> task;
    ASSERT_EQ(hostsimCreateTaskComparable(ApiId("wp_1"), task.put()), S_OK);
    // The task side is followed one step at a time, from comparable to task object to base task,
    // and then back to the id it was created from.
    auto comparable = task.try_query<ITaskComparable>();
    ASSERT_TRUE(comparable);
    fw::ComPtr<ITskTaskObject> object;
    fw::ComPtr<ITskBaseTask> base;
    ASSERT_EQ(comparable->GetTaskObject(object.put()), S_OK);
    ASSERT_EQ(object->GetBaseTask(base.put()), S_OK);
    ASSERT_TRUE(CTskIdsTranslator::ITskBaseTask2ApiId(base.get(), id));
    EXPECT_EQ(id, ApiId("wp_1"));
}

TEST_F(Com, ViewersByRoleComeInACoTaskMemArray) {
    fw::ComPtr<IHBXViewerManager> viewers;
    ASSERT_EQ(app->GetHBXObject(fw::Bstr(L"Viewer Manager").get(), IID_IHBXViewerManager, viewers.put_unknown()), S_OK);
    // An unknown role is not an error: the call still returns S_OK, with a count of 0.
    const struct {
        const wchar_t* role;
        short count;
        bool pickClient;
    } cases[] = {{L"Any Graphic Viewer", 1, true}, {L"Task Inventory Viewer", 1, false}, {L"No Such Viewer", 0, false}};
    for (const auto& c : cases) {
        // Starts at -1 so that a count of 0 must have been written by the call.
        short count = -1;
        IUnknown** array = nullptr;
        ASSERT_EQ(viewers->GetViewersByRole(fw::Bstr(c.role).get(), &count, &array), S_OK);
        ASSERT_EQ(count, c.count);
        for (short i = 0; i < count; ++i) {
            // The elements and the array are owned separately. Each element is a reference that
            // this ComPtr releases at the end of the pass, while the array is task memory freed
            // after the loop. CoTaskMemFree accepts null, so an empty result needs no case of its
            // own.
            fw::ComPtr<IUnknown> viewer = fw::ComPtr<IUnknown>::attach(array[i]);
            EXPECT_EQ(static_cast<bool>(viewer.try_query<IViewerPickClient>()), c.pickClient);
        }
        ::CoTaskMemFree(array);
    }
    // No leak: every viewer released, only the manager and the application keep the module.
}

TEST_F(Com, FocusHolderGetsPicksUntilTheFocusIsTakenAway) {
    fw::ComPtr<IHostObjectServer> server = app.try_query<IHostObjectServer>();
    ASSERT_TRUE(server);
    fw::ComPtr<ISelectionFocusManager> focus;
    ASSERT_EQ(server->GetHostObject(GUID_SelectionFocusManager, fw::Bstr(L"Selection Focus Manager").get(),
                                    IID_ISelectionFocusManager, focus.put_unknown()),
              S_OK);
    fw::ComPtr<IPickProviderCollection> providers;
    ASSERT_EQ(::CoCreateInstance(CLSID_PickProviderCollection, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IPickProviderCollection, providers.put_void()),
              S_OK);
    fw::ObjectPtr<Sink> sink;
    ASSERT_EQ(fw::MakeObject<Sink>(sink), S_OK);

    fw::ComPtr<IUnknown> source;
    ASSERT_EQ(focus->GetEventSource(source.put()), S_OK);
    auto container = source.try_query<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    fw::ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_HBXSelectionEvents, point.put()), S_OK);
    DWORD adviseCookie = 0;
    // Sink has two COM bases, so a bare conversion to IUnknown would be ambiguous; the cast names
    // the base to go through.
    ASSERT_EQ(point->Advise(static_cast<IHBXSelectionEvents*>(sink.get()), &adviseCookie), S_OK);

    // The sink is already advised, yet the pick is refused: delivery depends on the focus as well
    // as on the connection.
    EXPECT_FALSE(hostsimPick(ApiId("wp_1")));  // nobody holds the focus
    DWORD cookie = 0;
    long active = 0;
    // The same object now plays its second part. Advised above as the event sink, it takes the
    // focus here as the client.
    ASSERT_EQ(focus->TakeFocus(providers.get(), static_cast<IHBXUIFocusClient*>(sink.get()), &cookie, &active), S_OK);
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(hostsimPick(ApiId("wp_1")));
    EXPECT_TRUE(hostsimPickPoint(ApiId("part_1"), {800, -200, 800}));
    // Three picks were tried but two are recorded, as the one made before the focus was taken left
    // nothing behind.
    EXPECT_EQ(sink->picked, (std::vector<ApiId>{ApiId("wp_1"), ApiId("part_1")}));

    EXPECT_TRUE(hostsimTakeFocusAway());
    EXPECT_EQ(sink->takenAway, 1);
    EXPECT_EQ(hostsimFocusCookie(), 0u);
    // Losing the focus has already spent this cookie. The event connection is a separate matter
    // and is still unadvised normally afterwards.
    EXPECT_EQ(focus->ReleaseFocus(cookie), E_INVALIDARG);
    EXPECT_EQ(point->Unadvise(adviseCookie), S_OK);
}

// A handler runs on after an approval (it may approve again) until it is cancelled or
// closed, and only then reports FrameHandlerCanceled.
TEST_F(Com, FrameHandlerApprovesUntilCancelledOrClosed) {
    fw::ComPtr<IFrameHandler> handler;
    ASSERT_EQ(
        ::CoCreateInstance(CLSID_ThreePointsFrameHandler, nullptr, CLSCTX_ALL, IID_IFrameHandler, handler.put_void()),
        S_OK);
    fw::ObjectPtr<FrameSink> sink;
    ASSERT_EQ(fw::MakeObject<FrameSink>(sink), S_OK);
    auto container = handler.try_query<IConnectionPointContainer>();
    fw::ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_IFrameHandlerEvents, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IFrameHandlerEvents*>(sink.get()), &cookie), S_OK);

    fw::ComPtr<ITApiObj> start;
    ASSERT_EQ(::CoCreateInstance(CLSID_TApiObj, nullptr, CLSCTX_INPROC_SERVER, IID_ITApiObj, start.put_void()), S_OK);
    // reinterpret_cast leaves the pointer value as it is, and the SameObject check below shows
    // that the approval reports this same object.
    ASSERT_EQ(handler->CreateFrameHandler(app.get(), reinterpret_cast<IZQFrame*>(start.get())), S_OK);
    EXPECT_EQ(hostsimRunningFrameHandler(), CLSID_ThreePointsFrameHandler);
    // With a null argument the approval reports the frame the handler was started with.
    ASSERT_TRUE(hostsimApproveFrameHandler(nullptr));
    ASSERT_EQ(sink->approved.size(), 1u);
    EXPECT_TRUE(fw::SameObject(sink->approved[0], start.get()));
    // An approval is not an end: nothing is reported as cancelled, the handler is still the
    // running one, and starting it again is refused.
    EXPECT_EQ(sink->canceled, 0);
    EXPECT_EQ(hostsimRunningFrameHandler(), CLSID_ThreePointsFrameHandler);
    EXPECT_EQ(handler->CreateFrameHandler(app.get(), nullptr), E_UNEXPECTED);  // still running

    fw::ComPtr<ITApiObj> other;
    ASSERT_EQ(::CoCreateInstance(CLSID_TApiObj, nullptr, CLSCTX_INPROC_SERVER, IID_ITApiObj, other.put_void()), S_OK);
    // A frame given here is reported in place of the starting one.
    ASSERT_TRUE(hostsimApproveFrameHandler(other.get()));
    ASSERT_EQ(sink->approved.size(), 2u);
    EXPECT_TRUE(fw::SameObject(sink->approved[1], other.get()));
    ASSERT_TRUE(hostsimCancelFrameHandler());
    EXPECT_EQ(sink->canceled, 1);
    // GUID_NULL is the answer when no handler is running.
    EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
    EXPECT_FALSE(hostsimCancelFrameHandler());  // ended: nothing to cancel
    EXPECT_FALSE(hostsimApproveFrameHandler(nullptr));

    // Closing after an approval ends it the same way.
    ASSERT_EQ(handler->CreateFrameHandler(app.get(), nullptr), S_OK);
    // The same handler object could be started again after it ended. This run began without a
    // frame, so the approval supplies one.
    ASSERT_TRUE(hostsimApproveFrameHandler(other.get()));
    ASSERT_EQ(handler->CloseFrameHandler(), S_OK);
    // The sink's totals run on across both runs: 2 + 1 approvals here and 1 + 1 cancellations on
    // the next line.
    EXPECT_EQ(sink->approved.size(), 3u);
    EXPECT_EQ(sink->canceled, 2);
    EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
    ASSERT_EQ(handler->CloseFrameHandler(), S_OK);  // closing an ended handler reports nothing
    EXPECT_EQ(sink->canceled, 2);
    // The sink stayed advised through both runs, so the one cookie still ends the connection.
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
}

}  // namespace
