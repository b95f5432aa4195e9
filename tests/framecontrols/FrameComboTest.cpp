// The frame combo: its list of named frames chosen, typed, selected, removed and cleared;
// picks; the locator dialog and frame handlers reporting FrameHandlerDialogClosed; its
// release.
#include "FrameControlSupport.h"
#include "HostWindows.h"
#include "support/MenuAnswer.h"
#include "support/ComboCell.h"

namespace framecontrols {
namespace {

fw::ComPtr<IZQFrame> LocatorAt(double x, double y, double z) {
    fw::ComPtr<IZQFrame> frame;
    EXPECT_EQ(::CoCreateInstance(CLSID_CoZQLocatorFrame, nullptr, CLSCTX_INPROC_SERVER, IID_IZQFrame, frame.put_void()),
              S_OK);
    // The matrix is given row by row, so the position sits at the end of the first three rows, at
    // indices 3, 7 and 11. The rotation is the identity.
    CARRAY at{1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
    EXPECT_EQ(frame.try_query<IZQFrameLocator>()->SetLocator(at), S_OK);
    return frame;
}

class ComboTest : public FrameComboTest {
protected:
    void SetUp() override {
        FrameComboTest::SetUp();
        // The two frames differ in position, and the recorded events print it. "ValidFrame(1 2 3)"
        // therefore means a's position and "ValidFrame(4 5 6)" means b's.
        a = LocatorAt(1, 2, 3);
        b = LocatorAt(4, 5, 6);
    }
    HRESULT Add(const wchar_t* name, IZQFrame* frame) { return edit->AddFrame(fw::Bstr(name).get(), frame); }
    HWND ComboBox() const { return zqtest::ComboBoxOf(grid); }
    std::vector<std::string> ListEntries() const { return zqtest::ComboEntries(grid); }
    void KeyDown(UINT vk) { ::SendMessageA(::GetFocus(), WM_KEYDOWN, vk, 1); }
    // The user chooses entry `index` in the open drop-down list: the combo box selects it
    // and tells the grid.
    void ChooseEntry(int index) {
        RECT r{};
        ::GetClientRect(grid, &r);
        const LPARAM at = MAKELPARAM(r.right / 3, r.bottom / 2);  // a click makes the cell current
        ::SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(grid, WM_LBUTTONUP, 0, at);
        // Looked up after the click, because the click makes the cell current. Selecting an entry
        // by CB_SETCURSEL sends no notification, so the CBN_SELCHANGE that a user's choice would
        // cause is sent to the grid by hand.
        const HWND box = ComboBox();
        ASSERT_TRUE(box);
        ::SendMessageA(box, CB_SETCURSEL, WPARAM(index), 0);
        ::SendMessageA(grid, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box), CBN_SELCHANGE), LPARAM(box));
    }
    int Select(int after, const wchar_t* name) {
        // Starts at -2, which is neither an index nor the -1 for not found, so a call that never
        // wrote its result would show.
        int rc = -2;
        EXPECT_EQ(edit->SelectString(after, fw::Bstr(name).get(), &rc), S_OK);
        return rc;
    }

