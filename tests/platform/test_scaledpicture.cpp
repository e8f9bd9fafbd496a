// Pictures drawn smaller than they are: each picture, part and size is
// reduced once, and a kept reduction draws exactly what a fresh one draws.
#include "platform/dc.h"
#include "platform/dib.h"
#include "platform/scaledpicture.h"
#include "platform/wmf.h"
#include "platform/wmf_player.h"
#include "support/wmf_builder.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Fine detail in every direction, so that a reduction of another part or
// a mirrored one differs from it.
QImage picture(int w, int h, int seed)
{
    // Each channel mixes x, y and the seed, so neighbouring pixels, mirrored copies and pictures
    // with other seeds all differ; at (1, 0) with seed 1 the pixel is (8, 1, 4).
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 13 + x) & 255, ((x ^ y) * 3 + seed) & 255));
    return img;
}

// One StretchBlt case: a dest RECT whose left exceeds its right, or whose top exceeds its bottom,
// mirrors the picture that way, as in the "mirrored" rows below.
struct Blit {
    const char* name;
    RECT dest;
    QRect source;
    uint32_t rop = SRCCOPY;
    bool painter = false; // drawn through a painter rather than into the pixels
    bool brush = false;   // a blue brush selected (for the pattern operations)
};

// Draws one case onto a fresh grey 120x100 page, so pixels outside the destination stay grey and
// any stray write shows when pages are compared.
QImage drawn(const QImage& pic, const Blit& b)
{
    QImage page(120, 100, QImage::Format_RGB32);
    page.fill(qRgb(128, 128, 128));
    if (b.painter) {
        QPainter p(&page);
        CDC dc(&p, 96, 96, 120, 100);
        // The brush goes in before the blit because MERGECOPY combines the picture with the
        // selected brush.
        if (b.brush)
            dc.SelectBrush(CBrush::Solid(RGB(0, 0, 255)));
        dc.StretchBlt(b.dest, pic, b.source, b.rop);
    } else {
        CDC dc(&page);
        if (b.brush)
            dc.SelectBrush(CBrush::Solid(RGB(0, 0, 255)));
        dc.StretchBlt(b.dest, pic, b.source, b.rop);
    }
    return page;
}

} // namespace

// Each row is drawn first with nothing kept, then again with earlier reductions left in place, and
// the two pages must match pixel for pixel.
TEST(ScaledPicture, KeptReductionsDrawAsFreshOnes)
{
    const QImage pic = picture(400, 300, 1);
    const QRect whole(0, 0, 400, 300);
    const std::vector<Blit> blits = {
        {"reduced", RECT{10, 10, 90, 70}, whole},
        {"mirrored across", RECT{90, 10, 10, 70}, whole},
        {"mirrored down", RECT{10, 70, 90, 10}, whole},
        {"mirrored both ways", RECT{90, 70, 10, 10}, whole},
        {"a part", RECT{10, 10, 90, 70}, QRect(100, 50, 200, 150)},
        {"another part of the same size", RECT{10, 10, 90, 70}, QRect(150, 60, 200, 150)},
        {"a part reaching past the picture", RECT{10, 10, 90, 70}, QRect(300, 200, 200, 150)},
        {"elsewhere on the page", RECT{30, 25, 110, 85}, whole},
        {"reduced across, enlarged down", RECT{5, 5, 65, 95}, QRect(0, 0, 400, 40)},
        {"enlarged", RECT{0, 0, 110, 90}, QRect(0, 0, 40, 30)},
        {"and", RECT{10, 10, 90, 70}, whole, SRCAND},
        {"exclusive or, mirrored", RECT{90, 10, 10, 70}, whole, SRCINVERT},
        {"with the brush", RECT{10, 10, 90, 70}, whole, MERGECOPY, false, true},
        {"through a painter", RECT{10, 10, 90, 70}, whole, SRCCOPY, true},
        {"through a painter, mirrored", RECT{90, 70, 10, 10}, whole, SRCCOPY, true},
        {"through a painter, or", RECT{10, 10, 90, 70}, QRect(100, 50, 200, 150), SRCPAINT, true},
    };
    // Clearing before every row makes each fresh page come from its own new reduction, never from
    // one kept by an earlier row.
    std::vector<QImage> fresh;
    for (const Blit& b : blits) {
        scaledpicture::Clear();
        fresh.push_back(drawn(pic, b));
    }
    // All of them in turn, twice, each finding what the others kept.
    scaledpicture::Clear();
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < blits.size(); ++i)
            EXPECT_TRUE(drawn(pic, blits[i]) == fresh[i]) << blits[i].name << ", round " << round;
    // The rows draw different pixels: a reduction found under the wrong
    // key would show.
    EXPECT_FALSE(fresh[0] == fresh[1]);
    // Rows 4 and 5 share a 200x150 source size and a destination and differ only in the source
    // offset, so this catches a kept reduction found by size alone.
    EXPECT_FALSE(fresh[4] == fresh[5]);
}

