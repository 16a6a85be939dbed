#pragma once
// Keyboard mnemonics ("&Běhy") for menu entries whose texts come from the
// translator: the texts are looked up without the ampersand, and the letter is
// chosen afterwards, in the language shown.

#include <QList>

class QAction;

namespace ventrolla {

// Gives each action of `group` (one menu's items, or the menu bar's menus)
// that has no mnemonic yet one letter of its text that no other action of the
// group uses: the first free letter starting a word, else any free letter;
// plain ASCII letters before accented ones. Actions that already carry a
// mnemonic keep it and reserve its letter; an "&" in a text is kept as a
// literal one.
void AssignMnemonics(const QList<QAction*>& group);

}  // namespace ventrolla
