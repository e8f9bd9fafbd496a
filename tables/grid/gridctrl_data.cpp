// The grid: clipboard text, drag and drop, in-place editing and sorting.
#include "platform/modeltext.h"
#include "platform/pastetext.h"
#include "platform/uiservices.h"
#include "tables/grid/gridctrl.h"
#include "tables/grid/gridinplaceedit.h"
#include "tables/grid/titletip.h"
#include "tables/gridowner.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>
#include <optional>

// --- Clipboard

std::optional<std::string> CGridCtrl::CopyTextFromGrid(CProgress* progress) const
{
    // The copied block is the bounding rectangle of the selection. Cells inside it that are not
    // selected still get their tab separators but no text, so pasted columns stay aligned with the
    // grid's.
    const CCellRange range = GetSelectedCellRange();
    if (!range.IsValid())
        return std::nullopt;
    // In virtual mode the owner is given the whole block before any cell is read. The hint is
    // cleared with -1s after the loop, even when a cancel breaks out of it early.
    if (m_virtual && m_owner)
        m_owner->OdCacheHint(range.minRow, range.minCol, range.maxRow, range.maxCol);
    // The counts are taken in 64 bits so a large block cannot overflow int; for example, 100 rows
    // by 5 columns gives a total of 500.
    const int64_t columns = int64_t(range.maxCol) - range.minCol + 1;
    const int64_t total = (int64_t(range.maxRow) - range.minRow + 1) * columns;
    int64_t done = 0;
    // Progress is checked once per row, about every sixteenth of m_copyProgressCells cells. With
    // 16000 the stride is 1000, so a 5-column copy steps every 200 rows; a value below 16 gives a
    // stride of 0, so every row steps.
    const int64_t stride = m_copyProgressCells / 16;
    int64_t nextStep = stride;
    std::string out;
    bool firstRow = true;
    for (int r = range.minRow; r <= range.maxRow; ++r, done += columns) {
        if (progress && done >= nextStep) {
            nextStep = done + stride;
            // A false return from Step ends the loop; the text is dropped below only if the
            // progress also reports IsCancelled.
            if (!progress->Step(done, total))
                break;
        }
        // Hidden rows (height 0 or less) add neither a line nor a line break.
        if (GetRowHeight(r) <= 0)
            continue;
        // Lines are separated by CRLF, with none after the last line.
        if (!firstRow)
            out += "\r\n";
        firstRow = false;
        bool firstCol = true;
        for (int c = range.minCol; c <= range.maxCol; ++c) {
            // Hidden columns likewise add no field and no tab.
            if (GetColumnWidth(c) <= 0)
                continue;
            if (!firstCol)
                out += '\t';
            firstCol = false;
            if (m_selection.Contains(r, c))
                if (const CGridCellBase* cell = GetCell(r, c))
                    out += cell->GetText();
        }
    }
    if (m_virtual && m_owner)
        m_owner->OdCacheHint(-1, -1, -1, -1);
    // A cancelled copy yields nullopt rather than partial text, so callers neither put it on the
    // clipboard nor drag it.
    if (progress && progress->IsCancelled())
        return std::nullopt;
    return out;
}

namespace {

// A progress window for a copy of `range`, when it has `least` cells or more.
void beginCopyProgress(std::optional<CProgress>& progress, const CCellRange& range, int64_t least)
{
    // An invalid range never shows progress. For example, 1000 rows by 20 columns is 20000 cells,
    // which is compared with least.
    if (range.IsValid() &&
        (int64_t(range.maxRow) - range.minRow + 1) * (int64_t(range.maxCol) - range.minCol + 1) >= least)
        progress.emplace("Copying the cells...", true);
}

} // namespace

void CGridCtrl::CutSelectedText()
{
    if (!m_editable)
        return;
    // The cells are collected first and cleared afterwards, so the walk over m_selection is
    // finished before any cell text changes.
    std::vector<CCellID> cells;
    m_selection.ForEach([&cells](int r, int c) { cells.emplace_back(r, c); });
    for (const CCellID& cell : cells)
        SetItemTextChecked(cell.row, cell.col, std::string());
}

