// The print driver on module-marking strips: every row of a strip comes
// out in its own module, on PDF output read back with poppler.
#include "shell/printdriver.h"
#include "content/textparts/text.h"
#include "document/label/paper.h"
#include "document/modulemarking/modulemarkingjob.h"
#include "document/template/template.h"
#include "platform/recordingui.h"
#include "platform/settings.h"
#include "shell/printoptionspage.h"
#include "shell/printprogressdialog.h"
#include "shell/printverbs.h"
#include "shell/views/labelpreview.h"
#include "support/file_size_limit.h"
#include "support/print_sheet.h"
#include "support/test_support.h"
#include "support/widgettest.h"
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSet>
#include <QTabWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "printdriver_fixture.h"

using namespace printtest;
using namespace printdrivertest;

namespace {

// A rectangle that notes the row each drawing of it is given.
class RowNote : public CGraphRect {
public:
    explicit RowNote(std::vector<int>* log) : m_log(log) {}
    bool Draw(const DrawArgs& args) const override
    {
        m_log->push_back(args.labelNumber);
        return true;
    }

private:
    std::vector<int>* m_log;
};

// Module-marking strips built as a user builds them, column A of the
// table holding "T1", "T2", ...
void Terminals(CVorteplanSoftLabelDoc& doc, int rows)
{
    for (int r = 0; r < rows; ++r)
        doc.GetTable(0)->SetCellText(r, 0, "T" + std::to_string(r + 1));
}

// Module marking switched on, Use preset off, `count` modules of `width`.
void Modules(CVorteplanSoftLabelDoc& doc, int count, int32_t width)
{
    doc.ToggleModuleMarking();
    doc.ToggleUsePreset();
    doc.SetModuleLength(width);
    if (count > 1) {
        doc.SetModulesToAdd(count - 1);
        ASSERT_TRUE(doc.AppendMarker());
    }
    doc.GotoFirstMarker();
    doc.SetModulesToAdd(1);
}

// The texts of a PDF page by the band of the strip they lie in: the word
// whose middle lies in module i's band is text i.
std::vector<std::string> BandTexts(const QString& bboxHtml, int page, const CModuleMarkingRow& row)
{
    std::vector<std::string> texts(size_t(row.GetModuleCount()));
    const QStringList pages = bboxHtml.split("<page ");
    if (page + 1 >= pages.size())
        return {};
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    for (auto m = word.globalMatch(pages[page + 1]); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        const double middleUm = (w.captured(1).toDouble() + w.captured(2).toDouble()) / 2 * 25400 / 72;
        for (int i = 0; i < row.GetModuleCount(); ++i)
            if (middleUm >= row.GetModulePosition(i) && middleUm < row.GetModulePosition(i) + row.GetModuleLength(i))
                texts[size_t(i)] += w.captured(3).toStdString();
    }
    return texts;
}

} // namespace

