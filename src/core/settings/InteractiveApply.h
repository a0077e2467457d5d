#pragma once
// The settings dialog's OK and Cancel. OK applies the controls interactively: besides carrying
// them into TSettings it copies the data files into a new data folder, switches the start-up
// entry, the interface language and the vocabulary, converts the list's dates to a new format
// and saves the list. Cancel reloads the stored values and applies them as at start-up.
#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/UserDialogs.h"

#include <functional>
#include <string>

namespace natalium {

struct InteractiveApply {
    InteractiveApply(ProgramSession& programSession, SettingsControls& dialogControls,
                     const SettingsEnvironment& settingsEnvironment, UserDialogs& userDialogs)
        : session(programSession), controls(dialogControls), environment(settingsEnvironment),
          dialogs(userDialogs)
    {
    }

    ProgramSession& session;
    // The dialog's working copy (ProgramSession::SettingsDialogControls). OK corrects fields in
    // it (a number out of range, a folder that could not be used) and the session keeps it.
    SettingsControls& controls;
    const SettingsEnvironment& environment;
    UserDialogs& dialogs; // the settings dialog's
    // The main window's, for the save's questions, which belong to it; none: `dialogs`.
    UserDialogs* mainDialogs = nullptr;

    // Whether the dialog has been painted. Until then applying touches no file, start-up
    // entry or vocabulary and switches no language.
    bool painted = true;

    // The interface language changed: the dialog's captions and the main window's texts.
    std::function<void()> interfaceLanguageChanged;
    // Switches the start-up entry; SetStartupEntry for the program folder when not set.
    std::function<bool(bool on, std::string& error)> setStartupEntry;
};

// OK. Returns false, having applied nothing, when the data folder field names no usable folder
// (the user was told why, or declined to create it) or the calendar file is no full path (the
// user was told); the dialog then stays open. Otherwise runs
// every step and returns true; session.MainWindow() holds the main window's checked place, which
// the window takes over and lays itself out again.
bool ApplySettingsInteractive(InteractiveApply& apply);

// The whole OK: ApplySettingsInteractive, then StoreSettings (which tells the user when the
// settings cannot be written). Each file the OK changes (settings, vocabulary, data file) is
// written once. False, as ApplySettingsInteractive, when the dialog is to stay open.
bool AcceptSettings(InteractiveApply& apply);

// Cancel: LoadSettings, then the start-up apply. The date format in effect (the one the list in
// memory is written in) stays, since nothing converts the list back.
void CancelSettings(ProgramSession& session, const SettingsEnvironment& environment);

// The folder the data folder field means, ending in "/": the field itself when it names an
// existing folder without its final "/", else its folder part; `defaultFolder` when that is
// empty.
std::string DataFolderOfField(const std::string& field, const std::string& defaultFolder);

} // namespace natalium