// Returns false only when the user cancelled the progress window. An empty or invalid selection
// still returns true, with nothing put on the clipboard.
bool CGridCtrl::OnEditCopy()
{
    std::optional<CProgress> progress;
    beginCopyProgress(progress, GetSelectedCellRange(), m_copyProgressCells);
    const auto text = CopyTextFromGrid(progress ? &*progress : nullptr);
    if (progress && progress->IsCancelled())
        return false;
    if (text)
        Ui().SetClipboardText(*text, CodePage());
    return true;
}

// The cells are cleared only after a copy that was not cancelled, so a cancel leaves both the
// clipboard and the cells as they were.
void CGridCtrl::OnEditCut()
{
    if (!m_editable)
        return;
    if (OnEditCopy())
        CutSelectedText();
}

void CGridCtrl::OnEditPaste()
{
    if (!m_editable)
        return;
    // The paste goes to the top-left of the selection, else to the focus cell, else to the first
    // non-fixed cell on screen.
    CCellID target = GetSelectedCellRange().TopLeft();
    if (!IsValid(target))
        target = m_focus;
    if (!IsValid(target))
        target = GetTopLeftNonFixedCell();
    // If an in-place editor is open on that very cell, the clipboard goes into the editor's text
    // rather than into the grid.
    if (auto* edit = qobject_cast<CGridInPlaceEdit*>(m_editor); edit && edit->Row() == target.row &&
                                                                 edit->Col() == target.col) {
        edit->paste();
        return;
    }
    if (const auto text = Ui().ClipboardText(CodePage()))
        PasteTextToGrid(target, *text);
}

bool CGridCtrl::PasteTextToGrid(CCellID target, const std::string& text, bool select)
{
    // Returns false, with nothing changed, when the target is invalid, has no cell or is
    // read-only, or when the owner refuses. The select argument decides whether the pasted block
    // ends up selected.
    if (!IsValid(target) || !GetCell(target.row, target.col) || (GetItemState(target.row, target.col) & GVIS_READONLY))
        return false;
    pastetext::Limits limits;
    limits.codePage = CodePage();
    // One line more than a table holds, so that the owner sees a text
    // that has more and can refuse it whole.
    limits.maxLines = pastetext::Limits().maxLines + 1;
    // This first pass uses a visitor that does nothing, only to get the Extent: the line count and
    // the largest field count, used for the owner and for sizing.
    const pastetext::Extent extent = pastetext::Visit(text, limits, [](int, int, const std::string&) {});
    // A negative answer from BeginPaste cancels the whole paste.
    if (m_owner && m_owner->BeginPaste(target.row, target.col, extent.lines, extent.maxFields) < 0)
        return false;

    // The rows the lines go to (rows of height 0 are passed over). The row
    // count grows to ten beyond every row reached near its end; the final
    // count is worked out first, so the grid is resized once.
    std::vector<int> rows;
    rows.reserve(size_t(extent.lines));
    int count = m_rows;
    // Rows past m_rows are not height-checked, since they do not exist yet. Example: with m_rows
    // 100 and target 5, count is untouched. With target 95 and 3 lines, rows are 95, 96, 97 and
    // count goes 105, 106, 107.
    for (int r = target.row; int(rows.size()) < extent.lines; ++r) {
        if (r < m_rows && GetRowHeight(r) == 0)
            continue;
        if (r >= count - 10)
            count = r + 10;
        rows.push_back(r);
    }
    if (count != m_rows)
        SetRowCount(count);
    std::vector<int> cols;
    // Columns never grow. Fields beyond the last column are dropped at the visit below.
    for (int c = target.col; c < m_cols && int(cols.size()) < extent.maxFields; ++c)
        if (GetColumnWidth(c) != 0)
            cols.push_back(c);

    // The cells repaint together below, not one by one.
    const bool allowDraw = m_allowDraw;
    // Drawing is switched off for the writes and then restored to its previous value, not forced
    // on.
    m_allowDraw = false;
    CCellID furthest = target;
    // The second pass writes each field; a field whose line or position has no target row or
    // column is skipped.
    pastetext::Visit(text, limits, [&](int line, int field, const std::string& value) {
        if (line >= int(rows.size()) || field >= int(cols.size()))
            return;
        const int r = rows[size_t(line)], c = cols[size_t(field)];
        SetItemTextChecked(r, c, value);
        m_selection.Set(r, c, false);
        // furthest tracks the bottom-right cell written, which bounds the selection set below.
        furthest.row = std::max(furthest.row, r);
        furthest.col = std::max(furthest.col, c);
    });
    m_allowDraw = allowDraw;
    if (select)
        SetSelectedRange(CCellRange(target.row, target.col, furthest.row, furthest.col), true);
    else
        ResetSelectedRange();
    repaintAll();
    return true;
}

