#include "app/windows/Questions.h"

#include "i18n/Trans.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace ventrolla {

namespace {

QuestionPresenter& Presenter()
{
    static QuestionPresenter presenter;
    return presenter;
}

QString Text(const char* czech)
{
    return QString::fromStdString(LocalizeText(czech));
}

}  // namespace

bool AskYesNo(QWidget* parent, const QString& text)
{
    if (Presenter())
        return Presenter()(text);
    QMessageBox box(QMessageBox::Question, parent ? parent->window()->windowTitle() : QString("Ventrolla"), text,
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(Text("Ano"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(Text("Ne"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void SetQuestionPresenter(QuestionPresenter presenter)
{
    Presenter() = std::move(presenter);
}

}  // namespace ventrolla
