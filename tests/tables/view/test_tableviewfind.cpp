// Find and replace in the table, the find dialog, and the sequence and
// repeat fills with their bounds.
#include "platform/commandids.h"
#include "support/tableview_fixture.h"
#include "support/templateedit_fixture.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using tableviewtest::TableViewTest;
using Kind = CVorteplanSoftTableView::FindKind;

// Grid row 3 is table row 2 here, since focus(3, 1) makes GetCurrentTableRow() return 2. The
// fourth argument sets the direction: true searches down and false searches up. Find starts from
// the row after the focus, while Replace checks the focus row first. With focus on grid row 2, the
// focus row's "abc1" (table row 1) becomes "X1".
TEST_F(TableViewTest, FindStartsAfterTheFocusRowReplaceAtIt)
{
    fillColumn(4, "abc");
    focus(4, 1);
    EXPECT_FALSE(view->FindReplaceInTable("abc", false, false, true, Kind::Find, ""));
    EXPECT_EQ(grid().GetFocusCell(), CCellID(4, 1)) << "down from the last row ends at once";
    focus(2, 1);
    // Upper-case "ABC" still reaches grid row 3 with the first flag false, so that flag off means
    // case is ignored.
    EXPECT_TRUE(view->FindReplaceInTable("ABC", false, false, true, Kind::Find, ""));
    EXPECT_EQ(grid().GetFocusCell(), CCellID(3, 1));
    EXPECT_EQ(doc.GetCurrentTableRow(), 2);
    EXPECT_TRUE(view->FindReplaceInTable("abc", false, false, false, Kind::Find, ""));
    EXPECT_EQ(grid().GetFocusCell(), CCellID(2, 1));
    EXPECT_TRUE(view->FindReplaceInTable("abc", false, false, true, Kind::Replace, "X"));
    EXPECT_EQ(cell(1, 0), "X1") << "Replace tests the focus row first";
}

// From grid row 1 of three rows, the three "abc" searches reach rows 2 and 3 and then run off the
// end. Only the first miss before any hit produces the message. Adding FR_MATCHCASE changes the
// options, so the same miss from the last row reports again.
TEST_F(TableViewTest, NotFoundMessageOnlyUntilTheFirstHit)
{
    fillColumn(3, "abc");
    focus(1, 1);
    view->OnFindReplaceRequest(FR_FINDNEXT | FR_DOWN, "zzz", "");
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, "Cannot find the text you're searching for.");
    view->OnFindReplaceRequest(FR_FINDNEXT | FR_DOWN, "abc", "");
    view->OnFindReplaceRequest(FR_FINDNEXT | FR_DOWN, "abc", "");
    view->OnFindReplaceRequest(FR_FINDNEXT | FR_DOWN, "abc", "");
    EXPECT_EQ(m_ui.messages.size(), 1u) << "running off the end after a hit is silent";
    view->OnFindReplaceRequest(FR_FINDNEXT | FR_DOWN | FR_MATCHCASE, "abc", "");
    EXPECT_EQ(m_ui.messages.size(), 2u) << "a changed option starts afresh";
}

// 1000 rows of "a-a" check that ReplaceAll changes only the first "a" in each cell, to "b-a". They
// also check that one Undo restores both the first row and the last row.
TEST_F(TableViewTest, ReplaceAllIsOneUndoStepAndReplacesTheFirstOccurrence)
{
    for (int i = 0; i < 1000; ++i)
        table().SetCellText(i, 0, "a-a");
    view->UpdateGridRows();
    focus(1, 1);
    // Counts the current table's occupied snapshot slots from slot 0 up to the first empty one,
    // capped at kTableSnapshotSlots. This is the depth before ReplaceAll.
    const int before = [&] {
        int n = 0;
        while (n < kTableSnapshotSlots && doc.GetTableSnapshot(doc.GetCurrentTableIndex(), n))
            ++n;
        return n;
    }();
    EXPECT_TRUE(view->FindReplaceInTable("a", false, false, true, Kind::ReplaceAll, "b"));
    EXPECT_EQ(cell(0, 0), "b-a");
    EXPECT_EQ(cell(999, 0), "b-a");
    EXPECT_EQ(undoDepthUsed(), before + 1);
    view->Undo();
    EXPECT_EQ(cell(0, 0), "a-a");
    EXPECT_EQ(cell(999, 0), "a-a");
}

