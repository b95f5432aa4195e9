// One child of the reliability sweeps: one class, one kind of sweep. It prints "name value"
// lines; a crash is caught by its unhandled-exception filter and left, with the call that
// was under way, in the runner's shared memory.
//
//   reliability_child.exe <mapping> dispatch <class> bare|prepared unhosted|hosted
//   reliability_child.exe <mapping> custom <class>
//   reliability_child.exe <mapping> cycles <class> <count> unhosted|hosted
//   reliability_child.exe <mapping> persist <class>
//   reliability_child.exe <mapping> reentrancy <class>
//   reliability_child.exe <mapping> leak      (a deliberate leak: the counters must move)
//   reliability_child.exe <mapping> crash     (a deliberate crash: the runner must name it)
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AxHost.h"
#include "HostSim.h"
#include "BadArguments.h"
#include "CrashBlock.h"
#include "NeutralObjects.h"
#include "ProcessCounters.h"
#include "TypeLibrary.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "framework/Connection.h"
#include "framework/TextConv.h"
#include "support/CanUnloadNow.h"
#include "support/PumpMessages.h"

namespace reliability {
namespace {

// Set by wmain before Run starts: the view of the runner's mapping, or g_local. SetCurrent,
// RecordFrames and OnCrash write through it without testing for null, so no call to them may come
// before that assignment.
CrashBlock* g_block = nullptr;
CrashBlock g_local{};  // when run by hand, without a runner

// Called before each risky step, not after it, so that the text is already in the block when the
// process dies. Longer text is cut to leave room for the terminating zero, on which the strlen in
// OnCrash relies.
void SetCurrent(const std::string& text) {
    const std::size_t n = std::min(text.size(), sizeof(g_block->current) - 1);
    std::memcpy(g_block->current, text.data(), n);
    g_block->current[n] = 0;
}

// Asks the system about the page rather than trying the read, because it runs inside the exception
// filter, where a second fault would end the report.
bool Readable(DWORD64 address) {
    MEMORY_BASIC_INFORMATION info{};
    if (!::VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info) || info.State != MEM_COMMIT) return false;
    return info.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE);
}

// The faulting frame and its callers, each as its module and the offset in it. The stack
// may be damaged: the walk stops at the first frame it cannot read.
void RecordFrames(const CONTEXT& fault) {
    // Unwinding rewrites the registers in place, one caller per step, so the walk works on a copy
    // and the record of the fault stays as it was.
    CONTEXT context = fault;
    // Ends at the capacity of the shared block or at a zero instruction pointer, whichever comes
    // first.
    for (std::size_t i = 0; i < std::size(g_block->frames) && context.Rip; ++i) {
        CrashFrame& frame = g_block->frames[i];
        HMODULE module = nullptr;
        // FROM_ADDRESS makes the second parameter a code address instead of a name;
        // UNCHANGED_REFCOUNT means there is no reference to give back with FreeLibrary.
        if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(context.Rip), &module)) {
            ::GetModuleFileNameW(module, frame.module, MAX_PATH);
            // The offset does not depend on where the module was loaded: with a base of
            // 0x180000000 and an instruction pointer of 0x180001234 it is 0x1234.
            frame.rva = context.Rip - reinterpret_cast<UINT_PTR>(module);
        }
        // Raised as each frame is filled, so the count covers what was recorded even when the walk
        // ends early. An address outside every module still counts as a frame, but nothing is
        // unwound from it.
        g_block->frameCount = static_cast<LONG>(i + 1);
        if (!module || !Readable(context.Rsp)) return;
        DWORD64 imageBase = 0;
        // On x64 a function that moves the stack pointer or calls others has unwind data; null
        // here is what marks a leaf.
        PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
        if (!function) {
            // A leaf function: the return address is on top of the stack.
            context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
            // Pops the return address, as the leaf's own ret would have done.
            context.Rsp += 8;
            continue;
        }
        // RtlVirtualUnwind insists on these two outputs though nothing here reads them. What
        // counts is its effect on context, which afterwards describes the caller.
        // UNW_FLAG_NHANDLER keeps it from looking for exception handlers.
        void* handlerData = nullptr;
        DWORD64 establisher = 0;
        ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData, &establisher,
                           nullptr);
    }
}

// The code and the frames are written first and the crashed flag last, with an interlocked
// exchange, so that whoever sees the flag set finds the rest in place. The process then ends at
// once, without DLL detach or exit handlers running on damaged state.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
    g_block->code = info->ExceptionRecord->ExceptionCode;
    RecordFrames(*info->ContextRecord);
    ::InterlockedExchange(&g_block->crashed, 1);
    // WriteFile goes straight to the handle; text left in a C stream buffer would be lost in the
    // TerminateProcess that follows.
    if (g_block == &g_local) {
        // Run by hand: the call under way on the error output.
        DWORD written = 0;
        ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), g_local.current, static_cast<DWORD>(std::strlen(g_local.current)),
                    &written, nullptr);
    }
    ::TerminateProcess(::GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
    // TerminateProcess on the current process does not come back, so this only satisfies the
    // signature.
    return EXCEPTION_EXECUTE_HANDLER;
}

// HRESULTs pass through here as signed numbers: E_FAIL, 0x80004005, comes out as -2147467259.
// Callers also use it in "return Print(...), 0", where the comma makes 0 the exit code.
void Print(const char* name, long long value) { std::printf("%s %lld\n", name, value); }
void PrintText(const char* name, const std::string& value) { std::printf("%s %s\n", name, value.c_str()); }

// A null block pointer makes HeapValidate check a whole heap instead of one allocation. The first
// damaged heap settles the answer.
bool HeapsValid() {
    HANDLE heaps[256];
    const DWORD n = ::GetProcessHeaps(256, heaps);
    for (DWORD i = 0; i < n && i < 256; ++i)
        if (!::HeapValidate(heaps[i], 0, nullptr)) return false;
    return true;
}

// The heap flags the runner turned on for this executable.
ULONG GlobalFlags() {
    // Zero is printed both when no flag is set and when the process block could not be had.
    const BYTE* peb = ProcessBlock();
    return peb ? *reinterpret_cast<const ULONG*>(peb + 0xBC) : 0;  // PEB::NtGlobalFlag, 64-bit layout
}

// S_OK means the library counts no live object. The sweeps ask after they have released everything
// of their own, so any other answer points at something left behind.
HRESULT CanUnload() { return zqtest::CanUnloadNow(L"ZQControls.dll"); }

// The class's object: created by CLSID (unhosted) or by atl.dll's AtlAxWin (hosted).
struct Instance {
    // Declared before object, so that the implicit destructor, which runs in reverse, lets the
    // control's reference go before the host, the same order as in reset.
    std::unique_ptr<AxHost> host;
    fw::ComPtr<IUnknown> object;
    HRESULT created = E_FAIL;

