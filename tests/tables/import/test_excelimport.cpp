/*
 * Tests the Excel importer on hand-built record streams of each version it reads: Excel 2.1, 3 and
 * 4 worksheets, Excel 4 workbooks, and Excel 5 books both bare and inside a compound file. The
 * helpers build cell bodies in each version's layout. importData reads bytes and shows no message,
 * while CExcelFileManager::Import reads a file and reports failures through the recording UI. The
 * later tests cover cancel and failure statuses, the reasons given for .xlsx and
 * password-protected files, the file size bound, and the message about cells past column Z.
 */
#include "excel_import_support.h"
#include "support/biff_builder.h"
#include "platform/recordingui.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bifftest;
using namespace excelimporttest;
using Status = ExcelImportResult::Status;

namespace {

// Header of the Excel 3 to 5 cell records: row, column and XF index, two bytes each.
std::string cell(int row, int col, int xf) { return fields({{2, uint32_t(row)}, {2, uint32_t(col)}, {2, uint32_t(xf)}}); }
// A number body: the header plus the eight-byte double written by putDouble.
std::string number(int row, int col, int xf, double v)
{
    std::string b = cell(row, col, xf);
    putDouble(b, v);
    return b;
}
// An RK body: the header plus a four-byte value the caller encodes, such as (n << 2) | 2 for the
// integer n.
std::string rk(int row, int col, int xf, uint32_t value) { return cell(row, col, xf) + fields({{4, value}}); }
// RK of a double that fits in the upper 32 bits.
uint32_t rkDouble(double d)
{
    // The upper word alone is exact only when the double's lower 32 bits are zero, as for 1.5
    // (0x3FF80000) and 0.125. Its two low bits are then zero, which marks an unscaled double.
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return uint32_t(bits >> 32);
}
std::string label5(int row, int col, std::string_view text)
{
    // Excel 3 to 5 label: a two-byte length and 8-bit characters, with no option byte.
    return cell(row, col, 0) + fields({{2, uint32_t(text.size())}}) + std::string(text);
}
std::string formula(int row, int col, int xf, const std::string& result8)
{
    // result8 fills the eight result bytes: either a double from putDouble or stringResult().
    return cell(row, col, xf) + result8 + fields({{2, 0}, {4, 0}, {2, 0}});
}
// A result that starts with 0 and ends in 0xFFFF makes the cell take its text from the string
// record after the formula.
std::string stringResult() { return fields({{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0xFFFF}}); }

// Excel 2.1 cell: row, column, three attribute bytes (XF in the first).
std::string cell2(int row, int col, int xf)
{
    return fields({{2, uint32_t(row)}, {2, uint32_t(col)}, {1, uint32_t(xf)}, {1, 0}, {1, 0}});
}

} // namespace

TEST(ExcelImport, ReadsExcel21Worksheet)
{
    Stream s;
    // Excel 2.1 formats have a one-byte length and are numbered in order, so "0.000" is format 1.
    s.rec(0x0009, fields({{2, 2}, {2, 0x10}}))
        .rec(0x001E, fields({{1, 7}}) + "General")
        .rec(0x001E, fields({{1, 5}}) + "0.000")
        .rec(0x0043, fields({{1, 0}, {1, 0}, {1, 0}}))
        .rec(0x0043, fields({{1, 0}, {1, 0}, {1, 0x41}})) // format 1, high bits ignored
        .rec(0x0002, cell2(0, 0, 1) + fields({{2, 7}}))
        .rec(0x0002, cell2(0, 1, 0) + fields({{2, 65535}}));
    std::string n = cell2(1, 0, 0);
    putDouble(n, 1.0 / 3);
    s.rec(0x0003, n);
    std::string f = cell2(1, 1, 1);
    putDouble(f, 2.5);
    // A formula with XF 1: its result 2.5 reads "2,500"; two bytes follow the eight-byte result.
    s.rec(0x0006, f + fields({{1, 0}, {1, 0}}))
        .rec(0x0004, cell2(2, 0, 0) + fields({{1, 3}}) + "abc")
        .rec(0x0004, cell2(2, 26, 0) + fields({{1, 1}}) + "Z")
        .rec(0x0004, cell2(40000, 2, 0) + fields({{1, 4}}) + "deep")
        .rec(0x000A, "")
        .rec(0x0004, cell2(3, 0, 0) + fields({{1, 5}}) + "after");
    ScriptedChooser chooser;
    const ExcelImportResult r = importData(s.data(), chooser, "t.xls", ',');
    ASSERT_EQ(r.status, Status::Ok);
    const CDataTableBase& t = r.table;
    EXPECT_EQ(t.GetCellText(0, 0), "7,000");
    EXPECT_EQ(t.GetCellText(0, 1), "65535");
    EXPECT_EQ(t.GetCellText(1, 0), "0,33333333");
    EXPECT_EQ(t.GetCellText(1, 1), "2,500");
    EXPECT_EQ(t.GetCellText(2, 0), "abc");
    EXPECT_EQ(t.GetCellCount(2), 1); // column 27 is beyond Z
    EXPECT_EQ(t.GetCellText(40000, 2), "deep");
    EXPECT_EQ(t.GetRowCount(), 40001); // nothing after EOF
    EXPECT_TRUE(chooser.asked.empty());
    EXPECT_EQ(r.tabName, "t.xls - ");
}

