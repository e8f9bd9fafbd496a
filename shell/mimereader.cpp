/*
 * Turns what a clipboard or a drop offers into model data: a list of formats, code-page text, a
 * decoded 24-bit picture, raw metafile bytes or local file paths. Every reader accepts a null
 * offer and returns nothing for it. Image tries each encoded picture type in the offer's order and
 * returns the first one that decodes, measuring its size before decoding it. A type that fails
 * only records why and the loop moves on, so the result returned reports the last failure. The
 * toolkit's already decoded image is used only when no encoded picture type was met.
 */
#include "shell/mimereader.h"

#include "platform/dib.h"
#include "platform/modeltext.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

const char* const CMimeReader::kObjectsFormat = "VPW4_OBJECTS_NEW";

namespace {

const char* const kQtImage = "application/x-qt-image";

bool isMetafileType(const QString& type)
{
    return type == QLatin1String("image/x-wmf") || type == QLatin1String("image/wmf");
}

bool isPictureType(const QString& type)
{
    // WMF types are excluded here so that Formats files them under Metafile rather than Image.
    return (type.startsWith(QLatin1String("image/")) && !isMetafileType(type)) || type == QLatin1String(kQtImage);
}

bool tooLarge(QSize size)
{
    // Widened before multiplying: 50000 by 50000 is 2.5 billion, which would overflow a 32-bit
    // int.
    return int64_t(size.width()) * int64_t(size.height()) > kMaxClipboardImagePixels;
}

} // namespace

std::vector<ClipboardFormat> CMimeReader::Formats(const QStringList& mimeTypes)
{
    std::vector<ClipboardFormat> formats;
    // Keeps the first occurrence of each format: text/plain;charset=utf-8 followed by text/plain
    // yields Text once. Types it does not know are left out.
    auto add = [&formats](ClipboardFormat f) {
        if (std::find(formats.begin(), formats.end(), f) == formats.end())
            formats.push_back(f);
    };
    for (const QString& type : mimeTypes) {
        if (type == QLatin1String("text/plain") || type.startsWith(QLatin1String("text/plain;")))
            add(ClipboardFormat::Text);
        else if (isMetafileType(type))
            add(ClipboardFormat::Metafile);
        else if (isPictureType(type))
            add(ClipboardFormat::Image);
        else if (type == QLatin1String(kObjectsFormat))
            add(ClipboardFormat::Objects);
    }
    return formats;
}

std::vector<ClipboardFormat> CMimeReader::Formats(const QMimeData* mime)
{
    return mime ? Formats(mime->formats()) : std::vector<ClipboardFormat>{};
}

std::optional<std::string> CMimeReader::Text(const QMimeData* mime, int codePage, bool* tooLong, size_t maxBytes)
{
    // Cleared first, so a caller reusing its flag sees false when the offer is null or holds no
    // text.
    if (tooLong)
        *tooLong = false;
    if (!mime || !mime->hasText())
        return std::nullopt;
    const QString text = mime->text();
    // Each character gives at least one byte: a text this long is refused
    // before it is converted. A part of it would paste part of a row or
    // of a cell.
    std::optional<std::string> bytes;
    // With maxBytes 10, a text of 11 characters is refused without being converted; one of 10
    // characters that grows to 12 bytes through CR LF line ends is refused after conversion.
    if (size_t(text.size()) <= maxBytes) {
        bytes = modeltext::FromEditor(text, codePage);
        if (bytes->size() > maxBytes)
            bytes.reset();
    }
    if (!bytes && tooLong)
        *tooLong = true;
    return bytes;
}

CMimeReader::ImageResult CMimeReader::Image(const QMimeData* mime, QImage& image)
{
    if (!mime)
        return ImageResult::None;
    ImageResult result = ImageResult::None;
    // Encoded pictures: measured from their header before anything is
    // decoded.
    for (const QString& type : mime->formats()) {
        // The toolkit's own image type is skipped here and handled after the loop.
        if (!isPictureType(type) || type == QLatin1String(kQtImage))
            continue;
        QByteArray bytes = mime->data(type);
        // BMP, PNG and JPEG go through the program's own checked readers,
        // as picture files do.
        dib::FileInfo info;
        // A header read as any other format, or not read at all, falls through to the toolkit's
        // QImageReader below.
        if (dib::ReadPictureInfo(bytes, info) &&
            (info.format == "BMP" || info.format == "PNG" || info.format == "JPEG")) {
            // Decoded whole, a picture is held to the limits of the
            // program's whole decodes; for a BMP file those include runs
            // declaring far more pixels than their bytes are worth.
            const int64_t pixels = int64_t(info.width) * info.height;
            // A picture of zero pixels passes this test and is left to the decoder to accept or
            // refuse.
            const bool worth = pixels == 0 || (info.format == "BMP"
                                                   ? dib::WorthMakingWhole(info.width, info.height, bytes.size())
                                                   : pixels <= dib::kMaxRotatedPixels);
            if (tooLarge(QSize(info.width, info.height)) || !worth) {
                result = ImageResult::TooLarge;
                continue;
            }
            const QImage decoded = dib::PackedToImage(dib::DecodeAsPacked24(bytes, info.format));
            if (decoded.isNull()) {
                result = ImageResult::Unreadable;
                continue;
            }
            image = decoded.convertToFormat(QImage::Format_RGB888);
            return ImageResult::Read;
        }
        // The reader measures from the header alone; setAutoTransform(false) keeps the stored
        // orientation instead of applying any rotation the file asks for.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(false);
        const QSize size = reader.size();
        if (!size.isValid()) {
            result = ImageResult::Unreadable;
            continue;
        }
        if (tooLarge(size)) {
            result = ImageResult::TooLarge;
            continue;
        }
        QImage decoded;
        if (!reader.read(&decoded) || decoded.isNull()) {
            result = ImageResult::Unreadable;
            continue;
        }
        image = decoded.convertToFormat(QImage::Format_RGB888);
        return ImageResult::Read;
    }
    // A picture this program put there itself is already decoded.
    if (mime->hasFormat(QLatin1String(kQtImage)) && result == ImageResult::None) {
        const QVariant data = mime->imageData();
        if (data.typeId() != QMetaType::QImage)
            return ImageResult::Unreadable;
        const QImage held = qvariant_cast<QImage>(data);
        if (held.isNull())
            return ImageResult::Unreadable;
        if (tooLarge(held.size()))
            return ImageResult::TooLarge;
        image = held.convertToFormat(QImage::Format_RGB888);
        return ImageResult::Read;
    }
    return result;
}

std::optional<std::string> CMimeReader::Metafile(const QMimeData* mime)
{
    if (!mime)
        return std::nullopt;
    for (const QString& type : mime->formats()) {
        if (!isMetafileType(type))
            continue;
        const QByteArray bytes = mime->data(type);
        // Only the first metafile type is taken, cut to kMaxClipboardMetafileBytes, even when its
        // data is empty.
        const size_t size = std::min(size_t(bytes.size()), kMaxClipboardMetafileBytes);
        return std::string(bytes.constData(), size);
    }
    return std::nullopt;
}

QStringList CMimeReader::LocalFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    // URLs that are not local files are dropped without notice; an offer holding only such URLs
    // gives an empty list.
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}
