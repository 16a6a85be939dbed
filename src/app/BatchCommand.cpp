#include "app/BatchCommand.h"

#include "analysis/Analysis.h"
#include "measurement/DigitalSampleWriter.h"
#include "measurement/FileIo.h"
#include "measurement/MeasurementState.h"
#include "measurement/RecordingLoader.h"

#include <charconv>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace ventrolla {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitRejected = 2;
constexpr int kExitUsage = 64;

const char* const kHelp =
    R"(Usage:
  ventrolla                      start the program's window
  ventrolla analyse RECORDING [options]
                                 load RECORDING (.wav or .dig) as the open command
                                 does and analyse it
  ventrolla --help               show this text

Options of analyse take the text you would type into the box:
  --peak TEXT       peak limit "Hodnota špičky >" (default 40)
  --rest TEXT       rest limit "Klidová hodnota <" (default 20)
  --samples TEXT    rest-sample count "po dobu ... vzorků" (default 60)
  --ppr TEXT        pulses per revolution "Impulzů za otáčku:" (default 2)
  --ttl             the signal is at logic levels ("TTL logika")
  --invert          invert the TTL signal ("Invertovat")
  --pulses FILE     write the pulse series as CSV: index,time,rpm,valid,pos
  --export LIST     write files next to the recording; LIST is comma-separated:
                      dig      RECORDING_digi.dig
                      digiwav  RECORDING_digi.wav
                    (for the default range markers, which enclose the whole run)

Exit status: 0 done; 1 a file could not be read or written; 2 the recording
or the settings were rejected (the message is printed to stderr exactly as the
window shows it); 64 wrong usage.
)";

struct BatchOptions {
    std::string recording;
    AnalysisInputs analysis;
    std::string pulsesFile;
    std::set<std::string> exports;
};

// Options that take a value, and where the value goes.
using ValueSetter = void (*)(BatchOptions&, const std::string&);
const std::map<std::string, ValueSetter>& ValueOptions()
{
    static const std::map<std::string, ValueSetter> options = {
        {"--peak", [](BatchOptions& o, const std::string& v) { o.analysis.signal.peakText = v; }},
        {"--rest", [](BatchOptions& o, const std::string& v) { o.analysis.signal.restText = v; }},
        {"--samples", [](BatchOptions& o, const std::string& v) { o.analysis.signal.samplesText = v; }},
        {"--ppr", [](BatchOptions& o, const std::string& v) { o.analysis.pulsesPerRevText = v; }},
        {"--pulses", [](BatchOptions& o, const std::string& v) { o.pulsesFile = v; }},
        {"--export",
         [](BatchOptions& o, const std::string& v) {
             std::stringstream list(v);
             for (std::string item; std::getline(list, item, ',');)
                 if (!item.empty())
                     o.exports.insert(item);
         }},
    };
    return options;
}

using FlagSetter = void (*)(BatchOptions&);
const std::map<std::string, FlagSetter>& FlagOptions()
{
    static const std::map<std::string, FlagSetter> flags = {
        {"--ttl", [](BatchOptions& o) { o.analysis.signal.ttl = true; }},
        {"--invert", [](BatchOptions& o) { o.analysis.signal.invert = true; }},
    };
    return flags;
}

const std::set<std::string> kKnownExports = {"dig", "digiwav"};

// Parses the arguments after "analyse". Returns an error text, or "" when fine.
std::string ParseOptions(const std::vector<std::string>& args, BatchOptions& options)
{
    for (size_t i = 2; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (const auto flag = FlagOptions().find(name); flag != FlagOptions().end()) {
            if (hasValue)
                return "option " + name + " takes no value";
            flag->second(options);
        } else if (const auto opt = ValueOptions().find(name); opt != ValueOptions().end()) {
            if (!hasValue) {
                if (i + 1 >= args.size())
                    return "option " + name + " needs a value";
                value = args[++i];
            }
            opt->second(options, value);
        } else if (name.rfind("--", 0) == 0) {
            return "unknown option " + name;
        } else if (options.recording.empty()) {
            options.recording = name;
        } else {
            return "more than one recording given: " + name;
        }
    }
    if (options.recording.empty())
        return "no recording given";
    for (const std::string& e : options.exports)
        if (!kKnownExports.count(e))
            return "unknown export " + e;
    return {};
}

// Shortest text that reads back as the same single-precision number, C locale.
std::string ShortestText(float value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool WritePulseCsv(const MeasurementState& state, const std::string& path, std::string& error)
{
    std::string text = "index,time,rpm,valid,pos\n";
    const size_t entries = std::min({state.pulseTime.size(), state.pulseRpm.size(), state.pulseValid.size(),
                                     state.pulsePos.size(), static_cast<size_t>(std::max(state.pulseCount, 0))});
    text.reserve(entries * 40 + text.size());
    for (size_t i = 0; i < entries; ++i) {
        text += std::to_string(i);
        text += ',';
        text += ShortestText(state.pulseTime[i]);
        text += ',';
        text += ShortestText(state.pulseRpm[i]);
        text += state.pulseValid[i] ? ",1," : ",0,";
        text += ShortestText(state.pulsePos[i]);
        text += '\n';
    }
    return WriteFileSafely(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

int RunAnalyse(const std::vector<std::string>& args, std::ostream& err)
{
    BatchOptions options;
    if (const std::string problem = ParseOptions(args, options); !problem.empty()) {
        err << "ventrolla: " << problem << " (see ventrolla --help)\n";
        return kExitUsage;
    }

    MeasurementState state;
    LoadedRecording loaded = LoadRecording(options.recording);
    if (loaded.status == LoadStatus::Unreadable) {
        err << loaded.message << '\n';
        return kExitFile;
    }
    if (loaded.status == LoadStatus::Rejected) {
        err << loaded.message << '\n';
        return kExitRejected;
    }
    state.recordingPath = options.recording;
    state.sampleStore = std::move(loaded.sampleStore);

    const AnalysisResult result = AnalyseRecording(state, options.analysis);
    if (result.status != AnalysisStatus::Analysed) {
        err << result.message << '\n';
        return kExitRejected;
    }

    std::string error;
    if (!options.pulsesFile.empty() && !WritePulseCsv(state, options.pulsesFile, error)) {
        err << error << '\n';
        return kExitFile;
    }
    const MarkerGeometry markers;  // the default marker positions
    for (const auto& [name, format] : {std::pair{"dig", DigitalFormat::Dig}, std::pair{"digiwav", DigitalFormat::Wav}}) {
        if (options.exports.count(name) && !WriteDigitalSample(state, markers, format, error)) {
            err << error << '\n';
            return kExitFile;
        }
    }
    return kExitOk;
}

}  // namespace

bool IsBatchInvocation(const std::vector<std::string>& args)
{
    return args.size() >= 2 && (args[1] == "analyse" || args[1] == "--help" || args[1] == "-h");
}

int RunBatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        out << kHelp;
        return kExitOk;
    }
    if (args.size() >= 2 && args[1] == "analyse")
        return RunAnalyse(args, err);
    err << kHelp;
    return kExitUsage;
}

}  // namespace ventrolla
