#include "core/model/EntryList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace natalium {
namespace {

std::vector<std::string> Names(const EntryList& list)
{
    std::vector<std::string> names;
    for (const EntryRow& row : list.Rows())
        names.push_back(row[kNameColumn]);
    return names;
}

TEST(EntryList, HeadingRowAndEmptyLastRow)
{
    EntryList list;
    EXPECT_EQ(list.RowCount(), 2U);
    EXPECT_EQ(list.EntryCount(), 0U);

    list.Reset({"Naam", "Datum", "Leeftijd"});
    EXPECT_EQ(list.Row(0), (EntryRow{"Naam", "Datum", "Leeftijd"}));
    EXPECT_EQ(list.Row(1), EntryRow{});
    EXPECT_EQ(list.Cell(0, 7), "");  // beyond the last row
    EXPECT_EQ(list.Cell(12, 1), ""); // beyond the last column

    // A name typed into the last row gets a new empty row below it; blanks do not count.
    list.SetCell(kNameColumn, 1, "   ");
    list.EnsureEmptyLastRow();
    EXPECT_EQ(list.RowCount(), 2U);
    list.SetCell(kNameColumn, 1, "Jan");
    list.EnsureEmptyLastRow();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Naam", "Jan", ""}));
    EXPECT_EQ(list.EntryCount(), 1U);

    // Removing the only remaining entry row leaves an empty one: never fewer than two rows.
    list.RemoveRow(2);
    list.RemoveRow(1);
    EXPECT_EQ(list.RowCount(), 2U);
    EXPECT_EQ(list.Row(1), EntryRow{});
    EXPECT_THROW(list.RemoveRow(0), std::out_of_range);
    EXPECT_THROW(list.InsertRow(0), std::out_of_range);
}

TEST(EntryList, InsertAndReorderMoveWholeRows)
{
    EntryList list;
    list.ResetToHeading({"Name", "Date", "Age"});
    list.AppendRow({"Bob", "02-02-2002", " 22", "", "", "", "   10", "37289"});
    list.AppendRow({"Ann", "01-01-2001", " 23"});
    list.AppendRow();
    list.InsertRow(1, {"Cy", "03-03-2003"});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Name", "Cy", "Bob", "Ann", ""}));

    list.Reorder({3, 2, 1});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Name", "Ann", "Bob", "Cy", ""}));
    EXPECT_EQ(list.Row(2), (EntryRow{"Bob", "02-02-2002", " 22", "", "", "", "   10", "37289"}));
    EXPECT_THROW(list.Reorder({1, 1}), std::invalid_argument);
    EXPECT_THROW(list.Reorder({0}), std::invalid_argument);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Name", "Ann", "Bob", "Cy", ""}));
}

} // namespace
} // namespace natalium
