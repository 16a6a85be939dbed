#include "app/windows/main/ModelMenu.h"

#include "controls/Mnemonics.h"
#include "draw/PullSpans.h"
#include "i18n/Trans.h"

#include "app/windows/ModelDialog.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>


namespace ventrolla {

namespace {

QSettings ProgramSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla");
}

constexpr CorrectionStandard kStandards[] = {CorrectionStandard::None, CorrectionStandard::SaeJ1349,
                                             CorrectionStandard::Din70020, CorrectionStandard::Eec80_1269,
                                             CorrectionStandard::Iso1585};

}  // namespace

ModelChoice LoadModelChoice()
{
    QSettings settings = ProgramSettings();
    settings.beginGroup("Model");
    ModelChoice choice;
    choice.physical = settings.value("Calculation").toString() == "physical";
    const std::string id = settings.value("Correction").toString().toStdString();
    choice.inputs.correction = CorrectionFromId(id).value_or(kDefaultCorrection);
    choice.inputs.rollingResistanceText = settings.value("RollingResistance").toString().toStdString();
    choice.inputs.inertiaFactorText = settings.value("InertiaFactor").toString().toStdString();
    choice.inputs.humidityText = settings.value("Humidity").toString().toStdString();
    choice.inputs.directionsText = settings.value("Directions").toString().toStdString();
    if (!DirectionsTextValid(choice.inputs.directionsText))
        choice.inputs.directionsText.clear();
    return choice;
}

void StoreModelChoice(const ModelChoice& choice)
{
    QSettings settings = ProgramSettings();
    settings.beginGroup("Model");
    settings.setValue("Calculation", choice.physical ? "physical" : "classic");
    settings.setValue("Correction", QString::fromUtf8(CorrectionId(choice.inputs.correction).data(),
                                                      static_cast<int>(CorrectionId(choice.inputs.correction).size())));
    settings.setValue("RollingResistance", QString::fromStdString(choice.inputs.rollingResistanceText));
    settings.setValue("InertiaFactor", QString::fromStdString(choice.inputs.inertiaFactorText));
    settings.setValue("Humidity", QString::fromStdString(choice.inputs.humidityText));
    settings.setValue("Directions", QString::fromStdString(choice.inputs.directionsText));
}

