// The small dialogs by keys alone: Tab reaches every check box and list,
// Space toggles a check box, Escape cancels, Return takes the dialog's
// default button. Real widgets, keys sent where the system sends them.
#include "document/label/labelfile.h"
#include "platform/recordingui.h"
#include "shell/aboutdlg.h"
#include "shell/labelarticlenodlg.h"
#include "shell/lockdocumentdialog.h"
#include "shell/unlockdocumentdialog.h"
#include "tables/dialogs/tablerepeatdlg.h"
#include "tables/dialogs/tablesequencedlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

QWidget* focusIn(QDialog& dialog)
{
    QWidget* w = QApplication::focusWidget();
    return w && dialog.isAncestorOf(w) ? w : &dialog;
}

bool open(QDialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

TEST(DialogKeys, EverySmallDialogWorksByTabSpaceReturnAndEscape)
{
    CRecordingUi ui;
    UiScope scope{ui};
    CLabelFileNewArticleNo label;
    struct Row {
        const char* what;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const Row rows[] = {
        {"lock", [] { return std::make_unique<CLockDocumentDialog>(); }},
        {"unlock", [] { return std::make_unique<CUnlockDocumentDialog>(); }},
        {"article numbers", [&] { return std::make_unique<CLabelArticleNoDlg>(label); }},
        {"about", [] { return std::make_unique<CAboutDlg>(); }},
        {"repeat", [] { return std::make_unique<CTableRepeatDlg>(); }},
        {"sequence", [] {
             auto sequence = std::make_unique<CTableSequenceDlg>();
             sequence->SetCell("A1"); // as the table view gives it
             return sequence;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<QDialog> dialog = row.make();
        ASSERT_TRUE(open(*dialog));
        // Tab goes round every stop; each check box and list is one.
        std::set<QWidget*> reached;
        for (int i = 0; i < 40; ++i) {
            QWidget* at = focusIn(*dialog);
            reached.insert(at);
            if (auto* box = qobject_cast<QCheckBox*>(at)) {
                const bool was = box->isChecked();
                QTest::keyClick(box, Qt::Key_Space);
                EXPECT_NE(box->isChecked(), was) << box->text().toStdString();
                QTest::keyClick(box, Qt::Key_Space);
                EXPECT_EQ(box->isChecked(), was) << box->text().toStdString();
            }
            QTest::keyClick(at, Qt::Key_Tab);
        }
        for (QWidget* w : dialog->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (qobject_cast<QCheckBox*>(w) || qobject_cast<QListWidget*>(w))) {
                EXPECT_TRUE(reached.count(w)) << w->metaObject()->className() << " " << w->objectName().toStdString();
            }
        ASSERT_TRUE(dialog->isVisible()) << "Tab or Space closed the dialog";
        QTest::keyClick(focusIn(*dialog), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);

        // Opened again: Return from where the focus starts is OK.
        std::unique_ptr<QDialog> again = row.make();
        ASSERT_TRUE(open(*again));
        QTest::keyClick(focusIn(*again), Qt::Key_Return);
        EXPECT_EQ(again->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

} // namespace
