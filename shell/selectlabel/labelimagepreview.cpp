/*
 * Shows a stretched preview of a label picture. SetPath only records the path and drops the old
 * picture. The next paint loads the file once, and only for bmp, jpg or png suffixes, decoding it
 * reduced to the widget's size. It then draws the picture onto a white canvas that is painted in
 * one piece, which is why the widget can be marked opaque.
 */
#include "shell/selectlabel/labelimagepreview.h"

#include "content/images/imageholder.h"
#include "platform/dc.h"

#include <QFileInfo>
#include <QPainter>

namespace {

bool isPreviewFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const char* ext : {"bmp", "jpg", "png"})
        if (suffix.compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

CLabelImagePreview::CLabelImagePreview(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 120);
}

CLabelImagePreview::~CLabelImagePreview() = default;

void CLabelImagePreview::SetPath(const QString& path)
{
    // Setting the same path again keeps the loaded picture and its failed-load state.
    if (path == m_path)
        return;
    m_path = path;
    m_picture.reset();
    m_tried = false;
    update();
}

bool CLabelImagePreview::HasPicture() const
{
    return m_picture && m_picture->HasContent();
}

void CLabelImagePreview::paintEvent(QPaintEvent* /*event*/)
{
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    if (!m_tried && !m_path.isEmpty() && isPreviewFile(m_path)) {
        // Set before loading, so a file that fails to load is not read again on every repaint.
        m_tried = true;
        auto picture = std::make_unique<CImageBitmapNew>();
        picture->SetReducedDecoding(true);
        // Read by its own name: the folders may hold any letters.
        if (picture->LoadPath(m_path, size()))
            m_picture = std::move(picture);
    }
    if (HasPicture() && width() > 0 && height() > 0) {
        CDC dc(&canvas);
        const RECT dest{0, 0, width() - 1, height() - 1};
        m_picture->Draw(dc, {}, dest, ImageSourceWindow{}, kImageStretch);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, canvas);
}
