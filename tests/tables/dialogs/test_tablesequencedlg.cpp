// The sequence dialog: parsing and formatting in the four bases, the runs
// the table view writes with them, the checks at OK and the arrows.
#include "platform/recordingui.h"
#include "platform/settings.h"
#include "tables/view/tableviewtest.h"
#include "tables/dialogs/tablesequencedlg.h"
#include "tables/dialogs/updownctrl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The texts the table view writes down column A of an empty table when
// the accepted dialog's request runs from cell A1: the view's own fill.
Texts run(CTableSequenceDlg& d)
{
    // The settings store is pointed into a temporary folder, so anything the table view stores
    // while it runs goes there; the folder and its contents are removed when the function returns.
    QTemporaryDir dir;
    settings::SetStoreFolder(dir.filePath("config"));
    Texts out;
    {
        // The view, host and document live in an inner scope so they are gone before the store
        // folder is cleared below.
        CVorteplanSoftLabelDoc doc;
        tableviewtest::RecordingHost host;
        CVorteplanSoftTableView view(&doc, &host);
        view.ItemChanged(1, 1);
        // The request is built from the accepted dialog's state, then its cell is overwritten with
        // A1, so every case starts at the top of column A whatever the dialog held.
        tablefill::SequenceRequest request = CVorteplanSoftTableView::SequenceRequestOf(d);
        request.cell = "A1";
        view.RunSequence(request);
        // Every row the document has after the run is read from column 0, so the vector's length
        // shows how many texts the run wrote.
        for (int r = 0; r < doc.GetTableRowCount(); ++r)
            out.push_back(doc.GetTableCellText(r, 0));
    }
    // The store folder is cleared while the temporary folder still exists.
    settings::SetStoreFolder({});
    return out;
}

// The remembered dialog values are reset on construction and on destruction, so each test starts
// from the defaults and leaves none behind; message boxes go to ui.messages and are not shown.
struct Fixture {
    Fixture() { CTableSequenceDlg::ResetRemembered(); }
    ~Fixture() { CTableSequenceDlg::ResetRemembered(); }
    CRecordingUi ui;
    // Declared after ui, so the scope is built after the recording UI and destroyed before it.
    UiScope scope{ui};
};

// Looks a line edit up by its object name; the result is null if no child has that name.
QLineEdit* field(QWidget& d, const char* name)
{
    return d.findChild<QLineEdit*>(QLatin1String(name));
}

// Fills the dialog's fields and presses OK.
bool fillAndAccept(CTableSequenceDlg& d, const char* base, const QString& start, const QString& stop,
                   std::initializer_list<const char*> checks = {})
{
    // The base is chosen by clicking its radio button, so the dialog reacts as it would to a user,
    // for example by enabling or disabling the leading-zero box.
    d.findChild<QRadioButton*>(QLatin1String(base))->click();
    field(d, "start")->setText(start);
    field(d, "stop")->setText(stop);
    // A1 passes the cell check at OK; run() sets the cell to A1 again anyway.
    field(d, "cell")->setText("A1");
    // Named boxes are only ever checked; every other box keeps the state the dialog opened with.
    for (const char* c : checks)
        d.findChild<QCheckBox*>(QLatin1String(c))->setChecked(true);
    // accept() runs the checks at OK; the result is Accepted only if they all pass, and otherwise
    // the dialog stays open.
    d.accept();
    return d.result() == QDialog::Accepted;
}

} // namespace

