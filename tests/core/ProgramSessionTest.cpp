// The main window's rules, run on a session without a window: the countdown around commands,
// the close protocol, Open, the edit flags and the date watch.
#include "core/app/ProgramSession.h"
#include "core/app/CommandPause.h"
#include "core/backup/BackupRestore.h"
#include "core/model/EditState.h"
#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"

#include "../RecordingDialogs.h"
#include "../SessionSteps.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace natalium::test {
namespace {

const int kToday = DayNumberFromCivil(2026, 6, 15);

// The settings file of the next start has the countdown switched on.
void StoreCountdownOn()
{
    std::string error;
    EXPECT_TRUE(ConfigStore().WriteBool(kOptionsSection, "Timer Aan", true, error)) << error;
}

// A session started in English on a data file in a folder of its own, the countdown switched
// on in the settings.
struct Session {
    RecordingDialogs dialogs;
    SettingsEnvironment environment;
    ProgramSession session{std::string(NATALIUM_PROGRAM_DIR) + "/", ConfigStore()};
    std::string folder;
    // What the editor does while it is open, through its commands; returns OK or Cancel.
    std::function<bool(ListEditing&)> editor = [](ListEditing&) { return true; };

    explicit Session(const std::string& data = "15-06-1980 Anna\r\n16-06-1990 Bert\r\n")
        : folder(Slashed(NewFolder("data")))
    {
        WriteAll(folder + "Natalium.dat", data);
        StoreCountdownOn();
        environment.systemLanguage = "ENU";
        environment.defaultDataFolder = folder;
        session.Create(false, "yyyy-mm-dd", folder);
        session.SetToday(kToday);
        session.ApplyStartupSettings(environment);
        session.SetEditor([this](const std::string&) {
            ListEditing editing = session.EditorContext();
            return editor(editing);
        });
        EXPECT_EQ(session.RunStartupWork(dialogs), StartupOutcome::Shown);
        EXPECT_EQ(session.LanguageCode(), "ENU");
        EXPECT_TRUE(session.AutoCloseCountdown().Running());
    }

    // The editor changes the first name to "Anne" and is closed with OK.
    void EditFirstName()
    {
        editor = [](ListEditing& editing) {
            editing.SetCell(kNameColumn, 1, "Anne");
            return true;
        };
        session.Edit(dialogs);
    }

    // A save cannot succeed: a folder stands where the list's previous version is to be kept.
    void BlockTheSave() const { fs::create_directory(folder + "Natalium!.dat"); }