    // A failure is left in created and not thrown; callers must test it before they use object.
    // The parent window matters for the hosted form only.
    Instance(const CoClass& c, bool hosted, HWND parent = nullptr) {
        if (hosted) {
            host = std::make_unique<AxHost>(GuidText(c.clsid).c_str(), parent);
            created = host->created;
            object = host->control;
        } else {
            created = ::CoCreateInstance(c.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.put_void());
        }
    }
    // The reference goes first, then the host with its window, and then the messages this left in
    // the queue are handled. Callers measure or ask CanUnload right afterwards, so the pump has to
    // come here; the destructor alone does not pump.
    void reset() {
        object.reset();
        host.reset();
        zqtest::PumpMessages();
    }
};

// One flag for each kind, INVOKE_FUNC taking the default branch. A property read is sent as a read
// alone, not combined with DISPATCH_METHOD.
WORD InvokeFlags(INVOKEKIND kind) {
    switch (kind) {
    case INVOKE_PROPERTYGET: return DISPATCH_PROPERTYGET;
    case INVOKE_PROPERTYPUT: return DISPATCH_PROPERTYPUT;
    case INVOKE_PROPERTYPUTREF: return DISPATCH_PROPERTYPUTREF;
    default: return DISPATCH_METHOD;
    }
}

// One argument set: a value for each position given, beyond the declared ones too.
struct ArgumentSet {
    // Becomes the last part of the text given to SetCurrent, so it must be enough to tell which
    // set was in use.
    std::string text;
    std::vector<Value> values;
    // A value given by value, not by reference, for an [out] parameter: Wine's oleaut32 keeps
    // what it holds, and loses what the member hands out there.
    bool outByValue = false;
};

// For a member with 2 parameters and 5 bad values for each, this gives 1 plausible set, 2 short
// ones (0 and 1 arguments), 2 with too many, and 2 x 5 with one bad value: 15 sets. A member
// without parameters gets 3.
std::vector<ArgumentSet> ArgumentSets(const Member& m) {
    const std::size_t n = m.params.size();
    std::vector<ArgumentSet> sets;
    auto plausible = [&](std::size_t count) { return std::vector<Value>(count, Value::Plausible); };
    sets.push_back({"plausible", plausible(n)});
    for (std::size_t k = 0; k < n; ++k) sets.push_back({"only " + std::to_string(k) + " arguments", plausible(k)});
    sets.push_back({"one extra argument", plausible(n + 1)});
    sets.push_back({"three extra arguments", plausible(n + 3)});
    // One bad value at a time, the other arguments staying plausible, so that a crash or an odd
    // result can be laid to a single argument.
    for (std::size_t i = 0; i < n; ++i)
        for (Value v : BadValues(m.params[i])) {
            // Positions in the text count from 1, while "only k arguments" above gives a number of
            // arguments.
            ArgumentSet set{"argument " + std::to_string(i + 1) + " " + ValueName(v), plausible(n)};
            set.values[i] = v;
            // These kinds are references themselves, so an [out] parameter given one of them is
            // not an argument by value and stays in the first pass of SweepDispatch.
            const bool byRef = v == Value::ByRefI4 || v == Value::ByRefBstr || v == Value::ByRefVariant ||
                               v == Value::ByRefUnknown || v == Value::ByRefNull;
            set.outByValue = (m.params[i].flags & PARAMFLAG_FOUT) && !byRef;
            sets.push_back(std::move(set));
        }
    return sets;
}

void Fill(Arguments& args, const Member& m, const ArgumentSet& set) {
    // Positions beyond the declared ones have no description, so Add gets null for them and only
    // the kind of value.
    for (std::size_t i = 0; i < set.values.size(); ++i)
        args.Add(i < m.params.size() ? &m.params[i] : nullptr, set.values[i]);
}

// The caller of Invoke owns these strings. SysFreeString takes null, so a call that reported
// nothing needs no test, and the final reset keeps a second clearing from freeing them again.
void ClearExcepInfo(EXCEPINFO& e) {
    ::SysFreeString(e.bstrSource);
    ::SysFreeString(e.bstrDescription);
    ::SysFreeString(e.bstrHelpFile);
    e = {};
}

// Counts results by HRESULT. The map is ordered by the signed value, so failures, which are
// negative, are printed before S_OK.
struct Tally {
    long calls = 0;
    std::map<HRESULT, long> results;
    void Add(HRESULT hr) {
        ++calls;
        // A code seen for the first time starts from zero, as operator[] creates its count.
        ++results[hr];
    }
    void Print(const char* prefix) const {
        // Qualified because the member Print hides the free function inside this struct.
        reliability::Print((std::string(prefix) + "calls").c_str(), calls);
        for (const auto& [hr, n] : results) {
            char name[64];
            // With an empty prefix, E_POINTER gives the name hr_80004003. The cast to unsigned
            // keeps it at eight hexadecimal digits.
            std::snprintf(name, sizeof name, "%shr_%08lX", prefix, static_cast<unsigned long>(hr));
            reliability::Print(name, n);
        }
    }
};

// An object for an interface parameter, as a form would pass it: the simulated host's
// application, or an object of the first class of the type library that declares the
// interface; null when there is none.
fw::ComPtr<IUnknown> ObjectFor(const IID& iid, const std::vector<CoClass>& classes) {
    fw::ComPtr<IUnknown> object;
    // The application is not looked for among the classes; the simulated host hands it out. When
    // that fails, the null object is returned.
    if (iid == IID_IHBXApplication) {
        fw::ComPtr<IHBXApplication> app;
        if (SUCCEEDED(hostsimGetApplication(app.put()))) object = app;
        return object;
    }
    // The interface is compared before anything is created, so unrelated classes are not
    // instantiated. A class that declares it but cannot be created is passed over and the search
    // goes on.
    for (const CoClass& c : classes)
        for (const Interface& itf : c.interfaces)
            if (itf.iid == iid &&
                SUCCEEDED(::CoCreateInstance(c.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.put_void())))
                return object;
    return object;
}

void LoadWeldCell() {
    const char* source = std::getenv("ZQ_SOURCE");
    // With ZQ_SOURCE set to D:\src the path is D:\src\scenes\weld-cell.json; without it the path
    // starts at the current directory.
    const std::string path = std::string(source ? source : ".") + "\\scenes\\weld-cell.json";
    std::string error;
    hostsimLoadScene(fw::ToWide(path), error);
}

