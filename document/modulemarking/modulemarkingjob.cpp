/*
 * Answers questions about a job's strip by passing them to its current row, and checks that row
 * against the material when the length is fixed. In free-length mode the strip is as long as the
 * row. In fixed mode the material length rules, and the right margin becomes whatever the row
 * leaves over. Read and Write carry the job values and rows through a record stream. Clone and
 * CopyFrom take snapshots that keep only the first row, with its pending presets dropped.
 */
#include "document/modulemarking/modulemarkingjob.h"

#include "platform/units.h"

#include <algorithm>

using namespace modulemarking;

CModuleMarkingJob::CModuleMarkingJob()
    : m_rows(1)
{
}

CModuleMarkingRow& CModuleMarkingJob::GetRow(int i)
{
    // An index outside the rows is clamped, so GetRow(5) on a one-row job gives row 0; the vector
    // is never empty, so the upper bound GetRowCount() - 1 is never negative.
    return m_rows[size_t(std::clamp(i, 0, GetRowCount() - 1))];
}

const CModuleMarkingRow& CModuleMarkingJob::GetRow(int i) const
{
    return m_rows[size_t(std::clamp(i, 0, GetRowCount() - 1))];
}

int32_t CModuleMarkingJob::GetModuleLength(int n) const
{
    return GetCurrentRow().GetModuleLength(n);
}

bool CModuleMarkingJob::CanJoinNext() const
{
    return GetCurrentRow().CanJoinNext();
}

int32_t CModuleMarkingJob::GetCurrentModuleWidth() const
{
    const CModuleMarkingRow& row = GetCurrentRow();
    const int c = row.GetCurrentIndex();
    // An index past the 100 slots answers -1 instead of reading a slot.
    if (c >= kModuleSlots)
        return -1;
    // A pending preset width replaces the module's own width only in preset mode.
    if (m_usePreset && row.HasPresetWidth())
        return row.GetPresetWidth();
    return row.Module(c).m_width;
}

bool CModuleMarkingJob::SetCurrentModuleWidth(int32_t w)
{
    if (w < kMinModuleWidth || w > kMaxModuleWidth)
        return true;
    CModuleMarkingRow& row = GetCurrentRow();
    // In preset mode the module is left alone; the width waits in the row until Add, Insert or
    // ApplyPresets consumes it.
    if (m_usePreset) {
        row.SetPresetWidth(w);
        return false;
    }
    row.Module(row.GetCurrentIndex()).m_width = w;
    return true;
}

int64_t CModuleMarkingJob::StripLength64() const
{
    return m_freeLength ? GetCurrentRow().TotalLength64() : int64_t(m_materialLength);
}

int64_t CModuleMarkingJob::UsedLength64() const
{
    const CModuleMarkingRow& row = GetCurrentRow();
    // Taking off the right margin leaves the left margin, modules and gaps: one default module
    // without margins uses 17500.
    return row.TotalLength64() - row.GetRightMargin();
}

int32_t CModuleMarkingJob::GetRightMargin() const
{
    const CModuleMarkingRow& row = GetCurrentRow();
    if (m_freeLength)
        return row.GetRightMargin();
    // TotalLength64 already holds the right margin, so it is added back; with 210000 of material
    // and one 17500 module without margins the result is 192500.
    return units::clamp32(int64_t(m_materialLength) - row.TotalLength64() + GetFirstRow().GetRightMargin());
}

void CModuleMarkingJob::ToggleFixedLength()
{
    if (m_freeLength) {
        const int64_t total = GetCurrentRow().TotalLength64();
        // Leaving free length, the material grows to the row's total when the row is longer; a
        // negative total counts as longer under UnsignedLessEqual.
        if (!UnsignedLessEqual(total, m_materialLength))
            m_materialLength = units::clamp32(total);
    }
    m_freeLength = !m_freeLength;
}

bool CModuleMarkingJob::FitsMaterial() const
{
    if (m_freeLength)
        return true;
    const CModuleMarkingRow& row = GetFirstRow();
    const int c = row.GetCurrentIndex();
    const bool valid = c >= 0 && c < row.GetModuleCount() && c < kModuleSlots;
    int32_t w;
    if (c >= kModuleSlots)
        w = -1;
    else if (m_usePreset && row.HasPresetWidth())
        w = row.GetPresetWidth();
    else
        w = row.Module(c).m_width;
    // The multiplier comes from the preset when one is pending in preset mode, or when the current
    // index is not a used module.
    const int32_t m = ((m_usePreset && row.HasPresetMultiplier()) || !valid)
        ? row.GetPresetMultiplier()
        : row.Module(c).m_multiplier;
    // Asks whether GetModulesToAdd more modules of the current size would fit: 3 to add of width
    // 17500 and multiplier 1 give 52500, added to the used length.
    const int64_t added = int64_t(row.GetModulesToAdd()) * units::clamp32(int64_t(m) * w);
    const int64_t needed = row.TotalLength64() + added - row.GetRightMargin();
    return UnsignedLessEqual(needed, m_materialLength);
}

