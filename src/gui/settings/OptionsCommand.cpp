#include "gui/settings/OptionsCommand.h"

#include "core/app/ProgramSession.h"
#include "gui/app/TMainForm.h"
#include "gui/backup/TBrowseForm.h"
#include "gui/integration/TVersionsForm.h"
#include "gui/settings/TOptionsForm.h"
#include "gui/support/WindowPlacement.h"

#include <QApplication>
#include <QScreen>

namespace natalium {

TOptionsForm::MainWindowLink MainWindowLinkOf(TMainForm& mainForm, ProgramSession& session)
{
    TOptionsForm::MainWindowLink link;
    link.rectangle = [&mainForm] {
        return DialogAreaOf({&mainForm, DialogCentring::PlaceAndClientSize});
    };
    link.geometry = [&mainForm, &session] {
        return GeometryToStore(mainForm, session.MainWindow());
    };
    link.applyInterfaceTexts = [&mainForm] { mainForm.ApplyInterfaceTexts(); };
    link.settingsApplied = [&mainForm, &session] {
        mainForm.move(session.MainWindow().left, session.MainWindow().top);
        mainForm.FormResize(); // rebuilds the view for the new time window and words
        mainForm.SyncCommandState();
    };
    return link;
}

TOptionsForm& OptionsDialogOf(TMainForm& mainForm, ProgramSession& session, UserDialogs& dialogs)
{
    if (auto* existing = mainForm.findChild<TOptionsForm*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;

    const QScreen* screen = QApplication::primaryScreen();
    const QSize size = screen != nullptr ? screen->size() : QSize(1024, 768);
    auto* form = new TOptionsForm(
        session, dialogs, SettingsEnvironment::FromSystem({size.width(), size.height()}),
        MainWindowLinkOf(mainForm, session),
        [&session](QWidget* owner, const TOptionsForm::FolderRequest& request,
                   std::string& folder) {
            BrowseRequest browse;
            browse.caption = request.caption;
            browse.heading = request.heading;
            browse.startPath = request.startPath;
            browse.mask = request.mask;
            BrowseResult result;
            if (!Browse(owner, session, browse, result))
                return false;
            folder = result.folder;
            return true;
        },
        &mainForm);
    form->SetCheckNow([&session](QWidget& dialog, const std::function<bool()>& keepGoing) {
        ShowVersionsForm(&dialog, session, keepGoing);
    });
    return *form;
}

void ShowOptionsDialog(TMainForm& mainForm, ProgramSession& session, UserDialogs& dialogs)
{
    // The dialog starts from the options as they are now kept, the date format of the list
    // read last included.
    session.SettingsDialogControls();
    OptionsDialogOf(mainForm, session, dialogs).ShowModal();
}

} // namespace natalium
