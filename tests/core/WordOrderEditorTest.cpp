/*
 * Checks the word-order dialog logic of WordOrderEditor and the word fields of TranslateEditor,
 * both working on one Vocabulary loaded from the fixture. The editor holds the vocabulary and the
 * settings fields it was built with. Choose therefore changes the order that every MessageComposer
 * reads at once, and later settings changes show in its caption. Only Accept writes order and
 * words to the file, in a single replace. ClickPosition opens a row's list and sets the position
 * shared by both rows; Choose puts a list item there, closes that list and refills the examples.
 * TranslateEditor copies the words into its fields on Open and back on Accept.
 */
#include "core/messages/WordOrderEditor.h"
#include "core/messages/TranslateEditor.h"
#include "core/settings/TSettings.h"
#include "core/support/DateHelpers.h"
#include "platform/IniFile.h"

#include "../TestSupport.h"
#include "ReplaceCounter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace natalium::test {
namespace {

const fs::path kFixture = fs::path(NATALIUM_TEST_DATA) / "vocabulary" / "vocabulary.ini";

// The session's vocabulary with the fixture's English words and order, today a Wednesday.
struct Session {
    std::string folder;
    Vocabulary vocabulary;
    TSettings settings;
    int today = DayNumberFromCivil(2026, 12, 16);
    // Members are built in declaration order, so the editor is made after vocabulary, settings and
    // today. It sees the settings values the constructor body sets afterwards.
    WordOrderEditor editor{
        vocabulary,
        {settings.VocabularySection, settings.WordOrderSection, settings.LanguageCode},
        today,
        "Natalium"};

    // Only settings.VocabularySection follows wordSection. The words and order loaded are always
    // the fixture's English ones, so the argument changes list tokens and captions, not the words.
    explicit Session(const char* wordSection = "Trans_us")
    {
        const fs::path data = NewFolder("data");
        fs::copy_file(kFixture, data / kVocabularyFileName);
        folder = Slashed(data);
        // The folder is known only after NewFolder, so it is handed to the already built
        // vocabulary here.
        vocabulary.SetDataFolder(folder);
        settings.VocabularySection = wordSection;
        settings.WordOrderSection = WordOrderSectionFor(wordSection);
        settings.LanguageCode = "ENU";
        vocabulary.LoadWordOrder("Order_us");
        vocabulary.LoadMessageWords("Trans_us");
        // FirstPaint builds the lists from the word section set above, so it must come after the
        // settings are filled.
        editor.FirstPaint();
        editor.FillExamples();
    }

    std::size_t Item(OrderRow row, const std::string& text) const
    {
        const auto& items = editor.Items(row);
        // When the text is not in the list, this returns items.size().
        return static_cast<std::size_t>(std::find(items.begin(), items.end(), text) -
                                        items.begin());
    }

    // The sentences of the example pane, without the heading.
    std::vector<std::string> Sentences() const
    {
        std::vector<std::string> sentences;
        // The loop starts at 1 to skip the "Examples:" heading line.
        for (std::size_t i = 1; i < editor.Examples().size(); ++i)
            sentences.push_back(editor.Examples()[i].text);
        return sentences;
    }
};

TEST(WordOrderEditor, OnlyThePositionsThatAreWrittenBackTakeAChoice)
{
    struct Case {
        OrderRow row;
        int position;
        bool changes;
    };
    // Positions 1 to 6 of the age-unknown row and 1 to 7 of the age-known row are written back.
    // The later ones (7 and 8, 8 and 9) refuse a choice.
    const Case cases[] = {
        {OrderRow::UnknownAge, 1, true},  {OrderRow::UnknownAge, 6, true},
        {OrderRow::UnknownAge, 7, false}, {OrderRow::UnknownAge, 8, false},
        {OrderRow::KnownAge, 1, true},    {OrderRow::KnownAge, 7, true},
        {OrderRow::KnownAge, 8, false},   {OrderRow::KnownAge, 9, false},
    };
    for (const auto& c : cases) {
        Session s;
        const std::string before = s.editor.PositionText(c.row, c.position);
        // The click shows the position's own text, also on the last position of a row.
        EXPECT_EQ(s.editor.ClickPosition(c.row, c.position), before) << c.position;
        EXPECT_TRUE(s.editor.ListShown(c.row));
        // This is set after the click, so a Today word in the examples proves that Choose refilled
        // them, even when it refused.
        s.vocabulary.words[Word::Today] = "right now"; // the refill after the choice shows it

        EXPECT_EQ(s.editor.Choose(c.row, s.Item(c.row, "#DayOfWeek ")), c.changes) << c.position;
        EXPECT_EQ(s.editor.PositionText(c.row, c.position), c.changes ? "#DayOfWeek " : before)
            << c.position;
        EXPECT_FALSE(s.editor.ListShown(c.row));
        // The count is the heading plus eleven sentences.
        EXPECT_EQ(s.editor.Examples().size(), 12u);
        const auto& lines = s.editor.Examples();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const ExampleLine& line) {
            return line.text.rfind("Right now", 0) == 0;
        })) << c.position;
    }
    // Position 8 of the age-unknown row holds text no list offers; it still shows.
    Session s;
    EXPECT_EQ(s.editor.ClickPosition(OrderRow::UnknownAge, 8), "kept u8 ");
    // ShowsHand agrees with Choose: the hand appears only over positions that take a choice.
    EXPECT_FALSE(WordOrderEditor::ShowsHand(OrderRow::UnknownAge, 8));
    EXPECT_FALSE(WordOrderEditor::ShowsHand(OrderRow::KnownAge, 9));
    EXPECT_TRUE(WordOrderEditor::ShowsHand(OrderRow::UnknownAge, 7));
    EXPECT_TRUE(WordOrderEditor::ShowsHand(OrderRow::KnownAge, 8));
}

