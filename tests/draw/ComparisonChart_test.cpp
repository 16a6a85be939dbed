// The comparison chart: readings at the cursor, the engine-speed axis, the
// overlay with its difference panel and cursor line, and its files.

#include "draw/ComparisonChart.h"
#include "draw/ComparisonExport.h"
#include "runs/ComparisonGrid.h"

#include "DrawTestSupport.h"
#include "support/Fixtures.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace ventrolla {
namespace {

// Power rises by one unit per 100 rev/min (plus `extraKw`, in kW), torque is flat.
ComparedRun LinearRun(int64_t id, const std::string& name, const std::string& unit, float from, float to,
                      float extraKw, float torque)
{
    const float factor = unit == "HP" ? 1.341f : 1.0f;
    ComparedRun run;
    run.id = id;
    run.name = name;
    run.unit = unit;
    for (float rpm = from; rpm <= to + 1.0f; rpm += 100.0f) {
        run.curves.rpm.push_back(rpm);
        run.curves.power.push_back((rpm / 100.0f + extraKw) * factor);
        run.curves.torque.push_back(torque);
    }
    run.maxPower = run.curves.power.back();
    run.maxPowerRpm = to;
    run.maxTorque = torque;
    run.maxTorqueRpm = from;
    return run;
}

// Run 0 (kW, 1000..5000) is the baseline; run 1 is in HP, 5 kW and 20 Nm above it over 2000..6000.
ComparisonView TwoRuns(int baseline)
{
    ComparisonView view;
    view.runs.push_back(LinearRun(4, "Před", "kW", 1000.0f, 5000.0f, 0.0f, 100.0f));
    view.runs.push_back(LinearRun(9, "Po", "HP", 2000.0f, 6000.0f, 5.0f, 120.0f));
    view.baseline = baseline;
    return view;
}

TEST(ComparisonChart, ReadsEveryRunAtTheCursorInTheFirstRunsUnit)
{
    const double nan = std::nan("");
    struct Case {
        int baseline;
        double rpm;
        CursorReading first, second;
    };
    const Case cases[] = {
        // Only the first run reaches 1500; the second has no value and no difference.
        {0, 1500.0, {15.0, 100.0, 0.0, 0.0}, {nan, nan, nan, nan}},
        // Between two samples: interpolated; the HP run is read in kW.
        {0, 2550.0, {25.5, 100.0, 0.0, 0.0}, {30.5, 120.0, 5.0, 20.0}},
        // The baseline ends at 5000: beyond, no difference.
        {0, 5500.0, {nan, nan, nan, nan}, {60.0, 120.0, nan, nan}},
        // The second run as the baseline.
        {1, 3000.0, {30.0, 100.0, -5.0, -20.0}, {35.0, 120.0, 0.0, 0.0}},
        // No baseline: no differences at all.
        {-1, 3000.0, {30.0, 100.0, nan, nan}, {35.0, 120.0, nan, nan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "baseline " << c.baseline << " at " << c.rpm);
        const std::vector<CursorReading> readings = ReadAtRpm(TwoRuns(c.baseline), c.rpm);
        ASSERT_EQ(readings.size(), 2u);
        for (const auto& [got, want] : {std::pair{readings[0], c.first}, std::pair{readings[1], c.second}}) {
            const double values[][2] = {{got.power, want.power},
                                        {got.torque, want.torque},
                                        {got.deltaPower, want.deltaPower},
                                        {got.deltaTorque, want.deltaTorque}};
            for (const auto& [g, w] : values) {
                if (std::isnan(w)) {
                    EXPECT_TRUE(std::isnan(g)) << g;
                } else {
                    EXPECT_NEAR(g, w, 1e-3);
                }
            }
        }
    }
}

// The cursor's readout and the CSV's grid read a curve by one rule: at every
// grid speed they give the same number, or both none, whatever the curve
// holds (gaps of no numbers, a curve that turns back, engine speeds that are
// no engine speeds).
TEST(ComparisonChart, TheReadoutAndTheGridReadEveryCurveAlike)
{
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::vector<float> rpm, power;
    };
    const Case cases[] = {
        {"rising", {1000, 1500, 2000, 2500, 3000}, {10, 14, 19, 21, 22}},
        {"a gap", {1000, 1500, 2000, 2500, 3000}, {10, nan, 19, 21, nan}},
        {"turning back", {1000, 2000, 3000, 2400, 1800}, {10, 20, 30, 28, 25}},
        {"a speed far beyond any engine's", {1000, 2000, 1.0e6f}, {10, 20, 30}},
        {"a negative speed", {-500, 1000, 2000}, {0, 10, 20}},
        {"no speed at all", {1000, nan, 2000, 2100}, {10, 15, 20, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComparisonView view;
        ComparedRun run;
        run.id = 1;
        run.unit = "kW";
        run.curves.rpm = c.rpm;
        run.curves.power = c.power;
        run.curves.torque = c.power;
        view.runs.push_back(run);
        // A second run widens the grid beyond the first one's speeds.
        view.runs.push_back(LinearRun(2, "wide", "kW", 0.0f, 5000.0f, 0.0f, 100.0f));
        const ComparisonGrid grid =
            BuildComparisonGrid({{1, &view.runs[0].curves, 1.0}, {2, &view.runs[1].curves, 1.0}}, "kW", -1, 50);
        ASSERT_FALSE(grid.rpm.empty());
        for (size_t row = 0; row < grid.rpm.size(); ++row) {
            const double read = ReadAtRpm(view, grid.rpm[row])[0].power;
            const std::optional<float> cell = grid.power[0][row];
            if (cell) {
                EXPECT_EQ(read, *cell) << grid.rpm[row];
            } else {
                EXPECT_TRUE(std::isnan(read)) << grid.rpm[row] << ": " << read;
            }
        }
    }
}

TEST(ComparisonChart, MapsEngineSpeedToThePositionAndBackInBothPanels)
{
    test::EnsureGuiApp();
    const QRectF rect(10, 20, 900, 600);
    for (const int baseline : {-1, 0}) {
        SCOPED_TRACE(baseline);
        const ComparisonView view = TwoRuns(baseline);
        double previous = -1e9;
        for (const double rpm : {1000.0, 2345.0, 4000.0, 6000.0}) {
            const double x = ComparisonXAtRpm(rect, view, rpm);
            EXPECT_GT(x, previous);
            EXPECT_GT(x, rect.left());
            EXPECT_LT(x, rect.right());
            EXPECT_NEAR(ComparisonRpmAtX(rect, view, x), rpm, 1e-6);
            previous = x;
        }
    }
}

// Pixels of `colour` in rows [y0, y1): the colour itself within 24 in each
// channel, or (a thin line lying between two pixel rows) the colour at least
// half mixed into the white background.
int CountNear(const QImage& image, const QColor& colour, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            bool near = std::abs(p.red() - colour.red()) < 24 && std::abs(p.green() - colour.green()) < 24 &&
                        std::abs(p.blue() - colour.blue()) < 24;
            // p = a·colour + (1 − a)·white, the same a in every channel.
            const double a = (255.0 - p.red()) / std::max(1, 255 - colour.red());
            near = near || (a >= 0.5 && a <= 1.05 &&
                            std::abs(255.0 - a * (255 - colour.green()) - p.green()) < 20 &&
                            std::abs(255.0 - a * (255 - colour.blue()) - p.blue()) < 20);
            n += near;
        }
    return n;
}

QImage Draw(const ComparisonView& view, QSize size = {900, 600})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawComparisonChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), view);
    if (const char* folder = std::getenv("VENTROLLA_DRAW_PNG_DIR"))
        image.save(QString(folder) + "/comparison_" + QString::number(view.runs.size()) + "_" +
                   QString::number(view.baseline) + (view.cursorRpm ? "_cursor" : "") + ".png");
    return image;
}

