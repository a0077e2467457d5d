// The lists window with the year calendar and with the list of all names.
#include "ScreenshotRegistry.h"
#include "ShotSession.h"

#include "../RecordingDialogs.h"

#include "core/app/ProgramSession.h"
#include "core/model/ProgramIdentity.h"
#include "core/support/DateHelpers.h"
#include "gui/lists/TShowListsForm.h"
#include "platform/ConfigStore.h"

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace natalium;

// The dialogs and temporary folder are declared before the session, so they are constructed before
// it and destroyed after it.
struct ListsData {
    test::RecordingDialogs dialogs; // a missing printer only greys out "Druk af"
    // QTemporaryDir removes its folder when destroyed; as instances are kept forever, the folder
    // lasts until the program exits.
    QTemporaryDir dataFolder;       // the list's own, beside the other windows' data
    // The program folder does not exist, so no program files are found at start-up.
    ProgramSession session{"/nonexistent/", ConfigStore()};
};

// Writes eight people to a fresh temporary list, points the session at it, checks it was read
// back, and builds the lists form of the chosen kind.
std::unique_ptr<QWidget> MakeLists(const QString& code, ListKind kind)
{
    static std::vector<std::unique_ptr<ListsData>> kept;
    ListsData& data = *kept.emplace_back(std::make_unique<ListsData>());
    ProgramSession& session = data.session;
    // The trailing slash is needed because file names are appended to it directly.
    const std::string folder = data.dataFolder.path().toStdString() + "/";
    // Today is fixed at 15 June 2026, so the ages and the calendar come out the same on every run.
    session.SetToday(DayNumberFromCivil(2026, 6, 15));
    const struct {
        const char* name;
        const char* date;
    } people[] = {
        {"Anna de Vries", "12-03-1965"},     {"Bert Jansen", "29-02-1988"},
        {"Carla Smit", "01-01-3000"},        {"Daan Bakker", "31-12-1999"},
        {"Eva Mulder", "17-05-2012"},        {"Frank van den Heuvel-Zoëtermeer", "03-05-1926"},
        {"Gerda Łukasiewicz", "14-09-1950"}, {"Hans Baby", "02-02-2026"}};
    {
        // Binary mode keeps "\r\n" unchanged on every platform; the enclosing block closes the
        // file before the session reads it.
        std::ofstream list(folder + "Natalium.dat", std::ios::binary);
        for (const auto& p : people)
            list << p.date << ' ' << p.name << "\r\n";
    }
    shots::ApplySettingsIn(session, code, folder);
    session.RunStartupWork(data.dialogs); // no program files: the vocabulary's absence is told
    // Stops the run unless all eight entries were read and the date format came out as dd-mm-yyyy.
    if (session.Entries().EntryCount() != std::size(people) ||
        session.App().shortDateFormat != "dd-mm-yyyy")
        qFatal("The list of the picture was not read as written");
    TShowListsForm::MainWindowHooks hooks;
    // The language is captured by value, so the hook does not depend on the code argument after it
    // returns.
    hooks.caption = [language = code.toStdString()] { return MainCaption(language); };
    auto form = std::make_unique<TShowListsForm>(session, data.dialogs, std::move(hooks));
    // The height is set to 720 before the list is built; the width is the form's own.
    form->resize(form->width(), 720);
    form->BuildList(kind);
    return form;
}

shots::Registration calendar("TShowListsForm-YearCalendar", [](const QString& code) {
    return MakeLists(code, ListKind::YearCalendar);
});
shots::Registration names("TShowListsForm-NameList",
                          [](const QString& code) { return MakeLists(code, ListKind::NameList); });

} // namespace
