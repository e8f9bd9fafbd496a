// Fuzz target: the text-file import. The first byte picks the delimiter,
// the second the character set (bit 0: OEM) and the table's code page
// (bits 1-2: 1252, 932, 950, 1251), the next 26 the fixed widths (255: no
// width); the rest is the file, in whatever encoding it turns out to be.
#include "document/project/textimport.h"

#include "content/tables/datatable.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// The 28-byte header comes first: the delimiter byte, the character-set and code-page byte, then
// the width bytes. Any shorter input holds no file and is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 28)
        return 0;
    static constexpr int kCodePages[] = {1252, 932, 950, 1251};
    const char delimiter = char(data[0]);
    const int charSet = (data[1] & 1) ? textimport::kCharSetOem : textimport::kCharSetAnsi;
    // Bits 1-2 index the four code pages. For example, data[1] = 0x05 selects OEM (bit 0), and
    // (0x05 >> 1) & 3 = 2 selects 950.
    const int codePage = kCodePages[(data[1] >> 1) & 3];
    textimport::Widths widths;
    for (int c = 0; c < textimport::kColumns; ++c)
        widths[size_t(c)] = data[2 + c] == 255 ? textimport::kNoWidth : data[2 + c];
    const std::string_view file(reinterpret_cast<const char*>(data) + 28, size - 28);

    CDataTableBase table;
    int64_t lastRow = -1;
    int64_t cells = 0;
    // Each delivered cell must come in non-decreasing row order, with a non-negative column and
    // non-empty text no longer than kMaxCellText. Rows beyond kMaxRows are counted but not stored
    // in the table.
    auto sink = [&](int64_t row, int column, std::string& cell) {
        if (row < lastRow || column < 0 || cell.empty() || cell.size() > size_t(CDataTableBase::kMaxCellText))
            std::abort();
        lastRow = row;
        ++cells;
        if (row < CDataTableBase::kMaxRows)
            table.SetCellText(int(row), column, cell);
    };
    // A report may not claim more changed cells than were delivered. Changed cells require at
    // least one lost letter. The message must be empty exactly when nothing changed and no stray
    // bytes were seen.
    auto check = [&](const textimport::Report& report) {
        if (report.changedCells > cells || report.lostLetters.size() > textimport::kMaxLostLetters ||
            (report.changedCells > 0 && report.lostLetters.empty()) || report.strayBytes < 0)
            std::abort();
        const int holding = textimport::CharSetHolding(report.lostLetters);
        const std::string message = textimport::ReportMessage(report, "English", holding < 0 ? "" : "Other");
        if (message.empty() != (report.changedCells == 0 && report.strayBytes == 0))
            std::abort();
    };
    check(textimport::ImportDelimited(file, delimiter, charSet, codePage, sink));
    // Row order and the cell count restart, so the fixed-width run is checked on its own.
    lastRow = -1;
    cells = 0;
    check(textimport::ImportFixedWidth(file, widths, charSet, codePage,
                                       [&](int64_t row, int column, std::string& cell) {
                                           // Fixed-width cells must stay below kColumns, and a
                                           // cell longer than one character must not end in a
                                           // space; a single " " cell is accepted.
                                           if (column >= textimport::kColumns ||
                                               (cell.size() > 1 && cell.back() == ' '))
                                               std::abort();
                                           sink(row, column, cell);
                                       }));
    return 0;
}
