/*
 * Draws temporary XOR feedback (outlines, lines, inverted rectangles) straight into a view's back
 * buffer and gathers the union of the pixels it touched. The destructor passes that region to the
 * view's Flush once. Constructing the object first draws the pending scene and sizes the buffer,
 * so the feedback lands on the current picture.
 */
#include "shell/feedbackdc.h"

#include "shell/backbufferview.h"

#include <algorithm>

CFeedbackDC::CFeedbackDC(CBackBufferView& view)
    : m_view(view), m_dc((view.DrawPendingScene(), view.ensureBufferSize(), &view.m_buffer), view.LogPixelsX(), view.LogPixelsY())
{
}

CFeedbackDC::~CFeedbackDC()
{
    if (!m_dirty.isEmpty())
        m_view.Flush(m_dirty);
}

void CFeedbackDC::Touch(const RECT& r)
{
    const int left = std::min(r.left, r.right);
    const int top = std::min(r.top, r.bottom);
    const int right = std::max(r.left, r.right);
    const int bottom = std::max(r.top, r.bottom);
    // Corners are sorted first, so a reversed rectangle counts the same. Right and bottom are
    // exclusive, while QRect's corner form is inclusive, hence the -1. A zero-width rectangle such
    // as {10,10,10,20} adds nothing.
    if (right > left && bottom > top)
        m_dirty |= QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void CFeedbackDC::XorOutline(const RECT& r, int penStyle)
{
    CDCStateScope state(m_dc);
    m_dc.SetROP2(R2_NOTXORPEN);
    m_dc.SelectPen(CPen{penStyle, 1, RGB(0, 0, 0)});
    m_dc.SelectBrush(CBrush::Hollow());
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.Rectangle(r);
    Touch(r);
}

void CFeedbackDC::XorLine(POINT a, POINT b, int width)
{
    const int w = std::max(width, 1);
    {
        CDCStateScope state(m_dc);
        m_dc.SetROP2(R2_NOTXORPEN);
        m_dc.SelectPen(CPen{PS_SOLID, w, RGB(0, 0, 0)});
        m_dc.MoveTo(a.x, a.y);
        m_dc.LineTo(b.x, b.y);
    }
    // The pad covers the pen's spread beyond the centre line: width 5 gives pad 3, width 1 gives
    // pad 1.
    const int pad = w / 2 + 1;
    Touch(RECT{std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad + 1,
               std::max(a.y, b.y) + pad + 1});
}

void CFeedbackDC::Invert(const RECT& r)
{
    m_dc.InvertRect(r);
    Touch(r);
}
