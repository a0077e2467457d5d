#include "core/model/DataFile.h"

#include "core/model/AppState.h"
#include "core/model/DataFileFormat.h"
#include "core/model/DataFileLimit.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/model/ReminderView.h"
#include "core/model/SortGrid.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"
#include "platform/BoundedFile.h"
#include "platform/FileStamp.h"
#include "platform/InstanceLock.h"
#include "platform/TextHelpers.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace natalium {

namespace fs = std::filesystem;

namespace {

constexpr int kNotFoundMilliseconds = 5000;

// Writes `text` as the data file, keeping the previous file and the one before it as the two
// backup generations when `rotate` is set (platform/FileOps.h does the whole transaction).
bool WriteWithGenerations(const std::string& dataFolder, std::string_view text, bool rotate,
                          std::string& error)
{
    AtomicWriteOptions options;
    options.mode = 0600; // other people's birthdays are nobody else's business
    if (rotate)
        options.generations = {FirstBackupPath(dataFolder), SecondBackupPath(dataFolder)};
    if (WriteFileAtomically(DataFilePath(dataFolder), text, error, options))
        return true;
    error = DataFilePath(dataFolder) + ": " + error;
    return false;
}

// The list's file is there but cannot be read: a link whose file cannot be reached (a drive
// not mounted), or a file without permission.
std::string UnreachableListMessage(std::string_view language, const std::string& path, int reason)
{
    const std::string why = std::generic_category().message(reason);
    std::error_code notALink;
    const fs::path target = fs::read_symlink(path, notALink);
    if (notALink)
        return EnNl(language, "The birthday list ", "De verjaardagslijst ") + path +
               EnNl(language, " cannot be read (", " kan niet worden gelezen (") + why +
               EnNl(language, "). It is left as it is, and no birthdays are shown.",
                    "). Het bestand blijft zoals het is, en er worden geen verjaardagen getoond.");
    return EnNl(language, "The birthday list ", "De verjaardagslijst ") + path +
           EnNl(language, " cannot be reached: it is a link to ",
                " is niet bereikbaar: het is een koppeling naar ") +
           target.string() + " (" + why +
           EnNl(language,
                "). Is that drive mounted? The link is left as it is, and no birthdays are shown.",
                "). Is die schijf aangekoppeld? De koppeling blijft zoals ze is, en er worden "
                "geen verjaardagen getoond.");
}

// Whether `path` names the default data file: by its name, or (`opened`) as the same file.
bool IsDefaultDataFile(const DataFileContext& context, const std::string& path,
                       const struct stat* opened)
{
    const std::string dataPath = DataFilePath(context.dataFolder);
    if (path == dataPath)
        return true;
    struct stat data {};
    return opened != nullptr && ::stat(dataPath.c_str(), &data) == 0 &&
           data.st_dev == opened->st_dev && data.st_ino == opened->st_ino;
}

// Notes what reading found at the default data file, for the next save to compare with.
void NoteDataFile(DataFileContext& context, const FileStamp& stamp, bool leftAlone)
{
    context.state.knownDataFile = {DataFilePath(context.dataFolder), stamp, leftAlone};
}

// A list that cannot be read is reported and left alone: no birthdays, and no new list that a
// save could write over it.
ReadOutcome LeaveUnread(DataFileContext& context, const std::string& path, const FileStamp& stamp,
                        const std::string& message)
{
    AppState& state = context.state;
    context.entries.Reset(state.columnTitles);
    context.edit.ListLeftUnread();
    if (IsDefaultDataFile(context, path, nullptr) ||
        (stamp.exists && StampOf(DataFilePath(context.dataFolder)) == stamp))
        NoteDataFile(context, stamp, true);
    context.dialogs.ShowMessage(message);
    ReadOutcome outcome;
    outcome.unreadable = true;
    return outcome;
}

ReadOutcome LeaveTooLarge(DataFileContext& context, const std::string& path, const FileStamp& stamp,
                          const std::string& why)
{
    const std::string& language = context.languageCode;
    ReadOutcome outcome = LeaveUnread(
        context, path, stamp,
        EnNl(language, "The birthday list ", "De verjaardagslijst ") + path + why +
            EnNl(language, " Natalium neither reads nor replaces it, and no birthdays are shown.",
                 " Natalium leest noch vervangt het, en er worden geen verjaardagen getoond."));
    outcome.tooLarge = true;
    return outcome;
}

std::string LargerThanText(std::string_view language, std::uint64_t limit, std::int64_t size)
{
    return EnNl(language, " is larger than ", " is groter dan ") + SizeLimitText(limit) + " (" +
           std::to_string(size) + EnNl(language, " bytes).", " bytes).");
}

std::string MoreEntriesText(std::string_view language, std::size_t most)
{
    return EnNl(language, " holds more than ", " bevat meer dan ") + std::to_string(most) +
           EnNl(language, " entries.", " regels met een datum.");
}

std::string UnreadableDateMessage(std::string_view languageCode, std::size_t lineNumber,
                                  const std::string& path, const std::string& date)
{
    return EnNl(languageCode, "Line ", "Regel ") + std::to_string(lineNumber) +
           EnNl(languageCode, " of ", " van ") + path + ":\r" +
           NotAValidDateMessage(languageCode, date);
}

// One message for all unreadable dates of a file: a file from elsewhere may hold many, and a
// box for each would bury the user.
std::string UnreadableDatesReport(std::string_view languageCode,
                                  const std::vector<std::string>& lines)
{
    constexpr std::size_t kShown = 10;
    std::string report;
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i)
        report += lines[i] + "\r";
    if (lines.size() > kShown)
        report += EnNl(languageCode, "... and ", "... en nog ") +
                  std::to_string(lines.size() - kShown) +
                  EnNl(languageCode, " more lines like these.", " zulke regels.") + "\r";
    return report + EnNl(languageCode,
                         "These lines are left out of the reminders; the file is not changed.",
                         "Deze regels worden bij de herinneringen overgeslagen; het bestand "
                         "wordt niet gewijzigd.");
}

} // namespace

