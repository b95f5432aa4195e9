// The editing life cycle driven by real key and mouse messages.
#include "GridFixture.h"

#include "framework/TextConv.h"
#include "gridkit/CGXEditControl.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <functional>

using Editing = GridFixture;

// The first character both opens the editor and counts as a change, so two characters give one
// start and two modifies.
TEST_F(Editing, TypingOpensTheEditorAndEachChangeFiresOneModify) {
    grid.SetCurrentCell(1, 1);
    grid.calls.clear();
    Type("ab");
    EXPECT_TRUE(grid.IsActiveCurrentCell());
    EXPECT_EQ(EditorText(), "ab");
    EXPECT_EQ(grid.calls, (Calls{"OnStartEditing(1,1)", "OnModifyCell(1,1)", "OnModifyCell(1,1)"}));
    // Keys typed into the edit window itself take the same road.
    HWND edit = grid.GetCurrentCellControl()->GetWindowHandle();
    ASSERT_TRUE(::IsWindowVisible(edit));
    ::SendMessageA(edit, WM_CHAR, 'c', 1);
    EXPECT_EQ(EditorText(), "abc");
    // The three calls from before plus one modify for the character sent to the edit window.
    EXPECT_EQ(grid.calls.size(), 4u);
}

namespace {
// Counts the messages that change an editor window: its font, read-only state, place and text.
struct EditorMessages {
    // The object's address travels as the subclass reference data, so the object must stay where
    // it is until its destructor removes the subclass. Both calls need the same procedure and the
    // same id, 1.
    explicit EditorMessages(HWND wnd) : wnd(wnd) { ::SetWindowSubclass(wnd, &Count, 1, DWORD_PTR(this)); }
    ~EditorMessages() { ::RemoveWindowSubclass(wnd, &Count, 1); }
    static LRESULT CALLBACK Count(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self) {
        // WM_WINDOWPOSCHANGING stands for any move, resize or reordering made through
        // SetWindowPos.
        if (msg == WM_SETFONT || msg == EM_SETREADONLY || msg == WM_WINDOWPOSCHANGING || msg == WM_SETTEXT)
            ++reinterpret_cast<EditorMessages*>(self)->counts[msg];
        // Passing the message on keeps the editor working as usual while it is being counted.
        return ::DefSubclassProc(w, msg, wp, lp);
    }
    HWND wnd;
    // A message gets an entry when it first arrives, so an editor left alone compares equal to an
    // empty map.
    std::map<UINT, int> counts;
};
}  // namespace

// Every write that meets the open editor refreshes it; under Wine each font, read-only,
// place or text message costs the editor a repaint, so only what changed is sent.
TEST_F(Editing, AnOpenEditorIsSentOnlyWhatChanged) {
    grid.SetValueRange(CGXRange(2, 2), "old");
    grid.SetCurrentCell(2, 2);
    ASSERT_TRUE(grid.StartEditing());
    HWND editor = grid.GetCurrentCellControl()->GetWindowHandle();
    ASSERT_TRUE(editor);
    EditorMessages messages(editor);
    // These writes reach the open cell through the standard style, its column and the cell itself.
    // None of them changes font, read-only state, place or text, so no counted message may arrive.
    grid.ChangeStandardStyle(CGXStyle().SetInterior(RGB(250, 250, 250)));
    grid.SetStyleRange(CGXRange().SetCols(2), CGXStyle().SetInterior(RGB(200, 200, 200)));
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetTextColor(RGB(1, 2, 3)));
    grid.TransferCurrentCell(FALSE);
    EXPECT_EQ(messages.counts, (std::map<UINT, int>{}));

    // What does change still reaches it.
    const RECT before = grid.CalcRectFromRowColExEx(2, 2);
    // Column 1 lies to the left of the editor, so widening it by 30 pushes the editor 30 pixels to
    // the right.
    grid.SetColWidth(1, 1, grid.GetColWidth(1) + 30);
    RECT placed{};
    ::GetWindowRect(editor, &placed);
    ::MapWindowPoints(nullptr, grid.GridWnd(), reinterpret_cast<POINT*>(&placed), 2);
    // The last 2 is the editor's inset from the cell's left edge.
    EXPECT_EQ(placed.left, before.left + 30 + 2);
    grid.SetValueRange(CGXRange(2, 2), "new");
    EXPECT_EQ(EditorText(), "new");
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetReadOnly(TRUE));
    EXPECT_TRUE(::GetWindowLongA(editor, GWL_STYLE) & ES_READONLY);
}

