/*
 * Keeps a table of text cells as rows of cells, plus one flag byte per column position that marks
 * image columns, and reads and writes it as a record. Setting a cell cuts its text at the first
 * NUL and at kMaxCellText bytes, and grows the table with empty rows and cells up to kMaxRows and
 * kMaxColumns. Inserting or deleting a column shifts the flag array and every row's cells at the
 * same position, so flags stay lined up with cells. Load reads magic, version, flag block and then
 * rows of length-prefixed cells, and reports how many rows came in whole when the data ends early;
 * Save writes the same layout.
 */
#include "content/tables/datatable.h"

#include "platform/record.h"

#include <algorithm>
#include <cstring>

namespace {

// Returned by reference for every out-of-range lookup, so callers get a string that outlives the
// call.
const std::string& emptyText()
{
    static const std::string empty;
    return empty;
}

// The part of a text a cell keeps: up to its first NUL, at most 255 bytes.
std::string_view cellPart(std::string_view text)
{
    // For example "ab\0cd" keeps "ab", and a 300-byte text keeps its first kMaxCellText bytes.
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    if (text.size() > size_t(CDataTableBase::kMaxCellText))
        text = text.substr(0, CDataTableBase::kMaxCellText);
    return text;
}

// Copies a cell text of up to 255 bytes in a few fixed-size moves. With
// the length known to be that small the compiler inlines a plain memcpy as
// a string instruction whose start-up alone costs more than the rest of
// setting a cell.
void copyText(char* dst, const char* src, size_t n)
{
    // The moves overlap, and the last 16-byte move ends exactly at n. For n = 40 the loop copies
    // bytes 0..15 and 16..31, stops at i = 32 because 48 is not below 40, and then the tail move
    // copies 24..39. For n = 16 the loop does nothing and the tail move copies everything.
    if (n >= 16) {
        for (size_t i = 0; i + 16 < n; i += 16)
            std::memcpy(dst + i, src + i, 16);
        std::memcpy(dst + n - 16, src + n - 16, 16);
    } else if (n >= 8) {
        // Two 8-byte moves, one from each end, cover any n from 8 to 15; n = 12 copies 0..7 and
        // then 4..11.
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            dst[i] = src[i];
    }
}

} // namespace

// ---------------------------------------------------------------- cell / row

void CDataTableCell::SetText(std::string_view text)
{
    const std::string_view part = cellPart(text);
    // The resize comes first so that data() has exactly part.size() writable bytes for copyText to
    // fill.
    m_text.resize(part.size());
    copyText(m_text.data(), part.data(), part.size());
}

const std::string& CDataTableRow::GetCellText(int n) const
{
    // A negative or missing cell reads as the shared empty text rather than failing.
    if (n < 0 || n >= GetCellCount())
        return emptyText();
    return m_cells[size_t(n)].GetText();
}

void CDataTableRow::SetCellText(int n, std::string_view text)
{
    SetCellText(n, text, 0);
}

void CDataTableRow::SetCellText(int n, std::string_view text, int reserve)
{
    if (n < 0 || n >= CDataTableBase::kMaxColumns)
        return;
    // The reserve hint applies only on a row's first growth, so a fresh row allocates once for the
    // table's expected width.
    if (m_cells.capacity() == 0 && reserve > n)
        m_cells.reserve(size_t(reserve));
    // Setting cell 5 of a 2-cell row also adds empty cells 2 to 4.
    if (n >= GetCellCount())
        m_cells.resize(size_t(n) + 1);
    m_cells[size_t(n)].SetText(text);
}

void CDataTableRow::InsertCell(int n)
{
    // Only an existing position takes the new cell; a row too short to have cell n is left
    // unchanged. RemoveCell follows the same rule.
    if (n < 0 || n >= GetCellCount())
        return;
    m_cells.insert(m_cells.begin() + n, CDataTableCell());
}

void CDataTableRow::RemoveCell(int n)
{
    if (n < 0 || n >= GetCellCount())
        return;
    m_cells.erase(m_cells.begin() + n);
}

bool CDataTableRow::IsEmpty() const
{
    // A row without any cells also counts as empty.
    return std::all_of(m_cells.begin(), m_cells.end(),
                       [](const CDataTableCell& c) { return c.GetText().empty(); });
}

// ---------------------------------------------------------------- table

