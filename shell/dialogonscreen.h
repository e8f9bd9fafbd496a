#pragma once
// Keeps dialogs on the screen: a dialog that grows while shown (a print
// dialog's Options >>, a dialog that adds rows) is moved back so that its
// whole frame stays on the screen it is on, its title bar first.
#include <QObject>

class CDialogOnScreen : public QObject {
    Q_OBJECT
public:
    // Watches every dialog of the application while `owner` lives.
    explicit CDialogOnScreen(QObject* owner);
    ~CDialogOnScreen() override;

    // Moves `window` onto its screen's free area when it reaches past it.
    static void KeepOnScreen(QWidget* window);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
