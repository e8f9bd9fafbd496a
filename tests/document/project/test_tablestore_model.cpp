// Random sequences of table edits against a plain model of "a filtered view
// over a full table": the filtered rows remember the full row they came
// from, and every edit keeps full table, filtered table and row map in
// agreement with the model after each step.
#include "document/project/projectdoc.h"

#include "support/project_fixture.h"

#include <algorithm>
#include <deque>
#include <random>

using projtest::ProjectTest;

namespace {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// The filter of these tests: rows whose column A contains "x" are left
// out, column B is not shown.
constexpr int kHiddenColumn = 1;

// Grows the table to at least row+1 rows and the row to at least column+1 cells, padding with
// empty rows and empty strings. For example, setCell on an empty table with row 2, column 1 and
// "a" leaves two empty rows and then the row {"", "a"}.
void setCell(Table& t, int row, int column, const std::string& text)
{
    if (int(t.size()) <= row)
        t.resize(size_t(row) + 1);
    Row& r = t[size_t(row)];
    if (int(r.size()) <= column)
        r.resize(size_t(column) + 1);
    r[size_t(column)] = text;
}

// Any position outside the table reads as the empty string, so sort treats missing cells as "",
// which orders first when ascending and last when descending.
std::string cell(const Table& t, int row, int column)
{
    if (row < 0 || row >= int(t.size()) || column < 0 || column >= int(t[size_t(row)].size()))
        return {};
    return t[size_t(row)][size_t(column)];
}

// Mirrors the document's full table, filtered table, row map, filter switch and in-step flag. Each
// method applies one edit the way the document is expected to.
struct Model {
    Table full;
    Table filtered;
    // origin may be longer than filtered, and entries past the filtered rows keep their values
    // through edits.
    std::vector<int> origin; // full row of each filtered row, -1 none (may run past the rows)
    bool enabled = false;
    bool inStep = false;

    struct Snapshot {
        Table full, filtered;
        std::vector<int> origin;
        bool enabled, inStep;
    };
    std::deque<Snapshot> undo;

    // Any index outside origin counts as unmapped, which is what tie, insertPosition and
    // sameRowMap rely on.
    int originAt(int n) const { return n >= 0 && n < int(origin.size()) ? origin[size_t(n)] : -1; }
    // Maps a filtered column back to the full column by skipping the hidden column: 0 stays 0, 1
    // becomes 2, 2 becomes 3.
    static int shownColumn(int c) { return c < kHiddenColumn ? c : c + 1; }