    fw::ComPtr<IZQFrame> a, b;
};

TEST_F(ComboTest, AnEntryChosenFromTheListIsItsFrameItself) {
    ASSERT_EQ(Add(L"A", a.get()), S_OK);
    ASSERT_EQ(Add(L"B", b.get()), S_OK);
    EXPECT_EQ(ListEntries(), (Seq{"A", "B"}));
    EXPECT_EQ(Events(), Seq{});  // the value is unchanged
    FocusGrid();
    // Drops what taking the focus has recorded, so that the events compared below come from the
    // two choices alone.
    recorder->Clear();
    ChooseEntry(0);
    ChooseEntry(1);
    // The same pointer that was added, not a frame rebuilt from its values.
    EXPECT_EQ(Frame().get(), b.get());
    EXPECT_EQ(String(), "B");
    // Each choice reports the new value first and ListChoice after it, so a listener already has
    // the frame when it learns where it came from.
    EXPECT_EQ(Events(), (Seq{"ValidFrame(1 2 3)", "ListChoice", "ValidFrame(4 5 6)", "ListChoice"}));
}

TEST_F(ComboTest, TypedTextIsAnEntryOrAnObjectName) {
    ASSERT_EQ(Add(L"A", a.get()), S_OK);
    ASSERT_EQ(Add(L"B", b.get()), S_OK);
    // Typed text is looked up among the entries first, with exact case, and then taken as an
    // object name. "B" finds the entry, "b" finds neither, and "R1" names a robot.
    struct Case {
        const char* text;
        const char* event;
        const char* object;
    } cases[] = {
        {"B", "ValidFrame(4 5 6)", ""},  // the entry, without ListChoice
        {"b", "InvalidFrame", ""},       // another case: an object name, and none has it
        {"R1", "ValidFrame(0 0 0)", "robot_1"},
        {"nothing", "InvalidFrame", ""},
    };
    for (const Case& c : cases) {
        recorder->Clear();
        ASSERT_EQ(edit->setString(fw::Bstr::FromNarrow(c.text).get()), S_OK);
        EXPECT_EQ(Events(), Seq{c.event}) << c.text;
        // A list entry is a locator frame and follows no object, so the id is empty there, as it
        // is when there is no frame.
        EXPECT_EQ(ObjectOf(Frame().get()), c.object) << c.text;
        // The text stays as typed even when it yields no frame.
        EXPECT_EQ(String(), c.text);
    }
    // Typed again after a name that matched nothing, the entry must still give its own frame
    // object.
    ASSERT_EQ(edit->setString(fw::Bstr(L"B").get()), S_OK);
    EXPECT_EQ(Frame().get(), b.get());
}

TEST_F(ComboTest, SelectStringRemoveFrameAndClear) {
    ASSERT_EQ(Add(L"A", a.get()), S_OK);
    ASSERT_EQ(Add(L"B", b.get()), S_OK);
    // With -1 the search starts at the front, and the entry found becomes the value.
    EXPECT_EQ(Select(-1, L"B"), 1);
    EXPECT_EQ(Frame().get(), b.get());
    EXPECT_EQ(Events(), (Seq{"ValidFrame(4 5 6)"}));  // no ListChoice
    // From index 1, the last entry, the search comes round to A at index 0 and reports it, but the
    // value stays b.
    EXPECT_EQ(Select(1, L"A"), 0);                    // found, not taken
    EXPECT_EQ(Frame().get(), b.get());
    EXPECT_EQ(Select(-1, L"C"), -1);
    // Without a place for the index the call is refused, even though a null name is passed as
    // well.
    EXPECT_EQ(edit->SelectString(-1, nullptr, nullptr), E_POINTER);

    // Gives the list A, B, A, with b behind the second A. Removing by name must take out both, so
    // B moves from index 1 to 0 and must still lead to its own frame.
    ASSERT_EQ(Add(L"A", b.get()), S_OK);
    ASSERT_EQ(edit->RemoveFrame(fw::Bstr(L"A").get()), S_OK);  // both entries named A
    EXPECT_EQ(ListEntries(), (Seq{"B"}));
    EXPECT_EQ(Select(-1, L"B"), 0);
    EXPECT_EQ(Frame().get(), b.get());

    recorder->Clear();
    // Clearing the list also drops the current value, which came from it. One InvalidFrame tells
    // listeners, and B can no longer be found.
    ASSERT_EQ(edit->Clear(), S_OK);
    EXPECT_EQ(ListEntries(), Seq{});
    EXPECT_EQ(Events(), (Seq{"InvalidFrame"}));
    EXPECT_EQ(Select(-1, L"B"), -1);
}

TEST_F(ComboTest, NamesTheListsCannotHoldAreRefused) {
    EXPECT_EQ(Add(L"", a.get()), E_INVALIDARG);
    // Accepted, a name with a line break could show up as two entries in the drop-down list. The
    // names and the frames would then no longer share their indices.
    EXPECT_EQ(Add(L"two\nlines", a.get()), E_INVALIDARG);
    // A null frame is no error but adds no entry, so the next name added still gets index 0.
    EXPECT_EQ(Add(L"A", nullptr), S_OK);  // nothing at all
    ASSERT_EQ(Add(L"B", b.get()), S_OK);
    EXPECT_EQ(ListEntries(), (Seq{"B"}));
    EXPECT_EQ(Select(-1, L"B"), 0);  // the entry and its frame still line up
    EXPECT_EQ(Frame().get(), b.get());
    // No half of the refused name may have slipped in as an entry.
    EXPECT_EQ(Select(-1, L"lines"), -1);
}

TEST_F(ComboTest, EntriesAddedBeforeTheControlWasPlacedAreListed) {
    // Removes the fixture's own control first, since this test needs one that has had calls before
    // it was placed in a container.
    Remove();
    fw::ComPtr<IZQFrameCombo> alone;
    ASSERT_EQ(
        ::CoCreateInstance(CLSID_ZQFrameCombo, nullptr, CLSCTX_INPROC_SERVER, IID_IZQFrameCombo, alone.put_void()),
        S_OK);
    // From here to the attach the control has no container. It has to remember the entries, the
    // enabled state and the pick option, and apply them when its window is made.
    ASSERT_EQ(alone->AddFrame(fw::Bstr(L"A").get(), a.get()), S_OK);
    ASSERT_EQ(alone->AddFrame(fw::Bstr(L"B").get(), b.get()), S_OK);
    ASSERT_EQ(alone->EnableWindow(1), S_OK);
    ASSERT_EQ(alone->EnableAdvancedPick(1), S_OK);
    auto placed = std::make_unique<AxHost>(L"");
    fw::ComPtr<IUnknown> container;
    ASSERT_EQ(nameedit::AttachToContainer(alone.get(), placed->axWindow, container), S_OK);
    // The host is given the control and its container, then replaces the fixture's host, so the
    // usual teardown covers this control too.
    placed->control = fw::ComPtr<IUnknown>(alone.get());
    placed->container = container;
    host = std::move(placed);
    // Points the fixture's helpers at the new control; the checks below go through them.
    Bind(alone.get());
    EXPECT_EQ(ListEntries(), (Seq{"A", "B"}));
    EXPECT_TRUE(::IsWindowVisible(options));
    EXPECT_TRUE(::SendMessageW(options, BM_GETIMAGE, IMAGE_ICON, 0));  // the menu's icons came late
    FocusGrid();
    // The late list must be usable and not merely visible: a choice has to reach the frame stored
    // before placement.
    ChooseEntry(0);
    EXPECT_EQ(Frame().get(), a.get());
}

TEST_F(ComboTest, APickMakesAFrameByGraphicInformationAndPersistence) {
    // Turned a quarter about z, so the working frame's x axis points along the world's y axis and
    // entry (1,0) of its matrix is 1. An unturned frame has 0 there, which makes the two easy to
    // tell apart.
    ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(100, 0, 0, 0, 0, std::numbers::pi / 2)));
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    ASSERT_EQ(edit->EnablePickOfTransientObj(1), S_OK);
    struct Case {
        const char* name;
        const char* id;
        bool graphic;
        bool persistent;
        const char* text;    // nullptr: refused
        const char* object;  // of the frame made
    } cases[] = {
        {"graphic on a persistent object", "part_1", true, true, "Bracket_L", "part_1"},
        {"graphic on a transient object", "part_1", true, false, "FRAME", ""},
        {"no graphic", "gun_1", false, true, "WeldGun_A", "gun_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(hostsimSetPersistent(ApiId(c.id), c.persistent));
        // Sets a known text that names no object, so a pick that changed nothing would be seen.
        ASSERT_EQ(edit->setString(fw::Bstr(L"before").get()), S_OK);
        FocusGrid();
        // Cleared after the focus has moved, so the events below belong to the pick.
        recorder->Clear();
        // A graphic pick hands over a point on the object, the other one only the object. With a
        // point, the frame sits at the picked x of 810 and not at the object's own location.
        ASSERT_TRUE(c.graphic ? hostsimPickPoint(ApiId(c.id), QFVec3D{810, -190, 800}) : hostsimPick(ApiId(c.id)));
        EXPECT_EQ(String(), c.text);
        EXPECT_EQ(ObjectOf(Frame().get()), c.object);
        if (c.graphic) {
            const QFTran3D t = Transform();
            EXPECT_NEAR(t(0, 3), 810, 1e-6);
            if (!c.persistent) {
                EXPECT_NEAR(t(1, 0), 1, 1e-6);  // the working frame's orientation
            }
        }
        ASSERT_FALSE(Events().empty());
        // Picked comes last, after the events for the new value, so a listener finds the value
        // already in place.
        EXPECT_EQ(Events().back(), "Picked(object)");
        // The flag is changed in the scene itself and part_1 serves two cases, so it is put back
        // after each.
        ASSERT_TRUE(hostsimSetPersistent(ApiId(c.id), true));
        Leave();
    }

    // An object whose location cannot be read gives no frame.
    ASSERT_EQ(edit->setString(fw::Bstr(L"before").get()), S_OK);
    hostsimSetFailure("apiObjGetAbsLoc");
    FocusGrid();
    recorder->Clear();
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    // Events from taking the focus are allowed, but nothing about a value or a pick. The old text
    // must stay, and as it named no object there is still no frame.
    for (const std::string& e : Events()) EXPECT_EQ(e, "setFocus");
    EXPECT_EQ(String(), "before");
    EXPECT_FALSE(Frame());
}

