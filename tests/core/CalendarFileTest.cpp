// The calendar file of the settings follows the list: every save of it, whichever command saves,
// a restore, and a start that finds it out of step; and a calendar file that cannot be written
// never costs the list its save.
#include "core/app/ProgramSession.h"
#include "core/app/SettingsCommand.h"
#include "core/backup/BackupRestore.h"
#include "core/support/DateHelpers.h"
#include "platform/FileStamp.h"

#include "../RecordingDialogs.h"
#include "../SessionSteps.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace natalium::test {
namespace {

// The start of a run on the files as they stand in `dataFolder` and the settings file: the
// window's, or the text mode's, which reads only the entries its reminders need.
void StartOn(ProgramSession& session, const std::string& dataFolder, RecordingDialogs& dialogs,
             bool remindersOnly = false)
{
    SettingsEnvironment environment;
    environment.systemLanguage = "ENU";
    environment.defaultDataFolder = dataFolder;
    session.Create(false, "dd-mm-yyyy", dataFolder);
    session.SetToday(DayNumberFromCivil(2026, 6, 1));
    session.ApplyStartupSettings(environment);
    if (remindersOnly)
        session.ShowRemindersOnly();
    EXPECT_EQ(session.RunStartupWork(dialogs), StartupOutcome::Shown);
}

// A session started in English on a two-person list in `dataFolder`, with the reminders five
// days ahead and `calendarFile` (empty: none) kept up to date, as the settings file says.
struct Session {
    RecordingDialogs dialogs;
    ProgramSession session{std::string(NATALIUM_PROGRAM_DIR) + "/", ConfigStore()};
    std::string folder;

    explicit Session(const std::string& calendarFile = "",
                     std::string dataFolder = Slashed(NewFolder("data")))
        : folder(std::move(dataFolder))
    {
        WriteAll(folder + "Natalium.dat", "15-06-1980 Anna\r\n16-06-1990 Bert\r\n");
        WriteAll(ConfigStore().FilePath(),
                 "[Options]\nVooraf=5\nCalendarFile=" + calendarFile + "\n");
        StartOn(session, folder, dialogs);
        EXPECT_EQ(session.Settings().DaysAhead, 5);
        if (calendarFile.empty() || calendarFile.front() == '/') {
            EXPECT_EQ(session.Settings().CalendarFile, calendarFile);
        }
    }