// The cells hold "abc0", "abc1" and so on. With whole word set, "ABC" matches no cell and the
// focus stays on grid row 1. Clearing whole word moves the focus to row 2.
TEST_F(TableViewTest, OneFindDialogAtATime)
{
    fillColumn(3, "abc");
    focus(1, 1);
    view->RunCommand(cmd::kFind);
    CFindReplaceDialog* dialog = view->FindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsReplaceKind());
    EXPECT_FALSE(dialog->FindNextButton()->isEnabled());
    // While a Find dialog is open, the Replace command reuses it rather than making a second one.
    // The dialog stays a Find dialog until it is closed and Replace opens a new one.
    view->RunCommand(cmd::kReplace);
    EXPECT_EQ(view->FindDialog(), dialog) << "Replace only shows the open dialog";
    dialog->FindEdit()->setText(QStringLiteral("ABC"));
    dialog->WholeWordBox()->setChecked(true);
    QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
    EXPECT_EQ(grid().GetFocusCell(), CCellID(1, 1)) << "whole word: no cell is just ABC";
    dialog->WholeWordBox()->setChecked(false);
    QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
    EXPECT_EQ(grid().GetFocusCell(), CCellID(2, 1));
    // The QPointer goes null only when the dialog object is actually destroyed, which separates
    // "deleted" from "just hidden".
    QPointer<CFindReplaceDialog> guard(dialog);
    dialog->reject();
    // Flushes pending deleteLater deletions, so a dialog removed that way is already destroyed
    // when the next two checks run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->FindDialog(), nullptr);
    EXPECT_FALSE(guard);
    view->RunCommand(cmd::kReplace);
    ASSERT_NE(view->FindDialog(), nullptr);
    EXPECT_TRUE(view->FindDialog()->IsReplaceKind());
}

