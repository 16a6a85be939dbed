#include "app/windows/main/MainWindow.h"

#include "app/windows/Artwork.h"
#include "app/windows/LanguageSetting.h"
#include "app/windows/Messages.h"
#include "app/windows/ProgressPanel.h"
#include "app/windows/QtTranslations.h"
#include "app/windows/Twips.h"
#include "app/windows/runs/RunsMenu.h"
#include "app/windows/main/ModelMenu.h"
#include "controls/MyButton.h"
#include "controls/PictureBox.h"
#include "controls/TranslateForm.h"
#include "draw/PictureAreas.h"
#include "draw/ProgramFonts.h"
#include "draw/PowerChart.h"
#include "draw/SignalView.h"
#include "draw/SpeedChart.h"
#include "gridwidget/CoolGrid1.h"
#include "output/ResultRecordText.h"
#include "physics/AirCorrection.h"
#include "runs/KeptRun.h"
#include "i18n/Trans.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include <memory>

namespace ventrolla {

QString MainWindowTitle();

namespace {

// The power frame's box of a vehicle box (named by its key), or nullptr for
// a box the frame does not show, which keeps its default.
QLineEdit* BoxWidget(const QWidget* frame, const VehicleBox& box)
{
    return frame->findChild<QLineEdit*>(QLatin1String(box.key));
}

}  // namespace

MainWindow::MainWindow(MeasurementState& state, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      pct_(MakeSpeedChart()),
      pcttmp_(MakeSpeedChartCopy()),
      pct2_(MakePowerChart()),
      pct22_(MakeLargePowerChart()),
      pct4_(MakePulseView()),
      pcttmp2_(MakePulseGridCopy()),
      picture3_(MakeSignalView())
{
    setObjectName("frm_main");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProgramIcon());
    setFont(StandardFont());

    auto* central = new QWidget(this);
    central->setObjectName("frm_main_client");
    central->setFixedSize(Px(13365), Px(8805));
    setCentralWidget(central);

    BuildMenus();
    BuildAnalysisFrame(central);
    BuildSignalAndPulseFrames(central);
    BuildPowerFrame(central);
    BuildButtons(central);
    BuildWrittenFileLine();
    frmana_->raise();  // the progress panel must lie over everything near it
    ConnectHandlers();
    StartUp();
    setFixedSize(sizeHint());
}

MainWindow::~MainWindow()
{
    delete progress_;
}

void MainWindow::StartUp()
{
    // 1. The title, then the language from the settings and the translation.
    setWindowTitle(MainWindowTitle());
    if (const auto stored = ReadLanguageSetting())
        state_.languageSetting = *stored;
    Translator().SetLanguage(state_.languageSetting);
    InstallQtTranslations(state_.languageSetting);
    TranslateForm(this);
    AddMenuMnemonics();

    // 2. The empty charts.
    DrawSpeedGrid(pct_, pct4_, 8000.0);
    DrawPowerChartFrame(pct2_, 120.0, 120.0, 8000.0);
    state_.mainReady = true;
    PlaceLimitBars();

    // 3. The results table: its columns and one empty record. Its headers are
    //    translated every time it paints them.
    connect(grid_, &CoolGrid1::PaintHeader, this,
            [](GridCellArgs* e) { e->Value = QString::fromStdString(LocalizeText(e->Value.toStdString())); });
    grid_->SetInitString(QString::fromUtf8("cas&Čas:75^otacky&Otáčky:75^vykon&Výkon:75^kroutak&Moment:75^"));
    grid_->SetDataSource(QString::fromUtf8(kEmptyResultRecordText.data(), kEmptyResultRecordText.size()));

    // 4. Default selections, run as a user's choice would run them.
    combo1_->setCurrentIndex(0);
    combo2_->setCurrentIndex(static_cast<int>(FitMethod::BSpline));
    UpdateCommandStates();
    RefreshPictures();
}

void MainWindow::ConnectHandlers()
{
    connect(myButton3_, &MyButton::Click, this, [this] { OpenRecording(); });
    connect(mnuopen_, &QAction::triggered, this, [this] { OpenRecording(); });
    connect(mnurecord_, &QAction::triggered, this, [this] { OpenRecordWindow(); });
    connect(mnuimport_, &QAction::triggered, this, [this] { ImportSound(); });
    connect(myButton1_, &MyButton::Click, this, [this] { AnalyseRecording(); });
    connect(mnuanalyze_, &QAction::triggered, this, [this] { AnalyseRecording(); });
    connect(myButton2_, &MyButton::Click, this, [this] { SaveDigital(DigitalFormat::Wav); });
    connect(myButton8_, &MyButton::Click, this, [this] { SaveDigital(DigitalFormat::Dig); });
    connect(myButton4_, &MyButton::Click, this, [this] { ExportData(); });
    connect(myButton7_, &MyButton::Click, this, [this] { ExportChart(); });
    connect(myButton6_, &MyButton::Click, this, [this] { Recompute(); });
    connect(myButton11_, &MyButton::Click, this, [this] { emit printRequested(); });
    connect(myButton9_, &MyButton::Click, this, [this] { emit aboutRequested(); });
    connect(mnuinfo_, &QAction::triggered, this, [this] { emit aboutRequested(); });
    connect(myButton5_, &MyButton::Click, this, [this] { EndAtOnce(); });
    connect(mnukonec_, &QAction::triggered, this, [this] { EndAtOnce(); });
    connect(mnuenglish_, &QAction::triggered, this, [this] { emit languageChosen("EN"); });
    connect(mnuczech_, &QAction::triggered, this, [this] { emit languageChosen("CZ"); });
    connect(mnuslovak_, &QAction::triggered, this, [this] { emit languageChosen("SK"); });

    // Signal limits and options.
    for (QLineEdit* box : {txtspicka_, txtklid_, txtvzorku_})
        connect(box, &QLineEdit::textChanged, this, [this] { PlaceLimitBars(); });
    connect(check1_, &QCheckBox::clicked, this, [this] {
        check2_->setVisible(check1_->isChecked());
        PlaceLimitBars();
    });
    connect(check2_, &QCheckBox::clicked, this, [this] { DrawSignalPanel(picture3Tag_.value_or(0.0)); });

    // The speed curve.
    const auto showExpertControls = [this](bool expert) {
        label7_->setVisible(expert);
        text1_->setVisible(expert);
        combo2_->setVisible(expert);
    };
    connect(check3_, &QCheckBox::clicked, this, [this, showExpertControls] {
        const bool before = curve_.expert;
        showExpertControls(check3_->isChecked());
        // A stopped fit leaves the curve of the old setting, and so the box shows it again.
        if (phase_ == Phase::Analysed && !Redraw()) {
            check3_->setChecked(before);
            showExpertControls(before);
            curve_.expert = before;
        }
    });
    connect(text1_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (phase_ == Phase::Analysed && check3_->isChecked() && PointsTextStartsRebuild(text.toStdString()))
            BuildControlPoints();
    });
    connect(combo2_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (phase_ != Phase::Analysed)
            return;
        const FitMethod before = curve_.method;
        if (Redraw()) {
            Recompute();
            return;
        }
        combo2_->setCurrentIndex(static_cast<int>(before));
        curve_.method = before;
    });
    connect(combo1_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (phase_ == Phase::Analysed)
            Recompute();
    });
    for (const VehicleBox& row : kVehicleBoxes)
        if (QLineEdit* box = BoxWidget(frame2_, row))
            connect(box, &QLineEdit::textChanged, this, [this] {
                if (phase_ == Phase::Analysed)
                    Recompute();
            });

    // The pictures.
    connect(pctBox_, &PictureBox::mousePressed, this, &MainWindow::OnSpeedChartPressed);
    connect(pctBox_, &PictureBox::mouseMoved, this, &MainWindow::OnSpeedChartMoved);
    connect(pctBox_, &PictureBox::mouseReleased, this, [this] { OnSpeedChartReleased(); });
    connect(picture3Box_, &PictureBox::mouseMoved, this,
            [this](Qt::MouseButtons buttons, double x, double) { OnSignalViewMoved(buttons, x); });
    connect(pct2Box_, &PictureBox::mousePressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton && pct2Box_->isEnabled())
            ShowEnlargedChart(true);
    });
    connect(pct22Box_, &PictureBox::mousePressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            ShowEnlargedChart(false);
    });
}

