// Backups into dated folders and restores into the data folder, on scratch folders: the folder
// choice, the copy runs and their reports, the list file, failing targets, the restore with its
// report, links and an interrupted copy, and reading the restored files again.
#include "core/app/ProgramSession.h"
#include "core/app/StartupFiles.h"
#include "core/backup/BackupRestore.h"
#include "core/backup/BackupWriter.h"
#include "core/model/DataFile.h"
#include "core/support/DateHelpers.h"
#include "platform/ConfigStore.h"
#include "platform/InstanceLock.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <functional>
#include <iostream>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace natalium::test {
namespace {

// Every data file is stamped with this time, so the tests can check that a copy keeps the source's
// modification time and can move one file's time by a few seconds or a minute against the rest.
constexpr time_t kNoon = 1765022400; // 2025-12-06 12:00:00 UTC

// Sets both the access and the modification time of `file` to `seconds`, with zero nanoseconds.
// The 0 flag makes utimensat follow a link to its target. A failure fails the current test but
// only returns from this helper.
void SetModified(const fs::path& file, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

// Returns only the whole seconds of the modification time, which matches SetModified writing zero
// nanoseconds. If stat fails, the failure is recorded and the zero-initialised record gives 0.
time_t ModifiedOf(const fs::path& file)
{
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mtim.tv_sec;
}

// Fixture for the backup tests. It sets up a data folder with three files a backup takes and one,
// notes.txt, that it leaves. It adds a base folder to back up into, a settings store in a folder
// of its own, and dialogs that record what would be shown instead of showing it.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = NewFolder("data");
        base = NewFolder("base");
        // All four files get a 'content of <name>' text and the same time kNoon. A first run
        // therefore finds every file new, and later runs see only what a test changes.
        for (const char* name : {"Natalium.dat", "Natalium.log", "Natalium.ini", "notes.txt"}) {
            WriteAll(data / name, std::string("content of ") + name);
            SetModified(data / name, kNoon);
        }
        // The store is the same object the code under test writes the backup path into, so the
        // tests read the stored path back through it.
        store = std::make_unique<ConfigStore>((NewFolder("config") / "Natalium.conf").string());
    }

    // Builds a fresh context on each call. The store and dialogs are shared by reference, so what
    // one run stores or shows is seen by the next. `today` fixes the day that names the date
    // folder, so expected folder names do not depend on the clock.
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
        // The lambda stands in for the folder browser. It receives the start folder, writes the
        // pick into `folder`, and returns false for a cancel.
        return StartBackupChoice(context, [&](const std::string& start, std::string& folder) {
            if (openedAt != nullptr)
                *openedAt = start;
            if (!chosen)
                return false;
            folder = *chosen;
            return true;
        });
    }

    // The folder the backups read from and the restores write into.
    fs::path data;
    // The folder handed to the browser as the user's pick in most tests.
    fs::path base;
    std::unique_ptr<ConfigStore> store;
    // Records dialog output in `messages`, `timed` and `questions`, and gives canned `answers`.
    // Tests reset it with `dialogs = {}` when counts must start at zero.
    RecordingDialogs dialogs;
};

TEST_F(BackupTest, TheChoiceMakesProductAndDateFoldersAndStoresTheDateFolder)
{
    // A lower-case product folder already exists here, and 'afile' is a plain file. The first must
    // not be taken as the product folder; the second blocks making any folder under it.
    fs::create_directories(base / "natalium");
    WriteAll(base / "afile", "x");
    const std::string b = Slashed(base);
    struct Case {
        std::optional<std::string> chosen;
        std::string dateFolder; // empty: no backup to confirm
    };
    // Each row pairs the browser's answer with the expected date folder. Picking base adds
    // product/date, and picking the product folder itself adds only the date. A differently cased
    // product folder counts as an ordinary folder, and missing folders are made. A cancel, an
    // empty pick, and a pick under a file give no backup.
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
        // The key is written as 'BackUp Path' and read below as 'Backup Path' and 'backup path'.
        // The test expects the store to treat these as one key. Clearing it in every case means a
        // stored value can only come from this case's choice.
        ASSERT_TRUE(store->WriteString("Defaults", "BackUp Path", "", error));
        // Because dialogs are reset in every case, the messages checked after the loop come from
        // the last row only, the pick under a plain file.
        dialogs = {};
        const BackupStart start = Choose(c.chosen);
        EXPECT_EQ(start.dateFolder, c.dateFolder);
        // A choice that yields no date folder must store nothing, so the key stays as cleared
        // above.
        if (c.dateFolder.empty()) {
            EXPECT_EQ(store->ReadString("Defaults", "Backup Path", ""), "");
            continue;
        }
        // The date folder is made at choice time, before any file is copied, and stored as the
        // next backup path.
        EXPECT_TRUE(fs::is_directory(c.dateFolder));
        EXPECT_EQ(store->ReadString("Defaults", "backup path", ""), c.dateFolder);
        EXPECT_TRUE(dialogs.Silent());
    }
    // Picking the product folder itself must not nest a second product folder inside it.
    EXPECT_FALSE(fs::exists(base / "Natalium" / "Natalium"));
    ASSERT_EQ(dialogs.messages.size(), 1u); // the file in the way
    // The one message names the product folder that could not be made under the file, followed by
    // the system's reason text.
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
    // Rows pair a stored path with the browser's start folder. Nothing stored opens at the home
    // folder from Context(). A stored date folder opens at its parent product folder, with a
    // trailing slash. The stored 'usb-stick/' opens at itself without the slash, and the root
    // stays the root.
    const Case cases[] = {
        {"", (ScratchRoot() / "home").string()},
        {Slashed(base) + "Natalium/2026-12-06/", Slashed(base) + "Natalium/"},
        {Slashed(base) + "usb-stick/", Slashed(base) + "usb-stick"},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(store->WriteString("Defaults", "Backup Path", c.stored, error));
        std::string openedAt;
        // Cancelled, so nothing is stored and each row starts from the value written just above
        // it.
        Choose(std::nullopt, &openedAt);
        EXPECT_EQ(openedAt, c.start) << c.stored;
    }
    // A first backup, then the next one opens at the product folder.
    ASSERT_TRUE(store->WriteString("Defaults", "Backup Path", "", error));
    // A real pick stores the new date folder, so the next choice opens at the product folder above
    // it.
    Choose(Slashed(base));
    std::string openedAt;
    Choose(std::nullopt, &openedAt);
    EXPECT_EQ(openedAt, Slashed(base) + "Natalium/");
}

