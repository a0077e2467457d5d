/*
 * Tests reading, opening and saving the birthday data file through a DataFileContext, checking the
 * file on disk, the entry grid, the EditState flags and what RecordingDialogs recorded. Fixture
 * gives each test its own folder, and it builds a new context for each call from its current
 * fields, so a test can change the sort order, size limit, lock wait or folder between two saves.
 * A save compares the file with what was last read and asks before it overwrites a changed file.
 * It waits for the folder's lock file and keeps the two previous versions as "!" and "!!"
 * generations. A file over the size or entry limit is refused, and it is never saved over.
 */
#include "core/model/DataFile.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"
#include "core/model/AppState.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/model/SortGrid.h"
#include "core/support/DateHelpers.h"
#include "platform/BoundedFile.h"
#include "platform/InstanceLock.h"
#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace natalium::test {
namespace {

// NATALIUM_TEST_DATA is set when the tests are built. The trailing slash lets fixture file names
// be appended directly.
const std::string kFixtures = std::string(NATALIUM_TEST_DATA) + "/datafile/";

// Builds a line the way the writer does: date, one blank and name, cut or padded to 40, then CR
// LF. resize counts bytes, so this matches the writer only for names in single-byte characters.
std::string Line40(const std::string& date, const std::string& name)
{
    std::string line = date + " " + name;
    line.resize(40, ' ');
    return line + "\r\n";
}

// Holds everything a DataFileContext is built from. The file calls share it, so a read followed by
// a save sees the same list and flags, as they would in the program.
struct Fixture {
    AppState state;
    EditState edits;
    EntryList entries;
    RecordingDialogs dialogs;
    std::string folder;
    std::optional<int> sortOrder; // what a save sorts by first
    // Reads and saves use the real limit unless a test lowers it to reach the limit with small
    // files.
    std::uint64_t sizeLimit = kDataFileSizeLimit;
    // A test can shorten this to see a save give up while another holder keeps the lock.
    int lockWait = kSaveLockWaitMilliseconds;

    // The folder is joined to file names by plain string concatenation, so it must end in a
    // separator.
    explicit Fixture(const std::string& name, const std::string& language = "ENU")
        : folder(Slashed(NewFolder(name))), language_(language)
    {
        state.columnTitles = {"Name", "Date", "Age"};
    }

    // A new context is made for every call, so a field changed since the last call takes effect on
    // the next one.
    DataFileContext Context()
    {
        DataFileContext context(state, edits, entries, dialogs);
        context.languageCode = language_;
        context.dataFolder = folder;
        context.mainCaption = "Natalium, version 2.34a";
        context.sortOrder = sortOrder;
        context.sizeLimit = sizeLimit;
        context.lockWaitMilliseconds = lockWait;
        return context;
    }

    ReadOutcome Read(const std::string& path)
    {
        auto context = Context();
        return ReadDataFile(context, path);
    }
    ReadOutcome ReadDefault() { return Read(folder + "Natalium.dat"); }
    // Returns what SpeedSaveClick returns: true only when the list was written.
    bool Save()
    {
        auto context = Context();
        return SpeedSaveClick(context);
    }
    // Rebuilds the grid in the layout the program keeps: the heading in row 0, one row per entry
    // with the name and date cells, and one empty row at the end.
    void SetEntries(const std::vector<std::pair<std::string, std::string>>& namesAndDates)
    {
        entries.ResetToHeading(state.columnTitles);
        for (const auto& [name, date] : namesAndDates)
            entries.AppendRow({name, date});
        entries.AppendRow();
    }
    std::vector<std::pair<std::string, std::string>> Entries() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        // Row 0 is the heading, and the condition stops before the empty last row. A grid of two
        // rows therefore gives no entries.
        for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row)
            out.emplace_back(entries.Cell(kNameColumn, row), entries.Cell(kDateColumn, row));
        return out;
    }

private:
    std::string language_;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(DataFile, ReadsEntriesByTheLenientRules)
{
    Fixture f("read");
    // The flags are set as if the list had been edited, so the checks below show that a read
    // resets them.
    f.edits.Edited();
    f.edits.FileOpened(false, true);
    const std::string before = ReadAll(kFixtures + "mixed.dat");
    const ReadOutcome outcome = f.Read(kFixtures + "mixed.dat");

    EXPECT_TRUE(outcome.found);
    // The semicolon line gives "Smith, John". A name keeps its inner run of blanks, a date line
    // with no name gives an empty name, and a date keeps a blank that came before its semicolon.
    EXPECT_EQ(f.Entries(), (Pairs{{"Smith, John", "1965-03-12"},
                                  {"John Smith", "12-03-1965"},
                                  {"Anna   de Vries", "25-12-1990"},
                                  {"Piet", "07-07-2001"},
                                  {"", "31-01-1980"},
                                  {"semi after", "01-02-1999 "}}));
    EXPECT_EQ(f.entries.Row(0), (EntryRow{"Name", "Date", "Age"}));
    EXPECT_EQ(f.entries.Row(f.entries.RowCount() - 1), EntryRow{});
    EXPECT_EQ(outcome.entryCount, 6U);
    EXPECT_EQ(NamesReadText("ENU", outcome.entryCount), "6 Names read");
    EXPECT_EQ(NamesReadText("NLD", outcome.entryCount), "6 Namen gelezen");

    // The first entry is year-first, so the format becomes 0 and the short date format is set to
    // match it.
    EXPECT_EQ(outcome.dateFormat, 0);
    EXPECT_EQ(f.state.shortDateFormat, "yyyy-mm-dd");
    const std::string pattern = DateFormatPattern(ShortDateFormatIndex(f.state.shortDateFormat));
    EXPECT_EQ(DateFormatLabelText("ENU", pattern), "Date Format: jjjj-mm-dd");
    EXPECT_EQ(DateFormatLabelText("NLD", pattern), "Datumformaat: jjjj-mm-dd");

    EXPECT_TRUE(f.edits.Loaded());
    EXPECT_TRUE(f.edits.EditEnabled());
    EXPECT_FALSE(f.edits.Changed());
    EXPECT_FALSE(f.edits.SaveEnabled());
    EXPECT_FALSE(f.edits.ForeignFile());
    // The first entry makes the format year-first; the dates written otherwise cannot be read
    // with it, and are named together, once.
    EXPECT_EQ(outcome.unreadableDates, 5U);
    ASSERT_EQ(f.dialogs.messages.size(), 1U);
    const std::string& report = f.dialogs.messages[0];
    for (const char* line :
         {"Line 3 of ", "Line 7 of ", "Line 8 of ", "Line 10 of ", "Line 11 of "})
        EXPECT_NE(report.find(line), std::string::npos) << line << " in " << report;
    EXPECT_EQ(report.find("Line 2 of "), std::string::npos) << report;
    // Reading never writes: the fixture's bytes are unchanged.
    EXPECT_EQ(ReadAll(kFixtures + "mixed.dat"), before);
}

