// Device context: bit-block transfers with ternary raster operations, and
// solid, inverted and single pixels.
#include "platform/dc_internal.h"
#include "platform/scaledpicture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

using dcpixel::fromRgb;
using dcpixel::intersect;
using dcpixel::qcolor;
using dcpixel::toRgb;

namespace {

// The ternary raster operation: bit i of its index (bits 16-23 of the
// code) is the result for pattern bit (i >> 2), source bit (i >> 1) & 1 and
// destination bit i & 1.
uint32_t applyRop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d)
{
    // The eight result bits sit in bits 16-23 of the code; the code's other bits play no part
    // here.
    const unsigned index = (rop >> 16) & 0xFF;
    // The commonest operations take a direct expression, and each gives the same bits the general
    // loop below would.
    switch (index) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xEE: return s | d;
    case 0x88: return s & d;
    case 0x66: return s ^ d;
    default: break;
    }
    // For each set result bit i, ORs in the mask of bit positions whose p, s and d values match i,
    // so all 32 positions are worked at once. Example: PATINVERT's index 0x5A sets bits 1, 3, 4
    // and 6, and their masks join to p ^ d.
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i)
        if (index & (1u << i))
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    // The complemented operands set bits 24-31, so they are cut off here; callers put the alpha
    // back.
    return r & 0xFFFFFFu;
}

// True when the result depends on the pattern at all.
bool usesPattern(uint32_t rop)
{
    const unsigned index = (rop >> 16) & 0xFF;
    // The high nibble holds the results for pattern bit 1 and the low nibble those for 0, so any
    // difference means the pattern matters. Example: 0xCC gives 0xC ^ 0xC = 0, so no brush is
    // read, while 0xF0 gives 0xF.
    return ((index >> 4) ^ index) & 0x0F;
}

