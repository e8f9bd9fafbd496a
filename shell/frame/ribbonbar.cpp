/*
 * Builds a ribbon from the table that BuildRibbonTable returns: an application menu, a top row
 * (application button, quick access buttons, category tabs, style menu, help), and one CRibbonPage
 * per category whose panels stack small elements in columns. Every button, box and menu action is
 * recorded as an Element and indexed by command id in m_byId, and clicks and confirmed box text
 * reach the router through send. Text typed into a box is applied on Return, when the box is left,
 * when its popup hides, or when the router calls the pending input handler. State comes back from
 * m_router.Update through applyState, for widgets in UpdateCommandUI and for menu actions when
 * their menu opens.
 */
#include "shell/frame/ribbonbar.h"

#include "platform/commandids.h"
#include "platform/codepage.h"
#include "platform/modeltext.h"
#include "platform/numberformat.h"
#include "platform/uiservices.h"
#include "shell/dialogonscreen.h"
#include "shell/frame/commandicons.h"
#include "shell/frame/looks.h"
#include "shell/frame/menukeys.h"
#include "shell/frame/ribbonkeytips.h"
#include "shell/frame/ribbonpage.h"
#include "shell/frame/ribbonicons.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// At most this many small elements stand in one column of a panel.
constexpr int kRowsPerColumn = 3;
// The width of a box's text field when its table entry gives zero or less.
constexpr int kDefaultEditWidth = 60;
constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;
// Only the first ten recent paths get menu entries; their keys run 1 to 9, then 0.
constexpr int kMaxRecentShown = 10;
// The text a box was last given by an update or sent with its command.
constexpr char kShownText[] = "shownText";
// The user edited the text since (typing, pasting, or a completion of what
// was typed; a line edit's own modified flag goes with a completion).
constexpr char kTyped[] = "typed";

QString plain(const QString& text)
{
    // Removes every '&', so "&&" disappears entirely rather than becoming one '&'.
    return QString(text).remove(QLatin1Char('&'));
}

// What the ribbon calls command `id`: the text of its first element that
// has one (the quick access toolbar's own entries have none).
QString commandText(const std::vector<RibbonEntry>& table, int id)
{
    for (const RibbonEntry& entry : table)
        if (entry.id == id && !entry.text.isEmpty())
            return entry.text;
    return {};
}

// Boxes that show a length ("%g mm") and boxes that show a count: each is
// made wide enough for the longest such value in its font.
constexpr int kLengthBoxes[] = {
    cmd::kPaperWidth, cmd::kPaperHeight, cmd::kLabelWidth, cmd::kLabelHeight, cmd::kLabelRadius, cmd::kMarginTop,
    cmd::kMarginLeft, cmd::kPitchHorizontal, cmd::kPitchVertical, cmd::kBlockSpace, cmd::kHeaderWidth,
    cmd::kHeaderHeight, cmd::kHeaderTop, cmd::kHeaderLeft, cmd::kFooterWidth, cmd::kFooterHeight, cmd::kFooterTop,
    cmd::kFooterLeft, cmd::kStripWidth, cmd::kMaterialLength, cmd::kModuleLength, cmd::kModuleGap,
    cmd::kMarkingLeftMargin, cmd::kMarkingRightMargin, cmd::kSelectionX, cmd::kSelectionY, cmd::kSelectionWidth,
    cmd::kSelectionHeight, cmd::kHelpLineRows, cmd::kHelpLineColumns, cmd::kBarcodeModuleBox, cmd::kBarcodeHeightBox,
    cmd::kLineWidthBox, cmd::kCornerRadiusBox, cmd::kEngraveLineWidthBox};
constexpr int kCountBoxes[] = {
    cmd::kRows, cmd::kColumns, cmd::kBlockCount, cmd::kGotoMarker, cmd::kModuleTotal, cmd::kMarkerTotal,
    cmd::kCounterStart, cmd::kMinDigits, cmd::kDateOffset, cmd::kModulesToAddBox, cmd::kMultiplierBox};

// Only these kinds stand in the rows of a column; any other kind ends a run of small elements.
bool stacksInColumns(RibbonKind kind)
{
    switch (kind) {
    case RibbonKind::Button:
    case RibbonKind::Check:
    case RibbonKind::Edit:
    case RibbonKind::Combo:
    case RibbonKind::FontCombo:
    case RibbonKind::Colour:
        return true;
    default:
        return false;
    }
}

// How many rows the columns of the run of small elements starting at
// `from` take: the run spread evenly over as few columns as the ribbon's
// three rows allow (four boxes stand two by two, not three and one).
int rowsForRun(const std::vector<RibbonEntry>& table, size_t from, int maxRows)
{
    // Consecutive members of the same non-zero group share one row. Columns are worked out first,
    // then rows per column, so the run spreads evenly. With three rows: four ungrouped boxes give
    // 4 rows, (4+2)/3 = 2 columns and (4+1)/2 = 2 rows per column; five boxes give 2 columns of 3.
    int rows = 0;
    int group = 0;
    for (size_t i = from; i < table.size() && stacksInColumns(table[i].kind); ++i) {
        if (table[i].group != 0 && table[i].group == group)
            continue;
        group = table[i].group;
        ++rows;
    }
    // A run that fits in one column still gets the full count, so that column may take up to
    // maxRows elements.
    if (rows <= maxRows)
        return maxRows;
    const int columns = (rows + maxRows - 1) / maxRows;
    return (rows + columns - 1) / columns;
}

QString longestValue(int id)
{
    // The sample length uses the current locale's decimal separator, so the width matches what the
    // box will show.
    if (std::find(std::begin(kLengthBoxes), std::end(kLengthBoxes), id) != std::end(kLengthBoxes))
        return QStringLiteral("-888") + QChar::fromLatin1(CurrentNumberLocale().decimalSeparator) + QStringLiteral("888 mm");
    if (std::find(std::begin(kCountBoxes), std::end(kCountBoxes), id) != std::end(kCountBoxes))
        return QStringLiteral("888888");
    // Any other id adds no sample, so the width comes from the given value and the list items
    // alone.
    return {};
}

