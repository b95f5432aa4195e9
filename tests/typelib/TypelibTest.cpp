// The type library embedded in ZQControls.dll, read back through OLE automation.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/GuidLiteral.h"

namespace {

using fw::Bstr;
using fw::ComPtr;
using fw::Guid;

constexpr GUID kLibId = Guid("{3F2BAD82-C4FB-11D2-94FF-00104B1615FE}");

std::wstring DllPath() {
    const char* p = std::getenv("ZQ_DLL");
    // Each char is widened to one wchar_t without a code page conversion, so the path is expected
    // to be ASCII. An unset variable gives an empty string, which SetUpTestSuite reports.
    return p ? std::wstring(p, p + strlen(p)) : std::wstring();
}

// A TYPEATTR, released with the type info it came from.
class TypeAttr {
public:
    // A null type info is accepted and leaves the attribute null, as does a failing GetTypeAttr.
    // GuidOf relies on this to turn a failed lookup into GUID_NULL.
    explicit TypeAttr(ITypeInfo* ti) : m_ti(ti) {
        if (ti) ti->GetTypeAttr(&m_attr);
    }
    // A copy would hold the same TYPEATTR and release it a second time, so copying is ruled out.
    TypeAttr(const TypeAttr&) = delete;
    TypeAttr& operator=(const TypeAttr&) = delete;
    ~TypeAttr() {
        // The attribute has to go back to the type info that handed it out, which is why that
        // pointer is kept as a member.
        if (m_attr) m_ti->ReleaseTypeAttr(m_attr);
    }
    // Returns null when no attribute was obtained; test the object with operator bool first where
    // the type info may be missing.
    const TYPEATTR* operator->() const { return m_attr; }
    explicit operator bool() const { return m_attr != nullptr; }

private:
    ComPtr<ITypeInfo> m_ti;
    TYPEATTR* m_attr = nullptr;
};

// MEMBERID_NIL asks for the name of the type itself, another id for the name of that member.
// Outputs passed as null are skipped by GetDocumentation. The type info must not be null.
std::wstring Name(ITypeInfo* ti, MEMBERID id = MEMBERID_NIL) {
    Bstr name;
    ti->GetDocumentation(id, name.receive(), nullptr, nullptr, nullptr);
    return std::wstring(name.view());
}

std::wstring HelpString(ITypeInfo* ti) {
    Bstr help;
    ti->GetDocumentation(MEMBERID_NIL, nullptr, help.receive(), nullptr, nullptr);
    return std::wstring(help.view());
}

// Resolves a reference in two steps: the index gives a handle, and the handle gives the type info.
// The handle has meaning only for the type info that issued it, so both calls go to the same
// object. For a coclass the index selects a listed interface, for an interface 0 is its base, and
// for a dual interface -1 is its vtable half. Failure gives an empty pointer.
ComPtr<ITypeInfo> RefType(ITypeInfo* ti, UINT index) {
    HREFTYPE href = 0;
    ComPtr<ITypeInfo> ref;
    if (SUCCEEDED(ti->GetRefTypeOfImplType(index, &href))) ti->GetRefTypeInfo(href, ref.put());
    return ref;
}

GUID GuidOf(ITypeInfo* ti) {
    TypeAttr a(ti);
    return a ? a->guid : GUID_NULL;
}

// The library is loaded once for the suite and the tests merely read it, so they do not depend on
// their order. Info finds a type by GUID, InfoByName one for which the test holds just a name.
class TypelibTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(DllPath().empty()) << "ZQ_DLL is not set";
        // REGKIND_NONE loads the library without registering it, so the run leaves the registry
        // alone and needs no rights to change it.
        ASSERT_EQ(LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, s_lib.put()), S_OK);
    }
    // Lets go of the library when the suite ends, not during the destruction of statics at process
    // exit.
    static void TearDownTestSuite() { s_lib = nullptr; }

    static ComPtr<ITypeInfo> Info(const GUID& g) {
        ComPtr<ITypeInfo> ti;
        // With no library loaded, or an unknown GUID, the result stays empty and the caller's
        // ASSERT_TRUE reports it.
        if (s_lib) s_lib->GetTypeInfoOfGuid(g, ti.put());
        return ti;
    }
    static ComPtr<ITypeInfo> InfoByName(const wchar_t* name) {
        // FindName takes a writable buffer and may change the letter case in it to match the
        // library, so it gets a private copy of the name.
        std::wstring n(name);
        ITypeInfo* found[1] = {};
        MEMBERID ids[1] = {};
        // In and out: it goes in as the capacity of the two arrays and comes back as the number of
        // matches. A successful call can still find nothing, hence the separate test for 0.
        USHORT count = 1;
        if (FAILED(s_lib->FindName(n.data(), 0, found, ids, &count)) || count == 0) return {};
        // FindName returns the pointer with a reference already counted for the caller; attach
        // takes that one over without adding another.
        return ComPtr<ITypeInfo>::attach(found[0]);
    }

    static inline ComPtr<ITypeLib> s_lib;
};

