// The table view's commands: registration with their update handlers, and
// the edits of rows, columns, cells and the clipboard, image columns,
// sorting, navigation, the Excel import and the character set.
#include "tables/view/vorteplansofttableview.h"

#include "document/project/projectdoc.h"
#include "platform/commandids.h"
#include "platform/uiservices.h"
#include "tables/grid/gridctrl.h"
#include "tables/grid/gridinplaceedit.h"
#include "tables/tableviewhost.h"

#include <QLineEdit>

#include <algorithm>
#include <optional>
#include <vector>

// Every non-empty body is wrapped so that it runs through runStep; an empty body stays empty, and
// RunCommand then refuses the command (kStatusPane2 only supplies pane text). The update handler
// is stored as given and may be empty.
void CVorteplanSoftTableView::add(int id, std::function<void()> run, std::function<void(TableCommandState&)> update)
{
    if (run)
        run = [this, run = std::move(run)] { runStep(run); };
    m_commands.push_back(TableCommand{id, std::move(run), std::move(update)});
}

// Without a document the body simply runs. With one, the document's RunStep decides, and a false
// result means the step stopped before the end.
void CVorteplanSoftTableView::runStep(const std::function<void()>& run)
{
    if (!m_doc) {
        run();
        return;
    }
    if (m_doc->RunStep(run))
        return;
    // The step stopped half way: the grid follows the table brought back.
    m_bPasting = false;
    m_bulkEdit = false;
    m_bulkEditStored = false;
    repaintAll();
    UpdateGridRows();
}

// Only the first entry with a matching id is used. Its update handler fills a default
// TableCommandState, and the body runs only when that state is enabled and a body exists. An
// unknown id returns false.
bool CVorteplanSoftTableView::RunCommand(int id)
{
    for (const TableCommand& command : m_commands) {
        if (command.id != id)
            continue;
        TableCommandState state;
        if (command.update)
            command.update(state);
        if (!state.enabled || !command.run)
            return false;
        command.run();
        return true;
    }
    return false;
}

// The state starts disabled, so an id that was never registered reads as disabled. A registered id
// is first marked enabled, and then its handler may clear that again, for example hasDoc() without
// a document.
TableCommandState CVorteplanSoftTableView::CommandState(int id) const
{
    TableCommandState state;
    state.enabled = false;
    for (const TableCommand& command : m_commands)
        if (command.id == id) {
            state.enabled = true;
            if (command.update)
                command.update(state);
        }
    return state;
}

void CVorteplanSoftTableView::registerCommands()
{
    // The tab view holding this view switches its pages.
    add(cmd::kShowDesign, [this] { emit pageCommand(cmd::kShowDesign); },
        [](TableCommandState& s) { s.checked = false; });
    // The table page counts as checked exactly while this view is visible.
    add(cmd::kShowTable, [this] { emit pageCommand(cmd::kShowTable); },
        [this](TableCommandState& s) { s.checked = isVisible(); });
    add(cmd::kShowPreview, [this] { emit pageCommand(cmd::kShowPreview); }, [this](TableCommandState& s) {
        s.checked = false;
        s.enabled = hasDoc();
    });
    add(cmd::kStatusPane2, {}, [this](TableCommandState& s) { s.text = SelectionPaneText(); });
    add(cmd::kCharSetBox, [this] { ApplyCharSetBox(); }, [this](TableCommandState& s) {
        // The font's character set number is turned into its name, and at most the first 63 bytes
        // of that name are shown, read as Latin-1.
        if (m_doc)
            s.text = QString::fromLatin1(m_doc->GetCharSetName(m_doc->GetTableFont().lfCharSet).substr(0, 63));
    });
    registerEditCommands();
    registerTableCommands();
}

