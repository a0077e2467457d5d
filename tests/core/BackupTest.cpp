// Backups into dated folders and restores into the data folder, on scratch folders: the folder
// choice, the copy runs and their reports, the list file, failing targets, the restore with its
// report, links and an interrupted copy, and reading the restored files again.
#include "core/app/DataFile.h"
#include "core/app/ProgramSession.h"
#include "core/backup/BackupRestore.h"
#include "core/backup/BackupWriter.h"
#include "core/backup/RestoreReload.h"
#include "core/support/DateHelpers.h"
#include "platform/ConfigStore.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace natalium::test {
namespace {

constexpr time_t kNoon = 1765022400; // 2025-12-06 12:00:00 UTC

void SetModified(const fs::path& file, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

time_t ModifiedOf(const fs::path& file)
{
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mtim.tv_sec;
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = NewFolder("data");
        base = NewFolder("base");
        for (const char* name : {"Natalium.dat", "Natalium.log", "Natalium.ini", "notes.txt"}) {
            WriteAll(data / name, std::string("content of ") + name);
            SetModified(data / name, kNoon);
        }
        store = std::make_unique<ConfigStore>((NewFolder("config") / "Natalium.conf").string());
    }

    BackupContext Context()
    {
        BackupContext context{*store, dialogs};
        context.dataFolder = Slashed(data);
        context.homeFolder = (ScratchRoot() / "home").string();
        context.today = DayNumberFromCivil(2026, 12, 6);
        return context;
    }

    // A backup choice with the browser answering `chosen` (nullopt: cancelled); returns the
    // folder the browser opened at and the date folder.
    BackupStart Choose(std::optional<std::string> chosen, std::string* openedAt = nullptr)
    {
        BackupContext context = Context();
        return StartBackupChoice(context, [&](const std::string& start, std::string& folder) {
            if (openedAt != nullptr)
                *openedAt = start;
            if (!chosen)
                return false;
            folder = *chosen;
            return true;
        });
    }

    fs::path data;
    fs::path base;
    std::unique_ptr<ConfigStore> store;
    RecordingDialogs dialogs;
};

TEST_F(BackupTest, TheChoiceMakesProductAndDateFoldersAndStoresTheDateFolder)
{
    fs::create_directories(base / "natalium");
    WriteAll(base / "afile", "x");
    const std::string b = Slashed(base);
    struct Case {
        std::optional<std::string> chosen;
        std::string dateFolder; // empty: no backup to confirm
    };
    const Case cases[] = {
        {b, b + "Natalium/2026-12-06/"},
        {b + "Natalium/", b + "Natalium/2026-12-06/"}, // no Natalium/Natalium/
        {b + "natalium/", b + "natalium/Natalium/2026-12-06/"},
        {b + "new/deeper/", b + "new/deeper/Natalium/2026-12-06/"},
        {std::nullopt, ""},
        {std::string(), ""},
        {b + "afile/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.value_or("(cancelled)"));
        std::string error;
        ASSERT_TRUE(store->WriteString("Defaults", "BackUp Path", "", error));
        dialogs = {};
        const BackupStart start = Choose(c.chosen);
        EXPECT_EQ(start.dateFolder, c.dateFolder);
        if (c.dateFolder.empty()) {
            EXPECT_EQ(store->ReadString("Defaults", "Backup Path", ""), "");
            continue;
        }
        EXPECT_TRUE(fs::is_directory(c.dateFolder));
        EXPECT_EQ(store->ReadString("Defaults", "backup path", ""), c.dateFolder);
        EXPECT_TRUE(dialogs.Silent());
    }
    EXPECT_FALSE(fs::exists(base / "Natalium" / "Natalium"));
    ASSERT_EQ(dialogs.messages.size(), 1u); // the file in the way
    EXPECT_NE(dialogs.messages[0].find(b + "afile/Natalium/"), std::string::npos);
    EXPECT_NE(dialogs.messages[0].find("Not a directory"), std::string::npos);
}

TEST_F(BackupTest, TheBrowserOpensAboveTheLastDateFolder)
{
    std::string error;
    struct Case {
        std::string stored;
        std::string start;
    };
    const Case cases[] = {
        {"", (ScratchRoot() / "home").string()},
        {Slashed(base) + "Natalium/2026-12-06/", Slashed(base) + "Natalium/"},
        {Slashed(base) + "usb-stick/", Slashed(base) + "usb-stick"},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(store->WriteString("Defaults", "Backup Path", c.stored, error));
        std::string openedAt;
        Choose(std::nullopt, &openedAt);
        EXPECT_EQ(openedAt, c.start) << c.stored;
    }
    // A first backup, then the next one opens at the product folder.
    ASSERT_TRUE(store->WriteString("Defaults", "Backup Path", "", error));
    Choose(Slashed(base));
    std::string openedAt;
    Choose(std::nullopt, &openedAt);
    EXPECT_EQ(openedAt, Slashed(base) + "Natalium/");
}

TEST_F(BackupTest, ARunCopiesWhatIsNewOrNewerAndReportsOnlyItsOwnFiles)
{
    const std::string target = Choose(Slashed(base)).dateFolder;
    ASSERT_FALSE(target.empty());
    const std::string d = Slashed(data);
    BackupContext context = Context();

    const BackupRun first = SchrijfBackup(context, target);
    const std::vector<std::string> all = {d + "Natalium.dat", d + "Natalium.log",
                                          d + "Natalium.ini"};
    EXPECT_EQ(first.copied, all);
    ASSERT_EQ(dialogs.timed.size(), 1u);
    EXPECT_EQ(dialogs.timed[0].milliseconds, 10000);
    EXPECT_EQ(dialogs.timed[0].firstLine,
              "Next files have been Backed Up in the folder " + target + ":");
    EXPECT_EQ(dialogs.timed[0].secondLine,
              "- " + all[0] + ",\r\n- " + all[1] + ",\r\n- " + all[2] + ",\r\n");
    EXPECT_EQ(ReadAll(target + "Natalium.lst"),
              all[0] + "\r\n" + all[1] + "\r\n" + all[2] + "\r\n");
    EXPECT_EQ(ModifiedOf(target + "Natalium.dat"), kNoon);
    EXPECT_FALSE(fs::exists(target + "notes.txt"));

    // Nothing changed, or changed by a few seconds only: nothing to do, and no list file.
    fs::remove(target + "Natalium.lst");
    SetModified(data / "Natalium.log", kNoon + 5);
    EXPECT_TRUE(SchrijfBackup(context, target).report.empty());
    EXPECT_EQ(dialogs.timed[1].firstLine,
              "No newer versions of your files in " + target + " have been found.");
    EXPECT_FALSE(fs::exists(target + "Natalium.lst"));

    // A change of a minute: only that file, in this run's report and list.
    WriteAll(data / "Natalium.dat", "changed");
    SetModified(data / "Natalium.dat", kNoon + 60);
    context.languageCode = "NLD";
    const BackupRun third = SchrijfBackup(context, target);
    EXPECT_EQ(third.copied, std::vector<std::string>{all[0]});
    EXPECT_EQ(dialogs.timed[2].firstLine,
              "Van de volgende bestanden zijn Backups gemaakt in de map " + target + ":");
    EXPECT_EQ(dialogs.timed[2].secondLine, "- " + all[0] + ",\r\n");
    EXPECT_EQ(ReadAll(target + "Natalium.lst"), all[0] + "\r\n");
    EXPECT_EQ(ReadAll(target + "Natalium.dat"), "changed");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BackupTest, CancelLeavesTheEmptyDateFolder)
{
    const std::string target = Choose(Slashed(base)).dateFolder;
    BackupContext context = Context();
    CancelBackup(context);
    ASSERT_EQ(dialogs.timed.size(), 1u);
    EXPECT_EQ(dialogs.timed[0].firstLine, "No files have been backed up.");
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(fs::is_empty(target));
    context.languageCode = "NLD";
    CancelBackup(context);
    EXPECT_EQ(dialogs.timed[1].firstLine, "Er is geen backup gemaakt.");
}

TEST_F(BackupTest, AFailingTargetReportsEveryFileAndLeavesTheDataAlone)
{
    // The date folder vanished and a file stands where it was: no copy can land there.
    const std::string target = Choose(Slashed(base)).dateFolder;
    fs::remove(target);
    WriteAll(target.substr(0, target.size() - 1), "in the way");
    const std::map<std::string, std::string> before = {
        {"Natalium.dat", ReadAll(data / "Natalium.dat")}};
    BackupContext context = Context();
    const BackupRun run = SchrijfBackup(context, target);
    EXPECT_TRUE(run.copied.empty());
    ASSERT_EQ(run.report.size(), 3u);
    for (const std::string& line : run.report)
        EXPECT_NE(line.find(" Not copied (error 20)"), std::string::npos) << line;
    EXPECT_EQ(dialogs.timed[0].secondLine.find("- " + Slashed(data) + "Natalium.dat Not copied"),
              0u);
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), before.at("Natalium.dat"));
    EXPECT_EQ(NamesIn(data), (std::vector<std::string>{"Natalium.dat", "Natalium.ini",
                                                       "Natalium.log", "notes.txt"}));
    EXPECT_TRUE(dialogs.messages.empty()); // no list file is due
}

