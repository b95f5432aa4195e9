// The operation-name combo: its inner name combo made from the dialog's init data, the
// forwarded methods and relayed events, the error text under the control, the operation
// viewers as pick providers and the operations root as an entry.
#include "namecombo/NameComboSupport.h"

#include <functional>

#include "support/FakeComparable.h"

namespace opnamecombo {
namespace {

using namespace namecombo;

constexpr wchar_t kOpNameComboClsid[] = L"{9360A7EC-0EDE-432E-BDB2-5BC2D5E92ACF}";
// Id of the child window in the control's dialog that hosts the inner name combo.
constexpr int kInnerItem = 224;

// Places the control in a visible frame and finds its windows from the outside in: the control's
// dialog, the site with id 224, the inner combo's dialog in that site, and the grid inside it.
// Tests act through `combo` and through window messages to the grid, and read the results from
// `recorder`.
class OpNameComboTest : public WeldCell {
protected:
    static void SetUpTestSuite() { ::OleInitialize(nullptr); }

    void SetUp() override {
        WeldCell::SetUp();
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
        host = std::make_unique<AxHost>(kOpNameComboClsid, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                        RECT{20, 30, 260, 56});
        ASSERT_EQ(host->created, S_OK);
        ASSERT_EQ(host->control->QueryInterface(IID_IZQOpNameCombo, combo.put_void()), S_OK);
        dialog = WindowOf(host->control.get());
        ASSERT_TRUE(dialog);
        const HWND site = ::GetDlgItem(dialog, kInnerItem);
        ASSERT_TRUE(site);
        inner = ::FindWindowExA(site, nullptr, "#32770", nullptr);  // the name combo's dialog
        ASSERT_TRUE(inner);
        grid = ::GetDlgItem(inner, kGridItem);
        ASSERT_TRUE(grid);
        // The control fires the name combo's own event interface, so the recorder uses that
        // interface's id and names.
        ASSERT_EQ(fw::MakeObject<zqtest::RecordingSink>(recorder, DIID__IZQNameComboEvents, kEvents), S_OK);
        ASSERT_EQ(recorder->Advise(host->control.get()), S_OK);
    }
    void TearDown() override {
        // The interface pointer is released before the host that holds the control goes away.
        combo.reset();
        host.reset();
    }

