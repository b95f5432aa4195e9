/*
 * Tests how a control's extent is saved to and restored from streams and storages. The record is
 * twelve bytes: version, width and height, four bytes each, low byte first. Two helpers turn byte
 * vectors into streams and back, so the tests can state the exact contents, and the fixture gives
 * each test a new control with its stream interface.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <vector>

#include "framework/ComObject.h"
#include "framework/ExtentPersistence.h"
#include "framework/GuidLiteral.h"

namespace {

constexpr CLSID kControlClsid = fw::Guid("{6B1C2D47-1A2B-4C3D-8E9F-0A1B2C3D4E5F}");

class CControl : public fw::ObjectRoot, public fw::ExtentPersistence {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IPersistStreamInit, IPersist>, fw::Iface<IPersistStorage>>;
    // The tests set or load other sizes than this one, so a load that did nothing would be
    // noticed.
    CControl() : fw::ExtentPersistence(kControlClsid, SIZEL{2000, 500}) {}
};

fw::ComPtr<IStream> StreamOf(const std::vector<BYTE>& bytes) {
    fw::ComPtr<IStream> s;
    // TRUE makes the stream free its memory with its last reference, so callers only have to drop
    // the pointer.
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.put()), S_OK);
    ULONG written = 0;
    if (!bytes.empty()) s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    LARGE_INTEGER zero{};
    // Writing leaves the position at the end; without the rewind a reader would find no data.
    s->Seek(zero, STREAM_SEEK_SET, nullptr);
    return s;
}

// Takes the size from the stream's statistics and reads from the start, wherever the position was.
// The stream is left positioned at its end.
std::vector<BYTE> BytesOf(IStream* s) {
    STATSTG st{};
    s->Stat(&st, STATFLAG_NONAME);
    std::vector<BYTE> out(static_cast<size_t>(st.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    s->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (!out.empty()) s->Read(out.data(), static_cast<ULONG>(out.size()), &read);
    return out;
}

struct Persistence : ::testing::Test {
    fw::ObjectPtr<CControl> control;
    fw::ComPtr<IPersistStreamInit> persist;
    void SetUp() override {
        ASSERT_EQ(fw::MakeObject<CControl>(control), S_OK);
        ASSERT_EQ(control.query(persist), S_OK);
    }
};

TEST_F(Persistence, SaveWritesVersionWidthHeight) {
    // Four different bytes make the byte order visible: 0x01020304 is saved as 04 03 02 01, and
    // 609, which is 0x0261, as 61 02 00 00.
    control->SetExtent(SIZEL{0x01020304, 609});
    EXPECT_EQ(persist->IsDirty(), S_OK);
    fw::ComPtr<IStream> s = StreamOf({});
    ASSERT_EQ(persist->Save(s.get(), TRUE), S_OK);
    EXPECT_EQ(BytesOf(s.get()),
              (std::vector<BYTE>{0x00, 0x0E, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01, 0x61, 0x02, 0x00, 0x00}));
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    ULARGE_INTEGER size{};
    EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, 12u);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, kControlClsid));
}

TEST_F(Persistence, LoadAcceptsOlderVersionsAndRefusesBadStreams) {
    // An older stream loads: version 0x0710, 3466 x 609.
    ASSERT_EQ(persist->Load(StreamOf({0x10, 0x07, 0, 0, 0x8A, 0x0D, 0, 0, 0x61, 0x02, 0, 0}).get()), S_OK);
    EXPECT_EQ(control->Extent().cx, 3466);
    EXPECT_EQ(control->Extent().cy, 609);

    const std::vector<BYTE> refused[] = {
        {0x01, 0x0E, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},  // version above 0x0E00
        {},                                          // empty
        {0x00, 0x0E},                                // shorter than the version word
        {0x00, 0x0E, 0, 0},                          // version only
        {0x00, 0x0E, 0, 0, 1, 0, 0, 0, 1, 0, 0},     // one byte short
    };
    for (const auto& bytes : refused) {
        EXPECT_EQ(persist->Load(StreamOf(bytes).get()), E_FAIL) << bytes.size() << " bytes";
        // A refused stream must leave the extent of the last good load whole. The last case holds
        // a complete width of 1 but a cut-off height, so nothing may be applied before everything
        // is read.
        EXPECT_EQ(control->Extent().cx, 3466);
        EXPECT_EQ(control->Extent().cy, 609);
    }
}

TEST_F(Persistence, StorageRoundTripThroughContents) {
    fw::ComPtr<IStorage> storage;
    // Without a name the storage gets a temporary file, which is deleted on the final release.
    ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0,
                               storage.put()),
              S_OK);
    fw::ComPtr<IPersistStorage> ps;
    ASSERT_EQ(control.query(ps), S_OK);
    control->SetExtent(SIZEL{1234, 567});
    ASSERT_EQ(ps->Save(storage.get(), TRUE), S_OK);

    fw::ComPtr<IStream> contents;
    ASSERT_EQ(storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.put()), S_OK);
    EXPECT_EQ(BytesOf(contents.get()).size(), 12u);
    // The stream was opened for exclusive use, so it is closed before the load reads the storage.
    contents.reset();

    fw::ObjectPtr<CControl> other;
    ASSERT_EQ(fw::MakeObject<CControl>(other), S_OK);
    fw::ComPtr<IPersistStorage> ps2;
    ASSERT_EQ(other.query(ps2), S_OK);
    ASSERT_EQ(ps2->Load(storage.get()), S_OK);
    EXPECT_EQ(other->Extent().cx, 1234);
    EXPECT_EQ(other->Extent().cy, 567);

    // IPersist is a base of both persistence interfaces; the table answers it through the
    // IPersistStreamInit row.
    fw::ComPtr<IPersist> plain;
    EXPECT_EQ(other.query(plain), S_OK);
}

}  // namespace
