#pragma once
// The window of a long step of the document: what it does, how far it is
// and, when the step can be undone whole, a Cancel button. It opens over
// the main window with its contents drawn at once and, while the step
// keeps the thread, takes the events it needs (Cancel, repaints) at most
// every few tens of milliseconds; the rest of the program takes no input
// meanwhile (the window is application-modal).
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <cstdint>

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
    ~CProgressWindow();
    CProgressWindow(const CProgressWindow&) = delete;
    CProgressWindow& operator=(const CProgressWindow&) = delete;

    void SetText(const QString& text);
    // False once the user has cancelled.
    bool Step(int64_t done, int64_t total);
    bool IsCancelled() const { return m_cancelled; }

private:
    void serviceEvents();

    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceEvents;
    bool m_cancelled = false;
    bool m_stepped = false;
};
