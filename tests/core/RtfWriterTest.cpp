// The RTF writer, checked on its own and against the reading of a real word processor
// (LibreOffice), and the working file the lists' actions write.
#include "../TestSupport.h"

#include "core/lists/ListActions.h"
#include "core/lists/ListDocument.h"
#include "core/lists/RtfReader.h"
#include "core/lists/RtfWriter.h"
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace natalium::test {

namespace {

// Builds a document of one paragraph holding one run with default formatting, the smallest input
// WriteRtf takes.
RichDocument OneLine(const std::string& text)
{
    RichDocument document;
    Paragraph paragraph;
    TextRun run;
    run.text = text;
    paragraph.runs.push_back(run);
    document.paragraphs.push_back(paragraph);
    return document;
}

// Braces outside escapes balance and close at the very end.
bool WellFormed(const std::string& rtf)
{
    // Tracks brace depth, skipping the character after each backslash so escaped braces do not
    // count. It fails when the depth goes below zero, or when the outer group closes with anything
    // but newlines after it, so a well-formed document ends at its last brace.
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        if (rtf[i] == '}' && --depth == 0 &&
            rtf.find_first_not_of("\n", i + 1) != std::string::npos)
            return false;
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

// Names that trouble RTF and its readers.
const std::vector<ListEntry>& HardNames()
{
    // The names hold backslashes and braces, letters beyond Latin-1, an emoji outside the Basic
    // Multilingual Plane, a double space and a 3000-character name. A leap-day date and a
    // year-3000 date are among the dates.
    static const std::vector<ListEntry> names = {
        {"C:\\Users\\{Jan}", "05-03-1980"},
        {"Łukasz Żółć", "17-03-1990"},
        {"Zoë \xF0\x9F\x8E\x82 Ωmega", "02-01-3000"},
        {"Dubbel  spatie", "29-02-1988"},
        {std::string(3000, 'x') + " lang", "31-12-1999"},
    };
    return names;
}

ListSource HardSource()
{
    ListSource source;
    source.entries = HardNames();
    source.mainCaption = "Natalium, version 2.34a";
    source.today = DayNumberFromCivil(2026, 12, 13);
    source.longMonthNames = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                             "juli",    "augustus", "september", "oktober", "november", "december"};
    // Text width is a fixed 7 points per byte, so measured widths in the built lists come out the
    // same on every machine.
    source.textWidth = [](const std::string& text) {
        return 7.0 * static_cast<double>(text.size());
    };
    return source;
}

} // namespace

TEST(RtfWriter, EscapesControlCharactersAndWritesEveryCharacterAsUnicode)
{
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"x\ty", "x\\tab y"},
        {"\xC3\xA9", "\\u233?"},                     // é
        {"\xE2\x82\xAC", "\\u8364?"},                // €
        {"\xEF\xBC\xA1", "\\u-223?"},                // U+FF21 as a signed 16-bit number
        {"\xF0\x9F\x8E\x82", "\\u-10180?\\u-8318?"}, // U+1F382 as a surrogate pair
        {"a  b", "a { }b"},                          // a second space stays a plain space
        {"bad\xFF", "bad\\u-3?"},                    // not UTF-8: the replacement character
    };
    for (const auto& c : cases) {
        const std::string rtf = WriteRtf(OneLine(c.text));
        EXPECT_NE(rtf.find(c.written), std::string::npos) << c.text << "\n" << rtf;
        EXPECT_TRUE(WellFormed(rtf)) << rtf;
    }
}

