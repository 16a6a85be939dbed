#pragma once
// Qt's own texts (the file dialogs' "Look in", "Save", the message boxes'
// buttons) in the language of the interface: the Debian package
// qt6-translations-l10n holds them for Czech and Slovak; English needs none.

#include <string>

namespace ventrolla {

// Installs Qt's translation for the interface language `code` ("", "CZ",
// "EN", "SK") in place of the one installed before. False when the language
// needs one and none could be loaded (Qt's texts then stay English).
bool InstallQtTranslations(const std::string& code);

}  // namespace ventrolla