// A closing editor leaves nothing of itself on the screen: the grid repaints its place.
TEST_F(Editing, AClosedEditorIsHiddenAndItsPlaceRepainted) {
    grid.SetCurrentCell(2, 2);
    ASSERT_TRUE(grid.StartEditing());
    HWND editor = grid.GetCurrentCellControl()->GetWindowHandle();
    ASSERT_TRUE(::IsWindowVisible(editor));
    RECT place{};
    ::GetWindowRect(editor, &place);
    ::MapWindowPoints(nullptr, grid.GridWnd(), reinterpret_cast<POINT*>(&place), 2);
    ::UpdateWindow(grid.GridWnd());
    // UpdateWindow has just painted whatever was pending, so the update area found below stems
    // from this move.
    grid.SetCurrentCell(4, 1);
    EXPECT_FALSE(::IsWindowVisible(editor));
    RECT update{}, both{};
    // Fails when nothing is waiting to be painted; the FALSE leaves the background unerased.
    ASSERT_TRUE(::GetUpdateRect(grid.GridWnd(), &update, FALSE));
    // If the overlap equals the editor's old rectangle, the update rectangle covers that place
    // completely.
    EXPECT_TRUE(::IntersectRect(&both, &update, &place) && ::EqualRect(&both, &place));
}

// The log shows the cell's stored value after the equals sign: still empty when validation runs,
// already "x" when the edit ends. The move itself is reported after the edit is finished.
TEST_F(Editing, LeavingAModifiedCellRunsValidateStoreEndLeftMoved) {
    grid.SetCurrentCell(1, 1);
    Type("x");
    grid.calls.clear();
    Key(VK_DOWN);
    // The value is stored between OnValidateCell and OnEndEditing.
    EXPECT_EQ(grid.calls, (Calls{"OnValidateCell(1,1)=", "OnEndEditing(1,1)=x", "OnLeftCell(1,1)->2,1",
                                 "OnMovedCurrentCell(2,1)"}));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "x");
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(2), ROWCOL(1)));
    EXPECT_FALSE(grid.IsActiveCurrentCell());
}

TEST_F(Editing, ValidateAnsweringFalseKeepsTheCellCurrentAndTheEditorOpen) {
    grid.SetCurrentCell(1, 1);
    Type("x");
    grid.validateAnswer = FALSE;
    grid.calls.clear();
    Key(VK_TAB);
    Click(3, 2);
    // Tab and the click each try to leave, so validation is asked twice. No OnLeftCell or
    // OnMovedCurrentCell follows a refusal.
    EXPECT_EQ(grid.calls, (Calls{"OnValidateCell(1,1)=", "OnValidateCell(1,1)="}));
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(1), ROWCOL(1)));
    EXPECT_TRUE(grid.IsActiveCurrentCell());
    EXPECT_EQ(EditorText(), "x");
    // The typed text stays in the editor and does not reach the cell.
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "");
}

TEST_F(Editing, AnUnmodifiedCellIsNotValidated) {
    grid.SetValueRange(CGXRange(1, 1), "keep");
    grid.SetCurrentCell(1, 1);
    Key(VK_RETURN);  // opens the editor without changing anything
    ASSERT_TRUE(grid.IsActiveCurrentCell());
    grid.calls.clear();
    Key(VK_DOWN);
    // With nothing changed, OnEndEditing is skipped as well as validation; the move alone is
    // reported.
    EXPECT_EQ(grid.calls, (Calls{"OnLeftCell(1,1)->2,1", "OnMovedCurrentCell(2,1)"}));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "keep");
}

