#pragma once
// LOGFONT <-> QFont.
//
// A negative LOGFONT height is a character height (the em size) in device
// pixels, a positive one a cell height (ascent + descent), 0 a default
// size. Escapement (rotation) is applied by the device context when text is
// drawn, not by the QFont. Windows face names map through fontconfig, so
// "Arial" resolves to Liberation Sans.
#include "platform/windef.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <unordered_map>

class QPaintDevice;

namespace gdifont {

// Character height for a LOGFONT height of 0 where no application font
// can be asked.
constexpr int kDefaultCharHeight = 16;
// The character height a LOGFONT height of 0 stands for: the pixel size of
// the application's default font (kDefaultCharHeight without one).
int DefaultCharHeight();

// The QFont for `lf` on `device` (null: the default screen).
QFont ToQFont(const LOGFONTA& lf, const QPaintDevice* device = nullptr);

// The LOGFONT of a QFont whose size is in pixels or points; points are
// converted at `logPixelsY`. The face name is stored in cp1252.
LOGFONTA FromQFont(const QFont& font, int logPixelsY);

// Metrics of `lf` on `device`, rounded to whole pixels as GDI reports them.
TEXTMETRICA Metrics(const LOGFONTA& lf, const QPaintDevice* device = nullptr);

// A LOGFONT resolved on a device: its QFont, the font's metrics and the
// GDI metrics, and the advances of the texts measured with it. A drawing
// selects the same few fonts for every label it draws: kept resolved, they
// are looked up and shaped once, not at each text.
class ResolvedFont {
public:
    ResolvedFont(const LOGFONTA& lf, const QPaintDevice* device);
    ~ResolvedFont();
    ResolvedFont(const ResolvedFont&) = delete;
    ResolvedFont& operator=(const ResolvedFont&) = delete;

    const QFont& Font() const { return m_font; }
    const QFontMetricsF& FontMetrics() const { return m_metrics; }
    const TEXTMETRICA& TextMetrics() const { return m_tm; }
    // The advance of `text` with this font, as QFontMetricsF gives it;
    // the texts last measured answer without shaping.
    double Advance(const QString& text) const;

    // `text` shaped on one left-to-right line with this font: its glyph
    // runs, placed with the line's baseline at 0, as QPainter::drawText
    // places them, and the box of their ink. The texts last shaped answer
    // without shaping.
    struct Shaped {
        QList<QGlyphRun> runs;
        QRectF ink;
    };
    std::shared_ptr<const Shaped> Glyphs(const QString& text) const;

    // Texts whose advance, and whose glyphs, a font keeps at most; a text
    // longer than kMaxKeptText is measured and shaped each time. All fonts
    // together keep at most kMaxKeptChars characters' worth (some tens of
    // megabytes of glyphs): past it the fonts are dropped.
    static constexpr size_t kMaxAdvances = 1024;
    static constexpr size_t kMaxShaped = 1024;
    static constexpr qsizetype kMaxKeptText = 512;
    static constexpr int64_t kMaxKeptChars = int64_t(1) << 20;
    // Characters all fonts keep now.
    static int64_t KeptChars();

private:

    QFont m_font;
    QFontMetricsF m_metrics;
    TEXTMETRICA m_tm;
    mutable std::mutex m_lock;
    mutable std::unordered_map<QString, double> m_advances;
    mutable std::unordered_map<QString, std::shared_ptr<const Shaped>> m_shaped;
    mutable int64_t m_advanceChars = 0;
    mutable int64_t m_shapedChars = 0;
};

// `lf` resolved on `device`: the same object for the same font and device
// resolution while it is among the fonts last used (at most kMaxResolved;
// all are dropped when the application's fonts change or the application
// ends). A LOGFONT height of 0 follows the application font, and is
// resolved afresh each time.
std::shared_ptr<const ResolvedFont> Resolve(const LOGFONTA& lf, const QPaintDevice* device = nullptr);
inline constexpr size_t kMaxResolved = 128;
// Drops every kept font (as when the application's fonts change).
void DropResolvedFonts();
// How many times a font was resolved afresh (for diagnostics).
int64_t ResolveCount();

} // namespace gdifont
