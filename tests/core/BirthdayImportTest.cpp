#include "core/integration/BirthdayImport.h"
#include "core/app/DataFileFormat.h"
#include "core/app/EntryList.h"
#include "core/integration/BirthdayFileReader.h"
#include "core/integration/VCardReader.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace natalium {
namespace {

struct FixtureCase {
    const char* file;
    std::vector<ImportedBirthday> birthdays;
    std::size_t withoutBirthday;
    std::size_t unreadable;
    std::vector<std::string> reasons;
};

class ImportFixture : public ::testing::TestWithParam<FixtureCase> {};

// One export per source, each with the quirks its program writes.
TEST_P(ImportFixture, ReadsEveryBirthdayAndReportsTheRest)
{
    const FixtureCase& c = GetParam();
    ImportReading reading;
    std::string error;
    ASSERT_TRUE(ReadImportFile(std::string(NATALIUM_TEST_DATA) + "/import/" + c.file, "ENU",
                               reading, error))
        << error;
    EXPECT_EQ(reading.birthdays, c.birthdays);
    EXPECT_EQ(reading.withoutBirthday, c.withoutBirthday);
    EXPECT_EQ(reading.unreadable, c.unreadable);
    EXPECT_EQ(reading.reasons, c.reasons);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ImportFixture,
    ::testing::Values(
        // Evolution/GNOME: vCard 3.0, CR LF, a folded line, escaped commas, a birthday without
        // a year, a contact without a birthday, an impossible date.
        FixtureCase{"gnome.vcf",
                    {{"Peter de Vries", 1986, 12, 14}, {"Anna, the neighbour", 3000, 2, 29}},
                    1,
                    1,
                    {"Bad Date: '2023-02-29' is not a valid date"}},
        // Thunderbird: vCard 4.0 with LF only, basic dates, a time part, a name only in N, a
        // grouped property with the year marked as left out, characters outside Latin-1.
        FixtureCase{"thunderbird.vcf",
                    {{"Jos\xc3\xa9 \xc5\x81uczak", 1980, 3, 5},
                     {"Marie Jansen", 1975, 7, 1},
                     {"Kees", 3000, 11, 2}},
                    0,
                    1,
                    {"Zero: '0000-00-00' is not a valid date"}},
        // A phone: vCard 2.1 with quoted-printable (a soft line break in the name), UTF-8 and
        // ISO-8859-1 character sets, "--MM-DD".
        FixtureCase{"phone.vcf",
                    {{"J\xc3\xbcrgen M\xc3\xbcller", 1955, 4, 30},
                     {"Ren\xc3\xa9"
                      "e",
                      3000, 5, 17}},
                    1,
                    0,
                    {}},
        // birthday(1): comments, &include, options, a two-digit year in the 20th century,
        // anniversaries and events left out, lines that are no entry.
        FixtureCase{
            "birthdays",
            {{"Joe Blow", 1974, 4, 25}, {"Old Friend", 1945, 2, 3}, {"NoYear", 3000, 2, 29}},
            2,
            2,
            {"Line 6 (Pen exploded): not a birthday (ann)", "Line 7 (Easter): not a birthday (ev)",
             "Line 8: no \"=\" between name and date",
             "Line 9: '31/02/1980' is not a valid date"}}),
    [](const ::testing::TestParamInfo<FixtureCase>& param) {
        std::string name = param.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(BirthdayImport, BadInputIsReportedNeverFatal)
{
    // Nothing, binary bytes, an endless line and broken encodings: counts, no crash.
    EXPECT_EQ(ReadVCards("", "ENU").birthdays.size(), 0U);
    const std::string binary("\x00\xff\xfe\x01\x02:BDAY\x00\n\x80\x81", 13);
    const ImportReading fromBinary = ReadBirthdayFile(binary, "ENU");
    EXPECT_TRUE(fromBinary.birthdays.empty());
    EXPECT_EQ(fromBinary.unreadable, 2U);

    std::string huge = "BEGIN:VCARD\nFN:" + std::string(4 * 1024 * 1024, 'x') +
                       "\nBDAY:1990-01-02\nEND:VCARD\nBEGIN:VCARD\nFN:\xff\xfe broken\n"
                       "N;CHARSET=NO-SUCH-SET:x\nBDAY;CHARSET=UTF-8:1990-13-40\nEND:VCARD\n"
                       "BEGIN:VCARD\nFN:Last\nBDAY:--0101";
    const ImportReading reading = ReadVCards(huge, "NLD");
    ASSERT_EQ(reading.birthdays.size(), 2U);
    EXPECT_EQ(reading.birthdays[0].name.size(), 4U * 1024 * 1024);
    EXPECT_EQ(reading.birthdays[1], (ImportedBirthday{"Last", 3000, 1, 1})); // no END line
    EXPECT_EQ(reading.unreadable, 1U);
    // Broken UTF-8 is read as Windows-1252, so the reason is still valid text.
    EXPECT_EQ(reading.reasons, std::vector<std::string>{
                                   "\xc3\xbf\xc3\xbe broken: '1990-13-40' is geen geldige datum"});
}

TEST(BirthdayImport, ManyCardsKeepOnlyTheFirstReasons)
{
    std::string cards;
    for (int i = 0; i < 20; ++i)
        cards += "BEGIN:VCARD\nFN:P" + std::to_string(i) + "\nBDAY:1990-02-30\nEND:VCARD\n";
    const ImportReading reading = ReadVCards(cards, "ENU");
    EXPECT_EQ(reading.unreadable, 20U);
    EXPECT_EQ(reading.reasons.size(), ImportReading::kMaxReasons);
}

TEST(BirthdayImport, FilesThatCannotBeReadGiveAMessage)
{
    ImportReading reading;
    std::string error;
    EXPECT_FALSE(ReadImportFile("/no/such/file.vcf", "ENU", reading, error));
    EXPECT_EQ(error, "Cannot read /no/such/file.vcf (No such file or directory)");
    const auto folder = test::NewFolder("import");
    EXPECT_FALSE(ReadImportFile(folder.string(), "NLD", reading, error));
    EXPECT_NE(error.find("geen gewoon bestand"), std::string::npos);
}

EntryList ListOf(const std::vector<std::pair<std::string, std::string>>& rows)
{
    EntryList list;
    list.ResetToHeading({"Name", "Date", "Age"});
    for (const auto& [name, date] : rows)
        list.AppendRow({name, date});
    list.AppendRow();
    return list;
}

TEST(BirthdayImport, DuplicatesAreSkippedByNameAsSavedAndDateValue)
{
    const std::string longName(50, 'L');
    EntryList list = ListOf({{"Peter de Vries", "14-12-1986"},
                             {"A;B", "01-01-1990"},
                             {longName, "02-02-1992"},
                             {"Marie", "01-07-1975"},
                             {"Broken", "31-02-1980"}});
    ImportReading reading;
    reading.birthdays = {
        {"Peter de Vries", 1986, 12, 14},    // same name and date: present
        {"  Peter de Vries ", 1986, 12, 14}, // blanks do not survive a save either
        {"A,B", 1990, 1, 1},                 // ";" is written as ","
        {longName + "tail", 1992, 2, 2},     // the part a save cuts off does not count
        {"Marie", 1975, 7, 2},               // same name, other date: added and reported
        {"Nieuw", 3000, 5, 17},
        {"Nieuw", 3000, 5, 17}, // twice in the same file
        {"Broken", 1980, 3, 2}, // the list's own unreadable date takes no part
    };
    const ImportReport report = MergeImport(list, reading, "dd-mm-yyyy", "ENU");
    EXPECT_EQ(report.added, 3U);
    EXPECT_EQ(report.present, 5U);
    EXPECT_EQ(report.reasons,
              (std::vector<std::string>{
                  "Marie is already in the list with another date; 02-07-1975 was added",
                  "Broken is already in the list with another date; 02-03-1980 was added"}));
    // Added before the empty last row, the list itself untouched.
    ASSERT_EQ(list.RowCount(), 10U);
    EXPECT_EQ(list.Row(5)[kDateColumn], "31-02-1980");
    EXPECT_EQ(list.Row(6)[kNameColumn], "Marie");
    EXPECT_EQ(list.Row(6)[kDateColumn], "02-07-1975");
    EXPECT_EQ(list.Row(7)[kDateColumn], "17-05-3000");
    EXPECT_EQ(list.Row(8)[kNameColumn], "Broken");
    EXPECT_EQ(list.Row(9), EntryRow{});

    // The same date in another format is the same date.
    EntryList isoList = ListOf({{"Peter de Vries", "1986-12-14"}});
    const ImportReport iso = MergeImport(isoList, reading, "yyyy-mm-dd", "ENU");
    EXPECT_EQ(iso.present, 3U);
    EXPECT_EQ(iso.added, 5U);
}

TEST(BirthdayImport, ReportTextInBothLanguages)
{
    ImportReport report;
    report.added = 3;
    report.present = 1;
    report.withoutBirthday = 2;
    report.unreadable = 1;
    report.reasons = {"Zero: '0000-00-00' is not a valid date"};
    EXPECT_EQ(ImportReportText(report, "ENU"),
              "3 added, 1 already present, 2 without a birthday, 1 unreadable\n"
              "Zero: '0000-00-00' is not a valid date");
    report.reasons.clear();
    EXPECT_EQ(ImportReportText(report, "NLD"),
              "3 toegevoegd, 1 al aanwezig, 2 zonder verjaardag, 1 onleesbaar");
}

} // namespace
} // namespace natalium
