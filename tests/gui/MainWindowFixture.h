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
    bool countdown = false;                      // the countdown switched on for this start
    std::string systemDateFormat = "dd-mm-yyyy"; // the system's short date format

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
    MainWindowOptions& WithCountdown()
    {
        countdown = true;
        return *this;
    }
    MainWindowOptions& WithSystemDateFormat(std::string format)
    {
        systemDateFormat = std::move(format);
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
        // The settings' interface language is the system's unless the settings file says
        // otherwise.
        if (!options.languageCode.empty())
            environment.systemLanguage = options.languageCode;
        session.Create(options.autoMode, options.systemDateFormat, environment.defaultDataFolder);
        session.SetToday(options.today);
        form = std::make_unique<TMainForm>(session, dialogs);
        if (options.countdown) {
            // The settings file has the countdown on for this start only: the next start in
            // this test program finds the file as it was.
            const ConfigStore store;
            const bool before = store.ReadBool("Options", "Timer Aan", false);
            std::string error;
            store.WriteBool("Options", "Timer Aan", true, error);
            session.ApplyStartupSettings(environment);
            store.WriteBool("Options", "Timer Aan", before, error);
        } else {
            session.ApplyStartupSettings(environment);
        }
        if (!options.languageCode.empty() && session.LanguageCode() != options.languageCode)
            qFatal("The settings file chose another interface language than %s",
                   options.languageCode.c_str());
        form->SettingsApplied();
    }

    // The start-up work (the list read, the view built); false when the program ends there.
    bool Start() { return form->RunStartupWork(); }

    // The Edit command with an editor that renames entry `row` and is closed with OK: the list
    // then has unsaved edits, which the main window shows.
    void EditName(std::size_t row, const std::string& name)
    {
        session.SetEditor([this, row, name](const std::string&) {
            session.EditorContext().SetCell(kNameColumn, row, name);
            return true;
        });
        RecordingDialogs editDialogs;
        session.Edit(editDialogs);
        session.SetEditor({});
        if (!session.EditFlags().SaveEnabled())
            qFatal("Renaming entry %zu to %s left nothing to save", row, name.c_str());
    }
};

} // namespace natalium::test
