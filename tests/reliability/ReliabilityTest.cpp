// Reliability sweeps over every class of the object map, driven by the type library: each
// class's sweep runs in a child process, so that a crash is counted and named and the sweep
// goes on with the next class. The numbers are printed.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildRunner.h"
#include "TypeLibrary.h"
#include "framework/ComPtr.h"
#include "framework/TextConv.h"
#include "framework/UniqueAny.h"

namespace reliability {
namespace {

// One class to sweep. Both flags stay false when no instance could be made in the test process;
// the class is still swept, but without its hosted, persistence and re-entrancy runs.
struct SweptClass {
    std::wstring name;
    bool visual = false;      // an ActiveX control (IOleObject)
    bool persistent = false;  // IPersistStreamInit
};

// The type library's creatable classes that the DLL's object map has a class object for.
class Reliability : public ::testing::Test {
public:
    // Runs once before the tests and fills the list they all loop over. The heap flags are set
    // first because a child takes them up at its start. The assertions return from here at once,
    // leaving the list as it stands.
    static void SetUpTestSuite() {
        ::CoInitialize(nullptr);
        s_heapChecks = EnableHeapChecks();
        fw::ComPtr<ITypeLib> lib = LoadLibraryTypes();
        ASSERT_TRUE(lib) << "no type library in ZQ_DLL";
        const char* path = std::getenv("ZQ_DLL");
        // The DLL is loaded here only to ask what it can create. Factory and object are locals of
        // the loop body, so they are released before the module's holder goes out of scope.
        fw::UniqueModule dll(::LoadLibraryA(path));
        ASSERT_TRUE(dll);
        using GetClassObjectFn = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);
        const auto getClassObject = reinterpret_cast<GetClassObjectFn>(
            reinterpret_cast<void*>(::GetProcAddress(dll.get(), "DllGetClassObject")));
        ASSERT_TRUE(getClassObject);
        s_inTypeLibrary = 0;
        for (const CoClass& c : CreatableClasses(lib.get())) {
            ++s_inTypeLibrary;
            fw::ComPtr<IClassFactory> factory;
            // A class without a class object is counted as being in the type library but not
            // swept, which is why the two printed numbers can differ.
            if (FAILED(getClassObject(c.clsid, IID_IClassFactory, factory.put_void()))) continue;
            SweptClass swept{c.name};
            fw::ComPtr<IUnknown> object;
            // One instance is made just to query it for the two interfaces; it is released at the
            // end of the pass.
            if (SUCCEEDED(factory->CreateInstance(nullptr, IID_IUnknown, object.put_void()))) {
                swept.visual = object.try_query<IOleObject>() != nullptr;
                swept.persistent = object.try_query<IPersistStreamInit>() != nullptr;
            }
            s_classes.push_back(swept);
        }
        std::printf("classes: %d creatable in the type library, %zu in the object map\n", s_inTypeLibrary,
                    s_classes.size());
    }

protected:
    // Static because the framework builds a new fixture object for each test, while the list is
    // made once for the suite.
    static inline std::vector<SweptClass> s_classes;
    static inline int s_inTypeLibrary = 0;
    static inline bool s_heapChecks = false;

