// The grid: painting, focus, palette and scrolling events.
#include "platform/dc.h"
#include "platform/uiservices.h"
#include "tables/grid/gridctrl.h"
#include "tables/grid/titletip.h"
#include "tables/gridowner.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Edges are compared with different rules: `cell` covers up to and including its right and bottom
// edges, while `clip` stops just before its own. So a cell {0,0,9,9} does not meet a clip starting
// at x=10, because 9 >= 10 fails.
bool intersects(const RECT& cell, const RECT& clip)
{
    // `cell` inclusive, `clip` exclusive.
    return cell.left < clip.right && cell.right >= clip.left && cell.top < clip.bottom && cell.bottom >= clip.top;
}

} // namespace

// Paints with a CDC fixed at 96 DPI, then draws the divider last. The inversion must act on the
// cells just drawn; done before OnDraw, it would be painted over.
void CGridCtrl::paintEvent(QPaintEvent* e)
{
    QPainter painter(viewport());
    CDC dc(&painter, 96, 96, viewport()->width(), viewport()->height());
    const QRect r = e->rect();
    // QRect::right() is left + width - 1, so adding 1 gives OnDraw an exclusive edge. For example,
    // x=0 with width 100 gives right() 99 and RECT right 100.
    OnDraw(dc, RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    if (m_dividerPos) {
        // The sizing line, inverted over what lies below.
        const bool column = m_mouseMode == MOUSE_SIZING_COL;
        // A two-pixel band across the whole viewport at *m_dividerPos. drawDivider invalidates
        // this same strip.
        const RECT line = column ? RECT{*m_dividerPos, 0, *m_dividerPos + 2, viewport()->height()}
                                 : RECT{0, *m_dividerPos, viewport()->width(), *m_dividerPos + 2};
        dc.InvertRect(line);
    }
}

// Returns at once when drawing is off or the clip is empty. Otherwise it fills backgrounds, draws
// cells in four groups (corner, fixed columns, fixed rows, body) and then draws grid lines over
// them. A virtual-mode owner gets a cache hint for the visible range before any cell is read, and
// -1s after the last one.
void CGridCtrl::OnDraw(CDC& dc, const RECT& clip)
{
    if (!m_allowDraw || clip.IsEmpty())
        return;
    const QSize client = viewport()->size();
    const int fixedW = GetFixedColumnWidth();
    const int fixedH = GetFixedRowHeight();
    const CCellRange vis = GetVisibleNonFixedCellRange();

    // The visible cells' extent.
    int64_t right = fixedW, bottom = fixedH;
    for (int c = vis.minCol; c <= vis.maxCol; ++c)
        right += GetColumnWidth(c);
    for (int r = vis.minRow; r <= vis.maxRow; ++r)
        bottom += GetRowHeight(r);
    const int32_t cellsRight = int32_t(std::min<int64_t>(right, client.width()));
    const int32_t cellsBottom = int32_t(std::min<int64_t>(bottom, client.height()));

    // The whole client gets the grid background first. Each of the four region fills stops at
    // cellsRight/cellsBottom, so space past the last visible cell keeps the grid background.
    dc.FillSolidRect(RECT{0, 0, client.width(), client.height()}, m_gridBkColor);
    dc.FillSolidRect(RECT{0, 0, fixedW, fixedH}, m_cellFixedRowColDef.GetBackClr());
    dc.FillSolidRect(RECT{0, fixedH, fixedW, cellsBottom}, m_cellFixedColDef.GetBackClr());
    dc.FillSolidRect(RECT{fixedW, 0, cellsRight, fixedH}, m_cellFixedRowDef.GetBackClr());
    dc.FillSolidRect(RECT{fixedW, fixedH, cellsRight, cellsBottom}, m_cellDefault.GetBackClr());

    if (m_virtual && m_owner)
        m_owner->OdCacheHint(vis.minRow, vis.minCol, vis.maxRow, vis.maxCol);

    // Rows or columns with zero size are skipped. The rect includes its last pixel: x=50, w=20
    // gives 50..69, and the next column starts at 70. Cells outside the clip, and positions where
    // GetCell returns null, draw nothing over the background.
    const auto drawCell = [&](int row, int col, int x, int y) {
        const int w = GetColumnWidth(col), h = GetRowHeight(row);
        if (w <= 0 || h <= 0)
            return;
        const RECT rect{x, y, x + w - 1, y + h - 1};
        if (!intersects(rect, clip))
            return;
        if (CGridCellBase* cell = GetCell(row, col))
            cell->Draw(dc, row, col, rect, m_hasFocus, true);
    };
    // Corner cells, fixed columns, fixed rows, then the rest row by row.
    int y = 0;
    // The corner: every fixed row crossed with every fixed column.
    for (int row = 0; row < m_fixedRows; ++row) {
        int x = 0;
        for (int col = 0; col < m_fixedCols; ++col) {
            drawCell(row, col, x, y);
            x += GetColumnWidth(col);
        }
        y += GetRowHeight(row);
    }
    // The fixed columns for the visible non-fixed rows, starting below the fixed rows.
    y = fixedH;
    for (int row = vis.minRow; row <= vis.maxRow; ++row) {
        int x = 0;
        for (int col = 0; col < m_fixedCols; ++col) {
            drawCell(row, col, x, y);
            x += GetColumnWidth(col);
        }
        y += GetRowHeight(row);
    }
    // The fixed rows for the visible non-fixed columns, starting right of the fixed columns.
    y = 0;
    for (int row = 0; row < m_fixedRows; ++row) {
        int x = fixedW;
        for (int col = vis.minCol; col <= vis.maxCol; ++col) {
            drawCell(row, col, x, y);
            x += GetColumnWidth(col);
        }
        y += GetRowHeight(row);
    }
    y = fixedH;
    for (int row = vis.minRow; row <= vis.maxRow; ++row) {
        const int h = GetRowHeight(row);
        // Rows wholly above or below the clip are skipped without calling drawCell for each
        // column. y still advances past them below.
        if (y + h > clip.top && y < clip.bottom) {
            int x = fixedW;
            for (int col = vis.minCol; col <= vis.maxCol; ++col) {
                drawCell(row, col, x, y);
                x += GetColumnWidth(col);
            }
        }
        y += h;
    }

    // Each line is drawn after the cells, on the last pixel column of a visible non-fixed column,
    // covering that pixel. Zero-width columns add no line. For example, with fixedW 40 and widths
    // 60, 0, 30, lines go at x 99 and 129.
    if (m_gridLines & GVL_VERT) {
        int x = fixedW;
        for (int col = vis.minCol; col <= vis.maxCol; ++col) {
            const int w = GetColumnWidth(col);
            if (w > 0) {
                x += w;
                dc.FillSolidRect(RECT{x - 1, fixedH, x, cellsBottom}, m_gridLineColor);
            }
        }
    }
    // Rows are handled the same way: one line on the last pixel row of each visible row with a
    // nonzero height, from fixedW to cellsRight.
    if (m_gridLines & GVL_HORZ) {
        int yy = fixedH;
        for (int row = vis.minRow; row <= vis.maxRow; ++row) {
            const int h = GetRowHeight(row);
            if (h > 0) {
                yy += h;
                dc.FillSolidRect(RECT{fixedW, yy - 1, cellsRight, yy}, m_gridLineColor);
            }
        }
    }
    if (m_virtual && m_owner)
        m_owner->OdCacheHint(-1, -1, -1, -1);
}

// Returns false, and invalidates nothing, when drawing is off or the cell is not visible.
// Otherwise the cell only gets scheduled, and paintEvent draws it later.
bool CGridCtrl::RedrawCell(int row, int col)
{
    if (!m_allowDraw || !IsCellVisible(row, col))
        return false;
    invalidateCell(row, col);
    return true;
}

// Invalidates only the strip at the current m_dividerPos. Moving the line therefore needs this
// call both at the old position and at the new one.
void CGridCtrl::drawDivider()
{
    if (!m_dividerPos)
        return;
    if (m_mouseMode == MOUSE_SIZING_COL)
        viewport()->update(QRect(*m_dividerPos, 0, 2, viewport()->height()));
    else
        viewport()->update(QRect(0, *m_dividerPos, viewport()->width(), 2));
}

// Only colours still equal to the last recorded system colours are replaced, so colours set
// explicitly are kept. For example, a default background equal to the old window colour takes the
// new window colour, while a yellow background stays yellow. The old values are compared before
// the m_sys* fields are overwritten.
void CGridCtrl::applySystemColours()
{
    const COLORREF windowText = Ui().SystemColor(SystemColour::WindowText);
    const COLORREF window = Ui().SystemColor(SystemColour::Window);
    const COLORREF btnFace = Ui().SystemColor(SystemColour::ButtonFace);
    const COLORREF btnShadow = Ui().SystemColor(SystemColour::ButtonShadow);
    for (CGridDefaultCell* def : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
        if (def->GetTextClr() == m_sysWindowText)
            def->SetTextClr(windowText);
        if (def->GetBackClr() == m_sysWindow)
            def->SetBackClr(window);
        else if (def->GetBackClr() == m_sysBtnFace)
            def->SetBackClr(btnFace);
    }
    if (m_gridBkColor == m_sysBtnShadow)
        m_gridBkColor = btnShadow;
    m_sysWindowText = windowText;
    m_sysWindow = window;
    m_sysBtnFace = btnFace;
    m_sysBtnShadow = btnShadow;
    repaintAll();
}

// Both the widget's own palette changes and application-wide ones reapply the colours before the
// base class handles the event.
void CGridCtrl::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
        applySystemColours();
    QAbstractScrollArea::changeEvent(e);
}

