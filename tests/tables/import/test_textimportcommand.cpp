// The text import through the real "Text import" sheet: the pages start
// from the stored choices, clicks and typing change them, OK reads the file
// into the table and stores the choices, Cancel changes nothing.
#include "document/project/projectdoc.h"
#include "platform/recordingui.h"
#include "platform/settings.h"
#include "tables/grid/gridctrl.h"
#include "support/gridtest.h"
#include "tables/import/textimportcharactersetpropertypage.h"
#include "tables/import/textimportcommand.h"
#include "tables/import/textimportdelimiterpropertypage.h"
#include "tables/import/textimportfixedlengthpropertypage.h"
#include "tables/import/textimportformatpropertypage.h"
#include "tables/import/textimportsheet.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Action = std::function<void(CTextImportSheet&)>;

// Every test gets a fresh temporary directory, a recording UI that answers file dialogs and
// records messages and beeps, and a new document. Members are built in declaration order, so `ui`
// exists before `scope` takes it, and `doc` is destroyed first.
class TextImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The settings store lives in the new temporary directory, so each test starts with no
        // stored import choices and none of them leak into another test.
        settings::SetStoreFolder(dir.filePath("config"));
    }
    // Points the store away from the temporary directory again; QTemporaryDir removes that
    // directory when the fixture is destroyed.
    void TearDown() override { settings::SetStoreFolder({}); }

    // Writes the bytes exactly as given, with no text encoding, so a test can put single code-page
    // bytes such as 0xF5 into the file. The path is returned even when opening fails; the EXPECT
    // only records the failure.
    QString file(const char* name, const std::string& bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }
    // Yields an empty string for a file that cannot be read, which is why the Cancel test asserts
    // that the stored settings are not empty before comparing them.
    static std::string contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    // Imports `path`; `act` works the sheet, then OK (or Cancel) is clicked.
    bool import(const QString& path, const Action& act, bool ok = true)
    {
        // The queued name is the answer the recording UI gives to the command's file dialog, so
        // the command opens this path.
        ui.fileNames.push_back(path);
        // The callback stands in for running the sheet: it shows the sheet, waits until it is
        // exposed so that mouse clicks reach visible widgets, lets `act` work the pages and then
        // clicks the chosen button. Its return value tells the command whether the sheet was
        // accepted.
        return ImportTextFileIntoCurrentTable(doc, nullptr, [&](CTextImportSheet& sheet) {
            sheet.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            act(sheet);
            QTest::mouseClick(sheet.Buttons()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
            return sheet.result() == QDialog::Accepted;
        });
    }
    // Each row takes only as many cells as the visible table reports for it, so ragged rows
    // compare as shorter vectors, for example {"W1", "X-1"} beside {"W2", "", "X-2"}.
    Rows rows()
    {
        Rows out;
        for (int r = 0; r < doc.GetTableRowCount(); ++r) {
            out.emplace_back();
            for (int c = 0; c < doc.GetVisibleTable().GetCellCount(r); ++c)
                out.back().push_back(doc.GetTableCellText(r, c));
        }
        return out;
    }
    // Counts the undo snapshots of the current table, up to the first missing one. The cap of 16
    // ends the loop even if snapshots kept answering.
    int snapshots()
    {
        int n = 0;
        while (n < 16 && doc.GetTableSnapshot(doc.GetCurrentTableIndex(), n))
            ++n;
        return n;
    }
    // Clicks a radio button of a page, showing the page first.
    static void click(QWidget* page, const char* name)
    {
        // Makes the page current in the first enclosing tab widget. A radio button on a hidden tab
        // is not visible, so the isVisible assertion below would fail without this step.
        for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                tabs->setCurrentWidget(page);
                break;
            }
        // Lets the tab switch take effect before the button is looked up and clicked.
        QApplication::processEvents();
        auto* button = page->findChild<QRadioButton*>(QLatin1String(name));
        // An ASSERT in this void helper returns only from the helper; the test goes on and the
        // failure is recorded.
        ASSERT_TRUE(button && button->isVisible());
        // On the indicator: a radio button takes clicks only there and on its text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        // Proves that the click reached the button and was not lost outside its indicator.
        ASSERT_TRUE(button->isChecked());
    }
    // Types `text` into width cell `row` of the fixed-length grid.
    static void typeWidth(CTextImportSheet& sheet, int row, const char* text)
    {
        // Column 1 of the fixed-length grid holds the widths. F2 opens the in-place editor on the
        // clicked cell. Selecting all and deleting first clears the old value, so an empty `text`
        // erases the width, and Return commits what was typed.
        sheet.Tabs()->setCurrentWidget(sheet.FixedLengthPage());
        CGridCtrl* grid = sheet.FixedLengthPage()->Grid();
        gridtest::click(*grid, row, 1);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(grid->InPlaceEditor());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, QLatin1String(text));
        QTest::keyClick(editor, Qt::Key_Return);
        // If an editor is still open after Return, Escape closes it without storing anything, so
        // the next call starts with no editor open.
        if (auto* next = qobject_cast<QLineEdit*>(grid->InPlaceEditor()))
            QTest::keyClick(next, Qt::Key_Escape);
    }
    // Reads what the grid displays for the width cell; an empty string means the row has no width.
    static std::string widthShown(CTextImportSheet& sheet, int row)
    {
        std::string text;
        sheet.FixedLengthPage()->GetDispInfo(row, 1, text);
        return text;
    }

    QTemporaryDir dir;
    CRecordingUi ui;
    UiScope scope{ui};
    CVorteplanSoftLabelDoc doc;
};

} // namespace