// Every member called once with plausible arguments, objects for interface parameters;
// `settersOnly`: only the members that take such an object (the host application, a
// validator...), as a form sets a control up before it is used.
// `stop`: set when the object is gone; nothing more is called on it.
void CallPlausibly(const CoClass& c, const std::vector<CoClass>& classes, IUnknown* object, bool settersOnly,
                   const bool* stop = nullptr) {
    NeutralObject neutral;
    for (const Interface& itf : c.interfaces) {
        // Read again before each interface and each member, and passed as a pointer, because a
        // call made below can fire an event whose handler sets it.
        if (stop && *stop) return;
        if (itf.kind != InterfaceKind::Dispatch) continue;
        fw::ComPtr<IUnknown> p;
        if (FAILED(object->QueryInterface(itf.iid, p.put_void()))) continue;
        // p was obtained with the dispatch interface's own IID, and such an interface begins with
        // the IDispatch methods. The step through void keeps the address exactly as QueryInterface
        // returned it.
        auto* dispatch = static_cast<IDispatch*>(static_cast<void*>(p.get()));
        for (const Member& m : itf.members) {
            // A parameter counts as an object only when it names an interface. A bare IUnknown or
            // IDispatch has no IID here and gets a plausible value like the others.
            auto isObject = [](const Parameter& param) {
                return (param.vt == VT_UNKNOWN || param.vt == VT_DISPATCH) && param.iid != GUID_NULL;
            };
            // Leaves the member loop only; the test at the head of the outer loop then ends the
            // function, after p has been released.
            if (stop && *stop) break;
            if (settersOnly && std::none_of(m.params.begin(), m.params.end(), isObject)) continue;
            SetCurrent(Narrow(c.name) + " | set-up " + Narrow(itf.name) + "." + Narrow(m.name) + " | plausible");
            Arguments args(&neutral);
            for (const Parameter& param : m.params) {
                if (isObject(param)) args.AddObject(ObjectFor(param.iid, classes).get());
                else args.Add(&param, Value::Plausible);
            }
            VARIANT result;
            ::VariantInit(&result);
            EXCEPINFO excep{};
            // Params must know about a put, because IDispatch expects the new value under the name
            // DISPID_PROPERTYPUT. The HRESULT is dropped: these calls prepare or provoke, and are
            // not judged.
            dispatch->Invoke(m.id, IID_NULL, LOCALE_USER_DEFAULT, InvokeFlags(m.kind),
                             args.Params(m.kind == INVOKE_PROPERTYPUT || m.kind == INVOKE_PROPERTYPUTREF), &result,
                             &excep, nullptr);
            ::VariantClear(&result);
            ClearExcepInfo(excep);
            // Messages posted by the member are handled while SetCurrent still names it, so a
            // crash in one of them is reported under the right name.
            zqtest::PumpMessages();
        }
    }
}

// Every member of every dispatch interface the class declares, with every argument set;
// the same arguments against the stub tell oleaut32's references from the library's.
int SweepDispatch(const CoClass& c, const std::vector<CoClass>& classes, bool hosted, bool prepared) {
    if (prepared) LoadWeldCell();
    // Two objects that receive the same arguments: neutral goes to the real control, stubNeutral
    // to the stub. What oleaut32 keeps shows in both and cancels in the difference. If it keeps 2
    // and the library 1, the counts stand at 4 and 3, each including the object's own first
    // reference.
    NeutralObject neutral, stubNeutral;
    StubInstance stub;
    Tally tally;
    long unanswered = 0, leakingMembers = 0, membersLeavingObjects = 0;
    long oleaut32OutRefs = 0, oleaut32OutObjects = 0;
    // Each member on an object of its own, so that what it keeps is found with its name.
    // First the calls a script or host can make soundly, then those that give an [out]
    // parameter a value: what stays after those is oleaut32's, counted apart.
    for (const bool outByValue : {false, true}) {
        for (const Interface& itf : c.interfaces) {
            if (itf.kind != InterfaceKind::Dispatch) continue;
            for (const Member& m : itf.members) {
                const std::string name = Narrow(itf.name) + "." + Narrow(m.name);
                // Taken before the instance exists. The counts run on through the whole sweep, so
                // each member is judged by the change and not by the total.
                const LONG refsBefore = neutral.refs - stubNeutral.refs;
                bool answered = true;
                {
                    // The enclosing block destroys the instance and its interface pointer before
                    // the references and objects are counted below.
                    Instance instance(c, hosted);
                    // A class missing from this build is reported as a result, and the child still
                    // returns 0. The next line does the same for any other failure to create.
                    if (instance.created == CLASS_E_CLASSNOTAVAILABLE) return Print("notbuilt", 1), 0;
                    if (FAILED(instance.created)) return Print("createfailed", instance.created), 0;
                    // Each member has a fresh object, so the set-up calls have to be repeated for
                    // each; true limits them to members that take an object.
                    if (prepared) CallPlausibly(c, classes, instance.object.get(), true);
                    fw::ComPtr<IUnknown> p;
                    if (FAILED(instance.object->QueryInterface(itf.iid, p.put_void()))) {
                        answered = false;
                    } else {
                        auto* dispatch = static_cast<IDispatch*>(static_cast<void*>(p.get()));
                        const WORD flags = InvokeFlags(m.kind);
                        const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
                        for (const ArgumentSet& set : ArgumentSets(m)) {
                            // The outer loop goes over the same sets twice and each pass takes its
                            // own half.
                            if (set.outByValue != outByValue) continue;
                            SetCurrent(Narrow(c.name) + (hosted ? " (hosted)" : "") + " | " + name + " | " + set.text);
                            // Both calls go through this one lambda, so the arguments, result and
                            // exception strings are made and given back in the same way. Any
                            // difference here would show up as references kept by the library.
                            auto invoke = [&](NeutralObject& object, auto&& call) {
                                Arguments args(&object);
                                Fill(args, m, set);
                                VARIANT result;
                                ::VariantInit(&result);
                                EXCEPINFO excep{};
                                UINT argErr = 0;
                                const HRESULT hr = call(args.Params(put), &result, &excep, &argErr);
                                ::VariantClear(&result);
                                ClearExcepInfo(excep);
                                return hr;
                            };
                            // The real call, through the control. Its HRESULT is the one that is
                            // tallied.
                            tally.Add(invoke(neutral,
                                             [&](DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep, UINT* argErr) {
                                                 return dispatch->Invoke(m.id, IID_NULL, LOCALE_USER_DEFAULT, flags,
                                                                         params, result, excep, argErr);
                                             }));
                            // The same member through ITypeInfo::Invoke on the stub. Only its
                            // effect on stubNeutral matters, so the result is ignored.
                            invoke(stubNeutral, [&](DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                                                    UINT* argErr) {
                                return itf.vtable->Invoke(stub.instance(), m.id, flags, params, result, excep, argErr);
                            });
                            zqtest::PumpMessages();
                        }
                    }
                    // Without this, a crash while the object is being destroyed would be put down
                    // to the last argument set.
                    SetCurrent(Narrow(c.name) + " | release after " + name + " | -");
                    p.reset();
                    instance.reset();
                }
                // An interface refused by QueryInterface is refused for all its members, so the
                // rest are skipped. It is counted in the first pass only, or the second pass would
                // count it again.
                if (!answered) {
                    unanswered += outByValue ? 0 : 1;
                    break;
                }
                // For example, with refsBefore at 0 and the counts now 5 for neutral and 3 for
                // stubNeutral, the member kept 2.
                const LONG kept = neutral.refs - stubNeutral.refs - refsBefore;
                const bool objectsLeft = CanUnload() != S_OK;
                if (outByValue) {
                    oleaut32OutRefs += kept;
                    if (objectsLeft) {
                        ++oleaut32OutObjects;
                        PrintText("objects_lost_by_oleaut32_in", name);
                    }
                    // Takes these references out of the running count, so that
                    // neutral_refs_library below holds only what the first pass found.
                    neutral.refs -= kept;
                    continue;
                }
                if (kept != 0) {
                    ++leakingMembers;
                    PrintText("refs_kept_by", name + " " + std::to_string(kept));
                }
                if (objectsLeft) {
                    ++membersLeavingObjects;
                    PrintText("objects_left_by", name);
                }
            }
        }
    }
    tally.Print("");
    Print("unanswered_interfaces", unanswered);
    Print("neutral_refs_library", neutral.refs - stubNeutral.refs);
    // The one subtracted is the stub object's own initial reference.
    Print("neutral_refs_oleaut32", stubNeutral.refs - 1);
    Print("members_leaving_objects", membersLeavingObjects);
    Print("members_keeping_refs", leakingMembers);
    Print("oleaut32_out_by_value_refs", oleaut32OutRefs);
    Print("oleaut32_out_by_value_objects", oleaut32OutObjects);
    return 0;
}