// --- Inputs ---

SignalSettings MainWindow::CurrentSignalSettings() const
{
    SignalSettings s;
    s.peakText = txtspicka_->text().toStdString();
    s.restText = txtklid_->text().toStdString();
    s.samplesText = txtvzorku_->text().toStdString();
    s.ttl = check1_->isChecked();
    s.invert = check2_->isChecked();
    return s;
}

AnalysisInputs MainWindow::CurrentAnalysisInputs() const
{
    AnalysisInputs in;
    in.signal = CurrentSignalSettings();
    in.pulsesPerRevText = txpomer_->text().toStdString();
    in.chartWidth = kSpeedChartArea.widthTwips;
    in.chartHeight = kSpeedChartArea.heightTwips;
    return in;
}

VehicleInputs MainWindow::CurrentVehicleInputs() const
{
    VehicleInputs v;
    for (const VehicleBox& row : kVehicleBoxes)
        if (const QLineEdit* box = BoxWidget(frame2_, row))
            v.*row.member = box->text().toStdString();
    v.unit = static_cast<PowerUnit>(std::max(0, combo1_->currentIndex()));
    return v;
}

MarkerGeometry MainWindow::CurrentMarkers() const
{
    MarkerGeometry m;
    m.startMarkerLeft = limit1_->x() * kTwipsPerPixel;
    m.endMarkerLeft = limit2_->x() * kTwipsPerPixel;
    m.chartLeft = pctBox_->x() * kTwipsPerPixel;
    m.chartWidth = kSpeedChartArea.widthTwips;
    return m;
}