    // Rebuilds the filtered table and the row map from the full table and drops any previous map,
    // including the identity entries seeded by the test.
    void apply()
    {
        filtered.clear();
        origin.clear();
        for (size_t i = 0; i < full.size(); ++i) {
            // Only column 0 is checked for "x", and a full row with no cells always passes the
            // filter.
            if (full[i].size() > 0 && full[i][0].find('x') != std::string::npos)
                continue;
            // A full row with no cells gets an origin entry but no filtered row, unless a later
            // row forces padding. This is one way origin ends up longer than filtered.
            origin.push_back(int(i));
            int c = 0;
            for (size_t k = 0; k < full[i].size(); ++k)
                if (int(k) != kHiddenColumn)
                    setCell(filtered, int(origin.size()) - 1, c++, full[i][k]);
        }
        inStep = true;
    }
    void toggle()
    {
        // Switching the filter off keeps filtered, origin and inStep as they were. Only switching
        // it on rebuilds them.
        enabled = !enabled;
        if (enabled)
            apply();
    }
    // A filtered row without a full row gets one at the end of the full
    // table, holding what the row shows.
    int tie(int row)
    {
        // A mapped row whose origin points past the full table is treated like an unmapped one and
        // gets a new full row.
        if (originAt(row) >= 0 && originAt(row) < int(full.size()))
            return originAt(row);
        full.push_back(Row{});
        // The caller must make sure filtered[row] exists. write does this by setting the filtered
        // cell before tying.
        const Row& shown = filtered[size_t(row)];
        for (size_t c = 0; c < shown.size(); ++c)
            if (!shown[c].empty())
                setCell(full, int(full.size()) - 1, shownColumn(int(c)), shown[c]);
        if (int(origin.size()) <= row)
            origin.resize(size_t(row) + 1, -1);
        origin[size_t(row)] = int(full.size()) - 1;
        return origin[size_t(row)];
    }
    void write(int row, int column, const std::string& text)
    {
        // With the filter off, writes go straight to the full table, and the filtered table and
        // map are left alone.
        if (!enabled)
            return setCell(full, row, column, text);
        const int before = int(filtered.size());
        setCell(filtered, row, column, text);
        if (!inStep)
            return;
        // Padding rows created between the old end and row are tied in order first, so their new
        // full rows come before the one for row. For example, with 2 filtered rows, writing row 4
        // appends full rows for rows 2, 3 and then 4.
        for (int r = before; r < row; ++r)
            tie(r);
        setCell(full, tie(row), shownColumn(column), text);
    }
    // Where a row inserted before filtered row n goes in the full table.
    int insertPosition(int n) const
    {
        if (n <= 0)
            return 0;
        // Counts the leading run of mapped filtered rows, stopping at the first unmapped one even
        // if later rows are mapped.
        int i = 0;
        while (i < n && originAt(i) != -1)
            ++i;
        // The result is one past the full row of the last mapped row before the stop, plus one row
        // for each unmapped row from there to n. For example, with origin {0, 3, -1} and n 4, i
        // stops at 2 and the result is 3+1+2 = 6. If row 0 is unmapped, the result is n.
        return (i == 0 ? 0 : originAt(i - 1) + 1) + (n - i);
    }
    void insert(int n)
    {
        if (!enabled) {
            // Inserting at or past the end of the full table does nothing.
            if (n < int(full.size()))
                full.insert(full.begin() + n, Row{});
            return;
        }
        const int p = insertPosition(n);
        // The full row is inserted only when p lies inside the full table. Each map entry at or
        // after p then shifts up by one so it still points at its own row.
        const bool fullInserted = p < int(full.size());
        if (fullInserted) {
            full.insert(full.begin() + p, Row{});
            for (int& e : origin)
                if (e >= p)
                    ++e;
        }
        // The filtered table and map change only when n lies inside the filtered rows. origin is
        // padded with -1 up to n so the new entry lands at index n.
        if (n < int(filtered.size())) {
            filtered.insert(filtered.begin() + n, Row{});
            if (int(origin.size()) < n)
                origin.resize(size_t(n), -1);
            origin.insert(origin.begin() + n, fullInserted ? p : -1);
        }
    }
    void remove(int n)
    {
        if (!enabled) {
            if (n < int(full.size()))
                full.erase(full.begin() + n);
            return;
        }
        if (n >= int(filtered.size()))
            return;
        // The full row is read before the map entry is erased, and it is erased only if it lies
        // inside the full table. Later map entries then shift down by one.
        const int o = originAt(n);
        filtered.erase(filtered.begin() + n);
        if (n < int(origin.size()))
            origin.erase(origin.begin() + n);
        if (o >= 0 && o < int(full.size())) {
            full.erase(full.begin() + o);
            for (int& e : origin)
                if (e > o)
                    --e;
        }
    }
    void sort(int column, bool descending)
    {
        // Sorts whichever table is visible. With the filter on, column counts filtered columns and
        // the full table keeps its order.
        Table& t = enabled ? filtered : full;
        std::vector<int> order(t.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // The stable sort keeps rows with equal keys, including missing cells read as "", in their
        // previous order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const std::string ka = cell(t, a, column), kb = cell(t, b, column);
            return descending ? ka > kb : ka < kb;
        });
        Table sorted;
        std::vector<int> moved;
        for (int i : order) {
            sorted.push_back(t[size_t(i)]);
            moved.push_back(originAt(i));
        }
        t = sorted;
        // Only the first moved.size() map entries take the sorted origins, and entries past the
        // filtered rows stay. With the filter off, the map is left unchanged.
        if (enabled) {
            if (origin.size() < moved.size())
                origin.resize(moved.size(), -1);
            std::copy(moved.begin(), moved.end(), origin.begin());
        }
    }
    void save()
    {
        // The newest snapshot goes to the front. Past 16 snapshots the oldest is dropped, so at
        // most 16 undos are possible.
        undo.push_front({full, filtered, origin, enabled, inStep});
        if (undo.size() > 16)
            undo.pop_back();
    }
    void restore()
    {
        // Undo with no snapshot left changes nothing.
        if (undo.empty())
            return;
        // The whole state comes back, the filter switched as it was.
        full = undo.front().full;
        filtered = undo.front().filtered;
        origin = undo.front().origin;
        enabled = undo.front().enabled;
        inStep = undo.front().inStep;
        undo.pop_front();
    }
};