TEST_F(BackupTest, ARunCopiesWhatIsNewOrNewerAndReportsOnlyItsOwnFiles)
{
    // The choice makes and stores the date folder that the runs below write into.
    const std::string target = Choose(Slashed(base)).dateFolder;
    ASSERT_FALSE(target.empty());
    const std::string d = Slashed(data);
    BackupContext context = Context();

    // The first run finds all three files new and copies them in the order dat, log, ini;
    // notes.txt is not taken. The report is one timed dialog of 10000 ms. Its second line holds
    // one '- path,' entry per copy, each ending in CRLF. The list file holds the same paths, one
    // per CRLF-ended line.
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
    // The copy keeps the source's modification time, which is what later runs compare against.
    EXPECT_EQ(ModifiedOf(target + "Natalium.dat"), kNoon);
    EXPECT_FALSE(fs::exists(target + "notes.txt"));

    // Nothing changed, or changed by a few seconds only: nothing to do, and no list file.
    fs::remove(target + "Natalium.lst");
    // The test expects a 5-second shift not to count as newer and the 60-second shift below to
    // count. The time comparison therefore allows some slack between those two values.
    SetModified(data / "Natalium.log", kNoon + 5);
    // With nothing copied, the report is empty, the dialog says no newer versions were found, and
    // no list file is written.
    EXPECT_TRUE(SchrijfBackup(context, target).report.empty());
    EXPECT_EQ(dialogs.timed[1].firstLine,
              "No newer versions of your files in " + target + " have been found.");
    EXPECT_FALSE(fs::exists(target + "Natalium.lst"));

    // A change of a minute: only that file, in this run's report and list.
    WriteAll(data / "Natalium.dat", "changed");
    SetModified(data / "Natalium.dat", kNoon + 60);
    // NLD switches the report texts to Dutch; the paths inside them are unchanged.
    context.languageCode = "NLD";
    const BackupRun third = SchrijfBackup(context, target);
    // Only the changed file is copied. Both the report and the rewritten list hold only this run's
    // copy, not those of the first run.
    EXPECT_EQ(third.copied, std::vector<std::string>{all[0]});
    EXPECT_EQ(dialogs.timed[2].firstLine,
              "Van de volgende bestanden zijn Backups gemaakt in de map " + target + ":");
    EXPECT_EQ(dialogs.timed[2].secondLine, "- " + all[0] + ",\r\n");
    EXPECT_EQ(ReadAll(target + "Natalium.lst"), all[0] + "\r\n");
    EXPECT_EQ(ReadAll(target + "Natalium.dat"), "changed");
    // None of the three runs raised an error message.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BackupTest, CancelLeavesTheEmptyDateFolder)
{
    const std::string target = Choose(Slashed(base)).dateFolder;
    BackupContext context = Context();
    // A cancel after the choice only reports. The date folder the choice made stays in place,
    // empty.
    CancelBackup(context);
    ASSERT_EQ(dialogs.timed.size(), 1u);
    // The cancel report has only a first line, in English by default.
    EXPECT_EQ(dialogs.timed[0].firstLine, "No files have been backed up.");
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(fs::is_empty(target));
    context.languageCode = "NLD";
    CancelBackup(context);
    EXPECT_EQ(dialogs.timed[1].firstLine, "Er is geen backup gemaakt.");
}

TEST_F(BackupTest, AFailingTargetReportsEveryFileInWordsAndIsNotStored)
{
    // The date folder vanished and a file stands where it was: no copy can land there.
    std::string error;
    // An earlier path is stored so that the choice returns it as previousBackupPath. The run gets
    // it back through the context, so it can restore it when nothing lands in the new folder.
    ASSERT_TRUE(store->WriteString("Defaults", "BackUp Path", "/media/stick/Natalium/", error));
    const BackupStart start = Choose(Slashed(base));
    const std::string target = start.dateFolder;
    EXPECT_EQ(start.previousBackupPath, "/media/stick/Natalium/");
    // Removes the still empty date folder and writes a plain file under the same name, without the
    // trailing slash. Every copy into the folder then fails.
    fs::remove(target);
    WriteAll(target.substr(0, target.size() - 1), "in the way");
    const std::string before = ReadAll(data / "Natalium.dat");
    BackupContext context = Context();
    context.previousBackupPath = start.previousBackupPath;
    const BackupRun run = SchrijfBackup(context, target);
    EXPECT_TRUE(run.copied.empty());
    // All three files fail, each with a report line ending in the reason in words, and `copied`
    // stays empty.
    EXPECT_EQ(run.failed, 3u);
    ASSERT_EQ(run.report.size(), 3u);
    for (const std::string& line : run.report)
        EXPECT_TRUE(line.ends_with(" Not copied: a file stands in the place of the backup folder"))
            << line;
    EXPECT_EQ(dialogs.timed[0].firstLine,
              "No files could be Backed Up in the folder " + target + ":");
    // The dialog's second line starts with the first data file and its reason, so failures are
    // listed rather than left out.
    EXPECT_EQ(dialogs.timed[0].secondLine.find("- " + Slashed(data) + "Natalium.dat Not copied: "),
              0u);
    // The next backup does not start from a folder that holds nothing.
    EXPECT_EQ(store->ReadString("Defaults", "Backup Path", ""), "/media/stick/Natalium/");
    // The data folder is only read: its content and names stay the same.
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), before);
    EXPECT_EQ(NamesIn(data), (std::vector<std::string>{"Natalium.dat", "Natalium.ini",
                                                       "Natalium.log", "notes.txt"}));
    EXPECT_TRUE(dialogs.messages.empty()); // no list file is due
}