// Fills with Insert push the old rows down, in a filtered table too (the
// full table takes the new rows where the filtered copy shows them), and
// repaint the label views at most once each for the moved rows, the cells
// and the new current row, however many rows they insert.
TEST_F(TableViewTest, SequenceWithInsertKeepsEveryOldRow)
{
    // fullA and fullB list every row of the full table after the fill. An empty fullB means column
    // B stays empty in every row.
    struct Case {
        const char* name;
        std::vector<std::string> columnA; // of the full table before the fill
        bool filterK;                     // a filter that shows rows with K in column A
        std::function<void()> run;
        std::vector<std::string> fullA, fullB; // the full table after it
        CCellID focusAfter;
    };
    // Returns a fill that writes the values 1..stop into column A or B at the given cell. Each
    // value is written copies times, and the rows are inserted instead of overwritten.
    auto sequence = [&](const char* at, int64_t stop, int64_t copies) {
        return [this, at, stop, copies] {
            tablefill::SequenceRequest r;
            r.cell = at;
            r.start = 1;
            r.stop = stop;
            r.copies = copies;
            r.insert = true;
            view->RunSequence(r);
        };
    };
    // Traces of the three cases follow. In the first, "A1" with stop 2 and copies 3 inserts six
    // rows (1,1,1,2,2,2) above old0, giving 10 rows, and the focus lands on grid row 7, just after
    // them. In the second, the filter shows K1, K3 and K4. B2 is the second shown row, so the two
    // new rows go after K1 and before the hidden X2 in the full table. In the third, Repeat writes
    // "T" into row 2 and inserts 3 more rows, and the focus lands on the last T (5, 2).
    const std::vector<Case> cases = {
        {"sequence, 3 copies",
         {"old0", "old1", "old2", "old3"},
         false,
         sequence("A1", 2, 3),
         {"1", "1", "1", "2", "2", "2", "old0", "old1", "old2", "old3"},
         {},
         CCellID(7, 1)},
        {"sequence into a filtered table",
         {"K1", "X2", "K3", "K4"},
         true,
         sequence("B2", 2, 1),
         {"K1", "", "", "X2", "K3", "K4"},
         {"", "1", "2", "", "", ""},
         CCellID(4, 2)},
        {"repeat, 4 copies",
         {"old0", "old1", "old2"},
         false,
         [this] {
             tablefill::RepeatRequest r;
             r.column = "b";
             r.row = 2;
             r.copies = 4;
             r.insert = true;
             r.text = "T";
             view->RunRepeat(r);
         },
         {"old0", "old1", "", "", "", "old2"},
         {"", "T", "T", "T", "T", ""},
         CCellID(5, 2)},
    };
    // The counting views record every invalidation. Each must see at most 3, however many rows the
    // fill adds.
    edittest::CountingView design(ViewKind::Design), preview(ViewKind::Preview);
    doc.AddView(&design);
    doc.AddView(&preview);
    const int slot = doc.GetCurrentTableIndex();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This call runs only while a filter left by the previous case is on. The filter case
        // below calls the same method after SetFilter and then asserts the filter is on.
        if (doc.IsTableFilterEnabled())
            doc.EnableTableFilter();
        table().RemoveAllRows();
        for (size_t i = 0; i < c.columnA.size(); ++i)
            table().SetCellText(int(i), 0, c.columnA[i]);
        if (c.filterK) {
            auto filter = std::make_unique<CDataTableFilter>();
            filter->GetItem(0)->m_include[0] = 1;
            filter->SetIncludeText("K", 0);
            doc.SetFilter(slot, std::move(filter), std::make_unique<CDataTableBase>());
            doc.EnableTableFilter();
            ASSERT_TRUE(doc.IsTableFilterEnabled());
        }
        view->UpdateGridRows();
        focus(1, 1);
        // The counters are reset after the setup, so only invalidations caused by the fill itself
        // are counted.
        design.invalidated = preview.invalidated = 0;
        c.run();
        ASSERT_EQ(table().GetRowCount(), int(c.fullA.size()));
        for (size_t i = 0; i < c.fullA.size(); ++i) {
            EXPECT_EQ(table().GetCellText(int(i), 0), c.fullA[i]) << i;
            EXPECT_EQ(table().GetCellText(int(i), 1), c.fullB.empty() ? "" : c.fullB[i]) << i;
        }
        EXPECT_EQ(grid().GetFocusCell(), c.focusAfter);
        EXPECT_LE(design.invalidated, 3);
        EXPECT_LE(preview.invalidated, 3);
        EXPECT_TRUE(doc.IsModified());
    }
    doc.RemoveView(&design);
    doc.RemoveView(&preview);
}