void CVorteplanSoftTableView::registerEditCommands()
{
    // This is shared by the row, delete and clipboard commands. InsertColumn and Paste have no
    // update handler and check for a document in their own bodies.
    auto withDoc = [this](TableCommandState& s) { s.enabled = hasDoc(); };
    add(cmd::kInsertRow, [this] { InsertRow(); }, withDoc);
    add(cmd::kInsertColumn, [this] { InsertColumn(); });
    add(cmd::kDelete, [this] { DeleteSelection(); }, withDoc);
    add(cmd::kEditCut, [this] { Cut(); }, withDoc);
    add(cmd::kEditCopy, [this] { Copy(); }, withDoc);
    add(cmd::kEditPaste, [this] { Paste(); });
    // Undo is offered only while the current table has a snapshot in slot 0 (see CanUndo).
    add(cmd::kEditUndo, [this] { Undo(); }, [this](TableCommandState& s) { s.enabled = CanUndo(); });
    add(cmd::kEditSelectAll, [this] { m_pGrid->ToggleSelectAll(); updateSelectionPane(); });
    add(cmd::kImageColumn, [this] { ToggleImageColumnCommand(); },
        [this](TableCommandState& s) { s.checked = ImageColumnCheck() != 0; });
    add(cmd::kLinkImage, [this] { LinkImage(); }, [this](TableCommandState& s) { s.enabled = m_doc && m_host; });
}

void CVorteplanSoftTableView::registerTableCommands()
{
    // Sorting needs a document whose table has at least one row.
    auto hasData = [this](TableCommandState& s) { s.enabled = m_doc && m_doc->GetTableRowCount() > 0; };
    // The flag passed to SortCommand means descending, so false sorts ascending.
    add(cmd::kSortAscending, [this] { SortCommand(false); }, hasData);
    add(cmd::kSortDescending, [this] { SortCommand(true); }, hasData);
    add(cmd::kFind, [this] { OpenFindDialog(false); });
    add(cmd::kReplace, [this] { OpenFindDialog(true); });
    add(cmd::kFirstRow, [this] { GoToFirstRow(); });
    add(cmd::kLastRow, [this] { GoToLastRow(); });
    add(cmd::kPreviousRow, [this] { GoToPreviousRowCommand(); });
    add(cmd::kNextRow, [this] { GoToNextRowCommand(); });
    add(cmd::kPreviousPage, [this] { GoToPreviousPage(); });
    add(cmd::kNextPage, [this] { GoToNextPage(); });
    add(cmd::kImportExcel, [this] { ImportExcel(); });
    add(cmd::kImportTable, [this] { ImportTable(); });
    add(cmd::kFilePrint, [this] { Print(); });
    add(cmd::kFilterEnable, [this] { EnableFilter(); },
        [this](TableCommandState& s) { s.checked = IsFilterEnabled(); });
    add(cmd::kFilterLoad, [this] { LoadFilter(); });
    add(cmd::kFilterStore, [this] { StoreFilter(); });
    registerDialogCommands();
}

// --- helpers -------------------------------------------------------------------------------

void CVorteplanSoftTableView::endFocusEdit()
{
    // The edit is ended only when the focus cell is valid. A typed value is then written to the
    // cell before the command moves the focus or changes rows.
    if (m_pGrid->IsValid(m_pGrid->GetFocusCell()))
        m_pGrid->EndEditing();
}

// Data starts at grid column 1, and the table column is the grid column minus 1. With no usable
// focus column, the current column is used, raised to at least 1: a focus column of -1 and a
// current column of 0 give 1.
int CVorteplanSoftTableView::focusColumn() const
{
    const CCellID focus = m_pGrid->GetFocusCell();
    if (focus.col >= 1)
        return focus.col;
    return std::max(m_nCurrentColumn, 1);
}

// Takes 1-based grid coordinates, and a row or column below 1 does nothing. A row at or past the
// grid's row count is first made the current row, and the grid rows are updated before the grid is
// asked to show and focus that cell. The document receives the 0-based row.
void CVorteplanSoftTableView::moveFocusTo(int row, int column)
{
    if (row < 1 || column < 1)
        return;
    if (row >= m_pGrid->GetRowCount()) {
        m_nCurrentRow = row;
        UpdateGridRows();
    }
    m_pGrid->EnsureVisible(row, column);
    m_pGrid->SetFocusCell(row, column);
    m_pGrid->SetSelectedRange(CCellRange(row, column, row, column));
    m_nCurrentRow = row;
    m_nCurrentColumn = column;
    UpdateGridRows();
    if (m_doc)
        m_doc->SetCurrentTableRow(row - 1);
}