// A file system of 64 KiB of its own, mounted for the test; the test is skipped where mounting
// is not allowed.
class SmallDisk {
public:
    // Mounts a 64 KiB tmpfs over `folder`, with mode 0700 and MS_NOSUID/MS_NODEV. Mounting needs
    // privileges, so a failure is only recorded in mounted_, and the caller decides whether to
    // skip.
    explicit SmallDisk(const fs::path& folder) : folder_(folder)
    {
        fs::create_directories(folder_);
        mounted_ = ::mount("natalium-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           "size=64k,mode=0700") == 0;
    }
    // MNT_DETACH unmounts lazily, so the unmount does not fail while a file on it is still open.
    // Nothing is unmounted if the mount failed.
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    // Not copyable, because two copies would each unmount the same folder.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }

private:
    fs::path folder_;
    bool mounted_ = false;
};

// Writes above `bytes` fail with EFBIG while this lives, as on a disk that takes no larger file.
class FileSizeLimit {
public:
    // Saves the current limit and SIGXFSZ handler, then ignores SIGXFSZ so that a write past the
    // limit fails with EFBIG instead of ending the process. Only the soft limit is lowered; the
    // hard limit stays, so the saved soft limit can be set back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts the limit back before the old handler. A write made once the default handler is back
    // can then no longer exceed the lowered limit.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    // Not copyable, because every copy would restore the saved state again.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*signal_)(int) = nullptr;
};

// A backup that runs out of room: the heading says whether some or none of the files were
// copied, every failure says why, and a folder that got nothing is not kept as the backup path.
TEST_F(BackupTest, ABackupThatRunsOutOfRoomSaysSoAndWhy)
{
    struct Case {
        const char* medium;
        std::string reasonEn;
        std::string reasonNl;
    };
    // Two ways to run out of room: a real tmpfs that fills up, and an 8192-byte per-file limit on
    // the ordinary scratch disk. Each row carries the English and Dutch reason the report must
    // give.
    const Case cases[] = {
        {"full disk", "the disk is full", "de schijf is vol"},
        {"file size limit", "the file is too large for that disk",
         "het bestand is te groot voor die schijf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.medium);
        // The file-size case needs no mount and always runs. Only the full-disk case is skipped
        // when mounting is refused.
        const bool disk = std::string(c.medium) == "full disk";
        const fs::path media = NewFolder("media");
        SmallDisk smallDisk(media);
        if (disk && !smallDisk.Mounted()) {
            std::cout << "[ SKIPPED  ] " << c.medium << ": no right to mount a file system\n";
            continue;
        }
        std::string error;
        // A stored path that the choice replaces; a run that copies nothing must put it back.
        ASSERT_TRUE(store->WriteString("Defaults", "BackUp Path", "/media/old/", error));
        dialogs = {};
        const BackupStart start = Choose(Slashed(media));
        const std::string target = start.dateFolder;
        ASSERT_FALSE(target.empty());
        const std::string d = Slashed(data);
        // 200000 bytes exceed both the 64 KiB disk and the 8192-byte limit, while the short log
        // and ini fit. This gives the 'not all' case.
        WriteAll(data / "Natalium.dat", std::string(200000, 'd')); // more than the disk holds
        SetModified(data / "Natalium.dat", kNoon);
        BackupContext context = Context();
        context.previousBackupPath = start.previousBackupPath;

        // Some files fit.
        BackupRun run;
        {
            // The limit exists only around the run and is lifted at the end of the block, so the
            // test's own reads and writes are not limited.
            std::optional<FileSizeLimit> limit;
            if (!disk)
                limit.emplace(8192);
            run = SchrijfBackup(context, target);
        }
        // Report order stays dat, log, ini: the failed dat comes first with its reason, then the
        // two copies.
        EXPECT_EQ(run.copied, (std::vector<std::string>{d + "Natalium.log", d + "Natalium.ini"}));
        ASSERT_EQ(dialogs.timed.size(), 1u);
        EXPECT_EQ(dialogs.timed[0].firstLine,
                  "Not all files could be Backed Up in the folder " + target + ":");
        EXPECT_EQ(dialogs.timed[0].secondLine, "- " + d + "Natalium.dat Not copied: " + c.reasonEn +
                                                   ",\r\n- " + d + "Natalium.log,\r\n- " + d +
                                                   "Natalium.ini,\r\n");
        // Some files landed, so the new date folder is kept as the backup path.
        EXPECT_EQ(store->ReadString("Defaults", "Backup Path", ""), target);
        EXPECT_EQ(ReadAll(target + "Natalium.lst"),
                  d + "Natalium.log\r\n" + d + "Natalium.ini\r\n");

        // None fit.
        for (const char* name : {"Natalium.log", "Natalium.ini"}) {
            // Both files grow to 20000 bytes, above the 8192-byte limit, and move a minute on, so
            // this run tries all three.
            WriteAll(data / name, std::string(20000, 'x'));
            SetModified(data / name, kNoon + 60);
        }
        if (disk) {
            // On the real disk, writes and flushes 4 KiB blocks until a write fails, so the disk
            // is full before the run starts.
            std::ofstream filler(media / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                filler.flush();
        }
        context.languageCode = "NLD";
        {
            std::optional<FileSizeLimit> limit;
            if (!disk)
                limit.emplace(8192);
            run = SchrijfBackup(context, target);
        }
        // Nothing is copied. The heading is the Dutch 'none', every file carries the Dutch reason,
        // and the stored path falls back to the earlier one.
        EXPECT_TRUE(run.copied.empty());
        ASSERT_EQ(dialogs.timed.size(), 2u);
        EXPECT_EQ(dialogs.timed[1].firstLine,
                  "Van geen enkel bestand kon een Backup gemaakt worden in de map " + target + ":");
        const std::string notCopied = " Niet gekopieerd: " + c.reasonNl + ",\r\n";
        EXPECT_EQ(dialogs.timed[1].secondLine, "- " + d + "Natalium.dat" + notCopied + "- " + d +
                                                   "Natalium.log" + notCopied + "- " + d +
                                                   "Natalium.ini" + notCopied);
        EXPECT_EQ(store->ReadString("Defaults", "Backup Path", ""), "/media/old/");
        // Nothing half-written is left behind, and the earlier copies are whole.
        EXPECT_EQ(NamesIn(target),
                  (std::vector<std::string>{"Natalium.ini", "Natalium.log", "Natalium.lst"}));
        // The first run's ini was not replaced by a partial write.
        EXPECT_EQ(ReadAll(target + "Natalium.ini"), "content of Natalium.ini");
        EXPECT_TRUE(dialogs.messages.empty());
        // Puts log and ini back to their SetUp content and time, so the next row starts from the
        // same data folder.
        WriteAll(data / "Natalium.log", "content of Natalium.log");
        WriteAll(data / "Natalium.ini", "content of Natalium.ini");
        SetModified(data / "Natalium.log", kNoon);
        SetModified(data / "Natalium.ini", kNoon);
    }
}

// Links planted where the backup writes: nothing outside the chosen folder changes.
TEST_F(BackupTest, ThePlantedLinksInTheBackupFolderAreNeverWrittenThrough)
{
    // A folder outside the backup target. Its single file must keep its name and content through
    // every step below.
    const fs::path outside = NewFolder("outside");
    WriteAll(outside / "victim", "not yours");
    const auto outsideUntouched = [&] {
        EXPECT_EQ(NamesIn(outside), std::vector<std::string>{"victim"});
        EXPECT_EQ(ReadAll(outside / "victim"), "not yours");
    };

    // The list file and a copy as links to a file elsewhere: both are replaced by files.
    const std::string target = Choose(Slashed(base)).dateFolder;
    // Both links point at the outside file. The run replaces them with regular files instead of
    // writing through them, and still copies all three files.
    fs::create_symlink(outside / "victim", target + "Natalium.lst");
    fs::create_symlink(outside / "victim", target + "Natalium.log");
    BackupContext context = Context();
    EXPECT_EQ(SchrijfBackup(context, target).copied.size(), 3u);
    outsideUntouched();
    EXPECT_FALSE(fs::is_symlink(target + "Natalium.lst"));
    EXPECT_FALSE(fs::is_symlink(target + "Natalium.log"));
    EXPECT_EQ(ReadAll(target + "Natalium.log"), "content of Natalium.log");
    // The list file replaced the link and holds this run's paths.
    EXPECT_NE(ReadAll(target + "Natalium.lst").find("Natalium.log"), std::string::npos);

    // The product or date folder as a link elsewhere: no folder is taken there.
    const fs::path other = NewFolder("other");
    // With the product folder as a link, the choice gives no date folder. With a real product
    // folder whose date folder is a link, it again gives none, and each refusal adds a message.
    fs::create_symlink(outside, other / "Natalium");
    EXPECT_EQ(Choose(Slashed(other)).dateFolder, "");
    fs::remove(other / "Natalium");
    fs::create_directories(other / "Natalium");
    fs::create_symlink(outside, other / "Natalium" / "2026-12-06");
    EXPECT_EQ(Choose(Slashed(other)).dateFolder, "");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    // The second refusal gives the link as its reason.
    EXPECT_NE(dialogs.messages[1].find("it is a symbolic link"), std::string::npos);

    // The date folder became a link after it was chosen: no copy goes through it.
    fs::remove_all(target);
    // The date folder is swapped for a link after the choice. The run refuses all three files and
    // writes nothing outside.
    fs::create_symlink(outside, target.substr(0, target.size() - 1));
    const BackupRun run = SchrijfBackup(context, target);
    EXPECT_TRUE(run.copied.empty());
    EXPECT_EQ(run.failed, 3u);
    outsideUntouched();
}

// What killed backups left in the date folder goes at the next run, where the system has no
// unnamed temporary files to write through.
TEST_F(BackupTest, TheTemporariesOfAnInterruptedBackupGoAtTheNextRun)
{
    const std::string target = Choose(Slashed(base)).dateFolder;
    // Leftovers are named dot, file name, dot, suffix, plus variants. The expected result keeps
    // four: the one under a lock, the one with a seven-letter suffix, the one for notes.txt, and
    // the one without a leading dot. The other four are removed.
    for (const char* name : {".Natalium.dat.Ab12Cd", ".Natalium.lst.x9Y8z7", ".Earlier.log.Qq1234",
                             ".Natalium.ini.new", ".Natalium.dat.Zz9876", ".notes.txt.Ab12Cd",
                             ".Natalium.dat.toolong", "Natalium.dat.Ab12Cd"})
        WriteAll(target + name, "left over");
    BackupContext context = Context();
    // The run's clock is set two hours ahead, so leftovers written just now look two hours old to
    // it.
    context.now = std::time(nullptr) + 2 * 3600;
    // A write still going on: its writer holds a lock on its temporary file.
    const int running = ::open((target + ".Natalium.dat.Zz9876").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    SchrijfBackup(context, target);
    ::close(running);
    // Besides the four leftovers that stay, the folder holds the run's own three copies and its
    // list file.
    EXPECT_EQ(NamesIn(target),
              (std::vector<std::string>{".Natalium.dat.Zz9876", ".Natalium.dat.toolong",
                                        ".notes.txt.Ab12Cd", "Natalium.dat", "Natalium.dat.Ab12Cd",
                                        "Natalium.ini", "Natalium.log", "Natalium.lst"}));
}

TEST_F(BackupTest, TheBackupFoldersAreTheOwnersOnly)
{
    const fs::perms baseBefore = PermissionsOf(base);
    // Under umask 022, folders made with default rights would come out group- and world-readable.
    // Yet the check below expects owner-only, so the rights must be set explicitly. The old umask
    // is restored at once.
    const mode_t saved = ::umask(022);
    const std::string target = Choose(Slashed(base) + "new/").dateFolder;
    ::umask(saved);
    ASSERT_FALSE(target.empty());
    // Every folder the choice made, the new base subfolder included, is rwx for the owner only.
    for (const fs::path& folder :
         {base / "new", base / "new" / "Natalium", base / "new" / "Natalium" / "2026-12-06"})
        EXPECT_EQ(PermissionsOf(folder), fs::perms::owner_all) << folder;
    EXPECT_EQ(PermissionsOf(base), baseBefore); // a folder that was there is left as it is
}

TEST_F(BackupTest, ANewListFileIsWrittenOnceTheFirstTryFailsForGood)
{
    std::string error;
    // A target under a plain file fails, and the error names the list path it tried.
    EXPECT_FALSE(WriteBackupList(Slashed(data) + "notes.txt/", "Natalium", {"/a"}, error));
    EXPECT_NE(error.find("notes.txt/Natalium.lst"), std::string::npos) << error;
    // The same error string is reused. A successful write leaves one CRLF-ended line per path, in
    // the given order.
    EXPECT_TRUE(WriteBackupList(Slashed(base), "Natalium", {"/a", "/b"}, error)) << error;
    EXPECT_EQ(ReadAll(base / "Natalium.lst"), "/a\r\n/b\r\n");
}

class RestoreTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        // The backup is laid out as a date folder under a product folder. It holds a dat and a log
        // whose content differs from the data folder and whose time is 86400 s before kNoon, older
        // than the data files.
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
        context.today = DayNumberFromCivil(2026, 12, 13);
        return context;
    }

    fs::path backup;
};

TEST_F(RestoreTest, ChosenFilesAreCopiedOverNewerOnesAndReportedInListOrder)
{
    RestoreContext context = Context();
    // Files are named relative to the backup folder, and `targets` lists their data-folder paths
    // in the order asked.
    const RestoreRun run = RunRestore(context, Slashed(backup), {"Natalium.dat", "Natalium.log"});
    const std::string d = Slashed(data);
    EXPECT_TRUE(run.restored);
    EXPECT_EQ(run.targets, (std::vector<std::string>{d + "Natalium.dat", d + "Natalium.log"}));
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), "old list");
    // The restored file carries the backup copy's time, even though it is older than the file it
    // replaced.
    EXPECT_EQ(ModifiedOf(data / "Natalium.dat"), kNoon - 86400);
    ASSERT_EQ(dialogs.timed.size(), 1u);
    EXPECT_EQ(dialogs.timed[0].firstLine, "Next files have been restored:");
    EXPECT_EQ(dialogs.timed[0].secondLine,
              "- " + d + "Natalium.dat (the file it replaced is kept as " + d +
                  "Natalium.dat.before-restore-2026-12-13),\r\n- " + d +
                  "Natalium.log (the file it replaced is kept as " + d +
                  "Natalium.log.before-restore-2026-12-13),\r\n");
}