TEST(ExcelImport, ReadsExcel3And4Worksheets)
{
    // Formats: 0 "General", 1 "0.0"; XF n has format n.
    auto sheet = [](uint16_t bof, uint16_t format, std::string before, uint16_t xf) {
        Stream s;
        s.rec(bof, fields({{2, 0}, {2, 0x10}}))
            .rec(format, before + fields({{1, 7}}) + "General")
            .rec(format, before + fields({{1, 3}}) + "0.0")
            .rec(xf, fields({{1, 0}, {1, 0}}))
            .rec(xf, fields({{1, 0}, {1, 1}}))
            .rec(0x0203, number(0, 0, 1, 1.25))
            .rec(0x027E, rk(0, 1, 1, (123456789u << 2) | 2))
            .rec(0x027E, rk(0, 2, 0, (123456789u << 2) | 2))
            .rec(0x00BD, fields({{2, 1}, {2, 0}, {2, 1}, {4, (5u << 2) | 3}, {2, 1}, {4, rkDouble(1.5)}, {2, 1}}))
            .rec(0x0204, label5(2, 0, std::string(300, 'q')))
            .rec(0x0206, formula(3, 0, 1, [] { std::string d; putDouble(d, 4.75); return d; }()))
            .rec(0x0206, formula(3, 1, 0, stringResult()))
            .rec(0x0207, fields({{2, 4}}) + "text")
            .rec(0x000A, "");
        return s.data();
    };
    ScriptedChooser chooser;
    const ExcelImportResult b3 = importData(sheet(0x0209, 0x001E, "", 0x0243), chooser);
    ASSERT_EQ(b3.status, Status::Ok);
    EXPECT_EQ(b3.table.GetCellText(0, 0), "1.2"); // rounded half to even: 1.25 is exact
    EXPECT_EQ(b3.table.GetCellText(0, 1), "123456789.0");
    EXPECT_EQ(b3.table.GetCellText(0, 2), "123456789"); // whole: every digit
    EXPECT_EQ(b3.table.GetCellText(1, 0), "0.05");          // MULRK: "%g", no format
    EXPECT_EQ(b3.table.GetCellText(1, 1), "1.5");
    EXPECT_EQ(b3.table.GetCellText(2, 0), std::string(255, 'q')); // cut to the cell, not to 44 bytes
    EXPECT_EQ(b3.table.GetCellText(3, 0), "4.8");
    EXPECT_EQ(b3.table.GetCellText(3, 1), "text");

    const ExcelImportResult b4 =
        importData(sheet(0x0409, 0x041E, fields({{2, 0}}), 0x0443), chooser);
    ASSERT_EQ(b4.status, Status::Ok);
    EXPECT_EQ(b4.table.GetCellText(0, 1), "123456789.0");
    EXPECT_EQ(b4.table.GetCellText(0, 2), "123456789"); // not "%g" of Excel 4
    EXPECT_EQ(b4.table.GetCellText(2, 0), std::string(255, 'q'));
}

TEST(ExcelImport, Excel4WorkbookOnlyWhenTheNameEndsInW)
{
    Stream s;
    // The Excel 4 workbook globals (BOF type 0x100) list the sheets by name only, with one-byte
    // counts and no positions; the sheets follow in the same order.
    s.rec(0x0409, fields({{2, 0}, {2, 0x100}}))
        .rec(0x0085, fields({{1, 5}}) + "First")
        .rec(0x0085, fields({{1, 6}}) + "Second")
        .rec(0x000A, "")
        .rec(0x0409, fields({{2, 0}, {2, 0x10}}))
        .rec(0x0204, label5(0, 0, "one"))
        .rec(0x000A, "")
        .rec(0x0409, fields({{2, 0}, {2, 0x10}}))
        .rec(0x0204, label5(0, 0, "two"))
        .rec(0x000A, "");
    ScriptedChooser chooser;
    chooser.answer = 1;
    // The upper-case ".XLW" still counts as a workbook name; answer 1 picks "Second".
    const ExcelImportResult book = importData(s.data(), chooser, "book.XLW");
    ASSERT_EQ(book.status, Status::Ok);
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0], (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(book.table.GetCellText(0, 0), "two");
    EXPECT_EQ(book.sheetName, "Second");
    EXPECT_EQ(book.tabName, "book.XLW - Second");

    // As a worksheet, the EOF of the globals ends the sheet at once.
    const ExcelImportResult sheet = importData(s.data(), chooser, "book.xls");
    ASSERT_EQ(sheet.status, Status::Ok);
    EXPECT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(sheet.table.GetRowCount(), 0);
}

