// The multi-list at scale, beside a report-view ListView with the same columns: appending
// 100 000 objects, and what one more row, a refused duplicate, a Down-arrow move and a click
// cost at 1 000 and at 100 000 rows. Each ratio is printed with its goal and ok or OVER; the
// exit code is 2 when any is over, 1 when the lists cannot be made. Run by hand:
//   ./zq run wine64 build/bench/multilist_bench.exe   (both servers registered, as ./zq bench does)
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "HostApi.h"
#include "HostSim.h"
#include "MultiListForm.h"
#include "ReportListView.h"
#include "SceneBench.h"
#include "Timing.h"
#include "ZQControls.h"
#include "framework/ComPtr.h"
#include "framework/UniqueAny.h"

namespace {

using bench::MultiListForm;
using bench::ReportListView;
using fw::ComPtr;

constexpr size_t kListed = 100000;                     // the big list's objects
constexpr size_t kSmall = 1000;                        // the small list's objects
constexpr size_t kFurther = 1000;                      // appended, refused, moved over, clicked
constexpr size_t kSceneObjects = 103000;               // the weld cell and at least kListed + 2 * kFurther weld points
constexpr int kWidth = 480, kHeight = 360, kGap = 16;  // every window wholly on a 1024 x 768 screen

using Objects = std::vector<ComPtr<IMORBComparable>>;

// The generated weld points 1..count, as the host hands them out.
bool WeldPoints(size_t count, Objects& objects) {
    objects.reserve(count);
    for (size_t k = 1; k <= count; ++k) {
        ITApiObj* raw = nullptr;
        if (!ApiId2ITApiObj(ApiId("gen_wp_" + std::to_string(k)), raw) || !raw) return false;
        objects.push_back(ComPtr<IMORBComparable>::attach(raw));
    }
    return true;
}

std::string WeldPointName(size_t index) { return "WeldPoint_" + std::to_string(index + 1); }

// A host collection of objects[from, to).
HRESULT MakeCollection(const Objects& objects, size_t from, size_t to, ComPtr<IMORBComparableCollection>& out) {
    HRESULT hr = ::CoCreateInstance(CLSID_MORBComparableCollection, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IMORBComparableCollection, out.put_void());
    for (size_t i = from; i < to && SUCCEEDED(hr); ++i) hr = out->AddObj(objects[i].get());
    if (FAILED(hr)) out.reset();
    return hr;
}
ComPtr<IMORBComparableCollection> Collection(const Objects& objects, size_t from, size_t to) {
    ComPtr<IMORBComparableCollection> collection;
    MakeCollection(objects, from, to, collection);
    return collection;
}

// Everything invalid painted, the lists' grids and the ListViews inside the form included.
void Repaint(HWND form) { ::RedrawWindow(form, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

template <class F>
double Seconds(F&& f) {
    const double start = bench::Now();
    f();
    return bench::Now() - start;
}

// Prints one line: the cost at 1 000 rows, at 100 000 rows, and their ratio against `goal`.
// A negative cost is a measurement that went wrong (`why`).
void ScalingLine(bench::Goals& goals, const char* what, double small, double big, double goal, const char* why) {
    std::printf("%-46s %10.1f us %10.1f us  ", what, small, big);
    goals.CheckCosts(small, big, goal, why);
    std::fflush(stdout);
}
void InfoLine(const char* what, double small, double big) {
    std::printf("%-46s %10.1f us %10.1f us  (for information)\n", what, small, big);
    std::fflush(stdout);
}

class Bench {
public:
    Bench(HWND form, IHBXApplication* app, const Objects& objects) : m_form(form), m_app(app), m_objects(objects) {}

    // A list holding objects[0, count), in the top or the right half of the form.
    std::unique_ptr<MultiListForm> MakeList(bool big, size_t count, std::string& failure) const {
        const int left = big ? 0 : kWidth + kGap;
        auto list = std::make_unique<MultiListForm>(m_form, RECT{left, 0, left + kWidth, kHeight}, m_app);
        if (!(failure = list->Failure()).empty()) return nullptr;
        ComPtr<IMORBComparableCollection> all = count ? Collection(m_objects, 0, count) : nullptr;
        if ((count && (!all || FAILED(list->List()->AppendObjects(all.get())))) || list->Count() != long(count)) {
            failure = "the list did not take its " + std::to_string(count) + " objects";
            return nullptr;
        }
        Repaint(m_form);
        return list;
    }

    // Microseconds per row: objects[from, from + kFurther) appended with one AppendObjects
    // (`batch`) or one AppendObject each, to the end of the repaint. `placed` rows must come;
    // negative when they did not.
    double AppendCost(MultiListForm& list, size_t from, bool batch, long placed) const {
        ComPtr<IMORBComparableCollection> some = batch ? Collection(m_objects, from, from + kFurther) : nullptr;
        if (batch && !some) return -1;
        const long before = list.Count(), paints = list.Paints();
        const double s = Seconds([&] {
            if (batch) {
                list.List()->AppendObjects(some.get());  // E_FAIL when every one is refused
            } else {
                for (size_t i = from; i < from + kFurther; ++i) {
                    long rc = 0;
                    list.List()->AppendObject(m_objects[i].get(), &rc);
                }
            }
            Repaint(m_form);
        });
        m_lastPaints = list.Paints() - paints;
        return list.Count() == before + placed ? s * 1e6 / kFurther : -1;
    }
    // The grid's WM_PAINT messages during the last AppendCost: 1 when it painted only at the end.
    long LastPaints() const { return m_lastPaints; }

    // Microseconds per Down-arrow move (key down and up) from the first row, each repainted.
    double DownCost(MultiListForm& list) const {
        ::SetFocus(list.Grid());
        list.List()->SetCurrentCell(0, 0);
        Repaint(m_form);
        const double us = bench::PerCall(int(kFurther) / 5, [&] {
            ::SendMessageW(list.Grid(), WM_KEYDOWN, VK_DOWN, 1);
            ::SendMessageW(list.Grid(), WM_KEYUP, VK_DOWN, LPARAM(0xC0000001));
            Repaint(m_form);
        });
        long row = -1, col = -1, rc = 0;
        list.List()->GetCurrentRowCol(&row, &col, &rc);
        return rc && row == long(kFurther) / 5 ? us : -1;
    }

    // Microseconds per click (button down and up) into the object column, alternately on two
    // visible rows, each repainted.
    double ClickCost(MultiListForm& list) const {
        list.List()->SetCurrentCell(0, 0);
        Repaint(m_form);
        RECT client{};
        ::GetClientRect(list.Grid(), &client);
        const LPARAM at[2] = {MAKELPARAM(20, client.bottom * 2 / 5), MAKELPARAM(20, client.bottom * 3 / 5)};
        long rows[2] = {-1, -1};
        int n = 0;
        const double us = bench::PerCall(int(kFurther) / 5, [&] {
            const LPARAM where = at[n % 2];
            ::SendMessageW(list.Grid(), WM_LBUTTONDOWN, MK_LBUTTON, where);
            ::SendMessageW(list.Grid(), WM_LBUTTONUP, 0, where);
            Repaint(m_form);
            long col = -1, rc = 0;
            list.List()->GetCurrentRowCol(&rows[n % 2], &col, &rc);
            ++n;
        });
        return rows[0] >= 0 && rows[1] >= 0 && rows[0] != rows[1] ? us : -1;
    }

    // Microseconds per row of kFurther rows appended to a ListView, each painted at once.
    double ListViewInsertCost(ReportListView& view, size_t from) const {
        const long before = view.Count();
        const double s = Seconds([&] {
            for (size_t i = from; i < from + kFurther; ++i) {
                view.Append(WeldPointName(i));
                ::UpdateWindow(view.Wnd());
            }
        });
        return view.Count() == before + long(kFurther) ? s * 1e6 / kFurther : -1;
    }

private:
    HWND m_form;
    IHBXApplication* m_app;
    const Objects& m_objects;
    mutable long m_lastPaints = 0;
};

int Run() {
    const std::string scene = bench::GeneratedScene(kSceneObjects);
    std::string error;
    if (scene.empty() || !hostsimLoadSceneText(scene, "generated", error)) {
        std::printf("scene of %zu objects: %s\n", kSceneObjects,
                    scene.empty() ? "not beside the benchmark" : error.c_str());
        return 1;
    }
    // The host's call log would keep one text per call, millions of them.
    hostsimSetCallLogging(false);
    ComPtr<IHBXApplication> app;
    Objects objects;
    if (FAILED(hostsimGetApplication(app.put())) || !WeldPoints(kListed + 2 * kFurther, objects)) {
        std::printf("the host does not answer for the scene's objects\n");
        return 1;
    }
    fw::UniqueWindow form(::CreateWindowExW(0, L"STATIC", L"multi-list bench", WS_POPUP | WS_VISIBLE, 0, 0,
                                            2 * kWidth + kGap, 2 * kHeight + kGap, nullptr, nullptr,
                                            ::GetModuleHandleW(nullptr), nullptr));
    ReportListView bigView(form.get(), RECT{0, kHeight + kGap, kWidth, 2 * kHeight + kGap});
    ReportListView smallView(form.get(), RECT{kWidth + kGap, kHeight + kGap, 2 * kWidth + kGap, 2 * kHeight + kGap});
    if (!form || !bigView || !smallView) {
        std::printf("no windows\n");
        return 1;
    }
    const Bench bench(form.get(), app.get(), objects);
    std::string failure;
    // The big list is made empty: its append is the first measurement.
    std::unique_ptr<MultiListForm> big = bench.MakeList(true, 0, failure);
    if (!big) {
        std::printf("multi-list: %s\n", failure.c_str());
        return 1;
    }
    Pump();
    bench::Goals goals;

    // ---- appending the 100 000 objects, to the end of the repaint
    ComPtr<IMORBComparableCollection> all;
    if (HRESULT hr = MakeCollection(objects, 0, kListed, all); FAILED(hr)) {
        std::printf("no host collection: %s\n", bench::HresultText(hr).c_str());
        return 1;
    }
    const double listSeconds = Seconds([&] {
        big->List()->AppendObjects(all.get());
        Repaint(form.get());
    });
    all.reset();
    const bool listFilled = big->Count() == long(kListed);
    const double viewSeconds = Seconds([&] {
        ::SendMessageW(bigView.Wnd(), WM_SETREDRAW, FALSE, 0);
        for (size_t i = 0; i < kListed; ++i) bigView.Append(WeldPointName(i));
        ::SendMessageW(bigView.Wnd(), WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(bigView.Wnd(), nullptr, TRUE);
        Repaint(form.get());
    });
    const bool viewFilled = bigView.Count() == long(kListed);
    std::printf("%-46s %10.3f s  ListView %.3f s  ", "append 100000 objects (one AppendObjects):", listSeconds,
                viewSeconds);
    goals.CheckCosts(viewFilled ? viewSeconds : -1, listFilled ? listSeconds : -1, 1.0,
                     "not every object became a row");
    std::fflush(stdout);
    for (size_t i = 0; i < kSmall; ++i) smallView.Append(WeldPointName(i));
    Repaint(form.get());

    std::printf("%-46s %13s %13s\n", "", "1000 rows", "100000 rows");
    // ---- 1 000 further objects: one AppendObjects, then one AppendObject each
    const size_t batchFrom = kListed, singleFrom = kListed + kFurther;
    double small[2] = {-1, -1};
    for (int kind = 0; kind < 2; ++kind) {
        if (auto list = bench.MakeList(false, kSmall, failure))
            small[kind] = bench.AppendCost(*list, kind == 0 ? batchFrom : singleFrom, kind == 0, long(kFurther));
    }
    const double bigBatch = bench.AppendCost(*big, batchFrom, true, long(kFurther));
    const double bigSingle = bench.AppendCost(*big, singleFrom, false, long(kFurther));
    const long singlePaints = bench.LastPaints();
    ScalingLine(goals, "append 1000, one AppendObjects, per row:", small[0], bigBatch, 1.5, "rows missing");
    ScalingLine(goals, "append 1000, AppendObject each, per row:", small[1], bigSingle, 1.5, "rows missing");
    std::printf("%-46s %10ld\n", "  grid paints in those 1000 calls:", singlePaints);
    InfoLine("ListView insert with redraw on, per row:", bench.ListViewInsertCost(smallView, kSmall),
             bench.ListViewInsertCost(bigView, kListed));

    // ---- refusals, moves and clicks, the best of several rounds on both lists in turn
    std::unique_ptr<MultiListForm> smallList = bench.MakeList(false, kSmall, failure);
    if (!smallList) {
        std::printf("multi-list: %s\n", failure.c_str());
        return 1;
    }
    const auto duplicates = bench::BestOfRounds(
        3, [&] { return bench.AppendCost(*smallList, 0, true, 0); }, [&] { return bench.AppendCost(*big, 0, true, 0); },
        [&] { return bench.AppendCost(*smallList, 0, false, 0); }, [&] { return bench.AppendCost(*big, 0, false, 0); });
    ScalingLine(goals, "1000 duplicates, one AppendObjects, per row:", duplicates[0], duplicates[1], 1.5,
                "a duplicate was placed");
    ScalingLine(goals, "1000 duplicates, AppendObject each, per row:", duplicates[2], duplicates[3], 1.5,
                "a duplicate was placed");
    const auto moves = bench::BestOfRounds(
        3, [&] { return bench.DownCost(*smallList); }, [&] { return bench.DownCost(*big); },
        [&] { return bench.ClickCost(*smallList); }, [&] { return bench.ClickCost(*big); });
    ScalingLine(goals, "Down arrow, per move:", moves[0], moves[1], 1.5, "the current cell did not follow");
    ScalingLine(goals, "click, per click:", moves[2], moves[3], 1.5, "the clicks did not move the current cell");

    std::printf("%s\n", goals.AllMet() ? "multi-list costs ok" : "MULTI-LIST COST OVER ITS GOAL");
    return goals.AllMet() ? 0 : 2;
}

}  // namespace

int main() {
    if (FAILED(::OleInitialize(nullptr))) {
        std::printf("no OLE\n");
        return 1;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    const int rc = Run();
    ::OleUninitialize();
    return rc;
}