// --- Drag and drop

void CGridCtrl::SetDragAndDrop(bool on)
{
    m_dragAndDrop = on;
    // Drops onto the viewport are accepted only while drag and drop is on.
    viewport()->setAcceptDrops(on);
}

void CGridCtrl::startDrag()
{
    if (!m_dragAndDrop)
        return;
    // The text is built as for a copy. A cancelled copy or an empty selection starts no drag.
    std::optional<CProgress> progress;
    beginCopyProgress(progress, GetSelectedCellRange(), m_copyProgressCells);
    const auto text = CopyTextFromGrid(progress ? &*progress : nullptr);
    // The progress window is closed before the drag begins.
    progress.reset();
    if (!text)
        return;
    const CCellID tl = GetSelectedCellRange().TopLeft();
    if (m_owner)
        m_owner->BeginDrag(tl.row, tl.col);
    // MOUSE_DRAGGING while DragText runs lets OnDrop tell that a drop came from this grid. The
    // mode is reset once DragText returns.
    m_mouseMode = MOUSE_DRAGGING;
    const DropEffect effect = Ui().DragText(*text, CodePage(), true);
    // Only a Move result clears the source cells; a copy leaves them.
    if (effect == DropEffect::Move)
        CutSelectedText();
    m_mouseMode = MOUSE_NOTHING;
    m_lButtonDown = false;
}

int CGridCtrl::OnDragOver(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point)
{
    // Returns 0 for no drop, 1 for a copy (Ctrl held) and 2 for a move. The highlighted drop cell
    // is updated even when the drop is refused, and only the old and new cells are repainted.
    const CCellID cell = GetCellFromPt(point, false);
    if (cell != m_dropCell) {
        const CCellID old = m_dropCell;
        m_dropCell = cell;
        if (IsValid(old))
            invalidateCell(old.row, old.col);
        if (IsValid(cell))
            invalidateCell(cell.row, cell.col);
    }
    if (!IsValid(cell) || !m_dragAndDrop || !m_editable || !data || !data->hasText())
        return 0;
    return (keys & Qt::ControlModifier) ? 1 : 2;
}

void CGridCtrl::OnDragLeave()
{
    // Clears the drop highlight.
    if (IsValid(m_dropCell))
        invalidateCell(m_dropCell.row, m_dropCell.col);
    m_dropCell = CCellID();
}

bool CGridCtrl::OnDrop(const QMimeData* data, int effect, QPoint point)
{
    // This must be read before the mode is reset on the next line.
    const bool fromThisGrid = m_mouseMode == MOUSE_DRAGGING;
    m_mouseMode = MOUSE_NOTHING;
    const CCellID cell = GetCellFromPt(point, false);
    // The highlight is cleared before any early return.
    OnDragLeave();
    if (effect == 0 || !m_dragAndDrop || !IsValid(cell) || !data)
        return false;
    // A row moves only when it was dragged out of this grid; text from
    // elsewhere is pasted.
    if (m_rowDragMode && fromThisGrid && m_virtual) {
        // m_dragRow is the row pressed when the drag began.
        Reorder(m_dragRow, cell.row);
    } else {
        if (!m_editable || (GetItemState(cell.row, cell.col) & GVIS_READONLY))
            return false;
        // A part of the text would paste part of a row or of a cell.
        const QString text = data->text();
        std::string bytes;
        // The QString length is checked first, so an over-long text is never converted. The
        // converted bytes can still pass the limit, since one character may encode to several
        // bytes.
        if (size_t(text.size()) <= m_maxDropTextBytes)
            bytes = modeltext::FromEditor(text, CodePage());
        if (size_t(text.size()) > m_maxDropTextBytes || bytes.size() > m_maxDropTextBytes) {
            Ui().ShowMessage(UserMessage{TextTooLongMessage(m_maxDropTextBytes), {}, MessageIcon::Warning});
            return false;
        }
        // Dropped text is pasted without selecting the pasted block.
        PasteTextToGrid(cell, bytes, false);
    }
    repaintAll();
    return true;
}

