#pragma once
// A question with the answers "Ano" and "Ne" (replacing a saved vehicle,
// deleting one, stopping a recording). Tests set a presenter that answers
// instead of the message box.

#include <QString>

#include <functional>

class QWidget;

namespace ventrolla {

// True when the user answered "Ano"; "Ne" is the default button and Esc.
bool AskYesNo(QWidget* parent, const QString& text);

// An empty presenter restores the message box.
using QuestionPresenter = std::function<bool(const QString& text)>;
void SetQuestionPresenter(QuestionPresenter presenter);

}  // namespace ventrolla