// A restore keeps what it replaces under a dated name of its own, the data file too: the
// generations of the user's saves (Natalium!.dat, Natalium!!.dat) and copies kept before are
// left alone, and a file that was not there leaves nothing to keep.
TEST_F(RestoreTest, WhatARestoreReplacesIsKeptAndNamed)
{
    // The user's save generations and the copies kept earlier must stay untouched. The log's dated
    // name is already taken, so its new kept copy gets '-2'.
    WriteAll(data / "Natalium!.dat", "previous list");
    WriteAll(data / "Natalium!!.dat", "oldest list");
    WriteAll(data / "extra.txt.before-restore", "from an earlier version");
    WriteAll(data / "Natalium.log.before-restore-2026-12-13", "from this morning");
    // What a copy killed on its way left; a file that only looks alike is not ours.
    WriteAll(data / ".Natalium.dat.before-restore-2026-12-12-3.Ab12Cd", "half a copy");
    WriteAll(data / ".notes.txt.Ab12Cd", "someone's");
    // extra.txt is new to the data folder. There is nothing to keep, so its kept entry is empty
    // and its report line has no remark.
    WriteAll(backup / "extra.txt", "extra");
    const std::string d = Slashed(data);
    RestoreContext context = Context();
    context.languageCode = "NLD";
    const RestoreRun run =
        RunRestore(context, Slashed(backup), {"Natalium.dat", "Natalium.log", "extra.txt"});
    EXPECT_EQ(run.kept,
              (std::vector<std::string>{d + "Natalium.dat.before-restore-2026-12-13",
                                        d + "Natalium.log.before-restore-2026-12-13-2", ""}));
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), "old list");
    EXPECT_EQ(ReadAll(data / "Natalium.dat.before-restore-2026-12-13"), "content of Natalium.dat");
    EXPECT_EQ(ModifiedOf(data / "Natalium.dat.before-restore-2026-12-13"), kNoon);
    EXPECT_EQ(ReadAll(data / "Natalium!.dat"), "previous list");
    EXPECT_EQ(ReadAll(data / "Natalium!!.dat"), "oldest list");
    EXPECT_EQ(ReadAll(data / "Natalium.log.before-restore-2026-12-13"), "from this morning");
    EXPECT_EQ(ReadAll(data / "Natalium.log.before-restore-2026-12-13-2"),
              "content of Natalium.log");
    // A kept copy is readable and writable by its owner only.
    EXPECT_EQ(PermissionsOf(data / "Natalium.log.before-restore-2026-12-13-2"),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadAll(data / "extra.txt.before-restore"), "from an earlier version");
    EXPECT_FALSE(fs::exists(data / ".Natalium.dat.before-restore-2026-12-12-3.Ab12Cd"));
    EXPECT_TRUE(fs::exists(data / ".notes.txt.Ab12Cd"));
    ASSERT_EQ(dialogs.timed.size(), 1u);
    EXPECT_EQ(dialogs.timed[0].secondLine,
              "- " + d + "Natalium.dat (het vervangen bestand is bewaard als " + d +
                  "Natalium.dat.before-restore-2026-12-13),\r\n- " + d +
                  "Natalium.log (het vervangen bestand is bewaard als " + d +
                  "Natalium.log.before-restore-2026-12-13-2),\r\n- " + d + "extra.txt,\r\n");

    // The kept copies are no files a backup takes, nor leftovers that a start clears.
    BackupContext backupContext = BackupTest::Context();
    // A backup taken right after the restore takes none of the before-restore copies.
    const BackupRun backedUp = SchrijfBackup(backupContext, Slashed(NewFolder("after restore")));
    for (const std::string& copied : backedUp.copied)
        EXPECT_EQ(copied.find("before-restore"), std::string::npos) << copied;
    const std::vector<std::string> names = NamesIn(data);
    // Startup clean-up runs with a time 400 days past kNoon and a settings path that does not
    // exist. It removes nothing from the data folder, kept copies included.
    RemoveStaleTemporaryFiles(d, (ScratchRoot() / "no settings").string(), kNoon + 86400 * 400);
    EXPECT_EQ(NamesIn(data), names);
}

