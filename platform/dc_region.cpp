// Device context: clip regions, region drawing and brushes.
#include "platform/dc_internal.h"

#include <QPainter>
#include <algorithm>
#include <vector>

using dcpixel::fromRgb;
using dcpixel::qcolor;
using dcpixel::toRgb;

namespace {

// Far beyond any device, well inside QRect's range.
constexpr int kEverywhere = 1 << 21;

// A region covering the whole coordinate range in use, standing for no clip: excluding a rectangle
// from it leaves everything but that rectangle.
QRegion everywhere()
{
    return QRegion(-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere);
}

} // namespace

// The brush's colour at a logical point, or none where a hatch leaves a gap in TRANSPARENT mode.
std::optional<COLORREF> CDC::brushColor(const CBrush& brush, int x, int y) const
{
    // Hatches and patterns line up with the device's pixels.
    const int dx = x + m_org.x, dy = y + m_org.y;
    switch (brush.style) {
    case BS_HATCHED: {
        // Each hatch repeats in 8-by-8 cells; & 7 gives 0 to 7 for negative coordinates as well.
        const int hx = dx & 7, hy = dy & 7;
        bool on = false;
        switch (brush.hatch) {
        case HS_HORIZONTAL: on = hy == 7; break;
        case HS_VERTICAL: on = hx == 7; break;
        // Example: forward diagonals light (0,0), (1,1) up to (7,7), and backward ones light
        // (0,7), (1,6) and so on.
        case HS_FDIAGONAL: on = hx == hy; break;
        case HS_BDIAGONAL: on = hx + hy == 7; break;
        case HS_CROSS: on = hx == 7 || hy == 7; break;
        // Any other hatch value draws both diagonals.
        default: on = hx == hy || hx + hy == 7; break;
        }
        if (on)
            return brush.color;
        if (m_state.bkMode == OPAQUE)
            return m_state.bkColor;
        return std::nullopt;
    }
    case BS_PATTERN: {
        // A pattern brush without a usable tile falls back to its solid colour.
        if (!brush.pattern || brush.pattern->isNull())
            return brush.color;
        const QImage& tile = *brush.pattern;
        // Wraps negative coordinates too: dx = -1 with a tile 8 wide gives -1, then 7, then 7.
        const int tx = ((dx % tile.width()) + tile.width()) % tile.width();
        const int ty = ((dy % tile.height()) + tile.height()) % tile.height();
        // Tiles are RGB32 (see Pattern), so each pixel is one 32-bit word.
        const uint32_t p = reinterpret_cast<const uint32_t*>(tile.constScanLine(ty))[tx] & 0xFFFFFFu;
        // A monochrome tile's white pixels take the background colour and its black pixels the
        // text colour, matching painterBrush's Recolour call.
        if (brush.monochrome)
            return p ? m_state.bkColor : m_state.textColor;
        return fromRgb(p);
    }
    default: return brush.color;
    }
}

