// The program's own files are recognised under every name a write could reach them by, and
// nothing else is taken for one.
#include "core/model/OwnFiles.h"
#include "core/integration/calendar/CalendarExport.h"
#include "platform/SameFile.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace natalium::test {
namespace {

// Builds a folder tree for each test: a data folder holding the list, the vocabulary and a working
// file, an empty second data folder, a program folder, a settings file at the root, and an
// unrelated folder holding a photo.
class OwnFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = NewFolder("own");
        data = root / "data";
        moved = root / "moved";
        program = root / "program";
        other = root / "other";
        for (const fs::path& folder : {data / "Temp", moved, program, other})
            fs::create_directories(folder);
        WriteAll(data / "Natalium.dat", "05-03-1980 Anna\r\n");
        WriteAll(data / "Natalium.ini", "[Words]\n");
        WriteAll(data / "Temp" / "Tmp.rtf", "{\\rtf1}");
        WriteAll(root / "Natalium.conf", "[Options]\n");
        WriteAll(program / "natalium", "program");
        WriteAll(other / "photo.jpg", "photo");
        // Both folders count as data folders, so the empty "moved" folder still makes its
        // Natalium.dat an own file.
        places.dataFolders = {Slashed(moved), Slashed(data)};
        places.programFolder = Slashed(program);
        places.settingsFile = (root / "Natalium.conf").string();
    }

    // The fixture's folders, and the places handed to every own-file check.
    fs::path root, data, moved, program, other;
    OwnFilePlaces places;
};

TEST_F(OwnFilesTest, EveryNameOfAnOwnFileIsRefused)
{
    // These links are made before the cases. They point to own files and folders, one points to a
    // file that is not there, and one is relative: from "other" it leads to data/Natalium_old.ini,
    // which is also not created.
    fs::create_symlink(data / "Natalium.dat", other / "link.ics");
    fs::create_symlink(other / "link.ics", other / "link-to-link.ics");
    fs::create_symlink(data / "Natalium!!.dat", other / "not-yet.ics"); // that file is not there
    fs::create_symlink("../data/Natalium_old.ini", other / "relative.rtf");
    fs::create_hard_link(data / "Natalium.ini", other / "hard.rtf");
    fs::create_hard_link(program / "natalium", other / "program-copy");
    fs::create_symlink(data, other / "folder-link");
    const struct {
        const char* why;
        fs::path target;
        bool own;
    } cases[] = {
        {"the list", data / "Natalium.dat", true},
        {"its previous versions, not there yet", data / "Natalium!.dat", true},
        {"", data / "Natalium!!.dat", true},
        {"the vocabulary", data / "Natalium.ini", true},
        {"its kept copy", data / "Natalium_old.ini", true},
        {"the working file", data / "Temp" / "Tmp.rtf", true},
        {"the log a restore brings back", data / "Natalium.log", true},
        {"what a sync with a server keeps", data / "Natalium.sync", true},
        {"its lock", data / "Natalium.sync.lock", true},
        {"the settings", root / "Natalium.conf", true},
        {"the folder the settings moved the list to", moved / "Natalium.dat", true},
        {"another path to the folder", data / "Temp" / ".." / "Natalium.dat", true},
        {"a folder reached by a link", other / "folder-link" / "Natalium.ini", true},
        {"a link", other / "link.ics", true},
        {"a link to a link", other / "link-to-link.ics", true},
        {"a link to an own file not yet made", other / "not-yet.ics", true},
        {"a relative link", other / "relative.rtf", true},
        {"a hard link", other / "hard.rtf", true},
        {"a file of the program folder", program / "natalium", true},
        {"a new file in the program folder", program / "export.ics", true},
        {"a hard link of a program file", other / "program-copy", true},
        {"a new file elsewhere", other / "birthdays.ics", false},
        {"another file", other / "photo.jpg", false},
        {"a file named like an own one elsewhere", other / "Natalium.dat", false},
        {"a name only like an own one", data / "natalium.dat", false},
        {"another file in the data folder", data / "birthdays.ics", false},
    };
    // Both checks must agree, and the refusal text is empty exactly when the file is not an own
    // file.
    for (const auto& c : cases) {
        EXPECT_EQ(IsOwnFile(places, c.target.string()), c.own) << c.why << ": " << c.target;
        EXPECT_EQ(OwnFileRefusal(places, c.target.string(), "ENU").empty(), !c.own) << c.why;
    }
    // The refusal is the target path followed by a fixed sentence in the chosen language.
    EXPECT_EQ(OwnFileRefusal(places, (data / "Natalium.dat").string(), "ENU"),
              (data / "Natalium.dat").string() +
                  " is one of Natalium's own files and is not overwritten. Choose another file.");
    EXPECT_EQ(OwnFileRefusal(places, (data / "Natalium.ini").string(), "NLD"),
              (data / "Natalium.ini").string() +
                  " is een van de eigen bestanden van Natalium en wordt niet overschreven. Kies "
                  "een ander bestand.");
}