// A custom interface's members called from C++: every combination of null and valid out
// pointers, null and neutral objects, and a few bad values.
struct CustomChoice {
    // More than a label: SweepCustom recognises a null out pointer by the exact text "null out",
    // so the two must change together.
    std::string text;
    VARTYPE vt;
    VARIANT value;
};

std::vector<CustomChoice> Choices(const Parameter& p, std::deque<std::vector<BYTE>>& storage, IUnknown* neutral,
                                  std::vector<fw::Bstr>& strings) {
    // Pointers travel as VT_UI8, an integer of pointer size on x64, so DispCallFunc passes them on
    // unchanged and does not interpret what they point at.
    auto ptr = [](const char* text, void* p) {
        VARIANT v{};
        v.vt = VT_UI8;
        v.ullVal = reinterpret_cast<UINT_PTR>(p);
        return CustomChoice{text, VT_UI8, v};
    };
    // Adding to a deque leaves its existing elements where they are, so pointers handed out for
    // earlier parameters stay good as later ones are added.
    auto storageOf = [&](std::size_t size) { return storage.emplace_back(size, BYTE{0}).data(); };
    std::vector<CustomChoice> out;
    // Tested ahead of the switch because VT_BYREF is a bit on top of the base type, and none of
    // the cases below would match it.
    if (p.vt & VT_BYREF) {
        out.push_back(ptr("null out", nullptr));
        // 128 zeroed bytes, room for a BSTR, an object pointer, a VARIANT or an array of up to 16
        // doubles.
        out.push_back(ptr("out", storageOf(16 * sizeof(double))));
        return out;
    }
    switch (p.vt) {
    case VT_BSTR:
        // By COM convention a null BSTR means the empty string, so this is input a member has to
        // take.
        out.push_back(ptr("null BSTR", nullptr));
        // Besides the empty string, text that would do damage if it were used as a printf format,
        // and text with a line break.
        for (const wchar_t* text : {L"", L"%s%n%s%n", L"line\nfeed"}) {
            strings.emplace_back(text);
            out.push_back(ptr("text", strings.back().get()));
        }
        // The size counts characters: 1,048,576 of them, at two bytes each on Windows.
        strings.emplace_back(std::wstring(1024 * 1024, L'B'));
        out.push_back(ptr("1 MiB BSTR", strings.back().get()));
        return out;
    case VT_UNKNOWN:
    case VT_DISPATCH:
        out.push_back(ptr("null object", nullptr));
        // An object of another interface where a named one is declared is no C++ caller's.
        if (!p.userDefined) out.push_back(ptr("neutral object", neutral));
        return out;
    // A C array parameter is passed as the address of its first element; there is no null choice
    // for it.
    case VT_CARRAY: out.push_back(ptr("array", storageOf(16 * sizeof(double)))); return out;
    case VT_R4:
    case VT_R8:
        for (double d : {std::nan(""), -1e308, 0.0}) {
            VARIANT v{};
            v.vt = VT_R8;
            v.dblVal = d;
            out.push_back({"double", VT_R8, v});
        }
        return out;
    default:
        for (LONG l : {0L, -1L, 0x7FFFFFFFL}) {
            VARIANT v{};
            v.vt = VT_UI8;
            // Through ULONG the value is zero-extended: -1 becomes 0x00000000FFFFFFFF, and a
            // member that takes 32 bits reads the lower half as -1 again.
            v.ullVal = static_cast<ULONG>(l);
            out.push_back({std::to_string(l), VT_UI8, v});
        }
        return out;
    }
}