    void Type(const std::string& text) {
        // The focus is read again for each character, so the text follows it if a key moves it to
        // another window. SendMessage returns after the character has been handled. The cast keeps
        // characters above 127 from being sign-extended.
        for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    std::wstring String() { return StringOf(combo.get()); }
    std::string HeldId() { return HeldIdOf(combo.get()); }
    HWND ErrorWindow() const { return ErrorWindowOf(dialog); }
    // A window's top-left and bottom-left corners in the error text window's parent.
    static RECT InErrorParent(HWND window, HWND errorWindow) {
        RECT r{};
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, ::GetParent(errorWindow), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    POINT ErrorPlace() const {
        const RECT r = InErrorParent(ErrorWindow(), ErrorWindow());
        return {r.left, r.top};
    }
    POINT ControlCorner() const {
        const RECT r = InErrorParent(dialog, ErrorWindow());
        return {r.left, r.bottom};
    }
    fw::ComPtr<IHBXViewerManager> ViewerManager() {
        fw::ComPtr<IHBXViewerManager> manager;
        EXPECT_EQ(app->GetHBXObject(fw::Bstr(L"Viewer Manager").get(), IID_IHBXViewerManager, manager.put_unknown()),
                  S_OK);
        return manager;
    }
    // Leaves out the key events, which would otherwise depend on how many keys a test sends. Tests
    // that care about them read the recorder's full log.
    std::vector<std::string> Events() const { return recorder->LogWithout(kProcessKeys); }

    fw::ComPtr<IHBXApplication> app;
    std::unique_ptr<AxHost> host;
    fw::ComPtr<IZQOpNameCombo> combo;
    HWND dialog = nullptr;
    HWND inner = nullptr;
    HWND grid = nullptr;
    fw::ObjectPtr<zqtest::RecordingSink> recorder;
};

TEST_F(OpNameComboTest, EveryMethodWithoutAnInnerComboAnswersInvalidArg) {
    // Created but not placed in a container, so the control has no window and no inner combo to
    // forward to.
    fw::ComPtr<IZQOpNameCombo> unplaced;
    ASSERT_EQ(
        ::CoCreateInstance(CLSID_ZQOpNameCombo, nullptr, CLSCTX_INPROC_SERVER, IID_IZQOpNameCombo, unplaced.put_void()),
        S_OK);
    fw::Bstr text;
    fw::ComPtr<ITApiObj> object;
    long value = 0;
    const std::function<HRESULT()> calls[] = {
        [&] { return unplaced->AddString(fw::Bstr(L"x").get(), nullptr); },
        [&] { return unplaced->setString(fw::Bstr(L"x").get()); },
        [&] { return unplaced->getString(text.receive()); },
        [&] { return unplaced->get(object.put()); },
        [&] { return unplaced->restoreSelection(); },
        [&] { return unplaced->setApplication(app.get()); },
        [&] { return unplaced->setFocus(); },
        [&] { return unplaced->setCursor(nullptr); },
        [&] { return unplaced->EnableWindow(0); },
        [&] { return unplaced->SetPickProviders(nullptr); },
        [&] { return unplaced->IsValidName(&value); },
        [&] { return unplaced->setType(1); },
        [&] { return unplaced->SetTypeValidator(nullptr); },
        [&] { return unplaced->SetObject(nullptr); },
        [&] { return unplaced->get_commandPickLevel(&value); },
        [&] { return unplaced->put_commandPickLevel(2); },
        [&] { return unplaced->IsWindowEnabled(&value); },
        [&] { return unplaced->Clear(); },
    };
    for (size_t i = 0; i < std::size(calls); ++i) EXPECT_EQ(calls[i](), E_INVALIDARG) << "method " << i;
    // The control is also the sink for pick events, which it would relay to the inner combo, so
    // this path gives the same error.
    fw::ComPtr<IZQPickControlerEvents> relay;
    ASSERT_EQ(unplaced->QueryInterface(DIID__IZQPickControlerEvents, relay.put_void()), S_OK);
    EXPECT_EQ(relay->Deactivated(), E_INVALIDARG);
    // The exception: with a null validator there is nothing to check or add, and the missing inner
    // combo goes unnoticed.
    EXPECT_EQ(unplaced->AddOperationRootToComboIfValid(nullptr), S_OK);
}

TEST_F(OpNameComboTest, TheInnerCombosEventsAreRelayedButNotItsKeys) {
    ::SetFocus(grid);
    Type("R");
    Type("1");
    ASSERT_EQ(combo->AddString(fw::Bstr(L"WeldSequence").get(), ObjectOf("op_weld").get()), S_OK);
    ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_DOWN, 1);
    ::SetFocus(host->frame.get());
    // One event for each input: the focus, "R" (not yet a valid name), "1" (completes "R1"), the
    // down key that selects the added entry, and the focus leaving. This is the full log, so a
    // relayed key event would make it fail.
    EXPECT_EQ(recorder->Log(), (Seq{"setFocus", "TypeInvalid", "TypeValid", "SelectedChange", "KillFocus"}));
    EXPECT_EQ(String(), L"WeldSequence");
    EXPECT_EQ(HeldId(), "op_weld");
}

TEST_F(OpNameComboTest, TheFocusGivenToTheControlReachesTheInnerCell) {
    ::SetFocus(dialog);
    // The focus may land on the grid itself or on a child window of it, such as an open cell.
    EXPECT_TRUE(::IsChild(grid, ::GetFocus()) || ::GetFocus() == grid);
    EXPECT_EQ(Events(), (Seq{"setFocus"}));
}

TEST_F(OpNameComboTest, SetObjectIsCheckedByTheHeldValidatorAndAnswersTheInnerCombo) {
    const fw::ComPtr<IMORBComparable> weld(ObjectOf("op_weld").get());
    fw::ObjectPtr<FakeValidator> refuse;
    ASSERT_EQ(fw::MakeObject<FakeValidator>(refuse, FakeValidator::Mode::RefuseAll), S_OK);
    ASSERT_EQ(combo->SetTypeValidator(refuse.get()), S_OK);
    // A refused object still answers S_OK. The refusal shows in the empty id and in the
    // validator's single call.
    EXPECT_EQ(combo->SetObject(weld.get()), S_OK);
    EXPECT_EQ(HeldId(), "");
    EXPECT_EQ(refuse->objectCalls, 1);

    // A null validator is the inner combo's E_POINTER, and clears the one held here.
    EXPECT_EQ(combo->SetTypeValidator(nullptr), E_POINTER);
    ASSERT_EQ(combo->setType(1), S_OK);
    EXPECT_EQ(combo->SetObject(weld.get()), S_OK);
    // The count stays at 1 although another SetObject has run, so the old validator was dropped
    // even though the null call reported an error.
    EXPECT_EQ(refuse->objectCalls, 1);
    EXPECT_EQ(HeldId(), "op_weld");
    EXPECT_EQ(String(), L"WeldSequence");
}

TEST_F(OpNameComboTest, DisablingDisablesTheInnerCell) {
    ::SetFocus(grid);
    ASSERT_EQ(combo->EnableWindow(0), S_OK);
    // Starts at -1, a value the method does not give, so the 0 below shows that it was written.
    long enabled = -1;
    EXPECT_EQ(combo->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 0);
    // "R1" is a valid name when the cell is enabled, so the empty string and the lack of type
    // events come from the disabling alone.
    Type("R1");
    EXPECT_EQ(String(), L"");
    EXPECT_EQ(Events(), (Seq{"setFocus"}));
}

TEST_F(OpNameComboTest, TheInnerErrorTextShowsUnderThisControlAndFollowsIt) {
    ::SetFocus(grid);
    Type("x");
    ASSERT_TRUE(ErrorWindow());
    EXPECT_TRUE(::IsWindowVisible(ErrorWindow()));
    // The text window's top-left corner must meet the control's bottom-left corner. Both are
    // measured in the coordinates of the text window's parent.
    EXPECT_EQ(ErrorPlace().x, ControlCorner().x);
    EXPECT_EQ(ErrorPlace().y, ControlCorner().y);
    // Moved and resized by its container, in place.
    fw::ComPtr<IOleInPlaceObject> placed;
    ASSERT_EQ(host->control->QueryInterface(IID_IOleInPlaceObject, placed.put_void()), S_OK);
    const RECT moved{30, 10, 230, 50};
    ASSERT_EQ(placed->SetObjectRects(&moved, &moved), S_OK);
    EXPECT_EQ(ErrorPlace().x, ControlCorner().x);
    EXPECT_EQ(ErrorPlace().y, ControlCorner().y);
    // Only the bottom edge changes, from 50 to 70, so the error text has to move down by 20 with
    // the control.
    const RECT resized{30, 10, 230, 70};
    ASSERT_EQ(placed->SetObjectRects(&resized, &resized), S_OK);
    EXPECT_EQ(ErrorPlace().y, ControlCorner().y);
    // The inner combo's site takes the whole control.
    RECT site{}, client{};
    ::GetWindowRect(::GetDlgItem(dialog, kInnerItem), &site);
    ::GetClientRect(dialog, &client);
    // The site's rectangle is in screen coordinates, so its height is a difference; the client
    // rectangle starts at 0, so its bottom is already the height.
    EXPECT_EQ(site.bottom - site.top, client.bottom);
}

TEST_F(OpNameComboTest, TheOperationViewersBecomePickProviders) {
    // Earlier calls are dropped so that the count below covers this one method.
    hostsimClearCallLog();
    EXPECT_EQ(combo->SetDefualtOpPickProviders(ViewerManager().get()), S_OK);
    // The task inventory has no pick client; the three others each give one.
    EXPECT_EQ(hostsimCallCount("IDispatchCollection::AddObj"), 3);
    // The application arrives after the providers, and the pick below must still come through.
    ASSERT_EQ(combo->setApplication(app.get()), S_OK);
    ::SetFocus(grid);
    ASSERT_TRUE(hostsimPick(ApiId("wp_1")));
    EXPECT_EQ(Events(), (Seq{"setFocus", "Pick(object)"}));
    EXPECT_EQ(String(), L"WP_001");
    // Without a viewer manager the collection is empty, and still answered.
    EXPECT_EQ(combo->SetDefualtOpPickProviders(nullptr), S_OK);
}

// A viewer manager handing over what a host should not: the test's own viewers.
class OddViewerManager : public fw::ObjectRoot, public IHBXViewerManager {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXViewerManager>>;
    enum class Kind { NullArray, NegativeCount, NullEntries };
    explicit OddViewerManager(Kind k) : kind(k) {}

