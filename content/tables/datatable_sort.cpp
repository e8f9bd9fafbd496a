#include "content/tables/datatable.h"

#include "platform/numberformat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

// Sorting a table's rows. Most columns hold only numbers, only texts, or
// texts that all sort before or after every number (empty cells, names):
// the pairwise comparison is then an ordering of the whole column and the
// rows are sorted by a radix sort of a 64-bit key, the few texts that agree
// in their first 8 bytes ordered among themselves afterwards. Any other
// column is sorted by the merge sort below, which only needs each pairwise
// comparison to give an answer. Both give the stable order wherever that
// exists.

namespace {

// Sort key of one row: its text in the sort column and, when that text
// begins with a number, the number; with the row it belongs to. The keys
// are sorted themselves, so the merges read them in order rather than
// jump through the table for every comparison.
struct SortKey {
    std::string_view text;
    double value = 0;
    // The text's first 8 bytes as an unsigned big-endian number, 0 bytes
    // past its end: comparing two prefixes compares the texts as far as
    // they reach (a text holds no NUL, so a shorter text's padding sorts
    // before any byte of a longer one).
    uint64_t prefix = 0;
    uint32_t row = 0;
    bool numeric = false;
};

uint64_t textPrefix(std::string_view text)
{
    uint64_t p = 0;
    for (size_t i = 0; i < 8; ++i)
        p = (p << 8) | (i < text.size() ? uint64_t(static_cast<unsigned char>(text[i])) : 0u);
    return p;
}

// True when row a must come before row b (b would be moved past a).
bool sortsBefore(const SortKey& a, const SortKey& b, bool descending)
{
    if (a.numeric && b.numeric)
        return descending ? a.value > b.value : a.value < b.value;
    // string_view compares as unsigned bytes, which is strcmp order for
    // texts without NUL bytes; the prefixes settle most pairs without it.
    // Equal prefixes hold equal first bytes (a text shorter than 8 bytes
    // is then as long as the other: a longer one would have a byte where it
    // has its 0 padding), so the rest decides from the ninth byte on.
    int c = 0;
    if (a.prefix != b.prefix)
        c = a.prefix < b.prefix ? -1 : 1;
    else
        c = a.text.substr(std::min<size_t>(8, a.text.size())).compare(b.text.substr(std::min<size_t>(8, b.text.size())));
    return descending ? c > 0 : c < 0;
}

// Counts the work of a sort and tells `step` how far it is every kStride
// items; false once `step` has answered false. The work is done in
// phases, each moving the progress told on by its share of the total.
class SortTicker {
public:
    static constexpr int64_t kStride = 65536;
    SortTicker(const CDataTableBase::ProgressStep& step, int64_t total) : m_step(step), m_total(total) {}
    // The next `work` items move the progress on by `units`.
    void BeginPhase(int64_t units, int64_t work)
    {
        m_base = m_phaseEnd;
        m_phaseEnd = std::min(m_total, m_base + units);
        m_work = std::max<int64_t>(work, 1);
        m_phaseDone = 0;
    }
    bool Add(int64_t items)
    {
        m_phaseDone += items;
        m_sinceTold += items;
        if (m_step && !m_cancelled && m_sinceTold >= kStride) {
            m_sinceTold = 0;
            const int64_t done = m_base + (m_phaseEnd - m_base) * std::min(m_phaseDone, m_work) / m_work;
            if (done > m_told) {
                m_told = done;
                m_cancelled = !m_step(done, m_total);
            }
        }
        return !m_cancelled;
    }

private:
    const CDataTableBase::ProgressStep& m_step;
    int64_t m_total;
    int64_t m_base = 0;
    int64_t m_phaseEnd = 0;
    int64_t m_work = 1;
    int64_t m_phaseDone = 0;
    int64_t m_sinceTold = 0;
    int64_t m_told = 0;
    bool m_cancelled = false;
};

constexpr size_t kRun = 16;

// The work of a sort of n rows: reading the keys, sorting the runs, then
// each merging pass, n items each.
int64_t sortWork(size_t n)
{
    int64_t passes = 2;
    for (size_t width = kRun; width < n; width *= 2)
        ++passes;
    return int64_t(n) * passes;
}

// Stable merge sort of the rows' keys. Written out rather than
// std::stable_sort because the pairwise comparison is not always a
// strict weak ordering (a number between texts may be ordered differently
// by value and by bytes); the standard algorithms need one, this loop only
// needs the comparison to give an answer. Whenever the comparison is
// consistent the result is the stable order, the same order any sort that
// only exchanges neighbours that are out of order ends in.
// False when `ticker` was cancelled; `keys` are then in no useful order.
bool mergeSortKeys(std::vector<SortKey>& keys, bool descending, SortTicker& ticker)
{
    const size_t n = keys.size();
    if (n < 2)
        return true;
    auto before = [descending](const SortKey& a, const SortKey& b) { return sortsBefore(a, b, descending); };

    // Sorted runs of up to 16 by insertion: an element moves left only past
    // elements it sorts strictly before.
    for (size_t start = 0; start < n; start += kRun) {
        if (!ticker.Add(int64_t(std::min(n, start + kRun) - start)))
            return false;
        const size_t end = std::min(n, start + kRun);
        for (size_t i = start + 1; i < end; ++i) {
            const SortKey v = keys[i];
            size_t j = i;
            while (j > start && before(v, keys[j - 1])) {
                keys[j] = keys[j - 1];
                --j;
            }
            keys[j] = v;
        }
    }

    // Bottom-up merging; on a tie the left element goes first.
    std::vector<SortKey> tmp(n);
    std::vector<SortKey>* src = &keys;
    std::vector<SortKey>* dst = &tmp;
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(n, lo + width);
            const size_t hi = std::min(n, lo + 2 * width);
            size_t a = lo, b = mid, o = lo;
            while (a < mid && b < hi)
                (*dst)[o++] = before((*src)[b], (*src)[a]) ? (*src)[b++] : (*src)[a++];
            while (a < mid)
                (*dst)[o++] = (*src)[a++];
            while (b < hi)
                (*dst)[o++] = (*src)[b++];
            if (!ticker.Add(int64_t(hi - lo)))
                return false;
        }
        std::swap(src, dst);
    }
    if (src != &keys)
        keys.swap(*src);
    return true;
}