// ReductionCount is read before and after each draw; the difference shows whether a kept reduction
// was used (0) or a new one was made (1).
TEST(ScaledPicture, EachPictureIsReducedOncePerSize)
{
    scaledpicture::Clear();
    QImage pic = picture(400, 300, 1);
    const QImage other = picture(400, 300, 2);
    const QImage large = picture(1700, 1700, 3);
    const QImage tooLarge = picture(2048, 1600, 4);
    const QRect whole(0, 0, 400, 300);
    struct Step {
        const char* name;
        const QImage* picture;
        RECT dest;
        QRect source;
        int64_t reductions; // made by this draw
    };
    // The plain QImage copy shares pic's data, while copy() makes its own; the expected counts
    // show that a kept reduction follows the shared picture data, not equal pixels.
    const QImage shallow = pic;
    const QImage deep = pic.copy();
    // Square destinations of 1600 to 1604 pixels give five different sizes from the same 1700x1700
    // source, and so five separate kept reductions.
    const auto side = [](int n) { return RECT{0, 0, n, n}; };
    // At 1600x1600 with 4 bytes a pixel one reduction is 10,240,000 bytes; since large 1 is used
    // again after large 3, large 2 is the least recently used when large 5 comes, so large 1 is
    // still found and large 2 is reduced again. The 2000x1600 case is reduced anew on every draw,
    // so it is never kept.
    const std::vector<Step> steps = {
        {"first draw", &pic, RECT{0, 0, 80, 60}, whole, 1},
        {"the same size again", &pic, RECT{0, 0, 80, 60}, whole, 0},
        {"the same size elsewhere", &pic, RECT{20, 30, 100, 90}, whole, 0},
        {"another size", &pic, RECT{0, 0, 40, 30}, whole, 1},
        {"the first size again", &pic, RECT{0, 0, 80, 60}, whole, 0},
        {"mirrored", &pic, RECT{80, 0, 0, 60}, whole, 1},
        {"a part", &pic, RECT{0, 0, 80, 60}, QRect(0, 0, 200, 150), 1},
        {"a copy sharing the picture", &shallow, RECT{0, 0, 80, 60}, whole, 0},
        {"an equal picture of its own", &deep, RECT{0, 0, 80, 60}, whole, 1},
        {"another picture", &other, RECT{0, 0, 80, 60}, whole, 1},
        {"enlarged", &pic, RECT{0, 0, 800, 600}, whole, 0},
        {"too large to keep", &tooLarge, RECT{0, 0, 2000, 1600}, QRect(0, 0, 2048, 1600), 1},
        {"too large to keep, again", &tooLarge, RECT{0, 0, 2000, 1600}, QRect(0, 0, 2048, 1600), 1},
        // Five of about 10 MB each: the least recently used goes.
        {"large 1", &large, side(1600), QRect(0, 0, 1700, 1700), 1},
        {"large 2", &large, side(1601), QRect(0, 0, 1700, 1700), 1},
        {"large 3", &large, side(1602), QRect(0, 0, 1700, 1700), 1},
        {"large 1 again, used last", &large, side(1600), QRect(0, 0, 1700, 1700), 0},
        {"large 4", &large, side(1603), QRect(0, 0, 1700, 1700), 1},
        {"large 5", &large, side(1604), QRect(0, 0, 1700, 1700), 1},
        {"large 1, kept", &large, side(1600), QRect(0, 0, 1700, 1700), 0},
        {"large 2, dropped", &large, side(1601), QRect(0, 0, 1700, 1700), 1},
    };
    // The page must hold the largest destination, 2000x1600.
    QImage page(2000, 1600, QImage::Format_RGB32);
    CDC dc(&page);
    for (const Step& s : steps) {
        const int64_t before = scaledpicture::ReductionCount();
        dc.StretchBlt(s.dest, *s.picture, s.source, SRCCOPY);
        EXPECT_EQ(scaledpicture::ReductionCount() - before, s.reductions) << s.name;
    }
    // A change of the picture is a new picture.
    pic.setPixel(0, 0, qRgb(1, 2, 3));
    // setPixel gives pic its own data apart from shallow, so the next draw counts as a new picture
    // and is reduced once, after which that reduction is kept.
    int64_t before = scaledpicture::ReductionCount();
    dc.StretchBlt(RECT{0, 0, 80, 60}, pic, whole, SRCCOPY);
    EXPECT_EQ(scaledpicture::ReductionCount() - before, 1) << "changed";
    before = scaledpicture::ReductionCount();
    dc.StretchBlt(RECT{0, 0, 80, 60}, pic, whole, SRCCOPY);
    EXPECT_EQ(scaledpicture::ReductionCount() - before, 0) << "changed, again";
}

