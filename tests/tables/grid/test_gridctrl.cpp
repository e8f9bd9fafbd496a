// The grid control driven by keyboard and mouse events on the offscreen
// screen: selection, focus moves, notifications, sizing, clipboard text,
// virtual mode and the wheel.
#include "support/gridtest.h"

#include "platform/recordingui.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using gridtest::RecordingOwner;
using Calls = std::vector<std::string>;

// owner logs each notification the grid sends as a string in owner.calls and supplies cell texts
// for virtual mode through owner.texts.
class GridCtrlTest : public ::testing::Test {
protected:
    CRecordingUi ui;
    UiScope scope{ui};
    RecordingOwner owner;
};

void wheel(CGridCtrl& grid, int delta)
{
    // The wheel event is aimed at the centre of cell (1,1), with a vertical angle delta in Qt's
    // units, where 120 is one common notch; sendEvent delivers it before returning.
    const QPoint p = gridtest::cellCentre(grid, 1, 1);
    QWheelEvent e(p, grid.viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &e);
}

TEST_F(GridCtrlTest, SelectAllToggleAndCornerClick)
{
    auto grid = gridtest::makeGrid(&owner);
    // An empty selection reads with its maximum row and column at -1; select all covers the
    // non-fixed block, rows 1 to 5 and columns 1 to 3, and a second toggle clears it.
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(6, 4, -1, -1));
    grid->ToggleSelectAll();
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 5, 3));
    grid->ToggleSelectAll();
    EXPECT_EQ(grid->GetSelectedCellRange().maxRow, -1);

    // The click on corner cell (0,0) behaves like the toggle.
    gridtest::click(*grid, 0, 0); // nothing selected: selects all
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 5, 3));
    gridtest::click(*grid, 0, 0); // a selection: only cleared
    EXPECT_EQ(grid->GetSelectedCellRange().maxRow, -1);
}

TEST_F(GridCtrlTest, ClickNotificationsInOrderAndReleasePosted)
{
    auto grid = gridtest::makeGrid(&owner);
    int released = 0;
    // The release is logged into owner.calls, so the order check below also covers it.
    QObject::connect(grid.get(), &CGridCtrl::cellReleased, [&] {
        ++released;
        owner.calls.push_back("released");
    });
    gridtest::click(*grid, 2, 2);
    // cellReleased is posted, so it arrives only once the event loop runs.
    EXPECT_EQ(released, 0) << "posted, not sent";
    QApplication::processEvents();
    EXPECT_EQ(owner.calls, (Calls{"columnclick -1,2", "changing 2,2", "changed 2,2", "click 2,2", "released"}));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2));
    EXPECT_TRUE(grid->IsCellSelected(2, 2));
}

TEST_F(GridCtrlTest, CtrlClickAddsAndRemoves)
{
    auto grid = gridtest::makeGrid(&owner);
    gridtest::click(*grid, 1, 1);
    // Ctrl-click toggles a single cell and leaves the rest of the selection in place.
    gridtest::click(*grid, 3, 2, Qt::ControlModifier);
    EXPECT_TRUE(grid->IsCellSelected(1, 1));
    EXPECT_TRUE(grid->IsCellSelected(3, 2));
    gridtest::click(*grid, 1, 1, Qt::ControlModifier);
    EXPECT_FALSE(grid->IsCellSelected(1, 1));
    EXPECT_TRUE(grid->IsCellSelected(3, 2));
}

TEST_F(GridCtrlTest, DeleteKeyBracketsTheCutWithUndoCalls)
{
    auto grid = gridtest::makeGrid(&owner);
    grid->SetItemText(1, 1, "a");
    grid->SetItemText(1, 2, "b");
    // With no focus cell, Delete clears nothing; a command is posted to the owner and arrives only
    // after processEvents.
    QTest::keyClick(grid.get(), Qt::Key_Delete); // no focus cell: a posted command
    EXPECT_TRUE(owner.calls.empty());
    QApplication::processEvents();
    EXPECT_EQ(owner.calls, (Calls{"command 839"}));

    gridtest::click(*grid, 1, 1);
    // Shift-click extends the selection from (1,1) to (1,2).
    gridtest::click(*grid, 1, 2, Qt::ShiftModifier);
    owner.calls.clear();
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    // The owner gets one snapshot, then undo recording is turned off around a begin and end pair
    // for each cleared cell, and then on again; each end carries the cell's new text, which is
    // empty here.
    EXPECT_EQ(owner.calls, (Calls{"snapshot", "undo off", "begin 1,1", "end 1,1 ", "begin 1,2", "end 1,2 ",
                                  "undo on"}));
    EXPECT_EQ(grid->GetItemText(1, 1), "");
    // The focus stays on the cell of the shift-click.
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 2));
}

