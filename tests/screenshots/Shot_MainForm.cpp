// The main window as the user meets it at log-on: reminders in all three colours and the
// countdown bar running.
#include "ScreenshotRegistry.h"

#include "../RecordingDialogs.h"

#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "gui/app/TMainForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QDate>
#include <QTimer>

#include <cstdio>
#include <fstream>

namespace {

using namespace natalium;

int Today()
{
    const QDate date = QDate::currentDate();
    return DayNumberFromCivil(date.year(), date.month(), date.day());
}

// Start-up notices (a vocabulary upgrade, a missing help file) are recorded, not waited on.
struct SessionHolder {
    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<test::RecordingDialogs> dialogs;
    SessionHolder()
        : session(std::make_unique<ProgramSession>(ProgramFolder(), ConfigStore())),
          dialogs(std::make_unique<test::RecordingDialogs>())
    {
    }
};

// Owns what the window shows, so the window can be handed over on its own.
class MainFormShot : private SessionHolder, public TMainForm {
public:
    MainFormShot() : SessionHolder(), TMainForm(*session, *dialogs) {}
    const std::vector<std::string>& Notices() const { return dialogs->messages; }
};

void WriteFixture(const QString& code)
{
    const bool dutch = code == QLatin1String("NLD");
    ConfigStore store;
    std::string error;
    store.WriteString("Options", "Taal", dutch ? "Dutch" : "English", error);
    store.WriteString("Options", "Messages", dutch ? "Dutch" : "English", error);
    store.WriteString("Options", "Timer Aan", "1", error);
    store.WriteString("Options", "Duur", "60", error);
    store.WriteString("Defaults", "Width", "720", error);
    store.WriteString("Defaults", "Height", "330", error);

    const int today = Today();
    const struct {
        int offset;
        int years;
        const char* name;
    } people[] = {{-3, 52, "Maria Jansen"}, {0, 40, "Peter de Vries"}, {1, 7, "Sophie"},
                  {5, 0, "Tom Bakker"},     {12, 81, "Opa Willem"},    {-1, 0, "Kees"}};
    std::ofstream data(DataFolderFor("Natalium") + "Natalium.dat", std::ios::trunc);
    for (const auto& person : people) {
        CivilDate date = CivilFromDayNumber(today + person.offset);
        const int year = person.years == 0 ? 3000 : date.year - person.years;
        data << FormatDate(DayNumberFromCivil(year, date.month, date.day), "dd-mm-yyyy") << ' '
             << person.name << "\r\n";
    }
}

natalium::shots::Registration mainForm("TMainForm", [](const QString& code) {
    WriteFixture(code);
    auto form = std::make_unique<MainFormShot>();
    ProgramSession& session = form->Session();
    const SettingsEnvironment environment = SettingsEnvironment::FromSystem({1920, 1080});
    session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
    session.SetToday(Today());
    session.ApplyStartupSettings(environment);
    form->SettingsApplied();
    form->RunStartupWork();
    for (const std::string& message : form->Notices())
        std::fprintf(stderr, "%s\n", message.c_str());
    // A countdown under way, once the window is on screen (showing it lays it out anew, and
    // every layout starts the bar from zero until the next tick). The window's own ticks are
    // stopped, so that the bar shows the same count however long the shot takes.
    form->Timer->stop();
    QTimer::singleShot(0, form.get(), [window = form.get()] {
        window->Timer->stop();
        for (int tick = 0; tick < 180; ++tick)
            window->TimerTimer();
    });
    return std::unique_ptr<QWidget>(std::move(form));
});

} // namespace
