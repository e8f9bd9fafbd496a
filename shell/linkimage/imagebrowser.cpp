/*
 * Shows a folder's picture files as a grid of thumbnails in a vertically scrolled viewport, with
 * selection by click or rubber band, and a drag that reports where the selection is dropped.
 * ScanFolder fills m_names and prunes the thumbnail cache, which is keyed by full path.
 * paintEvent, tooltips and CheckPicture get images through the cache, and thumbnail() decodes on
 * first use and records why a file fails. Cell geometry comes from Columns, CellRect and IndexAt,
 * which all account for the scroll value. The mouse handlers share m_gesture: a press sets Pressed
 * or Band, a move may turn Pressed into Dragging, and a release acts on the current gesture and
 * resets it.
 */
#include "shell/linkimage/imagebrowser.h"

#include "content/images/imageholder.h"
#include "platform/codepage.h"
#include "platform/dc.h"
#include "platform/dib.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

bool isPictureName(const QString& name)
{
    // A name without a dot is no picture; a name ending in a dot yields an empty extension, which
    // matches nothing.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QStringView ext = QStringView(name).mid(dot + 1);
    for (const char* known : {"wmf", "bmp", "jpg", "jpeg", "png"})
        if (ext.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isMetafileName(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0;
}

// A thumbnail of at most side x side pixels; a null image when the file
// does not decode.
QImage decodeThumbnail(const QString& path, int side)
{
    // Metafiles are drawn onto a white side x side square through the platform's device context,
    // so they always fill the whole thumbnail; a failed load gives a null image.
    if (isMetafileName(path)) {
        CImageMetafile metafile;
        if (!metafile.LoadPath(path))
            return {};
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc(&image);
        metafile.Draw(dc, {}, RECT{0, 0, side - 1, side - 1}, ImageSourceWindow{}, kImageCentre);
        return image;
    }
    // The program's own picture reader, as labels draw the file: checked
    // before it is decoded, decoded at about the size the thumbnail shows
    // (a long thin picture is shown far narrower than the thumbnail).
    dib::FileInfo info;
    QSize shown(side, side);
    // For example, a 200 x 50 picture with side 48 is asked for at 48 x 12; the max(…, 1) step
    // turns extreme shapes such as 10000 x 1, which would scale to 48 x 0, into 48 x 1.
    if (dib::ReadFileInfo(path, info) && info.width > 0 && info.height > 0) {
        shown = QSize(info.width, info.height).scaled(side, side, Qt::KeepAspectRatio);
        shown = QSize(std::max(shown.width(), 1), std::max(shown.height(), 1));
    }
    dib::LoadedPicture picture;
    // When the header cannot be read, the full side x side size is asked for.
    if (!dib::LoadPictureFile(path, shown, picture))
        return {};
    QImage image = dib::PackedToImage(picture.packed);
    if (image.isNull())
        return {};
    // A picture that comes back larger than the square is scaled down, keeping its aspect ratio;
    // smaller ones are never enlarged.
    if (image.width() > side || image.height() > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Every thumbnail returned has one pixel format.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

CImageBrowser::CImageBrowser(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Only vertical scrolling; the number of columns follows the width instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(kCell);
    // paintEvent fills the whole exposed rectangle with the Base colour, so no background needs to
    // be painted first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

CImageBrowser::~CImageBrowser() = default;

void CImageBrowser::ScanFolder(const QString& folder)
{
    m_folder = folder;
    // Selection indexes refer to the old names, so they are cleared together with them.
    m_names.clear();
    m_selection.clear();
    m_gesture = Gesture::None;
    // Directory order, as the file system lists the folder.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    // Hidden and system files are listed too; only names with a picture extension are kept, up to
    // kMaxNames.
    while (it.hasNext() && m_names.size() < kMaxNames) {
        it.next();
        const QString name = it.fileName();
        if (isPictureName(name))
            m_names.append(name);
    }
    // Drop what is no longer in the folder.
    QHash<QString, Thumbnail> kept;
    // The new cache holds only entries for names still listed, so thumbnails of removed files are
    // freed.
    for (const QString& name : std::as_const(m_names)) {
        const QString path = m_folder + QLatin1Char('/') + name;
        const auto found = m_cache.constFind(path);
        if (found != m_cache.constEnd())
            kept.insert(path, *found);
    }
    m_cache = std::move(kept);
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

int CImageBrowser::Columns() const
{
    // A window narrower than one cell still shows one column.
    return std::max(1, (viewport()->width() - kOrigin) / kCell);
}

void CImageBrowser::updateScrollRange()
{
    const int count = int(m_names.size());
    int range = 0;
    // For example, 10 names in 3 columns: (9 / 3) * 60 + 72 = 252, and minus a viewport height of
    // 200 that gives a range of 52; a negative result clamps to 0.
    if (count > 0)
        range = ((count - 1) / Columns()) * kCell + 72 - viewport()->height();
    verticalScrollBar()->setRange(0, std::max(range, 0));
    verticalScrollBar()->setPageStep(std::max(viewport()->height(), 1));
}

QRect CImageBrowser::CellRect(int index) const
{
    const int cols = Columns();
    // The column is index % cols and the row is index / cols; the row is moved up by the scroll
    // value.
    return QRect(kOrigin + (index % cols) * kCell, kOrigin + (index / cols) * kCell - verticalScrollBar()->value(),
                 kCell, kCell);
}

int CImageBrowser::IndexAt(QPoint point) const
{
    const int x = point.x() - kOrigin;
    // y is in content coordinates, that is, unscrolled.
    const int y = point.y() - kOrigin + verticalScrollBar()->value();
    if (x < 0 || y < 0)
        return -1;
    const int col = x / kCell;
    if (col >= Columns())
        return -1;
    // For example, with 3 columns and scroll 0, the point (70, 130) gives x 64 (column 1) and y
    // 124 (row 2), so index 7.
    const int index = (y / kCell) * Columns() + col;
    if (index >= int(m_names.size()))
        return -1;
    // Only the thumbnail itself counts, not the space around it.
    const QRect cell = CellRect(index);
    // Only the kThumb square at the cell's top-left counts; the rest of the 60-pixel cell is a
    // gap.
    return QRect(cell.topLeft(), QSize(kThumb, kThumb)).contains(point) ? index : -1;
}

QString CImageBrowser::GetSelectedPath(int i) const
{
    if (i < 0 || i >= int(m_selection.size()))
        return {};
    return m_folder + QLatin1Char('/') + m_names[m_selection[size_t(i)]];
}

void CImageBrowser::ClearSelection()
{
    m_selection.clear();
    viewport()->update();
}

void CImageBrowser::ToggleSelection(int index)
{
    if (index < 0 || index >= int(m_names.size()))
        return;
    // Presence is checked first, so an index is never selected twice; a new index is appended,
    // keeping the order of clicking.
    const auto at = std::find(m_selection.begin(), m_selection.end(), index);
    if (at != m_selection.end())
        m_selection.erase(at);
    else
        m_selection.push_back(index);
    viewport()->update();
}

qint64 CImageBrowser::CacheBytes() const
{
    qint64 bytes = 0;
    // Failed files are cached with a null image, which adds no bytes.
    for (const Thumbnail& shown : m_cache)
        bytes += shown.image.sizeInBytes();
    return bytes;
}

namespace {

std::optional<dib::PictureFileProblem> explain(const QString& path)
{
    return isMetafileName(path) ? dib::ExplainMetafile(path, CImageMetafile::kMaxFileBytes)
                                : dib::ExplainPictureFile(path);
}

} // namespace

std::optional<dib::PictureFileProblem> CImageBrowser::CheckPicture(const QString& path) const
{
    // A cached entry answers without decoding. Otherwise the file is decoded once without being
    // cached, since the method is const, and it is explained only if that decode fails.
    const auto found = m_cache.constFind(path);
    if (found != m_cache.constEnd())
        return found->problem;
    if (!decodeThumbnail(path, kThumb).isNull())
        return std::nullopt;
    return explain(path);
}

const CImageBrowser::Thumbnail& CImageBrowser::thumbnail(int index)
{
    // Keying by full path lets a rescan of the same folder reuse the thumbnails.
    const QString path = m_folder + QLatin1Char('/') + m_names[index];
    auto found = m_cache.find(path);
    if (found == m_cache.end()) {
        Thumbnail made{decodeThumbnail(path, kThumb), std::nullopt};
        // The problem is looked up only for a failed decode; a decoded entry keeps nullopt.
        if (made.image.isNull())
            made.problem = explain(path);
        // Failures are cached too, so a bad file is not decoded again on every paint. The returned
        // reference points into m_cache and lasts only until the cache changes.
        found = m_cache.insert(path, std::move(made));
    }
    return *found;
}

QString CImageBrowser::ToolTipText(int index)
{
    if (index < 0 || index >= int(m_names.size()))
        return {};
    const Thumbnail& shown = thumbnail(index);
    if (!shown.problem)
        return m_names[index];
    return m_names[index] + QLatin1Char('\n') + codepage::ToUnicode(dib::ProblemText(*shown.problem));
}

bool CImageBrowser::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = IndexAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), ToolTipText(index), viewport(), CellRect(index));
        else
            QToolTip::hideText();
        // Returning true consumes every tooltip event; passing the cell rectangle makes the tip
        // close once the mouse leaves that cell.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QRect CImageBrowser::bandRect() const
{
    // Normalised, so a band dragged up or to the left still has positive size.
    return QRect(m_pressPoint, m_currentPoint).normalized();
}

void CImageBrowser::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    const int count = int(m_names.size());
    const int cols = Columns();
    // The first row that may be visible: with scroll 130 and 3 columns, (130 - 6) / 60 = 2, so
    // painting starts at index 6.
    const int first = std::max(0, (verticalScrollBar()->value() - kOrigin) / kCell) * cols;
    const QColor highlight = palette().color(QPalette::Highlight);
    for (int i = first; i < count; ++i) {
        const QRect cell = CellRect(i);
        // Cells are in index order, so the first one below the viewport ends the loop.
        if (cell.top() > viewport()->height())
            break;
        if (!cell.intersects(event->rect()))
            continue;
        const QRect box(cell.topLeft(), QSize(kThumb, kThumb));
        const Thumbnail& shown = thumbnail(i);
        const QImage& image = shown.image;
        if (!image.isNull()) {
            // Centred in the square: a 48 x 12 thumbnail is drawn 18 pixels below the box top.
            const QPoint at(box.left() + (kThumb - image.width()) / 2, box.top() + (kThumb - image.height()) / 2);
            painter.drawImage(at, image);
        } else {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            // Why it shows no picture, in a word or two.
            if (shown.problem) {
                QFont small = painter.font();
                small.setPixelSize(10);
                painter.setFont(small);
                painter.setPen(palette().color(QPalette::Text));
                painter.drawText(box.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap,
                                 dib::ProblemCaption(shown.problem->problem));
            }
        }
        const auto selected = std::find(m_selection.begin(), m_selection.end(), i);
        if (selected != m_selection.end()) {
            painter.setPen(QPen(highlight, 2));
            // The highlight frame runs 2 pixels outside the thumbnail square.
            painter.drawRect(box.adjusted(-2, -2, 1, 1));
        }
    }
    // The band is drawn last, over the thumbnails.
    if (m_gesture == Gesture::Band) {
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        painter.drawRect(bandRect());
    }
}

void CImageBrowser::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A width change can change the column count, and with it the scroll range.
    updateScrollRange();
}

void CImageBrowser::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // Painting reads the scroll value directly, so any scroll just repaints the viewport rather
    // than shifting its pixels.
    viewport()->update();
}

void CImageBrowser::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPoint = m_currentPoint = event->position().toPoint();
    m_pressedIndex = IndexAt(m_pressPoint);
    // A press on a thumbnail may become a click or a drag; a press anywhere else starts a band.
    m_gesture = m_pressedIndex >= 0 ? Gesture::Pressed : Gesture::Band;
}

