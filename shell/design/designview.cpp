/*
 * Builds the design canvas and the parts of it that do not handle mouse or keys: it wires the drag
 * timer, the ribbon's category signal and the document's view list, and registers every command
 * group. Drawing runs in two steps of the back-buffer cycle: PrepareScene may adopt an area's
 * stored zoom and resize the scroll range, then PaintScene draws background, marker, area objects,
 * contours, help lines and any rubber band through the document. Zoom changes, whether set
 * directly or typed into the zoom box, flow through SetZoom into UpdateScrollSizes, which turns
 * the document's design extent into pixels. Scroll changes are re-emitted as position deltas.
 */
#include "shell/design/designview.h"

#include "content/objects/collection.h"
#include "content/tables/drawcontext.h"
#include "document/label/label.h"
#include "document/project/projectdoc.h"
#include "platform/commandids.h"
#include "platform/uiservices.h"
#include "platform/units.h"
#include "shell/application/contextmenus.h"
#include "shell/design/designlength.h"
#include "shell/feedbackdc.h"
#include "shell/frame/ribbonbar.h"
#include "shell/inplaceedit.h"

#include <QContextMenuEvent>
#include <QLocale>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

// Largest scroll size: a scroll bar holds an int, and the device context
// keeps its viewport origin within 2^30.
constexpr int64_t kMaxScrollExtent = int64_t(1) << 30;
constexpr int kFirstDrawProvisionalSize = 100;

int measureOfSystemLocale()
{
    // A US imperial locale selects designlength::kUS; every other measurement system, including
    // the UK imperial one, selects kMetric.
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? designlength::kUS
                                                                             : designlength::kMetric;
}

} // namespace

Vorteplan_SoftLabelDesignView::Vorteplan_SoftLabelDesignView(CVorteplanSoftLabelDoc* document, DesignViewLinks links,
                                                             QWidget* parent)
    : CBackBufferView(parent), m_pDocument(document), m_links(links), m_nMeasure(measureOfSystemLocale())
{
    // StrongFocus lets both clicks and Tab give the canvas focus, which the focus events and the
    // ribbon box refreshes depend on.
    setFocusPolicy(Qt::StrongFocus);
    m_dragTimer.setParent(this);
    m_dragTimer.setObjectName(QStringLiteral("dragTimer"));
    // Single-shot: each arming fires onDragTimer once, kDragDelayMs after it was started.
    m_dragTimer.setSingleShot(true);
    m_dragTimer.setInterval(kDragDelayMs);
    connect(&m_dragTimer, &QTimer::timeout, this, [this] { onDragTimer(); });
    // A provisional 100 by 100 range until the first PrepareScene or UpdateScrollSizes supplies
    // the real extent.
    setScrollSizes(QSize(kFirstDrawProvisionalSize, kFirstDrawProvisionalSize));
    // Taken after the provisional sizes, so the first scrolled signal reports a change from this
    // position.
    m_lastScroll = ScrollPosition();
    if (m_links.ribbon)
        connect(m_links.ribbon, &CRibbonBar::activeCategoryChanged, this, [this] { UpdateModuleMarkingMode(); });
    if (m_pDocument)
        m_pDocument->AddView(this);
    // The zoom-box handler, like every other handler, captures this view, so registration comes
    // after the links and document are stored.
    registerCommands();
    // Read once here; after this, the ribbon's activeCategoryChanged signal keeps it current.
    m_bModuleMarkingMode = IsModuleMarkingMode();
}

