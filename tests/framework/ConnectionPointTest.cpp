/*
 * Exercises connection points the way an event source and its sinks use them: advise, fire,
 * unadvise and enumerate, directly and through the owning fw::Connection. The fixture connects
 * three sinks, a, b and c, to the events point of one source. The sinks append to one shared log,
 * so its order is the order of the calls. An action attached to a sink runs inside its call, which
 * lets a test change the connections or fire again while a fire is under way. The log, cookies and
 * connection count then show what the source made of it.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <olectl.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FwTest.h"
#include "framework/ComObject.h"
#include "framework/Connection.h"
#include "framework/ConnectionPointContainer.h"

namespace {

class CSource : public fw::ObjectRoot, public fw::ConnectionPointContainer {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IConnectionPointContainer>>;
    // The order of the ids fixes the index of each point: 0 is the property sink, 1 the events.
    // Point(1) throughout the tests and the order of enumeration depend on it.
    CSource() : fw::ConnectionPointContainer({&IID_IPropertyNotifySink, &DIID__IFwEvents}) {}
};

// What a sink saw of one call. The defaulted comparison covers every field, so comparing logs also
// checks the flags, the locale and the argument counts.
struct Call {
    std::string sink;
    DISPID id;
    WORD flags;
    LCID lcid;
    UINT args;
    UINT named;
    bool operator==(const Call&) const = default;
};

// An event sink that records each call and may run an action during it.
class CSink : public fw::ObjectRoot, public IDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;
    // The log is borrowed, not owned, and has to stay valid for as long as the sink can be called.
    CSink(std::string name, std::vector<Call>* log) : m_name(std::move(name)), m_log(log) {}
    ~CSink() {
        if (destroyed) ++*destroyed;
    }
    // Lets the sink answer the events id with its IDispatch, which Advise requires. The pointer
    // handed out carries its own reference, as with any QueryInterface. With answersEvents off,
    // the sink still is an IDispatch but cannot be connected to the events point.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID__IFwEvents || !answersEvents) return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID lcid, WORD flags, DISPPARAMS* p, VARIANT* result, EXCEPINFO*,
                        UINT*) override {
        m_log->push_back({m_name, id, flags, lcid, p->cArgs, p->cNamedArgs});
        lastArgs.clear();
        // Copied because the source's arguments are only good for the length of the call. The
        // order is that of rgvarg, so the last argument comes first.
        for (UINT i = 0; i < p->cArgs; ++i) lastArgs.push_back(fw::Variant::CopyOf(p->rgvarg[i]));
        if (result) {  // an answer the source must ignore
            result->vt = VT_I4;
            result->lVal = 99;
        }
        // Runs after the call is logged, so in a nested fire the outer call stands in the log
        // before the inner ones.
        if (duringCall) duringCall();
        return S_OK;
    }

    bool answersEvents = true;
    std::function<void()> duringCall;
    // Optional counter raised by the destructor. It must outlive the sink, which may die only when
    // its last connection goes.
    int* destroyed = nullptr;
    std::vector<fw::Variant> lastArgs;

private:
    std::string m_name;
    std::vector<Call>* m_log;
};

struct Fixture : ::testing::Test {
    fw::ObjectPtr<CSource> source;
    fw::ComPtr<IConnectionPoint> events;
    std::vector<Call> log;
    std::vector<fw::ObjectPtr<CSink>> sinks;
    // Cookie i belongs to sink i, and both follow advise order.
    std::vector<DWORD> cookies;

    void SetUp() override {
        ASSERT_EQ(fw::MakeObject<CSource>(source), S_OK);
        ASSERT_EQ(source->FindConnectionPoint(DIID__IFwEvents, events.put()), S_OK);
        for (const char* name : {"a", "b", "c"}) {
            fw::ObjectPtr<CSink> s;
            ASSERT_EQ(fw::MakeObject<CSink>(s, name, &log), S_OK);
            DWORD cookie = 0;
            ASSERT_EQ(events->Advise(static_cast<IDispatch*>(s.get()), &cookie), S_OK);
            sinks.push_back(s);
            cookies.push_back(cookie);
        }
    }
    // Makes a sink without connecting it; the caller holds its only reference until AdviseSink
    // adds the connection's.
    fw::ObjectPtr<CSink> NewSink(const std::string& name) {
        fw::ObjectPtr<CSink> s;
        EXPECT_EQ(fw::MakeObject<CSink>(s, name, &log), S_OK);
        return s;
    }
    // The cookie is only returned and not added to the fixture's list, so the caller has to keep
    // it.
    DWORD AdviseSink(CSink* s) {
        DWORD cookie = 0;
        EXPECT_EQ(events->Advise(static_cast<IDispatch*>(s), &cookie), S_OK);
        return cookie;
    }
    std::vector<std::string> Called() const {
        std::vector<std::string> names;
        for (const Call& c : log) names.push_back(c.sink);
        return names;
    }
    std::vector<DWORD> EnumeratedCookies() {
        fw::ComPtr<IEnumConnections> conns;
        EXPECT_EQ(events->EnumConnections(conns.put()), S_OK);
        std::vector<DWORD> seen;
        CONNECTDATA cd;
        while (conns && conns->Next(1, &cd, nullptr) == S_OK) {
            seen.push_back(cd.dwCookie);
            // Each entry comes with a counted sink pointer that the caller must release, or the
            // sink would never be destroyed.
            cd.pUnk->Release();
        }
        return seen;
    }
    // The record of one Fire: member 1, called as a method, with three arguments and none of them
    // named.
    Call Expected(const char* sink) const { return {sink, 1, DISPATCH_METHOD, LOCALE_USER_DEFAULT, 3, 0}; }
    void Fire() {
        // Holds the first sink for the whole fire, since it also serves as the third argument. The
        // list must not be empty, so tests that clear it call FireEvent themselves.
        fw::ObjectPtr<CSink> any = sinks[0];
        source->Point(1).FireEvent(1, 7L, fw::Bstr(L"two"), static_cast<IUnknown*>(static_cast<IDispatch*>(any.get())));
    }
};

TEST_F(Fixture, FiresInAdviseOrderWithArgumentsReversed) {
    Fire();
    EXPECT_EQ(log, (std::vector<Call>{Expected("a"), Expected("b"), Expected("c")}));
    const auto& args = sinks[2]->lastArgs;
    ASSERT_EQ(args.size(), 3u);
    // A dispatch call carries its arguments last to first: the 7 passed first arrives at index 2
    // and the object passed last at index 0.
    EXPECT_EQ(args[2].type(), VT_I4);
    EXPECT_EQ(args[2].get().lVal, 7);
    EXPECT_EQ(args[1].type(), VT_BSTR);
    EXPECT_EQ(std::wstring(args[1].get().bstrVal), L"two");
    EXPECT_EQ(args[0].type(), VT_UNKNOWN);
}

TEST_F(Fixture, SinksMayUnadviseThemselvesAndOthersDuringAFire) {
    // Removes one connection already reached and one still to come, leaving b between them to show
    // that the fire does not lose its place.
    sinks[0]->duringCall = [&] {
        EXPECT_EQ(events->Unadvise(cookies[0]), S_OK);
        EXPECT_EQ(events->Unadvise(cookies[2]), S_OK);
    };
    Fire();
    EXPECT_EQ(log, (std::vector<Call>{Expected("a"), Expected("b")})) << "c was removed before its turn";
    log.clear();
    Fire();
    EXPECT_EQ(log, (std::vector<Call>{Expected("b")}));
    EXPECT_EQ(events->Unadvise(cookies[0]), CONNECT_E_NOCONNECTION);
}

// A sink that fires again meets every sink still connected; the outer fire goes on from
// where it was, skipping what the inner one's sinks unadvised.
TEST_F(Fixture, NestedFiresReachEverySinkAndTheOuterFireGoesOn) {
    bool nested = false;
    sinks[1]->duringCall = [&] {
        // Only the first call of b goes further. Without the flag the inner fire would call b,
        // which would fire again without end.
        if (std::exchange(nested, true)) return;
        Fire();
        EXPECT_EQ(events->Unadvise(cookies[2]), S_OK);
    };
    Fire();
    // The outer fire calls a and b; the inner one calls a, b and c. Then b unadvises c, so the
    // outer fire finds nothing left to call.
    EXPECT_EQ(Called(), (std::vector<std::string>{"a", "b", "a", "b", "c"}));
}

TEST_F(Fixture, AnInnerFireThatEmptiesMostSlotsLeavesTheOuterFireInStep) {
    bool nested = false;
    sinks[0]->duringCall = [&] {
        if (std::exchange(nested, true)) return;
        EXPECT_EQ(events->Unadvise(cookies[0]), S_OK);
        EXPECT_EQ(events->Unadvise(cookies[1]), S_OK);
        Fire();
    };
    Fire();
    // The log starts with a, which removes itself and b and fires again: that inner fire reaches
    // only c. Back in the outer fire b is skipped and c gets its own turn, hence c twice.
    EXPECT_EQ(Called(), (std::vector<std::string>{"a", "c", "c"}));
    EXPECT_EQ(EnumeratedCookies(), (std::vector<DWORD>{cookies[2]}));
}

// The connections may hold the only references: an unadvised sink lives until the fire
// ends, so one that unadvises everybody, itself first, finishes its call.
TEST_F(Fixture, UnadviseAllDuringAFireSkipsTheRestAndReleasesTheSinksAfterIt) {
    int destroyed = 0;
    for (auto& s : sinks) s->destroyed = &destroyed;
    // A plain pointer, valid after the list is cleared because the connection still holds the
    // sink.
    CSink* first = sinks[0].get();
    bool finished = false;
    first->duringCall = [&] {
        for (DWORD cookie : cookies) EXPECT_EQ(events->Unadvise(cookie), S_OK);
        EXPECT_EQ(source->Point(1).ConnectionCount(), 0u);
        EXPECT_EQ(destroyed, 0) << "no sink goes while the fire runs";
        // Reached only if the sink outlives its own Unadvise. This action is stored in the sink
        // and would be destroyed along with it in the middle of the call.
        finished = true;
    };
    // Drops the test's references, so from here the connections alone keep the three sinks alive.
    sinks.clear();
    source->Point(1).FireEvent(1, 7L);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Called(), (std::vector<std::string>{"a"}));
    // All three are gone once FireEvent has returned, including b and c, which were never called.
    EXPECT_EQ(destroyed, 3);
    for (DWORD cookie : cookies) EXPECT_EQ(events->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    EXPECT_TRUE(EnumeratedCookies().empty());
    source->Point(1).FireEvent(1, 7L);
    EXPECT_EQ(log.size(), 1u);
}

// A sink advised during a fire is called from the next fire on, as if each fire went
// over the connections made before it began.
TEST_F(Fixture, ASinkAdvisedDuringAFireIsCalledFromTheNextFireOn) {
    fw::ObjectPtr<CSink> d = NewSink("d");
    fw::ObjectPtr<CSink> e = NewSink("e");
    DWORD cookieD = 0;
    sinks[1]->duringCall = [&] {
        // The action runs again in the second fire; the cookie, no longer zero, keeps it from
        // advising d twice.
        if (cookieD) return;
        cookieD = AdviseSink(d.get());
        // Advised and unadvised within the fire: never called.
        EXPECT_EQ(events->Unadvise(AdviseSink(e.get())), S_OK);
    };
    Fire();
    EXPECT_EQ(Called(), (std::vector<std::string>{"a", "b", "c"}));
    // A later advise gets a larger cookie, which is also why d comes last in the enumeration
    // below.
    EXPECT_GT(cookieD, cookies[2]);
    log.clear();
    Fire();
    EXPECT_EQ(Called(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(EnumeratedCookies(), (std::vector<DWORD>{cookies[0], cookies[1], cookies[2], cookieD}));
}

// Many sinks advised, most of them unadvised again out of advise order, some by a sink
// during a fire before their turn: the rest are fired and listed in advise order, and each
// cookie ends its own connection only.
TEST_F(Fixture, ManySinksKeepTheirOrderAndCookiesThroughUnadvises) {
    for (DWORD cookie : cookies) ASSERT_EQ(events->Unadvise(cookie), S_OK);
    fw::ObjectPtr<CSink> remover = NewSink("remover");
    // Advised before the numbered sinks, so its turn comes first and everything it removes is
    // still waiting to be called.
    const DWORD removerCookie = AdviseSink(remover.get());
    constexpr int kSinks = 1000;
    cookies.clear();
    // The new sink is held only by a temporary, so after this statement its connection is its sole
    // owner and cookie i stands for the sink named i.
    for (int i = 0; i < kSinks; ++i) cookies.push_back(AdviseSink(NewSink(std::to_string(i)).get()));

    // From the back, the odd ones; then, from inside a fire, every third even one.
    for (int i = kSinks - 1; i >= 0; i -= 2) ASSERT_EQ(events->Unadvise(cookies[i]), S_OK);
    std::vector<int> left;
    remover->duringCall = [&] {
        // Of the 500 even sinks the 167 multiples of six go, such as 0, 6 and 12. The other 333,
        // starting with 2, 4, 8 and 10, are noted in advise order and form the expected log.
        for (int i = 0; i < kSinks; i += 2) {
            if (i % 3 == 0) EXPECT_EQ(events->Unadvise(cookies[i]), S_OK);
            else left.push_back(i);
        }
    };
    log.clear();
    source->Point(1).FireEvent(1, 7L);
    std::vector<std::string> names{"remover"};
    std::vector<DWORD> leftCookies{removerCookie};
    for (int i : left) {
        names.push_back(std::to_string(i));
        leftCookies.push_back(cookies[i]);
    }
    EXPECT_EQ(Called(), names);
    EXPECT_EQ(source->Point(1).ConnectionCount(), leftCookies.size());
    EXPECT_EQ(EnumeratedCookies(), leftCookies);

    // Otherwise the second fire would try to unadvise the same cookies again and append to the
    // list a second time.
    remover->duringCall = nullptr;
    log.clear();
    source->Point(1).FireEvent(1, 7L);
    EXPECT_EQ(Called(), names);
    // Tries every cookie, used up or not: 2 and 4 still end a connection, while 3 (odd) and 6
    // (removed during the fire) are refused. A stale cookie that hit another sink's connection
    // would make that sink's own Unadvise fail.
    for (int i = 0; i < kSinks; ++i)
        EXPECT_EQ(events->Unadvise(cookies[i]), i % 2 == 0 && i % 3 != 0 ? S_OK : CONNECT_E_NOCONNECTION) << i;
    EXPECT_EQ(EnumeratedCookies(), (std::vector<DWORD>{removerCookie}));
}

TEST_F(Fixture, AdviseRequiresTheSinkToAnswerThePointsIid) {
    fw::ObjectPtr<CSink> mute;
    ASSERT_EQ(fw::MakeObject<CSink>(mute, "mute", &log), S_OK);
    mute->answersEvents = false;
    // Starts as a non-zero value so that the 0 below shows that a refused Advise clears it.
    DWORD cookie = 123;
    EXPECT_EQ(events->Advise(static_cast<IDispatch*>(mute.get()), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(events->Advise(nullptr, &cookie), E_POINTER);

    fw::ComPtr<IConnectionPoint> notify;
    ASSERT_EQ(source->FindConnectionPoint(IID_IPropertyNotifySink, notify.put()), S_OK);
    // This sink is accepted by the events point but does not answer the property sink's id: each
    // point checks for its own interface.
    EXPECT_EQ(notify->Advise(static_cast<IDispatch*>(sinks[0].get()), &cookie), CONNECT_E_CANNOTCONNECT);
}

TEST_F(Fixture, EnumeratorsListPointsInOrderAndTheConnections) {
    fw::ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(source->EnumConnectionPoints(points.put()), S_OK);
    IConnectionPoint* got[3] = {};
    ULONG fetched = 0;
    // Three are asked for and two exist, so the call delivers both, reports S_FALSE and gives the
    // true number in fetched.
    EXPECT_EQ(points->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    IID iid;
    got[0]->GetConnectionInterface(&iid);
    EXPECT_TRUE(IsEqualIID(iid, IID_IPropertyNotifySink));
    got[1]->GetConnectionInterface(&iid);
    EXPECT_TRUE(IsEqualIID(iid, DIID__IFwEvents));
    fw::ComPtr<IConnectionPointContainer> back;
    ASSERT_EQ(got[1]->GetConnectionPointContainer(back.put()), S_OK);
    // Compares object identity, because two interface pointers of one object need not be equal.
    EXPECT_TRUE(fw::SameObject(back.get(), static_cast<IConnectionPointContainer*>(source.get())));
    got[0]->Release();
    got[1]->Release();

    fw::ComPtr<IEnumConnections> conns;
    ASSERT_EQ(events->EnumConnections(conns.put()), S_OK);
    std::vector<DWORD> seen;
    CONNECTDATA cd;
    while (conns->Next(1, &cd, nullptr) == S_OK) {
        seen.push_back(cd.dwCookie);
        cd.pUnk->Release();
    }
    EXPECT_EQ(seen, cookies);

    // A marker that is never dereferenced. A failing lookup has to replace it with null, so that
    // the caller cannot use or release a stray pointer.
    void* sentinel = reinterpret_cast<void*>(1);
    EXPECT_EQ(source->FindConnectionPoint(IID_IFwOther, reinterpret_cast<IConnectionPoint**>(&sentinel)),
              CONNECT_E_NOCONNECTION);
    EXPECT_EQ(sentinel, nullptr);
}

// fw::Connection: the one owner of an advise.
TEST_F(Fixture, ConnectionUnadvisesOnResetAndDestructionAndMayBeMoved) {
    fw::ObjectPtr<CSink> d;
    ASSERT_EQ(fw::MakeObject<CSink>(d, "d", &log), S_OK);
    IUnknown* src = static_cast<IConnectionPointContainer*>(source.get());
    IUnknown* sink = static_cast<IDispatch*>(d.get());
    {
        fw::Connection c;
        EXPECT_FALSE(c);
        // Resetting an empty connection is allowed and answers S_FALSE, in contrast to the S_OK
        // after a real unadvise.
        EXPECT_EQ(c.reset(), S_FALSE);
        ASSERT_EQ(c.Advise(src, DIID__IFwEvents, sink), S_OK);
        EXPECT_TRUE(c);
        EXPECT_NE(c.cookie(), 0u);
        // The fixture's three sinks plus this one.
        EXPECT_EQ(source->Point(1).ConnectionCount(), 4u);
        EXPECT_EQ(c.reset(), S_OK);
        EXPECT_FALSE(c);
        EXPECT_EQ(c.cookie(), 0u);
        EXPECT_EQ(source->Point(1).ConnectionCount(), 3u);

        ASSERT_EQ(c.Advise(src, DIID__IFwEvents, sink), S_OK);
        // Hands the advise over without making a second one: the count stays at 4 and the emptied
        // object has nothing left to end. Leaving the block therefore unadvises once, which brings
        // the count to 3.
        fw::Connection moved = std::move(c);
        EXPECT_FALSE(c);
        EXPECT_TRUE(moved);
        EXPECT_EQ(source->Point(1).ConnectionCount(), 4u);
    }
    EXPECT_EQ(source->Point(1).ConnectionCount(), 3u) << "destruction unadvises";
}

// Each way to fail is tried on the same object: a sink that lacks the interface, a point the
// source does not have, a source without points, and a null source. After the first three the
// connection is checked to be empty, and the final count shows that no advise was left behind.
TEST_F(Fixture, AFailedConnectionAdviseLeavesItEmpty) {
    fw::ObjectPtr<CSink> mute;
    ASSERT_EQ(fw::MakeObject<CSink>(mute, "mute", &log), S_OK);
    mute->answersEvents = false;
    IUnknown* src = static_cast<IConnectionPointContainer*>(source.get());
    fw::Connection c;
    EXPECT_EQ(c.Advise(src, DIID__IFwEvents, static_cast<IDispatch*>(mute.get())), CONNECT_E_CANNOTCONNECT);
    EXPECT_FALSE(c);
    EXPECT_EQ(c.Advise(src, IID_IFwOther, static_cast<IDispatch*>(sinks[0].get())), CONNECT_E_NOCONNECTION);
    EXPECT_FALSE(c);
    EXPECT_EQ(
        c.Advise(static_cast<IDispatch*>(sinks[0].get()), DIID__IFwEvents, static_cast<IDispatch*>(sinks[0].get())),
        E_NOINTERFACE)
        << "a source without connection points";
    EXPECT_FALSE(c);
    EXPECT_EQ(c.Advise(nullptr, DIID__IFwEvents, static_cast<IDispatch*>(sinks[0].get())), E_POINTER);
    EXPECT_EQ(source->Point(1).ConnectionCount(), 3u);
}

}  // namespace
