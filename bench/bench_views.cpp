// The print preview and the project window: repainting the preview of an
// A4 sheet of 3 x 8 labels with table texts and a barcode, the repaint
// after a change of the current table row, the preview of odd definitions,
// and opening a project of 255
// templates and 255 tables to a shown window.
#include "content/objects/graphbarcode.h"
#include "content/objects/graphtext.h"
#include "content/textparts/text.h"
#include "document/label/labelfile.h"
#include "document/project/projectdoc.h"
#include "platform/settings.h"
#include "shell/design/designview.h"
#include "shell/views/labelpreview.h"
#include "shell/views/mainview.h"
#include "support/sheet_label.h"
#include "bench_app.h"
#include "support/quiet_tablehost.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A4, 3 columns x 8 rows of 63.5 x 33.9 mm; three table texts and a
// Code 128 barcode on each label; 200 table rows.
void fillSheetDesign(CVorteplanSoftLabelDoc& doc)
{
    // Sizes are in thousandths of a millimetre, 63500 being 63.5 mm. The column pitch of 66000
    // leaves 2.5 mm between columns, and the row pitch equals the height, so rows touch. The three
    // columns end at 7200 + 2 x 66000 + 63500 = 202700, that is 202.7 mm from the left edge.
    doc.OnNewDocument();
    auto label = std::make_unique<CLabelFileNew>();
    label->SetWidth(0, 63500, false);
    label->SetHeight(0, 33900);
    label->SetColumns(3);
    label->SetRows(8);
    label->SetColumnPitch(66000);
    label->SetRowPitch(33900);
    label->SetLeft(0, 7200);
    label->SetTop(0, 12900);
    doc.GetCurrentTemplate().SetLabel(std::move(label));
    CGraphCollection& area = *doc.GetCurrentTemplate().GetArea(0);
    // The font is zero-initialised, so every field not set here is 0. The same font serves the
    // texts and the barcode.
    LOGFONTA font{};
    font.lfHeight = -13;
    std::strcpy(font.lfFaceName, "Arial");
    for (int i = 0; i < 3; ++i) {
        auto text = std::make_unique<CGraphTextExt>();
        text->SetX(2000);
        // The texts start at y 2000, 9000 and 16000 and are 6000 high, so the third ends at 22000,
        // just above the barcode at 23000. The barcode ends at 32000, inside the 33900 label
        // height.
        text->SetY(2000 + 7000 * i);
        text->SetWidth(40000);
        text->SetHeight(6000);
        text->SetLogFont(font);
        text->SetSourceKind(kTextKindTable);
        area.AddTail(std::move(text));
    }
    auto barcode = std::make_unique<CGraphBarcode>();
    barcode->SetSymbologyName("Code 128");
    barcode->SetSourceKind(kTextKindTable);
    barcode->SetLogFont(font);
    barcode->SetX(2000);
    barcode->SetY(23000);
    barcode->SetWidth(40000);
    barcode->SetHeight(9000);
    area.AddTail(std::move(barcode));
    // Only columns 0 to 2 are filled. Row 45, for example, gets W10045, X5 and Motor feeder 45.
    // BM_PreviewCurrentRowChange cycles through these 200 rows.
    CDataTableBase* table = doc.GetTable(0);
    for (int row = 0; row < 200; ++row) {
        table->SetCellText(row, 0, std::string("W").append(std::to_string(10000 + row)));
        table->SetCellText(row, 1, std::string("X").append(std::to_string(row % 40)));
        table->SetCellText(row, 2, "Motor feeder " + std::to_string(row));
    }
}

// The preview is registered with the document as a view, while the design view is only given the
// document. The destructor body runs before the members are destroyed, so the preview leaves the
// document's view list while both are still alive.
struct PreviewFixture {
    CVorteplanSoftLabelDoc doc;
    std::unique_ptr<CLabelPreview> preview;
    std::unique_ptr<Vorteplan_SoftLabelDesignView> design;
    PreviewFixture()
    {
        BenchApplication();
        BenchFolder();
        fillSheetDesign(doc);
        preview = std::make_unique<CLabelPreview>(&doc);
        preview->setFrameShape(QFrame::NoFrame);
        preview->resize(1000, 700);
        // Waits until the window is exposed before any timing starts. The result is ignored.
        preview->show();
        (void)QTest::qWaitForWindowExposed(preview.get());
        doc.AddView(preview.get());
        design = std::make_unique<Vorteplan_SoftLabelDesignView>(&doc);
        design->resize(1000, 500);
        design->show();
        (void)QTest::qWaitForWindowExposed(design.get());
    }
    ~PreviewFixture() { doc.RemoveView(preview.get()); }
};

void BM_PreviewRepaintSheet(benchmark::State& state)
{
    PreviewFixture f;
    for (auto _ : state) {
        // Marking the preview dirty each time means DrawPendingScene redraws the whole sheet,
        // instead of finding nothing pending after the first pass.
        f.preview->Invalidate();
        f.preview->DrawPendingScene();
    }
    // Reports the label count of the last repaint.
    state.counters["labels"] = f.preview->GetDrawnLabelCount();
}
BENCHMARK(BM_PreviewRepaintSheet)->Unit(benchmark::kMillisecond);

