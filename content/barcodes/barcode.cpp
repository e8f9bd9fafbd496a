/*
 * Draws, measures and stores the linear barcode symbologies, with static helpers that map boxes
 * given along and across the symbol onto device rectangles for each rotation. A drawing finds the
 * resolutions to lay out at, gets the layout from one shared cache (built only on a miss from a
 * key of the symbology, its metrics and the text), rescales it to the device, fills each bar
 * clipped to the host's rectangle, then draws the human-readable line. Each symbology's Load reads
 * its record fields in a fixed order, and Save must write the same fields in the same order and
 * widths. Factory functions create a symbology by type key or by name, or read one from a record.
 */
#include "content/barcodes/barcode.h"
#include "content/barcodes/layoutcache.h"
#include "platform/codepage.h"

#include "content/barcodes/qrcode.h"
#include "platform/muldiv.h"
#include "platform/units.h"

#include <algorithm>
#include <cctype>
#include <limits>

using namespace barcodes;

namespace {

// Held in 64 bits so the origin plus a large offset cannot overflow before the edges are clamped
// to 32 bits.
struct Rect64 {
    int64_t left, top, right, bottom;
};

// Example at 900 with x=100, y=200, along [0,10) and across [0,5): {100,190,105,200}, so along
// runs up the device and across runs right. An unknown rotation gives an empty rectangle.
Rect64 MapRect64(int rotation, int x, int y, int64_t u0, int64_t u1, int64_t v0, int64_t v1)
{
    switch (rotation) {
    case 0: return {x + u0, y + v0, x + u1, y + v1};
    case 900: return {x + v0, y - u1, x + v1, y - u0};
    case 1800: return {x - u1, y - v1, x - u0, y - v0};
    case 2700: return {x - v1, y + u0, x - v0, y + u1};
    default: return {0, 0, 0, 0};
    }
}

// Maps one point as a zero-size box, so every corner of the mapped box is that point; the result
// is clamped to 32 bits.
POINT MapPoint(int rotation, int x, int y, int64_t along, int64_t across)
{
    const Rect64 r = MapRect64(rotation, x, y, along, along, across, across);
    switch (rotation) {
    case 900: return {units::clamp32(r.left), units::clamp32(r.bottom)};
    case 1800: return {units::clamp32(r.right), units::clamp32(r.bottom)};
    case 2700: return {units::clamp32(r.right), units::clamp32(r.top)};
    default: return {units::clamp32(r.left), units::clamp32(r.top)};
    }
}

// Only these four rotations are drawn; the helpers below draw nothing for any other value.
bool ValidRotation(int rotation)
{
    return rotation == 0 || rotation == 900 || rotation == 1800 || rotation == 2700;
}

// Micrometres of a pixel count, truncated or rounded; 0 for resolution <= 0.
int32_t PixelsToUm(int64_t pixels, int resolution, bool rounded)
{
    // A resolution of zero or less gives 0 and never reaches the division.
    if (resolution <= 0)
        return 0;
    return rounded ? units::PxToUm(pixels, resolution) : units::PxToUmTruncated(pixels, resolution);
}

// Truncates to at most kMaxHumanReadable bytes; the argument is taken by value and returned.
std::string CutLine(std::string s)
{
    if (s.size() > kMaxHumanReadable)
        s.resize(kMaxHumanReadable);
    return s;
}

} // namespace

// --- CBarcode ---------------------------------------------------------------------

int32_t CBarcode::GetHeight(const BarcodeHost& /*host*/, std::string_view /*text*/, int /*resolution*/) const
{
    // Default height is the stored bar height, whatever the text or resolution.
    return GetBarHeight();
}

// Each edge is clamped to 32 bits on its own.
RECT CBarcode::MapRect(int rotation, int x, int y, int64_t along0, int64_t along1, int64_t across0, int64_t across1)
{
    const Rect64 r = MapRect64(rotation, x, y, along0, along1, across0, across1);
    return RECT{units::clamp32(r.left), units::clamp32(r.top), units::clamp32(r.right), units::clamp32(r.bottom)};
}

void CBarcode::DrawBar(CDC& dc, COLORREF color, int rotation, int64_t offset, const RECT& clip, int x, int y,
                       int64_t width, int64_t height)
{
    // Bars of no width or height are skipped; a bar spans offset..offset+width along and 0..height
    // across.
    if (width <= 0 || height <= 0)
        return;
    FillMapped(dc, color, rotation, x, y, offset, offset + width, 0, height, clip);
}

