// Text file import: delimited and fixed-width lines, quotes, line ends of
// every kind, Ctrl-Z, character sets, the settings and a CSV file written
// by another program.
#include "document/project/projectdoc.h"
#include "document/project/textimport.h"

#include "platform/settings.h"
#include "support/project_fixture.h"

#include <QDir>

using projtest::ProjectTest;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The cells a reader yields, as rows (missing cells empty).
Rows cellsOf(const std::function<void(const textimport::CellSink&)>& read)
{
    Rows rows;
    read([&](int64_t row, int column, std::string& text) {
        if (rows.size() <= size_t(row))
            rows.resize(size_t(row) + 1);
        auto& r = rows[size_t(row)];
        if (r.size() <= size_t(column))
            r.resize(size_t(column) + 1);
        r[size_t(column)] = text;
    });
    return rows;
}

Rows delimited(std::string_view bytes, char delimiter = ';')
{
    return cellsOf([&](const textimport::CellSink& sink) { textimport::ReadDelimited(bytes, delimiter, 1252, sink); });
}

Rows fixed(std::string_view bytes, std::vector<uint32_t> widths)
{
    textimport::Widths w;
    w.fill(textimport::kNoWidth);
    std::copy(widths.begin(), widths.end(), w.begin());
    return cellsOf([&](const textimport::CellSink& sink) { textimport::ReadFixedWidth(bytes, w, 1252, sink); });
}

class TextImportTest : public ProjectTest {
protected:
    Rows tableRows()
    {
        Rows rows;
        for (int r = 0; r < doc.GetTableRowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < doc.GetVisibleTable().GetCellCount(r); ++c)
                rows.back().push_back(doc.GetTableCellText(r, c));
        }
        return rows;
    }
    CVorteplanSoftLabelDoc doc;
};

} // namespace

TEST(TextImportReader, DelimitedFieldsAndQuotes)
{
    // An empty field keeps its column, also at the start of a line.
    EXPECT_EQ(delimited("a;b;;c"), (Rows{{"a", "b", "", "c"}}));
    EXPECT_EQ(delimited(";a;b"), (Rows{{"", "a", "b"}}));
    EXPECT_EQ(delimited("\"x;y\";z"), (Rows{{"x;y", "z"}}));
    EXPECT_EQ(delimited("\"say \"\"hi\"\"\";2"), (Rows{{"say \"hi\"", "2"}}));
    EXPECT_EQ(delimited("\"end\""), (Rows{{"end"}}));
    // A quote opens quoting only at the start of a field.
    EXPECT_EQ(delimited("3/4\" pipe;x\r\nnext;y"), (Rows{{"3/4\" pipe", "x"}, {"next", "y"}}));
    EXPECT_EQ(delimited("\"q\"tail;z"), (Rows{{"qtail", "z"}}));
    // A line end inside quotes stays in the field as one space.
    EXPECT_EQ(delimited("\"a\r\nb;c\";d\ne"), (Rows{{"a b;c", "d"}, {"e"}}));
    EXPECT_EQ(delimited("\"a\n\nb\""), (Rows{{"a  b"}}));
    // With spaces as the delimiter runs of them pad columns, as they did.
    EXPECT_EQ(delimited("  a   b c ", ' '), (Rows{{"a", "b", "c"}}));
    // Tab and other control bytes are no text.
    EXPECT_EQ(delimited("a\tb\x01;c"), (Rows{{"ab", "c"}}));
    EXPECT_EQ(delimited("a\tb;c", '\t'), (Rows{{"a", "b;c"}}));
    EXPECT_EQ(delimited(std::string(300, 'q')), (Rows{{std::string(255, 'q')}}));
    EXPECT_EQ(delimited("a;b\x1A;c\r\nd"), (Rows{{"a", "b"}}));
}

TEST(TextImportReader, EveryLineEndEndsOneLine)
{
    const Rows expected{{"a", "b"}, {}, {"c"}};
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        const std::string text = std::string("a;b") + eol + eol + "c" + eol;
        EXPECT_EQ(delimited(text), expected) << eol;
        EXPECT_EQ(fixed(text, {2}), (Rows{{"a;", "b"}, {}, {"c"}})) << eol;
    }
    EXPECT_EQ(delimited("a\n\rb"), (Rows{{"a"}, {}, {"b"}}));
}