TEST(WordOrderEditor, AHyphenEmptiesThePositionInEveryExample)
{
    Session s;
    ASSERT_EQ(s.editor.PositionText(OrderRow::UnknownAge, 2), "#Name ");
    ASSERT_EQ(s.editor.PositionText(OrderRow::KnownAge, 3), "#Name ");
    for (const std::string& sentence : s.Sentences())
        EXPECT_NE(sentence.find("Peter"), std::string::npos) << sentence;

    s.editor.ClickPosition(OrderRow::UnknownAge, 2);
    EXPECT_TRUE(s.editor.Choose(OrderRow::UnknownAge, s.Item(OrderRow::UnknownAge, "- ")));
    s.editor.ClickPosition(OrderRow::KnownAge, 3);
    EXPECT_TRUE(s.editor.Choose(OrderRow::KnownAge, s.Item(OrderRow::KnownAge, "- ")));

    EXPECT_EQ(s.editor.PositionText(OrderRow::UnknownAge, 2), "- ");
    EXPECT_EQ(s.editor.PositionText(OrderRow::KnownAge, 3), "- ");
    for (const std::string& sentence : s.Sentences())
        EXPECT_EQ(sentence.find("Peter"), std::string::npos) << sentence;
    // "Eight days ago (Tuesday) Peter turned one years " loses "Peter " whole, so "- " adds
    // neither text nor a blank.
    EXPECT_EQ(s.Sentences()[0], "Eight days ago (Tuesday) turned one years ");
}

TEST(WordOrderEditor, TheCurrentPositionIsSharedByBothRows)
{
    Session s;
    s.editor.ClickPosition(OrderRow::KnownAge, 5);
    // Clicking a second row moves the shared current position to 3 but does not close the first
    // row's list.
    s.editor.ClickPosition(OrderRow::UnknownAge, 3); // the age-known list stays open
    EXPECT_TRUE(s.editor.ListShown(OrderRow::KnownAge));
    EXPECT_TRUE(s.editor.ListShown(OrderRow::UnknownAge));
    EXPECT_EQ(s.editor.CurrentPosition(), 3);
    EXPECT_EQ(s.editor.ListText(OrderRow::KnownAge), "#Age "); // what its click put there

    const std::string unknownThird = s.editor.PositionText(OrderRow::UnknownAge, 3);
    const std::string knownFifth = s.editor.PositionText(OrderRow::KnownAge, 5);
    // The choice lands at the shared position 3 of the age-known row, not at 5 where that row was
    // clicked. The other row keeps its text.
    EXPECT_TRUE(s.editor.Choose(OrderRow::KnownAge, s.Item(OrderRow::KnownAge, "year ")));
    EXPECT_EQ(s.editor.PositionText(OrderRow::KnownAge, 3), "year ");
    EXPECT_EQ(s.editor.PositionText(OrderRow::KnownAge, 5), knownFifth);
    EXPECT_EQ(s.editor.PositionText(OrderRow::UnknownAge, 3), unknownThird);
    EXPECT_FALSE(s.editor.ListShown(OrderRow::KnownAge));
    // Only the list of the row that received the choice closes.
    EXPECT_TRUE(s.editor.ListShown(OrderRow::UnknownAge));
}

