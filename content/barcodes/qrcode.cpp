/*
 * Encodes texts into QR symbols through libqrencode, then measures and draws them. Every
 * CBarcodeQRCode goes through Encode to the process-wide QrSymbolCache. The cache keys each symbol
 * by the four encode settings and the text up to its first NUL, so GetSymbolVersion, GetWidth,
 * GetHeight and Draw for the same text share one encoding. The cache evicts the least recently
 * used entries, bounded both by entry count and by total modules. It is emptied, and then the
 * library's own caches are released, when the last live object is destroyed; a global counter
 * tracks live objects across both constructors and the destructor. Load and Save handle the
 * settings after the modular base's fields, in one fixed order.
 */
#include "content/barcodes/qrcode.h"
#include "platform/codepage.h"

#include "platform/units.h"

#include <qrencode.h>

#include <algorithm>
#include <atomic>
#include <cctype>

namespace {

// Both constructors raise this count and the destructor lowers it. Being atomic, the destructor's
// decrement and its test for zero happen in one step, so only one destructor can see zero.
std::atomic<int> g_liveInstances{0};

const char kEncoding8Bit[] = "8-bit data";
const char kEncodingKanji[] = "Kanji";
// Letters for levels 0 to 3, indexed by m_level in GetQRLevel and SetQRLevel; the trailing NUL is
// not a level.
const char kLevels[] = "LMQH";

// Bytes that the largest symbol (version 40) holds at levels L, M, Q and H.
const size_t kByteCapacity[4] = {2953, 2331, 1663, 1273};

// Only versions 0..40, levels 0..3 and the modes 2 and 3 reach the library; with any other
// settings Get returns a null symbol without calling it.
bool ValidSettings(const QrEncodeSettings& s)
{
    return s.version >= 0 && s.version <= 40 && s.level >= 0 && s.level <= 3 && (s.encoding == 2 || s.encoding == 3);
}

// The push and pop confine the silenced deprecation warning to this one call.
void ReleaseLibraryCaches()
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    QRcode_clearCache();
#pragma GCC diagnostic pop
}

} // namespace

// m_module is a module edge in micrometres, because GetWidth and Draw convert it with UmToPx.
CBarcodeQRCode::CBarcodeQRCode()
{
    m_module = 150;
    ++g_liveInstances;
}

// Every setting is copied, but m_encodeCount starts at zero because it counts only this object's
// own encodings. The copy counts as one more live instance.
CBarcodeQRCode::CBarcodeQRCode(const CBarcodeQRCode& other)
    : CBarcodeModular(other),
      m_version(other.m_version),
      m_level(other.m_level),
      m_encoding(other.m_encoding),
      m_caseSensitive(other.m_caseSensitive),
      m_margin(other.m_margin),
      m_reserved(other.m_reserved),
      m_centred(other.m_centred)
{
    ++g_liveInstances;
}

CBarcodeQRCode::~CBarcodeQRCode()
{
    // With the last object the symbols go back to the library, before its
    // own caches do.
    if (--g_liveInstances == 0) {
        QrSymbolCache::Shared().Clear();
        ReleaseLibraryCaches();
    }
}

int CBarcodeQRCode::LiveInstances()
{
    return g_liveInstances.load();
}

// --- the cache of symbols -----------------------------------------------------------

QrSymbolCache& QrSymbolCache::Shared()
{
    // Never destroyed: an object destroyed at exit may still clear it.
    static QrSymbolCache* const cache = new QrSymbolCache;
    return *cache;
}

// The module total is reset together with the entries, so eviction starts from an empty budget.
// The encode count is kept.
void QrSymbolCache::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_index.clear();
    m_entries.clear();
    m_modules = 0;
}

int64_t QrSymbolCache::EncodeCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_encodeCount;
}

size_t QrSymbolCache::Size() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_entries.size();
}

