#pragma once
// The text of an imported file as bytes of the table's code page: the
// file's encoding found (UTF-16 by its byte-order mark or its NUL bytes,
// UTF-8, or bytes of a code page) and Unicode text converted, each letter
// the page lacks and each stray byte becoming '?', remembered by offset so
// that the readers can tell the '?' they put from one the file holds.
#include "document/project/textimport.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace textimport {

// A '?' put in place of a letter the code page lacks (`letter`) or of bytes
// that were none of the file's encoding.
struct Substitution {
    size_t offset;
    bool letter;
};

// Unicode characters into one code page, remembering the letters it lacks.
class CodePageEncoder {
public:
    explicit CodePageEncoder(int codePage) : m_codePage(codePage) {}
    // Appends `c` in the page to `out`; false, and '?' appended, when the
    // page lacks it.
    bool Append(char32_t c, std::string& out);
    // The letters the page lacked, each once, in the order met (at most
    // kMaxLostLetters of them).
    const std::vector<char32_t>& Lost() const { return m_lost; }

private:
    int m_codePage;
    std::unordered_map<char32_t, std::string> m_known; // empty: lacking
    std::unordered_set<char32_t> m_lostSet;
    std::vector<char32_t> m_lost;
};

// Whether the code page has `c`; its bytes go to `bytes` when asked for.
bool CodePageHolds(char32_t c, int codePage, std::string* bytes = nullptr);

// The file's text as the readers take it. Not to be copied: `text` may
// point into `storage`.
struct DecodedText {
    DecodedText() = default;
    DecodedText(const DecodedText&) = delete;
    DecodedText& operator=(const DecodedText&) = delete;

    Encoding encoding = Encoding::CodePage;
    std::string_view text; // into the file or into `storage`
    std::string storage;
    std::vector<Substitution> substitutions; // ascending offsets into `text`
    int64_t strays = 0;
};

// Finds the encoding of `file` (see textimport.h) and fills `out`; letters
// the encoder's page lacks are remembered by the encoder. For "OEM" files
// and files taken byte for byte `out.text` is the file itself.
void DecodeText(std::string_view file, int charSet, CodePageEncoder& encoder, DecodedText& out);

} // namespace textimport