TEST(ComparisonChart, DrawsTheDifferencesAgainstTheBaselineInTheLowerPanel)
{
    test::EnsureGuiApp();
    const QImage without = Draw(TwoRuns(-1));
    const QImage with = Draw(TwoRuns(0));
    // The lower third above the axis numbers: with a baseline, the difference
    // panel with only the second run's curves (the baseline's own are zero
    // and not drawn); without one, the overlay's curves reach down there.
    const int y0 = 600 * 64 / 100, y1 = 600 * 90 / 100;
    EXPECT_GT(CountNear(with, ComparisonColour(1), y0, y1), 100);
    EXPECT_EQ(CountNear(with, ComparisonColour(0), y0, y1), 0);
    EXPECT_GT(CountNear(without, ComparisonColour(0), y0, y1), 20);
}

TEST(ComparisonChart, DrawsTheCursorLineAcrossBothPanels)
{
    test::EnsureGuiApp();
    ComparisonView view = TwoRuns(0);
    const QImage before = Draw(view);
    view.cursorRpm = 3210.0;
    const QImage after = Draw(view);
    // The line is a pixel wide, antialiased: the darker of the two columns it crosses.
    const int x = static_cast<int>(std::floor(ComparisonXAtRpm(QRectF(0, 0, 900, 600), view, 3210.0)));
    const auto grey = [x](const QImage& image, int y) {
        return std::min(qGray(image.pixel(x, y)), qGray(image.pixel(x + 1, y)));
    };
    int darker = 0;
    for (int y = 0; y < 600; ++y)
        darker += grey(after, y) + 60 < grey(before, y);
    EXPECT_GT(darker, 600 / 2);
}

