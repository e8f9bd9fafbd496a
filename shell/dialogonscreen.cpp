/*
 * Keeps dialogs within the free area of their screen. While this object lives, one filter on the
 * application sees every resize and show of a visible top-level QDialog and moves it back by the
 * amount it overflows. KeepOnScreen can also be called directly for any window.
 */
#include "shell/dialogonscreen.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>

#include <algorithm>

CDialogOnScreen::CDialogOnScreen(QObject* owner) : QObject(owner)
{
    qApp->installEventFilter(this);
}

CDialogOnScreen::~CDialogOnScreen()
{
    qApp->removeEventFilter(this);
}

void CDialogOnScreen::KeepOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QPoint at = frame.topLeft();
    // Right and bottom edges in first, then the left and top ones, which
    // win on a screen too small for the whole dialog.
    at.setX(std::max(std::min(at.x(), area.right() + 1 - frame.width()), area.left()));
    at.setY(std::max(std::min(at.y(), area.bottom() + 1 - frame.height()), area.top()));
    if (at != frame.topLeft())
        window->move(window->pos() + (at - frame.topLeft()));
}

bool CDialogOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow() && dialog->isVisible())
            KeepOnScreen(dialog);
    }
    return QObject::eventFilter(watched, event);
}
