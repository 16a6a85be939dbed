#include "app/windows/runs/RunsMenu.h"

#include "app/windows/Messages.h"
#include "app/windows/ProgressPanel.h"
#include "app/windows/Questions.h"
#include "app/windows/main/MainWindow.h"
#include "app/windows/runs/ComparisonWindow.h"
#include "app/windows/runs/RecordingHashWorker.h"
#include "app/windows/runs/RunDialogs.h"
#include "app/windows/runs/WindowRunLibrary.h"
#include "i18n/Trans.h"
#include "runs/RecordingHash.h"
#include "runs/RunMessages.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace ventrolla {

namespace {

// A recording read faster than this shows no progress panel.
constexpr int kHashProgressDelayMs = 250;

// The boxes hold the profile's car; the air of the day may differ.
bool HoldsProfile(const VehicleProfile& profile, const VehicleProfile& boxes)
{
    if (!SameCar(profile.vehicle, boxes.vehicle))
        return false;
    if (!profile.pulsesPerRevText.empty() && profile.pulsesPerRevText != boxes.pulsesPerRevText)
        return false;
    for (const auto& [box, text] : profile.otherBoxes) {
        const auto shown = boxes.otherBoxes.find(box);
        if (shown == boxes.otherBoxes.end() || shown->second != text)
            return false;
    }
    return true;
}

// A name in the quotation marks of the language shown.
QString Quoted(const std::string& name)
{
    if (Translator().Language() == "EN")
        return '"' + QString::fromStdString(name) + '"';
    return QString::fromUtf8("„") + QString::fromStdString(name) + QString::fromUtf8("“");
}

}  // namespace

std::string ProposeRunName(const std::string& recordingPath, const QDateTime& when)
{
    const QString base = QFileInfo(QString::fromStdString(recordingPath)).completeBaseName();
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return (base.isEmpty() ? stamp : base + ' ' + stamp).toStdString();
}

RunsMenu::RunsMenu(MainWindow* window, QMenuBar* bar) : QObject(window), window_(window)
{
    hashes_ = new RecordingHashWorker(this);
    menu_ = bar->addMenu(QStringLiteral("Běhy"));
    menu_->setObjectName("mnubehy");
    keep_ = menu_->addAction(QStringLiteral("Uložit běh…"));
    keep_->setObjectName("mnukeeprun");
    // Ctrl+K would not reach the menu from a text box (it deletes to the line's end there).
    keep_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    compare_ = menu_->addAction(QStringLiteral("Porovnat běhy…"));
    compare_->setObjectName("mnucompareruns");
    compare_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    menu_->addSeparator();
    saveVehicle_ = menu_->addAction(QStringLiteral("Uložit vozidlo…"));
    saveVehicle_->setObjectName("mnusavevehicle");
    loadVehicle_ = menu_->addAction(QStringLiteral("Načíst vozidlo…"));
    loadVehicle_->setObjectName("mnuloadvehicle");
    deleteVehicle_ = menu_->addAction(QStringLiteral("Smazat vozidlo…"));
    deleteVehicle_->setObjectName("mnudeletevehicle");
    saveVehicle_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    loadVehicle_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    for (QAction* a : {keep_, compare_, saveVehicle_, loadVehicle_})
        a->setShortcutContext(Qt::WindowShortcut);

    connect(keep_, &QAction::triggered, this, &RunsMenu::KeepRun);
    connect(compare_, &QAction::triggered, this, &RunsMenu::CompareRuns);
    connect(saveVehicle_, &QAction::triggered, this, &RunsMenu::SaveVehicle);
    connect(loadVehicle_, &QAction::triggered, this, &RunsMenu::LoadVehicle);
    connect(deleteVehicle_, &QAction::triggered, this, &RunsMenu::DeleteVehicle);
    // The library is opened the first time the menu is looked at; writes are
    // then offered only when it takes them.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        if (!library_)
            library_ = OpenWindowRunLibrary();
        UpdateStates();
    });
}

RunsMenu::~RunsMenu() = default;

ComparisonWindow* RunsMenu::Comparison() const
{
    return comparison_.data();
}

bool RunsMenu::Idle() const
{
    return !window_->IsBusy();
}

bool RunsMenu::CanKeep() const
{
    return Idle() && window_->CurrentPhase() == MainWindow::Phase::Analysed && window_->PowerComputed();
}

// The boxes take a profile in every phase: loading the car before the
// analysis is the usual order.
bool RunsMenu::CanLoadVehicle() const
{
    return Idle();
}

void RunsMenu::UpdateStates()
{
    // Before the library is opened, writes are offered; trying one opens it and says why it fails.
    const bool readable = !library_ || library_->CanRead();
    const bool writable = !library_ || library_->CanWrite();
    keep_->setEnabled(CanKeep() && writable);
    compare_->setEnabled(Idle() && readable);
    saveVehicle_->setEnabled(Idle() && writable);
    loadVehicle_->setEnabled(CanLoadVehicle() && readable);
    deleteVehicle_->setEnabled(Idle() && writable);
}

WindowRunLibrary* RunsMenu::Library()
{
    if (!library_)
        library_ = OpenWindowRunLibrary();
    const bool readable = ReportLibraryOpening(window_, *library_);
    UpdateStates();
    return readable ? library_.get() : nullptr;
}

WindowRunLibrary* RunsMenu::WritableLibrary()
{
    WindowRunLibrary* library = Library();
    if (library == nullptr)
        return nullptr;
    if (!library->CanWrite()) {
        ShowMessage(window_, MessageIcon::Error,
                    LocalizedRunMessage(ReadOnlyLibraryNotice(library->library.Path())));
        return nullptr;
    }
    return library;
}

