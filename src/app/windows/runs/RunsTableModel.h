#pragma once
// The runs table of the comparison window: one line per kept run (name,
// vehicle, date kept, maximum power and torque with their engine speeds,
// calculation model and standard, note). The texts are made once when the
// list or the unit is set, so sorting and filtering 10,000 runs stay quick.
// Maximum power is shown and sorted in the one unit the window shows (a run
// kept in another unit is converted). Sorting by a number column sorts by
// the number (Qt::UserRole), by the date by its UTC time. Every cell's
// tooltip holds its whole text (and the run's note), for cells cut short.

#include "runs/KeptRun.h"

#include <QAbstractTableModel>
#include <QString>

#include <optional>
#include <vector>

namespace ventrolla {

class RunsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Vehicle, Kept, MaxPower, MaxTorque, Model, Note, ColumnCount };
    static constexpr int kSortRole = Qt::UserRole;
    static constexpr int kIdRole = Qt::UserRole + 1;

    explicit RunsTableModel(QObject* parent = nullptr);

    void SetRuns(std::vector<RunSummary> runs);
    // The power unit of the "Max. výkon" column ("kW", "HP", "PS").
    void SetUnit(const std::string& unit);
    const std::string& Unit() const { return unit_; }
    const std::vector<RunSummary>& Runs() const { return runs_; }
    // The row of the run `id`, -1 when it is not listed.
    int RowOf(int64_t id) const;
    // The date as the table shows it (local time).
    static QString ShownDate(const std::string& keptAt);
    // The model (and correction, when there is one) as the table shows it.
    static QString ShownModel(const std::string& model, const std::string& correction);

    // Orders two rows by a column whose sort value is a number (the date and
    // the maxima) straight from the rows, without going through QVariant;
    // nothing for the text columns.
    std::optional<bool> NumberLess(int left, int right, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    double NumberKey(int row, int column) const;

    void MakePowerTexts();

    struct Line {
        QString text[ColumnCount];
        qint64 keptKey = 0;  // the kept time as a number, so sorting by date compares numbers
        double power = 0.0;  // maximum power in unit_
    };
    std::string unit_ = "kW";
    std::vector<RunSummary> runs_;
    std::vector<Line> lines_;
    QString headers_[ColumnCount];
};

// "85.3 kW @ 5400": a maximum and its engine speed; "–" when it is no number.
QString MaximumText(double value, const std::string& unit, double rpm);

}  // namespace ventrolla
