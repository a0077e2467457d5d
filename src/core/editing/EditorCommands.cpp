/*
 * Holds the editor's rules that need no window. A click on a column title updates the sort order.
 * Entries whose dates do not parse are found and named in a question. The editor's place, height
 * and column widths are loaded and stored in "Defaults". EnNl picks each text by language code.
 */
#include "core/editing/EditorCommands.h"

#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/TextHelpers.h"

namespace natalium {

namespace {

constexpr const char* kDefaults = "Defaults";
// A question box holds a screenful; the count of the rest tells how much more there is.
constexpr std::size_t kNamedRows = 10;

} // namespace

void SortByColumn(int column, bool editEnabled, TSettings& settings, SettingsControls& controls,
                  const std::function<void()>& sort)
{
    controls.RadioSorteer = column;
    if (!editEnabled)
        return;
    settings.SortOrder = column;
    if (sort)
        sort();
    // SortOrder is read back after `sort` runs, so the dialog shows whatever it holds once sorting
    // is done.
    controls.RadioSorteer = settings.SortOrder;
}

std::vector<DateToCorrect> DatesToCorrect(const EntryList& entries,
                                          std::string_view shortDateFormat)
{
    std::vector<DateToCorrect> rows;
    // Row 0 and the last row are not examined: with 5 rows, rows 1 to 3 are.
    for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row) {
        const std::string& name = entries.Cell(kNameColumn, row);
        const std::string& date = entries.Cell(kDateColumn, row);
        const bool noDate = WithoutBlanks(date).empty();
        if (noDate && WithoutBlanks(name).empty())
            continue;
        int dayNumber = 0;
        // A date that parses is fine. An empty date, or one that does not parse in
        // `shortDateFormat`, puts the row in the result, with or without a name.
        if (!noDate && TryParseDate(date, shortDateFormat, dayNumber))
            continue;
        rows.push_back({row, name, date});
    }
    return rows;
}

Question CorrectDatesQuestion(const std::vector<DateToCorrect>& rows,
                              std::string_view shortDateFormat, std::string_view languageCode,
                              const std::string& caption)
{
    // The pattern comes from the same `shortDateFormat` the dates were checked with.
    const std::string pattern = DateFormatPattern(ShortDateFormatIndex(shortDateFormat));
    Question question;
    question.caption = caption;
    question.message =
        EnNl(languageCode,
             "These dates cannot be read as " + pattern + ", so these people get no reminders:",
             "Deze datums zijn niet te lezen als " + pattern +
                 ", dus deze personen krijgen geen herinneringen:");
    for (std::size_t i = 0; i < rows.size() && i < kNamedRows; ++i) {
        const DateToCorrect& entry = rows[i];
        const std::string name = TrimTrailingBlanks(entry.name);
        question.message += "\r  ";
        question.message += WithoutBlanks(name).empty()
                                ? EnNl(languageCode, "line ", "regel ") + std::to_string(entry.row)
                                : name;
        question.message += WithoutBlanks(entry.dateText).empty()
                                ? EnNl(languageCode, " (no date)", " (geen datum)")
                                : " (" + entry.dateText + ")";
    }
    // With 13 rows, 10 are named and "… and 3 more" follows.
    if (rows.size() > kNamedRows) {
        const std::string more = std::to_string(rows.size() - kNamedRows);
        question.message +=
            EnNl(languageCode, "\r  … and " + more + " more", "\r  … en nog " + more);
    }
    question.message += EnNl(languageCode, "\r\rCorrect them now?", "\r\rNu verbeteren?");
    question.yesText = EnNl(languageCode, "Yes", "Ja");
    question.noText = EnNl(languageCode, "No", "Nee");
    question.defaultYes = true;
    return question;
}

EditorLayout LoadEditorLayout(const ConfigStore& store)
{
    const EditorLayout defaults;
    EditorLayout layout;
    layout.top = store.ReadInteger(kDefaults, "EditTop", defaults.top);
    layout.left = store.ReadInteger(kDefaults, "EditLeft", defaults.left);
    layout.height = store.ReadInteger(kDefaults, "EditHeight", defaults.height);
    for (std::size_t col = 0; col < layout.columnWidths.size(); ++col)
        layout.columnWidths[col] = store.ReadInteger(kDefaults, "EditCol_" + std::to_string(col),
                                                     defaults.columnWidths[col]);
    return layout;
}

bool StoreEditorLayout(const ConfigStore& store, const EditorLayout& layout, bool placeKnown,
                       std::string& error)
{
    // Top and left are written first and together. A failed write returns here, and all later
    // values keep what was stored.
    if (placeKnown && !(store.WriteInteger(kDefaults, "EditTop", layout.top, error) &&
                        store.WriteInteger(kDefaults, "EditLeft", layout.left, error)))
        return false;
    if (!store.WriteInteger(kDefaults, "EditHeight", layout.height, error))
        return false;
    // A failed column write returns at once, so the widths before it are written and those after
    // it stay as stored.
    for (std::size_t col = 0; col < layout.columnWidths.size(); ++col)
        if (!store.WriteInteger(kDefaults, "EditCol_" + std::to_string(col),
                                layout.columnWidths[col], error))
            return false;
    return true;
}

} // namespace natalium
