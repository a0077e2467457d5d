#pragma once
// The birthday editor's rules: what a change to the list, a click on a column title and the
// editor's layout do to the program's state and settings. The window only shows the result.
#include "core/app/AppState.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"
#include "platform/ConfigStore.h"

#include <array>
#include <functional>
#include <string>

namespace natalium {

// The list in memory now differs from the file: Save is enabled and closing offers to keep it.
void MarkListChanged(AppState& state);

// A click on the title of `column`: the settings dialog's sort option follows it, and when the
// list may be edited it becomes the sort order and `sort` sorts the list by it.
void SortByColumn(int column, const AppState& state, TSettings& settings,
                  SettingsControls& controls, const std::function<void()>& sort);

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
