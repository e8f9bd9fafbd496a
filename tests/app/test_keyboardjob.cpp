// The whole job by keys alone: the real program, keys sent where the system
// sends them (to the widget with the focus), the ribbon reached by its key
// tips, the panes by F6, and the saved file read back.
#include "story_steps.h"

#include "content/objects/collection.h"
#include "content/objects/graphobject.h"
#include "document/project/projectdoc.h"
#include "platform/commandids.h"
#include "platform/recordingui.h"
#include "shell/design/designview.h"
#include "shell/frame/childframe.h"
#include "shell/frame/mainframe.h"
#include "shell/frame/ribbonbar.h"
#include "shell/frame/ribbonkeytips.h"
#include "shell/frame/ribbonpage.h"
#include "tables/grid/gridctrl.h"

#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QMenu>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>

#include <set>

namespace story {
namespace {

class KeyboardJob : public StorySteps {
protected:
    void SetUp() override
    {
        StorySteps::SetUp();
        ASSERT_NO_FATAL_FAILURE(start(ui, {}, QSize(1366, 768)));
        frame = app->MainFrame();
        ASSERT_NO_FATAL_FAILURE(activateMainWindow());
        tips = frame->Ribbon()->KeyTips();
        ASSERT_NE(tips, nullptr);
    }

    static QWidget* focus()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : QApplication::activeWindow();
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = focus();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k, modifiers);
    }
    static void keys(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(focus(), c.toLatin1());
    }
    // Alt pressed and released alone.
    static void alt()
    {
        QTest::keyPress(focus(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focus(), Qt::Key_Alt, Qt::NoModifier);
    }

    // The key tip of the element of command `id` on category `category`.
    QString tipOf(int category, int id) const
    {
        for (const CRibbonKeyTips::Tip& tip : tips->CategoryTips(category))
            if (tip.widget && tip.panel < 0 && tip.widget->property("commandId").toInt() == id)
                return tip.keys;
        return {};
    }
    QString tabTip(int category) const
    {
        for (const CRibbonKeyTips::Tip& tip : tips->TopTips())
            if (tip.tab == category)
                return tip.keys;
        return {};
    }
    // Alt, the tab's key, the element's key.
    void viaTips(int category, int id)
    {
        const QString element = tipOf(category, id);
        ASSERT_FALSE(element.isEmpty()) << id;
        // The ribbon brings its elements up to date when the program idles.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWidget* w : frame->Ribbon()->ElementWidgets(id))
                if (!w->isEnabled())
                    return false;
            return true;
        }, 3000)) << id;
        alt();
        ASSERT_EQ(tips->GetLevel(), CRibbonKeyTips::Level::Top);
        keys(tabTip(category));
        ASSERT_EQ(tips->GetLevel(), CRibbonKeyTips::Level::Category);
        keys(element);
        ASSERT_EQ(tips->GetLevel(), CRibbonKeyTips::Level::Off) << id;
    }

    CRecordingUi ui;
    CMainFrame* frame = nullptr;
    CRibbonKeyTips* tips = nullptr;
};

// The tips on the screen now: unique, none the start of another, each a
// label on the window over its element.
void expectShownTipsUsable(const std::vector<CRibbonKeyTips::Tip>& shown, QWidget* window)
{
    std::set<QString> seen;
    for (const CRibbonKeyTips::Tip& tip : shown) {
        EXPECT_TRUE(seen.insert(tip.keys).second) << tip.keys.toStdString();
        for (const CRibbonKeyTips::Tip& other : shown)
            EXPECT_TRUE(&tip == &other || !other.keys.startsWith(tip.keys)) << tip.keys.toStdString();
    }
    int labels = 0;
    for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("keyTip")))
        labels += label->isVisible();
    EXPECT_EQ(labels, int(shown.size()));
}