// Restoring the same backup again and again keeps what the user had before the first time: a
// file that already holds the backup's content is neither written nor kept once more. A
// restore of another backup on the same day keeps its copies beside the earlier ones.
TEST_F(RestoreTest, RepeatedRestoresNeverLoseWhatTheUserHad)
{
    // The uid file and the save generations exist before the first restore. The backup adds an ini
    // of its own and a uid line that differs.
    WriteAll(data / "Natalium.uid", "uid-anna\tAnna\n");
    WriteAll(data / "Natalium!.dat", "previous list");
    WriteAll(data / "Natalium!!.dat", "oldest list");
    WriteAll(backup / "Natalium.ini", "backup ini");
    WriteAll(backup / "Natalium.uid", "uid-anna\tBert\n");
    const std::vector<std::string> files = {"Natalium.dat", "Natalium.ini", "Natalium.uid"};
    const std::string d = Slashed(data);
    RestoreContext context = Context();
    // The first restore replaces all three files and keeps each original. afterFirst and the dat's
    // inode record that state.
    ASSERT_TRUE(RunRestore(context, Slashed(backup), files).restored);
    const std::vector<std::string> afterFirst = NamesIn(data);
    struct stat first {};
    ASSERT_EQ(::stat((data / "Natalium.dat").c_str(), &first), 0);

    // Two more runs of the same restore. Each file already matches, so nothing is kept (empty
    // strings) and every line says nothing was replaced.
    for (int again = 0; again < 2; ++again) {
        dialogs = {};
        const RestoreRun run = RunRestore(context, Slashed(backup), files);
        EXPECT_TRUE(run.restored);
        EXPECT_EQ(run.kept, (std::vector<std::string>{"", "", ""}));
        ASSERT_EQ(dialogs.timed.size(), 1u);
        EXPECT_EQ(dialogs.timed[0].secondLine,
                  "- " + d +
                      "Natalium.dat (it already held this content; nothing was replaced),"
                      "\r\n- " +
                      d +
                      "Natalium.ini (it already held this content; nothing was replaced),"
                      "\r\n- " +
                      d + "Natalium.uid (it already held this content; nothing was replaced),\r\n");
    }
    // Nothing moved: the same names, and the very file the first restore put in place.
    EXPECT_EQ(NamesIn(data), afterFirst);
    struct stat now {};
    ASSERT_EQ(::stat((data / "Natalium.dat").c_str(), &now), 0);
    // The same inode shows the data file was neither rewritten nor swapped by the later runs.
    EXPECT_EQ(now.st_ino, first.st_ino);
    EXPECT_EQ(ReadAll(data / "Natalium.dat.before-restore-2026-12-13"), "content of Natalium.dat");
    EXPECT_EQ(ReadAll(data / "Natalium.ini.before-restore-2026-12-13"), "content of Natalium.ini");
    // The kept copies still hold what the user had before the first restore.
    EXPECT_EQ(ReadAll(data / "Natalium.uid.before-restore-2026-12-13"), "uid-anna\tAnna\n");
    EXPECT_EQ(ReadAll(data / "Natalium!.dat"), "previous list");
    EXPECT_EQ(ReadAll(data / "Natalium!!.dat"), "oldest list");

    // Another backup the same day: the first restore's copies stay as they are.
    const fs::path other = NewFolder("other backup");
    WriteAll(other / "Natalium.dat", "other list");
    dialogs = {};
    // A different backup on the same day. The dat differs now, so it is replaced, and the copy it
    // replaces gets '-2', leaving the first kept copy as it was.
    const RestoreRun run = RunRestore(context, Slashed(other), {"Natalium.dat"});
    EXPECT_EQ(run.kept, std::vector<std::string>{d + "Natalium.dat.before-restore-2026-12-13-2"});
    EXPECT_EQ(ReadAll(data / "Natalium.dat.before-restore-2026-12-13-2"), "old list");
    EXPECT_EQ(ReadAll(data / "Natalium.dat.before-restore-2026-12-13"), "content of Natalium.dat");
    ASSERT_EQ(dialogs.timed.size(), 1u);
    EXPECT_EQ(dialogs.timed[0].secondLine,
              "- " + d + "Natalium.dat (the file it replaced is kept as " + d +
                  "Natalium.dat.before-restore-2026-12-13-2),\r\n");
}

