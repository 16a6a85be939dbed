#pragma once
// Translating a window's texts into the translator's language, once, when the
// window is created: its title, then every control's caption and tooltip, in
// the order the controls were made (menus and their items, hidden controls
// included). The caption of a control is its "Caption" property when it has
// one (the program's own controls), else the text of a label, button, check
// box or menu item, or the title of a group box or menu. Text boxes, lists and
// pictures are left alone: their texts are set at run time through
// LocalizeText.

#include "i18n/Trans.h"

class QWidget;

namespace ventrolla {

void TranslateForm(QWidget* frm, Trans& trans = Translator());

}  // namespace ventrolla
