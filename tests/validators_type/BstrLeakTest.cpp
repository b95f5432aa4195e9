// Texts a validator writes and then replaces within one call are freed: counted through an
// IMallocSpy, since BSTRs come from the task allocator.
#include "support/StaticObject.h"
#include "support/ValidatorKit.h"

namespace zqtest {
namespace {

// Counts task-allocator blocks that are allocated and not yet freed.
class CountingSpy : public StaticObject<IMallocSpy> {
public:
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T size) override { return size; }
    STDMETHODIMP_(void*) PostAlloc(void* actual) override {
        if (actual) ++live;
        return actual;
    }
    STDMETHODIMP_(void*) PreFree(void* request, BOOL spyed) override {
        if (request && spyed) --live;
        return request;
    }
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override {
        *newRequest = request;
        return size;
    }
    STDMETHODIMP_(void*) PostRealloc(void* actual, BOOL) override { return actual; }
    STDMETHODIMP_(void*) PreGetSize(void* request, BOOL) override { return request; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T size, BOOL) override { return size; }
    STDMETHODIMP_(void*) PreDidAlloc(void* request, BOOL) override { return request; }
    STDMETHODIMP_(int) PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}
    long live = 0;
};

// One spy for the process: COM keeps it until every block it saw is freed.
CountingSpy& Spy() {
    static CountingSpy spy;
    spy.live = 0;
    return spy;
}

using SetOaNoCacheFn = void(WINAPI*)();

class ReplacedTexts : public ValidatorTest {
protected:
    void SetUp() override {
        ValidatorTest::SetUp();
        // Freed BSTRs must reach the allocator at once, not a cache.
        auto noCache =
            reinterpret_cast<SetOaNoCacheFn>(::GetProcAddress(::GetModuleHandleA("oleaut32.dll"), "SetOaNoCache"));
        ASSERT_NE(noCache, nullptr);
        noCache();
    }
    // Blocks a call leaves allocated, the error text it hands out not counted.
    template <class Call>
    long Leaked(Call&& call) {
        CountingSpy& spy = Spy();
        EXPECT_EQ(::CoRegisterMallocSpy(&spy), S_OK);
        Verdict v = Judge(call);
        EXPECT_EQ(::CoRevokeMallocSpy(), S_OK);
        last = v;
        return spy.live;
    }
    Verdict last;
};

TEST_F(ReplacedTexts, AllocatorCountsBstrs) {
    CountingSpy& spy = Spy();
    ASSERT_EQ(::CoRegisterMallocSpy(&spy), S_OK);
    BSTR b = ::SysAllocString(L"counted");
    const long afterAlloc = spy.live;
    ::SysFreeString(b);
    const long afterFree = spy.live;
    ASSERT_EQ(::CoRevokeMallocSpy(), S_OK);
    EXPECT_EQ(afterAlloc, 1);
    EXPECT_EQ(afterFree, 0);
}

TEST_F(ReplacedTexts, NoTextIsLostWhenAnotherReplacesIt) {
    // The inner validator refuses with its own text; the validator's own check then replaces it.
    auto simulated = Make<IZQObjectTypeValidator>(CLSID_ZQSimulatedObjectForNewOperationValidator);
    ASSERT_EQ(Call(&IZQObjectTypeValidator::AddType, simulated.get(), L"Robot"), S_OK);
    ComPtr<IZQOperationRelationValidator> relation = simulated.try_query<IZQOperationRelationValidator>();
    ASSERT_EQ(relation->SetOperation(Ref("op_weld").get()), S_OK);
    auto check = simulated.try_query<IZQTypeValidator>();
    auto gunPrototype = Ref("proto_gun");
    EXPECT_EQ(Leaked([&](long* valid, BSTR* text) { return check->ValidateObject(gunPrototype.get(), valid, text); }),
              0);
    ExpectVerdict(last, 0, L"原型指派无效。", "simulated object");

    auto target = Make<IZQNewOpTarValidator>(CLSID_ZQNewOpTarValidator);
    ASSERT_EQ(target->initialize(71), S_OK);
    auto robot = Ref("robot_1");
    EXPECT_EQ(Leaked([&](long* valid, BSTR* text) { return target->ValidateObject(robot.get(), valid, text); }), 0);
    ExpectVerdict(last, 0, L"目标无效", "target object");
    // An accepted name first gets an empty text, which the refusal of its object replaces.
    fw::Bstr weld(L"WeldSequence");
    ASSERT_EQ(target->SetObject(Ref("proto_gun").get()), S_OK);
    EXPECT_EQ(Leaked([&](long* valid, BSTR* text) { return target->ValidateName(weld.get(), valid, text); }), 0);
    ExpectVerdict(last, 0, L"原型指派无效。", "target name");
}

}  // namespace
}  // namespace zqtest
