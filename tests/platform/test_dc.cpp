// Pixel behaviour of the device context on a raster back buffer.
#include "platform/dc.h"
#include "support/test_support.h"

#include <QPainter>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

using testsupport::countDifferentPixels;
using testsupport::countPixels;
using testsupport::whiteImage;

namespace {
constexpr unsigned kBlack = 0x000000;
constexpr unsigned kWhite = 0xFFFFFF;
bool isBlack(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == kBlack; }
} // namespace

TEST(DeviceContext, ReportsItsResolution)
{
    QImage img = whiteImage(10, 10);
    CDC dc(&img, 300, 600);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 10);
}

// The bounds of the image and of any clip rectangle are half-open. Left and top are inclusive, and
// right and bottom are exclusive. For a 20-pixel image, indices 0 to 19 are writable.
TEST(DeviceContext, SetPixelExcludesTheRightAndBottomEdges)
{
    // Of the image and of the clip rectangle alike: the edge pixel is
    // outside, the one before it inside.
    QImage img = whiteImage(20, 20);
    CDC dc(&img);
    // The coordinate 20 is one past the last index, and -1 is one before the first. None of these
    // three calls may write, so the black count stays 0.
    dc.SetPixel(20, 5, RGB(0, 0, 0));
    dc.SetPixel(5, 20, RGB(0, 0, 0));
    dc.SetPixel(-1, 5, RGB(0, 0, 0));
    EXPECT_EQ(countPixels(img, kBlack), 0);
    dc.SetPixel(19, 5, RGB(0, 0, 0));
    dc.SetPixel(5, 19, RGB(0, 0, 0));
    EXPECT_TRUE(isBlack(img, 19, 5));
    EXPECT_TRUE(isBlack(img, 5, 19));

    img = whiteImage(20, 20);
    CDC clipped(&img);
    // With the clip {4,6,12,15}, pixels are accepted for x from 4 to 11 and y from 6 to 14. The
    // outside points probe one step past each edge and the excluded corner (12,15).
    clipped.IntersectClipRect(RECT{4, 6, 12, 15});
    for (POINT outside : {POINT{12, 8}, POINT{8, 15}, POINT{3, 8}, POINT{8, 5}, POINT{12, 15}})
        clipped.SetPixel(outside.x, outside.y, RGB(0, 0, 0));
    EXPECT_EQ(countPixels(img, kBlack), 0);
    for (POINT inside : {POINT{11, 8}, POINT{8, 14}, POINT{4, 8}, POINT{8, 6}, POINT{11, 14}}) {
        clipped.SetPixel(inside.x, inside.y, RGB(0, 0, 0));
        EXPECT_TRUE(isBlack(img, inside.x, inside.y)) << inside.x << "," << inside.y;
    }
    // The five inside points are distinct, so exactly five pixels turn black and nothing else was
    // touched.
    EXPECT_EQ(countPixels(img, kBlack), 5);
}

TEST(DeviceContext, LineToExcludesTheEndPixel)
{
    QImage img = whiteImage(20, 20);
    CDC dc(&img);
    dc.MoveTo(2, 5);
    // This line covers x from 2 to 11, which is 10 pixels. The end pixel at x 12 is left for a
    // following segment.
    dc.LineTo(12, 5);
    EXPECT_TRUE(isBlack(img, 2, 5));
    EXPECT_TRUE(isBlack(img, 11, 5));
    EXPECT_FALSE(isBlack(img, 12, 5));
    EXPECT_EQ(countPixels(img, kBlack), 10);
    // Diagonal: exactly one pixel per step of the major axis.
    QImage img2 = whiteImage(20, 20);
    CDC dc2(&img2);
    dc2.MoveTo(0, 0);
    // From (0,0) to (10,4) the major axis is x, with 10 steps. That gives 10 pixels with the end
    // point excluded, yet the current position still moves to the end point.
    dc2.LineTo(10, 4);
    EXPECT_EQ(countPixels(img2, kBlack), 10);
    EXPECT_EQ(dc2.GetCurrentPosition(), (POINT{10, 4}));
}