// ---------------------------------------------------------------- radix sort

// Texts sorting before every number of the column, the numbers, texts
// sorting after every number: the order of the groups ascending.
enum : uint32_t { kTextsBefore = 0, kNumbers = 1, kTextsAfter = 2 };

// A row's key for the radix sort: its group, then the key as an unsigned
// number (a number's value or a text's first 8 bytes).
struct RadixKey {
    uint64_t key = 0;
    uint32_t row = 0;
    uint32_t group = kTextsBefore;
};

// The value's bits made an unsigned number in the order of the values;
// -0 and 0 get the same.
uint64_t orderedBits(double value)
{
    if (value == 0)
        value = 0;
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    return (bits >> 63) != 0 ? ~bits : bits | (uint64_t(1) << 63);
}

// The work of the radix path after reading the keys: counting the bytes,
// eight byte passes and the group pass, ordering the ties.
int64_t radixWork(size_t n)
{
    return int64_t(n) * 11;
}

enum class KeyScan { Radix, Merge, Cancelled };

// Reads the rows' keys for the radix sort: Merge when the column holds a
// text that sorts by its bytes between two numbers (or a value that is
// no number), where the pairwise comparison is no ordering of the column.
KeyScan radixKeys(const std::vector<CDataTableRow>& rows, int column, char decimalSeparator, SortTicker& ticker,
                  std::vector<RadixKey>& keys)
{
    const size_t n = rows.size();
    keys.resize(n);
    size_t numbers = 0;
    std::string_view lowest, highest; // the numbers' texts, by bytes
    for (size_t i = 0; i < n; ++i) {
        RadixKey& k = keys[i];
        const std::string_view text = rows[i].GetCellText(column);
        k.row = uint32_t(i);
        if (const auto v = numfmt::ParseLeadingNumber(text, decimalSeparator)) {
            if (std::isnan(*v))
                return KeyScan::Merge;
            k.key = orderedBits(*v);
            k.group = kNumbers;
            if (numbers == 0 || text < lowest)
                lowest = text;
            if (numbers == 0 || text > highest)
                highest = text;
            ++numbers;
        } else {
            k.key = textPrefix(text);
        }
        if (!ticker.Add(1))
            return KeyScan::Cancelled;
    }
    if (numbers == 0 || numbers == n)
        return ticker.Add(int64_t(n)) ? KeyScan::Radix : KeyScan::Cancelled;
    for (RadixKey& k : keys) {
        if (k.group == kTextsBefore) {
            const std::string_view text = rows[k.row].GetCellText(column);
            if (text > highest)
                k.group = kTextsAfter;
            else if (!(text < lowest))
                return KeyScan::Merge;
        }
        if (!ticker.Add(1))
            return KeyScan::Cancelled;
    }
    return KeyScan::Radix;
}