// With no stored choices the sheet shows its defaults: delimited, Other with ";", widths of 10 in
// rows 0 to 2 and none from row 3 on, and ANSI. The file shows that a trailing ";" adds no cell,
// while ";;" keeps an empty cell between W2 and X-2.
TEST_F(TextImportCommandTest, FirstImportStartsFromTheDefaultsAndReadsASemicolonFile)
{
    const QString path = file("a.txt", "W1;X-1;\r\nW2;;X-2\r\n");
    ASSERT_TRUE(import(path, [](CTextImportSheet& s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Text import"));
        ASSERT_EQ(s.Tabs()->count(), 4);
        EXPECT_EQ(s.Tabs()->tabText(0), QStringLiteral("Format"));
        EXPECT_EQ(s.Tabs()->tabText(3), QStringLiteral("Character set"));
        EXPECT_EQ(s.FormatPage()->GetFormat(), CTextImportFormatPropertyPage::Delimited);
        EXPECT_EQ(s.DelimiterPage()->GetChoice(), CTextImportDelimiterPropertyPage::Other);
        EXPECT_EQ(s.DelimiterPage()->OtherEdit()->text(), QStringLiteral(";"));
        EXPECT_EQ(widthShown(s, 0), "10");
        EXPECT_EQ(widthShown(s, 2), "10");
        EXPECT_EQ(widthShown(s, 3), "");
        EXPECT_EQ(widthShown(s, 25), "");
        EXPECT_EQ(s.CharacterSetPage()->GetCharacterSet(), CTextImportCharacterSetPropertyPage::Ansi);
    }));
    // The recorded file dialog request carries the filter in its pipe-separated form and the
    // default extension.
    EXPECT_EQ(ui.fileDialogs.at(0).request.filter, "Text files|*.txt|All files|*.*||");
    EXPECT_EQ(ui.fileDialogs.at(0).request.defaultExtension, "txt");
    EXPECT_EQ(rows(), (Rows{{"W1", "X-1"}, {"W2", "", "X-2"}}));
    // A successful import leaves exactly one undo snapshot of the table.
    EXPECT_EQ(snapshots(), 1);
    EXPECT_TRUE(doc.IsModified());
    // The delimiter is stored as its character code. Format 0 is delimited and character set 0 is
    // ANSI; the fixed-length and OEM tests store 1. The default of -99 tells a missing value apart
    // from a stored 0.
    EXPECT_EQ(settings::GetInt(settings::kTextImport, settings::kImportDelimiter, -99), ';');
    EXPECT_EQ(settings::GetInt(settings::kTextImport, settings::kImportFormat, -99), 0);
    EXPECT_EQ(settings::GetInt(settings::kTextImport, settings::kImportCharSet, -99), 0);
    // A delimited import stores no widths.
    EXPECT_FALSE(settings::HasValue(settings::kTextImport, settings::FixedLengthKey(0)));
}

