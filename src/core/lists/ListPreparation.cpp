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
    // The user's order, so that the sort the document needs leaves no trace in it: people with
    // the same name keep their order, not the one a sort by date gave them.
    const EntryList userOrder = p.entries;
    p.settings.SortOrder = mode;
    SortBySetting(p);

    source.entries = ListEntriesOf(p.entries);
    ListBuild build = BuildListDocument(kind, source);

    if (p.controls.RadioSorteer != mode) {
        p.entries = userOrder;
        p.settings.SortOrder = p.controls.RadioSorteer;
        SortBySetting(p);
    }
    return build;
}

} // namespace natalium