// The width of a box's text field: its given width, widened to show its
// longest value and every item of its list.
int fieldWidth(QWidget* field, const RibbonEntry& entry, int given)
{
    const QFontMetrics metrics = field->fontMetrics();
    int text = metrics.horizontalAdvance(longestValue(entry.id));
    for (const QString& item : entry.items)
        text = std::max(text, metrics.horizontalAdvance(item));
    // The line edit's frame and text margins.
    const int frame = 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    // The field is never narrower than the given width: a field given 60 whose text plus frame
    // needs 50 stays 60.
    return std::max(given, text + frame);
}

} // namespace

// The order matters: the menu is built before the top row because the application button shows
// m_appMenu, and the top row creates m_tabs, which buildCategories fills.
CRibbonBar::CRibbonBar(CCommandRouter& router, QWidget* parent) : QWidget(parent), m_router(router)
{
    setObjectName(QStringLiteral("ribbon"));
    setAutoFillBackground(true);
    // Built once here; each builder walks the whole table and picks out the kinds it handles.
    const std::vector<RibbonEntry> table = BuildRibbonTable();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMainPanel(table);
    buildTopRow(table);
    layout->addWidget(m_topRow);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("ribbonPages"));
    layout->addWidget(m_pages);
    buildCategories(table);

    // The tab index and the page index match because buildCategories adds one tab and one page for
    // each Category entry, in the same order.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        emit activeCategoryChanged(index);
    });
    // Lets the router ask for text left in boxes to be applied; the destructor clears this handler
    // again.
    m_router.SetPendingInputHandler([this] { ApplyTypedText(); });
    m_keyTips = new CRibbonKeyTips(*this);
    // Dialogs of the program's window that grow (Options >>) stay on the screen.
    new CDialogOnScreen(this);
}

CRibbonPage* CRibbonBar::Page(int index) const
{
    // An index out of range, or a page that is not a CRibbonPage, gives nullptr.
    return index >= 0 && index < m_pages->count() ? qobject_cast<CRibbonPage*>(m_pages->widget(index)) : nullptr;
}

CRibbonBar::~CRibbonBar()
{
    // Cleared first, so that the router cannot call ApplyTypedText on a bar that is being
    // destroyed.
    m_router.SetPendingInputHandler({});
    // The boxes go after this part of the bar: nothing is sent while they do.
    for (const Element& element : m_elements)
        if (QWidget* widget = element.widget) {
            // The boxes are children, destroyed later by QWidget's destructor; without the filter,
            // their focus-out and hide events no longer reach eventFilter.
            widget->removeEventFilter(this);
            // A combo box's line edit got a filter of its own, so that filter is removed
            // separately.
            if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
                combo->lineEdit()->removeEventFilter(this);
        }
}

void CRibbonBar::buildMainPanel(const std::vector<RibbonEntry>& table)
{
    // Parented to the bar, so it lives as long as the bar does; the application button only shows
    // it.
    m_appMenu = new QMenu(this);
    m_appMenu->setObjectName(QStringLiteral("applicationMenu"));
    // The submenu being filled. It is reset by every entry kind that ends a run of sub-items, so
    // the next run gets a new submenu.
    QMenu* sub = nullptr;
    for (const RibbonEntry& entry : table) {
        switch (entry.kind) {
        case RibbonKind::MainButton: {
            // A command with sub-items becomes a submenu (see the sub-items
            // below); alone it is a plain entry.
            addAction(m_appMenu, entry.id, entry.text, entry.kind, entry.image);
            sub = nullptr;
            break;
        }
        case RibbonKind::MainSubLabel:
        case RibbonKind::MainSubButton: {
            // The owner is the action added just before this run of sub-items, so a sub-item must
            // follow some entry of the main menu.
            if (!sub) {
                // The last entry gets a submenu that holds it as well, so
                // its own command stays reachable.
                QAction* owner = m_appMenu->actions().back();
                sub = new QMenu(owner->text(), m_appMenu);
                sub->setIcon(owner->icon());
                const int ownerId = owner->data().toInt();
                bool listed = false;
                // Scans this run of sub-items; when one of them already has the owner's id, the
                // owner is not repeated at the top of its submenu.
                for (auto it = &entry; it != table.data() + table.size(); ++it) {
                    if (it->kind != RibbonKind::MainSubLabel && it->kind != RibbonKind::MainSubButton)
                        break;
                    listed = listed || it->id == ownerId;
                }
                if (!listed)
                    addAction(sub, ownerId, owner->text(), RibbonKind::MainButton, -1);
                // From here on, the owner's action opens the submenu.
                owner->setMenu(sub);
            }
            if (entry.kind == RibbonKind::MainSubLabel)
                sub->addSection(entry.text);
            else
                addAction(sub, entry.id, entry.text, entry.kind, entry.image);
            break;
        }
        case RibbonKind::MainSeparator:
            m_appMenu->addSeparator();
            sub = nullptr;
            break;
        case RibbonKind::RecentList:
            // SetRecentFiles later puts the file entries right after this heading. The table's
            // width sets both the menu's minimum width and the width file names are cut to.
            m_recentSection = m_appMenu->addSection(entry.text);
            m_appMenu->setMinimumWidth(entry.width);
            // Turned on so that the full paths carried by the recent entries show as tooltips.
            m_appMenu->setToolTipsVisible(true);
            m_recentWidth = entry.width;
            sub = nullptr;
            break;
        case RibbonKind::MainBottomButton:
            if (m_appMenu->actions().back() != m_recentSection && !m_recentActions.empty())
                m_appMenu->addSeparator();
            addAction(m_appMenu, entry.id, entry.text, entry.kind, entry.image);
            sub = nullptr;
            break;
        default:
            break;
        }
    }
    // Every entry reachable by a key of its own.
    std::map<int, QChar> tableKeys;
    // Only the first key-tip character of each command is used. A second entry with the same id
    // keeps the first one's key, because emplace does not overwrite.
    for (const RibbonEntry& entry : table)
        if ((entry.kind == RibbonKind::MainButton || entry.kind == RibbonKind::MainSubButton ||
             entry.kind == RibbonKind::MainBottomButton) &&
            !entry.keyTips.isEmpty())
            tableKeys.emplace(entry.id, entry.keyTips.front());
    // Runs after every submenu exists, so the recursion reaches them all.
    GiveMenuKeys(m_appMenu, tableKeys);
    // Menus are as wide as their entries, not their headings: make room for
    // the headings too.
    for (QMenu* menu : m_appMenu->findChildren<QMenu*>()) {
        int widest = 0;
        for (const QAction* action : menu->actions())
            if (action->isSeparator() && !action->text().isEmpty())
                widest = std::max(widest, menu->fontMetrics().horizontalAdvance(action->text()));
        if (widest > 0) {
            const int margins = 2 * (menu->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, menu) +
                                     menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu));
            // For example, a 120 px heading with margins of 2*(3+1) = 8 and an average character
            // width of 6 gets 120+8+12 = 140.
            menu->setMinimumWidth(widest + margins + 2 * menu->fontMetrics().averageCharWidth());
        }
    }
    // Every action element is passed, including those of the submenus and the style menu;
    // updateActions skips id 0 and actions that own a submenu.
    connect(m_appMenu, &QMenu::aboutToShow, this, [this] {
        std::vector<QAction*> all;
        for (const Element& e : m_elements)
            if (e.action)
                all.push_back(e.action);
        updateActions(all);
    });
}