TEST_F(Editing, EnterEndsTheEditInPlaceAndEscapeCancels) {
    grid.SetCurrentCell(2, 2);
    Type("new");
    grid.calls.clear();
    Key(VK_RETURN);
    EXPECT_EQ(grid.calls, (Calls{"OnValidateCell(2,2)=", "OnEndEditing(2,2)=new"}));
    // Enter stores the text without moving to another cell.
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(2), ROWCOL(2)));

    // The editor was closed by Enter, so this typing begins a second edit, which Escape then
    // throws away.
    Type("zz");
    grid.calls.clear();
    Key(VK_ESCAPE);
    EXPECT_EQ(grid.calls, (Calls{"OnCancelEditing(2,2)"}));
    EXPECT_FALSE(grid.IsActiveCurrentCell());
    EXPECT_EQ(grid.GetValueRowCol(2, 2), "new");
}

TEST_F(Editing, ProgrammaticWritesFireNoHookAndUpdateAnOpenEditor) {
    grid.SetCurrentCell(1, 1);
    Type("a");
    grid.calls.clear();
    EXPECT_TRUE(grid.SetValueRange(CGXRange(1, 1), "hello"));
    // The range leaves out the edited cell (1,1), and its value is a number; neither makes a hook
    // fire.
    EXPECT_TRUE(grid.SetValueRange(CGXRange(2, 1, 3, 3), 1.5));
    EXPECT_TRUE(grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetInterior(RGB(1, 2, 3))));
    EXPECT_TRUE(grid.calls.empty());
    EXPECT_TRUE(grid.IsActiveCurrentCell());
    EXPECT_EQ(EditorText(), "hello");
    // The written value is the cell's; leaving it now validates nothing.
    Key(VK_DOWN);
    EXPECT_EQ(grid.calls, (Calls{"OnLeftCell(1,1)->2,1", "OnMovedCurrentCell(2,1)"}));
}

// Removing an attribute of the edited cell, its row or column changes no value: the
// typed text stays; a copy, which drops the value, reloads the editor.
TEST_F(Editing, RemovingAttributesKeepsTheTypedText) {
    grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetInterior(RGB(1, 2, 3)));
    grid.SetStyleRange(CGXRange().SetCols(1, 1), CGXStyle().SetInterior(RGB(4, 5, 6)));
    grid.SetCurrentCell(1, 1);
    Type("typed");
    EXPECT_TRUE(grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetInterior(0), gxExclude));
    EXPECT_TRUE(grid.SetStyleRange(CGXRange().SetCols(1, 1), CGXStyle().SetInterior(0), gxExclude));
    EXPECT_EQ(EditorText(), "typed");
    EXPECT_TRUE(grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetInterior(RGB(1, 2, 3)), gxCopy));
    EXPECT_EQ(EditorText(), "");
}

TEST_F(Editing, AMoveStartedInsideTheHooksDoesNotRunThemAgain) {
    // The hook moves to (4,1) while the move to (2,1) caused by Down is still under way.
    grid.onEndEditing = [&](ROWCOL, ROWCOL) { grid.SetCurrentCell(4, 1); };
    grid.SetCurrentCell(1, 1);
    Type("x");
    grid.calls.clear();
    Key(VK_DOWN);
    // The inner move wins. Validation and end run once, OnLeftCell is not reported, and (2,1), the
    // target of Down, is not entered.
    EXPECT_EQ(grid.calls, (Calls{"OnValidateCell(1,1)=", "OnEndEditing(1,1)=x", "OnMovedCurrentCell(4,1)"}));
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(4), ROWCOL(1)));
}

