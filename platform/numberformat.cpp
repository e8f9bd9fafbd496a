/*
 * Parses and formats decimal numbers with a decimal separator that can be changed at run time and
 * is held process-wide in an atomic. NumberLocaleFrom takes the separator from a QLocale, and
 * SetCurrentNumberLocale stores it after EffectiveSeparator has passed on it. ParseLeadingNumber
 * reads a number at the start of a text, using an exact fast path for short numbers and
 * std::from_chars otherwise. FormatGeneral writes a double in general notation with the separator,
 * and ScanInt reads a 32-bit integer.
 */
#include "platform/numberformat.h"

#include <QLocale>
#include <QString>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Relaxed ordering is enough because only this one character is published, with no other data tied
// to it.
std::atomic<char> g_decimalSeparator{'.'};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Same six characters as isspace in the C locale, without depending on the current C locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

NumberLocale CurrentNumberLocale()
{
    return NumberLocale{g_decimalSeparator.load(std::memory_order_relaxed)};
}

void SetCurrentNumberLocale(const NumberLocale& locale)
{
    g_decimalSeparator.store(numfmt::EffectiveSeparator(locale.decimalSeparator),
                             std::memory_order_relaxed);
}

NumberLocale NumberLocaleFrom(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    NumberLocale result;
    // A decimal point of several characters, or one outside Latin-1, leaves the NumberLocale's
    // default separator.
    if (point.size() == 1 && point.at(0).unicode() < 0x100)
        result.decimalSeparator = numfmt::EffectiveSeparator(char(point.at(0).unicode()));
    return result;
}

namespace numfmt {

// Blanks, a sign, digits, an optional separator and fraction, then an optional exponent; consumed
// is set only on success. For example, "  -1,5e3x" with ',' gives -1500 with consumed 8.
std::optional<double> ParseLeadingNumber(std::string_view text, char decimalSeparator,
                                         size_t* consumed)
{
    const char sep = EffectiveSeparator(decimalSeparator);
    const size_t n = text.size();
    size_t pos = 0;
    while (pos < n && isBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const size_t intBegin = pos;
    while (pos < n && isDigit(text[pos]))
        ++pos;
    const std::string_view intDigits = text.substr(intBegin, pos - intBegin);
    std::string_view fracDigits;
    // "5," and ",5" are both accepted; the separator alone is rejected just below.
    if (pos < n && text[pos] == sep) {
        size_t fracBegin = pos + 1;
        size_t end = fracBegin;
        while (end < n && isDigit(text[end]))
            ++end;
        if (intDigits.empty() && end == fracBegin)
            return std::nullopt; // a separator alone is no number
        fracDigits = text.substr(fracBegin, end - fracBegin);
        pos = end;
    }
    if (intDigits.empty() && fracDigits.empty())
        return std::nullopt;

    // Exponent, only when at least one digit follows the e and its sign.
    int64_t exponent = 0;
    if (pos < n && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t p = pos + 1;
        bool expNegative = false;
        if (p < n && (text[p] == '+' || text[p] == '-')) {
            expNegative = text[p] == '-';
            ++p;
        }
        // Without a digit after the e and its sign, the e is left unread, so "2ex" gives 2 with
        // consumed 1.
        if (p < n && isDigit(text[p])) {
            constexpr int64_t kCap = 999999999; // far beyond any double
            while (p < n && isDigit(text[p])) {
                // Digits past the cap are still consumed but no longer grow the value, so the
                // product cannot overflow.
                if (exponent < kCap)
                    exponent = exponent * 10 + (text[p] - '0');
                ++p;
            }
            if (exponent > kCap)
                exponent = kCap;
            if (expNegative)
                exponent = -exponent;
            pos = p;
        }
    }
    if (consumed)
        *consumed = pos;

    // Up to 15 digits are a whole number a double holds exactly, and so are
    // the powers of ten up to 22: one multiplication or division then rounds
    // the exact value once, as the conversion below does. Most cells of a
    // table are read here.
    const int64_t scale = exponent - int64_t(fracDigits.size());
    // Fast path: "12.5" gives digits 125 and scale -1, so 125 / 1e1 = 12.5. At most 15 digits
    // always fit in uint64.
    if (intDigits.size() + fracDigits.size() <= 15 && scale >= -22 && scale <= 22) {
        static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        uint64_t digits = 0;
        for (const char c : intDigits)
            digits = digits * 10 + uint64_t(c - '0');
        for (const char c : fracDigits)
            digits = digits * 10 + uint64_t(c - '0');
        const double whole = double(digits);
        const double value = scale < 0 ? whole / kPowersOfTen[-scale] : whole * kPowersOfTen[scale];
        return negative ? -value : value;
    }

    // Convert the digits in a locale-free form.
    std::string plain;
    plain.reserve(intDigits.size() + fracDigits.size() + 16);
    // A missing integer part becomes "0", so ".5e2" turns into "0.5e2".
    plain.append(intDigits.empty() ? std::string_view("0") : intDigits);
    if (!fracDigits.empty()) {
        plain.push_back('.');
        plain.append(fracDigits);
    }
    plain.push_back('e');
    plain.append(std::to_string(exponent));

    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value,
                                           std::chars_format::general);
    (void)end;
    // Out of range, the digits' order of magnitude plus the exponent decides: "1e400" gives 1 +
    // 400 > 0, so infinity; "0.001e-400" gives -2 - 400, so 0.
    if (ec == std::errc::result_out_of_range) {
        // Order of magnitude of the digits: overflow when positive.
        int64_t magnitude = 0;
        const size_t firstInt = intDigits.find_first_not_of('0');
        if (firstInt != std::string_view::npos) {
            magnitude = int64_t(intDigits.size() - firstInt);
        } else {
            const size_t firstFrac = fracDigits.find_first_not_of('0');
            magnitude = firstFrac == std::string_view::npos ? INT64_MIN / 2 : -int64_t(firstFrac);
        }
        value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        value = 0.0; // cannot happen for the digits built above
    }
    return negative ? -value : value;
}

std::string FormatGeneral(double value, int precision, char decimalSeparator)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Precision is clamped to 1..40, so the 128-byte buffer holds any result; 1234567 at precision
    // 3 gives "1.23e+06".
    if (precision < 1)
        precision = 1;
    if (precision > 40)
        precision = 40;
    char buf[128];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                                         precision);
    if (ec != std::errc())
        return "0";
    std::string out(buf, end);
    const char sep = EffectiveSeparator(decimalSeparator);
    // Only the decimal point changes; the exponent's sign and digits stay as written.
    for (char& c : out)
        if (c == '.')
            c = sep;
    return out;
}

std::optional<int32_t> ScanInt(std::string_view text)
{
    size_t i = 0;
    // The blanks are the same set as isBlank above: space and '\t' through '\r'.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const size_t first = i;
    int64_t value = 0;
    // Stops at the first non-digit without error, so "  -12ab" gives -12.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops once past 2^31, so the int64 never overflows and -2147483648 still fits after
        // negation.
        if (value > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    // No digits at all, as in "" or "-", gives nullopt.
    if (i == first)
        return std::nullopt;
    value = negative ? -value : value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return int32_t(value);
}

} // namespace numfmt
