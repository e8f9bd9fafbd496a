/*
 * Lays out one category's panels in a horizontal box that ends in a stretch, and collapses panels
 * from the right into buttons that open popups when the page is too narrow. AddPanel places each
 * panel before the stretch, together with a hidden button and an empty popup. Relayout runs on
 * every resize: it measures the panels, picks which ones to collapse, and moves each frame between
 * the row and its popup through setCollapsed. When anything changed, it then puts the Tab chain
 * back in panel order.
 */
#include "shell/frame/ribbonpage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMargin = 3;
constexpr int kSpacing = 3;

} // namespace

CRibbonPage::CRibbonPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ribbonPage"));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_layout->setSpacing(kSpacing);
    m_layout->addStretch(1);
}

void CRibbonPage::AddPanel(QFrame* panel, const QString& title, const QIcon& icon)
{
    Entry entry;
    entry.frame = panel;
    panel->setParent(this);
    // Inserting at count() - 1 keeps the trailing stretch last, so panels stay packed to the left
    // in the order they were added.
    m_layout->insertWidget(m_layout->count() - 1, panel);

    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("collapsedPanel"));
    button->setProperty("panel", title);
    button->setText(title);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setToolTip(title);
    button->hide();
    // The button goes straight after its panel, so it holds the panel's place in the row once the
    // frame leaves for the popup.
    m_layout->insertWidget(m_layout->count() - 1, button);
    entry.button = button;

    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("collapsedPanelPopup"));
    popup->setFrameShape(QFrame::StyledPanel);
    popup->setAutoFillBackground(true);
    auto* popupLayout = new QVBoxLayout(popup);
    popupLayout->setContentsMargins(2, 2, 2, 2);
    entry.popup = popup;

    // The click handler captures the slot that the push_back below fills.
    const int index = int(m_panels.size());
    connect(button, &QToolButton::clicked, this, [this, index] { ShowCollapsedPanel(index); });
    m_panels.push_back(entry);
    // Measured once here, before the panel has been laid out; Relayout can only raise this width
    // later.
    m_panels.back().width = panel->sizeHint().width();
}

void CRibbonPage::setCollapsed(Entry& entry, bool collapsed)
{
    if (entry.collapsed == collapsed)
        return;
    entry.collapsed = collapsed;
    // Only the expand branch uses this index: the frame goes back at the button's position, which
    // moves the button one step right, so the frame again sits just before its button.
    const int at = m_layout->indexOf(collapsed ? static_cast<QWidget*>(entry.frame) : entry.button);
    if (collapsed) {
        m_layout->removeWidget(entry.frame);
        // Adding the frame to the popup's layout reparents it into the popup; reparenting hides a
        // widget, hence the show that follows.
        entry.popup->layout()->addWidget(entry.frame);
        entry.frame->show();
        entry.button->show();
    } else {
        // The popup is hidden first so that an open popup does not stay on screen, empty.
        entry.popup->hide();
        entry.popup->layout()->removeWidget(entry.frame);
        // The frame is reparented back to the page before it is inserted into the row.
        entry.frame->setParent(this);
        m_layout->insertWidget(at >= 0 ? at : m_layout->count() - 1, entry.frame);
        entry.frame->show();
        entry.button->hide();
    }
}

int CRibbonPage::ExpandedWidth() const
{
    // For example, three panels of widths 100, 80 and 120 give 6 + 103 + 83 + 123 = 315.
    int width = 2 * kMargin;
    for (const Entry& entry : m_panels)
        width += entry.width + kSpacing;
    return width;
}

void CRibbonPage::Relayout()
{
    // The flag stops nested calls, such as one from a resizeEvent raised while widgets are being
    // moved.
    if (m_relaying || m_panels.empty())
        return;
    m_relaying = true;
    // Panels keep the width they had when shown; a collapsed one counts its
    // button instead.
    for (Entry& entry : m_panels)
        if (!entry.collapsed)
            entry.width = std::max(entry.width, entry.frame->sizeHint().width());
    const int room = width();
    int needed = ExpandedWidth();
    std::vector<bool> collapse(m_panels.size(), false);
    // Walks from the last panel backwards, collapsing until the need fits; each collapse swaps the
    // panel's width for its button's. With room 250, need 315, and a last panel of 120 whose
    // button is 50, the need drops to 245, so only that panel collapses.
    for (size_t i = m_panels.size(); i-- > 0 && needed > room;) {
        collapse[i] = true;
        needed += m_panels[i].button->sizeHint().width() - m_panels[i].width;
    }
    bool changed = false;
    for (size_t i = 0; i < m_panels.size(); ++i) {
        // Compared before setCollapsed updates the flag.
        changed = changed || m_panels[i].collapsed != collapse[i];
        setCollapsed(m_panels[i], collapse[i]);
    }
    if (changed)
        restoreTabOrder();
    m_relaying = false;
}

void CRibbonPage::restoreTabOrder()
{
    // A panel that comes back from its popup joins the window's focus chain
    // at its end; Tab takes the panels in their order again, each panel's
    // own stops (and a collapsed panel's button) as they were.
    const auto panelOf = [this](const QWidget* w) {
        for (size_t i = 0; i < m_panels.size(); ++i)
            if (m_panels[i].button == w || (!m_panels[i].collapsed && m_panels[i].frame->isAncestorOf(w)))
                return int(i);
        return -1;
    };
    std::vector<std::pair<int, QWidget*>> stops;
    // Walks the window's focus chain once around, from the widget after the page back to the page,
    // keeping only Tab stops without a focus proxy that belong to some panel.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            if (const int panel = panelOf(w); panel >= 0)
                stops.emplace_back(panel, w);
    // A stable sort keeps the chain order inside each panel, so only the order of the panels
    // changes.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
}

void CRibbonPage::ShowCollapsedPanel(int i)
{
    // An index out of range, or an expanded panel, does nothing.
    if (i < 0 || size_t(i) >= m_panels.size() || !m_panels[size_t(i)].collapsed)
        return;
    Entry& entry = m_panels[size_t(i)];
    entry.popup->adjustSize();
    QPoint at = entry.button->mapToGlobal(QPoint(0, entry.button->height()));
    if (const QScreen* screen = entry.button->screen()) {
        const QRect area = screen->availableGeometry();
        // Pulls the popup left so that its right edge stays on the screen; the max keeps the upper
        // bound no lower than the lower one when the popup is wider than the screen area.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - entry.popup->width())));
    }
    entry.popup->move(at);
    entry.popup->show();
}

QSize CRibbonPage::sizeHint() const
{
    int height = 0;
    for (const Entry& entry : m_panels)
        height = std::max(height, entry.frame->sizeHint().height());
    // The width is always the all-expanded width, even when panels are collapsed.
    return {ExpandedWidth(), height + 2 * kMargin};
}

QSize CRibbonPage::minimumSizeHint() const
{
    // A zero minimum width lets the page shrink below its panels, so they collapse instead of
    // forcing a wider window.
    return {0, sizeHint().height()};
}

void CRibbonPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}