void CBarcode::FillMapped(CDC& dc, COLORREF color, int rotation, int x, int y, int64_t along0, int64_t along1,
                          int64_t across0, int64_t across1, const RECT& clip)
{
    // An invalid rotation or an empty or inverted box draws nothing.
    if (!ValidRotation(rotation) || along1 <= along0 || across1 <= across0)
        return;
    const Rect64 r = MapRect64(rotation, x, y, along0, along1, across0, across1);
    const RECT c = clip.Normalized();
    // The intersection with the clip is taken in 64 bits, so a box far off the device cannot wrap
    // before clamping.
    const RECT cut{units::clamp32(std::max<int64_t>(r.left, c.left)), units::clamp32(std::max<int64_t>(r.top, c.top)),
                   units::clamp32(std::min<int64_t>(r.right, c.right)), units::clamp32(std::min<int64_t>(r.bottom, c.bottom))};
    // No overlap with the clip means nothing is filled.
    if (cut.IsEmpty())
        return;
    dc.FillSolidRect(cut, color);
}

bool CBarcode::DrawHumanReadableChar(CDC& dc, int rotation, int64_t offset, int64_t across, const RECT& clip, int x,
                                     int y, char ch, bool centred)
{
    if (!ValidRotation(rotation))
        return false;
    const std::string_view s(&ch, 1);
    const SIZE size = dc.GetTextExtent(s);
    // Centred example: offset 50 and a character 8 pixels wide give a left edge of 46.
    const int64_t left = centred ? offset - size.cx / 2 : offset;
    const Rect64 r = MapRect64(rotation, x, y, left, left + size.cx, across, across + size.cy);
    const RECT c = clip.Normalized();
    // A character that would be cut by the clip is skipped and false returned, never drawn in
    // part.
    if (r.left < c.left || r.top < c.top || r.right > c.right || r.bottom > c.bottom)
        return false;
    const POINT ref = MapPoint(rotation, x, y, left, across);
    // Top-left alignment makes the mapped point the character's reading-direction top-left; the
    // caller's alignment is restored afterwards.
    const unsigned oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.ExtTextOut(ref.x, ref.y, ETO_CLIPPED, &c, s);
    dc.SetTextAlign(oldAlign);
    return true;
}

// --- CBarcodeModular ----------------------------------------------------------------

bool CBarcodeModular::Load(RecordReader& r)
{
    // The record layout: two bytes, a 16-bit and two 32-bit fields, in exactly the order Save
    // writes them.
    m_quietZones = r.u8();
    m_showText = r.u8();
    m_gapCorrection = r.i16();
    m_barHeight = r.i32();
    m_module = r.i32();
    return r.ok();
}

void CBarcodeModular::Save(RecordWriter& w) const
{
    w.u8(m_quietZones);
    w.u8(m_showText);
    w.i16(m_gapCorrection);
    w.i32(m_barHeight);
    w.i32(m_module);
}

int32_t CBarcodeModular::WidthToUm(int64_t pixels, int resolution) const
{
    // The modular default truncates the micrometres.
    return PixelsToUm(pixels, resolution, false);
}

int32_t CBarcodeModular::GetWidth(std::string_view text, int resolution) const
{
    if (resolution <= 0 || text.empty())
        return 0;
    // Laid out at the same resolution along and across; a layout with no bars measures 0.
    const auto layout = Layout(text, resolution, resolution);
    if (!layout || layout->bars.empty())
        return 0;
    return WidthToUm(layout->width, resolution);
}

int64_t ScalePixels(int64_t v, int from, int to)
{
    if (from <= 0 || to <= 0 || from == to)
        return v;
    // Clamping to plus or minus 2^40 keeps v * to inside int64 for any positive int resolution.
    const int64_t limit = int64_t(1) << 40;
    v = std::clamp(v, -limit, limit);
    const int64_t p = v * to;
    // Rounds half away from zero, symmetric in sign: v=1, from=3, to=2 gives p=2 and (4+3)/6 = 1;
    // v=-1 gives -1.
    return p >= 0 ? (2 * p + from) / (2 * int64_t(from)) : -((-2 * p + from) / (2 * int64_t(from)));
}

void LayoutResolutions(const BarcodeHost& host, int resX, int resY, int& along, int& across)
{
    // A positive host layout resolution replaces the device's. The pair is swapped at 900 and
    // 2700, overrides included, so "along" follows the symbol.
    along = host.layoutResX > 0 ? host.layoutResX : resX;
    across = host.layoutResY > 0 ? host.layoutResY : resY;
    if (host.rotation == 900 || host.rotation == 2700)
        std::swap(along, across);
}