TEST(WordOrderEditor, WithoutOkTheNewOrderIsInUseButNotInTheFile)
{
    Session s;
    const std::string fileBefore = ReadAll(s.folder + kVocabularyFileName);
    s.editor.ClickPosition(OrderRow::KnownAge, 1);
    s.editor.Choose(OrderRow::KnownAge, s.Item(OrderRow::KnownAge, "#Name "));

    // The shared order is what every composer reads, the reminder view's included.
    MessageComposer reminders(s.vocabulary.words, s.vocabulary.order, 4);
    // Age-known position 1 went from "#Period " to "#Name ", so the sentence opens with the name
    // where "Tomorrow" stood.
    EXPECT_EQ(reminders.ComposeSentence(1, "Anna", 30), "Anna (Thursday) Anna turns 30 years ");
    EXPECT_EQ(ReadAll(s.folder + kVocabularyFileName), fileBefore);
    Vocabulary file(s.folder);
    file.LoadWordOrder("Order_us");
    // The file still holds the old first position.
    EXPECT_EQ(file.order.knownAge[0], "#Period ");
}

TEST(WordOrderEditor, OkWritesTheChangeablePositionsAndTheWords)
{
    Session s;
    s.editor.ClickPosition(OrderRow::UnknownAge, 6);
    s.editor.Choose(OrderRow::UnknownAge, s.Item(OrderRow::UnknownAge, "#Name "));
    s.editor.ClickPosition(OrderRow::KnownAge, 7);
    s.editor.Choose(OrderRow::KnownAge, s.Item(OrderRow::KnownAge, "#Name "));
    // Words changed directly in the vocabulary are written by the same Accept.
    s.vocabulary.words[Word::Birthday] = "party";

    std::string error;
    ASSERT_TRUE(s.editor.Accept(error)) << error;
    const IniFile file = IniFile::Load(s.folder + kVocabularyFileName);
    EXPECT_EQ(file.ReadString("Order_us", "Textu6"), "#Name ");
    EXPECT_EQ(file.ReadString("Order_us", "Textu2"), "#Name "); // trailing blanks reduced to one
    // A blank-only position is written with all four blanks.
    EXPECT_EQ(file.ReadString("Order_us", "Textu3"), "    ");
    EXPECT_EQ(file.ReadString("Order_us", "Textk7"), "#Name ");
    // Positions outside the writable range keep the file's own text, with trailing blanks as the
    // file has them.
    EXPECT_EQ(file.ReadString("Order_us", "Textu7"), "#DayOfWeek  ");
    EXPECT_EQ(file.ReadString("Order_us", "Textu8"), "kept u8");
    EXPECT_EQ(file.ReadString("Order_us", "Textk8"), "kept k8");
    EXPECT_EQ(file.ReadString("Order_us", "Textk9"), "kept k9");
    EXPECT_EQ(file.ReadString("Trans_us", "Birthday"), "party");
    EXPECT_EQ(file.ReadString("Trans_us", "Day"), "only kept");
    // The word is written in its raised form, as loaded; SavingWordsWritesAllKeysInPlace lowers it
    // first to get the stored spelling.
    EXPECT_EQ(file.ReadString("Trans_us", "No BirthDays"), "Nobody near");
}

// The order and the words go into the file in one replace, so a crash in between cannot leave
// the new order with the old words.
TEST(WordOrderEditor, OkWritesTheFileOnce)
{
    Session s;
    s.editor.ClickPosition(OrderRow::KnownAge, 1);
    s.editor.Choose(OrderRow::KnownAge, s.Item(OrderRow::KnownAge, "#Name "));
    s.vocabulary.words.values[0] = "changed word";
    // The counter tallies replacements per file name in the folder from here on, and Take returns
    // the tally.
    ReplaceCounter counter(s.folder);
    std::string error;
    ASSERT_TRUE(s.editor.Accept(error)) << error;
    // The tally shows one replacement of the vocabulary file and no other file touched.
    EXPECT_EQ(counter.Take(), (std::map<std::string, int>{{kVocabularyFileName, 1}}));
    EXPECT_EQ(IniFile::Load(s.folder + kVocabularyFileName).ReadString("Trans_us", kWordKeys[0]),
              "changed word");
}

