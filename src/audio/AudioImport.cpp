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
    std::string reason;
};

// Opens the file for libsndfile, or says why it cannot.
std::optional<Failure> Open(const std::string& path, SndFile& file, SF_INFO& info, const Localizer& localize)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return Failure{ImportStatus::Unreadable, std::strerror(errno)};
    if (!S_ISREG(st.st_mode))
        return Failure{ImportStatus::Unreadable, localize(kNotAPlainFile)};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure{ImportStatus::Unreadable, std::strerror(errno)};
    info = SF_INFO{};
    // With SF_TRUE libsndfile closes the descriptor, on failure too; closing
    // it again here could close a file another thread has opened meanwhile.
    SNDFILE* handle = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!handle)
        return Failure{ImportStatus::Unsupported, sf_strerror(nullptr)};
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

ImportedAudio ImportAudio(const std::string& path, const ImportOptions& options, const Localizer& localizeFn,
                          const ProgressFn& progress)
{
    const Localizer localize = localizeFn ? localizeFn : [](std::string_view t) { return std::string(t); };
    ImportedAudio result;
    auto fail = [&](ImportStatus status, const std::string& reason) {
        result.status = status;
        result.message = FileMessage(localize(kCannotImportFile), path, reason);
        result.wav.clear();
        return result;
    };

    SndFile file;
    SF_INFO info{};
    if (const auto failure = Open(path, file, info, localize))
        return fail(failure->status, failure->reason);
    result.sourceRate = info.samplerate;
    result.sourceChannels = info.channels;
    if (info.samplerate < kLowestImportRate)
        return fail(ImportStatus::Unsupported, localize(kRateTooLow));
    if (info.samplerate > kHighestImportRate)
        return fail(ImportStatus::Unsupported, localize(kRateTooHigh));
    if (info.channels < 1 || options.channel < 0 || options.channel > info.channels)
        return fail(ImportStatus::Unsupported, localize(kNoSuchChannel));
    // The loader takes at most an hour; a longer file is refused before it is read.
    // libsndfile gives SF_COUNT_MAX when it cannot tell the length (an Ogg
    // whose end is missing): then the reading stops at the hour.
    const bool lengthKnown = info.frames >= 0 && info.frames < SF_COUNT_MAX;
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    const double longest = static_cast<double>(kMaxRecordingSamples) / kInternalRate;
    if (lengthKnown && info.frames > 0 && seconds > longest)
        return fail(ImportStatus::Unsupported, localize(kImportTooLong));

    const auto channels = static_cast<size_t>(info.channels);
    const double totalFrames = lengthKnown && info.frames > 0 ? static_cast<double>(info.frames) : 0.0;
    const bool choose = options.channel == 0 && channels > 1;
    const double readShare = choose ? 0.5 : 0.0;  // of the progress, for the choosing pass
    std::vector<float> block(static_cast<size_t>(kBlockFrames) * channels);

    // The choosing pass reads the whole file once; the file is opened again to convert.
    result.channel = options.channel == 0 ? 1 : options.channel;
    if (choose) {
        std::vector<PulseStrength> strength(channels);
        std::vector<float> previous(channels, 0.0f);
        sf_count_t done = 0;
        for (;;) {
            const sf_count_t got = sf_readf_float(file.get(), block.data(), kBlockFrames);
            if (got <= 0)
                break;
            for (sf_count_t f = 0; f < got; ++f)
                for (size_t c = 0; c < channels; ++c) {
                    const float v = block[static_cast<size_t>(f) * channels + c];
                    strength[c].Add(previous[c], v);
                    previous[c] = v;
                }
            done += got;
            if (totalFrames > 0)
                Report(progress, readShare * static_cast<double>(done) / totalFrames);
        }
        if (sf_error(file.get()) != SF_ERR_NO_ERROR)
            return fail(ImportStatus::Unreadable, sf_strerror(file.get()));
        for (size_t c = 0; c < channels; ++c)
            result.channelStrength.push_back(strength[c].Score());
        result.channel = 1 + static_cast<int>(std::max_element(result.channelStrength.begin(),
                                                               result.channelStrength.end()) -
                                              result.channelStrength.begin());
        file.reset(nullptr);
        if (const auto failure = Open(path, file, info, localize))
            return fail(failure->status, failure->reason);
    }

    Resampler resampler(info.samplerate, kInternalRate, ResampleQuality::VeryHigh);
    if (!resampler.ok())
        return fail(ImportStatus::Unsupported, resampler.Error());

    const size_t channel = static_cast<size_t>(result.channel - 1);
    std::vector<float> mono(static_cast<size_t>(kBlockFrames));
    std::vector<float> converted;
    std::vector<int16_t> pcm;
    result.wav = Wav16MonoHeader(0);
    if (totalFrames > 0)
        result.wav.reserve(kWavHeaderBytes + 2 * static_cast<size_t>(totalFrames * kInternalRate / info.samplerate + 64));
    uint64_t samples = 0;
    bool tooLong = false;
    auto take = [&]() {
        pcm.resize(converted.size());
        std::transform(converted.begin(), converted.end(), pcm.begin(), FullScaleToPcm16);
        AppendPcm16(result.wav, pcm.data(), pcm.size());
        samples += pcm.size();
        converted.clear();
        tooLong = samples > kMaxRecordingSamples;
    };
    sf_count_t done = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), block.data(), kBlockFrames);
        if (got <= 0)
            break;
        for (sf_count_t f = 0; f < got; ++f)
            mono[static_cast<size_t>(f)] = block[static_cast<size_t>(f) * channels + channel];
        resampler.Process(mono.data(), static_cast<size_t>(got), converted);
        take();
        if (tooLong)
            return fail(ImportStatus::Unsupported, localize(kImportTooLong));
        done += got;
        if (totalFrames > 0)
            Report(progress, readShare + (1.0 - readShare) * static_cast<double>(done) / totalFrames);
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        return fail(ImportStatus::Unreadable, sf_strerror(file.get()));
    resampler.Flush(converted);
    take();
    if (tooLong)
        return fail(ImportStatus::Unsupported, localize(kImportTooLong));
    if (samples < kFewestImportedSamples)
        return fail(ImportStatus::Unsupported, localize(kImportEmpty));
    if (totalFrames > 0 && static_cast<double>(done) < totalFrames) {
        char span[64];
        std::snprintf(span, sizeof span, "%.1f / %.1f s", static_cast<double>(done) / info.samplerate,
                      totalFrames / info.samplerate);
        result.warning = FileMessage(localize(kImportedPartly), path, span);
    }

    const std::vector<uint8_t> header = Wav16MonoHeader(2 * samples);
    std::copy(header.begin(), header.end(), result.wav.begin());
    result.status = ImportStatus::Imported;
    Report(progress, 1.0);
    return result;
}

LoadedRecording ImportRecording(const std::string& path, const ImportOptions& options, const Localizer& localize,
                                const ProgressFn& progress)
{
    LoadedRecording loaded;
    ImportedAudio imported = ImportAudio(path, options, localize, progress);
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