::testing::AssertionResult sameTable(const CDataTableBase& actual, const Table& expected)
{
    // Row count, then each row's cell count, then each text. Only the first difference is
    // reported.
    if (actual.GetRowCount() != int(expected.size()))
        return ::testing::AssertionFailure()
               << "rows " << actual.GetRowCount() << " instead of " << expected.size();
    for (size_t r = 0; r < expected.size(); ++r) {
        if (actual.GetCellCount(int(r)) != int(expected[r].size()))
            return ::testing::AssertionFailure() << "cells of row " << r;
        for (size_t c = 0; c < expected[r].size(); ++c)
            if (actual.GetCellText(int(r), int(c)) != expected[r][c])
                return ::testing::AssertionFailure() << "cell " << r << "," << c;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameRowMap(const CDataTableRowMap& actual, const Model& model)
{
    // Compares up to the longer of the two maps, so any entry past the model's vector must read as
    // -1 in the document's map.
    const int n = std::max(actual.GetSize(), int(model.origin.size()));
    for (int k = 0; k < n; ++k)
        if (actual.GetAt(k) != model.originAt(k))
            return ::testing::AssertionFailure()
                   << "entry " << k << " is " << actual.GetAt(k) << " instead of " << model.originAt(k);
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(ProjectTest, TableEditsAgreeWithAPlainModelOfTheFilteredView)
{
    const std::vector<std::string> texts{"", "a", "b", "x", "ax", "ba", "c"};
    // A fixed seed makes every sequence repeat exactly, so the trace of a failure can be replayed.
    std::mt19937 rng(20261209);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    for (int sequence = 0; sequence < 200; ++sequence) {
        CVorteplanSoftLabelDoc doc;
        Model model;
        // A row map starts as the identity.
        for (int k = 0; k < CDataTableRowMap::kStep; ++k)
            model.origin.push_back(k);
        // The same random cells go into the document and into model.full. The filter set next is
        // not switched on, so model.enabled stays false.
        const int rows = pick(0, 12);
        for (int r = 0; r < rows; ++r)
            for (int c = 0, cells = pick(1, 4); c < cells; ++c) {
                const std::string& t = texts[size_t(pick(0, int(texts.size()) - 1))];
                doc.GetTable(0)->SetCellText(r, c, t);
                setCell(model.full, r, c, t);
            }
        auto filter = std::make_unique<CDataTableFilter>();
        // Rows with "x" in column 0 are excluded and column kHiddenColumn is unused, matching
        // apply and shownColumn in the model.
        filter->SetExcludeText("x", 0);
        filter->GetItem(0)->m_exclude[0] = 1;
        filter->GetItem(kHiddenColumn)->m_used = 0;
        doc.SetFilter(0, std::move(filter), nullptr);

        std::vector<std::string> log;
        for (int step = 0; step < 40; ++step) {
            // The visible row count is read before each edit, and every index is picked relative
            // to it. Writes up to visibleRows+1 also reach past the end.
            const int visibleRows = doc.GetTableRowCount();
            std::string what;
            // Of the 13 values, 0 to 2 write, 3 and 9 insert, 10 fills, 4 and 11 delete, 5 sorts,
            // 6 toggles, 7 and 8 snapshot, and 12 undoes.
            switch (pick(0, 12)) {
            case 0:
            case 1:
            case 2: {
                const int r = pick(0, visibleRows + 1), c = pick(0, 4);
                const std::string& t = texts[size_t(pick(0, int(texts.size()) - 1))];
                what = "write " + std::to_string(r) + "," + std::to_string(c) + "=" + t;
                doc.SetTableCellText(t, r, c);
                model.write(r, c, t);
                break;
            }
            case 3: {
                const int n = pick(0, visibleRows);
                what = "insert " + std::to_string(n);
                doc.InsertTableRow(n);
                model.insert(n);
                break;
            }
            case 9: {
                const int n = pick(0, visibleRows), count = pick(1, 3);
                what = "insert " + std::to_string(count) + " at " + std::to_string(n);
                doc.InsertTableRows(n, count);
                // A multi-row insert is modelled as count single inserts at the same n.
                for (int i = 0; i < count; ++i)
                    model.insert(n);
                break;
            }
            case 10: {
                // A sequence or repeat with Insert: each text in `copies`
                // rows of their own before the rows from n on.
                const int n = pick(0, visibleRows), c = pick(0, 4), copies = pick(1, 2);
                std::vector<std::string> fill(size_t(pick(1, 3)));
                for (std::string& t : fill)
                    t = texts[size_t(pick(0, int(texts.size()) - 1))];
                what = "fill " + std::to_string(fill.size()) + "x" + std::to_string(copies) + " at " +
                       std::to_string(n) + "," + std::to_string(c);
                doc.FillTableColumn(fill, n, c, copies, true);
                // For each text, copies rows are inserted at the write position and then written,
                // so the next text goes after them. For example, with fill {a, b}, copies 2 and n
                // 3, rows 3 and 4 get a and rows 5 and 6 get b.
                int write = n;
                for (const std::string& t : fill) {
                    for (int k = 0; k < copies; ++k)
                        model.insert(write);
                    for (int k = 0; k < copies; ++k)
                        model.write(write++, c, t);
                }
                break;
            }
            case 4: {
                const int n = pick(0, visibleRows);
                what = "delete " + std::to_string(n);
                doc.DeleteTableRows(n);
                model.remove(n);
                break;
            }
            case 11: {
                // Several rows at once, in any order, with repeats and rows
                // past the end: as each, from the highest down.
                std::vector<int> rows(size_t(pick(1, 5)));
                for (int& r : rows)
                    r = pick(-1, visibleRows + 1);
                what = "delete";
                for (int r : rows)
                    what += " " + std::to_string(r);
                doc.DeleteTableRows(rows);
                // Duplicates are removed and rows outside 0..visibleRows-1 are skipped. Going from
                // the highest row down keeps the lower indices valid.
                std::sort(rows.begin(), rows.end());
                rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
                for (auto r = rows.rbegin(); r != rows.rend(); ++r)
                    if (*r >= 0 && *r < visibleRows)
                        model.remove(*r);
                break;
            }
            case 5: {
                const int c = pick(0, 3);
                const bool descending = pick(0, 1) == 1;
                what = "sort " + std::to_string(c) + (descending ? " down" : " up");
                // The document's sort must report success for every picked column, including
                // columns some rows lack.
                ASSERT_TRUE(doc.SortTable(c, descending));
                model.sort(c, descending);
                break;
            }
            case 6:
                what = "toggle filter";
                doc.EnableTableFilter();
                model.toggle();
                break;
            case 7:
            case 8:
                what = "snapshot";
                doc.SaveTableUndoState();
                model.save();
                break;
            default:
                what = "undo";
                doc.UndoTable();
                model.restore();
                break;
            }
            log.push_back(what);
            // Every step so far goes into the message, so a failure shows the whole sequence that
            // led to it.
            std::string trace = "sequence " + std::to_string(sequence) + ":";
            for (const std::string& l : log)
                trace += " " + l + ";";
            ASSERT_TRUE(sameTable(*doc.GetTable(0), model.full)) << "full table, " << trace;
            ASSERT_TRUE(sameTable(*doc.GetFilteredTable(0), model.filtered)) << "filtered table, " << trace;
            ASSERT_TRUE(sameRowMap(*doc.GetRowMap(0), model)) << trace;
            ASSERT_EQ(doc.IsFilterInStep(0), model.inStep) << trace;
            // The visible row count must follow the filter switch: the filtered rows when it is
            // on, the full rows otherwise.
            ASSERT_EQ(doc.GetTableRowCount(), int(model.enabled ? model.filtered.size() : model.full.size()))
                << trace;
        }
    }
}