TEST(WordOrderEditor, OkTellsWhenTheFileCannotBeWritten)
{
    Session s;
    fs::remove(s.folder + kVocabularyFileName);
    fs::create_directory(s.folder + kVocabularyFileName); // a folder where the file should be
    std::string error;
    // Accept fails because the file cannot be replaced while a folder stands at its path, and it
    // reports why.
    EXPECT_FALSE(s.editor.Accept(error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.vocabulary.order.knownAge[0], "#Period "); // nothing lost in memory
}

TEST(WordOrderEditor, ExampleLinesTakeTheColourOfTheirDayOffset)
{
    Session s;
    const auto& lines = s.editor.Examples();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], (ExampleLine{"Examples:", kBlackText}));
    // The expected colours are four past lines, two for today and five to come, in day order.
    const TextColour expected[] = {kPastText,   kPastText,   kPastText,   kPastText,
                                   kTodayText,  kTodayText,  kComingText, kComingText,
                                   kComingText, kComingText, kComingText};
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(lines[i + 1].colour, expected[i]) << "case " << i;
    EXPECT_EQ(lines[1].text, "Eight days ago (Tuesday) Peter turned one years ");
    // The fixture's empty "Birthday" word leaves its blank; position 7 of the row is read too.
    EXPECT_EQ(lines[11].text, "In six days Peter has  (Tuesday) ");
}

TEST(WordOrderEditor, ListsOfferTheTokensOfTheWordSectionAtTheFirstPaint)
{
    struct Case {
        const char* section;
        const char* firstUnknown;
        const char* fourthKnown;
    };
    const Case cases[] = {
        {"Trans_nl", "#Periode ", "wordt "},
        {"Trans_us", "#Period ", "turns "},
        {"Trans_cu_nl", "#Periode ", "wordt "},
        {"Trans_cu_us", "#Period ", "turns "},
    };
    for (const auto& c : cases) {
        Session s(c.section);
        // The age-unknown row offers six items and the age-known row seven, the last being "- "
        // for an empty position.
        ASSERT_EQ(s.editor.Items(OrderRow::UnknownAge).size(), 6u);
        ASSERT_EQ(s.editor.Items(OrderRow::KnownAge).size(), 7u);
        EXPECT_EQ(s.editor.Items(OrderRow::UnknownAge)[0], c.firstUnknown) << c.section;
        EXPECT_EQ(s.editor.Items(OrderRow::KnownAge)[3], c.fourthKnown) << c.section;
        EXPECT_EQ(s.editor.Items(OrderRow::KnownAge).back(), "- ");
    }
    // Set once per run: a later change of the message language keeps the lists.
    Session s("Trans_us");
    s.settings.VocabularySection = "Trans_nl";
    // The false result marks a second paint, which keeps the lists built from Trans_us, so item 3
    // is still the English "has ".
    EXPECT_FALSE(s.editor.FirstPaint());
    EXPECT_EQ(s.editor.Items(OrderRow::UnknownAge)[3], "has ");

    // A Dutch token in an English order still reads as its element.
    Session dutch("Trans_nl");
    dutch.editor.ClickPosition(OrderRow::UnknownAge, 3);
    dutch.editor.Choose(OrderRow::UnknownAge, dutch.Item(OrderRow::UnknownAge, "#Weekdag "));
    // The words are English, so "#Weekdag " is read as the weekday element and shows "(Friday)",
    // like the "#DayOfWeek " later in the row.
    EXPECT_EQ(dutch.Sentences()[1], "Five days ago Peter (Friday) had  (Friday) ");
}

TEST(WordOrderEditor, CaptionsNameTheMessageLanguage)
{
    struct Case {
        const char* section;
        const char* code;
        const char* wordOrder;
        const char* translate;
    };
    const Case cases[] = {
        {"Trans_nl", "ENU", "Natalium - Word Order - Dutch", "Natalium - Translate - Dutch"},
        {"Trans_us", "ENU", "Natalium - Word Order - English", "Natalium - Translate - English"},
        {"Trans_cu_nl", "ENU", "Natalium - Word Order - Custom, Dutch",
         "Natalium - Translate - Custom, Dutch"},
        {"Trans_cu_us", "NLD", "Natalium - Woordvolgorde - Aangepast, Engels",
         "Natalium - Vertalen - Aangepast, Engels"},
        {"Trans_nl", "NLD", "Natalium - Woordvolgorde - Nederlands",
         "Natalium - Vertalen - Nederlands"},
        {"Trans_us", "NLD", "Natalium - Woordvolgorde - Engels", "Natalium - Vertalen - Engels"},
    };
    for (const auto& c : cases) {
        // Custom sections add "Custom, " to the language name. The code picks the caption's
        // language (ENU English, NLD Dutch) apart from the message language.
        EXPECT_EQ(WordOrderCaption("Natalium", c.section, c.code), c.wordOrder);
        EXPECT_EQ(TranslateCaption("Natalium", c.section, c.code), c.translate);
    }
    // The captions follow the sections in use at each asking.
    Session s;
    s.settings.VocabularySection = "Trans_cu_nl";
    s.settings.LanguageCode = "NLD";
    // The caption is built at each call from the settings fields the editor holds, so the change
    // above shows without another paint.
    EXPECT_EQ(s.editor.Caption(), "Natalium - Woordvolgorde - Aangepast, Nederlands");
}