// A backup's file that is no regular file of its own, or a data file that Natalium would refuse
// to read, is refused by name and with the reason; the data folder is left as it was.
TEST_F(RestoreTest, BackupFilesThatAreLinksSpecialOrTooLargeAreRefused)
{
    // A file outside both folders that links in the backup point at; its content must never reach
    // the data folder.
    const fs::path secrets = NewFolder("secrets");
    WriteAll(secrets / "id_ed25519", "PRIVATE KEY");
    // A distinct ini content lets the test see that the ini was not overwritten.
    WriteAll(data / "Natalium.ini", "my words");
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::uint64_t limit;
        std::string why;
    };
    // Each row makes one refused backup file, sets the size limit the restore uses, and gives the
    // expected reason.
    const std::vector<Case> cases = {
        {"Natalium.dat",
         [&](const fs::path& at) { fs::create_symlink(secrets / "id_ed25519", at); },
         kDataFileSizeLimit, "it is a link, and a restore does not follow links"},
        {"Natalium.ini",
         [&](const fs::path& at) { fs::create_symlink(secrets / "id_ed25519", at); },
         kDataFileSizeLimit, "it is a link, and a restore does not follow links"},
        {"Natalium.dat", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         kDataFileSizeLimit, "it is not a regular file (a FIFO, device or socket)"},
        {"Natalium.dat", [](const fs::path& at) { fs::create_directory(at); }, kDataFileSizeLimit,
         "it is a folder, not a file"},
        {"Natalium.dat",
         [](const fs::path& at) {
             WriteAll(at, "");
             // One byte over the limit, made without writing any data. The message quotes that
             // byte count.
             fs::resize_file(at, kDataFileSizeLimit + 1);
         },
         kDataFileSizeLimit,
         "it is larger than 64 MiB (67108865 bytes): Natalium would not read it as its birthday "
         "list"},
        // Short lines: small enough, but more entries than a file of that size holds.
        {"Natalium.dat",
         [](const fs::path& at) {
             // 101 lines of two bytes make 202 bytes, well under the 4200 limit. The test expects
             // the entry cap for that limit to be 100.
             std::string lines;
             for (int i = 0; i < 101; ++i)
                 lines += "1\n";
             WriteAll(at, lines);
         },
         4200, "it holds more than 100 entries: Natalium would not read it as its birthday list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path from = NewFolder("refused backup");
        c.make(from / c.name);
        std::vector<std::string> before = NamesIn(data);
        // The lock file is dropped from both name lists, since the restore takes it.
        std::erase(before, "Natalium.lock");
        dialogs = {};
        RestoreContext context = Context();
        context.dataSizeLimit = c.limit;
        const RestoreRun run = RunRestore(context, Slashed(from), {c.name});
        EXPECT_FALSE(run.restored);
        // A refusal line is the backup path, ' is not restored: ' and the reason. It appears both
        // in run.refused and in the dialog.
        const std::string line = Slashed(from) + c.name + " is not restored: " + c.why;
        EXPECT_EQ(run.refused, std::vector<std::string>{line});
        ASSERT_EQ(dialogs.timed.size(), 1u);
        EXPECT_EQ(dialogs.timed[0].firstLine, "No files have been restored");
        EXPECT_EQ(dialogs.timed[0].secondLine, "- " + line + ",\r\n");
        // Nothing added but the list's lock, which the restore takes as a save does.
        std::vector<std::string> after = NamesIn(data);
        std::erase(after, "Natalium.lock");
        EXPECT_EQ(after, before);
        EXPECT_EQ(ReadAll(data / "Natalium.dat"), "content of Natalium.dat");
        EXPECT_EQ(ReadAll(data / "Natalium.ini"), "my words");
    }

    // Next to a file that is restored, the refused one is named in Dutch as well.
    const fs::path mixed = NewFolder("mixed backup");
    // In a mixed run, the restored file is listed first and the refused one after it, with the
    // reason in Dutch.
    fs::create_symlink(secrets / "id_ed25519", mixed / "Natalium.dat");
    WriteAll(mixed / "Natalium.log", "old log");
    dialogs = {};
    RestoreContext context = Context();
    context.languageCode = "NLD";
    const RestoreRun run = RunRestore(context, Slashed(mixed), {"Natalium.dat", "Natalium.log"});
    EXPECT_EQ(run.targets, std::vector<std::string>{Slashed(data) + "Natalium.log"});
    ASSERT_EQ(dialogs.timed.size(), 1u);
    EXPECT_EQ(dialogs.timed[0].firstLine, "De volgende bestanden zijn hersteld:");
    EXPECT_EQ(dialogs.timed[0].secondLine,
              "- " + Slashed(data) + "Natalium.log (het vervangen bestand is bewaard als " +
                  Slashed(data) + "Natalium.log.before-restore-2026-12-13),\r\n- " +
                  Slashed(mixed) +
                  "Natalium.dat is niet hersteld: het is een koppeling, en een herstel volgt "
                  "geen koppelingen,\r\n");
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), "content of Natalium.dat");
}

