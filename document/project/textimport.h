#pragma once
// Reading delimited and fixed-width text files into table cells.
//
// The readers walk the bytes to the end or to the first 0x1A (Ctrl-Z). A
// line ends at CR, LF or CR LF; the first line is row 0 and an empty line
// still counts as a row. Bytes 0x20..0xFF are text, other control bytes
// are ignored, and a cell keeps at most 255 bytes. In a double-byte code
// page a lead byte and the byte after it are one character: neither is
// ever taken for a delimiter, a quote or a line end.
//
// Files as other programs write them: UTF-16 (little or big endian, found
// by its byte-order mark or, without one, by the NUL bytes of its Latin
// letters) and UTF-8 with its byte-order mark are read as such whatever the
// character set chosen. Under "ANSI" a file without a mark that is UTF-8
// (also one with a few stray bytes, each read as '?') is read as UTF-8, any
// other file byte for byte as text in the table's code page. Unicode text
// is converted into the table's code page; a letter the page lacks becomes
// '?' and is counted. "OEM" files are in code page 850; each finished cell
// is converted into the table's code page.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace textimport {

constexpr int kColumns = 26;
// A fixed width that never ends its column: it takes the rest of the line.
constexpr uint32_t kNoWidth = 0xFFFFFFFF;
constexpr int kCharSetAnsi = 0;
constexpr int kCharSetOem = 1;
// Different letters a report keeps (the count of cells goes on).
constexpr size_t kMaxLostLetters = 1024;

using Widths = std::array<uint32_t, kColumns>;

// The choices of the "Text import" settings section.
struct Options {
    bool fixedWidth = false;  // "Format": 0 delimited, else fixed width
    char delimiter = ';';     // "Delimiter": the character's signed 8-bit code
    Widths widths{};          // "Fixed length A".."Z": -1 (kNoWidth) or 0..255
    int charSet = kCharSetAnsi; // "Character set": 0 ANSI, 1 OEM

    // The stored choices, each missing or unusable one at its default (a
    // width outside -1..255 counts as -1).
    static Options FromSettings();
};

// How a file's bytes were taken.
enum class Encoding { CodePage, Oem, Utf8, Utf16LE, Utf16BE };

// What an import met that the user is to hear of.
struct Report {
    Encoding encoding = Encoding::CodePage;
    // Bytes of a UTF-8 file (or UTF-16 units) that were none of its text,
    // each read as '?'.
    int64_t strayBytes = 0;
    // Cells holding letters the table's code page lacks, each such letter
    // now '?'; the letters themselves, each once, in the order met.
    int64_t changedCells = 0;
    std::vector<char32_t> lostLetters;
};

// Receives each finished cell: row counted from the first line, column,
// text. The readers cut a cell to 255 bytes on a character boundary of the
// code page the bytes are in.
using CellSink = std::function<void(int64_t row, int column, std::string& text)>;

// Delimited text (RFC 4180 as spreadsheets write it): fields end at
// `delimiter` outside quotes and an empty field keeps its column, except
// with the space as delimiter, where runs of spaces count as one and
// leading ones are skipped. A double quote opens quoting only as the first
// byte of a field; inside, two quotes give one and a line end stays in the
// field as one space (cells hold one line); text after the closing quote
// is kept. Empty fields reach no sink.
void ReadDelimited(std::string_view bytes, char delimiter, int codePage, const CellSink& cell);

// Fixed-width text: column c ends when it holds widths[c] bytes (never for
// kNoWidth; a double-byte character that would cross the width starts the
// next column), trailing spaces are removed (a field of spaces stays one
// space); text beyond the 26th column is dropped.
void ReadFixedWidth(std::string_view bytes, const Widths& widths, int codePage, const CellSink& cell);

// A whole file read as the import does: its encoding found, its text in
// the table's code page, each cell handed to `cell` ready to store (at most
// 255 bytes of `tableCodePage`).
Report ImportDelimited(std::string_view file, char delimiter, int charSet, int tableCodePage, const CellSink& cell);
Report ImportFixedWidth(std::string_view file, const Widths& widths, int charSet, int tableCodePage,
                        const CellSink& cell);

// The font character set (LOGFONT code) whose code page holds every one
// of `letters`, -1 when none does.
int CharSetHolding(const std::vector<char32_t>& letters);

// What the user is told after an import (empty: nothing to tell).
// `tableCharSet` names the table's character set, `holding` the one that
// would hold the lost letters (empty when none does).
std::string ReportMessage(const Report& report, std::string_view tableCharSet, std::string_view holding);

} // namespace textimport
