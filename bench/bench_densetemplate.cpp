// A dense template over a long table, as a panel builder's job grows: the
// example project's five objects (texts, a QR code, a Code 128) copied 128
// times (640 objects) or 512 times (2,560), over 6,012 table rows. Opening
// it to a shown window, a change of row and Next page, each measured until
// every shown view has drawn; and the table operations at the largest
// table: sorting 4,194,304 rows and deleting the first half of them.
#include "content/objects/collection.h"
#include "content/objects/graphobject.h"
#include "content/tables/datatable.h"
#include "document/project/projectdoc.h"
#include "platform/settings.h"
#include "shell/backbufferview.h"
#include "shell/design/designview.h"
#include "shell/views/mainview.h"
#include "shell/views/projectviewcontext.h"
#include "tables/grid/gridctrl.h"
#include "tables/view/vorteplansofttableview.h"
#include "bench_app.h"
#include "support/quiet_tablehost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 6012;

// The example project with its label area copied `copies` times (each copy
// a little lower and to the right) and its first table grown to kRows rows.
QString denseProject(int copies)
{
    static std::map<int, QString> made;
    if (auto found = made.find(copies); found != made.end())
        return found->second;
    const QString path = BenchFolder().filePath(QStringLiteral("dense%1.proj").arg(copies));
    CVorteplanSoftLabelDoc doc;
    if (!doc.Open(QStringLiteral(VSL_EXAMPLE_PROJECT)))
        return {};
    CGraphCollection& area = *doc.GetTemplate(0).GetArea(0);
    std::vector<std::unique_ptr<CGraphObject>> originals;
    for (const auto& object : area.Objects())
        originals.push_back(object->Clone());
    for (int k = 1; k < copies; ++k)
        for (const auto& original : originals) {
            auto copy = original->Clone();
            copy->SetX(copy->GetX() + (k % 16) * 100);
            copy->SetY(copy->GetY() + (k / 16 % 16) * 100);
            area.AddTail(std::move(copy));
        }
    CDataTableBase& table = *doc.GetTable(0);
    const int given = table.GetUsedRowCount();
    for (int row = given; row < kRows; ++row)
        for (int column = 0; column < 4; ++column)
            table.SetCellText(row, column, table.GetCellText(row % given, column) + "-" + std::to_string(row));
    if (!doc.WriteProjectFile(path))
        return {};
    // To try the same project by hand: VSL_DENSE_COPY_TO=<folder>.
    if (const char* folder = std::getenv("VSL_DENSE_COPY_TO"))
        QFile::copy(path, QDir(QString::fromLocal8Bit(folder)).filePath(QFileInfo(path).fileName()));
    made[copies] = path;
    return path;
}

// The project's window: the main view with its template and table tabs.
struct DenseWindow {
    QuietTableHost host;
    CVorteplanSoftLabelDoc doc;
    std::unique_ptr<CVorteplanSoftMainView> view;

    bool open(const QString& path)
    {
        if (path.isEmpty() || !doc.Open(path))
            return false;
        CProjectViewContext context;
        context.document = &doc;
        context.tableHost = &host;
        context.createCanvas = [this](QWidget* parent) -> QWidget* {
            return new Vorteplan_SoftLabelDesignView(&doc, {}, parent);
        };
        view = std::make_unique<CVorteplanSoftMainView>(context);
        view->resize(1366, 768);
        view->show();
        return QTest::qWaitForWindowExposed(view.get()) && drawn();
    }

    std::vector<CBackBufferView*> shownViews() const
    {
        std::vector<CBackBufferView*> views;
        for (CBackBufferView* v : view->findChildren<CBackBufferView*>())
            if (v->isVisible())
                views.push_back(v);
        return views;
    }

    // Runs the event loop until the turn's paints are done, every shown
    // view drawn.
    bool drawn() const
    {
        QCoreApplication::processEvents();
        const std::vector<CBackBufferView*> views = shownViews();
        for (CBackBufferView* v : views)
            v->DrawPendingScene();
        QCoreApplication::processEvents();
        return !views.empty();
    }

    CVorteplanSoftTableView* table() const
    {
        for (auto* t : view->findChildren<CVorteplanSoftTableView*>())
            if (t->isVisible())
                return t;
        return nullptr;
    }
};

void BM_DenseTemplateOpenToShownWindow(benchmark::State& state)
{
    BenchApplication();
    const QString path = denseProject(int(state.range(0)));
    for (auto _ : state) {
        DenseWindow window;
        if (!window.open(path)) {
            state.SkipWithError("open failed");
            break;
        }
        state.PauseTiming();
        window.view.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(5 * state.range(0));
}
BENCHMARK(BM_DenseTemplateOpenToShownWindow)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond)->Iterations(3);

