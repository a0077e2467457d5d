#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/BirthdayFileReader.h"
#include "core/integration/import/VCardReader.h"
#include "core/model/DataFileFormat.h"
#include "core/model/EntryList.h"
#include "core/model/PersonUids.h"
#include "core/support/DateHelpers.h"
#include "platform/Utf8Text.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace natalium {
namespace {

// "Today" of the tests: 1 June 2030, so a birth in 2030 is this year's and 2031 lies ahead.
const int kToday = DayNumberFromCivil(2030, 6, 1);
const std::string kReplacement = "\xEF\xBF\xBD";

// True when no byte of the text is a control character other than tab and line feed, and no
// C1 control (C2 80 .. C2 9F) is in it.
bool Printable(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F)
            return false;
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return false;
    }
    return true;
}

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
    ASSERT_TRUE(ReadImportFile(std::string(NATALIUM_TEST_DATA) + "/import/" + c.file, "ENU", kToday,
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
             "Line 8: no \"=\" between name and date", "Line 9: '31/02/1980' is not a valid date"}},
        // Control characters in names and dates (ESC, BEL, NUL, DEL, the C1 CSI) become U+FFFD;
        // years after this year are refused as the reminder scan refuses them, the unknown
        // year is not.
        FixtureCase{"controls.vcf",
                    {{"Esc" + kReplacement + "[2JName", 1980, 1, 2},
                     {"Bell" + kReplacement + "Nul" + kReplacement + "Del" + kReplacement + "C1" +
                          kReplacement + "31m",
                      1981, 2, 3},
                     {"This Year", 2030, 12, 31},
                     {"Age Unknown", 3000, 7, 4}},
                    0,
                    3,
                    {"Clear: '19" + kReplacement + "[2J90-01-01' is not a valid date",
                     "Far Future: 9999-12-31 lies in the future",
                     "Next Year: 2031-01-01 lies in the future"}}),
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

    // Dashes where the extended form has them, but too few digits between them.
    for (const char* date : {"00-0----00", "1990-0--01", "--------01"}) {
        const ImportReading dashes =
            ReadVCards(std::string("BEGIN:VCARD\nFN:D\nBDAY:") + date + "\nEND:VCARD\n", "ENU");
        EXPECT_TRUE(dashes.birthdays.empty()) << date;
        EXPECT_EQ(dashes.unreadable, 1U) << date;
    }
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
    EXPECT_FALSE(ReadImportFile("/no/such/file.vcf", "ENU", kToday, reading, error));
    EXPECT_EQ(error, "Cannot read /no/such/file.vcf (No such file or directory)");
    EXPECT_FALSE(ReadImportFile("/dev/null", "NLD", kToday, reading, error));
    EXPECT_EQ(error, "Kan niet lezen: /dev/null (geen gewoon bestand)");
}

// A file that is no address book or birthday file, or from which nothing at all can be read,
// is refused as a whole, with the reasons, instead of being reported as a success.
TEST(BirthdayImport, FilesWithNothingReadableAreRefused)
{
    const auto folder = test::NewFolder("refused");
    const struct {
        const char* name; // a file made here, or the fixture random.bin
        std::string content;
        const char* message; // empty: accepted
    } cases[] = {
        {"random.bin", {}, "is neither a vCard file nor a birthday file"},
        {"nul.txt", std::string("Joe=25/04/1974\n\0\n", 17),
         "is neither a vCard file nor a birthday file"},
        {"text.txt", "\x01\x02\xff\xfe garbage\nmore garbage=here\n",
         "can be read as a birthday\nLine 1: no \"=\" between name and date\n"
         "Line 2: 'here' is not a valid date"},
        {"empty", "", "Nothing in "},
        {"bad.vcf", "BEGIN:VCARD\nFN:X\nBDAY:1990-02-30\nEND:VCARD\n",
         "X: '1990-02-30' is not a valid date"},
        {"future.vcf", "BEGIN:VCARD\nFN:Y\nBDAY:9999-12-31\nEND:VCARD\n",
         "Y: 9999-12-31 lies in the future"},
        // Contacts without a birthday were read: the report says so.
        {"nobirthday.vcf", "BEGIN:VCARD\nFN:Z\nEND:VCARD\n", ""},
    };
    for (const auto& c : cases) {
        std::string path = (folder / c.name).string();
        if (std::string(c.name) == "random.bin")
            path = std::string(NATALIUM_TEST_DATA) + "/import/random.bin";
        else
            test::WriteAll(path, c.content);
        ImportReading reading;
        std::string error;
        const bool read = ReadImportFile(path, "ENU", kToday, reading, error);
        EXPECT_EQ(read, *c.message == '\0') << c.name << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(Printable(error)) << c.name;
    }
    ImportReading reading;
    std::string error;
    EXPECT_FALSE(ReadImportFile(std::string(NATALIUM_TEST_DATA) + "/import/random.bin", "NLD",
                                kToday, reading, error));
    EXPECT_NE(error.find("is geen vCard-bestand en geen verjaardagsbestand"), std::string::npos);
}