namespace {

// Excel 5 workbook: globals with formats, XFs and three sheets, the middle
// one hidden. XF 1 has the built-in format 2, XF 2 the custom format 164.
std::string excel5Book()
{
    Stream s;
    // Excel 5 globals: the format text has a one-byte length and no option byte.
    s.rec(0x0809, fields({{2, 0x500}, {2, 5}}))
        .rec(0x041E, fields({{2, 164}, {1, 6}}) + "0.000%")
        .rec(0x00E0, fields({{2, 0}, {2, 0}}))
        .rec(0x00E0, fields({{2, 0}, {2, 2}}))
        .rec(0x00E0, fields({{2, 0}, {2, 164}}));
    std::vector<size_t> posFields;
    for (auto [name, hidden] : {std::pair{"Alpha", 0}, {"Hidden", 1}, {"Gamma", 0}}) {
        // Records where each sheet record's four-byte position lies, past the four-byte header, so
        // it can be patched once the sheet's BOF is written.
        posFields.push_back(s.size() + 4);
        // The body is the position, the hidden flag, a zero byte, a one-byte name length and the
        // name; a later test finds the position from the name's offset.
        s.rec(0x0085, fields({{4, 0}, {1, uint32_t(hidden)}, {1, 0}, {1, uint32_t(strlen(name))}}) + name);
    }
    s.rec(0x000A, "");
    for (int sheet = 0; sheet < 3; ++sheet) {
        s.patch32(posFields[size_t(sheet)], uint32_t(s.size()));
        s.rec(0x0809, fields({{2, 0x500}, {2, 0x10}}))
            .rec(0x027E, rk(0, 0, 1, rkDouble(1.5)))
            .rec(0x0203, number(0, 1, 1, 1.5))
            .rec(0x027E, rk(0, 2, 2, rkDouble(0.125)))
            .rec(0x00BD, fields({{2, 1}, {2, 0}, {2, 1}, {4, 10 << 2 | 2}, {2, 0}, {4, 10 << 2 | 2}, {2, 1}}))
            .rec(0x0204, label5(2, 0, "sheet " + std::to_string(sheet)))
            .rec(0x0204, label5(50000, 0, "low"))
            .rec(0x000A, "");
    }
    return s.data();
}

} // namespace

TEST(ExcelImport, Excel5WorkbookFormatsAndSheets)
{
    ScriptedChooser chooser;
    chooser.answer = 1;
    // The answer counts visible sheets only, so 1 picks "Gamma", the third sheet.
    const ExcelImportResult plain = importData(excel5Book(), chooser);
    ASSERT_EQ(plain.status, Status::Ok);
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0], (std::vector<std::string>{"Alpha", "Gamma"}));
    const CDataTableBase& t = plain.table;
    EXPECT_EQ(t.GetCellText(2, 0), "sheet 2");
    EXPECT_EQ(t.GetCellText(0, 0), "1.50"); // RK: built-in format 2
    EXPECT_EQ(t.GetCellText(0, 1), "1.5");  // NUMBER: only FORMAT entries
    EXPECT_EQ(t.GetCellText(0, 2), "0.125");  // three decimals, percent not applied
    EXPECT_EQ(t.GetCellText(1, 0), "10.00");
    EXPECT_EQ(t.GetCellText(1, 1), "10");
    EXPECT_EQ(t.GetCellText(50000, 0), "low");

    // The same stream as "Book" of a compound file.
    chooser.answer = 0;
    // The stream is found under "BOOK" in upper case. Answer 0 gives "Alpha", and the tab name
    // uses importData's default name "t.xls".
    const ExcelImportResult book = importData(compoundFile({{u"BOOK", excel5Book()}}), chooser);
    ASSERT_EQ(book.status, Status::Ok);
    EXPECT_EQ(book.table.GetCellText(2, 0), "sheet 0");
    EXPECT_EQ(book.tabName, "t.xls - Alpha");
}

