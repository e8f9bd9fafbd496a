#include "shell/progresswindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProgressDialog>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// How often a step that keeps the thread lets the window take its events.
constexpr qint64 kEventIntervalMs = 100;

} // namespace

class CProgressWindow::StepEvents : public QObject {
public:
    // Holds the windows shown before `own` opened; a window that opens
    // later (a message box the step shows) is drawn as ever. Without
    // `cancellable`, Escape and closing do not take `own` away either.
    StepEvents(QWidget* own, bool cancellable) : m_own(own), m_cancellable(cancellable)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != own && top->isVisible())
                m_held.emplace_back(top);
        qApp->installEventFilter(this);
    }
    ~StepEvents() override
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& window : m_waiting)
            if (window)
                QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest));
    }
    StepEvents(const StepEvents&) = delete;
    StepEvents& operator=(const StepEvents&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_cancellable && watched == m_own &&
            (event->type() == QEvent::Close ||
             (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape))) {
            event->ignore();
            return true;
        }
        if (event->type() != QEvent::UpdateRequest || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (std::find(m_held.begin(), m_held.end(), window) == m_held.end())
            return false;
        if (std::find(m_waiting.begin(), m_waiting.end(), window) == m_waiting.end())
            m_waiting.emplace_back(window);
        return true;
    }

private:
    QWidget* m_own;
    bool m_cancellable;
    std::vector<QPointer<QWidget>> m_held;
    std::vector<QPointer<QWidget>> m_waiting;
};

QWidget* CProgressWindow::Anchor(QWidget* preferred)
{
    if (preferred && preferred->window()->isVisible())
        return preferred->window();
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            return top;
    return nullptr;
}

void CProgressWindow::PlaceOver(QWidget* window, QWidget* over)
{
    QRect area;
    if (over)
        area = over->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isEmpty())
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

CProgressWindow::CProgressWindow(QWidget* over, const QString& text, bool cancellable)
{
    over = Anchor(over);
    m_dialog = new QProgressDialog(text, cancellable ? QObject::tr("Cancel") : QString(), 0, 0, over);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setWindowTitle(QApplication::applicationDisplayName());
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    if (!cancellable)
        m_dialog->setCancelButton(nullptr);
    m_dialog->adjustSize();
    // Wide enough for the title bar to show the program's whole name.
    const int titleWidth = m_dialog->fontMetrics().horizontalAdvance(m_dialog->windowTitle()) + 120;
    if (m_dialog->width() < titleWidth)
        m_dialog->resize(titleWidth, m_dialog->height());
    PlaceOver(m_dialog, over);
    m_dialog->show();
    m_stepEvents = std::make_unique<StepEvents>(m_dialog, cancellable);
    // The window system maps the window a moment later; until it has, it
    // would stay empty while the step keeps the thread.
    const QDeadlineTimer deadline(500);
    while (!(m_dialog->windowHandle() && m_dialog->windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    m_dialog->repaint();
    m_sinceEvents.start();
}

CProgressWindow::~CProgressWindow()
{
    m_stepEvents.reset();
    delete m_dialog;
}

void CProgressWindow::SetText(const QString& text)
{
    if (!m_dialog)
        return;
    m_dialog->setLabelText(text);
    m_dialog->repaint();
}

bool CProgressWindow::Step(int64_t done, int64_t total)
{
    if (!m_dialog || m_cancelled)
        return !m_cancelled;
    if (m_dialog->wasCanceled()) {
        m_cancelled = true;
        return false;
    }
    // Steps may come far more often than the eye follows: after the first,
    // the window is moved, which takes its events, at most every
    // kEventIntervalMs.
    if (m_stepped && m_sinceEvents.elapsed() < kEventIntervalMs)
        return true;
    m_stepped = true;
    // QProgressDialog counts in int: large totals are scaled to 1/1000s.
    const int maximum = total > 0 ? 1000 : 0;
    const int value = total > 0 ? int(std::clamp<int64_t>(done * 1000 / total, 0, 1000)) : 0;
    if (m_dialog->maximum() != maximum)
        m_dialog->setRange(0, maximum);
    m_dialog->setValue(value);
    serviceEvents();
    if (m_dialog && m_dialog->wasCanceled())
        m_cancelled = true;
    return !m_cancelled;
}

void CProgressWindow::serviceEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_sinceEvents.restart();
}