std::string NamesReadText(std::string_view languageCode, std::size_t count)
{
    return std::to_string(count) + EnNl(languageCode, " Names read", " Namen gelezen");
}

std::string DateFormatLabelText(std::string_view languageCode, std::string_view pattern)
{
    return EnNl(languageCode, "Date Format: ", "Datumformaat: ") + std::string(pattern);
}

std::size_t MostDataFileEntries(std::uint64_t sizeLimit)
{
    return static_cast<std::size_t>(sizeLimit / (kDataLineLength + 2));
}

std::string DataFilePath(const std::string& dataFolder)
{
    return dataFolder + kDataFileName;
}

std::string FirstBackupPath(const std::string& dataFolder)
{
    return dataFolder + "Natalium!.dat";
}

std::string SecondBackupPath(const std::string& dataFolder)
{
    return dataFolder + "Natalium!!.dat";
}

std::string ListLockPath(const std::string& dataFolder)
{
    return dataFolder + kListLockFileName;
}

std::string ListBusyText(std::string_view languageCode, const std::string& dataFolder)
{
    return EnNl(languageCode, "The birthday list in ", "De verjaardagslijst in ") + dataFolder +
           EnNl(languageCode,
                " is being saved by another run of Natalium (an import, or a window of another "
                "session), which did not finish in time. Nothing was saved; try again in a "
                "moment.",
                " wordt bewaard door een andere Natalium (een import, of een venster van een "
                "andere sessie), die niet op tijd klaar was. Er is niets bewaard; probeer het zo "
                "dadelijk opnieuw.");
}

ReadOutcome LeaveListUnread(DataFileContext& context, const std::string& message)
{
    return LeaveUnread(context, DataFilePath(context.dataFolder), FileStamp{}, message);
}

