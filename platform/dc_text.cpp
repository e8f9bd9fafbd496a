// Text output of the device context.
#include "platform/codepage.h"
#include "platform/dc.h"
#include "platform/dc_internal.h"
#include "platform/font.h"
#include "platform/qtrect.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

QColor qcolorOf(COLORREF c)
{
    return QColor(int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c)));
}

int clamp32(int64_t v)
{
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

QRect qrectOf(const RECT& r)
{
    return ToQRect(r);
}

} // namespace

const QPaintDevice* CDC::device() const
{
    if (m_image)
        return m_image;
    return m_painter ? m_painter->device() : nullptr;
}

LOGFONTA CDC::SelectFont(const LOGFONTA& font)
{
    LOGFONTA old = m_state.font;
    m_state.font = font;
    m_state.font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return old;
}

unsigned CDC::SetTextAlign(unsigned align)
{
    const unsigned old = m_state.textAlign;
    m_state.textAlign = align;
    return old;
}

QFont CDC::CurrentQFont() const
{
    return gdifont::ToQFont(m_state.font, device());
}

bool CDC::GetTextMetrics(TEXTMETRICA& tm) const
{
    tm = gdifont::Metrics(m_state.font, device());
    return true;
}

SIZE CDC::GetTextExtent(std::string_view text) const
{
    const auto font = gdifont::Resolve(m_state.font, device());
    const QString s = codepage::ToUnicode(text, codepage::ForCharset(m_state.font.lfCharSet));
    const double extra = double(m_state.charExtra) * double(s.size());
    return SIZE{int32_t(std::lround(font->Advance(s) + extra)), font->TextMetrics().tmHeight};
}

