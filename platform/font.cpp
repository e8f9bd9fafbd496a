/*
 * Maps GDI LOGFONTs to Qt fonts and to GDI's whole-pixel text metrics, and keeps resolved fonts in
 * a process-wide cache. makeQFont turns the LOGFONT's face, weight, style and height convention
 * into a QFont, and metricsFor rounds that font's Qt metrics into a TEXTMETRICA. ResolvedFont
 * bundles the two and memoises, per text, the advances and shaped glyph runs. Resolve looks a font
 * up by its LOGFONT (escapement and orientation zeroed) and the device resolution, builds it
 * outside the lock on a miss, and drops the whole cache on four occasions: when the characters all
 * fonts keep pass kMaxKeptChars, when the cache reaches kMaxResolved, when the font database
 * changes, and when the application ends. A height of 0 bypasses the cache because it follows the
 * application font.
 */
#include "platform/font.h"

#include "platform/codepage.h"

#include <QFontInfo>
#include <QTextLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace gdifont {

namespace {

// Largest character height in pixels: beyond it the font engine's
// fixed-point metrics overflow (a cell height turns negative).
constexpr int64_t kMaxCharPixels = 16384;

// The face is decoded as cp1252 up to its first NUL or LF_FACESIZE bytes, and an empty face
// becomes Arial. A weight of 0 or less means FW_NORMAL; any other weight is clamped to 1..1000 and
// passed directly as QFont::Weight. Kerning is off and hinting is not preferred, and
// NONANTIALIASED_QUALITY adds NoAntialias to the outline strategy.
QFont baseFont(const LOGFONTA& lf)
{
    const size_t len = strnlen(lf.lfFaceName, LF_FACESIZE);
    QString face = codepage::ToUnicode(std::string_view(lf.lfFaceName, len), 1252);
    if (face.isEmpty())
        face = QStringLiteral("Arial");
    QFont f(face);
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    QFont::StyleStrategy strategy = QFont::PreferOutline;
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        strategy = QFont::StyleStrategy(strategy | QFont::NoAntialias);
    f.setStyleStrategy(strategy);
    return f;
}

// With a device the metrics follow that device's resolution; without one QFontMetricsF uses its
// default. The const_cast is needed only because the QFontMetricsF constructor takes a non-const
// device.
QFontMetricsF metricsOf(const QFont& f, const QPaintDevice* device)
{
    return device ? QFontMetricsF(f, const_cast<QPaintDevice*>(device)) : QFontMetricsF(f);
}

} // namespace

// The application font is asked only when a QGuiApplication exists, because the qobject_cast is
// null under a plain QCoreApplication or with no application. A font sized in points whose pixel
// size is unknown also falls back to kDefaultCharHeight.
int DefaultCharHeight()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const int pixels = QFontInfo(QGuiApplication::font()).pixelSize();
        if (pixels > 0)
            return pixels;
    }
    return kDefaultCharHeight;
}

namespace {

QFont makeQFont(const LOGFONTA& lf, const QPaintDevice* device)
{
    QFont f = baseFont(lf);
    int64_t h = lf.lfHeight;
    int pixels;
    // Negative height is the em size in pixels, capped at kMaxCharPixels, so -20 gives 20 px.
    if (h < 0) {
        pixels = int(std::min<int64_t>(-h, kMaxCharPixels));
    } else if (h > 0) {
        // Cell height: find the em size whose ascent + descent is h.
        QFont probe = f;
        // Probing at 1000 px scales the cell back to an em size, e.g. h = 20 with ascent + descent
        // 1150 at 1000 px gives lround(20 * 1000 / 1150) = 17 px; a zero cell uses h itself.
        probe.setPixelSize(1000);
        const QFontMetricsF fm = metricsOf(probe, device);
        const double cell = fm.ascent() + fm.descent();
        pixels = cell > 0 ? int(std::lround(double(std::min<int64_t>(h, kMaxCharPixels)) * 1000.0 / cell))
                          : int(std::min<int64_t>(h, kMaxCharPixels));
        pixels = std::min(pixels, int(kMaxCharPixels));
    } else {
        // Height 0: the platform's default size, as the font mapper does.
        pixels = DefaultCharHeight();
    }
    // Never below 1 px, which covers a positive height that rounds down to 0.
    f.setPixelSize(std::max(1, pixels));
    if (lf.lfWidth != 0) {
        // Average character width: stretch the font to it.
        const QFontMetricsF fm = metricsOf(f, device);
        const double natural = fm.averageCharWidth();
        if (natural > 0) {
            // Stretch is a percentage of the natural average width, e.g. |lfWidth| 10 against a
            // natural 8 gives 125; the sign of lfWidth is ignored and the result is clamped to
            // 1..4000.
            const int stretch = int(std::lround(std::abs(double(lf.lfWidth)) * 100.0 / natural));
            f.setStretch(std::clamp(stretch, 1, 4000));
        }
    }
    return f;
}

} // namespace

