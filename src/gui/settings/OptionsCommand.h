#pragma once
// The main window's Options command: the settings dialog, created when first needed and kept
// as a child of the main window for the rest of the run.
#include "gui/settings/TOptionsForm.h"

namespace natalium {

class ProgramSession;
class UserDialogs;

// The settings dialog of the main window `mainForm`, created on the first call.
TOptionsForm& OptionsDialogOf(QWidget& mainForm, ProgramSession& session, UserDialogs& dialogs);

// Shows it modally.
void ShowOptionsDialog(QWidget& mainForm, ProgramSession& session, UserDialogs& dialogs);

} // namespace natalium