void CRibbonBar::buildTopRow(const std::vector<RibbonEntry>& table)
{
    m_topRow = new QWidget(this);
    m_topRow->setObjectName(QStringLiteral("ribbonTabRow"));
    m_topRow->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(m_topRow);
    row->setContentsMargins(2, 2, 2, 0);
    row->setSpacing(2);

    for (const RibbonEntry& entry : table) {
        switch (entry.kind) {
        case RibbonKind::AppButton: {
            m_appButton = new QToolButton(m_topRow);
            m_appButton->setObjectName(QStringLiteral("applicationButton"));
            m_appButton->setText(entry.text);
            m_appButton->setMinimumSize(entry.width, 24);
            m_appButton->setPopupMode(QToolButton::InstantPopup);
            m_appButton->setMenu(m_appMenu);
            // Alt plus the key tips in upper case; key tips "f" give Alt+F.
            m_appButton->setShortcut(QKeySequence(QStringLiteral("Alt+") + entry.keyTips.toUpper()));
            m_appButton->setProperty("keyTips", entry.keyTips);
            QFont bold = m_appButton->font();
            bold.setBold(true);
            m_appButton->setFont(bold);
            row->addWidget(m_appButton);
            break;
        }
        case RibbonKind::QuickAccess: {
            auto* button = new QToolButton(m_topRow);
            button->setAutoRaise(true);
            // The fallback text is empty: a quick access button shows only its picture.
            button->setIcon(RibbonIcon(entry.id, QString(), kSmallIcon));
            button->setIconSize(QSize(kSmallIcon, kSmallIcon));
            button->setProperty("commandId", entry.id);
            button->setProperty("quickAccess", true);
            // Quick access entries carry no text, so the tooltip is the text that the same command
            // has elsewhere in the table.
            button->setToolTip(plain(commandText(table, entry.id)));
            connect(button, &QToolButton::clicked, this, [this, id = entry.id] { send(id); });
            registerWidget(entry.id, entry.kind, button);
            row->addWidget(button);
            break;
        }
        default:
            break;
        }
    }
    // A vertical line between the left-hand buttons and the category tabs.
    auto* gap = new QFrame(m_topRow);
    gap->setFrameShape(QFrame::VLine);
    row->addWidget(gap);

    m_tabs = new QTabBar(m_topRow);
    m_tabs->setObjectName(QStringLiteral("ribbonCategories"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    row->addWidget(m_tabs, 0, Qt::AlignBottom);
    // The stretch after the tabs pushes the style and help buttons to the right end.
    row->addStretch(1);

    // A second pass, so that these buttons land after the stretch wherever they stand in the
    // table.
    for (const RibbonEntry& entry : table) {
        if (entry.kind == RibbonKind::StyleButton) {
            auto* style = new QToolButton(m_topRow);
            style->setObjectName(QStringLiteral("styleButton"));
            style->setText(entry.text);
            style->setToolTip(entry.toolTip);
            style->setStatusTip(entry.extra);
            style->setAutoRaise(true);
            style->setPopupMode(QToolButton::InstantPopup);
            m_styleMenu = new QMenu(style);
            // Items and ids are paired by position; anything beyond the shorter of the two lists
            // is ignored.
            for (qsizetype i = 0; i < entry.items.size() && size_t(i) < entry.itemIds.size(); ++i) {
                QAction* action = addAction(m_styleMenu, entry.itemIds[size_t(i)], entry.items[i],
                                            RibbonKind::Button, -1);
                // Checkable from the start; updateActions sets the check marks each time the menu
                // opens.
                action->setCheckable(true);
            }
            connect(m_styleMenu, &QMenu::aboutToShow, this, [this] {
                const QList<QAction*> actions = m_styleMenu->actions();
                updateActions(std::vector<QAction*>(actions.begin(), actions.end()));
            });
            style->setMenu(m_styleMenu);
            row->addWidget(style);
        } else if (entry.kind == RibbonKind::HelpButton) {
            auto* help = new QToolButton(m_topRow);
            help->setObjectName(QStringLiteral("helpButton"));
            help->setAutoRaise(true);
            help->setToolTip(entry.text);
            help->setIcon(RibbonIcon(entry.id, QStringLiteral("?"), kSmallIcon));
            help->setProperty("commandId", entry.id);
            help->setProperty("keyTips", entry.keyTips);
            connect(help, &QToolButton::clicked, this, [this, id = entry.id] { send(id); });
            registerWidget(entry.id, entry.kind, help);
            row->addWidget(help);
        }
    }
}

void CRibbonBar::buildCategories(const std::vector<RibbonEntry>& table)
{
    // The walk's state: the current page, its pending panels, and for the current panel its
    // columns, the open column, the rows used and the open group row.
    CRibbonPage* page = nullptr;
    struct PendingPanel {
        QFrame* frame;
        QString title;
    };
    std::vector<PendingPanel> panels; // of the current page
    QHBoxLayout* columns = nullptr;   // of the current panel
    QVBoxLayout* column = nullptr;
    int rows = 0;
    int lastGroup = 0;
    QHBoxLayout* groupRow = nullptr;

    // Ends the current column with a stretch so its elements sit at the top. It also forgets the
    // group row, so the next group starts a new line.
    auto endColumn = [&] {
        if (column)
            column->addStretch(1);
        column = nullptr;
        rows = 0;
        lastGroup = 0;
        groupRow = nullptr;
    };
    // Needs a non-null columns layout, which every caller checks before calling.
    auto newColumn = [&] {
        endColumn();
        column = new QVBoxLayout;
        column->setSpacing(1);
        columns->addLayout(column);
    };
    // Runs before each new page and once after the loop. On the first Category there are no panels
    // and no column yet, so the null page is not touched.
    auto endPage = [&] {
        endColumn();
        // The panels join the page whole, so that it knows their widths;
        // a collapsed panel shows the picture of its first command.
        for (const PendingPanel& panel : panels) {
            QIcon icon;
            // The first button with a picture among the panel's children.
            for (const QToolButton* button : panel.frame->findChildren<QToolButton*>())
                if (!button->icon().isNull()) {
                    icon = button->icon();
                    break;
                }
            // PanelPicture gives the picture when no button of the panel has one.
            page->AddPanel(panel.frame, panel.title, icon.isNull() ? PanelPicture() : icon);
        }
        panels.clear();
    };

    // The rows per column for the current run of small elements, worked out at the run's first
    // element.
    int runRows = kRowsPerColumn;
    for (size_t index = 0; index < table.size(); ++index) {
        const RibbonEntry& entry = table[index];
        // A run starts at a stacking kind whose predecessor does not stack, such as the first box
        // after a large button.
        if (stacksInColumns(entry.kind) && (index == 0 || !stacksInColumns(table[index - 1].kind)))
            runRows = rowsForRun(table, index, kRowsPerColumn);
        switch (entry.kind) {
        case RibbonKind::Category: {
            // Clearing columns makes every element of this category skipped until its first Panel
            // entry.
            endPage();
            // The stored name loses its '&' characters, while the tab keeps them as its mnemonic.
            m_categoryNames << plain(entry.text);
            m_tabs->addTab(entry.text);
            page = new CRibbonPage(m_pages);
            page->setProperty("category", plain(entry.text));
            m_pages->addWidget(page);
            columns = nullptr;
            break;
        }
        case RibbonKind::Panel: {
            endColumn();
            // Parented to the page now; the page takes it over through AddPanel only in endPage.
            auto* frame = new QFrame(page);
            frame->setObjectName(QStringLiteral("ribbonPanel"));
            frame->setProperty("panel", entry.text);
            frame->setProperty("keyTips", entry.keyTips);
            frame->setFrameShape(QFrame::StyledPanel);
            auto* outer = new QVBoxLayout(frame);
            outer->setContentsMargins(4, 3, 4, 1);
            outer->setSpacing(1);
            columns = new QHBoxLayout;
            columns->setSpacing(4);
            outer->addLayout(columns, 1);
            auto* title = new QLabel(entry.text, frame);
            title->setAlignment(Qt::AlignCenter);
            // Disabled so the title is drawn greyed.
            title->setEnabled(false);
            outer->addWidget(title);
            panels.push_back({frame, entry.text});
            break;
        }
        case RibbonKind::Separator:
            // A separator before the first panel of a page is ignored.
            if (columns) {
                endColumn();
                auto* line = new QFrame(page);
                line->setFrameShape(QFrame::VLine);
                line->setFrameShadow(QFrame::Sunken);
                columns->addWidget(line);
            }
            break;
        case RibbonKind::LargeButton:
            if (columns) {
                endColumn();
                // A large button takes a whole column of its own.
                columns->addWidget(buildElement(entry, page));
            }
            break;
        case RibbonKind::Button:
        case RibbonKind::Check:
        case RibbonKind::Edit:
        case RibbonKind::Combo:
        case RibbonKind::FontCombo:
        case RibbonKind::Colour: {
            if (!columns)
                break;
            QWidget* widget = buildElement(entry, page);
            // An element of the same non-zero group as the previous one joins that row, so a group
            // uses one row, as rowsForRun counts it.
            if (entry.group != 0 && entry.group == lastGroup && groupRow) {
                groupRow->insertWidget(groupRow->count() - 1, widget); // before the stretch
                break;
            }
            // With runRows 2, the third small element opens a second column.
            if (!column || rows >= runRows)
                newColumn();
            ++rows;
            // A grouped element opens a row that ends in a stretch, so later members are inserted
            // before it and the row stays left-aligned.
            if (entry.group != 0) {
                groupRow = new QHBoxLayout;
                groupRow->setSpacing(0);
                groupRow->addWidget(widget);
                groupRow->addStretch(1);
                column->addLayout(groupRow);
                lastGroup = entry.group;
            } else {
                column->addWidget(widget, 0, Qt::AlignLeft);
                lastGroup = 0;
                groupRow = nullptr;
            }
            break;
        }
        default:
            break;
        }
    }
    endPage();

    // Every page fits; narrow windows collapse panels instead of scrolling.
    int height = 0;
    // The tallest page sets a fixed height, so switching tabs never changes the ribbon's height.
    for (int i = 0; i < m_pages->count(); ++i)
        height = std::max(height, m_pages->widget(i)->sizeHint().height());
    m_pages->setFixedHeight(height);
}

QWidget* CRibbonBar::buildElement(const RibbonEntry& entry, QWidget* parent)
{
    // buildWidget registers the real field or button it makes. For boxes that is a child of the
    // returned holder, hence the ancestor test below.
    QWidget* built = buildWidget(entry, parent);
    // What key tips are made from: the element's own text (a box without a
    // label by what it holds) and the key the table gives it.
    for (const Element& element : m_elements)
        if (element.widget && (element.widget == built || built->isAncestorOf(element.widget)) &&
            !element.widget->property("keyTipText").isValid()) {
            QString text = plain(entry.text).trimmed();
            if (text.isEmpty())
                text = entry.kind == RibbonKind::FontCombo ? QStringLiteral("Font") : entry.toolTip;
            element.widget->setProperty("keyTipText", text);
            element.widget->setProperty("keyTips", entry.keyTips);
        }
    return built;
}

QWidget* CRibbonBar::buildWidget(const RibbonEntry& entry, QWidget* parent)
{
    const int id = entry.id;
    switch (entry.kind) {
    case RibbonKind::LargeButton:
    case RibbonKind::Button: {
        auto* button = new QToolButton(parent);
        const bool largeButton = entry.kind == RibbonKind::LargeButton;
        button->setAutoRaise(true);
        button->setText(entry.text);
        button->setIcon(RibbonIcon(id, entry.text, largeButton ? kLargeIcon : kSmallIcon));
        button->setIconSize(largeButton ? QSize(kLargeIcon, kLargeIcon) : QSize(kSmallIcon, kSmallIcon));
        // Members of a button group show only their picture.
        button->setToolButtonStyle(largeButton ? Qt::ToolButtonTextUnderIcon
                                   : entry.group ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextBesideIcon);
        button->setToolTip(plain(entry.text));
        // The id is captured by value, because the lambda outlives the table entry.
        connect(button, &QToolButton::clicked, this, [this, id] { send(id); });
        registerWidget(id, entry.kind, button);
        return button;
    }
    case RibbonKind::Check: {
        auto* box = new QCheckBox(entry.text, parent);
        // clicked, not toggled: a setChecked from applyState sends nothing.
        connect(box, &QCheckBox::clicked, this, [this, id] { send(id); });
        registerWidget(id, entry.kind, box);
        return box;
    }
    case RibbonKind::Edit:
    case RibbonKind::Combo:
    case RibbonKind::FontCombo: {
        auto* holder = new QWidget(parent);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(3);
        if (!entry.text.isEmpty())
            row->addWidget(new QLabel(entry.text, holder));
        QWidget* field = nullptr;
        if (entry.kind == RibbonKind::Edit) {
            auto* edit = new QLineEdit(holder);
            // A table width of 0 gives 60, widened when the longest sample value or an item needs
            // more.
            edit->setFixedWidth(fieldWidth(edit, entry, entry.width > 0 ? entry.width : kDefaultEditWidth));
            // Return sends the line edit's text; leaving the box is handled in eventFilter.
            connect(edit, &QLineEdit::returnPressed, this, [this, id, edit] { sendBox(id, edit, edit); });
            field = edit;
        } else if (entry.kind == RibbonKind::FontCombo) {
            auto* fonts = new QFontComboBox(holder);
            fonts->setFixedWidth(140);
            // A typed name never joins the list (eventFilter judges it).
            fonts->setInsertPolicy(QComboBox::NoInsert);
            connect(fonts, &QComboBox::activated, this, [this, id, fonts] { sendBox(id, fonts, fonts->lineEdit()); });
            field = fonts;
        } else {
            auto* combo = new QComboBox(holder);
            combo->setEditable(true);
            // NoInsert keeps typed text out of the item list.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(entry.items);
            // No item is selected at first, so the field stays empty until an update gives it
            // text.
            combo->setCurrentIndex(-1);
            // The width is the edit field's; the arrow comes on top.
            const int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6;
            combo->setFixedWidth(fieldWidth(combo, entry, entry.width > 0 ? entry.width : kDefaultEditWidth) + arrow);
            // Return is sent by eventFilter.
            connect(combo, &QComboBox::activated, this, [this, id, combo] { sendBox(id, combo, combo->lineEdit()); });
            field = combo;
        }
        // Leaving the box applies what was typed into it (eventFilter).
        field->installEventFilter(this);
        // The widget whose edits set kTyped: the line edit itself, or the combo box's line edit,
        // since the combo boxes made here are editable.
        QLineEdit* typing = qobject_cast<QLineEdit*>(field);
        if (auto* combo = qobject_cast<QComboBox*>(field)) {
            combo->lineEdit()->installEventFilter(this);
            typing = combo->lineEdit();
        }
        // Only textEdited, which comes from the user, sets the flag; setText in SetEditText does
        // not emit it.
        connect(typing, &QLineEdit::textEdited, this, [typing] { typing->setProperty(kTyped, true); });
        field->setObjectName(QStringLiteral("field%1").arg(id));
        row->addWidget(field);
        // The field is registered, not the holder, so FindEdit, FindCombo and eventFilter see the
        // QLineEdit or QComboBox.
        registerWidget(id, entry.kind, field);
        return holder;
    }
    case RibbonKind::Colour: {
        auto* button = new QToolButton(parent);
        button->setAutoRaise(true);
        button->setText(entry.text);
        button->setIcon(RibbonIcon(id, entry.text, kSmallIcon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        auto* menu = new QMenu(button);
        for (const QString& name : entry.items) {
            // A 14 px swatch for each item; QColor parses the item text as a colour name, such as
            // "red".
            QPixmap swatch(14, 14);
            swatch.fill(QColor(name));
            QAction* a = menu->addAction(QIcon(swatch), name);
            connect(a, &QAction::triggered, this, [this, id, name] {
                // Stored before sending, so GetColour already returns it while the command runs.
                m_colours[id] = QColor(name);
                send(id);
            });
        }
        // entry.extra is the label of the entry that opens the colour dialog.
        QAction* other = menu->addAction(entry.extra + QStringLiteral("..."));
        connect(other, &QAction::triggered, this, [this, id] {
            // Starts from the last colour stored for this id, or black if there is none. A
            // cancelled dialog gives an invalid colour and nothing is sent.
            const QColor chosen = QColorDialog::getColor(m_colours.count(id) ? m_colours[id] : Qt::black, this);
            if (chosen.isValid()) {
                m_colours[id] = chosen;
                send(id);
            }
        });
        button->setMenu(menu);
        // Clicking the button part sends again with the colour last stored.
        connect(button, &QToolButton::clicked, this, [this, id] { send(id); });
        registerWidget(id, entry.kind, button);
        return button;
    }
    default:
        // Any other kind gets an empty placeholder that registers nothing.
        return new QWidget(parent);
    }
}

QAction* CRibbonBar::addAction(QMenu* menu, int id, const QString& text, RibbonKind kind, int image)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    // A negative image means no icon; otherwise the icon is looked up by command id and text, not
    // by the image number.
    if (image >= 0)
        action->setIcon(RibbonIcon(id, text, kSmallIcon));
    connect(action, &QAction::triggered, this, [this, id] { send(id); });
    Element element;
    element.id = id;
    element.kind = kind;
    element.action = action;
    // One id may index several elements, such as a menu entry and a button. The indices stay valid
    // because m_elements only grows.
    m_byId.emplace(id, m_elements.size());
    m_elements.push_back(element);
    return action;
}

void CRibbonBar::registerWidget(int id, RibbonKind kind, QWidget* widget)
{
    widget->setProperty("commandId", id);
    Element element;
    element.id = id;
    element.kind = kind;
    element.widget = widget;
    m_byId.emplace(id, m_elements.size());
    m_elements.push_back(element);
}

void CRibbonBar::send(int id)
{
    // Every command of the bar passes through here: the router runs it, then commandSent tells
    // listeners.
    m_router.Execute(id);
    emit commandSent(id);
}

void CRibbonBar::sendBox(int id, QWidget* box, QLineEdit* edit)
{
    // While the box handles a key or the focus leaving it, a combo box
    // reports a typed item as chosen (and Return as well): the command is
    // sent once, after that (eventFilter).
    if (box == m_boxInEvent) {
        // Only records the request; eventFilter sends once after the event, passing this flag as
        // listed.
        m_sentInEvent = true;
        return;
    }
    if (edit) {
        // The text becomes the shown one, so typedInto stays false until the user edits again.
        edit->setProperty(kTyped, false);
        edit->setProperty(kShownText, edit->text());
    }
    send(id);
}

bool CRibbonBar::typedInto(const QLineEdit* edit)
{
    // True only when the user edited the text and it differs from what was last shown or sent;
    // typing "12" over a shown "12" sends nothing.
    return edit && edit->property(kTyped).toBool() && edit->text() != edit->property(kShownText).toString();
}

bool CRibbonBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QWidget*>(watched);
    // A combo box's edit field: the combo box is the box.
    if (box && qobject_cast<QComboBox*>(box->parentWidget()))
        box = box->parentWidget();
    // Passes events through while a forwarded event is being handled, which prevents reentry, and
    // for widgets without a command id.
    if (!box || m_boxInEvent || !box->property("commandId").isValid())
        return QWidget::eventFilter(watched, event);
    auto* combo = qobject_cast<QComboBox*>(box);
    QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
    bool leaving = false;
    if (event->type() == QEvent::FocusOut) {
        // Tab, Shift+Tab or a click elsewhere; not a popup opening nor
        // another window coming to the front, after which the box still
        // holds the focus of this one.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving counts only when the text was edited, so a focus-out of an untouched box sends
        // nothing.
        leaving = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && typedInto(edit);
    }
    // A collapsed panel's popup closing takes the box with it: the box is
    // left, though the focus goes back to the main window as from any popup.
    if (event->type() == QEvent::Hide && box->window()->windowType() == Qt::Popup) {
        if (typedInto(edit))
            applyTyped(box, false);
        return QWidget::eventFilter(watched, event);
    }
    bool enter = false;
    if (event->type() == QEvent::KeyPress && combo) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return while the drop-down list is showing is passed on untouched.
        enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && !combo->view()->isVisible();
    }
    if (!leaving && !enter)
        return QWidget::eventFilter(watched, event);
    // The box first takes the event as it would (a combo box makes a typed
    // item its current one), then the command goes once, with the focus
    // still on the way out: the view it goes to has not taken it yet.
    QPointer<QWidget> guard(box);
    m_boxInEvent = box;
    m_sentInEvent = false;
    // Delivered to the same object again. m_boxInEvent makes the filter pass it through this time,
    // and makes sendBox only note a send.
    QCoreApplication::sendEvent(watched, event);
    m_boxInEvent = nullptr;
    if (guard)
        applyTyped(box, m_sentInEvent);
    // Consumed, because the event was already delivered once above.
    return true;
}

void CRibbonBar::applyTyped(QWidget* box, bool listed)
{
    auto* combo = qobject_cast<QComboBox*>(box);
    QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
    // Text that matches an item makes that item current and counts as listed, even when the combo
    // box did not report it.
    if (combo && selectTypedItem(combo))
        listed = true;
    // A typeface goes only when the box found it among its fonts: another
    // text names no font here, and the box says so and shows its face again.
    // A name a label cannot store goes on, to be refused with its reason.
    const QString typed = edit ? edit->text() : QString();
    // Typing a font name that is not installed and that ANSI can encode puts the shown text back
    // and warns; text that ANSI cannot encode is sent on.
    if (qobject_cast<QFontComboBox*>(box) && !listed && modeltext::CanEncode(typed, codepage::kAnsi)) {
        if (edit)
            SetEditText(box->property("commandId").toInt(), edit->property(kShownText).toString());
        if (!typed.isEmpty())
            ShowUserMessage("No typeface named \"" + codepage::FromUnicode(typed) + "\" is installed.", {},
                            MessageIcon::Warning);
        return;
    }
    // Clears kTyped and records the shown text before the router runs the command.
    sendBox(box->property("commandId").toInt(), box, edit);
}

bool CRibbonBar::selectTypedItem(QComboBox* combo)
{
    QLineEdit* edit = combo->lineEdit();
    if (!edit || edit->text().isEmpty())
        return false;
    // Letter case counts unless the box completes without regard to it.
    Qt::MatchFlags flags = Qt::MatchFixedString;
    // Case counts when there is no completer, or when the completer is case-sensitive.
    if (!edit->completer() || edit->completer()->caseSensitivity() == Qt::CaseSensitive)
        flags |= Qt::MatchCaseSensitive;
    // MatchFixedString compares whole strings, so "ari" does not find "Arial".
    const int index = combo->findText(edit->text(), flags);
    if (index < 0)
        return false;
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
    // Copies the item's spelling into the field, so "arial" becomes "Arial" before it is sent.
    if (edit->text() != combo->itemText(index))
        edit->setText(combo->itemText(index));
    return true;
}

void CRibbonBar::ApplyTypedText()
{
    // Sending may change the elements (a saved project joins the recent
    // documents): the boxes first.
    std::vector<QPointer<QWidget>> boxes;
    for (const Element& element : m_elements)
        if (element.widget && (element.kind == RibbonKind::Edit || element.kind == RibbonKind::Combo ||
                               element.kind == RibbonKind::FontCombo))
            boxes.push_back(element.widget);
    for (const QPointer<QWidget>& box : boxes) {
        // A box deleted by an earlier send is skipped.
        if (!box)
            continue;
        auto* combo = qobject_cast<QComboBox*>(box.data());
        if (typedInto(combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box.data())))
            applyTyped(box, false);
    }
}

