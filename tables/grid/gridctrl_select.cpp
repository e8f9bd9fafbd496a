// The grid: selection and focus.
#include "platform/uiservices.h"
#include "tables/grid/gridctrl.h"
#include "tables/gridowner.h"

#include <algorithm>

// The update area is Width()/Height() plus two pixels each way. Nothing is invalidated when
// GetCellRect returns false.
void CGridCtrl::invalidateCell(int row, int col)
{
    RECT r;
    if (GetCellRect(row, col, r))
        viewport()->update(QRect(r.left, r.top, int(r.Width()) + 2, int(r.Height()) + 2));
}

// Repaints fixed header cells only when m_trackFocusCell is on. All fixed rows in the cell's
// column are repainted when the column differs from `other`'s, and all fixed columns in its row
// when the row differs. Moving focus within one row therefore leaves the row header alone.
void CGridCtrl::redrawFocusHeaders(CCellID cell, CCellID other)
{
    if (!m_trackFocusCell || !IsValid(cell))
        return;
    if (cell.col != other.col)
        for (int r = 0; r < m_fixedRows; ++r)
            invalidateCell(r, cell.col);
    if (cell.row != other.row)
        for (int c = 0; c < m_fixedCols; ++c)
            invalidateCell(cell.row, c);
}

// The equality test runs before clamping. A fixed row or column is moved to the first non-fixed
// one, while -1 stays as none: with one fixed row, row 0 becomes row 1. m_lastFocus changes only
// for valid cells, so clearing focus with -1s keeps it. The previous focus is returned.
CCellID CGridCtrl::SetFocusCell(int row, int col)
{
    CCellID cell(row, col);
    if (cell == m_focus)
        return m_focus;
    if (cell.row != -1 && cell.row < m_fixedRows)
        cell.row = m_fixedRows;
    if (cell.col != -1 && cell.col < m_fixedCols)
        cell.col = m_fixedCols;
    const CCellID previous = m_focus;
    m_focus = cell;
    if (IsValid(cell))
        m_lastFocus = cell;
    if (IsValid(previous)) {
        invalidateCell(previous.row, previous.col);
        redrawFocusHeaders(previous, cell);
    }
    if (IsValid(cell)) {
        invalidateCell(cell.row, cell.col);
        redrawFocusHeaders(cell, previous);
    }
    return previous;
}

void CGridCtrl::SetSelectedRange(const CCellRange& wanted, bool /*forceRepaint*/, bool select)
{
    if (!m_enableSelection)
        return;
    CCellRange range = wanted;
    // A row bound inside the fixed rows is moved to the first non-fixed row. Negative bounds are
    // left as they are.
    if (range.minRow >= 0 && range.minRow < m_fixedRows)
        range.minRow = m_fixedRows;
    if (range.maxRow >= 0 && range.maxRow < m_fixedRows)
        range.maxRow = m_fixedRows;
    if (range.minCol >= 0 && range.minCol < selectionStartColumn())
        range.minCol = m_fixedCols;
    if (range.maxCol >= 0 && range.maxCol < selectionStartColumn())
        range.maxCol = m_fixedCols;
    // When selecting, the selection is rebuilt from m_prevSelection (cut to the grid size) and the
    // range is then added. For example, a previous (5,2) plus rows 1..3 of column 1 gives four
    // cells. The previous selection is not restored in single-row list mode or when the range is
    // invalid. When deselecting, the range is removed from the current selection without clearing
    // it first.
    if (select) {
        m_selection.Clear();
        if (!(m_singleRowSelection && m_listMode) && range.IsValid()) {
            m_prevSelection.Truncate(m_rows, m_cols);
            m_prevSelection.ForEach([this](int r, int c) { m_selection.Set(r, c, true); });
        }
    }
    // A range reaching past the last row or column is not applied at all.
    if (range.IsValid() && range.maxRow < m_rows && range.maxCol < m_cols)
        m_selection.SetRange(range, select);
    repaintAll();
}

