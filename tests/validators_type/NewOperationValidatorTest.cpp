// The new-operation-target and simulated-object validators on the simulated host.
#include "support/StaticObject.h"
#include "support/ValidatorKit.h"

namespace zqtest {
namespace {

constexpr long kWeldLocationOperation = 71;
constexpr long kCompoundOperation = 67;

// The simulated-object validator is one COM object seen through three interfaces: Simulated()
// returns the configuring one, and Relation() and Check() query that same object for the others. A
// setting made through one therefore shows in verdicts asked through another.
class NewOperationValidators : public ValidatorTest {
protected:
    static ComPtr<IZQNewOpTarValidator> Target() { return Make<IZQNewOpTarValidator>(CLSID_ZQNewOpTarValidator); }
    static std::wstring RootName(IZQNewOpTarValidator* v) {
        fw::Bstr name;
        EXPECT_EQ(v->GetOperationRootName(name.receive()), S_OK);
        return std::wstring(name.view());
    }
    static ComPtr<IZQObjectTypeValidator> Simulated() {
        return Make<IZQObjectTypeValidator>(CLSID_ZQSimulatedObjectForNewOperationValidator);
    }
    static ComPtr<IZQOperationRelationValidator> Relation(IUnknown* v) {
        ComPtr<IZQOperationRelationValidator> r;
        EXPECT_EQ(v->QueryInterface(IID_IZQOperationRelationValidator, r.put_void()), S_OK);
        return r;
    }
    static ComPtr<IZQTypeValidator> Check(IUnknown* v) {
        ComPtr<IZQTypeValidator> c;
        EXPECT_EQ(v->QueryInterface(IID_IZQTypeValidator, c.put_void()), S_OK);
        return c;
    }
};

TEST_F(NewOperationValidators, TargetBeforeInitializeRefusesWithoutAskingTheHost) {
    auto v = Target();
    // Creating the validator already calls the host, so the log is emptied afterwards. Both call
    // counts in this test start from here.
    hostsimClearCallLog();
    ExpectVerdict(ObjectVerdict(v.get(), Ref("op_weld").get()), 0, L"目标无效", "compound operation");
    ExpectVerdict(NameVerdict(v.get(), L"WeldSequence"), 0, L"目标无效", "its name");
    EXPECT_EQ(hostsimCallCount("apiTbmOperationCanCreateChildOperationOfType"), 0);
    // The root name is still empty: an empty name is judged as a name, never as the root.
    ExpectVerdict(NameVerdict(v.get(), L""), 0, L"对象名称为空", "empty name");
    EXPECT_EQ(hostsimCallCount("apiTbmGlobalGetOperationsRoot"), 0);
    EXPECT_EQ(CreateObject(v.get(), L"").hr, E_FAIL);
    v->SetOperationRootName(nullptr);
    ExpectVerdict(NameVerdict(v.get(), L""), 0, L"对象名称为空", "empty name, emptied root name");
}

TEST_F(NewOperationValidators, TargetsOfANewWeldLocation) {
    auto v = Target();
    ASSERT_EQ(v->initialize(kWeldLocationOperation), S_OK);
    EXPECT_EQ(RootName(v.get()), L"Operations");
    ExpectVerdict(NameVerdict(v.get(), L"WeldSequence"), 1, L"", "compound operation that takes weld locations");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("op_weld").get()), 1, {}, "its object");
    ExpectVerdict(NameVerdict(v.get(), L"Operations"), 0, L"目标无效", "the root takes only compound operations");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("robot_1").get()), 0, L"目标无效", "not an operation");
    // R1 fails one step earlier than robot_1 above: the inner type filter turns the name down
    // before the target check runs, and with no invalid-string text set the text is empty.
    // TargetTypesTheHostCannotName shows the same name getting past that filter.
    ExpectVerdict(NameVerdict(v.get(), L"R1"), 0, L"", "the inner types refuse the name first");
    Created made = CreateObject(v.get(), L"WeldSequence");
    EXPECT_EQ(made.hr, S_OK);
    EXPECT_EQ(made.id, "op_weld");
    EXPECT_EQ(CreateObject(v.get(), L"Operations").hr, E_FAIL);
    EXPECT_EQ(CreateObject(v.get(), L"R1").hr, E_FAIL);

    // A failed host answer counts as a refusal: op_weld, accepted above with the same
    // configuration, now gets the target text.
    hostsimSetFailure("apiTbmOperationCanCreateChildOperationOfType");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("op_weld").get()), 0, L"目标无效", "host cannot tell");
}

