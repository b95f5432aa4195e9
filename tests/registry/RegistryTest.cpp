// Registration through the DLL's own exports, read back from the real registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Visual classes are expected to have the Control, Insertable, MiscStatus, Version and
// ToolboxBitmap32 keys; NonVisual ones must have none of them.
enum Kind { Visual, NonVisual };

struct Row {
    const char* coclass;
    const char* clsid;
    Kind kind;
    // The number after the module path in ToolboxBitmap32: 102 for ZQGridVec1D gives "<module
    // path>, 102". The zeros in the other rows are not read.
    int toolbox;  // visual controls only
};

// The expected classes, which the tests loop over; a class without a row here goes unchecked. Mind
// the order when inserting rows, because the AppID check picks its class by position, as kRows[3].
const Row kRows[] = {
    {"ZQGridVec1D", "{3F2BAD91-C4FB-11D2-94FF-00104B1615FE}", Visual, 102},
    {"ZQGridVec3D", "{3F2BAD94-C4FB-11D2-94FF-00104B1615FE}", Visual, 105},
    {"ZQNameCombo", "{1959D115-D084-11D2-9501-00104B1615FE}", Visual, 111},
    {"ZQNameEdit", "{8A9AE88E-D136-11D2-9502-00104B1615FE}", Visual, 110},
    {"ZQPickControler", "{C242F403-DD18-11D2-9509-00104B1615FE}", NonVisual, 0},
    {"ZQFrameCombo", "{DB53B25B-A8B9-11D3-A492-00104B17FDD6}", Visual, 117},
    {"CoZQWorkingFrame", "{84975EB2-AAF4-11D3-A493-00104B17FDD6}", NonVisual, 0},
    {"CoZQSelfFrame", "{84975EB5-AAF4-11D3-A493-00104B17FDD6}", NonVisual, 0},
    {"CoZQGeometricCenterFrame", "{84975EB7-AAF4-11D3-A493-00104B17FDD6}", NonVisual, 0},
    {"CoZQLocatorFrame", "{84975EBC-AAF4-11D3-A493-00104B17FDD6}", NonVisual, 0},
    {"CoZQCreateFrame", "{84975EC0-AAF4-11D3-A493-00104B17FDD6}", NonVisual, 0},
    {"ZQMirvexValidator", "{84503657-FF17-11D3-A40F-00D0B716A910}", NonVisual, 0},
    {"ZQNameList", "{8450365B-FF17-11D3-A40F-00D0B716A910}", Visual, 127},
    {"ZQFrameEdit", "{10306269-0FB4-11D4-A4B7-00104B17FDD6}", Visual, 130},
    {"ZQNewMirvexObjValidator", "{6DD86C31-3FB6-11D4-A4D6-00104B1614E9}", NonVisual, 0},
    {"CoZQSelfRelativeFrame", "{ADE3324C-C8FD-11D4-A521-00104B17FDD6}", NonVisual, 0},
    {"ZQColumnParams", "{A0D9B3D6-7C43-49D8-8A7F-E7ADC2144CD8}", NonVisual, 0},
    {"ZQColumnParamsCollection", "{FB4F1124-A12E-406F-B9D4-9B09A4FC6C3A}", NonVisual, 0},
    {"ZQMultiListDescription", "{29168635-2F65-4F6D-B4E3-75AC7AE95CB9}", NonVisual, 0},
    {"ZQMultiList", "{22FF78E1-42A3-429C-89B8-F482DC36FE38}", Visual, 142},
    {"ZQAlwaysValidator", "{514006D4-AA4A-405A-A85F-C0E5E3BA0625}", NonVisual, 0},
    {"ZQWeldLocationTaskValidator", "{1AB2EB47-F1EB-4943-974F-69B6D7196158}", NonVisual, 0},
    {"ZQLocationOperationValidator", "{922F28AB-B737-4290-A394-BB19380CE74D}", NonVisual, 0},
    {"ZQGunValidator", "{08CCD741-F313-4BE6-8701-BEFBC5F2A598}", NonVisual, 0},
    {"ZQObjectTypeValidator", "{0CE73C4C-AFC6-487F-A7B2-C8718EC49233}", NonVisual, 0},
    {"ZQQivObjectTypeValidator", "{FC2C5690-AEEC-4C37-8EB7-DCFEBFE525E9}", NonVisual, 0},
    {"ZQUnloadedObjectTypeValidator", "{B4409B99-61CC-407D-9CCE-C8D229EB43C9}", NonVisual, 0},
    {"ZQConnectedObjectTypeValidator", "{F42C6213-C8A7-4075-837C-F3956BD6B2D8}", NonVisual, 0},
    {"CoZQOperationRelationValidator", "{9A0CDD64-BDFF-42E8-A3B1-3FFEDFBB8058}", NonVisual, 0},
    {"ZQNewOpTarValidator", "{D5F69BF7-7F2A-49B3-A167-6563C53E3482}", NonVisual, 0},
    {"ZQOpNameCombo", "{9360A7EC-0EDE-432E-BDB2-5BC2D5E92ACF}", Visual, 111},
    {"ZQSimulatedObjectForNewOperationValidator", "{7AB13DCB-414D-4928-ABA8-BA8E7C3073C2}", NonVisual, 0},
};