// The curve's inputs as the window's controls hold them.
void MainWindow::SyncCurveInputs()
{
    const MarkerGeometry m = CurrentMarkers();
    curve_.startMarkerLeft = m.startMarkerLeft;
    curve_.endMarkerLeft = m.endMarkerLeft;
    curve_.expert = check3_->isChecked();
    curve_.pointsText = text1_->text().toStdString();
    curve_.method = static_cast<FitMethod>(std::max(0, combo2_->currentIndex()));
}

std::string MainWindow::UnitText() const
{
    return combo1_->currentText().toStdString();
}

double MainWindow::CursorOffsetTwips() const
{
    return (posit_->x() - pctBox_->x()) * static_cast<double>(kTwipsPerPixel);
}

// --- The run library ---

void MainWindow::FillKeptRun(KeptRun& run) const
{
    TakeMeasurement(state_, run);
    run.vehicle = CurrentVehicleInputs();
    run.signal = CurrentSignalSettings();
    run.pulsesPerRevText = txpomer_->text().toStdString();
    run.curve = curve_;
    const MarkerGeometry m = CurrentMarkers();
    run.curve.startMarkerLeft = m.startMarkerLeft;
    run.curve.endMarkerLeft = m.endMarkerLeft;
    run.curve.expert = check3_->isChecked();
    run.curve.pointsText = text1_->text().toStdString();
    run.curve.method = static_cast<FitMethod>(std::max(0, combo2_->currentIndex()));
    run.model = "classic";
    run.correction = "none";
    if (modelMenu_ && modelMenu_->Physical() && state_.physicalModel) {
        const PhysicsInputs& inputs = modelMenu_->Choice().inputs;
        run.model = "physical";
        run.correction = std::string(CorrectionId(inputs.correction));
        for (const ModelBox& box : kModelBoxes)
            run.otherBoxes[box.key] = inputs.*box.member;
        KeepPulls(inputs, physics_, run.otherBoxes);
    }
}

