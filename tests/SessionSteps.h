#pragma once
// Steps that bring a session into a state the way the program itself does, for the core and the
// window tests alike: the settings dialog's OK, as the dialog runs it.
#include "core/app/ProgramSession.h"
#include "core/app/SettingsCommand.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/SettingsEnvironment.h"

#include "RecordingDialogs.h"

#include <functional>
#include <string>

namespace natalium::test {

// The settings dialog opened, `change` made to its fields (each change goes into the session's
// working copy, as the dialog keeps it) and OK clicked. The start-up entry is left as it is.
// True when the settings were applied; what OK said is in `dialogs`.
inline bool SettingsOk(ProgramSession& session, const SettingsEnvironment& environment,
                       const std::function<void(SettingsControls&)>& change,
                       RecordingDialogs& dialogs,
                       std::function<void()> interfaceLanguageChanged = {})
{
    SettingsControls controls = session.SettingsDialogControls();
    change(controls);
    session.SetSettingsDialogControls(controls);
    SettingsRequest apply(controls, environment, dialogs);
    apply.interfaceLanguageChanged = std::move(interfaceLanguageChanged);
    apply.setStartupEntry = [](bool, std::string&) { return true; };
    return session.AcceptSettings(apply);
}

// The settings dialog's OK with the interface language chosen: "ENU" English, "NLD" Dutch.
inline bool ChooseInterfaceLanguage(ProgramSession& session, const SettingsEnvironment& environment,
                                    const std::string& code, RecordingDialogs& dialogs)
{
    return SettingsOk(
        session, environment,
        [&code](SettingsControls& controls) { controls.RadioTaal = code == "NLD" ? 2 : 1; },
        dialogs);
}

} // namespace natalium::test