TEST_F(NewOperationValidators, TargetTypesTheHostCannotName) {
    // The inner validator then filters no type, and the target check alone refuses.
    hostsimSetFailure("apiGlobalGetTypeAsTransientString");
    // The type names are read while the validator is being created, so the failure has to be set
    // before Target() and may be cleared before initialize. The inner filter stays empty for the
    // calls that follow.
    auto v = Target();
    hostsimClearFailures();
    ASSERT_EQ(v->initialize(kWeldLocationOperation), S_OK);
    ExpectVerdict(NameVerdict(v.get(), L"R1"), 0, L"目标无效", "robot");
    ExpectVerdict(NameVerdict(v.get(), L"WeldSequence"), 1, L"", "compound operation");
}

TEST_F(NewOperationValidators, TheOperationsRootByItsName) {
    auto v = Target();
    ASSERT_EQ(v->initialize(kCompoundOperation), S_OK);
    ExpectVerdict(NameVerdict(v.get(), L"Operations"), 1, {}, "root name");
    // The root name is matched with its letter case. "operations" goes through the ordinary object
    // lookup, finds nothing and gets the no-object text, which ends in a space.
    ExpectVerdict(NameVerdict(v.get(), L"operations"), 0, L"对象无效：operations ", "other letter case: a plain name");
    Created root = CreateObject(v.get(), L"Operations");
    EXPECT_EQ(root.hr, S_OK);
    EXPECT_EQ(root.id, "ops");
    EXPECT_EQ(CreateName(v.get(), Ref("ops").get()).name, L"Operations");
    EXPECT_EQ(CreateName(v.get(), Ref("op_weld").get()).name, L"WeldSequence");

    fw::Bstr own(L"根 %s");
    ASSERT_EQ(v->SetOperationRootName(own.get()), S_OK);
    EXPECT_EQ(CreateName(v.get(), Ref("ops").get()).name, L"根 %s");
    ExpectVerdict(NameVerdict(v.get(), L"根 %s"), 1, {}, "own root name");
    EXPECT_EQ(CreateObject(v.get(), L"根 %s").id, "ops");
    EXPECT_EQ(v->GetOperationRootName(nullptr), E_POINTER);

    // Reaching the root takes two host steps, getting the root and turning its id into an object.
    // If either fails, the name accepted just above is refused. Clearing after each pass makes the
    // next one test its own step alone.
    for (const char* op : {"apiTbmGlobalGetOperationsRoot", "ApiId2ITApiObj"}) {
        hostsimSetFailure(op);
        EXPECT_EQ(NameVerdict(v.get(), L"根 %s").valid, 0) << op;
        EXPECT_EQ(CreateObject(v.get(), L"根 %s").hr, E_FAIL) << op;
        hostsimClearFailures();
    }
    hostsimSetFailure("CSlwConvertor::convertItem");
    EXPECT_EQ(CreateObject(v.get(), L"根 %s").hr, E_FAIL);
}

TEST_F(NewOperationValidators, RootNameDefault) {
    auto v = Target();
    hostsimSetFailure("apiWmObjGetDisplayName");
    ASSERT_EQ(v->initialize(kCompoundOperation), S_OK);
    EXPECT_EQ(RootName(v.get()), L"操作根目录");
    hostsimClearFailures();
    LoadTypeCell();  // its operations root has no display name
    ASSERT_EQ(v->initialize(kCompoundOperation), S_OK);
    EXPECT_EQ(RootName(v.get()), L"操作根目录");
    ExpectVerdict(NameVerdict(v.get(), L"操作根目录"), 1, {}, "the default name types the root");
}

