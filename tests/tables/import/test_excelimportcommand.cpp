// The Excel import end to end: a worksheet file into the document's current
// table as one undo step, the tab named after file and sheet.
#include "tables/import/excelimportcommand.h"

#include "support/project_fixture.h"
#include "document/project/projectdoc.h"
#include "platform/compoundfile.h"
#include "support/biff_builder.h"
#include "tables/import/excelfilemanager.h"

#include <QFile>

using namespace bifftest;

namespace {

struct FirstSheet : CExcelSheetChooser {
    int answer = 0;
    std::optional<int> ChooseSheet(const std::vector<std::string>&) override { return answer; }
};

// An Excel 2.1 worksheet with two labels.
std::string worksheet()
{
    auto label = [](int row, int col, std::string_view text) {
        return fields({{2, uint32_t(row)}, {2, uint32_t(col)}, {1, 0}, {1, 0}, {1, 0}, {1, uint32_t(text.size())}}) +
               std::string(text);
    };
    Stream s;
    s.rec(0x0009, fields({{2, 2}, {2, 0x10}}))
        .rec(0x0004, label(0, 0, "imported"))
        .rec(0x0004, label(3, 1, "deep"))
        .rec(0x000A, "");
    return s.data();
}

// A workbook of the test data (written by python3-xlwt) whose stream ends
// at a record boundary inside the sheet that begins with its n-th BOF
// record (the globals are the first), `fraction` of the way from that BOF
// to the sheet's EOF.
std::string cutWorkbook(const char* name, int bofNumber, double fraction)
{
    QFile f(QStringLiteral(VSL_SOURCE_DIR "/tests/tables/import/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    CCompoundFile compound;
    std::string stream;
    if (!compound.Open(std::string_view(bytes.constData(), size_t(bytes.size())))
        || !compound.ReadStream(QStringLiteral("Workbook"), stream))
        return {};
    std::vector<size_t> starts;
    for (size_t at = 0; at + 4 <= stream.size();) {
        starts.push_back(at);
        at += 4 + (uint8_t(stream[at + 2]) | uint8_t(stream[at + 3]) << 8);
    }
    size_t bof = 0;
    for (int seen = 0; bof < starts.size(); ++bof)
        if (stream.compare(starts[bof], 2, "\x09\x08") == 0 && ++seen == bofNumber)
            break;
    size_t eof = bof;
    while (eof < starts.size() && stream.compare(starts[eof], 2, std::string("\x0A\0", 2)) != 0)
        ++eof;
    if (eof == starts.size())
        return {};
    const size_t cut = bof + 1 + size_t(double(eof - bof - 1) * fraction);
    return compoundFile({{u"Workbook", stream.substr(0, starts[cut])}});
}

using ExcelImportCommand = projtest::ProjectTest;

} // namespace

TEST_F(ExcelImportCommand, ExcelImportReplacesTheCurrentTableAsOneUndoStep)
{
    CVorteplanSoftLabelDoc doc;
    doc.SetCurrentTable(1);
    doc.GetTable(1)->SetCellText(0, 0, "old");
    doc.GetTable(1)->SetCellText(0, 5, "kept");
    writeFile(path("Parts.xls"), worksheet());
    writeFile(path("bad.xls"), "not a workbook");
    FirstSheet chooser;

    EXPECT_FALSE(ImportExcelIntoCurrentTable(doc, path("bad.xls"), chooser, '.'));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, "Can not open file " + path("bad.xls").toStdString());
    EXPECT_EQ(doc.GetTableSnapshot(1, 0), nullptr);
    EXPECT_FALSE(doc.IsModified());

    ASSERT_TRUE(ImportExcelIntoCurrentTable(doc, path("Parts.xls"), chooser, '.'));
    const CDataTableBase& t = *doc.GetTable(1);
    EXPECT_EQ(t.GetCellText(0, 0), "imported");
    EXPECT_EQ(t.GetCellText(0, 5), "kept"); // the sheet's cells land on the table
    EXPECT_EQ(t.GetCellText(3, 1), "deep");
    EXPECT_EQ(doc.GetTableName(1), "Parts.xls - ");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.GetTable(0)->GetRowCount() == 0);

    doc.UndoTable();
    EXPECT_EQ(doc.GetTable(1)->GetCellText(0, 0), "old");
    EXPECT_EQ(doc.GetTable(1)->GetRowCount(), 1);
}

