// The lists' documents: the age column, the dot leaders, the year calendar and the name list
// as built from a list, and what happens to the list around the build.
#include "../TestSupport.h"

#include "../RecordingDialogs.h"
#include "core/lists/AgeColumnText.h"
#include "core/lists/ListPreparation.h"
#include "core/model/AppState.h"
#include "core/model/EditState.h"
#include "core/model/SortGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace natalium::test {

namespace {

int Day(int year, int month, int day)
{
    return DayNumberFromCivil(year, month, day);
}

// Every character 6 pixels wide: widths are easy to reckon with.
double SixPerCharacter(const std::string& text)
{
    return 6.0 * static_cast<double>(text.size());
}

MonthNames TestMonths()
{
    return {"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
            "Juli",    "Augustus", "September", "Oktober", "November", "December"};
}

ListSource SourceOf(std::vector<ListEntry> entries, int today = Day(2026, 6, 15))
{
    ListSource source;
    source.entries = std::move(entries);
    source.mainCaption = "Natalium, version 2.34a";
    source.today = today;
    source.shortDateFormat = "dd-mm-yyyy";
    source.longMonthNames = TestMonths();
    source.textWidth = &SixPerCharacter;
    return source;
}

std::vector<std::string> Lines(const RichDocument& document)
{
    std::vector<std::string> lines;
    for (const Paragraph& p : document.paragraphs)
        lines.push_back(p.PlainText());
    return lines;
}

std::string Dots(std::size_t n)
{
    return std::string(n, '.');
}

} // namespace

TEST(AgeColumnText, PadsOneAndTwoDigitAgesAndKnowsTheUnknownYear)
{
    const int today = Day(2026, 1, 10);
    const struct {
        int born;
        std::string text;
    } cases[] = {
        {Day(2019, 12, 31), "wordt     7"}, // calendar years only: not yet 7 on 10 January
        {Day(1986, 5, 1), "wordt   40"},    {Day(1925, 1, 1), "wordt 101"},
        {Day(2026, 3, 1), "wordt     0"},   {Day(3000, 2, 29), "onbekend"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgeColumnText(c.born, today), c.text) << CivilFromDayNumber(c.born).year;
}

TEST(DotLeader, FewestDotsThatPassTheLimitAndNeverNone)
{
    // "A" + two spaces = 18 px; 290 px is passed with 46 dots (294 px), not with 45 (288).
    EXPECT_EQ(DotLeader("A", 290, &SixPerCharacter), Dots(46));
    // A name already past the limit with one dot gets exactly one.
    const std::string wide(60, 'W'); // 60 + 2 + 1 characters = 378 px
    EXPECT_EQ(DotLeader(wide, 318, &SixPerCharacter), ".");
    // A measurement that never grows cannot hang the build.
    const std::string many = DotLeader("A", 290, [](const std::string&) { return 0.0; });
    EXPECT_GT(many.size(), 1u);
    EXPECT_LE(many.size(), 1000u);
}

TEST(DotLeader, MeasuresAFewTimesAndFindsWhatOneDotAtATimeWould)
{
    // The leader as it was first made: a dot at a time, measuring the line for each.
    const auto oneAtATime = [](const std::string& name, double limit, const TextWidth& width) {
        std::string dots;
        do {
            dots += '.';
        } while (width(name + "  " + dots) <= limit && dots.size() < 400);
        return dots;
    };
    // Proportional widths, where a dot's width is not the average the estimate starts from:
    // kerning after some letters, narrow dots after wide names, half pixels.
    const auto proportional = [](const std::string& text) {
        double pixels = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            pixels += c == '.' ? 3.3 : c == ' ' ? 4.0 : c == 'W' ? 13.5 : c == 'i' ? 3.0 : 8.25;
            if (c == '.' && i > 0 && text[i - 1] == ' ')
                pixels -= 1.5; // a dot after a space sits closer
        }
        return pixels;
    };
    const TextWidth widths[] = {
        &SixPerCharacter, proportional,
        [](const std::string& text) { return text.size() > 30 ? 1e9 : 1.0; },
        [](const std::string&) { return 0.0; }, [](const std::string&) { return std::nan(""); }};
    const std::string names[] = {"",
                                 "A",
                                 "Iris de Vries",
                                 "Willem-Wouter Wijnstra van Wijk",
                                 std::string(70, 'W'),
                                 "Ren\xC3\xA9"
                                 "e"};
    for (std::size_t w = 0; w < std::size(widths); ++w)
        for (const std::string& name : names)
            for (const double limit : {-5.0, 0.0, 100.0, 290.0, 318.0, 317.9, 2000.0}) {
                const TextWidth& width = widths[w];
                std::size_t measured = 0;
                const TextWidth counted = [&](const std::string& text) {
                    ++measured;
                    return width(text);
                };
                EXPECT_EQ(DotLeader(name, limit, counted), oneAtATime(name, limit, width))
                    << w << " " << name << " " << limit;
                // Measuring once for every dot made a list of thousands take seconds. A font's
                // widths need a few checks; the strange ones above never more than a search.
                EXPECT_LE(measured, w < 2 ? 6u : 24u) << w << " " << name << " " << limit;
                // The leaders of a whole list, one width function for all names: the same.
                EXPECT_EQ(DotLeaders(limit, width).For(name), oneAtATime(name, limit, width))
                    << w << " " << name << " " << limit;
            }
}

