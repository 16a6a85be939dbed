#pragma once
// Whole-file reads and safe whole-file writes, the messages of their failures,
// and the path of the opened recording, which no output may replace.

#include "measurement/Message.h"

#include <cstdint>
#include <sys/types.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla {

// The heads of the file messages: HEAD "PATH": REASON, or HEAD: REASON
// without a file. The reason is the system's text or a phrase of the
// program's own; the message is a Message, translated where it is shown.
inline constexpr std::string_view kCannotOpenFile = "Soubor nelze otevřít";
inline constexpr std::string_view kCannotReadFile = "Soubor nelze přečíst";
inline constexpr std::string_view kFileTooLarge = "Soubor je příliš velký";
inline constexpr std::string_view kCannotWriteFile = "Soubor nelze zapsat";
inline constexpr std::string_view kCannotWriteStandardOutput = "Standardní výstup nelze zapsat";
// Said alone, when an output is asked for before any recording was opened.
inline constexpr std::string_view kNoRecordingOpen = "Není otevřen žádný záznam";
// A reason of the program's own.
inline constexpr std::string_view kWouldReplaceRecording = "výstup by přepsal otevřený záznam";
inline constexpr std::string_view kWouldReplaceRunLibrary = "výstup by přepsal knihovnu běhů";
// The words around the number of the loader's size limits.
inline constexpr std::string_view kLengthLimitWords = "nahrávka smí trvat nejvýše";  // N
inline constexpr std::string_view kLengthLimitUnit = "minut";
inline constexpr std::string_view kDigLimitWords = "digitální vzorek smí mít nejvýše";  // N
inline constexpr std::string_view kDigLimitUnit = "intervalů";

// The start of a file message, HEAD "PATH": , the reason to follow.
Message FileHead(std::string_view head, const std::string& path);
// HEAD "PATH": REASON with a reason of the program's own (a phrase).
Message FileMessage(std::string_view head, const std::string& path, std::string_view phrase);
// HEAD "PATH": REASON with the system's reason.
Message FileFailure(std::string_view head, const std::string& path, std::string_view systemReason);

// Every Czech phrase a file message may hold: the heads above, the reasons of
// the program's own and the words of the loader's size limits. The language
// files carry an entry for each.
const std::vector<std::string_view>& FileMessagePhrases();

// Reads at most `limit` bytes from the start of the file (the whole file when
// limit is SIZE_MAX). On failure returns false and a message naming the file.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, Message& error,
                   size_t limit = SIZE_MAX);

// The path of a recording being opened, made absolute against the working
// folder (symbolic links are kept as named, so the outputs land beside the
// name the user gave), and remembered as the one file no output may replace:
// a write whose target is the same file (same device and inode, whatever the
// name) fails with kWouldReplaceRecording. An empty path forgets it.
std::string TakeRecordingPath(const std::string& path);

// Files no output may replace either, for the whole process: the run library
// and its journal files. A write whose target is one of them (the same file,
// or the same name in the same folder when it does not exist yet) fails with
// kWouldReplaceRunLibrary.
void ProtectFromOutputs(const std::vector<std::string>& paths);
// True when `path` (symbolic links followed) is one of those files.
bool IsProtectedFromOutputs(const std::string& path);

// The process's file-creation mask, read without changing it (other threads
// may create files meanwhile).
mode_t CurrentUmask();

// Writes a file so that a failed write leaves an earlier file whole:
//   - a plain file (or none) is written as a temporary file with a short name
//     in the same folder, renamed over `path` once complete;
//   - a symbolic link is followed, and its target replaced that way;
//   - a device, FIFO or socket is written directly and never replaced.
// `produce` writes the content through the given sink, which returns false
// after a write error. On failure returns false and a message naming the file.
using ByteSink = std::function<bool(const void* data, size_t size)>;
bool WriteFileSafely(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                     Message& error);

bool WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes, Message& error);

// For the whole process, once at start: a write beyond the file-size limit
// fails with a message instead of ending the program (SIGXFSZ ignored), and
// SIGINT or SIGTERM during a write removes the temporary file before the
// program ends as the signal asks.
void InstallWriteSignalHandling();

}  // namespace ventrolla
