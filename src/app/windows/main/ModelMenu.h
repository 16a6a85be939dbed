#pragma once
// The main window's menu "Výpočet": the classic calculation (the default) or
// the physical model, the standard its results are corrected to, and the
// dialog of the model's own boxes. The choice is kept in the settings (group
// "Model") and read back when the window is made; each change is stored at
// once and announced by `changed`, on which the window recomputes.

#include "physics/PhysicalModel.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

namespace ventrolla {

struct ModelChoice {
    bool physical = false;
    PhysicsInputs inputs;  // the correction standard and the dialog's texts
};

// The choice as the settings hold it; what is missing or unknown takes the default.
ModelChoice LoadModelChoice();
void StoreModelChoice(const ModelChoice& choice);

class ModelMenu : public QObject {
    Q_OBJECT
public:
    // Adds the menu to `bar` (its texts in Czech: the window translates them).
    ModelMenu(QWidget* window, QMenuBar* bar);

    const ModelChoice& Choice() const { return choice_; }
    bool Physical() const { return choice_.physical; }

    // Each stores the choice, updates the checks and emits `changed` when something changed.
    void ChooseModel(bool physical);
    void ChooseCorrection(CorrectionStandard standard);
    void SetInputs(const PhysicsInputs& inputs);
    // The pull the result rests on: 0 for the average of those that agree.
    // Not kept in the settings: pulls belong to one recording.
    void ChoosePull(int pull);
    // The pulls of the last result, as the submenu "Tah" lists them (the
    // average, then each pull with its time).
    void ShowPulls(const std::vector<PullSummary>& pulls);
    QMenu* PullMenu() const { return pullMenu_; }
    // Shows the dialog "Parametry modelu…"; OK takes its texts.
    void OpenParameters();

    // No choice while a long loop runs.
    void SetIdle(bool idle);

    QMenu* Menu() const { return menu_; }
    QAction* ClassicAction() const { return classic_; }
    QAction* PhysicalAction() const { return physical_; }
    QAction* CorrectionAction(CorrectionStandard standard) const;
    QAction* ParametersAction() const { return parameters_; }
    // The standards: enabled only while the physical model is chosen (the
    // classic calculation corrects nothing).
    QMenu* CorrectionMenu() const { return correctionMenu_; }

signals:
    void changed();

private:
    void ShowChoice();
    void Store();

    QWidget* window_ = nullptr;
    ModelChoice choice_;
    QMenu* menu_ = nullptr;
    QMenu* correctionMenu_ = nullptr;
    QAction* classic_ = nullptr;
    QAction* physical_ = nullptr;
    QAction* parameters_ = nullptr;
    QMenu* pullMenu_ = nullptr;
    std::string shownPulls_;  // the pulls the menu "Tah" lists
    std::map<CorrectionStandard, QAction*> corrections_;
};

}  // namespace ventrolla
