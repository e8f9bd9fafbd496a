/*
 * Draws a preview of the sheet that holds the document's current table row into the view's back
 * buffer, and handles the zoom commands. PaintScene clears the buffer and draws the whole sheet
 * through paintSheet. While it draws, it records each label position's label number and drawn
 * rectangle, and where the header and footer drew. CurrentRowChanged uses these records to find
 * the old and new rows' positions and asks for a part redraw. PaintScenePart then runs paintSheet
 * again with m_part set, and only what meets that part is drawn. ScaleFor turns zoom and window
 * size into pixels per inch, and updateScrollSizes scales the scrollable content by the zoom.
 */
#include "shell/views/labelpreview.h"

#include "content/tables/drawcontext.h"
#include "document/label/label.h"
#include "document/print/sheetpainter.h"
#include "document/project/projectdoc.h"
#include "platform/commandids.h"
#include "platform/units.h"
#include "shell/application/contextmenus.h"
#include "shell/frame/ribbonbar.h"
#include "shell/printdriver.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QResizeEvent>

#include <algorithm>
#include <array>

namespace preview {

namespace {

constexpr const char* kNoLabelText = "Preview: No label selected";

struct ZoomCommand {
    int id;
    int percent;
};
// Each entry sets its percentage when run and shows as checked while m_zoom equals it. A typed
// zoom such as 150 checks none of them.
constexpr std::array<ZoomCommand, 6> kZoomCommands{{{cmd::kZoom50, 50},
                                                    {cmd::kZoom75, 75},
                                                    {cmd::kZoom100, 100},
                                                    {cmd::kZoom200, 200},
                                                    {cmd::kZoom300, 300},
                                                    {cmd::kZoom400, 400}}};

} // namespace

// Page sides are in micrometres, so zoom x pixels x 254 / side gives pixels per inch at that zoom.
// The usable area leaves kPageLeft and kPageTop free on both sides. Example: an A4 page (210000 x
// 297000) in an 816 x 608 window at zoom 100 gives 96 by width and 51 by height. The smaller
// value, 51, becomes pct (5100 + 48) / 96 = 53, and the scale is (96 x 53 + 50) / 100 = 51.
int ScaleFor(const SheetSize& page, int zoom, int w, int h, int dpi, int* percent)
{
    if (dpi <= 0)
        dpi = 96;
    int64_t pct = 100;
    if (page.width > 0 && page.height > 0) {
        // 64 bits: zoom x height x 254 passes 2^31 in tall windows at high zoom.
        const int64_t usableW = std::max(w - 16, 1);
        const int64_t usableH = std::max(h - 8, 1);
        const int64_t byHeight = int64_t(zoom) * usableH * 254 / page.height;
        const int64_t byWidth = int64_t(zoom) * usableW * 254 / page.width;
        const int64_t value = std::min(byHeight, byWidth);
        pct = (value * 100 + dpi / 2) / dpi;
    }
    // A page far larger than the window still draws at 1 %.
    pct = std::clamp<int64_t>(pct, 1, INT32_MAX / 1000);
    if (percent)
        *percent = int(pct);
    // The scale is rebuilt from the rounded percentage, so it is always a whole percentage of dpi.
    return units::clamp32((int64_t(dpi) * pct + 50) / 100);
}

int32_t ToPixels(int64_t um, int scale)
{
    return units::UmToPxWide(um, scale);
}

} // namespace preview

using namespace preview;

CLabelPreview::CLabelPreview(CVorteplanSoftLabelDoc* document, Links links, QWidget* parent)
    : CBackBufferView(parent), m_document(document), m_links(std::move(links))
{
    setFocusPolicy(Qt::StrongFocus);
    registerCommands();
}

CLabelPreview::~CLabelPreview() = default;

void CLabelPreview::registerCommands()
{
    // The zoom box text is read only when the command runs.
    OnCommand(cmd::kZoomBox, [this] {
        if (m_links.ribbon)
            OnZoomText(m_links.ribbon->GetEditText(cmd::kZoomBox));
    }, [this](CCmdUI& ui) {
        // The box shows this view's zoom only while the view or its viewport has focus, so another
        // focused view can fill it.
        if (hasFocus() || viewport()->hasFocus())
            ui.SetText(QStringLiteral("%1 %").arg(m_zoom));
    });
    for (const ZoomCommand& z : kZoomCommands)
        OnCommand(z.id, [this, z] { SetZoom(z.percent); },
                  [this, z](CCmdUI& ui) { ui.SetCheck(m_zoom == z.percent ? 1 : 0); });
    OnCommand(cmd::kShowTable, [this] {
        if (m_links.forwardToParent)
            m_links.forwardToParent(cmd::kShowTable);
    });
}

namespace {

// RECT right and bottom are exclusive, while QRect right() and bottom() are inclusive. That is why
// one side uses <= and the other uses >. An empty RECT meets nothing.
bool meets(const RECT& r, const QRect& part)
{
    return !r.IsEmpty() && r.left <= part.right() && r.right > part.left() && r.top <= part.bottom() &&
           r.bottom > part.top();
}

} // namespace