// One stable counting pass of `src` into `dst` by the digit `digit` gives.
template <typename Digit>
bool countingPass(const std::vector<RadixKey>& src, std::vector<RadixKey>& dst, const std::array<uint32_t, 256>& count,
                  Digit digit, SortTicker& ticker)
{
    std::array<uint32_t, 256> next{};
    uint32_t sum = 0;
    for (size_t d = 0; d < 256; ++d) {
        next[d] = sum;
        sum += count[d];
    }
    constexpr size_t kBlock = 4096;
    for (size_t lo = 0; lo < src.size(); lo += kBlock) {
        const size_t hi = std::min(src.size(), lo + kBlock);
        for (size_t i = lo; i < hi; ++i)
            dst[next[digit(src[i])]++] = src[i];
        if (!ticker.Add(int64_t(hi - lo)))
            return false;
    }
    return true;
}

// Stable least-significant-digit radix sort by group and key, ascending;
// a pass whose byte is the same in every key is left out. False when
// `ticker` was cancelled.
bool radixSortKeys(std::vector<RadixKey>& keys, SortTicker& ticker)
{
    const size_t n = keys.size();
    std::array<std::array<uint32_t, 256>, 8> count{};
    std::array<uint32_t, 256> groupCount{};
    constexpr size_t kBlock = 4096;
    for (size_t lo = 0; lo < n; lo += kBlock) {
        const size_t hi = std::min(n, lo + kBlock);
        for (size_t i = lo; i < hi; ++i) {
            const uint64_t key = keys[i].key;
            for (size_t b = 0; b < 8; ++b)
                ++count[b][(key >> (8 * b)) & 0xFF];
            ++groupCount[keys[i].group];
        }
        if (!ticker.Add(int64_t(hi - lo)))
            return false;
    }
    std::vector<RadixKey> other(n);
    std::vector<RadixKey>* src = &keys;
    std::vector<RadixKey>* dst = &other;
    auto oneValue = [n](const std::array<uint32_t, 256>& c) {
        return std::any_of(c.begin(), c.end(), [n](uint32_t v) { return v == n; });
    };
    for (size_t b = 0; b <= 8; ++b) {
        const std::array<uint32_t, 256>& c = b < 8 ? count[b] : groupCount;
        if (oneValue(c)) {
            if (!ticker.Add(int64_t(n)))
                return false;
            continue;
        }
        const bool ok = b < 8 ? countingPass(*src, *dst, c, [b](const RadixKey& k) { return (k.key >> (8 * b)) & 0xFF; },
                                             ticker)
                              : countingPass(*src, *dst, c, [](const RadixKey& k) { return k.group; }, ticker);
        if (!ok)
            return false;
        std::swap(src, dst);
    }
    if (src != &keys)
        keys.swap(*src);
    return true;
}

