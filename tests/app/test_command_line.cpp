// The batch command's parts that every command shares: the option parser,
// the JSON writer and the box tables the options come from.

#include "app/batch/BatchCommand.h"
#include "app/batch/CommandLine.h"
#include "app/batch/JsonWriter.h"
#include "physics/PhysicalModel.h"
#include "power/VehicleInputs.h"
#include "runs/KeptRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace ventrolla {
namespace {

// Everything one parse leaves behind: the problem text Parse returns, the raw text bound to --mass
// and --pulses, the --json flag, each plain argument in order, and the option names the parser
// reports as given.
struct Parsed {
    std::string problem;
    std::string mass, pulses;
    bool json = false;
    std::vector<std::string> plain;
    std::set<std::string> given;
};

// Builds a fresh CommandLine on each call and binds each option straight to a field of p. It
// prepends a program name and a command name and parses from index 2, so those two are never read
// as options. Without plainAllowed no plain handler is set, and the second test shows such an
// argument then fails as an unknown option.
Parsed Parse(const std::vector<std::string>& after, bool plainAllowed = true)
{
    Parsed p;
    CommandLine line;
    line.Value("--mass", p.mass);
    line.Value("--pulses", p.pulses);
    line.Flag("--json", p.json);
    if (plainAllowed)
        line.plain = [&p](const std::string& a) {
            p.plain.push_back(a);
            return std::string();
        };
    std::vector<std::string> args = {"ventrolla", "analyse"};
    args.insert(args.end(), after.begin(), after.end());
    p.problem = line.Parse(args, 2, &p.given);
    return p;
}

// Each case checks that a value stays exactly the text typed. Spaces and a decimal comma survive,
// "--mass=" gives an empty value, and only the first "=" splits. A separate value is taken even
// when it is "-" or looks like an option.
TEST(CommandLine, ValuesStayTheTextTypedInEitherForm)
{
    const struct {
        std::vector<std::string> args;
        std::string mass, pulses;
    } cases[] = {
        {{"--mass", "1 150 kg"}, "1 150 kg", ""},
        {{"--mass=12,5"}, "12,5", ""},
        {{"--mass="}, "", ""},
        {{"--mass=a=b"}, "a=b", ""},
        {{"--pulses", "-"}, "", "-"},
        {{"--pulses", "--json"}, "", "--json"},  // the value as typed, even one that looks like an option
        {{"--mass", "1000", "--mass=1200"}, "1200", ""},  // the last one wins
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.args);
        // The first argument is streamed with each check so a failing case can be told apart from
        // the others.
        EXPECT_EQ(p.problem, "") << c.args.front();
        EXPECT_EQ(p.mass, c.mass) << c.args.front();
        EXPECT_EQ(p.pulses, c.pulses) << c.args.front();
        EXPECT_FALSE(p.json);
    }
    // A single-dash "-x" is not treated as an option and reaches the plain handler after
    // "run.wav"; given holds only option names, without their values.
    const Parsed mixed = Parse({"run.wav", "--json", "-x", "--mass", "900"});
    EXPECT_EQ(mixed.problem, "");
    EXPECT_TRUE(mixed.json);
    EXPECT_EQ(mixed.plain, (std::vector<std::string>{"run.wav", "-x"}));
    EXPECT_EQ(mixed.given, (std::set<std::string>{"--json", "--mass"}));
}

TEST(CommandLine, UsageProblemsNameTheOption)
{
    const struct {
        std::vector<std::string> args;
        bool plainAllowed;
        std::string problem;
    } cases[] = {
        {{"--mass"}, true, "option --mass needs a value"},
        {{"--json=1"}, true, "option --json takes no value"},
        {{"--nope"}, true, "unknown option --nope"},
        {{"--nope=3"}, true, "unknown option --nope"},
        {{"extra"}, false, "unknown option extra"},
        {{"--"}, true, "unknown option --"},
    };
    // The fifth case runs without a plain handler, which is how "extra" becomes an unknown option;
    // "--" alone gets no special meaning either.
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.args, c.plainAllowed).problem, c.problem) << c.args.front();

    // A rule's own problem stops the parse there.
    CommandLine line;
    // Counts the rule's calls: a count of one proves the parse stopped at the first --unit and
    // never reached the "kW" one.
    int seen = 0;
    line.Value("--unit", [&seen](const std::string& v) {
        ++seen;
        return v == "kW" ? std::string() : "unknown unit " + v;
    });
    EXPECT_EQ(line.Parse({"ventrolla", "x", "--unit", "W", "--unit", "kW"}, 2), "unknown unit W");
    EXPECT_EQ(seen, 1);
    // UsageLine wraps the problem with the program name and a pointer to --help, and ends it with
    // a newline.
    EXPECT_EQ(UsageLine("no run given"), "ventrolla: no run given (see ventrolla --help)\n");
}