int CDataTableBase::GetUsedRowCount() const
{
    // Scans from the end, so only trailing empty rows are left out; rows [x, empty, y, empty] give
    // 3.
    for (size_t i = m_rows.size(); i > 0; --i)
        if (!m_rows[i - 1].IsEmpty())
            return int(i);
    return 0;
}

int CDataTableBase::GetCellCount(int row) const
{
    const CDataTableRow* r = GetRow(row);
    return r ? r->GetCellCount() : 0;
}

const CDataTableRow* CDataTableBase::GetRow(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    return &m_rows[size_t(row)];
}

int CDataTableBase::GetImageColumnCount() const
{
    // Only the first kColumnCount flag positions are counted, and any nonzero flag marks an image
    // column.
    return int(std::count_if(m_flags.begin(), m_flags.begin() + kColumnCount,
                             [](uint8_t f) { return f != 0; }));
}

uint8_t CDataTableBase::GetColumnFlag(int position) const
{
    if (position < 0 || position >= kFlagCount)
        return 0;
    return m_flags[size_t(position)];
}

void CDataTableBase::SetColumnFlag(int position, uint8_t flag)
{
    if (position < 0 || position >= kFlagCount)
        return;
    m_flags[size_t(position)] = flag;
}

const std::string& CDataTableBase::GetCellText(int row, int column) const
{
    const CDataTableRow* r = GetRow(row);
    return r ? r->GetCellText(column) : emptyText();
}

void CDataTableBase::SetCellText(int row, int column, std::string_view text)
{
    // Positions outside the limits are ignored. Writing below the last row adds empty rows in
    // between, and m_cellsPerRow goes on as the row's reserve hint.
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        return;
    if (row >= GetRowCount())
        m_rows.resize(size_t(row) + 1);
    m_rows[size_t(row)].SetCellText(column, text, m_cellsPerRow);
}

void CDataTableBase::Reserve(int rows, int cellsPerRow)
{
    // Clamping means a negative count reserves nothing and the cell hint never passes kMaxColumns.
    m_rows.reserve(size_t(std::clamp(rows, 0, kMaxRows)));
    m_cellsPerRow = std::clamp(cellsPerRow, 0, kMaxColumns);
}

void CDataTableBase::InsertRow(int n)
{
    if (n < 0 || n >= GetRowCount())
        return;
    m_rows.insert(m_rows.begin() + n, CDataTableRow());
}

void CDataTableBase::InsertRows(int n, int count)
{
    // The count is first cut to the room left under kMaxRows; with 3 rows free, a count of 10
    // becomes 3, and on a full table it becomes 0, so nothing is inserted.
    count = std::min(count, kMaxRows - GetRowCount());
    if (n < 0 || n >= GetRowCount() || count < 1)
        return;
    m_rows.insert(m_rows.begin() + n, size_t(count), CDataTableRow());
}

int CDataTableBase::AppendRow()
{
    // Returns -1 when the table is full, otherwise the index of the new empty row.
    if (GetRowCount() >= kMaxRows)
        return -1;
    m_rows.emplace_back();
    return GetRowCount() - 1;
}

void CDataTableBase::DeleteRow(int n)
{
    if (n < 0 || n >= GetRowCount())
        return;
    m_rows.erase(m_rows.begin() + n);
}

