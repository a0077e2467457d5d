#include "core/editing/EditorCommands.h"

namespace natalium {

namespace {

constexpr const char* kDefaults = "Defaults";

} // namespace

void MarkListChanged(AppState& state)
{
    state.saveEnabled = true;
    state.dataChanged = true;
}

void SortByColumn(int column, const AppState& state, TSettings& settings,
                  SettingsControls& controls, const std::function<void()>& sort)
{
    controls.RadioSorteer = column;
    if (!state.editEnabled)
        return;
    settings.SortOrder = column;
    if (sort)
        sort();
    controls.RadioSorteer = settings.SortOrder;
}

EditorLayout LoadEditorLayout(const ConfigStore& store)
{
    const EditorLayout defaults;
    EditorLayout layout;
    layout.top = store.ReadInteger(kDefaults, "EditTop", defaults.top);
    layout.left = store.ReadInteger(kDefaults, "EditLeft", defaults.left);
    layout.height = store.ReadInteger(kDefaults, "EditHeight", defaults.height);
    for (std::size_t col = 0; col < layout.columnWidths.size(); ++col)
        layout.columnWidths[col] = store.ReadInteger(kDefaults, "EditCol_" + std::to_string(col),
                                                     defaults.columnWidths[col]);
    return layout;
}

bool StoreEditorLayout(const ConfigStore& store, const EditorLayout& layout, bool placeKnown,
                       std::string& error)
{
    if (placeKnown && !(store.WriteInteger(kDefaults, "EditTop", layout.top, error) &&
                        store.WriteInteger(kDefaults, "EditLeft", layout.left, error)))
        return false;
    if (!store.WriteInteger(kDefaults, "EditHeight", layout.height, error))
        return false;
    for (std::size_t col = 0; col < layout.columnWidths.size(); ++col)
        if (!store.WriteInteger(kDefaults, "EditCol_" + std::to_string(col),
                                layout.columnWidths[col], error))
            return false;
    return true;
}

} // namespace natalium