TEST_F(ExcelImportCommand, CutWorkbookLeavesTheTableAsItWas)
{
    CVorteplanSoftLabelDoc doc;
    doc.SetCurrentTable(1);
    doc.GetTable(1)->SetCellText(0, 0, "old");
    FirstSheet chooser;
    struct Cut {
        const char* file;
        int bof;
        double fraction;
        int answer;
    };
    // A single-sheet workbook cut halfway and right before its EOF, and the
    // second sheet of a workbook cut halfway.
    for (const Cut& cut : {Cut{"xlwt_numbers.xls", 2, 0.5, 0}, Cut{"xlwt_numbers.xls", 2, 1.0, 0},
                           Cut{"xlwt_biff8.xls", 3, 0.5, 1}}) {
        SCOPED_TRACE(cut.file);
        const std::string bytes = cutWorkbook(cut.file, cut.bof, cut.fraction);
        ASSERT_FALSE(bytes.empty());
        writeFile(path("cut.xls"), bytes);
        chooser.answer = cut.answer;
        m_ui.messages.clear();
        EXPECT_FALSE(ImportExcelIntoCurrentTable(doc, path("cut.xls"), chooser, '.'));
        ASSERT_EQ(m_ui.messages.size(), 1u);
        EXPECT_EQ(m_ui.messages[0].text, "Can not open file " + path("cut.xls").toStdString());
        EXPECT_EQ(m_ui.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(doc.GetTable(1)->GetCellText(0, 0), "old");
        EXPECT_EQ(doc.GetTable(1)->GetRowCount(), 1);
        EXPECT_EQ(doc.GetTableSnapshot(1, 0), nullptr);
        EXPECT_FALSE(doc.IsModified());
    }

    // The sheets before the cut are whole; the first one's cell in column
    // AE is said to be left out.
    writeFile(path("cut.xls"), cutWorkbook("xlwt_biff8.xls", 3, 0.5));
    chooser.answer = 0;
    m_ui.messages.clear();
    ASSERT_TRUE(ImportExcelIntoCurrentTable(doc, path("cut.xls"), chooser, '.'));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text.rfind("The sheet has cells after column Z", 0), 0u);
    EXPECT_EQ(doc.GetTable(1)->GetCellText(39, 0), "39");
}

// A large sheet shows how far it is read; Cancel at any step leaves the
// table, its undo steps and the modified flag as they were, and no window
// open. Uncancelled, the steps go forward to the end of the sheet.
TEST_F(ExcelImportCommand, LargeSheetShowsProgressAndCancelLeavesTheTableAsItWas)
{
    Stream s;
    s.rec(0x0009, fields({{2, 2}, {2, 0x10}}));
    constexpr size_t kProgressBytes = size_t(1) << 20; // lowered: the sheet is twice as long
    for (uint32_t row = 0; s.size() < kProgressBytes * 2; ++row)
        for (uint32_t col = 0; col < 4; ++col)
            s.rec(0x0004, fields({{2, row}, {2, col}, {1, 0}, {1, 0}, {1, 0}, {1, 16}}) + "cell text of row");
    s.rec(0x000A, "");
    writeFile(path("large.xls"), s.data());
    FirstSheet chooser;
    for (const int cancelAt : {0, 3, -1}) {
        SCOPED_TRACE(cancelAt);
        CVorteplanSoftLabelDoc doc;
        doc.SetCurrentTable(1);
        doc.GetTable(1)->SetCellText(0, 0, "old");
        m_ui.progressSteps.clear();
        m_ui.progressTexts.clear();
        m_ui.messages.clear();
        m_ui.cancelAtStep = cancelAt;
        EXPECT_EQ(ImportExcelIntoCurrentTable(doc, path("large.xls"), chooser, '.', kProgressBytes), cancelAt < 0);
        EXPECT_EQ(m_ui.progressTexts, std::vector<std::string>{"Importing the table..."});
        EXPECT_EQ(m_ui.progressDepth, 0) << "the window closes";
        EXPECT_TRUE(m_ui.messages.empty());
        if (cancelAt >= 0) {
            EXPECT_EQ(int(m_ui.progressSteps.size()), cancelAt + 1) << "no step after Cancel";
            EXPECT_EQ(doc.GetTable(1)->GetCellText(0, 0), "old");
            EXPECT_EQ(doc.GetTable(1)->GetRowCount(), 1);
            EXPECT_EQ(doc.GetTableSnapshot(1, 0), nullptr);
            EXPECT_FALSE(doc.IsModified());
            continue;
        }
        ASSERT_GE(m_ui.progressSteps.size(), 12u);
        for (size_t i = 1; i < m_ui.progressSteps.size(); ++i)
            EXPECT_GT(m_ui.progressSteps[i].first, m_ui.progressSteps[i - 1].first);
        EXPECT_GE(m_ui.progressSteps.back().first + int64_t(kProgressBytes / 8), m_ui.progressSteps.back().second)
            << "near the end";
        EXPECT_EQ(doc.GetTable(1)->GetCellText(0, 0), "cell text of row");
        EXPECT_NE(doc.GetTableSnapshot(1, 0), nullptr);
    }

    // A small sheet opens no window.
    writeFile(path("Parts.xls"), worksheet());
    CVorteplanSoftLabelDoc doc;
    m_ui.progressTexts.clear();
    ASSERT_TRUE(ImportExcelIntoCurrentTable(doc, path("Parts.xls"), chooser, '.', kProgressBytes));
    EXPECT_TRUE(m_ui.progressTexts.empty());
}

