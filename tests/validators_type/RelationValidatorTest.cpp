// The connected and the operation-relation validators on the simulated host.
#include "support/ValidatorKit.h"

namespace zqtest {
namespace {

// Judges two validators, one that accepts only connected objects and one that accepts only objects
// an operation may relate to. Each test makes a validator through Connected or Make, may hand it
// an operation or a relation text through the helpers here, and then compares verdicts and the
// objects or names it creates. The operation matters for prototypes: as an object, a prototype
// must be assigned to the set operation or to an ancestor, while its name alone is accepted
// without one. Tests that need prototypes load the type cell first.
class RelationValidators : public ValidatorTest {
protected:
    static ComPtr<IZQTypeValidator> Connected(const TypeConfig& config) {
        return Configured(CLSID_ZQConnectedObjectTypeValidator, config);
    }
    // The relation interface is queried from the validator itself, so callers pass the pointer
    // they already judge with. A failed query is recorded by the EXPECT and answered with
    // E_NOINTERFACE, so a null pointer is not called.
    static HRESULT SetOperation(IUnknown* validator, IMORBComparable* operation) {
        ComPtr<IZQOperationRelationValidator> relation;
        EXPECT_EQ(validator->QueryInterface(IID_IZQOperationRelationValidator, relation.put_void()), S_OK);
        return relation ? relation->SetOperation(operation) : E_NOINTERFACE;
    }
    // The Bstr made here is gone when the helper returns, yet later verdicts are expected to show
    // its text.
    static HRESULT SetRelationText(IUnknown* validator, const wchar_t* text) {
        ComPtr<IZQOperationRelationValidator> relation;
        EXPECT_EQ(validator->QueryInterface(IID_IZQOperationRelationValidator, relation.put_void()), S_OK);
        fw::Bstr bstr(text);
        return relation ? relation->SetErrorInvalidRelation(bstr.get()) : E_NOINTERFACE;
    }
};

TEST_F(RelationValidators, ConnectedCellDemandsConnectedObjects) {
    // The weld cell is connected; R1 is, the guns are not.
    auto robots = Connected({.types = {L"Robot"}, .invalidString = L"坏：%s"});
    // Each config names the type of the object it is asked about, so the type filter does not
    // explain a refusal; the connection alone separates the guns from R1.
    auto guns = Connected({.types = {L"Gun"}, .invalidString = L"坏：%s", .invalidObject = L"断开 %s"});
    ExpectVerdict(NameVerdict(robots.get(), L"R1"), 1, {}, "connected robot");
    ExpectVerdict(ObjectVerdict(robots.get(), Ref("robot_1").get()), 1, {}, "connected robot object");
    ExpectVerdict(NameVerdict(guns.get(), L"WeldGun_A"), 0, L"坏：WeldGun_A", "unconnected gun");
    // The text for an invalid object comes out with its %s in place. The name is inserted only
    // into the text for an invalid name, as in the line above.
    ExpectVerdict(ObjectVerdict(guns.get(), Ref("gun_1").get()), 0, L"断开 %s",
                  "unconnected gun object, no replacement");
    // Creating an object obeys the same connection rule as the verdicts: the gun's name gives
    // E_FAIL, the robot's gives its object.
    EXPECT_EQ(CreateObject(guns.get(), L"WeldGun_A").hr, E_FAIL);
    Created made = CreateObject(robots.get(), L"R1");
    EXPECT_EQ(made.hr, S_OK);
    EXPECT_EQ(made.id, "robot_1");
    // The invalid-string text is no format.
    auto odd = Connected({.types = {L"Gun"}, .invalidString = L"%n%s%s%d"});
    // Only the first %s gives way to the name. The text %n%s%s%d becomes %nWeldGun_A%s%d, so the
    // second %s, the %n and the %d stay plain characters.
    ExpectVerdict(NameVerdict(odd.get(), L"WeldGun_A"), 0, L"%nWeldGun_A%s%d", "format-looking text");
}

TEST_F(RelationValidators, ConnectionUnknownRefusesEverything) {
    auto v = Connected({.types = {L"Robot"}, .invalidString = L"坏：%s"});
    // R1 passes with this same config while the host answers, so each refusal below comes from the
    // one query that fails. Both queries are needed: losing either is enough to refuse.
    for (const char* op : {"apiWmGlobalGetCurrentCell", "apiPmObjIsConnected"}) {
        hostsimSetFailure(op);
        ExpectVerdict(NameVerdict(v.get(), L"R1"), 0, L"坏：R1", op);
        // No invalid-object text was configured, so the validator's own default is expected here.
        ExpectVerdict(ObjectVerdict(v.get(), Ref("robot_1").get()), 0, L"对象类型无效", op);
        EXPECT_EQ(CreateObject(v.get(), L"R1").hr, E_FAIL) << op;
        hostsimClearFailures();
    }
    // The log is emptied so that the count below covers the single NameVerdict that follows and
    // not the calls made by the loop.
    hostsimClearCallLog();
    hostsimSetFailure("apiWmGlobalGetCurrentCell");
    NameVerdict(v.get(), L"R1");
    EXPECT_EQ(hostsimCallCount("apiPmObjIsConnected"), 0) << "no cell, nothing asked about connection";
}

TEST_F(RelationValidators, ConnectedPrototypesNeedTheOperation) {
    LoadTypeCell();  // its cell is not connected: every object passes the connection rule
    // With no type configured, the type filter lets robots and prototypes alike through, which
    // leaves the prototype rule as the reason for the refusals below.
    auto v = Connected({});
    ExpectVerdict(NameVerdict(v.get(), L"LooseRobot"), 1, {}, "loose cell, loose robot");
    // No operation: a picked prototype is refused, its name is valid and its object made.
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_part").get()), 0, L"原型指派无效。", "no operation");
    ExpectVerdict(NameVerdict(v.get(), L"PartProto"), 1, {}, "prototype name");
    EXPECT_EQ(CreateObject(v.get(), L"PartProto").id, "proto_part");

    // The operation is given to a validator already in use: proto_part was refused just before and
    // is accepted right after.
    ASSERT_EQ(SetOperation(v.get(), Ref("op_child").get()), S_OK);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_part").get()), 1, {}, "part prototype assigned");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_res").get()), 1, {}, "resource prototype on an ancestor");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_other").get()), 0, L"原型指派无效。", "not assigned");
    ASSERT_EQ(SetRelationText(v.get(), L"未指派 %s"), S_OK);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_other").get()), 0, L"未指派 %s", "own relation text");

    // A failed SetOperation keeps the operation.
    EXPECT_EQ(SetOperation(v.get(), nullptr), E_FAIL);
    EXPECT_EQ(SetOperation(v.get(), TaskRef("op_parent").get()), E_FAIL);
    // Acceptance here shows that neither the null nor the task comparable cleared or replaced
    // op_child.
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_part").get()), 1, {}, "operation kept");
}