TEST_F(RestoreTest, FilesThatCannotBeCopiedAreLeftOutOfTheReport)
{
    RestoreContext context = Context();
    context.languageCode = "NLD";
    // gone.dat is not in the backup. It is left out of targets and gets no report line, while the
    // log is still restored.
    RestoreRun run = RunRestore(context, Slashed(backup), {"gone.dat", "Natalium.log"});
    EXPECT_EQ(run.targets, std::vector<std::string>{Slashed(data) + "Natalium.log"});
    EXPECT_EQ(dialogs.timed[0].firstLine, "De volgende bestanden zijn hersteld:");

    context.languageCode = "ENU";
    run = RunRestore(context, Slashed(backup), {"gone.dat"});
    EXPECT_FALSE(run.restored);
    EXPECT_EQ(dialogs.timed[1].firstLine, "No files have been restored");
    // With nothing restored and the only file simply missing, the second line is empty.
    EXPECT_EQ(dialogs.timed[1].secondLine, "");
}

TEST_F(RestoreTest, AStopBeforeTheCopyOrCancelCopiesNothing)
{
    RestoreContext context = Context();
    // A beforeCopy that returns false stops the run before any copy.
    context.beforeCopy = [] { return false; };
    EXPECT_FALSE(RunRestore(context, Slashed(backup), {"Natalium.dat"}).restored);
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), "content of Natalium.dat");
    // CancelRestore shows the same 'none restored' heading as the stopped run.
    CancelRestore(context);
    ASSERT_EQ(dialogs.timed.size(), 2u);
    EXPECT_EQ(dialogs.timed[0].firstLine, "No files have been restored");
    EXPECT_EQ(dialogs.timed[1].firstLine, "No files have been restored");
}

TEST_F(RestoreTest, ARestoreWaitsForAnotherWriterOfTheListAndElseRestoresNothing)
{
    // Another holder of the data folder's lock file, as a second running instance would be.
    InstanceLock other;
    ASSERT_EQ(other.TryTake(Slashed(data) + "Natalium.lock"), InstanceLock::Result::Taken);
    RestoreContext context = Context();
    // The restore waits 100 ms for the lock and then gives up. It shows the 'being saved' message
    // and the 'none restored' report, and copies nothing.
    context.lockWaitMilliseconds = 100;
    EXPECT_FALSE(RunRestore(context, Slashed(backup), {"Natalium.dat"}).restored);
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), "content of Natalium.dat");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("is being saved by another run of Natalium"),
              std::string::npos)
        << dialogs.messages[0];
    ASSERT_EQ(dialogs.timed.size(), 1u);
    EXPECT_EQ(dialogs.timed[0].firstLine, "No files have been restored");

    // Once the lock is released, the same restore goes through.
    other.Release();
    EXPECT_TRUE(RunRestore(context, Slashed(backup), {"Natalium.dat"}).restored);
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), "old list");
}

TEST_F(RestoreTest, ALinkInTheDataFolderStaysALink)
{
    // A data file that is a link to a file in another folder.
    const fs::path elsewhere = NewFolder("elsewhere") / "list.dat";
    WriteAll(elsewhere, "linked list");
    fs::remove(data / "Natalium.dat");
    fs::create_symlink(elsewhere, data / "Natalium.dat");
    RestoreContext context = Context();
    ASSERT_TRUE(RunRestore(context, Slashed(backup), {"Natalium.dat"}).restored);
    // The dat link stays a link, and the new content is written into the file it points to.
    EXPECT_TRUE(fs::is_symlink(data / "Natalium.dat"));
    EXPECT_EQ(ReadAll(elsewhere), "old list");
    // The list it replaced is kept in the data folder, as a file of its own.
    const fs::path keptList = data / "Natalium.dat.before-restore-2026-12-13";
    // The kept copy is a regular file in the data folder, holding the link target's old content.
    EXPECT_FALSE(fs::is_symlink(keptList));
    EXPECT_EQ(ReadAll(keptList), "linked list");

    // Any other file as a link elsewhere: the link is replaced, the file it led to is only read.
    const fs::path outsideLog = elsewhere.parent_path() / "outside.log";
    WriteAll(outsideLog, "not yours");
    fs::remove(data / "Natalium.log");
    fs::create_symlink(outsideLog, data / "Natalium.log");
    // For the log, the link itself is replaced by a regular file, and the linked file is only read
    // into the kept copy.
    ASSERT_TRUE(RunRestore(context, Slashed(backup), {"Natalium.log"}).restored);
    EXPECT_EQ(ReadAll(outsideLog), "not yours");
    EXPECT_FALSE(fs::is_symlink(data / "Natalium.log"));
    EXPECT_EQ(ReadAll(data / "Natalium.log"), "old log");
    EXPECT_EQ(ReadAll(data / "Natalium.log.before-restore-2026-12-13"), "not yours");
    // Nothing was added to the folder the links point to.
    EXPECT_EQ(NamesIn(elsewhere.parent_path()),
              (std::vector<std::string>{"list.dat", "outside.log"}));

    fs::remove(data / "Natalium.log");
    // A link to itself cannot be resolved, so the restore fails and the link is left in place.
    fs::create_symlink(data / "Natalium.log", data / "Natalium.log"); // loops
    EXPECT_FALSE(RunRestore(context, Slashed(backup), {"Natalium.log"}).restored);
    EXPECT_TRUE(fs::is_symlink(data / "Natalium.log"));
}

TEST_F(RestoreTest, AKilledRestoreLeavesTheOldOrTheNewDataFile)
{
    // The old content is one short line. The new one is 2 << 20 = 2097152 bytes, so `half` is
    // 1048576.
    const std::string oldContent = "15-06-1980 Anna\r\n";
    WriteAll(data / "Natalium.dat", oldContent);
    const std::string newContent(2 << 20, 'n');
    WriteAll(backup / "Natalium.dat", newContent);

    // The child may write only half the new file: the kernel kills it (SIGXFSZ) right there,
    // part-way through the copy.
    const rlim_t half = newContent.size() / 2;
    // The child runs only the copy, under a file-size limit of half the new file, with SIGXFSZ at
    // its default. The kernel therefore ends it mid-write.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{half, half};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(CopyIntoDataFolder(Slashed(backup) + "Natalium.dat", Slashed(data) + "Natalium.dat",
                                   RestoreRules{})
                            .outcome == RestoreCopy::Outcome::Copied
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy was not stopped part-way";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // The data file still holds the old content, so the partial copy never took its place.
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), oldContent);

    // Run to its end, the same copy puts the whole new file in place.
    RestoreContext context = Context();
    // The same restore, run without a limit, puts the whole new content in place.
    ASSERT_TRUE(RunRestore(context, Slashed(backup), {"Natalium.dat"}).restored);
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), newContent);
}

