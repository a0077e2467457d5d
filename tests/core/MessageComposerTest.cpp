/*
 * Tests the composer that builds birthday reminder sentences from a vocabulary of words and a word
 * order with two rows, one for people whose age is unknown (age 0) and one for a known age,
 * counted from the weekday of today given to its constructor. The helpers build an English
 * vocabulary and order rows from token text, and ExpectSentences checks one sentence per day
 * offset and age for the fixed name "Peter". The composer keeps using the WordOrder object it was
 * built with, so reassigning that object changes the sentences that follow. Reminder lines and
 * example lines build up inside the composer, and ComposeExamples returns a reference to the
 * example lines that keeps growing.
 */
#include "core/messages/MessageComposer.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace natalium {
namespace {

// Today's weekday for every composer here; the expected weekday names are counted from it, so
// offset 1 gives Thursday and offset 4 gives Sunday.
constexpr int kWednesday = 4;

// An English vocabulary with the words listed in the composer's slot order, so "Sunday" is at
// index 7 and "Saturday" at index 13; a word in the wrong place puts the wrong text in its slot.
MessageWords IllustrativeWords()
{
    MessageWords words;
    const char* values[kWordCount] = {
        "in",        "the day before yesterday",
        "yesterday", "today",
        "tomorrow",  "the day after tomorrow",
        "ago",       "Sunday",
        "Monday",    "Tuesday",
        "Wednesday", "Thursday",
        "Friday",    "Saturday",
        "has",       "had",
        "turns",     "turned",
        "day",       "days",
        "years",     "birthday",
        "one",       "two",
        "three",     "four",
        "five",      "six",
        "seven",     "eight",
        "nine",      "No birthdays",
    };
    for (std::size_t i = 0; i < kWordCount; ++i) {
        words.values[i] = values[i];
    }
    return words;
}

// Turns token text into the two order rows; "at" stops a list that is longer than its row instead
// of writing past the end, and positions that are not given keep WordOrder's defaults.
WordOrder Order(std::initializer_list<const char*> unknownAge,
                std::initializer_list<const char*> knownAge)
{
    WordOrder order;
    std::size_t i = 0;
    for (const char* token : unknownAge) {
        order.unknownAge.at(i++) = WordOrder::PositionText(token);
    }
    i = 0;
    for (const char* token : knownAge) {
        order.knownAge.at(i++) = WordOrder::PositionText(token);
    }
    return order;
}

// Each row ends in "-" positions, which add nothing to the sentence; the token "year" brings in
// the vocabulary's "years".
WordOrder IllustrativeOrder()
{
    return Order({"#Period", "#DayOfWeek", "#Name", "has", "birthday", "-", "-", "-"},
                 {"#Period", "#DayOfWeek", "#Name", "turns", "#Age", "year", "-", "-", "-"});
}

struct SentenceCase {
    int dayOffset;
    int age;
    const char* sentence;
};

// The offset and age are printed with a failing case, because the expected sentence alone does not
// show which case failed.
void ExpectSentences(const MessageComposer& composer, std::initializer_list<SentenceCase> cases)
{
    for (const auto& c : cases) {
        EXPECT_EQ(composer.ComposeSentence(c.dayOffset, "Peter", c.age), c.sentence)
            << "offset " << c.dayOffset << ", age " << c.age;
    }
}

// Age 0 picks the "has birthday" row and any other age the "turns" row; past offsets use "had" and
// "turned". Counts below ten are spelled out, so an age of 10 shows as digits, and each word is
// followed by one blank.
TEST(MessageComposer, EnglishExampleCasesReadAsTheyShould)
{
    const MessageWords words = IllustrativeWords();
    const WordOrder order = IllustrativeOrder();
    MessageComposer composer(words, order, kWednesday);
    ExpectSentences(composer,
                    {
                        {-8, 1, "Eight days ago (Tuesday) Peter turned one years "},
                        {-5, 0, "Five days ago (Friday) Peter had birthday "},
                        {-2, 10, "The day before yesterday (Monday) Peter turned 10 years "},
                        {-1, 10, "Yesterday (Tuesday) Peter turned 10 years "},
                        {0, 0, "Today (Wednesday) Peter has birthday "},
                        {0, 2, "Today (Wednesday) Peter turns two years "},
                        {1, 0, "Tomorrow (Thursday) Peter has birthday "},
                        {2, 3, "The day after tomorrow (Friday) Peter turns three years "},
                        {3, 0, "In three days (Saturday) Peter has birthday "},
                        {4, 4, "In four days (Sunday) Peter turns four years "},
                        {6, 0, "In six days (Tuesday) Peter has birthday "},
                    });
}

// Offset -70 still names Wednesday: 70 days is ten whole weeks, so the weekday wraps around to
// today.
TEST(MessageComposer, EdgesOfThePeriodAndOfCounting)
{
    const MessageWords words = IllustrativeWords();
    const WordOrder order = IllustrativeOrder();
    MessageComposer composer(words, order, kWednesday);
    ExpectSentences(composer, {
                                  // Outside -10..30 there are no period words, so the sentence
                                  // opens with the bracket and nothing is upper-cased.
                                  {-11, 0, "(Saturday) Peter had birthday "},
                                  {31, 0, "(Saturday) Peter has birthday "},
                                  {-10, 0, "10 days ago (Sunday) Peter had birthday "},
                                  {-3, 0, "Three days ago (Sunday) Peter had birthday "},
                                  {30, 0, "In 30 days (Friday) Peter has birthday "},
                                  {-20, 0, "(Thursday) Peter had birthday "},
                                  {-70, 0, "(Wednesday) Peter had birthday "},
                                  {9, 9, "In nine days (Friday) Peter turns nine years "},
                                  {10, 10, "In 10 days (Saturday) Peter turns 10 years "},
                                  {5, 105, "In five days (Monday) Peter turns 105 years "},
                              });
}

// Only five words are set and the order uses the Dutch token spellings; the first word of the
// sentence, "morgen", is raised to "Morgen".
TEST(MessageComposer, DutchExample)
{
    MessageWords words;
    words[Word::Tomorrow] = "morgen";
    words[Word::Turns] = "wordt";
    words[Word::Four] = "vier";
    words[Word::Year] = "jaar";
    words[Word::Thursday] = "donderdag";
    const WordOrder order =
        Order({}, {"#Periode", "#Weekdag", "wordt", "#Naam", "#Leeftijd", "jaar"});
    MessageComposer composer(words, order, kWednesday);
    EXPECT_EQ(composer.ComposeSentence(1, "Peter", 4), "Morgen (donderdag) wordt Peter vier jaar ");
}

// The age alone picks the row, so age 0 uses the first row and age 1 the second, whatever tokens
// each row holds; the blank and "- " positions add nothing.
TEST(MessageComposer, RowChoiceAndTokenForms)
{
    const MessageWords words = IllustrativeWords();
    // Each row holds a token the other row normally lacks and a mixture of both spellings:
    // every token is understood in either row, and the age alone picks the row.
    const WordOrder order = Order({"#Naam", "is", "#Age", "jarig", "Unknown", "#name", "  ", "- "},
                                  {"#Name", "wordt", "#Leeftijd", "year", "birthday", "-"});
    MessageComposer composer(words, order, kWednesday);
    ExpectSentences(composer, {
                                  {0, 0, "Peter has today birthday "},
                                  {-1, 0, "Peter had today birthday "},
                                  {0, 1, "Peter turns one years birthday "},
                                  {-1, 1, "Peter turned one years birthday "},
                              });
}

// Today's word is empty here, so the sentence keeps the blank that follows it.
TEST(MessageComposer, FirstLetterAndBlanksAreLeftAsBuilt)
{
    MessageWords words = IllustrativeWords();
    words[Word::Today] = "";
    WordOrder order = IllustrativeOrder();
    MessageComposer composer(words, order, kWednesday);
    // An empty word keeps its blank: the sentence starts with a blank and is not raised.
    EXPECT_EQ(composer.ComposeSentence(0, "Peter", 0), " (Wednesday) Peter has birthday ");

    // Assigning to order changes what the existing composer writes next, which proves it reads
    // this object on every call.
    order = Order({"#Name", "has", "birthday"}, {});
    EXPECT_EQ(composer.ComposeSentence(0, "peter", 0), "Peter has birthday ");
    // Only a plain first letter is raised: a digit or a name whose first byte is not an ASCII
    // letter is left as it is.
    EXPECT_EQ(composer.ComposeSentence(0, "3Peter", 0), "3Peter has birthday ");
    EXPECT_EQ(composer.ComposeSentence(0, "\xC3\xA9mile", 0), "\xC3\xA9mile has birthday ");

    // With every position "-" both rows produce an empty sentence, with or without an age.
    order = Order({"-", "-", "-", "-", "-", "-", "-", "-"}, {"-", "-", "-", "-", "-", "-", "-"});
    EXPECT_EQ(composer.ComposeSentence(2, "Peter", 0), "");
    EXPECT_EQ(composer.ComposeSentence(2, "Peter", 40), "");
}

TEST(MessageComposer, ReminderLinesStartWithAtMostTwoKeyCharacters)
{
    const MessageWords words = IllustrativeWords();
    WordOrder order = IllustrativeOrder();
    MessageComposer composer(words, order, kWednesday);
    // Only the first two characters of the key are kept, so "21x" becomes "21"; a one-character
    // key is kept whole.
    composer.ComposeReminderLine("21x", 1, "Peter", 40);
    composer.ComposeReminderLine("9", -11, "Peter", 0);
    order = Order({"-", "-", "-", "-", "-", "-", "-", "-"}, {});
    // With an empty unknown-age row the line is only its key.
    composer.ComposeReminderLine("20", 0, "Peter", 0);
    EXPECT_EQ(composer.ReminderLines(),
              (std::vector<std::string>{"21Tomorrow (Thursday) Peter turns 40 years ",
                                        "9(Saturday) Peter had birthday ", "20"}));
    // Outside example mode no example lines are made.
    EXPECT_TRUE(composer.ExampleLines().empty());
}

TEST(MessageComposer, ExampleModeColoursLinesByOffset)
{
    const MessageWords words = IllustrativeWords();
    const WordOrder order = IllustrativeOrder();
    MessageComposer composer(words, order, kWednesday);

    // The heading plus eleven example cases, the same cases as the English test, with the heading
    // in black.
    const auto& lines = composer.ComposeExamples("Examples:");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], (ExampleLine{"Examples:", kBlackText}));
    EXPECT_EQ(lines[1],
              (ExampleLine{"Eight days ago (Tuesday) Peter turned one years ", kPastText}));
    // Past offsets (-8, -5, -2, -1), today (0, 0) and coming offsets (1, 2, 3, 4, 6), in that
    // order.
    const TextColour expected[] = {kPastText,   kPastText,   kPastText,   kPastText,
                                   kTodayText,  kTodayText,  kComingText, kComingText,
                                   kComingText, kComingText, kComingText};
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(lines[i + 1].colour, expected[i]) << "case " << i;
    }
    // Composing the examples leaves example mode off and adds no reminder lines.
    EXPECT_FALSE(composer.ExampleMode());
    EXPECT_TRUE(composer.ReminderLines().empty());

    // Offsets outside -31..31 keep the colour of the line before.
    composer.SetExampleMode(true);
    // With example mode on, reminder lines are added to the same example list that "lines" refers
    // to. -31 is still coloured as past, while -32 has no colour of its own and takes the past
    // colour of the line before.
    composer.ComposeReminderLine("", -31, "Peter", 0);
    composer.ComposeReminderLine("", -32, "Peter", 0);
    composer.ComposeReminderLine("", 31, "Peter", 0);
    composer.ComposeReminderLine("", 40, "Peter", 0);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[12].colour, kPastText);
    EXPECT_EQ(lines[13].colour, kPastText);
    EXPECT_EQ(lines[14].colour, kComingText);
    EXPECT_EQ(lines[15].colour, kComingText);

    // With no line before it, an offset outside the range falls back to black.
    composer.ExampleLines().clear();
    composer.ComposeReminderLine("", 99, "Peter", 0);
    EXPECT_EQ(composer.ExampleLines().back().colour, kBlackText);
}

} // namespace
} // namespace natalium
