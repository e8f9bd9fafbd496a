// Memory an undo step keeps: a move of an object beside a large picture
// (the template's area snapshot) and a sort of a table at the row limit
// (the table's undo state), counted by the allocator, not timed.
#include "content/images/graphimage.h"
#include "content/objects/shapes.h"
#include "document/project/projectdoc.h"
#include "platform/recordingui.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Bytes the program holds from the allocator now.
int64_t heapInUse()
{
    return int64_t(mallinfo2().uordblks) + int64_t(mallinfo2().hblkhd);
}

// A 24-bit packed bitmap of width x height pixels, all grey.
std::string packedPicture(int32_t width, int32_t height)
{
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t image = rowBytes * uint32_t(height);
    std::string packed;
    auto le = [&packed](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            packed.push_back(char((v >> (8 * i)) & 0xFF));
    };
    le(40, 4);
    le(uint32_t(width), 4);
    le(uint32_t(height), 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(image, 4);
    for (int i = 0; i < 4; ++i)
        le(0, 4);
    packed.append(image, char(0x80));
    return packed;
}

// Moves a rectangle beside an 8000 x 8000 picture, one step each
// iteration; reports the heap bytes each step keeps.
void BM_UndoMoveBesideLargePicture(benchmark::State& state)
{
    CRecordingUi ui;
    UiScope scope(ui);
    CVorteplanSoftLabelDoc doc;
    CGraphCollection& area = *doc.GetCurrentTemplate().GetArea(0);
    {
        auto image = std::make_unique<CGraphImageExtExt>();
        image->SetWidth(100000);
        image->SetHeight(100000);
        auto holder = std::make_unique<CImageBitmapNew>();
        holder->SetPacked(packedPicture(8000, 8000));
        image->SetHolder(std::move(holder));
        area.AddTail(std::move(image));
        auto rect = std::make_unique<CGraphRect>();
        rect->SetWidth(1000);
        rect->SetHeight(1000);
        rect->SetSelected(true);
        area.AddTail(std::move(rect));
    }
    int64_t kept = 0, steps = 0, x = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The history stays below its depth: every step adds a snapshot.
        if (doc.GetCurrentTemplate().GetUndoHistory(0)->LeadingCount() >= 30)
            doc.GetCurrentTemplate().FreeHistory();
        const int64_t before = heapInUse();
        state.ResumeTiming();
        doc.SetSelectionX(0, int32_t(++x * 100));
        state.PauseTiming();
        kept += heapInUse() - before;
        ++steps;
        state.ResumeTiming();
    }
    state.counters["bytes_kept_per_step"] = double(kept) / double(steps);
    state.counters["picture_bytes"] = double(8000.0 * 8000 * 3);
}
BENCHMARK(BM_UndoMoveBesideLargePicture)->Iterations(40)->Unit(benchmark::kMicrosecond);

// 16 sorts, as the table view does them, of a table of 4,194,304 rows of
// two columns; reports the table's own heap bytes, those of the whole
// undo stack afterwards and what each sort kept on average.
void BM_UndoSortTableAtTheRowLimit(benchmark::State& state)
{
    CRecordingUi ui;
    UiScope scope(ui);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CVorteplanSoftLabelDoc>();
        const int64_t empty = heapInUse();
        CDataTableBase& table = *doc->GetTable(0);
        table.Reserve(CDataTableBase::kMaxRows, 2);
        for (int r = 0; r < CDataTableBase::kMaxRows; ++r) {
            std::string wire = std::to_string((int64_t(r) * 7919) % 1000003);
            std::string size = std::to_string(r % 97);
            wire.insert(0, 1, 'W');
            size.insert(0, "3G");
            table.SetCellText(r, 0, wire);
            table.SetCellText(r, 1, size);
        }
        const int64_t tableBytes = heapInUse() - empty;
        state.ResumeTiming();
        for (int sort = 0; sort < 16; ++sort) {
            doc->SaveTableUndoState();
            doc->SortTable(sort % 2, sort % 4 >= 2);
        }
        state.PauseTiming();
        const int64_t stackBytes = heapInUse() - empty - tableBytes;
        state.counters["table_bytes"] = double(tableBytes);
        state.counters["undo_stack_bytes"] = double(stackBytes);
        state.counters["undo_stack_counted"] = double(doc->GetTableUndoBytes());
        state.counters["stack_per_table"] = double(stackBytes) / double(tableBytes);
        state.counters["bytes_kept_per_sort"] = double(stackBytes) / 16.0;
        state.counters["undo_budget"] = double(doc->GetTableUndoBudget());
        state.counters["messages"] = double(ui.messages.size());
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoSortTableAtTheRowLimit)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