TEST_F(GridCtrlTest, KeysPassOverHiddenRowsAndColumnsAndTabWraps)
{
    auto grid = gridtest::makeGrid(&owner, 6, 5);
    // Height 0 and width 0 hide row 2 and column 2; the arrow keys step over them.
    grid->SetRowHeight(2, 0);
    grid->SetColumnWidth(2, 0);
    gridtest::click(*grid, 1, 1);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1));
    QTest::keyClick(grid.get(), Qt::Key_Right);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 3));
    QTest::keyClick(grid.get(), Qt::Key_Left);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1));
    // Column 0 is fixed, so Left at column 1 does not move.
    QTest::keyClick(grid.get(), Qt::Key_Left); // not into the fixed column
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1));
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1));

    // Column 4 is the last column, so Tab wraps to the next visible row, which is 3 because row 2
    // is hidden.
    grid->SetFocusCell(1, 4);
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1)) << "next visible row, first column";
    // The selection follows the focus cell: after Shift+Tab only (1,4) is selected.
    QTest::keyClick(grid.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 4));
    EXPECT_TRUE(grid->IsCellSelected(1, 4));
    EXPECT_FALSE(grid->IsCellSelected(3, 1));
}

TEST_F(GridCtrlTest, AGridReachedByTheKeyboardTakesItsLastFocusCellElseTheFirst)
{
    struct Row {
        const char* what;
        bool onEntry;
        Qt::FocusReason reason;
        // With both first lines hidden, the first visible cell is (2,2).
        bool hiddenFirst; // first row and column hidden
        CCellID last;     // the focus cell before it was cleared; invalid: none ever
        CCellID expected;
    };
    // clang-format off
    const Row rows[] = {
        {"Tab, never had one",        true,  Qt::TabFocusReason,     false, CCellID(),     CCellID(1, 1)},
        {"Shift+Tab, had one",        true,  Qt::BacktabFocusReason, false, CCellID(4, 3), CCellID(4, 3)},
        {"pane key, first hidden",    true,  Qt::OtherFocusReason,   true,  CCellID(),     CCellID(2, 2)},
        {"last one hidden since",     true,  Qt::TabFocusReason,     true,  CCellID(1, 3), CCellID(2, 2)},
        {"its window activated",      true,  Qt::ActiveWindowFocusReason, false, CCellID(2, 2), CCellID()},
        {"a click picks its own",     true,  Qt::MouseFocusReason,   false, CCellID(),     CCellID()},
        {"not asked for",             false, Qt::TabFocusReason,     false, CCellID(4, 3), CCellID()},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto grid = gridtest::makeGrid(&owner, 6, 5);
        grid->SetFocusCellOnEntry(row.onEntry);
        // The focus cell is set before anything is hidden, so in the "hidden since" case cell
        // (1,3) was the focus and is then hidden.
        if (row.last.row >= 0)
            grid->SetFocusCell(row.last.row, row.last.col);
        if (row.hiddenFirst) {
            grid->SetRowHeight(1, 0);
            grid->SetColumnWidth(1, 0);
        }
        // The reset clears the focus cell, and the assertion checks this; the grid still has to
        // remember the last one for the Shift+Tab case.
        grid->ResetSelectedRange();
        ASSERT_EQ(grid->GetFocusCell(), CCellID());
        grid->clearFocus();
        owner.calls.clear();
        // Only the Tab, Backtab and Other reasons move the focus cell; activating the window or
        // clicking leaves it unset.
        grid->setFocus(row.reason);
        // The check waits up to three seconds, because the expectations hold only once the grid
        // has the focus.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 3000));
        EXPECT_EQ(grid->GetFocusCell(), row.expected);
        if (row.expected.row >= 0) {
            // Moved to as a key moves: selected, the owner told.
            EXPECT_TRUE(grid->IsCellSelected(row.expected.row, row.expected.col));
            // owner.calls was cleared just before the focus moved, so any call here came from
            // entering the grid.
            EXPECT_FALSE(owner.calls.empty());
            // Typing edits it.
            QTest::keyClicks(grid.get(), "x");
            // Typing on the new focus cell opens an in-place line edit as a child of the grid.
            EXPECT_NE(grid->findChild<QLineEdit*>(), nullptr);
        }
    }
}

