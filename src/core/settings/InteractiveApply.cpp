#include "core/settings/InteractiveApply.h"

#include "core/integration/calendar/CalendarCommand.h"

#include "core/integration/desktop/StartupEntry.h"
#include "core/model/DataFile.h"
#include "core/settings/FieldChecks.h"
#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/FileCopies.h"
#include "platform/FileOps.h"
#include "platform/TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace natalium {

namespace {

namespace fs = std::filesystem;

std::string DialogCaption(const ProgramSession& session)
{
    return session.App().productName + " - Instellingen";
}

void Tell(InteractiveApply& apply, const std::string& text)
{
    apply.dialogs.ShowCaptionedMessage(text, DialogCaption(apply.session));
}

// Whether the data files can live in `folder` (ending in "/"). A missing folder is created
// when the user agrees. Tells the user why not.
bool UsableDataFolder(InteractiveApply& apply, const std::string& folder)
{
    const std::string& code = apply.session.LanguageCode();
    const std::string quoted = "\"" + folder + "\"";
    if (folder.empty() || folder.front() != '/') {
        Tell(apply,
             EnNl(code, "The folder " + quoted + " is no full path: it must start with \"/\".",
                  "De map " + quoted + " is geen volledig pad: het moet met \"/\" beginnen."));
        return false;
    }
    std::error_code error;
    // Without its final "/", so that a file is seen as the file it is.
    const fs::file_status status =
        fs::status(folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
        Tell(apply, EnNl(code, quoted + " is a file, not a folder.",
                         quoted + " is een bestand, geen map."));
        return false;
    }
    if (!fs::exists(status)) {
        Question question;
        question.caption = DialogCaption(apply.session);
        question.message =
            EnNl(code, "The folder " + quoted + " does not exist. Do you want to create it?",
                 "De map " + quoted + " bestaat niet. Wilt u deze aanmaken?");
        question.yesText = EnNl(code, "Yes", "Ja");
        question.noText = EnNl(code, "No", "Nee");
        if (apply.dialogs.AskQuestion(question) != Answer::Yes)
            return false;
        // The list holds other people's personal data: every folder made for it is the
        // user's alone.
        if (!CreatePrivateFolders(folder)) {
            Tell(apply, EnNl(code, "The folder " + quoted + " cannot be created:\r",
                             "De map " + quoted + " kan niet worden aangemaakt:\r") +
                            std::generic_category().message(errno));
            return false;
        }
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        Tell(apply, EnNl(code, "Natalium may not write in the folder " + quoted + ".",
                         "Natalium mag niet schrijven in de map " + quoted + "."));
        return false;
    }
    return true;
}

// Copies the data, UID and vocabulary files that are missing or older in the new folder. Returns
// false, after telling the user which files failed, when any copy failed.
bool CopyDataFiles(InteractiveApply& apply, const std::string& from, const std::string& to)
{
    std::vector<std::string> log;
    CopyNewerFiles(from, to, "dat", nullptr, &log);
    CopyNewerFiles(from, to, "ini", nullptr, &log);
    CopyNewerFiles(from, to, "uid", nullptr, &log);
    std::string failures;
    for (const std::string& line : log)
        if (line.find(" Not copied (error ") != std::string::npos)
            failures += "\r" + line;
    if (failures.empty())
        return true;
    const std::string& code = apply.session.LanguageCode();
    Tell(apply, EnNl(code,
                     "Not every file could be copied to \"" + to + "\"; Natalium keeps using \"" +
                         from + "\".",
                     "Niet alle bestanden konden naar \"" + to +
                         "\" worden gekopieerd; Natalium "
                         "blijft \"" +
                         from + "\" gebruiken.") +
                    failures);
    return false;
}

// A number field at OK: its digits and their value; an empty field keeps `previous`.
int NumberAtOk(std::string& field, int previous)
{
    const std::string fallback = std::to_string(previous);
    return NormalizeNumberField(field, fallback);
}

// A day count beyond its range is taken, stored and shown as the nearest limit, by the rule that
// reading the settings file follows too.
int DayCountAtOk(std::string& field, int previous, NumberField which)
{
    return DayCountOf(field, std::to_string(previous), which);
}

bool SaveList(InteractiveApply& apply)
{
    ProgramSession& session = apply.session;
    if (!session.EditFlags().EditEnabled())
        return false; // no list was read or started: there is nothing to save
    // Save stays enabled when the save fails, so the close asks again.
    return session.SaveConvertedList(apply.mainDialogs != nullptr ? *apply.mainDialogs
                                                                  : apply.dialogs);
}

void ConvertDates(InteractiveApply& apply, EntryList& entries, const std::string& format)
{
    for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row) {
        const std::string dayText = WithoutBlanks(entries.Cell(kDayNumberColumn, row));
        if (dayText.empty())
            continue;
        int dayNumber = 0;
        const char* end = dayText.data() + dayText.size();
        const auto [stop, error] = std::from_chars(dayText.data(), end, dayNumber);
        if (error != std::errc() || stop != end) {
            apply.dialogs.ShowTimedMessage(
                5000, "De naam \"" + entries.Cell(kNameColumn, row) + "\" heeft",
                "geen geldige datum (" + entries.Cell(kDayNumberColumn, row) + ").");
            continue;
        }
        entries.SetCell(kDateColumn, row, FormatDate(dayNumber, format));
    }
}

