#pragma once
// The comparison window ("Porovnat běhy…"), not modal: the kept runs in a
// table (filter by any column and the note, sort by any column, rename,
// note, delete, undo of deletes one by one also after the window was
// closed, emptying the deleted runs on purpose) and, for up to six selected
// runs, the comparison chart with a baseline's difference curves and their
// 95 % intervals, a cursor line that follows the mouse and a readout of
// every run's values under it. Power is shown in one unit everywhere (the
// unit box): table, chart, readout and every file. The chart goes out as
// PNG, SVG, CSV (the common engine-speed grid) or PDF (chart and table).
//
// The compared runs are the selected ones in the order they were chosen;
// each keeps its colour while it stays chosen, whatever the table's order.
// A filter hides rows but keeps their runs chosen (and the baseline).
// Tab and Shift+Tab leave the table; Esc and Ctrl+W close the window.
//
// A run whose recording is gone or changed is drawn from its stored curves,
// and the window says so (once the recording's hash is known: it is read on a
// worker, once per state of the file). With a library that can only be read, nothing
// that writes is offered.

#include "draw/ComparisonChart.h"
#include "measurement/Message.h"
#include "runs/KeptRun.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace ventrolla {

class ComparisonChartView;
class RecordingHashWorker;
class RunsTableModel;
struct WindowRunLibrary;

class ComparisonWindow : public QWidget {
    Q_OBJECT
public:
    ComparisonWindow(std::shared_ptr<WindowRunLibrary> library, QWidget* parent = nullptr);
    ~ComparisonWindow() override;

    // Reads the list again, keeping the selection; `select` (when listed) is
    // then selected as well.
    void Reload(int64_t select = 0);

    // The commands (also for tests). They act on the current run of the table.
    void RenameCurrent();
    void EditNoteOfCurrent();
    void DeleteCurrent();
    void UndoDelete();
    void EmptyDeleted();
    // The power unit of everything shown ("kW", "HP", "PS").
    void SetUnit(const std::string& unit);
    void Export();
    // Writes the comparison to `path`, the kind by its extension (.png,
    // .svg, .csv, .pdf); false and a message naming the file on failure.
    bool ExportTo(const std::string& path, Message& error) const;

    // Selects exactly these runs in the table (those listed), in this order of preference.
    void SelectRuns(const std::vector<int64_t>& ids);
    // The baseline by its place among the compared runs; -1 for none.
    void SetBaseline(int index);
    // The cursor line at an engine speed (none: hidden), as the mouse sets it.
    void SetCursorRpm(std::optional<double> rpm);

    const ComparisonView& View() const { return view_; }
    QString ReadoutText() const;
    QString StatusText() const;
    QTableView* Table() const { return table_; }

private:
    void BuildLayout();
    void UpdateOverlay();
    void UpdateBaselineChoices();
    void UpdateReadout();
    void UpdateCommands();
    void ShowStatus();
    void SelectionEdited();
    void ShowChosenInTable();
    int64_t CurrentId() const;
    const KeptRun* Run(int64_t id);  // cached; null when it cannot be read
    void NoteRecording(const KeptRun& run);
    void RecordingHashed(const QString& path);
    std::vector<int64_t> SelectedIds() const;

    std::shared_ptr<WindowRunLibrary> library_;
    RunsTableModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QTableView* table_ = nullptr;
    QPushButton *rename_ = nullptr, *note_ = nullptr, *delete_ = nullptr, *undo_ = nullptr, *export_ = nullptr;
    QPushButton* emptyDeleted_ = nullptr;
    QComboBox* baseline_ = nullptr;
    QComboBox* unit_ = nullptr;
    ComparisonChartView* chart_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* status_ = nullptr;
    RecordingHashWorker* hashes_ = nullptr;  // reads the recordings' hashes off the window's thread

    ComparisonView view_;
    std::vector<std::string> runNotes_;     // what the window says about the compared runs
    std::string lastMessage_;               // the last command's result (written file, failure)
    std::map<int64_t, KeptRun> runs_;       // runs read for the chart
    std::map<int64_t, std::string> recordingNotes_;  // per run: recording missing or changed
    std::vector<int64_t> chosen_;     // the compared runs, in the order chosen (hidden ones included)
    std::map<int64_t, int> colours_;  // per chosen run: its colour's index
    int deletedWaiting_ = 0;          // deleted runs in the library, for undo and emptying
    bool canUndo_ = false;
    bool tooMany_ = false;
    bool syncing_ = false;  // the table's selection is being set from chosen_
};

}  // namespace ventrolla
