/*
 * Reads workbooks in three Excel formats layered by inheritance: 4.0, 5.0 and 97. The 4.0 reader
 * collects sheet names from the globals and reaches a sheet by skipping substreams in order. The
 * 5.0 reader adds number formats and XF records, seeks straight to each sheet's stored position,
 * and skips BOF substreams that are not worksheets. The 97 reader reads text through
 * CExcelTextReader with code-page conversion and keeps a shared-string table with the characters
 * each string lost. It also marks the stream damaged when text cannot be read.
 */
#include "tables/import/excelbook.h"

#include "platform/codepage.h"
#include "tables/import/exceltext.h"

#include <algorithm>

using excel::U16;
using excel::U32;
using excel::U8;

namespace {
constexpr uint16_t kWorksheet = 0x0010;
} // namespace

// Excel 4.0 workbook.

void CExcel40Book::ReadGlobals()
{
    // Up to the first sheet's BOF, which stays read.
    while (NextRecord() && (m_record.type & 0xFF) != 0x09)
        OnGlobalsRecord(m_record.type);
}

void CExcel40Book::OnGlobalsRecord(uint16_t type)
{
    // Among globals records of this format, only a low byte of 0x85 is acted on.
    if ((type & 0xFF) == 0x85)
        OnBoundSheetRecord();
}

void CExcel40Book::SelectSheet(int index)
{
    // Skips whole substreams from the current position. Index 0 skips none, leaving the reader at
    // the sheet whose BOF ReadGlobals left read; a negative index also skips none.
    for (int i = 0; i < index; ++i)
        SkipSubstream();
}

std::string CExcel40Book::GetSheetName(int index) const
{
    // Indices above 25 give an empty name.
    return index > 25 ? std::string() : CExcel40Sheet::GetSheetName(index);
}

void CExcel40Book::OnBoundSheetRecord()
{
    const std::string_view b = m_record.body;
    // The name is a one-byte length followed by that many bytes. Its position is 0 because sheets
    // are reached in order.
    AddSheet(std::string(excel::Bytes(b, 1, U8(b, 0))), 0);
}

void CExcel40Book::AddSheet(std::string name, uint32_t position)
{
    // Sheets past kMaxSheets are dropped without notice.
    if (m_sheets.size() < size_t(kMaxSheets))
        m_sheets.push_back({std::move(name), position});
}

// Excel 5.0 workbook.

CExcel50Book::CExcel50Book(CExcelStream& stream, const ExcelReadOptions& options)
    : CExcel40Book(stream, options)
{
    m_rkRule = FormatRule::B;
    m_rkPrecision = 6;
    m_mulRkRule = FormatRule::B;
}

// Full 16-bit types are matched first; anything else goes to the 4.0 handling, which looks only at
// the low byte.
void CExcel50Book::OnGlobalsRecord(uint16_t type)
{
    // The number formats and XF records live in the globals.
    switch (type) {
    case 0x041E: OnFormatRecord(); break;
    case 0x00E0: OnXF5Record(); break;
    default: CExcel40Book::OnGlobalsRecord(type); break;
    }
}

void CExcel50Book::SelectSheet(int index)
{
    // An index outside m_sheets leaves the stream where it is.
    if (index >= 0 && index < int(m_sheets.size()))
        m_stream.Seek(m_sheets[size_t(index)].position);
}

void CExcel50Book::OnBOFRecord()
{
    // Globals, charts and macro sheets are passed over.
    if (U16(m_record.body, 2) != kWorksheet)
        SkipSubstream();
}

void CExcel50Book::OnBoundSheetRecord()
{
    const std::string_view b = m_record.body;
    if (U8(b, 4) & 0x0F)
        return; // hidden
    // The layout is a 4-byte stream position, a one-byte name length at offset 6, and the name
    // from offset 7. Hidden sheets are never added, so sheet indices count visible sheets only.
    AddSheet(std::string(excel::Bytes(b, 7, U8(b, 6))), U32(b, 0));
}

void CExcel50Book::OnFormatRecord()
{
    const std::string_view b = m_record.body;
    // The format index is at offset 0, a one-byte length at 2, and the text from 3.
    SetFormat(U16(b, 0), excel::Bytes(b, 3, U8(b, 2)));
}

void CExcel50Book::OnXF5Record() { AddXF(U16(m_record.body, 2)); }

// Excel 97 workbook.

textimport::CodePageEncoder* CExcel80Book::Encoder()
{
    // No encoder exists for the symbol code page. Otherwise one is created on first use and
    // reused.
    if (m_options.codePage == codepage::kSymbol)
        return nullptr;
    if (!m_encoder)
        m_encoder.emplace(m_options.codePage);
    return &*m_encoder;
}

bool CExcel80Book::ReadText(size_t offset, std::string& out, bool shortCount, std::vector<char32_t>* lost)
{
    // An encoder is passed only when the caller wants lost characters. On success, `lost` is
    // replaced with the reader's list; a failure marks the stream damaged.
    CExcelTextReader reader(m_stream, m_record.body, offset, m_options.codePage, lost ? Encoder() : nullptr);
    if (reader.ReadText(out, shortCount)) {
        if (lost)
            *lost = reader.Lost();
        return true;
    }
    m_stream.SetDamaged();
    return false;
}