TEST_F(ComboTest, TheDialogOnAListFrameMakesNewFramesAndReportsItsEnd) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(100, 0, 0, 0, 0, 0)));
    ASSERT_EQ(Add(L"A", a.get()), S_OK);
    ASSERT_EQ(Select(-1, L"A"), 0);
    ClickToggle();
    ASSERT_TRUE(LocatorDialog());
    recorder->Clear();
    // The field is read relative to the working frame, which stands at x = 100, so 9 becomes 109
    // in the world. The other two coordinates keep their 2 and 3.
    TypeIntoLocator(1, "9");  // relative to the working frame, always
    EXPECT_EQ(Events(), (Seq{"ValidFrame(109 2 3)"}));
    // An edit in the dialog creates a new frame, so the one in the list is not altered under its
    // name. The reading below confirms that it still has x = 1.
    EXPECT_NE(Frame().get(), a.get());
    QFTran3D kept;
    ASSERT_TRUE(ReadFrame(a.get(), kept));
    EXPECT_NEAR(kept(0, 3), 1, 1e-9);  // the list frame keeps its value
    zqtest::PressButton(LocatorDialog(), IDOK);
    // Messages are pumped before the check because the end is reported only after the dialog has
    // closed.
    zqtest::PumpMessages();
    EXPECT_EQ(Events(), (Seq{"ValidFrame(109 2 3)", "FrameHandlerDialogClosed"}));

    // Opened on no value and closed without a change: nothing to report.
    ASSERT_EQ(edit->setString(fw::Bstr(L"nothing").get()), S_OK);
    ClickToggle();
    recorder->Clear();
    zqtest::PressButton(LocatorDialog(), IDOK);
    zqtest::PumpMessages();
    // Neither a value nor the end is reported when the dialog changed nothing.
    EXPECT_EQ(Events(), Seq{});

    // Cancel restores the list frame, then reports the end once the window is gone.
    ASSERT_EQ(Select(-1, L"A"), 0);
    ClickToggle();
    TypeIntoLocator(2, "3");
    // Drops the event of the typed change, so that what follows shows the cancel alone.
    recorder->Clear();
    zqtest::PressButton(LocatorDialog(), IDCANCEL);
    zqtest::PumpMessages();
    // Cancel brings back the list's own frame object and not just its values.
    EXPECT_EQ(Frame().get(), a.get());
    EXPECT_EQ(Events(), (Seq{"ValidFrame(1 2 3)", "FrameHandlerDialogClosed"}));
}