void MainWindow::LoadVehicleProfile(const VehicleProfile& profile)
{
    const VehicleInputs& vehicle = profile.vehicle;
    const bool newPulses = !profile.pulsesPerRevText.empty() && txpomer_->text().toStdString() != profile.pulsesPerRevText;
    bool newModelBoxes = false;
    {
        // One recomputation for the whole profile, not one per box.
        std::vector<std::unique_ptr<QSignalBlocker>> quiet;
        for (const VehicleBox& row : kVehicleBoxes) {
            QLineEdit* box = BoxWidget(frame2_, row);
            if (row.kind != BoxKind::Car || box == nullptr)
                continue;
            quiet.push_back(std::make_unique<QSignalBlocker>(box));
            box->setText(QString::fromStdString(vehicle.*row.member));
        }
        quiet.push_back(std::make_unique<QSignalBlocker>(combo1_));
        combo1_->setCurrentIndex(static_cast<int>(vehicle.unit));
        quiet.push_back(std::make_unique<QSignalBlocker>(txpomer_));
        if (!profile.pulsesPerRevText.empty())
            txpomer_->setText(QString::fromStdString(profile.pulsesPerRevText));
        quiet.push_back(std::make_unique<QSignalBlocker>(modelMenu_));
        PhysicsInputs inputs = modelMenu_->Choice().inputs;
        for (const ModelBox& row : kModelBoxes) {
            const auto box = profile.otherBoxes.find(row.key);
            if (row.kind != BoxKind::Car || box == profile.otherBoxes.end())
                continue;
            inputs.*row.member = box->second;
            newModelBoxes = newModelBoxes || box->second != modelMenu_->Choice().inputs.*row.member;
        }
        modelMenu_->SetInputs(inputs);
    }
    // The engine speed itself depends on the pulses per revolution.
    if (newPulses && phase_ == Phase::Analysed)
        AnalyseRecording();
    else if (newModelBoxes)
        OnModelChanged();
    else
        Recompute();
}

VehicleProfile MainWindow::CurrentVehicleProfile(const std::string& name) const
{
    VehicleProfile profile;
    profile.name = name;
    profile.vehicle = CurrentVehicleInputs();
    for (const VehicleBox& row : kVehicleBoxes)
        if (row.kind == BoxKind::Air)
            profile.vehicle.*row.member = row.defaultText;  // the day's air is never kept
    profile.pulsesPerRevText = txpomer_->text().toStdString();
    const PhysicsInputs& inputs = modelMenu_->Choice().inputs;
    for (const ModelBox& row : kModelBoxes)
        if (row.kind == BoxKind::Car)
            profile.otherBoxes[row.key] = inputs.*row.member;
    return profile;
}

// --- Enabling ---

