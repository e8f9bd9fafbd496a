// The table view over a document: typed and pasted cells with their undo
// steps, rows and columns, the selection, grid rows, image columns through
// a filter, and the page's close and destruction.
#include "support/tableview_fixture.h"
#include "support/templateedit_fixture.h"

#include "document/label/labelfile.h"
#include "platform/commandids.h"
#include "platform/queuedcall.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using tableviewtest::TableViewTest;

namespace {

// qobject_cast gives null when no editor is open or when it is not a line edit.
QLineEdit* editorOf(CGridCtrl& grid)
{
    return qobject_cast<QLineEdit*>(grid.InPlaceEditor());
}

} // namespace

TEST_F(TableViewTest, TypedCellIsOneUndoStepAndUndoGoesSixteenDeep)
{
    // Grid row and column 0 are headers, so grid cell (1, 1) is table cell (0, 0).
    focus(1, 1);
    // The typed character opens the in-place editor with that character, so "x" then "yz" make
    // "xyz".
    QTest::keyClicks(grid().viewport(), "x");
    QApplication::processEvents();
    ASSERT_NE(editorOf(grid()), nullptr);
    QTest::keyClicks(editorOf(grid()), "yz");
    QTest::keyClick(editorOf(grid()), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cell(0, 0), "xyz");
    EXPECT_EQ(undoDepthUsed(), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(view->CommandState(cmd::kEditUndo).enabled);
    view->EndInPlaceEdit();
    view->RunCommand(cmd::kEditUndo);
    EXPECT_EQ(cell(0, 0), "");

    // Twenty edits fill every snapshot slot. Undoing 16 of the edits v4 to v19 leaves v3, the
    // value before the oldest kept step, and Undo is then disabled.
    for (int i = 0; i < 20; ++i)
        view->EndLabelEdit(1, 1, "v" + std::to_string(i));
    EXPECT_EQ(undoDepthUsed(), kTableSnapshotSlots);
    for (int i = 0; i < kTableSnapshotSlots; ++i)
        view->Undo();
    EXPECT_EQ(cell(0, 0), "v3");
    EXPECT_FALSE(view->CommandState(cmd::kEditUndo).enabled);
}

// The undo of a sort of a large table, which cannot be cancelled, says
// what it does while it runs; that of a small one opens no window.
TEST_F(TableViewTest, UndoOfALargeSortSaysWhatItDoes)
{
    // The progress threshold is lowered so that a table of 2^18 rows needs one, while a table of
    // 1000 rows stays below it.
    constexpr int kProgressRows = 1 << 18; // lowered
    view->SetProgressRows(kProgressRows);
    for (const int rows : {kProgressRows, 1000}) {
        SCOPED_TRACE(rows);
        table().RemoveAllRows();
        table().SetCellText(0, 0, "b");
        table().SetCellText(rows - 1, 0, "a");
        view->UpdateGridRows();
        focus(1, 1);
        view->SortCommand(true);
        ASSERT_EQ(cell(0, 0), "b");
        ASSERT_EQ(cell(1, 0), "a");
        // Only the progress shown during the undo is checked, so what the sort showed is cleared.
        m_ui.progressTexts.clear();
        m_ui.progressCancellable.clear();
        view->Undo();
        EXPECT_EQ(cell(0, 0), "b");
        EXPECT_EQ(cell(rows - 1, 0), "a");
        // A depth of 0 means every progress window opened was closed again.
        EXPECT_EQ(m_ui.progressDepth, 0) << "the window closes";
        if (rows < kProgressRows) {
            EXPECT_TRUE(m_ui.progressTexts.empty());
            continue;
        }
        EXPECT_EQ(m_ui.progressTexts, std::vector<std::string>{"Undoing the last change of the table..."});
        // The undo offers no Cancel, so its one progress window is not cancellable.
        EXPECT_EQ(m_ui.progressCancellable, std::vector<bool>{false});
    }
}

TEST_F(TableViewTest, EndEditCutsToACellOnACharacterBoundary)
{
    view->EndLabelEdit(1, 1, std::string(300, 'a'));
    EXPECT_EQ(cell(0, 0).size(), 255u);
}

TEST_F(TableViewTest, PasteIsOneUndoStepAndWritesImageColumns)
{
    // Table column C becomes an image column; it is grid column 3.
    doc.ToggleImageColumn(2); // C
    m_ui.clipboardText = std::string("a\tb\r\nc\td\r\ne\tf");
    m_ui.clipboardFormats = {ClipboardFormat::Text};
    focus(2, 2); // B2
    const int before = undoDepthUsed();
    view->RunCommand(cmd::kEditPaste);
    QApplication::processEvents();
    EXPECT_EQ(cell(1, 1), "a");
    // Pasted text goes into the image column as plain names, and no link-image request is posted.
    EXPECT_EQ(cell(1, 2), "b") << "names pasted into the image column";
    EXPECT_EQ(cell(3, 2), "f");
    EXPECT_EQ(undoDepthUsed(), before + 1);
    EXPECT_EQ(view->PostedLinkImageCount(), 0);
    view->Undo();
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(cell(3, 2), "");
}

// Paste, Cut of a range and the grid's Delete key store many cells: each
// is one undo step and repaints the label views once, however many cells
// it stores (a repaint per cell froze the window for a large paste).
TEST_F(TableViewTest, BulkGridEditsAreOneUndoStepAndOneRepaint)
{
    struct Case {
        const char* name;
        // Each Case gives the filter state, the edit, the nine expected cells of columns A to C in
        // rows 0 to 2 read row by row, and the design view's repaint count.
        bool filtered;             // column B hidden by an enabled filter
        std::function<void()> run; // the edit, from the focus on grid cell (1, 1)
        std::vector<std::string> rows0to2; // the full table's columns A..C of rows 0..2 after it
        int repaints;              // of the design view
        // The design view's first repaint finds no memory: the step stops
        // there, the table is as before it and the user is told.
        bool outOfMemory = false;
    };
    const std::string pasted = "a\tb\r\nc\td\r\ne\tf";
    auto paste = [&] {
        m_ui.clipboardText = pasted;
        m_ui.clipboardFormats = {ClipboardFormat::Text};
        view->RunCommand(cmd::kEditPaste);
    };
    auto selectA1toB2 = [&] { grid().SetSelectedRange(CCellRange(1, 1, 2, 2)); };
    // With B hidden, the two pasted columns land in A and C of the source table, as "paste into a
    // filtered table" expects. Deleting grid rows 1 and 2 removes table rows 0 and 1, so row 2
    // moves up.
    const std::vector<Case> cases = {
        {"paste", false, paste, {"a", "b", "C0", "c", "d", "C1", "e", "f", "C2"}, 1},
        {"paste into a filtered table", true, paste, {"a", "B0", "b", "c", "B1", "d", "e", "B2", "f"}, 1},
        {"cut of a range", false,
         [&] {
             selectA1toB2();
             view->RunCommand(cmd::kEditCut);
         },
         {"", "", "C0", "", "", "C1", "A2", "B2", "C2"}, 1},
        {"Delete key over a range", false,
         [&] {
             selectA1toB2();
             QTest::keyClick(&grid(), Qt::Key_Delete);
         },
         {"", "", "C0", "", "", "C1", "A2", "B2", "C2"}, 1},
        // Whole rows go in one operation on the table, also through a filter.
        {"Delete of whole rows", false,
         [&] {
             clickCell(1, 0);
             clickCell(2, 0, Qt::ShiftModifier);
             view->RunCommand(cmd::kDelete);
         },
         {"A2", "B2", "C2", "", "", "", "", "", ""}, 1},
        {"Cut of whole rows of a filtered table", true,
         [&] {
             clickCell(1, 0);
             clickCell(2, 0, Qt::ShiftModifier);
             view->RunCommand(cmd::kEditCut);
         },
         {"A2", "B2", "C2", "", "", "", "", "", ""}, 1},
        {"paste running out of memory", false, paste, {"A0", "B0", "C0", "A1", "B1", "C1", "A2", "B2", "C2"}, 2,
         true},
        {"paste into a filtered table running out of memory", true, paste,
         {"A0", "B0", "C0", "A1", "B1", "C1", "A2", "B2", "C2"}, 2, true},
        {"Cut of whole rows of a filtered table running out of memory", true,
         [&] {
             clickCell(1, 0);
             clickCell(2, 0, Qt::ShiftModifier);
             view->RunCommand(cmd::kEditCut);
         },
         {"A0", "B0", "C0", "A1", "B1", "C1", "A2", "B2", "C2"}, 2, true},
    };
    // The counting view records repaints of a design view and can be made to fail one of them for
    // lack of memory.
    edittest::CountingView design(ViewKind::Design);
    doc.AddView(&design);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call is made only while a filter is enabled, so each case starts unfiltered on cells
        // A0 to C2, where the letter is the column and the digit the row.
        if (doc.GetFilter(doc.GetCurrentTableIndex()) && doc.IsTableFilterEnabled())
            doc.EnableTableFilter();
        table().RemoveAllRows();
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                table().SetCellText(r, col, std::string(1, char('A' + col)) + std::to_string(r));
        if (c.filtered)
            filterHidingB();
        view->UpdateGridRows();
        focus(1, 1);
        // Clearing the modified flag first shows that the edit itself sets it.
        doc.SetModifiedFlag(false);
        const int undoBefore = undoDepthUsed();
        const size_t messagesBefore = m_ui.messages.size();
        const int gridRowsBefore = grid().GetRowCount();
        design.invalidated = 0;
        // An out-of-memory case makes the first repaint fail. The value is reset afterwards so the
        // later undo repaints normally, and the two repaints counted include the failed one.
        design.outOfMemoryAt = c.outOfMemory ? 1 : 0;
        c.run();
        QApplication::processEvents();
        design.outOfMemoryAt = 0;
        std::vector<std::string> after;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                after.push_back(table().GetCellText(r, col));
        EXPECT_EQ(after, c.rows0to2);
        EXPECT_EQ(design.invalidated, c.repaints);
        if (c.outOfMemory) {
            ASSERT_EQ(m_ui.messages.size(), messagesBefore + 1);
            EXPECT_NE(m_ui.messages.back().text.find("not enough memory"), std::string::npos);
            EXPECT_EQ(undoDepthUsed(), undoBefore) << "the step keeps no undo";
            EXPECT_EQ(grid().GetRowCount(), gridRowsBefore) << "the grid shows the rows brought back";
            if (c.filtered) {
                EXPECT_EQ(cell(0, 0), "A0") << "the filtered copy is as before";
                EXPECT_EQ(cell(2, 1), "C2");
                EXPECT_EQ(doc.GetFilter(doc.GetCurrentTableIndex())->GetItem(1)->m_used, 0);
            }
            continue;
        }
        EXPECT_EQ(m_ui.messages.size(), messagesBefore);
        EXPECT_TRUE(doc.IsModified());
        // After many cases the slots may already be full, so the depth grows by one only up to
        // kTableSnapshotSlots.
        EXPECT_EQ(undoDepthUsed(), std::min(undoBefore + 1, int(kTableSnapshotSlots)));
        view->Undo();
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(table().GetCellText(r, col), std::string(1, char('A' + col)) + std::to_string(r));
        if (c.filtered) {
            EXPECT_EQ(cell(0, 0), "A0") << "the filtered copy is restored too";
            EXPECT_EQ(cell(2, 1), "C2");
        }
    }
    // Delete over empty cells stores nothing: no repaint, no change.
    table().RemoveAllRows();
    if (doc.IsTableFilterEnabled())
        doc.EnableTableFilter();
    focus(1, 1);
    selectA1toB2();
    doc.SetModifiedFlag(false);
    design.invalidated = 0;
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(design.invalidated, 0);
    EXPECT_FALSE(doc.IsModified());
    // The local view is removed from the document before it is destroyed at the end of the test,
    // while the document lives on in the fixture.
    doc.RemoveView(&design);
}