namespace {

// The layout made at `from` pixels per inch along the symbol, moved to the
// device's `to`: every edge scaled on its own, so the symbol keeps its
// width; a bar never vanishes: one narrower than a pixel there takes the
// pixel that holds its middle.
void ScaleLayout(LinearLayout& layout, int from, int to)
{
    if (from == to || from <= 0 || to <= 0)
        return;
    for (BarRun& bar : layout.bars) {
        const int64_t start = ScalePixels(bar.offset, from, to);
        const int64_t end = ScalePixels(bar.offset + bar.width, from, to);
        // A bar that still covers at least one pixel keeps its own scaled edges.
        if (end > start) {
            bar.offset = start;
            bar.width = end - start;
            continue;
        }
        // Twice the middle, in pixels of `to`, rounded down.
        const int64_t twice = (2 * bar.offset + bar.width) * to;
        // Floor division, so a negative middle rounds down like a positive one.
        const int64_t middle2 = twice >= 0 ? twice / from : -((-twice + from - 1) / from);
        bar.offset = middle2 >= 0 ? middle2 / 2 : -((-middle2 + 1) / 2);
        bar.width = 1;
    }
    // Characters and the total width use the same rounding as the bar edges, so the text stays in
    // step with the bars.
    for (LayoutChar& c : layout.chars)
        c.offset = ScalePixels(c.offset, from, to);
    layout.width = ScalePixels(layout.width, from, to);
}

} // namespace

BarcodeDrawResult CBarcodeModular::Draw(const BarcodeHost& host, CDC& dc, int resX, int resY, int x, int y,
                                        std::string_view text) const
{
    if (text.empty())
        return BarcodeDrawResult::kEmpty;
    const int rotation = host.rotation;
    // Device resolutions, exchanged at 900 and 2700 so the first is along the symbol.
    int resAlong = resX, resAcross = resY;
    if (rotation == 900 || rotation == 2700)
        std::swap(resAlong, resAcross);
    int layAlong, layAcross;
    LayoutResolutions(host, resX, resY, layAlong, layAcross);
    // Laid out at the layout resolution, which can differ from the device's; ScaleLayout below
    // brings it to the device.
    auto layout = Layout(text, layAlong, layAcross);
    if (!layout)
        return BarcodeDrawResult::kNotEncodable;
    if (layout->bars.empty())
        return BarcodeDrawResult::kEmpty;
    // The module in pixels at the layout resolution; a module rounding to 0 reports kDrawn without
    // drawing anything.
    const int n = std::max(0, units::UmToPx(m_module, layAlong));
    if (n == 0) // a symbol of no size: nothing to draw
        return BarcodeDrawResult::kDrawn;
    ScaleLayout(*layout, layAlong, resAlong);
    // Only layouts that recorded their resolutions (the EAN family) get the device's, which the
    // EAN text drawing uses to size its font width.
    if (layout->resAlong > 0) {
        layout->resAlong = resAlong;
        layout->resAcross = resAcross;
    }
    int64_t h = 0, longH = 0;
    // Heights use the device's across resolution, since ScaleLayout changes positions along the
    // symbol only.
    BarHeights(resAcross, h, longH);
    const COLORREF color = host.barColor;
    for (const BarRun& bar : layout->bars)
        DrawBar(dc, color, rotation, bar.offset, host.deviceRect, x, y, bar.width, bar.longBar ? longH : h);
    if (m_showText) {
        // The quiet zone is 10 modules at the layout resolution, then scaled: n=4 at 300 on a 600
        // device gives 80 pixels.
        const int quiet = units::clamp32(ScalePixels(10 * int64_t(n), layAlong, resAlong));
        DrawHumanReadable(host, dc, *layout, quiet, h, x, y, host.context.labelNumber, text);
    }
    return BarcodeDrawResult::kDrawn;
}

void CBarcodeModular::BarHeights(int resAcross, int64_t& shortBars, int64_t& longBars) const
{
    // Both heights come from the stored bar height; a negative pixel count becomes 0.
    shortBars = longBars = std::max(0, units::UmToPx(m_barHeight, resAcross));
}

