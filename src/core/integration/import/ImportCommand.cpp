/*
 * Runs an import from reading to the changed list. Run(path) reads the file or folder into a
 * source and hands it to Run(source). Run(source) reads the birthdays, plans them against the
 * list, checks the size limit and then asks the conversation, in a fixed order: Agree only when
 * rows would change, then RemoveDeleted only when people were removed. ImportInDialogs answers
 * that conversation with message boxes built from the same report text the preview uses.
 * ImportFromSource and ImportBirthdays each run a one-off command and turn its outcome into
 * whether the list ends up holding the source.
 */
#include "core/integration/import/ImportCommand.h"

#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportLimit.h"
#include "core/model/ReminderView.h"
#include "core/support/Language.h"
#include "core/support/QuietDialogs.h"

namespace natalium {

namespace {

// Where from, the counts and the changes, then `ask`.
Question PreviewQuestion(const ImportPlan& plan, std::string_view sourceName,
                         std::string_view languageCode, const std::string& caption,
                         const std::string& ask)
{
    // Both preview questions share this layout (source name, blank line, the whole report, blank
    // line, question) and differ only in `ask`.
    Question question;
    question.caption = caption;
    question.message = EnNl(languageCode, "Import from ", "Importeren uit ") +
                       std::string(sourceName) + ":\n\n" + ImportReportText(plan, languageCode) +
                       "\n\n" + ask;
    question.yesText = EnNl(languageCode, "Yes", "Ja");
    question.noText = EnNl(languageCode, "No", "Nee");
    return question;
}

} // namespace

Question ImportPreviewQuestion(const ImportPlan& plan, std::string_view sourceName,
                               std::string_view languageCode, const std::string& caption)
{
    return PreviewQuestion(plan, sourceName, languageCode, caption,
                           EnNl(languageCode, "Do you want to make these changes?",
                                "Wilt u deze wijzigingen aanbrengen?"));
}

Question RemoveDeletedQuestion(const ImportPlan& plan, std::string_view sourceName,
                               std::string_view languageCode, const std::string& caption)
{
    // The count appears only in the plural sentence; one removed person gets its own wording, and
    // 3 gives "remove the 3 people".
    const std::string count = std::to_string(plan.removed.size());
    Question question = PreviewQuestion(
        plan, sourceName, languageCode, caption,
        plan.removed.size() == 1
            ? EnNl(languageCode,
                   "Do you want to remove the person removed from the address book from the "
                   "list as well?",
                   "Wilt u de persoon die uit het adresboek is verwijderd ook uit de lijst "
                   "verwijderen?")
            : EnNl(languageCode,
                   "Do you want to remove the " + count +
                       " people removed from the address book from the list as well?",
                   "Wilt u de " + count +
                       " personen die uit het adresboek zijn verwijderd ook uit de lijst "
                       "verwijderen?"));
    // Keeping them loses nothing; a removal is only undone by typing them in again.
    question.defaultYes = false;
    return question;
}

void ImportInDialogs::CannotRead(const std::string& error)
{
    dialogs_.ShowError(error, caption_);
}

void ImportInDialogs::TooLarge(const std::string& sourceName, const std::string& problem)
{
    const std::string& code = languageCode_;
    // The refusal repeats the source name and the limit sentence, then says that nothing was
    // imported, so the user knows the list is as it was.
    dialogs_.ShowError(EnNl(code, "Import from ", "Importeren uit ") + sourceName + ":\n\n" +
                           problem + "\n" +
                           EnNl(code, "Nothing was imported.", "Er is niets geïmporteerd."),
                       caption_);
}

bool ImportInDialogs::Agree(const ImportPlan& plan, const std::string& sourceName)
{
    return dialogs_.AskQuestion(ImportPreviewQuestion(plan, sourceName, languageCode_, caption_)) ==
           Answer::Yes;
}

void ImportInDialogs::NothingToChange(const ImportPlan& plan, const std::string& sourceName)
{
    const std::string& code = languageCode_;
    dialogs_.ShowInformation(EnNl(code, "Import from ", "Importeren uit ") + sourceName + ":\n\n" +
                                 ImportReportText(plan, code),
                             caption_);
}

bool ImportInDialogs::RemoveDeleted(const ImportPlan& plan, const std::string& sourceName)
{
    return dialogs_.AskQuestion(RemoveDeletedQuestion(plan, sourceName, languageCode_, caption_)) ==
           Answer::Yes;
}

ImportOutcome ImportCommand::Run(const ImportSource& source)
{
    const std::string& code = list_.Settings().LanguageCode;
    const std::string& dateFormat = list_.State().shortDateFormat;
    ImportReading reading;
    std::string error;
    // A source with nothing readable fails here, before a plan is made, and the list is never
    // touched.
    if (!ReadSourceBirthdays(source, code, today_, reading, error)) {
        conversation_.CannotRead(error);
        return ImportOutcome::Refused;
    }
    const ImportPlan plan =
        PlanImport(list_.Entries(), list_.State().personUids, reading, dateFormat, code);
    // Refused before anything changes: a save would refuse the list as well.
    if (const std::string problem =
            plan.ChangesList() ? ImportLimitProblem(list_.Entries(), plan, code, sizeLimit_)
                               : std::string();
        !problem.empty()) {
        conversation_.TooLarge(source.displayName, problem);
        return ImportOutcome::Refused;
    }
    // With no row changing, Agree is skipped entirely; the user may still be asked about removals.
    const bool changes = plan.ChangesList();
    if (changes && !conversation_.Agree(plan, source.displayName))
        return ImportOutcome::Declined;
    // The && keeps RemoveDeleted from being asked when the plan removes nobody; it is asked only
    // after Agree said Yes, or when no row would change.
    const bool remove =
        !plan.removed.empty() && conversation_.RemoveDeleted(plan, source.displayName);
    // When no row changes and no removal was agreed, ApplyImport still runs without
    // `removeDeleted`, so that new UIDs and the origin reach the store. For example, with 0 added,
    // 0 updated and 2 removed, a No to the removal question ends as UidsOnly without a further
    // message.
    if (!changes && !remove) {
        ApplyImport(list_.EntriesToChange(), list_.UidsToChange(), plan);
        changesUids_ = plan.ChangesUids();
        // The question about the removed people showed the counts already.
        if (plan.removed.empty())
            conversation_.NothingToChange(plan, source.displayName);
        return ImportOutcome::UidsOnly;
    }
    // RowsChanging comes before the first change and RowsChanged after MarkChanged, so a view does
    // not hold rows while they are being replaced.
    conversation_.RowsChanging();
    EntryList& entries = list_.EntriesToChange();
    ApplyImport(entries, list_.UidsToChange(), plan, remove);
    // The new and changed rows show their ages at once, as the rows read from the file do. A
    // date in the future is told when the view is built after the editor closes.
    ReminderInputs inputs;
    inputs.today = today_;
    inputs.shortDateFormat = dateFormat;
    inputs.languageCode = code;
    // The quiet dialogs keep ComputeDayOffsets from interrupting the import with messages of its
    // own.
    QuietDialogs quiet;
    ComputeDayOffsets(entries, inputs, quiet);
    list_.MarkChanged();
    conversation_.RowsChanged();
    return ImportOutcome::ListChanged;
}

ImportOutcome ImportCommand::Run(const std::string& path)
{
    ImportSource source;
    std::string error;
    // A path that cannot be read stops the import before the list is looked at; otherwise the
    // source goes through the same Run as an address book's.
    if (!ReadImportSource(path, list_.Settings().LanguageCode, source, error)) {
        conversation_.CannotRead(error);
        return ImportOutcome::Refused;
    }
    return Run(source);
}

namespace {

// UidsOnly counts as holding the source because every birthday it gave was already in the list
// unchanged; Refused and Declined do not.
bool HoldsSource(ImportOutcome outcome)
{
    return outcome == ImportOutcome::UidsOnly || outcome == ImportOutcome::ListChanged;
}

} // namespace

bool ImportFromSource(ListEditing& list, ImportConversation& conversation, int today,
                      const ImportSource& source)
{
    // The command keeps the default size limit, since SetSizeLimit is not called here.
    ImportCommand command(list, conversation, today);
    return HoldsSource(command.Run(source));
}

bool ImportBirthdays(ListEditing& list, ImportConversation& conversation, int today,
                     const std::string& path)
{
    ImportCommand command(list, conversation, today);
    return HoldsSource(command.Run(path));
}

} // namespace natalium
