#include "app/windows/runs/ComparisonWindow.h"

#include "app/windows/Messages.h"
#include "app/windows/runs/ComparisonChartView.h"
#include "app/windows/runs/RecordingHashWorker.h"
#include "app/windows/runs/RunDialogs.h"
#include "app/windows/runs/RunsTableModel.h"
#include "app/windows/runs/WindowRunLibrary.h"
#include "draw/ComparisonExport.h"
#include "i18n/Trans.h"
#include "measurement/FileIo.h"
#include "power/VehicleInputs.h"
#include "runs/ComparisonGrid.h"
#include "runs/RecordingHash.h"
#include "runs/RunMessages.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ventrolla {

namespace {

// Sorting thousands of runs by date or by a maximum compares numbers taken
// straight from the rows; the text columns keep the proxy's own locale-aware,
// case-blind comparison.
class RunsSortProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const auto* model = static_cast<const RunsTableModel*>(sourceModel());
        if (const std::optional<bool> less = model->NumberLess(left.row(), right.row(), left.column()))
            return *less;
        return QSortFilterProxyModel::lessThan(left, right);
    }
};

}  // namespace

namespace {

constexpr const char* kExportFilters = "PNG (*.png);;SVG (*.svg);;CSV (*.csv);;PDF (*.pdf)";
const char* const kExtensions[] = {"png", "svg", "csv", "pdf"};

QPushButton* MakeButton(QWidget* parent, const char* name, const char* czech)
{
    auto* button = new QPushButton(RunsText(czech), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QString Number(double value, bool signedValue = false)
{
    if (!std::isfinite(value))
        return QStringLiteral("–");
    QString text = QString::number(value, 'f', 1);
    if (signedValue && value >= 0.0)
        text.prepend('+');
    return text;
}

}  // namespace

ComparisonWindow::ComparisonWindow(std::shared_ptr<WindowRunLibrary> library, QWidget* parent)
    : QWidget(parent, Qt::Window), library_(std::move(library))
{
    setObjectName("frm_porovnani");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(RunsText("Porovnání běhů"));
    if (parent != nullptr)
        setWindowIcon(parent->windowIcon());
    hashes_ = new RecordingHashWorker(this);
    connect(hashes_, &RecordingHashWorker::hashed, this, &ComparisonWindow::RecordingHashed);
    BuildLayout();
    Reload();
    // Power in the unit of the run kept last, until the user chooses another.
    const std::vector<RunSummary>& listed = model_->Runs();
    SetUnit(!listed.empty() && PowerUnitFromName(listed.front().unit) ? listed.front().unit : std::string("kW"));
    resize(1120, 780);
}

ComparisonWindow::~ComparisonWindow() = default;

void ComparisonWindow::BuildLayout()
{
    filter_ = new QLineEdit(this);
    filter_->setObjectName("filter");
    filter_->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(RunsText("Hledat:"), this);
    filterLabel->setBuddy(filter_);

    model_ = new RunsTableModel(this);
    proxy_ = new RunsSortProxy(this);
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(RunsTableModel::kSortRole);
    proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy_->setSortLocaleAware(true);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy_->setFilterKeyColumn(-1);
    table_ = new QTableView(this);
    table_->setObjectName("runsTable");
    table_->setModel(proxy_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setTabKeyNavigation(false);  // Tab goes on to the next control
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSortIndicator(RunsTableModel::Kept, Qt::DescendingOrder);
    table_->setSortingEnabled(true);
    const int widths[] = {220, 150, 120, 150, 150, 190};
    for (int c = 0; c < 6; ++c)
        table_->setColumnWidth(c, widths[c]);

    rename_ = MakeButton(this, "rename", "Přejmenovat…");
    note_ = MakeButton(this, "note", "Poznámka…");
    delete_ = MakeButton(this, "delete", "Smazat");
    undo_ = MakeButton(this, "undoDelete", "Vrátit smazání");
    emptyDeleted_ = MakeButton(this, "emptyDeleted", "Odstranit smazané…");
    export_ = MakeButton(this, "export", "Exportovat…");
    baseline_ = new QComboBox(this);
    baseline_->setObjectName("baseline");
    // Long names are cut in the box and its list (whole in the tooltip), so both stay inside the window.
    baseline_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    baseline_->setMinimumContentsLength(18);
    auto* baselineLabel = new QLabel(RunsText("Základ:"), this);
    baselineLabel->setBuddy(baseline_);
    unit_ = new QComboBox(this);
    unit_->setObjectName("unit");
    for (const char* unit : {"kW", "HP", "PS"})
        unit_->addItem(QString::fromLatin1(unit));
    auto* unitLabel = new QLabel(RunsText("Jednotka:"), this);
    unitLabel->setBuddy(unit_);

    chart_ = new ComparisonChartView(view_, this);
    chart_->setObjectName("chart");
    readout_ = new QLabel(this);
    readout_->setObjectName("readout");
    readout_->setTextFormat(Qt::RichText);
    readout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    readout_->setWordWrap(true);
    readout_->setMinimumWidth(230);
    readout_->setMargin(6);
    status_ = new QLabel(this);
    status_->setObjectName("status");
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(filter_, 1);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {rename_, note_, delete_, undo_, emptyDeleted_})
        commands->addWidget(b);
    commands->addStretch(1);
    commands->addWidget(unitLabel);
    commands->addWidget(unit_);
    commands->addSpacing(12);
    commands->addWidget(baselineLabel);
    commands->addWidget(baseline_);
    commands->addSpacing(12);
    commands->addWidget(export_);

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(chart_, 1);
    lowerLayout->addWidget(readout_);
    auto* upper = new QWidget(this);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addLayout(top);
    upperLayout->addWidget(table_, 1);
    upperLayout->addLayout(commands);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(upper);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(status_);

    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        {
            // Rows leaving the table leave its selection, not the comparison.
            const QScopedValueRollback<bool> quiet(syncing_, true);
            proxy_->setFilterFixedString(text);
        }
        ShowChosenInTable();
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionEdited(); });
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateCommands(); });
    connect(table_, &QTableView::doubleClicked, this, [this] { RenameCurrent(); });
    connect(rename_, &QPushButton::clicked, this, &ComparisonWindow::RenameCurrent);
    connect(note_, &QPushButton::clicked, this, &ComparisonWindow::EditNoteOfCurrent);
    connect(delete_, &QPushButton::clicked, this, &ComparisonWindow::DeleteCurrent);
    connect(undo_, &QPushButton::clicked, this, &ComparisonWindow::UndoDelete);
    connect(emptyDeleted_, &QPushButton::clicked, this, &ComparisonWindow::EmptyDeleted);
    connect(unit_, &QComboBox::activated, this, [this](int index) { SetUnit(unit_->itemText(index).toStdString()); });
    connect(export_, &QPushButton::clicked, this, &ComparisonWindow::Export);
    connect(baseline_, qOverload<int>(&QComboBox::activated), this, [this](int index) { SetBaseline(index - 1); });
    connect(chart_, &ComparisonChartView::cursorMoved, this, &ComparisonWindow::SetCursorRpm);
    auto* del = new QShortcut(QKeySequence::Delete, table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &ComparisonWindow::DeleteCurrent);
    auto* undo = new QShortcut(QKeySequence::Undo, table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(undo, &QShortcut::activated, this, &ComparisonWindow::UndoDelete);
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* close = new QShortcut(keys, this, nullptr, nullptr, Qt::WindowShortcut);
        connect(close, &QShortcut::activated, this, &QWidget::close);
    }
}

