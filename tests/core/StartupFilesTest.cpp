// What the start-up makes of files that are not what they seem: the leftovers of saves that were
// killed half way, a data file that is a link (also one to nothing), FIFOs in the places of the
// settings, vocabulary and data files, a vocabulary without the sections in use, and the modes
// of the files and folders it creates.
#include "core/app/StartupFiles.h"
#include "core/app/ImportExportCommands.h"
#include "core/app/ProgramSession.h"
#include "core/app/TextMode.h"
#include "core/integration/desktop/StartupEntry.h"
#include "core/model/EditState.h"
#include "core/support/DateHelpers.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"
#include "platform/TextHelpers.h"

#include "../HeldByAWriter.h"
#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace natalium::test {
namespace {

const std::string kProgramFolder = std::string(NATALIUM_PROGRAM_DIR) + "/";

// A text-mode start on the test's own XDG folders, as `natalium --reminders` runs it.
struct TextStart {
    SettingsEnvironment environment;
    ProgramSession session{kProgramFolder, ConfigStore()};
    std::ostringstream out;
    std::ostringstream errors;

    TextStart()
    {
        environment.defaultDataFolder = DataFolderFor("Natalium");
        session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
        session.SetToday(DayNumberFromCivil(2024, 6, 15));
    }
    std::string DataFolder() const { return environment.defaultDataFolder; }
    int Run() { return RunTextMode(session, environment, {}, out, errors); }
};

// A card to import, beside the test's folders.
void WriteCardToImport()
{
    WriteAll(ScratchRoot() / "card.vcf",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Peter de Vries\r\nBDAY:1986-12-14\r\nEND:VCARD\r\n");
}

// Runs the text mode in a child process, so that a start that blocks fails the test instead of
// hanging it. Returns the exit status, or -1 when it did not end within ten seconds; standard
// error goes to `errorsFile`.
int TextModeInChild(const std::string& errorsFile)
{
    const pid_t child = ::fork();
    if (child == 0) {
        TextStart start;
        const int status = start.Run();
        std::ofstream(errorsFile) << start.errors.str();
        ::_exit(status);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Line40(const std::string& date, const std::string& name)
{
    std::string line = date + " " + name;
    line.resize(40, ' ');
    return line + "\r\n";
}

TEST(StartupFiles, FifoInPlaceOfAFileNeverBlocksAndIsLeftAlone)
{
    struct Case {
        const char* file;
        bool inConfig;
        const char* named; // what the message must say
        int status;
    };
    const Case cases[] = {
        {"Natalium.conf", true, "is not a regular file", 0},
        {"Natalium.ini", false, "Natalium.ini cannot be read", 0},
        {"Natalium.dat", false, "Natalium.dat is not a regular file", 1},
    };
    for (const Case& c : cases) {
        const std::string data = DataFolderFor("Natalium");
        const fs::path config = fs::path(ConfigStore::DefaultPath()).parent_path();
        fs::remove_all(data);
        fs::remove_all(config);
        fs::create_directories(data);
        fs::create_directories(config);
        WriteAll(data + "Natalium.dat", Line40("15-06-1990", "Anna"));
        fs::copy_file(kProgramFolder + "Default.ini", data + "Natalium.ini");
        const fs::path fifo = (c.inConfig ? config : fs::path(data)) / c.file;
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

        const std::string errorsFile = (NewFolder("errors") / "stderr.txt").string();
        EXPECT_EQ(TextModeInChild(errorsFile), c.status) << c.file;
        EXPECT_TRUE(fs::is_fifo(fifo)) << c.file;
        const std::string errors = ReadAll(errorsFile);
        EXPECT_NE(errors.find(c.named), std::string::npos) << c.file << ": " << errors;
        EXPECT_NE(errors.find(fifo.string()), std::string::npos) << c.file << ": " << errors;
        EXPECT_FALSE(fs::exists(data + "Natalium_old.ini")) << c.file;
    }
}

// Files made far too large (by a fault, or planted by a restore) never end a start: each is
// reported, refused unread and never written over, and the text mode goes on without it.
TEST(StartupFiles, FilesOverTheirLimitAreRefusedAndLeftAsTheyAre)
{
    struct Case {
        const char* file;
        bool inConfig;
        std::uintmax_t size;
        const char* named; // what the message says after the file's path
        int status;
    };
    const Case cases[] = {
        {"Natalium.conf", true, 4 * 1024 * 1024 + 1,
         " is larger than 4 MiB (4194305 bytes). Natalium neither reads nor replaces it and "
         "starts with the default settings.",
         0},
        {"Natalium.ini", false, 4 * 1024 * 1024 + 1, " is larger than 4 MiB, so the words", 0},
        {"Natalium.dat", false, 64 * 1024 * 1024 + 1,
         " is larger than 64 MiB (67108865 bytes). Natalium neither reads nor replaces it, and no "
         "birthdays are shown.",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string data = DataFolderFor("Natalium");
        const fs::path config = fs::path(ConfigStore::DefaultPath()).parent_path();
        fs::remove_all(data);
        fs::remove_all(config);
        fs::create_directories(data);
        fs::create_directories(config);
        WriteAll(data + "Natalium.dat", Line40("15-06-1990", "Anna"));
        fs::copy_file(kProgramFolder + "Default.ini", data + "Natalium.ini");
        const fs::path big = (c.inConfig ? config : fs::path(data)) / c.file;
        WriteBlankLines(big, c.size, "[Options]\nDuur=45\n");
        const std::string before = ReadAll(big);

        TextStart start;
        EXPECT_EQ(start.Run(), c.status);
        const std::string errors = start.errors.str();
        EXPECT_NE(errors.find(big.string() + c.named), std::string::npos) << errors;
        EXPECT_EQ(start.session.EditFlags().EditEnabled(), c.status == 0);
        EXPECT_FALSE(start.session.EditFlags().SaveEnabled());

        // Nothing later in the run writes over it: the window's geometry at the end, the word
        // order's OK, a save of the list.
        std::string error;
        start.session.StoreMainWindowGeometry(error);
        start.session.Words().SaveWordOrder(start.session.Settings().WordOrderSection, error);
        RecordingDialogs dialogs;
        start.session.EditorContext().MarkChanged();
        start.session.Save(dialogs);
        EXPECT_TRUE(ReadAll(big) == before);
        EXPECT_FALSE(fs::exists(data + "Natalium_old.ini"));
    }
    // The settings file's message in Dutch.
    const std::string path = ConfigStore::DefaultPath();
    WriteBlankLines(path, 4 * 1024 * 1024 + 1);
    EXPECT_EQ(SettingsFileProblem(path, "NLD"),
              "Het instellingenbestand " + path +
                  " is groter dan 4 MiB (4194305 bytes). Natalium leest noch vervangt het en "
                  "begint met de standaardinstellingen.");
    WriteBlankLines(path, 4 * 1024 * 1024);
    EXPECT_EQ(SettingsFileProblem(path, "NLD"), "");
}

// The list lives on a drive that is not mounted: the link in the data folder leads nowhere.
TEST(StartupFiles, DanglingDataFileLinkIsReportedAndLeftAlone)
{
    TextStart start;
    const std::string link = start.DataFolder() + "Natalium.dat";
    const std::string target = (NewFolder("drive") / "unmounted" / "list.dat").string();
    fs::create_symlink(target, link);

    EXPECT_EQ(start.Run(), 1);
    const std::string errors = start.errors.str();
    EXPECT_NE(
        errors.find("The birthday list " + link + " cannot be reached: it is a link to " + target),
        std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("not found"), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), target);
    EXPECT_FALSE(fs::exists(target)); // no template copied through the link either
    EXPECT_FALSE(start.session.EditFlags().EditEnabled());
    EXPECT_FALSE(start.session.EditFlags().SaveEnabled());
}

TEST(StartupFiles, CreatedFilesAndTheDefaultDataFolderArePrivate)
{
    const std::string data = DataFolderFor("Natalium");
    ::chmod(data.c_str(), 0755); // as an earlier version left it
    // The templates are shipped readable by all; the copies made of them are the user's own.
    ASSERT_NE(fs::status(kProgramFolder + "Default.ini").permissions() & fs::perms::others_read,
              fs::perms::none);
    TextStart start;
    start.Run();
    for (const char* name : {"Natalium.dat", "Natalium.ini"})
        EXPECT_EQ(PermissionsOf(data + name), fs::perms::owner_read | fs::perms::owner_write)
            << name;
    EXPECT_EQ(PermissionsOf(data), fs::perms::owner_all);
}

// A data folder named in the settings that is not there (a share not mounted) is reported in the
// language of the settings, and nothing is made there: not by the reminders as text, not by an
// import, not by the window's start. The default folder is still made (DataFolderFor).
TEST(StartupFiles, AMissingDataFolderOfTheSettingsIsReportedAndNothingIsMadeThere)
{
    const fs::path share = ScratchRoot() / "share";
    const std::string missing = (share / "Natalium").string() + "/";
    const std::string settingsPath = ConfigStore().FilePath();
    const bool hadSettings = fs::exists(settingsPath);
    const std::string settingsBefore = hadSettings ? ReadAll(settingsPath) : "";
    struct Case {
        const char* language;
        std::string message;
    };
    const Case cases[] = {
        {"English", "The data folder " + missing +
                        " set in the settings is not there. Is its drive mounted? Natalium "
                        "creates nothing there, and no birthdays are shown; the settings can name "
                        "another folder."},
        {"Dutch", "De gegevensmap " + missing +
                      " uit de instellingen is er niet. Is die schijf aangekoppeld? Natalium "
                      "maakt daar niets aan, en er worden geen verjaardagen getoond; in de "
                      "instellingen kan een andere map worden gekozen."},
    };
    for (const Case& c : cases) {
        WriteAll(settingsPath, std::string("[Options]\nTaal=") + c.language +
                                   "\nNameOfFile=" + missing + "Natalium.dat\n");
        {
            TextStart start;
            EXPECT_EQ(start.Run(), 1) << c.language;
            EXPECT_NE(start.errors.str().find(c.message), std::string::npos)
                << c.language << ": " << start.errors.str();
            EXPECT_EQ(start.out.str(), "") << c.language;
        }
        {
            TextStart start;
            WriteCardToImport();
            EXPECT_EQ(RunImportCommand(start.session, start.environment,
                                       (ScratchRoot() / "card.vcf").string(), start.out,
                                       start.errors),
                      1)
                << c.language;
            EXPECT_NE(start.errors.str().find(c.message), std::string::npos)
                << c.language << ": " << start.errors.str();
        }
        {
            TextStart start;
            RecordingDialogs dialogs;
            start.session.ApplyStartupSettings(start.environment);
            start.session.RunStartupWork(dialogs);
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message}) << c.language;
            EXPECT_FALSE(start.session.EditFlags().EditEnabled());
            EXPECT_FALSE(start.session.EditFlags().SaveEnabled());
        }
        EXPECT_FALSE(fs::exists(share)) << c.language;
    }
    if (hadSettings)
        WriteAll(settingsPath, settingsBefore);
    else
        fs::remove(settingsPath);
}

// Saves killed part-way by SIGKILL, as a crash or a shutdown would end them.
TEST(StartupFiles, LeftoversOfKilledWritersGoAtTheNextStartAndTheListSurvives)
{
    const std::string data = Slashed(NewFolder("data"));
    const std::string settings = (NewFolder("config") / "Natalium.conf").string();
    // Two different lists, large enough that a save takes a while.
    std::string lists[2];
    for (int which = 0; which < 2; ++which)
        for (int i = 0; i < 60000; ++i)
            lists[which] +=
                Line40("01-01-1990", (which == 0 ? "Even " : "Odd ") + std::to_string(i));
    WriteAll(data + "Natalium.dat", lists[0]);

    const auto leftovers = [&] {
        std::vector<std::string> found;
        for (const std::string& name : NamesIn(data))
            if (name.front() == '.')
                found.push_back(name);
        return found;
    };
    for (int attempt = 0; attempt < 10 && leftovers().empty(); ++attempt) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            AppState state;
            EditState edits;
            state.columnTitles = {"Name", "Date", "Age"};
            EntryList entries[2];
            for (int which = 0; which < 2; ++which) {
                entries[which].ResetToHeading(state.columnTitles);
                const std::string& text = lists[which];
                for (std::size_t at = 0; at < text.size(); at += 42) {
                    EntryRow row;
                    row[kDateColumn] = text.substr(at, 10);
                    row[kNameColumn] = TrimTrailingBlanks(text.substr(at + 11, 29));
                    entries[which].AppendRow(std::move(row));
                }
                entries[which].AppendRow();
            }
            RecordingDialogs dialogs;
            for (int save = 0;; ++save) {
                DataFileContext context(state, edits, entries[save % 2], dialogs);
                context.dataFolder = data;
                SpeedSaveClick(context);
                if (save == 0)
                    static_cast<void>(::write(ready[1], "x", 1));
            }
        }
        // After a first whole save, the kill comes as soon as (or a little after) a save is seen
        // under way.
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (leftovers().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt % 3));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    const std::vector<std::string> left = leftovers();
    ASSERT_FALSE(left.empty()) << "no save was caught half way";

