#pragma once
// Why a picture file cannot be shown, told the way the user reads it.
//
// The readers (dib.h, the metafile holder) answer only whether a file
// loads. When one does not, the commands that took the file from the user
// and the thumbnails of the link-image dialog ask here what is wrong with
// it: a look at the file's state and its first bytes, the same checks the
// readers make, in the same order.
#include <QString>

#include <cstdint>
#include <string>

namespace dib {

enum class PictureProblem {
    Missing,       // no such file
    NotAFile,      // a folder, device, FIFO...
    Unreadable,    // no permission, or reading failed
    Empty,         // 0 bytes
    FileTooLarge,  // more bytes than a picture file is read with
    NotAPicture,   // no format the program knows by its content
    OtherFormat,   // a picture of a format the program does not show
    TooManyPixels, // above kMaxPixels
    Damaged,       // what remains: the content does not add up
};

struct PictureFileProblem {
    PictureProblem problem = PictureProblem::Damaged;
    std::string format; // the format the content names ("GIF", ...)
    int64_t width = 0;  // the picture's pixels, when its header says
    int64_t height = 0;
    int64_t bytes = 0;  // the file's size
    int64_t maxBytes = 0; // the reader's limit for FileTooLarge
};

// What is wrong with the JPEG, BMP or PNG file `path` that did not load.
PictureFileProblem ExplainPictureFile(const QString& path);
// The same for a Windows metafile read with at most `maxBytes` bytes.
PictureFileProblem ExplainMetafile(const QString& path, int64_t maxBytes);

// A sentence (cp1252) saying what is wrong and, for a limit, which limit:
// "The picture has 9000 x 8000 pixels (216 MB); at most 67,108,864 pixels
// (202 MB) are shown."
std::string ProblemText(const PictureFileProblem& problem);
// One or two words for a thumbnail: "missing", "too large", ...
QString ProblemCaption(PictureProblem problem);

} // namespace dib