TEST(DataFile, LineEndingsAndEncodings)
{
    Fixture f("endings");
    const std::string crlf = "25-03-1965 Jan\r\n12-03-1970 Piet\r\n";
    const Pairs expected = {{"Jan", "25-03-1965"}, {"Piet", "12-03-1970"}};
    // The same two entries must come from CR LF text, from LF text with no final break, from
    // CR-only text and from CR LF text after a byte-order mark. All give day-first, because one
    // day is above 12.
    for (const std::string& text :
         {crlf, std::string("25-03-1965 Jan\n12-03-1970 Piet"),
          std::string("25-03-1965 Jan\r12-03-1970 Piet\r"), "\xEF\xBB\xBF" + crlf}) {
        WriteAll(f.folder + "Natalium.dat", text);
        const ReadOutcome outcome = f.ReadDefault();
        EXPECT_EQ(f.Entries(), expected);
        EXPECT_EQ(outcome.dateFormat, 2);
        EXPECT_EQ(f.state.shortDateFormat, "dd-mm-yyyy");
    }

    // Lines added in UTF-8 to a file from Windows: each line is read in its own encoding.
    const std::string renee = "Ren\xC3\xA9" + std::string("e");
    // The first line is in a single-byte encoding and the second in UTF-8, and both must give the
    // same UTF-8 name. Decoding is therefore decided line by line, not once per file.
    WriteAll(f.folder + "Natalium.dat",
             "25-03-1965 Ren\xE9" + std::string("e\r\n12-03-1970 ") + renee + "\r\n");
    f.ReadDefault();
    EXPECT_EQ(f.Entries(), (Pairs{{renee, "25-03-1965"}, {renee, "12-03-1970"}}));

    // A file from Windows: read as Windows-1252, left as it is until saved, then UTF-8.
    const std::string path = f.folder + "Natalium.dat";
    fs::copy_file(kFixtures + "windows1252.dat", path, fs::copy_options::overwrite_existing);
    const std::string before = ReadAll(path);
    f.ReadDefault();
    EXPECT_EQ(f.Entries(), (Pairs{{"Ren\xC3\xA9 M\xC3\xBCller", "25-03-1965"},
                                  {"\xE2\x82\xACuro Man", "12-03-1970"}}));
    // A read never converts the file; only a save rewrites it, and it writes UTF-8.
    EXPECT_EQ(ReadAll(path), before);
    f.edits.Edited();
    ASSERT_TRUE(f.Save());
    // 40 characters each, more bytes than that.
    EXPECT_EQ(ReadAll(path), "25-03-1965 Ren\xC3\xA9 M\xC3\xBCller" + std::string(18, ' ') +
                                 "\r\n" + "12-03-1970 \xE2\x82\xACuro Man" + std::string(21, ' ') +
                                 "\r\n");
}

TEST(DataFile, EmptyFileGivesNoEntriesAndYearFirst)
{
    Fixture f("empty");
    // The state starts day-first, so that every case must show the read setting it to year-first
    // when there are no entries.
    f.state.shortDateFormat = "dd-mm-yyyy";
    const std::string shippedTemplate = ReadAll(std::string(NATALIUM_SOURCE_DATA) + "/Default.dat");
    ASSERT_FALSE(shippedTemplate.empty());
    for (const std::string& text :
         {std::string(), std::string("Only a comment\r\n\r\n"), shippedTemplate}) {
        WriteAll(f.folder + "Natalium.dat", text);
        const ReadOutcome outcome = f.ReadDefault();
        EXPECT_TRUE(outcome.found);
        EXPECT_EQ(outcome.entryCount, 0U);
        // Two rows mean the heading and the empty last row, with no entries between them.
        EXPECT_EQ(f.entries.RowCount(), 2U);
        EXPECT_EQ(NamesReadText("ENU", outcome.entryCount), "0 Names read");
        EXPECT_EQ(f.state.shortDateFormat, "yyyy-mm-dd");
    }
}

TEST(DataFile, UnreadableDateDoesNotCutTheListShort)
{
    Fixture f("baddate");
    const std::string path = f.folder + "Natalium.dat";
    WriteAll(path, "12-03-1965 Jan\r\n1x-05-1970 Kees\r\n25-12-1990 Piet\r\n31-12-1991 Marie\r\n");
    const ReadOutcome outcome = f.ReadDefault();

    // The unreadable date stays in the grid: all four entries are read and Marie is in row 4. The
    // format is still decided as day-first by the entry with day 25.
    EXPECT_EQ(outcome.entryCount, 4U);
    EXPECT_EQ(f.entries.Cell(kNameColumn, 4), "Marie");
    EXPECT_EQ(f.entries.Row(5), EntryRow{});
    EXPECT_EQ(outcome.dateFormat, 2);
    EXPECT_EQ(outcome.unreadableDates, 1U);
    ASSERT_EQ(f.dialogs.messages.size(), 1U);
    // The message uses "\r" between its parts, and it gives the line number, the date as written,
    // and the promise that the file is left unchanged.
    EXPECT_EQ(f.dialogs.messages[0],
              "Line 2 of " + path +
                  ":\r'1x-05-1970' is not a valid date\rThese lines are left out of the "
                  "reminders; the file is not changed.");

    // Saving the list keeps every entry, the unreadable one included.
    f.edits.Edited();
    ASSERT_TRUE(f.Save());
    const std::string saved = ReadAll(path);
    EXPECT_NE(saved.find("1x-05-1970 Kees"), std::string::npos);
    EXPECT_NE(saved.find("31-12-1991 Marie"), std::string::npos);
}

