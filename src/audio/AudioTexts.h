#pragma once
// The Czech texts of getting the signal in (import and capture). Each goes
// through the translator before it is shown; the language files carry an
// entry for each.

#include <string_view>
#include <vector>

namespace ventrolla {

// Heads of file messages: HEAD "PATH": REASON.
inline constexpr std::string_view kCannotImportFile = "Soubor nelze importovat";
inline constexpr std::string_view kRecordingStopped = "Nahrávání bylo zastaveno";

// Reasons of the program's own.
inline constexpr std::string_view kRateTooLow = "vzorkovací kmitočet je nižší než 8000 Hz";
inline constexpr std::string_view kRateTooHigh = "vzorkovací kmitočet je vyšší než 768000 Hz";
inline constexpr std::string_view kNoSuchChannel = "soubor nemá zvolený kanál";
inline constexpr std::string_view kImportTooLong = "záznam je delší než hodina";
inline constexpr std::string_view kDeviceLost = "zvukové zařízení přestalo dodávat signál";
inline constexpr std::string_view kMaximumLengthReached = "byla dosažena nejdelší doba nahrávání";
inline constexpr std::string_view kDeviceNotFound = "Zvukový vstup nebyl nalezen";
inline constexpr std::string_view kNoInputDevices = "Není k dispozici žádný zvukový vstup";
inline constexpr std::string_view kDeviceCannotStart = "Zvukový vstup nelze spustit";
inline constexpr std::string_view kRecordingKept = "dosud nahraný záznam byl uložen";
inline constexpr std::string_view kImportEmpty = "soubor neobsahuje žádný zvuk";
// A warning, HEAD "PATH": READ / PROMISED s, when a file breaks off early.
inline constexpr std::string_view kImportedPartly = "Soubor byl importován jen zčásti";

// The live line of a recording: elapsed time, level, engine speed.
inline constexpr std::string_view kLiveElapsed = "Čas";
inline constexpr std::string_view kLiveLevel = "úroveň";
inline constexpr std::string_view kLiveClipping = "PŘEBUZENÍ";
inline constexpr std::string_view kLiveSpeed = "otáčky";
inline constexpr std::string_view kLiveRpmUnit = "ot/min";
inline constexpr std::string_view kLivePulses = "impulzů";

// Every text above, for the language-file check.
const std::vector<std::string_view>& AudioTexts();

}  // namespace ventrolla
