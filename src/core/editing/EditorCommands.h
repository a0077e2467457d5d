#pragma once
// The birthday editor's rules: what a change to the list, a click on a column title and the
// editor's layout do to the program's state and settings. The window only shows the result.
#include "core/model/EntryList.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"
#include "core/support/UserDialogs.h"
#include "platform/ConfigStore.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// A click on the title of `column`: the settings dialog's sort option follows it, and when the
// list may be edited (`editEnabled`) it becomes the sort order and `sort` sorts the list by it.
void SortByColumn(int column, bool editEnabled, TSettings& settings, SettingsControls& controls,
                  const std::function<void()>& sort);

// An entry the rest of the program cannot use as it stands: its date does not read in the
// current short date format, or it has a name and no date. The reminders and the lists pass it
// over, and a save drops a name without a date.
struct DateToCorrect {
    std::size_t row = 0; // list row, 1 for the first entry
    std::string name;
    std::string dateText;
};

// The entries of `entries` whose dates are to be corrected, in list order. Lines without a name
// and a date are empty lines, not entries.
std::vector<DateToCorrect> DatesToCorrect(const EntryList& entries,
                                          std::string_view shortDateFormat);

// The editor's OK with such entries: names them (the first ten, then how many more) and the
// format expected, and asks whether to correct them now; Yes is the default.
Question CorrectDatesQuestion(const std::vector<DateToCorrect>& rows,
                              std::string_view shortDateFormat, std::string_view languageCode,
                              const std::string& caption);

// The editor's place, height and column widths, kept in "Defaults" between runs.
struct EditorLayout {
    int top = 100;
    int left = 100;
    int height = 400;
    std::array<int, 3> columnWidths{300, 130, 80};
};

EditorLayout LoadEditorLayout(const ConfigStore& store);

// Stores `layout`; where the window system does not tell places (`placeKnown` false) the stored
// place stays. False with the reason in `error` when it cannot be written.
bool StoreEditorLayout(const ConfigStore& store, const EditorLayout& layout, bool placeKnown,
                       std::string& error);

} // namespace natalium