TEST_F(NewOperationValidators, TargetThatMustTakeTheSimulatedPrototype) {
    auto v = Target();
    ASSERT_EQ(v->initialize(kWeldLocationOperation), S_OK);
    // The host says op_weld cannot take proto_gun but can take proto_bracket. As op_weld accepts
    // weld locations either way, the verdicts in this test differ through the simulated object
    // alone.
    ASSERT_EQ(v->SetObject(Ref("proto_gun").get()), S_OK);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("op_weld").get()), 0, L"原型指派无效。", "cannot take it");
    ExpectVerdict(NameVerdict(v.get(), L"WeldSequence"), 0, L"原型指派无效。", "its name");
    // This is the baseline for the same check after the creation: no host object is alive yet, so
    // one found later must come from the refused call.
    ASSERT_EQ(HostCanUnloadNow(), S_OK);
    Created refused = CreateObject(v.get(), L"WeldSequence");
    EXPECT_EQ(refused.hr, E_FAIL);
    EXPECT_FALSE(refused.outTouched);
    EXPECT_EQ(HostCanUnloadNow(), S_OK) << "the refused object's reference was kept";

    ASSERT_EQ(v->SetObject(Ref("proto_bracket").get()), S_OK);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("op_weld").get()), 1, {}, "takes it");
    // Not a prototype: no simulated assignment asked.
    ASSERT_EQ(v->SetObject(Ref("robot_1").get()), S_OK);
    hostsimClearCallLog();
    ExpectVerdict(ObjectVerdict(v.get(), Ref("op_weld").get()), 1, {}, "not a prototype");
    EXPECT_EQ(hostsimCallCount("apiTbmCompoundOperationCanCreateChildOperationWithSimulatedPrototypeAssignment"), 0);
    // A comparable that names nothing clears the object.
    ASSERT_EQ(v->SetObject(Ref("proto_gun").get()), S_OK);
    // proto_gun is set first because op_weld refuses it: a verdict of 1 then proves that the null
    // removed it.
    ASSERT_EQ(v->SetObject(nullptr), S_OK);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("op_weld").get()), 1, {}, "object cleared");
}

TEST_F(NewOperationValidators, AcceptedNameWithoutItsObjectIsRefusedWithSOk) {
    LoadTypeCell();
    // "Dup" is a part by private name, while a compound operation shows the same name.
    auto v = Target();
    ASSERT_EQ(v->initialize(kCompoundOperation), S_OK);
    // Two objects answer to this name. The compound operation gets "Dup" through the type filter,
    // but the object made from the name is the part, which the target check refuses.
    ExpectVerdict(NameVerdict(v.get(), L"Dup"), 0, L"目标无效", "target");
    auto simulated = Simulated();
    ASSERT_EQ(Call(&IZQObjectTypeValidator::AddType, simulated.get(), L"Robot"), S_OK);
    // The robot shown as "Twin" satisfies the Robot filter, but the object made from the name is
    // the part. The text is therefore the one for a refused object, not one for a refused name.
    ExpectVerdict(NameVerdict(Check(simulated.get()).get(), L"Twin"), 0, L"对象类型无效", "simulated");
}

TEST_F(NewOperationValidators, SimulatedBeforeAnyConfiguration) {
    auto config = Simulated();
    auto v = Check(config.get());
    auto relation = Relation(config.get());
    // These three calls need the inner validator, which does not exist until AddType makes it. The
    // call itself fails, which is not the same as a successful call with verdict 0.
    EXPECT_EQ(NameVerdict(v.get(), L"R1").hr, E_FAIL);
    EXPECT_EQ(CreateObject(v.get(), L"R1").hr, E_FAIL);
    EXPECT_EQ(CreateName(v.get(), Ref("robot_1").get()).hr, E_FAIL);
    fw::Bstr text(L"x");
    EXPECT_EQ(relation->SetErrorInvalidRelation(text.get()), E_FAIL);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_gun").get()), 1, {}, "no operation: prototypes pass");
    ASSERT_EQ(relation->SetOperation(TaskRef("op_weld").get()), S_OK);  // task comparables set it too
    ExpectVerdict(ObjectVerdict(v.get(), Ref("robot_1").get()), 1, {}, "not a prototype");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_gun").get()), 0, L"原型指派无效。", "cannot take it");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_bracket").get()), 1, {}, "takes it");
    ASSERT_EQ(relation->SetOperation(nullptr), S_OK);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_gun").get()), 1, {}, "operation cleared");
}

