// The frames' host objects, their interfaces, null pointers, and the create-frame sink.
#include "FrameTestSupport.h"

namespace {

using zqtest::EqualsMatrix;
using zqtest::FrameOf;
using zqtest::IdOf;
using zqtest::LocationOf;
using zqtest::Reference;
using zqtest::ToMatrix;
using zqtest::Untouched;

// host.dll holds a module lock for each of its live objects: S_OK means none is alive.
HRESULT HostObjectsAlive() {
    using CanUnload = HRESULT(__stdcall*)();
    // A lookup that fails yields E_UNEXPECTED, which is neither S_OK nor S_FALSE, so it cannot
    // pass for an answer that no host object is alive.
    auto f = reinterpret_cast<CanUnload>(::GetProcAddress(::GetModuleHandleA("host.dll"), "DllCanUnloadNow"));
    return f ? f() : E_UNEXPECTED;
}

// Pairs a class id with the name printed when a check fails, so that a loop over several classes
// shows which one broke.
struct FrameClass {
    const char* name;
    const CLSID* clsid;
};
const FrameClass kSelf{"self", &CLSID_CoZQSelfFrame};
const FrameClass kCentre{"geometric centre", &CLSID_CoZQGeometricCenterFrame};
const FrameClass kRelative{"self-relative", &CLSID_CoZQSelfRelativeFrame};

class FrameObject : public zqtest::FrameTest {
protected:
    // Hides the base template of the same name inside this fixture. Tests that need another
    // interface, or start from a bare class id, therefore write FrameTest::Make.
    fw::ComPtr<IZQFrameObject> Make(const FrameClass& c) { return FrameTest::Make<IZQFrameObject>(*c.clsid); }

