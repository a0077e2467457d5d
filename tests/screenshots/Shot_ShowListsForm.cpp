// The lists window with the year calendar and with the list of all names.
#include "ScreenshotRegistry.h"

#include "../RecordingDialogs.h"

#include "core/app/ProgramIdentity.h"
#include "core/app/ProgramSession.h"
#include "core/editing/SortGrid.h"
#include "core/support/DateHelpers.h"
#include "gui/lists/TShowListsForm.h"
#include "platform/ConfigStore.h"

#include <memory>
#include <vector>

namespace {

using namespace natalium;

struct ListsData {
    test::RecordingDialogs dialogs; // a missing printer only greys out "Druk af"
    ProgramSession session{"/nonexistent/", ConfigStore()};
};

std::unique_ptr<QWidget> MakeLists(const QString& code, ListKind kind)
{
    static std::vector<std::unique_ptr<ListsData>> kept;
    ListsData& data = *kept.emplace_back(std::make_unique<ListsData>());
    ProgramSession& session = data.session;
    session.Settings().LanguageCode = code.toStdString();
    session.App().shortDateFormat = "dd-mm-yyyy";
    session.App().editEnabled = true;
    session.SetToday(DayNumberFromCivil(2026, 6, 15));
    session.Entries().Reset(ProgramSession::ColumnTitlesFor(session.Settings().LanguageCode));
    const struct {
        const char* name;
        const char* date;
    } people[] = {
        {"Anna de Vries", "12-03-1965"},     {"Bert Jansen", "29-02-1988"},
        {"Carla Smit", "01-01-3000"},        {"Daan Bakker", "31-12-1999"},
        {"Eva Mulder", "17-05-2012"},        {"Frank van den Heuvel-Zoëtermeer", "03-05-1926"},
        {"Gerda Łukasiewicz", "14-09-1950"}, {"Hans Baby", "02-02-2026"}};
    for (const auto& p : people) {
        EntryRow row{};
        row[kNameColumn] = p.name;
        row[kDateColumn] = p.date;
        session.Entries().InsertRow(session.Entries().RowCount() - 1, row);
    }
    TShowListsForm::MainWindowHooks hooks;
    hooks.caption = [language = code.toStdString()] { return MainCaption(language); };
    hooks.sortEntries = [&session] {
        SortGrid(session.Entries(), session.Settings().SortOrder, 1, true, "dd-mm-yyyy",
                 session.Settings().LanguageCode);
    };
    auto form = std::make_unique<TShowListsForm>(session, data.dialogs, std::move(hooks));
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
