// Speed of the run library's window side: the comparison window's runs table
// filled from 10,000 kept runs (reading the list, the table's texts, sorting
// by date), and keeping one run as the menu "Běhy" does (hash of the
// recording and the library's write).

#include "app/batch/DemoRecording.h"
#include "app/windows/Messages.h"
#include "app/windows/runs/ComparisonWindow.h"
#include "app/windows/runs/WindowRunLibrary.h"
#include "runs/RecordingHash.h"
#include "runs/RunLibrary.h"
#include "support/OffscreenApp.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace ventrolla;

KeptRun MadeRun(int i)
{
    KeptRun run;
    run.name = "run " + std::to_string(i);
    run.vehicleName = i % 3 == 0 ? "Felicia" : "";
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

// The library at `path` with `count` runs: one kept, the rest copied by SQL
// (keeping 10,000 runs one by one would take minutes of disk flushes).
void FillLibrary(const std::string& path, int count)
{
    {
        RunLibrary library(path);
        KeptRun run = MadeRun(0);
        RunError error;
        library.Keep(run, error);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-fill");
        db.setDatabaseName(QString::fromStdString(path));
        db.open();
        QSqlQuery q(db);
        QStringList columns;
        q.exec("PRAGMA table_info(runs)");
        while (q.next())
            if (q.value(1).toString() != "id")
                columns << q.value(1).toString();
        const QString list = columns.join(',');
        for (int have = 1; have < count; have *= 2) {
            q.exec(QString("INSERT INTO runs(%1) SELECT %1 FROM runs LIMIT %2").arg(list).arg(std::min(have, count - have)));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-fill");
}

void BM_RunsTableFrom10000Runs(benchmark::State& state)
{
    test::EnsureOffscreenApp(test::AppKind::Widgets, "bench_comparison_window");
    SetMessagePresenter([](QWidget*, MessageIcon, const QString&) {});
    QTemporaryDir dir;
    setenv("XDG_DATA_HOME", dir.path().toUtf8().constData(), 1);
    FillLibrary(DefaultRunLibraryPath(), 10000);
    const auto library = OpenWindowRunLibrary();
    ComparisonWindow window(library);
    for (auto _ : state)
        window.Reload();
    state.counters["rows"] = window.Table()->model()->rowCount();
}
BENCHMARK(BM_RunsTableFrom10000Runs)->Unit(benchmark::kMillisecond);

void BM_KeepRun(benchmark::State& state)
{
    test::EnsureOffscreenApp(test::AppKind::Widgets, "bench_comparison_window");
    QTemporaryDir dir;
    const std::string recording = dir.filePath("demo.wav").toStdString();
    Message error;
    WriteDemoRecording(recording, error);
    RunLibrary library(dir.filePath("runs.sqlite").toStdString());
    int i = 0;
    for (auto _ : state) {
        KeptRun run = MadeRun(++i);
        run.recordingPath = recording;
        FileSha256(recording, run.recordingSha256, error);
        RunError failure;
        library.Keep(run, failure);
    }
}
BENCHMARK(BM_KeepRun)->Unit(benchmark::kMillisecond);

}  // namespace
