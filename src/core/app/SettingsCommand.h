#pragma once
// The settings dialog's OK and Cancel, the session's own commands (ProgramSession::AcceptSettings
// and CancelSettings, in SettingsCommand.cpp). OK takes the dialog's working copy by the same
// rules and applies it by the same ApplySettings as the start-up (core/settings/SettingsStore.h);
// between the two it runs the steps an interactive change asks for, each in its own subject:
// the places checked (core/settings/FolderChecks), the data files copied into a new data folder,
// the start-up entry switched (core/integration/desktop), the vocabulary switched
// (core/messages), the list's dates written in the new format (core/model/ListDates), the list
// saved and the calendar file written anew (core/integration/calendar). Cancel reloads the
// stored values and applies them as at start-up. Both announce SessionChange::Settings once
// applied, OK also SessionChange::Language as soon as the interface language changed.
#include "core/settings/SettingsControls.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/UserDialogs.h"

#include <functional>
#include <string>

namespace natalium {

struct SettingsRequest {
    SettingsRequest(SettingsControls& dialogControls,
                    const SettingsEnvironment& settingsEnvironment, UserDialogs& userDialogs)
        : controls(dialogControls), environment(settingsEnvironment), dialogs(userDialogs)
    {
    }

    // The dialog's working copy (ProgramSession::SettingsDialogControls). OK corrects fields in
    // it (a number out of range, a folder that could not be used) and the session keeps it.
    SettingsControls& controls;
    const SettingsEnvironment& environment;
    UserDialogs& dialogs; // the settings dialog's
    // The main window's, for the save's questions, which belong to it; none: `dialogs`.
    UserDialogs* mainDialogs = nullptr;

    // Whether the dialog has been painted. Until then applying touches no file, start-up entry
    // or vocabulary and switches no language, sort order or date format.
    bool painted = true;

    // The interface language changed: the dialog's own captions. The other windows hear it
    // from the session's observer (SessionChange::Language).
    std::function<void()> interfaceLanguageChanged;
    // Switches the start-up entry; SetStartupEntry for the program folder when not set.
    std::function<bool(bool on, std::string& error)> setStartupEntry;
};

} // namespace natalium