void CExcel80Book::ReadGlobals()
{
    while (NextRecord()) {
        const uint8_t low = m_record.type & 0xFF;
        // Stops before the first record whose low byte is 0x09 or 0x0A, or after any record that
        // leaves the stream damaged.
        if (low == 0x09 || low == 0x0A)
            return;
        switch (low) {
        case 0x1E: OnFormatRecord(); break;
        case 0x3C:
            if (m_options.beep)
                m_options.beep();
            break;
        case 0x85: OnBoundSheetRecord(); break;
        case 0xE0: OnXF5Record(); break;
        case 0xFC: OnSSTRecord(); break;
        default: break;
        }
        if (m_stream.Damaged())
            return;
    }
}

void CExcel80Book::Dispatch(uint16_t type)
{
    switch (type) {
    case 0x00FD: OnLabelSSTRecord(); return;
    case 0x0200: OnDimensionsRecord(); return;
    // Type 0x0862, and low bytes 0x02 and 0x44, are read and ignored. Every other type falls
    // through to the 5.0 dispatch.
    case 0x0862: return;
    default: break;
    }
    switch (type & 0xFF) {
    case 0x02:
    case 0x44: return;
    case 0xE0: OnXF5Record(); return;
    default: CExcel50Book::Dispatch(type); return;
    }
}

void CExcel80Book::OnBoundSheetRecord()
{
    const std::string_view b = m_record.body;
    if (U8(b, 4) & 0x0F)
        return; // hidden
    std::string name;
    // The name is read as short-count text from offset 6; if that fails, the stream is marked
    // damaged and no sheet is added.
    if (ReadText(6, name, true))
        AddSheet(std::move(name), U32(b, 0));
}

void CExcel80Book::OnDimensionsRecord()
{
    // 32-bit rows here.
    const std::string_view b = m_record.body;
    // Passes the 32-bit value at offset 4 and the 16-bit value at offset 10 to ReserveCells.
    ReserveCells(U32(b, 4), U16(b, 10));
}

void CExcel80Book::OnFormatRecord()
{
    std::string text;
    if (ReadText(2, text))
        SetFormat(U16(m_record.body, 0), text);
}

void CExcel80Book::OnLabelRecord()
{
    const std::string_view b = m_record.body;
    std::string text;
    std::vector<char32_t> lost;
    if (ReadText(6, text, false, &lost))
        SetTextCell(U16(b, 0), U16(b, 2), text, lost);
}

void CExcel80Book::OnLabelSSTRecord()
{
    const std::string_view b = m_record.body;
    // An index past the table built by OnSSTRecord is ignored without marking damage. Characters
    // lost for that string are passed with the cell.
    const uint32_t index = U32(b, 6);
    if (index >= m_sharedStrings.size())
        return;
    const auto lost = m_sharedLost.find(index);
    SetTextCell(U16(b, 0), U16(b, 2), m_sharedStrings[index],
                lost == m_sharedLost.end() ? std::vector<char32_t>() : lost->second);
}

void CExcel80Book::OnSSTRecord()
{
    // The string count is at offset 4 and the texts start at 8. The reservation is capped at a
    // third of the remaining stream plus the body, so a huge count in a short file cannot reserve
    // huge memory. For example, a count of 1,000,000 with 3,000 bytes left and a 300-byte body
    // reserves 1,100.
    const uint32_t count = U32(m_record.body, 4);
    CExcelTextReader reader(m_stream, m_record.body, 8, m_options.codePage, Encoder());
    // Every text takes at least three bytes: no more can be there.
    m_sharedStrings.reserve(std::min<size_t>(count, (m_stream.Size() - m_stream.Position()) / 3 + m_record.body.size() / 3));
    std::string text;
    for (uint32_t i = 0; i < count; ++i) {
        if (reader.AtBodyEnd() && !reader.NextContinue())
            return; // the table ends early; what was read stays
        if (!reader.ReadText(text)) {
            m_stream.SetDamaged();
            return;
        }
        // Lost characters are kept by the index the string is about to take, for OnLabelSSTRecord
        // to look up.
        if (!reader.Lost().empty())
            m_sharedLost.emplace(uint32_t(m_sharedStrings.size()), reader.Lost());
        m_sharedStrings.push_back(std::move(text));
    }
}

void CExcel80Book::OnStringRecord()
{
    // Acts only when another record has set m_stringPending. The flag is cleared first, so each
    // pending cell takes at most one text, written to m_stringRow and m_stringColumn.
    if (!m_stringPending)
        return;
    m_stringPending = false;
    std::string text;
    std::vector<char32_t> lost;
    if (ReadText(0, text, false, &lost))
        SetTextCell(m_stringRow, m_stringColumn, text, lost);
}