void ComparisonWindow::Reload(int64_t select)
{
    std::vector<int64_t> keep = chosen_;
    if (select != 0 && std::find(keep.begin(), keep.end(), select) == keep.end())
        keep.push_back(select);
    std::vector<RunSummary> runs, deleted;
    RunError error;
    if (!library_->CanRead() || !library_->library.List(runs, error)) {
        lastMessage_ = LocalizedRunMessage(library_->CanRead() ? error : library_->library.OpenMessage()).toStdString();
        runs.clear();
    }
    // Deleted runs wait in the library: undo works after the window was closed.
    deletedWaiting_ = library_->CanRead() && library_->library.ListDeleted(deleted, error) ? static_cast<int>(deleted.size()) : 0;
    canUndo_ = deletedWaiting_ > 0;
    {
        const QScopedValueRollback<bool> quiet(syncing_, true);
        model_->SetRuns(std::move(runs));
    }
    SelectRuns(keep);
}

std::vector<int64_t> ComparisonWindow::SelectedIds() const
{
    return chosen_;
}

void ComparisonWindow::SelectRuns(const std::vector<int64_t>& ids)
{
    chosen_.clear();
    for (int64_t id : ids)
        if (model_->RowOf(id) >= 0 && std::find(chosen_.begin(), chosen_.end(), id) == chosen_.end())
            chosen_.push_back(id);
    ShowChosenInTable();
    UpdateOverlay();
}