ModelMenu::ModelMenu(QWidget* window, QMenuBar* bar) : QObject(window), window_(window), choice_(LoadModelChoice())
{
    menu_ = bar->addMenu(QStringLiteral("Výpočet"));
    menu_->setObjectName("mnuvypocet");
    auto* models = new QActionGroup(this);
    models->setExclusive(true);
    classic_ = menu_->addAction(QStringLiteral("Klasický výpočet"));
    classic_->setObjectName("mnuklasicky");
    physical_ = menu_->addAction(QStringLiteral("Fyzikální model"));
    physical_->setObjectName("mnufyzikalni");
    for (QAction* a : {classic_, physical_}) {
        a->setCheckable(true);
        models->addAction(a);
    }
    menu_->addSeparator();
    QMenu* correction = menu_->addMenu(QStringLiteral("Korekce na normální podmínky"));
    correction->setObjectName("mnukorekce");
    correctionMenu_ = correction;
    auto* standards = new QActionGroup(this);
    standards->setExclusive(true);
    for (const CorrectionStandard s : kStandards) {
        const std::string_view name = CorrectionName(s);
        QAction* a = correction->addAction(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
        const std::string_view id = CorrectionId(s);
        a->setObjectName(QStringLiteral("mnukorekce_") + QString::fromUtf8(id.data(), static_cast<int>(id.size())));
        a->setCheckable(true);
        standards->addAction(a);
        corrections_[s] = a;
        connect(a, &QAction::triggered, this, [this, s] { ChooseCorrection(s); });
    }
    parameters_ = menu_->addAction(QStringLiteral("Parametry modelu…"));
    parameters_->setObjectName("mnuparametry");
    pullMenu_ = menu_->addMenu(QStringLiteral("Volba tahu"));
    pullMenu_->setObjectName("mnutah");
    // Until a result lists its pulls, the average alone (in Czech: the window translates it).
    QAction* average = pullMenu_->addAction(QStringLiteral("Průměr shodných tahů"));
    average->setObjectName("mnutah_0");
    average->setCheckable(true);
    average->setChecked(true);
    connect(average, &QAction::triggered, this, [this] { ChoosePull(0); });
    classic_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    physical_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    parameters_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(classic_, &QAction::triggered, this, [this] { ChooseModel(false); });
    connect(physical_, &QAction::triggered, this, [this] { ChooseModel(true); });
    connect(parameters_, &QAction::triggered, this, &ModelMenu::OpenParameters);
    ShowChoice();
}

QAction* ModelMenu::CorrectionAction(CorrectionStandard standard) const
{
    const auto a = corrections_.find(standard);
    return a == corrections_.end() ? nullptr : a->second;
}

void ModelMenu::ShowChoice()
{
    classic_->setChecked(!choice_.physical);
    physical_->setChecked(choice_.physical);
    for (const auto& [s, a] : corrections_)
        a->setChecked(s == choice_.inputs.correction);
    correctionMenu_->setEnabled(choice_.physical);
    if (pullMenu_)
        pullMenu_->setEnabled(choice_.physical);
}

void ModelMenu::Store()
{
    StoreModelChoice(choice_);
    ShowChoice();
}

void ModelMenu::ChooseModel(bool physical)
{
    const bool changedNow = choice_.physical != physical;
    choice_.physical = physical;
    Store();
    if (changedNow)
        emit changed();
}

void ModelMenu::ChooseCorrection(CorrectionStandard standard)
{
    const bool changedNow = choice_.inputs.correction != standard;
    choice_.inputs.correction = standard;
    Store();
    if (changedNow)
        emit changed();
}

void ModelMenu::SetInputs(const PhysicsInputs& inputs)
{
    const bool changedNow = inputs.rollingResistanceText != choice_.inputs.rollingResistanceText ||
                            inputs.inertiaFactorText != choice_.inputs.inertiaFactorText ||
                            inputs.humidityText != choice_.inputs.humidityText ||
                            inputs.directionsText != choice_.inputs.directionsText || inputs.pull != choice_.inputs.pull ||
                            inputs.correction != choice_.inputs.correction;
    choice_.inputs = inputs;
    Store();
    if (changedNow)
        emit changed();
}

void ModelMenu::ChoosePull(int pull)
{
    if (choice_.inputs.pull == pull)
        return;
    choice_.inputs.pull = pull;
    for (QAction* a : pullMenu_->actions())
        a->setChecked(a->data().toInt() == pull);
    emit changed();
}

void ModelMenu::ShowPulls(const std::vector<PullSummary>& pulls)
{
    // Rebuilt only when the pulls change, not on every keystroke.
    std::string listed;
    for (const PullSummary& p : pulls)
        listed += PullText(p) + ";";
    if (listed == shownPulls_ && !pullMenu_->actions().isEmpty())
        return;
    shownPulls_ = listed;
    pullMenu_->clear();
    for (QActionGroup* old : pullMenu_->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly))
        delete old;
    auto* group = new QActionGroup(pullMenu_);
    group->setExclusive(true);
    const auto add = [&](const QString& text, int pull) {
        QAction* a = pullMenu_->addAction(text);
        a->setObjectName(QStringLiteral("mnutah_%1").arg(pull));
        a->setCheckable(true);
        a->setData(pull);
        a->setChecked(choice_.inputs.pull == pull);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, pull] { ChoosePull(pull); });
    };
    add(QString::fromStdString(LocalizeText("Průměr shodných tahů")), 0);
    for (const PullSummary& p : pulls)
        add(QString::fromStdString(LocalizeText(kPullWord) + " " + PullText(p)), p.index);
    AssignMnemonics(pullMenu_->actions());
    pullMenu_->setEnabled(choice_.physical);
}

void ModelMenu::OpenParameters()
{
    ModelDialog dialog(choice_.inputs, window_);
    if (dialog.exec() == QDialog::Accepted)
        SetInputs(dialog.Inputs(choice_.inputs));
}

void ModelMenu::SetIdle(bool idle)
{
    menu_->setEnabled(idle);
    correctionMenu_->setEnabled(choice_.physical);
}

}  // namespace ventrolla