// Letters of an Excel 97 workbook that the table's code page (here code
// page 1252, "English") lacks come in as "?", and one message at the end
// counts the cells that changed and names the character set that would
// hold their letters.
TEST_F(ExcelImportCommand, LettersTheTableCannotHoldAreCountedAndNamed)
{
    struct Case {
        const char* name;
        std::u16string shared, label, formula; // shared in A1 and A3, label in B1, formula result in C1
        std::string a1, b1, c1;
        std::string message;
    };
    const Case cases[] = {
        {"polish", u"\u0141\u00F3d\u017A", u"Gda\u0144sk", u"\u017B\u00F3\u0142w", "?\xF3" "d?", "Gda?sk", "?\xF3?w",
         "4 cells hold letters that the table's character set \"English\" cannot hold; they show as \"?\". "
         "The character set \"Eastern European\" would hold them."},
        {"cyrillic", u"\u041C\u043E\u0441\u043A\u0432\u0430", u"\u041A\u0438\u0457\u0432", u"plain",
         "??????", "????", "plain",
         "3 cells hold letters that the table's character set \"English\" cannot hold; they show as \"?\". "
         "The character set \"Cyrillic\" would hold them."},
        {"mixed", u"\u017B\u00F3\u0142w", u"\u041C\u043E\u0441\u043A\u0432\u0430", u"K\u00F6ln", "?\xF3?w", "??????",
         "K\xF6ln",
         "3 cells hold letters that the table's character set \"English\" cannot hold; they show as \"?\". "
         "No one character set holds them all."},
        {"western", u"Gr\u00FC\u00DF" "e", u"\u20AC 5", u"caf\u00E9", "Gr\xFC\xDF" "e", "\x80 5", "caf\xE9", ""},
    };
    CVorteplanSoftLabelDoc doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = [](int row, int col) { return fields({{2, uint32_t(row)}, {2, uint32_t(col)}, {2, 0}}); };
        Stream s;
        s.rec(0x0809, fields({{2, 0x600}, {2, 5}}));
        // The third shared string is in no cell: its letters are not told.
        s.rec(0x00FC, fields({{4, 4}, {4, 3}}) + text16(c.shared) + text8("plain") + text16(u"\u0416\u0141"));
        const size_t position = s.size() + 4;
        s.rec(0x0085, fields({{4, 0}, {1, 0}, {1, 0}, {1, 5}, {1, 0}}) + "Liste");
        s.rec(0x000A, "");
        s.patch32(position, uint32_t(s.size()));
        s.rec(0x0809, fields({{2, 0x600}, {2, 0x10}}))
            .rec(0x00FD, cell(0, 0) + fields({{4, 0}}))
            .rec(0x00FD, cell(2, 0) + fields({{4, 0}}))
            .rec(0x00FD, cell(0, 3) + fields({{4, 1}}))
            .rec(0x0204, cell(0, 1) + text16(c.label))
            .rec(0x0006, cell(0, 2) + fields({{1, 0}, {1, 0}, {4, 0}, {2, 0xFFFF}, {2, 0}, {4, 0}}))
            .rec(0x0207, text16(c.formula))
            .rec(0x000A, "");
        writeFile(path("letters.xls"), compoundFile({{u"Workbook", s.data()}}));
        FirstSheet chooser;
        m_ui.messages.clear();
        ASSERT_TRUE(ImportExcelIntoCurrentTable(doc, path("letters.xls"), chooser, '.'));
        const CDataTableBase& t = *doc.GetTable(doc.GetCurrentTableIndex());
        EXPECT_EQ(t.GetCellText(0, 0), c.a1);
        EXPECT_EQ(t.GetCellText(2, 0), c.a1);
        EXPECT_EQ(t.GetCellText(0, 1), c.b1);
        EXPECT_EQ(t.GetCellText(0, 2), c.c1);
        EXPECT_EQ(t.GetCellText(0, 3), "plain");
        if (c.message.empty()) {
            EXPECT_TRUE(m_ui.messages.empty());
        } else {
            ASSERT_EQ(m_ui.messages.size(), 1u);
            EXPECT_EQ(m_ui.messages[0].text, c.message);
            EXPECT_EQ(m_ui.messages[0].icon, MessageIcon::Warning);
        }
    }
}
