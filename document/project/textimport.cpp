#include "document/project/textimport.h"

#include "document/project/textdecode.h"
#include "platform/codepage.h"
#include "platform/modeltext.h"
#include "platform/settings.h"

#include <QString>

#include <algorithm>

namespace textimport {

namespace {

constexpr char kQuote = '"';
constexpr char kCr = 0x0D;
constexpr char kLf = 0x0A;
constexpr char kEndOfText = 0x1A;
constexpr size_t kCellLimit = 255;
// Bytes a field collects: one more than a cell keeps, so that a cell is cut
// before a double-byte character that would not fit whole.
constexpr size_t kFieldLimit = kCellLimit + 1;

// A finished cell, and whether it holds a '?' put for a letter the table's
// code page lacks.
using MarkedSink = std::function<void(int64_t row, int column, std::string& text, bool lostLetter)>;

// Line ends: CR, LF and CR LF each end one line. Answers true when `b`
// ends a line; `afterCr` remembers a CR whose LF is still to come.
bool endsLine(char b, bool& afterCr)
{
    if (b == kCr) {
        afterCr = true;
        return true;
    }
    const bool pairedLf = b == kLf && afterCr;
    afterCr = false;
    return b == kLf && !pairedLf;
}

bool isText(char b)
{
    return uint8_t(b) >= 0x20;
}

// Bytes of the character at `i`: two for a lead byte followed by a byte
// that can end a character of the page (0x40 and up, 0x31 in Johab), so a
// broken lead byte swallows no line end, quote or space.
size_t characterLength(std::string_view bytes, size_t i, int codePage)
{
    if (!modeltext::IsLeadByte(uint8_t(bytes[i]), codePage) || i + 1 >= bytes.size())
        return 1;
    return uint8_t(bytes[i + 1]) >= (codePage == 1361 ? 0x31 : 0x40) ? 2 : 1;
}

bool isDoubleBytePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

// Walks the substitutions along the bytes, asked in ascending order.
class SubstitutionCursor {
public:
    explicit SubstitutionCursor(const std::vector<Substitution>& s) : m_s(s) {}
    // 0: the byte at `offset` is the file's; 1: put for stray bytes; 2: put
    // for a letter the code page lacks.
    int At(size_t offset)
    {
        while (m_next < m_s.size() && m_s[m_next].offset < offset)
            ++m_next;
        if (m_next < m_s.size() && m_s[m_next].offset == offset)
            return m_s[m_next].letter ? 2 : 1;
        return 0;
    }

private:
    const std::vector<Substitution>& m_s;
    size_t m_next = 0;
};

// The field being collected.
struct Field {
    std::string bytes;
    bool lostLetter = false;
    void Append(std::string_view chars, bool lost = false)
    {
        if (bytes.size() >= kFieldLimit)
            return;
        bytes.append(chars);
        lostLetter = lostLetter || lost;
    }
};

// Removes trailing spaces, never the first byte.
void trimTrailingSpaces(std::string& text)
{
    size_t n = text.size();
    while (n > 1 && text[n - 1] == ' ')
        --n;
    text.resize(n);
}

void readDelimited(std::string_view bytes, char delimiter, int codePage, const std::vector<Substitution>& subs,
                   const MarkedSink& cell)
{
    // Spaces as delimiter pad columns: a run of them counts as one.
    const bool collapse = delimiter == ' ';
    int64_t row = 0;
    int column = 0;
    bool quoted = false;
    bool fieldStart = true;
    bool afterCr = false;
    Field field;
    field.bytes.reserve(kFieldLimit + 1);
    SubstitutionCursor marks(subs);
    const bool hasMarks = !subs.empty();
    const bool doubleByte = isDoubleBytePage(codePage);
    auto store = [&] {
        if (!field.bytes.empty()) {
            modeltext::CutToLimit(field.bytes, kCellLimit, codePage);
            cell(row, column, field.bytes, field.lostLetter);
        }
        field.bytes.clear();
        field.lostLetter = false;
    };
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const size_t at = i;
        const char b = bytes[i];
        const int mark = hasMarks ? marks.At(at) : 0;
        const size_t length = mark == 0 && doubleByte ? characterLength(bytes, i, codePage) : 1;
        i += length;
        if (mark != 0 || length == 2) {
            field.Append(bytes.substr(at, length), mark == 2);
            fieldStart = false;
            afterCr = false;
            continue;
        }
        if (quoted) {
            if (b == kQuote) {
                if (i < n && bytes[i] == kQuote) {
                    field.Append(bytes.substr(at, 1));
                    ++i;
                } else {
                    quoted = false; // what follows the closing quote goes on below
                }
                afterCr = false;
            } else if (b == kCr || b == kLf) {
                // A line break inside quotes: one space in the cell.
                if (b == kCr || !afterCr)
                    field.Append(" ");
                afterCr = b == kCr;
            } else {
                afterCr = false;
                if (b == kEndOfText)
                    break;
                if (isText(b))
                    field.Append(bytes.substr(at, 1));
            }
            continue;
        }
        if (b == kQuote && fieldStart) {
            quoted = true;
            fieldStart = false;
            afterCr = false;
            continue;
        }
        if (b == delimiter) {
            afterCr = false;
            if (!(collapse && fieldStart)) {
                store();
                ++column;
            }
            fieldStart = true;
            continue;
        }
        if (b == kCr || b == kLf) {
            if (endsLine(b, afterCr)) {
                store();
                ++row;
                column = 0;
            }
            fieldStart = true;
            continue;
        }
        afterCr = false;
        if (b == kEndOfText)
            break;
        if (isText(b)) {
            field.Append(bytes.substr(at, 1));
            fieldStart = false;
        }
    }
    store();
}

void readFixedWidth(std::string_view bytes, const Widths& widths, int codePage, const std::vector<Substitution>& subs,
                    const MarkedSink& cell)
{
    int64_t row = 0;
    int column = 0;
    bool afterCr = false;
    Field field;
    field.bytes.reserve(kFieldLimit + 1);
    SubstitutionCursor marks(subs);
    const bool hasMarks = !subs.empty();
    const bool doubleByte = isDoubleBytePage(codePage);
    auto store = [&] {
        if (!field.bytes.empty()) {
            modeltext::CutToLimit(field.bytes, kCellLimit, codePage);
            trimTrailingSpaces(field.bytes);
            cell(row, column, field.bytes, field.lostLetter);
        }
        field.bytes.clear();
        field.lostLetter = false;
    };
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const size_t at = i;
        const char b = bytes[i];
        const int mark = hasMarks ? marks.At(at) : 0;
        const size_t length = mark == 0 && doubleByte ? characterLength(bytes, i, codePage) : 1;
        i += length;
        if (mark == 0 && length == 1) {
            if (b == kCr || b == kLf) {
                if (endsLine(b, afterCr)) {
                    store();
                    ++row;
                    column = 0;
                }
                continue;
            }
            afterCr = false;
            if (b == kEndOfText)
                break;
            if (!isText(b))
                continue;
        }
        afterCr = false;
        // Text past the last column has nowhere to go.
        if (column >= kColumns)
            continue;
        uint32_t width = widths[size_t(column)];
        // A double-byte character that would cross the width starts the
        // next column.
        if (length == 2 && width != kNoWidth && !field.bytes.empty() && field.bytes.size() + 2 > width) {
            store();
            if (++column >= kColumns)
                continue;
            width = widths[size_t(column)];
        }
        field.Append(bytes.substr(at, length), mark == 2);
        if (width != kNoWidth && field.bytes.size() >= width) {
            store();
            ++column;
        }
    }
    store();
}