TEST_F(TypelibTest, LibraryAttributes) {
    // The structure belongs to the library and has to be returned through ReleaseTLibAttr. The
    // checks up to that call are EXPECTs, since an ASSERT would leave the test before the release.
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(s_lib->GetLibAttr(&attr), S_OK);
    // widl has been seen to corrupt the last byte of the LIBID in the .tlb.
    EXPECT_TRUE(IsEqualGUID(attr->guid, kLibId));
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    // 0x409 is the locale id of US English.
    EXPECT_EQ(attr->lcid, 0x409u);
    // The library has to be built for 64-bit Windows; one generated for a 32-bit target carries
    // SYS_WIN32 and fails here.
    EXPECT_EQ(attr->syskind, SYS_WIN64);
    s_lib->ReleaseTLibAttr(attr);

    Bstr name, help;
    // Index -1 selects the library itself; indexes from 0 up would select its types.
    ASSERT_EQ(s_lib->GetDocumentation(-1, name.receive(), help.receive(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.view(), L"ZQCONTROLSLib");
    EXPECT_EQ(help.view(), L"ZQControls 1.0 Type Library");
}

// What the library must say about one coclass. The row is found by clsid, and the name and help
// string are then compared with what is stored there. Any implemented interface that is neither
// the default nor a source must appear in alsoIids.
struct CoclassRow {
    const wchar_t* name;
    GUID clsid;
    const wchar_t* help;
    GUID defaultIid;
    GUID sourceIid;              // null: no event interface
    std::vector<GUID> alsoIids;  // further non-source interfaces
};

// Equal to the GUID_NULL that sourceIid starts from in the coclass test, so a row with kNone
// demands that no default event interface turns up.
constexpr GUID kNone{};
// The GUIDs named here occur in more than one row. IZQFrame, for example, is the default interface
// of five coclasses.
constexpr GUID kIZQFrame = Guid("{823FF7A2-AB14-11D3-A493-00104B17FDD6}");
constexpr GUID kIZQTypeValidator = Guid("{0CB93A20-FFD2-11D3-A40F-00D0B716A910}");
constexpr GUID kIZQObjectTypeValidator = Guid("{4D08BF72-7791-4BBF-BB69-A4AF1F8A5A5E}");
constexpr GUID kIZQOperationRelationValidator = Guid("{166B63E7-C6E2-414D-A778-A57FEF45E42F}");
constexpr GUID kIZQNameCombo = Guid("{1959D114-D084-11D2-9501-00104B1615FE}");
constexpr GUID kNameComboEvents = Guid("{1959D116-D084-11D2-9501-00104B1615FE}");

// Built on the first call and shared afterwards. The number of rows is itself an expectation: a
// coclass added to the library needs a row here, or the count in the test fails. Row order is free
// because each lookup goes by clsid.
const std::vector<CoclassRow>& Coclasses() {
    static const std::vector<CoclassRow> rows = {
        {L"ZQGridVec1D",
         Guid("{3F2BAD91-C4FB-11D2-94FF-00104B1615FE}"),
         L"ZQGridVec1D Class",
         Guid("{3F2BAD90-C4FB-11D2-94FF-00104B1615FE}"),
         Guid("{3F2BAD92-C4FB-11D2-94FF-00104B1615FE}"),
         {}},
        {L"ZQGridVec3D",
         Guid("{3F2BAD94-C4FB-11D2-94FF-00104B1615FE}"),
         L"ZQGridVec3D Class",
         Guid("{3F2BAD93-C4FB-11D2-94FF-00104B1615FE}"),
         Guid("{3F2BAD95-C4FB-11D2-94FF-00104B1615FE}"),
         {}},
        {L"ZQNameCombo",
         Guid("{1959D115-D084-11D2-9501-00104B1615FE}"),
         L"ZQNameCombo Class",
         kIZQNameCombo,
         kNameComboEvents,
         {}},
        {L"ZQNameEdit",
         Guid("{8A9AE88E-D136-11D2-9502-00104B1615FE}"),
         L"ZQNameEdit Class",
         Guid("{6DD86C30-3FB6-11D4-A4D6-00104B1614E9}"),
         Guid("{8A9AE88F-D136-11D2-9502-00104B1615FE}"),
         {}},
        {L"ZQPickControler",
         Guid("{C242F403-DD18-11D2-9509-00104B1615FE}"),
         L"ZQPickControler Class",
         Guid("{C242F402-DD18-11D2-9509-00104B1615FE}"),
         Guid("{C242F404-DD18-11D2-9509-00104B1615FE}"),
         {}},
        {L"ZQFrameCombo",
         Guid("{DB53B25B-A8B9-11D3-A492-00104B17FDD6}"),
         L"ZQFrameCombo Class",
         Guid("{DB53B262-A8B9-11D3-A492-00104B17FDD6}"),
         Guid("{DB53B263-A8B9-11D3-A492-00104B17FDD6}"),
         {}},
        {L"CoZQWorkingFrame",
         Guid("{84975EB2-AAF4-11D3-A493-00104B17FDD6}"),
         L"CoZQWorkingFrame Class",
         kIZQFrame,
         kNone,
         {}},
        {L"CoZQSelfFrame",
         Guid("{84975EB5-AAF4-11D3-A493-00104B17FDD6}"),
         L"CoZQSelfFrame Class",
         kIZQFrame,
         kNone,
         {}},
        {L"CoZQGeometricCenterFrame",
         Guid("{84975EB7-AAF4-11D3-A493-00104B17FDD6}"),
         L"CoZQGeometricCenterFrame Class",
         kIZQFrame,
         kNone,
         {}},
        {L"CoZQLocatorFrame",
         Guid("{84975EBC-AAF4-11D3-A493-00104B17FDD6}"),
         L"CoZQLocatorFrame Class",
         kIZQFrame,
         kNone,
         {}},
        {L"CoZQCreateFrame",
         Guid("{84975EC0-AAF4-11D3-A493-00104B17FDD6}"),
         L"CoZQCreateFrame Class",
         Guid("{84975EBF-AAF4-11D3-A493-00104B17FDD6}"),
         kNone,
         {}},
        {L"ZQMirvexValidator",
         Guid("{84503657-FF17-11D3-A40F-00D0B716A910}"),
         L"ZQMirvexValidator Class",
         kIZQTypeValidator,
         kNone,
         {}},
        {L"ZQNameList",
         Guid("{8450365B-FF17-11D3-A40F-00D0B716A910}"),
         L"ZQNameList Class",
         Guid("{8450365A-FF17-11D3-A40F-00D0B716A910}"),
         Guid("{8450365C-FF17-11D3-A40F-00D0B716A910}"),
         {}},
        {L"ZQFrameEdit",
         Guid("{10306269-0FB4-11D4-A4B7-00104B17FDD6}"),
         L"ZQFrameEdit Class",
         Guid("{10306268-0FB4-11D4-A4B7-00104B17FDD6}"),
         Guid("{1030626A-0FB4-11D4-A4B7-00104B17FDD6}"),
         {}},
        {L"ZQNewMirvexObjValidator",
         Guid("{6DD86C31-3FB6-11D4-A4D6-00104B1614E9}"),
         L"ZQNewMirvexObjValidator Class",
         kIZQTypeValidator,
         kNone,
         {}},
        {L"CoZQSelfRelativeFrame",
         Guid("{ADE3324C-C8FD-11D4-A521-00104B17FDD6}"),
         L"CoZQSelfRelativeFrame Class",
         kIZQFrame,
         kNone,
         {}},
        {L"ZQColumnParams",
         Guid("{A0D9B3D6-7C43-49D8-8A7F-E7ADC2144CD8}"),
         L"ZQColumnParams Class",
         Guid("{B2437932-E7EA-4E0E-B80B-5E2D75D22019}"),
         kNone,
         {}},
        {L"ZQColumnParamsCollection",
         Guid("{FB4F1124-A12E-406F-B9D4-9B09A4FC6C3A}"),
         L"ZQColumnParamsCollection Class",
         Guid("{55B5C802-C439-407E-874D-1BF3C1F42B78}"),
         kNone,
         {}},
        {L"ZQMultiListDescription",
         Guid("{29168635-2F65-4F6D-B4E3-75AC7AE95CB9}"),
         L"ZQMultiListDescription Class",
         Guid("{B3747852-000B-4360-94FE-2CBB44FA7AFD}"),
         kNone,
         {}},
        {L"ZQMultiList",
         Guid("{22FF78E1-42A3-429C-89B8-F482DC36FE38}"),
         L"ZQMultiList Class",
         Guid("{6EB91B27-CBBF-45D7-BEEC-0F6E98234473}"),
         Guid("{4A1F0C42-777D-477E-8CF8-36509EF5D0ED}"),
         {}},
        {L"ZQAlwaysValidator",
         Guid("{514006D4-AA4A-405A-A85F-C0E5E3BA0625}"),
         L"ZQAlwaysValidator Class",
         Guid("{EE27FF67-73E4-48B6-87A2-A4275BE36290}"),
         kNone,
         {}},
        {L"ZQWeldLocationTaskValidator",
         Guid("{1AB2EB47-F1EB-4943-974F-69B6D7196158}"),
         L"ZQWeldLocationTaskValidator Class",
         Guid("{0B69DDC4-3F04-4C54-ABF5-27C88198CEB8}"),
         kNone,
         {}},
        {L"ZQLocationOperationValidator",
         Guid("{922F28AB-B737-4290-A394-BB19380CE74D}"),
         L"ZQLocationOperationValidator Class",
         Guid("{7C035F1D-D4DB-41F6-99F7-4330C5FEC63F}"),
         kNone,
         {}},
        {L"ZQGunValidator",
         Guid("{08CCD741-F313-4BE6-8701-BEFBC5F2A598}"),
         L"ZQGunValidator Class",
         kIZQTypeValidator,
         kNone,
         {}},
        {L"ZQObjectTypeValidator",
         Guid("{0CE73C4C-AFC6-487F-A7B2-C8718EC49233}"),
         L"ZQObjectTypeValidator Class",
         kIZQObjectTypeValidator,
         kNone,
         {}},
        {L"ZQQivObjectTypeValidator",
         Guid("{FC2C5690-AEEC-4C37-8EB7-DCFEBFE525E9}"),
         L"ZQQivObjectTypeValidator Class",
         kIZQObjectTypeValidator,
         kNone,
         {}},
        {L"ZQUnloadedObjectTypeValidator",
         Guid("{B4409B99-61CC-407D-9CCE-C8D229EB43C9}"),
         L"ZQUnloadedObjectTypeValidator Class",
         kIZQObjectTypeValidator,
         kNone,
         {}},
        {L"ZQConnectedObjectTypeValidator",
         Guid("{F42C6213-C8A7-4075-837C-F3956BD6B2D8}"),
         L"ZQConnectedObjectTypeValidator Class",
         kIZQObjectTypeValidator,
         kNone,
         {kIZQOperationRelationValidator}},
        {L"CoZQOperationRelationValidator",
         Guid("{9A0CDD64-BDFF-42E8-A3B1-3FFEDFBB8058}"),
         L"CoZQOperationRelationValidator Class",
         kIZQOperationRelationValidator,
         kNone,
         {}},
        {L"ZQNewOpTarValidator",
         Guid("{D5F69BF7-7F2A-49B3-A167-6563C53E3482}"),
         L"ZQNewOpTarValidator Class",
         Guid("{20944AC2-F602-4627-9B48-7F76186E108E}"),
         kNone,
         {}},
        // Shares the name combo's help string.
        {L"ZQOpNameCombo",
         Guid("{9360A7EC-0EDE-432E-BDB2-5BC2D5E92ACF}"),
         L"ZQNameCombo Class",
         Guid("{D47E72E9-07BD-4A12-B89F-6500E4818ABA}"),
         kNameComboEvents,
         {kIZQNameCombo}},
        {L"ZQSimulatedObjectForNewOperationValidator",
         Guid("{7AB13DCB-414D-4928-ABA8-BA8E7C3073C2}"),
         L"ZQSimulatedObjectForNewOperationValidator Class",
         kIZQObjectTypeValidator,
         kNone,
         {kIZQOperationRelationValidator, kIZQTypeValidator}},
        {L"CZQColumnParamsCollection",
         Guid("{8E96D3F3-7A4C-4FB9-AC03-01108AA0D6A8}"),
         L"CZQColumnParamsCollection Class",
         Guid("{851BB20B-8110-420B-902C-9FA28571A393}"),
         kNone,
         {}},
        {L"TypeLowestLevelValidator",
         Guid("{EB018D2A-B077-4ADB-B8B6-C25757B8C888}"),
         L"TypeLowestLevelValidator Class",
         Guid("{3123889A-F489-4D32-B5D2-4C8519ACEBA0}"),
         kNone,
         {}},
    };
    return rows;
}

// The registry form of a GUID has 38 characters, braces included, plus the terminator, so 40 is
// enough. As text, GUIDs can be ordered in a std::set and are readable in failure messages.
std::wstring Text(const GUID& g) {
    wchar_t buf[40] = {};
    StringFromGUID2(g, buf, 40);
    return buf;
}

TEST_F(TypelibTest, EveryCoclassWithItsInterfaces) {
    // The count catches coclasses that the table does not know, and the loop over the rows below
    // catches those that the library lacks.
    UINT coclasses = 0;
    for (UINT i = 0, n = s_lib->GetTypeInfoCount(); i < n; ++i) {
        TYPEKIND kind;
        if (SUCCEEDED(s_lib->GetTypeInfoType(i, &kind)) && kind == TKIND_COCLASS) ++coclasses;
    }
    EXPECT_EQ(coclasses, Coclasses().size());

    for (const auto& row : Coclasses()) {
        SCOPED_TRACE(row.name);
        ComPtr<ITypeInfo> ti = Info(row.clsid);
        // Fatal, because the code below uses the pointer; it also ends the test for the remaining
        // rows.
        ASSERT_TRUE(ti);
        TypeAttr attr(ti.get());
        ASSERT_EQ(attr->typekind, TKIND_COCLASS);
        EXPECT_EQ(Name(ti.get()), row.name);
        EXPECT_EQ(HelpString(ti.get()), row.help);

        // Both start as GUID_NULL, so an interface the coclass fails to declare shows up as a null
        // GUID in the comparison.
        GUID defaultIid = GUID_NULL, sourceIid = GUID_NULL;
        std::set<std::wstring> others;
        for (UINT i = 0; i < attr->cImplTypes; ++i) {
            INT flags = 0;
            ti->GetImplTypeFlags(i, &flags);
            const GUID iid = GuidOf(RefType(ti.get(), i).get());
            const bool source = flags & IMPLTYPEFLAG_FSOURCE;
            // The default flag occurs once among the incoming interfaces and once among the
            // sources, so the source flag decides which variable is assigned. For ZQOpNameCombo
            // the default goes to defaultIid, the default source to sourceIid, and the remaining
            // IZQNameCombo to others. A source without the default flag is passed over.
            if (flags & IMPLTYPEFLAG_FDEFAULT) (source ? sourceIid : defaultIid) = iid;
            else if (!source) others.insert(Text(iid));
        }
        EXPECT_EQ(Text(defaultIid), Text(row.defaultIid));
        EXPECT_EQ(Text(sourceIid), Text(row.sourceIid));
        std::set<std::wstring> expected;
        for (const GUID& g : row.alsoIids) expected.insert(Text(g));
        // Sets make the comparison independent of the order in which the coclass lists its
        // interfaces.
        EXPECT_EQ(others, expected);
    }
}

// Dual and Dispinterface both read back as TKIND_DISPATCH and differ in TYPEFLAG_FDUAL; Custom
// reads back as TKIND_INTERFACE.
enum class Kind { Dual, Dispinterface, Custom };

struct Member {
    const wchar_t* name;
    DISPID dispid;  // custom interfaces: the slot among the interface's own methods
    // Compared for dispatch members only. For a custom interface the test checks just the name
    // found in the slot.
    INVOKEKIND invoke;
};

// One interface to check. The members are a sample and not the full list; ownFunctions is what
// notices a method added or removed elsewhere in the interface.
struct InterfaceRow {
    const wchar_t* name;
    GUID iid;
    Kind kind;
    // For a dual interface this is the base of its vtable half, which need not be IDispatch
    // directly: IZQOpNameCombo has IZQNameCombo here.
    const wchar_t* base;
    UINT ownFunctions;  // vtable methods declared by the interface itself (accessors count apiece)
    std::vector<Member> members;
};

// Invoke kinds are separate bits, 1 for a method, 2 for a getter and 4 for a setter. G | P = 6
// therefore describes a property that can be read and written.
constexpr auto M = INVOKE_FUNC;
constexpr auto G = INVOKE_PROPERTYGET;
constexpr auto P = INVOKE_PROPERTYPUT;

// The dispatch view of a dual interface includes inherited members, while ownFunctions leaves them
// out. IZQOpNameCombo shows it: three members are listed although it declares two functions. In a
// custom row the slot starts at 0 after the base's methods, so SetObject in slot 3 is the last of
// the four that IZQNewOpTarValidator declares.
const std::vector<InterfaceRow>& Interfaces() {
    static const std::vector<InterfaceRow> rows = {
        {L"IZQTypeValidator",
         kIZQTypeValidator,
         Kind::Custom,
         L"IUnknown",
         4,
         {{L"ValidateName", 0, M},
          {L"ValidateObject", 1, M},
          {L"CreateValidObject", 2, M},
          {L"CreateValidName", 3, M}}},
        {L"IZQNewOpTarValidator",
         Guid("{20944AC2-F602-4627-9B48-7F76186E108E}"),
         Kind::Custom,
         L"IZQTypeValidator",
         4,
         {{L"initialize", 0, M}, {L"SetObject", 3, M}}},
        {L"IZQOperationRelationValidator",
         kIZQOperationRelationValidator,
         Kind::Custom,
         L"IUnknown",
         2,
         {{L"SetOperation", 0, M}, {L"SetErrorInvalidRelation", 1, M}}},
        {L"ITypeLowestLevelValidator",
         Guid("{3123889A-F489-4D32-B5D2-4C8519ACEBA0}"),
         Kind::Dual,
         L"IZQTypeValidator",
         1,
         {{L"SetLowestLevelValidating", 1, M}}},
        {L"ICZQTypeValidator", Guid("{D0889AF3-29F5-4B8A-85AA-FF58E468FD3B}"), Kind::Dual, L"IDispatch", 0, {}},
        {L"ICZQColumnParamsCollection",
         Guid("{851BB20B-8110-420B-902C-9FA28571A393}"),
         Kind::Dual,
         L"IDispatch",
         0,
         {}},
        {L"IZQObjectTypeValidator",
         kIZQObjectTypeValidator,
         Kind::Dual,
         L"IDispatch",
         6,
         {{L"AddType", 1, M}, {L"SetEmptyNameValidation", 6, M}}},
        {L"IZQPickControler2",
         Guid("{F4187E20-57EB-11D4-A0A9-00104B1614F9}"),
         Kind::Dual,
         L"IZQPickControler",
         3,
         {{L"activate", 1, M}, {L"initialize", 4, M}, {L"EnablePickOfTransientObj", 6, M}}},
        {L"IZQPickControlerEvents",
         Guid("{2F3C6F11-E13B-11D2-9509-00104B1615FE}"),
         Kind::Dual,
         L"IDispatch",
         2,
         {{L"Picked", 1, M}, {L"Deactivated", 2, M}}},
        {L"_IZQPickControlerEvents",
         Guid("{C242F404-DD18-11D2-9509-00104B1615FE}"),
         Kind::Dispinterface,
         L"IDispatch",
         2,
         {{L"Picked", 1, M}, {L"Deactivated", 2, M}}},
        {L"IZQNameEdit2",
         Guid("{6DD86C30-3FB6-11D4-A4D6-00104B1614E9}"),
         Kind::Dual,
         L"IZQNameEdit",
         10,
         {{L"getString", 2, M},
          {L"IsValidName", 10, M},
          {L"SetTypeValidator", 11, M},
          {L"commandPickLevel", 15, static_cast<INVOKEKIND>(G | P)},
          {L"EnablePickOfTransientObj", 19, M}}},
        {L"_IZQNameEditEvents",
         Guid("{8A9AE88F-D136-11D2-9502-00104B1615FE}"),
         Kind::Dispinterface,
         L"IDispatch",
         6,
         {{L"KillFocus", 1, M}, {L"TypeValid", 3, M}, {L"ProcessKeys", 7, M}}},
        {L"IZQNameCombo",
         kIZQNameCombo,
         Kind::Dual,
         L"IDispatch",
         18,
         {{L"AddString", 1, M}, {L"commandPickLevel", 15, static_cast<INVOKEKIND>(G | P)}, {L"Clear", 17, M}}},
        {L"IZQOpNameCombo",
         Guid("{D47E72E9-07BD-4A12-B89F-6500E4818ABA}"),
         Kind::Dual,
         L"IZQNameCombo",
         2,
         {{L"setString", 2, M}, {L"SetDefualtOpPickProviders", 18, M}, {L"AddOperationRootToComboIfValid", 19, M}}},
        {L"_IZQNameComboEvents",
         kNameComboEvents,
         Kind::Dispinterface,
         L"IDispatch",
         7,
         {{L"SelectedChange", 4, M}, {L"setFocus", 6, M}, {L"ProcessKeys", 8, M}}},
        {L"IZQNameList",
         Guid("{8450365A-FF17-11D3-A40F-00D0B716A910}"),
         Kind::Dual,
         L"IDispatch",
         19,
         {{L"GetObject", 6, M},
          {L"commandPickLevel", 15, static_cast<INVOKEKIND>(G | P)},
          {L"SetPickProviders", 18, M}}},
        {L"_IZQNameListEvents",
         Guid("{8450365C-FF17-11D3-A40F-00D0B716A910}"),
         Kind::Dispinterface,
         L"IDispatch",
         6,
         {{L"OnPicked", 2, M}, {L"TypeInvalid", 5, M}}},
        {L"IZQGridVec1D",
         Guid("{3F2BAD90-C4FB-11D2-94FF-00104B1615FE}"),
         Kind::Dual,
         L"IDispatch",
         12,
         {{L"initialize", 1, M}, {L"IsWindowEnabled", 12, M}}},
        {L"_IZQGridVec1DEvents",
         Guid("{3F2BAD92-C4FB-11D2-94FF-00104B1615FE}"),
         Kind::Dispinterface,
         L"IDispatch",
         6,
         {{L"OnGridChange", 1, M}, {L"KillFocus", 6, M}}},
        {L"IZQGridVec3D",
         Guid("{3F2BAD93-C4FB-11D2-94FF-00104B1615FE}"),
         Kind::Dual,
         L"IDispatch",
         21,
         {{L"setFocus", 13, M}, {L"initializeInternal", 21, M}}},
        {L"_IZQGridVec3DEvents",
         Guid("{3F2BAD95-C4FB-11D2-94FF-00104B1615FE}"),
         Kind::Dispinterface,
         L"IDispatch",
         13,
         {{L"OnGridModifyZ", 9, M}, {L"Pick", 11, M}, {L"ProcessKeys", 13, M}}},
        {L"IZQFrame", kIZQFrame, Kind::Custom, L"IUnknown", 1, {{L"GetFrame", 0, M}}},
        {L"IZQFrameLocator",
         Guid("{823FF7A4-AB14-11D3-A493-00104B17FDD6}"),
         Kind::Custom,
         L"IUnknown",
         2,
         {{L"SetLocator", 0, M}, {L"GetLocator", 1, M}}},
        {L"ICoZQGeometricCenterFrame",
         Guid("{84975EB6-AAF4-11D3-A493-00104B17FDD6}"),
         Kind::Dual,
         L"IDispatch",
         1,
         {{L"ExcludeIrrelevantObjects", 1, M}}},
        {L"ICoZQLocatorFrame", Guid("{84975EBB-AAF4-11D3-A493-00104B17FDD6}"), Kind::Dual, L"IDispatch", 0, {}},
        {L"IZQLocatorDlgParent",
         Guid("{DA351740-13AB-11D4-A4BB-00104B17FDD6}"),
         Kind::Custom,
         L"IUnknown",
         6,
         {{L"OnDataChanged", 0, M}, {L"FlipFrameX", 4, M}, {L"CreateFrameHandler", 5, M}}},
        {L"IZQFrameCombo",
         Guid("{DB53B262-A8B9-11D3-A492-00104B17FDD6}"),
         Kind::Dual,
         L"IDispatch",
         20,
         {{L"SelectString", 4, M}, {L"EnablePickOfTransientObj", 20, M}}},
        {L"_IZQFrameComboEvents",
         Guid("{DB53B263-A8B9-11D3-A492-00104B17FDD6}"),
         Kind::Dispinterface,
         L"IDispatch",
         7,
         {{L"ValidFrame", 1, M}, {L"ProcessKeys", 6, M}, {L"FrameHandlerDialogClosed", 8, M}}},
        {L"IZQFrameEdit",
         Guid("{10306268-0FB4-11D4-A4B7-00104B17FDD6}"),
         Kind::Dual,
         L"IDispatch",
         20,
         {{L"EnableRelativeToWorkingFrameCoordinates", 15, static_cast<INVOKEKIND>(G | P)},
          {L"GetCommandPickLevel", 19, M}}},
        {L"_IZQFrameEditEvents",
         Guid("{1030626A-0FB4-11D4-A4B7-00104B17FDD6}"),
         Kind::Dispinterface,
         L"IDispatch",
         6,
         {{L"Picked", 5, M}}},
        {L"IZQColumnParams",
         Guid("{B2437932-E7EA-4E0E-B80B-5E2D75D22019}"),
         Kind::Dual,
         L"IDispatch",
         10,
         {{L"SetParams", 1, M}, {L"GetWidth", 10, M}}},
        {L"IZQColumnParamsCollection",
         Guid("{55B5C802-C439-407E-874D-1BF3C1F42B78}"),
         Kind::Dual,
         L"IDispatch",
         6,
         {{L"Count", 3, G}, {L"GetObjAt", 4, M}, {L"Clear", 6, M}}},
        {L"IZQMultiListDescription",
         Guid("{B3747852-000B-4360-94FE-2CBB44FA7AFD}"),
         Kind::Dual,
         L"IDispatch",
         2,
         {{L"Set", 1, M}, {L"get", 2, M}}},
        {L"IZQMultiList",
         Guid("{6EB91B27-CBBF-45D7-BEEC-0F6E98234473}"),
         Kind::Dual,
         L"IDispatch",
         44,
         {{L"Init", 1, M}, {L"GetValue", 19, M}, {L"SetVertScrollbarAutomaticMode", 44, M}}},
        {L"_IZQMultiListEvents",
         Guid("{4A1F0C42-777D-477E-8CF8-36509EF5D0ED}"),
         Kind::Dispinterface,
         L"IDispatch",
         14,
         {{L"Pick", 2, M}, {L"RowHasBeenDeleted", 13, M}, {L"ProcessKeys", 14, M}}},
    };
    return rows;
}

// Dispatch members: the invoke kinds found under a dispid.
INVOKEKIND InvokeKinds(ITypeInfo* ti, const wchar_t* name, DISPID dispid) {
    TypeAttr attr(ti);
    // Collected in an int because |= does not work on the enum directly.
    int kinds = 0;
    // A function's index is not its dispid, and a property's getter and setter are separate
    // functions under one dispid, so the whole list is scanned. For commandPickLevel the two
    // entries under 15 combine to 2 | 4 = 6.
    for (UINT i = 0; i < attr->cFuncs; ++i) {
        FUNCDESC* fd = nullptr;
        if (FAILED(ti->GetFuncDesc(i, &fd))) continue;
        // Names are stored once per library, case-insensitively ("Pick" may read back as "pick").
        if (fd->memid == dispid && _wcsicmp(Name(ti, fd->memid).c_str(), name) == 0) kinds |= fd->invkind;
        ti->ReleaseFuncDesc(fd);
    }
    // No match leaves 0, which is no valid invoke kind, so a wrong name or dispid fails the
    // comparison with the table.
    return static_cast<INVOKEKIND>(kinds);
}

std::wstring SlotName(ITypeInfo* ti, UINT index) {
    FUNCDESC* fd = nullptr;
    // An index past the last function lands here, and the placeholder then appears in the failure
    // message as the name found.
    if (FAILED(ti->GetFuncDesc(index, &fd))) return L"<none>";
    // The member id lives in the descriptor, so the name has to be fetched before the descriptor
    // is released.
    std::wstring n = Name(ti, fd->memid);
    ti->ReleaseFuncDesc(fd);
    return n;
}

TEST_F(TypelibTest, InterfacesKindBaseAndDispids) {
    for (const auto& row : Interfaces()) {
        SCOPED_TRACE(row.name);
        ComPtr<ITypeInfo> ti = Info(row.iid);
        ASSERT_TRUE(ti);
        EXPECT_EQ(Name(ti.get()), row.name);
        TypeAttr attr(ti.get());
        const TYPEKIND expectedKind = row.kind == Kind::Custom ? TKIND_INTERFACE : TKIND_DISPATCH;
        // Checked before the vtable lookup, since the -1 index used there applies to dispatch
        // types.
        ASSERT_EQ(attr->typekind, expectedKind);
        EXPECT_EQ((attr->wTypeFlags & TYPEFLAG_FDUAL) != 0, row.kind == Kind::Dual);

        // The vtable side: a dual interface's interface part, or the custom interface itself.
        ComPtr<ITypeInfo> vtable = ti;
        // GetRefTypeOfImplType treats -1 as a request for the other half of a dual interface.
        // Without this step the function count and the base would be those of the dispatch view,
        // inherited methods included.
        if (row.kind == Kind::Dual) vtable = RefType(ti.get(), static_cast<UINT>(-1));
        ASSERT_TRUE(vtable);
        // Entry 0 of an interface is the one it derives from. A dispinterface keeps its own type
        // info as vtable and has IDispatch in that place.
        EXPECT_EQ(Name(RefType(vtable.get(), 0).get()), row.base);
        TypeAttr vattr(vtable.get());
        // Counts functions and not names: commandPickLevel adds two to IZQNameCombo's 18, one per
        // accessor.
        EXPECT_EQ(vattr->cFuncs, row.ownFunctions);

        for (const Member& m : row.members) {
            SCOPED_TRACE(m.name);
            if (row.kind == Kind::Custom) {
                // For a custom interface dispid holds the function index, so a reordered vtable
                // fails here even when all the names survive.
                EXPECT_EQ(SlotName(ti.get(), static_cast<UINT>(m.dispid)), m.name);
            } else {
                EXPECT_EQ(InvokeKinds(ti.get(), m.name, m.dispid), m.invoke);
            }
        }
    }
}

// The numbering of these event interfaces has holes that must stay open, as a sink tells events
// apart by dispid. The function counts in Interfaces agree: ids up to 7 without 2 make 6 for the
// name edit, up to 8 without 5 make 7 for the name combo, and up to 8 without 7 make 7 for the
// frame combo.
TEST_F(TypelibTest, DispinterfacesLeaveTheirGapsUnused) {
    struct Gap {
        GUID iid;
        DISPID unused;
    };
    const Gap gaps[] = {{Guid("{8A9AE88F-D136-11D2-9502-00104B1615FE}"), 2},
                        {kNameComboEvents, 5},
                        {Guid("{DB53B263-A8B9-11D3-A492-00104B17FDD6}"), 7}};
    for (const Gap& g : gaps) {
        ComPtr<ITypeInfo> ti = Info(g.iid);
        ASSERT_TRUE(ti);
        TypeAttr attr(ti.get());
        for (UINT i = 0; i < attr->cFuncs; ++i) {
            FUNCDESC* fd = nullptr;
            ASSERT_EQ(ti->GetFuncDesc(i, &fd), S_OK);
            // Not fatal, so the descriptor is still released after a mismatch and the remaining
            // functions are checked too.
            EXPECT_NE(fd->memid, g.unused) << Name(ti.get());
            ti->ReleaseFuncDesc(fd);
        }
    }
}

TEST_F(TypelibTest, SharedTypesAndHostDeclarations) {
    // CARRAY: 16 doubles, by value into SetLocator and through a pointer out of GetLocator.
    ComPtr<ITypeInfo> locator = Info(Guid("{823FF7A4-AB14-11D3-A493-00104B17FDD6}"));
    ASSERT_TRUE(locator);
    // Slot 0 is SetLocator and slot 1 GetLocator, the order that the Interfaces table checks by
    // name.
    for (UINT slot : {0u, 1u}) {
        FUNCDESC* fd = nullptr;
        ASSERT_EQ(locator->GetFuncDesc(slot, &fd), S_OK);
        ASSERT_EQ(fd->cParams, 1);
        // Points into the descriptor, so the release has to wait until the last check on td.
        const TYPEDESC* td = &fd->lprgelemdescParam[0].tdesc;
        if (slot == 1) {
            ASSERT_EQ(td->vt, VT_PTR);
            // Steps through the out parameter's pointer to the array type, after which both slots
            // go through the same checks.
            td = td->lptdesc;
        }
        // TYPEDESC keeps its details in a union and vt tells which member is valid. lpadesc may be
        // read only once the type is known to be an array, hence the ASSERT.
        ASSERT_EQ(td->vt, VT_CARRAY);
        EXPECT_EQ(td->lpadesc->tdescElem.vt, VT_R8);
        // Confirms a single dimension before the first bound is taken as the whole size.
        ASSERT_EQ(td->lpadesc->cDims, 1);
        EXPECT_EQ(td->lpadesc->rgbounds[0].cElements, 16u);
        locator->ReleaseFuncDesc(fd);
    }

    ComPtr<ITypeInfo> columns = InfoByName(L"tColumnType");
    ASSERT_TRUE(columns);
    TypeAttr a(columns.get());
    ASSERT_EQ(a->typekind, TKIND_ENUM);
    const wchar_t* names[] = {L"TEXT_COLUMN", L"BITMAP_COLUMN", L"CHECKBOX_COLUMN", L"COORDINATE_COLUMN",
                              L"STATIC_COLUMN"};
    // Keeps the loop below within both the enum and the five names.
    ASSERT_EQ(a->cVars, 5);
    for (UINT i = 0; i < 5; ++i) {
        VARDESC* vd = nullptr;
        ASSERT_EQ(columns->GetVarDesc(i, &vd), S_OK);
        EXPECT_EQ(Name(columns.get(), vd->memid), names[i]);
        // The constant's value must equal its position, from TEXT_COLUMN = 0 to STATIC_COLUMN = 4.
        // Inserting an entry in the middle would renumber those after it and fail here.
        EXPECT_EQ(V_I4(vd->lpvarValue), static_cast<LONG>(i));
        columns->ReleaseVarDesc(vd);
    }

    // These are looked up by name alone: the test asks that the library declares them and leaves
    // their GUIDs and members unchecked.
    for (const wchar_t* host : {L"IHBXApplication", L"IHBXSelectionInfo", L"IHBXViewerManager", L"IMORBComparable",
                                L"IMORBComparableCollection", L"ITApiObj", L"IDispatchCollection", L"IFrameHandler",
                                L"IFrameHandlerEvents"}) {
        EXPECT_TRUE(InfoByName(host)) << std::wstring(host).c_str();
    }
}

}  // namespace