// --- rows, columns, cells ------------------------------------------------------------------

void CVorteplanSoftTableView::InsertRow()
{
    // A current row of 0 means there is no row to insert at. The fit test checks one inserted row
    // at the 0-based current row; when it fails, the user is warned and the table is left
    // untouched.
    if (!m_doc)
        return;
    endFocusEdit();
    if (m_nCurrentRow == 0)
        return;
    if (!m_doc->TableRowsFit(m_nCurrentRow - 1, 1, true)) {
        Ui().ShowMessage(UserMessage{CVorteplanSoftLabelDoc::TableRowLimitMessage(), {}, MessageIcon::Warning});
        return;
    }
    m_doc->SaveTableUndoState();
    m_doc->InsertTableRow(m_nCurrentRow - 1);
    UpdateGridRows();
}

void CVorteplanSoftTableView::InsertColumn()
{
    if (!m_doc)
        return;
    // Table columns are 0-based. When there is no current column but whole columns are selected,
    // the leftmost selected column is used: a current column of 0 with selection minCol 3 inserts
    // at table column 2.
    int column = m_nCurrentColumn - 1;
    if (column < 0 && IsWholeColumnSelection())
        column = m_pGrid->GetSelectedCellRange().minCol - 1;
    if (column < 0)
        return;
    m_doc->SaveTableUndoState();
    if (m_doc->InsertTableColumn(column))
        repaintAll();
}

void CVorteplanSoftTableView::DeleteSelection()
{
    if (!m_doc)
        return;
    // Only whole-row and whole-column selections delete anything; a plain cell selection only
    // refreshes the pane.
    const CCellRange range = m_pGrid->GetSelectedCellRange();
    if (IsWholeRowSelection()) {
        m_doc->SaveTableUndoState();
        CWaitCursor wait;
        // Only rows whose first grid column is selected are taken, so rows inside the range's
        // bounds that are not selected survive. The rows are passed 0-based.
        std::vector<int> rows;
        for (int row = range.minRow; row <= range.maxRow; ++row)
            if (m_pGrid->IsCellSelected(row, 1))
                rows.push_back(row - 1);
        m_doc->DeleteTableRows(std::move(rows));
        m_pGrid->EnableSelection();
        repaintAll();
        UpdateGridRows();
    } else if (IsWholeColumnSelection()) {
        m_doc->SaveTableUndoState();
        CWaitCursor wait;
        // Columns are removed from right to left, so each deletion leaves the indexes of the
        // columns still to be removed unchanged. A selection of grid columns 2..4 removes table
        // columns 3, 2 and then 1.
        for (int column = range.maxCol; column >= range.minCol; --column)
            m_doc->DeleteTableColumn(column - 1);
        m_pGrid->EnableSelection();
        repaintAll();
    }
    updateSelectionPane();
}

void CVorteplanSoftTableView::Cut()
{
    if (!m_doc)
        return;
    // While a cell is being edited, Cut acts on the editor's text only and leaves the table alone.
    if (auto* edit = qobject_cast<QLineEdit*>(m_pGrid->InPlaceEditor())) {
        edit->cut();
        return;
    }
    const CCellRange range = m_pGrid->GetSelectedCellRange();
    // The undo state is saved before the copy, so a copy that fails can simply drop it. Here every
    // row from minRow to maxRow is removed.
    if (IsWholeRowSelection()) {
        m_doc->SaveTableUndoState();
        CWaitCursor wait;
        if (!m_pGrid->OnEditCopy()) {
            m_doc->ForgetTableUndoState(); // cancelled: nothing is cut
            return;
        }
        std::vector<int> rows;
        for (int row = range.minRow; row <= range.maxRow; ++row)
            rows.push_back(row - 1);
        m_doc->DeleteTableRows(std::move(rows));
        m_pGrid->EnableSelection();
        repaintAll();
        UpdateGridRows();
    } else if (IsWholeColumnSelection()) {
        m_doc->SaveTableUndoState();
        CWaitCursor wait;
        if (!m_pGrid->OnEditCopy()) {
            m_doc->ForgetTableUndoState(); // cancelled: nothing is cut
            return;
        }
        for (int column = range.maxCol; column >= range.minCol; --column)
            m_doc->DeleteTableColumn(column - 1);
        m_pGrid->EnableSelection();
        repaintAll();
    } else if (range.IsValid()) {
        m_doc->SaveTableUndoState();
        if (!m_pGrid->OnEditCopy()) {
            m_doc->ForgetTableUndoState(); // cancelled: nothing is cut
            return;
        }
        // The cells are cleared between the two switchTableUndo calls, and the grid is repainted
        // only when the second call returns false.
        switchTableUndo(false);
        m_pGrid->ClearCells(range);
        if (!switchTableUndo(true))
            repaintAll();
    }
    updateSelectionPane();
}

