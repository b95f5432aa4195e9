/*
 * Checks the ownership rules of the wrappers around COM pointers, handles, BSTRs and VARIANTs, and
 * the helpers that carry failures as HRESULTs. Two local doubles make ownership countable: one is
 * a COM object that counts its references and looks back at its owner during Release, the other a
 * traits struct that counts closes in a static. The tests hand a resource to a wrapper, copy, move
 * or detach it, then compare the counts and look at the emptied source.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Hresult.h"
#include "framework/UniqueAny.h"
#include "framework/Variant.h"

namespace {

// Counts its references and records what its owner held when it was released.
struct CountingUnknown : IUnknown {
    // The first reference stands for the stack object itself. Release never deletes, so the counts
    // can still be read after the last reference has gone.
    LONG refs = 1;
    int releases = 0;
    fw::ComPtr<IUnknown>* watched = nullptr;
    // A non-null start value, so that a null found later proves Release looked at the pointer and
    // found it already cleared.
    IUnknown* seenInRelease = reinterpret_cast<IUnknown*>(1);
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (riid != IID_IUnknown) return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override {
        ++releases;
        if (watched) seenInRelease = watched->get();
        return --refs;
    }
};

TEST(ComPtr, PutReleasesWhatItHeldAndResetNullsFirst) {
    CountingUnknown a, b;
    fw::ComPtr<IUnknown> p(&a);
    EXPECT_EQ(a.refs, 2);
    IUnknown** slot = p.put();
    // put() gave back the wrapper's own reference, 2 to 1, before exposing the empty slot.
    EXPECT_EQ(a.refs, 1);
    EXPECT_EQ(*slot, nullptr);
    *slot = &b;  // an out parameter hands over its reference
    b.watched = &p;
    p.reset();
    EXPECT_EQ(b.releases, 1);
    EXPECT_EQ(b.seenInRelease, nullptr) << "Release ran while the pointer still held the object";
    // The slot took b's initial reference without an AddRef, so the one Release brings it to 0.
    EXPECT_EQ(b.refs, 0);
}

TEST(ComPtr, CopyMoveAndCopyToCountReferences) {
    CountingUnknown a;
    {
        fw::ComPtr<IUnknown> p(&a);
        fw::ComPtr<IUnknown> q = p;
        fw::ComPtr<IUnknown> r = std::move(q);
        EXPECT_EQ(q.get(), nullptr);
        // One for the object itself, one each for p and r; the move passed q's reference on
        // uncounted.
        EXPECT_EQ(a.refs, 3);
        IUnknown* out = nullptr;
        EXPECT_EQ(r.copy_to(&out), S_OK);
        EXPECT_EQ(a.refs, 4);
        out->Release();
        EXPECT_EQ(r.copy_to(static_cast<IUnknown**>(nullptr)), E_POINTER);
    }
    EXPECT_EQ(a.refs, 1);
}

struct CountingTraits {
    using type = int;
    // Shared by all users of these traits, so a test sets it to 0 before counting.
    static inline int closed = 0;
    static int invalid() noexcept { return -1; }
    static void close(int) noexcept { ++closed; }
};

TEST(UniqueAny, PutClosesWhatItHeld) {
    CountingTraits::closed = 0;
    fw::UniqueAny<CountingTraits> h(5);
    *h.put() = 6;
    // The one close is for 5; the 6 written through the pointer is still held.
    EXPECT_EQ(CountingTraits::closed, 1);
    EXPECT_EQ(h.release(), 6);
    EXPECT_FALSE(h.valid());
    fw::UniqueHkey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.put()), ERROR_SUCCESS);
    EXPECT_TRUE(key);
}

TEST(Bstr, NarrowTextUsesTheAnsiCodePage) {
    ASSERT_EQ(GetACP(), 936u) << "the tests run under zh_CN";
    const char gbk[] = "\xD6\xD0\xCE\xC4 A";  // "中文 A" in code page 936
    fw::Bstr b = fw::Bstr::FromNarrow(gbk);
    EXPECT_EQ(b.view(), std::wstring_view(L"\u4E2D\u6587 A"));
    EXPECT_EQ(b.ToNarrow(), gbk);
    BSTR out = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(fw::NarrowToBstrOut(gbk, &out), S_OK);
    // Turning the text back proves that the junk value 1 in out was replaced by a real BSTR.
    EXPECT_EQ(fw::NarrowFromBstr(out), gbk);
    SysFreeString(out);
    EXPECT_EQ(fw::NarrowToBstrOut("x", nullptr), E_POINTER);
    EXPECT_EQ(fw::NarrowFromBstr(nullptr), "");
}

TEST(Bstr, ReceiveReleaseAndDetach) {
    fw::Bstr b;
    *b.receive() = SysAllocString(L"abc");
    EXPECT_EQ(b.length(), 3u);
    BSTR out = nullptr;
    EXPECT_EQ(b.DetachTo(&out), S_OK);
    EXPECT_EQ(b.get(), nullptr);
    // Attach takes over the string that DetachTo gave up, so no SysFreeString follows here.
    fw::Bstr back = fw::Bstr::Attach(out);
    EXPECT_EQ(back.view(), L"abc");
    fw::Bstr moved = std::move(back);
    EXPECT_EQ(back.get(), nullptr);
    EXPECT_EQ(moved.view(), L"abc");
}

TEST(Variant, TypedConstructorsAndOwnership) {
    CountingUnknown u;
    {
        fw::Variant v(static_cast<IUnknown*>(&u));
        EXPECT_EQ(v.type(), VT_UNKNOWN);
        EXPECT_EQ(u.refs, 2);
        fw::Variant w = std::move(v);
        EXPECT_EQ(v.type(), VT_EMPTY);
        EXPECT_EQ(u.refs, 2);
    }
    EXPECT_EQ(u.refs, 1);
    EXPECT_EQ(fw::Variant(7).type(), VT_I4);
    EXPECT_EQ(fw::Variant(7u).type(), VT_UINT);
    // VARIANT_TRUE is -1, so a bool stored as plain 1 would fail.
    EXPECT_EQ(fw::Variant(true).get().boolVal, VARIANT_TRUE);
    EXPECT_EQ(fw::Variant(2.5).type(), VT_R8);
    fw::Variant s = fw::Variant::FromNarrow("\xD6\xD0");
    ASSERT_EQ(s.type(), VT_BSTR);
    EXPECT_EQ(std::wstring(s.get().bstrVal), L"\u4E2D");
    fw::Variant converted;
    EXPECT_EQ(fw::Variant(42).ChangeTypeTo(VT_BSTR, converted), S_OK);
    EXPECT_EQ(std::wstring(converted.get().bstrVal), L"42");
}

// The HRESULT helpers refuse other types at compile time.
static_assert(fw::Hresult<HRESULT>);
// HRESULT is a long, BOOL an int and DWORD an unsigned long, so the types can be told apart.
static_assert(!fw::Hresult<BOOL>);
static_assert(!fw::Hresult<bool>);
static_assert(!fw::Hresult<DWORD>);

HRESULT FailsThenMore(int& reached) {
    // The macro returns the failing code from this function, so reached keeps its 0.
    FW_RETURN_IF_FAILED(E_ACCESSDENIED);
    reached = 1;
    return S_OK;
}

TEST(Hresult, GuardsAndEarlyReturns) {
    int reached = 0;
    EXPECT_EQ(FailsThenMore(reached), E_ACCESSDENIED);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(fw::Guarded([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(fw::Guarded([]() -> HRESULT { throw 1; }), E_UNEXPECTED);
    EXPECT_EQ(fw::Guarded([]() -> HRESULT { return S_FALSE; }), S_FALSE);
}

}  // namespace