int CRibbonBar::GetCategoryCount() const
{
    return m_tabs->count();
}

QString CRibbonBar::GetCategoryName(int index) const
{
    // The names are plain, without '&', as buildCategories stored them.
    return index >= 0 && index < m_categoryNames.size() ? m_categoryNames[index] : QString();
}

int CRibbonBar::GetActiveCategory() const
{
    return m_tabs->currentIndex();
}

void CRibbonBar::SetActiveCategory(int index)
{
    // An index out of range is ignored; a valid one switches the page through the currentChanged
    // connection.
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

std::vector<int> CRibbonBar::CommandIds() const
{
    std::vector<int> ids;
    // m_byId is ordered by id, so a repeated id sits next to the one last pushed. Id 0, and
    // entries with neither a widget nor an action, are left out.
    for (const auto& [id, index] : m_byId)
        if (id != 0 && (m_elements[index].widget || m_elements[index].action) && (ids.empty() || ids.back() != id))
            ids.push_back(id);
    return ids;
}

std::vector<QWidget*> CRibbonBar::ElementWidgets(int id) const
{
    std::vector<QWidget*> out;
    const auto [first, last] = m_byId.equal_range(id);
    for (auto it = first; it != last; ++it)
        if (QWidget* w = m_elements[it->second].widget)
            out.push_back(w);
    return out;
}

std::vector<QAction*> CRibbonBar::ElementActions(int id) const
{
    std::vector<QAction*> out;
    const auto [first, last] = m_byId.equal_range(id);
    for (auto it = first; it != last; ++it)
        if (QAction* a = m_elements[it->second].action)
            out.push_back(a);
    return out;
}

QComboBox* CRibbonBar::FindCombo(int id) const
{
    // The first combo box among the widgets registered for the id.
    for (QWidget* w : ElementWidgets(id))
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo;
    return nullptr;
}

QLineEdit* CRibbonBar::FindEdit(int id) const
{
    for (QWidget* w : ElementWidgets(id)) {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit;
        // For a combo box, its line edit, which is null when the box is not editable.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->lineEdit();
    }
    return nullptr;
}

QString CRibbonBar::GetEditText(int id) const
{
    const QLineEdit* edit = FindEdit(id);
    return edit ? edit->text() : QString();
}

void CRibbonBar::SetEditText(int id, const QString& text)
{
    if (QLineEdit* edit = FindEdit(id)) {
        // setText runs only on a change. In every case the text becomes the shown one and the
        // typed flag is cleared.
        if (edit->text() != text)
            edit->setText(text);
        edit->setProperty(kTyped, false);
        edit->setProperty(kShownText, text);
    }
}

QColor CRibbonBar::GetColour(int id) const
{
    const auto it = m_colours.find(id);
    // An id never coloured gives an invalid QColor.
    return it == m_colours.end() ? QColor() : it->second;
}

void CRibbonBar::SetComboItems(int id, const QStringList& items)
{
    if (QComboBox* combo = FindCombo(id)) {
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(-1);
        // Whatever text is left after the reset becomes the shown one, so it does not count as
        // typed.
        if (QLineEdit* edit = combo->lineEdit())
            edit->setProperty(kShownText, edit->text());
    }
}

void CRibbonBar::SetRecentFiles(const QStringList& paths)
{
    // Keeps at most ten paths; fewer paths give fewer entries.
    m_recent = paths.mid(0, kMaxRecentShown);
    for (QAction* action : m_recentActions) {
        // Removes the old action's entries from m_byId, so lookups by id no longer find it.
        for (auto it = m_byId.begin(); it != m_byId.end();) {
            if (m_elements[it->second].action == action)
                it = m_byId.erase(it);
            else
                ++it;
        }
        delete action;
    }
    m_recentActions.clear();
    // The entries go right after the section heading, in order.
    const QList<QAction*> all = m_appMenu->actions();
    const qsizetype at = all.indexOf(m_recentSection);
    // Entries go before the action that follows the heading; when there is none, insertAction with
    // nullptr appends at the end.
    QAction* before = at >= 0 && at + 1 < all.size() ? all[at + 1] : nullptr;
    for (int i = 0; i < m_recent.size(); ++i) {
        // Ids run upward from kFileMruFirst, one per position.
        const int id = cmd::kFileMruFirst + i;
        // A long name is cut in its middle to the list's width, so that the
        // menu stays as wide as the list; the tooltip has the whole path.
        const QString name = m_appMenu->fontMetrics().elidedText(QFileInfo(m_recent[i]).fileName(), Qt::ElideMiddle,
                                                                 m_recentWidth);
        // The third path, ending in "B&C.lbl", gives "&3 B&&C.lbl": the digit is its key, and the
        // '&' of the name is doubled so that it shows. The tenth entry gets key 0.
        auto* action = new QAction(
            QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&"))),
            m_appMenu);
        action->setData(id);
        action->setToolTip(m_recent[i]);
        connect(action, &QAction::triggered, this, [this, id] { send(id); });
        m_appMenu->insertAction(before, action);
        Element element;
        element.id = id;
        element.kind = RibbonKind::RecentList;
        element.action = action;
        m_byId.emplace(id, m_elements.size());
        m_elements.push_back(element);
        m_recentActions.push_back(action);
    }
}

void CRibbonBar::SetColours(const QColor& tabRow, const QColor& background)
{
    QPalette rowPalette = m_topRow->palette();
    rowPalette.setColor(QPalette::Window, tabRow);
    // Category captions and the row's buttons stay readable on dark rows:
    // File, Style and the quick access toolbar are drawn in the row's
    // colour (not the light buttons of the look), at rest, hovered and held
    // down alike.
    const QColor text = looks::TextColourOn(tabRow);
    rowPalette.setColor(QPalette::WindowText, text);
    looks::SetButtonColours(rowPalette, tabRow);
    rowPalette.setColor(QPalette::ButtonText, text);
    // The pictures on the tab row too.
    for (QToolButton* button : m_topRow->findChildren<QToolButton*>())
        if (const QVariant id = button->property("commandId"); id.isValid())
            button->setIcon(RibbonIcon(id.toInt(), QString(), kSmallIcon, text));
    m_topRow->setPalette(rowPalette);
    QPalette pagePalette = palette();
    pagePalette.setColor(QPalette::Window, background);
    // The page colour goes on the bar; the pages stop filling their own background, so the bar's
    // background shows through.
    setPalette(pagePalette);
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setAutoFillBackground(false);
}

void CRibbonBar::applyState(const Element& element, const CCmdUI& state)
{
    if (QAction* action = element.action) {
        action->setEnabled(state.IsEnabled());
        // Only a state with a check value makes an action checkable, and it is never made
        // uncheckable again.
        if (state.GetChecked()) {
            action->setCheckable(true);
            action->setChecked(*state.GetChecked());
        }
        // Recent entries keep their numbered file names whatever text the state holds.
        if (state.GetText() && element.kind != RibbonKind::RecentList)
            action->setText(*state.GetText());
        return;
    }
    QWidget* widget = element.widget;
    if (!widget)
        return;
    // Each property is set only when it differs from the widget's current value.
    if (widget->isEnabled() != state.IsEnabled())
        widget->setEnabled(state.IsEnabled());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (state.GetChecked()) {
            if (!button->isCheckable())
                button->setCheckable(true);
            if (button->isChecked() != *state.GetChecked())
                button->setChecked(*state.GetChecked());
        } else if (button->isCheckable() && element.kind != RibbonKind::Check) {
            button->setChecked(false);
        }
        // Only check boxes take their text from the state.
        if (state.GetText() && element.kind == RibbonKind::Check && button->text() != *state.GetText())
            button->setText(*state.GetText());
        return;
    }
    // Boxes: the text unless the user is typing in it.
    if (state.GetText() && !widget->hasFocus() && !widget->isAncestorOf(QApplication::focusWidget()))
        SetEditText(element.id, *state.GetText());
}