TEST_F(GridCtrlTest, DividerDraggedPastTheLeftEdgeHidesTheColumn)
{
    auto grid = gridtest::makeGrid(&owner);
    RECT header;
    ASSERT_TRUE(grid->GetCellRect(0, 2, header));
    // One pixel right of column 2's header edge lies on the divider to column 3; the move before
    // the press lets the grid see the cursor over the divider, so the press starts sizing.
    const QPoint divider(header.right + 1, 10); // between columns 2 and 3
    QTest::mouseMove(grid->viewport(), divider);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, divider);
    EXPECT_EQ(grid->MouseMode(), CGridCtrl::MOUSE_SIZING_COL);
    // A move with the left button held, to 30 pixels left of column 2's left edge, drags the
    // divider past that edge.
    QMouseEvent move(QEvent::MouseMove, QPointF(header.left - 30, 10), grid->viewport()->mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(header.left - 30, 10));
    EXPECT_EQ(grid->GetColumnWidth(2), 0);
    // The neighbouring column keeps its width; only the dragged column shrinks to 0.
    EXPECT_EQ(grid->GetColumnWidth(1), 60);
    EXPECT_EQ(grid->MouseMode(), CGridCtrl::MOUSE_NOTHING);
}

TEST_F(GridCtrlTest, CopyAndPasteText)
{
    auto grid = gridtest::makeGrid(&owner);
    grid->SetItemText(1, 1, "a");
    grid->SetItemText(1, 2, "b");
    grid->SetItemText(2, 1, "c");
    grid->SetItemText(2, 2, "d");
    grid->SetFocusCell(1, 1);
    grid->SetSelectedRange(CCellRange(1, 1, 2, 2));
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(ui.clipboardWrites.size(), 1u);
    // Columns are joined by tabs and rows by CRLF, with no line break after the last row.
    EXPECT_EQ(ui.clipboardWrites[0].bytes, "a\tb\r\nc\td");

    // Spaces round a pasted value are trimmed, so " y " becomes "y"; the selection becomes the
    // rectangle the text covers, (2,2) to (3,3), although (3,3) received nothing.
    ASSERT_TRUE(grid->PasteTextToGrid(CCellID(2, 2), "x\t y \r\nz"));
    EXPECT_EQ(grid->GetItemText(2, 2), "x");
    EXPECT_EQ(grid->GetItemText(2, 3), "y");
    EXPECT_EQ(grid->GetItemText(3, 2), "z");
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 2, 3, 3));
    // RedrawCell is asked after the paste and must report that it drew.
    EXPECT_TRUE(grid->RedrawCell(2, 2)) << "the grid draws its cells again after a paste";
}

TEST_F(GridCtrlTest, PasteAtTheLastRowGrowsTheRowCount)
{
    auto grid = gridtest::makeGrid(&owner, 20, 3);
    // The three lines land in rows 19 to 21, the trailing \n adds no fourth line, and the count
    // becomes 21 + 10 = 31.
    ASSERT_TRUE(grid->PasteTextToGrid(CCellID(19, 1), "1\n2\n3\n"));
    EXPECT_EQ(grid->GetRowCount(), 31) << "ten beyond the last row reached";
    EXPECT_EQ(grid->GetItemText(21, 1), "3");
    // A read-only target cell makes the whole paste fail.
    grid->SetItemState(5, 1, GVIS_READONLY);
    EXPECT_FALSE(grid->PasteTextToGrid(CCellID(5, 1), "no"));
}

