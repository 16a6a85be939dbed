/*
 * Options are registered as rules that turn an option's text into a problem message, empty when
 * fine, and Parse checks an argument list against them. Value and Flag wrap a target into such a
 * rule. Parse starts at a given index, splits --name=value, and lets value options without = take
 * the next argument. It stops at the first problem and returns it as text. The helpers build the
 * usage line and help lines wrapped at 79 columns.
 */
#include "app/batch/CommandLine.h"

#include <algorithm>
#include <sstream>

namespace ventrolla {

void CommandLine::Value(std::string name, std::string& target)
{
    Value(std::move(name), [&target](const std::string& text) {
        target = text;
        return std::string();
    });
}

void CommandLine::Flag(std::string name, std::function<void()> set)
{
    // A flag's rule ignores its text and never fails; false marks it as taking no value.
    options.push_back({std::move(name), false, [set = std::move(set)](const std::string&) {
                           set();
                           return std::string();
                       }});
}

void CommandLine::Flag(std::string name, bool& target)
{
    Flag(std::move(name), [&target] { target = true; });
}

const CommandOption* CommandLine::Find(const std::string& name) const
{
    // The first option with the name wins, so a name registered twice keeps its first rule.
    for (const CommandOption& o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}

std::string CommandLine::Parse(const std::vector<std::string>& args, size_t first, std::set<std::string>* given) const
{
    for (size_t i = first; i < args.size(); ++i) {
        std::string name = args[i];
        // Arguments not starting with -- go to the plain rule when one is set, else they are an
        // error.
        if (name.rfind("--", 0) != 0) {
            if (!plain)
                return "unknown option " + name;
            if (std::string problem = plain(name); !problem.empty())
                return problem;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // Only the first = splits, so --unit=a=b gives name --unit and value a=b.
        if (const size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            hasValue = true;
        }
        const CommandOption* option = Find(name);
        if (option == nullptr)
            return "unknown option " + name;
        if (!option->takesValue && hasValue)
            return "option " + name + " takes no value";
        // The next argument is taken even if it starts with --, so --keep --json keeps the name
        // --json.
        if (option->takesValue && !hasValue) {
            if (i + 1 >= args.size())
                return "option " + name + " needs a value";
            value = args[++i];
        }
        if (std::string problem = option->take(value); !problem.empty())
            return problem;
        // A name is recorded only after its rule succeeds; a repeated option appears once in the
        // set.
        if (given != nullptr)
            given->insert(name);
    }
    return {};
}

std::string UnknownPowerUnit(const std::string& text)
{
    return PowerUnitFromName(text) ? std::string() : "unknown unit " + text + " (kW, HP or PS)";
}

ArgumentRule PowerUnitRule(PowerUnit& target)
{
    return [&target](const std::string& text) {
        const std::optional<PowerUnit> unit = PowerUnitFromName(text);
        if (!unit)
            return UnknownPowerUnit(text);
        target = *unit;
        return std::string();
    };
}

std::string UsageLine(const std::string& problem)
{
    return "ventrolla: " + problem + " (see ventrolla --help)\n";
}

std::string WrappedHelp(const std::string& head, const std::vector<std::string>& words)
{
    constexpr size_t kIndent = 20, kWidth = 79;
    // Widths count bytes (a letter with a diacritic counts twice), which only
    // breaks such a line a little early.
    std::string lines = head;
    size_t width = head.size();
    for (size_t i = 0; i < words.size(); ++i) {
        // The first word always follows the head, even past the width; at width 75 a 4-byte word
        // gives 80 and wraps to column 20.
        if (i > 0 && width + 1 + words[i].size() > kWidth) {
            lines += "\n" + std::string(kIndent, ' ');
            width = kIndent;
        } else if (i > 0) {
            lines += ' ';
            ++width;
        }
        lines += words[i];
        width += words[i].size();
    }
    return lines + "\n";
}

std::string BoxHelpLine(const std::string& option, const std::string& help, const std::string& defaultText)
{
    constexpr size_t kColumn = 18;
    std::string head = "  " + option + " TEXT";
    // Pads the head to column 20 with at least one space, so a 10-byte head becomes 20 and a
    // 25-byte head 26.
    head.resize(std::max(head.size() + 1, kColumn + 2), ' ');
    std::vector<std::string> words;
    // Splitting on whitespace rejoins the help with single spaces, dropping its line breaks.
    std::stringstream text(help + (defaultText.empty() ? std::string() : " (default " + defaultText + ")"));
    for (std::string word; text >> word;)
        words.push_back(word);
    return WrappedHelp(head, words);
}

}  // namespace ventrolla
