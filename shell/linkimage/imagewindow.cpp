/*
 * Shows the picture named by image cell m_n of the table view, scaled into the widget, and lets
 * the cell be cleared with Delete or offered dropped local files. paintEvent keeps one image
 * holder for the current name and file state and renews it when either changes. It draws the
 * holder onto a white off-screen canvas, then adds a navy focus frame only while the widget has
 * focus and a picture is shown. Drops are not applied here: filesDropped hands the cell number and
 * the paths to whoever listens.
 */
#include "shell/linkimage/imagewindow.h"

#include "content/images/imageholder.h"
#include "platform/dc.h"
#include "platform/paths.h"
#include "tables/view/vorteplansofttableview.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

// Only local-file URLs are kept; a null mime object or one without URLs gives an empty list.
QStringList localFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

} // namespace

CImageWindow::CImageWindow(int n, CVorteplanSoftTableView& view, QWidget* parent)
    : QWidget(parent), m_n(n), m_view(view)
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
}

CImageWindow::~CImageWindow() = default;

void CImageWindow::paintEvent(QPaintEvent* /*event*/)
{
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    // The name is read afresh on every paint, so the window follows the cell's current value.
    const std::string name = m_view.GetImageCell(m_n);
    // A file changed on disk since it was read is read again.
    std::optional<files::FileState> state;
    if (!name.empty())
        state = files::StatRegularFile(paths::ResolveStoredPath(name));
    // A new holder is made when the name or the file state differs, or when none is held; an empty
    // name leaves no holder, and the canvas stays white.
    if (name != m_holderName || !m_holder || state != m_holderState) {
        m_holderName = name;
        m_holderState = std::move(state);
        m_holder = name.empty() ? nullptr : CreateImageHolderForFile(name);
    }
    m_showsPicture = false;
    if (m_holder && width() > 0 && height() > 0) {
        CDC dc(&canvas);
        m_holder->Draw(dc, name, RECT{0, 0, width() - 1, height() - 1}, ImageSourceWindow{}, kImageCentre);
        // Whether a picture is shown comes from the holder's content, so the focus frame stays off
        // for a holder that drew nothing.
        m_showsPicture = m_holder->HasContent();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, canvas);
    if (hasFocus() && m_showsPicture) {
        const int w = kFocusFrame;
        const QColor navy(0, 0, 128);
        painter.fillRect(0, 0, width(), w, navy);
        painter.fillRect(0, height() - w, width(), w, navy);
        painter.fillRect(0, 0, w, height(), navy);
        painter.fillRect(width() - w, 0, w, height(), navy);
    }
}

void CImageWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        // Delete clears the cell and repaints; every other key goes to the base class.
        m_view.ClearImageCell(m_n);
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CImageWindow::mousePressEvent(QMouseEvent* event)
{
    // A click takes the focus, so that Delete reaches this widget and the focus frame appears.
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void CImageWindow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Both focus changes repaint, to add or remove the focus frame.
    update();
}

void CImageWindow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CImageWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag is accepted only when it carries at least one local file.
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CImageWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // All local paths are passed on as they are, pictures or not.
    emit filesDropped(m_n, files);
}
