// The library's benchmark: the framework's hot paths, the costs that must not grow with the
// scene, and what creating each class costs. Each ratio is printed with its goal and ok or
// OVER; the exit code is 2 when any is over.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ZQControls.h"
#include "ZqBench.h"
#include "ZqBenchRes.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/CompositeControl.h"
#include "framework/Connection.h"
#include "framework/ConnectionPointContainer.h"
#include "framework/Module.h"
#include "SceneBench.h"
#include "ServerDll.h"
#include "Timing.h"

namespace {

using fw::ComPtr;

using bench::BestOf;
using bench::kRounds;
using bench::Now;
using bench::PerCall;

// An event sink doing as little as a sink can: with type information it lets the type
// library call its Tick, as a dual sink does; without, it only counts.
class CBenchSink : public fw::ObjectRoot, public IBenchSink {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IBenchSink, IDispatch>>;
    explicit CBenchSink(ITypeInfo* info) : m_info(info) {}
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID__IBenchEvents) return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                        UINT* argErr) override {
        if (m_info) return m_info->Invoke(static_cast<IBenchSink*>(this), id, flags, params, result, excep, argErr);
        ++m_ticks;
        return S_OK;
    }
    STDMETHODIMP Tick(long) override {
        ++m_ticks;
        return S_OK;
    }

private:
    ComPtr<ITypeInfo> m_info;
    long m_ticks = 0;
};

class CBenchSource : public fw::ObjectRoot, public fw::ConnectionPointContainer {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IConnectionPointContainer>>;
    CBenchSource() : fw::ConnectionPointContainer({&IID_IPropertyNotifySink, &DIID__IBenchEvents}) {}
};

class CBenchControl : public fw::CompositeControl<CBenchControl> {
public:
    using Interfaces = fw::InterfaceTable<fw::ControlInterfaces>;
    CBenchControl() : CompositeControl(CLSID_BenchControl, IDD_BENCHFORM, &DIID__IBenchEvents) {}
};

struct Sinks {
    fw::ObjectPtr<CBenchSource> source;
    std::vector<fw::ObjectPtr<CBenchSink>> sinks;
    std::vector<fw::Connection> connections;

    Sinks(size_t count, ITypeInfo* info) {
        fw::MakeObject<CBenchSource>(source);
        for (size_t i = 0; i < count; ++i) {
            fw::ObjectPtr<CBenchSink> sink;
            fw::MakeObject<CBenchSink>(sink, info);
            connections.emplace_back();
            connections.back().Advise(static_cast<IConnectionPointContainer*>(source.get()), DIID__IBenchEvents,
                                      static_cast<IDispatch*>(sink.get()));
            sinks.push_back(std::move(sink));
        }
    }
    bool Complete() const { return source && source->Point(1).ConnectionCount() == sinks.size(); }
    void Fire() { source->Point(1).FireEvent(1, 7L); }
};

// Microseconds to make one object, keeping kAlive of them alive as a form does, and the
// first one apart.
constexpr int kAlive = 40;

struct CreationCost {
    double first = 0;
    double later = 0;
    HRESULT hr = S_OK;  // the first failure
    bool ok() const { return SUCCEEDED(hr); }
};

template <class Make>
CreationCost MeasureCreation(Make&& make) {
    CreationCost cost;
    ComPtr<IUnknown> first;
    const double start = Now();
    cost.hr = make(first);
    cost.first = (Now() - start) * 1e6;
    if (!cost.ok()) return cost;
    cost.later = BestOf([&] {
        std::vector<ComPtr<IUnknown>> form(kAlive);
        return PerCall(kAlive, [&, i = 0]() mutable {
            const HRESULT hr = make(form[i++]);
            if (FAILED(hr) && cost.ok()) cost.hr = hr;
        });
    })[0];
    return cost;
}

