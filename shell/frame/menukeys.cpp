/*
 * Adds keyboard mnemonics to a menu and, recursively, to its sub-menus, each menu with its own set
 * of taken letters. The letters that entries already mark with '&' are collected first. Each
 * unmarked entry then tries the table's key for its command id, followed by every letter or digit
 * of its own text, and marks the first one that is still free.
 */
#include "shell/frame/menukeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <set>

namespace {

// The letter after a single '&' ("&&" is an ampersand), or a null char.
QChar mnemonicOf(const QString& text)
{
    // The loop stops one character short of the end, so a trailing '&' marks nothing; for "Save
    // &As" the result is 'a'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        // Skips the second '&' of "&&" so that it cannot pair with the letter after it.
        ++i;
    }
    return {};
}

// `text` with an '&' before the first `letter` outside "&&"; empty when
// the text has no such letter.
QString marked(const QString& text, QChar letter)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // The match ignores case: "Print" with 'p' gives "&Print".
        if (text[i].toLower() == letter)
            return text.left(i) + QLatin1Char('&') + text.mid(i);
    }
    return {};
}

} // namespace

void GiveMenuKeys(QMenu* menu, const std::map<int, QChar>& tableKeys)
{
    if (!menu)
        return;
    std::set<QChar> taken;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            if (const QChar key = mnemonicOf(action->text()); !key.isNull())
                taken.insert(key);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // A null sub-menu (a plain entry) returns at once.
        GiveMenuKeys(action->menu(), tableKeys);
        const QString text = action->text();
        if (!mnemonicOf(text).isNull())
            continue;
        QString candidates;
        if (const auto given = tableKeys.find(action->data().toInt()); given != tableKeys.end())
            candidates += given->second.toLower();
        // The table's key comes first, so it wins when free; the letters of the text are the
        // fallback, in their order.
        candidates += text.toLower();
        for (const QChar letter : candidates) {
            if (!letter.isLetterOrNumber() || taken.count(letter))
                continue;
            const QString withKey = marked(text, letter);
            if (withKey.isEmpty())
                continue;
            action->setText(withKey);
            taken.insert(letter);
            break;
        }
    }
}
