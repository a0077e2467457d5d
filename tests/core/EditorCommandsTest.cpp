/*
 * Exercises two editor commands. A column-title click always sets the sort radio to that column,
 * but it stores the sort order and runs the sort callback only for an editable list. The editor
 * layout starts with column widths of 300, 130 and 80. When a layout is stored with the flag
 * false, the stored top and left are kept, while height and widths are still replaced.
 */
#include "core/editing/EditorCommands.h"
#include "core/model/EditState.h"

#include <gtest/gtest.h>

#include <string>

namespace natalium {
namespace {

TEST(EditorCommands, AColumnTitleSortsOnlyAListThatMayBeEdited)
{
    for (const bool editable : {false, true}) {
        TSettings settings;
        settings.SortOrder = 0;
        SettingsControls controls;
        int sorts = 0;
        SortByColumn(2, editable, settings, controls, [&] { ++sorts; });
        EXPECT_EQ(controls.RadioSorteer, 2) << editable;
        EXPECT_EQ(settings.SortOrder, editable ? 2 : 0) << editable;
        EXPECT_EQ(sorts, editable ? 1 : 0) << editable;
    }
}

TEST(EditorCommands, LayoutIsKeptAndAnUnknownPlaceLeavesTheStoredOne)
{
    const ConfigStore store;
    EXPECT_EQ(LoadEditorLayout(store).columnWidths, (std::array<int, 3>{300, 130, 80}));
    std::string error;
    ASSERT_TRUE(StoreEditorLayout(store, {20, 30, 500, {310, 140, 90}}, true, error)) << error;
    ASSERT_TRUE(StoreEditorLayout(store, {0, 0, 450, {200, 100, 60}}, false, error)) << error;
    const EditorLayout read = LoadEditorLayout(store);
    EXPECT_EQ(read.top, 20);
    EXPECT_EQ(read.left, 30);
    EXPECT_EQ(read.height, 450);
    EXPECT_EQ(read.columnWidths, (std::array<int, 3>{200, 100, 60}));
}

} // namespace
} // namespace natalium