void CBarcodeModular::DrawHumanReadable(const BarcodeHost& host, CDC& dc, const LinearLayout& /*layout*/, int quiet,
                                        int64_t h, int x, int y, int labelNumber, std::string_view text) const
{
    const std::string line = CutLine(HumanReadableText(text, labelNumber));
    if (line.empty() || !ValidRotation(host.rotation))
        return;
    // The line starts after the quiet zone only when quiet zones are on, and sits h below the
    // origin, under the bars.
    const int along = m_quietZones ? quiet : 0;
    const POINT ref = MapPoint(host.rotation, x, y, along, h);
    host.DrawTextLine(dc, ref, along, units::clamp32(h), line);
}

// --- Code 39 ---------------------------------------------------------------------------

bool CBarcodeCode39::Load(RecordReader& r)
{
    // Modular fields first, then this symbology's own, mirroring Save.
    CBarcodeModular::Load(r);
    m_ratio = r.i16();
    m_addCheckDigit = r.u8();
    m_reserved = r.i16();
    m_showCheckDigit = r.u8();
    return r.ok();
}

void CBarcodeCode39::Save(RecordWriter& w) const
{
    CBarcodeModular::Save(w);
    w.i16(m_ratio);
    w.u8(m_addCheckDigit);
    w.i16(m_reserved);
    w.u8(m_showCheckDigit);
}

std::optional<LinearLayout> CBarcodeCode39::Layout(std::string_view text, int resAlong, int /*resAcross*/) const
{
    LayoutMetrics m;
    m.n = std::max(0, units::UmToPx(m_module, resAlong));
    // Wide element = n x ratio / 10, e.g. n=4 with ratio 25 gives 10.
    m.w = std::max(0, MulDiv(m.n, m_ratio, 10));
    m.g = m_gapCorrection;
    m.quietZones = m_quietZones != 0;
    const bool check = m_addCheckDigit != 0;
    // Resolution reaches the key only through n and w, so resolutions giving the same module
    // pixels share a layout. The builder runs only on a cache miss.
    return Layouts().Get(LayoutKey({m.n, m.w, m.g, int32_t(m.quietZones), int32_t(check)}, text),
                         [&] { return LayoutCode39(text, check, m); });
}

std::string CBarcodeCode39::HumanReadableText(std::string_view text, int labelNumber) const
{
    // A label number below 1 is the design view: the text is tagged with the symbology.
    if (labelNumber < 1)
        return "{Code39} " + std::string(text);
    std::string line(text);
    // The check character is appended only when it is both added and shown.
    if (m_addCheckDigit && m_showCheckDigit)
        line += Code39CheckChar(text);
    return line;
}

// --- 2 of 5 interleaved -------------------------------------------------------------------

bool CBarcodeCode2of5Int::Load(RecordReader& r)
{
    CBarcodeModular::Load(r);
    m_ratio = r.i16();
    m_addCheckDigit = r.u8();
    m_reserved1 = r.u8();
    m_reserved2 = r.i32();
    m_showCheckDigit = r.u8();
    return r.ok();
}

void CBarcodeCode2of5Int::Save(RecordWriter& w) const
{
    CBarcodeModular::Save(w);
    w.i16(m_ratio);
    w.u8(m_addCheckDigit);
    w.u8(m_reserved1);
    w.i32(m_reserved2);
    w.u8(m_showCheckDigit);
}

std::optional<LinearLayout> CBarcodeCode2of5Int::Layout(std::string_view text, int resAlong, int /*resAcross*/) const
{
    LayoutMetrics m;
    m.n = std::max(0, units::UmToPx(m_module, resAlong));
    m.w = std::max(0, MulDiv(m.n, m_ratio, 10));
    m.g = m_gapCorrection;
    m.quietZones = m_quietZones != 0;
    const bool check = m_addCheckDigit != 0;
    return Layouts().Get(LayoutKey({m.n, m.w, m.g, int32_t(m.quietZones), int32_t(check)}, text),
                         [&] { return LayoutItf(text, check, m); });
}

std::string CBarcodeCode2of5Int::HumanReadableText(std::string_view text, int labelNumber) const
{
    if (labelNumber < 1)
        return "2/5 int " + std::string(text);
    std::string line(text);
    if (m_addCheckDigit && m_showCheckDigit) {
        const std::string digits = ItfDigits(text, false);
        // The mod-10 digit is computed over ItfDigits of the text and appended as an ASCII digit.
        line += char('0' + Mod10CheckDigit(digits));
    }
    return line;
}

// --- Code 128 and EAN 128 ----------------------------------------------------------------

bool CBarcodeCode128::Load(RecordReader& r)
{
    CBarcodeModular::Load(r);
    // Four bytes after the modular fields are skipped on load; Save writes them as a zero int32.
    r.skip(4);
    return r.ok();
}