TEST(DataFile, BadInputIsReadWithoutHarm)
{
    Fixture f("badinput");
    const std::string path = f.folder + "Natalium.dat";
    std::string binary;
    // The multiplier 37 is odd and so has no common factor with 256, so each run of 256 values
    // hits every byte once. The 4096 bytes give each byte value 16 times.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37 + 11) % 256);
    // A 5 MiB line is well below the size limit but far longer than any real line.
    const std::string hugeLine = "12-03-1965 " + std::string(5 * 1024 * 1024, 'x') + "\r\n";
    const std::string inputs[] = {
        binary,
        std::string("12-03-1965 A\0B\r\n\0\0\0\r\n25-12-1990 C\r\n", 33),
        hugeLine + "25-12-1990 Piet\r\n",
        "31-02-1980 Impossible\r\n00-00-0000 Zero\r\n1-2 Short\r\n9\r\n",
        "25-03-1965 \xC3\r\n12-03-1970 \xFF\xFE\r\n",
    };
    // For every input the read must find the file, leave it unchanged, keep each cell valid UTF-8
    // and end the grid with an empty row.
    for (const std::string& input : inputs) {
        WriteAll(path, input);
        f.dialogs.messages.clear();
        const ReadOutcome outcome = f.ReadDefault();
        EXPECT_TRUE(outcome.found);
        EXPECT_EQ(ReadAll(path), input);
        for (std::size_t row = 1; row < f.entries.RowCount(); ++row)
            for (const std::string& cell : f.entries.Row(row))
                EXPECT_TRUE(IsValidUtf8(cell));
        EXPECT_EQ(f.entries.Row(f.entries.RowCount() - 1), EntryRow{});
    }
    // The last input: invalid UTF-8 read as Windows-1252.
    EXPECT_EQ(f.Entries(), (Pairs{{"\xC3\x83", "25-03-1965"}, {"\xC3\xBF\xC3\xBE", "12-03-1970"}}));
}

TEST(DataFile, MissingFileStartsANewList)
{
    Fixture f("missing", "NLD");
    // The list is marked edited before the read, which shows that a missing file still starts the
    // new list in the state checked below.
    f.edits.Edited();
    const ReadOutcome outcome = f.ReadDefault();

    EXPECT_FALSE(outcome.found);
    // A missing file is reported only by a timed message of two lines, not by a message the user
    // must close.
    ASSERT_EQ(f.dialogs.timed.size(), 1U);
    EXPECT_EQ(f.dialogs.timed[0].firstLine, "Natalium-gegevens niet gevonden.");
    EXPECT_EQ(f.dialogs.timed[0].secondLine, "U kunt nu een nieuw bestand aanmaken.");
    EXPECT_TRUE(outcome.newList); // for the editor to open on
    EXPECT_EQ(NewListEditorCaption("NLD", f.state.productName),
              "Natalium - Aanmaken nieuw bestand");
    EXPECT_EQ(f.entries.RowCount(), 2U);
    EXPECT_EQ(f.entries.Row(0), (EntryRow{"Name", "Date", "Age"}));
    EXPECT_TRUE(f.edits.NewFile());
    EXPECT_TRUE(f.edits.SaveEnabled());
    EXPECT_TRUE(f.edits.EditEnabled());
    EXPECT_TRUE(f.edits.Changed()); // unchanged
}

TEST(DataFile, SaveWritesFortyCharacterLinesAndTwoGenerations)
{
    Fixture f("save");
    const std::string data = f.folder + "Natalium.dat";
    const std::string first = f.folder + "Natalium!.dat";
    const std::string second = f.folder + "Natalium!!.dat";

    // A new list: the first save makes no backups.
    f.ReadDefault();
    // ReadDefault found no file, so the list counts as new. The first save of a new list makes no
    // backup generations.
    ASSERT_TRUE(f.edits.NewFile());
    // Saved in the order of the sort setting.
    f.SetEntries({{"Jan", "25-12-1990"}, {"Bartholomeus Alexander van den Berg", "12-03-1965"}});
    // The save sorts by name, so the entry added second is written first.
    f.sortOrder = kSortByName;
    ASSERT_TRUE(f.Save());
    const std::string v1 = ReadAll(data);
    EXPECT_EQ(v1, Line40("12-03-1965", "Bartholomeus Alexander van den Berg") +
                      Line40("25-12-1990", "Jan"));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_FALSE(f.edits.NewFile());
    EXPECT_FALSE(f.edits.SaveEnabled());
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    // The saved file is readable and writable by its owner only.
    EXPECT_EQ(PermissionsOf(data), ownerOnly);

    // Reading it back gives the shortened name.
    f.ReadDefault();
    // The name written was cut to 29 characters, and reading it back gives the cut name.
    EXPECT_EQ(f.entries.Cell(kNameColumn, 1), "Bartholomeus Alexander van de");

    // As a copied template would be: readable by all. Its backups become owner-only too.
    fs::permissions(data, ownerOnly | fs::perms::group_read | fs::perms::others_read);
    f.SetEntries({{"Piet", "01-01-2000"}});
    ASSERT_TRUE(f.Save());
    const std::string v2 = ReadAll(data);
    f.SetEntries({{"Marie", "02-02-2002"}});
    ASSERT_TRUE(f.Save());
    // Each save moves the current file to "!" and the old "!" to "!!". After three saves "!" holds
    // the second version, "!!" holds the first, and nothing older is kept.
    EXPECT_EQ(ReadAll(data), Line40("02-02-2002", "Marie"));
    EXPECT_EQ(ReadAll(first), v2);
    EXPECT_EQ(ReadAll(second), v1);
    for (const std::string& path : {data, first, second})
        EXPECT_EQ(PermissionsOf(path), ownerOnly) << path;

    // Only the three files, the people's identities beside them and the list's lock remain: no
    // temporary file is left behind.
    EXPECT_EQ(NamesIn(f.folder),
              (std::vector<std::string>{"Natalium!!.dat", "Natalium!.dat", "Natalium.dat",
                                        "Natalium.lock", "Natalium.uid"}));
    // The lock file is only a file to lock, so it stays empty.
    EXPECT_EQ(fs::file_size(f.folder + "Natalium.lock"), 0U); // nothing of the list is in it
}