void CVorteplanSoftTableView::Copy()
{
    // Copy changes nothing, so unlike Cut it needs no document. Without an open editor it copies
    // the grid's selection.
    if (auto* edit = qobject_cast<QLineEdit*>(m_pGrid->InPlaceEditor())) {
        edit->copy();
        return;
    }
    m_pGrid->OnEditCopy();
}

void CVorteplanSoftTableView::Paste()
{
    if (!m_doc)
        return;
    m_doc->SaveTableUndoState();
    switchTableUndo(false);
    // The flag is set only for the duration of the grid's paste; runStep clears it again if the
    // step stops inside the paste.
    m_bPasting = true;
    m_pGrid->OnEditPaste();
    m_bPasting = false;
    if (!switchTableUndo(true))
        repaintAll();
    UpdateGridRows();
}

bool CVorteplanSoftTableView::CanUndo() const
{
    if (!m_doc)
        return false;
    // Slot 0 of the current table's snapshots holds the state that UndoTable goes back to.
    return m_doc->GetTableSnapshot(m_doc->GetCurrentTableIndex(), 0) != nullptr;
}

void CVorteplanSoftTableView::Undo()
{
    if (!m_doc)
        return;
    const int slot = m_doc->GetCurrentTableIndex();
    const CDataTableBase* kept = m_doc->GetTableSnapshot(slot, 0);
    std::optional<CProgress> progress;
    // The progress window appears when the larger of the snapshot's and the live table's row
    // counts reaches m_progressRows: with a threshold of 10000, a 12000-row snapshot over a
    // 500-row table shows it. Being a local, it closes when the function returns, after the grid
    // is rebuilt.
    if (kept && std::max(kept->GetRowCount(), m_doc->GetTable(slot)->GetRowCount()) >= m_progressRows)
        progress.emplace("Undoing the last change of the table...", false);
    m_doc->UndoTable();
    // The restored table differs from what may have been saved.
    repaintAll();
    UpdateGridRows();
}

void CVorteplanSoftTableView::ToggleImageColumnCommand()
{
    if (!m_doc)
        return;
    const CCellRange range = m_pGrid->GetSelectedCellRange();
    // A whole-column selection uses its rightmost column, and otherwise the current column is
    // used. A negative flag column from flagColumnOfGridColumn toggles nothing.
    const int gridColumn =
        IsWholeColumnSelection() && range.maxCol >= range.minCol ? range.maxCol : m_nCurrentColumn;
    const int flagColumn = flagColumnOfGridColumn(gridColumn);
    if (flagColumn >= 0)
        m_doc->ToggleImageColumn(flagColumn);
}

int CVorteplanSoftTableView::ImageColumnCheck() const
{
    if (!m_doc)
        return 0;
    // The column is chosen as in ToggleImageColumnCommand. Only flag columns 0..255 are looked up,
    // and anything else reads as unchecked.
    const int gridColumn = IsWholeColumnSelection() ? m_pGrid->GetSelectedCellRange().maxCol : m_nCurrentColumn;
    const int flagColumn = flagColumnOfGridColumn(gridColumn);
    return flagColumn >= 0 && flagColumn <= 255 && m_doc->IsImageColumn(flagColumn) ? 1 : 0;
}

void CVorteplanSoftTableView::LinkImage()
{
    if (!m_doc || !m_host)
        return;
    m_host->LinkImages(this, "Image files |*.jpg;*.jpeg;*.bmp;*.png;*.wmf||");
}

