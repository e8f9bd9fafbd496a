/*
 * Stores selected cells as a growable bit matrix: each row has m_stride 64-bit words, and rows lie
 * end to end in m_bits. Set and SetRange grow the storage through ensure, while Clear frees it.
 * m_count holds the exact number of set bits. m_bounds is extended in place while cells are only
 * added, marked dirty on any removal, and rebuilt lazily by Bounds, which ForEach uses to limit
 * the rows it walks.
 */
#include "tables/grid/gridselection.h"

#include <algorithm>
#include <bit>

bool CGridSelection::Contains(int row, int col) const
{
    // Out-of-range cells read as unselected and never grow the storage. Column 70 is bit 6 of word
    // 1.
    if (row < 0 || col < 0 || row >= m_rows || col >= m_stride * 64)
        return false;
    return (rowWords(row)[col / 64] >> (col % 64)) & 1u;
}

void CGridSelection::ensure(int row, int col)
{
    // Widening copies each row into a buffer with the new stride. For example, stride 1 and col
    // 130 give stride 3, so row 2 moves from word 2 to word 6. The stride changes first so that
    // the row growth below uses it.
    if (col >= m_stride * 64) {
        const int stride = col / 64 + 1;
        std::vector<uint64_t> bits(size_t(m_rows) * size_t(stride), 0);
        for (int r = 0; r < m_rows; ++r)
            std::copy_n(rowWords(r), m_stride, bits.data() + size_t(r) * size_t(stride));
        m_bits.swap(bits);
        m_stride = stride;
    }
    if (row >= m_rows) {
        m_rows = row + 1;
        m_bits.resize(size_t(m_rows) * size_t(m_stride), 0);
    }
}

void CGridSelection::Set(int row, int col, bool selected)
{
    if (row < 0 || col < 0)
        return;
    // Clearing a cell outside the storage does nothing and grows nothing. A removal marks the
    // bounds dirty because the cell may have been on the edge.
    if (!selected) {
        if (!Contains(row, col))
            return;
        rowWords(row)[col / 64] &= ~(uint64_t(1) << (col % 64));
        --m_count;
        m_boundsDirty = true;
        return;
    }
    ensure(row, col);
    uint64_t& w = rowWords(row)[col / 64];
    const uint64_t bit = uint64_t(1) << (col % 64);
    // An already-set bit returns early, which keeps m_count exact.
    if (w & bit)
        return;
    w |= bit;
    ++m_count;
    // The first cell defines the bounds; later cells extend them. Dirty bounds are left for Bounds
    // to rebuild.
    if (!m_boundsDirty) {
        if (m_count == 1)
            m_bounds = CCellRange(row, col, row, col);
        else
            m_bounds = CCellRange(std::min(m_bounds.minRow, row), std::min(m_bounds.minCol, col),
                                  std::max(m_bounds.maxRow, row), std::max(m_bounds.maxCol, col));
    }
}

void CGridSelection::SetRange(const CCellRange& range, bool selected)
{
    if (!range.IsValid())
        return;
    if (selected)
        ensure(range.maxRow, range.maxCol);
    const int lastRow = std::min(range.maxRow, m_rows - 1);
    for (int r = range.minRow; r <= lastRow; ++r) {
        uint64_t* words = rowWords(r);
        // lo and hi are the range's first and last bit within word w. For columns 60..70, word 0
        // gets lo 60 and hi 63 (its top four bits), and word 1 gets lo 0 and hi 6 (mask 0x7F). hi
        // == 63 is special-cased because shifting 1 by 64 is undefined.
        for (int w = range.minCol / 64; w <= range.maxCol / 64 && w < m_stride; ++w) {
            const int lo = std::max(range.minCol, w * 64) - w * 64;
            const int hi = std::min(range.maxCol, w * 64 + 63) - w * 64;
            const uint64_t mask = (hi == 63 ? ~uint64_t(0) : ((uint64_t(1) << (hi + 1)) - 1)) & ~((uint64_t(1) << lo) - 1);
            const uint64_t before = words[w];
            words[w] = selected ? (before | mask) : (before & ~mask);
            // The count moves by the popcount difference, so bits that were already set are not
            // counted twice. When deselecting, rows past m_rows and words past m_stride are never
            // visited.
            m_count += std::popcount(words[w]) - std::popcount(before);
        }
    }
    // Bounds can be widened in place only when adding to clean bounds. Every other case rebuilds
    // them later.
    if (selected && !m_boundsDirty && m_count > 0) {
        const CCellRange b = m_bounds.IsValid() ? m_bounds : range;
        m_bounds = CCellRange(std::min(b.minRow, range.minRow), std::min(b.minCol, range.minCol),
                              std::max(b.maxRow, range.maxRow), std::max(b.maxCol, range.maxCol));
    } else {
        m_boundsDirty = true;
    }
}

