/*
 * Builds reminder sentences by walking a word-order row position by position. Each position text
 * becomes a token, and each token appends a vocabulary word, a period phrase, a weekday, the age
 * or the name. ComposeSentence picks the known-age or unknown-age row. ComposeReminderLine then
 * sends the sentence to the reminder list, or to the coloured example pane while exampleMode_ is
 * set. ComposeExamples sets example mode around a fixed run of cases and clears it afterwards, so
 * later calls fill the reminder list again.
 */
#include "core/messages/MessageComposer.h"

#include "platform/Utf8Text.h"

namespace natalium {

namespace {

// Both spellings of every token are understood in every row and every section.
enum class Token { Nothing, Period, DayOfWeek, Age, Name, Has, Turns, Year, Birthday };

// The whole position text must match exactly, trailing blank included, so "#Name" without its
// blank maps to Nothing and adds nothing to the sentence.
Token TokenOf(std::string_view position)
{
    struct Spelling {
        std::string_view text;
        Token token;
    };
    static constexpr std::array<Spelling, 16> kSpellings = {{
        {"#Period ", Token::Period},
        {"#Periode ", Token::Period},
        {"#DayOfWeek ", Token::DayOfWeek},
        {"#Weekdag ", Token::DayOfWeek},
        {"#Age ", Token::Age},
        {"#Leeftijd ", Token::Age},
        {"#Name ", Token::Name},
        {"#Naam ", Token::Name},
        {"has ", Token::Has},
        {"is ", Token::Has},
        {"turns ", Token::Turns},
        {"wordt ", Token::Turns},
        {"year ", Token::Year},
        {"jaar ", Token::Year},
        {"birthday ", Token::Birthday},
        {"jarig ", Token::Birthday},
    }};
    for (const auto& spelling : kSpellings) {
        if (spelling.text == position) {
            return spelling.token;
        }
    }
    return Token::Nothing; // "- ", blanks, unknown or empty
}

} // namespace

MessageComposer::MessageComposer(const MessageWords& words, const WordOrder& order,
                                 int todayWeekday)
    : words_(words), order_(order), todayWeekday_(todayWeekday)
{
}

// Worked case: Monday (2) with offset -3 gives (2 - 1 - 3) % 7 = -2, raised to 5, so the result is
// 6, Friday.
int MessageComposer::WeekdayAfter(int weekday, int dayOffset)
{
    // Floor modulo, so that past offsets count back across the week as well.
    int index = (weekday - 1 + dayOffset) % 7;
    // C++ % keeps the sign of the dividend, and the remainder lies in -6..6, so a single +7 brings
    // it into 0..6.
    if (index < 0) {
        index += 7;
    }
    return index + 1;
}

// Zero reads as the "today" word and 1 to 9 as counting words; anything else is written in digits,
// so 12 gives "12".
std::string MessageComposer::Count(int n) const
{
    if (n == 0) {
        return words_[Word::Today];
    }
    if (n >= 1 && n <= 9) {
        return words_.CountingWord(n);
    }
    return std::to_string(n);
}

void MessageComposer::AppendWord(std::string& sentence, Word word) const
{
    sentence += words_[word];
    sentence += ' ';
}

// Offsets -10..-3 read as "<count> days ago" and 3..30 as "in <count> days"; for example -5 gives
// the words for five, days and ago. Offsets -2..2 have their own words. Anything else, such as -11
// or 31, appends nothing, not even a blank.
void MessageComposer::AppendPeriod(std::string& sentence, int dayOffset) const
{
    if (dayOffset >= -10 && dayOffset <= -3) {
        sentence += Count(-dayOffset);
        sentence += ' ';
        AppendWord(sentence, Word::Days);
        AppendWord(sentence, Word::Ago);
    } else if (dayOffset >= 3 && dayOffset <= 30) {
        AppendWord(sentence, Word::In);
        sentence += Count(dayOffset);
        sentence += ' ';
        AppendWord(sentence, Word::Days);
    } else {
        switch (dayOffset) {
        case -2:
            AppendWord(sentence, Word::TheDayBeforeYesterday);
            break;
        case -1:
            AppendWord(sentence, Word::Yesterday);
            break;
        case 0:
            AppendWord(sentence, Word::Today);
            break;
        case 1:
            AppendWord(sentence, Word::Tomorrow);
            break;
        case 2:
            AppendWord(sentence, Word::TheDayAfterTomorrow);
            break;
        default:
            break; // too far away to be worded
        }
    }
}

std::string MessageComposer::ComposeSentence(int dayOffset, std::string_view name, int age) const
{
    // Offset 0 counts as present, so today's birthday uses "has"/"turns".
    const bool past = dayOffset < 0;
    std::string sentence;
    // Generic lambda so the same loop serves both rows whatever their length.
    auto compose = [&](const auto& row) {
        for (const std::string& position : row) {
            switch (TokenOf(position)) {
            case Token::Nothing:
                break;
            case Token::Period:
                AppendPeriod(sentence, dayOffset);
                break;
            case Token::DayOfWeek:
                sentence += '(';
                sentence += words_.WeekdayName(WeekdayAfter(todayWeekday_, dayOffset));
                sentence += ") ";
                break;
            case Token::Age:
                sentence += Count(age);
                sentence += ' ';
                break;
            case Token::Name:
                sentence += name;
                sentence += ' ';
                break;
            case Token::Has:
                AppendWord(sentence, past ? Word::Had : Word::Has);
                break;
            case Token::Turns:
                AppendWord(sentence, past ? Word::Turned : Word::Turns);
                break;
            case Token::Year:
                AppendWord(sentence, Word::Year);
                break;
            case Token::Birthday:
                AppendWord(sentence, Word::Birthday);
                break;
            }
        }
    };
    // Age 0 is the unknown-age marker, so such a birthday uses the unknown-age row and its own
    // positions.
    if (age != 0) {
        compose(order_.knownAge);
    } else {
        compose(order_.unknownAge);
    }
    // Only an ASCII a to z start is raised; a sentence starting with a blank, a digit or a
    // non-ASCII byte stays as it is.
    if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') {
        sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    }
    return sentence;
}