MarkedSink unmarked(const CellSink& cell)
{
    return [&cell](int64_t row, int column, std::string& text, bool) { cell(row, column, text); };
}

// A finished cell of an "OEM" file converted into the encoder's page;
// true when a letter was lost.
bool oemToCodePage(std::string& cell, CodePageEncoder& encoder)
{
    if (std::all_of(cell.begin(), cell.end(), [](char c) { return uint8_t(c) < 0x80; }))
        return false;
    const QString unicode = codepage::ToUnicode(cell, codepage::kOem);
    std::string out;
    out.reserve(cell.size());
    bool lost = false;
    for (const QChar c : unicode)
        lost = !encoder.Append(c.unicode(), out) || lost;
    cell = std::move(out);
    return lost;
}

// `trim`: the reader removes trailing spaces, so a cell cut after its
// conversion loses them too.
template <class Read>
Report importText(std::string_view file, int charSet, int tableCodePage, bool trim, const CellSink& cell,
                  Read&& read)
{
    CodePageEncoder encoder(tableCodePage);
    DecodedText decoded;
    DecodeText(file, charSet, encoder, decoded);
    Report report;
    report.encoding = decoded.encoding;
    report.strayBytes = decoded.strays;
    const bool oemCells = decoded.encoding == Encoding::Oem;
    read(decoded.text, oemCells ? codepage::kOem : tableCodePage, decoded.substitutions,
         [&](int64_t row, int column, std::string& text, bool lostLetter) {
             if (oemCells) {
                 lostLetter = oemToCodePage(text, encoder);
                 modeltext::CutToLimit(text, kCellLimit, tableCodePage);
                 if (trim)
                     trimTrailingSpaces(text);
             }
             if (lostLetter)
                 ++report.changedCells;
             cell(row, column, text);
         });
    report.lostLetters = encoder.Lost();
    return report;
}