void CImageBrowser::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_currentPoint = event->position().toPoint();
    // Dragging starts only after the platform's drag distance, measured as a Manhattan length.
    if (m_gesture == Gesture::Pressed &&
        (m_currentPoint - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        // The pressed picture travels with the selection.
        if (std::find(m_selection.begin(), m_selection.end(), m_pressedIndex) == m_selection.end())
            m_selection.push_back(m_pressedIndex);
        m_gesture = Gesture::Dragging;
        viewport()->setCursor(Qt::DragCopyCursor);
        viewport()->update();
    } else if (m_gesture == Gesture::Band) {
        viewport()->update();
    }
}

void CImageBrowser::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The gesture is reset before acting, so slots run from selectionDropped already see no
    // gesture in progress.
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::None;
    m_currentPoint = event->position().toPoint();
    switch (gesture) {
    case Gesture::Pressed:
        ToggleSelection(m_pressedIndex);
        break;
    case Gesture::Band: {
        const QRect band = bandRect();
        for (int i = 0; i < int(m_names.size()); ++i) {
            const QRect box(CellRect(i).topLeft(), QSize(kThumb, kThumb));
            // A thumbnail square must lie wholly inside the band; ones already selected are not
            // added again, and new ones are appended in index order.
            if (band.contains(box) && std::find(m_selection.begin(), m_selection.end(), i) == m_selection.end())
                m_selection.push_back(i);
        }
        viewport()->update();
        break;
    }
    case Gesture::Dragging:
        viewport()->unsetCursor();
        // The point is global so that the owner can find the widget under it.
        emit selectionDropped(event->globalPosition().toPoint());
        viewport()->update();
        break;
    case Gesture::None:
        break;
    }
}