// Kept with its braces, since it is compared with registry text as well as used in key paths.
const char kLibid[] = "{3F2BAD82-C4FB-11D2-94FF-00104B1615FE}";

// HKEY_CLASSES_ROOT is a merged view of the machine's and the current user's classes, so a key in
// either place counts as present.
bool Exists(const std::string& path) {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

// With no buffer and no size, the call only reports whether the value is there, whatever its type.
bool HasValue(const std::string& path, const char* name) {
    return RegGetValueA(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Returns "<missing>" for an absent value, so callers can expect absence with an ordinary string
// comparison. A value that exists but is empty gives "" and stays distinct from it. Another type,
// or text that overflows the buffer, also reads as missing.
std::string Read(const std::string& path, const char* name = nullptr) {
    char buf[1024] = {};
    DWORD size = sizeof buf;
    if (RegGetValueA(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return "<missing>";
    return buf;
}

// ProgIDs as written: the unloaded validator's are cut to 39 characters.
std::string VersionedProgId(const Row& r) {
    // The prefix takes 11 characters, the shortened class name 26 and ".1" 2, which makes 39. The
    // full name would need 42.
    if (std::strcmp(r.coclass, "ZQUnloadedObjectTypeValidator") == 0) return "ZQControls.ZQUnloadedObjectTypeValida.1";
    return std::string("ZQControls.") + r.coclass + ".1";
}
std::string IndependentProgId(const Row& r) {
    // Without the version suffix 28 characters of the class name fit after the 11 of the prefix,
    // so just the final "r" is lost.
    if (std::strcmp(r.coclass, "ZQUnloadedObjectTypeValidator") == 0) return "ZQControls.ZQUnloadedObjectTypeValidato";
    return std::string("ZQControls.") + r.coclass;
}
bool Is(const Row& r, const char* name) { return std::strcmp(r.coclass, name) == 0; }

// Loads the library anew for each test and calls registration through its exported functions, as
// an installer would. These tests change the real registry, so the process needs the rights to
// write there.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("ZQ_DLL");
        // A failed ASSERT here skips the test body, but TearDown still runs. That is why the
        // members start as null and TearDown checks them.
        ASSERT_NE(path, nullptr);
        module_ = LoadLibraryA(path);
        ASSERT_NE(module_, nullptr);
        reg_ = reinterpret_cast<HRESULT(__stdcall*)()>(GetProcAddress(module_, "DllRegisterServer"));
        unreg_ = reinterpret_cast<HRESULT(__stdcall*)()>(GetProcAddress(module_, "DllUnregisterServer"));
        ASSERT_TRUE(reg_ && unreg_);
        char file[MAX_PATH];
        // The path is asked of the loaded module, because ZQ_DLL may hold a relative path while
        // the registry is expected to hold the full one.
        GetModuleFileNameA(module_, file, MAX_PATH);
        modulePath_ = file;
    }
    void TearDown() override {
        // Leave the library registered for the tests that run after this one.
        if (reg_) reg_();
        // Must come after the registration call, since reg_ points into this module.
        if (module_) FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
    HRESULT(__stdcall* reg_)() = nullptr;
    HRESULT(__stdcall* unreg_)() = nullptr;
    std::string modulePath_;
};

TEST_F(Registry, EveryRowWritesItsTreeWithItsDeviations) {
    ASSERT_EQ(reg_(), S_OK);
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.coclass);
        const std::string friendly = std::string(r.coclass) + " Class";
        const std::string ver = VersionedProgId(r), vi = IndependentProgId(r);
        const std::string clsid = std::string("CLSID\\") + r.clsid;
        // This class departs from the others in several ways: no CurVer, no TypeLib, no
        // Programmable, and "both" as its threading model.
        const bool opRelation = Is(r, "CoZQOperationRelationValidator");

        EXPECT_EQ(Read(ver), friendly);
        EXPECT_EQ(Read(ver + "\\CLSID"), r.clsid);
        EXPECT_EQ(Read(vi), friendly);
        EXPECT_EQ(Read(vi + "\\CLSID"), r.clsid);
        EXPECT_EQ(Read(vi + "\\CurVer"), opRelation ? "<missing>" : ver);

        EXPECT_EQ(Read(clsid), friendly);
        EXPECT_EQ(Read(clsid + "\\ProgID"), ver);
        EXPECT_EQ(Read(clsid + "\\VersionIndependentProgID"), vi);
        // Compared without regard to case, as Windows paths are; the ToolboxBitmap32 check below
        // is exact.
        EXPECT_EQ(_stricmp(Read(clsid + "\\InprocServer32").c_str(), modulePath_.c_str()), 0);
        // Three outcomes: "both" for the relation validator, no value at all for
        // ZQNewOpTarValidator, and "Apartment" for the rest.
        const char* threading = opRelation ? "both" : Is(r, "ZQNewOpTarValidator") ? "<missing>" : "Apartment";
        EXPECT_EQ(Read(clsid + "\\InprocServer32", "ThreadingModel"), threading);
        EXPECT_EQ(Read(clsid + "\\TypeLib"), opRelation ? "<missing>" : kLibid);

        // The exceptions have to be listed by name because no pattern covers them: CoZQCreateFrame
        // and CoZQGeometricCenterFrame have the key, the other frame classes do not.
        const bool noProgrammable = opRelation || Is(r, "CoZQWorkingFrame") || Is(r, "CoZQSelfFrame") ||
                                    Is(r, "CoZQLocatorFrame") || Is(r, "CoZQSelfRelativeFrame") ||
                                    Is(r, "ZQMirvexValidator") || Is(r, "ZQNewMirvexObjValidator");
        // Comparing for equality also catches a Programmable key that appears where none is
        // expected.
        EXPECT_EQ(Exists(clsid + "\\Programmable"), !noProgrammable);

        const bool visual = r.kind == Visual;
        EXPECT_EQ(Exists(clsid + "\\Control"), visual);
        EXPECT_EQ(Exists(clsid + "\\Insertable"), visual);
        EXPECT_EQ(Read(clsid + "\\MiscStatus"), visual ? "0" : "<missing>");
        EXPECT_EQ(Read(clsid + "\\MiscStatus\\1"), visual ? "131473" : "<missing>");
        EXPECT_EQ(Read(clsid + "\\Version"), visual ? "1.0" : "<missing>");
        EXPECT_EQ(Read(clsid + "\\ToolboxBitmap32"),
                  visual ? modulePath_ + ", " + std::to_string(r.toolbox) : "<missing>");
    }
    // Cut ProgIDs only for the unloaded validator; longer ones elsewhere are written whole.
    EXPECT_FALSE(Exists("ZQControls.ZQUnloadedObjectTypeValidator"));
    EXPECT_FALSE(Exists("ZQControls.ZQUnloadedObjectTypeValidator.1"));
    // Measures the literal itself: 11 + 41 + 2 characters, well over 39. Its presence in the next
    // check shows that length alone does not cause a cut.
    EXPECT_EQ(std::strlen("ZQControls.ZQSimulatedObjectForNewOperationValidator.1"), 54u);
    EXPECT_TRUE(Exists("ZQControls.ZQSimulatedObjectForNewOperationValidator.1"));
    // Nothing writes an AppID.
    EXPECT_FALSE(HasValue(std::string("CLSID\\") + kRows[3].clsid, "AppID"));
    // The type library is registered with the server.
    EXPECT_TRUE(Exists(std::string("TypeLib\\") + kLibid + "\\1.0"));
}

TEST_F(Registry, UnregisterRemovesEveryKeyButClsidItself) {
    // Registering first makes the absence checks meaningful: the keys were there before the
    // removal.
    ASSERT_EQ(reg_(), S_OK);
    ASSERT_EQ(unreg_(), S_OK);
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.coclass);
        EXPECT_FALSE(Exists(VersionedProgId(r)));
        EXPECT_FALSE(Exists(IndependentProgId(r)));
        EXPECT_FALSE(Exists(std::string("CLSID\\") + r.clsid));
    }
    EXPECT_FALSE(Exists(std::string("TypeLib\\") + kLibid));
    // The parent key holds the registrations of every COM class on the machine, so removing it
    // would break far more than this library.
    EXPECT_TRUE(Exists("CLSID"));
    // A second unregistration finds everything gone and still succeeds.
    EXPECT_EQ(unreg_(), S_OK);
}

// Compares the two script resources byte for byte, so an edit to one must be repeated in the
// other.
TEST_F(Registry, Script251IsACopyOf160) {
    auto bytes = [&](int id) {
        HRSRC r = FindResourceA(module_, MAKEINTRESOURCEA(id), "REGISTRY");
        // An absent resource becomes an empty string rather than a crash.
        if (!r) return std::string();
        const char* p = static_cast<const char*>(LockResource(LoadResource(module_, r)));
        // Resource data has no terminator, so the length is passed explicitly. The string is a
        // copy and does not depend on the module's memory.
        return std::string(p, SizeofResource(module_, r));
    };
    const std::string s160 = bytes(160);
    // Without this check, two absent resources would both be empty and compare as equal.
    ASSERT_FALSE(s160.empty());
    EXPECT_EQ(bytes(251), s160);
}

}  // namespace