TEST(TableSequenceDlg, RunsOfTheFourBases)
{
    Fixture f;
    {
        CTableSequenceDlg d;
        // With the leading zero, values are padded to the longer of the start and stop texts: "10"
        // has two characters, so 1 becomes "01".
        ASSERT_TRUE(fillAndAccept(d, "decimal", "1", "10", {"leadingZero"}));
        EXPECT_EQ(run(d), (Texts{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}));
    }
    {
        CTableSequenceDlg d;
        // The width comes from the three-character start "001", not from the stop "5".
        ASSERT_TRUE(fillAndAccept(d, "decimal", "001", "5", {"leadingZero"}));
        EXPECT_EQ(run(d), (Texts{"001", "002", "003", "004", "005"}));
    }
    {
        // Padded with the letter A, the digit 0, to the longer text.
        CTableSequenceDlg d;
        // Start "A" is 0 and stop "AC" is 0*26+2 = 2, so three values, 0 to 2, are written at a
        // width of two letters.
        ASSERT_TRUE(fillAndAccept(d, "alphabetic", "A", "AC"));
        EXPECT_EQ(run(d), (Texts{"AA", "AB", "AC"}));
    }
    {
        CTableSequenceDlg d;
        // Hex a to 1f is 10 to 31, so there are 22 values, and index 6 is 16, which is "10"; the
        // lower case of the input is kept.
        ASSERT_TRUE(fillAndAccept(d, "hex", "a", "1f", {"leadingZero"}));
        const Texts texts = run(d);
        ASSERT_EQ(texts.size(), 22u);
        EXPECT_EQ(texts.front(), "0a");
        EXPECT_EQ(texts[6], "10");
        EXPECT_EQ(texts.back(), "1f");
    }
    {
        CTableSequenceDlg d;
        // Without the leading-zero box, the first value has no padding.
        ASSERT_TRUE(fillAndAccept(d, "hex", "a", "1f"));
        const Texts texts = run(d);
        EXPECT_EQ(texts.front(), "a");
        EXPECT_EQ(texts.back(), "1f");
    }
    {
        CTableSequenceDlg d;
        // Octal 6 to 11 is 6 to 9 in decimal, and 8 is written "10".
        ASSERT_TRUE(fillAndAccept(d, "octal", "6", "11"));
        EXPECT_EQ(run(d), (Texts{"6", "7", "10", "11"}));
    }
    {
        CTableSequenceDlg d;
        // Reverse runs from the stop down to the start.
        ASSERT_TRUE(fillAndAccept(d, "decimal", "1", "5", {"reverse"}));
        EXPECT_EQ(run(d), (Texts{"5", "4", "3", "2", "1"}));
    }
    {
        // Counting down by a step, each value twice.
        CTableSequenceDlg d;
        // The step and copies fields are set before fillAndAccept, which fills only the base,
        // start, stop and cell.
        field(d, "step")->setText("3");
        field(d, "copies")->setText("2");
        ASSERT_TRUE(fillAndAccept(d, "hex", "1", "b", {"reverse"}));
        // Hex 1 to b is 1 to 11; counting down by 3 gives 11, 8, 5 and 2, and the next value, -1,
        // would lie below the start.
        EXPECT_EQ(run(d), (Texts{"b", "b", "8", "8", "5", "5", "2", "2"}));
    }
    {
        CTableSequenceDlg d;
        // Each value is written three times in a row, and the whole set is written twice: 2 values
        // × 3 copies × 2 sets gives 12 texts, each wrapped in the prefix and the suffix.
        field(d, "copies")->setText("3");
        field(d, "sets")->setText("2");
        field(d, "prefix")->setText("W-");
        field(d, "suffix")->setText("/x");
        ASSERT_TRUE(fillAndAccept(d, "decimal", "1", "2"));
        EXPECT_EQ(run(d), (Texts{"W-1/x", "W-1/x", "W-1/x", "W-2/x", "W-2/x", "W-2/x", "W-1/x", "W-1/x", "W-1/x",
                                 "W-2/x", "W-2/x", "W-2/x"}));
    }
}

TEST(TableSequenceDlg, ParseValueAndTheLetterCase)
{
    Fixture f;
    CTableSequenceDlg d;
    d.SetBase(CTableSequenceDlg::Decimal);
    // Leading spaces are skipped and parsing stops at the first character that is not a digit.
    EXPECT_EQ(d.ParseValue("  42abc"), 42);
    EXPECT_EQ(d.ParseValue("2147483647"), INT32_MAX);
    // A value above INT32_MAX gives 0 rather than wrapping round, however many digits it has.
    EXPECT_EQ(d.ParseValue("2147483648"), 0);
    EXPECT_EQ(d.ParseValue("99999999999999999999999"), 0);
    d.SetBase(CTableSequenceDlg::Octal);
    // Twelve octal digits need 36 bits, which is past the 31-bit range, so the result is 0.
    EXPECT_EQ(d.ParseValue("777777777777"), 0);
    d.SetBase(CTableSequenceDlg::Hex);
    // A "0x" prefix is accepted in hex, and the upper-case F sets upper case; the later "ff"
    // switches it to lower case.
    EXPECT_EQ(d.ParseValue("0x1F"), 31);
    EXPECT_TRUE(d.IsUpperCase());
    EXPECT_EQ(d.ParseValue("ff"), 255);
    EXPECT_FALSE(d.IsUpperCase());
    EXPECT_EQ(d.ParseValue("12"), 18);
    EXPECT_FALSE(d.IsUpperCase()); // no letters: the case stays
    // 0x80000000 is one past INT32_MAX, so the result is 0, not a negative number.
    EXPECT_EQ(d.ParseValue("80000000"), 0);
    EXPECT_EQ(d.ParseValue("7fffffff"), INT32_MAX);
    d.SetBase(CTableSequenceDlg::Alphabetic);
    // B is 1 and A is 0, so "BA" is 1*26+0 = 26; letters of either case are read.
    EXPECT_EQ(d.ParseValue("BA"), 26);
    EXPECT_EQ(d.ParseValue("bA"), 26);
    EXPECT_TRUE(d.IsUpperCase()); // the last character decides
    // "Ab" is 0*26+1 = 1, and the lower-case last letter sets lower case.
    EXPECT_EQ(d.ParseValue("Ab"), 1);
    EXPECT_FALSE(d.IsUpperCase());
    // A digit in alphabetic text makes the whole value 0.
    EXPECT_EQ(d.ParseValue("A1"), 0);
    // Eight Zs are 26^8-1, which is past INT32_MAX, so the result is 0.
    EXPECT_EQ(d.ParseValue("ZZZZZZZZ"), 0);
    EXPECT_EQ(d.ParseValue("GYTISYX"), INT32_MAX);
    // One letter past the largest value gives 0.
    EXPECT_EQ(d.ParseValue("GYTISYY"), 0);
}

