#pragma once
// The grid's saved column layout in the program's per-user settings
// (application "Ventrolla"), section "<window name>_<grid name>", key "IniString".
// A store that cannot be read or written is taken as holding nothing.

#include <QString>

#include <optional>

namespace ventrolla {

inline constexpr char kLayoutKey[] = "IniString";

// The saved layout of the section, when the section has the key (exact letter case).
std::optional<QString> ReadSavedLayout(const QString& section);
void WriteSavedLayout(const QString& section, const QString& text);
// Deletes the key; a missing key is no failure.
void RemoveSavedLayout(const QString& section);

}  // namespace ventrolla