TEST_F(GridCtrlTest, VirtualCellsAreSingleLineWhateverTheOwnerSays)
{
    auto grid = gridtest::makeGrid(&owner, 1, 1, false);
    grid->SetVirtualMode(true);
    grid->SetRowCount(5);
    grid->SetColumnCount(3);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    // The owner asks for centred, word-broken text, yet the cell keeps the fixed single-line left
    // format; in virtual mode the text lives with the owner, so SetItemText fails.
    owner.askedFormat = DT_CENTER | DT_WORDBREAK;
    owner.texts[{2, 1}] = "two";
    const CGridCellBase* cell = grid->GetCell(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetText(), "two");
    EXPECT_EQ(cell->GetFormat(), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    EXPECT_FALSE(grid->SetItemText(2, 1, "x"));

    // Another grid's requests do not overwrite this grid's cell.
    RecordingOwner other;
    other.texts[{2, 1}] = "other";
    auto second = gridtest::makeGrid(&other, 1, 1, false);
    second->SetVirtualMode(true);
    second->SetRowCount(5);
    second->SetColumnCount(3);
    // The pointer is taken before the second grid asks for its (2,1) and read only after that
    // request.
    const CGridCellBase* mine = grid->GetCell(2, 1);
    second->GetCell(2, 1);
    EXPECT_EQ(mine->GetText(), "two");
}

TEST_F(GridCtrlTest, VirtualGridSelectsRowsPastSixteenBitsAndCopiesThemAll)
{
    auto grid = gridtest::makeGrid(&owner, 1, 1);
    grid->SetVirtualMode(true);
    grid->SetEditable(true);
    grid->SetFixedRowSelection(true);
    grid->SetFixedColumnSelection(true);
    grid->SetRowCount(100001);
    grid->SetColumnCount(3);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    grid->EnsureVisible(70000, 1);
    // A click on fixed column 0 selects the non-fixed cells of the whole row, 1 and 2.
    gridtest::click(*grid, 70000, 0);
    EXPECT_TRUE(grid->IsCellSelected(70000, 1));
    EXPECT_TRUE(grid->IsCellSelected(70000, 2));
    // 70000 - 65536 = 4464, so this check fails if the row number is cut to 16 bits.
    EXPECT_FALSE(grid->IsCellSelected(70000 - 65536, 1));
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(70000, 1, 70000, 2));

    owner.texts[{5, 1}] = "five";
    gridtest::click(*grid, 70000, 1); // the keys need a focus cell
    // Ctrl+A and Ctrl+C need a focus cell, which the click above provides.
    QTest::keyClick(grid.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(ui.clipboardWrites.size(), 1u);
    const std::string& text = ui.clipboardWrites[0].bytes;
    // 100000 data rows, the 100001 rows less the fixed one, are joined by 99999 line breaks; row 5
    // is "five" followed by a tab and its empty second column.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 99999);
    EXPECT_NE(text.find("\r\nfive\t\r\n"), std::string::npos);
}

// A copy or cut of a large selection shows how far it is; Cancel at any
// step leaves the clipboard as it was and cuts nothing. A small one opens
// no window.
TEST_F(GridCtrlTest, LargeCopiesShowProgressAndCancelLeavesTheClipboard)
{
    constexpr int64_t kProgressCells = 1 << 18; // lowered
    // (2^18/2 + 10000) rows × 2 columns = 282144 cells, which is over the 262144 threshold; the
    // 1000-row case has 2000 cells, which is under it.
    constexpr int kRows = int(kProgressCells / 2) + 10000; // two columns
    struct Case {
        const char* name;
        int rows;
        Qt::Key key;
        // cancelAt is the progress step at which the recording UI reports Cancel.
        int cancelAt; // -1: never
    };
    for (const Case& c : {Case{"copy cancelled at once", kRows, Qt::Key_C, 0},
                          Case{"copy cancelled later", kRows, Qt::Key_C, 2},
                          Case{"cut cancelled", kRows, Qt::Key_X, 1},
                          Case{"copy", kRows, Qt::Key_C, -1},
                          Case{"small copy", 1000, Qt::Key_C, 0}}) {
        SCOPED_TRACE(c.name);
        RecordingOwner cells;
        auto grid = gridtest::makeGrid(&cells, 1, 1);
        grid->SetCopyProgressCells(kProgressCells);
        grid->SetVirtualMode(true);
        grid->SetEditable(true);
        // The extra row is the fixed header row.
        grid->SetRowCount(c.rows + 1);
        grid->SetColumnCount(3);
        grid->SetFixedRowCount(1);
        grid->SetFixedColumnCount(1);
        cells.texts[{5, 1}] = "five";
        gridtest::click(*grid, 1, 1);
        // Select all runs before the recorded UI is cleared, so only the copy's or cut's own
        // writes and steps are counted.
        QTest::keyClick(grid.get(), Qt::Key_A, Qt::ControlModifier);
        ui.clipboardWrites.clear();
        ui.progressTexts.clear();
        ui.progressSteps.clear();
        ui.cancelAtStep = c.cancelAt;
        QTest::keyClick(grid.get(), c.key, Qt::ControlModifier);
        // The progress window is closed again in every case, including after Cancel.
        EXPECT_EQ(ui.progressDepth, 0) << "the window closes";
        if (c.rows < kRows) {
            EXPECT_TRUE(ui.progressTexts.empty());
            EXPECT_EQ(ui.clipboardWrites.size(), 1u);
            continue;
        }
        EXPECT_EQ(ui.progressTexts, std::vector<std::string>{"Copying the cells..."});
        if (c.cancelAt >= 0) {
            // Steps are recorded up to and including the one that cancelled, so there are cancelAt
            // + 1 of them.
            EXPECT_EQ(int(ui.progressSteps.size()), c.cancelAt + 1) << "no step after Cancel";
            EXPECT_TRUE(ui.clipboardWrites.empty());
            // After a cancelled cut the owner still holds the text of cell (5,1).
            EXPECT_EQ(cells.texts[std::make_pair(5, 1)], "five") << "nothing cut";
            continue;
        }
        ASSERT_GE(ui.progressSteps.size(), 3u);
        for (size_t i = 1; i < ui.progressSteps.size(); ++i)
            EXPECT_GT(ui.progressSteps[i].first, ui.progressSteps[i - 1].first);
        ASSERT_EQ(ui.clipboardWrites.size(), 1u);
        const std::string& text = ui.clipboardWrites[0].bytes;
        // kRows rows joined by CRLF give kRows - 1 line breaks.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kRows - 1);
        EXPECT_NE(text.find("\r\nfive\t\r\n"), std::string::npos);
    }
}

TEST_F(GridCtrlTest, WheelKeepsPartsOfANotchAndScrollsPages)
{
    auto grid = gridtest::makeGrid(&owner, 100, 3);
    grid->SetWheelScrollLines(3);
    QScrollBar* bar = grid->verticalScrollBar();
    // Eight deltas of -15 add up to one notch of -120, so parts of a notch are kept until they are
    // complete; 3 lines × 20 pixels = 60.
    for (int i = 0; i < 8; ++i)
        wheel(*grid, -15);
    EXPECT_EQ(bar->value(), 60) << "three rows of 20";
    wheel(*grid, 120);
    EXPECT_EQ(bar->value(), 0);

    // With -1 lines, a notch scrolls one page: the viewport height less one row of 20 pixels.
    grid->SetWheelScrollLines(-1);
    wheel(*grid, -120);
    EXPECT_EQ(bar->value(), grid->viewport()->height() - 20);
}

TEST_F(GridCtrlTest, PaletteChangeRecoloursDefaultCells)
{
    auto grid = gridtest::makeGrid(&owner);
    EXPECT_EQ(grid->GetDefaultCell(false, false)->GetBackClr(), RGB(255, 255, 255));
    // A colour set on the fixed default cell is kept when the palette changes, while the other
    // defaults take the new system colours.
    grid->GetDefaultCell(true, false)->SetTextClr(RGB(1, 2, 3)); // a colour of its own
    ui.colours[SystemColour::Window] = RGB(30, 30, 30);
    ui.colours[SystemColour::WindowText] = RGB(220, 220, 220);
    QEvent change(QEvent::PaletteChange);
    QApplication::sendEvent(grid.get(), &change);
    EXPECT_EQ(grid->GetDefaultCell(false, false)->GetBackClr(), RGB(30, 30, 30));
    EXPECT_EQ(grid->GetDefaultCell(false, false)->GetTextClr(), RGB(220, 220, 220));
    EXPECT_EQ(grid->GetDefaultCell(true, false)->GetTextClr(), RGB(1, 2, 3));
    // The rendered image shows the new background: 30 is 0x1E, so cell (2,2) masked to RGB gives
    // 0x1E1E1E.
    const QImage image = gridtest::render(*grid);
    const QPoint p = gridtest::cellCentre(*grid, 2, 2);
    EXPECT_EQ(image.pixel(p) & 0xFFFFFF, 0x1E1E1Eu);
}

} // namespace

TEST_F(GridCtrlTest, ANewFontResizesTheRowsOfTheOldFontsHeightOnly)
{
    // The grid is built here rather than through makeGrid, with its font set before any rows
    // exist.
    auto grid = std::make_unique<CGridCtrl>(&owner);
    LOGFONTA small{};
    small.lfHeight = -12;
    grid->SetGridFont(small);
    grid->SetRowCount(40);
    grid->SetColumnCount(3);
    // Row 30 gives the row height of the small font.
    const int smallRow = grid->GetRowHeight(30);
    ASSERT_GT(smallRow, 0);
    // Row 5 has a height that does not match the font, so the font change leaves it alone.
    grid->SetRowHeight(5, 77); // sized by the user
    LOGFONTA large = small;
    large.lfHeight = -30;
    grid->SetGridFont(large);
    EXPECT_GT(grid->GetRowHeight(1), smallRow);
    EXPECT_EQ(grid->GetRowHeight(1), grid->GetRowHeight(39));
    EXPECT_EQ(grid->GetRowHeight(5), 77);
    // Rows added after the change take the new font's height.
    grid->SetRowCount(60); // later rows alike
    EXPECT_EQ(grid->GetRowHeight(59), grid->GetRowHeight(1));
}