void CBarcodeCode128::Save(RecordWriter& w) const
{
    CBarcodeModular::Save(w);
    w.i32(0);
}

std::optional<std::vector<int>> CBarcodeCode128::Codewords(std::string_view text) const
{
    return Code128Codewords(text, UsesFNC1());
}

barcodes::LayoutCache& CBarcodeModular::Layouts()
{
    // One function-local static cache, shared by every symbology and object and created on first
    // use.
    static barcodes::LayoutCache cache;
    return cache;
}

std::string CBarcodeModular::LayoutKey(std::initializer_list<int32_t> made, std::string_view text) const
{
    // The symbology, what its layout is made from, then the text.
    std::string key;
    // Type key and each value are appended as raw native-order bytes of fixed width, then the
    // text. The type prefix keeps symbologies with equal values apart.
    key.reserve(sizeof(int32_t) * (made.size() + 1) + text.size());
    const int32_t type = GetTypeKey();
    key.append(reinterpret_cast<const char*>(&type), sizeof type);
    for (const int32_t v : made)
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    key.append(text);
    return key;
}

std::optional<LinearLayout> CBarcodeCode128::Layout(std::string_view text, int resAlong, int /*resAcross*/) const
{
    LayoutMetrics m;
    // No wide element here: Code 128's key has no ratio.
    m.n = std::max(0, units::UmToPx(m_module, resAlong));
    m.g = m_gapCorrection;
    m.quietZones = m_quietZones != 0;
    const bool fnc1 = UsesFNC1();
    const std::string key = LayoutKey({m.n, m.g, int32_t(m.quietZones), int32_t(fnc1)}, text);
    return Layouts().Get(key, [&]() -> std::optional<LinearLayout> {
        const auto cw = Code128Codewords(text, fnc1);
        if (!cw)
            return text.empty() ? std::optional<LinearLayout>(LinearLayout{}) : std::nullopt;
        return LayoutCode128(*cw, m);
    });
}

std::string CBarcodeCode128::HumanReadableText(std::string_view text, int labelNumber) const
{
    // The design view prefixes the symbology's name.
    if (labelNumber < 1)
        return GetName() + " " + std::string(text);
    return std::string(text);
}

int32_t CBarcodeCode128::WidthToUm(int64_t pixels, int resolution) const
{
    // Code 128 rounds its width instead of truncating.
    return PixelsToUm(pixels, resolution, true);
}

// --- EAN family -----------------------------------------------------------------------------

int32_t CBarcodeEAN::GetNominalBarHeight() const
{
    // Example module 330, truncation 20: 330 x 22860 / 330 = 22860, then x 80 / 100 = 18288
    // micrometres; the module product is divided first.
    return units::clamp32((100 - int64_t(m_truncation)) * (int64_t(m_module) * 22860 / 330) / 100);
}

int32_t CBarcodeEAN::GetHeight(const BarcodeHost& host, std::string_view /*text*/, int /*resolution*/) const
{
    // The font height's magnitude is taken as points, converted at 72 per inch and truncated: 10
    // gives 3527 micrometres.
    const int64_t fontHeight = host.font.lfHeight < 0 ? -int64_t(host.font.lfHeight) : host.font.lfHeight;
    return units::clampAdd(GetNominalBarHeight(), units::PxToUmTruncated(fontHeight, 72));
}

void CBarcodeEAN::BarHeights(int resAcross, int64_t& shortBars, int64_t& longBars) const
{
    shortBars = std::max(0, units::UmToPx(GetNominalBarHeight(), resAcross));
    // Guard bars add 5 modules, rounded: at 300 per inch with module 330, (99000 + 2540) x 5 /
    // 25400 = 19 pixels.
    longBars = shortBars + std::max<int64_t>(0, (int64_t(resAcross) * m_module + 2540) * 5 / 25400);
}

std::optional<LinearLayout> CBarcodeEAN::Layout(std::string_view text, int resAlong, int resAcross) const
{
    // An empty text gives an empty layout without touching the cache.
    if (text.empty())
        return LinearLayout{};
    LayoutMetrics m;
    m.n = std::max(0, units::UmToPx(m_module, resAlong));
    m.g = m_gapCorrection;
    m.quietZones = m_quietZones != 0;
    const auto kind = Kind();
    // The resolutions are in the key because the built layout stores them.
    const std::string key = LayoutKey({int32_t(kind), m.n, m.g, int32_t(m.quietZones), resAlong, resAcross}, text);
    return Layouts().Get(key, [&]() -> std::optional<LinearLayout> {
        LinearLayout layout = LayoutEan(kind, text, m);
        layout.resAlong = resAlong;
        layout.resAcross = resAcross;
        return layout;
    });
}