    // Runs a child and fails the test, naming the crash or hang, when it did not end cleanly.
    static ChildResult Child(const std::vector<std::wstring>& args) {
        // Runs with the default limit of 300000 ms, five minutes, after which the child counts as
        // hung.
        ChildResult r = RunChild(args);
        std::string line;
        for (const std::wstring& a : args) line += fw::ToNarrow(a) + " ";
        std::string frames;
        for (const std::string& frame : r.frames) frames += "\n    " + frame;
        // An expectation, not an assertion: the failure is recorded and the caller still gets the
        // result, so its loop can go on to the next class. A child that could not be started fails
        // here as well, by its exit code of ~0u.
        EXPECT_FALSE(r.crashed || r.hung || r.exitCode != 0) << line << ": " << r.Describe() << frames;
        if (!r.crashed && !r.hung) {
            // A child that ended without printing the line gives -1 and fails too, so silence does
            // not pass for a sound heap.
            EXPECT_EQ(r.Number("heaps_valid"), 1) << line << ": heap damaged";
            if (s_heapChecks) {
                // Proves that the registry setting reached the child. Only the two bits of 0x30
                // are compared: flags of 0x70 pass, 0x10 does not. The check is left out when the
                // registry could not be written.
                EXPECT_EQ(r.Number("global_flags", 0) & static_cast<long long>(kHeapCheckFlags),
                          static_cast<long long>(kHeapCheckFlags))
                    << line << ": heap checks not on";
            }
        }
        return r;
    }
    // A class the child could not build is skipped by the sweeps, not failed. The child's line
    // needs a space after the name, since only such lines get into values.
    static bool Built(const ChildResult& r) { return !r.Has("notbuilt"); }
};

// Checks the measuring itself: if the counters did not move on a known leak, the equal counts that
// the cycle test asks for would prove nothing.
TEST_F(Reliability, CountersMoveOnADeliberateLeakAndComeBack) {
    const ChildResult r = Child({L"leak"});
    std::printf("deliberate leak of 10 brushes, 10 windows, 10 menus, 10 MiB:\n");
    for (const char* what : {"gdi", "user", "private"})
        std::printf("  %-8s before %lld, leaked %lld, after %lld\n", what, r.Number(std::string("before_") + what),
                    r.Number(std::string("leaked_") + what), r.Number(std::string("after_") + what));
    // At least, not exactly, since creating windows may bring other objects with it. Missing
    // numbers fail here too: both default to -1 and their difference is 0.
    EXPECT_GE(r.Number("leaked_gdi") - r.Number("before_gdi"), 10);
    // Windows and menus are both USER objects: 10 and 10 make 20.
    EXPECT_GE(r.Number("leaked_user") - r.Number("before_user"), 20);
    EXPECT_GE(r.Number("leaked_private") - r.Number("before_private"), 10LL * 1024 * 1024);
    // Handle counts must return exactly. Private bytes after the release are printed but not
    // compared.
    EXPECT_EQ(r.Number("after_gdi"), r.Number("before_gdi"));
    EXPECT_EQ(r.Number("after_user"), r.Number("before_user"));
}

// Calls RunChild directly, because Child would record the intended crash as a failure. It proves
// the whole path from the child's crash block to a named source line, on which the messages of the
// other tests depend.
TEST_F(Reliability, ACrashInAChildIsCountedAndNamed) {
    const ChildResult r = RunChild({L"crash"});
    std::printf("deliberate crash: %s\n", r.Describe().c_str());
    ASSERT_TRUE(r.crashed);
    EXPECT_EQ(r.code, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_EQ(r.module, "reliability_child.exe");
    // Function and file are searched for as parts of the text, so the path and the line number may
    // change freely; the name of the function in the child may not.
    EXPECT_NE(r.where.find("DeliberateCrash"), std::string::npos) << r.where;
    EXPECT_NE(r.where.find("SweepChild.cpp:"), std::string::npos) << r.where;
    EXPECT_EQ(r.call, "reliability_child | DeliberateCrash | null target");
}

TEST_F(Reliability, EveryDispatchMemberTakesBadArgumentsWithoutACrash) {
    long total = 0;
    // Bare: as created; prepared: given the simulated host's application over the weld cell
    // and the objects its other setters take first, as a form does.
    for (const SweptClass& c : s_classes) {
        // A control gets four children, bare and prepared, each unhosted and hosted; another class
        // gets two, as it is never hosted.
        for (bool prepared : {false, true}) {
            for (bool hosted : {false, true}) {
                if (hosted && !c.visual) continue;
                const ChildResult r =
                    Child({L"dispatch", c.name, prepared ? L"prepared" : L"bare", hosted ? L"hosted" : L"unhosted"});
                // Crashes and hangs have already failed the test in Child; their incomplete counts
                // are not worth comparing.
                if (r.crashed || r.hung || !Built(r)) continue;
                std::printf("dispatch sweep %-45s %-8s %-8s %6lld calls, %.1f s; kept by the library: %lld references, "
                            "%lld members leaving objects; by oleaut32: %lld references (%lld for [out] values), "
                            "objects of %lld members\n",
                            fw::ToNarrow(c.name).c_str(), prepared ? "prepared" : "bare",
                            hosted ? "hosted" : "unhosted", r.Number("calls"), r.seconds,
                            r.Number("neutral_refs_library"), r.Number("members_leaving_objects"),
                            r.Number("neutral_refs_oleaut32"), r.Number("oleaut32_out_by_value_refs"),
                            r.Number("oleaut32_out_by_value_objects"));
                // Goes through lines and not values, because a name printed several times keeps
                // only its last value there. rfind with position 0 tests for a prefix.
                for (const std::string& line : r.lines)
                    if (line.rfind("refs_kept_by", 0) == 0 || line.rfind("objects_", 0) == 0)
                        std::printf("  %s\n", line.c_str());
                // The default of 0 keeps a missing count from taking one off the total.
                total += static_cast<long>(r.Number("calls", 0));
                const std::string name =
                    fw::ToNarrow(c.name) + (prepared ? " prepared" : "") + (hosted ? " hosted" : "");
                // Only what the library keeps is a failure; what oleaut32 keeps is printed for
                // information. A count that was not printed is -1 and fails as well.
                EXPECT_EQ(r.Number("members_leaving_objects"), 0) << name << ": objects left alive";
                EXPECT_EQ(r.Number("neutral_refs_library"), 0) << name << ": references kept";
            }
        }
    }
    std::printf("dispatch sweep: %ld calls in all\n", total);
}

TEST_F(Reliability, CustomInterfacesTakeNullPointersFromCpp) {
    long total = 0;
    for (const SweptClass& c : s_classes) {
        const ChildResult r = Child({L"custom", c.name});
        // No calls means there was nothing to sweep in this class, so it is passed over without a
        // line.
        if (r.crashed || r.hung || !Built(r) || r.Number("calls", 0) == 0) continue;
        std::string interfaces;
        // The name of each interface follows the 10 characters of the prefix: "interface_IFoo 12"
        // adds "IFoo". The map gives them sorted, each once.
        for (const auto& [name, value] : r.values)
            if (name.rfind("interface_", 0) == 0) interfaces += name.substr(10) + " ";
        std::printf("custom sweep %-45s %5lld calls (%s), null out pointers not refused: %lld\n",
                    fw::ToNarrow(c.name).c_str(), r.Number("calls"), interfaces.c_str(),
                    r.Number("null_out_not_refused"));
        for (const std::string& line : r.lines)
            if (line.rfind("null_out_answered", 0) == 0) std::printf("  %s\n", line.c_str());
        total += static_cast<long>(r.Number("calls", 0));
        // A method that takes a null out pointer without refusing it fails the test even though it
        // did not crash; the lines printed above tell which.
        EXPECT_EQ(r.Number("null_out_not_refused"), 0) << fw::ToNarrow(c.name);
        EXPECT_EQ(r.Number("neutral_refs_library"), 0) << fw::ToNarrow(c.name) << ": references kept";
        EXPECT_EQ(r.Number("can_unload"), S_OK) << fw::ToNarrow(c.name);
    }
    std::printf("custom sweep: %ld calls in all\n", total);
}

// The environment can shorten or lengthen the runs, separately for hosted and unhosted ones. Text
// that is no number gives 0 cycles.
long CyclesFor(bool hosted) {
    if (const char* n = std::getenv(hosted ? "ZQ_HOSTED_CYCLES" : "ZQ_CYCLES")) return std::atol(n);
    return hosted ? 2000 : 10000;
}

TEST_F(Reliability, CreateReleaseCyclesLeakNothing) {
    for (const SweptClass& c : s_classes) {
        for (bool hosted : {false, true}) {
            if (hosted && !c.visual) continue;
            const long cycles = CyclesFor(hosted);
            const ChildResult r = Child({L"cycles", c.name, std::to_wstring(cycles), hosted ? L"hosted" : L"unhosted"});
            if (r.crashed || r.hung || !Built(r)) continue;
            // May be negative when the heaps shrank; only growth is limited below.
            const long long privateGrowth = r.Number("after_private") - r.Number("before_private");
            std::printf("cycles %-45s %-8s %6lld: GDI %lld -> %lld, USER %lld -> %lld, private %+lld KiB, "
                        "%lld ms, DllCanUnloadNow %s\n",
                        fw::ToNarrow(c.name).c_str(), hosted ? "hosted" : "unhosted", r.Number("cycles"),
                        r.Number("before_gdi"), r.Number("after_gdi"), r.Number("before_user"), r.Number("after_user"),
                        privateGrowth / 1024, r.Number("milliseconds"),
                        r.Number("can_unload") == S_OK ? "S_OK" : "S_FALSE");
            const std::string name = fw::ToNarrow(c.name) + (hosted ? " hosted" : "");
            EXPECT_EQ(r.Number("failed"), 0) << name;
            // Compared exactly, so a single object left over from the whole run fails; one lost
            // per cycle would show as 10000 by default.
            EXPECT_EQ(r.Number("after_gdi"), r.Number("before_gdi")) << name;
            EXPECT_EQ(r.Number("after_user"), r.Number("before_user")) << name;
            // Private bytes move in 64 KiB steps of the heaps, either way, by a step or two over
            // any run; 256 KiB over 10 000 cycles (2 000 hosted) is 26 (131) bytes a cycle.
            EXPECT_LT(privateGrowth, 256LL * 1024) << name;
            // S_OK is 0, so the -1 of a missing line fails. The DLL must report that nothing of it
            // is in use after the last cycle.
            EXPECT_EQ(r.Number("can_unload"), S_OK) << name;
        }
    }
}

TEST_F(Reliability, DamagedStreamsAreRefusedAndKeepTheExtent) {
    for (const SweptClass& c : s_classes) {
        // Without IPersistStreamInit there is no stream to load, so the class gets no child.
        if (!c.persistent) continue;
        const ChildResult r = Child({L"persist", c.name});
        if (r.crashed || r.hung || !Built(r)) continue;
        std::printf("persistence %-45s %lld loads of a %lld-byte stream: %lld refused, %lld valid taken, %lld wrong\n",
                    fw::ToNarrow(c.name).c_str(), r.Number("loads"), r.Number("valid_bytes"), r.Number("refused"),
                    r.Number("accepted_valid"), r.Number("wrong"));
        for (const std::string& line : r.lines)
            if (line.rfind("wrong_load", 0) == 0) std::printf("  %s\n", line.c_str());
        // The child judges each load and counts the wrong ones; the test only asks for none, and
        // the lines above name them.
        EXPECT_EQ(r.Number("wrong"), 0) << fw::ToNarrow(c.name);
    }
}

TEST_F(Reliability, SinksThatUnadviseReleaseOrCallBackLoseNoEvent) {
    for (const SweptClass& c : s_classes) {
        if (!c.visual) continue;
        const ChildResult r = Child({L"reentrancy", c.name});
        // A class without event sources has nothing to compare and is passed over.
        if (r.crashed || r.hung || !Built(r) || r.Has("nosources")) continue;
        std::printf("re-entrancy %-45s events: %lld alone, %lld beside the re-entrant sinks (%lld to all sinks); "
                    "form closed by a sink during %lld of them\n",
                    fw::ToNarrow(c.name).c_str(), r.Number("events_reference"), r.Number("events_steady"),
                    r.Number("events_all_sinks"), r.Number("closed_during_events"));
        // Without this check a drive that fired no event would pass the comparison below as 0
        // against 0.
        EXPECT_GT(r.Number("events_reference"), 0) << fw::ToNarrow(c.name) << ": the drive fired nothing";
        // The run with no other sinks sets the expected number; the well-behaved sink must get
        // just as many beside sinks that unadvise, release or call back.
        EXPECT_EQ(r.Number("events_steady"), r.Number("events_reference")) << fw::ToNarrow(c.name);
        // Makes sure the hardest case really took place: a form closed while an event was being
        // delivered.
        EXPECT_GT(r.Number("closed_during_events"), 0) << fw::ToNarrow(c.name) << ": no sink closed the form";
        EXPECT_EQ(r.Number("can_unload"), S_OK) << fw::ToNarrow(c.name);
    }
}

}  // namespace
}  // namespace reliability