TEST_F(BackupTest, ANewListFileIsWrittenOnceTheFirstTryFailsForGood)
{
    std::string error;
    EXPECT_FALSE(WriteBackupList(Slashed(data) + "notes.txt/", "Natalium", {"/a"}, error));
    EXPECT_NE(error.find("notes.txt/Natalium.lst"), std::string::npos) << error;
    EXPECT_TRUE(WriteBackupList(Slashed(base), "Natalium", {"/a", "/b"}, error)) << error;
    EXPECT_EQ(ReadAll(base / "Natalium.lst"), "/a\r\n/b\r\n");
}

class RestoreTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        backup = NewFolder("backup") / "Natalium" / "2026-12-06";
        WriteAll(backup / "Natalium.dat", "old list");
        WriteAll(backup / "Natalium.log", "old log");
        SetModified(backup / "Natalium.dat", kNoon - 86400);
        SetModified(backup / "Natalium.log", kNoon - 86400);
    }

    RestoreContext Context()
    {
        RestoreContext context{dialogs};
        context.dataFolder = Slashed(data);
        return context;
    }

    fs::path backup;
};

TEST_F(RestoreTest, ChosenFilesAreCopiedOverNewerOnesAndReportedInListOrder)
{
    RestoreContext context = Context();
    const RestoreRun run = RunRestore(context, Slashed(backup), {"Natalium.dat", "Natalium.log"});
    const std::string d = Slashed(data);
    EXPECT_TRUE(run.restored);
    EXPECT_EQ(run.targets, (std::vector<std::string>{d + "Natalium.dat", d + "Natalium.log"}));
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), "old list");
    EXPECT_EQ(ModifiedOf(data / "Natalium.dat"), kNoon - 86400);
    ASSERT_EQ(dialogs.timed.size(), 1u);
    EXPECT_EQ(dialogs.timed[0].firstLine, "Next files have been restored:");
    EXPECT_EQ(dialogs.timed[0].secondLine,
              "- " + d + "Natalium.dat,\r\n- " + d + "Natalium.log,\r\n");
}

