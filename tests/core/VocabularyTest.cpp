/*
 * Checks Vocabulary against copies of a test fixture and of the shipped template. It covers how
 * section names follow the message choice and the interface language, how words and word-order
 * positions are read and normalised, and how saving rewrites one section in place. It also covers
 * how LoadForView falls back to the template when a section is missing or the file is over 4 MiB.
 * Each test works in a fresh folder from NewFolder, so saves never touch the fixture, which stays
 * available as the byte-for-byte reference. Dialog output goes to RecordingDialogs so the exact
 * messages and captions can be compared.
 */
#include "core/messages/Vocabulary.h"
#include "core/messages/MessageComposer.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace natalium::test {
namespace {

// The fixture's Trans_us and Order_us sections carry the cases checked below: a "Day" word, an
// empty "Birthday", a lower-case "No BirthDays" and positions with extra or missing trailing
// blanks.
const fs::path kFixture = fs::path(NATALIUM_TEST_DATA) / "vocabulary" / "vocabulary.ini";
const fs::path kTemplate = fs::path(NATALIUM_SOURCE_DATA) / "Default.ini";

// A data folder holding a copy of `source` as its vocabulary file.
std::string DataFolderWith(const fs::path& source)
{
    // Copying leaves the source untouched, so SavingWordsWritesAllKeysInPlace can compare the
    // saved copy with kFixture itself.
    const fs::path folder = NewFolder("data");
    fs::copy_file(source, folder / kVocabularyFileName);
    // Callers append file names straight onto the returned string (folder + kVocabularyFileName),
    // so it ends in a separator.
    return Slashed(folder);
}

TEST(Vocabulary, SectionsFollowTheMessageAndInterfaceLanguage)
{
    // Dutch and English ignore the interface flag, while the custom choice takes its "_cu_us" or
    // "_cu_nl" suffix from it. The last case pins what the value 3 yields: an empty word section
    // beside the bare "Order_" prefix.
    struct Case {
        int choice;
        bool english;
        MessageSections expected;
    };
    const Case cases[] = {
        {kMessagesDutch, true, {"Trans_nl", "Order_nl"}},
        {kMessagesEnglish, false, {"Trans_us", "Order_us"}},
        {kMessagesCustom, true, {"Trans_cu_us", "Order_cu_us"}},
        {kMessagesCustom, false, {"Trans_cu_nl", "Order_cu_nl"}},
        {3, true, {"", "Order_"}},
    };
    for (const auto& c : cases) {
        // Streaming the inputs names the failing case in the report.
        EXPECT_EQ(SelectMessageSections(c.choice, c.english), c.expected)
            << c.choice << " " << c.english;
    }
}

TEST(Vocabulary, LoadsWordsAndRaisesOnlyTheNoBirthdaysWord)
{
    Vocabulary vocabulary(DataFolderWith(kFixture));
    vocabulary.LoadMessageWords("trans_US"); // sections match without regard to case
    EXPECT_EQ(vocabulary.words[Word::TheDayBeforeYesterday], "the day before yesterday");
    EXPECT_EQ(vocabulary.words[Word::Saterday], "Saturday");
    // "Day" is loaded like any other word, although the translate dialog has no field for it.
    EXPECT_EQ(vocabulary.words[Word::Day], "only kept");
    EXPECT_EQ(vocabulary.words[Word::Birthday], "");
    EXPECT_EQ(vocabulary.words[Word::Nine], "nine");
    // The fixture stores this word as "nobody near" (see SavingWordsWritesAllKeysInPlace). Loading
    // raises its first letter, while ordinary words such as In below keep theirs.
    EXPECT_EQ(vocabulary.words[Word::NoBirthDays], "Nobody near");
    EXPECT_EQ(vocabulary.words[Word::In], "in"); // ordinary words keep their case

    struct Case {
        const char* stored;
        const char* loaded;
    };
    // Only a first byte in a to z is raised. An already capital letter, a leading digit, a leading
    // blank (" x" stays as is, because its x is not the first byte) and the empty string all pass
    // through.
    const Case cases[] = {
        {"geen verjaardagen", "Geen verjaardagen"},
        {"Zero", "Zero"},
        {"\xC3\xA9\xC3\xA9n", "\xC3\xA9\xC3\xA9n"}, // not a to z: unchanged
        {"3 days", "3 days"},
        {" x", " x"},
        {"", ""},
    };
    const std::string folder = Slashed(NewFolder("words"));
    for (const auto& c : cases) {
        // Each case rewrites the file with a one-key section and builds a new Vocabulary, so no
        // value from the previous case can carry over.
        WriteAll(folder + kVocabularyFileName, std::string("[W]\nNo BirthDays=") + c.stored + "\n");
        Vocabulary other(folder);
        other.LoadMessageWords("W");
        EXPECT_EQ(other.words[Word::NoBirthDays], c.loaded) << c.stored;
    }
}

// A hand-made file, large enough to pass as up to date, holding other sections only.
TEST(Vocabulary, MissingSectionsAreReportedAndTakenFromTheTemplate)
{
    const fs::path folder = NewFolder("data");
    // The 4000-character comment line only adds size. The file has Trans_cu_us and an empty
    // Order_us but no Trans_us, so the request below lacks exactly one section.
    const std::string own =
        "[Trans_cu_us]\nToday=right now\n; " + std::string(4000, 'x') + "\n[Order_us]\n";
    WriteAll(folder / kVocabularyFileName, own);
    // The expected fallback values come from loading the template's own sections directly.
    Vocabulary fromTemplate(DataFolderWith(kTemplate));
    fromTemplate.LoadMessageWords("Trans_us");
    fromTemplate.LoadWordOrder("Order_us");

    Vocabulary vocabulary(Slashed(folder));
    RecordingDialogs dialogs;
    // A false result tells the caller that the words in use are not the file's own.
    EXPECT_FALSE(
        vocabulary.LoadForView({"Trans_us", "Order_us"}, kTemplate.string(), "ENU", dialogs));
    EXPECT_EQ(vocabulary.words.values, fromTemplate.words.values);
    // Order_us exists in the file but holds no keys, and the order still equals the template's.
    // With a section missing, both words and order come from the template, though the message
    // names only [Trans_us].
    EXPECT_EQ(vocabulary.order.knownAge, fromTemplate.order.knownAge);
    EXPECT_FALSE(vocabulary.words[Word::Today].empty());
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0], "The words of the messages are missing from " +
                                       (folder / kVocabularyFileName).string() +
                                       " ([Trans_us]), so the words of the template " +
                                       kTemplate.string() +
                                       " are used. The file is left as it is.");
    // The "ENU" interface language picks the English caption as well as the English message.
    EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Natalium - Translations"});
    // The fallback only reads, so the hand-made file stays byte for byte as written.
    EXPECT_EQ(ReadAll(folder / kVocabularyFileName), own);

    // With its sections in place the file itself serves, silently.
    RecordingDialogs quiet;
    EXPECT_TRUE(
        vocabulary.LoadForView({"Trans_cu_us", "Order_us"}, kTemplate.string(), "NLD", quiet));
    // The file's own Today word is used here, not the template's.
    EXPECT_EQ(vocabulary.words[Word::Today], "right now");
    EXPECT_TRUE(quiet.Silent());
}

