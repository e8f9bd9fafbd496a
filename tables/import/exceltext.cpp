/*
 * Reads BIFF8 texts that may run on into CONTINUE records and converts them to the table's Windows
 * code page. CExcelTextReader walks the current record body by position. ReadRaw, Skip and
 * ReadText each move to the next CONTINUE record through NextContinue when the body is used up, so
 * the stream must stand right after the record the body came from. ReadText gathers the characters
 * as Latin-1 or UTF-16, skips rich-text runs and phonetic data, then converts once at the end. The
 * conversion goes through the optional encoder, which notes lost letters, or else through the code
 * page helpers in namespace excel.
 */
#include "tables/import/exceltext.h"

#include "document/project/textdecode.h"
#include "platform/codepage.h"

#include <QString>

#include <algorithm>
#include <type_traits>

namespace {
// Record type of a CONTINUE record, the only type NextContinue accepts.
constexpr uint16_t kContinue = 0x003C;
}

namespace excel {

namespace {

// True when the Latin-1 bytes are already the same text in the code page.
bool latin1IsCodePage(std::string_view latin1, int codePage)
{
    // Latin-1 and cp1252 agree on every byte except 0x80..0x9F.
    if (codePage == codepage::kAnsi
        && std::none_of(latin1.begin(), latin1.end(), [](char c) { return uint8_t(c) >= 0x80 && uint8_t(c) < 0xA0; }))
        return true;
    // Pure ASCII is taken as the same bytes in every code page except the symbol page.
    bool ascii = std::all_of(latin1.begin(), latin1.end(), [](char c) { return uint8_t(c) < 0x80; });
    return ascii && codePage != codepage::kSymbol;
}

} // namespace

std::string FromLatin1(std::string_view latin1, int codePage)
{
    // Skips the Unicode round trip when the bytes already read the same, e.g. "Abc" in cp1252.
    if (latin1IsCodePage(latin1, codePage))
        return std::string(latin1);
    return codepage::FromUnicode(QString::fromLatin1(latin1.data(), qsizetype(latin1.size())), codePage);
}

std::string FromUtf16(std::u16string_view text, int codePage)
{
    return codepage::FromUnicode(QString::fromUtf16(text.data(), qsizetype(text.size())), codePage);
}

namespace {

// UTF-16 codes (or Latin-1 bytes) through `encoder`, the letters it lacks
// added to `lost` once each. A surrogate without its partner is no letter
// any code page holds.
template <class Unit>
std::string encode(std::basic_string_view<Unit> text, textimport::CodePageEncoder& encoder,
                   std::vector<char32_t>& lost)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Going through the unsigned type makes a Latin-1 byte such as 0xE9 the code 0xE9 rather
        // than a sign-extended negative value.
        char32_t c = std::make_unsigned_t<Unit>(text[i]);
        const char32_t next = i + 1 < text.size() ? char32_t(std::make_unsigned_t<Unit>(text[i + 1])) : 0;
        // A high surrogate followed by a low one makes one code: 0xD83D, 0xDE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and the low half is consumed.
        if (c >= 0xD800 && c < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // A surrogate without its partner goes to the encoder as U+FFFD.
            c = 0xFFFD;
        }
        // The find keeps each lost letter once, in the order it first appears.
        if (!encoder.Append(c, out) && std::find(lost.begin(), lost.end(), c) == lost.end())
            lost.push_back(c);
    }
    return out;
}

} // namespace

} // namespace excel

CExcelTextReader::CExcelTextReader(CExcelStream& stream, std::string_view body, size_t offset, int codePage,
                                   textimport::CodePageEncoder* encoder)
    : m_stream(stream), m_body(body), m_pos(offset), m_codePage(codePage), m_encoder(encoder)
{
}

bool CExcelTextReader::NextContinue()
{
    ExcelRecord r;
    // Any other record type ends the text early, and the callers then report failure.
    if (!m_stream.ReadRecordOfType(kContinue, r))
        return false;
    m_body = r.body;
    // Reading restarts at the first byte of the continuation.
    m_pos = 0;
    return true;
}

bool CExcelTextReader::ReadRaw(void* out, size_t n)
{
    auto* dst = static_cast<char*>(out);
    while (n) {
        // A continuation is fetched only when more bytes are needed, so a read ending exactly at
        // the body's end succeeds without one.
        if (AtBodyEnd() && !NextContinue())
            return false;
        // An empty continuation gives k = 0, and the loop then fetches the next one.
        const size_t k = std::min(n, m_body.size() - m_pos);
        std::copy_n(m_body.data() + m_pos, k, dst);
        dst += k;
        m_pos += k;
        n -= k;
    }
    return true;
}