// Maps the codes Qt can draw as a raster operation; any other code is drawn as a plain source copy
// over the destination.
QPainter::CompositionMode compositionFor(uint32_t rop)
{
    switch (rop) {
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Clamping before rounding keeps the result inside int, even for huge or scaled coordinates.
int toInt(double v)
{
    return int(std::lround(std::clamp(v, -1.0e9, 1.0e9)));
}

} // namespace

void CDC::PatBlt(const RECT& dest, uint32_t rop)
{
    // A rectangle given right-to-left or bottom-to-top covers the same pixels.
    const RECT d = dest.Normalized();
    if (d.IsEmpty())
        return;
    if (m_painter) {
        // Pending batched fills are drawn first, so they end up below this one.
        flushFills();
        m_painter->save();
        // Without antialiasing the rectangle covers whole pixels only.
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        ClipPainter(*m_painter);
        const QRect q = ToQRect(d);
        switch (rop) {
        case BLACKNESS: m_painter->fillRect(q, Qt::black); break;
        case WHITENESS: m_painter->fillRect(q, Qt::white); break;
        case DSTINVERT:
            m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
            m_painter->fillRect(q, Qt::black);
            break;
        // Every other code draws the brush as a pattern copy, except PATINVERT, which XORs it; a
        // null brush draws nothing.
        default:
            if (m_state.brush.IsNull())
                break;
            if (rop == PATINVERT)
                m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            // An opaque hatch gets its background colour first, and the hatch lines are then
            // painted over it.
            if (m_state.brush.style == BS_HATCHED && m_state.bkMode == OPAQUE)
                m_painter->fillRect(q, QColor(int(GetRValue(m_state.bkColor)), int(GetGValue(m_state.bkColor)),
                                              int(GetBValue(m_state.bkColor))));
            m_painter->fillRect(q, painterBrush(m_state.brush));
            break;
        }
        m_painter->restore();
        return;
    }
    // Without a pattern, p stays 0, so BLACKNESS (index 0x00) gives 0 and WHITENESS (0xFF) gives
    // 0xFFFFFF through the general loop.
    const bool pattern = usesPattern(rop) && !m_state.brush.IsNull();
    const RECT v = visibleBounds();
    const RECT visible{std::max(d.left, v.left), std::max(d.top, v.top), std::min(d.right, v.right),
                       std::min(d.bottom, v.bottom)};
    forVisibleRects(visible, [&](const RECT& b) {
                        for (int y = b.top; y < b.bottom; ++y) {
                            // Logical coordinates become image rows and columns by adding the
                            // origin.
                            auto* line = reinterpret_cast<uint32_t*>(m_image->scanLine(y + m_org.y));
                            for (int x = b.left; x < b.right; ++x) {
                                uint32_t p = 0;
                                if (pattern) {
                                    const auto c = brushColor(m_state.brush, x, y);
                                    if (!c)
                                        continue; // a hatch's gap in TRANSPARENT mode
                                    p = toRgb(*c);
                                }
                                uint32_t& px = line[x + m_org.x];
                                // The destination's alpha is masked off before the operation and
                                // set opaque after it.
                                px = 0xFF000000u | applyRop3(rop, p, 0, px & 0xFFFFFFu);
                            }
                        }
                    });
}

void CDC::StretchBlt(const RECT& dest, const QImage& image, const QRect& source, uint32_t rop)
{
    // A negative width or height is allowed and mirrors the picture; only a zero extent draws
    // nothing.
    if (image.isNull() || dest.right == dest.left || dest.bottom == dest.top || source.width() <= 0 ||
        source.height() <= 0)
        return;
    // Only the part of the source rectangle that lies in the image is drawn, at the place it would
    // have had in the full mapping.
    const QRect inside = source & image.rect();
    if (inside.isEmpty())
        return;
    // Destination pixels per source pixel, negative when the destination runs backwards; the
    // subtraction is done in 64 bits so it cannot overflow.
    const double sx = double(int64_t(dest.right) - dest.left) / source.width();
    const double sy = double(int64_t(dest.bottom) - dest.top) / source.height();
    // Example: dest left 0 and right 100, with a source 50 wide starting at 0 in an image 40 wide,
    // give sx = 2, l = 0 and r = 80, so 80 pixels are drawn. With left 100 and right 0 instead, sx
    // = -2, l = 100 and r = 20.
    const double l = dest.left + (inside.left() - source.left()) * sx;
    const double t = dest.top + (inside.top() - source.top()) * sy;
    const double r = l + inside.width() * sx, b = t + inside.height() * sy;
    // Sorting the corners makes d a normal rectangle, whichever way the picture is mirrored.
    const RECT d{toInt(std::min(l, r)), toInt(std::min(t, b)), toInt(std::max(l, r)), toInt(std::max(t, b))};
    if (d.IsEmpty())
        return;
    RECT visible = d;
    if (m_image) {
        const RECT v = visibleBounds();
        visible = RECT{std::max(d.left, v.left), std::max(d.top, v.top), std::min(d.right, v.right),
                       std::min(d.bottom, v.bottom)};
        if (visible.IsEmpty())
            return;
    }
    // Shrinking averages the pixels (halftone), once per picture and size;
    // enlarging repeats them.
    const int64_t dw = d.Width(), dh = d.Height();
    QImage src;
    // Shrinking along either axis reduces the picture to at most the source's size on each axis,
    // mirroring it on the way. An axis that grows keeps the source's size and is stretched by
    // repetition below.
    if (dw < inside.width() || dh < inside.height()) {
        src = scaledpicture::Reduced(image, inside, sx < 0, sy < 0,
                                     QSize(int(std::min<int64_t>(dw, inside.width())),
                                           int(std::min<int64_t>(dh, inside.height()))));
    } else {
        // RGB32 lets the loop below read each pixel as one 32-bit word.
        src = image.copy(inside).convertToFormat(QImage::Format_RGB32);
        if (sx < 0 || sy < 0)
            src = src.mirrored(sx < 0, sy < 0);
    }
    if (src.isNull())
        return; // no memory for it
    if (m_painter) {
        flushFills();
        m_painter->save();
        ClipPainter(*m_painter);
        m_painter->setCompositionMode(compositionFor(rop));
        // Without smooth transforms Qt repeats pixels when enlarging, as the raster loop does.
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter->drawImage(ToQRect(d), src);
        m_painter->restore();
        return;
    }
    const bool pattern = usesPattern(rop) && !m_state.brush.IsNull();
    const int sw = src.width(), sh = src.height();
    forVisibleRects(visible, [&](const RECT& part) {
        for (int y = part.top; y < part.bottom; ++y) {
            // Nearest source row: the offset into d scaled by sh / dh in 64 bits and capped at the
            // last row. Example: dh = 80 and sh = 40 map offset 3 to row 1.
            const int syi = int(std::min<int64_t>(sh - 1, (int64_t(y) - d.top) * sh / dh));
            const auto* sline = reinterpret_cast<const uint32_t*>(src.constScanLine(syi));
            auto* line = reinterpret_cast<uint32_t*>(m_image->scanLine(y + m_org.y));
            for (int x = part.left; x < part.right; ++x) {
                const int sxi = int(std::min<int64_t>(sw - 1, (int64_t(x) - d.left) * sw / dw));
                uint32_t p = 0;
                if (pattern)
                    p = toRgb(brushColor(m_state.brush, x, y).value_or(m_state.bkColor));
                uint32_t& px = line[x + m_org.x];
                // The source's alpha is dropped, as the destination's is.
                px = 0xFF000000u | applyRop3(rop, p, sline[sxi] & 0xFFFFFFu, px & 0xFFFFFFu);
            }
        }
    });
}

// --- rectangles and pixels ---------------------------------------------------------------

void CDC::FillSolidRect(const RECT& r, COLORREF color)
{
    const RECT n = r.Normalized();
    // Inside a batch, fills with the same colour and the same rectangular clip gather into one
    // pending fill; a clip region stops batching.
    if (m_painter && m_fillBatchDepth > 0 && !m_state.clipRegion) {
        // Compares two optional clip rectangles by value: both absent, or both present with equal
        // sides.
        auto sameClip = [&](const std::optional<RECT>& a) {
            const std::optional<RECT>& b = m_state.clip;
            return a.has_value() == b.has_value() &&
                   (!a || (a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom));
        };
        // A change of colour or clip draws what is pending first, so a batch never mixes either.
        if (m_pendingFill && (m_pendingFill->color != color || !sameClip(m_pendingFill->clip)))
            flushFills();
        if (!m_pendingFill)
            m_pendingFill = PendingFill{color, m_state.clip, {}};
        // An empty rectangle adds nothing, though it can still open a pending fill.
        if (n.right > n.left && n.bottom > n.top)
            m_pendingFill->rects.push_back(n);
        return;
    }
    if (m_painter) {
        flushFills(); // what a batch holds lies below
        m_painter->save();
        // The painter may hold another composition mode; this one draws the colour as it is.
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        ClipPainter(*m_painter);
        m_painter->fillRect(ToQRect(n), qcolor(color));
        m_painter->restore();
        return;
    }
    const uint32_t px = 0xFF000000u | toRgb(color);
    // When n misses the visible bounds, intersect returns an empty rectangle and nothing is drawn.
    forVisibleRects(intersect(n, visibleBounds()), [&](const RECT& b) {
        for (int y = b.top; y < b.bottom; ++y) {
            auto* line = reinterpret_cast<uint32_t*>(m_image->scanLine(y + m_org.y));
            // Each row of the part is set in one call, offset by the origin.
            std::fill(line + (b.left + m_org.x), line + (b.right + m_org.x), px);
        }
    });
}

void CDC::InvertRect(const RECT& r)
{
    const RECT n = r.Normalized();
    if (m_painter) {
        flushFills();
        m_painter->save();
        // NOT-destination ignores the fill colour, so the black here only drives the fill.
        m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        ClipPainter(*m_painter);
        m_painter->fillRect(ToQRect(n), Qt::black);
        m_painter->restore();
        return;
    }
    forVisibleRects(intersect(n, visibleBounds()), [&](const RECT& b) {
        for (int y = b.top; y < b.bottom; ++y) {
            auto* line = reinterpret_cast<uint32_t*>(m_image->scanLine(y + m_org.y));
            // Flips the colour bits and keeps the pixel opaque: 0x00FF8000 becomes 0x00007FFF.
            for (int x = b.left + m_org.x; x < b.right + m_org.x; ++x)
                line[x] = 0xFF000000u | (~line[x] & 0xFFFFFFu);
        }
    });
}

COLORREF CDC::GetPixel(int x, int y) const
{
    // Adding the origin in 64 bits cannot overflow.
    const int64_t ix = int64_t(x) + m_org.x, iy = int64_t(y) + m_org.y;
    // With no image, or outside it, the result is 0xFFFFFFFF, which no pixel read gives, since
    // fromRgb leaves the top byte zero.
    if (!m_image || ix < 0 || iy < 0 || ix >= m_width || iy >= m_height)
        return 0xFFFFFFFFu;
    return fromRgb(m_image->pixel(int(ix), int(iy)));
}

void CDC::SetPixel(int x, int y, COLORREF color)
{
    // The clip is in logical coordinates; its rectangle is tested first, and a clip region only
    // for points inside that rectangle.
    if (m_state.clip) {
        const RECT& c = *m_state.clip;
        if (x < c.left || x >= c.right || y < c.top || y >= c.bottom)
            return;
        if (m_state.clipRegion && !m_state.clipRegion->contains(QPoint(x, y)))
            return;
    }
    const int64_t ix = int64_t(x) + m_org.x, iy = int64_t(y) + m_org.y;
    // Points off the image are dropped after the clip test.
    if (!m_image || ix < 0 || iy < 0 || ix >= m_width || iy >= m_height)
        return;
    // The pixel is recorded by track and then written straight into the image, not through the
    // painter.
    track(RECT{x, y, x + 1, y + 1});
    m_image->setPixel(int(ix), int(iy), 0xFF000000u | toRgb(color));
}
