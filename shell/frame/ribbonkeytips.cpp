/*
 * Puts key tips over the ribbon and carries out the keys typed at them. A lone Alt press and
 * release, or F10, shows tips on File, the quick access buttons and the tabs. A tab's key opens
 * its category and shows tips on its elements and collapsed panels, and a panel's key opens that
 * panel with the tips of its elements. AssignKeyTips turns each list of items into distinct key
 * sequences, and the order of the items decides who wins a contested key. An application-wide
 * event filter drives it all, and show() and Hide() reset m_level, m_tips, m_typed and m_labels
 * together.
 */
#include "shell/frame/ribbonkeytips.h"

#include "platform/uiservices.h"
#include "shell/frame/ribbonbar.h"
#include "shell/frame/ribbonpage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace {

// Keys of single-key tips; "Z" starts the two-key ones.
const QString kSingleKeys = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY1234567890");
// Every key, Z included, may follow the prefix, so items that find no single key still have up to
// 36 two-key tips to choose from.
const QString kSecondKeys = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
constexpr QChar kTwoKeyPrefix = u'Z';

// Only upper-case letters and digits count, which is why candidates uppercases the text before
// testing.
bool keyable(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The characters a text suggests, best first: the first character of each
// word, then the others, then every key.
QString candidates(const QString& text)
{
    // Removing the ampersand rather than treating it as a separator keeps a marked word whole, so
    // "Sa&ve" is read as SAVE.
    const QString upper = QString(text).remove(QLatin1Char('&')).toUpper();
    QString firsts;
    QString others;
    bool wordStart = true;
    for (const QChar c : upper) {
        if (!keyable(c)) {
            // A letter or digit that is not keyable, such as an accented letter, continues the
            // word, while a space or punctuation starts a new one. Example: "Save As" gives firsts
            // SA and others AVES, so the result begins SAAVES.
            wordStart = !c.isLetterOrNumber();
            continue;
        }
        (wordStart ? firsts : others).append(c);
        wordStart = false;
    }
    // Repeated characters do no harm, since AssignKeyTips skips taken keys; the appended list
    // makes sure every key is eventually tried.
    return firsts + others + kSecondKeys;
}

// The text an element is known by on the ribbon.
QString elementText(const QWidget* widget)
{
    // A widget without this property yields an empty text, which candidates still turns into the
    // full list of keys.
    return widget->property("keyTipText").toString();
}

} // namespace