    // Checks the result code first and then reduces the reference to text: "" is a reference that
    // names no object, "(null)" is no reference at all. A call expected to fail should thus give
    // "(null)", while a frame that answers S_OK without an object gives "".
    static std::string ObjectOf(IZQFrameObject* frame, HRESULT expected = S_OK) {
        fw::ComPtr<ITApiObj> object;
        EXPECT_EQ(frame->GetObject(object.put()), expected);
        return IdOf(object.get());
    }
};

TEST_F(FrameObject, AnswersItsInterfaces) {
    // One flag per interface; a false flag is checked as strictly as a true one, so a class that
    // starts to answer an extra interface fails too.
    struct Case {
        const char* name;
        const CLSID* clsid;
        bool frame, object, locator, centre, createFrame, dispatch;
    };
    const Case cases[] = {
        {"working", &CLSID_CoZQWorkingFrame, true, false, false, false, false, false},
        {"self", &CLSID_CoZQSelfFrame, true, true, false, false, false, false},
        {"geometric centre", &CLSID_CoZQGeometricCenterFrame, true, true, false, true, false, true},
        {"locator", &CLSID_CoZQLocatorFrame, true, false, true, false, false, false},
        {"self-relative", &CLSID_CoZQSelfRelativeFrame, true, true, true, false, false, false},
        {"create frame", &CLSID_CoZQCreateFrame, false, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        auto object = FrameTest::Make(*c.clsid);
        ASSERT_TRUE(object) << c.name;
        EXPECT_EQ(bool(object.try_query<IZQFrame>()), c.frame) << c.name;
        EXPECT_EQ(bool(object.try_query<IZQFrameObject>()), c.object) << c.name;
        EXPECT_EQ(bool(object.try_query<IZQFrameLocator>()), c.locator) << c.name;
        EXPECT_EQ(bool(object.try_query<ICoZQGeometricCenterFrame>()), c.centre) << c.name;
        EXPECT_EQ(bool(object.try_query<ICoZQCreateFrame>()), c.createFrame) << c.name;
        // The event interface has no flag of its own: it must be answered exactly where
        // ICoZQCreateFrame is.
        EXPECT_EQ(bool(object.try_query<ICCoCreateFrameEvents>()), c.createFrame) << c.name;
        EXPECT_EQ(bool(object.try_query<IDispatch>()), c.dispatch) << c.name;
        // No class answers this interface, not even the locator frame, whose locator is reached
        // through IZQFrameLocator.
        EXPECT_FALSE(object.try_query<ICoZQLocatorFrame>()) << c.name;
    }
}

TEST_F(FrameObject, NullOutPointersAreRefused) {
    const CLSID* frames[] = {&CLSID_CoZQWorkingFrame, &CLSID_CoZQSelfFrame, &CLSID_CoZQGeometricCenterFrame,
                             &CLSID_CoZQLocatorFrame, &CLSID_CoZQSelfRelativeFrame};
    for (const CLSID* clsid : frames) {
        auto frame = FrameTest::Make<IZQFrame>(*clsid);
        if (auto object = frame.try_query<IZQFrameObject>()) {
            // An object is set first so that the null pointer is the only thing wrong. Without
            // one, the self-relative frame's GetObject fails with E_FAIL even for a valid pointer.
            ASSERT_EQ(object->SetObject(Reference("part_1").get()), S_OK);
            EXPECT_EQ(object->GetObject(nullptr), E_POINTER);
        }
        if (auto locator = frame.try_query<IZQFrameLocator>()) {
            EXPECT_EQ(locator->GetLocator(nullptr), E_POINTER);
        }
        EXPECT_EQ(frame->GetFrame(nullptr), E_POINTER);
    }
}

TEST_F(FrameObject, NullLocatorChangesNothing) {
    // Neither the identity nor free of rotation, so a locator that was reset or half overwritten
    // by the refused call would show.
    const QFTran3D t(5, 6, 7, 0.1, 0.2, 0.3);
    for (const CLSID* clsid : {&CLSID_CoZQLocatorFrame, &CLSID_CoZQSelfRelativeFrame}) {
        auto locator = FrameTest::Make<IZQFrameLocator>(*clsid);
        ASSERT_EQ(locator->SetLocator(ToMatrix(t).data()), S_OK);
        EXPECT_EQ(locator->SetLocator(nullptr), E_POINTER);
        // Reading through GetFrame is enough here: no object is set, so the self-relative frame
        // gives its locator unchanged.
        EXPECT_THAT(FrameOf(locator.get()).values, EqualsMatrix(t));
    }
}

// A refused SetObject answers the class's refusal and keeps the object set before it.
TEST_F(FrameObject, RefusedObjectKeepsTheEarlierOne) {
    struct Case {
        FrameClass frame;
        const char* given;    // "" : a reference that names no object
        const char* failing;  // host operation switched to failure, or ""
        HRESULT expected;
    };
    // Both kinds of refusal give the same code within a class: E_POINTER for the self frame,
    // E_FAIL for the geometric centre. The self-relative frame is absent because it accepts both
    // references with S_OK.
    const Case cases[] = {
        {kSelf, "", "", E_POINTER},
        {kSelf, "gun_2", "ITApiObj2ApiId", E_POINTER},
        {kCentre, "", "", E_FAIL},
        {kCentre, "gun_2", "ITApiObj2ApiId", E_FAIL},
    };
    for (const auto& c : cases) {
        auto frame = Make(c.frame);
        ASSERT_EQ(frame->SetObject(Reference("part_2").get()), S_OK);
        // Kept for an exact comparison after the refusal. The object has not moved, so the same
        // calculation must give the same 16 numbers and no tolerance is needed.
        const auto before = FrameOf(frame.get()).values;
        auto given = Reference(c.given);
        if (*c.failing) hostsimSetFailure(c.failing);
        EXPECT_EQ(frame->SetObject(given.get()), c.expected) << c.frame.name << " " << c.failing;
        // ObjectOf reads the id through ITApiObj2ApiId, the very operation switched to failure, so
        // the failures have to be cleared before the checks below.
        hostsimClearFailures();
        EXPECT_EQ(ObjectOf(frame.get()), "part_2") << c.frame.name << " " << c.failing;
        EXPECT_EQ(FrameOf(frame.get()).hr, S_OK) << c.frame.name << " " << c.failing;
        EXPECT_EQ(FrameOf(frame.get()).values, before) << c.frame.name << " " << c.failing;
    }

    // A null object, on every frame with an object.
    for (const auto& c : {kSelf, kCentre, kRelative}) {
        auto frame = Make(c);
        ASSERT_EQ(frame->SetObject(Reference("part_2").get()), S_OK);
        // With a null pointer all three classes agree on E_POINTER, including the self-relative
        // one.
        EXPECT_EQ(frame->SetObject(nullptr), E_POINTER) << c.name;
        EXPECT_EQ(ObjectOf(frame.get()), "part_2") << c.name;
    }
}

TEST_F(FrameObject, SelfRelativeTakesAnyReference) {
    auto frame = Make(kRelative);
    ASSERT_EQ(frame->SetObject(Reference("part_2").get()), S_OK);
    // The host cannot read it: still S_OK, and the object stays.
    hostsimSetFailure("ITApiObj2ApiId");
    // S_OK does not mean that the object was taken: the check below still finds part_2, not gun_2.
    EXPECT_EQ(frame->SetObject(Reference("gun_2").get()), S_OK);
    hostsimClearFailures();
    EXPECT_EQ(ObjectOf(frame.get()), "part_2");
    // A reference that names no object leaves the frame without one.
    EXPECT_EQ(frame->SetObject(Reference("").get()), S_OK);
    // Here GetObject itself fails, unlike on the self and geometric-centre frames, which answer
    // S_OK with an empty reference when no object is set.
    EXPECT_EQ(ObjectOf(frame.get(), E_FAIL), "(null)");
}

// Self and geometric-centre frames hand out one new reference of the stored id, whether
// or not the object still exists; the caller holds its only reference.
TEST_F(FrameObject, HandsOutANewReferenceOfTheStoredId) {
    for (const auto& c : {kSelf, kCentre}) {
        {
            // The frame lives in an inner block so that it is released before the host's live
            // objects are counted; otherwise its own holdings could be taken for a leaked
            // reference.
            auto frame = Make(c);
            EXPECT_EQ(ObjectOf(frame.get()), "") << c.name << ": no object set";
            ASSERT_EQ(frame->SetObject(Reference("part_1").get()), S_OK);
            EXPECT_EQ(ObjectOf(frame.get()), "part_1") << c.name;
            // From here on the id names nothing in the scene, so the next answer can only come
            // from what the frame has stored.
            ASSERT_TRUE(hostsimDeleteObject(ApiId("part_1")));
            EXPECT_EQ(ObjectOf(frame.get()), "part_1") << c.name << ": object vanished";
        }
        EXPECT_EQ(HostObjectsAlive(), S_OK) << c.name << ": a reference was left behind";
        // This pass deleted part_1, which the next class needs again, so the fixture's set-up is
        // run once more.
        SetUp();
    }
}

TEST_F(FrameObject, FailingReferenceIsNotHandedOut) {
    for (const auto& c : {kSelf, kCentre}) {
        auto frame = Make(c);
        ASSERT_EQ(frame->SetObject(Reference("part_1").get()), S_OK);
        // Makes the step that writes the id into the new reference fail. The caller must then get
        // null and not a reference without its id.
        hostsimSetFailure("ITApiObj::SetId");
        // A non-null marker that is never dereferenced: finding null afterwards proves that
        // GetObject wrote to the pointer, which an initial null could not show.
        auto sentinel = reinterpret_cast<ITApiObj*>(0x5a5a);
        ITApiObj* out = sentinel;
        EXPECT_EQ(frame->GetObject(&out), E_FAIL) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
        hostsimClearFailures();
    }
}

// The self-relative frame asks the host for the object's reference: none for no object
// or a vanished one.
TEST_F(FrameObject, SelfRelativeObjectComesFromTheHost) {
    auto frame = Make(kRelative);
    auto sentinel = reinterpret_cast<ITApiObj*>(0x5a5a);
    ITApiObj* out = sentinel;
    EXPECT_EQ(frame->GetObject(&out), E_FAIL) << "no object set";
    EXPECT_EQ(out, nullptr);

    ASSERT_EQ(frame->SetObject(Reference("part_1").get()), S_OK);
    EXPECT_EQ(ObjectOf(frame.get()), "part_1");

    ASSERT_TRUE(hostsimDeleteObject(ApiId("part_1")));
    // The first call has already nulled the pointer, so the marker is put back to make the second
    // check mean something.
    out = sentinel;
    EXPECT_EQ(frame->GetObject(&out), E_FAIL) << "object vanished";
    EXPECT_EQ(out, nullptr);
}

class CreateFrame : public zqtest::FrameTest {};

TEST_F(CreateFrame, TakesBothHostEventsAndDoesNothing) {
    auto sink = Make<ICoZQCreateFrame>(CLSID_CoZQCreateFrame);
    auto events = sink.try_query<ICCoCreateFrameEvents>();
    ASSERT_TRUE(events);
    fw::ComPtr<IUnknown> second;
    // Asks by the dispatch id of the events and keeps the raw pointer, so the comparison below is
    // between interface pointers and not merely between object identities.
    ASSERT_EQ(sink->QueryInterface(DIID_CCoCreateFrameEvents, second.put_void()), S_OK);
    EXPECT_EQ(second.get(), static_cast<IUnknown*>(events.get())) << "one interface under both ids";

    hostsimClearCallLog();
    EXPECT_EQ(events->FrameCreated(Reference("frame_table").get()), S_OK);
    EXPECT_EQ(events->FrameCreated(nullptr), S_OK);
    EXPECT_EQ(events->FrameCreationCanceled(), S_OK);
    // Making the frame_table reference is the one host call logged. The three event calls add
    // nothing, whether they get a reference, null or no argument.
    EXPECT_THAT(hostsimCallLog(), ::testing::SizeIs(1)) << "only the test's own reference";

    // The events' dispatch part has no type information here; the class's own has.
    UINT count = 7;
    EXPECT_EQ(events->GetTypeInfoCount(&count), E_NOTIMPL);
    DISPID id = 0;
    // GetIDsOfNames takes pointers to non-const text, hence the cast on a literal.
    LPOLESTR name = const_cast<LPOLESTR>(L"FrameCreated");
    EXPECT_EQ(events->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), E_NOTIMPL);
    DISPPARAMS none{};
    EXPECT_EQ(events->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              E_NOTIMPL);
    // The count still holds its starting 7 unless a call writes it, so reading 1 below shows that
    // this call did.
    EXPECT_EQ(sink->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
}

}  // namespace
