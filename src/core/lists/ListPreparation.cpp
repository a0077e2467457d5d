#include "core/lists/ListPreparation.h"

#include "core/editing/SortGrid.h"

namespace natalium {

namespace {

void ClearUnsavedState(AppState& app)
{
    app.dataChanged = false;
    app.saveEnabled = false;
}

} // namespace

ListBuild PrepareAndBuildList(ListPreparation& p, ListKind kind, ListSource source)
{
    if (p.app.saveEnabled) {
        // This question is English in both interface languages.
        Question question;
        question.caption = p.listsCaption + " - Changes";
        question.message = "The birthday data have been changed. Save Changes ?";
        question.yesText = "Yes";
        question.noText = "No";
        question.cancelText = "Cancel"; // not offered
        if (p.dialogs.AskQuestion(question) == Answer::Yes && p.save)
            p.save();
        // Unsaved edits stay in the list and appear in the document; they just no longer
        // count as unsaved.
        ClearUnsavedState(p.app);
    }

    const int mode = kind == ListKind::YearCalendar ? kSortByDate : kSortByName;
    p.settings.SortOrder = mode;
    if (p.sortEntries)
        p.sortEntries();

    source.entries = ListEntriesOf(p.entries);
    ListBuild build = BuildListDocument(kind, source);

    if (p.controls.RadioSorteer != mode) {
        p.settings.SortOrder = p.controls.RadioSorteer;
        if (p.sortEntries)
            p.sortEntries();
    }
    // Sorting enables Save; the order is not a change of the user's.
    ClearUnsavedState(p.app);
    return build;
}

} // namespace natalium
