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
    // The document's order is found without moving a row, so that the sort it needs leaves no
    // trace in the list: people with the same name keep the user's order, not the one a sort
    // by date gave them. A long list is not moved there and back again, nor copied.
    p.settings.SortOrder = mode;
    EntryOrder order;
    if (p.editable)
        order = SortedEntryOrder(p.entries, mode, p.shortDateFormat, p.settings.LanguageCode);
    if (p.sortError.empty())
        p.sortError = order.error;
    // Unsorted (a list that cannot be edited, a date that cannot be read): in list order.
    source.entries =
        order.rows.empty() ? ListEntriesOf(p.entries) : ListEntriesOf(p.entries, order.rows);
    ListBuild build = BuildListDocument(kind, source);

    p.settings.SortOrder = p.controls.RadioSorteer;
    SortBySetting(p);
    return build;
}

} // namespace natalium