TEST(DeviceContext, RectangleExcludesRightAndBottomEdges)
{
    QImage img = whiteImage(20, 20);
    CDC dc(&img);
    dc.SelectBrush(CBrush::Solid(RGB(255, 0, 0)));
    // The box covers x 2..9 and y 3..7, which is 8 by 5 = 40 pixels. The interior is 6 by 3 = 18
    // red pixels, leaving 22 for the black border.
    dc.Rectangle(2, 3, 10, 8);
    // Border on the first and last pixel inside the box.
    EXPECT_TRUE(isBlack(img, 2, 3));
    EXPECT_TRUE(isBlack(img, 9, 7));
    EXPECT_EQ(img.pixel(10, 5) & 0xFFFFFF, kWhite);
    EXPECT_EQ(img.pixel(5, 8) & 0xFFFFFF, kWhite);
    // Filled inside the border.
    EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(countPixels(img, 0xFF0000), 6 * 3);
    EXPECT_EQ(countPixels(img, kBlack), 8 * 5 - 6 * 3);

    // Without a pen the fill loses the last row and column as well.
    QImage img2 = whiteImage(20, 20);
    CDC dc2(&img2);
    // With a null pen, only 7 by 4 = 28 pixels are filled. This is the box minus its right column
    // and bottom row.
    dc2.SelectPen(CPen::Null());
    dc2.SelectBrush(CBrush::Solid(RGB(0, 0, 255)));
    dc2.Rectangle(2, 3, 10, 8);
    EXPECT_EQ(countPixels(img2, 0x0000FF), 7 * 4);
}

TEST(DeviceContext, EllipseStaysInsideItsBox)
{
    QImage img = whiteImage(40, 40);
    CDC dc(&img);
    dc.SelectBrush(CBrush::Solid(RGB(0, 255, 0)));
    dc.Ellipse(5, 5, 25, 15);
    // The sentinels 99 and -1 lie outside the 40-pixel image, so any non-white pixel replaces
    // them. Extents of 5..24 and 5..14 mean the drawing never reaches the exclusive right and
    // bottom edges.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != kWhite) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_EQ(minX, 5);
    EXPECT_EQ(maxX, 24);
    EXPECT_EQ(minY, 5);
    EXPECT_EQ(maxY, 14);
    EXPECT_EQ(img.pixel(15, 10) & 0xFFFFFF, 0x00FF00u);
    // Corners of the box are outside the ellipse.
    EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFF, kWhite);
    EXPECT_EQ(img.pixel(24, 14) & 0xFFFFFF, kWhite);
}

TEST(DeviceContext, NotXorOutlinesDrawnTwiceRestoreTheImage)
{
    QImage img = whiteImage(60, 60);
    {
        // Something under the outline, so the test is not only on white.
        CDC dc(&img);
        dc.SelectBrush(CBrush::Solid(RGB(200, 30, 90)));
        dc.Rectangle(10, 10, 40, 40);
    }
    const QImage before = img.copy();
    CDC dc(&img);
    // NOTXOR computes NOT(pen XOR dst). Applying it twice gives back dst, but only if each pass
    // touches every pixel exactly once, which is what these checks assert.
    dc.SetROP2(R2_NOTXORPEN);
    dc.SelectPen(CPen{PS_DOT, 1, 0});
    const POINT box[5] = {{5, 5}, {5, 50}, {50, 50}, {50, 5}, {5, 5}};
    dc.Polyline(box, 5);
    EXPECT_GT(countDifferentPixels(before, img), 20);
    dc.Polyline(box, 5);
    EXPECT_EQ(countDifferentPixels(before, img), 0);

    dc.SelectPen(CPen{PS_SOLID, 1, 0});
    // The start and end points are the same here. The test expects more than 50 changed pixels,
    // and a second identical call must undo every one of them.
    dc.Arc(3, 7, 44, 29, 3, 7, 3, 7);
    EXPECT_GT(countDifferentPixels(before, img), 50);
    dc.Arc(3, 7, 44, 29, 3, 7, 3, 7);
    EXPECT_EQ(countDifferentPixels(before, img), 0);

    // MoveTo is repeated so that the second line starts at the same point and covers the same
    // pixels as the first.
    dc.MoveTo(0, 59);
    dc.LineTo(59, 0);
    dc.MoveTo(0, 59);
    dc.LineTo(59, 0);
    EXPECT_EQ(countDifferentPixels(before, img), 0);
}

TEST(DeviceContext, NotXorWithBlackPenInvertsEachPixelOnce)
{
    // A closed outline touches its shared corners once, so each pixel of it
    // is exactly inverted.
    QImage img = whiteImage(30, 30);
    CDC dc(&img);
    dc.SetROP2(R2_NOTXORPEN);
    // Each side is 10 pixels long with its end excluded, so the four sides cover 40 distinct
    // pixels. With the default black pen, NOT(0 XOR white) is black, so each pixel of the outline
    // turns black once.
    const POINT box[5] = {{2, 2}, {2, 12}, {12, 12}, {12, 2}, {2, 2}};
    dc.Polyline(box, 5);
    EXPECT_EQ(countPixels(img, kBlack), 40);
    EXPECT_TRUE(isBlack(img, 2, 2));
    EXPECT_TRUE(isBlack(img, 12, 12));
}

