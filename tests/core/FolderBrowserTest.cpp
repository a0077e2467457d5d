// What the folder browser reads: the places of the drive list from the mount table, the folder
// tree's walk down a path, the file list's mask, new folders and the stored layout.
#include "core/backup/BrowseLayout.h"
#include "core/backup/DrivePlaces.h"
#include "core/backup/FolderTree.h"
#include "platform/ConfigStore.h"
#include "platform/MountTable.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace natalium::test {
namespace {

// Lines as the kernel writes them: a blank in a path is \040, a stacked automount point comes
// first, optional fields run up to "-".
constexpr const char* kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "23 22 0:21 / /proc rw,nosuid - proc proc rw\n"
    "24 22 0:22 / /sys rw - sysfs sysfs rw\n"
    "30 22 8:2 / /home rw shared:5 - ext4 /dev/sda2 rw\n"
    "41 22 0:40 / /mnt/net rw - autofs systemd-1 rw\n"
    "42 22 8:3 / /mnt/data rw - ext4 /dev/sda3 rw\n"
    "50 22 8:17 / /media/anna/MY\\040STICK rw shared:9 master:2 - vfat /dev/sdb1 rw\n"
    "51 22 8:33 / /run/media/bob/Disk rw - exfat /dev/sdc1 rw\n"
    "52 22 8:33 / /run/media/bob/Disk rw - exfat /dev/sdc1 rw\n"
    "53 22 0:50 / /mnt/ram rw - tmpfs tmpfs rw\n"
    "60 22 0:51 / /media rw - tmpfs tmpfs rw\n"
    "broken line\n";

TEST(DrivePlaces, TheListHoldsRootHomeAndTheMountedDisksOnly)
{
    // The twelve lines give eleven entries: only the final "broken line" is dropped, so the Disk
    // mount listed twice is still kept at this stage.
    const std::vector<MountEntry> mounts = ParseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 11u);
    // Entry 6 is the vfat stick, and its \040 escape comes back as a blank in the mount point.
    EXPECT_EQ(mounts[6].mountPoint, "/media/anna/MY STICK");
    EXPECT_EQ(mounts[6].type, "vfat");

    // Left out are proc, sysfs, the autofs point, the /home mount itself and the tmpfs on /media,
    // and the Disk mounted twice appears once. Every root ends in a slash, and after root and home
    // the rest follow in path order.
    EXPECT_EQ(UserPlaceRoots(mounts, "/home/anna"),
              (std::vector<std::string>{"/", "/home/anna/", "/media/anna/MY STICK/", "/mnt/data/",
                                        "/mnt/ram/", "/run/media/bob/Disk/"}));
    // A home folder that is the root itself is listed once.
    EXPECT_EQ(UserPlaceRoots({}, "/"), std::vector<std::string>{"/"});
}

