#include "core/lists/ListPreparation.h"

#include "core/editing/SortGrid.h"

namespace natalium {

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
        // A save that succeeds clears the unsaved state itself. After No, or a save that
        // failed, the edits stay unsaved: they are in the document, and closing the program
        // still offers to keep them.
        if (p.dialogs.AskQuestion(question) == Answer::Yes && p.save)
            p.save();
    }
    // The sorts below are this window's own doing, not the user's: whatever they do to the
    // order, the list is exactly as saved or unsaved as it was after the question.
    const bool dataChanged = p.app.dataChanged;
    const bool saveEnabled = p.app.saveEnabled;

    const int mode = kind == ListKind::YearCalendar ? kSortByDate : kSortByName;
    // The user's order, so that the sort the document needs leaves no trace in it: people with
    // the same name keep their order, not the one a sort by date gave them.
    const EntryList userOrder = p.entries;
    p.settings.SortOrder = mode;
    if (p.sortEntries)
        p.sortEntries();

    source.entries = ListEntriesOf(p.entries);
    ListBuild build = BuildListDocument(kind, source);

    if (p.controls.RadioSorteer != mode) {
        p.entries = userOrder;
        p.settings.SortOrder = p.controls.RadioSorteer;
        if (p.sortEntries)
            p.sortEntries();
    }
    p.app.dataChanged = dataChanged;
    p.app.saveEnabled = saveEnabled;
    return build;
}

} // namespace natalium
