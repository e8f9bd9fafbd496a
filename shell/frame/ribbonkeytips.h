#pragma once
// Key tips of the ribbon: Alt (pressed and released alone) or F10 shows a
// small key on the File button, on every tab and on the buttons of the tab
// row; a tab's key opens the tab and shows a key on every element of it (a
// collapsed panel shows one on its button, which opens the panel and shows
// the keys of its elements); an element's key runs its command, opens its
// menu or puts the focus into its box. Escape goes back one level, Alt or
// F10 or a click ends the tips.
//
// The keys the ribbon table gives are used as given; the rest are assigned
// from each element's text (AssignKeyTips), the same every time.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class CRibbonBar;
class QLabel;
class QWidget;

// Something to key: its text and the key the table gives it, if any.
struct KeyTipItem {
    QString text;
    QString given;
};

// One key (one or two characters) for every item, none the start of
// another. Single keys come from the letters of the text (first letters of
// words first), then from the other letters and digits; "Z" starts the
// two-key tips of whatever finds no single key left.
std::vector<QString> AssignKeyTips(const std::vector<KeyTipItem>& items);

class CRibbonKeyTips : public QObject {
    Q_OBJECT
public:
    enum class Level { Off, Top, Category, Panel };

    struct Tip {
        QString keys;
        QPointer<QWidget> widget; // what the tip sits on (and acts on)
        int tab = -1;             // a tab of the tab row: its index
        int panel = -1;           // a collapsed panel's button: its index
    };

    explicit CRibbonKeyTips(CRibbonBar& ribbon);
    ~CRibbonKeyTips() override;

    Level GetLevel() const { return m_level; }
    // The tips on the screen now (those still matching what was typed).
    std::vector<Tip> Shown() const;
    // The tips of the tab row, and of every element of category `index`
    // (elements of collapsed panels included, and the panels' own tips).
    std::vector<Tip> TopTips() const;
    std::vector<Tip> CategoryTips(int index) const;

    void ShowTop();
    void Hide();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool handleKey(int key, Qt::KeyboardModifiers mods, const QString& text);
    bool ours(QObject* watched) const;
    bool inRibbon(const QWidget* widget) const;
    void show(Level level, std::vector<Tip> tips);
    void act(const Tip& tip);
    void back();
    void clearLabels();
    std::vector<Tip> panelTips(int category, int panel) const;

    CRibbonBar& m_ribbon;
    Level m_level = Level::Off;
    int m_category = -1;
    int m_panel = -1;
    std::vector<Tip> m_tips;
    QString m_typed; // the first key of a two-key tip
    std::vector<QPointer<QLabel>> m_labels;
    bool m_altAlone = false;
};