TEST(CommandLine, BoxHelpLinesKeepTheirColumnsAndWrap)
{
    // The option and its TEXT placeholder are padded to 20 columns. "  --mass TEXT" is 13 wide, so
    // 7 spaces follow it; "  --final-drive TEXT" already fills 20, and one space still separates
    // it from the description. An empty default leaves out the "(default …)" part.
    EXPECT_EQ(BoxHelpLine("--mass", "\"Váha vozu v kg:\"", "1000"), "  --mass TEXT       \"Váha vozu v kg:\" (default 1000)\n");
    EXPECT_EQ(BoxHelpLine("--final-drive", "\"Stálý převod:\"", "3.9"),
              "  --final-drive TEXT \"Stálý převod:\" (default 3.9)\n");
    EXPECT_EQ(BoxHelpLine("--humidity", "dry air", ""), "  --humidity TEXT   dry air\n");
    // A long description breaks at the space between its two words, and the continuation is
    // indented 20 spaces, under the description column of the shorter lines.
    const std::string wrapped = BoxHelpLine("--inertia-factor", std::string(30, 'a') + " " + std::string(40, 'b'), "1");
    EXPECT_EQ(wrapped, "  --inertia-factor TEXT " + std::string(30, 'a') + "\n" + std::string(20, ' ') +
                           std::string(40, 'b') + " (default 1)\n");
}

TEST(JsonWriter, NumbersAreWrittenInOnePlace)
{
    const struct {
        Json value;
        std::string text;
    } cases[] = {
        {Json::Number(0.1f), "0.1"},  // the float's own shortest text, not the double's 0.10000000149011612
        {Json::Number(1e6f), "1e+06"},
        {Json::Number(8000.0f), "8000"},
        {Json::Number(0.1), "0.1"},
        {Json::Number(std::nan("")), "null"},
        {Json::Number(-INFINITY), "null"},
        {Json::Number(static_cast<int16_t>(-5)), "-5"},
        {Json::Number(int64_t{9007199254740993}), "9007199254740993"},
        {Json::OneDecimal(75.0), "75.0"},
        {Json::OneDecimal(75.25), "75.2"},
        {Json::OneDecimal(INFINITY), "null"},
        {Json::Bool(false), "false"},
        {Json::Null(), "null"},
        {Json::String("a\"b\\c\nd\te\x1b"), "\"a\\\"b\\\\c\\nd\\te\\u001b\""},
        {Json::String("Před úpravou"), "\"Před úpravou\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.Text(), c.text);
}

TEST(JsonWriter, ObjectsKeepTheirOrderAndListsTheirLines)
{
    Json object = Json::Object();
    // Add returns the object so calls chain, and keys keep the order they were added in, not
    // sorted order. Numbers with a count of 2 writes only the first two of the three values.
    object.Add("zeta", Json::Number(1)).Add("alpha", Json::Numbers({1.5f, 2.0f, 3.0f}, 2)).Add("o", Json::Object());
    EXPECT_EQ(object.Text(), "{\"zeta\":1,\"alpha\":[1.5,2],\"o\":{}}");
    // Array(true) puts each element on its own line, but an empty one stays "[]"; a plain Array
    // nested inside stays on one line.
    EXPECT_EQ(Json::Array(true).Text(), "[]");
    Json lines = Json::Array(true);
    lines.Push(Json::Number(1)).Push(Json::Array().Push(Json::Number(2)).Push(Json::Number(3)));
    EXPECT_EQ(lines.Text(), "[\n1,\n[2,3]\n]");
}

TEST(BoxTables, EveryBoxIsAnOptionAndOnlyTheCarIsOneCar)
{
    std::ostringstream out, err;
    // The help text is where every box option must appear as "  option TEXT".
    ASSERT_EQ(RunBatchCommand({"ventrolla", "--help"}, out, err), 0);
    // One set each for keys and options spans both tables, so a duplicate between a vehicle box
    // and a model box fails as well.
    std::set<std::string> keys, options;
    for (const VehicleBox& box : kVehicleBoxes) {
        EXPECT_TRUE(keys.insert(box.key).second) << box.key;
        EXPECT_TRUE(options.insert(box.option).second) << box.option;
        EXPECT_NE(out.str().find(std::string("  ") + box.option + " TEXT"), std::string::npos) << box.option;
        // The air of the day does not make another car; every other box does.
        VehicleInputs other;
        // Sets only the field this box points to, through its member pointer. SameCar must then
        // call the two inputs the same car exactly when the box is an Air box.
        other.*box.member = "7";
        EXPECT_EQ(SameCar(VehicleInputs{}, other), box.kind == BoxKind::Air) << box.option;
    }
    for (const ModelBox& box : kModelBoxes) {
        EXPECT_TRUE(keys.insert(box.key).second) << box.key;
        EXPECT_TRUE(options.insert(box.option).second) << box.option;
        EXPECT_NE(out.str().find(std::string("  ") + box.option + " TEXT"), std::string::npos) << box.option;
        // For model boxes the same rule is asked by key: IsCarBox must hold exactly for the Car
        // kind.
        EXPECT_EQ(IsCarBox(box.key), box.kind == BoxKind::Car) << box.option;
    }
    EXPECT_STREQ(kRollingResistanceBox, "rollingResistance");
    EXPECT_STREQ(kInertiaFactorBox, "inertiaFactor");
    EXPECT_STREQ(kHumidityBox, "humidity");
}

}  // namespace
}  // namespace ventrolla