// A metafile holding a bitmap, played on every label: the bitmap is decoded
// once and reduced once per size, unless its colours come from the palette.
TEST(ScaledPicture, MetafileBitmapsAreDecodedOnceAndReducedOncePerSize)
{
    scaledpicture::Clear();
    const std::string first = dib::ImageToPacked24(picture(300, 200, 5));
    const std::string second = dib::ImageToPacked24(picture(300, 200, 6));
    using wmftest::Builder;
    using wmf::detail::DIB_PAL_COLORS;
    using wmf::detail::DIB_RGB_COLORS;
    using wmf::detail::META_STRETCHDIB;
    // Builds a metafile with a 100x100 window and one STRETCHDIB record: the raster operation,
    // then the words in the record's reversed order (colour usage, source height 200 and width 300
    // at 0,0, destination 100 by 100 at 0,0), then the bitmap bytes.
    const auto stretched = [](const std::string& dib, uint16_t usage) {
        std::string params;
        Builder::put32(params, SRCCOPY);
        for (int w : {int(usage), 200, 300, 0, 0, 100, 100, 0, 0})
            Builder::put16(params, uint16_t(w));
        Builder b;
        b.windowExt(100, 100);
        return b.raw(META_STRETCHDIB, params.append(dib)).bits();
    };
    struct Play {
        const char* name;
        std::string metafile;
        // The 100-unit window is mapped onto this many pixels, so 60 and 40 shrink the 300x200
        // bitmap, while 400 enlarges it and needs no reduction.
        int side; // of the square the metafile is played into
        int64_t decodes;
        int64_t reductions;
    };
    // Each entry builds its own metafile string, so "again" finding the kept decode shows it is
    // found from equal bitmap bytes. Plays with palette colours count no decode and make a new
    // reduction every time.
    const std::vector<Play> plays = {
        {"first play", stretched(first, DIB_RGB_COLORS), 60, 1, 1},
        {"again", stretched(first, DIB_RGB_COLORS), 60, 0, 0},
        {"another size", stretched(first, DIB_RGB_COLORS), 40, 0, 1},
        {"the first size again", stretched(first, DIB_RGB_COLORS), 60, 0, 0},
        {"another bitmap", stretched(second, DIB_RGB_COLORS), 60, 1, 1},
        {"enlarged", stretched(second, DIB_RGB_COLORS), 400, 0, 0},
        {"colours from the palette", stretched(first, DIB_PAL_COLORS), 60, 0, 1},
        {"colours from the palette, again", stretched(first, DIB_PAL_COLORS), 60, 0, 1},
    };
    // Each play draws on a new grey page with a new CDC, so only what the store keeps links one
    // play to the next.
    const auto play = [](const Play& p) {
        QImage page(400, 400, QImage::Format_RGB32);
        page.fill(qRgb(128, 128, 128));
        CDC dc(&page);
        wmf::Play(dc, p.metafile, POINT{0, 0}, SIZE{p.side, p.side});
        return page;
    };
    std::vector<QImage> fresh;
    for (const Play& p : plays) {
        scaledpicture::Clear();
        fresh.push_back(play(p));
    }
    // Cleared once here: the plays in the loop run in order and share whatever the earlier ones
    // kept.
    scaledpicture::Clear();
    for (size_t i = 0; i < plays.size(); ++i) {
        const Play& p = plays[i];
        const int64_t decodes = scaledpicture::DecodeCount();
        const int64_t reductions = scaledpicture::ReductionCount();
        EXPECT_TRUE(play(p) == fresh[i]) << p.name << ": the pixels of a play with nothing kept";
        EXPECT_EQ(scaledpicture::DecodeCount() - decodes, p.decodes) << p.name;
        EXPECT_EQ(scaledpicture::ReductionCount() - reductions, p.reductions) << p.name;
    }
    // Both bitmaps are drawn at side 60, so equal pages here would mean the comparisons above
    // could not tell a kept reduction of the wrong bitmap from the right one.
    EXPECT_FALSE(fresh[0] == fresh[4]) << "the bitmaps differ";
}
