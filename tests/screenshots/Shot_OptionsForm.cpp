// The settings dialog with a typical set of options.
#include "ScreenshotRegistry.h"
#include "ShotSession.h"

#include "../RecordingDialogs.h"

#include "core/app/ProgramSession.h"
#include "gui/settings/TOptionsForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <memory>
#include <vector>

namespace {

using namespace natalium;

// What the window shows must outlive it; one set per rendering.
struct OptionsData {
    // The session is built on the program folder and the default config store; the dialogs only
    // record what they are asked.
    ProgramSession session{ProgramFolder(), ConfigStore()};
    test::RecordingDialogs dialogs;
};

// Each rendering gets a fresh OptionsData, kept in a static vector that is never cleared, so the
// session outlives the form.
shots::Registration options("TOptionsForm", [](const QString& code) {
    static std::vector<std::unique_ptr<OptionsData>> kept;
    auto& data = *kept.emplace_back(std::make_unique<OptionsData>());
    shots::ApplySettingsIn(data.session, code);
    // The controls are read from the session, overwritten and written back before the form exists,
    // so the form opens showing these values.
    SettingsControls c = data.session.SettingsDialogControls();
    c.PathEdit = "/home/anna/.local/share/Natalium/";
    c.CheckStartup = true;
    c.TimerAan = true;
    c.DuurEdit = "60";
    c.RadioSorteer = 1;
    c.RadioTaal = 0;
    c.VoorafEdit = "30";
    c.AchterafEdit = "10";
    // RadioMess is 0 for "NLD" and 1 for every other code.
    c.RadioMess = code == QStringLiteral("NLD") ? 0 : 1;
    c.RadioDatum = 2;
    c.MailEdit = "anna@example.org";
    c.CalendarFile = "/home/anna/Agenda/Verjaardagen.ics";
    data.session.SetSettingsDialogControls(c);
    // The environment and folder chooser are default-constructed, empty.
    return std::unique_ptr<QWidget>(std::make_unique<TOptionsForm>(
        data.session, data.dialogs, SettingsEnvironment{}, TOptionsForm::FolderChooser{}));
});

} // namespace
