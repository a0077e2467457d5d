#include "platform/FileOps.h"
#include "platform/AtomicWrite.h"
#include "platform/Drives.h"
#include "platform/FileCopies.h"
#include "platform/StagedFile.h"
#include "platform/SystemInfo.h"

#include "../HeldByAWriter.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace natalium::test {
namespace {

constexpr time_t kNoon2020 = 1577966400; // 2020-01-02 12:00:00 UTC

void SetModified(const fs::path& file, time_t seconds, long nanoseconds = 0)
{
    const timespec times[2] = {{seconds, 0}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

timespec ModifiedOf(const fs::path& file)
{
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mtim;
}

TEST(FileOps, ForceFolderCreatesParentsAndEntersTheFolder)
{
    const fs::path root = NewFolder("force");
    const std::string wanted = Slashed(root / "a" / "b" / "c");
    EXPECT_TRUE(ForceFolder(wanted));
    EXPECT_EQ(Slashed(fs::current_path()), wanted);

    WriteAll(root / "file", "x");
    EXPECT_FALSE(ForceFolder(Slashed(root / "file" / "sub")));
    EXPECT_EQ(Slashed(fs::current_path()), wanted); // a failure leaves the current folder
}

TEST(FileOps, FileSizeOf)
{
    const fs::path root = NewFolder("size");
    WriteAll(root / "five", "12345");
    EXPECT_EQ(FileSizeOf((root / "five").string()), 5u);
    EXPECT_EQ(FileSizeOf((root / "missing").string()), 0u);
    EXPECT_EQ(FileSizeOf(root.string()), 0u);
}

TEST(FileOps, DriveTypeAndVolumeLabel)
{
    EXPECT_EQ(DriveTypeName("/no/such/path"), "");
    EXPECT_EQ(VolumeLabel("/no/such/path"), "Error 2 No such file or directory");
    EXPECT_EQ(VolumeLabel(Slashed(NewFolder("x") / "file") + "sub").rfind("Error 2 ", 0), 0u);

    // Cross-check with the kernel's own idea of the file system type.
    struct statfs info {};
    if (::statfs("/dev/shm", &info) == 0 && info.f_type == TMPFS_MAGIC) {
        EXPECT_EQ(DriveTypeName("/dev/shm"), "DRIVE_RAMDISK");
        EXPECT_EQ(VolumeLabel("/dev/shm"), ""); // memory has no label
    }
    if (::statfs("/proc", &info) == 0 && info.f_type == PROC_SUPER_MAGIC) {
        EXPECT_EQ(DriveTypeName("/proc/self"), "DRIVE_FIXED");
    }
    const std::string scratch = DriveTypeName(NewFolder("drive").string());
    EXPECT_NE(scratch, "");
    EXPECT_NE(scratch, "DRIVE_REMOTE");
}

TEST(FileOps, FileSystemLabelIsReadFromTheSuperblock)
{
    EXPECT_EQ(FileSystemLabel("/no/such/device"), std::nullopt);
    const fs::path folder = NewFolder("images");
    const auto image = [&](const std::string& name, const std::string& labelOption) {
        const fs::path path = folder / name;
        const std::string command = "/usr/sbin/mke2fs -q -F -t ext2 " + labelOption + " '" +
                                    path.string() + "' 256 >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path.string();
    };
    EXPECT_EQ(FileSystemLabel(image("labelled.img", "-L 'Backup stick'")), "Backup stick");
    EXPECT_EQ(FileSystemLabel(image("plain.img", "")), "");
    // Bytes that are no file system at all: read, but nothing to name.
    const fs::path garbage = folder / "garbage.img";
    WriteAll(garbage, std::string(65536, 'x'));
    EXPECT_EQ(FileSystemLabel(garbage.string()), "");
}

TEST(FileOps, CopyFileKeepTimeCopiesContentModeAndWholeSeconds)
{
    const fs::path root = NewFolder("copy");
    const fs::path source = root / "Natalium.dat";
    WriteAll(source, "Jan;01-02-1990\r\n");
    ::chmod(source.c_str(), 0640);
    SetModified(source, kNoon2020, 700'000'000);

    const fs::path target = root / "new" / "folder" / "Natalium.dat";
    ASSERT_TRUE(CopyFileKeepTime(source.string(), target.string(), true));
    EXPECT_EQ(ReadAll(target), "Jan;01-02-1990\r\n");
    EXPECT_EQ(ModifiedOf(target).tv_sec, kNoon2020);
    EXPECT_EQ(ModifiedOf(target).tv_nsec, 0);
    EXPECT_EQ(PermissionsOf(target),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(NamesIn(target.parent_path()), std::vector<std::string>{"Natalium.dat"});
}

TEST(FileOps, CopyFileKeepTimeFailIfExistsAndErrors)
{
    const fs::path root = NewFolder("copy");
    WriteAll(root / "source", "new");
    WriteAll(root / "target", "old");

    int code = 0;
    errno = 0;
    EXPECT_FALSE(
        CopyFileKeepTime((root / "source").string(), (root / "target").string(), true, &code));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(code, EEXIST);
    EXPECT_EQ(ReadAll(root / "target"), "old");

    EXPECT_TRUE(CopyFileKeepTime((root / "source").string(), (root / "target").string(), false));
    EXPECT_EQ(ReadAll(root / "target"), "new");

    EXPECT_FALSE(
        CopyFileKeepTime((root / "missing").string(), (root / "other").string(), false, &code));
    EXPECT_EQ(code, ENOENT);
    EXPECT_FALSE(fs::exists(root / "other"));

    WriteAll(root / "plain", "x");
    EXPECT_FALSE(CopyFileKeepTime((root / "source").string(), (root / "plain" / "t").string(),
                                  false, &code));
    EXPECT_EQ(code, ENOTDIR);
    EXPECT_EQ(NamesIn(root), (std::vector<std::string>{"plain", "source", "target"}));
}

// A copy that breaks off half way (here at the file size limit, which binds root as well)
// leaves the earlier target as it was and no partial file behind.
TEST(FileOps, FailedCopyLeavesNoPartialTarget)
{
    const fs::path root = NewFolder("copy");
    WriteAll(root / "source", std::string(64 * 1024, 'n'));
    WriteAll(root / "target", "previous");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1024;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int code = 0;
    const bool copied =
        CopyFileKeepTime((root / "source").string(), (root / "target").string(), false, &code);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(copied);
    EXPECT_EQ(code, EFBIG);
    EXPECT_EQ(ReadAll(root / "target"), "previous");
    EXPECT_EQ(NamesIn(root), (std::vector<std::string>{"source", "target"}));
}

TEST(FileOps, CopyNewerFilesCopiesMissingAndClearlyOlderTargets)
{
    const fs::path from = NewFolder("from");
    const fs::path to = NewFolder("to");
    struct File {
        const char* name;
        int targetAge; // seconds the target copy is older than the source; none when missing
        bool targetExists;
    } const files[] = {
        {"a.dat", 2, true},   {"b.DAT", 60, true}, {"c.dat", 0, false},
        {"d.dat", -30, true}, {"e.dat", 10, true}, {"f.dat", 11, true},
    };
    for (const File& f : files) {
        WriteAll(from / f.name, std::string("source ") + f.name);
        SetModified(from / f.name, kNoon2020);
        if (f.targetExists) {
            WriteAll(to / f.name, "target");
            SetModified(to / f.name, kNoon2020 - f.targetAge);
        }
    }
    WriteAll(from / "notes.txt", "other extension");
    WriteAll(from / "dat", "no extension");
    fs::create_directory(from / "folder.dat");

    std::vector<std::string> copied, log;
    CopyNewerFiles(Slashed(from), to.string(), "dat", &copied, &log);

    const std::string f = Slashed(from);
    const std::vector<std::string> expected{f + "b.DAT", f + "c.dat", f + "f.dat"};
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(log, expected);
    for (const char* name : {"a.dat", "d.dat", "e.dat"})
        EXPECT_EQ(ReadAll(to / name), "target") << name;
    for (const char* name : {"b.DAT", "c.dat", "f.dat"}) {
        EXPECT_EQ(ReadAll(to / name), std::string("source ") + name);
        EXPECT_EQ(ModifiedOf(to / name).tv_sec, kNoon2020) << name;
    }
    EXPECT_FALSE(fs::exists(to / "notes.txt"));
    EXPECT_FALSE(fs::exists(to / "folder.dat"));

    // Without lists (as the settings dialog calls it) nothing is left to copy the second time.
    fs::remove(to / "c.dat");
    CopyNewerFiles(from.string(), Slashed(to), "DAT", nullptr, nullptr);
    EXPECT_EQ(ReadAll(to / "c.dat"), "source c.dat");
}

TEST(FileOps, CopyNewerFilesLogsFailures)
{
    const fs::path from = NewFolder("from");
    WriteAll(from / "Natalium.dat", "x");
    WriteAll(from / "Natalium.ini", "y");
    const fs::path blocker = NewFolder("blocked") / "file";
    WriteAll(blocker, "a file where the target folder should be");

    std::vector<std::string> copied, log;
    CopyNewerFiles(Slashed(from), Slashed(blocker / "backup"), "dat", &copied, &log);
    EXPECT_TRUE(copied.empty());
    EXPECT_EQ(log, std::vector<std::string>{Slashed(from) + "Natalium.dat Not copied (error " +
                                            std::to_string(ENOTDIR) + ")"});
}

TEST(WriteFileAtomically, FailureReportsReasonAndLeavesNoTrace)
{
    const fs::path folder = NewFolder("atomic");
    std::string error;

    // The parent "folder" is a regular file.
    WriteAll(folder / "plain", "x");
    EXPECT_FALSE(WriteFileAtomically((folder / "plain" / "f.ini").string(), "data", error));
    EXPECT_EQ(error, "Not a directory");

    // The rename fails because a folder stands at the target path: the temporary file must go.
    fs::create_directory(folder / "target");
    WriteAll(folder / "target" / "inside", "keep");
    error.clear();
    EXPECT_FALSE(WriteFileAtomically((folder / "target").string(), "data", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"plain", "target"}));
    EXPECT_EQ(ReadAll(folder / "target" / "inside"), "keep");
}

TEST(WriteFileAtomically, ReplacesContentWithGivenMode)
{
    const fs::path file = NewFolder("atomic") / "f.txt";
    WriteAll(file, "a much longer old content");
    std::string error;
    AtomicWriteOptions options;
    options.mode = 0640;
    ASSERT_TRUE(WriteFileAtomically(file.string(), "new", error, options)) << error;
    EXPECT_EQ(ReadAll(file), "new");
    EXPECT_EQ(PermissionsOf(file),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteFileAtomically, KeepsGenerationsNewestFirst)
{
    const fs::path folder = NewFolder("generations");
    const fs::path target = folder / "Natalium.dat";
    AtomicWriteOptions options;
    options.generations = {(folder / "Natalium!.dat").string(),
                           (folder / "Natalium!!.dat").string()};
    std::string error;
    WriteAll(target, "one");
    ::chmod(target.c_str(), 0644); // made by hand: the generations are private all the same
    for (const char* text : {"two", "three"})
        ASSERT_TRUE(WriteFileAtomically(target.string(), text, error, options)) << error;

    EXPECT_EQ(ReadAll(target), "three");
    EXPECT_EQ(ReadAll(folder / "Natalium!.dat"), "two");
    EXPECT_EQ(ReadAll(folder / "Natalium!!.dat"), "one");
    for (const char* name : {"Natalium.dat", "Natalium!.dat", "Natalium!!.dat"})
        EXPECT_EQ(PermissionsOf(folder / name), fs::perms::owner_read | fs::perms::owner_write)
            << name;
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{"Natalium!!.dat", "Natalium!.dat", "Natalium.dat"}));

    // Without a current file there is nothing to keep: the newest generation moves down and
    // its own place is left empty.
    fs::remove(target);
    ASSERT_TRUE(WriteFileAtomically(target.string(), "four", error, options)) << error;
    EXPECT_EQ(ReadAll(target), "four");
    EXPECT_FALSE(fs::exists(folder / "Natalium!.dat"));
    EXPECT_EQ(ReadAll(folder / "Natalium!!.dat"), "two");
}

// A list kept elsewhere (a synced folder) and reached through a link in the data folder.
TEST(WriteFileAtomically, LinkStaysALinkAndItsFileKeepsItsMode)
{
    const fs::path root = NewFolder("linked");
    const fs::path data = root / "data";
    const fs::path sync = root / "sync";
    fs::create_directories(data);
    WriteAll(sync / "list.dat", "old");
    ::chmod((sync / "list.dat").c_str(), 0644);
    const fs::path link = data / "Natalium.dat";
    fs::create_symlink("../sync/list.dat", link);
    AtomicWriteOptions options;
    options.generations = {(data / "Natalium!.dat").string()};
    std::string error;

    ASSERT_TRUE(WriteFileAtomically(link.string(), "new", error, options)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(sync / "list.dat"), "new");
    EXPECT_EQ(PermissionsOf(sync / "list.dat"), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(fs::is_symlink(data / "Natalium!.dat"));
    EXPECT_EQ(ReadAll(data / "Natalium!.dat"), "old");
    EXPECT_EQ(PermissionsOf(data / "Natalium!.dat"),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(NamesIn(sync), std::vector<std::string>{"list.dat"});
    EXPECT_EQ(NamesIn(data), (std::vector<std::string>{"Natalium!.dat", "Natalium.dat"}));

    // A link whose file is missing gets it created, when its folder is there.
    fs::remove(sync / "list.dat");
    ASSERT_TRUE(WriteFileAtomically(link.string(), "created", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(sync / "list.dat"), "created");
    // ... and when the folder is missing (a drive not mounted), the write fails and the link
    // stays as it is.
    fs::remove_all(sync);
    EXPECT_FALSE(WriteFileAtomically(link.string(), "lost", error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_EQ(fs::read_symlink(link), "../sync/list.dat");
    EXPECT_FALSE(fs::exists(sync));

    // Asked to, the link itself is replaced.
    options.links = LinkRule::Replace;
    options.generations.clear();
    ASSERT_TRUE(WriteFileAtomically(link.string(), "plain", error, options)) << error;
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(link), "plain");
}

TEST(WriteFileAtomically, NeverReplacesWhatIsNotARegularFile)
{
    const fs::path folder = NewFolder("special");
    const fs::path fifo = folder / "Natalium.conf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("Natalium.conf", folder / "link.conf");
    fs::create_directory(folder / "Natalium!.dat");
    WriteAll(folder / "Natalium.dat", "keep");
    std::string error;

    EXPECT_FALSE(WriteFileAtomically(fifo.string(), "x", error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_FALSE(WriteFileAtomically((folder / "link.conf").string(), "x", error));
    EXPECT_EQ(error, "not a regular file");
    AtomicWriteOptions options;
    options.generations = {(folder / "Natalium!.dat").string()};
    EXPECT_FALSE(WriteFileAtomically((folder / "Natalium.dat").string(), "x", error, options));
    // A FIFO as the source of a copy is refused at once instead of waiting for a writer.
    EXPECT_FALSE(WriteFileAtomically((folder / "copy").string(), CopySource{fifo.string()}, error));
    EXPECT_EQ(error, "not a regular file");

    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(ReadAll(folder / "Natalium.dat"), "keep");
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"Natalium!.dat", "Natalium.conf",
                                                         "Natalium.dat", "link.conf"}));
}

// Another user's link in a shared folder (/tmp) must not lead a write to the user's files; the
// links of the user and of the folder's owner are followed as before. Making a link of another
// user needs root.
class LinksOfOthers : public ::testing::Test {
protected:
    static constexpr uid_t kOther = 4242;
    static constexpr uid_t kFolderOwner = 4243;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a link of another user can only be made as root";
        root = NewFolder("shared");
        shared = root / "tmp";
        home = root / "home";
        fs::create_directories(shared);
        fs::create_directories(home);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        WriteAll(home / "document", "the user's document");
    }

    // A link at `link` to `target` that belongs to `owner`.
    static void Plant(const fs::path& target, const fs::path& link, uid_t owner)
    {
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0) << link;
    }

    fs::path root, shared, home;
};

TEST_F(LinksOfOthers, ALinkAnotherUserPutInAStickySharedFolderIsNeverFollowed)
{
    // The user's first save makes the file; before the second, the other user has replaced it by
    // a link to the user's document.
    const fs::path calendar = shared / "birthdays.ics";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(calendar.string(), "first", error)) << error;
    fs::remove(calendar);
    Plant(home / "document", calendar, kOther);
    EXPECT_TRUE(PassesForeignLink(calendar.string()));

    errno = 0;
    EXPECT_FALSE(WriteFileAtomically(calendar.string(), "second", error));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(error, "a link another user put in a shared folder, which is not followed");
    // Kept generations go through the same walk: nothing is made beside the link either.
    AtomicWriteOptions keep;
    keep.generations = {(shared / "birthdays.ics!").string()};
    EXPECT_FALSE(WriteFileAtomically(calendar.string(), "second", error, keep));
    // A folder reached through such a link is no better than a file.
    Plant(home, shared / "folder", kOther);
    EXPECT_FALSE(WriteFileAtomically((shared / "folder" / "document").string(), "second", error));
    EXPECT_EQ(error, "a link another user put in a shared folder, which is not followed");
    // Nor is a link of the user's own that leads through one.
    Plant(shared / "folder" / "document", root / "mine", ::geteuid());
    EXPECT_FALSE(WriteFileAtomically((root / "mine").string(), "second", error));
    EXPECT_TRUE(PassesForeignLink((root / "mine").string()));

    EXPECT_EQ(ReadAll(home / "document"), "the user's document");
    EXPECT_EQ(NamesIn(home), std::vector<std::string>{"document"});
    EXPECT_EQ(NamesIn(shared), (std::vector<std::string>{"birthdays.ics", "folder"}));
    EXPECT_TRUE(fs::is_symlink(calendar));

    // Asked to replace the link itself, the write does so: the document is not touched.
    AtomicWriteOptions replace;
    replace.links = LinkRule::Replace;
    Plant(home / "document", shared / "mine.ics", kOther);
    ASSERT_TRUE(WriteFileAtomically((shared / "mine.ics").string(), "own", error, replace))
        << error;
    EXPECT_FALSE(fs::is_symlink(shared / "mine.ics"));
    EXPECT_EQ(ReadAll(home / "document"), "the user's document");
}

TEST_F(LinksOfOthers, LinksOfTheUserAndOfTheFolderOwnerAreFollowedAsBefore)
{
    const struct {
        const char* why;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"the user's own link in /tmp", 01777, 0, ::geteuid(), true},
        {"a link of the folder's owner", 01777, kFolderOwner, kFolderOwner, true},
        {"another user's link", 01777, kFolderOwner, kOther, false},
        {"a folder not everyone may write in", 01775, 0, kOther, true},
        {"a folder without the sticky bit, where anyone may replace anything anyway", 0777, 0,
         kOther, true},
    };
    for (const auto& c : cases) {
        const fs::path link = shared / "list.dat";
        fs::remove(link);
        WriteAll(home / "document", "before");
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        Plant(home / "document", link, c.linkOwner);
        AtomicWriteOptions options;
        options.generations = {(home / "document!").string()};
        std::string error;
        EXPECT_EQ(WriteFileAtomically(link.string(), "after", error, options), c.followed)
            << c.why << ": " << error;
        EXPECT_EQ(PassesForeignLink(link.string()), !c.followed) << c.why;
        EXPECT_EQ(ReadAll(home / "document"), c.followed ? "after" : "before") << c.why;
        EXPECT_TRUE(fs::is_symlink(link)) << c.why;
        if (c.followed) {
            EXPECT_EQ(ReadAll(home / "document!"), "before") << c.why;
        }
        fs::remove(home / "document!");
    }
}

TEST(WriteFileAtomically, CopyOfATemplateIsPrivateAndKeepsItsTime)
{
    const fs::path root = NewFolder("template");
    WriteAll(root / "Default.ini", "[Trans_us]\n");
    ::chmod((root / "Default.ini").c_str(), 0644);
    SetModified(root / "Default.ini", kNoon2020);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically((root / "data" / "Natalium.ini").string(),
                                    CopySource{(root / "Default.ini").string()}, error))
        << error;
    EXPECT_EQ(ReadAll(root / "data" / "Natalium.ini"), "[Trans_us]\n");
    EXPECT_EQ(PermissionsOf(root / "data" / "Natalium.ini"),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(PermissionsOf(root / "data"), fs::perms::owner_all);
    EXPECT_EQ(ModifiedOf(root / "data" / "Natalium.ini").tv_sec, kNoon2020);
}

TEST(RemoveStaleTemporaries, RemovesTheLeftoversOfOurOwnNamesThatNoWriterHolds)
{
    const fs::path folder = NewFolder("stale");
    const std::vector<std::string> stale = {
        ".Natalium.dat.a1B2c3",      // an interrupted write
        "..Natalium.dat.new.Xy12Zq", // an earlier version's data save
        ".Natalium!.dat.new",        // its fixed names
        ".Natalium!!.dat.old",        ".Natalium.conf.abcdef",
        ".Natalium.conf.part-Q1w2E3", // an earlier version's download name
    };
    const std::vector<std::string> held = {".Natalium.dat.Held01", ".Natalium.conf.Held02"};
    const std::vector<std::string> kept = {
        "Natalium.dat",        ".Natalium.dat.abc",       ".Natalium.dat.abcdef.txt",
        ".Natalium.dat.abcd!", ".Other.dat.abcdef",       ".Natalium.datXabcdef",
        "Natalium.dat.abcdef", ".Natalium.conf.abcdef.d", ".Natalium.conf.part-abc",
    };
    for (const auto& name : stale)
        WriteAll(folder / name, "personal data");
    for (const auto& name : held)
        WriteAll(folder / name, "being written");
    for (const auto& name : kept)
        WriteAll(folder / name, "someone else's");
    fs::create_directory(folder / ".Natalium.dat.folder");
    fs::create_symlink("Natalium.dat", folder / ".Natalium.dat.qwerty");
    const std::vector<std::string> names = {"Natalium.dat", "Natalium!.dat", "Natalium!!.dat",
                                            ".Natalium.dat.new", "Natalium.conf"};
    std::vector<std::string> left = kept;
    left.insert(left.end(), held.begin(), held.end());
    left.push_back(".Natalium.dat.folder");
    left.push_back(".Natalium.dat.qwerty");
    std::sort(left.begin(), left.end());

    {
        const HeldByAWriter first(folder / held[0]);
        const HeldByAWriter second(folder / held[1]);
        // New as they are, the leftovers nobody holds go at once; those held stay, even past
        // the hour.
        EXPECT_EQ(RemoveStaleTemporaries(folder.string(), names, std::time(nullptr) - 3600),
                  static_cast<int>(stale.size()));
        EXPECT_EQ(NamesIn(folder), left);
        EXPECT_EQ(RemoveStaleTemporaries(folder.string(), names, std::time(nullptr) + 60), 0);
        EXPECT_EQ(NamesIn(folder), left);
    }
    // Their writers are gone.
    EXPECT_EQ(RemoveStaleTemporaries(folder.string(), names, std::time(nullptr) - 3600), 2);
    EXPECT_EQ(NamesIn(folder).size(), left.size() - 2);
    EXPECT_EQ(RemoveStaleTemporaries((folder / "missing").string(), names, 0), 0);
}

// Each writer's next run clears what its interrupted runs left, wherever it writes: an export
// into the user's folder, a backup on a stick.
TEST(WriteFileAtomically, AWriteRemovesTheLeftoversOfEarlierWritesOfItsFiles)
{
    const fs::path folder = NewFolder("export");
    WriteAll(folder / ".cal.ics.Ab12Cd", "a killed export");
    WriteAll(folder / ".cal.ics!.Ab12Cd", "a killed export's previous version");
    WriteAll(folder / ".cal.ics.Held99", "an export under way");
    WriteAll(folder / ".other.ics.Ab12Cd", "another file's");
    const HeldByAWriter running(folder / ".cal.ics.Held99");
    AtomicWriteOptions options;
    options.generations = {(folder / "cal.ics!").string()};
    std::string error;
    ASSERT_TRUE(WriteFileAtomically((folder / "cal.ics").string(), "new", error, options)) << error;
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{".cal.ics.Held99", ".other.ics.Ab12Cd", "cal.ics"}));
}

