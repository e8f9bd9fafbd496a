#pragma once
// The window of a long step of the document: what it does, how far it is
// and, when the step can be undone whole, a Cancel button. It opens over
// the main window with its contents drawn at once and, while the step
// keeps the thread, takes the events it needs (Cancel, repaints) at most
// every tenth of a second; the rest of the program takes no input
// meanwhile (the window is application-modal), and its windows are drawn
// again when the step ends.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QProgressDialog;
class QWidget;

class CProgressWindow {
public:
    CProgressWindow(QWidget* over, const QString& text, bool cancellable);
    // The window a long step's window opens over: `preferred`'s window
    // when it is shown, else the active window when it is shown, else the
    // main window (a step started by a timer, or just after a dialog
    // closed, has no active window); null only when none is shown.
    static QWidget* Anchor(QWidget* preferred = nullptr);
    // Centres `window` over `over`'s frame; without one (the program
    // opening a project before its main window shows), over the free area
    // of the primary screen.
    static void PlaceOver(QWidget* window, QWidget* over);
    ~CProgressWindow();
    CProgressWindow(const CProgressWindow&) = delete;
    CProgressWindow& operator=(const CProgressWindow&) = delete;

    void SetText(const QString& text);
    // False once the user has cancelled.
    bool Step(int64_t done, int64_t total);
    bool IsCancelled() const { return m_cancelled; }

private:
    void serviceEvents();

    // While the step keeps the thread, the other windows are not drawn
    // again (each drawing of the main window would cost the step as much
    // as a good part of its work, and show it half done): their repaints
    // wait until the window closes. A window without Cancel stays up
    // whatever keys the user presses.
    class StepEvents;
    std::unique_ptr<StepEvents> m_stepEvents;

    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceEvents;
    bool m_cancelled = false;
    bool m_stepped = false;
};
