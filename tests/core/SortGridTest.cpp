/*
 * Tests SortGrid, which reorders the entry rows of an EntryList: the heading row 0 and the empty
 * last row stay where they are. Each test builds a list with MakeList, sorts it by name, date or
 * age text, and reads the rows back with Column. The tests cover stable order for equal keys and
 * rows that move with all their cells. They also cover a bad date, which leaves every row in
 * place, and calls that sort nothing. SortedEntryOrder is checked against SortGrid: it computes
 * the new order without touching the list.
 */
#include "core/model/SortGrid.h"

#include "core/support/DateHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace natalium {
namespace {

// Day first, so a date such as 31-12-1950 reads as day 31 of month 12.
constexpr const char* kFormat = "dd-mm-yyyy";

// A list of (name, date, age) entries behind the heading row, with the empty last row.
EntryList MakeList(const std::vector<std::vector<std::string>>& entries)
{
    EntryList list;
    list.Reset({"Name", "Date", "Age"});
    for (const auto& entry : entries) {
        // Cells an entry does not give stay empty, so {"b"} makes a row with only a name.
        EntryRow row{};
        for (std::size_t col = 0; col < entry.size(); ++col)
            row[col] = entry[col];
        // Inserting just above the empty last row keeps the entries in the order given.
        list.InsertRow(list.RowCount() - 1, row);
    }
    return list;
}

std::vector<std::string> Column(const EntryList& list, std::size_t column)
{
    std::vector<std::string> texts;
    // Starting at 1 skips the heading, and stopping one short skips the empty last row, so a list
    // with no entries gives an empty vector.
    for (std::size_t row = 1; row + 1 < list.RowCount(); ++row)
        texts.push_back(list.Cell(column, row));
    return texts;
}

void ExpectEmptyLastRow(const EntryList& list)
{
    for (const std::string& cell : list.Row(list.RowCount() - 1))
        EXPECT_EQ(cell, "");
    // The heading must still be row 0 after a sort.
    EXPECT_EQ(list.Cell(kNameColumn, 0), "Name");
}

TEST(SortGrid, ByNameComparesCharacterCodesThenLength)
{
    EntryList list = MakeList({{"anna", "01-01-1990"},
                               {"Zoe", "02-02-1980"},
                               {"Anna", "03-03-1970"},
                               {"Émile", "04-04-1960"},
                               {"Ann", "05-05-1950"},
                               {"Anna", "06-06-1940"}});
    const SortOutcome outcome = SortGrid(list, kSortByName, 3, true, kFormat, "ENU");
    EXPECT_TRUE(outcome.sorted);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.currentRow, 3u);
    // Upper case comes before lower case and "Ann" before "Anna". "Émile" comes last, because its
    // first UTF-8 byte is above any ASCII letter.
    EXPECT_EQ(Column(list, kNameColumn),
              (std::vector<std::string>{"Ann", "Anna", "Anna", "Zoe", "anna", "Émile"}));
    // Rows move whole, and equal names keep their order.
    EXPECT_EQ(Column(list, kDateColumn),
              (std::vector<std::string>{"05-05-1950", "03-03-1970", "06-06-1940", "02-02-1980",
                                        "01-01-1990", "04-04-1960"}));
    ExpectEmptyLastRow(list);
}

TEST(SortGrid, ByDateUsesMonthAndDayOnly)
{
    EntryList list = MakeList({{"Dec", "31-12-1950", "", "", "", "", "", "old"},
                               {"Jan", "01-01-1990"},
                               {"First born 5 May", "05-05-1970"},
                               {"Leap", "29-02-1988"},
                               {"Second born 5 May", "05-05-2001"},
                               {"March", "01-03-1999"}});
    const SortOutcome outcome = SortGrid(list, kSortByDate, 6, true, kFormat, "ENU");
    ASSERT_TRUE(outcome.sorted) << outcome.error;
    EXPECT_EQ(outcome.currentRow, 6u); // the cursor's row counts for nothing: sorted anyway
    // The year is ignored: Jan (01-01), Leap (29-02), March (01-03), then both 5 May rows in list
    // order, then Dec (31-12).
    EXPECT_EQ(Column(list, kNameColumn),
              (std::vector<std::string>{"Jan", "Leap", "March", "First born 5 May",
                                        "Second born 5 May", "Dec"}));
    // Column 7 holds the day number of the date of birth, not a sort key or a date text.
    EXPECT_EQ(list.Cell(kDayNumberColumn, 1), std::to_string(DayNumberFromCivil(1990, 1, 1)));
    EXPECT_EQ(list.Cell(kDayNumberColumn, 6), std::to_string(DayNumberFromCivil(1950, 12, 31)));
    ExpectEmptyLastRow(list);
}

