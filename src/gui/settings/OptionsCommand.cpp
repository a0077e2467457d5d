/*
 * Builds the main window's settings dialog once, as a child of the main window so later calls find
 * it again, and connects its folder chooser, update check and synchronise hooks to the session.
 * ShowOptionsDialog refreshes the session's dialog controls before showing that one dialog
 * modally.
 */
#include "gui/settings/OptionsCommand.h"

#include "core/app/ProgramSession.h"
#include "gui/backup/TBrowseForm.h"
#include "gui/integration/TSyncForm.h"
#include "gui/integration/TVersionsForm.h"
#include "gui/settings/TOptionsForm.h"
#include "gui/support/WindowPlacement.h"

#include <QApplication>
#include <QScreen>

namespace natalium {

TOptionsForm& OptionsDialogOf(QWidget& mainForm, ProgramSession& session, UserDialogs& dialogs)
{
    // Only direct children are searched, so a TOptionsForm parented deeper under the main window
    // would not be reused.
    if (auto* existing = mainForm.findChild<TOptionsForm*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;

    const QScreen* screen = QApplication::primaryScreen();
    // With no primary screen, the settings environment gets 1024 by 768.
    const QSize size = screen != nullptr ? screen->size() : QSize(1024, 768);
    auto* form = new TOptionsForm(
        session, dialogs, SettingsEnvironment::FromSystem({size.width(), size.height()}),
        [&session](QWidget* owner, const TOptionsForm::FolderRequest& request,
                   std::string& folder) {
            BrowseRequest browse;
            browse.caption = request.caption;
            browse.heading = request.heading;
            browse.startPath = request.startPath;
            browse.mask = request.mask;
            BrowseResult result;
            // A cancelled browse returns false and leaves `folder` as it was.
            if (!Browse(owner, session, browse, result))
                return false;
            folder = result.folder;
            return true;
        },
        &mainForm);
    // These hooks hold `session` and `dialogs` by reference, so both must outlive the main window
    // that keeps the dialog.
    form->SetCheckNow([&session](QWidget& dialog, const std::function<bool()>& keepGoing) {
        ShowVersionsForm(&dialog, session, keepGoing);
    });
    form->SetSynchronise(
        [&session, &dialogs](QWidget& dialog) { ShowSyncForm(dialog, session, dialogs); });
    return *form;
}

void ShowOptionsDialog(QWidget& mainForm, ProgramSession& session, UserDialogs& dialogs)
{
    // The dialog starts from the options as they are now kept, the date format of the list
    // read last included.
    session.SettingsDialogControls();
    OptionsDialogOf(mainForm, session, dialogs).ShowModal();
}

} // namespace natalium
