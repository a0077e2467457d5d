#pragma once
// Turns one birthday into one reminder sentence, driven entirely by the shared vocabulary: the
// word-order row says which elements the sentence has and in which order, the words say how
// each element reads. In reminder mode each sentence becomes a line of the reminder list; in
// example mode (the word-order dialog filling its example pane) it becomes a coloured line of
// the example pane.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/messages/MessageWords.h"
#include "core/messages/WordOrder.h"

namespace natalium {

struct TextColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const TextColour&) const = default;
};

inline constexpr TextColour kBlackText{0, 0, 0};
inline constexpr TextColour kPastText{0, 0, 255};   // birthday already past
inline constexpr TextColour kTodayText{255, 0, 0};  // birthday today
inline constexpr TextColour kComingText{0, 128, 0}; // birthday still to come

struct ExampleLine {
    std::string text;
    TextColour colour;

    bool operator==(const ExampleLine&) const = default;
};

// The (day offset, age) cases the example pane shows, in its order, all for "Peter".
inline constexpr std::array<std::pair<int, int>, 11> kExampleCases = {{
    {-8, 1},
    {-5, 0},
    {-2, 10},
    {-1, 10},
    {0, 0},
    {0, 2},
    {1, 0},
    {2, 3},
    {3, 0},
    {4, 4},
    {6, 0},
}};
inline constexpr std::string_view kExampleName = "Peter";

class MessageComposer {
public:
    // `todayWeekday`: today's weekday, 1 = Sunday ... 7 = Saturday. The vocabulary is read at
    // each call, so edits made in the dialogs show at once.
    MessageComposer(const MessageWords& words, const WordOrder& order, int todayWeekday);

    // `age` 0 means the age is unknown. The sentence ends with a blank; empty words leave
    // their blank, nothing is trimmed.
    std::string ComposeSentence(int dayOffset, std::string_view name, int age) const;

    // Composes the sentence and delivers it. Reminder mode: the first two characters of the
    // sort key (all of it when shorter) followed by the sentence become a new entry of
    // ReminderLines(). Example mode: the sentence becomes a new entry of ExampleLines() in the
    // colour of its day offset (past -31..-1 blue, 0 red, 1..31 green; any other offset keeps
    // the colour of the line before, black on an empty pane).
    void ComposeReminderLine(std::string_view sortKey, int dayOffset, std::string_view name,
                             int age);

    void SetTodayWeekday(int todayWeekday) { todayWeekday_ = todayWeekday; }
    int TodayWeekday() const { return todayWeekday_; }

    void SetExampleMode(bool on) { exampleMode_ = on; }
    bool ExampleMode() const { return exampleMode_; }

    std::vector<std::string>& ReminderLines() { return reminderLines_; }
    const std::vector<std::string>& ReminderLines() const { return reminderLines_; }
    std::vector<ExampleLine>& ExampleLines() { return exampleLines_; }
    const std::vector<ExampleLine>& ExampleLines() const { return exampleLines_; }

    // Fills the example pane afresh: the heading in black, then the eleven example cases,
    // composed in example mode (which is off again afterwards).
    const std::vector<ExampleLine>& ComposeExamples(std::string_view heading);

    // The pane colour of a day offset; false when the offset has none of its own.
    static bool ExampleColourFor(int dayOffset, TextColour& colour);

    // Weekday (1 = Sunday) of the day `dayOffset` days from a day of weekday `weekday`.
    static int WeekdayAfter(int weekday, int dayOffset);

private:
    std::string Count(int n) const;
    void AppendPeriod(std::string& sentence, int dayOffset) const;
    void AppendWord(std::string& sentence, Word word) const;

    const MessageWords& words_;
    const WordOrder& order_;
    int todayWeekday_;
    bool exampleMode_ = false;
    std::vector<std::string> reminderLines_;
    std::vector<ExampleLine> exampleLines_;
};

} // namespace natalium