TEST(TableSequenceDlg, FormatValueLimits)
{
    Fixture f;
    CTableSequenceDlg d;
    d.SetBase(CTableSequenceDlg::Alphabetic);
    // Zero is written as the zero letter A, not as an empty text.
    EXPECT_EQ(d.FormatValue(0), "A");
    EXPECT_EQ(d.FormatValue(26), "BA");
    EXPECT_EQ(d.FormatValue(INT32_MAX), "GYTISYX");
    // The fill is at most 19 characters, the whole text at most 255 bytes.
    d.SetBase(CTableSequenceDlg::Decimal);
    d.SetLeadingZero(true);
    // A 40-character start asks for a width of 40, but the padding stops at 19 zeros, so 7 becomes
    // 20 characters.
    d.SetStart(std::string(40, '0'));
    EXPECT_EQ(d.FormatValue(7), std::string(19, '0') + "7");
    // 250 + 20 + 6 = 276 bytes is cut to 255, which keeps the prefix and the first five zeros and
    // drops the suffix entirely.
    d.SetPrefix(std::string(250, 'p'));
    d.SetSuffix("suffix");
    const std::string text = d.FormatValue(7);
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(250), "00000");
    d.SetBase(CTableSequenceDlg::Hex);
    d.SetPrefix({});
    d.SetSuffix({});
    d.SetStart({});
    // With hex, -1 is written as the unsigned 32-bit value, in upper case here.
    EXPECT_EQ(d.FormatValue(-1), "FFFFFFFF");
}

TEST(TableSequenceDlg, OkRefusesBadNumbersAndKeepsTheDialogOpen)
{
    Fixture f;
    CTableSequenceDlg d;
    // The dialog is shown so that isVisible and focusWidget report what a user would see.
    d.show();
    // Text that is not a number fails at OK with its own message, and the focus moves to that
    // field.
    field(d, "step")->setText("abc");
    d.accept();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Enter an integer.");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.focusWidget(), field(d, "step"));

    // 0 is a number but lies outside 1 to 2000000000.
    field(d, "step")->setText("0");
    d.accept();
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[1].text, "Enter an integer between 1 and 2000000000.");
    EXPECT_TRUE(d.isVisible());

    // The step at its upper bound passes, so the message and the focus belong to the sets field,
    // which is one past that bound.
    field(d, "step")->setText("2000000000");
    field(d, "sets")->setText("2000000001");
    d.accept();
    EXPECT_EQ(f.ui.messages.back().text, "Enter an integer between 1 and 2000000000.");
    EXPECT_EQ(d.focusWidget(), field(d, "sets"));
    EXPECT_TRUE(d.isVisible());
}

