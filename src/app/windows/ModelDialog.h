#pragma once
// The dialog "Parametry modelu…": the physical model's own boxes, the
// rolling-resistance coefficient, the rotating-mass factor, the air's
// humidity and the directions the pulls were driven in. An empty box takes the model's default, which the box shows as
// its grey hint. The texts are taken as typed; the model checks them when it
// computes and names the box it cannot use.

#include "physics/PhysicalModel.h"

#include <QDialog>

#include <string>

class QLineEdit;

namespace ventrolla {

class ModelDialog : public QDialog {
    Q_OBJECT
public:
    // Texts in Czech through the translator; the boxes hold `inputs`' texts.
    ModelDialog(const PhysicsInputs& inputs, QWidget* parent = nullptr);

    // `inputs` with the boxes' texts (the correction standard kept).
    PhysicsInputs Inputs(PhysicsInputs inputs) const;

    QLineEdit* RollingResistanceBox() const { return rollingResistance_; }
    QLineEdit* InertiaFactorBox() const { return inertiaFactor_; }
    QLineEdit* HumidityBox() const { return humidity_; }
    QLineEdit* DirectionsBox() const { return directions_; }

private:
    QLineEdit* rollingResistance_ = nullptr;
    QLineEdit* inertiaFactor_ = nullptr;
    QLineEdit* humidity_ = nullptr;
    QLineEdit* directions_ = nullptr;
};

// The boxes' hints, the defaults, translated, in one form: "výchozí: 0.013",
// "výchozí: 1.04 + 0.0025 · (i_g · i_f)²", "výchozí: suchý vzduch".
std::string RollingResistanceHint();
std::string InertiaFactorHint();
std::string HumidityHint();
// "výchozí: neznámé (alternate: střídavě; nebo a/b za každý tah)".
std::string DirectionsHint();

}  // namespace ventrolla
