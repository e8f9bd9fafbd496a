/*
 * The progress window of a print run: a modal dialog with a page label, a labels-printed label and
 * a Cancel button. Because the run keeps the thread, each update repaints its label at once, and
 * ShowOver waits for the window to be mapped before returning. Cancel, Escape and closing only set
 * a flag that callers read through IsCancelled and disable the button; the window itself stays up
 * until its owner removes it.
 */
#include "shell/printprogressdialog.h"

#include "shell/progresswindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

CPrintProgressDialog::CPrintProgressDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Printing"));
    setModal(true);
    m_page = new QLabel(this);
    m_labels = new QLabel(this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_page);
    layout->addWidget(m_labels);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // A click only records the cancel and disables the button so it cannot be pressed again;
    // stopping is left to whoever reads IsCancelled.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        m_cancel->setEnabled(false);
    });
    // Fills both labels before the first page so the window never shows empty text.
    SetProgress(1, 0);
}

void CPrintProgressDialog::ShowOver(QWidget* over)
{
    over = CProgressWindow::Anchor(over ? over : parentWidget());
    adjustSize();
    CProgressWindow::PlaceOver(this, over);
    show();
    // The window system maps the window a moment later; until it has, the
    // window would stay empty while the run keeps the thread.
    const QDeadlineTimer deadline(500);
    while (!(windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    // Draws the contents now rather than at the next idle moment, which may not come until the
    // next page.
    repaint();
}

void CPrintProgressDialog::SetProgress(int page, int labels)
{
    m_page->setText(tr("Page %1").arg(page));
    m_labels->setText(tr("Labels printed: %1").arg(labels));
    // Pages come while the run keeps the thread: drawn now, not at idle.
    if (isVisible()) {
        m_page->repaint();
        m_labels->repaint();
    }
}

void CPrintProgressDialog::SetPreparing(int page)
{
    m_page->setText(tr("Preparing page %1...").arg(page));
    if (isVisible())
        m_page->repaint();
}

QString CPrintProgressDialog::PageText() const
{
    return m_page->text();
}

QString CPrintProgressDialog::LabelText() const
{
    return m_labels->text();
}

void CPrintProgressDialog::reject()
{
    // QDialog::reject is not called, so the window is not hidden; Escape and closing set the same
    // flag as the button.
    m_cancelled = true;
    m_cancel->setEnabled(false);
}
