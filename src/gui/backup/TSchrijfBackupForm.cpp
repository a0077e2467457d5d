/*
 * Makes a backup. StartBackup hands StartBackupChoice a callback that opens the browser in folder
 * mode. When a date folder comes back, it shows the non-modal confirmation window and returns at
 * once. OK writes through SchrijfBackup and Cancel reports through CancelBackup. Both rebuild the
 * context with ContextFor at the moment of the click, so the language, data folder and clock are
 * current then. Both also hide the window. One form per main window is found again among its
 * children and reused.
 */
#include "gui/backup/TSchrijfBackupForm.h"

#include "core/app/ProgramSession.h"
#include "core/backup/BackupWriter.h"
#include "core/support/Language.h"
#include "gui/backup/TBrowseForm.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"
#include "platform/SystemInfo.h"

#include <QKeyEvent>
#include <QLabel>

#include <ctime>

namespace natalium {

namespace {

// `dialogs` bound to the main window: the backup's messages are the main window's.
BackupContext ContextFor(ProgramSession& session, UserDialogs& dialogs)
{
    BackupContext context{session.Store(), dialogs};
    context.languageCode = session.LanguageCode();
    context.productName = session.App().productName;
    context.dataFolder = session.Settings().DataFolder;
    context.homeFolder = HomeFolder();
    context.today = session.Today();
    // Taken on every call, so a backup confirmed later gets the time of the click, not the time
    // the window opened.
    context.now = std::time(nullptr);
    return context;
}

} // namespace

TSchrijfBackupForm::TSchrijfBackupForm(ProgramSession& session, UserDialogs& dialogs,
                                       QWidget* mainWindow)
    : TBackupConfirmForm(QStringLiteral("De backup wordt in de volgende map geschreven:"),
                         mainWindow),
      session_(session), dialogs_(dialogs, mainWindow)
{
    setObjectName(QStringLiteral("TSchrijfBackupForm"));
    // Not modal, so ShowFor returns at once and StartBackup ends while the window stays open.
    setModal(false);
    connect(BtnOK, &QPushButton::clicked, this, &TSchrijfBackupForm::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TSchrijfBackupForm::BtnCancelClick);
}

void TSchrijfBackupForm::Prepare(const std::string& path)
{
    const std::string& code = session_.LanguageCode();
    SetTexts(Q(session_.App().productName + EnNl(code, " - Create Backup", " - Maken van Backup")),
             Q(code));
    SetPath(Q(path));
}

void TSchrijfBackupForm::ShowFor(const std::string& targetFolder,
                                 const std::string& previousBackupPath)
{
    // Kept for OK; a second ShowFor on the reused form replaces both.
    target_ = targetFolder;
    previous_ = previousBackupPath;
    Prepare(targetFolder);
    show();
    // A reused window that is hidden or behind the main window comes to the front and gets the
    // focus.
    raise();
    activateWindow();
}

void TSchrijfBackupForm::BtnOKClick()
{
    BackupContext context = ContextFor(session_, dialogs_);
    context.previousBackupPath = previous_;
    SchrijfBackup(context, target_);
    hide();
}

void TSchrijfBackupForm::BtnCancelClick()
{
    BackupContext context = ContextFor(session_, dialogs_);
    CancelBackup(context);
    hide();
}

void TSchrijfBackupForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is Cancel, and says so: without the message the user would not know whether the
    // backup was made.
    if (event->matches(QKeySequence::Cancel)) {
        // click() emits clicked, so Escape runs BtnCancelClick with its message and hide. The
        // return keeps the base handler from also acting on the key.
        BtnCancel->click();
        return;
    }
    TBackupConfirmForm::keyPressEvent(event);
}

void StartBackup(QWidget* mainWindow, ProgramSession& session, UserDialogs& dialogs)
{
    auto* form = mainWindow != nullptr ? mainWindow->findChild<TSchrijfBackupForm*>() : nullptr;
    if (form == nullptr)
        form = new TSchrijfBackupForm(session, dialogs, mainWindow);
    WindowDialogs mainDialogs(dialogs, mainWindow);
    BackupContext context = ContextFor(session, mainDialogs);
    const std::string& code = session.LanguageCode();
    const BackupStart start =
        StartBackupChoice(context, [&](const std::string& startFolder, std::string& chosen) {
            // The form is not shown yet; this only sets its texts before the browser opens.
            form->Prepare(startFolder);
            BrowseRequest request;
            request.caption =
                session.App().productName + EnNl(code, " - Make Backup", " - Maak backup");
            request.heading =
                EnNl(code, "Select the Path and click OK,\r\nthe current Date will be added.",
                     "Selecteer de map en klik op OK,\n\rde huidige Datum wordt toegevoegd.");
            request.startPath = startFolder;
            BrowseResult result;
            // False tells StartBackupChoice that nothing was chosen.
            if (!Browse(mainWindow, session, request, result))
                return false;
            // Only the base folder, which ends in "/", is handed back; the product and date
            // folders come from StartBackupChoice.
            chosen = result.folder;
            return true;
        });
    // An empty date folder means the choice was cancelled or failed, and no window is shown.
    if (!start.dateFolder.empty())
        form->ShowFor(start.dateFolder, start.previousBackupPath);
}

} // namespace natalium
