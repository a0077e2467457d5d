#pragma once
// The main window's Options command: the settings dialog, created when first needed and kept
// as a child of the main window for the rest of the run.
#include "gui/settings/TOptionsForm.h"

namespace natalium {

class ProgramSession;
class TMainForm;
class UserDialogs;

// What the settings dialog needs of the main window.
TOptionsForm::MainWindowLink MainWindowLinkOf(TMainForm& mainForm, ProgramSession& session);

// The settings dialog of `mainForm`, created on the first call.
TOptionsForm& OptionsDialogOf(TMainForm& mainForm, ProgramSession& session, UserDialogs& dialogs);

// Shows it modally.
void ShowOptionsDialog(TMainForm& mainForm, ProgramSession& session, UserDialogs& dialogs);

} // namespace natalium