bool CModuleMarkingJob::HasRoomForModules(int32_t multiplier) const
{
    // Free length or preset mode always answers true.
    if (m_freeLength || m_usePreset)
        return true;
    const CModuleMarkingRow& row = GetFirstRow();
    const int c = row.GetCurrentIndex();
    // What the material leaves after the left margin, the other modules and the current module
    // taken multiplier times; it must stay above zero, and the right margin does not count.
    const int64_t r = int64_t(m_materialLength) - row.GetLeftMargin() - row.ModulesLengthExcept(c)
        - int64_t(multiplier) * row.Module(c).m_width;
    return r > 0;
}

int CModuleMarkingJob::GetRowOfMarker(int n) const
{
    if (n < 0)
        return 0;
    int64_t sum = 0;
    for (int i = 0; i < GetRowCount(); ++i) {
        const int count = m_rows[size_t(i)].GetModuleCount();
        // With one stored row of 3 modules, n = 2 gives row 0 and n = 5 gives 1 + (5 - 3) = 3.
        if (n < sum + count)
            return i;
        sum += count;
    }
    // Past the stored rows every further row holds one default module.
    return units::clamp32(int64_t(GetRowCount()) + (int64_t(n) - sum));
}

int CModuleMarkingJob::LocateMarker(int n) const
{
    // Markers come in blocks of GetRowsTaken per strip: with 4 per strip, n = 7 gives (6 / 4) * 4
    // + 1 = 5. A row with every module skipped counts as 1, and n below 1 counts as 1.
    const int64_t perStrip = std::max(1, GetFirstRow().GetRowsTaken());
    const int64_t marker = std::max(1, n);
    return units::clamp32((marker - 1) / perStrip * perStrip + 1);
}

// ---------------------------------------------------------------------------
// Stream

namespace {
// Row header of 32 bytes plus one 17-byte module, the smallest row the stream can hold.
constexpr size_t kSmallestRowBytes = 32 + 17; // a row of one module
} // namespace

bool CModuleMarkingJob::Read(RecordReader& in)
{
    // 21 header bytes: flags (4), free-length byte (1), then material, preset width, preset
    // multiplier and row count (4 each).
    if (!in.require(kHeaderBytes))
        return false;
    const uint32_t flags = in.u32();
    const bool freeLength = in.u8() != 0;
    const int32_t materialLength = in.i32();
    const int32_t presetWidth = in.i32();
    const int32_t presetMultiplier = in.i32();
    const uint32_t rowCount = in.u32();
    // Checks that the stream holds rowCount smallest rows before looping, so an oversized count is
    // refused up front.
    if (!in.ok() || !in.requireItems(rowCount, kSmallestRowBytes))
        return false;

    // Rows go into a copy, and only positions the job already has are replaced; fields are
    // assigned after every row is read, so a failure part way leaves the job as it was.
    std::vector<CModuleMarkingRow> rows = m_rows;
    for (uint32_t i = 0; i < rowCount; ++i) {
        CModuleMarkingRow row;
        if (!CModuleMarkingRow::Read(in, row))
            return false;
        if (i < rows.size())
            rows[i] = std::move(row);
    }

    // Only bit 0 of the flags is used.
    m_markerBorders = (flags & 1u) != 0;
    m_freeLength = freeLength;
    m_materialLength = materialLength;
    m_presetModuleWidth = presetWidth;
    m_presetMultiplier = presetMultiplier;
    m_rows = std::move(rows);
    return true;
}

void CModuleMarkingJob::Write(RecordWriter& out) const
{
    out.u32(m_markerBorders ? 1u : 0u);
    out.u8(m_freeLength ? 1 : 0);
    out.i32(m_materialLength);
    out.i32(m_presetModuleWidth);
    out.i32(m_presetMultiplier);
    // The stream always holds one row, the first.
    out.u32(1);
    GetFirstRow().Write(out);
}

// ---------------------------------------------------------------------------
// Copies

std::unique_ptr<CModuleMarkingJob> CModuleMarkingJob::Clone() const
{
    // Starts from a default job and overwrites it through CopyFrom.
    auto copy = std::make_unique<CModuleMarkingJob>();
    copy->CopyFrom(*this);
    return copy;
}

void CModuleMarkingJob::CopyFrom(const CModuleMarkingJob& source)
{
    if (&source == this)
        return;
    // The copy keeps only the source's first row, so the current row resets to 0.
    m_currentRow = 0;
    m_freeLength = source.m_freeLength;
    m_materialLength = source.m_materialLength;
    m_markerBorders = source.m_markerBorders;
    m_usePreset = source.m_usePreset;
    m_presetModuleWidth = source.m_presetModuleWidth;
    m_presetMultiplier = source.m_presetMultiplier;
    m_stripWidthMemo = source.m_stripWidthMemo;
    m_rows.clear();
    m_rows.push_back(source.GetFirstRow().CopyWithoutPresets());
}