// A Cell the fill cannot start at is named at OK, with the field focused;
// the dialog stays open. The first and last cells a table has are taken.
TEST(TableSequenceDlg, OkRefusesACellThatIsNoCellOfTheTable)
{
    struct Case {
        const char* cell;
        bool taken;
    };
    // Refused: no row number, empty text, row 0, a digit first, and a character that follows Z.
    // Taken: a lower-case column letter and the first and last cells.
    const std::vector<Case> cases = {{"ZZ", false}, {"", false}, {"A0", false}, {"2b", false}, {"[1", false},
                                     {"b2", true},  {"A1", true}, {"Z4194304", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Fixture f;
        CTableSequenceDlg d;
        // A preset cell is overwritten by the typed text, so the check and the message use what is
        // in the field.
        d.SetCell("B3");
        d.show();
        // The focus starts on the prefix, so the check below shows that OK moved it to the cell
        // field.
        field(d, "prefix")->setFocus();
        field(d, "cell")->setText(QString::fromLatin1(c.cell));
        d.accept();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.taken);
        if (c.taken) {
            EXPECT_TRUE(f.ui.messages.empty());
            // GetCell gives the text as it was typed, so "b2" keeps its lower-case letter.
            EXPECT_EQ(d.GetCell(), c.cell);
            continue;
        }
        ASSERT_EQ(f.ui.messages.size(), 1u);
        // The message quotes the typed text; for the empty case that is two quote marks with
        // nothing between them.
        EXPECT_EQ(f.ui.messages[0].text, "\"" + std::string(c.cell) +
                                             "\" is not a cell of the table. Enter a column letter A to Z and a "
                                             "row number from 1, for example B3.");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), field(d, "cell"));
    }
}

TEST(TableSequenceDlg, RemembersItsTextsAndBaseOnlyAfterOk)
{
    Fixture f;
    {
        CTableSequenceDlg d;
        d.SetCell("B3");
        // SetCell writes into the field at once.
        EXPECT_EQ(field(d, "cell")->text(), QStringLiteral("B3"));
        field(d, "prefix")->setText(QStringLiteral("K\u00E4-"));
        field(d, "step")->setText("5");
        ASSERT_TRUE(fillAndAccept(d, "hex", "1", "9", {"insert"}));
        // GetPrefix gives single-byte text in which ä is the byte 0xE4, not the two-byte UTF-8
        // form.
        EXPECT_EQ(d.GetPrefix(), "K\xE4-");
        EXPECT_TRUE(d.GetInsert());
    }
    {
        // A new dialog brings back the prefix, start, stop and base accepted before, but the step
        // returns to "1" and the insert box is unchecked, so those are not remembered.
        CTableSequenceDlg d;
        EXPECT_EQ(field(d, "prefix")->text(), QStringLiteral("K\u00E4-"));
        EXPECT_EQ(field(d, "start")->text(), QStringLiteral("1"));
        EXPECT_EQ(field(d, "stop")->text(), QStringLiteral("9"));
        EXPECT_TRUE(d.findChild<QRadioButton*>("hex")->isChecked());
        EXPECT_EQ(field(d, "step")->text(), QStringLiteral("1"));
        EXPECT_FALSE(d.findChild<QCheckBox*>("insert")->isChecked());
        field(d, "start")->setText("77");
        // Cancel stores nothing, so the "77" typed here does not reach the next dialog.
        d.reject();
    }
    CTableSequenceDlg d;
    EXPECT_EQ(field(d, "start")->text(), QStringLiteral("1"));
}

TEST(TableSequenceDlg, ArrowsAndTheLeadingZeroBox)
{
    Fixture f;
    CTableSequenceDlg d;
    d.show();
    auto* arrows = d.findChild<CUpDownCtrl*>("stepArrows");
    // The step field starts at "1", so one click down gives "0"; the 1 to 2000000000 check runs
    // only at OK.
    QTest::mouseClick(arrows->DownButton(), Qt::LeftButton);
    EXPECT_EQ(field(d, "step")->text(), QStringLiteral("0")); // no bound of their own
    QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
    QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
    EXPECT_EQ(field(d, "step")->text(), QStringLiteral("2"));
    // The arrows leave text that is not a number as it is.
    field(d, "step")->setText("many");
    QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
    EXPECT_EQ(field(d, "step")->text(), QStringLiteral("many"));

    auto* leadingZero = d.findChild<QCheckBox*>("leadingZero");
    // Alphabetic values are padded with A in any case, and the leading-zero box is disabled.
    QTest::mouseClick(d.findChild<QRadioButton*>("alphabetic"), Qt::LeftButton);
    EXPECT_FALSE(leadingZero->isEnabled());
    for (const char* base : {"decimal", "octal", "hex"}) {
        // Alphabetic is chosen again before each number base, so each check sees the box enabled
        // again by that base and not left enabled from the pass before.
        QTest::mouseClick(d.findChild<QRadioButton*>("alphabetic"), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QRadioButton*>(base), Qt::LeftButton);
        EXPECT_TRUE(leadingZero->isEnabled()) << base;
    }
}
