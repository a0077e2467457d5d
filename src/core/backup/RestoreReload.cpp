#include "core/backup/RestoreReload.h"

#include "core/app/DataFile.h"
#include "core/app/ProgramSession.h"
#include "core/messages/Vocabulary.h"
#include "core/support/Language.h"
#include "platform/FileOps.h"

#include <algorithm>

namespace natalium {

namespace {

// Passes everything on and remembers whether the last question was answered Yes.
class AnswerWatch : public UserDialogs {
public:
    explicit AnswerWatch(UserDialogs& inner) : inner_(inner) {}

    bool yes = false;

    bool AskQuestion(const CallerRect& caller, bool& cancel, bool defaultYes,
                     const std::string& cancelText, const std::string& noText,
                     const std::string& yesText, const std::string& message,
                     const std::string& caption) override
    {
        yes = inner_.AskQuestion(caller, cancel, defaultYes, cancelText, noText, yesText, message,
                                 caption);
        return yes;
    }
    bool AskText(const CallerRect& caller, std::string& text, const std::string& prompt,
                 const std::string& title) override
    {
        return inner_.AskText(caller, text, prompt, title);
    }
    void ShowTimedMessage(const CallerRect& caller, int milliseconds, const std::string& firstLine,
                          const std::string& secondLine) override
    {
        inner_.ShowTimedMessage(caller, milliseconds, firstLine, secondLine);
    }
    void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
    void ShowCaptionedMessage(const std::string& text, const std::string& caption) override
    {
        inner_.ShowCaptionedMessage(text, caption);
    }

private:
    UserDialogs& inner_;
};

bool EndsWithName(const std::string& path, std::string_view name)
{
    return path.size() > name.size() && path.ends_with(name) &&
           path[path.size() - name.size() - 1] == '/';
}

} // namespace

bool KeepChangesBeforeRestore(ProgramSession& session, UserDialogs& dialogs,
                              const CallerRect& caller)
{
    if (!session.app.dataChanged || !session.app.saveEnabled)
        return true;
    AnswerWatch watch(dialogs);
    DataFileContext context = session.DataContext(watch, caller);
    bool cancel = true;
    AskKeepChanges(context, cancel);
    if (cancel)
        return false;
    // Yes with a save that failed: the edits exist only in memory, so nothing may replace them.
    return !(watch.yes && session.app.dataChanged);
}

void ReloadAfterRestore(ProgramSession& session, UserDialogs& dialogs, const CallerRect& caller,
                        const RestoreRun& run)
{
    if (!run.restored)
        return;
    const std::string& code = session.LanguageCode();
    if (std::any_of(run.targets.begin(), run.targets.end(), [](const std::string& target) {
            return EndsWithName(target, kVocabularyFileName);
        })) {
        session.vocabulary.SetDataFolder(session.settings.DataFolder);
        session.vocabulary.LoadWordOrder(session.settings.WordOrderSection);
        session.vocabulary.LoadMessageWords(session.settings.VocabularySection);
    }

    const std::string dataFile =
        session.settings.DataFolder + session.app.productName + "." + session.app.dataFileExt;
    const EntryList shownEntries = session.entries;
    const AppState shownState = session.app;
    DataFileContext context = session.DataContext(dialogs, caller);
    const ReadOutcome read =
        ReadDataFile(context, session.settings.DataFolder, session.app.productName);
    if (read.found && read.entryCount == 0 && FileSizeOf(dataFile) > 0 &&
        shownEntries.EntryCount() > 0) {
        session.entries = shownEntries;
        session.app = shownState;
        dialogs.ShowMessage(
            EnNl(code, "The restored data file holds no birthdays that can be read:\r",
                 "Het herstelde gegevensbestand bevat geen verjaardagen die gelezen kunnen "
                 "worden:\r") +
            dataFile + "\r" +
            EnNl(code, "The list shown is kept; the file is left as it is.",
                 "De getoonde lijst blijft staan; het bestand blijft zoals het is."));
    } else if (read.found) {
        session.controls.RadioDatum = read.dateFormat;
        session.settings.DateFormatIndex = read.dateFormat;
    }
    session.app.dataChanged = false;
    session.app.saveEnabled = false;
}

} // namespace natalium
