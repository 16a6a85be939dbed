#pragma once
// The shape of a line of the box tables (VehicleBoxes.h, physics/ModelBoxes.h):
// what the command line, the JSON outputs, the window, the run library and
// the vehicle profiles need to know of one box that holds typed text.

#include <cstddef>
#include <string>

namespace ventrolla {

enum class BoxKind {
    Car,  // a property of the car: a vehicle profile keeps it
    Air,  // the day's air: never kept in a vehicle profile
};

template <typename Inputs>
struct BoxRow {
    const char* key;          // the name the run library stores the box under
    const char* option;       // the batch command's option; without its dashes the box's JSON key
    const char* caption;      // the box's label in the window (Czech, translated where shown)
    const char* defaultText;  // what the box holds at the start; "" for the calculation's own default
    const char* help;         // what --help says of the option (the default follows when there is one)
    BoxKind kind;
    std::string Inputs::*member;
};

// The row of `rows` that describes `member`, or nullptr.
template <typename Inputs, size_t N>
constexpr const BoxRow<Inputs>* FindBox(const BoxRow<Inputs> (&rows)[N], std::string Inputs::*member)
{
    for (const BoxRow<Inputs>& row : rows)
        if (row.member == member)
            return &row;
    return nullptr;
}

}  // namespace ventrolla