int32_t CBarcodeEAN::WidthToUm(int64_t pixels, int resolution) const
{
    return PixelsToUm(pixels, resolution, true);
}

void CBarcodeEAN::DrawHumanReadable(const BarcodeHost& host, CDC& dc, const LinearLayout& layout, int /*quiet*/,
                                    int64_t h, int x, int y, int /*labelNumber*/, std::string_view /*text*/) const
{
    if (!ValidRotation(host.rotation))
        return;
    // SaveDC/RestoreDC undo the font, colour and background changes made here.
    const int saved = dc.SaveDC();
    LOGFONTA f = host.deviceFont;
    // The escapement turns the digits with the symbol.
    f.lfEscapement = EscapementForRotation(host.rotation);
    f.lfOrientation = f.lfEscapement;
    dc.SelectFont(f);
    if (layout.resAlong > 0 && layout.resAcross > 0 && layout.resAlong != layout.resAcross) {
        // The device font is sized by the resolution across the symbol; at
        // another resolution along it the digits are narrowed or widened to
        // the same share of their 7-module cells.
        TEXTMETRICA tm;
        dc.GetTextMetrics(tm);
        // Example: average width 10, along 600, across 300 gives (6000 + 150) / 300 = 20.
        const int64_t width = (int64_t(tm.tmAveCharWidth) * layout.resAlong + layout.resAcross / 2) / layout.resAcross;
        // Clamped to at least 1, since a width of 0 would leave the font at its default width.
        f.lfWidth = int32_t(std::clamp<int64_t>(width, 1, 1000000));
        dc.SelectFont(f);
    }
    dc.SetTextColor(host.textColor);
    if (host.transparent) {
        dc.SetBkMode(TRANSPARENT);
    } else {
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(host.fillColor);
    }
    for (const LayoutChar& c : layout.chars)
        DrawHumanReadableChar(dc, host.rotation, c.offset, h, host.deviceRect, x, y, c.ch, c.centred);
    dc.RestoreDC(saved);
}

bool CBarcodeEAN13::Load(RecordReader& r)
{
    // The truncation follows the modular fields; UPCA inherits this, EAN 8 overrides it.
    CBarcodeModular::Load(r);
    m_truncation = r.i16();
    return r.ok();
}

void CBarcodeEAN13::Save(RecordWriter& w) const
{
    CBarcodeModular::Save(w);
    w.i16(m_truncation);
}

// --- Factory ------------------------------------------------------------------------------

std::unique_ptr<CBarcode> CreateBarcode(int16_t key)
{
    // Any unknown key gives null.
    switch (key) {
    case kKeyCode39: return std::make_unique<CBarcodeCode39>();
    case kKeyCode2of5Int: return std::make_unique<CBarcodeCode2of5Int>();
    case kKeyEAN13: return std::make_unique<CBarcodeEAN13>();
    case kKeyUPCA: return std::make_unique<CBarcodeUPCA>();
    case kKeyEAN8: return std::make_unique<CBarcodeEAN8>();
    case kKeyCode128: return std::make_unique<CBarcodeCode128>();
    case kKeyEAN128: return std::make_unique<CBarcodeEAN128>();
    case kKeyQRCode: return std::make_unique<CBarcodeQRCode>();
    default: return nullptr;
    }
}

std::unique_ptr<CBarcode> CreateBarcodeByName(std::string_view name)
{
    // Each key is tried in this order and the first name matching without case wins; the other
    // objects made on the way are discarded.
    static const int16_t keys[] = {kKeyCode39, kKeyCode2of5Int, kKeyEAN13,  kKeyUPCA,
                                   kKeyEAN8,   kKeyCode128,     kKeyEAN128, kKeyQRCode};
    for (int16_t key : keys) {
        auto b = CreateBarcode(key);
        if (codepage::EqualsNoCase(b->GetName(), name))
            return b;
    }
    return nullptr;
}

std::unique_ptr<CBarcode> ReadBarcode(RecordReader& reader, int16_t key)
{
    auto b = CreateBarcode(key);
    // Only an unknown key marks the reader damaged; an incomplete record just returns null.
    if (!b) {
        reader.setDamaged();
        return nullptr;
    }
    if (!b->Load(reader))
        return nullptr;
    return b;
}
