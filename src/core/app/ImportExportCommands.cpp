#include "core/app/ImportExportCommands.h"

#include "core/app/ConsoleDialogs.h"
#include "core/app/ProgramSession.h"
#include "core/integration/calendar/CalendarCommand.h"
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportCommand.h"
#include "core/model/OwnFiles.h"
#include "core/model/PersonUids.h"
#include "core/support/Language.h"
#include "platform/InstanceLock.h"
#include "platform/MemoryAdvice.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace natalium {
namespace {

// The list as the start-up of the windows reads it, in settings already applied; false when
// there is none.
bool ReadLoadedList(ProgramSession& session, ConsoleDialogs& dialogs, std::ostream& errors)
{
    if (session.ReadListForCommand(dialogs))
        return true;
    errors << "natalium: the birthday list could not be read\n";
    return false;
}

// The command line's side of the import: what the editor shows in its message boxes is
// written, the whole report on the standard output and a refusal on the errors; nothing is
// asked, as the command itself was the user's yes.
class ImportOnConsole : public ImportConversation {
public:
    // `removeDeleted`: people the source no longer holds leave the list (--remove-deleted);
    // without it they stay.
    ImportOnConsole(std::ostream& out, std::ostream& errors, std::string languageCode,
                    bool removeDeleted = false)
        : out_(out), errors_(errors), languageCode_(std::move(languageCode)),
          removeDeleted_(removeDeleted)
    {
    }

    void CannotRead(const std::string& error) override { errors_ << "natalium: " << error << '\n'; }
    void TooLarge(const std::string&, const std::string& problem) override
    {
        errors_ << "natalium: " << problem << ' '
                << EnNl(languageCode_, "Nothing was imported.", "Er is niets geïmporteerd.")
                << '\n';
    }
    bool Agree(const ImportPlan& plan, const std::string&) override
    {
        Report(plan);
        return true;
    }
    void NothingToChange(const ImportPlan& plan, const std::string&) override { Report(plan); }
    bool RemoveDeleted(const ImportPlan& plan, const std::string&) override
    {
        Report(plan);
        if (!removeDeleted_)
            out_ << EnNl(languageCode_,
                         "Kept in the list; --remove-deleted removes them from it as well.",
                         "In de lijst gehouden; --remove-deleted verwijdert ze er ook uit.")
                 << '\n';
        return removeDeleted_;
    }

private:
    // Once per import, whichever question comes first.
    void Report(const ImportPlan& plan)
    {
        if (!std::exchange(reported_, true))
            out_ << ImportReportText(plan, languageCode_, kWholeReport) << '\n';
    }

    std::ostream& out_;
    std::ostream& errors_;
    std::string languageCode_;
    bool removeDeleted_ = false;
    bool reported_ = false;
};

} // namespace

int RunImportCommand(ProgramSession& session, const SettingsEnvironment& environment,
                     const std::string& file, std::ostream& out, std::ostream& errors,
                     int lockWaitMilliseconds, bool removeDeleted)
{
    ConsoleDialogs dialogs(errors);
    session.ApplyStartupSettings(environment);
    const std::string& language = session.LanguageCode();
    // One writer of the list from the read to the save: an import or a save of another run
    // (another session, a job started without this session's runtime folder) that came between
    // them would be overwritten by this save, or overwrite it.
    InstanceLock listLock;
    if (listLock.Take(ListLockPath(session.Settings().DataFolder), lockWaitMilliseconds) ==
        InstanceLock::Result::HeldElsewhere) {
        errors << EnNl(language, "natalium: the birthday list in ",
                       "natalium: de verjaardagslijst in ")
               << session.Settings().DataFolder
               << EnNl(language,
                       " is being saved by another run of Natalium, which did not finish within " +
                           std::to_string((lockWaitMilliseconds + 999) / 1000) +
                           " seconds. Nothing was imported; try again later.",
                       " wordt bewaard door een andere Natalium, die niet binnen " +
                           std::to_string((lockWaitMilliseconds + 999) / 1000) +
                           " seconden klaar was. Er is niets ge\xc3\xafmporteerd; probeer het "
                           "later opnieuw.")
               << '\n';
        return 1;
    }
    if (!ReadLoadedList(session, dialogs, errors))
        return 1;
    ImportOnConsole console(out, errors, language, removeDeleted);
    ListEditing list = session.EditorContext();
    ImportCommand command(list, console, session.Today());
    switch (command.Run(file)) {
    case ImportOutcome::Refused:
    case ImportOutcome::Declined:
        return 1;
    case ImportOutcome::UidsOnly:
        break;
    case ImportOutcome::ListChanged:
        // What follows the saved list (the calendar file) says so when it fails; a script
        // learns it from the status, while the saved list stays saved.
        return session.SaveImportedList(dialogs) == ProgramSession::ImportSave::Complete ? 0 : 1;
    }
    // The list stays as it is on disk; only UIDs met for the first time are kept.
    std::string error;
    if (!command.ChangesUids() || session.KeepListUids(error))
        return 0;
    errors << "natalium: " << error << '\n';
    return 1;
}