TEST(DrivePlaces, OnlyARemovablePlaceWithAReadableLabelIsMarked)
{
    struct Case {
        const char* driveType;
        const char* label;
        const char* text;
    };
    // Only a DRIVE_REMOVABLE place whose label is non-empty and not an error text gets the label
    // appended in brackets. An empty label, an error text or a fixed drive leaves the plain root.
    const Case cases[] = {
        {"DRIVE_REMOVABLE", "STICK", "/media/a/s/ [stick]"},
        {"DRIVE_REMOVABLE", "Error 2 No such file or directory", "/media/a/s/"},
        {"DRIVE_REMOVABLE", "", "/media/a/s/"},
        {"DRIVE_FIXED", "DATA", "/media/a/s/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrivePlaceText("/media/a/s/", c.driveType, c.label), c.text) << c.label;
}

TEST(DrivePlaces, APathBelongsToThePlaceWithTheLongestRootHoldingIt)
{
    const std::vector<DrivePlace> places = {
        {"/", "/"}, {"/home/anna/", "/home/anna/"}, {"/media/anna/S/", "/media/anna/S/ [s]"}};
    struct Case {
        const char* path;
        std::size_t place;
    };
    // Matching goes by whole root prefixes. "/home/anna" without its slash still belongs to the
    // home place, but "/home/annabel/x" does not lie under "/home/anna/" and falls back to root
    // index 0. "/media/anna/" sits above the stick's root and also falls to 0.
    const Case cases[] = {
        {"/home/anna/Backups/Natalium/", 1}, {"/home/anna", 1},   {"/home/annabel/x", 0},
        {"/media/anna/S/2026-12-06/", 2},    {"/media/anna/", 0}, {"/etc/", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceHolding(places, c.path), c.place) << c.path;
}

// Builds, under a fresh folder, two names that differ only in case, a chain Only/Deep, a plain
// file, a directory symlink, a symlink to itself and a dangling symlink, so that every listing and
// walk below meets these cases.
class FolderTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = NewFolder("tree");
        fs::create_directories(root / "Backups" / "Natalium" / "2026-12-06");
        fs::create_directories(root / "Data");
        fs::create_directories(root / "data" / "inner");
        fs::create_directories(root / "Only" / "Deep");
        WriteAll(root / "Backups" / "Natalium" / "2026-12-06" / "Natalium.dat", "x");
        WriteAll(root / "plain.txt", "x");
        fs::create_directory_symlink(root / "Backups", root / "linked");
        // A link that names itself can never resolve, so listing and walking must pass over it
        // rather than fail.
        fs::create_directory_symlink(root / "loop", root / "loop"); // points at itself
        fs::create_symlink(root / "gone", root / "dangling");
    }

    fs::path root;
};

TEST_F(FolderTreeTest, SubfoldersAreSortedAndBadEntriesSkipped)
{
    // Only entries that resolve to directories appear, the directory link included. The self-link,
    // the dangling link and the plain file are left out, and the order ignores case except that
    // "Data" comes before "data".
    EXPECT_EQ(SubfolderNames(Slashed(root)),
              (std::vector<std::string>{"Backups", "Data", "data", "linked", "Only"}));
    // A folder that does not exist and a path that names a file both give an empty list rather
    // than an error.
    EXPECT_TRUE(SubfolderNames(Slashed(root / "vanished")).empty());
    EXPECT_TRUE(SubfolderNames(Slashed(root / "plain.txt")).empty());
}

TEST_F(FolderTreeTest, TheWalkDownMatchesExactlyFirstAndStopsAtTheDeepestFolder)
{
    const std::string base = Slashed(root);
    struct Case {
        std::string path;
        std::vector<std::string> folders;
    };
    // Each step looks first for the exact name, then for the first case-insensitive match, and the
    // walk stops at the last step that exists. A missing date folder keeps Backups/Natalium, a
    // trailing file name is dropped and ".." is resolved. A self-link, the base itself or a path
    // outside the base give nothing.
    const Case cases[] = {
        {base + "Backups/Natalium/2026-12-06/", {"Backups", "Natalium", "2026-12-06"}},
        {base + "backups/NATALIUM/2026-12-06", {"Backups", "Natalium", "2026-12-06"}},
        {base + "Backups/Natalium/2026-12-07/x/", {"Backups", "Natalium"}},
        {base + "Backups/Natalium/2026-12-06/Natalium.dat", {"Backups", "Natalium", "2026-12-06"}},
        {base + "Data/", {"Data"}}, // the exact name wins over "data"
        {base + "data/inner", {"data", "inner"}},
        {base + "DATA/inner", {"Data"}}, // the first case-insensitive match, which has no inner
        {base + "only/deep", {"Only", "Deep"}},
        {base + "linked/Natalium", {"linked", "Natalium"}},
        {base + "loop/x", {}},
        {base + "Backups/../Data", {"Data"}},
        {base, {}},
        {"/somewhere/else/", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeepestExistingFolders(base, c.path), c.folders) << c.path;
}

TEST_F(FolderTreeTest, TheFileListTakesTheMaskWithoutRegardToCase)
{
    const fs::path folder = root / "files";
    for (const char* name : {"Natalium.dat", "OLD.DAT", ".hidden.dat", "Natalium.ini", "README"})
        WriteAll(folder / name, "x");
    fs::create_directories(folder / "sub.dat");
    fs::create_symlink(folder / "nothing.dat", folder / "dangling.dat");

    struct Case {
        const char* mask;
        std::vector<std::string> names;
    };
    // An empty mask behaves as "*.*", which also takes names without a dot and hidden names.
    // Several masks are split on ";" with blanks around them, and matching ignores case. Neither
    // the folder named sub.dat nor the dangling link is listed.
    const Case cases[] = {
        {"*.*", {".hidden.dat", "Natalium.dat", "Natalium.ini", "OLD.DAT", "README"}},
        {"", {".hidden.dat", "Natalium.dat", "Natalium.ini", "OLD.DAT", "README"}},
        {"*.dat", {".hidden.dat", "Natalium.dat", "OLD.DAT"}},
        {"*.dat; *.INI", {".hidden.dat", "Natalium.dat", "Natalium.ini", "OLD.DAT"}},
        {"*.log", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNamesMatching(Slashed(folder), c.mask), c.names) << c.mask;
}

TEST_F(FolderTreeTest, NewFoldersAreMadeOnceAndBadNamesRefused)
{
    const std::string base = Slashed(root);
    std::string error;
    // A second request for the same name reports AlreadyExists, and a name with a slash creates
    // each missing level.
    EXPECT_EQ(CreateNewFolder(base, "Fresh", error), NewFolderResult::Created);
    EXPECT_TRUE(fs::is_directory(root / "Fresh"));
    EXPECT_EQ(CreateNewFolder(base, "Fresh", error), NewFolderResult::AlreadyExists);
    EXPECT_EQ(CreateNewFolder(base, "a/b", error), NewFolderResult::Created);
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    // Empty, absolute and ".."-escaping names are refused before anything is made, so no "outside"
    // folder appears next to the tree.
    for (const char* bad : {"", "/etc/x", "../outside", "x/../../y"})
        EXPECT_EQ(CreateNewFolder(base, bad, error), NewFolderResult::InvalidName) << bad;
    EXPECT_FALSE(fs::exists(root.parent_path() / "outside"));

    // A parent that is a file makes creation fail, and the error text names that path.
    EXPECT_EQ(CreateNewFolder(base + "plain.txt/", "x", error), NewFolderResult::Failed);
    EXPECT_NE(error.find("plain.txt"), std::string::npos) << error;
}

TEST(BrowseLayout, EachModeHasItsOwnRectangleAndTheTreeIsAtLeast200Wide)
{
    const ConfigStore store((NewFolder("layout") / "Natalium.conf").string());
    // With nothing stored, each mode has its own default rectangle, and the large mode's splitter
    // defaults to 200.
    const BrowseLayout small = ReadBrowseLayout(store, false);
    EXPECT_EQ(small.geometry.top, 200);
    EXPECT_EQ(small.geometry.left, 600);
    EXPECT_EQ(small.geometry.width, 350);
    EXPECT_EQ(small.geometry.height, 550);
    const BrowseLayout large = ReadBrowseLayout(store, true);
    EXPECT_EQ(large.geometry.left, 500);
    EXPECT_EQ(large.geometry.width, 550);
    EXPECT_EQ(large.splitter, 200);

    std::string error;
    // Stored values are limited on reading: a splitter of 150 comes back as 200 and a negative top
    // as 0.
    ASSERT_TRUE(store.WriteInteger("Defaults", "browse splitter", 150, error));
    ASSERT_TRUE(store.WriteInteger("Defaults", "Browse Large Top", -40, error));
    EXPECT_EQ(ReadBrowseLayout(store, true).splitter, 200);
    EXPECT_EQ(ReadBrowseLayout(store, true).geometry.top, 0);

    BrowseLayout stored;
    stored.geometry = {10, 20, 640, 480};
    stored.splitter = 260;
    // Storing the large layout leaves the folder-mode layout alone, which the final folder-mode
    // read checks.
    ASSERT_TRUE(StoreBrowseLayout(store, true, stored, error)) << error;
    const BrowseLayout back = ReadBrowseLayout(store, true);
    EXPECT_EQ(back.geometry.top, 10);
    EXPECT_EQ(back.geometry.left, 20);
    EXPECT_EQ(back.geometry.width, 640);
    EXPECT_EQ(back.geometry.height, 480);
    EXPECT_EQ(back.splitter, 260);
    EXPECT_EQ(ReadBrowseLayout(store, false).geometry.width, 350); // folder mode untouched
}

} // namespace
} // namespace natalium::test
