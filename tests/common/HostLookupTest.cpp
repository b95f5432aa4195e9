// The window utilities that ask the simulated host: the single selected comparable, frame
// objects, location transformations and the working frame's rotation.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HostSim.h"
#include "ZQControls.h"
#include "common/WindowUtils.h"

namespace {

using fw::ComPtr;

// A comparable that counts its references.
class CountedComparable : public IMORBComparable {
public:
    LONG refs = 0;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IMORBComparable) return E_NOINTERFACE;
        *ppv = static_cast<IMORBComparable*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP IsEqual(IMORBComparable*, long*) override { return E_NOTIMPL; }
    STDMETHODIMP IsSmaller(IMORBComparable*, long*) override { return E_NOTIMPL; }
    STDMETHODIMP IsValid(long*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUniqueName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeValue(long*) override { return E_NOTIMPL; }
};

// A selection of the given comparables.
class FakeSelection : public IHBXSelectionInfo {
public:
    std::vector<IMORBComparable*> items;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IHBXSelectionInfo) return E_NOINTERFACE;
        *ppv = static_cast<IHBXSelectionInfo*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetLastPickInfo(IHBXPickInfo** pick) override {
        *pick = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetCount(long* count) override {
        *count = static_cast<long>(items.size());
        return S_OK;
    }
    STDMETHODIMP GetObjAt(long index, IMORBComparable** obj) override {
        *obj = items.at(static_cast<size_t>(index));
        (*obj)->AddRef();
        return S_OK;
    }
};

TEST(GetSingleSelectedComparable, OnlyExactlyOneAndNoReferenceLeft) {
    CountedComparable a, b, previous;
    struct Case {
        const char* name;
        std::vector<IMORBComparable*> items;
        bool found;
    };
    for (const Case& c : {Case{"one", {&a}, true}, Case{"two", {&a, &b}, false}, Case{"none", {}, false}}) {
        SCOPED_TRACE(c.name);
        FakeSelection selection;
        selection.items = c.items;
        ComPtr<IMORBComparable> out(&previous);
        EXPECT_EQ(GetSingleSelectedComparable(&selection, out), c.found);
        EXPECT_EQ(out.get(), c.found ? static_cast<IMORBComparable*>(&a) : &previous);
        EXPECT_EQ(a.refs, c.found ? 1 : 0);  // only the out pointer's own reference stays
        EXPECT_EQ(b.refs, 0);
        out.reset();
        EXPECT_EQ(a.refs, 0);
        EXPECT_EQ(previous.refs, 0);
    }
    ComPtr<IMORBComparable> out;
    hostsimSetFailure("CApSelWrapper::getComparableItemsFromSelectionInfo");
    FakeSelection one;
    one.items = {&a};
    EXPECT_FALSE(GetSingleSelectedComparable(&one, out));
    hostsimClearFailures();
    EXPECT_EQ(a.refs, 0);
}

// An IZQFrame with fixed values.
class FixedFrame : public IZQFrame {
public:
    double values[16] = {};
    HRESULT answer = S_OK;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IZQFrame) return E_NOINTERFACE;
        *ppv = static_cast<IZQFrame*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetFrame(CARRAY* frame) override {
        std::copy(std::begin(values), std::end(values), *frame);
        return answer;
    }
};

TEST(IsValidFrameObject, FromTheObjectsSixteenValues) {
    FixedFrame frame;
    TransformToArray(QFTran3D(10, 20, 30, 0.3, -0.2, 1.1), frame.values);
    EXPECT_TRUE(IsValidFrameObject(&frame));
    frame.values[0] = 2;  // scaled: not a frame
    EXPECT_FALSE(IsValidFrameObject(&frame));
    TransformToArray(QFTran3D{}, frame.values);
    frame.answer = E_FAIL;
    EXPECT_FALSE(IsValidFrameObject(&frame));
    FakeSelection notAFrame;
    EXPECT_FALSE(IsValidFrameObject(&notAFrame));
}

class WeldCellScene : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("ZQ_SOURCE");
        const std::string path = std::string(source ? source : ".") + "\\scenes\\weld-cell.json";
        std::string error;
        ASSERT_TRUE(hostsimLoadScene(std::wstring(path.begin(), path.end()), error)) << error;
    }
};

TEST_F(WeldCellScene, LocationTransformationOfAnObject) {
    bool isLocation = false;
    EXPECT_TRUE(IsObjectLocationTransformation(ApiId("frame_table"), isLocation));
    EXPECT_TRUE(isLocation);
    bool untouched = true;
    hostsimSetFailure("apiObjGetAbsLoc");
    EXPECT_FALSE(IsObjectLocationTransformation(ApiId("frame_table"), untouched));
    hostsimClearFailures();
    EXPECT_TRUE(untouched);
}

TEST_F(WeldCellScene, WorkingFrameRotationKeepsTheTranslation) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(100, 200, 300, 0.4, -0.3, 1.2)));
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
    QFTran3D unchanged(5, 6, 7, 0.1, 0.2, 0.3);
    const QFTran3D before = unchanged;
    EXPECT_FALSE(ApplyWorkingFrameRotation(unchanged));
    hostsimClearFailures();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(unchanged(r, c), before(r, c));
}

}  // namespace