// Enter and Escape reach the dialog (its default and cancel buttons) unless they end, cancel
// or type into an edit.
TEST_F(Editing, EnterAndEscapeAreClaimedOnlyForAPendingEdit) {
    // Asked of the window with the focus: the grid, or its open editor.
    const auto claims = [&](UINT key) {
        // Asks as a dialog does: WM_GETDLGCODE with the key in wParam and the pending message in
        // lParam. An answer with DLGC_WANTMESSAGE keeps the key from the dialog.
        MSG m{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        return (::SendMessageW(m.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&m)) & DLGC_WANTMESSAGE) != 0;
    };
    grid.SetCurrentCell(1, 1);
    EXPECT_FALSE(claims(VK_RETURN));
    EXPECT_FALSE(claims(VK_ESCAPE));
    ASSERT_TRUE(grid.StartEditing());
    EXPECT_FALSE(claims(VK_RETURN)) << "an open editor with nothing typed";
    EXPECT_FALSE(claims(VK_ESCAPE));
    Type("x");
    EXPECT_TRUE(claims(VK_RETURN));
    EXPECT_TRUE(claims(VK_ESCAPE));
    Key(VK_ESCAPE);
    // The cancelled edit is no longer pending, so the next Escape may close the dialog.
    EXPECT_FALSE(claims(VK_ESCAPE));

    grid.SetStyleRange(CGXRange(2, 1), CGXStyle().SetAllowEnter(TRUE));
    grid.SetCurrentCell(2, 1);
    // Nothing is typed here, so the claim on Enter below rests on the cell's style and not on a
    // pending change.
    ASSERT_TRUE(grid.StartEditing());
    EXPECT_TRUE(claims(VK_RETURN)) << "Enter is text in this cell";
    EXPECT_FALSE(claims(VK_ESCAPE));
}

TEST_F(Editing, TabMovesWithinTheRowAndStopsAtItsEnd) {
    grid.SetCurrentCell(2, 1);
    Key(VK_TAB);
    Key(VK_TAB);
    // Two Tabs go from column 1 to 3, the last one, so ProcessKeys has to turn down the next Tab.
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(2), ROWCOL(3)));
    EXPECT_FALSE(grid.ProcessKeys(grid.GridWnd(), WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(2), ROWCOL(3)));
    MSG tab{grid.GridWnd(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_FALSE(grid.GetDlgCode(&tab) & DLGC_WANTTAB);  // the dialog may move the focus on
    {
        // Shift applies to this block alone; the Tab after it goes forward again.
        ShiftDown shift;
        // Going backward there is still room from column 3, so the grid wants Tab. After two steps
        // it stands in column 1 and turns the key down again.
        EXPECT_TRUE(grid.GetDlgCode(&tab) & DLGC_WANTTAB);
        Key(VK_TAB);
        Key(VK_TAB);
        EXPECT_FALSE(grid.ProcessKeys(grid.GridWnd(), WM_KEYDOWN, VK_TAB));
    }
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(2), ROWCOL(1)));
    // Tab from inside an open editor.
    Type("q");
    ::SendMessageA(grid.GetCurrentCellControl()->GetWindowHandle(), WM_KEYDOWN, VK_TAB, 1);
    // A Tab sent to the edit window moves the grid's current cell just as one sent to the grid
    // does, and it stores the "q" on the way.
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(2), ROWCOL(2)));
    EXPECT_EQ(grid.GetValueRowCol(2, 1), "q");
}

TEST_F(Editing, NavigationSkipsHiddenColumnsAndRows) {
    // A width or height of 0 hides the column or row. Right then goes from column 1 straight to 3,
    // and Down from row 1 straight to 3.
    grid.SetColWidth(2, 2, 0);
    grid.SetRowHeight(2, 2, 0);
    grid.SetCurrentCell(1, 1);
    Key(VK_RIGHT);
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(1), ROWCOL(3)));
    Key(VK_DOWN);
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(3), ROWCOL(3)));
}

TEST_F(Editing, DeleteClearsThroughTheEditorAsOneChange) {
    grid.SetValueRange(CGXRange(1, 2), "old");
    grid.SetCurrentCell(1, 2);
    grid.calls.clear();
    // Delete opens the editor and empties it, which counts as one start and one modify. The value
    // "old" stays stored until Enter commits the empty text.
    Key(VK_DELETE);
    EXPECT_EQ(EditorText(), "");
    Key(VK_UP);  // at the top: stays, the edit stays open
    Key(VK_RETURN);
    EXPECT_EQ(grid.calls,
              (Calls{"OnStartEditing(1,2)", "OnModifyCell(1,2)", "OnValidateCell(1,2)=old", "OnEndEditing(1,2)="}));
}

