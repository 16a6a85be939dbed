// Speed of the main window's busiest handler: one mouse move while a control
// point is dragged in Expert mode (fit, speed chart, power calculation, power
// chart, and the grid on every sixteenth move).

#include "app/batch/DemoRecording.h"
#include "app/windows/main/MainWindow.h"
#include "app/windows/Messages.h"
#include "support/OffscreenApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace ventrolla;

void BM_DragStep(benchmark::State& state)
{
    test::EnsureOffscreenApp(test::AppKind::Widgets, "bench_window");
    SetMessagePresenter([](QWidget*, MessageIcon, const QString&) {});

    const std::string path = "/tmp/ventrolla-bench-demo.wav";
    Message error;
    WriteDemoRecording(path, error);
    MeasurementState record;
    MainWindow w(record);
    w.OpenRecordingFile(path);
    w.AnalyseRecording();
    w.findChild<QCheckBox*>("Check3")->click();
    QWidget* pct = w.findChild<QWidget*>("pct");
    const ChartPoint p = record.controlPoints.at(record.controlPoints.size() / 2);
    const QPoint at(static_cast<int>(p.x), static_cast<int>(p.y));
    QTest::mousePress(pct, Qt::LeftButton, {}, at);

    int step = 0;
    for (auto _ : state) {
        const QPointF to(at.x(), at.y() + (step++ % 20) - 10);
        QMouseEvent move(QEvent::MouseMove, to, pct->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pct, &move);
    }
    QTest::mouseRelease(pct, Qt::LeftButton, {}, at);
    state.counters["points"] = static_cast<double>(record.controlPoints.size());
    std::remove(path.c_str());
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