QFont ToQFont(const LOGFONTA& lf, const QPaintDevice* device)
{
    // Nonzero heights share the cached resolved font; height 0 is built afresh so that it follows
    // the current application font.
    if (lf.lfHeight != 0)
        return Resolve(lf, device)->Font();
    return makeQFont(lf, device);
}

LOGFONTA FromQFont(const QFont& font, int logPixelsY)
{
    LOGFONTA lf;
    // A pixel-sized font keeps its size as a negative (em) height; a point size is converted at
    // logPixelsY, e.g. 12 pt at 96 gives -16.
    if (font.pixelSize() > 0)
        lf.lfHeight = -font.pixelSize();
    else
        lf.lfHeight = -int32_t(std::lround(font.pointSizeF() * logPixelsY / 72.0));
    lf.lfWeight = std::clamp(int(font.weight()), 1, 1000);
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    const std::string face = codepage::FromUnicode(font.family(), 1252);
    SetFaceName(lf, face.c_str());
    return lf;
}

namespace {

TEXTMETRICA metricsFor(const LOGFONTA& lf, const QFont& f, const QFontMetricsF& fm)
{
    TEXTMETRICA tm;
    // Ascent and descent round up, but the 1e-6 keeps float noise such as 12.0000001 at 12. For
    // example, ascent 13.2 and descent 3.1 give 14 + 4 = 18, and with a 16 px em the internal
    // leading is 2; the leading never goes below 0.
    tm.tmAscent = int32_t(std::ceil(fm.ascent() - 1e-6));
    tm.tmDescent = int32_t(std::ceil(fm.descent() - 1e-6));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - f.pixelSize());
    tm.tmExternalLeading = int32_t(std::lround(std::max<qreal>(0, fm.leading())));
    tm.tmAveCharWidth = int32_t(std::lround(fm.averageCharWidth()));
    tm.tmMaxCharWidth = int32_t(std::lround(fm.maxWidth()));
    tm.tmWeight = f.weight();
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    tm.tmCharSet = lf.lfCharSet;
    return tm;
}

} // namespace

TEXTMETRICA Metrics(const LOGFONTA& lf, const QPaintDevice* device)
{
    // Same split as ToQFont: cached for nonzero heights, computed directly for height 0.
    if (lf.lfHeight != 0)
        return Resolve(lf, device)->TextMetrics();
    const QFont f = makeQFont(lf, device);
    return metricsFor(lf, f, metricsOf(f, device));
}

// --- resolved fonts --------------------------------------------------------------------------

ResolvedFont::ResolvedFont(const LOGFONTA& lf, const QPaintDevice* device)
    : m_font(makeQFont(lf, device)), m_metrics(metricsOf(m_font, device)), m_tm(metricsFor(lf, m_font, m_metrics))
{
}

namespace {

// Characters of every text kept by all fonts' advance and glyph maps, summed across threads; each
// font subtracts its own share when it is destroyed, and Resolve compares the total against
// kMaxKeptChars.
std::atomic<int64_t> g_keptChars{0};

} // namespace

ResolvedFont::~ResolvedFont()
{
    g_keptChars -= m_advanceChars + m_shapedChars;
}

int64_t ResolvedFont::KeptChars()
{
    return g_keptChars.load();
}

double ResolvedFont::Advance(const QString& text) const
{
    // Texts longer than kMaxKeptText are measured every time and never counted.
    if (text.size() > kMaxKeptText)
        return m_metrics.horizontalAdvance(text);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (const auto found = m_advances.find(text); found != m_advances.end())
            return found->second;
    }
    // Measured outside the lock so that other threads can look up meanwhile; two threads may both
    // measure the same text, and the emplace below keeps and counts only one of them.
    const double advance = m_metrics.horizontalAdvance(text);
    std::lock_guard<std::mutex> hold(m_lock);
    // A full map is cleared whole rather than evicting single entries, and its characters come off
    // the global count with it.
    if (m_advances.size() >= kMaxAdvances) {
        m_advances.clear();
        g_keptChars -= m_advanceChars;
        m_advanceChars = 0;
    }
    if (m_advances.emplace(text, advance).second) {
        m_advanceChars += text.size();
        g_keptChars += text.size();
    }
    return advance;
}

std::shared_ptr<const ResolvedFont::Shaped> ResolvedFont::Glyphs(const QString& text) const
{
    const bool kept = text.size() <= kMaxKeptText;
    if (kept) {
        std::lock_guard<std::mutex> hold(m_lock);
        if (const auto found = m_shaped.find(text); found != m_shaped.end())
            return found->second;
    }
    // One unwrapped line, forced left-to-right, because drawTextLine uses this path only for lines
    // without right-to-left characters.
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    if (line.isValid()) {
        // From the line's top to its baseline.
        const qreal ascent = line.ascent();
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& at : positions)
                at.ry() -= ascent;
            run.setPositions(positions);
        }
    }
    QRectF ink;
    // The ink box is the union of the runs' bounding boxes in the same baseline-relative space,
    // and it is what drawTextLine tracks as the drawn area.
    for (const QGlyphRun& run : runs)
        ink = ink.united(run.boundingRect());
    auto shaped = std::make_shared<const Shaped>(Shaped{std::move(runs), ink});
    // Texts too long to keep are shaped for this call alone.
    if (!kept)
        return shaped;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_shaped.size() >= kMaxShaped) {
        m_shaped.clear();
        g_keptChars -= m_shapedChars;
        m_shapedChars = 0;
    }
    if (m_shaped.emplace(text, shaped).second) {
        m_shapedChars += text.size();
        g_keptChars += text.size();
    }
    return shaped;
}