TEST_F(Editing, StartEditingCanBeRefused) {
    // OnStartEditing answers FALSE, so no editor opens and the typed character is dropped.
    grid.startAnswer = FALSE;
    grid.SetCurrentCell(1, 1);
    Type("a");
    EXPECT_FALSE(grid.IsActiveCurrentCell());
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "");
}

TEST_F(Editing, ClicksMoveTheCurrentCellAndASecondClickOrDoubleClickEdits) {
    Click(3, 2);
    EXPECT_EQ(Current(), std::make_pair(ROWCOL(3), ROWCOL(2)));
    EXPECT_FALSE(grid.IsActiveCurrentCell());
    // The cell is already current by now, so the same click opens the editor instead of moving.
    Click(3, 2);
    EXPECT_TRUE(grid.IsActiveCurrentCell());
    grid.calls.clear();
    // A double click on another cell does both in one go: it moves there and opens the editor. The
    // editor left open in (3,2) was not modified, so no validation comes first.
    Click(4, 3, true);
    EXPECT_EQ(grid.calls, (Calls{"OnLeftCell(3,2)->4,3", "OnMovedCurrentCell(4,3)", "OnLButtonClickedRowCol(4,3)",
                                 "OnLButtonDblClkRowCol(4,3)", "OnStartEditing(4,3)"}));
    EXPECT_TRUE(grid.IsActiveCurrentCell());
}

TEST_F(Editing, TheReadOnlyLockRefusesWritesToReadOnlyCells) {
    grid.GetParam()->SetLockReadOnly(FALSE);
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetValue("fixed").SetReadOnly(TRUE)));
    grid.GetParam()->SetLockReadOnly(TRUE);

    EXPECT_FALSE(grid.SetValueRange(CGXRange(2, 2), "x"));
    EXPECT_FALSE(grid.SetValueRange(CGXRange(1, 1, 3, 3), "x"));  // all or nothing
    // (1,1) is writable and lies in the refused range, yet it was not written: one read-only cell
    // stops the whole write.
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "");
    // The lock also protects the read-only flag itself, so a cell can't be freed while the lock is
    // on.
    EXPECT_FALSE(grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetReadOnly(FALSE)));
    EXPECT_TRUE(grid.SetValueRange(CGXRange(1, 1), "ok"));
    EXPECT_EQ(grid.GetValueRowCol(2, 2), "fixed");

    // Users never change a read-only cell, lock or no lock.
    grid.GetParam()->SetLockReadOnly(FALSE);
    grid.SetCurrentCell(2, 2);
    grid.calls.clear();
    Type("y");
    Key(VK_DELETE);
    EXPECT_FALSE(grid.IsActiveCurrentCell());
    EXPECT_TRUE(grid.calls.empty());
    // With the lock off, the same write that was refused above goes through although the cell is
    // still read-only.
    EXPECT_TRUE(grid.SetValueRange(CGXRange(2, 2), "lifted"));
    EXPECT_EQ(grid.GetValueRowCol(2, 2), "lifted");
}