    bool Close()
    {
        return session.CloseRequest(dialogs, "Natalium, version 2.34a", {1, 2, 300, 200});
    }
};

TEST(CommandPause, WhatEachKindOfCommandLeavesBehind)
{
    struct Case {
        const char* command;
        AfterCommand after;
        bool runningBefore;
        bool settingAfter; // the countdown setting when the command ends
        bool runningAfter;
        const char* caption;
    };
    const Case cases[] = {
        {"Translate, countdown running", AfterCommand::Resume, true, true, true, "Pause"},
        {"Translate, countdown paused", AfterCommand::Resume, false, true, false, "Pause"},
        {"Edit", AfterCommand::StayStopped, true, true, false, "Pause"},
        {"right-click help", AfterCommand::StayStopped, true, true, false, "Pause"},
        {"backup", AfterCommand::StayPaused, true, true, false, "Continue"},
        {"Options, countdown switched on", AfterCommand::FollowSetting, false, true, true, "Pause"},
        {"Options, countdown switched off", AfterCommand::FollowSetting, true, false, false,
         "Pause"},
    };
    SettingsEnvironment environment;
    environment.defaultDataFolder = Slashed(NewFolder("data"));
    for (const Case& c : cases) {
        StoreCountdownOn();
        ProgramSession session("", ConfigStore());
        session.ApplyStartupSettings(environment);
        ASSERT_TRUE(session.AutoCloseCountdown().Running()) << c.command;
        if (!c.runningBefore)
            session.StopCountdown();
        {
            const CommandPause pause(session, c.after);
            EXPECT_FALSE(session.AutoCloseCountdown().Running()) << c.command;
            if (c.settingAfter != session.Settings().TimerOn) {
                // The settings dialog's OK switches the countdown setting.
                RecordingDialogs dialogs;
                EXPECT_TRUE(SettingsOk(
                    session, environment,
                    [&c](SettingsControls& controls) { controls.TimerAan = c.settingAfter; },
                    dialogs));
                EXPECT_TRUE(dialogs.Silent()) << c.command;
            }
        }
        EXPECT_EQ(session.AutoCloseCountdown().Running(), c.runningAfter) << c.command;
        EXPECT_EQ(session.AutoCloseCountdown().PauseCaption(), c.caption) << c.command;
        // The setting is the user's: no command keeps its scratch state there.
        EXPECT_EQ(session.Settings().TimerOn, c.settingAfter) << c.command;
    }
}

TEST(CommandPause, ACommandChosenFromAMenuRunsTheCountdownOnAfterwards)
{
    StoreCountdownOn();
    ProgramSession session("", ConfigStore());
    SettingsEnvironment environment;
    environment.defaultDataFolder = Slashed(NewFolder("data"));
    session.ApplyStartupSettings(environment);
    ASSERT_TRUE(session.AutoCloseCountdown().Running());
    struct Counter : SessionObserver {
        int changes = 0;
        void SessionChanged(SessionChange what) override
        {
            if (what == SessionChange::Countdown)
                ++changes;
        }
    } counter;
    session.SetObserver(&counter);
    {
        const CommandPause menu(session, AfterCommand::Resume); // the Info menu is open
        {
            const CommandPause help(session, AfterCommand::Resume); // Help chosen from it
        }
        EXPECT_FALSE(
            session.AutoCloseCountdown().Running()); // still stopped while the menu is open
    }
    EXPECT_TRUE(session.AutoCloseCountdown().Running());
    EXPECT_EQ(session.AutoCloseCountdown().PauseCaption(), "Pause");
    EXPECT_GT(counter.changes, 0); // the window showing the countdown hears of every change
}

TEST(ProgramSession, CloseProtocol)
{
    struct Case {
        const char* what;
        bool edited;
        bool foreign;
        std::deque<Answer> answers;
        bool closes;
        std::size_t questions;
        bool saved;
    };
    const Case cases[] = {
        {"nothing changed", false, false, {}, true, 0, false},
        {"edited, Cancel", true, false, {Answer::Cancel}, false, 1, false},
        {"edited, No", true, false, {Answer::No}, true, 1, false},
        {"edited, Yes, keep", true, false, {Answer::Yes, Answer::Yes}, true, 2, true},
        {"edited, Yes, do not keep", true, false, {Answer::Yes, Answer::No}, true, 2, false},
        {"another file, not edited, Yes", false, true, {Answer::Yes}, true, 1, false},
    };
    for (const Case& c : cases) {
        Session s;
        if (c.edited)
            s.EditFirstName();
        if (c.foreign) {
            WriteAll(s.folder + "family.dat", "16-06-1950 Grandma\r\n");
            s.dialogs.filesToOpen = {s.folder + "family.dat"};
            ASSERT_EQ(s.session.Open(s.dialogs), ViewUpdate::Rebuilt) << c.what;
            ASSERT_TRUE(s.session.EditFlags().ForeignFile()) << c.what;
            ASSERT_TRUE(s.session.EditFlags().SaveEnabled()) << c.what;
        }
        ASSERT_EQ(s.session.App().shortDateFormat, "dd-mm-yyyy") << c.what; // as found in the file
        s.dialogs.answers = c.answers;
        EXPECT_EQ(s.Close(), c.closes) << c.what;
        EXPECT_EQ(s.dialogs.questions.size(), c.questions) << c.what;
        if (c.questions > 0) {
            EXPECT_EQ(s.dialogs.questions[0].caption, "Natalium, version 2.34a - Changes")
                << c.what;
        }
        const bool saved = ReadAll(s.folder + "Natalium.dat").find("Anne") != std::string::npos;
        EXPECT_EQ(saved, c.saved) << c.what;
        // The start-up date format comes back only when the program ends; the geometry is
        // stored either way.
        EXPECT_EQ(s.session.App().shortDateFormat, c.closes ? "yyyy-mm-dd" : "dd-mm-yyyy")
            << c.what;
        EXPECT_EQ(ConfigStore().ReadInteger("Defaults", "Width", 0), 300) << c.what;
    }
}

TEST(ProgramSession, AFailedSaveKeepsTheProgramOpenWithTheEdits)
{
    Session s;
    s.EditFirstName();
    s.BlockTheSave();
    s.dialogs.messages.clear(); // what the start said
    s.dialogs.answers = {Answer::Yes, Answer::Yes};
    EXPECT_FALSE(s.Close());
    ASSERT_EQ(s.dialogs.messages.size(), 1U);
    EXPECT_NE(s.dialogs.messages[0].find("could not be saved"), std::string::npos);
    EXPECT_EQ(s.session.Entries().Cell(kNameColumn, 1), "Anne");
    EXPECT_TRUE(s.session.EditFlags().SaveEnabled());
    EXPECT_TRUE(s.session.EditFlags().Changed());
}

// An import (another run of the program) saved the list while the window had it open with
// edits: closing asks before the window's list goes over the imported one, and No keeps the
// program open with the edits.
TEST(ProgramSession, AListChangedByAnotherRunIsNotOverwrittenWithoutAsking)
{
    Session s;
    s.EditFirstName();

    AppState importState;
    EditState importEdits;
    EntryList imported;
    RecordingDialogs importDialogs;
    DataFileContext import(importState, importEdits, imported, importDialogs);
    import.dataFolder = s.folder;
    ReadDataFile(import, DataFilePath(s.folder));
    imported.InsertRow(imported.RowCount() - 1, {"Imported", "1970-01-01"});
    ASSERT_TRUE(SpeedSaveClick(import));
    const std::string afterImport = ReadAll(s.folder + "Natalium.dat");

    s.dialogs.answers = {Answer::Yes, Answer::Yes, Answer::No};
    EXPECT_FALSE(s.Close());
    ASSERT_EQ(s.dialogs.questions.size(), 3U);
    EXPECT_NE(s.dialogs.questions[2].message.find("was changed by another program"),
              std::string::npos);
    EXPECT_EQ(ReadAll(s.folder + "Natalium.dat"), afterImport);
    EXPECT_EQ(s.session.Entries().Cell(kNameColumn, 1), "Anne");
    EXPECT_TRUE(s.session.EditFlags().SaveEnabled());

    s.dialogs.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    EXPECT_TRUE(s.Close());
    EXPECT_NE(ReadAll(s.folder + "Natalium.dat").find("Anne"), std::string::npos);
    EXPECT_EQ(ReadAll(s.folder + "Natalium!.dat"), afterImport);
}

TEST(ProgramSession, Open)
{
    Session s;
    WriteAll(s.folder + "family.dat", "1950-06-16 Grandma\r\n");
    WriteAll(s.folder + "natalium.DAT", "16-06-1950 Grandpa\r\n");
    struct Case {
        const char* what;
        std::string chosen; // empty: the dialog is cancelled
        std::string offered;
        ViewUpdate update;
        bool foreign;
        std::string firstName;
        std::string dateFormat;
    };
    const Case cases[] = {
        {"nothing chosen", "", "Natalium.dat", ViewUpdate::Unchanged, false, "Anna", "dd-mm-yyyy"},
        {"another file", s.folder + "family.dat", "Natalium.dat", ViewUpdate::Rebuilt, true,
         "Grandma", "yyyy-mm-dd"},
        {"the default file", s.folder + "natalium.DAT", "family.dat", ViewUpdate::Rebuilt, false,
         "Grandpa", "dd-mm-yyyy"},
    };
    for (const Case& c : cases) {
        s.dialogs.offeredFiles.clear();
        if (!c.chosen.empty())
            s.dialogs.filesToOpen = {c.chosen};
        EXPECT_EQ(s.session.Open(s.dialogs), c.update) << c.what;
        ASSERT_EQ(s.dialogs.offeredFiles.size(), 1U) << c.what;
        EXPECT_EQ(s.dialogs.offeredFiles[0], s.folder + c.offered) << c.what;
        EXPECT_EQ(s.session.EditFlags().ForeignFile(), c.foreign) << c.what;
        EXPECT_EQ(s.session.EditFlags().SaveEnabled(), c.foreign) << c.what;
        EXPECT_EQ(s.session.Entries().Cell(kNameColumn, 1), c.firstName) << c.what;
        // The date format of the file is the program's, and the settings dialog shows it.
        EXPECT_EQ(s.session.App().shortDateFormat, c.dateFormat) << c.what;
        EXPECT_EQ(s.session.SettingsDialogControls().RadioDatum, ShortDateFormatIndex(c.dateFormat))
            << c.what;
    }
}

TEST(ProgramSession, OpenDoesNotReadOverEditsThatCouldNotBeSaved)
{
    Session s;
    s.EditFirstName();
    s.BlockTheSave();
    s.dialogs.answers = {Answer::Yes};
    s.dialogs.filesToOpen = {s.folder + "Natalium.dat"};
    EXPECT_EQ(s.session.Open(s.dialogs), ViewUpdate::Unchanged);
    EXPECT_TRUE(s.dialogs.offeredFiles.empty());
    EXPECT_EQ(s.session.Entries().Cell(kNameColumn, 1), "Anne");
}

TEST(ProgramSession, OnlyARealChangeInTheEditorMarksTheListChanged)
{
    struct Case {
        const char* what;
        std::function<void(ListEditing&)> edit;
        bool ok;
        bool changed;
        ViewUpdate update;
    };
    const Case cases[] = {
        {"opened and closed with OK", [](ListEditing&) {}, true, false, ViewUpdate::Rebuilt},
        {"opened and cancelled", [](ListEditing&) {}, false, false, ViewUpdate::Unchanged},
        {"a cell set to what it was",
         [](ListEditing& e) { e.SetCell(kDateColumn, 1, "15-06-1980"); }, true, false,
         ViewUpdate::Rebuilt},
        {"another empty entry row", [](ListEditing& e) { e.InsertRow(e.Entries().RowCount()); },
         true, false, ViewUpdate::Rebuilt},
        {"a computed column", [](ListEditing& e) { e.SetCell(kAgeColumn, 1, " 99"); }, true, false,
         ViewUpdate::Rebuilt},
        {"a name changed, OK", [](ListEditing& e) { e.SetCell(kNameColumn, 1, "Anne"); }, true,
         true, ViewUpdate::Rebuilt},
        {"a date changed, OK", [](ListEditing& e) { e.SetCell(kDateColumn, 2, "17-06-1990"); },
         true, true, ViewUpdate::Rebuilt},
        {"a row deleted, Cancel", [](ListEditing& e) { e.RemoveRow(1); }, false, true,
         ViewUpdate::Unchanged},
        {"a row inserted, OK", [](ListEditing& e) { e.InsertRow(1); }, true, true,
         ViewUpdate::Rebuilt},
        {"the order changed, OK",
         [](ListEditing& e) {
             // The two entries change places, cell by cell.
             const EntryRow first = e.Entries().Row(1);
             const EntryRow second = e.Entries().Row(2);
             for (std::size_t column : {kNameColumn, kDateColumn}) {
                 e.SetCell(column, 1, second[column]);
                 e.SetCell(column, 2, first[column]);
             }
         },
         true, true, ViewUpdate::Rebuilt},
    };
    for (const Case& c : cases) {
        Session s;
        s.editor = [&c](ListEditing& editing) {
            c.edit(editing);
            return c.ok;
        };
        EXPECT_EQ(s.session.Edit(s.dialogs), c.update) << c.what;
        EXPECT_EQ(s.session.EditFlags().Changed(), c.changed) << c.what;
        EXPECT_EQ(s.session.EditFlags().SaveEnabled(), c.changed) << c.what;
        // Nothing to keep: closing asks nothing.
        EXPECT_EQ(s.Close(), true) << c.what;
        EXPECT_EQ(s.dialogs.questions.size(), c.changed ? 1U : 0U) << c.what;
        // The count is that of the names read, not of the names now in the list.
        EXPECT_EQ(s.session.NamesReadLabel(), "2 Names read") << c.what;
    }
}

TEST(ProgramSession, TheCountOfNamesReadFollowsReadsAndTheLanguage)
{
    Session s;
    s.editor = [](ListEditing& editing) {
        editing.InsertRow(1);
        editing.SetCell(kNameColumn, 1, "Carl");
        editing.SetCell(kDateColumn, 1, "01-01-1970");
        return true;
    };
    s.session.Edit(s.dialogs);
    EXPECT_EQ(s.session.NamesReadLabel(), "2 Names read");
    // The settings dialog switches the interface to Dutch; the main window applies it.
    RecordingDialogs settingsDialogs;
    ASSERT_TRUE(SettingsOk(
        s.session, s.environment, [](SettingsControls& controls) { controls.RadioTaal = 2; },
        settingsDialogs, [&s] { s.session.InterfaceLanguageApplied(); }));
    EXPECT_EQ(s.session.NamesReadLabel(), "3 Namen gelezen");
    EXPECT_EQ(s.session.App().columnTitles[0], "Naam");
}

TEST(ProgramSession, AStartUpMessageIsShownOnceAndNotAgainByTheDateWatch)
{
    Session s("15-06-1980 Anna\r\n01-01-2030 Future\r\n");
    ASSERT_EQ(s.dialogs.timed.size(), 1U);
    EXPECT_NE(s.dialogs.timed[0].firstLine.find("Future"), std::string::npos);
    EXPECT_FALSE(s.session.DateWatch(kToday)); // a minute later, the same day
    EXPECT_TRUE(s.session.DateWatch(kToday + 1));
    EXPECT_EQ(s.session.Today(), kToday + 1);
    EXPECT_FALSE(s.session.DateWatch(kToday + 1));
}

TEST(ProgramSession, TheSettingsDialogStartsFromTheStateWhereItIsKept)
{
    Session s("1980-06-15 Anna\r\n");
    // The stored date option is the default, while the list is written year first; and the
    // user unticked the countdown in a dialog that was never confirmed.
    ASSERT_EQ(s.session.Controls().RadioDatum, 2);
    SettingsControls unconfirmed = s.session.Controls();
    unconfirmed.TimerAan = false;
    s.session.SetSettingsDialogControls(unconfirmed);
    const SettingsControls& controls = s.session.SettingsDialogControls();
    EXPECT_EQ(controls.RadioDatum, 0);
    EXPECT_TRUE(controls.TimerAan);
    EXPECT_TRUE(s.session.CountdownBarVisible());
    s.session.PauseClick(); // paused: the bar stays, offering to continue
    EXPECT_TRUE(s.session.CountdownBarVisible());
}

// Each command tells its listener once it is done, so that a window shows the flags as the
// command left them, also when it ends early.
TEST(ProgramSession, CommandsAnnounceTheStateTheyLeave)
{
    struct Listener : SessionObserver {
        ProgramSession* session = nullptr;
        std::vector<std::string> heard;
        void SessionChanged(SessionChange what) override
        {
            heard.push_back(what == SessionChange::View          ? "view"
                            : session->EditFlags().SaveEnabled() ? "save on"
                                                                 : "save off");
        }
    };
    Session s;
    Listener listener;
    listener.session = &s.session;
    s.session.SetObserver(&listener);

    s.editor = [](ListEditing& editing) {
        editing.SetCell(kNameColumn, 1, "Anne");
        return true;
    };
    EXPECT_EQ(s.session.Edit(s.dialogs), ViewUpdate::Rebuilt);
    EXPECT_TRUE(s.session.Save(s.dialogs));
    EXPECT_EQ(s.session.Open(s.dialogs), ViewUpdate::Unchanged); // no file chosen
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"view", "save on", "save off", "save off"}));

    s.session.SetObserver(nullptr);
    EXPECT_TRUE(s.session.Save(s.dialogs));
    EXPECT_EQ(listener.heard.size(), 4U);
}