bool CExcelTextReader::Skip(uint64_t n)
{
    while (n) {
        if (AtBodyEnd() && !NextContinue())
            return false;
        // The min is taken in 64 bits before narrowing, so a large n cannot be cut short by a
        // 32-bit size_t.
        const size_t k = size_t(std::min<uint64_t>(n, m_body.size() - m_pos));
        m_pos += k;
        n -= k;
    }
    return true;
}

bool CExcelTextReader::ReadText(std::string& out, bool shortCount)
{
    out.clear();
    m_lost.clear();
    // Zeroed, so with shortCount the unread high byte counts as 0.
    unsigned char head[2] = {0, 0};
    if (!ReadRaw(head, shortCount ? 1 : 2))
        return false;
    // With a 16-bit count, the bytes 0x05 0x01 give 261 characters.
    size_t count = shortCount ? head[0] : size_t(head[0] | head[1] << 8);
    unsigned char flags = 0;
    if (!ReadRaw(&flags, 1))
        return false;
    unsigned char word[4] = {0, 0, 0, 0};
    uint32_t runs = 0, phonetic = 0;
    // The run count (2 bytes, flag 0x08) and then the phonetic size (4 bytes, flag 0x04) come
    // before the characters; both blocks are skipped after them.
    if (flags & 0x08) {
        if (!ReadRaw(word, 2))
            return false;
        runs = uint32_t(word[0] | word[1] << 8);
    }
    if (flags & 0x04) {
        if (!ReadRaw(word, 4))
            return false;
        phonetic = uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 | uint32_t(word[3]) << 24;
    }

    // Compressed characters are gathered as Latin-1 until the first UTF-16
    // part; from there on everything is gathered as UTF-16.
    std::string& narrow = out;
    std::u16string wide;
    bool isWide = false;
    // Bit 0 of the option byte selects UTF-16 characters.
    bool high = flags & 0x01;
    while (count) {
        if (AtBodyEnd()) {
            if (!NextContinue())
                return false;
            // An empty continuation holds not even the option byte.
            if (AtBodyEnd())
                continue;
            // A continuation starts with a new option byte; only its bit 0 is used.
            high = uint8_t(m_body[m_pos++]) & 0x01;
            // A continuation may end right after its option byte; the loop then fetches the next
            // one.
            if (AtBodyEnd())
                continue;
        }
        const size_t avail = m_body.size() - m_pos;
        const size_t unit = high ? 2 : 1;
        // Whole characters only: 5 bytes left with UTF-16 give k = 2, and the odd byte left over
        // then gives k = 0 on the next pass.
        const size_t k = std::min(count, avail / unit);
        if (k == 0)
            return false; // half a character before the record ends
        const std::string_view part = m_body.substr(m_pos, k * unit);
        m_pos += k * unit;
        count -= k;
        // The first UTF-16 part widens what was gathered so far, each byte becoming its own code;
        // the reserve covers the whole remaining text.
        if (high && !isWide) {
            wide.reserve(narrow.size() + k + count);
            for (char c : narrow)
                wide.push_back(char16_t(uint8_t(c)));
            isWide = true;
        }
        if (isWide) {
            for (size_t i = 0; i < k; ++i)
                wide.push_back(high ? char16_t(uint8_t(part[2 * i]) | uint8_t(part[2 * i + 1]) << 8)
                                    : char16_t(uint8_t(part[i])));
        } else {
            narrow.append(part);
        }
    }
    // Each rich-text run takes 4 bytes; the product is formed in 64 bits so that runs * 4 +
    // phonetic cannot overflow.
    if (!Skip(uint64_t(runs) * 4 + phonetic))
        return false;
    // `narrow` is `out` itself, so a Latin-1 text that already reads the same in the code page is
    // left as gathered; wide texts are always converted.
    if (isWide)
        out = m_encoder ? excel::encode(std::u16string_view(wide), *m_encoder, m_lost)
                        : excel::FromUtf16(wide, m_codePage);
    else if (!excel::latin1IsCodePage(narrow, m_codePage))
        out = m_encoder ? excel::encode(std::string_view(narrow), *m_encoder, m_lost)
                        : excel::FromLatin1(narrow, m_codePage);
    return true;
}