TEST_F(ComboTest, FlipChangesAListFrameInPlace) {
    ASSERT_EQ(Add(L"A", a.get()), S_OK);
    ASSERT_EQ(Select(-1, L"A"), 0);
    fw::ComPtr<IZQLocatorDlgParent> parent;
    ASSERT_EQ(edit->QueryInterface(IID_IZQLocatorDlgParent, parent.put_void()), S_OK);
    ASSERT_EQ(parent->FlipFrameX(), S_OK);
    // Unlike an edit in the dialog, a flip changes the frame object itself, so whoever else holds
    // it sees the change.
    EXPECT_EQ(Frame().get(), a.get());
    QFTran3D flipped;
    ASSERT_TRUE(ReadFrame(a.get(), flipped));
    // Half a turn about x reverses the z axis, so entry (2,2) goes from 1 to -1. A second flip has
    // to lead back to the start, with the position 1, 2, 3 untouched.
    EXPECT_NEAR(flipped(2, 2), -1, 1e-9);
    ASSERT_EQ(parent->FlipFrameX(), S_OK);
    ASSERT_TRUE(ReadFrame(a.get(), flipped));
    EXPECT_TRUE(flipped.isClose(QFTran3D(1, 2, 3, 0, 0, 0), 1e-9));
}

TEST_F(ComboTest, AHandlersApprovalIsReportedWhenItEnds) {
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    ASSERT_EQ(edit->setString(fw::Bstr(L"R1").get()), S_OK);
    auto choose = [this] {
        // The prepared answer has to exist before the button is pressed, since the press opens the
        // menu it answers.
        zqtest::MenuAnswer answer(2);  // three points
        zqtest::PressButton(dialog, kOptionsItem);
        ASSERT_TRUE(zqtest::MenuAnswer::Answered());
    };
    choose();
    recorder->Clear();
    // An approval takes the handler's frame over at once, but the handler keeps running; its end
    // is reported only when it is cancelled below.
    ASSERT_TRUE(hostsimApproveFrameHandler(b.get()));
    EXPECT_EQ(Frame().get(), b.get());
    ASSERT_TRUE(hostsimCancelFrameHandler());
    EXPECT_EQ(Events(), (Seq{"ValidFrame(4 5 6)", "FrameHandlerDialogClosed"}));
    EXPECT_FALSE(ToggleChecked());

    choose();
    recorder->Clear();
    // The same ending as before, yet silent, because no frame was approved in this run.
    ASSERT_TRUE(hostsimCancelFrameHandler());  // no approval: nothing to report
    EXPECT_EQ(Events(), Seq{});
}