TEST_F(RelationValidators, ConnectedNamesAndEmptyNames) {
    LoadTypeCell();
    auto lenient = Connected({.types = {L"Robot"}, .emptyNameValid = true});
    ExpectVerdict(NameVerdict(lenient.get(), L""), 1, L"", "empty name valid");
    // A refused object with a display name still reports why; one without gets no text.
    ExpectVerdict(ObjectVerdict(lenient.get(), Ref("twin_part").get()), 0, L"对象类型无效", "named refused object");
    ExpectVerdict(ObjectVerdict(lenient.get(), Ref("nameless").get()), 0, L"", "nameless refused object");
    // CreateName does not repeat the type check. twin_part was refused a moment ago, yet its
    // display name is handed out; a nameless object and a null both give E_FAIL.
    Named named = CreateName(lenient.get(), Ref("twin_part").get());
    EXPECT_EQ(named.hr, S_OK);
    EXPECT_EQ(named.name, L"Twin");
    EXPECT_EQ(CreateName(lenient.get(), Ref("nameless").get()).hr, E_FAIL);
    EXPECT_EQ(CreateName(lenient.get(), nullptr).hr, E_FAIL);
}

TEST_F(RelationValidators, OperationRelationKinds) {
    LoadTypeCell();
    auto v = Make<IZQTypeValidator>(CLSID_CoZQOperationRelationValidator);
    const struct {
        const char* id;
        long valid;
    } cases[] = {
        {"loose_robot", 1}, {"twin_part", 1},  {"db", 1},      {"app_free", 1}, {"app_bound", 0},
        {"op_cont", 0},     {"op_dev", 0},     {"op_grob", 0}, {"op_pick", 0},  {"op_place", 0},
        {"sub_robot", 0},   {"block_part", 0}, {"scope", 0},
    };
    for (const auto& c : cases) {
        // The expected text follows from the flag: an accepted object has no message of its own, a
        // refused one has the fixed object text.
        ExpectVerdict(ObjectVerdict(v.get(), Ref(c.id).get()), c.valid, c.valid ? OutText() : OutText(L"对象无效。"),
                      c.id);
    }
    // loose_robot is valid as a host object reference in the table above, so the kind of
    // comparable decides here and not the id.
    ExpectVerdict(ObjectVerdict(v.get(), TaskRef("loose_robot").get()), 0, L"对象无效。", "task comparable");
    ExpectVerdict(ObjectVerdict(v.get(), nullptr), 0, L"对象无效。", "null object");

    ExpectVerdict(NameVerdict(v.get(), L"LooseRobot"), 1, {}, "name of a relatable kind");
    // The expected text ends with a space after the name, and the comparison is exact, so that
    // space is part of the contract.
    ExpectVerdict(NameVerdict(v.get(), L"ContOp"), 0, L"对象无效：ContOp ", "name of a refused kind");
    // A %s inside the name must survive insertion into the message unchanged.
    ExpectVerdict(NameVerdict(v.get(), L"Nope%s"), 0, L"对象无效：Nope%s ", "no such object");
    ExpectVerdict(NameVerdict(v.get(), L""), 0, L"对象无效。", "empty name");

    Created made = CreateObject(v.get(), L"FreeApp");
    EXPECT_EQ(made.hr, S_OK);
    EXPECT_EQ(made.id, "app_free");
    EXPECT_EQ(CreateObject(v.get(), L"BoundApp").hr, E_FAIL);
    EXPECT_EQ(CreateName(v.get(), Ref("loose_robot").get()).name, L"LooseRobot");
    EXPECT_EQ(CreateName(v.get(), Ref("op_pick").get()).hr, E_FAIL);
    EXPECT_EQ(CreateName(v.get(), TaskRef("loose_robot").get()).hr, E_FAIL);
}