ReadOutcome ReadDataFile(DataFileContext& context, const std::string& path)
{
    AppState& state = context.state;
    const std::string& language = context.languageCode;
    if (context.dueEntries != nullptr)
        context.dueEntries->clear();

    // Opened without waiting, so a FIFO in the list's place cannot hold the start-up up; a file
    // over the size limit is not read at all.
    // A file this start has read before and that has not changed since is taken from memory.
    std::optional<BoundedFile> source;
    if (const HeldDataFile* held = context.heldBytes; held != nullptr && held->path == path) {
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
            StampOf(now) == held->stamp &&
            static_cast<std::uint64_t>(now.st_size) == held->bytes.size())
            source.emplace(std::string_view(held->bytes), now, context.sizeLimit);
    }
    if (!source)
        source.emplace(path, context.sizeLimit);
    BoundedFile& file = *source;
    const BoundedFile::Status opened = file.GetStatus();
    if (opened == BoundedFile::Status::OpenFailed ||
        (opened == BoundedFile::Status::NotRegular && S_ISDIR(file.Info().st_mode))) {
        struct stat entry {};
        if (opened == BoundedFile::Status::OpenFailed && ::lstat(path.c_str(), &entry) == 0)
            return LeaveUnread(context, path, StampOf(path),
                               UnreachableListMessage(language, path, file.Error()));
        if (IsDefaultDataFile(context, path, nullptr))
            NoteDataFile(context,
                         opened == BoundedFile::Status::OpenFailed ? FileStamp{}
                                                                   : StampOf(file.Info()),
                         false);
        context.dialogs.ShowTimedMessage(
            kNotFoundMilliseconds,
            EnNl(language, "Natalium data file not found.", "Natalium-gegevens niet gevonden."),
            EnNl(language, "You may now create a new file.",
                 "U kunt nu een nieuw bestand aanmaken."));
        MakeNewFile(context);
        ReadOutcome started;
        started.newList = true;
        return started;
    }
    const FileStamp stamp = StampOf(file.Info());
    if (opened == BoundedFile::Status::NotRegular)
        return LeaveUnread(
            context, path, stamp,
            EnNl(language, "The birthday list ", "De verjaardagslijst ") + path +
                EnNl(language,
                     " is not a regular file. Natalium neither reads nor replaces it, and no "
                     "birthdays are shown.",
                     " is geen gewoon bestand. Natalium leest noch vervangt het, en er worden geen "
                     "verjaardagen getoond."));
    if (opened == BoundedFile::Status::TooLarge)
        return LeaveTooLarge(context, path, stamp,
                             LargerThanText(language, context.sizeLimit, stamp.size));
    if (context.keepBytes != nullptr) {
        context.keepBytes->path = path;
        context.keepBytes->stamp = stamp;
        file.KeepBytes(&context.keepBytes->bytes);
    }

    // A line is an entry exactly when it begins with a digit (ParseDataLine). For the whole
    // list they are counted first, so a file of too many is refused before a row is made and
    // the rows of one that passes take their room at once; a run for the reminders keeps few
    // rows and reads the file once. Only the first entries take part in telling the date
    // format; once it is known, every date is checked as it comes.
    // Each line is taken as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise, so a
    // file from Windows to which lines were added here reads right throughout.
    const auto parse = [](std::string_view line) {
        return IsValidUtf8(line) ? ParseDataLine(line) : ParseDataLine(Windows1252ToUtf8(line));
    };
    const auto isEntry = [](std::string_view line) {
        return !line.empty() && line.front() >= '0' && line.front() <= '9';
    };
    constexpr std::size_t kDetectionEntries = 50;
    std::vector<std::string> dates;
    const std::size_t most = MostDataFileEntries(context.sizeLimit);
    bool firstLine = true;
    const auto withoutMark = [&firstLine](std::string_view line) {
        if (firstLine && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        firstLine = false;
        return line;
    };
    const bool wholeList = !context.reminderDay;
    std::size_t entryCount = 0;
    if (wholeList) {
        file.ForEachLine([&](std::string_view rawLine) {
            rawLine = withoutMark(rawLine);
            if (!isEntry(rawLine))
                return;
            ++entryCount;
            if (dates.size() < kDetectionEntries)
                if (auto entry = parse(rawLine))
                    dates.push_back(std::move(entry->date));
        });
        if (file.GetStatus() == BoundedFile::Status::TooLarge)
            return LeaveTooLarge(context, path, stamp,
                                 LargerThanText(language, context.sizeLimit, stamp.size));
        if (entryCount > most)
            return LeaveTooLarge(context, path, stamp, MoreEntriesText(language, most));
    }

    ReadOutcome outcome;
    outcome.found = true;
    EntryList& entries = context.entries;
    entries.ResetToHeading(state.columnTitles);
    if (wholeList && context.eachEntry == nullptr)
        entries.Reserve(entryCount + 2);
    std::optional<DateFormatDetection> detection;
    std::string dateFormat;
    const auto detect = [&] {
        detection = DetectDateFormat(dates);
        dateFormat = ShortDateFormat(detection->format);
    };
    if (wholeList)
        detect();
    const std::optional<ReminderDayFilter> reminders =
        wholeList ? std::nullopt : std::optional<ReminderDayFilter>(*context.reminderDay);

    // Every date that the detected format cannot read is named, once; the reminder view leaves
    // those lines out and shows all others.
    std::vector<std::string> unreadable;
    const auto take = [&](DataLine&& entry, std::size_t lineNumber) {
        int birth = 0;
        const bool readable = TryParseDate(entry.date, dateFormat, birth);
        if (!readable)
            unreadable.push_back(UnreadableDateMessage(language, lineNumber, path, entry.date));
        if (context.eachEntry != nullptr) {
            (*context.eachEntry)(entry.name, entry.date,
                                 readable ? std::optional<int>(birth) : std::nullopt);
            return;
        }
        if (reminders && !(readable && reminders->Matters(birth)))
            return;
        if (reminders && context.dueEntries != nullptr) {
            context.dueEntries->push_back({std::move(entry.name), std::move(entry.date), birth});
            return;
        }
        EntryRow row;
        row[kNameColumn] = std::move(entry.name);
        row[kDateColumn] = std::move(entry.date);
        entries.AppendRow(std::move(row));
    };
    // Read once, the first entries wait until they have told the date format.
    std::vector<std::pair<DataLine, std::size_t>> waiting;
    const auto takeWaiting = [&] {
        detect();
        for (auto& [entry, line] : waiting)
            take(std::move(entry), line);
        waiting.clear();
    };
    std::size_t entriesRead = 0;
    std::size_t lineNumber = 0;
    bool tooMany = false; // more than the limit, or more than were counted
    firstLine = true;
    // A read error of the file system is reported after the rows read so far are in the list,
    // rather than taken for the end of the file.
    file.ForEachLine([&](std::string_view rawLine) {
        ++lineNumber;
        rawLine = withoutMark(rawLine);
        if (!isEntry(rawLine))
            return;
        if (entriesRead >= most) {
            tooMany = true;
            return;
        }
        // A run for the reminders passes over most lines: those are looked at where they
        // stand, and only the ones kept are copied.
        // So does a run that keeps none, for every entry whose date can be read.
        if (detection && (reminders || context.eachEntry != nullptr) && IsValidUtf8(rawLine) &&
            !HasControlCharacter(rawLine)) {
            const std::optional<DataLineView> parts = SplitDataLine(rawLine);
            if (!parts)
                return;
            ++entriesRead;
            int birth = 0;
            if (TryParseDate(parts->date, dateFormat, birth)) {
                if (context.eachEntry != nullptr) {
                    (*context.eachEntry)(parts->name, parts->date, birth);
                    return;
                }
                if (!reminders->Matters(birth))
                    return;
            }
            take(DataLine{std::string(parts->date), std::string(parts->name)}, lineNumber);
            return;
        }
        auto entry = parse(rawLine);
        if (!entry)
            return;
        ++entriesRead;
        if (detection) {
            take(std::move(*entry), lineNumber);
            return;
        }
        dates.push_back(entry->date);
        waiting.emplace_back(std::move(*entry), lineNumber);
        if (dates.size() == kDetectionEntries)
            takeWaiting();
    });
    if (!detection)
        takeWaiting();
    // Only a whole file is kept for a later read.
    if (context.keepBytes != nullptr && file.GetStatus() != BoundedFile::Status::Opened)
        *context.keepBytes = HeldDataFile{};
    // It grew past a limit since it was counted.
    if (file.GetStatus() == BoundedFile::Status::TooLarge)
        return LeaveTooLarge(context, path, stamp,
                             LargerThanText(language, context.sizeLimit, StampOf(path).size));
    if (tooMany)
        return LeaveTooLarge(context, path, stamp, MoreEntriesText(language, most));
    std::string readError;
    if (file.GetStatus() == BoundedFile::Status::ReadFailed)
        readError = path + ":\r" + std::error_code(file.Error(), std::generic_category()).message();
    const bool defaultFile = IsDefaultDataFile(context, path, &file.Info());
    if (defaultFile)
        NoteDataFile(context, stamp, false);
    state.personUids = defaultFile && wholeList ? ReadPersonUids(context.dataFolder) : PersonUids{};

    outcome.dateFormat = detection->format;
    state.shortDateFormat = dateFormat;

    entries.AppendRow();
    if (defaultFile && wholeList)
        AssignIdentities(entries, state.personUids, dateFormat);
    context.edit.ListRead();
    outcome.entryCount = entriesRead;
    state.namesRead = outcome.entryCount;

    if (!readError.empty())
        context.dialogs.ShowMessage(readError);
    outcome.unreadableDates = unreadable.size();
    if (!unreadable.empty())
        context.dialogs.ShowMessage(UnreadableDatesReport(language, unreadable));
    return outcome;
}