Vorteplan_SoftLabelDesignView::~Vorteplan_SoftLabelDesignView()
{
    // Stopped first so onDragTimer cannot run on a view that is being torn down.
    m_dragTimer.stop();
    releaseClipboardCollection();
    // The QPointer reads null if the editor was already destroyed, and deleting null does nothing.
    delete m_pInPlaceEdit.data();
    // The view unregisters from the document it joined in the constructor.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void Vorteplan_SoftLabelDesignView::registerCommands()
{
    OnCommand(cmd::kZoomBox, [this] {
        // Without a ribbon there is no box text to read, so the command does nothing.
        if (m_links.ribbon)
            OnZoomText(m_links.ribbon->GetEditText(cmd::kZoomBox));
    }, [this](CCmdUI& ui) {
        ui.Enable(m_pDocument != nullptr);
        // The box text is replaced only while the canvas has focus, formatted as the zoom followed
        // by " %".
        if (hasFocus())
            ui.SetText(QStringLiteral("%1 %").arg(m_nZoom));
    });
    registerMarkingCommands();
    registerEditCommands();
    registerFormatCommands();
    registerClipboardCommands();
    registerLabelCommands();
    registerPageCommands();
    registerLabelInfoCommands();
    registerModuleMarkingCommands();
    registerPrintCommands();
}

bool Vorteplan_SoftLabelDesignView::IsEditable() const
{
    return m_pDocument && !m_pDocument->GetCurrentTemplate().IsLocked();
}

CGraphCollection* Vorteplan_SoftLabelDesignView::area() const
{
    // Null without a document; otherwise the template supplies the collection at index m_nArea.
    return m_pDocument ? m_pDocument->GetCurrentTemplate().GetArea(m_nArea) : nullptr;
}

void Vorteplan_SoftLabelDesignView::SetArea(int areaIndex)
{
    m_nArea = areaIndex;
    // Only the scroll range is updated here; callers that need a repaint ask for one themselves.
    UpdateScrollSizes();
}

void Vorteplan_SoftLabelDesignView::SetShowFieldCodes(bool on)
{
    m_bShowFieldCodes = on;
    RedrawScene();
}

void Vorteplan_SoftLabelDesignView::SetSelectModules(bool on)
{
    m_bSelectModules = on;
    RedrawScene();
}

// --- device contexts and coordinates -------------------------------------------------------

void Vorteplan_SoftLabelDesignView::prepare(CDC& dc) const
{
    const QPoint scroll = ScrollPosition();
    // A negative origin shifts content pixels into viewport pixels: with the scroll at (0, 120),
    // the content point (50, 150) lands at client (50, 30).
    dc.SetViewportOrg(-scroll.x(), -scroll.y());
}

POINT Vorteplan_SoftLabelDesignView::toView(QPoint client) const
{
    const QPoint scroll = ScrollPosition();
    // The reverse of prepare: client points plus the scroll position, added through
    // units::clampAdd.
    return POINT{units::clampAdd(client.x(), scroll.x()), units::clampAdd(client.y(), scroll.y())};
}

void Vorteplan_SoftLabelDesignView::touchAll(CFeedbackDC& fb) const
{
    fb.Touch(RECT{0, 0, viewport()->width(), viewport()->height()});
}

void Vorteplan_SoftLabelDesignView::touchMarker(CFeedbackDC& fb, const CMarker& marker) const
{
    int l = 0, t = 0, r = 0, b = 0;
    marker.GetRect(l, t, r, b);
    const QPoint s = ScrollPosition();
    // The corners are sorted because the marker may report them in either order, then moved to
    // client pixels and padded by one pixel before and two after. For example, l=10, t=20, r=5,
    // b=8 with scroll (3, 4) touches {1, 3, 9, 18}.
    fb.Touch(RECT{std::min(l, r) - s.x() - 1, std::min(t, b) - s.y() - 1, std::max(l, r) - s.x() + 2,
                  std::max(t, b) - s.y() + 2});
}

// --- drawing --------------------------------------------------------------------------------

void Vorteplan_SoftLabelDesignView::PrepareScene()
{
    if (!m_pDocument)
        return;
    // The first drawing of each area takes the zoom the template stored
    // for that area, with the scroll sizes it gives, before it draws.
    if (m_nArea >= 0 && m_nArea < kTemplateAreas && !(m_zoomTakenAreas & (1u << m_nArea))) {
        m_zoomTakenAreas |= 1u << m_nArea;
        const int stored = m_pDocument->GetCurrentTemplate().GetZoom(m_nArea);
        if (stored >= kTemplateMinZoom) {
            m_nZoom = stored;
            // Emitted before the scroll range changes, while PrepareScene runs before the scene is
            // drawn, so listeners see the new zoom before anything paints.
            emit zoomed(m_nZoom);
            UpdateScrollSizes();
        }
    }
}

void Vorteplan_SoftLabelDesignView::PaintScene(CDC& dc)
{
    // The base class fills with the window colour first, so a canvas without a document shows a
    // plain background.
    CBackBufferView::PaintScene(dc);
    if (!m_pDocument)
        return;
    CVorteplanSoftLabelDoc& doc = *m_pDocument;
    const CTemplate& tpl = doc.GetCurrentTemplate();
    // Everything after this draws in view pixels.
    prepare(dc);
    doc.DrawLabelBackground(m_nZoom, dc, m_nArea);
    if (m_bModuleMarkingMode)
        doc.DrawCurrentMarker(dc, m_nZoom, hasFocus(), m_bSelectModules);

    const CLabel* label = tpl.GetLabel();
    const bool markingLabel = doc.IsModuleMarking();
    // The record shown is the current table row counted from 1, or -1 when there is no current
    // table. On a marking label, LocateMarker then maps that number.
    int record = doc.GetTable(doc.GetCurrentTableIndex()) ? doc.GetCurrentTableRow() + 1 : -1;
    if (markingLabel)
        record = doc.LocateMarker(record);

    AreaDrawRequest request;
    request.zoom = m_nZoom;
    request.borders = true;
    request.labelNumber = record;
    request.flags = markingLabel ? kDrawDesign | kDrawLabelNumbers : kDrawDesign;
    // Barcodes are laid out (and checked for fit) at the resolution of the
    // printer they print on: module and gap widths round to its pixels, so
    // the bars on the screen are as long as on paper.
    const QPrinter& target = printer();
    request.resolutionX = target.logicalDpiX();
    request.resolutionY = target.logicalDpiY();
    request.placeholder = m_bShowFieldCodes;
    doc.DrawArea(m_nArea, dc, request);

    // Field contours are not drawn while modules are being selected in marking mode.
    if (tpl.IsFieldContours() && !IsModuleSelection())
        doc.DrawAreaObjects(m_nArea, dc, m_nZoom);
    tpl.GetHelpLines().Draw(dc, m_nArea, m_nZoom, label);

    // A rubber band in progress goes back on top, so that its next XOR
    // erase finds it.
    if (m_nMouseMode == MouseRubberBand && m_pRubberBand && m_pRubberBand->IsVisible())
        m_pRubberBand->Draw(dc);
}

// --- zoom and scrolling ---------------------------------------------------------------------

int Vorteplan_SoftLabelDesignView::ScrollExtent(int64_t um, int zoom, int logPixels)
{
    // Pixels per inch at the zoom, rounded to the nearest: 96 dpi at 150 % gives (14400 + 50) /
    // 100 = 144.
    const int64_t ppi = (int64_t(logPixels) * zoom + 50) / 100;
    // 25400 micrometres make an inch. A 50000 um extent at 144 ppi gives 7200000 / 25400 = 283 px;
    // a negative extent gives 0.
    const int64_t px = ppi * std::max<int64_t>(um, 0) / 25400;
    return int(std::clamp<int64_t>(px, 0, kMaxScrollExtent));
}

void Vorteplan_SoftLabelDesignView::UpdateScrollSizes()
{
    if (!m_pDocument)
        return;
    // Width and height are converted separately because the logical resolution can differ per
    // axis.
    const QSize extent(ScrollExtent(m_pDocument->GetDesignWidth(m_nArea), m_nZoom, LogPixelsX()),
                       ScrollExtent(m_pDocument->GetDesignHeight(m_nArea), m_nZoom, LogPixelsY()));
    setScrollSizes(extent);
}

void Vorteplan_SoftLabelDesignView::setScrollSizes(QSize extent)
{
    SetContentSize(extent);
    // The scroll view's default steps: a page is a tenth of the extent, a
    // line a tenth of a page.
    const QSize page(extent.width() / 10, extent.height() / 10);
    SetScrollSteps(page, QSize(page.width() / 10, page.height() / 10));
}

void Vorteplan_SoftLabelDesignView::scrollContentsBy(int dx, int dy)
{
    CBackBufferView::scrollContentsBy(dx, dy);
    // The delta comes from the stored position rather than from dx and dy, which move the content.
    // Scrolling down by 40 therefore emits (0, 40).
    const QPoint now = ScrollPosition();
    const QPoint delta = now - m_lastScroll;
    m_lastScroll = now;
    emit scrolled(delta.x(), delta.y());
}

void Vorteplan_SoftLabelDesignView::SetZoom(int percent)
{
    // Any open in-place editor is closed before the zoom changes.
    EndInPlaceEdit();
    m_nZoom = percent;
    // The new zoom is stored for the current area so the template can keep it.
    if (m_pDocument)
        m_pDocument->SetZoomRate(m_nArea, percent);
    // RedrawScene only marks the scene stale, so the scene is drawn once, at the next paint, with
    // the scroll sizes set below.
    RedrawScene();
    emit zoomed(m_nZoom);
    UpdateScrollSizes();
}

bool Vorteplan_SoftLabelDesignView::OnZoomText(const QString& text)
{
    // "%d": optional white space, an optional sign and digits; whatever
    // follows is ignored.
    const QString trimmed = text.trimmed();
    int end = 0;
    // At most one leading sign is accepted.
    if (end < trimmed.size() && (trimmed[end] == u'+' || trimmed[end] == u'-'))
        ++end;
    const int digitsFrom = end;
    // Only ASCII digits count, so digits from other scripts end the number. Given "150%", end
    // stops at 3 and "150" is read.
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    // A lone sign or a text without leading digits is rejected; "-" leaves end equal to
    // digitsFrom.
    if (end == digitsFrom)
        return false;
    bool ok = false;
    const int value = trimmed.left(end).toInt(&ok);
    // Values outside kMinZoomText..kMaxZoomText are refused, so "+20" returns false and the zoom
    // stays as it was.
    if (!ok || value < kMinZoomText || value > kMaxZoomText)
        return false;
    SetZoom(value);
    return true;
}

// --- lengths --------------------------------------------------------------------------------

std::optional<int32_t> Vorteplan_SoftLabelDesignView::ParseLength(std::string_view text) const
{
    return designlength::ParseLength(text, m_nMeasure);
}

std::optional<int32_t> Vorteplan_SoftLabelDesignView::ParsePercent(std::string_view text)
{
    return designlength::ParsePercent(text);
}

std::string Vorteplan_SoftLabelDesignView::FormatLength(int32_t um) const
{
    return designlength::FormatLength(um, m_nMeasure);
}

// --- module marking -------------------------------------------------------------------------

bool Vorteplan_SoftLabelDesignView::IsModuleMarkingMode() const
{
    return m_links.ribbon && m_links.ribbon->GetActiveCategory() == kModuleMarkingCategory;
}

void Vorteplan_SoftLabelDesignView::UpdateModuleMarkingMode()
{
    const bool on = IsModuleMarkingMode();
    // Repainting happens only when the mode actually flips, so repeated category signals cost
    // nothing.
    if (on == m_bModuleMarkingMode)
        return;
    m_bModuleMarkingMode = on;
    RedrawScene();
}

// --- focus and context menu -----------------------------------------------------------------

void Vorteplan_SoftLabelDesignView::focusInEvent(QFocusEvent* event)
{
    CBackBufferView::focusInEvent(event);
    // In marking mode the current marker is drawn differently with and without focus, so the scene
    // is redrawn.
    if (m_bModuleMarkingMode)
        RedrawScene();
}

void Vorteplan_SoftLabelDesignView::focusOutEvent(QFocusEvent* event)
{
    CBackBufferView::focusOutEvent(event);
    if (m_bModuleMarkingMode)
        RedrawScene();
}

void Vorteplan_SoftLabelDesignView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_links.menus)
        m_links.menus->ShowPopupMenu(QStringLiteral("Design"), event->globalPos(), this);
    event->accept();
}