TEST_F(RestoreTest, FilesThatCannotBeCopiedAreLeftOutOfTheReport)
{
    RestoreContext context = Context();
    context.languageCode = "NLD";
    RestoreRun run = RunRestore(context, Slashed(backup), {"gone.dat", "Natalium.log"});
    EXPECT_EQ(run.targets, std::vector<std::string>{Slashed(data) + "Natalium.log"});
    EXPECT_EQ(dialogs.timed[0].firstLine, "De volgende bestanden zijn hersteld:");

    context.languageCode = "ENU";
    run = RunRestore(context, Slashed(backup), {"gone.dat"});
    EXPECT_FALSE(run.restored);
    EXPECT_EQ(dialogs.timed[1].firstLine, "No files have been restored");
    EXPECT_EQ(dialogs.timed[1].secondLine, "");
}

TEST_F(RestoreTest, AStopBeforeTheCopyOrCancelCopiesNothing)
{
    RestoreContext context = Context();
    context.beforeCopy = [] { return false; };
    EXPECT_FALSE(RunRestore(context, Slashed(backup), {"Natalium.dat"}).restored);
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), "content of Natalium.dat");
    CancelRestore(context);
    ASSERT_EQ(dialogs.timed.size(), 2u);
    EXPECT_EQ(dialogs.timed[0].firstLine, "No files have been restored");
    EXPECT_EQ(dialogs.timed[1].firstLine, "No files have been restored");
}

TEST_F(RestoreTest, ALinkInTheDataFolderStaysALink)
{
    const fs::path elsewhere = NewFolder("elsewhere") / "list.dat";
    WriteAll(elsewhere, "linked list");
    fs::remove(data / "Natalium.dat");
    fs::create_symlink(elsewhere, data / "Natalium.dat");
    RestoreContext context = Context();
    ASSERT_TRUE(RunRestore(context, Slashed(backup), {"Natalium.dat"}).restored);
    EXPECT_TRUE(fs::is_symlink(data / "Natalium.dat"));
    EXPECT_EQ(ReadAll(elsewhere), "old list");

    fs::remove(data / "Natalium.log");
    fs::create_symlink(data / "Natalium.log", data / "Natalium.log"); // loops
    EXPECT_FALSE(RunRestore(context, Slashed(backup), {"Natalium.log"}).restored);
    EXPECT_TRUE(fs::is_symlink(data / "Natalium.log"));
}

