#pragma once
// What the Translate dialog does, without the window: one field per word of the shared
// MessageWords except "Day", which no sentence uses. Opening fills the fields from the words;
// OK copies every field back unchanged (any text is a word, the empty one included) and then
// raises the first letter of "No BirthDays"; Cancel leaves the words as they were. Nothing is
// written here: the word-order dialog's OK writes the words.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/messages/MessageWords.h"

namespace natalium {

// Where a field stands in the dialog.
enum class TranslatePlace {
    ElementsTop,    // "in", "days", "ago" in one row
    ElementsLeft,   // the days around today and "No BirthDays"
    ElementsMiddle, // the weekdays
    ElementsRight,  // the verbs and nouns of the sentences
    Counting,       // "One" to "Nine", three columns of three
};

struct TranslateField {
    Word word;
    std::string_view english; // label in the English interface
    std::string_view dutch;   // label in the Dutch interface
    TranslatePlace place;
};

inline constexpr std::size_t kTranslateFieldCount = kWordCount - 1; // all but "Day"

// In the order the dialog lays them out, place by place, top to bottom.
inline constexpr std::array<TranslateField, kTranslateFieldCount> kTranslateFields = {{
    {Word::In, "in:", "over:", TranslatePlace::ElementsTop},
    {Word::Days, "days:", "dagen:", TranslatePlace::ElementsTop},
    {Word::Ago, "ago:", "geleden:", TranslatePlace::ElementsTop},
    {Word::TheDayBeforeYesterday,
     "the day before yesterday::", "eergisteren:", TranslatePlace::ElementsLeft},
    {Word::Yesterday, "yesterday:", "gisteren:", TranslatePlace::ElementsLeft},
    {Word::Today, "today:", "vandaag:", TranslatePlace::ElementsLeft},
    {Word::Tomorrow, "tomorrow:", "morgen:", TranslatePlace::ElementsLeft},
    {Word::TheDayAfterTomorrow,
     "the day after tomorrow::", "overmorgen:", TranslatePlace::ElementsLeft},
    {Word::NoBirthDays, "No Birthdays:", "geen verjaardagen:", TranslatePlace::ElementsLeft},
    {Word::Sunday, "sunday:", "zondag:", TranslatePlace::ElementsMiddle},
    {Word::Monday, "monday:", "maandag:", TranslatePlace::ElementsMiddle},
    {Word::Tuesday, "tuesday:", "dinsdag:", TranslatePlace::ElementsMiddle},
    {Word::Wednesday, "wednesday:", "woensdag:", TranslatePlace::ElementsMiddle},
    {Word::Thursday, "thursday:", "donderdag:", TranslatePlace::ElementsMiddle},
    {Word::Friday, "friday:", "vrijdag:", TranslatePlace::ElementsMiddle},
    {Word::Saterday, "saterday:", "zaterdag:", TranslatePlace::ElementsMiddle},
    {Word::Had, "had:", "was:", TranslatePlace::ElementsRight},
    {Word::Turned, "turned:", "werd:", TranslatePlace::ElementsRight},
    {Word::Has, "has:", "is:", TranslatePlace::ElementsRight},
    {Word::Turns, "turns:", "wordt:", TranslatePlace::ElementsRight},
    {Word::Birthday, "birthday:", "jarig:", TranslatePlace::ElementsRight},
    {Word::Year, "years:", "jaar:", TranslatePlace::ElementsRight},
    {Word::One, "one:", "een:", TranslatePlace::Counting},
    {Word::Two, "two:", "twee:", TranslatePlace::Counting},
    {Word::Three, "three:", "drie:", TranslatePlace::Counting},
    {Word::Four, "four:", "vier:", TranslatePlace::Counting},
    {Word::Five, "five:", "vijf:", TranslatePlace::Counting},
    {Word::Six, "six:", "zes:", TranslatePlace::Counting},
    {Word::Seven, "seven:", "zeven:", TranslatePlace::Counting},
    {Word::Eight, "eight:", "acht:", TranslatePlace::Counting},
    {Word::Nine, "nine:", "negen:", TranslatePlace::Counting},
}};

// Help topics: the dialog's own, and the one of F1 in a field (the weekday fields have none of
// their own and fall back to the dialog's).
inline constexpr int kTranslateHelpContext = 15000;
inline constexpr int kTranslateFieldHelpContext = 70100;

inline int TranslateFieldHelp(const TranslateField& field)
{
    return field.place == TranslatePlace::ElementsMiddle ? 0 : kTranslateFieldHelpContext;
}

class TranslateEditor {
public:
    // `words` is the shared vocabulary, edited in place on OK.
    explicit TranslateEditor(MessageWords& words) : words_(words) {}

    // The field texts, in the order of kTranslateFields.
    std::array<std::string, kTranslateFieldCount> fields;

    // Opening: every field takes its word.
    void Open();
    // OK: every field's text becomes its word unchanged, then "No BirthDays" is raised.
    void Accept();

private:
    MessageWords& words_;
};

} // namespace natalium