void RunsMenu::KeepRun()
{
    // A shortcut may come after the results went (another recording opened, a failed calculation).
    if (!CanKeep())
        return;
    WindowRunLibrary* library = WritableLibrary();
    if (library == nullptr)
        return;

    KeptRun run;
    window_->FillKeptRun(run);
    // The recording is read while the user names the run.
    hashes_->Request(run.recordingPath);
    if (!vehicleName_.empty()) {
        VehicleProfile profile;
        RunError ignored;
        if (library->library.GetVehicle(vehicleName_, profile, ignored) &&
            HoldsProfile(profile, window_->CurrentVehicleProfile(vehicleName_)))
            run.vehicleName = vehicleName_;
    }
    const std::optional<NameAndNote> named = AskNameAndNote(
        window_, RunsText("Uložit běh…"), {ProposeRunName(run.recordingPath, QDateTime::currentDateTime()), {}},
        AskFor::NameAndNote);
    if (!named)
        return;
    run.name = named->name;
    run.note = named->note;
    // Without its hash the run still keeps its curves; it just cannot be
    // recognised as analysable again. A long recording is read on a worker
    // with the progress panel; Esc there keeps nothing.
    std::optional<RecordingHashResult> recording = RecordingHashes().Known(run.recordingPath);
    if (!recording) {
        const bool finished =
            window_->RunOnWorker(RunsText("[ Kontroluji nahrávku... ]"), kHashProgressDelayMs, [&](WorkerProgress& work) {
                recording = RecordingHashes().Hash(run.recordingPath, &work.stop);
            });
        if (!finished || !recording)
            return;
    }
    run.recordingSha256 = recording->readable ? recording->sha256 : std::string();

    RunError error;
    if (!library->library.Keep(run, error)) {
        ShowMessage(window_, MessageIcon::Error, LocalizedRunMessage(error));
        return;
    }
    window_->ShowMenuBarNote(
        RunsText("Běh uložen v knihovně pod číslem") + ' ' + QString::number(run.id) + ": " +
            QString::fromStdString(run.name),
        QString::fromStdString(library->library.Path()));
    if (comparison_)
        comparison_->Reload(run.id);
}

void RunsMenu::CompareRuns()
{
    if (!Idle())
        return;
    WindowRunLibrary* library = Library();
    if (library == nullptr)
        return;
    if (!comparison_)
        comparison_ = new ComparisonWindow(library_, window_);
    comparison_->show();
    comparison_->raise();
    comparison_->activateWindow();
}

void RunsMenu::SaveVehicle()
{
    if (!Idle())
        return;
    WindowRunLibrary* library = WritableLibrary();
    if (library == nullptr)
        return;
    const std::optional<NameAndNote> named =
        AskNameAndNote(window_, RunsText("Uložit vozidlo…"), {vehicleName_, {}}, AskFor::Name);
    if (!named)
        return;
    VehicleProfile profile = window_->CurrentVehicleProfile(named->name);
    VehicleProfile existing;
    RunError error;
    if (library->library.GetVehicle(profile.name, existing, error) &&
        !AskYesNo(window_, RunsText("Vozidlo %1 už v knihovně je. Nahradit je?").arg(Quoted(profile.name))))
        return;
    if (!library->library.SaveVehicle(profile, error)) {
        ShowMessage(window_, MessageIcon::Error, LocalizedRunMessage(error));
        return;
    }
    vehicleName_ = profile.name;
}

std::optional<VehicleProfile> RunsMenu::ChooseVehicle(WindowRunLibrary& library, const char* title)
{
    std::vector<VehicleProfile> profiles;
    RunError error;
    if (!library.library.ListVehicles(profiles, error)) {
        ShowMessage(window_, MessageIcon::Error, LocalizedRunMessage(error));
        return std::nullopt;
    }
    if (profiles.empty()) {
        ShowMessage(window_, MessageIcon::Information, RunsText("V knihovně není uložené žádné vozidlo."));
        return std::nullopt;
    }
    QStringList names;
    for (const VehicleProfile& p : profiles)
        names << QString::fromStdString(p.name);
    const std::optional<QString> chosen = AskChoice(window_, RunsText(title), RunsText("Vozidlo:"), names);
    if (!chosen)
        return std::nullopt;
    const int index = static_cast<int>(names.indexOf(*chosen));
    if (index < 0)
        return std::nullopt;
    return profiles[static_cast<size_t>(index)];
}

void RunsMenu::LoadVehicle()
{
    if (!CanLoadVehicle())
        return;
    WindowRunLibrary* library = Library();
    if (library == nullptr)
        return;
    const std::optional<VehicleProfile> profile = ChooseVehicle(*library, "Načíst vozidlo…");
    if (!profile)
        return;
    window_->LoadVehicleProfile(*profile);
    vehicleName_ = profile->name;
}

void RunsMenu::DeleteVehicle()
{
    if (!Idle())
        return;
    WindowRunLibrary* library = WritableLibrary();
    if (library == nullptr)
        return;
    const std::optional<VehicleProfile> chosen = ChooseVehicle(*library, "Smazat vozidlo…");
    if (!chosen)
        return;
    const std::string name = chosen->name;
    RunError error;
    if (!AskYesNo(window_, RunsText("Smazat vozidlo %1?").arg(Quoted(name))))
        return;
    if (!library->library.DeleteVehicle(name, error)) {
        ShowMessage(window_, MessageIcon::Error, LocalizedRunMessage(error));
        return;
    }
    if (vehicleName_ == name)
        vehicleName_.clear();
}

}  // namespace ventrolla
