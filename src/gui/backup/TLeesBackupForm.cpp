/*
 * Runs a restore from backup. StartRestore reuses or creates one confirmation form under the main
 * window, opens the browser in file mode with multiple selection at the stored backup path, then
 * shows the form modally with the chosen folder and files. OK builds a restore context and keeps
 * RunRestore's result in the form; Cancel reports through CancelRestore and clears it.
 * RestoreBackup passes that result to the session to reload. SetFiles must come before exec, since
 * it also clears any earlier run.
 */
#include "gui/backup/TLeesBackupForm.h"

#include "core/app/ProgramSession.h"
#include "core/backup/BackupWriter.h"
#include "core/support/Language.h"
#include "gui/backup/TBrowseForm.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"
#include "platform/SystemInfo.h"

namespace natalium {

// The form's own messages come over this form, while mainDialogs_ puts those of the step before
// the copy over the main window.
TLeesBackupForm::TLeesBackupForm(ProgramSession& session, UserDialogs& dialogs, QWidget* mainWindow)
    : TBackupConfirmForm(QStringLiteral("De Backup wordt uit de volgende map gelezen:"),
                         mainWindow),
      session_(session), dialogs_(dialogs, this), mainDialogs_(dialogs, mainWindow)
{
    setObjectName(QStringLiteral("TLeesBackupForm"));
    setModal(true);
    connect(BtnOK, &QPushButton::clicked, this, &TLeesBackupForm::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TLeesBackupForm::BtnCancelClick);
}

void TLeesBackupForm::Prepare(const std::string& path)
{
    const std::string& code = session_.LanguageCode();
    SetTexts(Q(session_.App().productName +
               EnNl(code, " - Restore from Backup", " - Herstellen van Backup")),
             Q(code));
    SetPath(Q(path));
}

void TLeesBackupForm::SetFiles(const std::string& folder, const std::vector<std::string>& names)
{
    folder_ = folder;
    names_ = names;
    // The form is reused across restores, so a result from an earlier use must not carry over into
    // this one.
    run_ = {};
}

void TLeesBackupForm::BtnOKClick()
{
    RestoreContext context{dialogs_};
    context.languageCode = session_.LanguageCode();
    context.dataFolder = session_.Settings().DataFolder;
    context.today = session_.Today(); // the date of a kept copy's name, as of a backup folder's
    // Called back from the restore, with its dialogs over the main window rather than over this
    // form.
    context.beforeCopy = [this] { return session_.KeepChangesBeforeRestore(mainDialogs_); };
    run_ = RunRestore(context, folder_, names_);
    accept();
}

void TLeesBackupForm::BtnCancelClick()
{
    RestoreContext context{dialogs_};
    context.languageCode = session_.LanguageCode();
    CancelRestore(context);
    run_ = {};
    reject();
}

RestoreRun StartRestore(QWidget* mainWindow, ProgramSession& session, UserDialogs& dialogs)
{
    // A form that an earlier call parented to the main window is reused; without a main window a
    // new form is made on every call.
    auto* form = mainWindow != nullptr ? mainWindow->findChild<TLeesBackupForm*>() : nullptr;
    if (form == nullptr)
        form = new TLeesBackupForm(session, dialogs, mainWindow);
    const std::string& code = session.LanguageCode();
    const std::string start = ReadBackupPath(session.Store(), HomeFolder());
    form->Prepare(start);

    BrowseRequest request;
    request.caption = session.App().productName + EnNl(code, " - Restore Backup", " - Lees backup");
    request.heading = EnNl(code, "Select the right Files and click OK.",
                           "Selecteer de juiste bestanden en klik op OK.");
    request.startPath = start;
    request.mask = "*.*";
    request.fileMode = true;
    request.multiSelect = true;
    BrowseResult chosen;
    // A cancelled browser returns an empty run and never shows the confirmation.
    if (!Browse(mainWindow, session, request, chosen))
        return {};
    // Prepared again, now with the folder plus the focused file instead of the start path.
    form->Prepare(chosen.path);
    form->SetFiles(chosen.folder, chosen.selectedFiles);
    form->exec();
    // The run that OK set, or the empty one left by Cancel or by SetFiles.
    return form->Run();
}

bool RestoreBackup(QWidget* mainWindow, ProgramSession& session, UserDialogs& dialogs)
{
    const RestoreRun run = StartRestore(mainWindow, session, dialogs);
    WindowDialogs mainDialogs(dialogs, mainWindow);
    // This is reached even when the browser was cancelled and the run is empty.
    session.ReloadAfterRestore(mainDialogs, run);
    return run.restored;
}

} // namespace natalium