// m_prevSelection is cleared first, so the empty range leaves nothing selected. The focus cell is
// then cleared.
void CGridCtrl::ResetSelectedRange()
{
    m_prevSelection.Clear();
    SetSelectedRange(CCellRange(), false, true);
    SetFocusCell(-1, -1);
}

CCellRange CGridCtrl::GetSelectedCellRange() const
{
    // An empty selection yields an inverted range with max -1, which ToggleSelectAll tests for.
    if (m_selection.IsEmpty())
        return CCellRange(m_rows, m_cols, -1, -1);
    return m_selection.Bounds();
}

void CGridCtrl::SelectAllCells()
{
    if (!m_enableSelection)
        return;
    // A wait cursor is shown while every non-fixed cell is selected.
    CWaitCursor wait;
    SetSelectedRange(CCellRange(m_fixedRows, m_fixedCols, m_rows - 1, m_cols - 1));
}

void CGridCtrl::SelectColumns(CCellID cell)
{
    if (!m_enableSelection || cell.col < m_fixedCols)
        return;
    // The anchor is m_selectionStart when it is valid, otherwise the clicked cell. For example,
    // anchor column 3 and click column 1 select columns 1..3 over all non-fixed rows.
    const int start = IsValid(m_selectionStart) ? m_selectionStart.col : cell.col;
    if (m_singleColSelection)
        SetSelectedRange(CCellRange(m_fixedRows, cell.col, m_rows - 1, cell.col));
    else
        SetSelectedRange(CCellRange(m_fixedRows, std::min(start, cell.col), m_rows - 1, std::max(start, cell.col)));
}

void CGridCtrl::SelectRows(CCellID cell)
{
    if (!m_enableSelection || cell.row < m_fixedRows)
        return;
    const int start = IsValid(m_selectionStart) ? m_selectionStart.row : cell.row;
    // Only one row is selected when single-row selection is combined with list mode. Otherwise the
    // rows run from the anchor to the clicked row.
    if (m_singleRowSelection && m_listMode)
        SetSelectedRange(CCellRange(cell.row, selectionStartColumn(), cell.row, m_cols - 1));
    else
        SetSelectedRange(
            CCellRange(std::min(start, cell.row), selectionStartColumn(), std::max(start, cell.row), m_cols - 1));
}

void CGridCtrl::SelectCells(CCellID cell)
{
    if (!m_enableSelection || cell.row < m_fixedRows || cell.col < m_fixedCols)
        return;
    // Selects the rectangle spanned by the anchor and the clicked cell.
    const CCellID start = IsValid(m_selectionStart) ? m_selectionStart : cell;
    SetSelectedRange(CCellRange(std::min(start.row, cell.row), std::min(start.col, cell.col),
                                std::max(start.row, cell.row), std::max(start.col, cell.col)));
}

void CGridCtrl::OnSelecting(CCellID cell)
{
    if (!m_enableSelection)
        return;
    switch (m_mouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(cell); break;
    case MOUSE_SELECT_ROW: SelectRows(cell); break;
    case MOUSE_SELECT_CELLS: SelectCells(cell); break;
    default: break;
    }
}

void CGridCtrl::ToggleSelectAll()
{
    const CCellRange range = GetSelectedCellRange();
    // Nothing selected selects everything, with owner notifications. Anything selected clears both
    // the selection and the focus.
    if (range.maxRow == -1 || range.maxCol == -1) {
        OnEditSelectAll();
    } else {
        ResetSelectedRange();
        repaintAll();
    }
}

void CGridCtrl::OnEditSelectAll()
{
    // ItemChanging is given the cell where the left button went down; ItemChanged is given the
    // focus cell.
    if (m_owner)
        m_owner->ItemChanging(m_leftClickDown.row, m_leftClickDown.col);
    SelectAllCells();
    if (m_owner)
        m_owner->ItemChanged(m_focus.row, m_focus.col);
}

void CGridCtrl::EnableSelection(bool on)
{
    // A reset runs once under the old setting and once under the new one, so the selection is
    // cleared whichever of the two has selection enabled.
    ResetSelectedRange();
    m_enableSelection = on;
    ResetSelectedRange();
}
