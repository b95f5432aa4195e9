// The window utilities that ask the simulated host: the single selected comparable, frame
// objects, location transformations and the working frame's rotation.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "common/WindowUtils.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Connection.h"
#include "support/FakeComparable.h"
#include "support/StaticObject.h"

namespace {

using fw::ComPtr;
using zqtest::FakeComparable;

// A selection of the given comparables.
class FakeSelection : public zqtest::StaticObject<IHBXSelectionInfo> {
public:
    // Plain pointers that hold no reference of their own, so the counts the tests read come from
    // the code under test. The comparables must outlive the selection.
    std::vector<IMORBComparable*> items;
    STDMETHODIMP GetLastPickInfo(IHBXPickInfo** pick) override {
        *pick = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetCount(long* count) override {
        *count = static_cast<long>(items.size());
        return S_OK;
    }
    // Hands out a reference the caller must release, which is what lets the tests notice a leak.
    // An index outside the list makes at() throw instead of returning an error code.
    STDMETHODIMP GetObjAt(long index, IMORBComparable** obj) override {
        *obj = items.at(static_cast<size_t>(index));
        (*obj)->AddRef();
        return S_OK;
    }
};

TEST(GetSingleSelectedComparable, OnlyExactlyOneAndNoReferenceLeft) {
    FakeComparable a, b, previous;
    struct Case {
        const char* name;
        std::vector<IMORBComparable*> items;
        bool found;
    };
    for (const Case& c : {Case{"one", {a.comparable()}, true}, Case{"two", {a.comparable(), b.comparable()}, false},
                          Case{"none", {}, false}}) {
        SCOPED_TRACE(c.name);
        FakeSelection selection;
        selection.items = c.items;
        // The pointer starts out holding another object. When the lookup fails it must still hold
        // that one, and when it succeeds that one must have been released.
        ComPtr<IMORBComparable> out(previous.comparable());
        EXPECT_EQ(GetSingleSelectedComparable(&selection, out), c.found);
        EXPECT_EQ(out.get(), c.found ? a.comparable() : previous.comparable());
        EXPECT_EQ(a.refs, c.found ? 1 : 0);  // only the out pointer's own reference stays
        EXPECT_EQ(b.refs, 0);
        // Gives up the last reference held here: to a in the found case, to previous in the other
        // two. A count that stays above zero afterwards is a leaked reference.
        out.reset();
        EXPECT_EQ(a.refs, 0);
        EXPECT_EQ(previous.refs, 0);
    }
    ComPtr<IMORBComparable> out;
    // The selection below holds exactly one item, which succeeded in the loop above, so the
    // refusal can come only from the injected failure. It is cleared again before the test ends.
    hostsimSetFailure("CApSelWrapper::getComparableItemsFromSelectionInfo");
    FakeSelection one;
    one.items = {a.comparable()};
    EXPECT_FALSE(GetSingleSelectedComparable(&one, out));
    hostsimClearFailures();
    EXPECT_EQ(a.refs, 0);
}

TEST(SelectionWrapper, LendsTheItemsItHandsOver) {
    FakeComparable a;
    FakeSelection selection;
    selection.items = {a.comparable()};
    std::vector<IMORBComparable*> items;
    // GetObjAt adds a reference for each item it returns, so a count of zero after this call shows
    // the wrapper has released them again. The pointers stay good only as long as someone else
    // keeps the objects alive.
    ASSERT_TRUE(CApSelWrapper::the().getComparableItemsFromSelectionInfo(&selection, items));
    EXPECT_EQ(items, std::vector<IMORBComparable*>{a.comparable()});
    EXPECT_EQ(a.refs, 0);  // nothing for the caller to release
}

// An IZQFrame with fixed values.
class FixedFrame : public zqtest::StaticObject<IZQFrame> {
public:
    double values[16] = {};
    HRESULT answer = S_OK;
    // Copies the values before returning the answer, so a failing call still delivers a full
    // array. A caller that looked at the numbers alone would not notice the failure.
    STDMETHODIMP GetFrame(CARRAY* frame) override {
        std::copy(std::begin(values), std::end(values), *frame);
        return answer;
    }
};

TEST(IsValidFrameObject, FromTheObjectsSixteenValues) {
    FixedFrame frame;
    TransformToArray(QFTran3D(10, 20, 30, 0.3, -0.2, 1.1), frame.values);
    EXPECT_TRUE(IsValidFrameObject(&frame));
    // Entries of a rotation matrix lie between -1 and 1, so a 2 here cannot belong to a column of
    // length one.
    frame.values[0] = 2;  // scaled: not a frame
    EXPECT_FALSE(IsValidFrameObject(&frame));
    // The values are those of an identity frame again, so the refusal that follows must come from
    // the failing result and not from the numbers.
    TransformToArray(QFTran3D{}, frame.values);
    frame.answer = E_FAIL;
    EXPECT_FALSE(IsValidFrameObject(&frame));
    // A COM object of another kind: it offers no frame to read, and the answer must be false, not
    // a crash.
    FakeSelection notAFrame;
    EXPECT_FALSE(IsValidFrameObject(&notAFrame));
}

class WeldCellScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene path is built below the directory in ZQ_SOURCE, or below the current one when
        // the variable is unset. It is widened character by character, so it has to be plain
        // ASCII.
        const char* source = std::getenv("ZQ_SOURCE");
        const std::string path = std::string(source ? source : ".") + "\\scenes\\weld-cell.json";
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its scene.
        ASSERT_TRUE(hostsimLoadScene(std::wstring(path.begin(), path.end()), error)) << error;
    }
};