TEST_F(RelationValidators, OperationRelationHostFailures) {
    LoadTypeCell();
    auto v = Make<IZQTypeValidator>(CLSID_CoZQOperationRelationValidator);
    // With a working host these three ids are judged 1, 0 and 0 in OperationRelationKinds; each
    // failure turns its answer round. An unknown type refuses, while an unanswered flag question
    // no longer does.
    const struct {
        const char* op;
        const char* id;
        long valid;
    } cases[] = {
        {"apiObjGetType", "loose_robot", 0},
        // Only the flags tell: a question the host cannot answer does not refuse.
        {"apiWmComponentIsSubComponent", "sub_robot", 1},
        {"AppLowestLevelIsBlockUnderComponentScope", "block_part", 1},
    };
    for (const auto& c : cases) {
        hostsimSetFailure(c.op);
        EXPECT_EQ(ObjectVerdict(v.get(), Ref(c.id).get()).valid, c.valid) << c.op;
        hostsimClearFailures();
    }
}

TEST_F(RelationValidators, OperationRelationPrototypes) {
    LoadTypeCell();
    auto v = Make<IZQTypeValidator>(CLSID_CoZQOperationRelationValidator);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_part").get()), 0, L"原型指派无效。", "no operation");
    ExpectVerdict(NameVerdict(v.get(), L"PartProto"), 1, {}, "names are not held to the operation");
    ASSERT_EQ(SetOperation(v.get(), Ref("op_child").get()), S_OK);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_part").get()), 1, {}, "assigned");
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_res").get()), 1, {}, "assigned to an ancestor");
    // The relation text is fixed.
    EXPECT_EQ(SetRelationText(v.get(), L"mine"), S_OK);
    // SetErrorInvalidRelation answered S_OK, yet the text it was given does not appear. The
    // connected validator, by contrast, does show its own relation text.
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_other").get()), 0, L"原型指派无效。", "fixed text");
    EXPECT_EQ(SetOperation(v.get(), TaskRef("op_parent").get()), E_FAIL);
    ExpectVerdict(ObjectVerdict(v.get(), Ref("proto_part").get()), 1, {}, "operation kept");
}

}  // namespace
}  // namespace zqtest