// Orders the texts whose first 8 bytes agree by the rest of their bytes,
// keeping equal texts in their order.
bool orderTextTies(std::vector<RadixKey>& keys, const std::vector<CDataTableRow>& rows, int column, bool descending,
                   SortTicker& ticker)
{
    const size_t n = keys.size();
    std::vector<std::pair<std::string_view, uint32_t>> tie;
    for (size_t lo = 0; lo < n;) {
        size_t hi = lo + 1;
        while (hi < n && keys[hi].key == keys[lo].key && keys[hi].group == keys[lo].group)
            ++hi;
        // A text shorter than 8 bytes agrees with the others of its run in
        // length too: they are all equal.
        if (hi - lo > 1 && keys[lo].group != kNumbers && rows[keys[lo].row].GetCellText(column).size() >= 8) {
            tie.clear();
            for (size_t i = lo; i < hi; ++i)
                tie.emplace_back(std::string_view(rows[keys[i].row].GetCellText(column)).substr(8), keys[i].row);
            std::stable_sort(tie.begin(), tie.end(), [descending](const auto& a, const auto& b) {
                return descending ? a.first > b.first : a.first < b.first;
            });
            for (size_t i = lo; i < hi; ++i)
                keys[i].row = tie[i - lo].second;
        }
        if (!ticker.Add(int64_t(hi - lo)))
            return false;
        lo = hi;
    }
    return true;
}

} // namespace

void CDataTableBase::SortRows(int column, bool descending)
{
    SortRows(column, descending, CurrentNumberLocale().decimalSeparator);
}

std::optional<std::vector<uint32_t>> CDataTableBase::sortedOrder(int column, bool descending, char decimalSeparator,
                                                                 const ProgressStep& step) const
{
    const size_t n = m_rows.size();
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = uint32_t(i);
    if (column < 0 || n < 2)
        return order;
    // Reading the keys and placing the texts, then the sort.
    const int64_t scanWork = 2 * int64_t(n);
    const int64_t sortUnits = std::max(radixWork(n), sortWork(n));
    SortTicker ticker(step, scanWork + sortUnits);
    ticker.BeginPhase(scanWork, scanWork);
    {
        std::vector<RadixKey> keys;
        switch (radixKeys(m_rows, column, decimalSeparator, ticker, keys)) {
        case KeyScan::Cancelled:
            return std::nullopt;
        case KeyScan::Radix:
            ticker.BeginPhase(sortUnits, radixWork(n));
            if (descending)
                for (RadixKey& k : keys) {
                    k.key = ~k.key;
                    k.group = kTextsAfter - k.group;
                }
            if (!radixSortKeys(keys, ticker) || !orderTextTies(keys, m_rows, column, descending, ticker))
                return std::nullopt;
            for (size_t i = 0; i < n; ++i)
                order[i] = keys[i].row;
            return order;
        case KeyScan::Merge:
            break;
        }
    }
    ticker.BeginPhase(sortUnits, sortWork(n));
    std::vector<SortKey> keys(n);
    for (size_t i = 0; i < n; ++i) {
        SortKey& k = keys[i];
        k.text = m_rows[i].GetCellText(column);
        k.prefix = textPrefix(k.text);
        k.row = uint32_t(i);
        if (const auto v = numfmt::ParseLeadingNumber(k.text, decimalSeparator)) {
            k.value = *v;
            k.numeric = true;
        }
        if (!ticker.Add(1))
            return std::nullopt;
    }
    if (!mergeSortKeys(keys, descending, ticker))
        return std::nullopt;
    for (size_t i = 0; i < n; ++i)
        order[i] = keys[i].row;
    return order;
}

void CDataTableBase::SortRows(int column, bool descending, char decimalSeparator)
{
    SortRows(column, descending, decimalSeparator, {}, nullptr);
}

void CDataTableBase::SortRows(int column, bool descending, std::vector<int>& origin)
{
    SortRows(column, descending, CurrentNumberLocale().decimalSeparator, {}, &origin);
}

bool CDataTableBase::SortRows(int column, bool descending, char decimalSeparator, const ProgressStep& step,
                              std::vector<int>* origin)
{
    const std::optional<std::vector<uint32_t>> order = sortedOrder(column, descending, decimalSeparator, step);
    if (!order)
        return false;
    if (origin)
        origin->assign(order->begin(), order->end());
    if (column < 0 || m_rows.size() < 2)
        return true;
    // The rows are gathered in their new order, the next ones fetched
    // ahead: they lie anywhere in the table.
    const std::vector<uint32_t>& from = *order;
    std::vector<CDataTableRow> sorted;
    sorted.reserve(from.size());
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < from.size(); ++i) {
        if (i + kAhead < from.size())
            __builtin_prefetch(&m_rows[from[i + kAhead]], 1);
        sorted.push_back(std::move(m_rows[from[i]]));
    }
    m_rows.swap(sorted);
    return true;
}