// One row per class of the library's type library: what one creation costs, or why none is made.
void ListClassCreation(const bench::ServerDll& server, bench::Goals& goals) {
    ComPtr<ITypeLib> library;
    if (FAILED(::LoadTypeLibEx(server.Path().c_str(), REGKIND_NONE, library.put()))) {
        std::printf("classes: no type library in ZQControls.dll\n");
        goals.Fail();
        return;
    }
    std::printf("creation of each class (us: the first one, then later ones, %d alive):\n", kAlive);
    for (UINT i = 0, n = library->GetTypeInfoCount(); i < n; ++i) {
        TYPEKIND kind;
        ComPtr<ITypeInfo> info;
        TYPEATTR* attr = nullptr;
        if (FAILED(library->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS ||
            FAILED(library->GetTypeInfo(i, info.put())) || FAILED(info->GetTypeAttr(&attr)))
            continue;
        const CLSID clsid = attr->guid;
        const bool creatable = attr->wTypeFlags & TYPEFLAG_FCANCREATE;
        info->ReleaseTypeAttr(attr);
        fw::Bstr name;
        if (!creatable || FAILED(info->GetDocumentation(MEMBERID_NIL, name.receive(), nullptr, nullptr, nullptr)))
            continue;
        ComPtr<IClassFactory> factory;
        const HRESULT hr = server.ClassObject(clsid, factory);
        std::printf("  %-44ls", name.get());
        if (hr == CLASS_E_CLASSNOTAVAILABLE) {
            std::printf("  not built\n");
            continue;
        }
        if (FAILED(hr)) {
            std::printf("  no class object (0x%08lx)\n", static_cast<unsigned long>(hr));
            goals.Fail();
            continue;
        }
        const CreationCost cost = MeasureCreation([&](ComPtr<IUnknown>& out) {
            out.reset();
            return factory->CreateInstance(nullptr, IID_IUnknown, out.put_void());
        });
        if (cost.ok()) {
            std::printf("%10.1f %10.1f\n", cost.first, cost.later);
        } else {
            std::printf("  not made (0x%08lx)\n", static_cast<unsigned long>(cost.hr));
            goals.Fail();
        }
    }
}

// The framework's hot paths: an event against the dispatch call it wraps, the cost per sink
// as sinks are added, and making composite controls.
void FrameworkCosts(bench::Goals& goals) {
    ComPtr<ITypeInfo> info;
    if (FAILED(fw::GetTypeInfoOf(IID_IBenchSink, info.put()))) {
        std::printf("framework: no type information\n");
        goals.Fail();
        return;
    }

    // One event to one sink against the one dispatch call the sink makes.
    Sinks one(1, info.get());
    if (!one.Complete()) {
        std::printf("framework: no connection\n");
        goals.Fail();
        return;
    }
    fw::ObjectPtr<CBenchSink> direct;
    fw::MakeObject<CBenchSink>(direct, nullptr);
    VARIANTARG arg;
    arg.vt = VT_I4;
    arg.lVal = 7;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    constexpr int calls = 200000;
    const std::vector<double> single = BestOf(
        [&] {
            return PerCall(calls, [&] {
                VARIANT result;
                ::VariantInit(&result);
                (void)info->Invoke(static_cast<IBenchSink*>(direct.get()), 1, DISPATCH_METHOD, &params, &result,
                                   nullptr, nullptr);
                ::VariantClear(&result);
            });
        },
        [&] { return PerCall(calls, [&] { one.Fire(); }); });
    const double fireRatio = single[1] / single[0];
    std::printf("ITypeInfo::Invoke of a trivial method:     %8.3f us\n", single[0]);
    std::printf("event fired to one such sink:              %8.3f us   ", single[1]);
    goals.Check(fireRatio, 1.5);
    std::printf("\n");

    // The connection point's own cost per sink, with sinks that only count; against ten
    // sinks, where the cost of the fire itself is spread thin already.
    const size_t counts[] = {1, 10, 100, 1000, 10000};
    std::vector<Sinks> sets;
    for (size_t n : counts) sets.emplace_back(n, nullptr);
    std::vector<double> perSink(std::size(counts), 1e300);
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < sets.size(); ++i) {
            const int fires = static_cast<int>(200000 / counts[i]);
            perSink[i] = std::min(perSink[i], PerCall(fires, [&] { sets[i].Fire(); }) / double(counts[i]));
        }
    }
    for (size_t i = 0; i < sets.size(); ++i) {
        std::printf("event fired to %5zu counting sinks:       %8.3f us per sink   ", counts[i], perSink[i]);
        if (i + 1 < sets.size()) std::printf("ratio %.2f", perSink[i] / perSink[1]);
        else goals.Check(perSink[i] / perSink[1], 1.5);
        std::printf("\n");
    }

    // Composite controls: the first of the process and later ones, forty alive at a time.
    const CreationCost bench = MeasureCreation([](ComPtr<IUnknown>& out) -> HRESULT {
        fw::ObjectPtr<CBenchControl> control;
        const HRESULT hr = fw::MakeObject<CBenchControl>(control);
        out = ComPtr<IUnknown>(static_cast<IOleObject*>(control.get()));
        return hr;
    });
    std::printf("composite control, first:                  %8.1f us\n", bench.first);
    std::printf("composite control, later:                  %8.1f us   ratio %.2f%s\n", bench.later,
                bench.later / bench.first, bench.ok() ? "" : "  (FAILED)");
    if (!bench.ok()) goals.Fail();
}

// Loading a scene, per object, and one typed character into a name edit, at a small and a
// large scene, the scenes taken in turn.
void SceneCosts(bench::Goals& goals) {
    const std::string small = bench::GeneratedScene(100), medium = bench::GeneratedScene(10000),
                      large = bench::GeneratedScene(100000);
    if (small.empty() || medium.empty() || large.empty()) {
        std::printf("scenes: the generated scenes are missing beside zq_bench.exe\n");
        goals.Fail();
        return;
    }
    constexpr int sceneRounds = 3;
    const std::vector<double> load = bench::BestOfRounds(
        sceneRounds, [&] { return bench::SceneLoadCost(medium) / 1e4; },
        [&] { return bench::SceneLoadCost(large) / 1e5; });
    std::printf("scene load,  10000 objects:                %8.3f us per object\n", load[0]);
    std::printf("scene load, 100000 objects:                %8.3f us per object   ", load[1]);
    goals.CheckCosts(load[0], load[1], 1.2, "scene refused");

    constexpr int pairs = 300;
    const std::vector<double> typing = bench::BestOfRounds(
        sceneRounds, [&] { return bench::TypingCost(small, pairs); }, [&] { return bench::TypingCost(large, pairs); });
    std::printf("typed character, name edit, 100 objects:   %8.1f us\n", typing[0]);
    std::printf("typed character, name edit, 100000 objects:%8.1f us   ", typing[1]);
    goals.CheckCosts(typing[0], typing[1], 1.2, "no name edit holding R1");
}

}  // namespace

int main() {
    if (FAILED(::OleInitialize(nullptr))) {
        std::fprintf(stderr, "no OLE\n");
        return 1;
    }
    bench::Goals goals;
    FrameworkCosts(goals);
    SceneCosts(goals);
    {
        const bench::ServerDll server;
        if (server) {
            ListClassCreation(server, goals);
        } else {
            std::printf("classes: ZQControls.dll not loaded\n");
            goals.Fail();
        }
    }
    std::printf("%s\n", goals.AllMet() ? "library costs ok" : "LIBRARY COST OVER ITS GOAL");
    ::OleUninitialize();
    return goals.AllMet() ? 0 : 2;
}
