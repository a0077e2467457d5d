/*
 * Writes a year calendar or a name list from the command line. It opens a program session and sets
 * today from the caller's function. It then fills a list command with the month names, text
 * measure and caption the lists window would use, and hands it to the core's list command with
 * standard output and error.
 */
#include "gui/lists/ListCommandLine.h"

#include "core/app/ListDocumentCommand.h"
#include "core/app/ProgramSession.h"
#include "core/model/ProgramIdentity.h"
#include "core/settings/SettingsEnvironment.h"
#include "gui/lists/TShowListsForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QGuiApplication>

#include <iostream>

namespace natalium {

int WriteListFromCommandLine(int& argc, char** argv, bool yearCalendar, const char* file,
                             int (*today)())
{
    // Fonts and their measures need the application object, not a screen.
    QGuiApplication application(argc, argv);

    ProgramSession session(ProgramFolder(), ConfigStore());
    const SettingsEnvironment environment = SettingsEnvironment::FromSystem({});
    session.Create(false, SystemShortDateFormat(), environment.defaultDataFolder);
    session.SetToday(today());

    ListDocumentCommand command;
    command.kind = yearCalendar ? ListKind::YearCalendar : ListKind::NameList;
    command.file = file;
    command.longMonthNames = TShowListsForm::LongMonthNames();
    // The measure uses the list font, so it is made only after the application object exists.
    command.textWidth = TShowListsForm::ListTextWidth();
    // The main window's caption follows the system language.
    command.mainCaption = MainCaption(SystemLanguageCode());
    return RunListDocumentCommand(session, environment, command, std::cout, std::cerr);
}

} // namespace natalium
