/*
 * Turns the bytes of an imported file into text of the table's code page. DecodeText picks the
 * encoding in a fixed order: a byte-order mark, then NUL bytes for unmarked UTF-16, then counted
 * UTF-8 sequences (skipped for the OEM set), else the bytes are kept as they are. UTF-8 and UTF-16
 * are decoded into a Converter, which passes each character to the CodePageEncoder. The Converter
 * notes the offset of every '?' it puts as a Substitution, so that the readers can tell it from a
 * '?' in the file.
 */
#include "document/project/textdecode.h"

#include "platform/codepage.h"

#include <QString>

#include <algorithm>

namespace textimport {

namespace {

constexpr char kReplacement = '?';
// Bytes looked at to find UTF-16 without a byte-order mark.
constexpr size_t kSniffBytes = 4096;

// The strict UTF-8 sequence at p[i] (no overlong forms, no surrogates,
// nothing above U+10FFFF): its length and character, 0 when there is none.
size_t utf8Sequence(const uint8_t* p, size_t n, size_t i, char32_t& c)
{
    const uint8_t b = p[i];
    if (b < 0x80) {
        c = b;
        return 1;
    }
    size_t extra;
    // lo and hi bound the second byte only. E0 needs A0 or more and F0 needs 90 or more, which
    // rules out overlong forms. ED stops at 9F, which keeps out surrogates: ED A0 80 would be
    // U+D800. F4 stops at 8F, which keeps out anything above U+10FFFF.
    uint8_t lo = 0x80, hi = 0xBF;
    char32_t v;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        v = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        v = b & 0x0F;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        v = b & 0x07;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data is rejected. For example, with n=10, i=8 and
    // extra=2, only one byte follows the lead.
    if (n - i <= extra || p[i + 1] < lo || p[i + 1] > hi)
        return 0;
    for (size_t k = 1; k <= extra; ++k) {
        if (p[i + k] < 0x80 || p[i + k] > 0xBF)
            return 0;
        v = (v << 6) | (p[i + k] & 0x3F);
    }
    c = v;
    return extra + 1;
}

const uint8_t* bytesOf(std::string_view s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

// UTF-8 text is told from bytes of a code page by its sequences: a file
// with more of them than bytes that fit none is UTF-8 with a few strays.
bool looksLikeUtf8(std::string_view s)
{
    const uint8_t* p = bytesOf(s);
    int64_t sequences = 0, strays = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t c;
        const size_t len = utf8Sequence(p, s.size(), i, c);
        if (len == 0) {
            ++strays;
            ++i;
            continue;
        }
        // Only sequences of two or more bytes count. Pure ASCII gives 0 > 0, which is not UTF-8,
        // and is then taken byte for byte, which reads the same.
        sequences += len > 1;
        i += len;
    }
    return sequences > strays;
}

// UTF-16 without a byte-order mark: its Latin letters, digits and line
// ends have a NUL as their high byte, and no other text holds NULs.
Encoding utf16ByNuls(std::string_view s)
{
    // The count is rounded down to an even number of bytes, so that each unit has both of its
    // bytes.
    const size_t n = std::min(s.size(), kSniffBytes) & ~size_t(1);
    size_t even = 0, odd = 0;
    for (size_t i = 0; i < n; ++i)
        if (s[i] == 0)
            ++((i & 1) ? odd : even);
    const size_t units = n / 2;
    // Little-endian puts the NUL high byte at odd offsets. For example, "A\0B\0" repeated over 100
    // bytes gives odd=50, even=0 and units=50, which passes as UTF-16LE. Both tests need NULs to
    // make up a quarter of the units and need the other parity at most an eighth as often.
    if (odd > 0 && even * 8 <= odd && odd * 4 >= units)
        return Encoding::Utf16LE;
    if (even > 0 && odd * 8 <= even && even * 4 >= units)
        return Encoding::Utf16BE;
    return Encoding::CodePage;
}

// Writes into out.storage. Each '?' is recorded at the offset where it lands, before it is
// appended.
class Converter {
public:
    Converter(CodePageEncoder& encoder, DecodedText& out, size_t expected) : m_encoder(encoder), m_out(out)
    {
        // The capacity is a guess: the body size for UTF-8, and half of it for UTF-16.
        m_out.storage.reserve(expected);
    }
    void Character(char32_t c)
    {
        const size_t at = m_out.storage.size();
        if (!m_encoder.Append(c, m_out.storage))
            m_out.substitutions.push_back({at, true});
    }
    void Stray()
    {
        m_out.substitutions.push_back({m_out.storage.size(), false});
        m_out.storage.push_back(kReplacement);
        ++m_out.strays;
    }

private:
    CodePageEncoder& m_encoder;
    DecodedText& m_out;
};

void decodeUtf8(std::string_view s, Converter& to)
{
    const uint8_t* p = bytesOf(s);
    for (size_t i = 0; i < s.size();) {
        char32_t c;
        const size_t len = utf8Sequence(p, s.size(), i, c);
        if (len == 0) {
            to.Stray();
            ++i;
        } else {
            to.Character(c);
            i += len;
        }
    }
}

void decodeUtf16(std::string_view s, bool bigEndian, Converter& to)
{
    const uint8_t* p = bytesOf(s);
    const size_t n = s.size() & ~size_t(1);
    auto unit = [&](size_t i) {
        return bigEndian ? char32_t(p[i] << 8 | p[i + 1]) : char32_t(p[i] | p[i + 1] << 8);
    };
    for (size_t i = 0; i < n; i += 2) {
        const char32_t u = unit(i);
        if (u < 0xD800 || u >= 0xE000) {
            to.Character(u);
        } else if (u < 0xDC00 && i + 2 < n && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            to.Character(0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
            i += 2;
        } else {
            to.Stray(); // a lone surrogate
        }
    }
    // A trailing odd byte counts as one stray.
    if (s.size() & 1)
        to.Stray();
}

} // namespace

bool CodePageHolds(char32_t c, int codePage, std::string* bytes)
{
    if (c < 0x80) {
        if (bytes)
            bytes->assign(1, char(c));
        return true;
    }
    if (c > 0x10FFFF)
        return false;
    // The character is held only when it converts to bytes and those bytes convert back to the
    // same character; any other mapping counts as lacking.
    const QString s = QString::fromUcs4(&c, 1);
    std::string b = codepage::FromUnicode(s, codePage);
    if (b.empty() || codepage::ToUnicode(b, codePage) != s)
        return false;
    if (bytes)
        *bytes = std::move(b);
    return true;
}

bool CodePageEncoder::Append(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(char(c));
        return true;
    }
    // m_known caches each character's bytes, and an empty string means the page lacks it, so
    // CodePageHolds runs once per distinct character.
    auto it = m_known.find(c);
    if (it == m_known.end()) {
        std::string bytes;
        if (!CodePageHolds(c, m_codePage, &bytes))
            bytes.clear();
        it = m_known.emplace(c, std::move(bytes)).first;
    }
    if (!it->second.empty()) {
        out += it->second;
        return true;
    }
    out.push_back(kReplacement);
    // A lost letter is listed once. Once kMaxLostLetters are listed, further letters are neither
    // listed nor added to the set.
    if (m_lost.size() < kMaxLostLetters && m_lostSet.insert(c).second)
        m_lost.push_back(c);
    return false;
}

void DecodeText(std::string_view file, int charSet, CodePageEncoder& encoder, DecodedText& out)
{
    out.text = file;
    out.encoding = charSet == kCharSetOem ? Encoding::Oem : Encoding::CodePage;
    std::string_view body = file;
    // The byte-order mark is removed from the body only. The tests that follow look at the whole
    // file, where no mark was found.
    if (file.substr(0, 2) == "\xFF\xFE") {
        out.encoding = Encoding::Utf16LE;
        body.remove_prefix(2);
    } else if (file.substr(0, 2) == "\xFE\xFF") {
        out.encoding = Encoding::Utf16BE;
        body.remove_prefix(2);
    } else if (file.substr(0, 3) == "\xEF\xBB\xBF") {
        out.encoding = Encoding::Utf8;
        body.remove_prefix(3);
    } else if (const Encoding wide = utf16ByNuls(file); wide != Encoding::CodePage) {
        out.encoding = wide;
    } else if (charSet != kCharSetOem && looksLikeUtf8(file)) {
        out.encoding = Encoding::Utf8;
    }
    // Here out.text remains the whole file.
    if (out.encoding == Encoding::Oem || out.encoding == Encoding::CodePage)
        return;
    // Plain ASCII needs no conversion.
    if (out.encoding == Encoding::Utf8 &&
        std::all_of(body.begin(), body.end(), [](char c) { return uint8_t(c) < 0x80; })) {
        out.text = body;
        return;
    }
    Converter to(encoder, out, out.encoding == Encoding::Utf8 ? body.size() : body.size() / 2);
    if (out.encoding == Encoding::Utf8)
        decodeUtf8(body, to);
    else
        decodeUtf16(body, out.encoding == Encoding::Utf16BE, to);
    // text now points into storage, which is why DecodedText must not be copied.
    out.text = out.storage;
}

} // namespace textimport