// What is on the strip comes out: every row's marker in its module, each
// row once and in order, on a page as long as the strip, for a strip made
// from nothing, from a new definition or from a stock label, lengthened,
// skipped, joined or widened. The print and the preview of the project as
// built and as saved and opened again agree.
TEST_F(PrintDriverTest, EveryRowOfAStripComesOutInItsModule)
{
    if (!haveTools())
        GTEST_SKIP() << "poppler-utils missing";
    using Strips = std::vector<std::vector<std::string>>;
    struct Case {
        const char* what;
        std::function<void(CVorteplanSoftLabelDoc&)> build;
        QSizeF page; // mm, as the page lies
        Strips strips;
    };
    const std::vector<Case> cases = {
        {"ten modules and one added",
         [](CVorteplanSoftLabelDoc& d) {
             Modules(d, 10, 6200);
             d.GotoLastMarker();
             ASSERT_TRUE(d.AppendMarker());
             Terminals(d, 20);
         },
         {68.2, 13.8},
         {{"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11"},
          {"T12", "T13", "T14", "T15", "T16", "T17", "T18", "T19", "T20", "", ""}}},
        {"a strip made from nothing",
         [](CVorteplanSoftLabelDoc& d) {
             d.ToggleModuleMarking();
             Terminals(d, 1);
         },
         {17.5, 13.8},
         {{"T1"}}},
        {"a strip made from a new definition",
         [](CVorteplanSoftLabelDoc& d) {
             d.NewLabelDefinition();
             d.ToggleModuleMarking();
             Terminals(d, 2);
         },
         {17.5, 13.8},
         {{"T1"}, {"T2"}}},
        {"a skipped third module",
         [](CVorteplanSoftLabelDoc& d) {
             Modules(d, 10, 6200);
             d.GotoMarker(2);
             d.ToggleSkipMarker();
             Terminals(d, 20);
         },
         {62, 13.8},
         {{"T1", "T2", "", "T3", "T4", "T5", "T6", "T7", "T8", "T9"},
          {"T10", "T11", "", "T12", "T13", "T14", "T15", "T16", "T17", "T18"},
          {"T19", "T20", "", "", "", "", "", "", "", ""}}},
        {"a stock label turned into a strip",
         [](CVorteplanSoftLabelDoc& d) {
             BuildSheet(d, 0);
             ASSERT_TRUE(d.GetCurrentTemplate().GetLabel()->SetPaperName("A4"));
             Modules(d, 7, 17500);
             Terminals(d, 7);
         },
         {122.5, 13.8},
         {{"T1", "T2", "T3", "T4", "T5", "T6", "T7"}}},
        {"the first two modules joined",
         [](CVorteplanSoftLabelDoc& d) {
             Modules(d, 4, 6200);
             ASSERT_TRUE(d.JoinMarker());
             Terminals(d, 5);
         },
         {24.8, 13.8},
         {{"T1", "T2", "T3"}, {"T4", "T5", ""}}},
        {"a wider module, a gap, margins and a wider strip",
         [](CVorteplanSoftLabelDoc& d) {
             Modules(d, 3, 8000);
             ASSERT_TRUE(d.SetModuleGap(1000));
             ASSERT_TRUE(d.SetMarkingLeftMargin(2000));
             ASSERT_TRUE(d.SetMarkingRightMargin(3000));
             d.GotoMarker(1);
             ASSERT_TRUE(d.SetModuleLength(12000));
             ASSERT_TRUE(d.SetStripWidth(20000));
             Terminals(d, 3);
         },
         {35, 20},
         {{"T1", "T2", "T3"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVorteplanSoftLabelDoc built;
        c.build(built);
        ASSERT_TRUE(m_ui.messages.empty()) << m_ui.messages.front().text;
        const QString project = file(QString("strip%1.proj").arg(++n));
        ASSERT_TRUE(built.SaveByExtension(project));
        CVorteplanSoftLabelDoc opened;
        ASSERT_TRUE(opened.Open(project));
        for (CVorteplanSoftLabelDoc* d : {&built, &opened}) {
            SCOPED_TRACE(d == &built ? "as built" : "opened again");
            const CModuleMarkingRow& row = d->GetCurrentTemplate().GetJob().GetFirstRow();
            const QString pdf = file(QString("strip%1-%2.pdf").arg(n).arg(d == &built ? "built" : "opened"));
            auto printer = PdfPrinter(pdf, 150);
            CPrintDriver::Job job;
            job.showDialog = false;
            job.showProgress = false;
            const CPrintDriver::Result r = CPrintDriver::PrintDocument(*d, *printer, job);
            ASSERT_EQ(r.outcome, CPrintDriver::Outcome::Printed)
                << (m_ui.messages.empty() ? "" : m_ui.messages.back().text);
            // One strip a page, on a page as long and as wide as the strip.
            const std::vector<QSizeF> sizes = pageSizes(pdf);
            ASSERT_EQ(sizes.size(), c.strips.size());
            for (const QSizeF& size : sizes) {
                EXPECT_NEAR(size.width(), c.page.width(), 0.4);
                EXPECT_NEAR(size.height(), c.page.height(), 0.4);
            }
            const QString words = runTool("pdftotext", {"-bbox", pdf, "-"});
            for (size_t s = 0; s < c.strips.size(); ++s)
                EXPECT_EQ(BandTexts(words, int(s), row), c.strips[s]) << "strip " << s + 1;

            // The preview shows the strip of the current row with the rows
            // the print gives each module.
            std::vector<int> noted;
            std::vector<const CGraphObject*> notes;
            CGraphCollection& area = *d->GetCurrentTemplate().GetArea(0);
            for (int i = 0; i < row.GetModuleCount(); ++i) {
                auto note = std::make_unique<RowNote>(&noted);
                notes.push_back(note.get());
                note->SetX(row.GetModulePosition(i) + row.GetModuleLength(i) / 2);
                note->SetY(1000);
                note->SetWidth(10);
                note->SetHeight(10);
                area.AddTail(std::move(note));
            }
            CLabelPreview preview(d);
            preview.resize(800, 300);
            ASSERT_TRUE(widgettest::ShowAndWait(&preview));
            int firstRow = 0;
            for (size_t s = 0; s < c.strips.size(); ++s) {
                d->SetCurrentTableRow(firstRow);
                noted.clear();
                preview.Invalidate();
                EXPECT_EQ(preview.GetDrawnLabelNumbers(), std::vector<int>{firstRow + 1}) << "strip " << s + 1;
                std::vector<std::string> shown;
                for (int i = 0; i < row.GetModuleCount(); ++i) {
                    const bool drawn = size_t(i) < noted.size() && noted[size_t(i)] > 0;
                    shown.push_back(drawn ? d->GetTableCellText(noted[size_t(i)] - 1, 0) : std::string());
                }
                EXPECT_EQ(shown, c.strips[s]) << "strip " << s + 1;
                firstRow += std::max(1, row.GetRowsTaken());
            }
            for (const CGraphObject* note : notes)
                area.RemoveObject(note);
        }
    }
}
