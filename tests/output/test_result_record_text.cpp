#include "output/ResultRecordText.h"

#include <gtest/gtest.h>

#include <string>

namespace ventrolla {
namespace {

MeasurementState Results(int fittedLast, size_t results)
{
    MeasurementState s;
    s.fittedLast = fittedLast;
    for (int i = 0; i <= fittedLast; ++i) {
        s.fittedTime.push_back(0.5f * i);
        s.fittedRpm.push_back(3000.0f + 10.0f * i);
    }
    for (size_t k = 0; k < results; ++k) {
        s.powerValues.push_back(20.0f + 0.25f * k);
        s.torqueValues.push_back(-1.5f);
    }
    return s;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

TEST(ResultRecordText, HeaderAndOneLinePerResultSample)
{
    const std::string text = ResultRecordText(Results(100, 99), ".");
    EXPECT_EQ(text.rfind("cas;otacky;vykon;kroutak;\r\n", 0), 0u);
    EXPECT_EQ(Count(text, "\r\n"), 100u);  // header and 99 data lines
    EXPECT_EQ(Count(text, "\n"), 100u);
    EXPECT_EQ(Count(text, ";"), 400u);
    // Sample 2 with result 0 first, sample 100 with result 98 last.
    EXPECT_NE(text.find("\r\n1;3020;20;-1.5;\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 22), "\r\n50;4000;44.5;-1.5;\r\n");
}

TEST(ResultRecordText, DecimalSeparatorAndShortResults)
{
    const std::string comma = ResultRecordText(Results(3, 2), ",");
    EXPECT_EQ(comma, "cas;otacky;vykon;kroutak;\r\n1;3020;20;-1,5;\r\n1,5;3030;20,25;-1,5;\r\n");

    // A calculation that ended after one result gives one line.
    const std::string shortText = ResultRecordText(Results(100, 1), ".");
    EXPECT_EQ(shortText, "cas;otacky;vykon;kroutak;\r\n1;3020;20;-1.5;\r\n");
}

}  // namespace
}  // namespace ventrolla