    // Each kind breaks the contract differently: a count of 3 with a null array, a count of -1
    // with a real array, or two entries of which the first is null.
    STDMETHODIMP GetViewersByRole(BSTR, short* count, IUnknown*** viewers) override {
        ++calls;
        *viewers = nullptr;
        *count = 3;
        if (kind == Kind::NullArray) return S_OK;
        auto* array = static_cast<IUnknown**>(::CoTaskMemAlloc(2 * sizeof(IUnknown*)));
        array[0] = nullptr;
        array[1] = viewer.comparable();
        // The caller owns one reference per entry handed over. With a negative count it can't take
        // any entry, so that reference is taken back below.
        viewer.comparable()->AddRef();
        *count = kind == Kind::NegativeCount ? -1 : 2;
        if (kind == Kind::NegativeCount) viewer.comparable()->Release();  // none is handed over
        *viewers = array;
        return S_OK;
    }

    Kind kind;
    int calls = 0;
    zqtest::FakeComparable viewer;  // no pick client
};

TEST_F(OpNameComboTest, OddViewerDataIsSkippedAndEveryViewerReleased) {
    for (auto kind : {OddViewerManager::Kind::NullArray, OddViewerManager::Kind::NegativeCount,
                      OddViewerManager::Kind::NullEntries}) {
        fw::ObjectPtr<OddViewerManager> manager;
        ASSERT_EQ(fw::MakeObject<OddViewerManager>(manager, kind), S_OK);
        EXPECT_EQ(combo->SetDefualtOpPickProviders(manager.get()), S_OK);
        EXPECT_EQ(manager->calls, 4);  // one per role
        // For NullEntries each of the four calls adds one reference, so 0 means that the control
        // released the viewer four times and passed over the null entries.
        EXPECT_EQ(manager->viewer.refs, 0);
    }
}

TEST_F(OpNameComboTest, TheOperationsRootIsAddedOnlyWhenAValidatorAcceptsIt) {
    EXPECT_EQ(combo->AddOperationRootToComboIfValid(nullptr), S_OK);  // no validator held
    fw::ComPtr<IZQTypeValidator> always;
    ASSERT_EQ(::CoCreateInstance(CLSID_ZQAlwaysValidator, nullptr, CLSCTX_INPROC_SERVER, IID_IZQTypeValidator,
                                 always.put_void()),
              S_OK);
    fw::ObjectPtr<FakeValidator> refuse;
    ASSERT_EQ(fw::MakeObject<FakeValidator>(refuse, FakeValidator::Mode::RefuseAll), S_OK);
    // A refusal also answers S_OK, so the return values don't tell the three calls apart. The
    // entry count of 1 below does.
    EXPECT_EQ(combo->AddOperationRootToComboIfValid(refuse.get()), S_OK);
    EXPECT_EQ(combo->AddOperationRootToComboIfValid(always.get()), S_OK);

    ::SetFocus(grid);
    // The combo box is looked for after the grid has the focus.
    const HWND box = ::FindWindowExW(grid, nullptr, L"ComboBox", nullptr);
    ASSERT_TRUE(box);
    ASSERT_EQ(::SendMessageW(box, CB_GETCOUNT, 0, 0), 1);
    wchar_t text[64] = {};
    ::SendMessageW(box, CB_GETLBTEXT, 0, LPARAM(text));
    EXPECT_STREQ(text, L"Operations");
    ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_DOWN, 1);
    // The down key selects the sole entry, and the id shows that it carries the root object and
    // not just its text.
    EXPECT_EQ(HeldId(), "ops");
}

TEST_F(OpNameComboTest, ErrorInfoIsSupportedForBothInterfaces) {
    fw::ComPtr<ISupportErrorInfo> info;
    ASSERT_EQ(combo->QueryInterface(IID_ISupportErrorInfo, info.put_void()), S_OK);
    EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_IZQNameCombo), S_OK);
    EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_IZQOpNameCombo), S_OK);
    // S_FALSE is the regular "not supported" answer of this method, not an error.
    EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

}  // namespace
}  // namespace opnamecombo