TEST(TextImportReader, FixedWidths)
{
    EXPECT_EQ(fixed("ABCDEFGH", {3, 2}), (Rows{{"ABC", "DE", "FGH"}}));
    EXPECT_EQ(fixed("AB CD EF", {3, 3}), (Rows{{"AB", "CD", "EF"}}));
    EXPECT_EQ(fixed("  x   \r\n", {3, 3}), (Rows{{"  x", " "}}));
    EXPECT_EQ(fixed("ab\tc\x1A" "def", {2}), (Rows{{"ab", "c"}}));
    // All 26 columns one byte wide: the rest of the line has nowhere to go.
    EXPECT_EQ(fixed(std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ+extra\nN"), std::vector<uint32_t>(26, 1)),
              (Rows{{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                     "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"},
                    {"N"}}));
}

TEST(TextImportReader, OemCellsAndCharacterSetsThatHoldLetters)
{
    // OEM (code page 850): 0x94 is o with diaeresis, 0xE1 sharp s, 0xB0 a
    // shade block no Windows page has.
    const auto oem = [](std::string_view file, int codePage) {
        Rows rows = cellsOf([&](const textimport::CellSink& sink) {
            textimport::ImportDelimited(file, ';', textimport::kCharSetOem, codePage, sink);
        });
        return rows;
    };
    EXPECT_EQ(oem("\x94\xE1 x;\xB0", 1252), (Rows{{"\xF6\xDF x", "?"}}));
    EXPECT_EQ(oem("\x94", 1251), (Rows{{"?"}}));

    EXPECT_EQ(textimport::CharSetHolding({}), 0);
    EXPECT_EQ(textimport::CharSetHolding({U'\u00D6', U'\u20AC'}), 0);      // Western
    EXPECT_EQ(textimport::CharSetHolding({U'\u0141', U'\u017A'}), 238);    // Polish: Eastern European
    EXPECT_EQ(textimport::CharSetHolding({U'\u0416'}), 204);                // Cyrillic
    EXPECT_EQ(textimport::CharSetHolding({U'\u30DD', U'\u00F7'}), 128);    // katakana, division sign
    EXPECT_EQ(textimport::CharSetHolding({U'\u0416', U'\u05D0'}), -1);     // Cyrillic and Hebrew
    EXPECT_EQ(textimport::CharSetHolding({U'\U0001F600'}), -1);
}

namespace {

// Text as a spreadsheet's "Unicode text" writes it: UTF-16 with its mark.
std::string utf16(std::u16string_view text, bool bigEndian, bool mark = true)
{
    std::string out;
    if (mark)
        out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : text) {
        const char hi = char(u >> 8), lo = char(u & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

// One file as other programs write it, imported into a table of one
// character set: every cell and what the user is told.
struct ImportCase {
    const char* name;
    std::string file;
    char delimiter;
    int charSet;      // of the import: 0 ANSI, 1 OEM
    int tableCharSet; // of the table's font
    Rows rows;
    std::string message; // empty: none
};

const std::u16string kSheet = u"Wire\tFrom\tTo\r\nW1\tX1:1 \u00D6l\tK1:A1\r\nW2\tZ\u00FCrich \u20AC\tK2:A2\r\n";
const Rows kSheetRows{{"Wire", "From", "To"}, {"W1", "X1:1 \xD6l", "K1:A1"}, {"W2", "Z\xFCrich \x80", "K2:A2"}};

std::vector<ImportCase> importCases()
{
    return {
        {"utf16le_mark", utf16(kSheet, false), '\t', 0, 0, kSheetRows, ""},
        {"utf16be_mark", utf16(kSheet, true), '\t', 0, 0, kSheetRows, ""},
        {"utf16le_no_mark", utf16(kSheet, false, false), '\t', 0, 0, kSheetRows, ""},
        {"utf16be_no_mark", utf16(kSheet, true, false), '\t', 0, 0, kSheetRows, ""},
        // The mark says UTF-16 even when OEM was chosen.
        {"utf16le_mark_oem", utf16(kSheet, false), '\t', 1, 0, kSheetRows, ""},
        // Lone CR line ends, as old Macintosh programs write them.
        {"utf16le_cr", utf16(u"a\tb\r\rc\r", false), '\t', 0, 0, {{"a", "b"}, {}, {"c"}}, ""},
        // A spreadsheet's "CSV UTF-8": mark, comma, CR LF, quotes.
        {"utf8_mark_csv", "\xEF\xBB\xBF" "Wire,Note\r\nW1,\"3/4\"\" pipe\"\r\n\"W2\",\"\u00E4\"\r\n", ',', 0, 0,
         {{"Wire", "Note"}, {"W1", "3/4\" pipe"}, {"W2", "\xE4"}}, ""},
        // Ordinary CSV: empty fields keep their columns, a quote inside a
        // field is text, a quoted line break stays in its cell.
        {"csv_rfc4180", "\"1\",\"\",\"x\"\n3/4\" pipe,,2\n\"two\nlines\",y\n,,z\n", ',', 0, 0,
         {{"1", "", "x"}, {"3/4\" pipe", "", "2"}, {"two lines", "y"}, {"", "", "z"}}, ""},
        // Polish letters into a Western table: told how many cells changed
        // and which character set holds them.
        {"utf8_polish_western", "\xC5\x81\xC3\xB3" "d\xC5\xBA;Krak\xC3\xB3w;Gda\xC5\x84sk\n", ';', 0, 0,
         {{"?\xF3" "d?", "Krak\xF3w", "Gda?sk"}},
         "2 cells hold letters that the table's character set \"English\" cannot hold; they show as \"?\". "
         "The character set \"Eastern European\" would hold them."},
        {"utf8_polish_eastern", "\xC5\x81\xC3\xB3" "d\xC5\xBA;Krak\xC3\xB3w;Gda\xC5\x84sk\n", ';', 0, 238,
         {{"\xA3\xF3" "d\x9F", "Krak\xF3w", "Gda\xF1sk"}}, ""},
        {"utf16_cyrillic_western", utf16(u"\u041C\u043E\u0441\u043A\u0432\u0430\t1\r\n", false), '\t', 0, 0,
         {{"??????", "1"}},
         "1 cell holds letters that the table's character set \"English\" cannot hold; they show as \"?\". "
         "The character set \"Cyrillic\" would hold them."},
        // A UTF-8 file with one stray byte stays UTF-8; the byte is said.
        {"utf8_stray_byte", "Z\xC3\xBCrich;\xC3\x96l\xFF;x\n", ';', 0, 0, {{"Z\xFCrich", "\xD6l?", "x"}},
         "The file is UTF-8 text, but 1 byte of it is not; each was read as \"?\"."},
        // Not UTF-8 at all: bytes of the table's code page, as they are.
        {"ansi_bytes", "Gr\xF6\xDF" "e;\xFC\n", ';', 0, 0, {{"Gr\xF6\xDF" "e", "\xFC"}}, ""},
        // Shift-JIS with "|": the second byte of katakana PO is 0x7C.
        {"sjis_pipe", "\x83\x7C\x83\x58\x83\x67|\x83\x5C\x83\x74\x83\x67|x\r\n", '|', 0, 128,
         {{"\x83\x7C\x83\x58\x83\x67", "\x83\x5C\x83\x74\x83\x67", "x"}}, ""},
        // The same letters as UTF-16 into the Japanese table.
        {"utf16_into_sjis", utf16(u"\u30DD\u30B9\u30C8|\u30BD\u30D5\u30C8|x\r\n", false), '|', 0, 128,
         {{"\x83\x7C\x83\x58\x83\x67", "\x83\x5C\x83\x74\x83\x67", "x"}}, ""},
        // Big5: the second byte of U+8A31 and of U+529F is 0x5C.
        {"big5_backslash", "\xB3\x5C\\\xA5\x5C\\z", '\\', 0, 136, {{"\xB3\x5C", "\xA5\x5C", "z"}}, ""},
    };
}

} // namespace

TEST_F(TextImportTest, FilesAsOtherProgramsWriteThem)
{
    for (const ImportCase& c : importCases()) {
        SCOPED_TRACE(c.name);
        CVorteplanSoftLabelDoc d;
        d.SetTableCharSet(c.tableCharSet);
        m_ui.messages.clear();
        writeFile(path("in.txt"), c.file);
        EXPECT_TRUE(d.ReadDelimitedTextFile(path("in.txt"), c.delimiter, c.charSet));
        Rows rows;
        for (int r = 0; r < d.GetTableRowCount(); ++r) {
            rows.emplace_back();
            for (int col = 0; col < d.GetVisibleTable().GetCellCount(r); ++col)
                rows.back().push_back(d.GetTableCellText(r, col));
        }
        EXPECT_EQ(rows, c.rows);
        std::vector<std::string> told;
        for (const UserMessage& m : m_ui.messages)
            told.push_back(m.text);
        EXPECT_EQ(told, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

TEST(TextImportReader, DoubleByteCharactersInFixedWidths)
{
    textimport::Widths w;
    w.fill(textimport::kNoWidth);
    w[0] = 3;
    w[1] = 4;
    // PO SU TO | x: PO fills A (SU would cross its width), SU TO fill B.
    const std::string file = "\x83\x7C\x83\x58\x83\x67|x\r\n\x83\x7C\x0D";
    const Rows rows = cellsOf([&](const textimport::CellSink& sink) { textimport::ReadFixedWidth(file, w, 932, sink); });
    EXPECT_EQ(rows, (Rows{{"\x83\x7C", "\x83\x58\x83\x67", "|x"}, {"\x83\x7C"}}));
}

TEST_F(TextImportTest, RowsGoAfterThoseThereAndThroughTheFilter)
{
    for (int r = 0; r < 10; ++r)
        doc.GetTable(0)->SetCellText(r, 0, "old");
    writeFile(path("in.txt"), "a;b\nc");
    ASSERT_TRUE(doc.ReadDelimitedTextFile(path("in.txt"), ';', 0));
    EXPECT_EQ(doc.GetTableCellText(10, 1), "b");
    EXPECT_EQ(doc.GetTableCellText(11, 0), "c");

    // With an enabled filter the rows land in the filtered table.
    doc.SetupTableFilter();
    doc.EnableTableFilter();
    const int before = doc.GetFilteredTable(0)->GetRowCount();
    textimport::Widths widths;
    widths.fill(textimport::kNoWidth);
    widths[0] = 2;
    ASSERT_TRUE(doc.ReadFixedWidthTextFile(path("in.txt"), widths, 0));
    EXPECT_EQ(doc.GetFilteredTable(0)->GetCellText(before, 0), "a;");
    EXPECT_EQ(doc.GetFilteredTable(0)->GetCellText(before, 1), "b");
    EXPECT_FALSE(doc.ReadDelimitedTextFile(path("missing.txt"), ';', 0));
    EXPECT_FALSE(doc.ReadDelimitedTextFile(m_dir.path(), ';', 0));
}

TEST_F(TextImportTest, CellsKeep255BytesOfTheTableCodePage)
{
    // 200 euro signs are 600 bytes of UTF-8 and 200 bytes of cp1252.
    std::string euros;
    for (int i = 0; i < 200; ++i)
        euros += "\xE2\x82\xAC";
    writeFile(path("euro.txt"), euros + ";x\n");
    ASSERT_TRUE(doc.ReadDelimitedTextFile(path("euro.txt"), ';', 0));
    EXPECT_EQ(doc.GetTableCellText(0, 0), std::string(200, '\x80'));
    // The same bytes as OEM: each cell converted from code page 850.
    writeFile(path("oem.txt"), "\x94;\x81\xE1");
    ASSERT_TRUE(doc.ReadDelimitedTextFile(path("oem.txt"), ';', 1));
    EXPECT_EQ(doc.GetTableCellText(1, 0), "\xF6");
    EXPECT_EQ(doc.GetTableCellText(1, 1), "\xFC\xDF");
    // Not UTF-8 under ANSI: byte for byte.
    ASSERT_TRUE(doc.ReadDelimitedTextFile(path("oem.txt"), ';', 0));
    EXPECT_EQ(doc.GetTableCellText(2, 1), "\x81\xE1");

    // A Shift-JIS table: a cell is cut before a character that does not fit.
    doc.SetTableCharSet(128);
    std::string kana;
    for (int i = 0; i < 200; ++i)
        kana += "\xE3\x81\x82"; // HIRAGANA A, two bytes in Shift-JIS
    writeFile(path("kana.txt"), kana);
    ASSERT_TRUE(doc.ReadDelimitedTextFile(path("kana.txt"), ';', 0));
    std::string expected;
    for (int i = 0; i < 127; ++i)
        expected += "\x82\xA0";
    EXPECT_EQ(doc.GetTableCellText(3, 0), expected);
}

TEST_F(TextImportTest, CsvWrittenByGnumeric)
{
    // data/make_csv.sh made this file with gnumeric's ssconvert.
    const QString csv = QDir(VSL_SOURCE_DIR).filePath("tests/document/project/data/gnumeric_export.csv");
    ASSERT_TRUE(doc.ReadDelimitedTextFile(csv, ',', 0));
    // An empty field keeps its column.
    EXPECT_EQ(tableRows(), (Rows{{"Wire", "From", "To", "Note"},
                                 {"W1", "X1:1", "K1:A1", "says \"hi\""},
                                 {"W2", "X1:2", "K1:A2", "a,b"},
                                 {"W3", "", "Q1:13", "Gr\xF6\xDF" "e 2,5 mm\xB2"},
                                 {"W4", "X2:1", "", "  padded  "},
                                 {"42", "2.5"}}));
}

TEST_F(TextImportTest, OptionsFromSettings)
{
    textimport::Options o = textimport::Options::FromSettings();
    EXPECT_FALSE(o.fixedWidth);
    EXPECT_EQ(o.delimiter, ';');
    EXPECT_EQ(o.widths[0], 10u);
    EXPECT_EQ(o.widths[3], textimport::kNoWidth);
    EXPECT_EQ(o.charSet, 0);

    settings::WriteInt(settings::kTextImport, settings::kImportFormat, 1);
    settings::WriteInt(settings::kTextImport, settings::kImportDelimiter, -89); // 0xA7, the section sign
    settings::WriteInt(settings::kTextImport, settings::FixedLengthKey(0), 256);
    settings::WriteInt(settings::kTextImport, settings::FixedLengthKey(25), 0);
    settings::WriteInt(settings::kTextImport, settings::kImportCharSet, 1);
    o = textimport::Options::FromSettings();
    EXPECT_TRUE(o.fixedWidth);
    EXPECT_EQ(o.delimiter, '\xA7');
    EXPECT_EQ(o.widths[0], textimport::kNoWidth);
    EXPECT_EQ(o.widths[25], 0u);
    EXPECT_EQ(o.charSet, 1);
}

// An import that meets the row limit brings in the rows that fit and says
// how many it left out; one with fields after Z says they are not shown.
// Each limit at the bound and one over it.
TEST_F(TextImportTest, ImportsAtTheRowLimitSayWhatTheyLeftOut)
{
    constexpr int kMax = CDataTableBase::kMaxRows;
    struct Case {
        const char* name;
        int rowsBefore;
        std::string file;
        int rowsAfter;
        std::vector<std::string> messages;
    };
    const std::string limitNote = "A table holds at most 4,194,304 rows: ";
    const std::string pastZ =
        "The file has more columns than A to Z: the columns after Z are kept in the table, but not shown.";
    std::string z26, z27;
    for (int c = 0; c < 26; ++c)
        z26 += std::string(c ? ";" : "") + char('a' + c);
    z27 = z26 + ";past";
    const std::vector<Case> cases = {
        {"three lines into room for three", kMax - 3, "a\nb\nc", kMax, {}},
        {"five lines into room for three", kMax - 3, "a\nb\nc\nd\ne", kMax,
         {limitNote + "2 rows of the file have not been imported."}},
        {"one line into a full table", kMax, "a", kMax, {limitNote + "1 row of the file has not been imported."}},
        {"26 fields", 0, z26, 1, {}},
        {"27 fields", 0, z27, 1, {pastZ}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataTableBase& table = *doc.GetTable(0);
        table.RemoveAllRows();
        if (c.rowsBefore > 0)
            table.SetCellText(c.rowsBefore - 1, 0, "end");
        writeFile(path("in.txt"), c.file);
        m_ui.messages.clear();
        ASSERT_TRUE(doc.ReadDelimitedTextFile(path("in.txt"), ';', 0));
        EXPECT_EQ(table.GetRowCount(), c.rowsAfter);
        std::vector<std::string> said;
        for (const UserMessage& m : m_ui.messages)
            said.push_back(m.text);
        EXPECT_EQ(said, c.messages);
        if (c.rowsBefore > 0 && c.rowsBefore < kMax) {
            EXPECT_EQ(table.GetCellText(c.rowsBefore, 0), "a");
        }
        if (c.rowsBefore == kMax) {
            EXPECT_EQ(table.GetCellText(kMax - 1, 0), "end");
        }
    }
}
