#pragma once
// The messages of the run library, Czech, built like the file messages
// (measurement/FileIo.h):
//
//     HEAD "PATH": REASON[. NEXT STEP]
//
// The reason is one of the phrases below or SQLite's own text (English, as
// the system's texts are shown). `RunErrorText` makes the sentence of a
// RunError where it is shown, each phrase through the translator; paths,
// names, numbers and SQLite's texts stay as they are. No Qt here: the
// language-file tests read the phrase list.

#include "runs/RunError.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla {

// Heads.
inline constexpr std::string_view kLibraryCannotOpen = "Knihovnu běhů nelze otevřít";
inline constexpr std::string_view kLibraryCannotWrite = "Do knihovny běhů nelze zapisovat";
inline constexpr std::string_view kLibraryCannotRead = "Knihovnu běhů nelze přečíst";
inline constexpr std::string_view kLibraryWasCorrupt = "Knihovna běhů byla poškozená";
inline constexpr std::string_view kLibraryReadOnly = "Knihovnu běhů lze jen číst";
inline constexpr std::string_view kRecordingMissing = "Nahrávka běhu chybí";
inline constexpr std::string_view kRecordingChanged = "Nahrávka běhu se od uložení změnila";

// Reasons of the program's own.
inline constexpr std::string_view kReasonLocked = "knihovnu drží zamčenou jiný program";
inline constexpr std::string_view kReasonDiskFull = "na disku není místo";
inline constexpr std::string_view kReasonReadOnly = "soubor je jen pro čtení";
inline constexpr std::string_view kReasonNewerProgram = "knihovnu zapsala novější verze programu";
inline constexpr std::string_view kReasonNotADatabase = "soubor není databáze";
inline constexpr std::string_view kReasonDamaged = "kontrola databáze našla chyby";
inline constexpr std::string_view kReasonNoFolder = "složku nelze založit";
inline constexpr std::string_view kReasonNoRun = "takový běh v knihovně není";
inline constexpr std::string_view kReasonNoVehicle = "takové vozidlo v knihovně není";
inline constexpr std::string_view kReasonNoName = "jméno nesmí být prázdné";
inline constexpr std::string_view kReasonControlInName = "jméno nesmí obsahovat řídicí znaky";
inline constexpr std::string_view kReasonNothingToRestore = "žádný smazaný běh k obnovení";
inline constexpr std::string_view kReasonNotAPlainFile = "není obyčejný soubor";
inline constexpr std::string_view kReasonForeignDatabase = "soubor je databáze jiného programu";

// Next steps, after the reason.
inline constexpr std::string_view kMovedAsideAs = "Odložena jako";  // + " \"ASIDE\""
inline constexpr std::string_view kFreshLibrary = "založena nová knihovna";
inline constexpr std::string_view kRunsCannotBeKept = "běhy nelze ukládat ani měnit";
inline constexpr std::string_view kDrawnFromStoredCurves = "běh se kreslí z uložených křivek";

// Every phrase above; the language files carry an entry for each.
inline const std::vector<std::string_view>& RunMessagePhrases()
{
    static const std::vector<std::string_view> phrases = {
        kLibraryCannotOpen, kLibraryCannotWrite, kLibraryCannotRead, kLibraryWasCorrupt, kLibraryReadOnly,
        kRecordingMissing, kRecordingChanged,
        kReasonLocked, kReasonDiskFull, kReasonReadOnly, kReasonNewerProgram, kReasonNotADatabase,
        kReasonDamaged, kReasonNoFolder, kReasonNoRun, kReasonNoVehicle, kReasonNoName,
        kReasonNothingToRestore, kReasonNotAPlainFile, kReasonForeignDatabase,
        kReasonControlInName,
        kMovedAsideAs, kFreshLibrary, kRunsCannotBeKept, kDrawnFromStoredCurves,
    };
    return phrases;
}

// HEAD "PATH": REASON
std::string RunMessage(std::string_view head, const std::string& path, std::string_view reason);

using RunTranslator = std::function<std::string(std::string_view)>;

// The sentence of `error`, each phrase through `localize` (Czech as it is
// without one); empty for an empty error.
std::string RunErrorText(const RunError& error, const RunTranslator& localize = {});

}  // namespace ventrolla