TEST(Vocabulary, AFileOverFourMebibytesIsReportedAndLeftAsItIs)
{
    const fs::path folder = NewFolder("data");
    const fs::path file = folder / kVocabularyFileName;
    // WriteBlankLines is given the template's text and a size just past 4 MiB. Every section is
    // therefore present, and the size alone must cause the fallback.
    WriteBlankLines(file, 4 * 1024 * 1024 + 1, ReadAll(kTemplate));
    const std::string before = ReadAll(file);
    Vocabulary fromTemplate(DataFolderWith(kTemplate));
    fromTemplate.LoadMessageWords("Trans_us");

    struct Case {
        // The interface language code picks the language of the report.
        const char* language;
        std::string expected;
    } const cases[] = {
        {"ENU", file.string() + " is larger than 4 MiB, so the words of the template " +
                    kTemplate.string() + " are used. The file is left as it is."},
        {"NLD", file.string() + " is groter dan 4 MiB, dus de woorden van het sjabloon " +
                    kTemplate.string() + " worden gebruikt. Het bestand blijft zoals het is."},
    };
    for (const Case& c : cases) {
        // Each case builds a new Vocabulary, so the second case starts without any state from the
        // first.
        Vocabulary vocabulary(Slashed(folder));
        RecordingDialogs dialogs;
        EXPECT_FALSE(vocabulary.LoadForView({"Trans_us", "Order_us"}, kTemplate.string(),
                                            c.language, dialogs));
        EXPECT_EQ(vocabulary.words.values, fromTemplate.words.values);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.expected});

        // The word-order dialog's OK and a change of message language write nothing over it.
        std::string error;
        // The save refuses with its own error text instead of rewriting the oversized file.
        EXPECT_FALSE(vocabulary.SaveWordOrder("Order_us", error));
        EXPECT_EQ(error, file.string() + " is larger than 4 MiB; it is left as it is");
        EXPECT_FALSE(vocabulary.SaveMessageWords("Trans_us", error));
        // ChangeSections reports failure as a non-empty string; it would have to save the old
        // sections before loading the new.
        EXPECT_FALSE(
            vocabulary.ChangeSections({"Trans_us", "Order_us"}, {"Trans_nl", "Order_nl"}).empty());
        // Using EXPECT_TRUE on the comparison keeps a failure from printing two 4 MiB strings.
        EXPECT_TRUE(ReadAll(file) == before);
    }
}