void CGridCtrl::dragEnterEvent(QDragEnterEvent* e)
{
    // Entering is judged like a move, so the first position is accepted or refused at once.
    dragMoveEvent(e);
}

void CGridCtrl::dragMoveEvent(QDragMoveEvent* e)
{
    const int effect = OnDragOver(e->mimeData(), e->modifiers(), e->position().toPoint());
    if (effect == 0) {
        e->ignore();
        return;
    }
    // An effect of 1 maps to copy; any other nonzero value maps to move.
    e->setDropAction(effect == 1 ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
}

void CGridCtrl::dragLeaveEvent(QDragLeaveEvent*)
{
    OnDragLeave();
}

void CGridCtrl::dropEvent(QDropEvent* e)
{
    // OnDragOver runs again to get the effect for the drop point and the current modifiers.
    const int effect = OnDragOver(e->mimeData(), e->modifiers(), e->position().toPoint());
    if (OnDrop(e->mimeData(), effect, e->position().toPoint())) {
        e->setDropAction(effect == 1 ? Qt::CopyAction : Qt::MoveAction);
        e->accept();
    } else {
        e->ignore();
    }
}

// --- Editing

void CGridCtrl::OnEditCell(int row, int col, QPoint point, const CEditStart& start)
{
    // Nothing is edited when the cell is not editable, cannot be made visible, or the owner
    // refuses with a negative value. EnsureVisible scrolls first, since the rectangle is taken
    // from the visible cell.
    m_titleTip->Hide();
    if (!IsCellEditable(row, col))
        return;
    EnsureVisible(row, col);
    RECT rect;
    if (!IsCellVisible(row, col) || !GetCellRect(row, col, rect))
        return;
    if (m_owner && m_owner->BeginLabelEdit(row, col) < 0)
        return;
    if (CGridCellBase* cell = GetCell(row, col))
        cell->Edit(row, col, rect, point, start);
}

void CGridCtrl::EndEditing()
{
    // Does nothing when m_editor is not a CGridInPlaceEdit.
    if (auto* edit = qobject_cast<CGridInPlaceEdit*>(m_editor))
        edit->EndEdit();
}

bool CGridCtrl::ValidateEdit(int row, int col, const std::string& text)
{
    CGridCellBase* cell = GetCell(row, col);
    // A missing cell accepts any text.
    return cell ? cell->ValidateEdit(text) : true;
}

void CGridCtrl::OnEndEditCell(int row, int col, const std::string& text)
{
    // Unchanged text skips validation and the owner, but the cell's and m_virtualCell's OnEndEdit
    // still run.
    const std::string old = GetItemText(row, col);
    if (text != old) {
        // In non-virtual mode the new text is stored before the owner sees it, and the old text is
        // put back if validation or the owner rejects it. In virtual mode nothing is stored here.
        if (!m_virtual)
            SetItemText(row, col, text);
        if (ValidateEdit(row, col, text) && !(m_owner && m_owner->EndLabelEdit(row, col, text) < 0)) {
            SetModified(row, col);
            RedrawCell(row, col);
        } else if (!m_virtual) {
            SetItemText(row, col, old);
        }
    }
    if (CGridCellBase* cell = GetCell(row, col))
        cell->OnEndEdit();
    m_virtualCell.OnEndEdit();
}

void CGridCtrl::EditorEnded(int row, int col, const std::string& text, int lastKey)
{
    OnEndEditCell(row, col, text);
    // Navigation keys that closed the editor move the focus as if pressed in the grid, then reopen
    // an editor on the focus cell. Where the key cannot move, such as Down on the last row, the
    // editor reopens on the same cell.
    switch (lastKey) {
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_End: case Qt::Key_Home: case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
        handleKey(lastKey, lastKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        OnEditCell(m_focus.row, m_focus.col, QPoint(-1, -1), CEditStart::Key(lastKey));
        break;
    default:
        break;
    }
}

// --- Sorting

bool CGridCtrl::SortByColumn(int col, bool ascending)
{
    // The row-0 header cells of the old and new sort columns are repainted. Selection and focus
    // are cleared because rows change places, then all non-fixed rows are sorted.
    if (m_sortColumn >= 0)
        invalidateCell(0, m_sortColumn);
    invalidateCell(0, col);
    m_sortColumn = col;
    m_sortAscending = ascending;
    m_selection.Clear();
    m_prevSelection.Clear();
    SetFocusCell(-1, -1);
    return SortItems(col, ascending, 0, m_fixedRows, -1);
}

bool CGridCtrl::SortItems(int col, bool ascending, intptr_t data, int low, int high)
{
    // A column out of range returns false; a negative low means the first non-fixed row, and a
    // high of -1 means the last row.
    if (col < 0 || col >= m_cols)
        return false;
    if (low < 0)
        low = m_fixedRows;
    if (high == -1)
        high = m_rows - 1;
    // Virtual mode ignores col, low, high and data. It stable-sorts m_rowOrder after the fixed
    // rows, so equal rows keep their order; descending swaps the comparison's arguments.
    if (m_virtual) {
        if (!m_virtualCompare || m_fixedRows > int(m_rowOrder.size()))
            return false;
        std::stable_sort(m_rowOrder.begin() + m_fixedRows, m_rowOrder.end(), [&](int a, int b) {
            return ascending ? m_virtualCompare(a, b) : m_virtualCompare(b, a);
        });
        repaintAll();
        return true;
    }
    // sortHelper returns false for a range of one row or fewer, which still counts as success.
    const bool sorted = sortHelper(col, ascending, data, low, high);
    repaintAll();
    return sorted || low >= high;
}

bool CGridCtrl::sortHelper(int col, bool ascending, intptr_t data, int low, int high)
{
    // This is an in-place quicksort of rows low through high. compare returns -1, 0 or 1 from
    // m_compare (given data) when set; otherwise it uses std::string comparison of the texts, with
    // a null cell equal to anything.
    if (high <= low)
        return false;
    const auto compare = [&](const CGridCellBase* a, const CGridCellBase* b) -> int {
        if (m_compare)
            return m_compare(a, b, data);
        if (!a || !b)
            return 0;
        const int c = a->GetText().compare(b->GetText());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    // The pivot is taken once, from the middle row, before any swap.
    const CGridCellBase* pivot = cellAt((low + high) / 2, col);
    int lo = low, hi = high;
    while (lo <= hi) {
        if (ascending) {
            while (lo < high && compare(cellAt(lo, col), pivot) < 0)
                ++lo;
            while (hi > low && compare(cellAt(hi, col), pivot) > 0)
                --hi;
        } else {
            while (lo < high && compare(cellAt(lo, col), pivot) > 0)
                ++lo;
            while (hi > low && compare(cellAt(hi, col), pivot) < 0)
                --hi;
        }
        if (lo <= hi) {
            // Rows that compare equal are not swapped, but lo and hi still step past them.
            if (compare(cellAt(lo, col), cellAt(hi, col)) != 0) {
                // Each row's height moves with its cells.
                std::swap(m_cells[size_t(lo)], m_cells[size_t(hi)]);
                std::swap(m_rowHeights[size_t(lo)], m_rowHeights[size_t(hi)]);
            }
            ++lo;
            --hi;
        }
    }
    if (low < hi)
        sortHelper(col, ascending, data, low, hi);
    if (lo < high)
        sortHelper(col, ascending, data, lo, high);
    return true;
}

void CGridCtrl::Reorder(int from, int to)
{
    // Example: order [a,b,c,d]. From 3 to 1 gives [a,b,d,c]; from 0 to 2 gives [b,c,a,d]. In both
    // cases the moved entry ends up right after the target's entry.
    const int n = int(m_rowOrder.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    const int value = m_rowOrder[size_t(from)];
    m_rowOrder.erase(m_rowOrder.begin() + from);
    const int at = from >= to ? to + 1 : to;
    m_rowOrder.insert(m_rowOrder.begin() + std::min(at, int(m_rowOrder.size())), value);
    repaintAll();
}