TEST(ListDocument, MeasuresEachNameOnceWhereTheFontAddsUp)
{
    // A list of thousands is measured line by line in the window's font, and every measurement
    // shapes a text: where a line is as wide as its parts (no kerning before the dots), each
    // name is measured once and the dot runs once for the whole list.
    std::vector<ListEntry> entries;
    for (int i = 0; i < 600; ++i)
        entries.push_back(
            {std::string(static_cast<std::size_t>(3 + i % 40), 'n') + std::to_string(i),
             "0" + std::to_string(1 + i % 9) + "-0" + std::to_string(1 + i % 9) + "-1980"});
    for (const ListKind kind : {ListKind::YearCalendar, ListKind::NameList}) {
        ListSource source = SourceOf(entries);
        std::size_t measured = 0;
        source.textWidth = [&measured](const std::string& text) {
            ++measured;
            return SixPerCharacter(text);
        };
        const ListBuild build = BuildListDocument(kind, source);
        ASSERT_EQ(build.error, "");
        EXPECT_LT(measured, entries.size() + 200) << static_cast<int>(kind);
        // And the leaders are those of the name measured whole.
        const std::string expected =
            entries[7].name + "  " +
            DotLeader(entries[7].name,
                      kind == ListKind::YearCalendar ? kYearCalendarDotLimit : kNameListDotLimit,
                      &SixPerCharacter);
        bool found = false;
        for (const std::string& line : Lines(build.document))
            found = found || line.find(expected + "\t") != std::string::npos;
        EXPECT_TRUE(found) << static_cast<int>(kind);
    }
}

TEST(ListDocument, YearCalendarGroupsByMonthWithHeadingsOnlyWhereBirthdaysAre)
{
    // Already in calendar order, as the sort before the build leaves them.
    const ListBuild build = BuildListDocument(
        ListKind::YearCalendar,
        SourceOf({{"Anne", "02-01-3000"}, {"Bob", "05-03-1980"}, {"Carla", "17-03-1990"}},
                 Day(2026, 12, 13)));
    ASSERT_EQ(build.error, "");
    const std::vector<std::string> expected = {
        "\tNatalium, version 2.34a, 13-12-2026",
        "",
        "Jaarkalender (2026)",
        "",
        "",
        "\tJanuari",
        "",
        "02\tAnne  " + Dots(47 - 4) + "\t  02-01-3000 onbekend",
        "",
        "\tMaart",
        "",
        "05\tBob  " + Dots(47 - 3) + "\t  05-03-1980 wordt   46",
        "17\tCarla  " + Dots(47 - 5) + "\t  17-03-1990 wordt   36",
    };
    EXPECT_EQ(Lines(build.document), expected);

    const auto& p = build.document.paragraphs;
    EXPECT_EQ(p[0].tabStops, std::vector<double>{165});
    EXPECT_EQ(p[2].runs.at(0).pointSize, 24);
    EXPECT_TRUE(p[2].runs.at(0).bold);
    EXPECT_EQ(p[5].runs.at(0).pointSize, 14);
    EXPECT_TRUE(p[5].runs.at(0).bold);
    EXPECT_EQ(p[7].tabStops, (std::vector<double>{20, 210}));
    EXPECT_EQ(p[7].runs.at(0).pointSize, 11);
    EXPECT_FALSE(p[7].runs.at(0).bold);
}

TEST(ListDocument, NameListLinesAndTheEmptyList)
{
    const ListBuild names = BuildListDocument(
        ListKind::NameList, SourceOf({{"Bob", "05-03-1980"}, {"Baby", "01-02-2026"}}));
    ASSERT_EQ(names.error, "");
    const std::vector<std::string> expected = {
        "\tNatalium, version 2.34a, 15-06-2026",
        "",
        "Lijst met alle namen (2026)",
        "     ",
        "Bob  " + Dots(52 - 3) + "\t05-03-1980  wordt   46",
        "Baby  " + Dots(52 - 4) + "\t01-02-2026  wordt     0",
    };
    EXPECT_EQ(Lines(names.document), expected);
    EXPECT_EQ(names.document.paragraphs[2].runs.at(0).pointSize, 20);
    EXPECT_EQ(names.document.paragraphs[4].tabStops, (std::vector<double>{0, 210}));

    for (const ListKind kind : {ListKind::YearCalendar, ListKind::NameList}) {
        const ListBuild empty = BuildListDocument(kind, SourceOf({}));
        EXPECT_EQ(empty.error, "");
        ASSERT_EQ(empty.document.paragraphs.size(), 4u);
        EXPECT_EQ(empty.document.paragraphs[3].PlainText(),
                  kind == ListKind::NameList ? "     " : "");
    }
}