TEST_F(KeyboardJob, EveryTabsKeyTipsAreUniqueAndReachTheirElements)
{
    ASSERT_TRUE(command(cmd::kFileNew));
    ASSERT_NE(activeChild(), nullptr);
    ASSERT_NO_FATAL_FAILURE(activateMainWindow());
    QWidget* before = focus();

    // F10 and Alt show the tips of the tab row; Escape hides them.
    key(Qt::Key_F10);
    ASSERT_EQ(tips->GetLevel(), CRibbonKeyTips::Level::Top);
    key(Qt::Key_Escape);
    EXPECT_EQ(tips->GetLevel(), CRibbonKeyTips::Level::Off);
    alt();
    ASSERT_EQ(tips->GetLevel(), CRibbonKeyTips::Level::Top);
    EXPECT_EQ(int(tips->Shown().size()), frame->Ribbon()->GetCategoryCount() + 1 + 6 + 2); // File, quick access, Style, help
    expectShownTipsUsable(tips->Shown(), frame);
    key(Qt::Key_Escape);
    EXPECT_EQ(tips->GetLevel(), CRibbonKeyTips::Level::Off);
    EXPECT_EQ(focus(), before);

    for (int category = 0; category < frame->Ribbon()->GetCategoryCount(); ++category) {
        SCOPED_TRACE(frame->Ribbon()->GetCategoryName(category).toStdString());
        const std::vector<CRibbonKeyTips::Tip> all = tips->CategoryTips(category);
        std::set<QString> unique;
        for (const CRibbonKeyTips::Tip& tip : all)
            EXPECT_TRUE(unique.insert(tip.keys).second) << tip.keys.toStdString();

        alt();
        keys(tabTip(category));
        ASSERT_EQ(frame->Ribbon()->GetActiveCategory(), category);
        ASSERT_EQ(tips->GetLevel(), CRibbonKeyTips::Level::Category);
        const std::vector<CRibbonKeyTips::Tip> shown = tips->Shown();
        expectShownTipsUsable(shown, frame);
        // Every element in sight has its tip.
        std::set<QWidget*> tipped;
        for (const CRibbonKeyTips::Tip& tip : shown)
            tipped.insert(tip.widget);
        for (QWidget* w : frame->Ribbon()->Page(category)->findChildren<QWidget*>())
            if (w->isVisible() && w->property("commandId").isValid()) {
                EXPECT_TRUE(tipped.count(w)) << w->property("keyTipText").toString().toStdString();
            }
        key(Qt::Key_Escape);
        EXPECT_EQ(tips->GetLevel(), CRibbonKeyTips::Level::Top);
        key(Qt::Key_Escape);

        // Each box's key puts the focus into that box; Escape-free, the
        // canvas takes it back for the next one.
        for (const CRibbonKeyTips::Tip& tip : shown) {
            auto* box = tip.widget.data();
            if (!box || !box->isEnabled() || !(qobject_cast<QComboBox*>(box) || qobject_cast<QLineEdit*>(box)))
                continue;
            ASSERT_NO_FATAL_FAILURE(viaTips(category, box->property("commandId").toInt()));
            EXPECT_TRUE(box == focus() || box->isAncestorOf(focus())) << tip.keys.toStdString();
            ASSERT_NO_FATAL_FAILURE(activateCanvas(activeChild()));
        }
    }
}

// Every entry of the File menu and of its sub-menus has a key of its own,
// shown underlined; the keys work: File by its tip, P for the Print menu,
// U for Print Setup.
TEST_F(KeyboardJob, EveryFileMenuEntryHasAKeyOfItsOwn)
{
    QMenu* file = frame->Ribbon()->ApplicationMenu();
    std::vector<QMenu*> menus{file};
    for (QAction* a : file->actions())
        if (a->menu())
            menus.push_back(a->menu());
    EXPECT_EQ(menus.size(), 3u); // New and Print open menus
    for (QMenu* menu : menus) {
        std::set<QString> seen;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QString key = QKeySequence::mnemonic(a->text()).toString();
            EXPECT_FALSE(key.isEmpty()) << a->text().toStdString();
            EXPECT_TRUE(seen.insert(key).second) << a->text().toStdString();
        }
    }

    QString fileTip;
    for (const CRibbonKeyTips::Tip& tip : tips->TopTips())
        if (tip.widget.data() == static_cast<QWidget*>(frame->Ribbon()->ApplicationButton()))
            fileTip = tip.keys;
    ASSERT_FALSE(fileTip.isEmpty());
    QSignalSpy sent(frame->Ribbon(), &CRibbonBar::commandSent);
    // The menus run loops of their own: the keys go in as they open.
    QMenu* printMenu = nullptr;
    for (QAction* a : file->actions())
        if (a->menu() && a->data().toInt() == cmd::kFilePrint)
            printMenu = a->menu();
    ASSERT_NE(printMenu, nullptr);
    int step = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (step == 0 && file->isVisible()) {
            step = 1;
            QTest::keyClick(file, Qt::Key_P);
        } else if (step == 1 && printMenu->isVisible()) {
            step = 2;
            QTest::keyClick(printMenu, Qt::Key_U);
        }
    });
    poll.start();
    // The print set-up dialog that follows is left with Escape.
    ModalHandler setupDialog([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    alt();
    keys(fileTip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return step == 2 && !file->isVisible(); }, 5000)) << step;
    bool setup = false;
    for (const QList<QVariant>& signal : sent)
        setup = setup || signal.at(0).toInt() == cmd::kFilePrintSetup;
    EXPECT_TRUE(setup);
}