// Returns one key sequence per item, in item order. Given keys are honoured first, in item order,
// so when two items give the same key the earlier one wins and the later one is treated as giving
// none. Example: Paste and Print with no given keys: Paste takes P, then Print's candidates P, R,
// I, N, T yield R.
std::vector<QString> AssignKeyTips(const std::vector<KeyTipItem>& items)
{
    std::vector<QString> out(items.size());
    std::set<QString> taken;
    for (size_t i = 0; i < items.size(); ++i) {
        const QString given = items[i].given.toUpper();
        if (!given.isEmpty() && !taken.count(given)) {
            out[i] = given;
            taken.insert(given);
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (!out[i].isEmpty())
            continue;
        const QString wanted = candidates(items[i].text);
        // A single key never uses Z, which kSingleKeys leaves out because it starts the two-key
        // tips.
        for (const QChar c : wanted)
            if (kSingleKeys.contains(c) && !taken.count(QString(c))) {
                out[i] = QString(c);
                break;
            }
        // Falls back to Z followed by a candidate, best first, stopping at the first free pair.
        for (const QChar c : wanted) {
            if (!out[i].isEmpty())
                break;
            const QString two = QString(kTwoKeyPrefix) + c;
            if (!taken.count(two))
                out[i] = two;
        }
        // Recorded so that later items avoid it.
        taken.insert(out[i]);
    }
    return out;
}

CRibbonKeyTips::CRibbonKeyTips(CRibbonBar& ribbon) : QObject(&ribbon), m_ribbon(ribbon)
{
    // Watches the events of every object in the application, since a collapsed panel's popup is a
    // window of its own; as the ribbon's child, this object is deleted with the ribbon.
    qApp->installEventFilter(this);
}

CRibbonKeyTips::~CRibbonKeyTips()
{
    qApp->removeEventFilter(this);
    // Labels are children of the windows they sit in, not of this object, so they are deleted
    // here.
    clearLabels();
}

std::vector<CRibbonKeyTips::Tip> CRibbonKeyTips::TopTips() const
{
    std::vector<Tip> tips;
    std::vector<KeyTipItem> items;
    int quick = 0;
    QTabBar* tabs = m_ribbon.Tabs();
    // File and the quick access buttons, the tabs, then the buttons right
    // of the tabs: the tabs choose their keys before those.
    const auto addButton = [&](QToolButton* button) {
        Tip tip;
        tip.widget = button;
        // Only the first character of a key the button carries is used, and a quick access number
        // replaces it.
        KeyTipItem item{button->text(), button->property("keyTips").toString().left(1)};
        // The quick access buttons are numbered, as ribbons number them.
        if (button->property("quickAccess").toBool())
            item.given = QString::number(++quick);
        tips.push_back(tip);
        items.push_back(item);
    };
    // Direct children only, in their child order, which is the order their tips compete for keys.
    const QList<QToolButton*> buttons = m_ribbon.TabRow()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    const auto rightOfTabs = [](const QToolButton* button) {
        return button->objectName() == QLatin1String("styleButton") || button->objectName() == QLatin1String("helpButton");
    };
    for (QToolButton* button : buttons)
        if (!rightOfTabs(button))
            addButton(button);
    for (int i = 0; i < tabs->count(); ++i) {
        Tip tip;
        // A tab tip points at the tab bar and carries the tab's index; show() and act() use that
        // index for the tab's rectangle and enabled state.
        tip.widget = tabs;
        tip.tab = i;
        tips.push_back(tip);
        items.push_back({tabs->tabText(i), {}});
    }
    for (QToolButton* button : buttons)
        if (rightOfTabs(button))
            addButton(button);
    // Tips and items were filled in step, so keys[i] belongs to tips[i].
    const std::vector<QString> keys = AssignKeyTips(items);
    for (size_t i = 0; i < tips.size(); ++i)
        tips[i].keys = keys[i];
    return tips;
}

// Elements are widgets with a commandId property at any depth inside a panel, and their tips have
// panel -1. Each panel also gets a tip on its collapsed button, carrying its index, which Shown
// lists only while that button is visible.
std::vector<CRibbonKeyTips::Tip> CRibbonKeyTips::CategoryTips(int index) const
{
    std::vector<Tip> tips;
    CRibbonPage* page = m_ribbon.Page(index);
    if (!page)
        return tips;
    // Panels the table gives a key keep it; the elements come next, the
    // other panels' buttons last.
    std::vector<KeyTipItem> items;
    std::vector<Tip> panels;
    std::vector<KeyTipItem> panelItems;
    for (int p = 0; p < page->PanelCount(); ++p) {
        QFrame* frame = page->Panel(p);
        for (QWidget* widget : frame->findChildren<QWidget*>()) {
            if (!widget->property("commandId").isValid())
                continue;
            Tip tip;
            tip.widget = widget;
            tip.panel = -1;
            tips.push_back(tip);
            items.push_back({elementText(widget), widget->property("keyTips").toString().left(1)});
        }
        Tip tip;
        tip.widget = page->CollapsedButton(p);
        tip.panel = p;
        panels.push_back(tip);
        panelItems.push_back({frame->property("panel").toString(), frame->property("keyTips").toString().left(1)});
    }
    // Given keys are taken in this order too, so a panel's given key beats an element's given key.
    std::vector<KeyTipItem> all;
    std::vector<Tip> ordered;
    for (size_t p = 0; p < panels.size(); ++p)
        if (!panelItems[p].given.isEmpty()) {
            all.push_back(panelItems[p]);
            ordered.push_back(panels[p]);
        }
    all.insert(all.end(), items.begin(), items.end());
    ordered.insert(ordered.end(), tips.begin(), tips.end());
    for (size_t p = 0; p < panels.size(); ++p)
        if (panelItems[p].given.isEmpty()) {
            all.push_back(panelItems[p]);
            ordered.push_back(panels[p]);
        }
    const std::vector<QString> keys = AssignKeyTips(all);
    for (size_t i = 0; i < ordered.size(); ++i)
        ordered[i].keys = keys[i];
    return ordered;
}

// Reuses the whole category's assignment so each element keeps the key it has at the category
// level, then keeps only the elements inside that panel.
std::vector<CRibbonKeyTips::Tip> CRibbonKeyTips::panelTips(int category, int panel) const
{
    std::vector<Tip> out;
    CRibbonPage* page = m_ribbon.Page(category);
    if (!page || panel < 0 || panel >= page->PanelCount())
        return out;
    for (const Tip& tip : CategoryTips(category))
        if (tip.panel < 0 && tip.widget && page->Panel(panel)->isAncestorOf(tip.widget))
            out.push_back(tip);
    return out;
}

// Tips whose widget still exists and is visible, and whose keys begin with what has been typed so
// far.
std::vector<CRibbonKeyTips::Tip> CRibbonKeyTips::Shown() const
{
    std::vector<Tip> out;
    for (const Tip& tip : m_tips)
        if (tip.widget && tip.widget->isVisible() && tip.keys.startsWith(m_typed))
            out.push_back(tip);
    return out;
}

void CRibbonKeyTips::ShowTop()
{
    show(Level::Top, TopTips());
}

void CRibbonKeyTips::Hide()
{
    m_level = Level::Off;
    m_tips.clear();
    m_typed.clear();
    clearLabels();
}

void CRibbonKeyTips::clearLabels()
{
    for (const QPointer<QLabel>& label : m_labels)
        delete label.data();
    m_labels.clear();
}

// Replaces whatever was shown. Each label is made a child of its target's own window, so a
// collapsed panel's popup carries its own labels.
void CRibbonKeyTips::show(Level level, std::vector<Tip> tips)
{
    m_level = level;
    m_tips = std::move(tips);
    m_typed.clear();
    clearLabels();
    // The page of a tab just opened is laid out before its tips are placed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const Tip& tip : Shown()) {
        QWidget* target = tip.widget;
        QWidget* window = target->window();
        auto* label = new QLabel(tip.keys, window);
        label->setObjectName(QStringLiteral("keyTip"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setEnabled(target->isEnabled() && (tip.tab < 0 || m_ribbon.Tabs()->isTabEnabled(tip.tab)));
        label->setMargin(1);
        label->setContentsMargins(3, 0, 3, 0);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->adjustSize();
        // At least as wide as it is high, so a one-character tip is square.
        label->resize(std::max(label->width(), label->height()), label->height());
        const QRect area = tip.tab >= 0 ? m_ribbon.Tabs()->tabRect(tip.tab) : target->rect();
        const QPoint bottom = target->mapTo(window, QPoint(area.center().x(), area.bottom()));
        // Centres the label on the middle of the target's bottom edge, then keeps it inside the
        // window. Example: a 20 by 18 label for the point (100, 50) goes to (90, 41).
        QPoint at(bottom.x() - label->width() / 2, bottom.y() - label->height() / 2);
        at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - label->width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, window->height() - label->height())));
        label->move(at);
        label->show();
        label->raise();
        m_labels.push_back(label);
    }
}

