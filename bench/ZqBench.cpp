// Timing of the framework's hot paths: firing an event against the dispatch call it wraps,
// the cost per sink as sinks are added, and making composite controls. Every figure is
// the best of several rounds taken in turn, so load from other processes hits each side
// alike; the ratios are what to read.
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
#include "framework/ComObject.h"
#include "framework/CompositeControl.h"
#include "framework/Connection.h"
#include "framework/ConnectionPointContainer.h"
#include "framework/Module.h"
#include "framework/UniqueAny.h"

namespace {

using fw::ComPtr;

double Now() {
    static const LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(freq.QuadPart);
}

// Microseconds per call of `f`, averaged over `n` calls.
template <class F>
double PerCall(int n, F&& f) {
    const double start = Now();
    for (int i = 0; i < n; ++i) f();
    return (Now() - start) * 1e6 / n;
}

constexpr int kRounds = 9;

// The best of kRounds rounds of each of `costs`, the rounds taken in turn.
template <class... F>
std::vector<double> BestOf(F&&... costs) {
    std::vector<double> best(sizeof...(F), 1e300);
    for (int round = 0; round < kRounds; ++round) {
        size_t i = 0;
        ((best[i] = std::min(best[i], costs()), ++i), ...);
    }
    return best;
}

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

// Microseconds to make one control, keeping `perRound` of them alive as a form does, and the
// first one of the process apart.
struct CreationCost {
    double first = 0;
    double later = 0;
    bool ok = true;
};

template <class Make>
CreationCost MeasureCreation(Make&& make) {
    CreationCost cost;
    ComPtr<IUnknown> first;
    const double start = Now();
    cost.ok = SUCCEEDED(make(first));
    cost.first = (Now() - start) * 1e6;
    constexpr int perRound = 40;
    cost.later = BestOf([&] {
        std::vector<ComPtr<IUnknown>> form(perRound);
        return PerCall(perRound, [&, i = 0]() mutable {
            if (FAILED(make(form[i++]))) cost.ok = false;
        });
    })[0];
    return cost;
}

// The library's name edit through ZQControls.dll's class object (module/ beside bench/).
class NameEditFactory {
public:
    NameEditFactory() {
        wchar_t exe[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring path(exe);
        path.resize(path.find_last_of(L'\\') + 1);
        path += L"..\\module\\ZQControls.dll";
        m_dll.reset(::LoadLibraryW(path.c_str()));
        if (!m_dll) return;
        using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
        auto get = reinterpret_cast<GetClassObject>(::GetProcAddress(m_dll.get(), "DllGetClassObject"));
        if (get) (void)get(CLSID_ZQNameEdit, IID_IClassFactory, m_factory.put_void());
    }
    ~NameEditFactory() { m_factory.reset(); }  // before the DLL goes
    explicit operator bool() const { return static_cast<bool>(m_factory); }
    HRESULT Make(ComPtr<IUnknown>& out) {
        out.reset();
        return m_factory->CreateInstance(nullptr, IID_IUnknown, out.put_void());
    }

private:
    fw::UniqueModule m_dll;
    ComPtr<IClassFactory> m_factory;
};

}  // namespace

int main() {
    if (FAILED(::OleInitialize(nullptr))) {
        std::fprintf(stderr, "no OLE\n");
        return 1;
    }
    int status = 0;
    {
        ComPtr<ITypeInfo> info;
        if (FAILED(fw::GetTypeInfoOf(IID_IBenchSink, info.put()))) {
            std::fprintf(stderr, "no type information\n");
            return 1;
        }

        // One event to one sink against the one dispatch call the sink makes.
        Sinks one(1, info.get());
        if (!one.Complete()) {
            std::fprintf(stderr, "no connection\n");
            return 1;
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
        std::printf("event fired to one such sink:              %8.3f us   ratio %.2f (goal <= 1.5)\n", single[1],
                    fireRatio);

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
        for (size_t i = 0; i < sets.size(); ++i)
            std::printf("event fired to %5zu counting sinks:       %8.3f us per sink   ratio %.2f\n", counts[i],
                        perSink[i], perSink[i] / perSink[1]);
        const double sinkRatio = perSink.back() / perSink[1];

        // Composite controls: the first of the process and later ones, forty alive at a time.
        const CreationCost bench =
            MeasureCreation([](ComPtr<IUnknown>& out) -> HRESULT {
                fw::ObjectPtr<CBenchControl> control;
                const HRESULT hr = fw::MakeObject<CBenchControl>(control);
                out = ComPtr<IUnknown>(static_cast<IOleObject*>(control.get()));
                return hr;
            });
        std::printf("composite control, first:                  %8.1f us\n", bench.first);
        std::printf("composite control, later:                  %8.1f us   ratio %.2f%s\n", bench.later,
                    bench.later / bench.first, bench.ok ? "" : "  (FAILED)");
        NameEditFactory nameEdit;
        if (nameEdit) {
            const CreationCost edit = MeasureCreation([&](ComPtr<IUnknown>& out) { return nameEdit.Make(out); });
            std::printf("name edit, first:                          %8.1f us\n", edit.first);
            std::printf("name edit, later:                          %8.1f us   ratio %.2f%s\n", edit.later,
                        edit.later / edit.first, edit.ok ? "" : "  (FAILED)");
        } else {
            std::printf("name edit: ZQControls.dll not loaded, skipped\n");
        }

        const bool ok = fireRatio <= 1.5 && sinkRatio < 1.5 && bench.ok;
        std::printf("%s\n", ok ? "framework costs ok" : "FRAMEWORK COST REGRESSION");
        status = ok ? 0 : 2;
    }
    ::OleUninitialize();
    return status;
}