TEST_F(Editing, RemovingTheEditedRowCancelsTheEditAndRowsBelowMoveUp) {
    grid.SetValueRange(CGXRange(3, 1), "three");
    grid.SetCurrentCell(2, 1);
    Type("lost");
    grid.calls.clear();
    EXPECT_TRUE(grid.RemoveRows(2, 2));
    // The cell is going away, so its text is cancelled without validation, and "lost" is not
    // stored.
    EXPECT_EQ(grid.calls, (Calls{"OnCancelEditing(2,1)"}));
    EXPECT_FALSE(grid.IsCurrentCell());
    // Row 3 has moved up into the place of the removed row.
    EXPECT_EQ(grid.GetValueRowCol(2, 1), "three");
    EXPECT_TRUE(grid.SetCurrentCell(2, 1));
    // The control takes the cell's text as soon as the cell becomes current, before any editing
    // starts.
    EXPECT_EQ(EditorText(), "three");
    // Shrinking the grid past the edited cell is the same.
    Type("gone");
    grid.calls.clear();
    // Keeps row 1 and cuts off row 2, where the edit is open.
    EXPECT_TRUE(grid.SetRowCount(1));
    EXPECT_EQ(grid.calls, (Calls{"OnCancelEditing(2,1)"}));
    EXPECT_FALSE(grid.IsCurrentCell());
    // Row 2 no longer exists, so the edit window is reached through (1,1), which uses the same
    // control.
    EXPECT_FALSE(::IsWindowVisible(grid.GetControl(1, 1)->GetWindowHandle()));
}

// Rows come and go on host events while the user types: the editor follows its cell.
TEST_F(Editing, TheEditorFollowsItsCellWhenRowsOrColumnsComeOrGoBeforeIt) {
    struct Case {
        const char* change;
        std::function<BOOL(CGXGridCore&)> apply;
        ROWCOL row, col;  // where the edited cell (5,2) is afterwards
    };
    // Changes before the edited cell shift it: removing rows 1 and 2 takes 5 to 3, inserting three
    // rows at 1 takes it to 8. Inserting at row 5 itself pushes the cell down to 6, while removing
    // rows 6 and 7 below leaves it at 5.
    const Case cases[] = {
        {"RemoveRows(1, 2)", [](CGXGridCore& g) { return g.RemoveRows(1, 2); }, 3, 2},
        {"InsertRows(1, 3)", [](CGXGridCore& g) { return g.InsertRows(1, 3); }, 8, 2},
        {"InsertRows(5, 1)", [](CGXGridCore& g) { return g.InsertRows(5, 1); }, 6, 2},
        {"RemoveRows(6, 7)", [](CGXGridCore& g) { return g.RemoveRows(6, 7); }, 5, 2},
        {"InsertCols(1, 1)", [](CGXGridCore& g) { return g.InsertCols(1, 1); }, 5, 3},
        {"RemoveCols(1, 1)", [](CGXGridCore& g) { return g.RemoveCols(1, 1); }, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Shrinking to nothing and growing again gives each case an empty grid of 8 rows and 3
        // columns, without the text stored by the case before.
        grid.SetRowCount(0);
        grid.SetColCount(0);
        grid.SetRowCount(8);
        grid.SetColCount(3);
        grid.SetCurrentCell(5, 2);
        Type("abc");
        grid.calls.clear();
        ASSERT_TRUE(c.apply(grid));
        // Moving along with the rows is neither an end nor a cancel of the edit, so no hook may
        // fire.
        EXPECT_TRUE(grid.calls.empty());
        EXPECT_EQ(Current(), std::make_pair(c.row, c.col));
        ASSERT_TRUE(grid.IsActiveCurrentCell());
        CGXControl* ctl = grid.GetCurrentCellControl();
        EXPECT_EQ(EditorText(), "abc");
        // The modified flag must survive the shift; without it the Enter below would skip
        // validation and "abc" would not be stored.
        EXPECT_TRUE(ctl->GetModify());
        // The edit window lies over the cell's new place.
        RECT cell = grid.CalcRectFromRowColExEx(c.row, c.col), wnd{};
        ::GetWindowRect(ctl->GetWindowHandle(), &wnd);
        ::MapWindowPoints(nullptr, grid.GridWnd(), reinterpret_cast<POINT*>(&wnd), 2);
        // Containment is tested and not equality, because the editor is set a little inside the
        // cell.
        EXPECT_TRUE(wnd.top >= cell.top && wnd.bottom <= cell.bottom && wnd.left >= cell.left &&
                    wnd.right <= cell.right);
        Key(VK_RETURN);
        // The hooks must name the cell's new coordinates, not the (5,2) where the typing began.
        EXPECT_EQ(grid.calls,
                  (Calls{Call("OnValidateCell", c.row, c.col) + "=", Call("OnEndEditing", c.row, c.col) + "=abc"}));
        EXPECT_EQ(grid.GetValueRowCol(c.row, c.col), "abc");
    }
}

// Under code page 936 an input method hands each character of a name over as one
// Unicode WM_CHAR or WM_IME_CHAR; the cell keeps the name in the ANSI code page.
TEST_F(Editing, ChineseCharactersTypedThroughAnInputMethodArriveWhole) {
    ASSERT_EQ(::GetACP(), 936u);  // the tests run under zh_CN
    const std::wstring name = L"\u710A\u63A5\u5DE5";
    const std::string ansi = fw::ToNarrow(name);
    // Three characters of two bytes each in code page 936.
    ASSERT_EQ(ansi.size(), 6u);
    // Delivers whatever a character message has posted, so that it arrives before the next
    // character is sent.
    auto pump = [] {
        MSG m;
        while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
    };
    struct Case {
        const char* how;
        bool openFirst;  // F2 opens the editor before the first character
        UINT message;
        bool toGrid;  // sent to the grid window instead of the editor
    };
    const Case cases[] = {
        {"WM_CHAR to the editor", true, WM_CHAR, false},
        {"WM_IME_CHAR to the editor", true, WM_IME_CHAR, false},
        {"WM_CHAR to the grid, opening the editor", false, WM_CHAR, true},
    };
    // Each case types into a row of its own, so no text from an earlier case gets mixed in.
    ROWCOL row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        grid.SetCurrentCell(row, 1);
        if (c.openFirst) Key(VK_F2);
        grid.calls.clear();
        for (wchar_t ch : name) {
            // The target is chosen anew for each character. The last case keeps sending to the
            // grid even after its first character has opened the editor, so the grid has to pass
            // the rest on.
            HWND target = c.toGrid || !grid.IsActiveCurrentCell() ? grid.GridWnd()
                                                                  : grid.GetCurrentCellControl()->GetWindowHandle();
            ::SendMessageW(target, c.message, WPARAM(ch), 1);
            pump();
        }
        EXPECT_EQ(EditorText(), ansi);
        // One modify per character, not one per byte, which would make six.
        EXPECT_EQ(std::count(grid.calls.begin(), grid.calls.end(), Call("OnModifyCell", row, 1)), 3);
        Key(VK_RETURN);
        EXPECT_EQ(grid.GetValueRowCol(row, 1), ansi);
        ++row;
    }
}

