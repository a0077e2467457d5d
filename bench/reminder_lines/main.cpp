// Prints the reminders as the main window shows them, one line each: "#rrggbb text", or "- text"
// for a line in the view's own colour. The window-start benchmark shows these lines in its floor
// program, so that the floor draws what Natalium draws.
// Usage: reminder_lines   (the list and settings of the XDG folders, as the program reads them)
#include "core/app/ConsoleDialogs.h"
#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "platform/SystemInfo.h"

#include <cstdio>
#include <ctime>
#include <iostream>

int main()
{
    using namespace natalium;
    ProgramSession session(ProgramFolder(), ConfigStore());
    const SettingsEnvironment environment = SettingsEnvironment::FromSystem({});
    session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    session.SetToday(DayNumberFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    session.ApplyStartupSettings(environment);
    ConsoleDialogs dialogs(std::cerr);
    if (session.RunStartupWork(dialogs) == StartupOutcome::Failed) {
        std::cerr << "reminder_lines: no list\n";
        return 1;
    }
    for (const ReminderLine& line : session.View()) {
        if (line.colour)
            std::printf("#%02x%02x%02x %s\n", line.colour->red, line.colour->green,
                        line.colour->blue, line.text.c_str());
        else
            std::printf("- %s\n", line.text.c_str());
    }
    return 0;
}
