#pragma once
// The batch command's ways of getting the signal in:
//   ventrolla record OUT.wav --seconds N [--device NAME] [--channel N] [limits]
//   ventrolla devices
//   ventrolla import IN OUT.wav [--channel N]
//   ventrolla analyse IN --import [--channel N] ...

#include "app/batch/CommandLine.h"
#include "measurement/RecordingLoader.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace ventrolla {

// The help text of the commands above, appended to the batch command's.
extern const char* const kAudioHelp;

// True for "record", "devices" and "import".
bool IsAudioCommand(const std::string& command);

// Runs one of them; the exit status as the batch command's.
int RunAudioCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The analyse command's import options.
struct ImportRequest {
    bool wanted = false;  // --import
    int channel = 0;      // --channel N; 0 chooses
    bool channelGiven = false;
};

// Adds --import and --channel N to analyse's command line.
void AddImportOptions(CommandLine& line, ImportRequest& request);
// The usage problem of the two once all options are read ("" when fine).
std::string CheckImportOptions(const ImportRequest& request);

// Imports the recording into the loader's result: Loaded with the sample
// store, Unreadable (exit 1) or Rejected (exit 2) with the message in the
// program's language.
LoadedRecording ImportForAnalysis(const std::string& path, const ImportRequest& request);

}  // namespace ventrolla