// A focus holder that reads each selection's comparables through the wrapper, as the
// library does, while the host's selection info is alive.
class SelectionReader : public fw::ObjectRoot, public IHBXSelectionEvents, public IHBXUIFocusClient {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXSelectionEvents>, fw::Iface<IHBXUIFocusClient>>;
    // Answers the event id that the connection is advised with further down, and adds the
    // reference that the caller of QueryInterface has to release. Other ids are refused.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID_HBXSelectionEvents) return E_NOINTERFACE;
        auto* events = static_cast<IHBXSelectionEvents*>(this);
        events->AddRef();
        *ppv = events;
        return S_OK;
    }
    // Works inside the callback, while the info is alive. It asks the info again for each index
    // and compares pointers, which shows that the wrapper's list holds the info's own items and
    // not copies. It then records each item's id, or "?" if it has none.
    STDMETHODIMP SelectionChanged(IHBXSelectionInfo* info) override {
        std::vector<IMORBComparable*> items;
        if (!CApSelWrapper::the().getComparableItemsFromSelectionInfo(info, items)) return E_FAIL;
        for (size_t i = 0; i < items.size(); ++i) {
            ComPtr<IMORBComparable> again;
            if (FAILED(info->GetObjAt(static_cast<long>(i), again.put())) || again.get() != items[i]) {
                read.push_back("not the info's own");
                continue;
            }
            ComPtr<ITApiObj> object;
            ApiId id;
            // The id is read only if the interface was obtained, since the second operand is
            // skipped when the query fails.
            const bool named = SUCCEEDED(items[i]->QueryInterface(IID_ITApiObj, object.put_void())) &&
                               ITApiObj2ApiId(object.get(), id);
            read.push_back(named ? id.id() : "?");
        }
        return S_OK;
    }
    STDMETHODIMP SelectionCleared() override { return E_NOTIMPL; }
    STDMETHODIMP PreselectionChanged(IHBXSelectionInfo*) override { return E_NOTIMPL; }
    STDMETHODIMP SelectionFocusChanged() override { return E_NOTIMPL; }
    STDMETHODIMP FocusTakenAway(long* flag) override { return *flag = 1, S_OK; }
    std::vector<std::string> read;
};

TEST_F(WeldCellScene, TheHostsSelectionInfoKeepsTheItemsItLends) {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        // The smart pointers live in an inner block, so they release their objects before COM is
        // shut down for the thread.
        ComPtr<IHBXApplication> app;
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
        ComPtr<ISelectionFocusManager> focus;
        ASSERT_EQ(app.try_query<IHostObjectServer>()->GetHostObject(GUID_SelectionFocusManager,
                                                                    fw::Bstr(L"Selection Focus Manager").get(),
                                                                    IID_ISelectionFocusManager, focus.put_unknown()),
                  S_OK);
        fw::ObjectPtr<SelectionReader> reader;
        ASSERT_EQ(fw::MakeObject<SelectionReader>(reader), S_OK);
        ComPtr<IUnknown> source;
        ASSERT_EQ(focus->GetEventSource(source.put()), S_OK);
        fw::Connection events;
        // Advised before the pick, since an event fired earlier would not reach the reader.
        ASSERT_EQ(events.Advise(source.get(), DIID_HBXSelectionEvents, static_cast<IHBXSelectionEvents*>(reader.get())),
                  S_OK);
        DWORD cookie = 0;
        long active = 0;
        ASSERT_EQ(focus->TakeFocus(nullptr, reader.get(), &cookie, &active), S_OK);
        ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
        // Checked straight after the pick with no message loop in between, so the event has to
        // arrive during the pick call itself.
        EXPECT_EQ(reader->read, std::vector<std::string>{"gun_1"});
        EXPECT_EQ(focus->ReleaseFocus(cookie), S_OK);
    }
    ::CoUninitialize();
}

TEST_F(WeldCellScene, LocationTransformationOfAnObject) {
    bool isLocation = false;
    EXPECT_TRUE(IsObjectLocationTransformation(ApiId("frame_table"), isLocation));
    EXPECT_TRUE(isLocation);
    // Starts as true so that a function which cleared its output before failing would be caught.
    bool untouched = true;
    hostsimSetFailure("apiObjGetAbsLoc");
    EXPECT_FALSE(IsObjectLocationTransformation(ApiId("frame_table"), untouched));
    hostsimClearFailures();
    EXPECT_TRUE(untouched);
}

TEST_F(WeldCellScene, WorkingFrameRotationKeepsTheTranslation) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(100, 200, 300, 0.4, -0.3, 1.2)));
    // A pure translation with numbers unlike the working frame's 100, 200, 300. The function must
    // take over the rotation alone, so 1, 2, 3 have to come back exactly, which is why they are
    // compared without a tolerance.
    QFTran3D t(1, 2, 3, 0, 0, 0);
    EXPECT_TRUE(ApplyWorkingFrameRotation(t));
    double rx = 0, ry = 0, rz = 0;
    t.getRotationRPY(rx, ry, rz);
    EXPECT_NEAR(rx, 0.4, 1e-9);
    EXPECT_NEAR(ry, -0.3, 1e-9);
    EXPECT_NEAR(rz, 1.2, 1e-9);
    EXPECT_EQ(t(0, 3), 1);
    EXPECT_EQ(t(1, 3), 2);
    EXPECT_EQ(t(2, 3), 3);

    hostsimSetFailure("appGetWorkingFrameLocation");
    // Has a rotation of its own, so a partial change on the failing path would show in one of the
    // sixteen entries compared below.
    QFTran3D unchanged(5, 6, 7, 0.1, 0.2, 0.3);
    const QFTran3D before = unchanged;
    EXPECT_FALSE(ApplyWorkingFrameRotation(unchanged));
    hostsimClearFailures();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(unchanged(r, c), before(r, c));
}

}  // namespace
