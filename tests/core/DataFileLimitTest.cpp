// No save and no import leaves a data file that the reader would refuse: a list past the size
// limit is refused before anything is written, and an import source is read only within a bound
// that follows from that limit.
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportCommand.h"
#include "core/model/AppState.h"
#include "core/model/DataFile.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/support/DateHelpers.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace natalium::test {
namespace {

// A limit of 100 lines as Natalium writes them (40 characters and CR LF).
constexpr std::uint64_t kHundredLines = 4200;

std::string Numbered(std::size_t i)
{
    return "Person " + std::to_string(i);
}

TEST(DataFileLimit, ASaveThatWouldPassTheLimitWritesNothing)
{
    struct Case {
        std::size_t entries;
        bool saved;
    };
    for (const Case c : {Case{100, true}, Case{101, false}}) {
        SCOPED_TRACE(c.entries);
        const fs::path folder = NewFolder("save" + std::to_string(c.entries));
        WriteAll(folder / "Natalium.dat", "15-06-1980 Anna\r\n");
        AppState state;
        EditState edits;
        state.columnTitles = {"Name", "Date", "Age"};
        EntryList entries;
        entries.ResetToHeading(state.columnTitles);
        for (std::size_t i = 0; i < c.entries; ++i)
            entries.AppendRow({Numbered(i), "15-06-1980"});
        entries.AppendRow();
        edits.Edited();
        RecordingDialogs dialogs;
        DataFileContext context(state, edits, entries, dialogs);
        context.languageCode = "NLD";
        context.dataFolder = Slashed(folder);
        context.sizeLimit = kHundredLines;

        EXPECT_EQ(SpeedSaveClick(context), c.saved);
        if (c.saved) {
            EXPECT_EQ(fs::file_size(folder / "Natalium.dat"), kHundredLines);
            continue;
        }
        // Nothing written, nothing moved: the file, no generation (only the lock that lives with
        // the list), and the edits still unsaved.
        EXPECT_EQ(ReadAll(folder / "Natalium.dat"), "15-06-1980 Anna\r\n");
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"Natalium.dat", "Natalium.lock"}));
        EXPECT_TRUE(edits.Changed());
        EXPECT_TRUE(edits.SaveEnabled());
        ASSERT_EQ(dialogs.messages.size(), 1U);
        EXPECT_NE(dialogs.messages[0].find("De verjaardagslijst kon niet worden bewaard."),
                  std::string::npos)
            << dialogs.messages[0];
        EXPECT_NE(dialogs.messages[0].find("groter worden dan 4200 bytes (4242 bytes)"),
                  std::string::npos)
            << dialogs.messages[0];
    }
}

// The editor's import refuses, before it asks or changes a row, a source that would take the
// list past the limit.
TEST(DataFileLimit, AnImportThatWouldPassTheLimitChangesNothing)
{
    struct Case {
        std::size_t newPeople;
        bool asked;
    };
    for (const Case c : {Case{99, true}, Case{100, false}}) {
        SCOPED_TRACE(c.newPeople);
        AppState state;
        EditState edits;
        edits.ListRead();
        state.shortDateFormat = "dd-mm-yyyy";
        EntryList entries;
        entries.Reset({"Name", "Date", "Age"});
        entries.InsertRow(1, EntryRow{"Peter de Vries", "14-12-1986"});
        TSettings settings;
        SettingsControls controls;
        ListEditing list(entries, state, edits, settings, controls);
        ImportSource source;
        source.displayName = "contacts.vcf";
        std::string cards;
        for (std::size_t i = 0; i < c.newPeople; ++i)
            cards +=
                "BEGIN:VCARD\nVERSION:3.0\nFN:" + Numbered(i) + "\nBDAY:1990-01-02\nEND:VCARD\n";
        source.texts.push_back(cards);
        RecordingDialogs dialogs;
        dialogs.answers = {Answer::No};

        ImportInDialogs conversation(dialogs, settings.LanguageCode, "Natalium - Edit");
        ImportCommand command(list, conversation, DayNumberFromCivil(2026, 6, 15));
        command.SetSizeLimit(kHundredLines);
        EXPECT_EQ(command.Run(source), c.asked ? ImportOutcome::Declined : ImportOutcome::Refused);
        EXPECT_EQ(dialogs.questions.size(), c.asked ? 1U : 0U);
        EXPECT_EQ(entries.EntryCount(), 1U);
        EXPECT_FALSE(edits.Changed());
        if (c.asked)
            continue;
        ASSERT_EQ(dialogs.messages.size(), 1U);
        EXPECT_EQ(dialogs.messages[0],
                  "Import from contacts.vcf:\n\nThe birthday list would be larger than 4200 bytes "
                  "(4242 bytes), and Natalium could not read it again.\nNothing was imported.");
    }
}

// A source larger than a few data files is refused before a byte of it is read.
TEST(DataFileLimit, AnImportSourceIsReadWithinABoundThatFollowsTheDataFileLimit)
{
    const fs::path file = NewFolder("huge source") / "contacts.vcf";
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(4 * kDataFileSizeLimit + 1)), 0);
        ::close(fd);
    }
    ImportReading reading;
    std::string error;
    EXPECT_FALSE(
        ReadImportFile(file.string(), "ENU", DayNumberFromCivil(2026, 6, 15), reading, error));
    EXPECT_EQ(error, "Cannot read " + file.string() +
                         " (the file is larger than 256 MiB, more than an import reads)");
}

} // namespace
} // namespace natalium::test