int SweepCustom(const CoClass& c, const std::vector<Interface>& custom) {
    NeutralObject neutral;
    Tally tally;
    long nullOutNotRefused = 0;
    {
        Instance instance(c, false);
        if (instance.created == CLASS_E_CLASSNOTAVAILABLE) return Print("notbuilt", 1), 0;
        if (FAILED(instance.created)) return Print("createfailed", instance.created), 0;
        // The list is the library's, not the class's, so an interface the object does not answer
        // for is passed over without being counted.
        for (const Interface& itf : custom) {
            fw::ComPtr<IUnknown> p;
            if (FAILED(instance.object->QueryInterface(itf.iid, p.put_void()))) continue;
            Print(("interface_" + Narrow(itf.name)).c_str(), 1);
            for (const Member& m : itf.members) {
                std::deque<std::vector<BYTE>> storage;
                std::vector<fw::Bstr> strings;
                // Each BSTR parameter adds four strings, so 64 covers sixteen of them without the
                // vector growing and moving strings whose pointers are already stored in choices.
                strings.reserve(64);
                std::vector<std::vector<CustomChoice>> choices;
                for (const Parameter& param : m.params) choices.push_back(Choices(param, storage, &neutral, strings));
                // One index per parameter, turned like an odometer. Choices returns at least one
                // entry for each parameter, so every index starts on a valid one.
                std::vector<std::size_t> pick(choices.size(), 0);
                for (;;) {
                    std::vector<VARTYPE> types;
                    std::vector<VARIANT> values;
                    std::string text;
                    bool nullOut = false;
                    for (std::size_t i = 0; i < pick.size(); ++i) {
                        const CustomChoice& choice = choices[i][pick[i]];
                        types.push_back(choice.vt);
                        values.push_back(choice.value);
                        text += (i ? ", " : "") + choice.text;
                        // One null out pointer among the arguments is enough for the call to count
                        // as one that should be refused.
                        nullOut = nullOut || choice.text == "null out";
                    }
                    // Pointers left by the previous call have already been freed below. Without
                    // clearing, a member that writes nothing would have them freed a second time.
                    for (auto& s : storage) std::fill(s.begin(), s.end(), BYTE{0});
                    // Filled only once values is complete, since a vector that grows would leave
                    // the earlier addresses dangling.
                    std::vector<VARIANT*> refs;
                    for (VARIANT& v : values) refs.push_back(&v);
                    SetCurrent(Narrow(c.name) + " | " + Narrow(itf.name) + "::" + Narrow(m.name) + " | " + text);
                    VARIANT result{};
                    // Calls through the vtable by offset, as a C++ caller would, with no IDispatch
                    // in between. The value returned here says whether the call could be made at
                    // all; the member's own HRESULT arrives in result as VT_I4.
                    HRESULT hr = ::DispCallFunc(p.get(), m.vtableOffset, CC_STDCALL, VT_I4,
                                                static_cast<UINT>(values.size()), types.data(), refs.data(), &result);
                    if (SUCCEEDED(hr)) hr = result.lVal;
                    tally.Add(hr);
                    // A member documented as not implemented answers E_NOTIMPL whatever it is given.
                    if (nullOut && hr != E_POINTER && hr != E_NOTIMPL) {
                        ++nullOutNotRefused;
                        PrintText("null_out_answered", Narrow(itf.name) + "::" + Narrow(m.name) + " (" + text + ") " +
                                                           std::to_string(static_cast<unsigned long>(hr)));
                    }
                    // What the callee handed out: BSTRs and objects in the out storage.
                    for (std::size_t i = 0; i < m.params.size(); ++i) {
                        // Only what the member handed out belongs to the caller. The exact
                        // comparisons below leave plain numbers alone, and a slot the member did
                        // not write is still zero, which both ways of freeing accept.
                        const VARTYPE vt = m.params[i].vt;
                        void* out = reinterpret_cast<void*>(values[i].ullVal);
                        if (!(vt & VT_BYREF) || !out) continue;
                        if (vt == (VT_BYREF | VT_BSTR)) ::SysFreeString(*static_cast<BSTR*>(out));
                        if (vt == (VT_BYREF | VT_UNKNOWN) || vt == (VT_BYREF | VT_DISPATCH))
                            if (auto* u = *static_cast<IUnknown**>(out)) u->Release();
                    }
                    // With 2 and 3 choices the indices run (0,0) (1,0) (0,1) (1,1) (0,2) (1,2);
                    // then both wrap, k reaches 2 and the loop ends after 6 calls. A member
                    // without parameters is called once.
                    std::size_t k = 0;
                    while (k < pick.size() && ++pick[k] == choices[k].size()) pick[k++] = 0;
                    if (k == pick.size()) break;
                }
            }
        }
        // The release is inside the block, so that neutral_refs_library and can_unload below are
        // read with the object gone.
        SetCurrent(Narrow(c.name) + " | release after the sweep | -");
        instance.reset();
    }
    tally.Print("");
    Print("null_out_not_refused", nullOutNotRefused);
    Print("neutral_refs_library", neutral.refs - 1);
    Print("can_unload", CanUnload());
    return 0;
}

void PrintCounters(const char* when, const ProcessCounters& c) {
    Print((std::string(when) + "_gdi").c_str(), c.gdi);
    Print((std::string(when) + "_user").c_str(), c.user);
    Print((std::string(when) + "_private").c_str(), c.privateBytes);
}

int Cycles(const CoClass& c, long count, bool hosted) {
    // One frame serves all the cycles and lives through both measurements, so its own handles
    // cancel out. Unhosted runs leave it null.
    fw::UniqueWindow frame;
    if (hosted)
        frame.reset(::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                      nullptr, ::GetModuleHandleW(nullptr), nullptr));
    auto cycle = [&](long i) {
        // The cycle number shows whether a crash comes at once or only after many objects.
        SetCurrent(Narrow(c.name) + (hosted ? " (hosted)" : "") + " | create and release | cycle " + std::to_string(i));
        Instance instance(c, hosted, frame.get());
        const HRESULT hr = instance.created;
        instance.reset();
        return hr;
    };
    // The first objects load what stays for the process: resources, window classes, caches.
    constexpr long kWarmUp = 50;
    for (long i = 0; i < kWarmUp; ++i) {
        // A class that cannot be created ends the run during the warm-up. Later failures are
        // counted in failed and the cycles go on.
        const HRESULT hr = cycle(i);
        if (hr == CLASS_E_CLASSNOTAVAILABLE) return Print("notbuilt", 1), 0;
        if (FAILED(hr)) return Print("createfailed", hr), 0;
    }
    // The simulated host records every call made to it; that record is the host's, not the
    // library's, and is emptied as the cycles go.
    auto settle = [] {
        // Pumped first, so that calls made to the host by waiting messages are in the log when it
        // is emptied.
        zqtest::PumpMessages();
        hostsimClearCallLog();
    };
    settle();
    const ProcessCounters before = MeasureProcess();
    const DWORD start = ::GetTickCount();
    long failed = 0;
    for (long i = 0; i < count; ++i) {
        if (FAILED(cycle(i))) ++failed;
        // Happens at cycles 0, 64, 128 and so on. With a count of 100 the last is at 64, and the
        // settle after the loop clears what cycles 65 to 99 left.
        if (i % 64 == 0) settle();
    }
    settle();
    const ProcessCounters after = MeasureProcess();
    Print("cycles", count);
    Print("failed", failed);
    // Unsigned subtraction holds across the wrap of the tick counter: from 0xFFFFFF00 to
    // 0x00000100 gives 0x200, 512 milliseconds.
    Print("milliseconds", ::GetTickCount() - start);
    PrintCounters("before", before);
    PrintCounters("after", after);
    frame.reset();
    zqtest::PumpMessages();
    Print("can_unload", CanUnload());
    return 0;
}

