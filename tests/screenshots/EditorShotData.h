#pragma once
// What an editor drawn for a screenshot shows. The editor keeps references to it, so it must
// outlive the window: each rendering takes a new set from KeptEditorData.
#include "core/model/AppState.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"

#include <memory>
#include <vector>

namespace natalium::shots {

struct EditorData {
    EntryList entries;
    AppState state;
    EditState edits;
    TSettings settings;
    SettingsControls controls;
};

// A new set, kept until the program ends.
inline EditorData& KeptEditorData()
{
    static std::vector<std::unique_ptr<EditorData>> kept;
    return *kept.emplace_back(std::make_unique<EditorData>());
}

} // namespace natalium::shots