TEST(TranslateEditor, HasOneFieldForEveryWordButDay)
{
    std::vector<Word> seen;
    // Field words must be unique and never Day. With one field fewer than there are words, every
    // other word has exactly one field.
    for (const auto& field : kTranslateFields) {
        EXPECT_NE(field.word, Word::Day);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), field.word), 0);
        seen.push_back(field.word);
        // Weekday fields have help id 0 and all others 70100; the range test relies on Sunday to
        // Saterday being consecutive in Word.
        EXPECT_EQ(TranslateFieldHelp(field),
                  field.word >= Word::Sunday && field.word <= Word::Saterday ? 0 : 70100);
    }
    EXPECT_EQ(seen.size(), kWordCount - 1);
}

TEST(TranslateEditor, OkTakesEveryFieldAndRaisesNoBirthdays)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"", ""},
        {"nobody today", "Nobody today"},
        {"\xC3\xA9\xC3\xA9n", "\xC3\xA9\xC3\xA9n"}, // only a to z are raised
        {"   ", "   "},
    };
    for (const auto& c : cases) {
        Session s;
        TranslateEditor translate(s.vocabulary.words);
        translate.Open();
        // The No BirthDays field is found by its word, so the test does not depend on field order.
        const auto noBirthdays = static_cast<std::size_t>(
            std::find_if(kTranslateFields.begin(), kTranslateFields.end(),
                         [](const TranslateField& f) { return f.word == Word::NoBirthDays; }) -
            kTranslateFields.begin());
        EXPECT_EQ(translate.fields[noBirthdays], "Nobody near");
        translate.fields[noBirthdays] = c.typed;
        // Editing field 0 as well shows that Accept takes every field, not only the one under
        // test.
        translate.fields[0] = "within"; // "In"
        // Raising applies to the typed text, so "nobody today" becomes "Nobody today". Empty text,
        // blank-only text and starts outside a to z stay as typed.
        translate.Accept();
        EXPECT_EQ(s.vocabulary.words[Word::NoBirthDays], c.stored);
        EXPECT_EQ(s.vocabulary.words[Word::In], "within");
        // Day has no field, so Accept leaves it alone.
        EXPECT_EQ(s.vocabulary.words[Word::Day], "only kept");
    }
}

TEST(TranslateEditor, CancelLeavesEveryWord)
{
    Session s;
    const MessageWords before = s.vocabulary.words;
    TranslateEditor translate(s.vocabulary.words);
    translate.Open();
    for (std::string& field : translate.fields)
        field = "edited";
    // Cancel: the fields are dropped.
    EXPECT_EQ(s.vocabulary.words, before);
    translate.Open();
    // Open refills the fields from the words, so the dropped edits are gone.
    EXPECT_EQ(translate.fields[0], "in");
}

TEST(TranslateEditor, WordsOfAnyContentReadBackFromTheFile)
{
    const std::string cases[] = {
        "",
        std::string(5000, 'x'),
        "   ",
        "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\x82", // outside Latin-1, an emoji included
        "a=b == c",
        "[Order_us]",
        " leading and trailing ",
    };
    // Every field, and so every word but Day, gets the same text. The word-order editor's Accept
    // then writes words and order together.
    for (const std::string& word : cases) {
        Session s;
        TranslateEditor translate(s.vocabulary.words);
        translate.Open();
        for (std::string& field : translate.fields)
            field = word;
        translate.Accept();
        std::string error;
        ASSERT_TRUE(s.editor.Accept(error)) << error;
        Vocabulary reread(s.folder);
        reread.LoadMessageWords("Trans_us");
        reread.LoadWordOrder("Order_us");
        // Blanks at either end, '=', section-like text and 5000 characters all read back
        // unchanged. For the x's, translate.Accept already raised the No BirthDays word to a
        // capital X in memory, and rereading raises nothing more, so both sides match.
        EXPECT_EQ(reread.words, s.vocabulary.words) << word.substr(0, 20);
        EXPECT_EQ(reread.order.knownAge, s.vocabulary.order.knownAge);
    }
}

} // namespace
} // namespace natalium::test