QrSymbolCache::Symbol QrSymbolCache::Get(std::string_view text, const QrEncodeSettings& settings, bool* encoded)
{
    // The key: the settings, then the text as the library reads it (up to
    // its first NUL).
    const std::string_view read = text.substr(0, std::min(text.find('\0'), text.size()));
    // Four raw int32 settings form a fixed 16-byte prefix, so two different settings never share a
    // key. For example, version 1, level 0, mode 2, case 1 and the text "AB" give an 18-byte key;
    // "AB\0C" gives the same key, because find stops at the NUL.
    std::string key;
    key.reserve(4 * sizeof(int32_t) + read.size());
    for (const int32_t v : {settings.version, settings.level, settings.encoding, settings.caseSensitive})
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    key.append(read);
    if (encoded)
        *encoded = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // A hit is moved to the front with splice, which keeps the iterators held by the index
        // valid.
        if (const auto found = m_index.find(key); found != m_index.end()) {
            m_entries.splice(m_entries.begin(), m_entries, found->second);
            return found->second->symbol;
        }
    }
    // Encoding runs outside the lock, so two callers may encode the same key at once; the check
    // after relocking handles that.
    Symbol symbol;
    if (ValidSettings(settings)) {
        if (encoded)
            *encoded = true;
        // The library takes a C string.
        const std::string s(read);
        // When the library returns null, symbol stays empty, and the empty symbol is still cached,
        // so a refused text is not encoded again while its entry is kept.
        if (QRcode* made = QRcode_encodeString(s.c_str(), settings.version, QRecLevel(settings.level),
                                               QRencodeMode(settings.encoding), settings.caseSensitive))
            symbol = Symbol(made, QRcode_free);
    }
    // A symbol costs width squared modules; for example, a version 1 symbol of width 21 costs 441.
    // A null symbol costs nothing toward kMaxModules.
    const size_t modules = symbol && symbol->width > 0 ? size_t(symbol->width) * size_t(symbol->width) : 0;
    std::lock_guard<std::mutex> hold(m_lock);
    if (encoded && *encoded)
        ++m_encodeCount;
    if (m_index.count(key))
        return symbol; // made meanwhile by another caller
    // Entries are evicted from the back until there is a free slot and room for the new modules.
    // The emptiness test lets a single symbol larger than kMaxModules still be kept alone.
    while (!m_entries.empty() && (m_entries.size() >= kMaxSymbols || m_modules + modules > kMaxModules)) {
        m_modules -= m_entries.back().modules;
        m_index.erase(m_entries.back().key);
        m_entries.pop_back();
    }
    m_entries.push_front(Entry{std::move(key), symbol, modules});
    // The index key is a view into the entry's own string, so the entry must exist first. The
    // eviction above erases the index row before pop_back frees that string.
    m_index.emplace(m_entries.front().key, m_entries.begin());
    m_modules += modules;
    return symbol;
}

// --- the symbology -------------------------------------------------------------------

QrSymbolCache::Symbol CBarcodeQRCode::Encode(std::string_view text) const
{
    // The cache reports whether the library was called, so cache hits do not raise this object's
    // count.
    bool encoded = false;
    QrSymbolCache::Symbol symbol = QrSymbolCache::Shared().Get(text, EncodeSettings(), &encoded);
    if (encoded)
        ++m_encodeCount;
    return symbol;
}

int CBarcodeQRCode::GetSymbolVersion(std::string_view text) const
{
    const QrSymbolCache::Symbol symbol = Encode(text);
    return symbol ? symbol->version : m_version;
}

