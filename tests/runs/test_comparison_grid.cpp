// The comparison's common engine-speed grid and its CSV.

#include "runs/ComparisonGrid.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>

namespace ventrolla {
namespace {

RunCurves Linear(float from, float to, float step, float powerPerRpm, float torque)
{
    RunCurves c;
    for (float rpm = from; rpm <= to + 1e-3f; rpm += step) {
        c.rpm.push_back(rpm);
        c.power.push_back(rpm * powerPerRpm);
        c.torque.push_back(torque);
    }
    return c;
}

TEST(ComparisonGrid, SpansTheUnionInFiftiesAndLeavesCellsOutsideARunEmpty)
{
    const RunCurves a = Linear(1010.0f, 3000.0f, 10.0f, 0.02f, 100.0f);
    const RunCurves b = Linear(2025.0f, 4010.0f, 15.0f, 0.01f, 90.0f);
    const ComparisonGrid grid = BuildComparisonGrid({{7, &a}, {3, &b}});
    ASSERT_FALSE(grid.rpm.empty());
    EXPECT_EQ(grid.rpm.front(), 1050);
    EXPECT_EQ(grid.rpm.back(), 4000);
    EXPECT_EQ(grid.rpm.size(), (4000u - 1050u) / 50u + 1u);
    EXPECT_EQ(grid.ids, (std::vector<int64_t>{7, 3}));
    for (size_t row = 0; row < grid.rpm.size(); ++row) {
        const int rpm = grid.rpm[row];
        SCOPED_TRACE(rpm);
        EXPECT_EQ(grid.power[0][row].has_value(), rpm <= 3000);
        EXPECT_EQ(grid.torque[0][row].has_value(), rpm <= 3000);
        EXPECT_EQ(grid.power[1][row].has_value(), rpm >= 2050);
        if (grid.power[0][row]) {
            EXPECT_NEAR(*grid.power[0][row], rpm * 0.02, 1e-3);
        }
        if (grid.power[1][row]) {
            EXPECT_NEAR(*grid.power[1][row], rpm * 0.01, 1e-3);
            EXPECT_FLOAT_EQ(*grid.torque[1][row], 90.0f);
        }
    }
}

RunCurves Curve(std::vector<float> rpm, std::vector<float> power, std::vector<float> torque)
{
    RunCurves c;
    c.rpm = std::move(rpm);
    c.power = std::move(power);
    c.torque = std::move(torque);
    return c;
}

TEST(ComparisonGrid, InterpolatesBetweenTheSamplesAroundEachSpeed)
{
    struct Case {
        const char* what;
        RunCurves curves;
        std::vector<int> rpm;
        std::vector<std::optional<float>> power;
    };
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"between two samples", Curve({1000, 1100}, {10, 20}, {1, 1}), {1000, 1050, 1100}, {10.0f, 15.0f, 20.0f}},
        {"a falling curve", Curve({1100, 1000}, {20, 10}, {1, 1}), {1000, 1050, 1100}, {10.0f, 15.0f, 20.0f}},
        {"a speed reached twice: the first time counts",
         Curve({1000, 1100, 1050, 1250}, {0, 100, 500, 700}, {1, 1, 1, 1}),
         {1000, 1050, 1100, 1150, 1200, 1250},
         {0.0f, 50.0f, 100.0f, 600.0f, 650.0f, 700.0f}},
        {"a sample that is no number breaks the curve",
         Curve({1000, 1050, 1100, 1150}, {10, nan, 30, 40}, {1, 1, 1, 1}),
         {1000, 1050, 1100, 1150},
         {10.0f, std::nullopt, 30.0f, 40.0f}},
        {"an engine speed that is no number", Curve({1000, nan, 1100}, {10, 20, 30}, {1, 1, 1}), {1000, 1050, 1100},
         {10.0f, std::nullopt, 30.0f}},
        {"one sample", Curve({1000}, {5}, {1}), {1000}, {5.0f}},
        {"a speed beyond any engine is left out", Curve({1000, 1e9f}, {1, 2}, {1, 1}), {1000}, {1.0f}},
        {"nothing", RunCurves{}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ComparisonGrid grid = BuildComparisonGrid({{1, &c.curves}});
        EXPECT_EQ(grid.rpm, c.rpm);
        ASSERT_EQ(grid.power.size(), 1u);
        EXPECT_EQ(grid.power[0], c.power);
    }
}

// A locale with a decimal comma, as Czech users have.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return ' '; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(ComparisonGrid, TheCsvHasAHeaderPointDecimalsAndTheStoredValuesAtTheirSpeeds)
{
    RunCurves a;
    a.rpm = {1000, 1050, 1100};
    a.power = {10.1f, 12.35f, 1234.5f};
    a.torque = {100.25f, 101, 99.8f};
    RunCurves b;
    b.rpm = {1050, 1150};
    b.power = {20, 30};
    b.torque = {0.1f, -1};
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    const std::string csv = ComparisonCsv(BuildComparisonGrid({{12, &a}, {4, &b}}));
    std::locale::global(before);
    EXPECT_EQ(csv,
              "rpm,power_12_kW,torque_12_Nm,power_4_kW,torque_4_Nm\n"
              "1000,10.1,100.25,,\n"
              "1050,12.35,101,20,0.1\n"
              "1100,1234.5,99.8,25,-0.45\n"
              "1150,,,30,-1\n");

    test::TempDir dir;
    Message error;
    RunCurves none;
    ASSERT_TRUE(WriteComparisonCsv(dir.File("p.csv"), BuildComparisonGrid({{5, &none}}), error)) << error;
    EXPECT_EQ(test::ReadText(dir.File("p.csv")), "rpm,power_5_kW,torque_5_Nm\n");
    EXPECT_FALSE(WriteComparisonCsv(dir.File("no/such/folder.csv"), BuildComparisonGrid({}), error));
    EXPECT_NE(error.Text().find(dir.File("no/such/folder.csv")), std::string::npos) << error;
}

// Runs kept in different units: every power column in the one unit the
// header names, and with a baseline the difference and its interval.
TEST(ComparisonGrid, OneUnitThroughoutAndTheDifferenceWithItsIntervalAgainstTheBaseline)
{
    RunCurves kw;  // physical, with a band: 100 kW [98, 103] at 1000
    kw.rpm = {1000, 1050};
    kw.power = {100, 110};
    kw.torque = {200, 200};
    kw.powerLow = {98, 108};
    kw.powerHigh = {103, 113};
    RunCurves hp;  // kept in HP, with a band
    hp.rpm = {1000, 1050};
    hp.power = {150, 150};
    hp.torque = {210, 210};
    hp.powerLow = {147, 147};
    hp.powerHigh = {152, 152};
    RunCurves classic;  // no band
    classic.rpm = {1000, 1050};
    classic.power = {90, 90};
    classic.torque = {190, 190};
    const double hpToKw = 1.0 / 1.35962;  // the factor is the caller's; any number shows the rule
    const ComparisonGrid grid = BuildComparisonGrid({{1, &kw}, {2, &hp, hpToKw}, {3, &classic}}, "kW", 0);
    const std::string csv = ComparisonCsv(grid);
    const std::string header = csv.substr(0, csv.find('\n'));
    EXPECT_EQ(header, "rpm,power_1_kW,torque_1_Nm,power_2_kW,torque_2_Nm,power_3_kW,torque_3_Nm,"
                      "diff_2,diffLow_2,diffHigh_2,diff_3,diffLow_3,diffHigh_3");
    ASSERT_EQ(grid.power.size(), 3u);
    EXPECT_NEAR(*grid.power[1][0], 150 * hpToKw, 1e-3);
    EXPECT_NEAR(*grid.powerLow[1][0], 147 * hpToKw, 1e-3);
    // Row 1000: run 2 minus run 1, half-widths in quadrature; run 3 has no band.
    const std::string row = csv.substr(header.size() + 1, csv.find('\n', header.size() + 1) - header.size() - 1);
    std::vector<std::string> cells;
    for (size_t from = 0;;) {
        const size_t comma = row.find(',', from);
        cells.push_back(row.substr(from, comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    ASSERT_EQ(cells.size(), 13u) << row;
    const double d = 150 * hpToKw - 100;
    EXPECT_NEAR(std::stod(cells[7]), d, 1e-3);
    EXPECT_NEAR(std::stod(cells[8]), d - std::hypot(3 * hpToKw, 3.0), 1e-3);
    EXPECT_NEAR(std::stod(cells[9]), d + std::hypot(2 * hpToKw, 2.0), 1e-3);
    EXPECT_EQ(cells[10], "-10");
    EXPECT_EQ(cells[11], "");
    EXPECT_EQ(cells[12], "");
}

}  // namespace
}  // namespace ventrolla