// A long Sequence or Repeat shows how far it is; Cancel at any step puts
// the table, its undo steps and the modified flag back as they were. When
// undo could not keep the table, the window offers no Cancel and the fill
// goes to its end. A short fill opens no window.
TEST_F(TableViewTest, LongFillsShowProgressAndCancelLeavesTheTableAsItWas)
{
    // kValues is 70,536, which is half of 131,072 plus 5,000. Twice kValues, 141,072, passes the
    // progress bound, while kValues alone does not.
    constexpr int64_t kProgressRows = int64_t(1) << 17; // lowered
    constexpr int64_t kValues = kProgressRows / 2 + 5000; // made and written: above the bound
    view->SetProgressRows(kProgressRows);
    auto sequence = [this](int64_t stop, bool insert) {
        return [this, stop, insert] {
            tablefill::SequenceRequest r;
            r.cell = "B2";
            r.start = 1;
            r.stop = stop;
            r.insert = insert;
            view->RunSequence(r);
        };
    };
    auto repeat = [this](int64_t copies, bool insert) {
        return [this, copies, insert] {
            tablefill::RepeatRequest r;
            r.column = "B";
            r.row = 2;
            r.copies = copies;
            r.insert = insert;
            r.text = "T";
            view->RunRepeat(r);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> run;
        int cancelAt;       // the step the user cancels at; -1: never
        bool undoKept;      // false: the undo budget cannot hold the table
        bool window;        // a progress window opens
        // A sequence from B2 writes table rows 1..stop below "old0", so its row count is kValues +
        // 1. A repeat of kProgressRows + 1000 copies from row 2 likewise ends at kProgressRows +
        // 1001 rows.
        int64_t rowsIfDone; // the table's rows when the fill went to its end
    };
    // In "sequence that undo cannot keep", cancelAt is 0, but the window offers no Cancel, so the
    // fill still ends at kValues + 1 rows. The short sequence of 1000 values stays below the bound
    // and opens no window.
    const std::vector<Case> cases = {
        {"sequence, cancelled while the values are made", sequence(kValues, false), 0, true, true, 0},
        {"sequence, cancelled while they are written", sequence(kValues, false), 3, true, true, 0},
        {"sequence with insert, cancelled", sequence(kValues, true), 2, true, true, 0},
        {"repeat with insert, cancelled", repeat(kProgressRows + 1000, true), 1, true, true, 0},
        {"repeat", repeat(kProgressRows + 1000, false), -1, true, true, kProgressRows + 1001},
        {"sequence that undo cannot keep", sequence(kValues, false), 0, false, true, kValues + 1},
        {"short sequence", sequence(1000, false), 0, true, false, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table().RemoveAllRows();
        // Six rows are written into column B as old0..old5, leaving column A empty. The cancelled
        // cases check both columns against this state.
        fillColumn(6, "old", 1);
        focus(2, 2);
        doc.SetModifiedFlag(false);
        // A budget of 16 is too small to hold the table, so the fill cannot keep an undo step and
        // must not offer Cancel.
        doc.SetTableUndoBudget(c.undoKept ? CVorteplanSoftLabelDoc::DefaultTableUndoBudget() : 16);
        // The older step gives the depth check a nonzero starting point. A cancelled fill must
        // neither add a step to it nor drop one from it.
        doc.SaveTableUndoState(); // an older step, kept or not
        const int depthBefore = undoDepthUsed();
        m_ui.progressTexts.clear();
        m_ui.progressCancellable.clear();
        m_ui.progressSteps.clear();
        m_ui.messages.clear();
        // The fake UI cancels when the progress window reaches this step. It is reset to -1 right
        // after the run so that later progress reports are not cancelled.
        m_ui.cancelAtStep = c.cancelAt;
        c.run();
        m_ui.cancelAtStep = -1;
        // A progressDepth of 0 means every opened progress window was closed again, including on
        // the cancel paths.
        EXPECT_EQ(m_ui.progressDepth, 0) << "the window closes";
        if (!c.window) {
            EXPECT_TRUE(m_ui.progressTexts.empty());
        } else {
            EXPECT_EQ(m_ui.progressTexts, std::vector<std::string>{"Filling the column..."});
            // The window offers Cancel exactly when undo could keep the table.
            EXPECT_EQ(m_ui.progressCancellable, std::vector<bool>{c.undoKept});
        }
        if (c.rowsIfDone == 0) {
            // Steps 0..cancelAt are reported, so the count is cancelAt + 1. Any report after the
            // cancel would make this larger.
            EXPECT_EQ(int(m_ui.progressSteps.size()), c.cancelAt + 1) << "no step after Cancel";
            EXPECT_EQ(doc.GetTableRowCount(), 6);
            for (int r = 0; r < 6; ++r) {
                EXPECT_EQ(cell(r, 1), "old" + std::to_string(r)) << r;
                EXPECT_EQ(cell(r, 0), "") << r;
            }
            EXPECT_EQ(undoDepthUsed(), depthBefore) << "no undo step";
            EXPECT_FALSE(doc.IsModified());
            continue;
        }
        EXPECT_EQ(doc.GetTableRowCount(), c.rowsIfDone);
        EXPECT_EQ(cell(0, 1), "old0");
        EXPECT_NE(cell(int(c.rowsIfDone) - 1, 1), "");
        EXPECT_TRUE(doc.IsModified());
        if (c.window) {
            // A completed fill with a window must report at least three steps, and their first
            // values must strictly increase.
            ASSERT_GE(m_ui.progressSteps.size(), 3u);
            for (size_t i = 1; i < m_ui.progressSteps.size(); ++i)
                EXPECT_GT(m_ui.progressSteps[i].first, m_ui.progressSteps[i - 1].first);
        }
    }
    doc.SetTableUndoBudget(CVorteplanSoftLabelDoc::DefaultTableUndoBudget());
}

// From 2147483640 with step 5, the sequence writes 2147483640 and then 2147483645. The next value,
// 2147483650, is past the stop of 2147483647 and also past the 32-bit int maximum, so the fill
// ends after two values and the table has 3 rows.
TEST_F(TableViewTest, SequenceNearTheTopOfTheRangeEndsAndHugeFillsAreRefused)
{
    focus(2, 2);
    tablefill::SequenceRequest r;
    r.cell = "b2";
    r.start = 2147483640;
    r.stop = 2147483647;
    r.step = 5;
    view->RunSequence(r);
    EXPECT_EQ(cell(1, 1), "2147483640");
    EXPECT_EQ(cell(2, 1), "2147483645");
    EXPECT_EQ(doc.GetTableRowCount(), 3);

    const int undoBefore = undoDepthUsed();
    // Two billion copies are refused before anything changes. The table keeps 3 rows, the
    // row-limit message is shown, and no undo step is added.
    r.copies = 2000000000;
    view->RunSequence(r);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, CVorteplanSoftLabelDoc::TableRowLimitMessage());
    EXPECT_EQ(doc.GetTableRowCount(), 3);
    EXPECT_EQ(undoDepthUsed(), undoBefore);

    r.copies = 1;
    // "2b" puts the row first and does not parse as a cell. The fill still leaves one undo step.
    r.cell = "2b";
    view->RunSequence(r);
    EXPECT_EQ(undoDepthUsed(), undoBefore + 1) << "a cell that does not parse still leaves its snapshot";
}

// Repeat at row 4 with 3 copies and Insert overwrites old3 with "T" and inserts 2 more rows, so 6
// rows become 8. The focus goes to the last T, grid row 6.
TEST_F(TableViewTest, RepeatInsertsCopiesMinusOneAndRowZeroEnds)
{
    fillColumn(6, "old");
    focus(4, 1);
    tablefill::RepeatRequest r;
    r.column = "a";
    r.row = 4;
    r.copies = 3;
    r.insert = true;
    r.text = "T";
    view->RunRepeat(r);
    const char* expected[] = {"old0", "old1", "old2", "T", "T", "T", "old4", "old5"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cell(i, 0), expected[i]) << i;
    EXPECT_EQ(grid().GetFocusCell(), CCellID(6, 1));

    // Row 0 ends the repeat with no change and no message. The single message counted below comes
    // from the two-billion-copy request, which also leaves the 8 rows as they were.
    r.row = 0;
    view->RunRepeat(r);
    EXPECT_EQ(doc.GetTableRowCount(), 8);
    r.row = 1;
    r.copies = 2000000000;
    view->RunRepeat(r);
    EXPECT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(doc.GetTableRowCount(), 8);
}

// At the row limit every insert goes in whole or changes nothing and says
// that a table holds at most 4,194,304 rows: Insert row, Sequence and
// Repeat with and without Insert, and pastes and drops that would grow the
// table or reach past Z. Each case runs at the bound and one over it.
TEST_F(TableViewTest, InsertsAtTheRowLimitGoInWholeOrChangeNothing)
{
    // The cases compare row counts with kMax, the table's row limit.
    constexpr int kMax = CDataTableBase::kMaxRows;
    struct Case {
        const char* name;
        int rowsBefore;           // table rows; A1..A3 hold old0..old2, the last row "end"
        std::function<void()> run;
        const char* messageStart; // nullptr: no message and the edit done
        std::vector<std::pair<int, std::string>> cellsA; // table row, column A text afterwards
        int rowsAfter;
    };
    // Returns a fill that writes the values 1, 2 and 3 from the given cell, with or without
    // Insert. "A4194302" is table row kMax - 3, so it writes rows kMax-3..kMax-1 and fits.
    // "A4194303" would need row kMax and is refused.
    auto sequence = [this](const char* at, bool insert) {
        return [this, at, insert] {
            tablefill::SequenceRequest r;
            r.cell = at;
            r.start = 1;
            r.stop = 3;
            r.insert = insert;
            view->RunSequence(r);
        };
    };
    // With Insert, a repeat of 3 copies at row 1 overwrites table row 0 and adds 2 rows. kMax - 2
    // rows grow to kMax, but kMax - 1 rows would grow to kMax + 1, which is refused.
    auto repeat = [this](int64_t row, int64_t copies, bool insert) {
        return [this, row, copies, insert] {
            tablefill::RepeatRequest r;
            r.column = "A";
            r.row = row;
            r.copies = copies;
            r.insert = insert;
            r.text = "T";
            view->RunRepeat(r);
        };
    };
    // The clipboard holds text only. Three CR LF lines pasted at grid row kMax - 2 fill table rows
    // kMax-3..kMax-1, which grows the kMax - 2 row table to exactly kMax.
    auto paste = [this](int row, int column, std::string text) {
        return [this, row, column, text] {
            focus(row, column);
            m_ui.clipboardText = text;
            m_ui.clipboardFormats = {ClipboardFormat::Text};
            view->RunCommand(cmd::kEditPaste);
        };
    };
    // A drop of a text on a cell, as the grid takes it with drag and drop
    // on; the longest text a drop takes lowered to 1000 bytes.
    auto drop = [this](int row, int column, std::string text) {
        return [this, row, column, text] {
            // Drag and drop is switched on and the drop limit lowered only for this drop. Both are
            // put back at the end, so later cases and pastes see the defaults.
            grid().SetDragAndDrop(true);
            grid().SetMaxDropTextBytes(1000);
            QApplication::processEvents();
            // EnsureVisible scrolls the target cell into view before cellCentre is taken. Without
            // it, a row near kMax would lie outside the viewport.
            grid().EnsureVisible(row, column);
            QApplication::processEvents();
            QMimeData data;
            data.setText(QString::fromLatin1(text));
            const QPoint at = cellCentre(row, column);
            // The drag-enter event is sent to the viewport before the drop, the same order a real
            // drag delivers them. Both events carry the same mime data and point.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
            QApplication::sendEvent(grid().viewport(), &enter);
            QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
            QApplication::sendEvent(grid().viewport(), &event);
            grid().SetDragAndDrop(false);
            grid().SetMaxDropTextBytes(kMaxClipboardTextBytes);
        };
    };
    // Inserting a row at grid row 1 pushes old0 down to table row 1 and leaves row 0 empty.
    auto insertRow = [this] {
        focus(1, 1);
        view->RunCommand(cmd::kInsertRow);
    };
    const std::string limit = CVorteplanSoftLabelDoc::TableRowLimitMessage();
    // This pointer stays valid because limit lives until the end of the test.
    const char* rows = limit.c_str();
    const std::string pastedRows = "p\r\np\r\np";
    // 200 lines of 5 bytes each once the line feeds are CR LF.
    std::string dropText;
    // 200 lines of "abc\n" are 800 bytes as written. With CR LF they are 1000 bytes, exactly the
    // lowered limit, while one more "d" makes 1001.
    for (int i = 0; i < 200; ++i)
        dropText += "abc\n";
    const std::string tooLong = TextTooLongMessage(1000);
    const std::vector<Case> cases = {
        {"insert row, one below the limit", kMax - 1, insertRow, nullptr, {{0, ""}, {1, "old0"}}, kMax},
        {"insert row at the limit", kMax, insertRow, rows, {{0, "old0"}, {kMax - 1, "end"}}, kMax},
        {"sequence with Insert, fits", kMax - 3, sequence("A1", true), nullptr, {{0, "1"}, {3, "old0"}}, kMax},
        {"sequence with Insert, one over", kMax - 2, sequence("A1", true), rows, {{0, "old0"}, {2, "old2"}}, kMax - 2},
        {"sequence up to the last row", kMax, sequence("A4194302", false), nullptr, {{kMax - 1, "3"}}, kMax},
        {"sequence past the last row", kMax, sequence("A4194303", false), rows, {{kMax - 2, ""}, {kMax - 1, "end"}},
         kMax},
        {"repeat with Insert, fits", kMax - 2, repeat(1, 3, true), nullptr, {{0, "T"}, {2, "T"}, {3, "old1"}}, kMax},
        {"repeat with Insert, one over", kMax - 1, repeat(1, 3, true), rows, {{0, "old0"}, {1, "old1"}}, kMax - 1},
        {"repeat without Insert past the last row", kMax, repeat(kMax - 1, 3, false), rows,
         {{kMax - 2, ""}, {kMax - 1, "end"}}, kMax},
        {"paste growing the table to the limit", kMax - 2, paste(kMax - 2, 1, pastedRows), nullptr,
         {{kMax - 3, "p"}, {kMax - 1, "p"}}, kMax},
        {"paste growing it one over", kMax - 2, paste(kMax - 1, 1, pastedRows), rows,
         {{kMax - 2, ""}, {kMax - 3, "end"}}, kMax - 2},
        {"drop of 1000 bytes", 3, drop(1, 1, dropText), nullptr, {{0, "abc"}, {199, "abc"}}, 200},
        {"drop of 1001 bytes", 3, drop(1, 1, dropText + "d"), tooLong.c_str(), {{0, "old0"}, {2, "end"}}, 3},
        {"drop growing the table to the limit", kMax - 2, drop(kMax - 2, 1, "p\np\np"), nullptr,
         {{kMax - 3, "p"}, {kMax - 1, "p"}}, kMax},
        {"drop growing it one over", kMax - 2, drop(kMax - 1, 1, "p\np\np"), rows,
         {{kMax - 2, ""}, {kMax - 3, "end"}}, kMax - 2},
        {"drop of two columns into Y", 3, drop(1, 25, "y\tz"), nullptr, {{0, "old0"}}, 3},
        {"drop of three columns into Y", 3, drop(1, 25, "y\tz\tbeyond"), "The text has 3 columns", {{0, "old0"}},
         3},
        {"paste of two columns into Y", 3, paste(1, 25, "y\tz"), nullptr, {{0, "old0"}}, 3},
        {"paste of three columns into Y", 3, paste(1, 25, "y\tz\tbeyond"), "The text has 3 columns",
         {{0, "old0"}}, 3},
    };
    const int slot = doc.GetCurrentTableIndex();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no snapshots left by the one before, and none remain after the
        // last case.
        doc.DropTableSnapshots(slot);
        table().RemoveAllRows();
        for (int i = 0; i < 3; ++i)
            table().SetCellText(i, 0, "old" + std::to_string(i));
        // This write gives the emptied table its rowsBefore rows. With rowsBefore of 3 it replaces
        // old2 with "end".
        table().SetCellText(c.rowsBefore - 1, 0, "end");
        view->UpdateGridRows();
        focus(1, 1);
        m_ui.messages.clear();
        c.run();
        QApplication::processEvents();
        if (c.messageStart) {
            ASSERT_EQ(m_ui.messages.size(), 1u);
            // rfind with position 0 matches only at the start, so this checks that the message
            // begins with messageStart.
            EXPECT_EQ(m_ui.messages[0].text.rfind(c.messageStart, 0), 0u) << m_ui.messages[0].text;
        } else {
            // The streamed text is evaluated only when the expectation fails, and that happens
            // only when messages holds at least one entry.
            EXPECT_TRUE(m_ui.messages.empty()) << m_ui.messages[0].text;
        }
        EXPECT_EQ(table().GetRowCount(), c.rowsAfter);
        for (const auto& [row, text] : c.cellsA)
            EXPECT_EQ(table().GetCellText(row, 0), text) << row;
        const std::string name = c.name;
        // Table column 25 is Z, so both two-column cases must have put "z" into table row 0 of
        // that column.
        if (name == "paste of two columns into Y" || name == "drop of two columns into Y") {
            EXPECT_EQ(table().GetCellText(0, 25), "z");
        }
    }
    doc.DropTableSnapshots(slot);
}