// Arrowing through the grid: every step repaints the design and preview views.
void BM_PreviewCurrentRowChange(benchmark::State& state)
{
    PreviewFixture f;
    int row = 0;
    for (auto _ : state) {
        // The row goes 1, 2, up to 199, then wraps to 0. No Invalidate is called here, so each
        // DrawPendingScene draws only what the row change left pending.
        f.doc.SetCurrentTableRow(row = (row + 1) % 200);
        f.preview->DrawPendingScene();
        f.design->DrawPendingScene();
    }
}
BENCHMARK(BM_PreviewCurrentRowChange)->Unit(benchmark::kMillisecond);

// Definitions no sheet has: a million by a million positions stacked on one
// spot (pitches of 0), and the largest counts and pitches a file may hold.
// The preview stops at its bound of drawn positions.
void BM_PreviewOddDefinitions(benchmark::State& state)
{
    BenchApplication();
    BenchFolder();
    CVorteplanSoftLabelDoc doc;
    CLabelPreview preview(&doc);
    preview.setFrameShape(QFrame::NoFrame);
    preview.resize(800, 600);
    preview.show();
    (void)QTest::qWaitForWindowExposed(&preview);
    // Argument 0 gives a million by a million labels with pitches of 0. Argument 1 gives INT32_MAX
    // counts and pitches and 32767 blocks.
    const bool huge = state.range(0) != 0;
    auto label = testsupport::SheetLabel(huge ? INT32_MAX : 1000000, huge ? INT32_MAX : 1000000);
    label->SetColumnPitch(huge ? INT32_MAX : 0);
    label->SetRowPitch(huge ? INT32_MAX : 0);
    if (huge)
        label->SetBlockCount(32767);
    doc.GetCurrentTemplate().SetLabel(std::move(label));
    for (auto _ : state) {
        preview.Invalidate();
        preview.DrawPendingScene();
    }
    // Shows where the drawn count stopped for this definition.
    state.counters["labels"] = double(preview.GetDrawnLabelCount());
}
BENCHMARK(BM_PreviewOddDefinitions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

const QString& largestWindowProject()
{
    // Built once per process, like largestProjectFile. Templates 1 to 254 copy template 0, so
    // every tab carries the sheet design. Only table 0 holds rows.
    static const QString path = [] {
        const QString p = BenchFolder().filePath("tabs255.proj");
        CVorteplanSoftLabelDoc doc;
        fillSheetDesign(doc);
        doc.SetTemplateCount(255);
        doc.SetTableCount(255);
        for (int k = 1; k < 255; ++k)
            doc.GetTemplate(k).CopyFrom(doc.GetTemplate(0));
        doc.WriteProjectFile(p);
        return p;
    }();
    return path;
}

// The same with every tab named by 65,535 bytes.
const QString& longNamesProject()
{
    static const QString path = [] {
        const QString p = BenchFolder().filePath("longnames255.proj");
        CVorteplanSoftLabelDoc doc;
        fillSheetDesign(doc);
        doc.SetTemplateCount(255);
        doc.SetTableCount(255);
        for (int k = 0; k < 255; ++k) {
            // Letters cycle with k % 26: template 0 is all 'a', 25 all 'z', and 26 'a' again.
            // Table names use the capitals in the same way.
            doc.SetTemplateName(k, std::string(65535, char('a' + k % 26)));
            doc.SetTableName(k, std::string(65535, char('A' + k % 26)));
        }
        doc.WriteProjectFile(p);
        return p;
    }();
    return path;
}

// Each iteration opens the file, checks both counts and builds the main window from a context of
// document, table host and canvas factory. It then shows the window and waits for it.
void openToShownWindow(benchmark::State& state, const QString& path)
{
    BenchApplication();
    QuietTableHost host;
    for (auto _ : state) {
        CVorteplanSoftLabelDoc doc;
        if (!doc.Open(path) || doc.GetTemplateCount() != 255 || doc.GetTableCount() != 255) {
            state.SkipWithError("open failed");
            // Leaves the loop at the first failed open, so no window is built for a half-read
            // document.
            break;
        }
        CProjectViewContext context;
        context.document = &doc;
        context.tableHost = &host;
        // The factory holds doc by reference. This stays valid because view is declared after doc
        // and is destroyed first at the end of the iteration.
        context.createCanvas = [&doc](QWidget* parent) -> QWidget* {
            return new Vorteplan_SoftLabelDesignView(&doc, {}, parent);
        };
        CVorteplanSoftMainView view(context);
        view.resize(1200, 800);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            state.SkipWithError("not shown");
        // Handles the events that showing the window queued, inside the timed iteration.
        QCoreApplication::processEvents();
    }
}

// This benchmark and the next share openToShownWindow and differ only in the project file they
// open.
void BM_OpenProjectOf255TabsToShownWindow(benchmark::State& state)
{
    openToShownWindow(state, largestWindowProject());
}
BENCHMARK(BM_OpenProjectOf255TabsToShownWindow)->Unit(benchmark::kMillisecond);

void BM_OpenProjectOf255LongTabNamesToShownWindow(benchmark::State& state)
{
    openToShownWindow(state, longNamesProject());
}
BENCHMARK(BM_OpenProjectOf255LongTabNamesToShownWindow)->Unit(benchmark::kMillisecond);

} // namespace