TEST(ExcelImport, ReadsIntoACopyOfTheCurrentTable)
{
    CDataTableBase current;
    current.SetCellText(0, 5, "kept");
    current.SetCellText(2, 0, "replaced");
    ScriptedChooser chooser;
    CExcelFileManager manager(chooser, '.');
    // The result starts as a copy of current: cells the sheet lacks stay, cells it holds are
    // replaced, and current keeps its own text.
    const ExcelImportResult r = manager.ImportData(excel5Book(), "t.xls", current);
    ASSERT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.table.GetCellText(0, 5), "kept");
    EXPECT_EQ(r.table.GetCellText(2, 0), "sheet 0");
    EXPECT_EQ(current.GetCellText(2, 0), "replaced");
}

TEST(ExcelImport, FailuresAndCancel)
{
    CRecordingUi ui;
    UiScope scope(ui);
    ScriptedChooser chooser;
    chooser.answer = std::nullopt;
    EXPECT_EQ(importData(excel5Book(), chooser).status, Status::Cancelled);

    chooser.answer = 0;
    std::string wrongVersion = excel5Book();
    // Changing the stream's second byte alters the first record's type, so the data no longer
    // starts with a known BOF.
    wrongVersion[1] = 0x06;
    EXPECT_EQ(importData(wrongVersion, chooser).status, Status::Failed);
    EXPECT_EQ(importData("\x08\x08xxxx", chooser).status, Status::Failed);
    // A compound file whose only stream has another name holds no workbook.
    EXPECT_EQ(importData(compoundFile({{u"Other", excel5Book()}}), chooser).status, Status::Failed);

    // A record cut off by the end of the data.
    const std::string whole = excel5Book();
    chooser.answer = 1;
    // Dropping six bytes removes the final four-byte EOF and cuts into the record before it.
    // Answer 1 picks Gamma, the last sheet, whose records are cut.
    EXPECT_EQ(importData(whole.substr(0, whole.size() - 6), chooser).status, Status::Failed);
    chooser.answer = 0;
    // A sheet position beyond the stream.
    std::string badPos = whole;
    // Before the name come its length, a zero byte, the hidden flag, and the four-byte position.
    // The byte four before the name is the position's top byte, so 0x7F moves the position far
    // past the stream's end.
    badPos[whole.find("Alpha") - 4] = '\x7F';
    EXPECT_EQ(importData(badPos, chooser).status, Status::Failed);
    // A chooser answer that is no sheet.
    chooser.answer = 5;
    EXPECT_EQ(importData(whole, chooser).status, Status::Failed);
    EXPECT_TRUE(ui.messages.empty()); // ImportData shows nothing

    // Import shows the failure; a read-only file imports.
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.xls"), good = dir.filePath("good.xls");
    for (auto [path, bytes] : {std::pair{bad, wrongVersion}, {good, whole}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        f.close();
        // Both files are made read-only, and the good one still imports.
        f.setPermissions(QFile::ReadOwner);
    }
    chooser.answer = 0;
    CExcelFileManager manager(chooser, '.');
    // Import reports this failure once, with an error icon and no reason appended.
    EXPECT_EQ(manager.Import(bad, CDataTableBase()).status, Status::Failed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Can not open file " + bad.toStdString());
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(manager.Import(good, CDataTableBase()).status, Status::Ok);
    EXPECT_EQ(manager.Import(dir.filePath("missing.xls"), CDataTableBase()).status, Status::Failed);
    EXPECT_EQ(ui.messages.size(), 2u);
}

// Workbooks the program cannot read say why, when the reason is one the
// user can act on; the reader never sees encrypted records.
TEST(ExcelImport, UnreadableWorkbooksSayWhy)
{
    CRecordingUi ui;
    UiScope scope(ui);
    ScriptedChooser chooser;
    chooser.answer = 0;
    const std::string newer =
        "the file is in the newer Excel format (.xlsx), which the program does not read; save it as an Excel "
        "97-2003 workbook (.xls)";
    const std::string password = "the file is protected with a password";
    const std::string book = excel5Book();
    // The first record's length is in bytes 2 and 3, low byte first; the record ends where the
    // extra record is inserted.
    const size_t afterBof = 4 + (uint8_t(book[2]) | size_t(uint8_t(book[3])) << 8);
    std::string withFilePass = book;
    // An eight-byte record inserted right after the BOF makes the password case; without it, the
    // same book imports.
    withFilePass.insert(afterBof, std::string("\x2F\x00\x04\x00\x01\x02\x03\x04", 8));
    struct Case {
        const char* name;
        std::string bytes;
        Status status;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"an .xlsx file", std::string("PK\x03\x04", 4) + std::string(60, 'x'), Status::Failed, newer},
        {"an .xlsx file with a password",
         compoundFile({{u"EncryptionInfo", std::string(64, 'i')}, {u"EncryptedPackage", std::string(64, 'p')}}),
         Status::Failed, password},
        {"an .xls file with a password", withFilePass, Status::Failed, password},
        {"the same .xls file without it", book, Status::Ok, ""},
        {"a damaged file", "\x08\x08xxxx", Status::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExcelImportResult r = importData(c.bytes, chooser);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.reason, c.reason);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("new.xlsx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cases[0].bytes.data(), qint64(cases[0].bytes.size()));
    f.close();
    CExcelFileManager manager(chooser, '.');
    EXPECT_EQ(manager.Import(path, CDataTableBase()).status, Status::Failed);
    ASSERT_EQ(ui.messages.size(), 1u);
    // Import appends the reason after a colon to the usual message.
    EXPECT_EQ(ui.messages[0].text, "Can not open file " + path.toStdString() + ": " + newer);

    // The size bound: a workbook of exactly the bound imports, one byte
    // over it is refused as too large.
    const QString bookPath = dir.filePath("book.xls");
    QFile b(bookPath);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write(book.data(), qint64(book.size()));
    b.close();
    const std::string tooLarge =
        "Can not open file " + bookPath.toStdString() + ": the file is larger than " +
        std::to_string(book.size() - 1) + " bytes, the most the program imports";
    struct Bound {
        qint64 maxBytes;
        Status status;
        std::string message;
    };
    // A bound equal to the file's size still imports. One byte less refuses the file, and the
    // message names the bound.
    for (const Bound& bound : {Bound{qint64(book.size()), Status::Ok, ""},
                               Bound{qint64(book.size()) - 1, Status::Failed, tooLarge}}) {
        SCOPED_TRACE(bound.maxBytes);
        ui.messages.clear();
        manager.SetMaxFileBytes(bound.maxBytes);
        EXPECT_EQ(manager.Import(bookPath, CDataTableBase()).status, bound.status);
        EXPECT_EQ(ui.messages.empty() ? std::string() : ui.messages[0].text, bound.message);
    }
}

// A sheet with cells after column Z brings in A to Z and says that the
// rest was not brought in; a cell in Z is brought in without a word.
TEST(ExcelImport, CellsAfterColumnZAreSaid)
{
    CRecordingUi ui;
    UiScope scope(ui);
    ScriptedChooser chooser;
    chooser.answer = 0;
    // "a" goes in A1, plus one more cell in the given column, either as a label or as a number.
    auto sheetWith = [](uint32_t column, uint16_t type) {
        Stream s;
        s.rec(0x0409, fields({{2, 0}, {2, 0x10}})).rec(0x0204, label5(0, 0, "a"));
        if (type == 0x0204)
            s.rec(0x0204, label5(0, column, "far"));
        else
            s.rec(0x0203, number(0, column, 0, 2.5));
        s.rec(0x000A, "");
        return s.data();
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool pastZ;
    };
    // Column 25 is Z, 26 is AA and 255 is IV; numbers and texts are checked alike.
    const std::vector<Case> cases = {
        {"a text in Z", sheetWith(25, 0x0204), false},
        {"a text in AA", sheetWith(26, 0x0204), true},
        {"a number in Z", sheetWith(25, 0x0203), false},
        {"a number in IV", sheetWith(255, 0x0203), true},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("sheet.xls");
        QFile f(path);
        // Truncate is needed because every case rewrites the same file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes.data(), qint64(c.bytes.size()));
        f.close();
        ui.messages.clear();
        CExcelFileManager manager(chooser, '.');
        const ExcelImportResult r = manager.Import(path, CDataTableBase());
        ASSERT_EQ(r.status, Status::Ok);
        EXPECT_EQ(r.columnsPastZ, c.pastZ);
        EXPECT_EQ(r.table.GetCellText(0, 0), "a");
        // Whatever lies past Z, row 0 holds at most kColumnCount cells.
        EXPECT_LE(r.table.GetCellCount(0), CDataTableBase::kColumnCount);
        if (c.pastZ) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, "The sheet has cells after column Z: the table has columns A to Z only, "
                                           "and they have not been imported.");
        } else {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_FALSE(r.table.GetCellText(0, 25).empty());
        }
    }
}
