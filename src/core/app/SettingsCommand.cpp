#include "core/app/SettingsCommand.h"

#include "core/app/ProgramSession.h"
#include "core/integration/calendar/CalendarCommand.h"
#include "core/integration/desktop/StartupEntry.h"
#include "core/model/ListDates.h"
#include "core/settings/FolderChecks.h"
#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"

#include <ctime>
#include <tuple>

namespace natalium {

namespace {

// The start-up entry follows the box; when it cannot, the setting follows what really happens.
void SwitchStartupEntry(SettingsRequest& request, const std::string& programFolder,
                        const std::string& caption, TSettings& next)
{
    SettingsControls& controls = request.controls;
    std::string error;
    const bool switched = request.setStartupEntry
                              ? request.setStartupEntry(controls.CheckStartup, error)
                              : SetStartupEntry(controls.CheckStartup, programFolder, error);
    next.StartupOn = switched ? controls.CheckStartup : StartupEntryExists();
    controls.CheckStartup = next.StartupOn;
    if (!switched)
        request.dialogs.ShowCaptionedMessage(EnNl(next.LanguageCode,
                                                  "The start-up entry could not be changed:\r",
                                                  "Het opstartitem kon niet worden gewijzigd:\r") +
                                                 error,
                                             caption);
}

// The words of the sentences follow the sections: the words and order in memory are saved to
// the sections that were current and the new ones loaded, in one write of the vocabulary file.
// With the same sections in another interface language, the words are read anew.
void SwitchVocabulary(Vocabulary& vocabulary, const TSettings& before, const TSettings& after,
                      const std::string& caption, UserDialogs& dialogs)
{
    const MessageSections from{before.VocabularySection, before.WordOrderSection};
    const MessageSections to{after.VocabularySection, after.WordOrderSection};
    if (from.vocabularySection != to.vocabularySection ||
        from.wordOrderSection != to.wordOrderSection) {
        if (const std::string error = vocabulary.ChangeSections(from, to); !error.empty())
            dialogs.ShowCaptionedMessage(error, caption);
    } else if (before.LanguageCode != after.LanguageCode) {
        vocabulary.LoadMessageWords(to.vocabularySection);
        vocabulary.LoadWordOrder(to.wordOrderSection);
    }
}

// What only a dialog that has been painted changes: before, the values in effect stay.
void KeepWhatAnUnpaintedDialogLeaves(TSettings& next, const TSettings& before)
{
    next.StartupOn = before.StartupOn;
    next.LanguageChoice = before.LanguageChoice;
    next.LanguageCode = before.LanguageCode;
    next.MessageChoice = before.MessageChoice;
    next.VocabularySection = before.VocabularySection;
    next.WordOrderSection = before.WordOrderSection;
    next.SortOrder = before.SortOrder;
}

// What the calendar file of the settings is written from.
auto CalendarInputs(const TSettings& settings)
{
    return std::tuple(settings.CalendarFile, settings.DaysAhead, settings.LanguageCode);
}

} // namespace

bool ProgramSession::AcceptSettings(SettingsRequest& request)
{
    const Announcing announcing(*this, SessionChange::EditState);
    SettingsControls& controls = request.controls;
    const SettingsEnvironment& environment = request.environment;
    const std::string caption = app_.productName + " - Instellingen";
    const TSettings before = settings_;

    // The places named are checked first: one that cannot serve keeps the dialog open with
    // nothing applied.
    if (!CalendarPathIsFull(controls.CalendarFile, LanguageCode(), caption, request.dialogs))
        return false;
    if (request.painted) {
        const std::string folder =
            DataFolderOfField(controls.PathEdit, environment.defaultDataFolder);
        if (folder != before.DataFolder &&
            !UsableDataFolder(folder, LanguageCode(), caption, request.dialogs))
            return false;
    }

    TSettings next = SettingsOf(controls, before, environment);
    if (!request.painted)
        KeepWhatAnUnpaintedDialogLeaves(next, before);

    // The data files go along to a new folder; when they cannot, the folder stays.
    if (request.painted && controls.CopyCheck && next.DataFolder != before.DataFolder &&
        !CopyDataFiles(before.DataFolder, next.DataFolder, LanguageCode(), caption,
                       request.dialogs)) {
        controls.PathEdit = before.DataFolder;
        next = SettingsOf(controls, before, environment);
        if (!request.painted)
            KeepWhatAnUnpaintedDialogLeaves(next, before);
    }
    vocabulary_.SetDataFolder(next.DataFolder);

    if (request.painted && controls.CheckStartup != before.StartupOn)
        SwitchStartupEntry(request, app_.programFolder, caption, next);

    ApplySettings(next, -1, environment, controls, settings_, app_, countdown_, mainWindow_);

    if (settings_.LanguageCode != before.LanguageCode) {
        app_.columnTitles = ColumnTitlesFor(settings_.LanguageCode);
        // Now, not at the end: the questions of the save below come in the new language.
        if (request.interfaceLanguageChanged)
            request.interfaceLanguageChanged();
        Announce(SessionChange::Language);
    }
    SwitchVocabulary(vocabulary_, before, settings_, caption, request.dialogs);

    // A new date format writes every date of the list anew, a new sort order sorts it: either
    // saves the list, once, so that one OK writes the data file once.
    bool saveList = false;
    if (request.painted && controls.RadioDatum != ShortDateFormatIndex(app_.shortDateFormat)) {
        if (std::string format = ShortDateFormatFor(controls.RadioDatum); !format.empty()) {
            app_.shortDateFormat = std::move(format);
            RewriteDates(entries_, app_.shortDateFormat, request.dialogs);
        }
        saveList = true;
    }
    if (settings_.SortOrder != before.SortOrder)
        saveList = true;
    bool listSaved = false;
    if (saveList && edit_.EditEnabled()) // without a list read or started nothing is saved
        // Save stays enabled when the save fails, so the close asks again.
        listSaved = SaveConvertedList(request.mainDialogs != nullptr ? *request.mainDialogs
                                                                     : request.dialogs);
    // A save writes the calendar file; without one it is written anew here when what it is
    // written from changed.
    if (request.painted && !listSaved && edit_.EditEnabled() &&
        CalendarInputs(settings_) != CalendarInputs(before))
        FollowSave(request.dialogs);

    controls_ = controls;
    std::string error;
    StoreSettings(store_, controls_, settings_, request.dialogs, error); // tells the user
    Announce(SessionChange::Settings);
    return true;
}

void ProgramSession::CancelSettings(const SettingsEnvironment& environment)
{
    const Announcing applied(*this, SessionChange::Settings);
    const Announcing announcing(*this, SessionChange::EditState);
    // The date format in effect (the one the list in memory is written in) stays, since nothing
    // converts the list back.
    const int dateFormatInEffect = ShortDateFormatIndex(app_.shortDateFormat);
    LoadSettings(store_, environment.defaultDataFolder, controls_);
    controls_.RadioDatum = dateFormatInEffect;
    ApplySettingsAtStartup(controls_, settings_, environment, app_, countdown_, mainWindow_);
}

} // namespace natalium