// A link that leads to a list version that is not there yet is refused like the list itself.
TEST_F(OwnFilesTest, TheCalendarIsNotWrittenOverAnOwnFile)
{
    fs::create_symlink(data / "Natalium!.dat", other / "not-yet.ics");
    CalendarExport calendar;
    calendar.events.push_back(YearlyEvent{});
    calendar.events.back().summary = "Anna";
    calendar.events.back().year = 1980;
    calendar.events.back().month = 3;
    calendar.events.back().day = 5;
    calendar.events.back().uid = "x@natalium";
    for (const fs::path& target : {data / "Natalium.dat", other / "not-yet.ics"}) {
        std::string error;
        EXPECT_FALSE(WriteCalendarFile(target.string(), calendar, 0, "NLD", places, error));
        EXPECT_NE(error.find("eigen bestanden van Natalium"), std::string::npos) << error;
    }
    // Refusing the write leaves the list unchanged and does not create the file behind the link; a
    // new file outside the own places is still written.
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), "05-03-1980 Anna\r\n");
    EXPECT_FALSE(fs::exists(data / "Natalium!.dat"));
    std::string error;
    EXPECT_TRUE(
        WriteCalendarFile((other / "birthdays.ics").string(), calendar, 0, "ENU", places, error))
        << error;
}

// A calendar file in /tmp that another user replaced by a link to one of the user's files is
// refused with a message in the user's language, and the file it leads to keeps its content.
TEST_F(OwnFilesTest, TheCalendarIsNotWrittenThroughAnotherUsersLink)
{
    // Only root can give a link an owner other than itself, so the test is skipped for other
    // users.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user can only be made as root";
    const fs::path shared = root / "tmp";
    fs::create_directory(shared);
    // A world-writable folder with the sticky bit, set up like /tmp.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path link = shared / "birthdays.ics";
    fs::create_symlink(other / "photo.jpg", link);
    // The link now belongs to a user other than root, the user running the test.
    ASSERT_EQ(::lchown(link.c_str(), 4242, 4242), 0);
    CalendarExport calendar;
    const struct {
        const char* language;
        const char* message;
    } cases[] = {
        {"ENU", " is a link that another user put in a shared folder. Natalium does not write "
                "through it. Choose another file."},
        {"NLD", " is een koppeling die een andere gebruiker in een gedeelde map heeft gezet. "
                "Natalium schrijft er niet doorheen. Kies een ander bestand."},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteCalendarFile(link.string(), calendar, 0, c.language, places, error));
        EXPECT_EQ(error, link.string() + c.message);
    }
    // After the refusals the photo keeps its content and the link is still a link.
    EXPECT_EQ(ReadAll(other / "photo.jpg"), "photo");
    EXPECT_TRUE(fs::is_symlink(link));
}

} // namespace
} // namespace natalium::test