// Each transition of the edit state says what happened to the list and leaves the flags the
// Save and Edit commands show.
TEST(EditState, EachTransitionLeavesTheFlagsOfWhatHappened)
{
    struct Case {
        const char* what;
        std::function<void(EditState&)> transitions;
        bool changed, save, edit, foreign, newFile;
    };
    const Case cases[] = {
        {"read", [](EditState& e) { e.ListRead(); }, false, false, true, false, false},
        {"read, edited", [](EditState& e) { e.ListRead(), e.Edited(); }, true, true, true, false,
         false},
        {"edited, saved", [](EditState& e) { e.ListRead(), e.Edited(), e.Saved(); }, false, false,
         true, false, false},
        {"left unread", [](EditState& e) { e.Edited(), e.ListLeftUnread(); }, false, false, false,
         false, false},
        {"new list", [](EditState& e) { e.NewListStarted(); }, false, true, true, false, true},
        {"new list saved", [](EditState& e) { e.NewListStarted(), e.Saved(); }, false, false, true,
         false, false},
        {"other file opened", [](EditState& e) { e.ListRead(), e.FileOpened(false, true); }, false,
         true, true, true, false},
        {"unreadable other file", [](EditState& e) { e.FileOpened(false, false); }, false, false,
         false, true, false},
        {"default file opened", [](EditState& e) { e.ListRead(), e.FileOpened(true, true); }, false,
         false, true, false, false},
        {"overwrite declined",
         [](EditState& e) { e.ListRead(), e.FileOpened(false, true), e.OverwriteDeclined(); },
         false, false, true, true, false},
        {"start-up, nothing changed", [](EditState& e) { e.NewListStarted(), e.StartupShown(); },
         false, false, true, false, true},
        {"read again", [](EditState& e) { e.Edited(), e.ReadAgain(); }, true, false, false, false,
         false},
        {"restored", [](EditState& e) { e.ListRead(), e.Edited(), e.Restored(); }, false, false,
         true, false, false},
        {"shown list kept",
         [](EditState& e) {
             EditState shown;
             shown.ListRead();
             shown.Edited();
             e.ShownListKept(shown);
         },
         true, true, false, false, false},
    };
    for (const Case& c : cases) {
        EditState edits;
        c.transitions(edits);
        EXPECT_EQ(edits.Changed(), c.changed) << c.what;
        EXPECT_EQ(edits.SaveEnabled(), c.save) << c.what;
        EXPECT_EQ(edits.EditEnabled(), c.edit) << c.what;
        EXPECT_EQ(edits.ForeignFile(), c.foreign) << c.what;
        EXPECT_EQ(edits.NewFile(), c.newFile) << c.what;
    }
}

