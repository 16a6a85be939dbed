// The lookup rules of the translator over a language text held in memory.

#include "i18n/Trans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ventrolla {
namespace {

// After a title line come entries ":>source=translation;" split by CRLF; the last has no ";".
// Sources overlap, as "Tisk" and "Tisk výsledků", and some translations are empty, all spaces or
// padded.
const std::string kLanguageText =
    "English texts\r\n"
    ":>KONEC=Exit;\r\n"
    ":>Tisk výsledků=Print results;\r\n"
    ":>Tisk=Print;\r\n"
    ":>Čas= Time ;\r\n"
    ":>Otáčky=;\r\n"
    ":>Výkon=   ;\r\n"
    ":>Soubor: =File: ;\r\n"
    ":>-= Ventrolla v.2.1.14 =-=Ventrolla 2.1.14;\r\n"
    ":>Tab=\tT\t;\r\n"
    ":>ŽLUŤOUČKÝ KŮŇ=Yellow horse;\r\n"
    ":>Moment=Torque";

TEST(TransLookup, FollowsTheEntryRules)
{
    const Trans trans;
    struct Case {
        const char* what;
        std::string text, expected;
    };
    // "Tisk výsledk" is no whole source, and an empty or all-space translation counts as none:
    // each gives the text back unchanged. "Soubor: " matches only with its trailing space, and
    // "File: " loses it.
    const std::vector<Case> cases = {
        {"source written in capitals", "Konec", "Exit"},
        {"Czech capitals equal small letters", "žluťoučký kůň", "Yellow horse"},
        {"the longer entry before the short one", "Tisk", "Print"},
        {"the short entry after the longer one", "Tisk výsledků", "Print results"},
        {"no entry", "Tisk výsledk", "Tisk výsledk"},
        {"spaces around the translation dropped", "Čas", "Time"},
        {"only spaces are dropped", "Tab", "\tT\t"},
        {"empty translation", "Otáčky", "Otáčky"},
        {"blank translation", "Výkon", "Výkon"},
        {"trailing space is part of the source", "Soubor: ", "File:"},
        {"without the trailing space no entry", "Soubor:", "Soubor:"},
        // The key's first "=" is the one inside the source text.
        {"source containing '='", "-= Ventrolla v.2.1.14 =-", "Ventrolla v.2.1.14 =-=Ventrolla 2.1.14"},
        {"last entry without terminator", "Moment", "Torque"},
        {"empty text", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trans.Translate(kLanguageText, c.text), c.expected) << c.what;
}

TEST(TransLookup, MissingTerminatorRunsToTheEndOfTheText)
{
    const Trans trans;
    // Without ";" the translation runs to the end of the text, the CRLF and the next entry
    // included.
    EXPECT_EQ(trans.Translate(":>Konec=Exit \r\n:>Tisk=Print", "Konec"), "Exit \r\n:>Tisk=Print");
    EXPECT_EQ(trans.Translate(":>Konec=Exit\r\n", "Konec"), "Exit\r\n");
    // Nothing after "=", or no "=" at all, gives back the source.
    EXPECT_EQ(trans.Translate(":>Konec=", "Konec"), "Konec");
    EXPECT_EQ(trans.Translate(":>Konec", "Konec"), "Konec");
}

TEST(TransLookup, NoLanguageTextLeavesTheText)
{
    const Trans trans;
    for (const std::string text : {"", "ERROR", "garbage\x01\xFF\xFE", ":>", "=;"})
        EXPECT_EQ(trans.Translate(text, "Čas"), "Čas");
}

TEST(TransLookup, LeftAndRightPart)
{
    struct Case {
        std::string whole, find, left, right;
    };
    // Case is ignored; a text not found gives the whole string as left part and nothing as right
    // part. For "aİb" the found "i" spans both bytes of "İ", so the right part is "b".
    const std::vector<Case> cases = {
        {"name=value;", "=", "name", "value;"},
        {"NAME=value", "name", "", "=value"},
        {"abc", "x", "abc", ""},
        {"abc=", "=", "abc", ""},  // found at the last character
        {"a==b", "==", "a", "b"},
        {"Čas=ČAS", "čas", "", "=ČAS"},
        {"", "=", "", ""},
        {"aİb", "i", "a", "b"},  // the capital dotted I folds to a shorter "i"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trans::LeftPart(c.whole, c.find), c.left) << c.whole << " / " << c.find;
        EXPECT_EQ(Trans::RightPart(c.whole, c.find), c.right) << c.whole << " / " << c.find;
    }
}

TEST(TransLookup, ReturnParameterUsesTheGivenOrTheTranslatorsTerminator)
{
    Trans trans;
    // An empty third argument uses the translator's Terminator, ";" here; "B" matches "b" and the
    // spaces around "two words" are dropped.
    EXPECT_EQ(trans.ReturnParameter("a=1;b = two words ;c=3", "B", ""), "two words");
    EXPECT_EQ(trans.ReturnParameter("a=1|b=2|", "b", "|"), "2");
    // A missing name, or a name without "=", gives an empty string.
    EXPECT_EQ(trans.ReturnParameter("a=1;b=2", "x", ""), "");
    EXPECT_EQ(trans.ReturnParameter("a=1;b", "b", ""), "");

    // Translate ends entries at the Terminator too, so with "#" the ";" stays in "Time;".
    trans.Terminator = "#";
    EXPECT_EQ(trans.Translate(":>Čas=Time;#:>x=y#", "Čas"), "Time;");
}

}  // namespace
}  // namespace ventrolla
