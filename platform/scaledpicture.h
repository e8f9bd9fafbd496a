#pragma once
// Pictures drawn smaller than they are, kept at the size drawn. A large
// picture shown on every label of a sheet, in every view and at every
// paint is reduced once per size: later draws of the same part of the same
// picture at the same size take what was kept. The bitmaps a metafile
// holds are kept decoded the same way, so that each play of it draws the
// same pictures.

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string_view>

namespace scaledpicture {

// Bytes of pictures kept at most (reduced and decoded together, a decoded
// one with its bytes), least recently used dropped first; a single one over
// a quarter of them is not kept.
constexpr int64_t kMaxBytes = int64_t(48) << 20;

// `part` of `picture` (inside it) as 32-bit RGB, mirrored where told,
// reduced to `size` (neither side larger than the part's) with each
// device pixel the average of the picture's pixels under it. The picture
// is known by its QImage::cacheKey(), which any change of it changes.
QImage Reduced(const QImage& picture, const QRect& part, bool mirrorX, bool mirrorY, const QSize& size);

// A packed bitmap decoded whole, as dib::PackedToImage decodes it; the same
// bytes give the same picture while it is kept.
QImage DecodedWhole(std::string_view packed);

// How many reductions and decodes were made since the process started
// (for tests and diagnostics).
int64_t ReductionCount();
int64_t DecodeCount();
// Drops every kept picture.
void Clear();

} // namespace scaledpicture
