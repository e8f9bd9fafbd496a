#pragma once
// Gives every entry of a menu, and of its sub-menus, a key of its own: an
// underlined letter of its text. Entries that carry one keep it; the others
// take the key the ribbon table gives their command when their text holds
// that letter, else the first letter of their text no other entry of the
// same menu has.
#include <QChar>

#include <map>

class QMenu;

void GiveMenuKeys(QMenu* menu, const std::map<int, QChar>& tableKeys);