void CGridSelection::Clear()
{
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_rows = 0;
    // The stride goes back to 1, not 0, keeping Contains and ensure arithmetic valid on empty
    // storage.
    m_stride = 1;
    m_count = 0;
    m_bounds = CCellRange();
    m_boundsDirty = false;
}

void CGridSelection::Truncate(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    // Rows at and past `rows` are dropped, and their bits are subtracted from m_count.
    if (rows < m_rows) {
        for (int r = rows; r < m_rows; ++r)
            for (int w = 0; w < m_stride; ++w)
                m_count -= std::popcount(rowWords(r)[w]);
        m_rows = rows;
        m_bits.resize(size_t(m_rows) * size_t(m_stride));
        m_boundsDirty = true;
    }
    // Whole words at a time: a grid of millions of rows is resized often.
    if (cols < m_stride * 64 && m_count > 0) {
        for (int r = 0; r < m_rows; ++r) {
            uint64_t* words = rowWords(r);
            for (int w = cols / 64; w < m_stride; ++w) {
                // In the first affected word only bits from cols % 64 up are dropped; later words
                // are dropped whole. For example, cols 70 clears bits 6..63 of word 1 and all of
                // word 2 on. The stride itself does not shrink.
                const int lo = w == cols / 64 ? cols % 64 : 0;
                const uint64_t dropped = words[w] & ~((uint64_t(1) << lo) - 1);
                m_count -= std::popcount(dropped);
                words[w] &= ~dropped;
            }
        }
        m_boundsDirty = true;
    }
}

CCellRange CGridSelection::Bounds() const
{
    if (m_count == 0)
        return CCellRange();
    // A rescan of every word. The lowest set bit gives the minimum column and the highest gives
    // the maximum: word 1 = 0b1010000 yields columns 68..70. maxRow is simply the last row seen,
    // since rows ascend.
    if (m_boundsDirty) {
        CCellRange b(m_rows, m_stride * 64, -1, -1);
        for (int r = 0; r < m_rows; ++r) {
            const uint64_t* words = rowWords(r);
            for (int w = 0; w < m_stride; ++w) {
                if (!words[w])
                    continue;
                b.minRow = std::min(b.minRow, r);
                b.maxRow = r;
                b.minCol = std::min(b.minCol, w * 64 + std::countr_zero(words[w]));
                b.maxCol = std::max(b.maxCol, w * 64 + 63 - std::countl_zero(words[w]));
            }
        }
        m_bounds = b;
        m_boundsDirty = false;
    }
    return m_bounds;
}

void CGridSelection::ForEach(const std::function<void(int, int)>& f) const
{
    if (m_count == 0)
        return;
    const CCellRange b = Bounds();
    // Rows outside the bounds are skipped. Within a row, cells come lowest column first, because
    // bits &= bits - 1 clears each lowest set bit after it is visited.
    for (int r = b.minRow; r <= b.maxRow; ++r) {
        const uint64_t* words = rowWords(r);
        for (int w = 0; w < m_stride; ++w) {
            uint64_t bits = words[w];
            while (bits) {
                const int c = std::countr_zero(bits);
                bits &= bits - 1;
                f(r, w * 64 + c);
            }
        }
    }
}