// GDI and USER objects and private bytes leaked on purpose, then given back.
int Leak() {
    const ProcessCounters before = MeasureProcess();
    std::vector<fw::UniqueBrush> brushes;
    std::vector<fw::UniqueWindow> windows;
    std::vector<fw::UniqueMenu> menus;
    std::vector<std::vector<char>> blocks;
    // Ten of each: the counters should rise by at least 10 GDI objects, 20 USER objects (windows
    // and menus) and 10 MiB of private bytes.
    for (int i = 0; i < 10; ++i) {
        brushes.emplace_back(::CreateSolidBrush(RGB(i, 0, 0)));
        windows.emplace_back(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
        menus.emplace_back(::CreateMenu());
        blocks.emplace_back(1024 * 1024, char(1));
    }
    const ProcessCounters leaked = MeasureProcess();
    // Everything is destroyed by hand before the third measurement; the destructors at the end of
    // the function would be too late to show in it.
    brushes.clear();
    windows.clear();
    menus.clear();
    blocks.clear();
    const ProcessCounters after = MeasureProcess();
    PrintCounters("before", before);
    PrintCounters("leaked", leaked);
    PrintCounters("after", after);
    return 0;
}

// A crash of the sweep's own, for the runner to find and name.
__attribute__((noinline)) void DeliberateCrash(volatile int* target) { *target = 1; }

int Crash() {
    SetCurrent("reliability_child | DeliberateCrash | null target");
    // The target is volatile, so the store is not optimised away, and the function is not inlined,
    // so the fault has a frame of its own.
    DeliberateCrash(nullptr);
    return 0;
}

// The extent a control reports, HIMETRIC.
SIZEL ExtentOf(IUnknown* object) {
    // Stays at -1 x -1 for an object without IOleObject. Persist then compares equal values and
    // judges such a class by its HRESULT alone.
    SIZEL size{-1, -1};
    fw::ComPtr<IOleObject> ole;
    if (SUCCEEDED(object->QueryInterface(IID_IOleObject, ole.put_void()))) ole->GetExtent(DVASPECT_CONTENT, &size);
    return size;
}

// Passing TRUE ties the memory to the stream's lifetime. An empty vector gives an empty stream,
// which Persist uses as the target of its first Save.
fw::ComPtr<IStream> StreamOf(const std::vector<BYTE>& bytes) {
    fw::ComPtr<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return stream;
    ULONG written = 0;
    if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    const LARGE_INTEGER zero{};
    // Writing leaves the position at the end, where a Load would find nothing to read.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return stream;
}

// Null and empty differ: null gives a storage without the stream, an empty vector a storage whose
// stream has no bytes.
fw::ComPtr<IStorage> StorageOf(const std::vector<BYTE>* contents) {
    fw::ComPtr<ILockBytes> bytes;
    fw::ComPtr<IStorage> storage;
    if (FAILED(::CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put())) ||
        FAILED(::StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                              storage.put())))
        return {};
    if (contents) {
        fw::ComPtr<IStream> stream;
        // "Contents" is the stream name ATL controls use for their state in a storage. The pointer
        // is local to this block, so the stream is closed before the storage is returned; opened
        // exclusively, it could not be opened again by Load otherwise.
        if (FAILED(storage->CreateStream(L"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                         stream.put())))
            return {};
        ULONG written = 0;
        if (!contents->empty()) stream->Write(contents->data(), static_cast<ULONG>(contents->size()), &written);
    }
    return storage;
}

// Every truncation of a saved stream, random bytes and versions beyond the one written, by
// IPersistStreamInit and by IPersistStorage: E_FAIL and the extent as it was.
int Persist(const CoClass& c) {
    // One object takes all the loads, so a refused load must also leave it fit for the next.
    Instance instance(c, false);
    if (instance.created == CLASS_E_CLASSNOTAVAILABLE) return Print("notbuilt", 1), 0;
    if (FAILED(instance.created)) return Print("createfailed", instance.created), 0;
    fw::ComPtr<IPersistStreamInit> persist;
    fw::ComPtr<IPersistStorage> storage;
    fw::ComPtr<IOleObject> ole;
    if (FAILED(instance.object->QueryInterface(IID_IPersistStreamInit, persist.put_void())))
        return Print("nopersist", 1), 0;
    instance.object->QueryInterface(IID_IPersistStorage, storage.put_void());
    // The IPersistStreamInit contract wants InitNew or Load before the object is used, so this
    // precedes SetExtent and Save.
    persist->InitNew();
    if (SUCCEEDED(instance.object->QueryInterface(IID_IOleObject, ole.put_void()))) {
        // An unlikely size, so that a load which falls back to some default extent shows up as a
        // change.
        SIZEL extent{1234, 567};
        ole->SetExtent(DVASPECT_CONTENT, &extent);
    }
    // Read back instead of taken from the numbers above, because the control may adjust or refuse
    // the extent it is given.
    const SIZEL kept = ExtentOf(instance.object.get());
    fw::ComPtr<IStream> saved = StreamOf({});
    persist->Save(saved.get(), TRUE);
    STATSTG stat{};
    // STATFLAG_NONAME leaves the name out, so there is no string to free afterwards.
    saved->Stat(&stat, STATFLAG_NONAME);
    std::vector<BYTE> valid(static_cast<std::size_t>(stat.cbSize.QuadPart));
    const LARGE_INTEGER zero{};
    saved->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG got = 0;
    saved->Read(valid.data(), static_cast<ULONG>(valid.size()), &got);
    Print("valid_bytes", static_cast<long long>(valid.size()));

    long loads = 0, refused = 0, accepted = 0, wrong = 0;
    // mayBeValid is true for random bytes only. Truncated streams and unknown versions have no
    // excuse for being accepted.
    auto expectRefused = [&](const std::string& what, const std::vector<BYTE>& bytes, bool mayBeValid) {
        auto check = [&](const char* how, HRESULT hr) {
            ++loads;
            // Read after the load has returned: a load that fails halfway but has already stored
            // its size is caught here and not by the HRESULT.
            const SIZEL now = ExtentOf(instance.object.get());
            const bool unchanged = now.cx == kept.cx && now.cy == kept.cy;
            // Random bytes may happen to be a valid stream: then they must be taken whole.
            const bool validStream =
                bytes.size() >= 12 && (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | DWORD(bytes[3]) << 24) <= 0x0E00;
            // Exactly E_FAIL is wanted; another failure code counts as wrong even when the extent
            // is unchanged.
            if (hr == E_FAIL && unchanged) {
                ++refused;
            } else if (mayBeValid && validStream && SUCCEEDED(hr)) {
                ++accepted;
                // The accepted bytes brought their own extent. Putting the old one back keeps the
                // next comparison with kept meaningful.
                SIZEL restore = kept;
                ole->SetExtent(DVASPECT_CONTENT, &restore);
            } else {
                ++wrong;
                PrintText("wrong_load", std::string(how) + " " + what + " hr " +
                                            std::to_string(static_cast<unsigned long>(hr)) + " extent " +
                                            std::to_string(now.cx) + "x" + std::to_string(now.cy));
                SIZEL restore = kept;
                if (ole) ole->SetExtent(DVASPECT_CONTENT, &restore);
            }
        };
        SetCurrent(Narrow(c.name) + " | IPersistStreamInit::Load | " + what);
        // The temporary stream lives until the whole statement ends, and the load runs before
        // check reads the extent. Each load gets a new stream because reading moves its position.
        check("stream", persist->Load(StreamOf(bytes).get()));
        if (storage) {
            SetCurrent(Narrow(c.name) + " | IPersistStorage::Load | " + what);
            check("storage", storage->Load(StorageOf(&bytes).get()));
        }
    };
    // The lengths run from 0 to one less than the full size: 20 saved bytes give 20 truncations,
    // and the whole stream is not among them.
    for (std::size_t n = 0; n < valid.size(); ++n)
        expectRefused("first " + std::to_string(n) + " bytes",
                      std::vector<BYTE>(valid.begin(), valid.begin() + static_cast<long>(n)), false);
    // The seed is fixed and the standard defines the sequence of mt19937, so "random 37" is the
    // same bytes in each run and can be repeated.
    std::mt19937 random(18);
    for (int i = 0; i < 200; ++i) {
        // Lengths from 0 to 39.
        std::vector<BYTE> bytes(random() % 40);
        for (BYTE& b : bytes) b = static_cast<BYTE>(random());
        // Half of them behind a valid version word, so the sizes are what is tried.
        if (i % 2 && bytes.size() >= 4) bytes[0] = 0, bytes[1] = 0x0E, bytes[2] = 0, bytes[3] = 0;
        expectRefused("random " + std::to_string(i) + " (" + std::to_string(bytes.size()) + " bytes)", bytes, true);
    }
    // The first is one above the highest version taken as valid above. 0xFFFFFFFF would pass a
    // signed comparison, where it is -1; 0x7FFFFFFF is the largest signed value.
    for (DWORD version : {0x0E01UL, 0x10000UL, 0x7FFFFFFFUL, 0xFFFFFFFFUL}) {
        std::vector<BYTE> bytes = valid;
        // Least significant byte first: 0x0E01 is written as 01 0E 00 00. The rest of the saved
        // stream stays intact, so the version is the sole reason to refuse it.
        for (int k = 0; k < 4; ++k) bytes[k] = static_cast<BYTE>(version >> (8 * k));
        expectRefused("version " + std::to_string(version), bytes, false);
    }
    if (storage) {
        SetCurrent(Narrow(c.name) + " | IPersistStorage::Load | storage without its stream");
        ++loads;
        const HRESULT hr = storage->Load(StorageOf(nullptr).get());
        const SIZEL now = ExtentOf(instance.object.get());
        // Any failure code will do here, unlike the exact E_FAIL asked of the loads above.
        if (FAILED(hr) && now.cx == kept.cx && now.cy == kept.cy) ++refused;
        else ++wrong, PrintText("wrong_load", "storage without its stream");
    }
    // Each load ends in exactly one of the three counts below, so they add up to this one.
    Print("loads", loads);
    Print("refused", refused);
    Print("accepted_valid", accepted);
    Print("wrong", wrong);
    instance.reset();
    return 0;
}

// A sink of one event interface that does what a client's handler may do during an event.
class ReentrantSink : public fw::ObjectRoot, public IDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;
    explicit ReentrantSink(const IID& events) : m_events(events) {}
    const IID& Source() const noexcept { return m_events; }

    // A connection point asks the sink for its event interface. That is a dispatch interface, so
    // the IDispatch pointer serves, with a reference added for the caller.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != m_events) return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    long events = 0;
    bool steady = false;           // only counts: its events are compared with a run alone
    std::function<void()> action;  // run during each event
    // Kept in the sink itself, so an action can end this sink's connection, or another's, from
    // within an event.
    fw::Connection connection;

    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return count ? (*count = 0, S_OK) : E_POINTER; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        // Counted before the action, so an action that looks at events sees the current one
        // included.
        ++events;
        // A copy: the action may end this sink, and with it the function.
        if (action) {
            const std::function<void()> run = action;
            // Nothing of this object may be touched after this call, as the sink may no longer
            // exist.
            run();
        }
        return S_OK;
    }

private:
    IID m_events;
};