TEST_F(ComboTest, TheObservedObjectsDeletionTurnsTheValueIntoALocatorFrame) {
    ASSERT_EQ(edit->setString(fw::Bstr(L"Bracket_R").get()), S_OK);
    recorder->Clear();
    int frozen = -1;
    // Reads the depth while the event is being delivered, which is the only moment it should be 1.
    // The -1 above would remain if the callback never ran.
    recorder->On(1, [&] { frozen = CApTwrRefreshManager::the().frozenDepth(); });
    ASSERT_TRUE(hostsimChangeObject(ApiId("part_2")));
    // Takes the callback out, as it refers to a local variable and is not meant for the events
    // that follow.
    recorder->On(1, nullptr);
    EXPECT_EQ(Events(), (Seq{"ValidFrame(800 200 750)"}));
    EXPECT_EQ(frozen, 1);  // the host display stands still while the change is reported
    EXPECT_EQ(CApTwrRefreshManager::the().frozenDepth(), 0);
    ASSERT_TRUE(hostsimDeleteObject(ApiId("part_2")));
    // Still the one event from the change: the deletion adds none, because the position stays the
    // same.
    EXPECT_EQ(Events(), (Seq{"ValidFrame(800 200 750)"}));
    EXPECT_EQ(String(), kFrameText);
    EXPECT_EQ(ObjectOf(Frame().get()), "");
    // The new locator frame keeps the place and the turn the object had, so the value survives
    // without its object.
    EXPECT_TRUE(Transform().isClose(QFTran3D(800, 200, 750, 0, 0, std::numbers::pi), 1e-9));
}

