// Speed of opening the run library: libraries of 1,000 and 10,000 kept runs,
// opened and closed again as the batch command and the windows do on every
// use. Classic runs carry three curves of 100 points (22 MB for 10,000);
// physical ones eight curves of 400 points with their bands (137 MB). The
// goal is 50 ms for 10,000 runs.

#include "runs/RunLibrary.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace {

using namespace ventrolla;

KeptRun MadeRun(int i, int points, bool bands)
{
    KeptRun run;
    run.name = "run " + std::to_string(i);
    run.recordingPath = "/tmp/run.wav";
    run.model = "classic";
    run.correction = "none";
    RunCurves& c = run.curves;
    for (int k = 0; k < points; ++k) {
        const double x = k / (points - 1.0);
        const float power = static_cast<float>(20 + 60 * x - 20 * x * x + i % 7);
        const float torque = static_cast<float>(120 + 20 * x - 30 * x * x);
        c.rpm.push_back(static_cast<float>(2000 + 4000 * x));
        c.power.push_back(power);
        c.torque.push_back(torque);
        if (bands) {
            c.powerLow.push_back(power - 1.5f);
            c.powerHigh.push_back(power + 1.5f);
            c.torqueLow.push_back(torque - 2.0f);
            c.torqueHigh.push_back(torque + 2.0f);
            c.wheelPower.push_back(power * 0.88f);
        }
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
    FilledLibrary(int count, int points, bool bands) : path_(dir_.filePath("runs.sqlite").toStdString())
    {
        {
            RunLibrary library(path_);
            KeptRun run = MadeRun(0, points, bands);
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

// The file's pages dropped from the system's cache, as after a restart.
void Evict(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Arguments: runs, points a curve, with the physical model's bands (1) or not
// (0), and whether the file is read from the disk each time (1) or from the
// system's cache (0).
void BM_OpenRunLibrary(benchmark::State& state)
{
    static std::map<std::tuple<int, int, bool>, std::unique_ptr<FilledLibrary>> libraries;
    const int count = static_cast<int>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    const bool bands = state.range(2) != 0;
    const bool cold = state.range(3) != 0;
    auto& filled = libraries[{count, points, bands}];
    if (!filled)
        filled = std::make_unique<FilledLibrary>(count, points, bands);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            Evict(filled->Path());
            state.ResumeTiming();
        }
        RunLibrary library(filled->Path());
        if (!library.IsOpen()) {
            state.SkipWithError("the library did not open");
            break;
        }
        benchmark::DoNotOptimize(library.IsOpen());
    }
    const auto bytes = std::filesystem::file_size(filled->Path());
    state.SetLabel(std::to_string(count) + (bands ? " physical" : " classic") + " runs, " +
                   std::to_string(bytes / 1000000) + " MB" + (cold ? ", from the disk" : ""));
}
BENCHMARK(BM_OpenRunLibrary)
    ->Args({1000, 100, 0, 0})
    ->Args({10000, 100, 0, 0})
    ->Args({10000, 400, 1, 0})
    ->Args({10000, 400, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