TEST(SortGrid, ByDateTakesAnUnknownAgeLeapDayAsAnyOther29February)
{
    EntryList list =
        MakeList({{"March", "01-03-1999"}, {"Unknown", "29-02-3000"}, {"Feb", "28-02-1980"}});
    // The year 3000 does not move the row: 29-02 still falls between 28-02 and 01-03.
    const SortOutcome outcome = SortGrid(list, kSortByDate, 1, true, kFormat, "ENU");
    ASSERT_TRUE(outcome.sorted) << outcome.error;
    EXPECT_EQ(Column(list, kNameColumn), (std::vector<std::string>{"Feb", "Unknown", "March"}));
}

TEST(SortGrid, ByDateInEachFormatAndWithoutDates)
{
    EntryList list = MakeList({{"No date yet", ""},
                               {"Late", "1980-11-30"},
                               {"Blank date", "   "},
                               {"Early", "2000-02-01"}});
    const SortOutcome outcome = SortGrid(list, kSortByDate, 1, true, "yyyy-mm-dd", "ENU");
    ASSERT_TRUE(outcome.sorted) << outcome.error;
    // By month and day, 02-01 comes before 11-30. Rows with an empty or blank date go after all
    // dated rows and keep their order.
    EXPECT_EQ(Column(list, kNameColumn),
              (std::vector<std::string>{"Early", "Late", "No date yet", "Blank date"}));

    EntryList us = MakeList({{"B", "12-01-1970"}, {"A", "01-12-1970"}});
    ASSERT_TRUE(SortGrid(us, kSortByDate, 1, true, "mm-dd-yyyy", "ENU").sorted);
    // In mm-dd-yyyy, "01-12" is 12 January and "12-01" is 1 December, so A comes before B.
    EXPECT_EQ(Column(us, kNameColumn), (std::vector<std::string>{"A", "B"}));
}

TEST(SortGrid, EqualKeysKeepTheirOrderInALongList)
{
    // Enough rows that an unstable sort would mix up the people of one birthday.
    std::vector<std::vector<std::string>> entries;
    for (int i = 0; i < 60; ++i)
        entries.push_back({"P" + std::to_string(i), i % 2 == 0 ? "05-05-1970" : "04-04-1980"});
    EntryList list = MakeList(entries);
    ASSERT_TRUE(SortGrid(list, kSortByDate, 1, true, kFormat, "ENU").sorted);
    std::vector<std::string> expected;
    for (int i = 1; i < 60; i += 2)
        expected.push_back("P" + std::to_string(i));
    for (int i = 0; i < 60; i += 2)
        expected.push_back("P" + std::to_string(i));
    EXPECT_EQ(Column(list, kNameColumn), expected);
}

TEST(SortGrid, RowsMoveWholeHoweverTheirPlacesCycle)
{
    // Rows are put in place by swapping along the cycles of the new order: one long cycle,
    // many short ones and rows that stay. Every row keeps its cells together, and the order
    // that leaves the list alone names the same rows.
    for (const std::size_t step : {1u, 3u, 7u, 100u}) {
        std::vector<std::vector<std::string>> entries;
        for (std::size_t i = 0; i < 100; ++i) {
            // Because 101 is prime, (i + 1) * step % 101 takes each value 1..100 once. Step 1
            // gives an already sorted list and step 100 the exact reverse. The fixed four digits
            // make text order match number order.
            const std::string key = std::to_string(1000 + (i + 1) * step % 101); // 1001..1100
            entries.push_back({"N" + key, "", "", "", "", "", "", "row of " + key});
        }
        EntryList list = MakeList(entries);
        const EntryList before = list;
        // order.rows[k] is the row before the sort that ends at row k + 1.
        const EntryOrder order = SortedEntryOrder(list, kSortByName, kFormat, "ENU");
        EXPECT_EQ(list.Rows(), before.Rows());
        ASSERT_TRUE(SortGrid(list, kSortByName, 1, true, kFormat, "ENU").sorted);
        std::vector<std::string> names = Column(before, kNameColumn);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(Column(list, kNameColumn), names) << step;
        ASSERT_EQ(order.rows.size(), names.size());
        for (std::size_t row = 1; row <= names.size(); ++row) {
            // Column 7 of each row still matches that row's name with the leading N removed.
            EXPECT_EQ(list.Cell(7, row), "row of " + list.Cell(kNameColumn, row).substr(1));
            EXPECT_EQ(list.Row(row), before.Row(order.rows[row - 1])) << step << " " << row;
        }
        ExpectEmptyLastRow(list);
    }
}