void MakeNewFile(DataFileContext& context)
{
    AppState& state = context.state;
    context.edit.NewListStarted();
    context.entries.Reset(state.columnTitles);
    state.namesRead = 0;
}

std::string NewListEditorCaption(std::string_view languageCode, const std::string& productName)
{
    return productName + EnNl(languageCode, " - Creating New File", " - Aanmaken nieuw bestand");
}

bool SpeedSaveClick(DataFileContext& context)
{
    AppState& state = context.state;
    const std::string& language = context.languageCode;
    const std::string dataPath = DataFilePath(context.dataFolder);

    // What this run knows of the file it is about to replace.
    const AppState::KnownDataFile& known = state.knownDataFile;
    const bool knownHere = known.path == dataPath;
    InstanceLock lock;
    bool overwriteAgreed = false;
    std::optional<FileStamp> changeAgreed; // the changed file the user agreed to overwrite
    // The check and the write happen under the list's lock. A question is asked without it (a
    // user may take minutes, and an import must not wait for that), so after each answer the
    // lock is taken again and the file looked at anew.
    for (;;) {
        if (!context.listLocked &&
            lock.Take(ListLockPath(context.dataFolder), context.lockWaitMilliseconds) ==
                InstanceLock::Result::HeldElsewhere) {
            context.dialogs.ShowMessage(ListBusyText(language, context.dataFolder));
            return false; // the list stays in memory, and Save stays enabled
        }
        const FileStamp now = StampOf(dataPath);
        if (knownHere && known.leftAlone && now == known.stamp) {
            lock.Release();
            context.dialogs.ShowMessage(
                EnNl(language, "The birthday list ", "De verjaardagslijst ") + dataPath +
                EnNl(language,
                     " was left unread, so Natalium does not save over it. The list shown stays "
                     "here unsaved.",
                     " is ongelezen gelaten, dus Natalium bewaart er niets overheen. De getoonde "
                     "lijst blijft hier onbewaard staan."));
            return false;
        }

        std::error_code code;
        const bool defaultFileHasData =
            fs::is_regular_file(dataPath, code) && fs::file_size(dataPath, code) > 0 && !code;
        if (context.edit.ForeignFile() && defaultFileHasData && !overwriteAgreed) {
            lock.Release();
            Question question;
            question.caption =
                context.mainCaption + EnNl(language, " - Save file?", " - Bestand bewaren?");
            question.message =
                EnNl(language,
                     "Caution ! You are going to overwrite the default file Natalium.dat. Do you "
                     "really want to overwrite it?",
                     "Pas op! U gaat het standaard-bestand Natalium.dat overschrijven. Wilt u dat "
                     "werkelijk doen?");
            question.yesText = EnNl(language, "Yes", "Ja");
            question.noText = EnNl(language, "No", "Nee");
            if (context.dialogs.AskQuestion(question) != Answer::Yes) {
                context.edit.OverwriteDeclined();
                return false;
            }
            overwriteAgreed = true;
            continue;
        }

        // Another program (an import, another Natalium) wrote the file since this run read or
        // saved it: saving now would silently throw its work away.
        if (knownHere && now != known.stamp && !overwriteAgreed && changeAgreed != now) {
            lock.Release();
            Question question;
            question.caption =
                context.mainCaption + EnNl(language, " - Save file?", " - Bestand bewaren?");
            question.message =
                EnNl(language, "The birthday list ", "De verjaardagslijst ") + dataPath +
                EnNl(language,
                     " was changed by another program since Natalium read it. Do you want to "
                     "overwrite it with the list shown here? (Its present content is then kept "
                     "as Natalium!.dat.)",
                     " is door een ander programma gewijzigd sinds Natalium het las. Wilt u het "
                     "overschrijven met de lijst die hier getoond wordt? (De huidige inhoud "
                     "wordt dan bewaard als Natalium!.dat.)");
            question.yesText = EnNl(language, "Yes", "Ja");
            question.noText = EnNl(language, "No", "Nee");
            question.defaultYes = false;
            if (context.dialogs.AskQuestion(question) != Answer::Yes)
                return false; // the list stays in memory, and Save stays enabled
            // Agreed to overwrite what the user was told of; a file changed again meanwhile is
            // asked about again.
            changeAgreed = now;
            continue;
        }
        break;
    }

    if (context.sortOrder) {
        const SortOutcome sorted =
            SortGrid(context.entries, *context.sortOrder, 1, context.edit.EditEnabled(),
                     state.shortDateFormat, language);
        if (!sorted.error.empty())
            context.dialogs.ShowMessage(sorted.error); // the list is saved in its current order
    }

    // A new list makes no backups, as there is nothing to keep; but when a data file does exist
    // (it could not be read at start-up, or an Open failed) it is kept like any other.
    std::error_code ignored;
    const bool rotate =
        !context.edit.NewFile() || fs::exists(fs::symlink_status(dataPath, ignored));
    // Never a file that the next start would refuse to read.
    const std::string text = DataFileText(context.entries);
    if (!SaveFitsDataFile(context, text))
        return false;
    std::string error;
    if (!WriteWithGenerations(context.dataFolder, text, rotate, error)) {
        context.dialogs.ShowMessage(EnNl(language, "The birthday list could not be saved.",
                                         "De verjaardagslijst kon niet worden bewaard.") +
                                    "\r" + error);
        return false;
    }
    state.knownDataFile = {dataPath, StampOf(dataPath), false};
    // After the list, so that a failure here leaves the people as they were recorded: the next
    // read knows them again by name.
    RecordIdentities(context.entries, state.personUids);
    context.uidsUnsaved = !WritePersonUids(context.dataFolder, state.personUids, error);
    if (context.uidsUnsaved)
        context.dialogs.ShowMessage(
            EnNl(language, "The birthday list was saved, but not the address-book UIDs beside it.",
                 "De verjaardagslijst is bewaard, maar niet de adresboek-UID's ernaast.") +
            "\r" + error);
    context.edit.Saved();
    return true;
}