TEST(DeviceContext, InvertRectTwiceVanishesAndRespectsTheClip)
{
    QImage img = whiteImage(20, 20);
    const QImage before = img.copy();
    CDC dc(&img);
    // RECT{2,2,9,9} covers 7 by 7 = 49 pixels.
    dc.InvertRect(RECT{2, 2, 9, 9});
    EXPECT_EQ(countPixels(img, kBlack), 49);
    dc.InvertRect(RECT{2, 2, 9, 9});
    EXPECT_EQ(countDifferentPixels(before, img), 0);

    // The clip {0,0,5,5} cuts the inverted area down to x and y from 2 to 4, which is 3 by 3 = 9
    // pixels.
    dc.IntersectClipRect(RECT{0, 0, 5, 5});
    dc.InvertRect(RECT{2, 2, 9, 9});
    EXPECT_EQ(countPixels(img, kBlack), 9);
}

TEST(DeviceContext, SaveAndRestoreState)
{
    QImage img = whiteImage(4, 4);
    CDC dc(&img);
    // The first SaveDC returns level 1. RestoreDC(-1) goes back one save, and RestoreDC(level)
    // returns to the state before the first save: copy mode and the default pen. After that no
    // save remains, so RestoreDC(1) fails.
    const int level = dc.SaveDC();
    EXPECT_EQ(level, 1);
    dc.SetROP2(R2_NOTXORPEN);
    dc.SelectPen(CPen{PS_DASH, 1, RGB(1, 2, 3)});
    dc.SaveDC();
    dc.SetROP2(R2_XORPEN);
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetROP2(), R2_NOTXORPEN);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetPen(), CPen{});
    EXPECT_FALSE(dc.RestoreDC(1));
}

TEST(DeviceContext, GeometricPenIsWideAndRound)
{
    QImage img = whiteImage(60, 30);
    CDC dc(&img);
    dc.SelectPen(CPen{PS_SOLID, 7, RGB(0, 0, 0)}); // (wide dashed pens: test_wmf_records)
    dc.MoveTo(10, 15);
    dc.LineTo(50, 15);
    // About 7 pixels thick across the middle, no gaps along it.
    int thick = 0;
    for (int y = 0; y < 30; ++y)
        thick += isBlack(img, 30, y) ? 1 : 0;
    EXPECT_GE(thick, 6);
    EXPECT_LE(thick, 8);
    for (int x = 12; x < 48; ++x)
        EXPECT_TRUE(isBlack(img, x, 15)) << x;
    // Round cap: reaches beyond the end point on the axis, not at the corner.
    EXPECT_TRUE(isBlack(img, 52, 15));
    EXPECT_FALSE(isBlack(img, 53, 12));
}

TEST(DeviceContext, FarAwayEndPointsCostNothingAndDrawTheVisiblePart)
{
    QImage img = whiteImage(50, 50);
    CDC dc(&img);
    // Only the 50 visible columns at y 25 are drawn. The rectangle and ellipse after it have no
    // assertion: the test only requires that these calls return.
    dc.MoveTo(-2000000000, 25);
    dc.LineTo(2000000000, 25);
    EXPECT_EQ(countPixels(img, kBlack), 50);
    dc.Rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
    dc.Ellipse(-100000, -100000, 100000, 100000);
}

TEST(DeviceContext, PainterTargetDrawsToo)
{
    QImage img = whiteImage(40, 40);
    {
        QPainter p(&img);
        // This DC draws through a painter with a resolution of 96 and a size of 40x40, and reports
        // itself as not raster. The inner scope ends the painter before the pixels are read.
        CDC dc(&p, 96, 96, 40, 40);
        EXPECT_FALSE(dc.IsRaster());
        dc.SelectBrush(CBrush::Solid(RGB(0, 0, 255)));
        dc.Rectangle(5, 5, 30, 30);
        dc.InvertRect(RECT{0, 0, 2, 2});
    }
    EXPECT_EQ(img.pixel(15, 15) & 0xFFFFFF, 0x0000FFu);
    // InvertRect on the painter target turns the white top-left 2x2 pixels black.
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, kBlack);
    EXPECT_EQ(img.pixel(35, 35) & 0xFFFFFF, kWhite);
}