TEST(SortGrid, BadDateStopsBeforeAnyRowMoves)
{
    for (const char* language : {"ENU", "NLD"}) {
        // The first row sorts before the bad date is reached, so it checks that nothing moves
        // ahead of validation.
        EntryList list = MakeList({{"Zed", "10-10-1970", "", "", "", "", "", "keep"},
                                   {"Bad", "31-02-1980"},
                                   {"Amy", "01-01-1960"}});
        const EntryList before = list;
        const SortOutcome outcome = SortGrid(list, kSortByDate, 2, true, kFormat, language);
        EXPECT_FALSE(outcome.sorted);
        // The message is built for the language passed, and both languages quote the bad date
        // text.
        EXPECT_EQ(outcome.error, NotAValidDateMessage(language, "31-02-1980"));
        EXPECT_NE(outcome.error.find("31-02-1980"), std::string::npos);
        EXPECT_EQ(list.Rows(), before.Rows());
    }
}

TEST(SortGrid, ByAgeText)
{
    // The ages are compared as text. A space sorts before any digit, so "  0" < "  5" < " 12" <
    // "100".
    EntryList list = MakeList({{"Hundred", "", "100"},
                               {"Twelve", "", " 12"},
                               {"Five", "", "  5"},
                               {"Unknown", "", "  0"},
                               {"Also twelve", "", " 12"}});
    ASSERT_TRUE(SortGrid(list, kSortByAge, 2, true, kFormat, "ENU").sorted);
    EXPECT_EQ(Column(list, kNameColumn),
              (std::vector<std::string>{"Unknown", "Five", "Twelve", "Also twelve", "Hundred"}));
}

TEST(SortGrid, SortsNothingWhenDisabledOrOrderUnknown)
{
    const std::vector<std::vector<std::string>> entries = {{"b", "02-02-1990"},
                                                           {"a", "01-01-1990"}};
    struct Case {
        int order;
        bool editEnabled;
    };
    // Editing off, or an order value that is not taken as a sort order, gives no sort and no
    // error.
    for (const Case c : {Case{kSortByName, false}, Case{-1, true}, Case{3, true}}) {
        EntryList list = MakeList(entries);
        const SortOutcome outcome = SortGrid(list, c.order, 2, c.editEnabled, kFormat, "ENU");
        EXPECT_FALSE(outcome.sorted) << c.order;
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(Column(list, kNameColumn), (std::vector<std::string>{"b", "a"}));
    }
}

TEST(SortGrid, CurrentRowStaysInsideTheGrid)
{
    EntryList list = MakeList({{"b"}, {"a"}});
    // Row 0 is the heading, so a cursor there moves to 1. A cursor past the end goes to 3, the
    // empty last row of this four-row list.
    EXPECT_EQ(SortGrid(list, kSortByName, 0, true, kFormat, "ENU").currentRow, 1u);
    EXPECT_EQ(SortGrid(list, kSortByName, 3, true, kFormat, "ENU").currentRow, 3u);
    EXPECT_EQ(SortGrid(list, kSortByName, 99, true, kFormat, "ENU").currentRow, 3u);

    EntryList empty;
    empty.Reset({"Name", "Date", "Age"});
    // A list with only the heading and the empty row still counts as sorted and keeps both rows.
    const SortOutcome outcome = SortGrid(empty, kSortByDate, 1, true, kFormat, "ENU");
    EXPECT_TRUE(outcome.sorted);
    EXPECT_EQ(empty.RowCount(), 2u);
}

} // namespace
} // namespace natalium