QBrush CDC::painterBrush(const CBrush& brush) const
{
    // Hatch values outside 0 to 5 are clamped to the nearest end of the table.
    if (brush.style == BS_HATCHED) {
        static const Qt::BrushStyle styles[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(qcolor(brush.color), styles[std::clamp(brush.hatch, 0, 5)]);
    }
    if (brush.style == BS_PATTERN && brush.pattern) {
        // Recolouring a copy leaves the shared tile unchanged for other users of the brush.
        QImage tile = *brush.pattern;
        if (brush.monochrome)
            dcpixel::Recolour(tile, m_state.textColor, m_state.bkColor);
        return QBrush(tile);
    }
    return QBrush(qcolor(brush.color));
}

CBrush CBrush::Pattern(const QImage& tile, bool monochrome)
{
    // A null or oversized tile gives a hollow brush, which draws nothing.
    if (tile.isNull() || tile.width() > kMaxPatternSide || tile.height() > kMaxPatternSide)
        return Hollow();
    CBrush b{BS_PATTERN, 0};
    // Converted once here so brushColor can read pixels as 32-bit words; copies of the brush share
    // this tile.
    b.pattern = std::make_shared<const QImage>(tile.convertToFormat(QImage::Format_RGB32));
    b.monochrome = monochrome;
    return b;
}

void CDC::setClipRegion(const QRegion& region)
{
    // An empty region has an empty bounding rectangle, so it becomes a clip of no pixels, which is
    // not the same as no clip at all.
    if (region.rectCount() <= 1) {
        // A plain rectangle (or nothing) stays a clip rectangle.
        const QRect b = region.boundingRect();
        m_state.clip = RECT{b.x(), b.y(), b.x() + b.width(), b.y() + b.height()};
        m_state.clipRegion.reset();
        return;
    }
    // For a region of several rectangles the bounding box is kept as well, so rectangle tests such
    // as SetPixel's reject most points before the region is searched.
    const QRect b = region.boundingRect();
    m_state.clip = RECT{b.x(), b.y(), b.x() + b.width(), b.y() + b.height()};
    m_state.clipRegion = region;
}

std::optional<QRegion> CDC::GetClipRegion() const
{
    // No value means drawing is not clipped at all.
    if (m_state.clipRegion)
        return m_state.clipRegion;
    if (m_state.clip)
        return QRegion(ToQRect(*m_state.clip));
    return std::nullopt;
}

void CDC::SelectClipRegion(const QRegion* region)
{
    // A null region removes clipping.
    if (!region) {
        m_state.clip.reset();
        m_state.clipRegion.reset();
        return;
    }
    setClipRegion(*region);
}

void CDC::ExcludeClipRect(const RECT& r)
{
    const QRect q = ToQRect(r.Normalized());
    // With no clip, the rectangle is cut from everywhere(), so only that rectangle is excluded.
    setClipRegion(GetClipRegion().value_or(everywhere()).subtracted(q));
}

void CDC::OffsetClipRgn(int dx, int dy)
{
    // Without a clip there is nothing to move.
    if (!m_state.clip)
        return;
    // Clamping keeps the translated coordinates inside QRect's range, and the intersection below
    // keeps the result bounded too.
    dx = std::clamp(dx, -kEverywhere, kEverywhere);
    dy = std::clamp(dy, -kEverywhere, kEverywhere);
    setClipRegion(GetClipRegion()->translated(dx, dy).intersected(everywhere()));
}

void CDC::FillRegion(const QRegion& region, const CBrush& brush)
{
    if (region.isEmpty() || brush.IsNull())
        return;
    // The region is filled as a path with a null pen, so no outline is drawn; the pen and brush
    // are put back afterwards.
    QPainterPath path;
    path.addRegion(region);
    const CPen pen = m_state.pen;
    const CBrush old = m_state.brush;
    m_state.pen = CPen::Null();
    m_state.brush = brush;
    figure(path, QPainterPath(), nullptr, true);
    m_state.pen = pen;
    m_state.brush = old;
}

void CDC::FrameRegion(const QRegion& region, const CBrush& brush, int width, int height)
{
    // The thickness is kept between 1 and 65536.
    width = std::clamp(width, 1, 1 << 16);
    height = std::clamp(height, 1, 1 << 16);
    // The inside: what stays in the region when moved by the frame's
    // thickness in each direction.
    const QRegion inside = region.intersected(region.translated(width, 0))
                               .intersected(region.translated(-width, 0))
                               .intersected(region.translated(0, height))
                               .intersected(region.translated(0, -height));
    // Example: a 10-by-10 square from 0 with width and height 2 has an inside from 2 to 8 on both
    // axes, so the fill is a band 2 pixels wide along every edge.
    FillRegion(region.subtracted(inside), brush);
}

void CDC::InvertRegion(const QRegion& region)
{
    // A QRegion's rectangles do not overlap, so no pixel is inverted twice.
    for (const QRect& q : region)
        InvertRect(RECT{q.x(), q.y(), q.x() + q.width(), q.y() + q.height()});
}

bool CDC::ExtFloodFill(int x, int y, COLORREF color, unsigned type)
{
    // Works only on the raster image, and needs a brush.
    if (!m_image || m_state.brush.IsNull())
        return false;
    const RECT b = visibleBounds();
    // The whole visible area is recorded, since the filled area is not known beforehand.
    track(b);
    auto visible = [&](int px, int py) {
        return px >= b.left && px < b.right && py >= b.top && py < b.bottom &&
               (!m_state.clipRegion || m_state.clipRegion->contains(QPoint(px, py)));
    };
    if (!visible(x, y))
        return false;
    // The colour in the image's 0x00RRGGBB layout.
    const uint32_t target = ((GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
    auto rgbAt = [&](int px, int py) {
        return reinterpret_cast<const uint32_t*>(m_image->constScanLine(py + m_org.y))[px + m_org.x] & 0xFFFFFFu;
    };
    // FLOODFILLSURFACE spreads over pixels of the given colour; any other type spreads over pixels
    // that differ from it, stopping at a border of that colour.
    auto fills = [&](int px, int py) {
        const bool same = rgbAt(px, py) == target;
        return type == FLOODFILLSURFACE ? same : !same;
    };
    // A start point that does not qualify paints nothing and returns false.
    if (!fills(x, y))
        return false;
    // The area is found first, then painted, so that the brush's own colours
    // do not stop or extend it.
    const int w = int(b.Width()), h = int(b.Height());
    // One mark per visible pixel, indexed from the bounds' top-left corner.
    std::vector<uint8_t> in(size_t(w) * size_t(h), 0);
    // Each pixel is marked when pushed, so it is pushed at most once and the stack never holds
    // more than w * h entries.
    std::vector<POINT> todo{POINT{x, y}};
    in[size_t(y - b.top) * size_t(w) + size_t(x - b.left)] = 1;
    while (!todo.empty()) {
        const POINT p = todo.back();
        todo.pop_back();
        // Only the four side neighbours connect; diagonal ones do not.
        const POINT next[4] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (const POINT& n : next) {
            if (!visible(n.x, n.y))
                continue;
            uint8_t& seen = in[size_t(n.y - b.top) * size_t(w) + size_t(n.x - b.left)];
            if (seen || !fills(n.x, n.y))
                continue;
            seen = 1;
            todo.push_back(n);
        }
    }
    const uint32_t solid = (GetRValue(m_state.brush.color) << 16) | (GetGValue(m_state.brush.color) << 8) |
                           GetBValue(m_state.brush.color);
    for (int py = 0; py < h; ++py) {
        auto* line = reinterpret_cast<uint32_t*>(m_image->scanLine(py + b.top + m_org.y));
        for (int px = 0; px < w; ++px) {
            if (!in[size_t(py) * size_t(w) + size_t(px)])
                continue;
            uint32_t c = solid;
            // A brush that is not solid is looked up per pixel, and a transparent hatch gap leaves
            // the pixel as it was.
            if (!m_state.brush.IsSolid()) {
                const auto bc = brushColor(m_state.brush, px + b.left, py + b.top);
                if (!bc)
                    continue;
                c = (GetRValue(*bc) << 16) | (GetGValue(*bc) << 8) | GetBValue(*bc);
            }
            line[px + b.left + m_org.x] = 0xFF000000u | c;
        }
    }
    return true;
}