// A list kept in a synced folder, reached through a link in the data folder.
TEST(DataFile, SaveThroughALinkKeepsTheLinkAndTouchesNoModeOutside)
{
    Fixture f("linked");
    const fs::path synced = NewFolder("synced") / "birthdays.dat";
    WriteAll(synced, Line40("01-01-1990", "Before"));
    fs::permissions(synced, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    // The data file in the data folder is a symbolic link to a file in another folder.
    fs::create_symlink(synced, f.folder + "Natalium.dat");
    f.ReadDefault();
    f.SetEntries({{"After", "02-02-2002"}});
    ASSERT_TRUE(f.Save());

    // The save writes through the link into its target: the link itself stays and still points to
    // the same file.
    EXPECT_TRUE(fs::is_symlink(f.folder + "Natalium.dat"));
    EXPECT_EQ(fs::read_symlink(f.folder + "Natalium.dat"), synced);
    EXPECT_EQ(ReadAll(synced), Line40("02-02-2002", "After"));
    // The target keeps its wider mode; only files in the data folder are made private.
    EXPECT_EQ(PermissionsOf(synced), fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read | fs::perms::others_read);
    // The generation is a file of its own in the data folder, private like every other.
    EXPECT_FALSE(fs::is_symlink(f.folder + "Natalium!.dat"));
    EXPECT_EQ(ReadAll(f.folder + "Natalium!.dat"), Line40("01-01-1990", "Before"));
    EXPECT_EQ(PermissionsOf(f.folder + "Natalium!.dat"),
              fs::perms::owner_read | fs::perms::owner_write);
    // The generation is made in the data folder, so the target's folder gets no backup or
    // temporary files.
    EXPECT_EQ(NamesIn(synced.parent_path()), std::vector<std::string>{"birthdays.dat"});
}

TEST(DataFile, NewListKeepsAnExistingDataFileAsBackup)
{
    // The data file existed but could not be read, so a new list was started: saving it must
    // not throw the old file away.
    Fixture f("newlist");
    // A stale "!" generation is present, but the data file itself is not.
    WriteAll(f.folder + "Natalium!.dat", Line40("01-01-1990", "Stale"));
    {
        auto context = f.Context();
        MakeNewFile(context);
    }
    f.SetEntries({{"Jan", "12-03-1965"}});
    // With no data file there is nothing to move into "!", so the stale generation is kept and no
    // "!!" is made.
    ASSERT_TRUE(f.Save()); // no data file: nothing to keep, the stale backup stays
    EXPECT_EQ(ReadAll(f.folder + "Natalium!.dat"), Line40("01-01-1990", "Stale"));
    EXPECT_FALSE(fs::exists(f.folder + "Natalium!!.dat"));

    {
        auto context = f.Context();
        MakeNewFile(context);
    }
    f.SetEntries({{"Piet", "01-01-2000"}});
    // Now a data file exists, so the new list's save rotates: the previous save goes to "!" and
    // the stale file moves to "!!".
    ASSERT_TRUE(f.Save());
    EXPECT_EQ(ReadAll(f.folder + "Natalium.dat"), Line40("01-01-2000", "Piet"));
    EXPECT_EQ(ReadAll(f.folder + "Natalium!.dat"), Line40("12-03-1965", "Jan"));
    EXPECT_EQ(ReadAll(f.folder + "Natalium!!.dat"), Line40("01-01-1990", "Stale"));
}

TEST(DataFile, SaveCreatesAPrivateDataFolder)
{
    Fixture f("folder");
    // Neither level of the data folder exists yet; the save has to create both.
    f.folder += "sub/Natalium/";
    f.SetEntries({{"Jan", "12-03-1965"}});
    f.edits.NewListStarted();
    ASSERT_TRUE(f.Save());
    // The created folder gets owner-only access (read, write and search for the owner).
    EXPECT_EQ(PermissionsOf(f.folder), fs::perms::owner_all);
    EXPECT_EQ(ReadAll(f.folder + "Natalium.dat"), Line40("12-03-1965", "Jan"));
}

TEST(DataFile, FailedSaveLosesNothing)
{
    struct Case {
        const char* what;
        bool needsNonRoot;
        std::function<void(const std::string& folder)> breakIt;
    };
    const Case cases[] = {
        {"data folder below a regular file", false,
         [](const std::string& folder) { WriteAll(folder + "blocker", "x"); }},
        {"data file replaced by a folder", false,
         [](const std::string& folder) {
             fs::remove(folder + "Natalium.dat");
             WriteAll(folder + "Natalium.dat/inside", "x");
         }},
        {"read-only data folder", true,
         [](const std::string& folder) {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         }},
    };
    for (const auto& c : cases) {
        // Root is not stopped by folder permissions, so the read-only case would not fail when the
        // test runs as root.
        if (c.needsNonRoot && geteuid() == 0)
            continue;
        Fixture f(std::string("fail-") + (c.needsNonRoot ? "ro" : "x"));
        WriteAll(f.folder + "Natalium.dat", Line40("01-01-2000", "Current"));
        WriteAll(f.folder + "Natalium!.dat", Line40("01-01-2000", "Previous"));
        WriteAll(f.folder + "Natalium!!.dat", Line40("01-01-2000", "Oldest"));
        f.ReadDefault();
        f.SetEntries({{"New", "02-02-2002"}});
        f.edits.Edited();
        // The list's lock is made once and holds no data: a failed save may have made it.
        WriteAll(f.folder + "Natalium.lock", "");
        c.breakIt(f.folder);
        // The first snapshot root is kept because, for the "blocker" case, f.folder is then
        // pointed below the regular file.
        const std::string original = f.folder;
        if (std::string(c.what).find("regular file") != std::string::npos)
            f.folder += "blocker/";
        // The snapshot holds every path below the folder with the content of each regular file,
        // sorted, so any file created, changed or removed shows as a difference.
        const auto snapshot = [&] {
            std::vector<std::string> contents;
            for (const auto& entry : fs::recursive_directory_iterator(original))
                contents.push_back(entry.path().string() + "=" +
                                   (entry.is_regular_file() ? ReadAll(entry.path()) : "(folder)"));
            std::sort(contents.begin(), contents.end());
            return contents;
        };
        const auto before = snapshot();

        // A folder in the data file's place is a change since the read: told to go on anyway.
        f.dialogs.answers = {Answer::Yes};
        EXPECT_FALSE(f.Save()) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        ASSERT_EQ(f.dialogs.messages.size(), 1U) << c.what;
        // rfind with position 0 tests that the message starts with the given text.
        EXPECT_EQ(f.dialogs.messages[0].rfind("The birthday list could not be saved.\r", 0), 0U)
            << f.dialogs.messages[0];
        EXPECT_TRUE(f.edits.Changed()) << c.what;
        EXPECT_TRUE(f.edits.SaveEnabled()) << c.what;
        EXPECT_EQ(f.Entries(), (Pairs{{"New", "02-02-2002"}})) << c.what;
        std::error_code ignored;
        // Write access is given back to the folder so the next case and the cleanup can change it;
        // an error here is ignored.
        fs::permissions(original, fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

TEST(DataFile, OverwritingTheDefaultFileFromAnotherFileAsksFirst)
{
    Fixture f("foreign");
    const std::string data = f.folder + "Natalium.dat";
    WriteAll(data, Line40("01-01-2000", "Default"));
    WriteAll(f.folder + "other/list.dat", "12-03-1965 Other\r\n");
    const std::string caption = "Natalium, version 2.34a - Save file?";
    const std::string question = "Caution ! You are going to overwrite the default file "
                                 "Natalium.dat. Do you really want to overwrite it?";

    {
        auto context = f.Context();
        OpenChosenFile(context, f.folder + "other/list.dat");
    }
    // A file other than the default file is foreign, and Save is enabled at once, so that it can
    // be written as the default file.
    EXPECT_TRUE(f.edits.ForeignFile());
    EXPECT_TRUE(f.edits.SaveEnabled());
    f.dialogs.answers = {Answer::No};
    EXPECT_FALSE(f.Save());
    ASSERT_EQ(f.dialogs.questions.size(), 1U);
    EXPECT_EQ(f.dialogs.questions[0].caption, caption);
    EXPECT_EQ(f.dialogs.questions[0].message, question);
    EXPECT_FALSE(f.dialogs.questions[0].cancelShown);
    EXPECT_EQ(ReadAll(data), Line40("01-01-2000", "Default"));
    // Answering No writes nothing and disables Save, but the list is still marked foreign.
    EXPECT_FALSE(f.edits.SaveEnabled());
    EXPECT_TRUE(f.edits.ForeignFile());

    f.dialogs.answers = {Answer::Yes};
    ASSERT_TRUE(f.Save());
    EXPECT_EQ(ReadAll(data), Line40("12-03-1965", "Other"));
    // After Yes the other list replaces the default file, and the default file's old content
    // becomes the "!" generation.
    EXPECT_EQ(ReadAll(f.folder + "Natalium!.dat"), Line40("01-01-2000", "Default"));
    EXPECT_FALSE(f.edits.ForeignFile());

    // An empty default file is overwritten without a question.
    WriteAll(data, "");
    f.ReadDefault();
    f.dialogs.questions.clear();
    f.edits.FileOpened(false, true);
    ASSERT_TRUE(f.Save());
    EXPECT_TRUE(f.dialogs.questions.empty());
}

TEST(DataFile, AskKeepChanges)
{
    Fixture f("keep", "NLD");
    WriteAll(f.folder + "Natalium.dat", Line40("01-01-2000", "Old"));
    f.ReadDefault();
    auto context = f.Context();

    // With no changes there is nothing to ask, and nothing is saved.
    EXPECT_EQ(AskKeepChanges(context, true), KeepChanges::NotAsked); // nothing changed
    EXPECT_TRUE(f.dialogs.questions.empty());

    f.edits.Edited();
    f.SetEntries({{"New", "02-02-2002"}});
    // The answers are used in order, one per question: Cancel, then No, then Yes.
    f.dialogs.answers = {Answer::Cancel, Answer::No, Answer::Yes};
    EXPECT_EQ(AskKeepChanges(context, true), KeepChanges::Cancelled);
    EXPECT_EQ(f.dialogs.questions.at(0).caption, "Natalium - Bewaren");
    EXPECT_EQ(f.dialogs.questions.at(0).message,
              "De gegevens zijn gewijzigd. Wilt U deze wijzigingen bewaren ?");
    // The boolean argument decides whether the question offers Cancel; with false it does not.
    EXPECT_TRUE(f.dialogs.questions.at(0).cancelShown);
    // No drops the changes for the caller: the file stays as it was and Save stays enabled.
    EXPECT_EQ(AskKeepChanges(context, false), KeepChanges::Dropped);
    EXPECT_FALSE(f.dialogs.questions.at(1).cancelShown);
    EXPECT_EQ(ReadAll(f.folder + "Natalium.dat"), Line40("01-01-2000", "Old"));
    EXPECT_TRUE(f.edits.SaveEnabled());

    // Yes saves the list and then clears the changed and save flags.
    EXPECT_EQ(AskKeepChanges(context, false), KeepChanges::Saved);
    EXPECT_EQ(ReadAll(f.folder + "Natalium.dat"), Line40("02-02-2002", "New"));
    EXPECT_FALSE(f.edits.Changed());
    EXPECT_FALSE(f.edits.SaveEnabled());
}

TEST(DataFile, KeepChangesCaptionNamesTheProgram)
{
    Fixture f("keepcaption", "ENU");
    f.edits.Edited();
    auto context = f.Context();
    f.dialogs.answers = {Answer::No};
    AskKeepChanges(context, false);
    EXPECT_EQ(f.dialogs.questions.at(0).caption, "Natalium - Save File");
}

TEST(DataFile, OpenTellsTheDefaultFileFromOthers)
{
    Fixture f("open");
    // The default file is written with a different case, so the same file is reached under that
    // name.
    WriteAll(f.folder + "natalium.DAT", "12-03-1965 Jan\r\n");
    WriteAll(f.folder + "sub/Natalium.dat", "12-03-1965 Jan\r\n");
    struct Case {
        std::string path;
        bool found;
        bool foreign;
    };
    const Case cases[] = {
        {f.folder + "natalium.DAT", true, false},
        {f.folder + "./natalium.DAT", true, true}, // same file, folder written differently
        {f.folder + "sub/Natalium.dat", true, true},
        {f.folder + "Natalium", false, true}, // no dot: reads "<folder>." and fails
    };
    for (const auto& c : cases) {
        f.dialogs.timed.clear();
        // Each case starts with the list marked edited and read again, so no flag is left over
        // from the previous case.
        f.edits.Edited();
        f.edits.ReadAgain();
        auto context = f.Context();
        BeginOpen(context);
        EXPECT_FALSE(f.edits.Loaded());
        const ReadOutcome outcome = OpenChosenFile(context, c.path);
        EXPECT_EQ(outcome.found, c.found) << c.path;
        // Only a file that is not found gives the timed message.
        EXPECT_EQ(f.dialogs.timed.size(), c.found ? 0U : 1U) << c.path;
        EXPECT_EQ(f.edits.ForeignFile(), c.foreign) << c.path;
        // Save is enabled exactly when the opened file is foreign.
        EXPECT_EQ(f.edits.SaveEnabled(), c.foreign) << c.path;
        if (c.found) {
            EXPECT_EQ(f.Entries(), (Pairs{{"Jan", "12-03-1965"}})) << c.path;
            EXPECT_FALSE(f.edits.Changed());
        }
    }
}

TEST(DataFile, OpenAsksToKeepEditsFirst)
{
    Fixture f("openkeep");
    WriteAll(f.folder + "Natalium.dat", Line40("01-01-2000", "Old"));
    f.ReadDefault();
    f.SetEntries({{"Edited", "02-02-2002"}});
    // The list is marked new and edited before the open begins.
    f.edits.NewListStarted();
    f.edits.Edited();
    f.dialogs.answers = {Answer::Yes};
    auto context = f.Context();
    BeginOpen(context);
    // BeginOpen asks about the unsaved edits without offering Cancel. The Yes answer saves them to
    // the default file before anything is opened.
    EXPECT_EQ(f.dialogs.questions.size(), 1U);
    EXPECT_FALSE(f.dialogs.questions.at(0).cancelShown);
    EXPECT_EQ(ReadAll(f.folder + "Natalium.dat"), Line40("02-02-2002", "Edited"));
    EXPECT_FALSE(f.edits.NewFile());
}

// What a refused file must leave behind: no list, nothing to edit or save, the file as it was.
void ExpectLeftAlone(const Fixture& f, const ReadOutcome& outcome, const std::string& path,
                     const std::string& contentBefore)
{
    EXPECT_TRUE(outcome.unreadable);
    EXPECT_FALSE(outcome.found);
    EXPECT_EQ(f.entries.EntryCount(), 0U);
    EXPECT_FALSE(f.edits.EditEnabled());
    EXPECT_FALSE(f.edits.SaveEnabled());
    EXPECT_FALSE(outcome.newList); // no new list was started over it
    EXPECT_EQ(ReadAll(path), contentBefore);
}

TEST(DataFile, AFileOverTheSizeLimitIsRefusedUnreadAndNeverSavedOver)
{
    struct Case {
        const char* language;
        std::uintmax_t size;
        std::string expected; // the message, after the path
    } const cases[] = {
        {"ENU", kMebibyte + 1,
         " is larger than 1 MiB (1048577 bytes). Natalium neither reads nor replaces it, and no "
         "birthdays are shown."},
        {"NLD", 3 * kMebibyte,
         " is groter dan 1 MiB (3145728 bytes). Natalium leest noch vervangt het, en er worden "
         "geen verjaardagen getoond."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Fixture f("toolarge", c.language);
        f.sizeLimit = kMebibyte;
        const std::string path = f.folder + "Natalium.dat";
        WriteBlankLines(path, c.size, Line40("12-03-1965", "Jan"));
        // A second, small list is written for the part of the test that opens another file.
        WriteAll(f.folder + "other.dat", Line40("25-12-1990", "Piet"));
        const std::string before = ReadAll(path);

        const ReadOutcome outcome = f.ReadDefault();
        EXPECT_TRUE(outcome.tooLarge);
        ExpectLeftAlone(f, outcome, path, before);
        ASSERT_EQ(f.dialogs.messages.size(), 1U);
        EXPECT_EQ(f.dialogs.messages[0], (c.language == std::string("NLD") ? "De verjaardagslijst "
                                                                           : "The birthday list ") +
                                             path + c.expected);

        // Another list opened and saved, even after Yes to the overwrite warning, does not
        // replace the refused file: it stays in memory with Save enabled.
        auto context = f.Context();
        OpenChosenFile(context, f.folder + "other.dat");
        ASSERT_TRUE(f.edits.SaveEnabled());
        // Two Yes answers are queued, which would cover both an overwrite warning and a
        // changed-file question. The save must still refuse.
        f.dialogs.answers = {Answer::Yes, Answer::Yes};
        EXPECT_FALSE(f.Save());
        EXPECT_EQ(ReadAll(path), before);
        // The refused save does not rotate either: no "!" generation appears.
        EXPECT_FALSE(fs::exists(f.folder + "Natalium!.dat"));
        EXPECT_TRUE(f.edits.SaveEnabled());
        EXPECT_EQ(f.Entries(), (Pairs{{"Piet", "25-12-1990"}}));
        EXPECT_NE(f.dialogs.messages.back().find(path), std::string::npos);
    }
}

TEST(DataFile, OpeningAFileOverTheSizeLimitLeavesNothingToSave)
{
    Fixture f("opentoolarge");
    f.sizeLimit = kMebibyte;
    WriteAll(f.folder + "Natalium.dat", Line40("01-01-2000", "Default"));
    f.ReadDefault();
    const std::string other = f.folder + "big/other.dat";
    // The default file was read first, so the checks below show that the failed open clears that
    // list too.
    WriteBlankLines(other, kMebibyte + 1);
    const std::string before = ReadAll(other);

    auto context = f.Context();
    BeginOpen(context);
    const ReadOutcome outcome = OpenChosenFile(context, other);
    EXPECT_TRUE(outcome.tooLarge);
    ExpectLeftAlone(f, outcome, other, before);
    // After the refused open there is nothing to save, and the default file keeps its content.
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(ReadAll(f.folder + "Natalium.dat"), Line40("01-01-2000", "Default"));
}

// A file of lines that are all entries but hardly more than a digit would make a huge list of a
// small file: more entries than Natalium writes into a file of the size limit is refused too.
TEST(DataFile, MoreEntriesThanAFileOfTheLimitHoldsIsRefused)
{
    Fixture f("toomany");
    f.sizeLimit = 4200; // 100 lines of 40 characters and CR LF
    // Each written line takes 42 bytes (40 characters and CR LF), so a limit of 4200 bytes allows
    // 100 entries.
    ASSERT_EQ(MostDataFileEntries(f.sizeLimit), 100U);
    const std::string path = f.folder + "Natalium.dat";
    std::string lines;
    // These 100 lines take 200 bytes, far below the byte limit. They pass the entry limit exactly,
    // and one more entry is refused.
    for (int i = 0; i < 100; ++i)
        lines += "1\n";
    WriteAll(path, lines);
    EXPECT_EQ(f.ReadDefault().entryCount, 100U);
    EXPECT_TRUE(f.edits.EditEnabled());

    WriteAll(path, lines + "2\n");
    const ReadOutcome outcome = f.ReadDefault();
    EXPECT_TRUE(outcome.tooLarge);
    ExpectLeftAlone(f, outcome, path, lines + "2\n");
    EXPECT_EQ(f.dialogs.messages.back(), "The birthday list " + path +
                                             " holds more than 100 entries. Natalium neither "
                                             "reads nor replaces it, and no birthdays are shown.");
}

// The real limit, on files made here: 64 MiB of blank lines ending in one entry is read, one
// byte more is refused before anything is read.
TEST(DataFile, SixtyFourMebibytesAreReadAndOneByteMoreIsRefused)
{
    Fixture f("realLimit");
    const std::string path = f.folder + "Natalium.dat";
    const std::string entry = Line40("12-03-1965", "Jan");
    // The default limit is 64 MiB. A file of exactly that size, ending in one entry, is read whole
    // with no message.
    WriteBlankLines(path, 64 * 1024 * 1024, entry);
    ReadOutcome outcome = f.ReadDefault();
    EXPECT_TRUE(outcome.found);
    EXPECT_EQ(f.Entries(), (Pairs{{"Jan", "12-03-1965"}}));
    EXPECT_TRUE(f.dialogs.messages.empty());

    WriteBlankLines(path, 64 * 1024 * 1024 + 1, entry);
    outcome = f.ReadDefault();
    EXPECT_TRUE(outcome.unreadable);
    EXPECT_FALSE(outcome.found);
    EXPECT_EQ(f.entries.EntryCount(), 0U);
    EXPECT_FALSE(f.edits.EditEnabled());
    EXPECT_FALSE(f.edits.SaveEnabled());
    ASSERT_EQ(f.dialogs.messages.size(), 1U);
    // 64 × 1024 × 1024 + 1 = 67108865, the file's size in bytes, which the message gives.
    EXPECT_NE(f.dialogs.messages[0].find(path + " is larger than 64 MiB (67108865 bytes)."),
              std::string::npos)
        << f.dialogs.messages[0];
    EXPECT_EQ(fs::file_size(path), 64U * 1024 * 1024 + 1);
}

TEST(DataFile, ReadingInBlocksSplitsLinesAsBefore)
{
    // Line breaks of every kind, a byte-order mark, and a CR LF cut in two by the 64 KiB block
    // boundary, which must stay one line break: the line numbers in the message tell.
    Fixture f("blocks");
    const std::string path = f.folder + "Natalium.dat";
    std::string text = "\xEF\xBB\xBF"
                       "25-03-1965 Jan\r\n";
    // The byte-order mark (3 bytes) and the first line (16 bytes) take 19 bytes, so there are
    // 65516 LF padding bytes. The CR of the next CR LF is then byte 65535, the last byte of the
    // first 64 KiB block, and its LF is the first byte of the next block.
    const std::size_t padding = 65535 - text.size();
    text += std::string(padding, '\n');
    text += "\r\n1x-05-1970 Kees\r12-03-1970 Piet\n\r\n14-02-1999 Roos";
    ASSERT_EQ(text[65535], '\r');
    WriteAll(path, text);
    f.ReadDefault();
    EXPECT_EQ(f.Entries(), (Pairs{{"Jan", "25-03-1965"},
                                  {"Kees", "1x-05-1970"},
                                  {"Piet", "12-03-1970"},
                                  {"Roos", "14-02-1999"}}));
    ASSERT_EQ(f.dialogs.messages.size(), 1U);
    EXPECT_EQ(f.dialogs.messages[0].rfind("Line " + std::to_string(padding + 3) + " of ", 0), 0U)
        << f.dialogs.messages[0];
}

// Two writers of one list: the window read it, then an import (another run of the program)
// saved its own version. The window's save must not silently throw that version away.
struct ChangedSinceRead {
    // Describes the case in test names and failure output.
    const char* what;
    // Changes the data file on disk after the fixture has read it.
    void (*change)(const std::string& path);
};

// gtest calls this to print a parameter, so a failure shows the case description instead of raw
// bytes.
void PrintTo(const ChangedSinceRead& change, std::ostream* out)
{
    *out << change.what;
}

class SaveOverAFileChangedSinceItWasRead : public ::testing::TestWithParam<ChangedSinceRead> {};

TEST_P(SaveOverAFileChangedSinceItWasRead, AsksFirstAndKeepsTheOtherVersion)
{
    Fixture f("changed");
    const std::string path = f.folder + "Natalium.dat";
    WriteAll(path, Line40("12-03-1965", "Jan"));
    f.ReadDefault();
    f.SetEntries({{"Jan", "12-03-1965"}, {"Edited", "02-02-2002"}});
    f.edits.Edited();
    GetParam().change(path);
    // The "removed" case leaves no file, so the later checks of content apply only when the file
    // still exists.
    const bool existed = fs::exists(path);
    const std::string changed = existed ? ReadAll(path) : "";

    f.dialogs.answers = {Answer::No};
    EXPECT_FALSE(f.Save());
    ASSERT_EQ(f.dialogs.questions.size(), 1U);
    EXPECT_EQ(f.dialogs.questions[0].caption, "Natalium, version 2.34a - Save file?");
    EXPECT_EQ(f.dialogs.questions[0].message,
              "The birthday list " + path +
                  " was changed by another program since Natalium read it. Do you want to "
                  "overwrite it with the list shown here? (Its present content is then "
                  "kept as Natalium!.dat.)");
    // No is the default answer, so pressing Enter does not overwrite the other version.
    EXPECT_FALSE(f.dialogs.questions[0].defaultYes);
    EXPECT_EQ(fs::exists(path), existed);
    if (existed) {
        EXPECT_EQ(ReadAll(path), changed);
    }
    EXPECT_TRUE(f.edits.SaveEnabled());
    EXPECT_TRUE(f.edits.Changed());
    EXPECT_EQ(f.Entries(), (Pairs{{"Jan", "12-03-1965"}, {"Edited", "02-02-2002"}}));

    f.dialogs.answers = {Answer::Yes};
    ASSERT_TRUE(f.Save());
    EXPECT_EQ(ReadAll(path), Line40("12-03-1965", "Jan") + Line40("02-02-2002", "Edited"));
    if (existed) {
        // The version written by the other program becomes the "!" generation, as the question
        // promised.
        EXPECT_EQ(ReadAll(f.folder + "Natalium!.dat"), changed);
    }
    EXPECT_FALSE(f.edits.SaveEnabled());

    // Its own save is what it knows now: the next one asks nothing.
    f.dialogs.questions.clear();
    f.edits.Edited();
    // The save recorded the file it wrote as the state it knows, so the next save finds no change
    // and asks nothing.
    EXPECT_TRUE(f.Save());
    EXPECT_TRUE(f.dialogs.questions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    DataFile, SaveOverAFileChangedSinceItWasRead,
    ::testing::Values(
        ChangedSinceRead{"saved by another run",
                         [](const std::string& path) {
                             // A second fixture on the same folder stands for another run: it
                             // reads, edits and saves the list on its own.
                             Fixture other("importer");
                             other.folder = fs::path(path).parent_path().string() + "/";
                             other.ReadDefault();
                             other.SetEntries({{"Jan", "12-03-1965"}, {"Imported", "03-03-2003"}});
                             other.edits.Edited();
                             ASSERT_TRUE(other.Save());
                         }},
        ChangedSinceRead{"written in place, same size, other time",
                         [](const std::string& path) {
                             WriteAll(path, Line40("12-03-1965", "Kim"));
                             // Kim has as many letters as Jan, so the file keeps its size.
                             // UTIME_OMIT leaves the access time alone while the modification time
                             // is set to a fixed time, so only that time tells the files apart.
                             const timespec times[2] = {{0, UTIME_OMIT}, {1234567890, 5}};
                             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
                         }},
        ChangedSinceRead{"grown",
                         [](const std::string& path) {
                             // Appending a line makes the file larger than the version that was
                             // read.
                             std::ofstream(path, std::ios::app) << Line40("03-03-2003", "Imported");
                         }},
        ChangedSinceRead{"removed", [](const std::string& path) { fs::remove(path); }}),
    [](const ::testing::TestParamInfo<ChangedSinceRead>& change) {
        // CaseName turns each description into the test's name.
        return CaseName(change.param.what);
    });

// Another run (an import, a window of another session) holds the list's lock while it saves: a
// save waits for it, and one that waited in vain says so, writes nothing and keeps the edits.
TEST(DataFile, ASaveWaitsForAnotherWriterAndGivesUpWithNothingLost)
{
    Fixture f("busy");
    const std::string path = f.folder + "Natalium.dat";
    WriteAll(path, Line40("12-03-1965", "Jan"));
    f.ReadDefault();
    f.SetEntries({{"Jan", "12-03-1965"}, {"Edited", "02-02-2002"}});
    f.edits.Edited();

    InstanceLock other;
    // This lock on the list's lock file stands for another run that is saving.
    ASSERT_EQ(other.TryTake(f.folder + "Natalium.lock"), InstanceLock::Result::Taken);
    // A wait of 100 ms expires while the other lock is still held.
    f.lockWait = 100;
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(f.dialogs.messages,
              std::vector<std::string>{
                  "The birthday list in " + f.folder +
                  " is being saved by another run of Natalium (an import, or a window of another "
                  "session), which did not finish in time. Nothing was saved; try again in a "
                  "moment."});
    EXPECT_EQ(ReadAll(path), Line40("12-03-1965", "Jan"));
    // Giving up happens before any rotation, so no "!" generation appears.
    EXPECT_FALSE(fs::exists(f.folder + "Natalium!.dat"));
    EXPECT_TRUE(f.edits.SaveEnabled());
    EXPECT_TRUE(f.edits.Changed());

    // A holder that lets go within the wait: the save goes on.
    f.lockWait = kSaveLockWaitMilliseconds;
    // The holder lets go 200 ms into a save that waits the default time, so the save goes on once
    // the lock is free.
    std::thread letGo([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.Release();
    });
    const bool saved = f.Save();
    letGo.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadAll(path), Line40("12-03-1965", "Jan") + Line40("02-02-2002", "Edited"));
    // The lock file stays after the save as an ordinary file.
    EXPECT_TRUE(fs::is_regular_file(f.folder + "Natalium.lock"));
}

// Dialogs whose question runs `whileAsked` before it is answered, as another run may act while
// the user thinks.
class DialogsWithAnAction : public RecordingDialogs {
public:
    // This runs inside AskQuestion, before the recorded answer is returned.
    std::function<void()> whileAsked;
    Answer AskQuestion(const Question& question) override
    {
        if (whileAsked)
            whileAsked();
        return RecordingDialogs::AskQuestion(question);
    }
};

// A question waits for the user without the lock, so an import may save meanwhile; the save then
// looks at the file anew, and a file changed again after the answer is asked about again.
TEST(DataFile, AQuestionLeavesTheListFreeAndTheAnswerCoversOnlyWhatItWasAbout)
{
    Fixture f("asked");
    const std::string path = f.folder + "Natalium.dat";
    WriteAll(path, Line40("12-03-1965", "Jan"));
    f.ReadDefault();
    f.SetEntries({{"Jan", "12-03-1965"}, {"Edited", "02-02-2002"}});
    f.edits.Edited();
    // The file is rewritten after the read, so the save has to ask before overwriting it.
    WriteAll(path, Line40("03-03-2003", "Imported"));

    DialogsWithAnAction dialogs;
    std::vector<InstanceLock::Result> lockWhileAsked;
    dialogs.whileAsked = [&] {
        InstanceLock importer;
        // Taking the lock succeeds while the question is open, which shows that the save does not
        // hold the lock while it waits for an answer.
        lockWhileAsked.push_back(importer.TryTake(f.folder + "Natalium.lock"));
        if (lockWhileAsked.size() == 1) // another import saves while the first question is open
            WriteAll(path, "04-04-2004 Second import\r\n"); // another size: surely told apart
    };
    dialogs.answers = {Answer::Yes, Answer::Yes};
    DataFileContext context = f.Context();
    // This context copies the fixture context's language, folder and caption, but it uses the
    // dialogs that act while a question is open.
    DataFileContext asked(f.state, f.edits, f.entries, dialogs);
    asked.languageCode = context.languageCode;
    asked.dataFolder = context.dataFolder;
    asked.mainCaption = context.mainCaption;
    ASSERT_TRUE(SpeedSaveClick(asked));
    EXPECT_EQ(lockWhileAsked, (std::vector<InstanceLock::Result>{InstanceLock::Result::Taken,
                                                                 InstanceLock::Result::Taken}));
    EXPECT_EQ(dialogs.questions.size(), 2U);
    // After the second Yes the edited list is written.
    EXPECT_EQ(ReadAll(path), Line40("12-03-1965", "Jan") + Line40("02-02-2002", "Edited"));
    // What the user agreed to overwrite last is kept, as the question said.
    EXPECT_EQ(ReadAll(f.folder + "Natalium!.dat"), "04-04-2004 Second import\r\n");
}

TEST(DataFile, ANewListAsksWhenAFileAppearedMeanwhile)
{
    Fixture f("appeared", "NLD");
    const std::string path = f.folder + "Natalium.dat";
    // The default file is missing, so the read starts a new list.
    f.ReadDefault(); // missing: a new list
    f.SetEntries({{"New", "02-02-2002"}});
    // A file appears after the new list was started, and this counts as a change since the read,
    // just like a file changed in place.
    WriteAll(path, Line40("03-03-2003", "Imported"));

    f.dialogs.answers = {Answer::No};
    EXPECT_FALSE(f.Save());
    ASSERT_EQ(f.dialogs.questions.size(), 1U);
    EXPECT_EQ(f.dialogs.questions[0].caption, "Natalium, version 2.34a - Bestand bewaren?");
    EXPECT_EQ(f.dialogs.questions[0].message,
              "De verjaardagslijst " + path +
                  " is door een ander programma gewijzigd sinds Natalium het las. Wilt u het "
                  "overschrijven met de lijst die hier getoond wordt? (De huidige inhoud wordt "
                  "dan bewaard als Natalium!.dat.)");
    // The question's buttons follow the language too.
    EXPECT_EQ(f.dialogs.questions[0].yesText, "Ja");
    EXPECT_EQ(f.dialogs.questions[0].noText, "Nee");
    EXPECT_EQ(ReadAll(path), Line40("03-03-2003", "Imported"));
    EXPECT_TRUE(f.edits.SaveEnabled());

    // Unchanged since the read, a save asks nothing.
    Fixture quiet("unchanged");
    WriteAll(quiet.folder + "Natalium.dat", Line40("03-03-2003", "Kept"));
    quiet.ReadDefault();
    quiet.edits.Edited();
    // A file unchanged since it was read is saved without a question.
    EXPECT_TRUE(quiet.Save());
    EXPECT_TRUE(quiet.dialogs.questions.empty());
}

} // namespace
} // namespace natalium::test