std::string countText(int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + (n == 1 ? one : many);
}

} // namespace

Options Options::FromSettings()
{
    using namespace settings;
    Options o;
    o.fixedWidth = GetInt(kTextImport, kImportFormat, 0) != 0;
    o.delimiter = char(int8_t(GetInt(kTextImport, kImportDelimiter, ';')));
    for (int c = 0; c < kColumns; ++c) {
        const int32_t w = GetInt(kTextImport, FixedLengthKey(c), c < 3 ? 10 : -1);
        o.widths[size_t(c)] = (w >= 0 && w <= 255) ? uint32_t(w) : kNoWidth;
    }
    o.charSet = GetInt(kTextImport, kImportCharSet, kCharSetAnsi) == kCharSetOem ? kCharSetOem : kCharSetAnsi;
    return o;
}

void ReadDelimited(std::string_view bytes, char delimiter, int codePage, const CellSink& cell)
{
    readDelimited(bytes, delimiter, codePage, {}, unmarked(cell));
}

void ReadFixedWidth(std::string_view bytes, const Widths& widths, int codePage, const CellSink& cell)
{
    readFixedWidth(bytes, widths, codePage, {}, unmarked(cell));
}

Report ImportDelimited(std::string_view file, char delimiter, int charSet, int tableCodePage, const CellSink& cell)
{
    return importText(file, charSet, tableCodePage, false, cell,
                      [delimiter](std::string_view text, int codePage, const std::vector<Substitution>& subs,
                                  const MarkedSink& sink) { readDelimited(text, delimiter, codePage, subs, sink); });
}

Report ImportFixedWidth(std::string_view file, const Widths& widths, int charSet, int tableCodePage,
                        const CellSink& cell)
{
    return importText(file, charSet, tableCodePage, true, cell,
                      [&widths](std::string_view text, int codePage, const std::vector<Substitution>& subs,
                                const MarkedSink& sink) { readFixedWidth(text, widths, codePage, subs, sink); });
}

int CharSetHolding(const std::vector<char32_t>& letters)
{
    // Western first, then the other single-byte sets, then the East Asian.
    static constexpr int kCandidates[] = {0, 238, 204, 161, 162, 186, 177, 178, 222, 163, 128, 134, 136, 129};
    for (const int charSet : kCandidates) {
        const int codePage = codepage::ForCharset(uint8_t(charSet));
        if (std::all_of(letters.begin(), letters.end(),
                        [codePage](char32_t c) { return CodePageHolds(c, codePage); }))
            return charSet;
    }
    return -1;
}

std::string ReportMessage(const Report& report, std::string_view tableCharSet, std::string_view holding)
{
    std::string text;
    if (report.strayBytes > 0) {
        text = report.encoding == Encoding::Utf8 ? "The file is UTF-8 text, but " : "The file is UTF-16 text, but ";
        text += countText(report.strayBytes, " byte of it is not", " bytes of it are not");
        text += "; each was read as \"?\".";
    }
    if (report.changedCells > 0) {
        if (!text.empty())
            text += "\n\n";
        text += countText(report.changedCells, " cell holds", " cells hold");
        text += " letters that the table's character set \"";
        text += tableCharSet;
        text += "\" cannot hold; they show as \"?\". ";
        if (holding.empty()) {
            text += "No one character set holds them all.";
        } else {
            text += "The character set \"";
            text += holding;
            text += "\" would hold them.";
        }
    }
    return text;
}

} // namespace textimport
