/*
 * Works out why a picture file failed to load and words it for the user. explainState checks the
 * file's state and size; ExplainPictureFile then reads the file's head and asks ReadPictureInfo
 * for its format and dimensions, stopping at the first check that fails, while ExplainMetafile
 * stops after the size checks. A file that passes every check is reported as Damaged. ProblemText
 * turns the result into a sentence that names its limits, and ProblemCaption into a short
 * thumbnail label.
 */
#include "platform/picturefileproblem.h"

#include "platform/dib.h"
#include "platform/files.h"

#include <QLocale>

namespace dib {

namespace {

constexpr qint64 kHeadBytes = 64 * 1024;

// The file's state as the readers meet it: a problem, or its size.
bool explainState(const QString& path, int64_t maxBytes, PictureFileProblem& out)
{
    // Returns true once `out` holds a problem, and false for a non-empty regular file within
    // `maxBytes`; bytes and maxBytes are filled only when the stat succeeds.
    files::FileError error = files::FileError::None;
    const std::optional<files::FileState> state = files::StatRegularFile(path, &error);
    if (!state) {
        // Any stat error other than these two, None included, is reported as Missing.
        out.problem = error == files::FileError::NotRegularFile ? PictureProblem::NotAFile
                      : error == files::FileError::Unreadable   ? PictureProblem::Unreadable
                                                                : PictureProblem::Missing;
        return true;
    }
    out.bytes = state->size;
    // The limit is stored before the size checks so that the FileTooLarge sentence can name it.
    out.maxBytes = maxBytes;
    if (state->size == 0) {
        out.problem = PictureProblem::Empty;
        return true;
    }
    if (state->size > maxBytes) {
        out.problem = PictureProblem::FileTooLarge;
        return true;
    }
    return false;
}

std::string megabytes(int64_t bytes)
{
    // Rounds up to whole decimal megabytes without digit grouping: 1,000,001 bytes gives "2 MB",
    // and 0 gives "0 MB".
    return QLocale::c().toString(qlonglong((bytes + 999'999) / 1'000'000)).toStdString() + " MB";
}

std::string grouped(int64_t n)
{
    // English grouping puts commas between thousands: 67108864 becomes "67,108,864".
    QLocale english(QLocale::English);
    return english.toString(qlonglong(n)).toStdString();
}

} // namespace

PictureFileProblem ExplainPictureFile(const QString& path)
{
    PictureFileProblem out;
    if (explainState(path, kMaxFileBytes, out))
        return out;
    files::FileError error = files::FileError::None;
    // Only the first kHeadBytes are read, and ReadPictureInfo works from that head alone.
    const std::optional<QByteArray> head = files::ReadRegularFileHead(path, kHeadBytes, &error);
    if (!head) {
        // A read error reported as Missing stays Missing, and every other error counts as
        // Unreadable.
        out.problem = error == files::FileError::Missing ? PictureProblem::Missing : PictureProblem::Unreadable;
        return out;
    }
    FileInfo info;
    if (!ReadPictureInfo(*head, info)) {
        out.problem = PictureProblem::NotAPicture;
        return out;
    }
    out.format = info.format;
    out.width = info.width;
    out.height = info.height;
    // The checks run in order: first a format other than the three shown, then the pixel count,
    // which is multiplied in 64 bits so that two large sides cannot overflow. A picture that
    // passes both still failed to load, so it counts as Damaged.
    if (info.format != "JPEG" && info.format != "BMP" && info.format != "PNG")
        out.problem = PictureProblem::OtherFormat;
    else if (int64_t(info.width) * info.height > kMaxPixels)
        out.problem = PictureProblem::TooManyPixels;
    else
        out.problem = PictureProblem::Damaged;
    return out;
}

PictureFileProblem ExplainMetafile(const QString& path, int64_t maxBytes)
{
    PictureFileProblem out;
    if (explainState(path, maxBytes, out))
        return out;
    // Metafiles get no content check, so any file that passes the state checks is Damaged.
    out.problem = PictureProblem::Damaged;
    return out;
}

std::string ProblemText(const PictureFileProblem& p)
{
    switch (p.problem) {
    case PictureProblem::Missing: return "The file does not exist.";
    case PictureProblem::NotAFile: return "The name does not refer to a file.";
    case PictureProblem::Unreadable: return "The file cannot be read (no permission, or a read error).";
    case PictureProblem::Empty: return "The file is empty (0 bytes).";
    case PictureProblem::FileTooLarge:
        return "The file has " + megabytes(p.bytes) + "; picture files of at most " + megabytes(p.maxBytes) +
               " are read.";
    case PictureProblem::NotAPicture: return "The file is not a JPEG, BMP or PNG picture.";
    case PictureProblem::OtherFormat:
        return "The file is a " + p.format + " picture; only JPEG, BMP and PNG pictures are shown.";
    case PictureProblem::TooManyPixels:
        // The byte figure for the limit is computed for 8192 by 8192 pixels (1 << 13 on each
        // side), not from kMaxPixels.
        return "The picture has " + grouped(p.width) + " x " + grouped(p.height) + " pixels (" +
               megabytes(Packed24Bytes(p.width, p.height)) + "); at most " + grouped(kMaxPixels) + " pixels (" +
               megabytes(Packed24Bytes(int64_t(1) << 13, int64_t(1) << 13)) + ") are shown.";
    case PictureProblem::Damaged: return "The file is damaged or cut short.";
    }
    // Reached only for a value outside the enumeration, which gives an empty sentence.
    return {};
}

QString ProblemCaption(PictureProblem problem)
{
    switch (problem) {
    case PictureProblem::Missing: return QStringLiteral("missing");
    case PictureProblem::NotAFile: return QStringLiteral("no file");
    case PictureProblem::Unreadable: return QStringLiteral("unreadable");
    case PictureProblem::Empty: return QStringLiteral("empty");
    case PictureProblem::FileTooLarge:
    case PictureProblem::TooManyPixels: return QStringLiteral("too large");
    case PictureProblem::NotAPicture: return QStringLiteral("no picture");
    case PictureProblem::OtherFormat: return QStringLiteral("other format");
    case PictureProblem::Damaged: return QStringLiteral("damaged");
    }
    return {};
}

} // namespace dib