// What an imported file holds reaches a terminal in the report and the list's file: control
// characters never, and no report line longer than 200 characters.
TEST(BirthdayImport, ReportAndListGetNoControlCharactersAndNoEndlessLines)
{
    // A line of a million two-byte characters: the reason is cut after 200 characters, whole.
    const std::string huge(2'000'000, 'x');
    std::string accented;
    for (int i = 0; i < 1'000'000; ++i)
        accented += "\xC3\xA9";
    const ImportReading fromLine = ReadBirthdayFile("Name=" + accented + "\nName=" + huge, "ENU");
    ASSERT_EQ(fromLine.reasons.size(), 2U);
    for (const std::string& reason : fromLine.reasons) {
        EXPECT_TRUE(IsValidUtf8(reason));
        EXPECT_EQ(Utf8Length(reason), ImportReading::kMaxReasonLength + 1) << reason;
        EXPECT_EQ(reason.substr(reason.size() - 3), "\xE2\x80\xA6");
    }
    EXPECT_EQ(fromLine.reasons[0].substr(0, 13), "Line 1: '\xC3\xA9\xC3\xA9");

    // A reading made elsewhere still stores no control character, and the report shows none.
    EntryList list;
    list.ResetToHeading({"Name", "Date", "Age"});
    list.AppendRow();
    ImportReading reading;
    reading.birthdays = {{"Esc\x1b[2J\x07\x1b]0;title\x07", 1980, 1, 2}};
    PersonUids uids;
    ImportPlan report = PlanImport(list, uids, reading, "dd-mm-yyyy", "ENU");
    ASSERT_EQ(report.added.size(), 1U);
    ApplyImport(list, uids, report);
    EXPECT_EQ(list.Cell(kNameColumn, 1), "Esc" + kReplacement + "[2J" + kReplacement +
                                             kReplacement + "]0;title" + kReplacement);
    std::string stored = DataFileText(list); // one line, ending in CR LF
    ASSERT_EQ(stored.substr(stored.size() - 2), "\r\n");
    stored.resize(stored.size() - 2);
    EXPECT_TRUE(Printable(stored)) << stored;
    report.reasons = {"Name\x1b[2J: bad", std::string(300, 'r'), "short"};
    const std::string text = ImportReportText(report, "ENU");
    EXPECT_TRUE(Printable(text)) << text;
    EXPECT_EQ(text, "1 new, 0 changed, 0 unchanged, 0 unreadable\nNew: Esc" + kReplacement + "[2J" +
                        kReplacement + kReplacement + "]0,title" + kReplacement +
                        " (02-01-1980)\nName" + kReplacement + "[2J: bad\n" +
                        std::string(200, 'r') + "\xE2\x80\xA6\nshort");
}

TEST(BirthdayImport, ReportTextInBothLanguages)
{
    ImportPlan plan;
    plan.added.resize(3);
    plan.updates.resize(2);
    plan.unchanged = 1;
    plan.withoutBirthday = 2;
    plan.unreadable = 1;
    plan.changes = {"Marie: 01-07-1975 changed to 02-07-1975"};
    plan.reasons = {"Zero: '0000-00-00' is not a valid date"};
    EXPECT_EQ(ImportReportText(plan, "ENU"), "3 new, 2 changed, 1 unchanged, 1 unreadable\n"
                                             "2 without a birthday\n"
                                             "Marie: 01-07-1975 changed to 02-07-1975\n"
                                             "Zero: '0000-00-00' is not a valid date");
    plan.changes.clear();
    plan.reasons.clear();
    plan.withoutBirthday = 0;
    EXPECT_EQ(ImportReportText(plan, "NLD"), "3 nieuw, 2 gewijzigd, 1 ongewijzigd, 1 onleesbaar");
}

} // namespace
} // namespace natalium