// Escape moves one level up: from a panel to its category, from a category to the top, and from
// the top to no tips at all.
void CRibbonKeyTips::back()
{
    switch (m_level) {
    case Level::Panel: {
        QWidget* popup = nullptr;
        if (CRibbonPage* page = m_ribbon.Page(m_category); page && m_panel >= 0 && m_panel < page->PanelCount())
            popup = page->Panel(m_panel)->window();
        // Set before the popup hides, because the filter ends all tips when a ribbon popup hides
        // at the Panel level.
        m_level = Level::Category;
        if (popup && popup->windowType() == Qt::Popup)
            popup->hide();
        show(Level::Category, CategoryTips(m_category));
        break;
    }
    case Level::Category:
        ShowTop();
        break;
    default:
        Hide();
        break;
    }
}

// Tabs and panels lead to the next level of tips. Any other element first ends the tips, then gets
// focus, opens its menu or is clicked.
void CRibbonKeyTips::act(const Tip& tip)
{
    QWidget* widget = tip.widget;
    if (!widget)
        return;
    if (tip.tab >= 0) {
        if (!m_ribbon.Tabs()->isTabEnabled(tip.tab)) {
            Ui().Beep();
            return;
        }
        // m_category is set only here, so the Panel level always refers to the tab last chosen by
        // key.
        m_ribbon.SetActiveCategory(tip.tab);
        m_category = tip.tab;
        show(Level::Category, CategoryTips(tip.tab));
        return;
    }
    if (!widget->isEnabled()) {
        Ui().Beep();
        return;
    }
    if (tip.panel >= 0) {
        m_panel = tip.panel;
        m_ribbon.Page(m_category)->ShowCollapsedPanel(tip.panel);
        show(Level::Panel, panelTips(m_category, tip.panel));
        return;
    }
    // The tips end before the element acts, so the keys that follow go to the focused box or the
    // menu instead of being taken here.
    Hide();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setFocus(Qt::ShortcutFocusReason);
        if (QLineEdit* edit = combo->lineEdit())
            edit->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setFocus(Qt::ShortcutFocusReason);
        edit->selectAll();
    } else if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->menu()) {
        // After this key: the menu runs a loop of its own.
        QTimer::singleShot(0, tool, &QToolButton::showMenu);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // The command may open a dialog: after this key, as a click would.
        QTimer::singleShot(0, button, &QAbstractButton::click);
    }
}

