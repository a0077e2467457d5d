// The editor's commands on a list of its own: what a sort and a click on a column title do to the
// list, the edit flags and the sort options.
#include "core/editing/ListEditing.h"
#include "core/editing/EditorCommands.h"
#include "core/model/EditState.h"

#include "../RecordingDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace natalium {
namespace {

using People = std::vector<std::pair<std::string, std::string>>; // name, date

// The list, its state and settings as the editor finds them: dates day first, sorted by name.
struct Editor {
    EntryList entries;
    AppState state;
    EditState edits;
    TSettings settings;
    SettingsControls controls;

    Editor(const People& people, bool editEnabled, int sortOrder)
    {
        entries.Reset({"Name", "Date", "Age"});
        for (const auto& [name, date] : people) {
            EntryRow row{};
            row[kNameColumn] = name;
            row[kDateColumn] = date;
            entries.InsertRow(entries.RowCount() - 1, row);
        }
        if (editEnabled)
            edits.ListRead();
        state.shortDateFormat = "dd-mm-yyyy";
        settings.LanguageCode = "ENU";
        settings.SortOrder = sortOrder;
        controls.RadioSorteer = sortOrder;
    }

    ListEditing Editing() { return ListEditing(entries, state, edits, settings, controls); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row)
            names.push_back(entries.Cell(kNameColumn, row));
        return names;
    }
};

TEST(ListEditing, ASortMarksTheListChangedOnlyWhenTheOrderChanged)
{
    const People byName = {{"Anna", "03-03-1970"}, {"Bert", "01-01-1990"}};
    const People byDate = {{"Bert", "01-01-1990"}, {"Anna", "03-03-1970"}};
    struct Case {
        const char* what;
        People people;
        bool editEnabled;
        int sortOrder;
        std::vector<std::string> namesAfter;
        bool sorted;
        bool changed;
        bool error;
    };
    const Case cases[] = {
        {"by name, already in order",
         byName,
         true,
         kSortByName,
         {"Anna", "Bert"},
         true,
         false,
         false},
        {"by name, out of order", byDate, true, kSortByName, {"Anna", "Bert"}, true, true, false},
        // The date sort writes the day numbers: the list's computed columns change, its
        // content does not.
        {"by date, already in order",
         byDate,
         true,
         kSortByDate,
         {"Bert", "Anna"},
         true,
         false,
         false},
        {"by date, out of order", byName, true, kSortByDate, {"Bert", "Anna"}, true, true, false},
        {"by date, a date that is no date",
         {{"Anna", "03-03-1970"}, {"Bad", "31-02-1980"}, {"Bert", "01-01-1990"}},
         true,
         kSortByDate,
         {"Anna", "Bad", "Bert"},
         false,
         false,
         true},
        {"no list read yet", byDate, false, kSortByName, {"Bert", "Anna"}, false, false, false},
    };
    for (const Case& c : cases) {
        Editor editor(c.people, c.editEnabled, c.sortOrder);
        const SortOutcome outcome = editor.Editing().Sort(1);
        EXPECT_EQ(editor.Names(), c.namesAfter) << c.what;
        EXPECT_EQ(outcome.sorted, c.sorted) << c.what;
        EXPECT_EQ(!outcome.error.empty(), c.error) << c.what;
        EXPECT_EQ(editor.edits.Changed(), c.changed) << c.what;
        EXPECT_EQ(editor.edits.SaveEnabled(), c.changed) << c.what;
    }

    // The day numbers were written by the date sort that changed nothing.
    Editor editor(byDate, true, kSortByDate);
    editor.Editing().Sort(1);
    EXPECT_FALSE(editor.entries.Cell(kDayNumberColumn, 1).empty());
    EXPECT_FALSE(editor.edits.SaveEnabled());
}

// A click on a column title: the settings dialog's sort option always follows it; only a list
// that may be edited takes it as its sort order and is sorted by it.
TEST(ListEditing, AColumnTitleWithEditingOffOnlyMovesTheSortOption)
{
    const People people = {{"Bert", "01-01-1990"}, {"Anna", "03-03-1970"}};
    struct Case {
        const char* what;
        bool editEnabled;
        int column;
        int sortOrderAfter;
        std::vector<std::string> namesAfter;
        bool changed;
    };
    const Case cases[] = {
        {"editing off, by name", false, kSortByName, kSortByDate, {"Bert", "Anna"}, false},
        {"editing off, by age", false, kSortByAge, kSortByDate, {"Bert", "Anna"}, false},
        {"editing on, by name", true, kSortByName, kSortByName, {"Anna", "Bert"}, true},
        {"editing on, the order in use", true, kSortByDate, kSortByDate, {"Bert", "Anna"}, false},
    };
    for (const Case& c : cases) {
        Editor editor(people, c.editEnabled, kSortByDate);
        ListEditing editing = editor.Editing();
        int sorts = 0;
        editing.SortByColumn(c.column, [&] {
            ++sorts;
            editing.Sort(1);
        });
        EXPECT_EQ(editor.controls.RadioSorteer, c.column) << c.what;
        EXPECT_EQ(editor.settings.SortOrder, c.sortOrderAfter) << c.what;
        EXPECT_EQ(sorts, c.editEnabled ? 1 : 0) << c.what;
        EXPECT_EQ(editor.Names(), c.namesAfter) << c.what;
        EXPECT_EQ(editor.edits.SaveEnabled(), c.changed) << c.what;
    }
}