// The chosen runs that the filter shows are the table's selection.
void ComparisonWindow::ShowChosenInTable()
{
    const QScopedValueRollback<bool> quiet(syncing_, true);
    QItemSelection selection;
    QModelIndex first;
    for (int64_t id : chosen_) {
        const int sourceRow = model_->RowOf(id);
        if (sourceRow < 0)
            continue;
        const QModelIndex row = proxy_->mapFromSource(model_->index(sourceRow, 0));
        if (!row.isValid())
            continue;  // filtered out
        if (!first.isValid())
            first = row;
        selection.select(row, row.siblingAtColumn(RunsTableModel::ColumnCount - 1));
    }
    table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first.isValid())
        table_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
}

// The user changed the selection: the shown rows decide for themselves, the
// rows the filter hides stay as they were; newly chosen runs go last.
void ComparisonWindow::SelectionEdited()
{
    if (syncing_)
        return;
    QModelIndexList rows = table_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<int64_t> shown;
    for (const QModelIndex& row : rows)
        shown.push_back(row.data(RunsTableModel::kIdRole).toLongLong());
    const auto contains = [](const std::vector<int64_t>& ids, int64_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<int64_t> chosen;
    for (int64_t id : chosen_) {
        const int sourceRow = model_->RowOf(id);
        const bool hidden = sourceRow >= 0 && !proxy_->mapFromSource(model_->index(sourceRow, 0)).isValid();
        if (hidden || contains(shown, id))
            chosen.push_back(id);
    }
    for (int64_t id : shown)
        if (!contains(chosen, id))
            chosen.push_back(id);
    chosen_ = std::move(chosen);
    UpdateOverlay();
}

const KeptRun* ComparisonWindow::Run(int64_t id)
{
    auto found = runs_.find(id);
    if (found != runs_.end())
        return &found->second;
    KeptRun run;
    RunError error;
    if (!library_->library.Get(id, run, error)) {
        lastMessage_ = LocalizedRunMessage(error).toStdString();
        return nullptr;
    }
    const KeptRun* kept = &runs_.emplace(id, std::move(run)).first->second;
    NoteRecording(*kept);
    return kept;
}

// A moved or changed recording: the run is drawn from its stored curves, and
// that is said. A recording whose hash is not known yet is read on the
// worker; the note follows when it is known.
void ComparisonWindow::NoteRecording(const KeptRun& run)
{
    const std::optional<RecordingHashResult> now = RecordingHashes().Known(run.recordingPath);
    if (!now) {
        recordingNotes_.erase(run.id);
        hashes_->Request(run.recordingPath);
        return;
    }
    std::string message;
    if (const RecordingState state = RecordingStateOf(run, *now, message); state != RecordingState::Unchanged)
        recordingNotes_[run.id] =
            LocalizedRecordingNote(state == RecordingState::Missing, run.recordingPath).toStdString();
    else
        recordingNotes_.erase(run.id);
}

void ComparisonWindow::RecordingHashed(const QString& path)
{
    const std::string hashed = path.toStdString();
    bool shown = false;
    for (const auto& [id, run] : runs_) {
        if (run.recordingPath != hashed)
            continue;
        NoteRecording(run);
        shown = shown || std::any_of(view_.runs.begin(), view_.runs.end(), [&](const ComparedRun& c) { return c.id == id; });
    }
    if (shown)
        UpdateOverlay();
}

void ComparisonWindow::UpdateOverlay()
{
    const std::vector<int64_t> ids = SelectedIds();
    tooMany_ = ids.size() > static_cast<size_t>(kMaxComparedRuns);
    const int64_t baselineId =
        view_.baseline >= 0 && view_.baseline < static_cast<int>(view_.runs.size()) ? view_.runs[view_.baseline].id : 0;
    view_.runs.clear();
    view_.baseline = -1;
    view_.unit = model_->Unit();
    runNotes_.clear();
    // A run keeps its colour while it stays chosen; a newly chosen one takes the first free colour.
    const std::vector<int64_t> shown(ids.begin(), ids.begin() + std::min<size_t>(ids.size(), kMaxComparedRuns));
    for (auto it = colours_.begin(); it != colours_.end();)
        it = std::find(shown.begin(), shown.end(), it->first) == shown.end() ? colours_.erase(it) : std::next(it);
    for (int64_t id : shown) {
        if (colours_.count(id))
            continue;
        int colour = 0;
        while (std::any_of(colours_.begin(), colours_.end(), [&](const auto& c) { return c.second == colour; }))
            ++colour;
        colours_[id] = colour;
    }
    for (int64_t id : ids) {
        if (view_.runs.size() >= static_cast<size_t>(kMaxComparedRuns))
            break;
        const KeptRun* run = Run(id);
        if (run == nullptr)
            continue;
        ComparedRun compared = ComparedFromKept(*run);
        compared.keptAt = RunsTableModel::ShownDate(run->keptAt).toStdString();  // local time, as the table
        compared.colour = colours_[id];
        if (compared.id == baselineId)
            view_.baseline = static_cast<int>(view_.runs.size());
        view_.runs.push_back(std::move(compared));
        if (auto note = recordingNotes_.find(id); note != recordingNotes_.end())
            runNotes_.push_back(run->name + ": " + note->second);
    }
    UpdateBaselineChoices();
    UpdateReadout();
    UpdateCommands();
    ShowStatus();
    chart_->ViewChanged();
}

void ComparisonWindow::UpdateBaselineChoices()
{
    const QSignalBlocker quiet(baseline_);
    baseline_->clear();
    baseline_->addItem(RunsText("(žádný)"));
    const QFontMetrics fm(baseline_->font());
    for (size_t i = 0; i < view_.runs.size(); ++i) {
        const QString name = QString::fromStdString(view_.runs[i].name);
        baseline_->addItem(fm.elidedText(name, Qt::ElideMiddle, fm.averageCharWidth() * 30));
        baseline_->setItemData(baseline_->count() - 1, name, Qt::ToolTipRole);
    }
    baseline_->setCurrentIndex(view_.baseline + 1);
    baseline_->setEnabled(view_.runs.size() >= 2);
}

void ComparisonWindow::SetBaseline(int index)
{
    view_.baseline = index >= 0 && index < static_cast<int>(view_.runs.size()) ? index : -1;
    {
        const QSignalBlocker quiet(baseline_);
        baseline_->setCurrentIndex(view_.baseline + 1);
    }
    UpdateReadout();
    chart_->ViewChanged();
}

void ComparisonWindow::SetUnit(const std::string& unit)
{
    if (!PowerUnitFromName(unit))
        return;
    model_->SetUnit(unit);
    view_.unit = unit;
    unit_->setCurrentText(QString::fromStdString(unit));
    UpdateReadout();
    chart_->ViewChanged();
}

void ComparisonWindow::SetCursorRpm(std::optional<double> rpm)
{
    if (rpm && !std::isfinite(*rpm))
        rpm.reset();
    view_.cursorRpm = rpm;
    UpdateReadout();
    chart_->update();
}

QString ComparisonWindow::ReadoutText() const
{
    return readout_->text();
}

QString ComparisonWindow::StatusText() const
{
    return status_->text();
}

// The values under the cursor line, one block per run in its colour; the
// maxima when the cursor is off the chart.
void ComparisonWindow::UpdateReadout()
{
    if (view_.runs.empty()) {
        readout_->setText(RunsText("Vyberte v tabulce až šest běhů k porovnání."));
        return;
    }
    QString html;
    std::vector<CursorReading> readings;
    if (view_.cursorRpm) {
        readings = ReadAtRpm(view_, *view_.cursorRpm);
        html += QStringLiteral("<b>%1 %2</b>")
                    .arg(std::lround(*view_.cursorRpm))
                    .arg(QString::fromStdString(LocalizeText("ot/min")).toHtmlEscaped());
    } else {
        html += QStringLiteral("<b>%1</b>").arg(RunsText("Maxima").toHtmlEscaped());
    }
    const std::string shownUnit = ComparisonUnit(view_);
    const QString unit = QString::fromStdString(shownUnit).toHtmlEscaped();
    for (size_t i = 0; i < view_.runs.size(); ++i) {
        const ComparedRun& run = view_.runs[i];
        html += QStringLiteral("<p style='margin-top:6px'><span style='color:%1'>&#9632;</span> <b>%2</b>%3<br>")
                    .arg(RunColour(view_, static_cast<int>(i)).name(),
                         QString::fromStdString(run.name).toHtmlEscaped(),
                         static_cast<int>(i) == view_.baseline ? QStringLiteral(" (") + RunsText("základ").toHtmlEscaped() + ')'
                                                               : QString());
        if (i < readings.size()) {
            const CursorReading& r = readings[i];
            html += QStringLiteral("%1 %2 &nbsp; %3 Nm").arg(Number(r.power), unit, Number(r.torque));
            if (view_.baseline >= 0 && static_cast<int>(i) != view_.baseline)
                html += QStringLiteral("<br>&Delta; %1 %2 &nbsp; &Delta; %3 Nm")
                            .arg(Number(r.deltaPower, true), unit, Number(r.deltaTorque, true));
        } else {
            html += MaximumText(run.maxPower * PowerUnitScale(run.unit, shownUnit), shownUnit, run.maxPowerRpm)
                        .toHtmlEscaped() +
                    QStringLiteral("<br>") + MaximumText(run.maxTorque, "Nm", run.maxTorqueRpm).toHtmlEscaped();
        }
        const QString sentence = DifferenceSentence(view_, static_cast<int>(i));
        if (!sentence.isEmpty())
            html += QStringLiteral("<br><i>%1</i>").arg(sentence.toHtmlEscaped());
        html += QStringLiteral("</p>");
    }
    readout_->setText(html);
}

void ComparisonWindow::UpdateCommands()
{
    const bool writable = library_->CanWrite();
    const bool current = CurrentId() != 0;
    rename_->setEnabled(writable && current);
    note_->setEnabled(writable && current);
    delete_->setEnabled(writable && current);
    undo_->setEnabled(writable && canUndo_);
    emptyDeleted_->setEnabled(writable && deletedWaiting_ > 0);
    export_->setEnabled(!view_.runs.empty());
}

void ComparisonWindow::ShowStatus()
{
    QStringList lines;
    if (library_->CanRead() && library_->library.IsReadOnly())
        lines << LocalizedRunMessage(ReadOnlyLibraryNotice(library_->library.Path()));
    if (tooMany_)
        lines << RunsText("Porovnat lze nejvýše šest běhů.");
    for (const std::string& note : runNotes_)
        lines << QString::fromStdString(note);
    if (!lastMessage_.empty())
        lines << QString::fromStdString(lastMessage_);
    status_->setText(lines.join('\n'));
    status_->setVisible(!lines.isEmpty());
}

int64_t ComparisonWindow::CurrentId() const
{
    const QModelIndex current = table_->selectionModel()->currentIndex();
    return current.isValid() ? current.data(RunsTableModel::kIdRole).toLongLong() : 0;
}

void ComparisonWindow::RenameCurrent()
{
    const int64_t id = CurrentId();
    const int row = model_->RowOf(id);
    if (id == 0 || row < 0 || !library_->CanWrite())
        return;
    const RunSummary& summary = model_->Runs()[static_cast<size_t>(row)];
    const auto named = AskNameAndNote(this, RunsText("Přejmenovat…"), {summary.name, summary.note}, AskFor::Name);
    if (!named)
        return;
    RunError error;
    if (!library_->library.Rename(id, named->name, error)) {
        ShowMessage(this, MessageIcon::Error, LocalizedRunMessage(error));
        return;
    }
    runs_.erase(id);
    lastMessage_.clear();
    Reload();
}

void ComparisonWindow::EditNoteOfCurrent()
{
    const int64_t id = CurrentId();
    const int row = model_->RowOf(id);
    if (id == 0 || row < 0 || !library_->CanWrite())
        return;
    const RunSummary& summary = model_->Runs()[static_cast<size_t>(row)];
    const auto noted = AskNameAndNote(this, RunsText("Poznámka…"), {summary.name, summary.note}, AskFor::Note);
    if (!noted)
        return;
    RunError error;
    if (!library_->library.SetNote(id, noted->note, error)) {
        ShowMessage(this, MessageIcon::Error, LocalizedRunMessage(error));
        return;
    }
    runs_.erase(id);
    lastMessage_.clear();
    Reload();
}

void ComparisonWindow::DeleteCurrent()
{
    const int64_t id = CurrentId();
    if (id == 0 || !library_->CanWrite())
        return;
    RunError error;
    if (!library_->library.Delete(id, error)) {
        ShowMessage(this, MessageIcon::Error, LocalizedRunMessage(error));
        return;
    }
    runs_.erase(id);
    lastMessage_.clear();
    Reload();
}

void ComparisonWindow::UndoDelete()
{
    if (!canUndo_ || !library_->CanWrite())
        return;
    int64_t restored = 0;
    RunError error;
    if (!library_->library.UndoDelete(restored, error)) {
        ShowMessage(this, MessageIcon::Error, LocalizedRunMessage(error));
        Reload();
        return;
    }
    lastMessage_.clear();
    Reload(restored);
}

void ComparisonWindow::EmptyDeleted()
{
    if (deletedWaiting_ <= 0 || !library_->CanWrite())
        return;
    const QString answer = RunsText("Odstranit natrvalo smazané běhy:") + ' ' + QString::number(deletedWaiting_);
    if (!AskChoice(this, RunsText("Odstranit smazané…"), RunsText("Smazané běhy nepůjde vrátit."), {answer}))
        return;
    int removed = 0;
    RunError error;
    if (!library_->library.EmptyDeleted(removed, error)) {
        ShowMessage(this, MessageIcon::Error, LocalizedRunMessage(error));
        return;
    }
    lastMessage_ = LocalizeText("Smazané běhy odstraněny natrvalo:") + ' ' + std::to_string(removed);
    Reload();
    ShowStatus();
}

void ComparisonWindow::Export()
{
    if (view_.runs.empty())
        return;
    // Beside the first compared run's recording when its folder is there.
    QString folder = QDir::homePath();
    if (const auto run = runs_.find(view_.runs.front().id); run != runs_.end()) {
        const QFileInfo recording(QString::fromStdString(run->second.recordingPath));
        if (recording.absoluteDir().exists() && !run->second.recordingPath.empty())
            folder = recording.absolutePath();
    }
    const QString proposed = QDir(folder).filePath(RunsText("porovnani") + QStringLiteral(".png"));
    SaveChoice choice = AskSavePath(this, RunsText("Exportovat…"), QString::fromLatin1(kExportFilters), proposed);
    if (choice.path.empty())
        return;
    const QString suffix = QFileInfo(QFile::decodeName(choice.path.c_str())).suffix().toLower();
    if (std::none_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return suffix == e; }))
        choice.path += std::string(".") + kExtensions[std::clamp(choice.filter, 0, 3)];
    Message error;
    if (!ExportTo(choice.path, error)) {
        lastMessage_.clear();
        ShowMessage(this, MessageIcon::Error, QString::fromStdString(error.Shown(LocalizeText)));
        ShowStatus();
        return;
    }
    lastMessage_ = LocalizeText("Zapsáno:") + ' ' + choice.path;
    ShowStatus();
}

bool ComparisonWindow::ExportTo(const std::string& path, Message& error) const
{
    ComparisonView view = view_;
    view.cursorRpm.reset();  // the file shows the comparison, not where the mouse was
    const QString suffix = QFileInfo(QFile::decodeName(path.c_str())).suffix().toLower();
    if (suffix == "svg")
        return SaveComparisonSvg(path, view, QSize(1200, 800), error);
    if (suffix == "csv") {
        const std::string unit = ComparisonUnit(view);
        std::vector<GridRun> grid;
        for (const ComparedRun& run : view.runs)
            grid.push_back({run.id, &run.curves, PowerUnitScale(run.unit, unit)});
        return WriteComparisonCsv(path, BuildComparisonGrid(grid, unit, view.baseline), error);
    }
    if (suffix == "pdf")
        return SaveComparisonPdf(path, view, error);
    return SaveComparisonPng(path, view, QSize(1600, 1000), error);
}

}  // namespace ventrolla