int RunExportIcsCommand(ProgramSession& session, const SettingsEnvironment& environment,
                        const std::string& file, long long nowUtc, std::ostream& out,
                        std::ostream& errors)
{
    ConsoleDialogs dialogs(errors);
    // libical makes and frees a few blocks for every line it writes; this command is a process
    // of its own, so the allocator can be set for that alone (about 6% of its time).
    PreferMergedFreeBlocks();
    session.ApplyStartupSettings(environment);
    const std::string& language = session.LanguageCode();
    // The list is never kept: the start-up's read of it notes who is met more than once, and a
    // second read makes the events, each going out as it is made. Memory holds one event and
    // 8 bytes a person.
    BirthdayEventMaker maker(language, session.Settings().DaysAhead);
    session.PassEntriesTo(
        [&maker](std::string_view name, std::string_view date, std::optional<int> day) {
            maker.Note({name, date, day});
        });
    if (!ReadLoadedList(session, dialogs, errors))
        return 1;
    std::vector<std::string> unreadable;
    bool listChanged = false;
    // The identities kept beside the list, taken entry by entry as a read of the list takes
    // them; without any, every event has the UID of its name and date, with nothing kept.
    const PersonUids uids = ReadPersonUids(session.Settings().DataFolder);
    std::optional<IdentityLookup> identities;
    if (!uids.Empty())
        identities.emplace(uids, session.App().shortDateFormat);
    const EventFeed feed = [&](const EventTaker& take) {
        bool going = true;
        PersonRecord person;
        listChanged = !session.PassEntriesAgain(
            [&](std::string_view name, std::string_view date, std::optional<int> day) {
                if (identities)
                    person = identities->Next(name, date);
                going = going && maker.Make({name, date, day, person.identity}, take, &unreadable);
            });
        return going && !listChanged;
    };
    std::string error;
    bool written = false;
    if (file == "-") {
        written = WriteCalendarText(
            feed, {}, nowUtc,
            [&out](std::string_view block) {
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
                return out.good();
            },
            error);
        out.flush();
        written = written && out.good();
        if (!written && !error.empty() && out.good() && !listChanged)
            errors << "natalium: " << error << '\n';
    } else {
        written =
            WriteCalendarFile(file, feed, {}, nowUtc, language, OwnFilePlacesOf(session), error);
        if (!written && !listChanged)
            errors << "natalium: " << error << '\n';
    }
    if (listChanged)
        errors << EnNl(language,
                       "natalium: the birthday list was changed while the calendar was being "
                       "made; try again.",
                       "natalium: de verjaardagslijst is gewijzigd terwijl de kalender werd "
                       "gemaakt; probeer het opnieuw.")
               << '\n';
    for (const std::string& message : unreadable)
        errors << "natalium: " << message << '\n';
    return written && unreadable.empty() ? 0 : 1;
}

std::unique_ptr<ImportConversation> NewConsoleImport(std::ostream& out, std::ostream& errors,
                                                     const std::string& languageCode,
                                                     bool removeDeleted)
{
    return std::make_unique<ImportOnConsole>(out, errors, languageCode, removeDeleted);
}

} // namespace natalium
