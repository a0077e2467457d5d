#pragma once
// Confirmation of a backup: names the date folder the files will go to. It is not modal; OK
// runs the copy, Cancel says that nothing was backed up.
#include "gui/backup/TBackupConfirmForm.h"
#include "gui/dialogs/QtUserDialogs.h"

#include <string>

namespace natalium {

class ProgramSession;
class UserDialogs;

class TSchrijfBackupForm : public TBackupConfirmForm {
    Q_OBJECT
public:
    TSchrijfBackupForm(ProgramSession& session, UserDialogs& dialogs, QWidget* mainWindow);

    // Shows the window for a backup into `targetFolder` (ending in "/"); `previousBackupPath` is
    // the backup path stored before, put back when nothing can be written there.
    void ShowFor(const std::string& targetFolder, const std::string& previousBackupPath);
    // Texts in the current interface language, with `path` in the path label.
    void Prepare(const std::string& path);

    void BtnOKClick();
    void BtnCancelClick();

    const std::string& TargetFolder() const { return target_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ProgramSession& session_;
    WindowDialogs dialogs_; // over the main window
    std::string target_;
    std::string previous_;
};

// The backup command of the main window: the browser for the base folder, the product and date
// folders, then the confirmation window (which returns at once).
void StartBackup(QWidget* mainWindow, ProgramSession& session, UserDialogs& dialogs);

} // namespace natalium