void CRibbonBar::ClearValues()
{
    for (const Element& element : m_elements) {
        QWidget* widget = element.widget;
        if (!widget)
            continue;
        switch (element.kind) {
        case RibbonKind::Check:
            // Check boxes are unticked; buttons and menu actions keep their state.
            if (auto* box = qobject_cast<QAbstractButton*>(widget))
                box->setChecked(false);
            break;
        case RibbonKind::Edit:
        case RibbonKind::Combo:
        case RibbonKind::FontCombo:
            // Even the box the user typed into last: what it shows belongs
            // to the window that went.
            SetEditText(element.id, QString());
            break;
        default:
            break;
        }
    }
}

void CRibbonBar::updateActions(const std::vector<QAction*>& actions)
{
    for (QAction* action : actions) {
        const int id = action->data().toInt();
        // Id 0 and actions that open a submenu get no update.
        if (id == 0 || action->menu())
            continue;
        // Every element holding this action is updated, with one router query for each.
        for (const Element& element : m_elements)
            if (element.action == action)
                applyState(element, m_router.Update(id));
    }
}

void CRibbonBar::UpdateCommandUI()
{
    // Menu entries are brought up to date when their menu opens; here the
    // visible widgets, one router question per command.
    std::map<int, CCmdUI> states;
    for (const Element& element : m_elements) {
        if (!element.widget)
            continue;
        auto it = states.find(element.id);
        // A command with both a button and a box is asked once, and both get the same state.
        if (it == states.end())
            it = states.emplace(element.id, m_router.Update(element.id)).first;
        applyState(element, it->second);
    }
}