TEST(ListDocument, ADateThatCannotBeReadStopsTheBuildWithTheParsersMessage)
{
    const ListBuild build =
        BuildListDocument(ListKind::NameList, SourceOf({{"Bob", "31-02-1980"}}));
    EXPECT_NE(build.error.find("31-02-1980"), std::string::npos) << build.error;
}

TEST(ListDocument, EntriesLeaveOutTheHeadingTheLastRowAndBlankRows)
{
    EntryList list;
    list.Reset({"Name", "Date", "Age"});
    for (const ListEntry& e : std::vector<ListEntry>{{"Bob", "05-03-1980"}, {" ", ""}, {"Ann", ""}})
        list.InsertRow(list.RowCount() - 1, EntryRow{e.name, e.dateText});
    const std::vector<ListEntry> entries = ListEntriesOf(list);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Bob");
    EXPECT_EQ(entries[1].name, "Ann"); // a name without a date is an entry: its date is reported
}

namespace {

struct PreparationFixture {
    AppState app;
    EditState edits;
    EntryList entries;
    TSettings settings;
    SettingsControls controls;

    explicit PreparationFixture(std::vector<ListEntry> list = {{"Ann", "20-12-1970"},
                                                               {"Bob", "05-03-1980"},
                                                               {"Cor", "17-07-1990"}})
    {
        entries.Reset({"Name", "Date", "Age"});
        for (const ListEntry& e : list)
            entries.InsertRow(entries.RowCount() - 1, EntryRow{e.name, e.dateText});
        edits.ListRead();
        app.shortDateFormat = "dd-mm-yyyy";
    }

    ListBuild Build(ListKind kind)
    {
        ListPreparation p(entries, settings, controls);
        p.editable = edits.EditEnabled();
        p.shortDateFormat = app.shortDateFormat;
        return PrepareAndBuildList(p, kind, SourceOf({}));
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const ListEntry& e : ListEntriesOf(entries))
            names.push_back(e.name);
        return names;
    }
    std::vector<std::string> Dates() const
    {
        std::vector<std::string> dates;
        for (const ListEntry& e : ListEntriesOf(entries))
            dates.push_back(e.dateText);
        return dates;
    }
};

} // namespace

TEST(ListPreparation, TheWindowsOwnSortIsNoEditAndKeepsTheUsersOrder)
{
    // In name order, the two Anns in the order the user gave them; a sort by date puts them the
    // other way round.
    PreparationFixture f({{"Ann", "20-12-1970"}, {"Ann", "17-07-1990"}, {"Bob", "05-03-1980"}});
    f.controls.RadioSorteer = kSortByName;
    f.Build(ListKind::YearCalendar);
    EXPECT_EQ(f.settings.SortOrder, kSortByName);
    EXPECT_EQ(f.Dates(), (std::vector<std::string>{"20-12-1970", "17-07-1990", "05-03-1980"}));
    EXPECT_FALSE(f.edits.SaveEnabled());
    EXPECT_FALSE(f.edits.Changed());

    // A list out of the settings' order is left in it, still without counting as an edit.
    PreparationFixture unsorted({{"Cor", "17-07-1990"}, {"Ann", "20-12-1970"}});
    unsorted.controls.RadioSorteer = kSortByName;
    unsorted.Build(ListKind::NameList);
    EXPECT_EQ(unsorted.Names(), (std::vector<std::string>{"Ann", "Cor"}));
    EXPECT_FALSE(unsorted.edits.SaveEnabled());
}

TEST(ListPreparation, TheDocumentsOrderAndTheSortRestoredToTheSettingsOption)
{
    PreparationFixture f;
    f.controls.RadioSorteer = kSortByName;
    const ListBuild calendar = f.Build(ListKind::YearCalendar);
    // Built in calendar order, then put back in name order.
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Ann", "Bob", "Cor"}));
    EXPECT_EQ(f.settings.SortOrder, kSortByName);
    EXPECT_FALSE(f.edits.SaveEnabled());
    const std::vector<std::string> lines = Lines(calendar.document);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "\tMaart");
    EXPECT_EQ(lines.back().substr(0, 6), "20\tAnn");

    // The name list with the option by name leaves the list in name order.
    f.Build(ListKind::NameList);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Ann", "Bob", "Cor"}));
    EXPECT_EQ(f.settings.SortOrder, kSortByName);

    // With the option by date the year calendar leaves the list in calendar order.
    PreparationFixture byDate;
    byDate.controls.RadioSorteer = kSortByDate;
    byDate.Build(ListKind::YearCalendar);
    EXPECT_EQ(byDate.settings.SortOrder, kSortByDate);
    EXPECT_EQ(byDate.Names(), (std::vector<std::string>{"Bob", "Cor", "Ann"}));
}

} // namespace natalium::test
