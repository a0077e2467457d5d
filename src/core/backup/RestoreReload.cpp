/*
 * Handles what a restore means for the running program: before copying, the unsaved-changes
 * question; afterwards, reading the vocabulary and data file into the session again.
 * ReloadAfterRestore keeps the list shown before when the restored file holds text but no readable
 * entry. In every restored case it ends with save disabled and an EditState announcement.
 */
#include "core/backup/RestoreReload.h"

#include "core/app/ProgramSession.h"
#include "core/messages/Vocabulary.h"
#include "core/model/DataFile.h"
#include "core/support/Language.h"
#include "platform/FileOps.h"

#include <algorithm>

namespace natalium {

namespace {

// A "/" must come before the name, so a bare name with no folder does not match, nor does a file
// name that only ends in the same letters.
bool EndsWithName(const std::string& path, std::string_view name)
{
    return path.size() > name.size() && path.ends_with(name) &&
           path[path.size() - name.size() - 1] == '/';
}

} // namespace

bool KeepChangesBeforeRestore(ProgramSession& session, UserDialogs& dialogs)
{
    DataFileContext context = session.DataContext(dialogs);
    const KeepChanges answer = AskKeepChanges(context, true);
    // A failed save leaves the edits only in memory, so nothing may replace the file now.
    return answer != KeepChanges::Cancelled && answer != KeepChanges::SaveFailed;
}

void ReloadAfterRestore(ProgramSession& session, UserDialogs& dialogs, const RestoreRun& run)
{
    if (!run.restored)
        return;
    const std::string& code = session.LanguageCode();
    if (std::any_of(run.targets.begin(), run.targets.end(), [](const std::string& target) {
            return EndsWithName(target, kVocabularyFileName);
        })) {
        session.vocabulary_.SetDataFolder(session.settings_.DataFolder);
        session.vocabulary_.LoadWordOrder(session.settings_.WordOrderSection);
        session.vocabulary_.LoadMessageWords(session.settings_.VocabularySection);
    }

    const std::string dataFile = DataFilePath(session.settings_.DataFolder);
    // These are copied before ReadDataFile so they can be put back if the restored file yields no
    // entries.
    const EntryList shownEntries = session.entries_;
    const AppState shownState = session.app_;
    DataFileContext context = session.DataContext(dialogs);
    const ReadOutcome read = ReadDataFile(context, dataFile);
    // The shown list is kept only when there was one. With an empty list shown, the result of the
    // read stands.
    if (read.found && !read.unreadable && read.entryCount == 0 && FileSizeOf(dataFile) > 0 &&
        shownEntries.EntryCount() > 0) {
        // Text without a single entry is no list: keep showing the one there was, but with
        // editing off, so that no save can write over the restored file.
        session.entries_ = shownEntries;
        session.app_ = shownState;
        session.app_.editEnabled = false;
        dialogs.ShowMessage(
            EnNl(code, "The restored data file holds no birthdays that can be read:\r",
                 "Het herstelde gegevensbestand bevat geen verjaardagen die gelezen kunnen "
                 "worden:\r") +
            dataFile + "\r" +
            EnNl(code, "The list shown is kept; the file is left as it is.",
                 "De getoonde lijst blijft staan; het bestand blijft zoals het is."));
    }
    session.app_.dataChanged = false;
    session.app_.saveEnabled = false;
    // This is skipped in the kept-list case, where editing was just turned off.
    if (session.app_.editEnabled)
        session.KeepCalendarInStep(dialogs);
    session.Announce(SessionChange::EditState);
}

} // namespace natalium