// The window keeps the chart without its cursor and draws the cursor over it;
// the two layers must give exactly the picture of the whole chart.
TEST(ComparisonChart, TheCursorLayerOverTheKeptChartIsTheWholeChart)
{
    test::EnsureGuiApp();
    ComparisonView view = TwoRuns(0);
    view.cursorRpm = 4321.0;
    const QImage whole = Draw(view);
    QImage layered(whole.size(), whole.format());
    layered.fill(Qt::white);
    {
        QPainter painter(&layered);
        DrawComparisonBackground(painter, QRectF(0, 0, 900, 600), view);
        DrawComparisonCursor(painter, QRectF(0, 0, 900, 600), view);
    }
    EXPECT_TRUE(layered == whole);
}

TEST(ComparisonChart, DrawsAMessageWhenThereIsNothingToCompare)
{
    test::EnsureGuiApp();
    ComparisonView nothing;
    nothing.baseline = 3;  // out of range: ignored
    nothing.cursorRpm = 2000.0;
    const QImage image = Draw(nothing);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 50);
    EXPECT_EQ(ReadAtRpm(nothing, 2000.0).size(), 0u);
}

TEST(ComparisonChart, SavesPngSvgAndPdfAndNamesTheFileItCannotWrite)
{
    test::EnsureGuiApp();
    test::TempDir dir;
    ComparisonView view = TwoRuns(0);
    for (ComparedRun& run : view.runs) {
        run.vehicleName = "Fabia";
        run.keptAt = "2026-12-13 04:45";
        run.model = "classic";
    }
    struct Writer {
        const char* name;
        std::function<bool(const std::string&, Message&)> save;
        std::function<void(const std::string&)> check;
    };
    const Writer writers[] = {
        {"png", [&](const std::string& p, Message& e) { return SaveComparisonPng(p, view, {640, 400}, e); },
         [](const std::string& p) {
             QImage image;
             ASSERT_TRUE(image.load(QString::fromStdString(p), "PNG"));
             EXPECT_EQ(image.size(), QSize(640, 400));
         }},
        {"svg", [&](const std::string& p, Message& e) { return SaveComparisonSvg(p, view, {640, 400}, e); },
         [](const std::string& p) {
             const std::string text = test::ReadText(p);
             EXPECT_NE(text.find("<svg"), std::string::npos);
             EXPECT_NE(text.find("<polyline"), std::string::npos);  // the curves stay vectors
             EXPECT_NE(text.find("Před"), std::string::npos);      // and the names text
         }},
        {"pdf", [&](const std::string& p, Message& e) { return SaveComparisonPdf(p, view, e); },
         [](const std::string& p) { EXPECT_EQ(test::ReadText(p).rfind("%PDF-", 0), 0u); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        Message error;
        const std::string path = dir.File(std::string("chart.") + w.name);
        ASSERT_TRUE(w.save(path, error)) << error;
        w.check(path);
        const std::string nowhere = dir.File(std::string("no/such/folder.") + w.name);
        EXPECT_FALSE(w.save(nowhere, error));
        EXPECT_NE(error.Text().find(nowhere), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace ventrolla

namespace ventrolla {
namespace {

// A run of TwoRuns with a power band of ±`half` around its curve.
void AddBand(ComparedRun& run, float half)
{
    for (const float p : run.curves.power) {
        run.curves.powerLow.push_back(p - half);
        run.curves.powerHigh.push_back(p + half);
    }
}

// Long names, notes and a run kept in HP: the legend shows every name and
// every maximum whole, all in the view's one unit.
TEST(ComparisonChart, TheLegendKeepsEveryNameAndNumberWholeInOneUnit)
{
    test::EnsureGuiApp();
    test::TempDir dir;
    ComparisonView view = TwoRuns(-1);
    view.unit = "kW";
    view.runs[0].name = "Před úpravou výfuku a sání, druhý rychlostní stupeň, ráno";
    view.runs[1].name = "Po úpravě výfuku a sání, druhý rychlostní stupeň, odpoledne";
    view.runs[1].note = "nové svíčky";
    view.runs[1].keptAt = "2026-12-13 15:10";
    view.runs[1].model = "physical";
    view.runs[1].correction = "din-70020";
    Message error;
    ASSERT_TRUE(SaveComparisonSvg(dir.File("l.svg"), view, {640, 400}, error)) << error;
    const std::string svg = test::ReadText(dir.File("l.svg"));
    for (const std::string& whole : {view.runs[0].name, view.runs[1].name, std::string("50.0 kW @ 5000"),
                                    std::string("100.0 Nm @ 1000"), std::string("65.0 kW @ 6000"),
                                    std::string("120.0 Nm @ 2000"), std::string("nové svíčky"),
                                    std::string("fyzikální, DIN 70020"), std::string("2026-12-13 15:10")})
        EXPECT_NE(svg.find(whole), std::string::npos) << whole;
    EXPECT_EQ(svg.find("HP"), std::string::npos) << "one unit throughout";
    EXPECT_EQ(svg.find("…"), std::string::npos) << "nothing cut";
    // In HP the kW run is converted the other way.
    view.unit = "HP";
    const std::vector<CursorReading> hp = ReadAtRpm(view, 3000.0);
    EXPECT_NEAR(hp[0].power, 30.0 * 1.341, 1e-9);
    EXPECT_NEAR(hp[1].power, 35.0 * 1.341, 1e-3);
}

// Each difference against the baseline is stated with its 95 % interval
// from both runs' bands, or as within the runs' repeatability, or as
// unknown for a run without a band.
TEST(ComparisonChart, SaysWhetherEachDifferenceIsRealAndItsInterval)
{
    test::EnsureGuiApp();
    struct Case {
        const char* what;
        float baseBand, runBand;  // half-widths; 0: no band
        std::string sentence;
    };
    // The peaks: 50 kW (Před) and 65 kW (Po): +15 kW.
    const Case cases[] = {
        {"narrow bands", 3.0f, 4.0f, "Po proti Před: nejvyšší výkon +15.0 kW (+10.0 až +20.0, 95 %)"},
        {"wide bands", 9.0f, 13.0f,
         "Po proti Před: nejvyšší výkon +15.0 kW (-0.8 až +30.8, 95 %), v mezích opakovatelnosti běhů"},
        {"a classic baseline", 0.0f, 4.0f,
         "Po proti Před: nejvyšší výkon +15.0 kW, interval neznámý, běh bez pásma nejistoty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComparisonView view = TwoRuns(0);
        view.unit = "kW";
        if (c.baseBand > 0)
            AddBand(view.runs[0], c.baseBand);
        if (c.runBand > 0)
            AddBand(view.runs[1], c.runBand * 1.341f);  // the HP run's band in HP
        // The HP run's peak sits where its band is read.
        EXPECT_EQ(DifferenceSentence(view, 1).toStdString(), c.sentence);
        EXPECT_TRUE(DifferenceSentence(view, 0).isEmpty()) << "the baseline against itself";
        const std::vector<PeakComparison> peaks = ComparePeaks(view);
        ASSERT_EQ(peaks.size(), 2u);
        EXPECT_FALSE(peaks[0].difference.has_value());
        ASSERT_TRUE(peaks[1].difference.has_value());
        EXPECT_NEAR(peaks[1].difference->difference, 15.0, 1e-3);
        // Along the engine speed the same rule gives the shaded interval.
        const CursorReading at = ReadAtRpm(view, 4000.0)[1];
        EXPECT_EQ(std::isfinite(at.deltaPowerLow), c.baseBand > 0 && c.runBand > 0);
        if (std::isfinite(at.deltaPowerLow)) {
            EXPECT_NEAR(at.deltaPowerHigh - at.deltaPower, std::hypot(c.baseBand, c.runBand), 1e-3);
        }
    }
    EXPECT_TRUE(DifferenceSentence(TwoRuns(-1), 1).isEmpty()) << "no baseline, no sentence";
}

// The PDF's table holds each run's whole name, note, vehicle and its boxes,
// date, maxima in the view's unit and the model with its standard.
TEST(ComparisonChart, ThePdfTableHoldsEverythingTheWindowShowsWhole)
{
    test::EnsureGuiApp();
    test::TempDir dir;
    ComparisonView view = TwoRuns(0);
    view.unit = "kW";
    KeptRun kept;
    kept.id = 9;
    kept.name = "Po úpravě výfuku a sání, druhý rychlostní stupeň";
    kept.note = "nové svíčky, 98 oktanů";
    kept.vehicleName = "Fabia 1.4 MPI";
    kept.vehicle.tvaha = "1150";
    kept.vehicle.txtprev1 = "4.2";
    kept.vehicle.txtprev2 = "1.35";
    kept.keptAt = "2026-12-13T15:10:00Z";
    kept.model = "physical";
    kept.correction = "eec-80-1269";
    kept.curves = view.runs[1].curves;
    kept.vehicle.unit = PowerUnit::Horsepower;
    kept.maxPower = view.runs[1].maxPower;
    kept.maxPowerRpm = view.runs[1].maxPowerRpm;
    kept.maxTorque = view.runs[1].maxTorque;
    kept.maxTorqueRpm = view.runs[1].maxTorqueRpm;
    view.runs[1] = ComparedFromKept(kept);
    Message error;
    const std::string pdf = dir.File("t.pdf");
    ASSERT_TRUE(SaveComparisonPdf(pdf, view, error)) << error;
    const std::string txt = dir.File("t.txt");
    // In the order drawn; the reader puts spaces of its own between glyphs
    // and breaks a wrapped cell into lines, so the texts are compared without
    // any white space.
    ASSERT_EQ(std::system(("pdftotext -raw -enc UTF-8 '" + pdf + "' '" + txt + "'").c_str()), 0) << "poppler-utils";
    const auto squeezed = [](const std::string& from) {
        std::string to;
        for (size_t i = 0; i < from.size(); ++i) {
            if (from.compare(i, 2, "\xc2\xa0") == 0) {  // a no-break space
                ++i;
                continue;
            }
            if (!std::isspace(static_cast<unsigned char>(from[i])))
                to += from[i];
        }
        return to;
    };
    const std::string text = squeezed(test::ReadText(txt));
    for (const std::string& whole :
         {kept.name, kept.note, kept.vehicleName, std::string("hmotnost 1150 kg"), std::string("převody 4.2 × 1.35"),
          std::string("2026-12-13 15:10"), std::string("fyzikální, EHS 80/1269"), std::string("Max. výkon [kW]"),
          std::string("65.0 @ 6000"), std::string("50.0 @ 5000"),
          std::string("Po úpravě výfuku a sání, druhý rychlostní stupeň proti Před: nejvyšší výkon +15.0 kW")})
        EXPECT_NE(text.find(squeezed(whole)), std::string::npos) << whole << "\n" << text;
}

}  // namespace
}  // namespace ventrolla