KeepChanges AskKeepChanges(DataFileContext& context, bool showCancel)
{
    const AppState& state = context.state;
    if (!context.edit.Changed() || !context.edit.SaveEnabled())
        return KeepChanges::NotAsked;
    const std::string& language = context.languageCode;
    Question question;
    question.caption = state.productName + EnNl(language, " - Save File", " - Bewaren");
    question.message =
        EnNl(language, "The Data have been changed. Do you want to keep the changes ?",
             "De gegevens zijn gewijzigd. Wilt U deze wijzigingen bewaren ?");
    question.yesText = EnNl(language, "Yes", "Ja");
    question.noText = EnNl(language, "No", "Nee");
    question.cancelText = EnNl(language, "Cancel", "Annuleren");
    question.offerCancel = showCancel;
    const Answer answer = context.dialogs.AskQuestion(question);
    if (answer == Answer::Cancel)
        return KeepChanges::Cancelled;
    if (answer == Answer::No)
        return KeepChanges::Dropped;
    return SpeedSaveClick(context) ? KeepChanges::Saved : KeepChanges::SaveFailed;
}

KeepChanges BeginOpen(DataFileContext& context)
{
    // Edits that the user wants kept but that could not be saved are not thrown away by
    // reading another list over them.
    const KeepChanges kept =
        context.edit.SaveEnabled() ? AskKeepChanges(context, false) : KeepChanges::NotAsked;
    if (kept == KeepChanges::SaveFailed)
        return kept;
    context.edit.OpenBegun();
    return kept;
}

