#pragma once
// The main window's menu "Běhy": keep the shown run in the run library,
// compare kept runs (a window of its own), save the vehicle boxes as a
// profile and load one back into them.
//
// What may run follows from the main window's phase, as its other commands:
// keeping needs the results of a successful analysis with a computed power;
// comparing and the vehicles (save, load, delete) need only that no long
// loop runs. Writes
// are not offered when the library can only be read; a library that cannot
// be opened says why and the measurement goes on as before.

#include "runs/KeptRun.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace ventrolla {

class ComparisonWindow;
class MainWindow;
class RecordingHashWorker;
struct WindowRunLibrary;

// The name a kept run is offered: the recording's file name without its
// extension and the local date and time, e.g. "run 2026-12-13 05:30".
std::string ProposeRunName(const std::string& recordingPath, const QDateTime& when);

class RunsMenu : public QObject {
    Q_OBJECT
public:
    // Adds the menu to `bar` (its texts in Czech: the window translates them).
    RunsMenu(MainWindow* window, QMenuBar* bar);
    ~RunsMenu() override;

    // Enables the commands as the window's phase allows.
    void UpdateStates();

    void KeepRun();
    void CompareRuns();
    void SaveVehicle();
    void LoadVehicle();
    void DeleteVehicle();

    QMenu* Menu() const { return menu_; }
    // The comparison window while it is open; null otherwise.
    ComparisonWindow* Comparison() const;

private:
    bool CanKeep() const;
    bool CanLoadVehicle() const;
    // The profile the user picks from the library's list ("Vozidlo:"), or
    // nothing (no profile, an error shown, or the choice cancelled).
    std::optional<VehicleProfile> ChooseVehicle(WindowRunLibrary& library, const char* title);
    bool Idle() const;
    // The library, opened on first use; null (and the reason shown) when it
    // cannot be read.
    WindowRunLibrary* Library();
    // The library when it takes writes; null (and why not shown) otherwise.
    WindowRunLibrary* WritableLibrary();

    MainWindow* window_;
    QMenu* menu_ = nullptr;
    QAction* keep_ = nullptr;
    QAction* compare_ = nullptr;
    QAction* saveVehicle_ = nullptr;
    QAction* loadVehicle_ = nullptr;
    QAction* deleteVehicle_ = nullptr;
    std::shared_ptr<WindowRunLibrary> library_;
    QPointer<ComparisonWindow> comparison_;
    std::string vehicleName_;  // the profile last loaded into or saved from the boxes
    RecordingHashWorker* hashes_ = nullptr;  // reads the recording to keep while its name is asked
};

}  // namespace ventrolla