TEST_F(KeyboardJob, AStockLabelJobByKeysAlone)
{
    key(Qt::Key_N, Qt::ControlModifier);
    CChildFrame* child = activeChild();
    ASSERT_NE(child, nullptr);
    CVorteplanSoftLabelDoc& doc = child->Document();

    {
        // The catalogue by keys: Tab to the list, Down to the stock label,
        // Return for OK; the template guide that follows left with Escape.
        const QString name = QString::fromLatin1(kStockLabel).chopped(int(sizeof ".label") - 1);
        ModalHandler choose(
            [&](QWidget* modal) {
                const auto in = [modal] { return modal->focusWidget() ? modal->focusWidget() : modal; };
                auto* list = modal->findChild<QTreeWidget*>();
                if (!list) {
                    QTest::keyClick(in(), Qt::Key_Escape);
                    return;
                }
                for (int i = 0; i < 20 && in() != list; ++i)
                    QTest::keyClick(in(), Qt::Key_Tab);
                ASSERT_EQ(in(), list);
                const auto onStock = [&] {
                    const QTreeWidgetItem* row = list->currentItem();
                    for (int c = 0; row && c < list->columnCount(); ++c)
                        if (row->text(c) == name)
                            return true;
                    return false;
                };
                QTest::keyClick(list, Qt::Key_Home);
                for (int i = 0; i < list->topLevelItemCount() && !onStock(); ++i)
                    QTest::keyClick(list, Qt::Key_Down);
                ASSERT_TRUE(onStock());
                QTest::keyClick(list, Qt::Key_Return);
            },
            2);
        ASSERT_NO_FATAL_FAILURE(viaTips(0, cmd::kSelectLabel));
        ASSERT_TRUE(QTest::qWaitFor([&] { return choose.handled() == 2; }, 10000));
    }
    ASSERT_TRUE(doc.GetCurrentTemplate().GetLabel() != nullptr);
    EXPECT_EQ(doc.GetAreaWidthText(0), "70 mm");

    // Insert Text by its tip; Return on the canvas draws it.
    Vorteplan_SoftLabelDesignView* view = canvas(child);
    ASSERT_NO_FATAL_FAILURE(activateMainWindow());
    const auto onCanvas = [&] { return view->hasFocus() || view->viewport()->hasFocus(); };
    for (int i = 0; i < 3 && !onCanvas(); ++i)
        key(Qt::Key_F6);
    ASSERT_TRUE(onCanvas()) << focus()->metaObject()->className();
    ASSERT_NO_FATAL_FAILURE(viaTips(0, cmd::kInsertText));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetMouseMode() == Vorteplan_SoftLabelDesignView::MouseCreate; }, 3000));
    key(Qt::Key_Return);
    const CGraphCollection& area = *doc.GetCurrentTemplate().GetArea(0);
    ASSERT_EQ(area.GetCount(), 1u);
    // Bound to column A: the Table source, then A typed into the Column box.
    ASSERT_NO_FATAL_FAILURE(viaTips(0, cmd::kSourceTable));
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(viaTips(0, cmd::kColumnBox));
    keys(QStringLiteral("A"));
    key(Qt::Key_Return);
    std::string column;
    ASSERT_TRUE(area.GetAt(0)->GetSourceColumnText(column));
    EXPECT_EQ(column, "A");

    // F6 to the grid, three rows typed down column A.
    CGridCtrl* g = grid(child);
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < 3 && !g->hasFocus(); ++i)
        key(Qt::Key_F6);
    ASSERT_TRUE(g->hasFocus());
    EXPECT_EQ(g->GetFocusCell(), CCellID(1, 1));
    for (const char* text : {"W-101", "W-102", "W-103"}) {
        keys(QString::fromLatin1(text));
        key(Qt::Key_Return);
    }
    EXPECT_EQ(doc.GetTableCellText(2, 0), "W-103");

    // Saved by Ctrl+S, under the name the save dialog is given.
    const QString saved = path(QStringLiteral("keys.proj"));
    ui.fileNames.push_back(saved);
    key(Qt::Key_S, Qt::ControlModifier);
    CVorteplanSoftLabelDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(saved));
    EXPECT_EQ(reread.GetAreaWidthText(0), "70 mm");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(reread.GetTableCellText(row, 0), "W-10" + std::to_string(row + 1));
    const CGraphCollection& readArea = *reread.GetCurrentTemplate().GetArea(0);
    ASSERT_EQ(readArea.GetCount(), 1u);
    column.clear();
    ASSERT_TRUE(readArea.GetAt(0)->GetSourceColumnText(column));
    EXPECT_EQ(column, "A");
}

