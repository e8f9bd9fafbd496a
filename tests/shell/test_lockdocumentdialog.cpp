// The lock and unlock dialogs, typed into with real key events.
#include "platform/recordingui.h"
#include "shell/lockdocumentdialog.h"
#include "shell/unlockdocumentdialog.h"
#include "typing.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QLineEdit* edit(QWidget& dialog, const char* name)
{
    // EXPECT rather than ASSERT: a missing edit marks the test failed and returns null.
    auto* e = dialog.findChild<QLineEdit*>(QLatin1String(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
}

// Types into the named edit and presses Enter there.
void typeAndEnter(QDialog& dialog, const char* name, const QString& text)
{
    shelltest::typeText(edit(dialog, name), text);
    // Return is pressed in the same edit, which is what submits the dialog.
    QTest::keyClick(edit(dialog, name), Qt::Key_Return);
}

bool saidBadPassword(const CRecordingUi& ui)
{
    // Requires exactly one message, so an extra message also fails the check.
    return ui.messages.size() == 1 && ui.messages[0].text == "Bad password" && ui.messages[0].caption == "Error";
}

} // namespace

TEST(LockDocumentDialog, EqualPasswordsEndWithOkAndHandOverFlagAndBytes)
{
    CRecordingUi ui;
    UiScope scope(ui);
    CLockDocumentDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lock document"));
    shelltest::typeText(edit(dialog, "password"), QStringLiteral("Gr\u00FCn\u20AC1"));
    // Only the confirm edit gets Return; the password edit was typed into without it.
    typeAndEnter(dialog, "confirm", QStringLiteral("Gr\u00FCn\u20AC1"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.GetLockFlag());
    // Each of the two non-ASCII characters comes back as a single code-page byte; the literal is
    // split so the hex escape cannot swallow the '1'.
    EXPECT_EQ(dialog.GetPassword(), "Gr\xFCn\x80"
                                    "1");
}

TEST(LockDocumentDialog, PasswordsDifferingInCaseAreRefusedAndTheDialogStays)
{
    CRecordingUi ui;
    UiScope scope(ui);
    CLockDocumentDialog dialog;
    dialog.show();
    QTest::keyClicks(edit(dialog, "password"), QStringLiteral("Secret"));
    typeAndEnter(dialog, "confirm", QStringLiteral("secret"));
    // The comparison is case-sensitive, and after the message the dialog stays open for another
    // try.
    EXPECT_TRUE(saidBadPassword(ui));
    EXPECT_TRUE(dialog.isVisible());

    // Escape cancels.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(LockDocumentDialog, TheEditsTakeAtMost32CharactersOfTheCodePage)
{
    CRecordingUi ui;
    UiScope scope(ui);
    CLockDocumentDialog dialog;
    dialog.show();
    const QString typed = QString(33, QLatin1Char('x'));
    QTest::keyClicks(edit(dialog, "password"), typed);
    QTest::keyClicks(edit(dialog, "confirm"), typed);
    // 33 characters typed and 32 kept.
    EXPECT_EQ(edit(dialog, "password")->text(), QString(32, QLatin1Char('x')));

    // A character cp1252 lacks is refused instead of being stored as '?'.
    QLineEdit* other = edit(dialog, "password");
    other->clear();
    // The character between a and b has no cp1252 byte, so the edit drops it instead of storing a
    // substitute.
    shelltest::typeText(other, QStringLiteral("a\u03A9b"));
    EXPECT_EQ(other->text(), QStringLiteral("ab"));

    // The flag can be cleared with the keyboard.
    auto* lock = dialog.findChild<QCheckBox*>(QStringLiteral("lock"));
    ASSERT_NE(lock, nullptr);
    // The flag starts set, as the first test shows without touching it, so one Space clears it.
    QTest::keyClick(lock, Qt::Key_Space);
    EXPECT_FALSE(dialog.GetLockFlag());
}

TEST(UnlockDocumentDialog, OnlyTheExactBytesUnlock)
{
    CRecordingUi ui;
    UiScope scope(ui);
    CUnlockDocumentDialog dialog;
    dialog.SetExpectedPassword("Secret");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Unlock document"));
    typeAndEnter(dialog, "password", QStringLiteral("SECRET"));
    EXPECT_TRUE(saidBadPassword(ui));
    EXPECT_TRUE(dialog.isVisible());

    edit(dialog, "password")->clear();
    typeAndEnter(dialog, "password", QStringLiteral("Secret"));
    // Still only the earlier bad-password message, so the exact bytes raised none.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(UnlockDocumentDialog, AnEmptyTextUnlocksOnlyAnEmptyPassword)
{
    CRecordingUi ui;
    UiScope scope(ui);
    {
        CUnlockDocumentDialog dialog;
        dialog.SetExpectedPassword("x");
        dialog.show();
        QTest::keyClick(edit(dialog, "password"), Qt::Key_Return);
        EXPECT_TRUE(saidBadPassword(ui));
        EXPECT_TRUE(dialog.isVisible());
    }
    {
        CUnlockDocumentDialog dialog;
        dialog.SetExpectedPassword("");
        dialog.show();
        QTest::keyClick(edit(dialog, "password"), Qt::Key_Return);
        // The UI records from both blocks; this one message is the first block's refusal.
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

// The two password fields share one limit: a password typed longer than
// it in Lock document is typed the same in Unlock document and unlocks.
TEST(UnlockDocumentDialog, TheSameLongPasswordTypedInBothDialogsUnlocks)
{
    CRecordingUi ui;
    UiScope scope(ui);
    // 40 characters: both dialogs cut them to the same length, so the stored bytes and the bytes
    // typed later match.
    const QString typed = QString(40, QLatin1Char('k'));
    CLockDocumentDialog lock;
    lock.show();
    QTest::keyClicks(edit(lock, "password"), typed);
    typeAndEnter(lock, "confirm", typed);
    ASSERT_EQ(lock.result(), QDialog::Accepted);
    CTemplate stored;
    // The password goes through a template and is read back, as a stored document would keep it.
    stored.SetPassword(lock.GetPassword());

    CUnlockDocumentDialog unlock;
    unlock.SetExpectedPassword(stored.GetPassword());
    unlock.show();
    typeAndEnter(unlock, "password", typed);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(unlock.result(), QDialog::Accepted);
}
