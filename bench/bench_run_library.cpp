// Speed of opening the run library: a library of 1,000 and of 10,000 kept
// runs (each with its curves of 100 points), opened and closed again as the
// batch command and the windows do on every use. The goal is 50 ms for
// 10,000 runs, however large the file grows.

#include "runs/RunLibrary.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

using namespace ventrolla;

KeptRun MadeRun(int i)
{
    KeptRun run;
    run.name = "run " + std::to_string(i);
    run.recordingPath = "/tmp/run.wav";
    run.model = "classic";
    run.correction = "none";
    for (int k = 0; k < 100; ++k) {
        const double x = k / 99.0;
        run.curves.rpm.push_back(static_cast<float>(2000 + 4000 * x));
        run.curves.power.push_back(static_cast<float>(20 + 60 * x - 20 * x * x + i % 7));
        run.curves.torque.push_back(static_cast<float>(120 + 20 * x - 30 * x * x));
    }
    run.maxPower = 60 + i % 7;
    run.maxPowerRpm = 6000;
    run.maxTorque = 123;
    run.maxTorqueRpm = 3300;
    return run;
}

// Copies every row of `table` (without `skip`) once more, until it holds `count`.
void Double(QSqlQuery& q, const QString& table, const QString& skip, int count)
{
    QStringList columns;
    q.exec(QString("PRAGMA table_info(%1)").arg(table));
    while (q.next())
        if (q.value(1).toString() != skip)
            columns << q.value(1).toString();
    const QString list = columns.join(',');
    for (int have = 1; have < count; have *= 2)
        q.exec(QString("INSERT INTO %1(%2) SELECT %2 FROM %1 LIMIT %3").arg(table, list).arg(std::min(have, count - have)));
}

// A library with `count` runs in a temporary folder: one kept, the rest copied
// by SQL (keeping 10,000 runs one by one would take minutes of disk flushes),
// their curves with them.
class FilledLibrary {
public:
    explicit FilledLibrary(int count) : path_(dir_.filePath("runs.sqlite").toStdString())
    {
        {
            RunLibrary library(path_);
            KeptRun run = MadeRun(0);
            RunError error;
            library.Keep(run, error);
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-fill");
            db.setDatabaseName(QString::fromStdString(path_));
            db.open();
            QSqlQuery q(db);
            q.exec("BEGIN");
            Double(q, "runs", "id", count);
            q.exec(QString("INSERT INTO run_curves SELECT r.id, c.rpm, c.power, c.torque, c.power_low, c.power_high,"
                           " c.torque_low, c.torque_high, c.wheel_power FROM runs r, run_curves c WHERE r.id > 1"));
            q.exec("COMMIT");
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase("bench-fill");
    }
    const std::string& Path() const { return path_; }

private:
    QTemporaryDir dir_;
    std::string path_;
};

void BM_OpenRunLibrary(benchmark::State& state)
{
    static std::map<int, std::unique_ptr<FilledLibrary>> libraries;
    const int count = static_cast<int>(state.range(0));
    auto& filled = libraries[count];
    if (!filled)
        filled = std::make_unique<FilledLibrary>(count);
    for (auto _ : state) {
        RunLibrary library(filled->Path());
        if (!library.IsOpen()) {
            state.SkipWithError("the library did not open");
            break;
        }
        benchmark::DoNotOptimize(library.IsOpen());
    }
    state.SetLabel(std::to_string(count) + " runs");
}
BENCHMARK(BM_OpenRunLibrary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
