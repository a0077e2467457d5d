// The calendar file of the settings follows every save of the list, whichever command saves,
// and a calendar file that cannot be written never costs the list its save.
#include "core/app/ProgramSession.h"
#include "core/settings/InteractiveApply.h"
#include "core/support/DateHelpers.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace natalium::test {
namespace {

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
        SettingsEnvironment environment;
        environment.systemLanguage = "ENU";
        environment.defaultDataFolder = folder;
        session.Create(false, "dd-mm-yyyy", folder);
        session.SetToday(DayNumberFromCivil(2026, 6, 1));
        session.ApplyStartupSettings(environment);
        EXPECT_EQ(session.Settings().DaysBefore, 5);
        EXPECT_EQ(session.Settings().CalendarFile, calendarFile);
        EXPECT_EQ(session.RunStartupWork(dialogs), StartupOutcome::Shown);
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
        EXPECT_TRUE(session.App().saveEnabled);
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
        InteractiveApply apply(s.session, controls, environment, s.dialogs);
        return AcceptSettings(apply);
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
        s.Add("Carla", "01-03-1996");
        EXPECT_TRUE(s.session.Save(s.dialogs)) << c.what;
        const std::string saved = ReadAll(s.folder + "Natalium.dat");
        EXPECT_NE(saved.find("Carla"), std::string::npos) << c.what << ":\n" << saved;
        EXPECT_NE(saved.find("Anna"), std::string::npos) << c.what;
        EXPECT_FALSE(s.session.App().saveEnabled) << c.what;
        ASSERT_EQ(s.dialogs.messages.size(), 1U) << c.what;
        const std::string& message = s.dialogs.messages[0];
        EXPECT_EQ(message.find("The birthday list was saved, but the calendar file could not be "
                               "brought up to date."),
                  0U)
            << message;
        EXPECT_NE(message.find(s.folder + c.file), std::string::npos) << message;
    }
}

} // namespace
} // namespace natalium::test