// Saves the words and order to the sections that were current and loads the new ones. Only the
// first switch of an OK saves: after it the words in memory are the ones just read from the
// file, and one OK writes the vocabulary file once.
void SwitchSections(InteractiveApply& apply, const TSettings& settings, Vocabulary& vocabulary,
                    const MessageSections& from, bool& saved)
{
    if (saved) {
        vocabulary.LoadMessageWords(settings.VocabularySection);
        vocabulary.LoadWordOrder(settings.WordOrderSection);
        return;
    }
    saved = true;
    const MessageSections to{settings.VocabularySection, settings.WordOrderSection};
    const std::string error = vocabulary.ChangeSections(from, to);
    if (!error.empty())
        Tell(apply, error);
}

} // namespace

std::string DataFolderOfField(const std::string& field, const std::string& defaultFolder)
{
    std::error_code ignored;
    if (!field.empty() && field.back() != '/' && field.front() == '/' &&
        fs::is_directory(field, ignored))
        return field + "/";
    std::string folder = FolderPart(field);
    return folder.empty() ? defaultFolder : folder;
}

bool ApplySettingsInteractive(InteractiveApply& apply)
{
    ProgramSession& session = apply.session;
    const ProgramSession::Announcing announcing(session, SessionChange::EditState);
    SettingsControls& controls = apply.controls;
    TSettings& settings = session.settings_;
    const std::string previousFolder = settings.DataFolder;
    // What the calendar file of the settings is written from: a change to any of them writes it
    // anew at this OK, when the list is not saved (which writes it) anyway.
    const auto calendarInputs = [&settings] {
        return std::tuple(settings.CalendarFile, settings.DaysBefore, settings.LanguageCode);
    };
    const auto calendarBefore = calendarInputs();

    // A calendar file is named by its full path: a relative one would mean a different file
    // for every program that starts Natalium from another working folder.
    if (!controls.CalendarFile.empty() && controls.CalendarFile.front() != '/') {
        const std::string quoted = "\"" + controls.CalendarFile + "\"";
        Tell(apply,
             EnNl(session.LanguageCode(),
                  "The calendar file " + quoted + " is no full path: it must start with \"/\".",
                  "Het kalenderbestand " + quoted +
                      " is geen volledig pad: het moet met \"/\" beginnen."));
        return false;
    }

    // 1. Data folder. A folder that cannot serve is refused before anything else is applied.
    std::string field = controls.PathEdit;
    if (apply.painted) {
        const std::string folder = DataFolderOfField(field, apply.environment.defaultDataFolder);
        if (folder != previousFolder && !UsableDataFolder(apply, folder))
            return false;
        field = folder;
    }
    controls.PathEdit = field;
    ApplyDataFolder(controls, settings, apply.environment.defaultDataFolder);
    if (apply.painted && controls.CopyCheck && settings.DataFolder != previousFolder &&
        !CopyDataFiles(apply, previousFolder, settings.DataFolder)) {
        controls.PathEdit = previousFolder;
        ApplyDataFolder(controls, settings, apply.environment.defaultDataFolder);
    }
    session.vocabulary_.SetDataFolder(settings.DataFolder);

    // 2. Start-up entry: the setting follows what really happens.
    if (apply.painted && controls.CheckStartup != settings.StartupOn) {
        std::string error;
        const bool switched =
            apply.setStartupEntry
                ? apply.setStartupEntry(controls.CheckStartup, error)
                : SetStartupEntry(controls.CheckStartup, session.app_.programFolder, error);
        settings.StartupOn = switched ? controls.CheckStartup : StartupEntryExists();
        controls.CheckStartup = settings.StartupOn;
        if (!switched)
            Tell(apply, EnNl(session.LanguageCode(), "The start-up entry could not be changed:\r",
                             "Het opstartitem kon niet worden gewijzigd:\r") +
                            error);
    }

    // 3.
    settings.TimerOn = controls.TimerAan;

    // 4. Interface language.
    bool vocabularySaved = false;
    if (apply.painted && controls.RadioTaal != settings.LanguageChoice) {
        settings.LanguageChoice = controls.RadioTaal;
        const std::string code = LanguageCodeFor(
            controls.RadioTaal, apply.environment.systemLanguage, settings.LanguageCode);
        if (code != settings.LanguageCode) {
            settings.LanguageCode = code;
            session.app_.columnTitles = ProgramSession::ColumnTitlesFor(code);
            if (apply.interfaceLanguageChanged)
                apply.interfaceLanguageChanged();
            const MessageSections from{settings.VocabularySection, settings.WordOrderSection};
            if (settings.MessageChoice == kMessagesCustom) {
                SelectSections(settings);
                SwitchSections(apply, settings, session.vocabulary_, from, vocabularySaved);
            } else {
                session.vocabulary_.LoadMessageWords(settings.VocabularySection);
                session.vocabulary_.LoadWordOrder(settings.WordOrderSection);
            }
        }
    }

    // 5. Language of the reminder sentences.
    if (apply.painted && controls.RadioMess != settings.MessageChoice) {
        const MessageSections from{settings.VocabularySection, settings.WordOrderSection};
        settings.MessageChoice = controls.RadioMess;
        SelectSections(settings);
        SwitchSections(apply, settings, session.vocabulary_, from, vocabularySaved);
    }

    // 6 - 9.
    settings.UpdateCheckOn = controls.UpdateCheck;
    settings.CountdownSeconds = NumberAtOk(controls.DuurEdit, settings.CountdownSeconds);
    session.countdown_.SetSeconds(settings.CountdownSeconds);
    settings.DaysBefore =
        DayCountAtOk(controls.VoorafEdit, settings.DaysBefore, NumberField::DaysAhead);
    settings.DaysAfter =
        DayCountAtOk(controls.AchterafEdit, settings.DaysAfter, NumberField::DaysBack);
    settings.SoundOn = controls.GeluidCheckBox;
    settings.NotifyOn = controls.NotifyCheckBox;
    settings.CalendarFile = controls.CalendarFile;
    settings.NotifyAhead = controls.NotifyAheadCheckBox;

    // 10. Date format: every date of the list is written anew from its day number, then saved.
    // 11. Sort order: the list is saved sorted anew. Both save the list once, after step 11, so
    // that one OK writes the data file once.
    bool saveList = false;
    if (apply.painted &&
        controls.RadioDatum != ShortDateFormatIndex(session.app_.shortDateFormat)) {
        if (std::string format = ShortDateFormatFor(controls.RadioDatum); !format.empty()) {
            session.app_.shortDateFormat = std::move(format);
            ConvertDates(apply, session.entries_, session.app_.shortDateFormat);
        }
        saveList = true;
    }
    if (apply.painted && controls.RadioSorteer != settings.SortOrder) {
        settings.SortOrder = controls.RadioSorteer;
        saveList = true;
    }
    const bool listSaved = saveList && SaveList(apply);
    if (apply.painted && !listSaved && session.EditFlags().EditEnabled() &&
        calendarInputs() != calendarBefore)
        KeepCalendarFile(session, apply.dialogs, std::time(nullptr));

    // 12 - 15.
    settings.MailAddress = controls.MailEdit;
    if (controls.TimerAan)
        session.countdown_.StartFromSettings(settings.LanguageCode);
    else
        session.countdown_.SetRunning(false);
    WindowGeometry mainWindow = session.MainWindow();
    CheckWindowPosition(mainWindow, apply.environment.screen);
    session.SetMainWindow(mainWindow);
    controls.StartupMode = false;
    session.controls_ = controls;
    return true;
}

bool AcceptSettings(InteractiveApply& apply)
{
    if (!ApplySettingsInteractive(apply))
        return false;
    std::string error;
    StoreSettings(apply.session.store_, apply.session.controls_, apply.session.settings_,
                  apply.dialogs, error);
    return true;
}

void CancelSettings(ProgramSession& session, const SettingsEnvironment& environment)
{
    const ProgramSession::Announcing announcing(session, SessionChange::EditState);
    const int dateFormatInEffect = ShortDateFormatIndex(session.app_.shortDateFormat);
    LoadSettings(session.store_, environment.defaultDataFolder, session.controls_,
                 session.settings_);
    session.controls_.RadioDatum = dateFormatInEffect;
    WindowGeometry mainWindow = session.MainWindow();
    ApplySettingsAtStartup(session.controls_, session.settings_, environment, session.app_,
                           session.countdown_, mainWindow);
    session.SetMainWindow(mainWindow);
}

} // namespace natalium
