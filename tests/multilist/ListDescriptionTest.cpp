// The list description objects, from the DLL's class factories and, for the moves that
// only library code can reach, from the collection class itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "multilist/CZQColumnParamsCollection.h"

using fw::ComPtr;
using ::testing::ElementsAre;

namespace {

// A column that records its releases by name and reports its own reference count.
class FakeColumn : public IZQColumnParams {
public:
    // The log is borrowed, not owned: it must outlive the column, because Release writes to it.
    FakeColumn(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    ULONG refs() const { return m_refs; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // These are the interfaces a column answers for; any other request leaves null in *ppv, as
        // COM requires on failure.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IZQColumnParams) {
            *ppv = static_cast<IZQColumnParams*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    // Logs before it counts down and never deletes the object. That lets a test keep the column on
    // the stack and still read refs() after a collection has let go of it.
    STDMETHODIMP_(ULONG) Release() override {
        m_log->push_back("release " + m_name);
        return --m_refs;
    }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetParams(BSTR, tColumnType) override { return E_NOTIMPL; }
    STDMETHODIMP GetParams(BSTR*, tColumnType*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTitle(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetType(tColumnType*) override { return E_NOTIMPL; }
    STDMETHODIMP setType(tColumnType) override { return E_NOTIMPL; }
    STDMETHODIMP SetBitmapTitle(int) override { return E_NOTIMPL; }
    STDMETHODIMP GetTitleType(tColumnType*) override { return E_NOTIMPL; }
    STDMETHODIMP GetBitmapTitle(int*) override { return E_NOTIMPL; }
    STDMETHODIMP SetWidth(long) override { return E_NOTIMPL; }
    STDMETHODIMP GetWidth(long*) override { return E_NOTIMPL; }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
    // Starts at 1 for the test's own reference, so refs() == 1 means that nobody else holds the
    // column.
    ULONG m_refs = 1;
};

// gtest builds a new fixture object for each test, so log starts empty every time, while s_module
// is loaded once and shared.
class Library : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CoInitialize(nullptr);
        s_module = LoadLibraryA(std::getenv("ZQ_DLL"));
    }

    // Asks DllGetClassObject for the factory, then the factory for the object, so no registration
    // is needed. Answers E_FAIL when the export is not found and otherwise passes on the HRESULT
    // of the step that failed. A non-null outer asks for aggregation.
    template <class I>
    HRESULT Create(REFCLSID clsid, REFIID iid, ComPtr<I>& out, IUnknown* outer = nullptr) {
        using GetClassObject = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);
        auto get = reinterpret_cast<GetClassObject>(GetProcAddress(s_module, "DllGetClassObject"));
        if (!get) return E_FAIL;
        ComPtr<IClassFactory> factory;
        HRESULT hr = get(clsid, IID_IClassFactory, factory.put_void());
        if (FAILED(hr)) return hr;
        return factory->CreateInstance(outer, iid, out.put_void());
    }

    ComPtr<IZQColumnParams> NewColumn() {
        ComPtr<IZQColumnParams> p;
        EXPECT_EQ(Create(CLSID_ZQColumnParams, IID_IZQColumnParams, p), S_OK);
        return p;
    }
    ComPtr<IZQColumnParamsCollection> NewCollection() {
        ComPtr<IZQColumnParamsCollection> c;
        EXPECT_EQ(Create(CLSID_ZQColumnParamsCollection, IID_IZQColumnParamsCollection, c), S_OK);
        return c;
    }
    static int Count(IZQColumnParamsCollection* c) {
        // The start value of -1 can't be mistaken for the count of an empty collection.
        int n = -1;
        c->get_Count(&n);
        return n;
    }

    std::vector<std::string> log;
    static HMODULE s_module;
};
HMODULE Library::s_module = nullptr;

TEST_F(Library, ColumnDefaultsAndTitleRules) {
    ASSERT_NE(s_module, nullptr);
    auto p = NewColumn();
    ASSERT_TRUE(p);
    // The variables start with values other than the expected ones, so a getter that writes
    // nothing fails its check. A title that was never set comes back as a null BSTR.
    BSTR title = reinterpret_cast<BSTR>(1);
    tColumnType type = BITMAP_COLUMN, titleType = STATIC_COLUMN;
    int bitmap = -7;
    long width = 0;
    ASSERT_EQ(p->GetParams(&title, &type), S_OK);
    EXPECT_EQ(title, nullptr);
    EXPECT_EQ(type, TEXT_COLUMN);
    EXPECT_EQ(p->GetTitleType(&titleType), S_OK);
    EXPECT_EQ(titleType, TEXT_COLUMN);
    EXPECT_EQ(p->GetBitmapTitle(&bitmap), S_OK);
    EXPECT_EQ(bitmap, 0);
    EXPECT_EQ(p->GetWidth(&width), S_OK);
    // A width of -1 is what a column reports until SetWidth is called.
    EXPECT_EQ(width, -1);

    // A bitmap title stays once set, whatever SetParams does later.
    EXPECT_EQ(p->SetBitmapTitle(5), S_OK);
    fw::Bstr name(L"Gun");
    EXPECT_EQ(p->SetParams(name.get(), COORDINATE_COLUMN), S_OK);
    EXPECT_EQ(p->GetTitleType(&titleType), S_OK);
    EXPECT_EQ(titleType, BITMAP_COLUMN);

    // The title is copied in and copied out.
    fw::Bstr out;
    ASSERT_EQ(p->GetTitle(out.receive()), S_OK);
    EXPECT_EQ(out.view(), L"Gun");
    // Different pointers prove the copy: the caller and the column each free a string of their
    // own.
    EXPECT_NE(out.get(), name.get());

    // GetWidth answers a null pointer with E_INVALIDARG, unlike the other getters checked here,
    // which answer E_POINTER.
    EXPECT_EQ(p->GetWidth(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetTitle(nullptr), E_POINTER);
    EXPECT_EQ(p->GetType(nullptr), E_POINTER);
    EXPECT_EQ(p->GetParams(nullptr, &type), E_POINTER);
}

TEST_F(Library, CollectionHoldsOneReferencePerEntryAndClearsFromTheBack) {
    // Declared outside the inner block so that the columns outlive the collection and their counts
    // can be read after it has gone.
    FakeColumn a("A", &log), b("B", &log), c("C", &log);
    {
        auto coll = NewCollection();
        ASSERT_TRUE(coll);
        ASSERT_EQ(coll->AddObj(&a), S_OK);
        ASSERT_EQ(coll->AddObj(&b), S_OK);
        ASSERT_EQ(coll->AddObj(&c), S_OK);
        ASSERT_EQ(coll->AddObj(&a), S_OK);
        // One reference of the test's own plus one for each of the two entries: the same column
        // may be added twice.
        EXPECT_EQ(a.refs(), 3u);
        // RemoveObj takes out the first of the two and one reference.
        ASSERT_EQ(coll->RemoveObj(&a), S_OK);
        EXPECT_EQ(a.refs(), 2u);
        ComPtr<IZQColumnParams> first;
        ASSERT_EQ(coll->GetObjAt(0, first.put()), S_OK);
        EXPECT_EQ(first.get(), &b);
        first.reset();
        ASSERT_EQ(coll->RemoveObjAt(2), S_OK);  // the second A
        // The list went from A B C A to B C A and then to B C. Adding A makes it B C A again, so
        // clearing from the back must log A, C, B; the earlier releases are wiped first to keep
        // them out of that sequence.
        log.clear();
        ASSERT_EQ(coll->AddObj(&a), S_OK);
        ASSERT_EQ(coll->Clear(), S_OK);
        EXPECT_THAT(log, ElementsAre("release A", "release C", "release B"));
        EXPECT_EQ(Count(coll.get()), 0);
        // Shows that a cleared collection can be filled again, and leaves one entry for the
        // destructor to release at the end of the block.
        ASSERT_EQ(coll->AddObj(&c), S_OK);
        log.clear();
    }
    // The last release of the collection empties it.
    EXPECT_THAT(log, ElementsAre("release C"));
    EXPECT_EQ(a.refs(), 1u);
    EXPECT_EQ(b.refs(), 1u);
    EXPECT_EQ(c.refs(), 1u);
}

TEST_F(Library, CollectionBadIndexAndAbsentItems) {
    FakeColumn a("A", &log);
    auto coll = NewCollection();
    ASSERT_TRUE(coll);
    ASSERT_EQ(coll->AddObj(&a), S_OK);
    ASSERT_EQ(coll->AddObj(nullptr), S_OK);
    EXPECT_EQ(Count(coll.get()), 2);

    // A bad index writes null before answering S_FALSE.
    for (int bad : {-1, 2}) {
        IZQColumnParams* out = reinterpret_cast<IZQColumnParams*>(1);
        EXPECT_EQ(coll->GetObjAt(bad, &out), S_FALSE) << bad;
        EXPECT_EQ(out, nullptr) << bad;
    }
    EXPECT_EQ(coll->GetObjAt(0, nullptr), E_POINTER);
    EXPECT_EQ(coll->get_Count(nullptr), E_POINTER);
    EXPECT_EQ(coll->RemoveObjAt(2), S_FALSE);
    EXPECT_EQ(Count(coll.get()), 2);

    FakeColumn absent("X", &log);
    EXPECT_EQ(coll->RemoveObj(&absent), E_FAIL);
    EXPECT_EQ(absent.refs(), 1u);
    // A null item takes out the null entry and still answers E_FAIL.
    EXPECT_EQ(coll->RemoveObj(nullptr), E_FAIL);
    EXPECT_EQ(Count(coll.get()), 1);
    // No null entry is left now, yet the answer is the same E_FAIL as before; only the count tells
    // whether something was removed.
    EXPECT_EQ(coll->RemoveObj(nullptr), E_FAIL);
    EXPECT_EQ(Count(coll.get()), 1);
    // Removing a null entry by index answers S_FALSE too.
    ASSERT_EQ(coll->AddObj(nullptr), S_OK);
    EXPECT_EQ(coll->RemoveObjAt(1), S_FALSE);
    EXPECT_EQ(Count(coll.get()), 1);
}

TEST_F(Library, SixtyFifthEntryKeepsTheOrder) {
    // The collection keeps raw addresses of the columns, so each one is allocated separately:
    // growing this vector moves the pointers, not the columns.
    std::vector<std::unique_ptr<FakeColumn>> items;
    auto coll = NewCollection();
    ASSERT_TRUE(coll);
    // One entry more than the first block of 64, so the last AddObj has to grow the storage and
    // carry the earlier entries over in order.
    for (int i = 0; i < 65; ++i) {
        items.push_back(std::make_unique<FakeColumn>(std::to_string(i), &log));
        ASSERT_EQ(coll->AddObj(items.back().get()), S_OK);
    }
    EXPECT_EQ(Count(coll.get()), 65);
    for (int i = 0; i < 65; ++i) {
        ComPtr<IZQColumnParams> p;
        ASSERT_EQ(coll->GetObjAt(i, p.put()), S_OK);
        EXPECT_EQ(p.get(), items[i].get()) << i;
    }
    coll.reset();
}

TEST_F(Library, MovesAndInsertsInsideTheLibrary) {
    using Collection = fw::Object<CZQColumnParamsCollection>;
    fw::ObjectPtr<CZQColumnParamsCollection> coll;
    ASSERT_EQ(fw::MakeObject<CZQColumnParamsCollection>(coll), S_OK);
    FakeColumn a("A", &log), b("B", &log), c("C", &log), d("D", &log);
    // Spells the current order as letters, read back through GetObjAt; a null or unknown entry
    // shows as '?'.
    auto order = [&] {
        std::string s;
        for (int i = 0; i < Count(coll.get()); ++i) {
            ComPtr<IZQColumnParams> p;
            coll->GetObjAt(i, p.put());
            s += p.get() == &a ? 'A' : p.get() == &b ? 'B' : p.get() == &c ? 'C' : p.get() == &d ? 'D' : '?';
        }
        return s;
    };
    coll->AddObj(&a);
    coll->AddObj(&b);
    coll->AddObj(&c);
    // The first argument is the entry that moves, the second the one it is placed next to. The
    // position counts after the moved entry is taken out: in CAB, moving C after B first leaves AB
    // and then gives ABC.
    EXPECT_EQ(coll->MoveBefore(&c, &a), S_OK);
    EXPECT_EQ(order(), "CAB");
    EXPECT_EQ(coll->MoveAfter(&c, &b), S_OK);
    EXPECT_EQ(order(), "ABC");
    EXPECT_EQ(coll->MoveAfter(&a, &c), S_OK);
    EXPECT_EQ(order(), "BCA");
    EXPECT_EQ(coll->MoveBefore(&b, &a), S_OK);
    EXPECT_EQ(order(), "CBA");
    // Relative to itself, even as the last entry: nothing moves.
    EXPECT_EQ(coll->MoveAfter(&a, &a), S_OK);
    EXPECT_EQ(coll->MoveBefore(&a, &a), S_OK);
    EXPECT_EQ(order(), "CBA");
    // D is not in the collection yet, so there is nothing to move. The single D in the next order
    // also shows that the failed move did not add it.
    EXPECT_EQ(coll->MoveAfter(&d, &a), S_FALSE);
    EXPECT_EQ(coll->InsertAfter(&d, &c), S_OK);
    EXPECT_EQ(order(), "CDBA");
    EXPECT_EQ(d.refs(), 2u);
    // Inserting, unlike moving, adds another entry even when the column is already present, so D
    // now stands at 1 and 3.
    EXPECT_EQ(coll->InsertBefore(&d, &a), S_OK);
    EXPECT_EQ(order(), "CDBDA");
    FakeColumn absent("X", &log);
    EXPECT_EQ(coll->InsertBefore(&d, &absent), S_FALSE);
    int index = 7;
    EXPECT_EQ(coll->IndexOf(&absent, &index), S_FALSE);
    EXPECT_EQ(index, -1);
    // Of the two entries for D, at 1 and 3, the first is reported.
    EXPECT_EQ(coll->IndexOf(&d, &index), S_OK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(coll->IndexOf(&d, nullptr), E_POINTER);
    // Capacity grows in steps of 64.
    EXPECT_EQ(coll->Capacity(), 64u);
    std::vector<std::unique_ptr<FakeColumn>> more;
    for (int i = 0; i < 60; ++i) {
        more.push_back(std::make_unique<FakeColumn>("m", &log));
        coll->AddObj(more.back().get());
    }
    // The five entries of CDBDA plus 60 new ones make 65, one too many for a capacity of 64, which
    // therefore becomes 128.
    EXPECT_EQ(Count(coll.get()), 65);
    EXPECT_EQ(coll->Capacity(), 128u);
    // Must come before the end of the test: coll is declared before the columns, so they would be
    // destroyed first and the collection would then release dead objects.
    coll.reset();
    EXPECT_EQ(d.refs(), 1u);
}

TEST_F(Library, DescriptionSetAndGet) {
    ComPtr<IZQMultiListDescription> desc;
    ASSERT_EQ(Create(CLSID_ZQMultiListDescription, IID_IZQMultiListDescription, desc), S_OK);
    // A new description holds a collection of its own and selection column 0.
    ComPtr<IZQColumnParamsCollection> held;
    long column = -5;
    ASSERT_EQ(desc->get(held.put(), &column), S_OK);
    EXPECT_TRUE(held);
    EXPECT_EQ(column, 0);

    auto mine = NewCollection();
    ASSERT_EQ(desc->Set(mine.get(), 2), S_OK);
    // The refused call must leave the description as it was: the get that follows still returns
    // mine and column 2, not 3.
    EXPECT_EQ(desc->Set(nullptr, 3), E_FAIL);
    ASSERT_EQ(desc->get(held.put(), &column), S_OK);
    // The same pointer comes back, so the description refers to the caller's collection and does
    // not copy it.
    EXPECT_EQ(held.get(), mine.get());
    EXPECT_EQ(column, 2);
    EXPECT_EQ(desc->get(nullptr, &column), E_POINTER);
}

TEST_F(Library, NoneOfTheThreeAggregates) {
    struct Outer : IUnknown {
        STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        STDMETHODIMP_(ULONG) AddRef() override { return 2; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
    } outer;
    for (const CLSID* clsid : {&CLSID_ZQColumnParams, &CLSID_ZQColumnParamsCollection, &CLSID_ZQMultiListDescription}) {
        ComPtr<IUnknown> inner;
        // COM allows aggregation only when IID_IUnknown is asked for, so that interface is
        // requested here and the outer object is the only reason left to refuse.
        EXPECT_EQ(Create(*clsid, IID_IUnknown, inner, &outer), CLASS_E_NOAGGREGATION);
        EXPECT_FALSE(inner);
    }
}

}  // namespace
