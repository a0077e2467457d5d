/*
 * Tests ParseCommandLine, which turns the argument strings into a CommandLine of flags and file
 * names, and the help text from CommandLineHelp. They also test ConsoleDialogs, which writes
 * messages and questions as text to the stream it is given. Each test builds its input inline and
 * checks the parsed fields or the text written to the stream.
 */
#include "core/app/CommandLine.h"
#include "core/app/ConsoleDialogs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace natalium {
namespace {

TEST(CommandLine, AutomaticModeOnlyFromALowerCaseAInTheFirstThreePositions)
{
    // Auto mode follows only an exact lower-case "a" among the first three arguments. A
    // fourth-position "a", an upper-case "A" and "-a" all leave it off, and an option before the
    // "a" does not stop it.
    const struct {
        std::vector<std::string> args;
        bool autoMode;
    } cases[] = {
        {{}, false},
        {{"a"}, true},
        {{"x", "a"}, true},
        {{"x", "y", "a"}, true},
        {{"x", "y", "z", "a"}, false},
        {{"A"}, false},
        {{"-a"}, false},
        {{"--reminders", "a"}, true},
    };
    // PrintToString puts the argument list in the failure message, so a failing case can be told
    // from the others.
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine(c.args).autoMode, c.autoMode)
            << ::testing::PrintToString(c.args);
}

TEST(CommandLine, Options)
{
    // An unknown option does not stop parsing: the other flags are still set, and the unknown
    // argument itself is kept in `unknown`.
    const CommandLine line =
        ParseCommandLine({"--reminders", "--version", "--bogus", "--check-update"});
    EXPECT_TRUE(line.reminders);
    EXPECT_TRUE(line.checkUpdate);
    // checkUpdate is set only when its option is given, not as a side effect of another flag.
    EXPECT_FALSE(ParseCommandLine({"--reminders"}).checkUpdate);
    EXPECT_TRUE(line.version);
    EXPECT_FALSE(line.help);
    EXPECT_EQ(line.unknown, "--bogus");
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
    // The help text must mention every option a user can give, the newer ones included.
    EXPECT_NE(CommandLineHelp().find("--reminders"), std::string::npos);
    EXPECT_NE(CommandLineHelp().find("--check-update"), std::string::npos);
}

TEST(CommandLine, SyncAndRemoveDeletedAreFlagsWithoutAFile)
{
    // Neither flag takes an argument, so two flags in a row leave no missing file and nothing
    // unknown.
    const CommandLine line = ParseCommandLine({"--sync", "--remove-deleted"});
    EXPECT_TRUE(line.sync);
    EXPECT_TRUE(line.removeDeleted);
    EXPECT_TRUE(line.unknown.empty() && line.missingFile.empty());
    // --import takes the next argument as its file, and a flag after that file is still parsed as
    // a flag.
    const CommandLine import = ParseCommandLine({"--import", "book.vcf", "--remove-deleted"});
    EXPECT_EQ(import.importFile, "book.vcf");
    EXPECT_TRUE(import.removeDeleted);
    EXPECT_FALSE(import.sync);
    EXPECT_FALSE(ParseCommandLine({"--reminders"}).removeDeleted);
    for (const char* option : {"--sync", "--remove-deleted"})
        EXPECT_NE(CommandLineHelp().find(option), std::string::npos) << option;
}

TEST(CommandLine, ListOptionsTakeTheFollowingArgumentAsTheirFile)
{
    // The argument after a list option is taken as its file unchecked, so "-" is a file name and
    // not an unknown option.
    const CommandLine calendar = ParseCommandLine({"--year-calendar", "-"});
    EXPECT_EQ(calendar.yearCalendarFile, "-");
    EXPECT_TRUE(calendar.unknown.empty());
    // Even an argument that begins with "--" becomes the file name when it follows a list option.
    EXPECT_EQ(ParseCommandLine({"--name-list", "--lijst.rtf"}).nameListFile, "--lijst.rtf");
    for (const char* option : {"--year-calendar FILE", "--name-list FILE"})
        EXPECT_NE(CommandLineHelp().find(option), std::string::npos) << option;
}

// A FILE that is missing or empty is a usage error naming the option, never a normal start.
TEST(CommandLine, AMissingOrEmptyFileNamesItsOption)
{
    // Each option that needs a file is tried three ways: as the last argument, followed by an
    // empty string, and with an empty file in the middle of other arguments. In every case
    // missingFile names the option and no file field is filled.
    for (const char* option : {"--import", "--export-ics", "--year-calendar", "--name-list"}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{option}, std::vector<std::string>{option, ""},
              std::vector<std::string>{"--reminders", option, "", "a"}}) {
            const CommandLine line = ParseCommandLine(args);
            EXPECT_EQ(line.missingFile, option) << ::testing::PrintToString(args);
            EXPECT_TRUE(line.unknown.empty()) << ::testing::PrintToString(args);
            EXPECT_TRUE(line.importFile.empty() && line.exportIcsFile.empty() &&
                        line.yearCalendarFile.empty() && line.nameListFile.empty());
        }
    }
    // The first one is named; a later option keeps its file.
    const CommandLine two = ParseCommandLine({"--import", "", "--export-ics", "out.ics"});
    // Only the first option with a missing file is named; a later --export-ics with a real file
    // still gets that file.
    EXPECT_EQ(two.missingFile, "--import");
    EXPECT_EQ(two.exportIcsFile, "out.ics");
    EXPECT_TRUE(ParseCommandLine({"--import", "x.vcf"}).missingFile.empty());
}

TEST(ConsoleDialogs, MessagesGoToTheStreamAndQuestionsChangeNothing)
{
    std::ostringstream errors;
    // The dialogs write to the given stream, so the test can read back exactly what a user would
    // see.
    ConsoleDialogs dialogs(errors);
    dialogs.ShowTimedMessage(5000, "De datum (X - 01-01-2090) mag", "niet in de toekomst liggen.");
    dialogs.ShowMessage("Help file not found\r/x/Natalium_e.chm");
    Question question{"Natalium", "Save?", "Yes", "No", "Cancel", true, true};
    EXPECT_EQ(dialogs.AskQuestion(question), Answer::Cancel);
    // Each output line starts with "natalium: ". The two parts of a timed message are joined by a
    // blank, a "\r" in a message becomes a newline, and a question is printed as caption, message
    // and the answer chosen. Here that answer is Cancel, even though the Cancel button was
    // offered.
    EXPECT_EQ(errors.str(), "natalium: De datum (X - 01-01-2090) mag niet in de toekomst liggen.\n"
                            "natalium: Help file not found\n/x/Natalium_e.chm\n"
                            "natalium: Natalium: Save? (Cancel)\n");
}

} // namespace
} // namespace natalium