TEST_F(RestoreTest, AKilledRestoreLeavesTheOldOrTheNewDataFile)
{
    const std::string oldContent = "15-06-1980 Anna\r\n";
    WriteAll(data / "Natalium.dat", oldContent);
    const std::string newContent(2 << 20, 'n');
    WriteAll(backup / "Natalium.dat", newContent);

    // The child may write only half the new file: the kernel kills it (SIGXFSZ) right there,
    // part-way through the copy.
    const rlim_t half = newContent.size() / 2;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{half, half};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int error = 0;
        ::_exit(CopyIntoDataFolder(Slashed(backup) + "Natalium.dat", Slashed(data) + "Natalium.dat",
                                   error)
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy was not stopped part-way";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), oldContent);

    // Run to its end, the same copy puts the whole new file in place.
    RestoreContext context = Context();
    ASSERT_TRUE(RunRestore(context, Slashed(backup), {"Natalium.dat"}).restored);
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), newContent);
}

class ReloadTest : public RestoreTest {
protected:
    void SetUp() override
    {
        RestoreTest::SetUp();
        session = std::make_unique<ProgramSession>(Slashed(NewFolder("program")), *store);
        session->settings.DataFolder = Slashed(data);
        session->settings.LanguageCode = "ENU";
        WriteAll(data / "Natalium.dat", "15-06-1980 Anna\r\n16-06-1990 Bert\r\n");
        DataFileContext context = session->DataContext(dialogs, {});
        ASSERT_TRUE(ReadDataFile(context, Slashed(data) + "Natalium.dat").found);
        ASSERT_EQ(session->entries.EntryCount(), 2u);
    }

    std::unique_ptr<ProgramSession> session;
};

TEST_F(ReloadTest, TheKeepChangesQuestionComesFirstAndCancelStopsTheRestore)
{
    EXPECT_TRUE(KeepChangesBeforeRestore(*session, dialogs, {})); // nothing changed: no question
    EXPECT_TRUE(dialogs.questions.empty());

    session->app.dataChanged = true;
    session->app.saveEnabled = true;
    struct Case {
        Answer answer;
        bool goOn;
    };
    for (const Case c : {Case{Answer::Cancel, false}, Case{Answer::No, true}}) {
        dialogs.answers = {c.answer};
        EXPECT_EQ(KeepChangesBeforeRestore(*session, dialogs, {}), c.goOn);
    }
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(dialogs.questions[0].cancelShown);

    // Yes saves the list before anything is copied over it.
    session->entries.Row(1)[0] = "Anna Edited";
    dialogs.answers = {Answer::Yes};
    EXPECT_TRUE(KeepChangesBeforeRestore(*session, dialogs, {}));
    EXPECT_NE(ReadAll(data / "Natalium.dat").find("Anna Edited"), std::string::npos);
}

TEST_F(ReloadTest, RestoredFilesAreReadAgain)
{
    WriteAll(backup / "Natalium.dat", "01-01-2001 Carla\r\n");
    std::string ini = ReadAll(fs::path(NATALIUM_SOURCE_DATA) / "Default.ini");
    const std::string from = "Today=today";
    ASSERT_NE(ini.find(from), std::string::npos);
    ini.replace(ini.find(from), from.size(), "Today=this very day");
    WriteAll(backup / "Natalium.ini", ini);
    session->settings.VocabularySection = "Trans_us";
    session->app.saveEnabled = true;

    RestoreContext context = Context();
    const RestoreRun run = RunRestore(context, Slashed(backup), {"Natalium.dat", "Natalium.ini"});
    ReloadAfterRestore(*session, dialogs, {}, run);
    ASSERT_EQ(session->entries.EntryCount(), 1u);
    EXPECT_EQ(session->entries.Row(1)[0], "Carla");
    EXPECT_EQ(session->vocabulary.words[Word::Today], "this very day");
    EXPECT_FALSE(session->app.saveEnabled);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ReloadTest, ARestoredFileThatIsNoListKeepsTheListShown)
{
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 7919) % 251);
    WriteAll(backup / "Natalium.dat", binary);
    RestoreContext context = Context();
    const RestoreRun run = RunRestore(context, Slashed(backup), {"Natalium.dat"});
    ReloadAfterRestore(*session, dialogs, {}, run);
    EXPECT_EQ(session->entries.EntryCount(), 2u);
    EXPECT_EQ(session->entries.Row(1)[0], "Anna");
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), binary);
    EXPECT_FALSE(session->app.editEnabled); // no save can write over the restored file
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.messages.back().find("The list shown is kept"), std::string::npos);
}

} // namespace
} // namespace natalium::test
