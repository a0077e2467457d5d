#pragma once
// What the program does around a restore: the keep-changes question before anything is copied,
// and reading the restored files again afterwards.
#include "core/backup/BackupRestore.h"
#include "core/support/UserDialogs.h"

namespace natalium {

class ProgramSession;

// Before a restore copies anything: when the list has unsaved changes, asks whether to keep
// them (Yes saves). False when the user cancels or the save fails: the restore must not go on.
bool KeepChangesBeforeRestore(ProgramSession& session, UserDialogs& dialogs);

// After a restore that copied files: the vocabulary is read again when its file came back, and
// the data file is read again. A data file that holds text but no entry that can be read leaves
// the list shown as it was (and says so) with editing off, so the restored file is not written
// over. Save ends up disabled. The caller rebuilds the reminder view.
void ReloadAfterRestore(ProgramSession& session, UserDialogs& dialogs, const RestoreRun& run);

} // namespace natalium