namespace {

// What a font is resolved from: the LOGFONT without its escapement and
// orientation (the device context turns the text itself), the face name
// up to its end, and the device's resolution.
struct FontKey {
    LOGFONTA lf;
    int dpiX = 0;
    int dpiY = 0;
    // Separates no device from a device; without one both resolutions stay 0.
    bool device = false;
    bool operator==(const FontKey& o) const
    {
        return lf == o.lf && dpiX == o.dpiX && dpiY == o.dpiY && device == o.device;
    }
};

struct FontKeyHash {
    size_t operator()(const FontKey& k) const
    {
        // Hashes the LOGFONT's raw bytes mixed with the resolutions and device flag; equal bytes
        // are needed for equal keys to meet, which is why keyOf zeroes the name's tail.
        const std::string_view bytes(reinterpret_cast<const char*>(&k.lf), sizeof k.lf);
        return std::hash<std::string_view>()(bytes) ^ (size_t(k.dpiX) * 0x9E3779B1u) ^ (size_t(k.dpiY) << 20) ^
               size_t(k.device);
    }
};

FontKey keyOf(const LOGFONTA& lf, const QPaintDevice* device)
{
    FontKey k;
    k.lf = lf;
    // Rotated variants of a font share one entry, since drawTextLine applies escapement itself.
    k.lf.lfEscapement = 0;
    k.lf.lfOrientation = 0;
    const size_t len = strnlen(k.lf.lfFaceName, LF_FACESIZE);
    // Bytes after the face name's end are zeroed, so names that differ only past their terminator
    // compare and hash equal.
    std::memset(k.lf.lfFaceName + len, 0, LF_FACESIZE - len);
    if (device) {
        k.device = true;
        k.dpiX = device->logicalDpiX();
        k.dpiY = device->logicalDpiY();
    }
    return k;
}

struct FontCache {
    std::mutex lock;
    std::unordered_map<FontKey, std::shared_ptr<const ResolvedFont>, FontKeyHash> fonts;
    // Whether the exit routine and the font-database connection are in place for the current
    // application.
    bool hooked = false;
};

FontCache& fontCache()
{
    // A function-local static, constructed on first use.
    static FontCache cache;
    return cache;
}

std::atomic<int64_t> g_resolved{0};

} // namespace

void DropResolvedFonts()
{
    FontCache& cache = fontCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    // Only the map's references go; fonts callers still hold through shared_ptr live until
    // released.
    cache.fonts.clear();
}

namespace {

// The application goes: its fonts go, and the next one is hooked afresh.
void dropAtExit()
{
    FontCache& cache = fontCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    cache.fonts.clear();
    cache.hooked = false;
}

// Fonts are dropped when the application goes (they hold its font
// engines) and when fonts are added or removed.
void hookApplication(FontCache& cache)
{
    // Hooked once per application; with no QGuiApplication nothing is hooked and Resolve returns
    // fonts uncached.
    if (cache.hooked)
        return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    cache.hooked = true;
    qAddPostRoutine(dropAtExit);
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, DropResolvedFonts);
}

} // namespace

std::shared_ptr<const ResolvedFont> Resolve(const LOGFONTA& lf, const QPaintDevice* device)
{
    // Height 0 is never cached but still counts as a fresh resolve.
    if (lf.lfHeight == 0) {
        ++g_resolved;
        return std::make_shared<const ResolvedFont>(lf, device);
    }
    const FontKey key = keyOf(lf, device);
    FontCache& cache = fontCache();
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        // Past the budget of kept texts the fonts go (with what they keep).
        if (ResolvedFont::KeptChars() > ResolvedFont::kMaxKeptChars)
            cache.fonts.clear();
        if (const auto found = cache.fonts.find(key); found != cache.fonts.end())
            return found->second;
    }
    ++g_resolved;
    // Built outside the lock, so two threads may build the same key; emplace keeps the first
    // entry, and each caller still gets the font it built.
    auto resolved = std::make_shared<const ResolvedFont>(lf, device);
    std::lock_guard<std::mutex> hold(cache.lock);
    hookApplication(cache);
    if (!cache.hooked)
        return resolved; // no application to tie the fonts to: kept by the caller alone
    // Reaching kMaxResolved clears every entry rather than only the oldest.
    if (cache.fonts.size() >= kMaxResolved)
        cache.fonts.clear();
    cache.fonts.emplace(key, resolved);
    return resolved;
}

int64_t ResolveCount()
{
    return g_resolved.load();
}

} // namespace gdifont