namespace {

// The chosen path taken apart as the Open command reads it.
struct ChosenFile {
    std::string folder;
    std::string baseName;
    std::string extension;
};

ChosenFile TakeApart(const std::string& chosenPath)
{
    const std::size_t slash = chosenPath.rfind('/');
    ChosenFile chosen;
    chosen.folder = slash == std::string::npos ? std::string() : chosenPath.substr(0, slash + 1);
    // The name is taken apart at its first dot, as the file is then read by its base name and
    // extension: a name without a dot reads "folder/." and so takes the missing-file path.
    const std::string name = TextAfterLastChar('/', "/" + chosenPath);
    chosen.extension = TextAfterChar('.', name);
    chosen.baseName = TextBeforeChar('.', name);
    return chosen;
}

} // namespace

std::string OpenedFilePath(const std::string& chosenPath)
{
    const ChosenFile chosen = TakeApart(chosenPath);
    return chosen.folder + chosen.baseName + "." + chosen.extension;
}

void NoteFileOpened(DataFileContext& context, const std::string& chosenPath,
                    const ReadOutcome& outcome)
{
    const ChosenFile chosen = TakeApart(chosenPath);
    const bool defaultFile = chosen.folder == context.dataFolder &&
                             EqualNoCase(chosen.baseName, kProductName) &&
                             EqualNoCase(chosen.extension, "dat");
    // A file that was refused or could not be read gave no list worth saving.
    context.edit.FileOpened(defaultFile, !outcome.unreadable);
}

ReadOutcome OpenChosenFile(DataFileContext& context, const std::string& chosenPath)
{
    const ReadOutcome outcome = ReadDataFile(context, OpenedFilePath(chosenPath));
    NoteFileOpened(context, chosenPath, outcome);
    return outcome;
}

} // namespace natalium