TEST_F(ComboTest, TabLeavesTheCellAndEndsPickingInAModalFrame) { TabOutOfTheCell(); }

TEST_F(ComboTest, EnablingGreysTheCellAndKeepsTheValueGiven) {
    ASSERT_EQ(edit->EnableWindow(0), S_OK);
    long enabled = -1;
    EXPECT_EQ(edit->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 0);
    EXPECT_FALSE(::IsWindowEnabled(toggle));
    fw::ComPtr<IZQPickControlerEvents> sink;
    ASSERT_EQ(edit->QueryInterface(DIID__IZQPickControlerEvents, sink.put_void()), S_OK);
    // While disabled, the control refuses a pick that reaches its event sink directly.
    EXPECT_EQ(sink->Picked(nullptr), E_FAIL);
    ASSERT_EQ(edit->EnableWindow(5), S_OK);
    EXPECT_EQ(edit->IsWindowEnabled(&enabled), S_OK);
    // The value passed is kept as it is and not reduced to 1, so callers read back what they set.
    EXPECT_EQ(enabled, 5);
}

TEST_F(ComboTest, The80By20Layout) {
    ::MoveWindow(dialog, 0, 0, 80, 20, TRUE);
    // Gives a window's left edge and width in the dialog's client coordinates, the form the
    // expected pairs below use.
    auto left = [this](HWND w) {
        RECT r{};
        ::GetWindowRect(w, &r);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return std::pair{r.left, r.right - r.left};
    };
    EXPECT_EQ(left(toggle), (std::pair{60L, 20L}));
    EXPECT_EQ(left(grid).second, 54);
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);  // advanced pick
    // The options button takes the last 10 units, from 70 to 80. The toggle moves from 60 to 49
    // and keeps its width of 20, which leaves a gap of 1, and the grid gives up the same 11, from
    // 54 to 43.
    EXPECT_EQ(left(options), (std::pair{70L, 10L}));
    EXPECT_EQ(left(toggle), (std::pair{49L, 20L}));
    EXPECT_EQ(left(grid).second, 43);
}

TEST_F(ComboTest, TeardownLeavesNothingInTheHostAndReleasesTheControl) {
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    ASSERT_EQ(Add(L"A", a.get()), S_OK);
    ASSERT_EQ(edit->setString(fw::Bstr(L"Bracket_L").get()), S_OK);
    // Both observer ids are read while the control is still there; after the removal they are
    // needed to ask the host about them.
    const std::string observerId = LastObserverId();
    ASSERT_TRUE(Observed("part_1", observerId));
    const std::string workingFrameId = WorkingFrameObserverId(dialog);
    ASSERT_TRUE(Observed("wf", workingFrameId));
    {
        zqtest::MenuAnswer answer(2);
        zqtest::PressButton(dialog, kOptionsItem);
    }
    // Makes sure that a handler really is running, otherwise its absence after the removal would
    // prove nothing.
    ASSERT_NE(hostsimRunningFrameHandler(), GUID_NULL);
    // Set up before the removal, as it needs the live control, and asked afterwards whether the
    // control was released.
    const ReleaseProbe probe(edit.get(), DIID__IZQFrameComboEvents);
    // The control goes while it still has a running handler, two observers and a list entry, so
    // its teardown has to end each of them itself.
    Remove();
    EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
    EXPECT_FALSE(Observed("part_1", observerId));
    EXPECT_FALSE(Observed("wf", workingFrameId));
    EXPECT_TRUE(probe.Released());
}

}  // namespace
}  // namespace framecontrols
