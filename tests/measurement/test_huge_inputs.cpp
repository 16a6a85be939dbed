// Huge and odd inputs: a 2 GB recording, a 100 MB language file, a record
// text of a million lines and a column definition of 10,000 entries. Big
// files are sparse (no disk space, nothing read), so the tests stay fast.

#include "analysis/Analysis.h"
#include "grid/DataTxt.h"
#include "grid/GridDefinition.h"
#include "i18n/LanguageFile.h"
#include "i18n/Trans.h"
#include "measurement/RecordingLoader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace ventrolla {
namespace {

// A file of `size` bytes whose first bytes are `start` and the rest a hole.
void WriteSparse(const std::string& path, const std::vector<uint8_t>& start, uint64_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
    close(fd);
}

constexpr uint64_t kTwoGigabytes = uint64_t{2} << 30;

constexpr RecordingFormat kFormats[] = {
    {1, 1, 44100, 8}, {1, 2, 44100, 8}, {1, 1, 44100, 16}, {1, 2, 44100, 16},
    {1, 1, 22050, 8}, {1, 2, 22050, 8}, {1, 1, 22050, 16}, {1, 2, 22050, 16},
};

std::vector<uint8_t> Header(const RecordingFormat& f)
{
    return test::MakeWav({f.audioFormat, f.channels, f.rate, f.bits}, {});
}

TEST(HugeInputs, ATwoGigabyteRecordingIsRefusedBeforeItIsRead)
{
    test::TempDir dir;
    for (const RecordingFormat& f : kFormats) {
        for (const char* name : {"long.wav", "long.wav_digi.dig"}) {
            const std::string path = dir.File(name);
            WriteSparse(path, Header(f), kTwoGigabytes);
            const LoadedRecording r = LoadRecording(path);
            EXPECT_EQ(r.status, LoadStatus::Rejected) << name << " " << f.channels << "x" << f.bits;
            EXPECT_EQ(r.message.Text(), TooLargeMessage(path).Text());
            EXPECT_NE(r.message.Text().find(path), std::string::npos);
            EXPECT_TRUE(r.sampleStore.empty());
        }
    }
    EXPECT_NE(TooLargeMessage("/r/long.wav").Text().find("60 minut"), std::string::npos);
    EXPECT_NE(TooLargeMessage("/r/long.dig").Text().find("16777216"), std::string::npos);
}

TEST(HugeInputs, TheLimitIsAnHourOfSamplesWhateverTheFormat)
{
    for (const RecordingFormat& f : kFormats) {
        for (bool dig : {false, true}) {
            const uint64_t limit = dig ? kMaxDigIntervals : kMaxRecordingSamples;
            const uint64_t largest = MaxRecordingFileBytes(f, dig);
            EXPECT_LE(InternalSize(f, largest) - kHeaderSize, limit) << f.channels << "x" << f.bits << " " << f.rate;
            EXPECT_GT(InternalSize(f, largest + 1) - kHeaderSize, limit) << f.channels << "x" << f.bits;
            // Within one frame of the limit: no recording is refused that fits.
            EXPECT_GT(InternalSize(f, largest) - kHeaderSize + 2, limit);
        }
    }
    // An hour of 16-bit stereo at 44,100 Hz is about 635 MB of file.
    EXPECT_EQ(MaxRecordingFileBytes({1, 2, 44100, 16}, false), 44u + 3600u * 44100u * 4u + 3u);
}

TEST(HugeInputs, JustBeyondTheLimitIsRefusedAndADigAtTheLimitIsAnalysed)
{
    test::TempDir dir;
    const RecordingFormat wide{1, 2, 44100, 16};
    const std::string wav = dir.File("over.wav");
    WriteSparse(wav, Header(wide), MaxRecordingFileBytes(wide, false) + 1);
    EXPECT_EQ(LoadRecording(wav).status, LoadStatus::Rejected);

    // 16 Mi interval bytes (read, 16 MB): loaded and analysed, with no pulses.
    const RecordingFormat plain{1, 1, 44100, 8};
    const std::string dig = dir.File("run.wav_digi.dig");
    WriteSparse(dig, Header(plain), MaxRecordingFileBytes(plain, true));
    LoadedRecording r = LoadRecording(dig);
    ASSERT_EQ(r.status, LoadStatus::Loaded) << r.message;
    EXPECT_EQ(r.sampleStore.size(), kHeaderSize + kMaxDigIntervals);
    MeasurementState s;
    s.recordingPath = dig;
    s.sampleStore = std::move(r.sampleStore);
    EXPECT_EQ(AnalyseRecording(s, AnalysisInputs{}).status, AnalysisStatus::TooFewPulses);

    WriteSparse(dig, Header(plain), MaxRecordingFileBytes(plain, true) + 1);
    EXPECT_EQ(LoadRecording(dig).status, LoadStatus::Rejected);
}

// A ".dig" file lasts as long as its intervals add up to (1/8192 s each): no
// more than an hour is taken, like a recording, whatever its size.
TEST(HugeInputs, ADigOfMoreThanAnHourIsRefusedLikeARecording)
{
    test::TempDir dir;
    const std::string path = dir.File("run.wav_digi.dig");
    const struct {
        size_t intervals;
        uint8_t value;
        uint8_t last;
        bool taken;
    } cases[] = {
        {147456, 200, 200, true},        // 3600 s exactly
        {147457, 200, 1, false},         // one unit more
        {120000, 255, 255, false},       // 120 kB of the longest intervals: 62 minutes
        {1000000, 0, 1, true},           // a million empty intervals last nothing
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> intervals(c.intervals, c.value);
        intervals.back() = c.last;
        test::WriteBytes(path, test::MakeDig(intervals));
        const LoadedRecording r = LoadRecording(path);
        if (c.taken) {
            EXPECT_EQ(r.status, LoadStatus::Loaded) << c.intervals << " x " << int{c.value};
        } else {
            EXPECT_EQ(r.status, LoadStatus::Rejected) << c.intervals << " x " << int{c.value};
            EXPECT_EQ(r.message.Text(), TooLongMessage(path).Text());
            EXPECT_TRUE(r.sampleStore.empty());
        }
    }
    // The words of the recording's limit.
    EXPECT_EQ(TooLongMessage(path).Text(), "Soubor je příliš velký \"" + path + "\": nahrávka smí trvat nejvýše 60 minut");
    EXPECT_EQ(TooLongMessage("/r/long.wav").Text(), TooLargeMessage("/r/long.wav").Text());
}

TEST(HugeInputs, AHundredMegabyteLanguageFileIsTakenForNone)
{
    test::TempDir dir;
    const std::vector<uint8_t> entry = {':', '>', 'K', 'o', 'n', 'e', 'c', '=', 'E', 'x', 'i', 't', ';'};
    WriteSparse(dir.File("Trans_EN.txt"), entry, 100u << 20);
    Trans t;
    t.ResourceFolder = dir.path() + "/";
    EXPECT_EQ(t.ReadFile(dir.File("Trans_EN.txt")), "");
    t.SetLanguage("EN");
    EXPECT_EQ(t.Localize("Konec"), "Konec");
    EXPECT_TRUE(t.LanguageFileText().empty());

    // At the size limit it is still a language file.
    WriteSparse(dir.File("Trans_EN.txt"), entry, kMaxLanguageFileBytes);
    t.SetLanguage("SK");
    t.SetLanguage("EN");
    EXPECT_EQ(t.Localize("Konec"), "Exit");
}

TEST(HugeInputs, ARecordTextOfAMillionLines)
{
    const int lines = 1000000;
    std::string text = "cas;otacky;\r\n";
    text.reserve(static_cast<size_t>(lines) * 16);
    for (int i = 0; i < lines; ++i)
        text += std::to_string(i) + ";" + std::to_string(i % 7000) + ";\r\n";
    DataTxt records;
    records.Source(text);
    EXPECT_EQ(records.FieldCount(), 2);
    ASSERT_EQ(records.RecordCount(), lines);
    records.Move(lines - 1);
    EXPECT_EQ(records.Column("cas"), std::to_string(lines - 1));
    EXPECT_EQ(records.Column("otacky"), std::to_string((lines - 1) % 7000));
    records.MoveNext();
    EXPECT_EQ(records.Column("cas"), "");
}

TEST(HugeInputs, AColumnDefinitionOfTenThousandEntries)
{
    const int entries = 10000;
    std::string definition;
    for (int i = 0; i < entries; ++i)
        definition += "f" + std::to_string(i) + "&Sloupec " + std::to_string(i) + ":" + std::to_string(i % 300) + "^";
    const std::vector<GridColumn> parsed = ParseDefinition(definition, ".");
    ASSERT_EQ(parsed.size(), static_cast<size_t>(entries));
    EXPECT_EQ(parsed[9999].name, "f9999");
    EXPECT_EQ(parsed[9999].width, 9999 % 300);

    GridColumns columns(1);
    columns.insert(columns.end(), parsed.begin(), parsed.end());
    EXPECT_EQ(BuildDefinition(columns, "."), definition);
    ApplyOrderBy(columns, " f5000 desc");
    EXPECT_EQ(columns[5001].sortState, 2);
    EXPECT_EQ(columns[5000].sortState, 0);
    MoveColumn(columns, entries, 1);
    EXPECT_EQ(columns[1].name, "f9999");
    EXPECT_TRUE(SameFieldNames(parsed, std::vector<GridColumn>(columns.begin() + 1, columns.end())));
    const ColumnHit hit = ColumnUnderX(columns, 1, 1e9);
    EXPECT_EQ(hit.column, entries + 1);
}

}  // namespace
}  // namespace ventrolla