// With Other emptied the stored delimiter is 0 and no byte splits the line. The ";", "," and tab
// stay in one cell, and the expected cell leaves the tab byte out.
TEST_F(TextImportCommandTest, AnEmptyOtherTextImportsWithDelimiterZero)
{
    const QString path = file("b.txt", "a;b,c\tTAB\r\n");
    ASSERT_TRUE(import(path, [](CTextImportSheet& s) {
        s.Tabs()->setCurrentIndex(1);
        s.DelimiterPage()->OtherEdit()->selectAll();
        QTest::keyClick(s.DelimiterPage()->OtherEdit(), Qt::Key_Backspace);
    }));
    EXPECT_EQ(rows(), (Rows{{"a;b,cTAB"}}));
    EXPECT_EQ(settings::GetInt(settings::kTextImport, settings::kImportDelimiter, -99), 0);
    // The second import starts from the stored empty Other. Choosing Tab splits the same line into
    // "a;b,c" and "TAB", and adds a second snapshot.
    ASSERT_TRUE(import(path, [](CTextImportSheet& s) {
        EXPECT_EQ(s.DelimiterPage()->GetChoice(), CTextImportDelimiterPropertyPage::Other);
        EXPECT_TRUE(s.DelimiterPage()->OtherEdit()->text().isEmpty());
        click(s.DelimiterPage(), "tab");
    }));
    EXPECT_EQ(rows().back(), (std::vector<std::string>{"a;b,c", "TAB"}));
    EXPECT_EQ(settings::GetInt(settings::kTextImport, settings::kImportDelimiter, -99), '\t');
    EXPECT_EQ(snapshots(), 2);
}

TEST_F(TextImportCommandTest, OtherCharactersAreBytesOfTheFilesCodePage)
{
    // "§" is 0xA7 in cp1252 and 0xF5 in the OEM page 850; "€" has no place in 850.
    const QString path = file("c.txt", "a\xF5"
                                       "b\r\n");
    // Builds an Action that types `text` into Other on the delimiter tab and, when `oem` is set,
    // also chooses the OEM character set.
    const auto typeOther = [](const QString& text, bool oem) {
        return [text, oem](CTextImportSheet& s) {
            s.Tabs()->setCurrentIndex(1);
            s.DelimiterPage()->OtherEdit()->setText(text);
            if (oem)
                click(s.CharacterSetPage(), "oem");
        };
    };
    // The typed character has no byte in the OEM page, so OK is refused with one beep. The command
    // returns false and the table stays empty.
    EXPECT_FALSE(import(path, typeOther(QStringLiteral("\u20AC"), true), true));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(rows(), Rows{});
    // Only the first character of "§x" is used. Converted through the OEM page it becomes the byte
    // in the file, which splits "a?b" into "a" and "b".
    ASSERT_TRUE(import(path, typeOther(QStringLiteral("\u00A7x"), true)));
    EXPECT_EQ(rows(), (Rows{{"a", "b"}}));
    // The byte is stored as a signed char, so 0xF5 is read back as a negative number.
    EXPECT_EQ(settings::GetInt(settings::kTextImport, settings::kImportDelimiter, -99), int8_t(0xF5));
    EXPECT_EQ(settings::GetInt(settings::kTextImport, settings::kImportCharSet, -99), 1);
    // The next import shows the stored byte as the character it stands for.
    ASSERT_TRUE(import(path, [](CTextImportSheet& s) {
        EXPECT_EQ(s.DelimiterPage()->OtherEdit()->text(), QStringLiteral("\u00A7"));
    }, false) == false);
}

