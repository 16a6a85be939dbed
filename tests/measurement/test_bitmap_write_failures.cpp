// Failure without loss for the chart bitmap (".bmp"): a folder in the way, a
// full disk and a read-only folder.

#include "WriteFailureChecks.h"

#include "draw/Picture.h"

#include <gtest/gtest.h>

namespace ventrolla {
namespace {

test::Writer SaveChart(const std::string& path)
{
    return [path](Message& error) {
        Picture chart(120, 80, Rgb(255, 255, 255));
        chart.SetPixel(3, 4, Rgb(255, 0, 0));
        return chart.SaveBitmap(path, error);
    };
}

TEST(BitmapWriteFailures, AFolderInTheWayIsReportedAndLeftAlone)
{
    test::TempDir dir;
    const std::string path = dir.File("run.wav.bmp");
    test::ExpectFolderInTheWayIsReported(path, SaveChart(path));
}

TEST(BitmapWriteFailures, AFullDiskKeepsTheEarlierFile)
{
    test::TempDir dir;
    const std::string path = dir.File("run.wav.bmp");
    test::ExpectFullDiskKeepsTheEarlierFile(path, SaveChart(path));
    // And with room, the same save succeeds.
    Message error;
    EXPECT_TRUE(SaveChart(path)(error)) << error;
    EXPECT_EQ(test::ReadBytes(path).size(), 54u + 80u * 360u);
}

TEST(BitmapWriteFailures, AReadOnlyFolderKeepsTheEarlierFile)
{
    test::TempDir dir;
    const std::string path = dir.File("run.wav.bmp");
    test::ExpectReadOnlyFolderKeepsTheEarlierFile(path, SaveChart(path));
}

}  // namespace
}  // namespace ventrolla