void CLabelPreview::Invalidate()
{
    RedrawScene();
}

void CLabelPreview::CurrentRowChanged(int from, int to)
{
    // With no usable record, the whole scene is redrawn instead.
    if (const std::optional<QRect> part = rowsPart(from, to))
        RedrawSceneRect(*part);
    else
        RedrawScene();
}

std::optional<QRect> CLabelPreview::rowsPart(int from, int to) const
{
    // Records can only be used once a whole sheet has finished drawing. Until then m_drawnFirst is
    // -1.
    if (!m_document || IsSceneStale() || !isVisible() || m_drawnFirst < 0)
        return std::nullopt;
    CTemplate& tpl = m_document->GetCurrentTemplate();
    const CLabel* label = tpl.GetLabel();
    if (!label)
        return std::nullopt;
    const CSheetLayout layout(*label, FillOrderOf(tpl));
    // Only row `to` is checked: when its sheet starts at a different label number than the drawn
    // one, the whole scene must be drawn.
    if (layout.IsEmpty() || layout.SheetFirstNumber(to, m_drawnStep) != m_drawnFirst)
        return std::nullopt;
    QRect part;
    for (size_t i = 0; i < m_drawnNumbers.size() && i < m_drawnBounds.size(); ++i) {
        const int64_t number = m_drawnNumbers[i];
        for (const int64_t row : {int64_t(from), int64_t(to)})
            if (row + 1 >= number && row + 1 < number + m_drawnStep) {
                const RECT& b = m_drawnBounds[i];
                if (!b.IsEmpty())
                    part |= QRect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1));
            }
    }
    return part;
}

void CLabelPreview::PaintScenePart(CDC& dc, const QRect& rect)
{
    m_part = rect;
    const QSize size = viewport()->size();
    // The inclusive QRect gets +1 on right and bottom to become an exclusive RECT. Only the part
    // is cleared before the sheet is drawn over it.
    dc.FillSolidRect(RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, kBackground);
    if (m_document)
        paintSheet(dc, size.width(), size.height());
    // m_part is reset so that the next whole paint records positions again.
    m_part.reset();
}

void CLabelPreview::SetZoom(int percent)
{
    m_zoom = percent;
    updateScrollSizes();
}

bool CLabelPreview::OnZoomText(const QString& text)
{
    // "%d": optional blanks and sign, then digits; the rest is ignored.
    const QString t = text.trimmed();
    // Reads like "%d". At most ten digits are taken, so the value fits in qlonglong, and a sign
    // with no digits is refused. Example: " 150 %" reads 150, while "5000" is out of range and
    // returns false.
    int end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    const int digitsFrom = end;
    while (end < t.size() && t[end].isDigit() && end - digitsFrom < 10)
        ++end;
    if (end == digitsFrom)
        return false;
    bool ok = false;
    const qlonglong value = t.left(end).toLongLong(&ok);
    if (!ok || value < kMinZoomText || value > kMaxZoomText)
        return false;
    SetZoom(int(value));
    return true;
}

void CLabelPreview::updateScrollSizes()
{
    const QSize client = viewport()->size();
    // The content is the viewport scaled by the zoom, capped at INT32_MAX / 2. At 200 % an 800 x
    // 600 viewport scrolls over 1600 x 1200.
    const auto scaled = [this](int v) { return int(std::min<int64_t>(int64_t(v) * m_zoom / 100, INT32_MAX / 2)); };
    SetContentSize(QSize(scaled(client.width()), scaled(client.height())));
}

void CLabelPreview::resizeEvent(QResizeEvent* event)
{
    CBackBufferView::resizeEvent(event);
    // The content size follows the viewport, so each resize sets it again.
    updateScrollSizes();
}

void CLabelPreview::focusInEvent(QFocusEvent* event)
{
    CBackBufferView::focusInEvent(event);
    if (m_links.activate)
        m_links.activate(this);
}

void CLabelPreview::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_links.menus)
        m_links.menus->ShowPopupMenu(QStringLiteral("Preview"), event->globalPos(), this);
}