class ReloadTest : public RestoreTest {
protected:
    void SetUp() override
    {
        RestoreTest::SetUp();
        // English, with the English message words.
        WriteAll(store->FilePath(), "[Options]\nTaal=English\n");
        // The session uses the same store as the restore tests, and its data folder comes from the
        // environment default.
        session = std::make_unique<ProgramSession>(Slashed(NewFolder("program")), *store);
        SettingsEnvironment environment;
        environment.defaultDataFolder = Slashed(data);
        session->ApplyStartupSettings(environment);
        ASSERT_EQ(session->LanguageCode(), "ENU");
        ASSERT_EQ(session->Settings().DataFolder, Slashed(data));
        // Two lines give the two entries the fixture requires before each test.
        WriteAll(data / "Natalium.dat", "15-06-1980 Anna\r\n16-06-1990 Bert\r\n");
        session->ReadDefaultDataFile(dialogs);
        ASSERT_EQ(session->Entries().EntryCount(), 2u);
    }

    // The editor renames the first entry and is closed with OK: the list has unsaved edits.
    void EditFirstName(const std::string& name)
    {
        // The editor callback stands for the user: it sets the name cell of row 1 and returns
        // true, as for OK.
        session->SetEditor([this, name](const std::string&) {
            session->EditorContext().SetCell(kNameColumn, 1, name);
            return true;
        });
        RecordingDialogs editDialogs;
        session->Edit(editDialogs);
        // Both flags must be on, or the tests that rely on unsaved edits would test nothing.
        ASSERT_TRUE(session->EditFlags().SaveEnabled());
        ASSERT_TRUE(session->EditFlags().Changed());
    }

    std::unique_ptr<ProgramSession> session;
};

TEST_F(ReloadTest, TheKeepChangesQuestionComesFirstAndCancelStopsTheRestore)
{
    EXPECT_TRUE(session->KeepChangesBeforeRestore(dialogs)); // nothing changed: no question
    EXPECT_TRUE(dialogs.questions.empty());

    EditFirstName("Anna Edited");
    struct Case {
        Answer answer;
        bool goOn;
    };
    // Cancel stops the restore, and No lets it go on without saving. Each answer consumes one
    // question.
    for (const Case c : {Case{Answer::Cancel, false}, Case{Answer::No, true}}) {
        dialogs.answers = {c.answer};
        EXPECT_EQ(session->KeepChangesBeforeRestore(dialogs), c.goOn);
    }
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(dialogs.questions[0].cancelShown);

    // Yes saves the list before anything is copied over it, and the restore keeps that file.
    dialogs.answers = {Answer::Yes};
    // Yes saves the edited list first, and the restore then keeps that saved file as its
    // before-restore copy.
    EXPECT_TRUE(session->KeepChangesBeforeRestore(dialogs));
    EXPECT_NE(ReadAll(data / "Natalium.dat").find("Anna Edited"), std::string::npos);
    RestoreContext context = Context();
    ASSERT_TRUE(RunRestore(context, Slashed(backup), {"Natalium.dat"}).restored);
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), "old list");
    EXPECT_NE(ReadAll(data / "Natalium.dat.before-restore-2026-12-13").find("Anna Edited"),
              std::string::npos);
}

TEST_F(ReloadTest, RestoredFilesAreReadAgain)
{
    WriteAll(backup / "Natalium.dat", "01-01-2001 Carla\r\n");
    // Starts from the shipped Default.ini and changes only the Today word. The restored ini is
    // then a complete settings file with one visible difference.
    std::string ini = ReadAll(fs::path(NATALIUM_SOURCE_DATA) / "Default.ini");
    const std::string from = "Today=today";
    ASSERT_NE(ini.find(from), std::string::npos);
    ini.replace(ini.find(from), from.size(), "Today=this very day");
    WriteAll(backup / "Natalium.ini", ini);
    // The vocabulary section in use before the restore; the ini read again must supply the changed
    // word.
    ASSERT_EQ(session->Settings().VocabularySection, "Trans_us");
    EditFirstName("Anna Edited");

    RestoreContext context = Context();
    const RestoreRun run = RunRestore(context, Slashed(backup), {"Natalium.dat", "Natalium.ini"});
    // After the reload, the restored dat replaces the edited list and its edits are dropped (no
    // save enabled). The words come from the restored ini, and no message is shown.
    session->ReloadAfterRestore(dialogs, run);
    ASSERT_EQ(session->Entries().EntryCount(), 1u);
    EXPECT_EQ(session->Entries().Row(1)[0], "Carla");
    EXPECT_EQ(session->Words().words[Word::Today], "this very day");
    EXPECT_FALSE(session->EditFlags().SaveEnabled());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The UIDs beside the list go into a backup with it and come back with a restore, read again.
TEST_F(ReloadTest, TheUidFileIsBackedUpAndRestoredWithTheList)
{
    WriteAll(data / "Natalium.uid", "uid-anna\tAnna\n");
    // Stamped like the other data files, so the backup finds it new in an empty target.
    SetModified(data / "Natalium.uid", kNoon);
    const std::string target = Slashed(NewFolder("uid backup"));
    BackupContext backupContext = BackupTest::Context();
    const BackupRun run = SchrijfBackup(backupContext, target);
    // The backup takes the uid file along with the other data files.
    EXPECT_NE(std::find(run.copied.begin(), run.copied.end(), Slashed(data) + "Natalium.uid"),
              run.copied.end());
    EXPECT_EQ(ReadAll(target + "Natalium.uid"), "uid-anna\tAnna\n");

    // The uid line changes after the backup, so the restore has to bring the backed-up line back.
    WriteAll(data / "Natalium.uid", "uid-anna\tBert\n");
    RestoreContext context = Context();
    session->ReloadAfterRestore(dialogs, RunRestore(context, target, {"Natalium.uid"}));
    EXPECT_EQ(ReadAll(data / "Natalium.uid"), "uid-anna\tAnna\n");
    // After the reload, the uid table maps the uid to the backed-up name again.
    const std::string* name = session->App().personUids.NameOf("uid-anna");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "Anna");
}

TEST_F(ReloadTest, ARestoredFileThatIsNoListKeepsTheListShown)
{
    // 4096 bytes of a fixed byte pattern that is not a list.
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 7919) % 251);
    WriteAll(backup / "Natalium.dat", binary);
    RestoreContext context = Context();
    const RestoreRun run = RunRestore(context, Slashed(backup), {"Natalium.dat"});
    session->ReloadAfterRestore(dialogs, run);
    EXPECT_EQ(session->Entries().EntryCount(), 2u);
    EXPECT_EQ(session->Entries().Row(1)[0], "Anna");
    // The restore still copies the file; only the reload refuses to read it as the list.
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), binary);
    EXPECT_FALSE(session->EditFlags().EditEnabled()); // no save can write over the restored file
    ASSERT_FALSE(dialogs.messages.empty());
    // The last message says that the list shown is kept.
    EXPECT_NE(dialogs.messages.back().find("The list shown is kept"), std::string::npos);
}

} // namespace
} // namespace natalium::test