TEST(Vocabulary, WordOrderPositionsEndInOneBlank)
{
    Vocabulary vocabulary(DataFolderWith(kFixture));
    vocabulary.LoadWordOrder("Order_us");
    // Loaded positions end in exactly one blank. The fixture's "#DayOfWeek" with two trailing
    // blanks and "kept u8" with none both come out with one, while position 3, four blanks only,
    // is kept as it is.
    const std::array<std::string, kUnknownAgePositions> unknownAge = {
        "#Period ", "#Name ", "    ", "has ", "birthday ", "- ", "#DayOfWeek ", "kept u8 "};
    EXPECT_EQ(vocabulary.order.unknownAge, unknownAge);
    EXPECT_EQ(vocabulary.order.knownAge[6], "- ");
    EXPECT_EQ(vocabulary.order.knownAge[8], "kept k9 ");

    // Missing keys, sections and files read as empty positions: a lone blank.
    vocabulary.LoadWordOrder("Order_nl");
    // Order_nl lacks some keys, and each missing one reads as a single blank rather than an empty
    // string.
    EXPECT_EQ(vocabulary.order.knownAge[1], "wordt ");
    EXPECT_EQ(vocabulary.order.knownAge[2], " ");
    EXPECT_EQ(vocabulary.order.unknownAge[0], " ");
    // A folder with no vocabulary file gives the same lone blanks for positions but empty words.
    Vocabulary empty(Slashed(NewFolder("nothing")));
    empty.LoadWordOrder("Order_us");
    empty.LoadMessageWords("Trans_us");
    EXPECT_EQ(empty.order.knownAge[8], " ");
    EXPECT_EQ(empty.words, MessageWords{});
}