void CLabelPreview::mousePressEvent(QMouseEvent* event)
{
    // The splitter handle above takes drags of the bar; a press in the view
    // only makes it active.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void CLabelPreview::PaintScene(CDC& dc)
{
    const QSize size = viewport()->size();
    // Every record is reset before drawing. A scene that stops early (no document, no label, a
    // failed paint) therefore keeps m_drawnFirst at -1, and no part can be redrawn from it.
    dc.FillSolidRect(RECT{0, 0, BackBuffer().width(), BackBuffer().height()}, kBackground);
    m_drawnLabels = 0;
    m_drawnNumbers.clear();
    m_drawnBounds.clear();
    m_drawnFirst = -1;
    m_headerFooterBounds = RECT{};
    if (!m_document)
        return;
    paintSheet(dc, size.width(), size.height());
}

void CLabelPreview::paintSheet(CDC& dc, int width, int height)
{
    CVorteplanSoftLabelDoc& doc = *m_document;
    CTemplate& tpl = doc.GetCurrentTemplate();
    const CLabel* label = tpl.GetLabel();
    const QPoint scroll = ScrollPosition();
    if (!label) {
        CDCStateScope state(dc);
        dc.SetBkMode(TRANSPARENT);
        // The message sits in content coordinates and moves with the scroll position, like the
        // sheet.
        RECT r{20 - scroll.x(), 20 - scroll.y(), 400 - scroll.x(), 400 - scroll.y()};
        dc.DrawText(kNoLabelText, r, DT_LEFT | DT_TOP | DT_WORDBREAK);
        return;
    }

    const CSheetLayout layout(*label, FillOrderOf(tpl));
    const SheetSize page = layout.PaperSize();
    int percent = 100;
    // The scale is worked out on every paint from the current window size, so a resize refits the
    // page.
    const int scale = ScaleFor(page, m_zoom, width, height, LogPixelsY(), &percent);
    m_scale = scale;
    {
        CDCStateScope state(dc);
        dc.SelectPen(CPen{PS_SOLID, 1, RGB(0, 0, 0)});
        dc.SelectBrush(CBrush::Solid(RGB(255, 255, 255)));
        const int left = kPageLeft - scroll.x();
        const int top = kPageTop - scroll.y();
        // The frame is one pixel wider and taller so the 1-pixel pen encloses the whole page.
        // clampAdd keeps very large pages within int.
        dc.Rectangle(left, top, units::clampAdd(left, int64_t(ToPixels(page.width, scale)) + 1),
                     units::clampAdd(top, int64_t(ToPixels(page.height, scale)) + 1));
    }
    if (layout.IsEmpty())
        return;

    // The sheet that holds the current row, as it is printed: every place
    // of the paper at `scale` pixels per inch from the window's corner.
    const int step = label->IsModuleMarking() ? doc.MarksPerStrip() : 1;
    const int64_t first = layout.SheetFirstNumber(doc.GetCurrentTableRow(), step);
    SheetPaintOptions options;
    options.area.flags = kDrawPreview;
    // Barcodes laid out as the application's printer lays them out.
    const QPrinter& printer = CPrintDriver::ApplicationPrinter();
    options.area.resolutionX = printer.logicalDpiX();
    options.area.resolutionY = printer.logicalDpiY();
    options.outlines = true;
    // Label numbers are 1-based, so table row 0 is label 1.
    options.currentLabel = int64_t(doc.GetCurrentTableRow()) + 1;
    const POINT origin{kPageLeft - scroll.x(), kPageTop - scroll.y()};
    CSheetPainter painter(doc, layout, SheetMapping::Screen(scale, percent, origin), options);
    // A part of the scene draws again only what drew over it, in the same
    // order: the rest of the scene is as it was.
    if (!m_part || meets(m_headerFooterBounds, *m_part)) {
        dc.TrackDrawing(m_part ? nullptr : &m_headerFooterBounds);
        const bool painted = painter.PaintHeaderFooter(dc, first);
        dc.TrackDrawing(nullptr);
        if (!painted)
            return;
    }
    CSheetPainter::Walk walk;
    walk.window = RECT{0, 0, width, height};
    walk.maxPositions = kMaxDrawnPositions;
    size_t visited = 0;
    // The callback runs once per position, in the painter's order. `visited` indexes the whole
    // paint's records, which a part paint walks in the same order.
    const CSheetPainter::WalkEnd end = painter.PaintLabels(dc, walk, [&](const SheetPosition& p) {
        const int64_t number = layout.NumberAt(first, p, step);
        const size_t index = visited++;
        if (m_part) {
            // A position with no record, or whose recorded drawing meets the part, is drawn again;
            // every other position is skipped.
            if (index < m_drawnBounds.size() && !meets(m_drawnBounds[index], *m_part))
                return CSheetPainter::Step::Next;
            return painter.PaintLabel(dc, p, number) ? CSheetPainter::Step::Next : CSheetPainter::Step::Failed;
        }
        ++m_drawnLabels;
        // Numbers are stored clamped to 32 bits, while the sheet's first number stays 64-bit.
        m_drawnNumbers.push_back(units::clamp32(number));
        RECT drawn{};
        dc.TrackDrawing(&drawn);
        const bool painted = painter.PaintLabel(dc, p, number);
        dc.TrackDrawing(nullptr);
        m_drawnBounds.push_back(drawn);
        return painted ? CSheetPainter::Step::Next : CSheetPainter::Step::Failed;
    });
    // A sheet drawn whole can have parts drawn again.
    if (!m_part && end != CSheetPainter::WalkEnd::Failed) {
        m_drawnFirst = first;
        m_drawnStep = step;
    }
}
