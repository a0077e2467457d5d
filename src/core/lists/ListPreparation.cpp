#include "core/lists/ListPreparation.h"

#include "core/model/SortGrid.h"

namespace natalium {

namespace {

void SortBySetting(ListPreparation& p)
{
    const SortOutcome sorted = SortGrid(p.entries, p.settings.SortOrder, 1, p.editable,
                                        p.shortDateFormat, p.settings.LanguageCode);
    if (p.sortError.empty())
        p.sortError = sorted.error;
}

} // namespace

Question SaveBeforeListQuestion(const std::string& listsCaption)
{
    Question question;
    question.caption = listsCaption + " - Changes";
    question.message = "The birthday data have been changed. Save Changes ?";
    question.yesText = "Yes";
    question.noText = "No";
    question.cancelText = "Cancel"; // not offered
    return question;
}

ListBuild PrepareAndBuildList(ListPreparation& p, ListKind kind, ListSource source)
{
    const int mode = kind == ListKind::YearCalendar ? kSortByDate : kSortByName;
    if (p.controls.RadioSorteer == mode) {
        // The order the document needs is the one the list is to be left in.
        p.settings.SortOrder = mode;
        SortBySetting(p);
        source.entries = ListEntriesOf(p.entries);
        return BuildListDocument(kind, source);
    }
    // The document's order is found on a copy of the names and dates alone, so that the sort
    // it needs leaves no trace in the list: people with the same name keep the user's order,
    // not the one a sort by date gave them. A long list is not moved there and back again.
    EntryList sorted;
    sorted.ResetToHeading({});
    sorted.Reserve(p.entries.RowCount());
    const std::vector<EntryRow>& rows = p.entries.Rows();
    for (std::size_t row = 1; row < rows.size(); ++row) {
        EntryRow light;
        light[kNameColumn] = rows[row][kNameColumn];
        light[kDateColumn] = rows[row][kDateColumn];
        sorted.AppendRow(std::move(light));
    }
    {
        ListPreparation documentOrder(sorted, p.settings, p.controls);
        documentOrder.editable = p.editable;
        documentOrder.shortDateFormat = p.shortDateFormat;
        p.settings.SortOrder = mode;
        SortBySetting(documentOrder);
        if (p.sortError.empty())
            p.sortError = documentOrder.sortError;
    }
    source.entries = ListEntriesOf(sorted);
    ListBuild build = BuildListDocument(kind, source);

    p.settings.SortOrder = p.controls.RadioSorteer;
    SortBySetting(p);
    return build;
}

} // namespace natalium
