#include "audio/AudioImport.h"

#include "audio/AudioTexts.h"
#include "audio/Resampler.h"
#include "audio/SampleFormat.h"
#include "measurement/FileIo.h"
#include "measurement/RecordingLoader.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace ventrolla {

namespace {

constexpr sf_count_t kBlockFrames = 8192;
// Fewer samples than this is no signal: not one step from one value to the next.
constexpr uint64_t kFewestImportedSamples = 2;

class SndFile {
public:
    ~SndFile()
    {
        if (file_)
            sf_close(file_);
    }
    SNDFILE* get() const { return file_; }
    void reset(SNDFILE* file)
    {
        if (file_)
            sf_close(file_);
        file_ = file;
    }

private:
    SNDFILE* file_ = nullptr;
};

struct Failure {
    ImportStatus status;
    Message reason;
};

// Opens the file for libsndfile, or says why it cannot.
std::optional<Failure> Open(const std::string& path, SndFile& file, SF_INFO& info)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return Failure{ImportStatus::Unreadable, Message().Reason(std::strerror(errno))};
    if (!S_ISREG(st.st_mode))
        return Failure{ImportStatus::Unreadable, Message().Phrase(kNotAPlainFile)};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure{ImportStatus::Unreadable, Message().Reason(std::strerror(errno))};
    info = SF_INFO{};
    // With SF_TRUE libsndfile closes the descriptor, on failure too; closing
    // it again here could close a file another thread has opened meanwhile.
    SNDFILE* handle = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!handle)
        return Failure{ImportStatus::Unsupported, Message().Reason(sf_strerror(nullptr))};
    file.reset(handle);
    return std::nullopt;
}

void Report(const ProgressFn& progress, double share)
{
    if (progress)
        progress(std::clamp(share, 0.0, 1.0));
}

}  // namespace

void PulseStrength::Add(float previous, float current)
{
    const float step = std::fabs(current - previous);
    int bin = 0;
    if (step > 0.0f) {
        // Clamped before the conversion: an infinite step (a float file may
        // hold infinities) has no int.
        const double octave = std::log2(static_cast<double>(step)) + 24.0;
        bin = static_cast<int>(std::clamp(octave * kBinsPerOctave + 1.0, 1.0, double{kBinsPerOctave * kOctaves}));
    }
    ++bins_[bin];
    ++count_;
}

double PulseStrength::Score() const
{
    if (count_ == 0)
        return 0.0;
    auto quantile = [&](double share) {
        const auto rank = static_cast<uint64_t>(share * static_cast<double>(count_ - 1));
        uint64_t seen = 0;
        for (int b = 0; b <= kBinsPerOctave * kOctaves; ++b) {
            seen += bins_[b];
            if (seen > rank)
                return b == 0 ? 0.0 : std::exp2((b - 0.5) / kBinsPerOctave - 24.0);
        }
        return 0.0;
    };
    const double oneStep = 1.0 / 32768.0;
    return quantile(0.999) / std::max(quantile(0.5), oneStep);
}