// On false `colour` is left untouched; ComposeReminderLine relies on this so an out-of-range
// offset inherits the previous line's colour.
bool MessageComposer::ExampleColourFor(int dayOffset, TextColour& colour)
{
    if (dayOffset >= -31 && dayOffset <= -1) {
        colour = kPastText;
    } else if (dayOffset == 0) {
        colour = kTodayText;
    } else if (dayOffset >= 1 && dayOffset <= 31) {
        colour = kComingText;
    } else {
        return false;
    }
    return true;
}

void MessageComposer::ComposeReminderLine(std::string_view sortKey, int dayOffset,
                                          std::string_view name, int age)
{
    std::string sentence = ComposeSentence(dayOffset, name, age);
    if (exampleMode_) {
        // The colour is seeded from the line before (black on an empty pane) and overwritten only
        // when the offset has its own colour; the return value is ignored on purpose.
        TextColour colour = exampleLines_.empty() ? kBlackText : exampleLines_.back().colour;
        ExampleColourFor(dayOffset, colour);
        exampleLines_.push_back({std::move(sentence), colour});
        return;
    }
    // The sort-key prefix is joined straight onto the sentence, with no separator.
    reminderLines_.push_back(Utf8Left(sortKey, 2) + sentence);
}

// Every offset in kExampleCases lies within -31..31, so each example line gets its own colour. The
// heading is black. The returned reference stays valid until the next change to exampleLines_.
const std::vector<ExampleLine>& MessageComposer::ComposeExamples(std::string_view heading)
{
    exampleLines_.clear();
    exampleLines_.push_back({std::string(heading), kBlackText});
    // Must be set before the loop, or the lines would go to the reminder list; it is cleared
    // afterwards even if it was on before the call.
    exampleMode_ = true;
    for (const auto& [dayOffset, age] : kExampleCases) {
        // The sort key is empty because example mode never uses it.
        ComposeReminderLine({}, dayOffset, kExampleName, age);
    }
    exampleMode_ = false;
    return exampleLines_;
}

} // namespace natalium
