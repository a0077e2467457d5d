#pragma once
// Confirmation of a restore: names the backup files chosen. Modal; OK copies them into the data
// folder, Cancel says that nothing was restored.
#include "core/backup/BackupRestore.h"
#include "gui/backup/TBackupConfirmForm.h"
#include "gui/dialogs/QtUserDialogs.h"

#include <string>
#include <vector>

namespace natalium {

class ProgramSession;
class UserDialogs;

class TLeesBackupForm : public TBackupConfirmForm {
    Q_OBJECT
public:
    TLeesBackupForm(ProgramSession& session, UserDialogs& dialogs, QWidget* mainWindow);

    // Texts in the current interface language, with `path` in the path label.
    void Prepare(const std::string& path);
    // What OK restores: the files `names` of `folder` (ending in "/").
    void SetFiles(const std::string& folder, const std::vector<std::string>& names);

    void BtnOKClick();
    void BtnCancelClick();

    const RestoreRun& Run() const { return run_; }

private:
    ProgramSession& session_;
    WindowDialogs dialogs_;     // over this window
    WindowDialogs mainDialogs_; // over the main window
    std::string folder_;
    std::vector<std::string> names_;
    RestoreRun run_;
};

// The restore command of the main window: the browser in file mode at the last backup, the
// confirmation, the copies and their report. Returns what was restored.
RestoreRun StartRestore(QWidget* mainWindow, ProgramSession& session, UserDialogs& dialogs);

// StartRestore, then the restored files are read again. True when the reminder view must be
// rebuilt.
bool RestoreBackup(QWidget* mainWindow, ProgramSession& session, UserDialogs& dialogs);

} // namespace natalium