// Whatever changes the edit state tells the session's listener: also a change that no command
// of the main window made, as the editor's sort or import of the list while it is open, and a
// reload after a restore; a command tells once, when it is done.
TEST(ProgramSession, EveryChangeOfTheEditStateIsAnnounced)
{
    struct Listener : SessionObserver {
        ProgramSession* session = nullptr;
        std::vector<bool> saveEnabled;
        void SessionChanged(SessionChange what) override
        {
            if (what == SessionChange::EditState)
                saveEnabled.push_back(session->EditFlags().SaveEnabled());
        }
    };
    Session s;
    Listener listener;
    listener.session = &s.session;
    s.session.SetObserver(&listener);

    ListEditing editing = s.session.EditorContext();
    editing.MarkChanged();
    EXPECT_EQ(listener.saveEnabled, std::vector<bool>{true});

    listener.saveEnabled.clear();
    RestoreRun run;
    run.restored = true;
    s.session.ReloadAfterRestore(s.dialogs, run);
    EXPECT_EQ(listener.saveEnabled, std::vector<bool>{false}); // once, as the command ends
    s.session.SetObserver(nullptr);
}

// What the lists window gives a document to be built of the session's list.
ListSource SourceFor(const ProgramSession& session)
{
    ListSource source;
    source.today = kToday;
    source.shortDateFormat = session.App().shortDateFormat;
    source.languageCode = "ENU";
    for (int month = 1; month <= 12; ++month)
        source.longMonthNames[static_cast<std::size_t>(month - 1)] = std::to_string(month);
    source.textWidth = [](const std::string& text) { return static_cast<double>(text.size()) * 6; };
    return source;
}

