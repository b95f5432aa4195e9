#pragma once
// Frame objects made through the registry and the DLL's class factories, read on the
// simulated host's weld cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "../host/HostTestScene.h"

namespace zqtest {

using Matrix = std::array<double, 16>;

// What a failing call must leave in an out array.
constexpr double kUntouched = 42.0;

// Element (r, c) at 4 r + c.
inline Matrix ToMatrix(const QFTran3D& t) {
    Matrix m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[4 * r + c] = t(r, c);
    return m;
}

inline Matrix Untouched() {
    Matrix m;
    m.fill(kUntouched);
    return m;
}

inline auto EqualsMatrix(const QFTran3D& t) { return ::testing::Pointwise(::testing::DoubleNear(1e-9), ToMatrix(t)); }

struct FrameRead {
    HRESULT hr = E_UNEXPECTED;
    Matrix values = Untouched();
};

// One GetFrame (or GetLocator) into an array that starts out as kUntouched.
template <class Get>
FrameRead ReadArray(Get&& get) {
    FrameRead read;
    CARRAY values;
    std::copy(read.values.begin(), read.values.end(), values);
    read.hr = get(&values);
    std::copy(values, values + 16, read.values.begin());
    return read;
}

inline FrameRead FrameOf(IUnknown* object) {
    auto frame = fw::ComPtr<IUnknown>(object).try_query<IZQFrame>();
    EXPECT_TRUE(frame) << "no IZQFrame";
    if (!frame) return {};
    return ReadArray([&](CARRAY* out) { return frame->GetFrame(out); });
}

// The simulated host's reference of an object; `id` "" gives a reference that names none.
inline fw::ComPtr<ITApiObj> Reference(const char* id) {
    fw::ComPtr<ITApiObj> reference;
    if (*id == '\0') {
        EXPECT_EQ(::CoCreateInstance(CLSID_TApiObj, nullptr, CLSCTX_INPROC_SERVER, IID_ITApiObj, reference.put_void()),
                  S_OK);
        return reference;
    }
    ITApiObj* raw = nullptr;
    EXPECT_TRUE(ApiId2ITApiObj(ApiId(id), raw)) << id;
    return fw::ComPtr<ITApiObj>::attach(raw);
}

// The id a reference carries ("" for none); "(null)" for no reference at all.
inline std::string IdOf(ITApiObj* reference) {
    if (!reference) return "(null)";
    ApiId id;
    return ITApiObj2ApiId(reference, id) ? id.id() : "(unreadable)";
}

inline QFTran3D LocationOf(const char* id) {
    QFTran3D location;
    EXPECT_TRUE(apiObjGetAbsLoc(ApiId(id), location)) << id;
    return location;
}

// One scene per test, COM for the process.
class FrameTest : public WeldCell {
protected:
    static void SetUpTestSuite() { ::CoInitialize(nullptr); }

    template <class I = IUnknown>
    fw::ComPtr<I> Make(REFCLSID clsid) {
        fw::ComPtr<I> object;
        EXPECT_EQ(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(I), object.put_void()), S_OK);
        return object;
    }

    // The weld cell with one text of it replaced (an object moved, say).
    void LoadEditedWeldCell(const std::string& from, const std::string& to) {
        const std::wstring wide = WeldCellPath();
        std::ifstream in(std::string(wide.begin(), wide.end()), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        const auto at = json.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        json.replace(at, from.size(), to);
        std::string error;
        ASSERT_TRUE(hostsimLoadSceneText(json, "weld-cell-edited.json", error)) << error;
    }
};

}  // namespace zqtest