TEST(RtfWriter, ParagraphFormatsAndRunFormats)
{
    RichDocument document = OneLine("plain");
    // Tab stops given in points are written in twips, times 20, so 20 and 210 become \tx400 and
    // \tx4200.
    document.paragraphs[0].tabStops = {20, 210};
    document.paragraphs[0].alignment = ParagraphAlignment::Center;
    TextRun bold;
    bold.text = "Kop";
    bold.bold = true;
    // 14 points is written as \fs28 in half points. The red colour gets entry 1, after the empty
    // first entry of the colour table.
    bold.pointSize = 14;
    bold.color = 0xFF0000;
    document.paragraphs[0].runs.push_back(bold);
    document.paragraphs.push_back(OneLine("second").paragraphs[0]);
    const std::string rtf = WriteRtf(document);
    EXPECT_NE(rtf.find("\\pard\\qc\\tx400\\tx4200"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\colortbl ;\\red255\\green0\\blue0;}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\fs28\\b\\cf1 Kop}"), std::string::npos) << rtf;
    // Paragraph marks between paragraphs only: no empty paragraph at the end.
    EXPECT_NE(rtf.find("Kop}\\par\n"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("second}\n}"), std::string::npos) << rtf;
    EXPECT_TRUE(WellFormed(rtf));
}

// The program's own reader gets back every paragraph, run format and tab stop.
TEST(RtfWriter, TheProgramsOwnReaderReadsTheListsBack)
{
    // Both list kinds are built from the same hard names, written out and read back in.
    for (const ListKind kind : {ListKind::YearCalendar, ListKind::NameList}) {
        const ListBuild build = BuildListDocument(kind, HardSource());
        ASSERT_EQ(build.error, "");
        const RtfReadResult read = ReadRtf(WriteRtf(build.document));
        ASSERT_TRUE(read.complete);
        EXPECT_EQ(read.document.PlainText(), build.document.PlainText());
        ASSERT_EQ(read.document.paragraphs.size(), build.document.paragraphs.size());
        for (std::size_t i = 0; i < read.document.paragraphs.size(); ++i) {
            const Paragraph& want = build.document.paragraphs[i];
            const Paragraph& got = read.document.paragraphs[i];
            EXPECT_EQ(got.tabStops, want.tabStops) << i;
            // Empty paragraphs have no run to compare, so only their tab stops are checked.
            if (want.PlainText().empty())
                continue;
            ASSERT_EQ(got.runs.size(), 1u) << i;
            // Each non-empty paragraph must come back as a single run whose format equals the
            // first run written.
            EXPECT_TRUE(got.runs[0].SameFormat(want.runs[0])) << i;
        }
    }
}

// LibreOffice's reading of the documents gives back every line, tab and space.
TEST(RtfWriter, LibreOfficeReadsTheListsBack)
{
    // The test is skipped where soffice cannot be started.
    if (!RunProgram({"soffice", "--version"}).started)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const fs::path folder = NewFolder("libreoffice");
    std::vector<std::pair<std::string, RichDocument>> documents;
    for (const ListKind kind : {ListKind::YearCalendar, ListKind::NameList}) {
        const ListBuild build = BuildListDocument(kind, HardSource());
        ASSERT_EQ(build.error, "");
        documents.emplace_back(kind == ListKind::YearCalendar ? "calendar" : "names",
                               build.document);
    }
    // A separate user profile inside the test folder keeps the conversion away from any existing
    // profile. Both files are converted in one run to UTF-8 text with LF line ends.
    std::vector<std::string> command = {"soffice",
                                        "-env:UserInstallation=file://" +
                                            (folder / "profile").string(),
                                        "--headless",
                                        "--convert-to",
                                        "txt:Text (encoded):UTF8,LF,,,",
                                        "--outdir",
                                        (folder / "out").string()};
    for (const auto& [name, document] : documents) {
        WriteAll(folder / (name + ".rtf"), WriteRtf(document));
        command.push_back((folder / (name + ".rtf")).string());
    }
    const ProgramRun run = RunProgram(command);
    ASSERT_TRUE(run.started) << run.error;
    ASSERT_EQ(run.exitStatus, 0);
    for (const auto& [name, document] : documents) {
        std::string text = ReadAll(folder / "out" / (name + ".txt"));
        // A UTF-8 byte-order mark and any trailing newlines the export adds are removed before the
        // text is compared with PlainText.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0)
            text.erase(0, 3);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        EXPECT_EQ(text, document.PlainText()) << name;
    }
}

TEST(SaveListToTemp, WritesTheWorkingFileInAPrivateFolderAndReportsFailures)
{
    const std::string dataFolder = Slashed(NewFolder("data"));
    const RichDocument document = OneLine("Jan  ....\t05-03-1980");
    std::string error;
    // The working file goes to Temp/Tmp.rtf under the data folder and must equal WriteRtf of the
    // document byte for byte.
    ASSERT_TRUE(SaveListToTemp(dataFolder, document, "ENU", error)) << error;
    EXPECT_EQ(WorkingFilePath(dataFolder), dataFolder + "Temp/Tmp.rtf");
    EXPECT_EQ(ReadAll(dataFolder + "Temp/Tmp.rtf"), WriteRtf(document));
    struct stat info {};
    ASSERT_EQ(::stat((dataFolder + "Temp").c_str(), &info), 0);
    // The Temp folder must be created with mode 0700, so only its owner can read, write or enter
    // it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Overwritten by the next action.
    ASSERT_TRUE(SaveListToTemp(dataFolder, OneLine("other"), "ENU", error));
    EXPECT_EQ(ReadAll(dataFolder + "Temp/Tmp.rtf"), WriteRtf(OneLine("other")));

    // A data folder that cannot hold a folder (even for root): a message in the language.
    const fs::path blocker = NewFolder("blocked") / "file";
    // A regular file stands where the data folder should be, so no folder can be made under it,
    // not even by root. The NLD language gives a Dutch message that names the path.
    WriteAll(blocker, "not a folder");
    EXPECT_FALSE(SaveListToTemp(blocker.string() + "/", document, "NLD", error));
    EXPECT_NE(error.find("De lijst kon niet worden geschreven naar " + blocker.string()),
              std::string::npos)
        << error;
}

TEST(PrintCopies, OneJobPerCopyAndTheLastResultDecides)
{
    const struct {
        int copies;
        std::vector<bool> accepted;
        int calls;
        int code;
    } cases[] = {
        {0, {}, 0, kPrintNotDone},
        {-1, {}, 0, kPrintNotDone},
        {1, {true}, 1, kPrintJobDone},
        {2, {false, true}, 2, kPrintJobDone},
        {2, {true, false}, 2, kPrintJobFailed},
    };
    // Zero or negative copies never call the job and give kPrintNotDone. Otherwise each copy calls
    // the job once and the last call's result decides, so a failure followed by a success counts
    // as done. at() throws if the job is called more often than the case lists.
    for (const auto& c : cases) {
        int calls = 0;
        const int code =
            PrintCopies(c.copies, [&] { return c.accepted.at(static_cast<std::size_t>(calls++)); });
        EXPECT_EQ(calls, c.calls) << c.copies;
        EXPECT_EQ(code, c.code) << c.copies;
    }
    // The not-done and failed codes each have their own message; a done job gives an empty first
    // line.
    EXPECT_EQ(PrintFailureMessage(kPrintNotDone),
              std::make_pair(std::string("Printing did not succeed."), std::string("Error: 32")));
    EXPECT_EQ(PrintFailureMessage(kPrintJobFailed).second, "Error: 31");
    EXPECT_EQ(PrintFailureMessage(kPrintJobDone).first, "");
}

TEST(ChildProcess, RunsWithoutAShellAndReportsAProgramThatCannotStart)
{
    // The arguments reach printf unchanged: no shell splits "a b;c" or expands $HOME.
    const ProgramRun echo = RunProgram({"printf", "%s|%s", "a b;c", "$HOME"}, {});
    ASSERT_TRUE(echo.started);
    EXPECT_EQ(echo.output, "a b;c|$HOME");
    const ProgramRun env =
        RunProgram({"sh", "-c", "printf %s \"$NATALIUM_X\""}, {"NATALIUM_X=1 2"});
    EXPECT_EQ(env.output, "1 2");
    EXPECT_FALSE(RunProgram({"/nonexistent/program"}).started);
    std::string error;
    // StartProgram reports a program that cannot start through its return value and a non-empty
    // error.
    EXPECT_FALSE(StartProgram({"/nonexistent/program"}, {}, error));
    EXPECT_FALSE(error.empty());
    const fs::path marker = NewFolder("start") / "marker";
    ASSERT_TRUE(StartProgram({"touch", marker.string()}, {}, error)) << error;
    // The marker may appear only after StartProgram has returned, so it is polled for up to 200 ×
    // 10 ms, two seconds in all.
    for (int i = 0; i < 200 && !fs::exists(marker); ++i)
        ::usleep(10000);
    EXPECT_TRUE(fs::exists(marker));
}

} // namespace natalium::test