// Widths are 3, 2, then none. "AB " gives "AB", "CD" follows and the rest of the line, "EFGHIJ",
// is the third cell. On the second line "12 ", "34" and "5     " become "12", "34" and "5", with
// no trailing spaces in the cells.
TEST_F(TextImportCommandTest, FixedWidthsTypedIntoTheGrid)
{
    const QString path = file("d.txt", "AB CDEFGHIJ\r\n12 345     \r\n");
    ASSERT_TRUE(import(path, [](CTextImportSheet& s) {
        click(s.FormatPage(), "fixedLength");
        typeWidth(s, 0, "3");
        typeWidth(s, 1, "2");
        typeWidth(s, 2, "");
        typeWidth(s, 3, "300");
        typeWidth(s, 4, "junk"); // not a number: the width stays
        EXPECT_EQ(widthShown(s, 2), "");
        EXPECT_EQ(widthShown(s, 3), "300");
        EXPECT_EQ(widthShown(s, 4), "");
    }));
    EXPECT_EQ(rows(), (Rows{{"AB", "CD", "EFGHIJ"}, {"12", "34", "5"}}));
    using namespace settings;
    // Format 1 is fixed length. A width that was cleared is stored as -1, and so is every row
    // never given a width, up to row 25.
    EXPECT_EQ(GetInt(kTextImport, kImportFormat, -99), 1);
    EXPECT_EQ(GetInt(kTextImport, FixedLengthKey(0), -99), 3);
    EXPECT_EQ(GetInt(kTextImport, FixedLengthKey(2), -99), -1);
    EXPECT_EQ(GetInt(kTextImport, FixedLengthKey(3), -99), 300);
    EXPECT_EQ(GetInt(kTextImport, FixedLengthKey(25), -99), -1);
    // A fixed-length import writes no delimiter into the fresh store.
    EXPECT_FALSE(HasValue(kTextImport, kImportDelimiter));

    // 300 was used once; read back it is out of range and shows as none.
    ASSERT_FALSE(import(path, [](CTextImportSheet& s) {
        EXPECT_EQ(s.FormatPage()->GetFormat(), CTextImportFormatPropertyPage::FixedLength);
        EXPECT_EQ(widthShown(s, 0), "3");
        EXPECT_EQ(widthShown(s, 2), "");
        EXPECT_EQ(widthShown(s, 3), "");
    }, false));
}

TEST_F(TextImportCommandTest, CancelChangesNothing)
{
    const QString path = file("e.txt", "x;y\r\n");
    // The first accepted import writes the store file, so there is something to compare after the
    // cancelled one.
    ASSERT_TRUE(import(path, [](CTextImportSheet&) {}));
    const std::string stored = contents(settings::StoreFile());
    ASSERT_FALSE(stored.empty());
    const Rows before = rows();
    // Format, width and character set are changed and then cancelled. The store file stays
    // identical byte for byte, and the rows and the single snapshot remain.
    EXPECT_FALSE(import(path, [](CTextImportSheet& s) {
        click(s.FormatPage(), "fixedLength");
        typeWidth(s, 0, "1");
        click(s.CharacterSetPage(), "oem");
    }, false));
    EXPECT_EQ(contents(settings::StoreFile()), stored);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(snapshots(), 1);

    // A cancelled file dialog does not even open the sheet.
    ui.fileNames.push_back(std::nullopt);
    EXPECT_FALSE(ImportTextFileIntoCurrentTable(doc, nullptr, [](CTextImportSheet&) {
        ADD_FAILURE();
        return true;
    }));
    // A file that has gone is reported.
    EXPECT_FALSE(import(dir.filePath("gone.txt"), [](CTextImportSheet&) {}));
    ASSERT_FALSE(ui.messages.empty());
    // rfind at position 0 checks that the message begins with the text.
    EXPECT_EQ(ui.messages.back().text.rfind("Can not open file ", 0), 0u);
    EXPECT_EQ(rows(), before);

    // The size bound: a file of exactly the bound imports, one byte over
    // it is refused as too large and changes nothing.
    const QString sized = file("sized.txt", "a;b\r\n");
    for (const bool over : {true, false}) {
        SCOPED_TRACE(over ? "one byte over" : "at the bound");
        doc.SetMaxFileBytes(QFileInfo(sized).size() - (over ? 1 : 0));
        ui.messages.clear();
        const Rows was = rows();
        EXPECT_EQ(import(sized, [](CTextImportSheet&) {}), !over);
        if (over) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, "Can not open file " + sized.toStdString() +
                                               ": the file is larger than 4 bytes, the most the program imports");
            EXPECT_EQ(rows(), was);
        } else {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_NE(rows(), was);
        }
    }
}
