#include "app/windows/ModelDialog.h"

#include "i18n/Trans.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <string>

namespace ventrolla {

namespace {

QString Localized(std::string_view czech)
{
    return QString::fromStdString(LocalizeText(czech));
}

constexpr std::string_view kDefaultWord = "výchozí";

}  // namespace

std::string RollingResistanceHint()
{
    char value[32];
    std::snprintf(value, sizeof value, "%.3f", kDefaultRollingResistance);
    return LocalizeText(kDefaultWord) + ": " + value;
}

std::string InertiaFactorHint()
{
    return LocalizeText(kDefaultWord) + ": 1.04 + 0.0025 · (i_g · i_f)²";
}

std::string HumidityHint()
{
    return LocalizeText(kDefaultWord) + ": " + LocalizeText("suchý vzduch");
}

std::string DirectionsHint()
{
    return LocalizeText(kDefaultWord) + ": " + LocalizeText("neznámé (alternate: střídavě; nebo a/b za každý tah)");
}

ModelDialog::ModelDialog(const PhysicsInputs& inputs, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmmodel");
    setWindowTitle(Localized("Parametry modelu"));
    auto* form = new QFormLayout(this);
    const auto box = [&](const char* name, std::string_view caption, const std::string& text,
                         const std::string& hint) {
        auto* edit = new QLineEdit(QString::fromStdString(text), this);
        edit->setObjectName(name);
        edit->setPlaceholderText(QString::fromStdString(hint));
        edit->setMinimumWidth(260);
        form->addRow(Localized(caption), edit);
        return edit;
    };
    // The model's boxes are captioned as their table describes them; the
    // directions belong to the choice of pulls, not to the model.
    rollingResistance_ = box("txtvalivy", ModelBoxCaption(&PhysicsInputs::rollingResistanceText),
                             inputs.rollingResistanceText, RollingResistanceHint());
    inertiaFactor_ = box("txtrotacni", ModelBoxCaption(&PhysicsInputs::inertiaFactorText), inputs.inertiaFactorText,
                         InertiaFactorHint());
    humidity_ = box("txtvlhkost", ModelBoxCaption(&PhysicsInputs::humidityText), inputs.humidityText, HumidityHint());
    directions_ = box("txtsmery", "Směry tahů:", inputs.directionsText, DirectionsHint());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Localized("Zrušit"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

PhysicsInputs ModelDialog::Inputs(PhysicsInputs inputs) const
{
    inputs.rollingResistanceText = rollingResistance_->text().trimmed().toStdString();
    inputs.inertiaFactorText = inertiaFactor_->text().trimmed().toStdString();
    inputs.humidityText = humidity_->text().trimmed().toStdString();
    inputs.directionsText = directions_->text().trimmed().toStdString();
    return inputs;
}

}  // namespace ventrolla
