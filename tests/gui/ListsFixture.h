#pragma once
// The lists window on a real session: a data file in the test's data folder, the settings
// applied, the list read as at start-up, the editor for sorting, and recorded dialogs.
#include "../RecordingDialogs.h"
#include "core/app/ProgramSession.h"
#include "core/model/ProgramIdentity.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "gui/editing/TEditForm.h"
#include "gui/lists/TShowListsForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QTest>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace natalium::test {

inline int TodayFromClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DayNumberFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

inline void WriteDataFile(const std::string& lines)
{
    std::ofstream out(DataFolderFor("Natalium") + "Natalium.dat", std::ios::trunc);
    out << lines;
}

struct ListsWindow {
    RecordingDialogs dialogs;
    ProgramSession session;
    std::unique_ptr<TEditForm> editor;
    std::unique_ptr<TShowListsForm> form;

    // `programFolder`: where the program's own files are, the mail helper among them.
    explicit ListsWindow(const std::string& language = "English",
                         const std::string& programFolder = ProgramFolder())
        : session(programFolder, ConfigStore())
    {
        std::string error;
        ConfigStore().WriteString("Options", "Taal", language, error);
        const SettingsEnvironment environment = SettingsEnvironment::FromSystem({1920, 1080});
        session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
        session.SetToday(TodayFromClock());
        session.ApplyStartupSettings(environment);
        session.RunStartupWork(dialogs);
        // What the start-up said (a vocabulary file put in place) is not the lists' business.
        dialogs.messages.clear();
        dialogs.captions.clear();
        dialogs.timed.clear();
        dialogs.questions.clear();
        editor = std::make_unique<TEditForm>(session.EditorContext(), session.Store());
        TShowListsForm::MainWindowHooks hooks;
        hooks.caption = [] { return MainCaption(SystemLanguageCode()); };
        form = std::make_unique<TShowListsForm>(session, dialogs, std::move(hooks));
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (std::size_t row = 1; row + 1 < session.Entries().RowCount(); ++row)
            names.push_back(session.Entries().Cell(kNameColumn, row));
        return names;
    }
};

} // namespace natalium::test