TEST(ListEditing, OkNamesTheDatesThatCannotBeReadAndMayGoBackToThem)
{
    // Year first; one date typed day first, one name left without a date, an empty line (no
    // entry) between them, and one that reads.
    Editor editor({{"Good", "1980-12-14"},
                   {"Typed", "14-12-1980"},
                   {"", ""},
                   {"Nodate", "  "},
                   {"", "31-02"}},
                  true, 0);
    editor.state.shortDateFormat = "yyyy-mm-dd";
    const std::vector<DateToCorrect> rows =
        DatesToCorrect(editor.entries, editor.state.shortDateFormat);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].row, 2u);
    EXPECT_EQ(rows[1].row, 4u);
    EXPECT_EQ(rows[2].row, 5u);

    struct Case {
        const char* language;
        Answer answer;
        const char* message;
        const char* yes;
    };
    const Case cases[] = {
        {"ENU", Answer::Yes,
         "These dates cannot be read as jjjj-mm-dd, so these people get no reminders:\r"
         "  Typed (14-12-1980)\r  Nodate (no date)\r  line 5 (31-02)\r\rCorrect them now?",
         "Yes"},
        {"NLD", Answer::No,
         "Deze datums zijn niet te lezen als jjjj-mm-dd, dus deze personen krijgen geen "
         "herinneringen:\r  Typed (14-12-1980)\r  Nodate (geen datum)\r  regel 5 (31-02)\r\r"
         "Nu verbeteren?",
         "Ja"},
    };
    for (const Case& c : cases) {
        editor.settings.LanguageCode = c.language;
        test::RecordingDialogs dialogs;
        dialogs.answers.push_back(c.answer);
        std::size_t firstRow = 0;
        const bool close = editor.Editing().ConfirmOk(dialogs, "Natalium - Edit", firstRow);
        ASSERT_EQ(dialogs.questions.size(), 1u) << c.language;
        EXPECT_EQ(dialogs.questions[0].caption, "Natalium - Edit");
        EXPECT_EQ(dialogs.questions[0].message, c.message);
        EXPECT_EQ(dialogs.questions[0].yesText, c.yes);
        EXPECT_TRUE(dialogs.questions[0].defaultYes);
        EXPECT_FALSE(dialogs.questions[0].cancelShown);
        // Yes goes back to the first of them; No accepts the list as it is.
        EXPECT_EQ(close, c.answer == Answer::No) << c.language;
        EXPECT_EQ(firstRow, c.answer == Answer::Yes ? 2u : 0u) << c.language;
    }

    // Every date readable (empty lines and the empty last row aside): nothing is asked.
    Editor fine({{"Good", "14-12-1980"}, {"", ""}, {"Also", "29-02-2000"}}, true, 0);
    test::RecordingDialogs quiet;
    std::size_t firstRow = 0;
    EXPECT_TRUE(fine.Editing().ConfirmOk(quiet, "Natalium - Edit", firstRow));
    EXPECT_TRUE(quiet.Silent());
}

TEST(ListEditing, AQuestionNamesTenDatesAndCountsTheRest)
{
    std::vector<DateToCorrect> rows;
    for (std::size_t i = 1; i <= 13; ++i)
        rows.push_back({i, "P" + std::to_string(i), "x"});
    const Question en = CorrectDatesQuestion(rows, "dd-mm-yyyy", "ENU", "c");
    EXPECT_NE(en.message.find("  P10 (x)\r  … and 3 more\r\r"), std::string::npos) << en.message;
    EXPECT_EQ(en.message.find("P11"), std::string::npos);
    const Question nl = CorrectDatesQuestion(rows, "dd-mm-yyyy", "NLD", "c");
    EXPECT_NE(nl.message.find("  … en nog 3\r\r"), std::string::npos) << nl.message;
    EXPECT_NE(nl.message.find("dd-mm-jjjj"), std::string::npos);
}

} // namespace
} // namespace natalium