TEST(Vocabulary, SavingTheWordOrderWritesPositionsOneToSixAndAgeKnownSeven)
{
    const std::string folder = DataFolderWith(kFixture);
    Vocabulary vocabulary(folder);
    vocabulary.LoadWordOrder("Order_us");
    // Every position gets a new value, written or not; the expected section shows which of them
    // reach the file.
    for (std::size_t i = 0; i < kUnknownAgePositions; ++i) {
        vocabulary.order.unknownAge[i] = "u" + std::to_string(i + 1) + " ";
    }
    for (std::size_t i = 0; i < kKnownAgePositions; ++i) {
        vocabulary.order.knownAge[i] = "k" + std::to_string(i + 1) + " ";
    }
    std::string error;
    ASSERT_TRUE(vocabulary.SaveWordOrder("Order_us", error)) << error;

    const std::string before = ReadAll(kFixture);
    const std::string after = ReadAll(folder + kVocabularyFileName);
    // Only Textu1 to u6 and Textk1 to k7 carry the new values. Keys u7, u8, k8 and k9 keep the
    // file's exact text, its two blanks and its missing blank included, and all keys stay in their
    // order.
    const std::string section = "[Order_us]\n"
                                "Textu1=u1 \nTextu2=u2 \nTextu3=u3 \nTextu4=u4 \nTextu5=u5 \n"
                                "Textu6=u6 \nTextu7=#DayOfWeek  \nTextu8=kept u8\n"
                                "Textk1=k1 \nTextk2=k2 \nTextk3=k3 \nTextk4=k4 \nTextk5=k5 \n"
                                "Textk6=k6 \nTextk7=k7 \nTextk8=kept k8\nTextk9=kept k9\n";
    const auto start = before.find("[Order_us]");
    // The end index points at the second newline of the blank line after the section. The section
    // is thus replaced in place, and the blank line that closed it remains in the expected text.
    const auto end = before.find("\n\n", start) + 1;
    EXPECT_EQ(after, before.substr(0, start) + section + before.substr(end));

    // What was written reads back as it was set; the unwritten positions as the file has them.
    Vocabulary reread(folder);
    reread.LoadWordOrder("Order_us");
    // Written values keep the one trailing blank they were set with. The unwritten u7 reads back
    // with its two blanks cut to one, as on any load.
    EXPECT_EQ(reread.order.unknownAge[5], "u6 ");
    EXPECT_EQ(reread.order.unknownAge[6], "#DayOfWeek ");
    EXPECT_EQ(reread.order.knownAge[6], "k7 ");
    EXPECT_EQ(reread.order.knownAge[7], "kept k8 ");
}

TEST(Vocabulary, SavingWordsWritesAllKeysInPlace)
{
    // Loading and saving unchanged words leaves the file as it was, "Day" and the empty
    // "Birthday" included.
    const std::string folder = DataFolderWith(kFixture);
    Vocabulary vocabulary(folder);
    vocabulary.LoadMessageWords("Trans_us");
    // Loading raised this word, so it is set back to its stored spelling. Saving writes what is in
    // memory, and the byte comparison below would otherwise fail.
    vocabulary.words[Word::NoBirthDays] = "nobody near"; // as stored, before raising
    std::string error;
    ASSERT_TRUE(vocabulary.SaveMessageWords("Trans_us", error)) << error;
    EXPECT_EQ(ReadAll(folder + kVocabularyFileName), ReadAll(kFixture));

    // A new section gets all 32 keys in their order, empty ones too.
    vocabulary.words[Word::Tomorrow] = "";
    // A section not yet in the file is added. The substr starts at its header, so only the new
    // text is searched.
    ASSERT_TRUE(vocabulary.SaveMessageWords("Trans_new", error)) << error;
    const std::string text = ReadAll(folder + kVocabularyFileName);
    const std::string added = text.substr(text.find("[Trans_new]"));
    // Each find checks neighbouring keys. Together they prove the key order and the file's key
    // names, such as "No BirthDays" for Word::NoBirthDays.
    EXPECT_NE(added.find("\nThe day after tomorrow=the day after tomorrow\nAgo=ago\nSunday="),
              std::string::npos);
    // An emptied word is still written, as a key with an empty value.
    EXPECT_NE(added.find("\nTomorrow=\n"), std::string::npos);
    EXPECT_NE(added.find("\nDay=only kept\nDays=days\n"), std::string::npos);
    EXPECT_NE(added.find("\nNine=nine\nNo BirthDays=nobody near"), std::string::npos);

    Vocabulary reread(folder);
    reread.LoadMessageWords("Trans_new");
    EXPECT_EQ(reread.words[Word::Day], "only kept");
    EXPECT_EQ(reread.words[Word::Tomorrow], "");
}

