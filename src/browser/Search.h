#pragma once
// Finding filed items: the fast find of the main window's toolbar box and
// the match condition both searches build on. Items in the Trash are never
// found.

#include <QString>

class QComboBox;

namespace ov {

// The condition that one text matches: a substring of the location name,
// keywords, item name or category name, without regard to case.
QString BuildMatchClause(const QString& text);

// Replaces the current search with the fast-find query of the text; true
// when it finds a row.
bool RunFastFind(const QString& text);

// How the box asked for the search.
enum class FastFindKind { Enter, ListChoice, Button };
// The box's search: the bracket rule, the search, the box's list, then the
// search-results view or the no-match message. box may be null.
void FastFind(QComboBox* box, const QString& boxText, FastFindKind kind);

// True (and message 10030) when the text holds "[" or "]".
bool RefuseBrackets(const QString& text);

// The command buttons of every loaded window but the main window.
void EnableFormButtons(bool flag);

// The box's own key and focus handling: "[" and "]" refused as typed; the
// focus selects the text and disables the other windows' buttons.
void InstallFastFindBoxFilter(QComboBox* box);

} // namespace ov