// While a long loop runs, nothing that reads or changes the lists being
// rebuilt may start: the commands are disabled and the pictures' input ignored.
// Disabling the focused button hands the focus on to the next enabled control
// ("Informace", whose Enter opens the about window); so the focus goes back
// where it was, or to "Analyzuj", once the loop is over.
void MainWindow::SetBusy(bool busy)
{
    static QPointer<QWidget> focusBefore;
    busy_ = busy;
    if (busy) {
        focusBefore = QApplication::focusWidget();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
    UpdateCommandStates();
    if (!busy && isActiveWindow()) {
        QWidget* back = focusBefore && focusBefore->window() == this ? focusBefore.data() : nullptr;
        if (!back || !back->isEnabled() || !back->isVisible())
            back = myButton1_->isEnabled() ? static_cast<QWidget*>(myButton1_) : myButton3_;
        back->setFocus(Qt::OtherFocusReason);
    }
}

// 1. Open and the signal limits: whenever no long loop runs.
// 2. Analyse and "TTL logika": once a recording is open.
// 3. The commands that act on results, the curve and the vehicle controls:
//    while the lists belong to the last successful analysis (not after one
//    that found too few pulses, nor once another recording was opened).
// 4. "Expert": after an analysis that ran to its end, with or without enough pulses.
void MainWindow::UpdateCommandStates()
{
    const bool idle = !busy_;
    const bool open = phase_ != Phase::Empty;
    const bool results = phase_ == Phase::Analysed;
    myButton3_->SetEnabled(idle);
    mnuopen_->setEnabled(idle);
    for (QAction* a : {mnurecord_, mnuimport_})
        a->setEnabled(idle);
    for (QAction* a : {mnuenglish_, mnuczech_, mnuslovak_})
        a->setEnabled(idle);
    for (QWidget* w : std::initializer_list<QWidget*>{txtspicka_, txtklid_, txtvzorku_, check2_})
        w->setEnabled(idle);

    myButton1_->SetEnabled(idle && open);
    mnuanalyze_->setEnabled(idle && open);
    check1_->setEnabled(idle && open);

    for (MyButton* b : {myButton2_, myButton8_, myButton4_, myButton7_, myButton11_})
        b->SetEnabled(idle && results);

    for (QWidget* w : std::initializer_list<QWidget*>{combo1_, pct2Box_, txpomer_, combo2_, text1_})
        w->setEnabled(idle && results);
    for (const VehicleBox& row : kVehicleBoxes)
        if (QLineEdit* box = BoxWidget(frame2_, row))
            box->setEnabled(idle && results);
    check3_->setEnabled(idle && (results || phase_ == Phase::TooFewPulses));
    if (runsMenu_ != nullptr)
        runsMenu_->UpdateStates();
    if (modelMenu_ != nullptr)
        modelMenu_->SetIdle(idle);
}

void MainWindow::ShowError(const std::string& text)
{
    ShowMessage(this, MessageIcon::Error, QString::fromStdString(text));
}

// The written file's name stands at the right end of the menu bar, where
// nothing else is, and goes again after a few seconds.
void MainWindow::BuildWrittenFileLine()
{
    writtenFile_ = new QLabel(menuBar());
    writtenFile_->setObjectName("writtenFile");
    writtenFile_->setContentsMargins(0, 0, 8, 0);
    writtenFile_->setMinimumWidth(Px(7200));
    writtenFile_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    menuBar()->setCornerWidget(writtenFile_, Qt::TopRightCorner);
    writtenFileTimer_ = new QTimer(this);
    writtenFileTimer_->setObjectName("writtenFileTimer");
    writtenFileTimer_->setSingleShot(true);
    writtenFileTimer_->setInterval(5000);
    connect(writtenFileTimer_, &QTimer::timeout, writtenFile_, [this] {
        writtenFile_->clear();
        writtenFile_->setToolTip(QString());
    });
}

void MainWindow::ShowWrittenFile(const std::string& path)
{
    const QString full = QString::fromStdString(path);
    ShowMenuBarNote(QString::fromStdString(LocalizeText("Zapsáno:")) + ' ' + full, full);
}

void MainWindow::ShowMenuBarNote(const QString& text, const QString& toolTip)
{
    const int room = std::max(writtenFile_->width(), writtenFile_->minimumWidth()) - 8;
    writtenFile_->setText(writtenFile_->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    writtenFile_->setToolTip(toolTip);
    writtenFileTimer_->start();
}

void MainWindow::RefreshPictures()
{
    for (PictureBox* box : {pctBox_, pct2Box_, pct22Box_, pct4Box_, picture3Box_})
        box->Refresh();
}

// --- Ending ---

void MainWindow::EndAtOnce()
{
    endingAtOnce_ = true;
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        event->ignore();  // a long loop is still filling the lists
        return;
    }
    if (!endingAtOnce_)
        WriteLanguageSetting(Translator().Language());
    event->accept();
}

}  // namespace ventrolla