bool CDC::drawTextLine(double x, double y, unsigned align, const QString& text, const RECT* clip,
                       const RECT* opaqueRect, bool rtl, const std::vector<double>* advances)
{
    QPainter local;
    QPainter* p = m_painter;
    if (m_image) {
        if (m_width <= 0 || m_height <= 0)
            return true;
        local.begin(m_image);
        local.translate(m_org.x, m_org.y);
        p = &local;
    } else if (p) {
        flushFills();
        p->save();
    } else {
        return false;
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    ClipPainter(*p);
    if (clip)
        p->setClipRect(qrectOf(*clip), Qt::IntersectClip);
    if (opaqueRect)
        p->fillRect(qrectOf(*opaqueRect), qcolorOf(m_state.bkColor));

    const auto font = gdifont::Resolve(m_state.font, device());
    p->setFont(font->Font());
    p->setRenderHint(QPainter::TextAntialiasing, m_state.font.lfQuality != NONANTIALIASED_QUALITY);
    if (rtl)
        p->setLayoutDirection(Qt::RightToLeft);
    const TEXTMETRICA& tm = font->TextMetrics();
    const QFontMetricsF& fm = font->FontMetrics();
    // Characters placed one by one: by the advances given, or by their own
    // advance and the character extra.
    std::vector<double> own;
    if (!advances && m_state.charExtra != 0 && !text.isEmpty()) {
        own.reserve(size_t(text.size()));
        for (const QChar ch : text)
            own.push_back(fm.horizontalAdvance(ch) + m_state.charExtra);
        advances = &own;
    }
    if (advances && advances->size() != size_t(text.size()))
        advances = nullptr;
    // Right-to-left scripts are ordered and joined by the line as a whole:
    // placed one by one they would stand in stored order, unjoined. The
    // advances then give the line's width alone.
    const bool wholeLine = rtl || std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
    double width = 0;
    if (advances) {
        for (double a : *advances)
            width += a;
    } else {
        width = font->Advance(text);
    }

    double dx = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        dx = -width / 2;
    else if (align & TA_RIGHT)
        dx = -width;
    double baseline = tm.tmAscent; // TA_TOP
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -tm.tmDescent;

    const bool byChar = advances && !wholeLine;
    // Kept glyphs go to raster targets only: other engines (a PDF or a
    // printer) would draw them as outlines, not as text.
    const bool raster = p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster;
    const bool shapedLine =
        raster && !byChar && !wholeLine && !m_state.font.lfUnderline && !m_state.font.lfStrikeOut;
    const auto shaped = shapedLine ? font->Glyphs(text) : nullptr;
    if (m_tracked && m_image) {
        if (opaqueRect)
            track(clip ? dcpixel::intersect(opaqueRect->Normalized(), clip->Normalized()) : *opaqueRect);
        trackTextLine(x, y, QRectF(dx, baseline - tm.tmAscent, width, tm.tmHeight),
                      shaped ? shaped->ink.translated(dx, baseline)
                             : fm.boundingRect(text).translated(dx, baseline),
                      byChar ? tm.tmHeight : 3.0, clip);
    }

    p->translate(x, y);
    if (m_state.font.lfEscapement % 3600 != 0)
        p->rotate(-m_state.font.lfEscapement / 10.0);
    if (m_state.bkMode == OPAQUE)
        p->fillRect(QRectF(dx, baseline - tm.tmAscent, width, tm.tmHeight), qcolorOf(m_state.bkColor));
    p->setPen(qcolorOf(m_state.textColor));
    if (byChar) {
        double at = dx;
        for (qsizetype i = 0; i < text.size(); ++i) {
            p->drawText(QPointF(at, baseline), QString(text[i]));
            at += (*advances)[size_t(i)];
        }
    } else if (!shaped) {
        p->drawText(QPointF(dx, baseline), text);
    } else {
        // Shaped once per font and text: the same glyphs at the same places
        // as drawText would shape them.
        for (const QGlyphRun& run : shaped->runs)
            p->drawGlyphRun(QPointF(dx, baseline), run);
    }

    if (m_image)
        local.end();
    else
        p->restore();
    return true;
}

void CDC::trackTextLine(double x, double y, const QRectF& cell, const QRectF& ink, double pad, const RECT* clip) const
{
    // The line's cell and its glyphs' ink (which may stand out of it), a
    // little more for antialiasing, turned with the escapement about the
    // reference point.
    QTransform turn;
    turn.translate(x, y);
    if (m_state.font.lfEscapement % 3600 != 0)
        turn.rotate(-m_state.font.lfEscapement / 10.0);
    const QRectF box = turn.mapRect(cell.united(ink).adjusted(-pad, -pad, pad, pad));
    const auto edge = [](double v) { return int(std::clamp<double>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    RECT r{edge(std::floor(box.left())), edge(std::floor(box.top())), edge(std::ceil(box.right())),
           edge(std::ceil(box.bottom()))};
    if (clip)
        r = dcpixel::intersect(r, clip->Normalized());
    track(r);
}

bool CDC::TextOut(int x, int y, std::string_view text)
{
    return ExtTextOut(x, y, 0, nullptr, text);
}

int CDC::SetTextCharacterExtra(int extra)
{
    const int old = m_state.charExtra;
    m_state.charExtra = std::clamp(extra, -4096, 4096);
    return old;
}

bool CDC::ExtTextOut(int x, int y, unsigned options, const RECT* rect, std::string_view text, const int* dx)
{
    const QString s = codepage::ToUnicode(text, codepage::ForCharset(m_state.font.lfCharSet));
    const bool rtl = (options & ETO_RTLREADING) || (m_state.textAlign & TA_RTLREADING);
    const RECT* clip = (rect && (options & ETO_CLIPPED)) ? rect : nullptr;
    const RECT* opaque = (rect && (options & ETO_OPAQUE)) ? rect : nullptr;
    if (clip && rect->Normalized().IsEmpty())
        return true;
    if (dx && size_t(s.size()) == text.size()) {
        const std::vector<double> advances(dx, dx + text.size());
        return drawTextLine(x, y, m_state.textAlign, s, clip, opaque, rtl, &advances);
    }
    return drawTextLine(x, y, m_state.textAlign, s, clip, opaque, rtl);
}

int CDC::DrawText(std::string_view text, RECT& rect, unsigned format)
{
    return DrawUnicodeText(codepage::ToUnicode(text, codepage::ForCharset(m_state.font.lfCharSet)), rect, format);
}

int CDC::DrawUnicodeText(const QString& all, RECT& rect, unsigned format)
{
    QStringList lines;
    if (format & DT_SINGLELINE) {
        QString one = all;
        one.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << one;
    } else {
        lines = all.split(QLatin1Char('\n'));
        for (QString& l : lines)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
    }
    const auto font = gdifont::Resolve(m_state.font, device());
    const QFontMetricsF& fm = font->FontMetrics();
    const int64_t lineHeight = font->TextMetrics().tmHeight;
    // Many lines of a huge font: the height stops at the 32-bit limit.
    const int total = clamp32(lineHeight * int64_t(lines.size()));
    double widest = 0;
    for (const QString& l : lines)
        widest = std::max(widest, font->Advance(l));

    if (format & DT_CALCRECT) {
        rect.right = clamp32(rect.left + int64_t(std::min(std::lround(widest), long(INT32_MAX))));
        rect.bottom = clamp32(int64_t(rect.top) + total);
        return total;
    }
    const RECT box = rect.Normalized();
    int64_t y = box.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = box.top + (box.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = box.bottom - lineHeight;
    }
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &box;
    const int savedBk = m_state.bkMode;
    const int savedEsc = m_state.font.lfEscapement;
    m_state.font.lfEscapement = 0; // laid out horizontally
    for (const QString& l : lines) {
        double x = box.left;
        unsigned align = TA_LEFT | TA_TOP;
        if (format & DT_CENTER) {
            x = box.left + box.Width() / 2.0;
            align = TA_CENTER | TA_TOP;
        } else if (format & DT_RIGHT) {
            x = box.right;
            align = TA_RIGHT | TA_TOP;
        }
        if (clip && y >= box.bottom)
            break; // the rest lies below the clipping box
        if ((format & DT_END_ELLIPSIS) && font->Advance(l) > double(box.Width()))
            drawTextLine(x, double(y), align, fm.elidedText(l, Qt::ElideRight, qreal(box.Width())), clip, nullptr,
                         false);
        else
            drawTextLine(x, double(y), align, l, clip, nullptr, false);
        y += lineHeight;
    }
    m_state.font.lfEscapement = savedEsc;
    m_state.bkMode = savedBk;
    return total;
}