// The table view's Next row (a change of row) or Next page, until drawn.
void denseStep(benchmark::State& state, bool page)
{
    BenchApplication();
    DenseWindow window;
    if (!window.open(denseProject(int(state.range(0))))) {
        state.SkipWithError("open failed");
        return;
    }
    CVorteplanSoftTableView* table = window.table();
    if (!table) {
        state.SkipWithError("no table view");
        return;
    }
    table->GoToFirstRow();
    window.drawn();
    for (auto _ : state) {
        if (window.doc.GetCurrentTableRow() + 100 >= kRows) {
            state.PauseTiming();
            table->GoToFirstRow();
            window.drawn();
            state.ResumeTiming();
        }
        if (page)
            table->GoToNextPage();
        else
            table->GoToNextRowCommand();
        window.drawn();
    }
    state.counters["objects"] = double(5 * state.range(0));
}

void BM_DenseTemplateChangeOfRow(benchmark::State& state)
{
    denseStep(state, false);
}
BENCHMARK(BM_DenseTemplateChangeOfRow)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_DenseTemplateNextPage(benchmark::State& state)
{
    denseStep(state, true);
}
BENCHMARK(BM_DenseTemplateNextPage)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

// The "+" template tab beside the dense template, until drawn.
void BM_DenseTemplateAddTemplateTab(benchmark::State& state)
{
    BenchApplication();
    for (auto _ : state) {
        state.PauseTiming();
        DenseWindow window;
        if (!window.open(denseProject(int(state.range(0))))) {
            state.SkipWithError("open failed");
            break;
        }
        state.ResumeTiming();
        window.doc.AddTemplateTab();
        window.drawn();
        state.PauseTiming();
        window.view.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(5 * state.range(0));
}
BENCHMARK(BM_DenseTemplateAddTemplateTab)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest table: 4,194,304 rows of two columns.
CDataTableBase largestTable()
{
    CDataTableBase table;
    table.Reserve(CDataTableBase::kMaxRows, 2);
    for (int row = 0; row < CDataTableBase::kMaxRows; ++row) {
        const unsigned mixed = unsigned(row) * 2654435761u;
        table.SetCellText(row, 0, std::to_string(mixed % 1000003u));
        table.SetCellText(row, 1, std::string("W").append(std::to_string(mixed % 997u)));
    }
    return table;
}

void BM_LargestTableSort(benchmark::State& state)
{
    const CDataTableBase source = largestTable();
    for (auto _ : state) {
        state.PauseTiming();
        CDataTableBase table = source;
        state.ResumeTiming();
        table.SortRows(int(state.range(0)), false, '.');
        benchmark::DoNotOptimize(table.GetRowCount());
        state.PauseTiming();
        table = CDataTableBase();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargestTableSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The table view's Sort ascending of the largest table, as a user gives
// it: the undo state kept, the rows sorted, the view redrawn.
void BM_LargestTableSortCommand(benchmark::State& state)
{
    BenchApplication();
    BenchFolder();
    const CDataTableBase source = largestTable();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CVorteplanSoftLabelDoc>();
        doc->OnNewDocument();
        *doc->GetTable(0) = source;
        QuietTableHost host;
        auto view = std::make_unique<CVorteplanSoftTableView>(doc.get(), &host);
        view->resize(1366, 768);
        view->show();
        QCoreApplication::processEvents();
        view->Grid()->SetFocusCell(1, 1 + int(state.range(0)));
        view->ItemChanged(1, 1 + int(state.range(0)));
        state.ResumeTiming();
        view->SortCommand(false);
        QCoreApplication::processEvents();
        state.PauseTiming();
        view.reset();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargestTableSortCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Deleting the first half of the rows as the table view's Delete does:
// one document operation for the whole selection.
void BM_LargestTableDeleteFirstHalf(benchmark::State& state)
{
    BenchApplication();
    BenchFolder();
    const CDataTableBase source = largestTable();
    std::vector<int> half(size_t(CDataTableBase::kMaxRows / 2));
    for (size_t i = 0; i < half.size(); ++i)
        half[i] = int(i);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CVorteplanSoftLabelDoc>();
        doc->OnNewDocument();
        *doc->GetTable(0) = source;
        state.ResumeTiming();
        doc->DeleteTableRows(half);
        benchmark::DoNotOptimize(doc->GetTableRowCount());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargestTableDeleteFirstHalf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
