// The birthday editor with a few people.
#include "EditorShotData.h"
#include "ScreenshotRegistry.h"

#include "core/model/AppState.h"
#include "core/model/EntryList.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"
#include "gui/editing/TEditForm.h"
#include "platform/ConfigStore.h"

#include <memory>
#include <vector>

namespace {

using namespace natalium;

// Fills the shared editor data from KeptEditorData with five people, then builds an editor over
// it.
shots::Registration editor("TEditForm", [](const QString& code) {
    auto& data = shots::KeptEditorData();
    // Only the exact code "NLD" gives Dutch headings; any other code gives English ones.
    const bool dutch = code == QStringLiteral("NLD");
    data.entries.Reset(dutch ? std::array<std::string, 3>{"Naam", "Datum", "Leeftijd"}
                             : std::array<std::string, 3>{"Name", "Date", "Age"});
    // Ages are preset text padded to three characters, not computed from the dates.
    const struct {
        const char* name;
        const char* date;
        const char* age;
    } people[] = {{"Anna de Vries", "12-03-1965", " 59"},
                  {"Bert Jansen", "29-02-1988", " 36"},
                  {"Carla Smit", "01-01-3000", "  0"},
                  {"Daan Bakker", "31-12-1999", " 24"},
                  {"Eva Mulder", "17-05-2012", " 12"}};
    for (const auto& p : people) {
        EntryRow row{};
        row[kNameColumn] = p.name;
        row[kDateColumn] = p.date;
        row[kAgeColumn] = p.age;
        // Each row goes in before the list's last row, so the five keep their given order: with
        // one row present, the first goes in at 0, the next at 1, and so on.
        data.entries.InsertRow(data.entries.RowCount() - 1, row);
    }
    // Called once all rows are in, before the form is built on the data.
    data.edits.ListRead();
    data.state.shortDateFormat = "dd-mm-yyyy";
    data.settings.LanguageCode = code.toStdString();
    auto form = std::make_unique<TEditForm>(
        ListEditing(data.entries, data.state, data.edits, data.settings, data.controls),
        ConfigStore());
    // Only the height is set, to 300; the form keeps its own width.
    form->resize(form->width(), 300);
    return std::unique_ptr<QWidget>(std::move(form));
});

} // namespace