TEST_F(GridFixture, DisplayingTheEditorTakesTheFocusOnlyWhenTheGridHasIt) {
    // A sibling of the grid under the same top window; it plays the part of another control the
    // user is working in.
    HWND other = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 420, 100, 20, m_top, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    ::SetFocus(other);
    // GX_DISPLAYEDITWND opens the editor along with the move, without a key or a click.
    ASSERT_TRUE(grid.SetCurrentCell(2, 2, GX_DISPLAYEDITWND | GX_SMART));
    EXPECT_TRUE(grid.IsActiveCurrentCell());
    EXPECT_TRUE(::IsWindowVisible(grid.GetControl(2, 2)->GetWindowHandle()));
    EXPECT_EQ(::GetFocus(), other);
    // The same cell again, and another cell: still no focus taken.
    grid.SetCurrentCell(2, 2, GX_DISPLAYEDITWND | GX_SMART);
    grid.SetCurrentCell(3, 2, GX_DISPLAYEDITWND | GX_SMART);
    EXPECT_EQ(::GetFocus(), other);
    EXPECT_TRUE(grid.IsActiveCurrentCell());

    ::SetFocus(grid.GridWnd());
    grid.SetCurrentCell(4, 2, GX_DISPLAYEDITWND | GX_SMART);
    // The same flags as before, but now the grid had the focus, so the opened editor takes it
    // over.
    EXPECT_EQ(::GetFocus(), grid.GetControl(4, 2)->GetWindowHandle());
    ::DestroyWindow(other);
}