void CDataTableBase::DeleteRows(std::vector<int> rows)
{
    // Out-of-range indices are dropped, and the sort lets one pass work. Tracing {3, 1} over 5
    // rows: write starts at 1, row 2 moves to 1, row 4 moves to 2, and the rows from 3 on are
    // erased.
    std::erase_if(rows, [this](int n) { return n < 0 || n >= GetRowCount(); });
    if (rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    // Each kept row moves down once, past the deleted rows above it.
    size_t write = size_t(rows.front());
    size_t next = 0;
    for (size_t read = write; read < m_rows.size(); ++read) {
        if (next < rows.size() && size_t(rows[next]) == read) {
            // Skips repeats of the same index, so a duplicate deletes its row only once.
            while (next < rows.size() && size_t(rows[next]) == read)
                ++next;
            continue;
        }
        if (write != read)
            m_rows[write] = std::move(m_rows[read]);
        ++write;
    }
    m_rows.erase(m_rows.begin() + std::ptrdiff_t(write), m_rows.end());
}

void CDataTableBase::InsertColumn(int n)
{
    if (n < 0 || n >= kColumnCount)
        return;
    // Flags from n onward shift one place to the right, and the last flag drops off the end.
    std::copy_backward(m_flags.begin() + n, m_flags.end() - 1, m_flags.end());
    // The new, empty column is no image column. Letting it keep the flag of
    // the column it was inserted before would add an image column and move
    // every image object bound to a later image column onto the wrong one.
    m_flags[size_t(n)] = 0;
    for (CDataTableRow& row : m_rows)
        row.InsertCell(n);
}

void CDataTableBase::DeleteColumn(int n)
{
    if (n < 0 || n >= kColumnCount)
        return;
    // Flags after n shift one place to the left, over the deleted column's flag.
    std::copy(m_flags.begin() + n + 1, m_flags.end(), m_flags.begin() + n);
    for (CDataTableRow& row : m_rows)
        row.RemoveCell(n);
}

void CDataTableBase::KeepFirstRows(int count)
{
    // A negative count, or one at or above the row count, leaves the table alone.
    if (count >= 0 && size_t(count) < m_rows.size())
        m_rows.erase(m_rows.begin() + count, m_rows.end());
}

bool CDataTableBase::Load(RecordReader& reader, int* wholeRows)
{
    // Zero is set first so that any early failure reports no whole rows.
    if (wholeRows)
        *wholeRows = 0;
    if (!reader.ok())
        return false;
    // ok() is checked after the compare because a failed read's value means nothing.
    if (reader.u32() != kMagic || !reader.ok()) {
        reader.setDamaged();
        return false;
    }
    if (reader.i32() > kVersion || !reader.ok()) {
        reader.setDamaged();
        return false;
    }
    // No check here; the ok() after the next read also catches a short read at this point.
    reader.i32(); // reserved
    if (reader.i32() != kFlagCount || !reader.ok()) {
        reader.setDamaged();
        return false;
    }
    // The flags are cleared up front, so if the flag block can't be read they stay all zero.
    m_flags.fill(0);
    std::array<uint8_t, kFlagCount> flags;
    if (!reader.bytes(flags.data(), flags.size()))
        return false;
    m_flags = flags;

    const int32_t rowCount = reader.i32();
    if (!reader.ok())
        return false;
    if (rowCount < 0 || rowCount > kMaxRows) {
        reader.setDamaged();
        return false;
    }
    // No room is made for the counts up front: every row and cell read
    // takes at least four bytes of the data, so the loops end with it.
    char text[kMaxCellText];
    // Rows 0..r-1 were read whole when row r is cut short.
    auto cut = [wholeRows](int32_t r) {
        if (wholeRows)
            *wholeRows = r;
        return false;
    };
    for (int32_t r = 0; r < rowCount; ++r) {
        const int32_t cellCount = reader.i32();
        if (!reader.ok())
            return cut(r);
        if (cellCount < 0) {
            reader.setDamaged();
            return cut(r);
        }
        if (r >= GetRowCount())
            m_rows.resize(size_t(r) + 1);
        CDataTableRow& row = m_rows[size_t(r)];
        for (int32_t c = 0; c < cellCount; ++c) {
            const int32_t length = reader.i32();
            if (!reader.ok())
                return cut(r);
            if (length < 0) {
                reader.setDamaged();
                return cut(r);
            }
            // A longer cell keeps its first sizeof text bytes and the rest is skipped. A length of
            // 300, for example, reads kMaxCellText bytes and skips the remainder.
            const size_t kept = std::min<size_t>(size_t(length), sizeof text);
            if (!reader.bytes(text, kept))
                return cut(r);
            reader.skip(size_t(length) - kept);
            if (!reader.ok())
                return cut(r);
            // Cells past kMaxColumns are still read, so the reader stays in step, but they are
            // dropped.
            if (c < kMaxColumns)
                row.SetCellText(c, std::string_view(text, kept));
        }
    }
    if (wholeRows)
        *wholeRows = rowCount;
    // Reports the reader's state even when every row was read.
    return reader.ok();
}

void CDataTableBase::Save(RecordWriter& writer) const
{
    writer.u32(kMagic);
    writer.i32(kVersion);
    writer.i32(0);
    writer.i32(kFlagCount);
    writer.bytes(m_flags.data(), m_flags.size());
    writer.i32(int32_t(m_rows.size()));
    for (const CDataTableRow& row : m_rows) {
        // Every row is written, trailing empty ones included, each as a cell count followed by
        // length-prefixed texts.
        writer.i32(int32_t(row.m_cells.size()));
        for (const CDataTableCell& cell : row.m_cells) {
            const std::string& t = cell.GetText();
            writer.i32(int32_t(t.size()));
            writer.bytes(t);
        }
    }
}