// What a raster target reports as drawn holds every pixel the drawing
// changed, for each kind of primitive, clipped or not, turned text too;
// nothing drawn reports nothing.
TEST(DeviceContext, TrackedDrawingHoldsEveryPixelWritten)
{
    LOGFONTA italic = testsupport::arialFont(-30);
    italic.lfItalic = 1;
    // This solid-colour picture is the source that the "picture" row stretches.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(10, 120, 200));
    // The name only labels failure messages. The draw callback receives a fresh DC for each row.
    struct Row {
        const char* name;
        std::function<void(CDC&)> draw;
    };
    const std::vector<Row> rows = {
        {"rectangle", [](CDC& dc) { dc.Rectangle(20, 30, 90, 70); }},
        {"wide line", [](CDC& dc) {
             dc.SelectPen(CPen{PS_SOLID, 9, RGB(0, 0, 0)});
             dc.MoveTo(30, 40);
             dc.LineTo(150, 95);
         }},
        {"ellipse, round rect and arc", [](CDC& dc) {
             dc.Ellipse(10, 10, 60, 40);
             dc.RoundRect(100, 50, 180, 110, 20, 20);
             dc.Arc(40, 60, 90, 110, 90, 85, 40, 85);
         }},
        {"polygon", [](CDC& dc) {
             const POINT pts[] = {{50, 20}, {170, 60}, {80, 110}};
             dc.SelectBrush(CBrush::Solid(RGB(0, 128, 0)));
             dc.Polygon(pts, 3);
         }},
        {"fill, pattern and pixel", [](CDC& dc) {
             dc.FillSolidRect(RECT{5, 5, 25, 15}, RGB(200, 0, 0));
             dc.PatBlt(RECT{150, 100, 170, 115}, BLACKNESS);
             dc.SetPixel(180, 5, RGB(0, 0, 0));
         }},
        {"picture", [&picture](CDC& dc) { dc.StretchBlt(RECT{60, 20, 140, 80}, picture, picture.rect(), SRCCOPY); }},
        {"flood fill", [](CDC& dc) {
             dc.Rectangle(60, 40, 100, 80);
             dc.SelectBrush(CBrush::Solid(RGB(0, 0, 200)));
             dc.ExtFloodFill(80, 60, RGB(0, 0, 0), FLOODFILLBORDER);
         }},
        {"italic text", [&italic](CDC& dc) {
             dc.SelectFont(italic);
             dc.TextOut(30, 40, "fjord Wy");
         }},
        {"turned text", [&italic](CDC& dc) {
             LOGFONTA turned = italic;
             // The escapement is in tenths of a degree, so 450 turns the text by 45 degrees.
             turned.lfEscapement = 450;
             dc.SelectFont(turned);
             dc.TextOut(60, 100, "Kabel W101");
         }},
        {"opaque clipped text", [&italic](CDC& dc) {
             dc.SelectFont(italic);
             dc.SetBkColor(RGB(255, 255, 0));
             const RECT box{40, 30, 120, 55};
             // ETO_OPAQUE fills the box with the yellow background colour, and ETO_CLIPPED keeps
             // both fill and glyphs inside the box.
             dc.ExtTextOut(45, 28, ETO_CLIPPED | ETO_OPAQUE, &box, "clipped text");
         }},
        {"text with advances", [&italic](CDC& dc) {
             dc.SelectFont(italic);
             const int dx[] = {30, 30, 30};
             dc.ExtTextOut(20, 60, 0, nullptr, "abc", dx);
         }},
        {"region", [](CDC& dc) {
             dc.FillRegion(QRegion(30, 80, 50, 20) + QRegion(120, 10, 20, 40), CBrush::Solid(RGB(90, 0, 90)));
         }},
        {"under a clip", [](CDC& dc) {
             dc.IntersectClipRect(RECT{50, 50, 80, 70});
             dc.SelectBrush(CBrush::Solid(RGB(0, 0, 0)));
             dc.Ellipse(0, 0, 200, 120);
         }},
        {"nothing visible", [](CDC& dc) { dc.Rectangle(-50, -50, -10, -10); }},
    };
    for (const Row& row : rows) {
        QImage img = whiteImage(200, 120);
        // The rectangle starts zeroed and the DC grows it while tracking is on. Tracking is
        // switched off before the DC goes out of scope.
        RECT tracked{};
        {
            CDC dc(&img, 96, 96);
            dc.TrackDrawing(&tracked);
            row.draw(dc);
            dc.TrackDrawing(nullptr);
        }
        int outside = 0, inside = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Every image starts white, so any non-white pixel is one the drawing changed.
                if (img.pixel(x, y) == qRgb(255, 255, 255))
                    continue;
                // The tracked rectangle is read as half-open, like the clip rectangles above.
                const bool in = x >= tracked.left && x < tracked.right && y >= tracked.top && y < tracked.bottom;
                (in ? inside : outside)++;
            }
        EXPECT_EQ(outside, 0) << row.name;
        if (inside == 0) {
            EXPECT_TRUE(tracked.IsEmpty()) << row.name;
        }
    }
}