    // An entry added in the editor, which is closed with OK.
    void Add(const std::string& name, const std::string& date)
    {
        session.SetEditor([this, name, date](const std::string&) {
            ListEditing editing = session.EditorContext();
            const std::size_t row = editing.Entries().RowCount() - 1;
            editing.InsertRow(row);
            editing.SetCell(kNameColumn, row, name);
            editing.SetCell(kDateColumn, row, date);
            return true;
        });
        RecordingDialogs editDialogs;
        session.Edit(editDialogs);
        EXPECT_TRUE(session.EditFlags().SaveEnabled());
    }
};

TEST(CalendarFile, RewrittenAfterEverySave)
{
    const std::string calendar = Slashed(NewFolder("calendars")) + "birthdays.ics";
    Session s(calendar);

    // Save from the tool bar.
    s.Add("Carla", "29-02-1996");
    ASSERT_TRUE(s.session.Save(s.dialogs));
    std::string text = ReadAll(calendar);
    for (const char* line : {"SUMMARY:Anna\r\n", "SUMMARY:Bert\r\n", "SUMMARY:Carla\r\n",
                             "TRIGGER;RELATED=START:-P5D\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    // The save that the close question offers.
    s.Add("Dirk", "01-01-2001");
    s.dialogs.answers = {Answer::Yes, Answer::Yes};
    ASSERT_TRUE(s.session.CloseRequest(s.dialogs, "Natalium", {1, 2, 300, 200}));
    text = ReadAll(calendar);
    EXPECT_NE(text.find("SUMMARY:Dirk\r\n"), std::string::npos) << text;
    EXPECT_NE(ReadAll(s.folder + "Natalium.dat").find("Dirk"), std::string::npos);
    EXPECT_EQ(s.dialogs.messages, std::vector<std::string>{});
    // Nothing is left beside it: the file was replaced in one step.
    EXPECT_EQ(NamesIn(fs::path(calendar).parent_path()), std::vector<std::string>{"birthdays.ics"});
}

// Switched off, the file that was kept before stays as it was, and no other appears.
// Turned on, or its days ahead changed, in the settings: the file is written at that OK, not
// only at the next save of the list.
TEST(CalendarFile, WrittenAtTheSettingsOkThatChangesIt)
{
    Session s;
    const std::string calendar = Slashed(NewFolder("calendars")) + "birthdays.ics";
    const auto ok = [&s](const std::function<void(SettingsControls&)>& change) {
        SettingsControls controls = s.session.SettingsDialogControls(); // the dialog opens
        change(controls);
        s.session.SetSettingsDialogControls(controls);
        SettingsEnvironment environment;
        environment.systemLanguage = "ENU";
        environment.defaultDataFolder = s.folder;
        SettingsRequest apply(controls, environment, s.dialogs);
        return s.session.AcceptSettings(apply);
    };

    ASSERT_TRUE(ok([&calendar](SettingsControls& c) { c.CalendarFile = calendar; }));
    std::string text = ReadAll(calendar);
    for (const char* line :
         {"SUMMARY:Anna\r\n", "SUMMARY:Bert\r\n", "TRIGGER;RELATED=START:-P5D\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    ASSERT_TRUE(ok([](SettingsControls& c) { c.VoorafEdit = "9"; }));
    text = ReadAll(calendar);
    EXPECT_NE(text.find("TRIGGER;RELATED=START:-P9D\r\n"), std::string::npos) << text;

    // An OK that changes nothing of it leaves the file as it is.
    fs::remove(calendar);
    ASSERT_TRUE(ok([](SettingsControls& c) { c.MailEdit = "someone@example.org"; }));
    EXPECT_FALSE(fs::exists(calendar));
    EXPECT_TRUE(s.dialogs.messages.empty());
}

TEST(CalendarFile, UntouchedWhenNoneIsSet)
{
    Session s;
    const fs::path calendars = NewFolder("calendars");
    WriteAll(calendars / "birthdays.ics", "kept before");
    s.Add("Carla", "01-03-1996");
    ASSERT_TRUE(s.session.Save(s.dialogs));
    EXPECT_EQ(ReadAll(calendars / "birthdays.ics"), "kept before");
    EXPECT_EQ(NamesIn(calendars), std::vector<std::string>{"birthdays.ics"});
    for (const std::string& name : NamesIn(s.folder))
        EXPECT_FALSE(name.ends_with(".ics")) << name;
    EXPECT_TRUE(s.dialogs.Silent());
}

TEST(CalendarFile, AFileThatCannotBeWrittenIsReportedAndTheListIsStillSaved)
{
    struct Case {
        const char* what;
        std::string file; // relative to the data folder
    };
    const Case cases[] = {
        {"a folder that does not exist", "missing/birthdays.ics"},
        {"a folder", "folder"},
        {"the data file itself", "Natalium.dat"},
    };
    for (const Case& c : cases) {
        const std::string folder = Slashed(NewFolder("data"));
        fs::create_directory(folder + "folder");
        Session s(folder + c.file, folder);
        // The start found it out of step and could not write it either, and said so.
        ASSERT_EQ(s.dialogs.messages.size(), 1U) << c.what;
        EXPECT_EQ(s.dialogs.messages[0].find("The calendar file could not be brought up to date."),
                  0U)
            << s.dialogs.messages[0];
        s.dialogs.messages.clear();
        s.Add("Carla", "01-03-1996");
        EXPECT_TRUE(s.session.Save(s.dialogs)) << c.what;
        const std::string saved = ReadAll(s.folder + "Natalium.dat");
        EXPECT_NE(saved.find("Carla"), std::string::npos) << c.what << ":\n" << saved;
        EXPECT_NE(saved.find("Anna"), std::string::npos) << c.what;
        EXPECT_FALSE(s.session.EditFlags().SaveEnabled()) << c.what;
        ASSERT_EQ(s.dialogs.messages.size(), 1U) << c.what;
        const std::string& message = s.dialogs.messages[0];
        EXPECT_EQ(message.find("The birthday list was saved, but the calendar file could not be "
                               "brought up to date."),
                  0U)
            << message;
        EXPECT_NE(message.find(s.folder + c.file), std::string::npos) << message;
    }
}

// The summaries of a calendar file, in order.
std::vector<std::string> SummariesIn(const std::string& calendar)
{
    std::vector<std::string> names;
    const std::string text = ReadAll(calendar);
    for (std::size_t at = text.find("SUMMARY:"); at != std::string::npos;
         at = text.find("SUMMARY:", at + 1))
        names.push_back(text.substr(at + 8, text.find("\r\n", at) - at - 8));
    std::sort(names.begin(), names.end());
    return names;
}

// The calendar file follows the list whatever came between: a start writes it anew when it is
// not in step with the data file, in the window and in the text mode alike, and leaves it alone
// when it is.
TEST(CalendarFile, AStartBringsItInStepWithTheList)
{
    struct Case {
        const char* what;
        // Done after a run that saved Anna, Bert and Carla with the calendar in step.
        std::function<void(const std::string& folder, const std::string& calendar)> between;
        std::vector<std::string> expected;
        const char* trigger; // a line the calendar must hold afterwards
    };
    const std::vector<std::string> abc = {"Anna", "Bert", "Carla"};
    const Case cases[] = {
        {"nothing happened", [](const std::string&, const std::string&) {}, abc, "-P5D"},
        {"the run was killed after the list's save, before the calendar's",
         [](const std::string& folder, const std::string&) {
             WriteAll(folder + "Natalium.dat",
                      ReadAll(folder + "Natalium.dat") + "17-06-2000 Dirk\r\n");
         },
         {"Anna", "Bert", "Carla", "Dirk"},
         "-P5D"},
        {"the calendar's folder was missing at the save, and is there now",
         [](const std::string& folder, const std::string& calendar) {
             fs::remove_all(fs::path(calendar).parent_path());
             WriteAll(folder + "Natalium.dat", "17-06-2000 Dirk\r\n");
             fs::create_directory(fs::path(calendar).parent_path());
         },
         {"Dirk"},
         "-P5D"},
        {"the calendar was removed",
         [](const std::string&, const std::string& calendar) { fs::remove(calendar); }, abc,
         "-P5D"},
        {"the days ahead were changed in the settings file by hand",
         [](const std::string&, const std::string& calendar) {
             WriteAll(ConfigStore().FilePath(),
                      "[Options]\nVooraf=9\nCalendarFile=" + calendar + "\n");
         },
         abc, "-P9D"},
    };
    for (const bool remindersOnly : {false, true}) {
        for (const Case& c : cases) {
            const std::string where =
                std::string(c.what) + (remindersOnly ? " (text mode)" : " (window)");
            const std::string calendar = Slashed(NewFolder("calendars")) + "birthdays.ics";
            std::string folder;
            {
                Session s(calendar);
                folder = s.folder;
                s.Add("Carla", "29-02-1996");
                ASSERT_TRUE(s.session.Save(s.dialogs));
                ASSERT_EQ(SummariesIn(calendar), abc);
            }
            const FileStamp before = StampOf(calendar);
            c.between(folder, calendar);

            RecordingDialogs dialogs;
            ProgramSession next(std::string(NATALIUM_PROGRAM_DIR) + "/", ConfigStore());
            StartOn(next, folder, dialogs, remindersOnly);
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{}) << where;
            EXPECT_EQ(SummariesIn(calendar), c.expected) << where;
            EXPECT_NE(ReadAll(calendar).find(std::string("TRIGGER;RELATED=START:") + c.trigger),
                      std::string::npos)
                << where;
            // A calendar in step is not written again: a calendar program that watches it is
            // not made to read it anew at every start.
            if (std::string(c.what) == "nothing happened")
                EXPECT_EQ(StampOf(calendar), before) << where;
            else
                EXPECT_NE(StampOf(calendar), before) << where;
        }
    }
}

// A calendar write killed part way left its temporary file; the next start clears it away, and
// nothing else in that folder, which the user may share with other programs.
TEST(CalendarFile, AStartClearsTheLeftoversOfAKilledCalendarWrite)
{
    const fs::path calendars = NewFolder("calendars");
    const std::string calendar = Slashed(calendars) + "birthdays.ics";
    Session s(calendar);
    const std::vector<std::string> others = {".birthdays.ics.new", ".birthdays.ics.part-Ab12Cd",
                                             ".other.ics.Ab12Cd", "birthdays.ics.Ab12Cd"};
    for (const std::string& name : others)
        WriteAll(calendars / name, "someone else's");
    WriteAll(calendars / ".birthdays.ics.Zq81xW", "BEGIN:VCALENDAR\r\n");
    ProgramSession next(std::string(NATALIUM_PROGRAM_DIR) + "/", ConfigStore());
    SettingsEnvironment environment;
    environment.defaultDataFolder = s.folder;
    next.Create(false, "dd-mm-yyyy", s.folder);
    next.ApplyStartupSettings(environment);
    std::vector<std::string> expected = others;
    expected.push_back("birthdays.ics");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(calendars), expected);
}

// A restore from the window replaces the list; the calendar file follows it at once, as Save
// is not offered afterwards.
TEST(CalendarFile, ARestoreWritesItAnew)
{
    const std::string calendar = Slashed(NewFolder("calendars")) + "birthdays.ics";
    Session s(calendar);
    ASSERT_EQ(SummariesIn(calendar), (std::vector<std::string>{"Anna", "Bert"}));
    const fs::path backup = NewFolder("backup") / "Natalium" / "2026-05-01";
    WriteAll(backup / "Natalium.dat", "01-01-2001 Carla\r\n");
    RestoreContext context{s.dialogs};
    context.dataFolder = s.folder;
    const RestoreRun run = RunRestore(context, Slashed(backup), {"Natalium.dat"});
    ASSERT_TRUE(run.restored);
    s.session.ReloadAfterRestore(s.dialogs, run);
    EXPECT_FALSE(s.session.EditFlags().SaveEnabled());
    EXPECT_EQ(SummariesIn(calendar), std::vector<std::string>{"Carla"});
}

// A calendar file named in the settings file without a full path lies in the data folder,
// whatever folder the program was started from; the dialog's OK takes full paths only.
TEST(CalendarFile, ARelativePathIsTakenInTheDataFolderAndRefusedAtOk)
{
    const fs::path elsewhere = NewFolder("elsewhere");
    const fs::path started = fs::current_path();
    fs::current_path(elsewhere);
    {
        Session s("birthdays.ics");
        // Read as a full path, which the dialog shows and the next OK stores.
        EXPECT_EQ(s.session.Settings().CalendarFile, s.folder + "birthdays.ics");
        EXPECT_EQ(s.session.Controls().CalendarFile, s.folder + "birthdays.ics");
        EXPECT_EQ(SummariesIn(s.folder + "birthdays.ics"),
                  (std::vector<std::string>{"Anna", "Bert"}));
        EXPECT_TRUE(s.dialogs.messages.empty());

        SettingsEnvironment environment;
        environment.systemLanguage = "ENU";
        environment.defaultDataFolder = s.folder;
        RecordingDialogs okDialogs;
        EXPECT_FALSE(SettingsOk(
            s.session, environment,
            [](SettingsControls& c) {
                c.CalendarFile = "other.ics";
                c.MailEdit = "someone@example.org";
            },
            okDialogs));
        ASSERT_EQ(okDialogs.messages.size(), 1U);
        EXPECT_EQ(okDialogs.messages[0],
                  "The calendar file \"other.ics\" is no full path: it must start with \"/\".");
        EXPECT_EQ(s.session.Settings().CalendarFile, s.folder + "birthdays.ics");
        EXPECT_EQ(s.session.Settings().MailAddress, ""); // nothing was applied
    }
    fs::current_path(started);
    EXPECT_TRUE(NamesIn(elsewhere).empty());
}

} // namespace
} // namespace natalium::test