bool CBarcodeQRCode::CanEncode(std::string_view text) const
{
    // An empty text counts as encodable; Draw then reports kEmpty instead of kNotEncodable.
    if (text.empty())
        return true;
    // A NUL is refused because the library would read only the part before it.
    if (!ValidSettings(EncodeSettings()) || text.find('\0') != std::string_view::npos)
        return false;
    if (!m_caseSensitive && std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return false;
    // Every text up to the byte capacity of the largest symbol fits (the
    // library's mixed modes never take more room than bytes); a longer one
    // may still fit as digits or letters, which only the library can tell.
    if (text.size() <= kByteCapacity[m_level])
        return true;
    // Past the byte capacity, only a trial encode can tell whether the text fits. That symbol is
    // freed at once and is not cached. m_level lies within 0..3 by the check above, so
    // kByteCapacity was indexed in range.
    QRcode* symbol = QRcode_encodeString(std::string(text).c_str(), m_version, QRecLevel(m_level),
                                         QRencodeMode(m_encoding), m_caseSensitive);
    const bool fits = symbol != nullptr;
    if (symbol)
        QRcode_free(symbol);
    return fits;
}

int64_t CBarcodeQRCode::SideModules(int version) const
{
    // A version v symbol is 17 + 4v modules wide, plus the margin on both sides; version 1 with
    // margin 4 gives 21 + 8 = 29.
    return 17 + 4 * int64_t(version) + 2 * int64_t(m_margin);
}

int32_t CBarcodeQRCode::GetWidth(std::string_view text, int resolution) const
{
    if (resolution <= 0)
        return 0;
    const int64_t modules = SideModules(GetSymbolVersion(text));
    // The module is first rounded to whole device pixels, and the pixel total is clamped to plus
    // or minus 2^40 before it is converted back.
    const int64_t n = units::UmToPx(m_module, resolution);
    const int64_t px = std::clamp<int64_t>(n * modules, -(int64_t(1) << 40), int64_t(1) << 40);
    return units::PxToUmTruncated(px, resolution);
}

int32_t CBarcodeQRCode::GetHeight(const BarcodeHost& /*host*/, std::string_view text, int resolution) const
{
    if (resolution <= 0)
        return 0;
    // Unlike GetWidth, the pixel module is converted back to micrometres before multiplying, so
    // the result is a whole multiple of that truncated module and can fall short of GetWidth.
    const int64_t moduleUm = units::PxToUmTruncated(units::UmToPx(m_module, resolution), resolution);
    const int64_t modules =
        std::clamp<int64_t>(SideModules(GetSymbolVersion(text)), -(int64_t(1) << 31), int64_t(1) << 31);
    return units::clamp32(modules * moduleUm);
}

BarcodeDrawResult CBarcodeQRCode::Draw(const BarcodeHost& host, CDC& dc, int resX, int resY, int x, int y,
                                       std::string_view text) const
{
    const QrSymbolCache::Symbol symbol = Encode(text);
    // A missing symbol means the library refused the text or the settings.
    if (!symbol || symbol->width <= 0 || !symbol->data)
        return text.empty() ? BarcodeDrawResult::kEmpty : BarcodeDrawResult::kNotEncodable;
    const int rotation = host.rotation;
    const bool turned = rotation == 900 || rotation == 2700;
    const int resAlong = turned ? resY : resX;
    int layAlong, layAcross;
    LayoutResolutions(host, resX, resY, layAlong, layAcross);
    // Module edges as laid out at the layout resolution, scaled to the device.
    const int64_t n = std::max(0, units::UmToPx(m_module, layAlong));
    if (n == 0)
        return BarcodeDrawResult::kDrawn;
    // at scales a whole module count at once from layout pixels to device pixels, so rounding does
    // not add up module by module.
    const auto at = [&](int64_t modules) { return ScalePixels(n * modules, layAlong, resAlong); };
    const COLORREF color = host.barColor;

    int64_t across = 0;
    if (m_centred) {
        // Centred by the symbol's height as laid out.
        const int layX = host.layoutResX > 0 ? host.layoutResX : resX;
        const int layY = host.layoutResY > 0 ? host.layoutResY : resY;
        if (turned)
            across = units::UmToPx(int32_t((int64_t(host.widthUm) - GetHeight(host, text, layY)) / 2), resX);
        else
            across = units::UmToPx(int32_t((int64_t(host.heightUm) - GetHeight(host, text, layX)) / 2), resY);
    }
    const int64_t margin = m_margin;
    const int w = symbol->width;
    for (int r = 0; r < w; ++r) {
        const unsigned char* row = symbol->data + size_t(r) * size_t(w);
        const int64_t top = across + at(r + margin);
        // Every row spans at least one device pixel, so rows still show at very small scales.
        const int64_t bottom = std::max(across + at(r + margin + 1), top + 1);
        for (int c = 0; c < w;) {
            if (!(row[c] & 1)) {
                ++c;
                continue;
            }
            // Dark modules (low bit set) next to each other are filled as one run. For example, a
            // row 1 1 0 1 fills module spans 0 to 2 and 3 to 4, both shifted by the margin.
            int end = c;
            while (end < w && (row[end] & 1))
                ++end;
            FillMapped(dc, color, rotation, x, y, at(c + margin), std::max(at(end + margin), at(c + margin) + 1), top,
                       bottom, host.deviceRect);
            c = end;
        }
    }
    return BarcodeDrawResult::kDrawn;
}

bool CBarcodeQRCode::Load(RecordReader& r)
{
    CBarcodeModular::Load(r);
    // Four bytes after the base fields are skipped; Save writes them as zero. The fields follow
    // Save's order, and r.ok() reports a short read.
    r.skip(4);
    m_version = r.i32();
    m_level = r.i32();
    m_encoding = r.i32();
    m_caseSensitive = r.i32();
    m_margin = r.i32();
    m_reserved = r.i32();
    m_centred = r.u8();
    return r.ok();
}

void CBarcodeQRCode::Save(RecordWriter& w) const
{
    CBarcodeModular::Save(w);
    w.i32(0);
    w.i32(m_version);
    w.i32(m_level);
    w.i32(m_encoding);
    w.i32(m_caseSensitive);
    w.i32(m_margin);
    w.i32(m_reserved);
    w.u8(m_centred);
}

char CBarcodeQRCode::GetQRLevel() const
{
    return m_level >= 0 && m_level <= 3 ? kLevels[m_level] : 0;
}

// Only the four uppercase letters match, so a lowercase letter leaves the level unchanged.
void CBarcodeQRCode::SetQRLevel(char letter)
{
    for (int i = 0; i < 4; ++i)
        if (letter == kLevels[i])
            m_level = i;
}

std::string CBarcodeQRCode::GetQREncodingName() const
{
    if (m_encoding == 2)
        return kEncoding8Bit;
    if (m_encoding == 3)
        return kEncodingKanji;
    return {};
}

void CBarcodeQRCode::SetQREncodingName(std::string_view name)
{
    // Names are compared ignoring case, and an unknown name leaves the mode unchanged.
    if (codepage::EqualsNoCase(name, kEncoding8Bit))
        m_encoding = 2;
    else if (codepage::EqualsNoCase(name, kEncodingKanji))
        m_encoding = 3;
}