bool CRibbonKeyTips::inRibbon(const QWidget* widget) const
{
    // parentWidget also crosses from a window to its parent, so a popup created from a ribbon
    // widget counts as inside the ribbon.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == &m_ribbon)
            return true;
    return false;
}

// An event counts only in the ribbon's window while that window is active, or in a ribbon popup
// while a panel's tips are shown.
bool CRibbonKeyTips::ours(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    QWidget* window = widget->window();
    if (window == m_ribbon.window())
        return window->isActiveWindow();
    // The popup of a collapsed panel opened by its key.
    return m_level == Level::Panel && window->windowType() == Qt::Popup && inRibbon(window);
}

// Always returns true: while tips are shown, every key is taken, whether it acts, narrows the tips
// or beeps.
bool CRibbonKeyTips::handleKey(int key, Qt::KeyboardModifiers mods, const QString& text)
{
    if (key == Qt::Key_Escape) {
        back();
        return true;
    }
    if (key == Qt::Key_F10 || key == Qt::Key_Alt) {
        Hide();
        return true;
    }
    // Modifier keys pressed alone and Ctrl chords are swallowed with no effect.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || (mods & Qt::ControlModifier))
        return true;
    QChar typed = text.isEmpty() ? QChar() : text.at(0).toUpper();
    // When a key event carries no text, letter key codes are still mapped to their letters.
    if (typed.isNull() && key >= Qt::Key_A && key <= Qt::Key_Z)
        typed = QChar(u'A' + (key - Qt::Key_A));
    const QString keys = m_typed + typed;
    std::vector<Tip> matching;
    for (const Tip& tip : Shown())
        if (!typed.isNull() && tip.keys.startsWith(keys))
            matching.push_back(tip);
    if (matching.empty()) {
        Ui().Beep();
        return true;
    }
    // Acts only when a single tip remains and it has been typed in full; Z alone, which starts
    // several two-key tips, narrows the tips instead.
    if (matching.size() == 1 && matching.front().keys == keys) {
        act(matching.front());
        return true;
    }
    // The first key of two: only the tips it starts stay.
    m_typed = keys;
    // A label's text is its tip's keys, so comparing that text is enough to tell which labels
    // stay.
    for (const QPointer<QLabel>& label : m_labels)
        if (label)
            label->setVisible(label->text().startsWith(keys));
    return true;
}

// Returns false for anything it does not handle. m_altAlone records whether Alt went down with
// nothing else before its release, so Alt used as a modifier does not open the tips.
bool CRibbonKeyTips::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A key with Alt held (Alt+Backspace) may go as a shortcut and
        // never arrive as a key press: Alt was not alone.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            m_altAlone = false;
        // No accelerator while the tips take the keys.
        if (m_level != Level::Off && ours(watched)) {
            // Accepting the override stops a shortcut from firing, so the key arrives as a key
            // press, which the tips then take.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        if (!ours(watched))
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeats of a held Alt leave the flag as the first press set it.
        const bool alt = key->key() == Qt::Key_Alt;
        if (!alt)
            m_altAlone = false;
        else if (!key->isAutoRepeat())
            m_altAlone = (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
        if (m_level != Level::Off) {
            if (alt) // the release ends the tips
                return true;
            return handleKey(key->key(), key->modifiers(), key->text());
        }
        // F10 with no modifier opens the tips even without Alt.
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            ShowTop();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Alt || !ours(watched) || key->isAutoRepeat())
            break;
        const bool alone = m_altAlone;
        m_altAlone = false;
        // The release that follows a press consumed while tips were shown ends them, so Alt
        // toggles the tips off as well as on.
        if (m_level != Level::Off)
            Hide();
        else if (alone)
            ShowTop();
        // Taken here: the same release would reach the parents too.
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        // Any click ends the tips, wherever it lands.
        m_altAlone = false;
        if (m_level != Level::Off)
            Hide();
        break;
    case QEvent::WindowDeactivate:
        // Only the deactivation of the ribbon's own window ends the tips; windows that open and
        // close elsewhere do not.
        if (m_level != Level::Off && watched == m_ribbon.window())
            Hide();
        break;
    case QEvent::Hide:
        // A collapsed panel closed otherwise than by Escape.
        if (m_level == Level::Panel && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->windowType() == Qt::Popup && inRibbon(static_cast<QWidget*>(watched)))
            Hide();
        break;
    default:
        break;
    }
    return false;
}