void CVorteplanSoftTableView::SortCommand(bool descending)
{
    if (!m_doc)
        return;
    endFocusEdit();
    m_doc->SaveTableUndoState();
    // The table is sorted on the 0-based current column. A failure that is not a cancel keeps the
    // saved undo state.
    if (m_doc->SortTable(m_nCurrentColumn - 1, descending))
        repaintAll();
    else if (m_doc->WasStepCancelled())
        m_doc->ForgetTableUndoState(); // the table is as it was
}

// --- navigation ----------------------------------------------------------------------------

int CVorteplanSoftTableView::labelsPerSheet() const
{
    // No document, or a negative count, gives 0, so page moves then stay on the same row.
    return m_doc ? std::max(m_doc->GetLabelsPerSheet(), 0) : 0;
}

void CVorteplanSoftTableView::GoToFirstRow()
{
    endFocusEdit();
    // Works without a document, because moveFocusTo only needs the grid.
    moveFocusTo(1, focusColumn());
}

void CVorteplanSoftTableView::GoToLastRow()
{
    if (!m_doc)
        return;
    endFocusEdit();
    // On an empty table the row is 0, which moveFocusTo rejects.
    moveFocusTo(m_doc->GetTableRowCount(), focusColumn());
}

void CVorteplanSoftTableView::GoToPreviousRowCommand()
{
    endFocusEdit();
    const int row = m_pGrid->GetFocusCell().row;
    // From row 1, or with no focus row, nothing moves.
    if (row > 1)
        moveFocusTo(row - 1, focusColumn());
}

void CVorteplanSoftTableView::GoToNextRowCommand()
{
    if (!m_doc)
        return;
    endFocusEdit();
    const int row = m_pGrid->GetFocusCell().row;
    // A negative focus row (no focus) is treated as 0, so the move lands on row 1. The last table
    // row does not move further.
    if (row < m_doc->GetTableRowCount())
        moveFocusTo(std::max(row, 0) + 1, focusColumn());
}

void CVorteplanSoftTableView::GoToPreviousPage()
{
    endFocusEdit();
    const int row = m_pGrid->GetFocusCell().row;
    // The result is clamped to row 1: row 25 with 10 labels per sheet goes to 15, and row 5 goes
    // to 1.
    moveFocusTo(std::max(row - labelsPerSheet(), 1), focusColumn());
}

void CVorteplanSoftTableView::GoToNextPage()
{
    if (!m_doc)
        return;
    endFocusEdit();
    const int row = std::max(m_pGrid->GetFocusCell().row, 1);
    // The sum is taken in 64 bits so a large sheet count cannot overflow, and it is capped at the
    // table's row count. Row 95 with 10 per sheet in a 100-row table goes to 100.
    moveFocusTo(int(std::min<int64_t>(int64_t(row) + labelsPerSheet(), m_doc->GetTableRowCount())), focusColumn());
}

void CVorteplanSoftTableView::GoToPreviousRow()
{
    if (!m_doc)
        return;
    // Same as the command, except that nothing happens without a document.
    GoToPreviousRowCommand();
}

void CVorteplanSoftTableView::GoToNextRow()
{
    if (!m_doc)
        return;
    endFocusEdit();
    // Unlike GoToNextRowCommand, this has no upper bound: from the last row n it moves to row n +
    // 1, and moveFocusTo updates the grid rows for it.
    moveFocusTo(std::max(m_pGrid->GetFocusCell().row, 0) + 1, focusColumn());
}

// --- the character set ---------------------------------------------------------------------

void CVorteplanSoftTableView::Print()
{
    if (m_doc && m_host)
        m_host->Print(this);
}

void CVorteplanSoftTableView::ApplyCharSetBox()
{
    // A locked template keeps its character set. The name in the host's box is mapped back to a
    // character set number.
    if (!m_doc || !m_host || m_doc->GetCurrentTemplate().IsLocked())
        return;
    m_doc->SetTableCharSet(m_doc->GetCharSetFromName(m_host->CharSetBoxText()));
}