TEST(StagedFile, TheNextDownloadRemovesWhatAKilledOneLeft)
{
    const fs::path folder = NewFolder("downloads");
    WriteAll(folder / ".Natalium235.deb.part-Xy12Zq", "half of an earlier download");
    WriteAll(folder / ".Natalium235.deb.Ab12Cd", "half of another");
    StagedFile file;
    std::string error;
    ASSERT_TRUE(file.Open((folder / "Natalium235.deb").string(), error)) << error;
    // While it is received, the download has no name at all where the file system allows it.
    EXPECT_TRUE(NamesIn(folder).empty());
    ASSERT_TRUE(file.Write("package", error)) << error;
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"Natalium235.deb"});
    EXPECT_EQ(ReadAll(folder / "Natalium235.deb"), "package");
}

// Folders made for personal data, XDG base folders included, are the user's alone, whatever
// the umask.
TEST(FileOps, FoldersMadeForPersonalDataArePrivate)
{
    const mode_t saved = ::umask(022);
    const fs::path root = NewFolder("private");
    const fs::path deep = root / "home" / ".local" / "share";
    EXPECT_TRUE(CreatePrivateFolders((deep / "Natalium").string() + "/"));
    ::setenv("XDG_DATA_HOME", (root / "xdg" / "share").c_str(), 1);
    const std::string data = DataFolderFor("Natalium");
    ::umask(saved);
    EXPECT_EQ(data, (root / "xdg" / "share" / "Natalium").string() + "/");
    for (const fs::path& folder :
         {root / "home", root / "home" / ".local", deep, deep / "Natalium", root / "xdg",
          root / "xdg" / "share", root / "xdg" / "share" / "Natalium"})
        EXPECT_EQ(PermissionsOf(folder), fs::perms::owner_all) << folder;

    WriteAll(root / "file", "x");
    errno = 0;
    EXPECT_FALSE(CreatePrivateFolders((root / "file" / "sub").string()));
    EXPECT_EQ(errno, ENOTDIR);
}

TEST(FileOps, DeleteFileAt)
{
    const fs::path root = NewFolder("delete");
    WriteAll(root / "Tmp.rtf", "x");
    DeleteFileAt((root / "Tmp.rtf").string());
    EXPECT_FALSE(fs::exists(root / "Tmp.rtf"));
    DeleteFileAt((root / "Tmp.rtf").string()); // already gone: passes silently
    EXPECT_TRUE(fs::is_directory(root));
}

} // namespace
} // namespace natalium::test