// m_hasFocus is set before the repaint because cells draw with it. An entry focus cell is picked
// only when m_focusOnEntry is on, no focus cell is valid, no mouse operation is running, and focus
// did not come from a mouse, popup or window activation.
void CGridCtrl::focusInEvent(QFocusEvent* e)
{
    m_hasFocus = true;
    // A click picks its own cell; the keyboard needs one to type into.
    const Qt::FocusReason reason = e->reason();
    if (m_focusOnEntry && !IsValid(m_focus) && m_mouseMode == MOUSE_NOTHING && reason != Qt::MouseFocusReason &&
        reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        if (const CCellID cell = entryFocusCell(); IsValid(cell))
            moveFocusByKey(cell, false);
    repaintAll();
    QAbstractScrollArea::focusInEvent(e);
}

// Cells are repainted with the focus flag cleared.
void CGridCtrl::focusOutEvent(QFocusEvent* e)
{
    m_hasFocus = false;
    repaintAll();
    QAbstractScrollArea::focusOutEvent(e);
}

void CGridCtrl::resizeEvent(QResizeEvent* e)
{
    // The base class runs first so the viewport already has its new size when the scroll bars are
    // recomputed. Any open edit ends before that.
    QAbstractScrollArea::resizeEvent(e);
    EndEditing();
    ResetScrollBars();
}

// dx and dy are not used: instead of shifting pixels, the whole viewport is repainted. Before
// that, editing ends and the title tip is hidden.
void CGridCtrl::scrollContentsBy(int, int)
{
    EndEditing();
    m_titleTip->Hide();
    invalidateTopLeft();
    repaintAll();
}
