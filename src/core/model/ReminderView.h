#pragma once
// The reminder scan: from today and the birthday list, the day offset and age of every entry,
// and one coloured sentence for every birthday inside the reminder window.
#include "core/messages/MessageComposer.h"
#include "core/support/UserDialogs.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace natalium {

class EntryList;
struct MessageWords;
struct WordOrder;

// One line of the reminder view; without a colour of its own the line keeps the colour of the
// line before.
struct ReminderLine {
    std::string text;
    std::optional<TextColour> colour;
    bool operator==(const ReminderLine&) const = default;
};

// An entry as kept by a run that only shows the reminders (ReminderDayFilter): the name and the
// date as read, and the date as a day number, read once. A long list then takes no more room
// than its reminders, and none of the rows an editor would need.
struct DueEntry {
    std::string name;
    std::string date;
    int birth = 0;
};

// The widest reminder window: the sort keys and colours tell past, today and coming apart only
// within it.
inline constexpr int kMaxDaysAhead = 30;
inline constexpr int kMaxDaysBack = 10;

struct ReminderInputs {
    int today = 0;                    // today's day number
    std::string shortDateFormat;      // how column 1 is written
    std::string languageCode = "ENU"; // the language of the messages
    int daysAhead = kMaxDaysAhead;    // days ahead that are shown, used within 1..kMaxDaysAhead
    int daysBack = kMaxDaysBack;      // days back that are shown, used within 1..kMaxDaysBack
    bool autoMode = false;            // end the program when nothing is due
};

enum class RefreshOutcome {
    Shown,      // the view holds the new lines
    Failed,     // the view could not be built; the error was shown, the view is unchanged
    EndProgram, // automatic mode with nothing due: end at once, ask nothing, save nothing
};

// Sort key of a day offset: offset + 20, padded to two characters and cut to two.
std::string SortKey(int dayOffset);

// Colour of a sort key: "10".."19" blue, "20" red, "21".."50" green; none otherwise.
std::optional<TextColour> ColourOfKey(std::string_view key);

// The day offset of the birthday nearest to `today` of someone born on `birth` (a day number):
// this year's, or last or next year's when that lies within a third of a year.
int BirthdayOffset(int birth, int today);

// Tells which entries can matter to the reminder view built on one day: those whose birthday
// falls inside the widest window, and those born in a future year (which the view reports).
// A run that only shows the reminders keeps just these entries.
class ReminderDayFilter {
public:
    explicit ReminderDayFilter(int today);
    bool Matters(int birth) const; // `birth`: the date of birth as a day number

private:
    int year_ = 0;
    std::array<std::array<bool, 32>, 13> near_{}; // by month and day of birth
};

// Writes age (column 2), day offset (column 6) and day number (column 7) into every entry row
// with a date; a row without one has those columns emptied and is passed over. Dates in a later
// year than today's (other than 3000, the unknown-age year) are reported with a timed message. A
// date that cannot be read with the short date format gets those columns emptied and is left out of
// the view (ReadDataFile reports such lines, once); every other row is computed as usual.
void ComputeDayOffsets(EntryList& entries, const ReminderInputs& inputs, UserDialogs& dialogs);

// The sorted reminder lines (sort key + sentence) of the entries inside the window (its days
// held within 1..30 ahead and 1..10 back), from every row with a date: a row without one
// (wherever it stands) is passed over.
std::vector<std::string> CollectReminderLines(const EntryList& entries,
                                              const ReminderInputs& inputs,
                                              MessageComposer& composer);

// The view from the sorted lines: the colour of each key and the sentence cut to 79
// characters. An empty list gives the one "No BirthDays" line, in no colour of its own.
std::vector<ReminderLine> BuildViewLines(const std::vector<std::string>& sortedLines,
                                         const std::string& noBirthdaysWord);
// The same, taking the lines over rather than copying them.
std::vector<ReminderLine> BuildViewLines(std::vector<std::string>&& sortedLines,
                                         const std::string& noBirthdaysWord);

// The whole refresh. On Shown, `view` holds the new lines; otherwise it is left as it was.
RefreshOutcome RefreshView(EntryList& entries, const ReminderInputs& inputs,
                           const MessageWords& words, const WordOrder& order, UserDialogs& dialogs,
                           std::vector<ReminderLine>& view);
// The same refresh from the entries a run that only shows the reminders kept, in list order:
// the same lines, colours, messages and outcome as RefreshView on the whole list.
RefreshOutcome RefreshDueView(const std::vector<DueEntry>& due, const ReminderInputs& inputs,
                              const MessageWords& words, const WordOrder& order,
                              UserDialogs& dialogs, std::vector<ReminderLine>& view);

} // namespace natalium