TEST(Vocabulary, FailedSaveReportsAndKeepsTheFile)
{
    // A data folder whose parent is a regular file cannot be written, not even by root.
    const fs::path blocker = NewFolder("blocked") / "file";
    WriteAll(blocker, "x");
    Vocabulary vocabulary(Slashed(blocker / "data"));
    std::string error;
    EXPECT_FALSE(vocabulary.SaveMessageWords("Trans_us", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // An empty section name also ends in a reported failure here.
    EXPECT_FALSE(vocabulary.SaveWordOrder("", error));
    EXPECT_FALSE(error.empty());
    // The failed saves leave the blocking file's content as it was.
    EXPECT_EQ(ReadAll(blocker), "x");
}

TEST(Vocabulary, ChangingSectionsSavesTheOldBeforeLoadingTheNew)
{
    const std::string folder = DataFolderWith(kFixture);
    Vocabulary vocabulary(folder);
    // Per the first test, these are Trans_nl with Order_nl and Trans_us with Order_us.
    const MessageSections dutch = SelectMessageSections(kMessagesDutch, false);
    const MessageSections english = SelectMessageSections(kMessagesEnglish, false);
    vocabulary.LoadMessageWords(dutch.vocabularySection);
    vocabulary.LoadWordOrder(dutch.wordOrderSection);
    vocabulary.words[Word::Tomorrow] = "morgenvroeg";
    vocabulary.order.knownAge[0] = "#Naam ";

    // The empty string means success: the Dutch edits are saved into Trans_nl and Order_nl before
    // the English sections are loaded over them.
    EXPECT_EQ(vocabulary.ChangeSections(dutch, english), "");
    EXPECT_EQ(vocabulary.words[Word::Tomorrow], "tomorrow");
    EXPECT_EQ(vocabulary.order.knownAge[0], "#Period ");

    // Back to Dutch: the edits made before the switch were kept in the Dutch sections.
    vocabulary.words[Word::Tomorrow] = "tomorrow!";
    EXPECT_EQ(vocabulary.ChangeSections(english, dutch), "");
    // "morgenvroeg" went into Trans_nl on the first switch and comes back now, so memory holds the
    // saved edit, not the fixture's Dutch word.
    EXPECT_EQ(vocabulary.words[Word::Tomorrow], "morgenvroeg");
    EXPECT_EQ(vocabulary.order.knownAge[0], "#Naam ");
    Vocabulary reread(folder);
    reread.LoadMessageWords("Trans_us");
    EXPECT_EQ(reread.words[Word::Tomorrow], "tomorrow!");
}

TEST(Vocabulary, ShippedTemplateIsCompleteAndReadsNaturally)
{
    ASSERT_GE(fs::file_size(kTemplate), static_cast<std::uintmax_t>(kMinimumVocabularySize));
    Vocabulary vocabulary(DataFolderWith(kTemplate));
    struct Case {
        int choice;
        bool english;
        const char* tomorrowAt40;
        const char* todayUnknown;
    };
    // The custom Dutch choice must read like plain Dutch, and the custom English choice like plain
    // English.
    const Case cases[] = {
        {kMessagesDutch, false, "Morgen (donderdag) wordt Peter 40 jaar ",
         "Vandaag (woensdag) is Peter jarig "},
        {kMessagesEnglish, false, "Tomorrow (Thursday) Peter turns 40 ",
         "Today (Wednesday) Peter has a birthday "},
        {kMessagesCustom, false, "Morgen (donderdag) wordt Peter 40 jaar ",
         "Vandaag (woensdag) is Peter jarig "},
        {kMessagesCustom, true, "Tomorrow (Thursday) Peter turns 40 ",
         "Today (Wednesday) Peter has a birthday "},
    };
    for (const auto& c : cases) {
        const MessageSections sections = SelectMessageSections(c.choice, c.english);
        vocabulary.LoadMessageWords(sections.vocabularySection);
        vocabulary.LoadWordOrder(sections.wordOrderSection);
        // An empty word or a lone-blank position would mean a key missing from the template
        // section, since that is how missing keys load.
        for (std::size_t i = 0; i < kWordCount; ++i) {
            EXPECT_FALSE(vocabulary.words.values[i].empty())
                << sections.vocabularySection << " " << kWordKeys[i];
        }
        for (const auto& position : vocabulary.order.unknownAge) {
            EXPECT_NE(position, " ") << sections.wordOrderSection;
        }
        for (const auto& position : vocabulary.order.knownAge) {
            EXPECT_NE(position, " ") << sections.wordOrderSection;
        }
        // Offset 1 with age 40 takes the age-known row, and offset 0 with age 0 takes the
        // age-unknown row, as the expected sentences show.
        const MessageComposer composer(vocabulary.words, vocabulary.order, 4);
        EXPECT_EQ(composer.ComposeSentence(1, "Peter", 40), c.tomorrowAt40);
        EXPECT_EQ(composer.ComposeSentence(0, "Peter", 0), c.todayUnknown);
    }
}

} // namespace
} // namespace natalium::test