// A Cut of a large selection copies under a progress window; Cancel leaves
// the cells, the rows, the columns, the undo steps and the clipboard as
// they were, whether whole rows, whole columns or cells are selected.
TEST_F(TableViewTest, CancelledCutOfALargeSelectionCutsNothing)
{
    struct Case {
        const char* name;
        std::function<CCellRange()> range;
        // cancelAt is the progress step at which the recording UI presses Cancel.
        int cancelAt; // -1: never
    };
    const std::vector<Case> cases = {
        {"whole rows", [this] { return CCellRange(1, 1, 20, grid().GetColumnCount() - 1); }, 1},
        {"whole columns", [this] { return CCellRange(1, 1, grid().GetRowCount() - 1, 2); }, 0},
        {"cells", [] { return CCellRange(2, 1, 30, 2); }, 2},
        {"cells, not cancelled", [] { return CCellRange(2, 1, 30, 2); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table().RemoveAllRows();
        fillColumn(40, "a", 0);
        fillColumn(40, "b", 1);
        // Lowering the progress threshold to 32 cells makes every selection of these 40 rows copy
        // under a progress window.
        grid().SetCopyProgressCells(32);
        focus(2, 1);
        grid().SetSelectedRange(c.range());
        const int depth = undoDepthUsed();
        m_ui.clipboardWrites.clear();
        m_ui.progressTexts.clear();
        m_ui.cancelAtStep = c.cancelAt;
        view->RunCommand(cmd::kEditCut);
        m_ui.cancelAtStep = -1;
        EXPECT_EQ(m_ui.progressTexts, std::vector<std::string>{"Copying the cells..."});
        EXPECT_EQ(m_ui.progressDepth, 0);
        if (c.cancelAt < 0) {
            EXPECT_EQ(m_ui.clipboardWrites.size(), 1u);
            // The uncancelled cut empties table row 1, grid row 2, writes the clipboard once and
            // adds one undo step.
            EXPECT_EQ(cell(1, 0), "");
            EXPECT_EQ(undoDepthUsed(), depth + 1);
            continue;
        }
        EXPECT_TRUE(m_ui.clipboardWrites.empty());
        EXPECT_EQ(doc.GetTableRowCount(), 40);
        for (int r = 0; r < 40; ++r) {
            EXPECT_EQ(cell(r, 0), "a" + std::to_string(r)) << r;
            EXPECT_EQ(cell(r, 1), "b" + std::to_string(r)) << r;
        }
        EXPECT_EQ(undoDepthUsed(), depth) << "no undo step";
    }
}

TEST_F(TableViewTest, DeleteTakesOnlyTheSelectedRowHeadersCutTheWholeRange)
{
    fillColumn(6);
    clickCell(2, 0);
    // Grid rows 2 and 4 are table rows 1 and 3. Deleting them leaves r0, r2, r4 and r5.
    clickCell(4, 0, Qt::ControlModifier);
    EXPECT_EQ(view->CountSelectedRows(), 2);
    EXPECT_EQ(host.pane, "2 rows selected");
    EXPECT_EQ(view->CommandState(cmd::kStatusPane2).text, QString("2 rows selected"));
    view->RunCommand(cmd::kDelete);
    EXPECT_EQ(doc.GetTableRowCount(), 4);
    EXPECT_EQ(cell(0, 0), "r0");
    EXPECT_EQ(cell(1, 0), "r2");
    EXPECT_EQ(cell(2, 0), "r4");
    EXPECT_EQ(host.pane, "");

    clickCell(1, 0);
    clickCell(3, 0, Qt::ControlModifier);
    // Cut takes the whole range from grid row 1 to 3, that is table rows 0 to 2 of the four left,
    // r0, r2 and r4, including the unselected one, so only r5 remains.
    view->RunCommand(cmd::kEditCut);
    EXPECT_EQ(doc.GetTableRowCount(), 1) << "cut deletes rows 1 to 3, selected or not";
    EXPECT_EQ(cell(0, 0), "r5");
}

TEST_F(TableViewTest, GridRowsFollowTableAndFocus)
{
    fillColumn(5);
    const int rowHeight = grid().GetRowHeight(0);
    view->ResizeGridRows(20 * rowHeight);
    EXPECT_EQ(grid().GetRowCount(), 24);
    // The focus moves to grid row 30, which is table row 29, and the grid grows to show it.
    view->ItemChanged(30, 1);
    view->ResizeGridRows(20 * rowHeight);
    EXPECT_EQ(grid().GetRowCount(), 41);
    EXPECT_EQ(doc.GetCurrentTableRow(), 29);
    grid().SetRowHeight(0, 0);
    view->ResizeGridRows(400); // a header row of height 0 divides by 1
    EXPECT_GE(grid().GetRowCount(), 41);
}

TEST_F(TableViewTest, SelectedRowWalkersAndPrintSelection)
{
    fillColumn(5);
    // The walkers answer grid row numbers and -1 when no selected row is left.
    EXPECT_EQ(view->FindFirstSelectedRow(), -1);
    clickCell(1, 0);
    EXPECT_EQ(view->FindFirstSelectedRow(), 1);
    EXPECT_EQ(view->FindLastSelectedRow(), 1);
    EXPECT_EQ(view->SelectionPaneText(), "One row selected");
    clickCell(3, 0, Qt::ControlModifier);
    EXPECT_EQ(view->FindNextSelectedRow(1), 3);
    EXPECT_EQ(view->FindPreviousSelectedRow(3), 1);
    EXPECT_EQ(view->FindNextSelectedRow(3), -1);
    EXPECT_FALSE(view->PreselectPrintSelection()) << "the template prints no table data";
}

TEST_F(TableViewTest, HeadersNameImageColumnsAndFilterGaps)
{
    doc.ToggleImageColumn(3); // D
    std::string text;
    // A header shows the letter of the column, or "Image n" for an image column. Grid column 4 is
    // table column D, and row header 7 shows "7".
    view->GetDispInfo(0, 4, text);
    EXPECT_EQ(text, "Image 1");
    view->GetDispInfo(0, 2, text);
    EXPECT_EQ(text, "B");
    view->GetDispInfo(7, 0, text);
    EXPECT_EQ(text, "7");
    filterHidingB();
    view->GetDispInfo(0, 2, text);
    EXPECT_EQ(text, "C") << "the letter of the source column";
    view->GetDispInfo(0, 3, text);
    EXPECT_EQ(text, "Image 1");
    // A column inserted before A and undone: the headers are as they were,
    // and a typed cell lands in the column its header names.
    focus(1, 1);
    view->InsertColumn();
    view->Undo();
    view->GetDispInfo(0, 2, text);
    EXPECT_EQ(text, "C");
    view->GetDispInfo(0, 3, text);
    EXPECT_EQ(text, "Image 1");
    // With B hidden, filtered column 1 is source column C.
    doc.SetTableCellText("typed", 0, 1);
    EXPECT_EQ(table().GetCellText(0, 2), "typed");
    // The last grid column shows no table column: it opens no editor.
    view->GetDispInfo(0, 26, text);
    EXPECT_EQ(text, "");
    focus(1, 26);
    QTest::keyClick(grid().viewport(), Qt::Key_F2);
    EXPECT_EQ(editorOf(grid()), nullptr);
    focus(1, 25);
    QTest::keyClick(grid().viewport(), Qt::Key_F2);
    EXPECT_NE(editorOf(grid()), nullptr);
    view->EndInPlaceEdit();
}

TEST_F(TableViewTest, ImageColumnsThroughTheFilterMapping)
{
    doc.ToggleImageColumn(2); // C, shown in grid column 2 once B is hidden
    table().SetCellText(0, 0, "a");
    table().SetCellText(0, 2, "pic.png");
    filterHidingB();
    view->UpdateGridRows();
    // Begin-edit on the grid column showing C asks for images instead.
    focus(1, 2);
    // A -1 return means no editor opens; instead a link-image request with the image file filter
    // is posted and handled once events run.
    EXPECT_EQ(view->BeginLabelEdit(1, 2), -1);
    QApplication::processEvents();
    EXPECT_EQ(host.count("link Image files |*.jpg;*.jpeg;*.bmp;*.png;*.wmf||"), 1);
    // Grid column 3 shows D, a text column: the editor opens.
    focus(1, 3);
    QTest::keyClick(grid().viewport(), Qt::Key_F2);
    EXPECT_NE(editorOf(grid()), nullptr);
    view->EndInPlaceEdit();

    // Image column check and toggle follow the mapping too.
    focus(1, 2);
    // The image check reads the source column behind the focused grid column: C gives 1, A gives
    // 0.
    EXPECT_EQ(view->ImageColumnCheck(), 1);
    focus(1, 1);
    EXPECT_EQ(view->ImageColumnCheck(), 0);

    // Image cells: the first image column is C, shown as filtered column 1.
    focus(1, 1);
    // Image cell 0 is the first image column, C, which is column 1 of the filtered table; column
    // 0, A, keeps "a".
    EXPECT_EQ(view->GetImageCell(0), "pic.png");
    view->SetImageCell(0, 0, "new.png");
    EXPECT_EQ(doc.GetFilteredTable(doc.GetCurrentTableIndex())->GetCellText(0, 1), "new.png");
    EXPECT_EQ(doc.GetFilteredTable(doc.GetCurrentTableIndex())->GetCellText(0, 0), "a");
    EXPECT_TRUE(view->AreImageCellsFilled());
    view->ClearImageCell(0);
    EXPECT_FALSE(view->AreImageCellsFilled());

    // An image column hidden by the filter receives nothing.
    doc.ToggleImageColumn(2);
    // B is the only image column now, and it is hidden, so neither setting nor filling reaches any
    // cell.
    doc.ToggleImageColumn(1); // B, hidden
    view->SetImageCell(0, 0, "lost.png");
    view->FillImageColumn(0, {"x.png", "y.png"});
    for (int c = 0; c < 3; ++c)
        EXPECT_NE(doc.GetTableCellText(0, c), "lost.png");
    EXPECT_EQ(doc.GetTableCellText(1, 0), "");
}

TEST_F(TableViewTest, RefusedImageCellsOfACutAskForImagesOnce)
{
    doc.ToggleImageColumn(0);
    fillColumn(1000, "p");
    grid().SetSelectedRange(CCellRange(1, 1, 1000, 2));
    view->Cut();
    // Every refused image cell of the 1000 rows is posted, yet once events run the host opens one
    // link dialog.
    EXPECT_EQ(view->PostedLinkImageCount(), 1000);
    QApplication::processEvents();
    EXPECT_EQ(host.count("link"), 1);
    EXPECT_EQ(cell(999, 0), "p999") << "image cells are left as they are";
}

TEST_F(TableViewTest, ImageColumnOfWholeColumnsTogglesTheLastOne)
{
    clickCell(0, 2);
    // Grid columns 2 to 5 are table columns B to E, and only the last of them, E (4), becomes an
    // image column.
    clickCell(0, 5, Qt::ShiftModifier);
    ASSERT_TRUE(view->IsWholeColumnSelection());
    view->RunCommand(cmd::kImageColumn);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(doc.IsImageColumn(c), c == 4) << c;
}

TEST_F(TableViewTest, ClosingThePageAsksToDeleteTheTableAndDestructionWaits)
{
    QCloseEvent close;
    QApplication::sendEvent(view.get(), &close);
    // Closing the page is not accepted; the host is asked to delete the table instead, and the
    // view stays shown.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(host.count("delete table"), 1);
    EXPECT_TRUE(view->isVisible());

    // The table goes while the view's own command runs.
    auto* raw = view.release();
    QPointer<QWidget> guard(raw);
    raw->DestroyLater();
    raw->RunCommand(cmd::kInsertRow);
    EXPECT_TRUE(guard);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(TableViewTest, NavigationAndPages)
{
    fillColumn(3);
    focus(1, 1);
    view->RunCommand(cmd::kLastRow);
    // kLastRow goes to grid row 3, table row 2, and kNextRow stops there. GoToNextRow also steps
    // onto empty rows.
    EXPECT_EQ(grid().GetFocusCell(), CCellID(3, 1));
    EXPECT_EQ(doc.GetCurrentTableRow(), 2);
    view->RunCommand(cmd::kNextRow);
    EXPECT_EQ(grid().GetFocusCell(), CCellID(3, 1)) << "no step past the last row";
    view->GoToNextRow();
    EXPECT_EQ(grid().GetFocusCell(), CCellID(4, 1)) << "the link-image dialog steps onto empty rows";
    EXPECT_EQ(view->CurrentRow(), 4);
    view->RunCommand(cmd::kFirstRow);
    EXPECT_EQ(grid().GetFocusCell(), CCellID(1, 1));
    view->GoToNextPage(); // no label definition: 0 labels per sheet
    EXPECT_EQ(grid().GetFocusCell(), CCellID(1, 1));
}

TEST_F(TableViewTest, TypedCharactersOnTheViewBeepAndTheMenuGoesThroughTheHost)
{
    // A key pressed on the view itself, not on the grid, only beeps; the context menu is passed on
    // to the host.
    QTest::keyClick(view.get(), Qt::Key_A);
    EXPECT_EQ(m_ui.beeps, 1);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view.get(), &menu);
    EXPECT_EQ(host.count("menu"), 1);
}

TEST_F(TableViewTest, CharacterSetBoxSetsTheTableFont)
{
    host.charSetBox = "Greek";
    view->RunCommand(cmd::kCharSetBox);
    EXPECT_EQ(doc.GetTableFont().lfCharSet, doc.GetCharSetFromName("Greek"));
    // The grid then reads cells in the code page of the chosen set, 1253 for Greek.
    EXPECT_EQ(grid().CodePage(), 1253);
    EXPECT_EQ(view->CommandState(cmd::kCharSetBox).text, QString("Greek"));
}

TEST_F(TableViewTest, PagesStepByTheLabelsOfASheet)
{
    auto label = std::make_unique<CLabelFileNewArticleNo>();
    label->SetColumns(2);
    label->SetRows(4);
    doc.GetCurrentTemplate().SetLabel(std::move(label));
    // Two columns by four rows make 8 labels a sheet, the step of each page command.
    ASSERT_EQ(doc.GetLabelsPerSheet(), 8);
    fillColumn(3);
    focus(1, 2);
    view->RunCommand(cmd::kNextPage);
    // From grid row 1 a page would reach row 9, but with 3 rows it stops at grid row 3.
    EXPECT_EQ(grid().GetFocusCell(), CCellID(3, 2)) << "at most the last row";
    fillColumn(12);
    focus(5, 2);
    // With 12 rows, going back 8 from grid row 5 stops at row 1, and going forward from there
    // reaches 1 + 8 = 9.
    view->RunCommand(cmd::kPreviousPage);
    EXPECT_EQ(grid().GetFocusCell(), CCellID(1, 2));
    view->RunCommand(cmd::kNextPage);
    EXPECT_EQ(grid().GetFocusCell(), CCellID(9, 2));
}