TEST_F(KeyboardJob, LongRecentNamesAreCutInTheMiddleAndAGrowingDialogStaysOnTheScreen)
{
    const QRect area = frame->screen()->availableGeometry();
    const QString longName = QString(200, u'x') + QStringLiteral(" end.proj");
    const QString full = path(longName);
    frame->Ribbon()->SetRecentFiles({full, path(QStringLiteral("short.proj"))});
    QMenu* menu = frame->Ribbon()->ApplicationMenu();
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->toolTip() == full)
            entry = a;
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->text().endsWith(QStringLiteral(" end.proj"))) << entry->text().toStdString();
    EXPECT_TRUE(entry->text().contains(QChar(0x2026))) << entry->text().toStdString();
    EXPECT_LT(menu->sizeHint().width(), area.width());

    // Grown at the screen's bottom right, as Options >> grows the print dialog.
    QDialog dialog(frame);
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.move(area.right() - 320, area.bottom() - 220);
    dialog.resize(area.width() / 2, area.height() - 20);
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(dialog.frameGeometry())) << dialog.frameGeometry().y() << " " << dialog.frameGeometry().height();
    dialog.hide();

    // The print dialog itself, grown by its Options >> where a small
    // notebook's screen (600 px high) leaves it no room below: Print and
    // Cancel stay in sight.
    ASSERT_NE(newProjectWithStockLabel(), nullptr);
    ASSERT_NO_FATAL_FAILURE(activateMainWindow());
    bool grown = false;
    ModalHandler print([&](QWidget* modal) {
        auto* buttons = modal->findChild<QDialogButtonBox*>();
        if (!qobject_cast<QPrintDialog*>(modal) || !buttons) {
            QTest::keyClick(modal, Qt::Key_Escape);
            return;
        }
        QAbstractButton* options = nullptr;
        for (QAbstractButton* b : buttons->buttons())
            if (b->text().contains(QStringLiteral("Options")))
                options = b;
        QAbstractButton* cancel = buttons->button(QDialogButtonBox::Cancel);
        ASSERT_NE(options, nullptr);
        ASSERT_NE(cancel, nullptr);
        const int before = modal->height();
        modal->move(modal->x(), area.bottom() - modal->frameGeometry().height() - 10);
        QApplication::processEvents();
        options->click();
        grown = QTest::qWaitFor([&] { return modal->height() > before; }, 3000);
        QApplication::processEvents();
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{buttons->button(QDialogButtonBox::Ok), cancel}) {
            ASSERT_NE(b, nullptr);
            const QRect shown(b->mapToGlobal(QPoint(0, 0)), b->size());
            EXPECT_TRUE(area.contains(shown)) << b->text().toStdString() << " at " << shown.y() << ", screen to "
                                              << area.bottom();
        }
        EXPECT_TRUE(area.contains(modal->frameGeometry())) << modal->frameGeometry().y() << " + " << modal->height();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return print.done(); }, 10000)) << (ui.messages.empty() ? std::string("no message") : ui.messages.front().text);
    EXPECT_TRUE(grown);
}

} // namespace
} // namespace story
