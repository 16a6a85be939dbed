#pragma once
// The one option parser of every batch command. A command lists its options
// (name, whether a value follows, what to do with it); the parser reads
// "--name VALUE", "--name=VALUE" and "--name", and hands every other
// argument to the command's own rule for plain arguments. Values stay the
// text the user typed: the engine reads the numbers in them as it reads a box.

#include "power/VehicleInputs.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ventrolla {

// What an option or a plain argument does with its text: "" when fine, else
// the usage problem ("unknown unit W (kW, HP or PS)").
using ArgumentRule = std::function<std::string(const std::string& text)>;

struct CommandOption {
    std::string name;  // "--peak"
    bool takesValue = true;
    ArgumentRule take;  // a flag's rule is called with ""
};

struct CommandLine {
    std::vector<CommandOption> options;
    // Each argument that is no option, in order; none given: any is refused
    // as an unknown option.
    ArgumentRule plain;

    void Value(std::string name, ArgumentRule take) { options.push_back({std::move(name), true, std::move(take)}); }
    void Value(std::string name, std::string& target);  // stores the text
    void Flag(std::string name, std::function<void()> set);
    void Flag(std::string name, bool& target);           // sets it to true

    // The option of that name, or nullptr.
    const CommandOption* Find(const std::string& name) const;

    // Reads args[first..]. Returns the first usage problem, or "" when every
    // argument was taken; `given` (when not null) receives the names of the
    // options that were given.
    std::string Parse(const std::vector<std::string>& args, size_t first, std::set<std::string>* given = nullptr) const;
};

// The rule of every --unit option: the unit's name into `target`, or the
// usage problem that names the units there are.
ArgumentRule PowerUnitRule(PowerUnit& target);
// The usage problem of a unit name that is none ("" when `text` names one).
std::string UnknownPowerUnit(const std::string& text);

// A usage problem as every batch command prints it on stderr (exit status 64).
std::string UsageLine(const std::string& problem);

// `head`, then the words one space apart, wrapped at 79 characters with the
// lines after the first indented by 20; ends with a new line.
std::string WrappedHelp(const std::string& head, const std::vector<std::string>& words);

// A help line of an option that takes the box's text: the option and "TEXT"
// in a column of 18, then `help`, wrapped at 79 characters under a 20-column
// indent; `defaultText`, when not empty, follows as " (default …)".
std::string BoxHelpLine(const std::string& option, const std::string& help, const std::string& defaultText);

}  // namespace ventrolla