TEST_F(NewOperationValidators, SimulatedDelegatesToItsInnerValidator) {
    auto config = Simulated();
    auto v = Check(config.get());
    ASSERT_EQ(Call(&IZQObjectTypeValidator::AddType, config.get(), L"PartPrototype"), S_OK);
    ASSERT_EQ(Call(&IZQObjectTypeValidator::AddType, config.get(), L"ResourcePrototype"), S_OK);
    EXPECT_EQ(Call(&IZQObjectTypeValidator::AddType, config.get(), L"NoSuchType"), E_FAIL);
    ASSERT_EQ(Call(&IZQObjectTypeValidator::SetErrorInvalidString, config.get(), L"坏：%s"), S_OK);
    ASSERT_EQ(Relation(config.get())->SetOperation(Ref("op_weld").get()), S_OK);

    ExpectVerdict(NameVerdict(v.get(), L"BracketProto"), 1, {}, "simulated prototype");
    // The inner validator goes first, then the operation check. ServoGunProto has an accepted type
    // and fails at the second step with the relation text; R1 fails at the first, and its name
    // replaces %s in the inner text.
    ExpectVerdict(NameVerdict(v.get(), L"ServoGunProto"), 0, L"原型指派无效。", "inner accepts, own check refuses");
    ExpectVerdict(NameVerdict(v.get(), L"R1"), 0, L"坏：R1", "inner refuses");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_gun").get()), 0, L"原型指派无效。", "object refused by own check");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("robot_1").get()), 0, L"对象类型无效", "object refused by the inner");
    EXPECT_EQ(CreateObject(v.get(), L"BracketProto").id, "proto_bracket");
    EXPECT_EQ(CreateName(v.get(), Ref("proto_bracket").get()).name, L"BracketProto");

    // ServoGunProto passes the inner validator, so its object exists by the time the operation
    // check refuses it. Without this baseline the later S_OK could not be tied to that object
    // being released.
    ASSERT_EQ(HostCanUnloadNow(), S_OK);
    Created refused = CreateObject(v.get(), L"ServoGunProto");
    EXPECT_EQ(refused.hr, E_FAIL);
    EXPECT_FALSE(refused.outTouched);
    EXPECT_EQ(HostCanUnloadNow(), S_OK) << "the refused object's reference was kept";

    // An empty name the inner validator accepts stays valid.
    ASSERT_EQ(config->SetEmptyNameValidation(1), S_OK);
    ExpectVerdict(NameVerdict(v.get(), L""), 1, L"", "empty name valid");
}

// A class object that fails every creation, standing in for the registered one.
class FailingFactory : public StaticObject<IClassFactory> {
public:
    // A COM caller may look at *ppv after a failure, so it is set to null before the error is
    // returned.
    STDMETHODIMP CreateInstance(IUnknown*, REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_OUTOFMEMORY;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

TEST_F(NewOperationValidators, SimulatedRetriesTheInnerValidatorAfterAFailedCreation) {
    auto config = Simulated();
    FailingFactory failing;
    DWORD cookie = 0;
    // REGCLS_MULTIPLEUSE keeps the registration in force after its first use, until the revoke.
    // The factory lives on this function's stack, so it has to be revoked before the test returns;
    // the checks in between are EXPECTs, and a failed one does not skip the revoke.
    ASSERT_EQ(::CoRegisterClassObject(CLSID_ZQObjectTypeValidator, &failing, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                      &cookie),
              S_OK);
    EXPECT_EQ(Call(&IZQObjectTypeValidator::AddType, config.get(), L"Robot"), E_OUTOFMEMORY);
    EXPECT_EQ(NameVerdict(Check(config.get()).get(), L"R1").hr, E_FAIL) << "still no inner validator";
    ASSERT_EQ(::CoRevokeClassObject(cookie), S_OK);
    // The failed creation is not remembered: the same object tries again at the next AddType and
    // then works.
    EXPECT_EQ(Call(&IZQObjectTypeValidator::AddType, config.get(), L"Robot"), S_OK);
    ExpectVerdict(NameVerdict(Check(config.get()).get(), L"R1"), 1, {}, "inner validator made");
}

}  // namespace
}  // namespace zqtest