    // Whatever moment the kill hit, every file in place is one whole list.
    for (const char* name : {"Natalium.dat", "Natalium!.dat", "Natalium!!.dat"}) {
        if (!fs::exists(data + name))
            continue;
        const std::string content = ReadAll(data + name);
        EXPECT_TRUE(content == lists[0] || content == lists[1]) << name;
    }
    EXPECT_TRUE(fs::exists(data + "Natalium.dat"));

    // Earlier versions' leftovers and those of the other writers in the program's folders; one
    // whose writer still works.
    WriteAll(data + "..Natalium.dat.new.Ab12Cd", "old personal data");
    WriteAll(settings + ".x", "");
    const std::vector<std::string> others = {
        (fs::path(settings).parent_path() / ".Natalium.conf.Qw34Er").string(),
        data + "Temp/.Tmp.rtf.Zx98Yu",
        data + ".Natalium.log.Lg12Lg",
        AutostartFolder() + ".Natalium.desktop.As12As",
    };
    for (const std::string& other : others)
        WriteAll(other, "[Options]\n");
    WriteAll(data + ".Natalium.ini.Held01", "being written");
    const HeldByAWriter running(data + ".Natalium.ini.Held01");

    // The next start clears at once every leftover no writer holds; it need not wait an hour.
    const auto before = NamesIn(data);
    RemoveStaleTemporaryFiles(data, settings, std::time(nullptr));
    EXPECT_EQ(leftovers(), std::vector<std::string>{".Natalium.ini.Held01"});
    for (const std::string& other : others)
        EXPECT_FALSE(fs::exists(other)) << other;
    EXPECT_TRUE(fs::exists(settings + ".x"));
    std::vector<std::string> kept;
    for (const std::string& name : before)
        if (name.front() != '.' || name == ".Natalium.ini.Held01")
            kept.push_back(name);
    EXPECT_EQ(NamesIn(data), kept);
}

} // namespace
} // namespace natalium::test