// The lists ask whether unsaved edits are to be saved first, and a Yes saves them as Save
// does, with no window in between; only a save that wrote the list clears the unsaved state.
TEST(ListPreparation, OnlyASaveThatWroteTheListClearsTheUnsavedState)
{
    struct Case {
        Answer answer;
        bool saveBlocked;
        bool written;
    };
    for (const Case c : {Case{Answer::No, false, false}, Case{Answer::Yes, false, true},
                         Case{Answer::Yes, true, false}}) {
        SCOPED_TRACE(testing::Message() << "Yes: " << (c.answer == Answer::Yes)
                                        << ", save blocked: " << c.saveBlocked);
        Session s;
        s.EditFirstName();
        if (c.saveBlocked)
            s.BlockTheSave();
        const std::string before = ReadAll(s.folder + "Natalium.dat");
        s.dialogs.answers = {c.answer};
        const ListSource source = SourceFor(s.session);
        // The year calendar sorts twice; neither sort decides the state.
        const ListBuild build = s.session.BuildList(ListKind::YearCalendar, source, s.dialogs,
                                                    "Natalium - Toon/Mail/Print Lijsten");
        EXPECT_TRUE(build.error.empty()) << build.error;
        ASSERT_EQ(s.dialogs.questions.size(), 1u);
        const RecordedQuestion& q = s.dialogs.questions[0];
        EXPECT_EQ(q.caption, "Natalium - Toon/Mail/Print Lijsten - Changes");
        EXPECT_EQ(q.message, "The birthday data have been changed. Save Changes ?");
        EXPECT_FALSE(q.cancelShown);
        EXPECT_TRUE(q.defaultYes);
        EXPECT_EQ(ReadAll(s.folder + "Natalium.dat") != before, c.written);
        EXPECT_EQ(s.session.EditFlags().SaveEnabled(), !c.written);
        EXPECT_EQ(s.session.EditFlags().Changed(), !c.written);
    }
    Session unchanged;
    unchanged.session.BuildList(ListKind::NameList, SourceFor(unchanged.session), unchanged.dialogs,
                                "Lists");
    EXPECT_TRUE(unchanged.dialogs.questions.empty());
}

} // namespace
} // namespace natalium::test