// What provokes the events of a hosted control: every member called once with plausible
// arguments (objects for interface parameters), then, in each child window, the focus
// given, keys typed and the focus taken away.
void Drive(const CoClass& c, const std::vector<CoClass>& classes, IUnknown* object, HWND axWindow,
           const bool* stop = nullptr) {
    CallPlausibly(c, classes, object, false, stop);
    // The windows are gathered first and used afterwards, since typing into one can destroy others
    // and would upset an enumeration in progress.
    std::vector<HWND> children;
    ::EnumChildWindows(
        axWindow,
        [](HWND w, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    const HWND away = ::GetParent(axWindow);
    for (HWND child : children) {
        if (stop && *stop) return;
        // Keys sent to an earlier child may have destroyed this one.
        if (!::IsWindow(child)) continue;
        SetCurrent(Narrow(c.name) + " | drive | keys typed into a child window");
        ::SetFocus(child);
        zqtest::PumpMessages();
        // The control may pass the focus on to an inner window. The keys go to where it ended up,
        // provided that is still inside the host window.
        const HWND focus = ::GetFocus();
        if (focus && ::IsChild(axWindow, focus)) {
            for (char ch : std::string("R1")) ::SendMessageA(focus, WM_CHAR, static_cast<unsigned char>(ch), 1);
            zqtest::PumpMessages();
            // The key-up messages carry a repeat count of 1 with the previous-state and transition
            // bits set, as a real release has. The state is checked before each key, because any
            // of them may close the form.
            for (UINT key : {VK_BACK, VK_UP, VK_DOWN, VK_RETURN}) {
                if (!::IsWindow(focus) || (stop && *stop)) break;
                ::SendMessageW(focus, WM_KEYDOWN, key, 1);
                ::SendMessageW(focus, WM_KEYUP, key, 0xC0000001);
                zqtest::PumpMessages();
            }
        }
        ::SetFocus(away);
        zqtest::PumpMessages();
    }
}

// Events seen by a sink that only counts, alone (reference) and among sinks that unadvise
// themselves and others, release the control and call back into it.
int Reentrancy(const CoClass& c, const std::vector<CoClass>& classes) {
    LoadWeldCell();
    if (c.sources.empty()) return Print("nosources", 1), 0;
    // Used twice: without the reentrant sinks for the reference count, then with them. The steady
    // sink should see the same events both times.
    auto run = [&](bool reentrant, long& steadyEvents, long& sinkEvents) -> HRESULT {
        Instance instance(c, true);
        if (FAILED(instance.created)) return instance.created;
        std::vector<fw::ObjectPtr<ReentrantSink>> sinks;
        for (const IID& source : c.sources) {
            // The vector owns the sink and the caller gets a plain pointer. It stays valid as the
            // vector grows, because the objects live outside it.
            auto add = [&]() -> ReentrantSink* {
                fw::ObjectPtr<ReentrantSink> sink;
                if (FAILED(fw::MakeObject<ReentrantSink>(sink, source))) return nullptr;
                sinks.push_back(sink);
                return sink.get();
            };
            ReentrantSink* selfRemover = reentrant ? add() : nullptr;
            ReentrantSink* otherRemover = reentrant ? add() : nullptr;
            ReentrantSink* victim = reentrant ? add() : nullptr;
            ReentrantSink* releaser = reentrant ? add() : nullptr;
            ReentrantSink* caller = reentrant ? add() : nullptr;
            // Added, and so advised, after the five that change the list of sinks or release
            // objects during an event: an upset in that list would show in its count.
            ReentrantSink* steady = add();
            if (!steady) return E_OUTOFMEMORY;
            steady->steady = true;
            if (reentrant) {
                selfRemover->action = [selfRemover] { (void)selfRemover->connection.reset(); };
                otherRemover->action = [victim] { (void)victim->connection.reset(); };
                // Holds the control like a client's handler and lets it go during its first event.
                auto held = std::make_shared<fw::ComPtr<IUnknown>>(instance.object);
                releaser->action = [held] { held->reset(); };
                IUnknown* object = instance.object.get();
                caller->action = [&c, object, caller] {
                    // The current event is already counted, so the calls back are made during the
                    // first three.
                    if (caller->events > 3) return;  // enough to show it; the drive goes on
                    for (const Interface& itf : c.interfaces) {
                        fw::ComPtr<IDispatch> dispatch;
                        if (itf.kind != InterfaceKind::Dispatch ||
                            FAILED(object->QueryInterface(itf.iid, dispatch.put_void())))
                            continue;
                        for (const Member& m : itf.members) {
                            // Only parameterless members that read, judged by kind or by name, so
                            // that calling back does not itself change the control and add to the
                            // events.
                            const bool reads = m.kind == INVOKE_PROPERTYGET || m.name.starts_with(L"get") ||
                                               m.name.starts_with(L"Get") || m.name.starts_with(L"Is");
                            if (!m.params.empty() || !reads) continue;
                            DISPPARAMS none{};
                            VARIANT result;
                            ::VariantInit(&result);
                            dispatch->Invoke(m.id, IID_NULL, LOCALE_USER_DEFAULT, InvokeFlags(m.kind), &none, &result,
                                             nullptr, nullptr);
                            ::VariantClear(&result);
                        }
                    }
                };
            }
            // The list also holds the sinks of earlier sources; the test passes over those already
            // connected.
            for (auto& sink : sinks)
                if (!sink->connection)
                    sink->connection.Advise(instance.object.get(), source, static_cast<IDispatch*>(sink.get()));
        }
        Drive(c, classes, instance.object.get(), instance.host->axWindow);
        // Counted before the sinks are released below, since the counts live in them.
        steadyEvents = 0;
        sinkEvents = 0;
        for (std::size_t i = 0; i < sinks.size(); ++i) {
            sinkEvents += sinks[i]->events;
            if (sinks[i]->steady) steadyEvents += sinks[i]->events;
        }
        // Disconnected while the control is still alive, then released, and the control last.
        for (auto& sink : sinks) (void)sink->connection.reset();
        sinks.clear();
        instance.reset();
        return S_OK;
    };
    long reference = 0, steady = 0, all = 0, ignored = 0;
    if (const HRESULT hr = run(false, reference, ignored); FAILED(hr))
        return Print(hr == CLASS_E_CLASSNOTAVAILABLE ? "notbuilt" : "createfailed",
                     hr == CLASS_E_CLASSNOTAVAILABLE ? 1 : hr),
               0;
    run(true, steady, all);

    // A form that closes on an event: the sink unadvises, destroys the container's window
    // and lets the control go, in the middle of the event (a script engine's call holds the
    // control meanwhile; a window message does not).
    long closedAfter = 0;
    // Each round uses a new control and closes it during event number skip + 1, up to the number
    // of events the reference run saw.
    for (long skip = 0; skip < reference; ++skip) {
        Instance instance(c, true);
        if (FAILED(instance.created)) break;
        bool gone = false;
        // Counted across all the sinks of the round, not for each source separately.
        long seen = 0;
        std::vector<fw::ObjectPtr<ReentrantSink>> closers;
        for (const IID& source : c.sources) {
            fw::ObjectPtr<ReentrantSink> sink;
            if (FAILED(fw::MakeObject<ReentrantSink>(sink, source))) continue;
            closers.push_back(sink);
        }
        auto close = [&] {
            // With skip at 2, the first two events return with seen at 0 and 1, and the third
            // closes. Once gone is set, later events change nothing.
            if (gone || seen++ < skip) return;
            gone = true;
            SetCurrent(Narrow(c.name) + " | a sink closes the form during event " + std::to_string(skip + 1) + " | -");
            // Unadvise, then the window, then the last reference held here. The sinks themselves
            // stay in closers, because one of them is executing this very call.
            for (auto& closer : closers) (void)closer->connection.reset();
            instance.host.reset();
            instance.object.reset();
        };
        for (auto& closer : closers) {
            closer->action = close;
            closer->connection.Advise(instance.object.get(), closer->Source(), static_cast<IDispatch*>(closer.get()));
        }
        // Copied out before the drive, because close empties instance while Drive is still
        // running. Neither holds the control; the gone flag tells Drive to stop using them.
        IUnknown* object = instance.object.get();
        const HWND axWindow = instance.host->axWindow;
        Drive(c, classes, object, axWindow, &gone);
        // The actions refer to locals of this round. Emptying them first means an event fired
        // during the final release does nothing.
        for (auto& closer : closers) closer->action = nullptr;
        closers.clear();
        instance.reset();
        if (gone) ++closedAfter;
        // One close per kind of moment is enough: the first events, then every fourth.
        if (skip >= 3) skip += 3;
    }
    Print("closed_during_events", closedAfter);
    Print("events_reference", reference);
    Print("events_steady", steady);
    Print("events_all_sinks", all);
    Print("can_unload", CanUnload());
    return 0;
}

// The exit code tells only whether the command line could be carried out: 2 for a bad mode or too
// few arguments, 3 for no type library or no class name, 4 for an unknown class. Findings are
// printed, not returned.
int Run(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring mode = argv[2];
    // These two are handled before the type library is loaded, so they also work without it.
    if (mode == L"leak") return Leak();
    if (mode == L"crash") return Crash();
    fw::ComPtr<ITypeLib> lib = LoadLibraryTypes();
    if (!lib || argc < 4) return 3;
    const std::vector<CoClass> classes = CreatableClasses(lib.get());
    const CoClass* c = FindClass(classes, argv[3]);
    if (!c) return 4;
    // Taken from the last argument, wherever that falls, since the modes have different numbers of
    // arguments; dispatch likewise reads its state from the one before it.
    const bool hosted = argc > 4 && std::wstring(argv[argc - 1]) == L"hosted";
    if (mode == L"dispatch") return SweepDispatch(*c, classes, hosted, std::wstring(argv[argc - 2]) == L"prepared");
    if (mode == L"custom") return SweepCustom(*c, CustomInterfaces(lib.get()));
    if (mode == L"cycles" && argc > 4) return Cycles(*c, std::wcstol(argv[4], nullptr, 10), hosted);
    if (mode == L"persist") return Persist(*c);
    if (mode == L"reentrancy") return Reentrancy(*c, classes);
    return 2;
}

}  // namespace
}  // namespace reliability

int wmain(int argc, wchar_t** argv) {
    using namespace reliability;
    fw::UniqueHandle mapping;
    if (argc > 1) mapping.reset(::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, argv[1]));
    void* view = mapping ? ::MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CrashBlock)) : nullptr;
    // Set before the exception filter is installed, which writes through it. A mapping that cannot
    // be opened or viewed falls back to the local block.
    g_block = view ? static_cast<CrashBlock*>(view) : &g_local;
    ::SetUnhandledExceptionFilter(OnCrash);
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::OleInitialize(nullptr);
    const int rc = Run(argc, argv);
    // A crash from here on is reported under this text and not under the last call of the sweep.
    SetCurrent("after the sweep | heap check | -");
    Print("global_flags", GlobalFlags());
    Print("heaps_valid", HeapsValid() ? 1 : 0);
    // Flushed before COM is shut down: OnCrash ends the process without flushing, so a crash in
    // the shutdown would otherwise take the printed results with it.
    std::fflush(stdout);
    ::OleUninitialize();
    if (view) ::UnmapViewOfFile(view);
    return rc;
}