ImportedAudio ImportAudio(const std::string& path, const ImportOptions& options, const ProgressFn& progress,
                          const StopFn& stop)
{
    ImportedAudio result;
    auto fail = [&](ImportStatus status, const Message& reason) {
        result.status = status;
        result.message = FileHead(kCannotImportFile, path).Append(reason);
        result.wav.clear();
        return result;
    };

    SndFile file;
    SF_INFO info{};
    if (const auto failure = Open(path, file, info))
        return fail(failure->status, failure->reason);
    result.sourceRate = info.samplerate;
    result.sourceChannels = info.channels;
    if (info.samplerate < kLowestImportRate)
        return fail(ImportStatus::Unsupported, Message().Phrase(kRateTooLow));
    if (info.samplerate > kHighestImportRate)
        return fail(ImportStatus::Unsupported, Message().Phrase(kRateTooHigh));
    if (info.channels < 1 || options.channel < 0 || options.channel > info.channels)
        return fail(ImportStatus::Unsupported, Message().Phrase(kNoSuchChannel));
    // The loader takes at most an hour; a longer file is refused before it is read.
    // libsndfile gives SF_COUNT_MAX when it cannot tell the length (an Ogg
    // whose end is missing): then the reading stops at the hour.
    const bool lengthKnown = info.frames >= 0 && info.frames < SF_COUNT_MAX;
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    const double longest = static_cast<double>(kMaxRecordingSamples) / kInternalRate;
    if (lengthKnown && info.frames > 0 && seconds > longest)
        return fail(ImportStatus::Unsupported, Message().Phrase(kImportTooLong));

    const auto channels = static_cast<size_t>(info.channels);
    const double totalFrames = lengthKnown && info.frames > 0 ? static_cast<double>(info.frames) : 0.0;
    // The automatic choice needs the whole file before it knows the channel:
    // every channel is then converted in the one reading and the others are
    // dropped at the end, so the file is decoded once.
    const bool choose = options.channel == 0 && channels > 1;
    const size_t first = choose ? 0 : static_cast<size_t>((options.channel == 0 ? 1 : options.channel) - 1);
    const size_t converting = choose ? channels : 1;
    std::vector<float> block(static_cast<size_t>(kBlockFrames) * channels);

    struct Lane {
        std::unique_ptr<Resampler> resampler;
        PulseStrength strength;
        float previous = 0.0f;
        std::vector<uint8_t> wav;  // the header's room, then the samples
        uint64_t samples = 0;
    };
    std::vector<Lane> lanes(converting);
    const size_t expected = totalFrames > 0 ? static_cast<size_t>(totalFrames * kInternalRate / info.samplerate + 64) : 0;
    for (Lane& lane : lanes) {
        lane.resampler = std::make_unique<Resampler>(info.samplerate, kInternalRate, ResampleQuality::VeryHigh);
        if (!lane.resampler->ok())
            return fail(ImportStatus::Unsupported, Message().Reason(lane.resampler->Error()));
        lane.wav = Wav16MonoHeader(0);
        lane.wav.reserve(kWavHeaderBytes + 2 * expected);
    }

    std::vector<float> mono(static_cast<size_t>(kBlockFrames));
    std::vector<float> converted;
    std::vector<int16_t> pcm;
    bool tooLong = false;
    auto take = [&](Lane& lane) {
        pcm.resize(converted.size());
        std::transform(converted.begin(), converted.end(), pcm.begin(), FullScaleToPcm16);
        AppendPcm16(lane.wav, pcm.data(), pcm.size());
        lane.samples += pcm.size();
        converted.clear();
        tooLong = tooLong || lane.samples > kMaxRecordingSamples;
    };
    sf_count_t done = 0;
    for (;;) {
        if (stop && stop()) {
            result = ImportedAudio{};
            result.status = ImportStatus::Stopped;
            return result;
        }
        const sf_count_t got = sf_readf_float(file.get(), block.data(), kBlockFrames);
        if (got <= 0)
            break;
        for (size_t l = 0; l < converting; ++l) {
            Lane& lane = lanes[l];
            const size_t c = first + l;
            for (sf_count_t f = 0; f < got; ++f) {
                const float v = block[static_cast<size_t>(f) * channels + c];
                mono[static_cast<size_t>(f)] = v;
                if (choose) {
                    lane.strength.Add(lane.previous, v);
                    lane.previous = v;
                }
            }
            lane.resampler->Process(mono.data(), static_cast<size_t>(got), converted);
            take(lane);
        }
        if (tooLong)
            return fail(ImportStatus::Unsupported, Message().Phrase(kImportTooLong));
        done += got;
        if (totalFrames > 0)
            Report(progress, static_cast<double>(done) / totalFrames);
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        return fail(ImportStatus::Unreadable, Message().Reason(sf_strerror(file.get())));
    size_t taken = 0;
    if (choose) {
        for (const Lane& lane : lanes)
            result.channelStrength.push_back(lane.strength.Score());
        taken = static_cast<size_t>(std::max_element(result.channelStrength.begin(), result.channelStrength.end()) -
                                    result.channelStrength.begin());
    }
    result.channel = static_cast<int>(first + taken) + 1;
    Lane& lane = lanes[taken];
    lane.resampler->Flush(converted);
    take(lane);
    if (tooLong)
        return fail(ImportStatus::Unsupported, Message().Phrase(kImportTooLong));
    const uint64_t samples = lane.samples;
    if (samples < kFewestImportedSamples)
        return fail(ImportStatus::Unsupported, Message().Phrase(kImportEmpty));
    if (totalFrames > 0 && static_cast<double>(done) < totalFrames) {
        char span[64];
        std::snprintf(span, sizeof span, "%.1f / %.1f s", static_cast<double>(done) / info.samplerate,
                      totalFrames / info.samplerate);
        result.warning = FileHead(kImportedPartly, path).Literal(span);
    }

    const std::vector<uint8_t> header = Wav16MonoHeader(2 * samples);
    std::copy(header.begin(), header.end(), lane.wav.begin());
    result.wav = std::move(lane.wav);
    result.status = ImportStatus::Imported;
    Report(progress, 1.0);
    return result;
}

LoadedRecording ImportRecording(const std::string& path, const ImportOptions& options, const ProgressFn& progress,
                                const StopFn& stop)
{
    LoadedRecording loaded;
    ImportedAudio imported = ImportAudio(path, options, progress, stop);
    if (imported.status != ImportStatus::Imported) {
        loaded.status = imported.status == ImportStatus::Unreadable ? LoadStatus::Unreadable : LoadStatus::Rejected;
        loaded.message = std::move(imported.message);
        return loaded;
    }
    loaded.warning = std::move(imported.warning);
    loaded.format = ReadFormat(imported.wav.data());
    loaded.sampleStore = ConvertToInternal(std::move(imported.wav), loaded.format);
    loaded.status = LoadStatus::Loaded;
    return loaded;
}

}  // namespace ventrolla
