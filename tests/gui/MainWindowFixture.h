#pragma once
// The main window as the program entry makes it, for the window tests: a real session, the
// window created before the settings are applied (as the settings dialog's creation applies
// them), on a fixed day. Start() is the start-up work that the first showing runs.
#include "../RecordingDialogs.h"
#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "gui/app/TMainForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <memory>
#include <string>

namespace natalium::test {

struct MainWindowOptions {
    int today = DayNumberFromCivil(2026, 6, 15); // a Monday
    bool autoMode = false;
    std::string languageCode; // empty: the language the settings give
    ScreenSize screen{1920, 1080};

    MainWindowOptions& OnDay(int day)
    {
        today = day;
        return *this;
    }
    MainWindowOptions& InAutoMode(bool on)
    {
        autoMode = on;
        return *this;
    }
    MainWindowOptions& InLanguage(std::string code)
    {
        languageCode = std::move(code);
        return *this;
    }
    MainWindowOptions& OnScreen(ScreenSize size)
    {
        screen = size;
        return *this;
    }
};

template <class Dialogs = RecordingDialogs> struct MainWindowFixture {
    Dialogs dialogs;
    SettingsEnvironment environment;
    ProgramSession session{ProgramFolder(), ConfigStore()};
    std::unique_ptr<TMainForm> form;

    explicit MainWindowFixture(const MainWindowOptions& options = {})
        : environment(SettingsEnvironment::FromSystem(options.screen))
    {
        session.Create(options.autoMode, "dd-mm-yyyy", environment.defaultDataFolder);
        session.SetToday(options.today);
        form = std::make_unique<TMainForm>(session, dialogs);
        session.ApplyStartupSettings(environment);
        if (!options.languageCode.empty())
            session.Settings().LanguageCode = options.languageCode;
        form->SettingsApplied();
    }

    // The start-up work (the list read, the view built); false when the program ends there.
    bool Start() { return form->RunStartupWork(); }
};

} // namespace natalium::test
