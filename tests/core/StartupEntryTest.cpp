// The start at log-on as an XDG autostart entry: what is written, that the desktop's own tools
// accept and run it, and the first-start rule.
#include "core/integration/desktop/StartupEntry.h"
#include "core/settings/SettingsStore.h"
#include "platform/ProcessControl.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace natalium::test {
namespace {

int Shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasTool(const std::string& name)
{
    return Shell("command -v " + name + " >/dev/null 2>&1") == 0;
}

// A program folder whose "natalium" notes its arguments in `record`.
std::string ProgramFolderRecordingTo(const std::string& name, const fs::path& record)
{
    const std::string folder = Slashed(NewFolder(name));
    WriteAll(folder + "natalium", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() + "'\n");
    fs::permissions(folder + "natalium", fs::perms::owner_all);
    return folder;
}

TEST(StartupEntry, SwitchedOnTheEntryIsValidAndRunsTheProgramWithA)
{
    if (!HasTool("desktop-file-validate") || !HasTool("gio"))
        GTEST_SKIP() << "desktop-file-utils and libglib2.0-bin are needed";
    const fs::path record = NewFolder("record") / "arguments";
    // Blanks and shell characters in the path must survive the quoting.
    const std::string folder = ProgramFolderRecordingTo("my program $HOME 'x'", record);

    std::string error;
    ASSERT_TRUE(SetStartupEntry(true, folder, error)) << error;
    ASSERT_TRUE(StartupEntryExists());
    EXPECT_EQ(StartupEntryPath(), ScratchRoot().string() + "/config/autostart/Natalium.desktop");
    const std::string text = ReadAll(StartupEntryPath());
    for (const char* line : {"Type=Application\n", "Name=Natalium\n", "Name[nl]=Natalium\n",
                             "X-GNOME-Autostart-enabled=true\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find("\nComment="), std::string::npos);
    EXPECT_NE(text.find("\nComment[nl]="), std::string::npos);
    // The session skips an entry whose program is gone (TryExec) rather than failing on it.
    EXPECT_NE(text.find("\nTryExec=" + folder + "natalium\n"), std::string::npos) << text;

    EXPECT_EQ(Shell("desktop-file-validate '" + StartupEntryPath() + "'"), 0);
    ASSERT_EQ(Shell("gio launch '" + StartupEntryPath() + "'"), 0);
    for (int i = 0; i < 250 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadAll(record), "a\n");

    // A program removed without switching the entry off: the session no longer starts it.
    fs::remove(fs::path(folder) / "natalium");
    fs::remove(record);
    EXPECT_NE(Shell("gio launch '" + StartupEntryPath() + "' 2>/dev/null"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(record));
}

TEST(StartupEntry, ExecLineQuoting)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/natalium/natalium", R"("/opt/natalium/natalium" a)"},
        {"/home/an na/natalium", R"("/home/an na/natalium" a)"},
        {"/x/$y/`z`/\"q\"/natalium", R"("/x/\\$y/\\`z\\`/\\"q\\"/natalium" a)"},
        {"/x/back\\slash/natalium", R"("/x/back\\\\slash/natalium" a)"},
        {"/x/100%/natalium", R"("/x/100%%/natalium" a)"},
        {"relative/natalium", ""},
        {"/x/new\nline/natalium", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupExecLine(c.path), c.exec) << c.path;
}

TEST(StartupEntry, SwitchingOffOrOnRemovesBothEntriesAndEndsTheCompanion)
{
    const std::string folder = Slashed(NewFolder("program"));
    const std::string autostart = AutostartFolder();
    for (bool on : {false, true}) {
        WriteAll(autostart + "Natalium.desktop", "old");
        WriteAll(autostart + "Natalium_Sched.desktop", "old");
        WriteAll(autostart + "Other.desktop", "someone else's");

        // The companion runs from a copy of a compiled program in the program folder.
        fs::remove(folder + "Natalium_Sched");
        fs::copy_file(fs::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep",
                      folder + "Natalium_Sched");
        const pid_t companion = ::fork();
        if (companion == 0) {
            ::execl((folder + "Natalium_Sched").c_str(), "Natalium_Sched", "300",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 500 && !FindProcessByPath(folder + "Natalium_Sched"); ++i)
            ::usleep(2000);

        std::string error;
        EXPECT_TRUE(SetStartupEntry(on, folder, error)) << error;
        int status = 0;
        EXPECT_EQ(::waitpid(companion, &status, WNOHANG), companion) << "companion still runs";
        if (::kill(companion, 0) == 0) {
            ::kill(companion, SIGKILL);
            ::waitpid(companion, nullptr, 0);
        }
        EXPECT_FALSE(fs::exists(autostart + "Natalium_Sched.desktop"));
        EXPECT_EQ(StartupEntryExists(), on);
        if (on) {
            EXPECT_NE(ReadAll(StartupEntryPath()).find(folder + "natalium\" a"), std::string::npos);
        }
        EXPECT_EQ(ReadAll(autostart + "Other.desktop"), "someone else's");
    }
}

// The configuration folders the entry needs are made for the user alone, whatever the umask;
// the entry itself is for the desktop to read.
TEST(StartupEntry, FoldersMadeForTheEntryArePrivate)
{
    const fs::path config = NewFolder("fresh") / "config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const mode_t saved = ::umask(022);
    std::string error;
    const bool on = SetStartupEntry(true, Slashed(NewFolder("program")), error);
    ::umask(saved);
    ASSERT_TRUE(on) << error;
    EXPECT_EQ(PermissionsOf(config), fs::perms::owner_all);
    EXPECT_EQ(PermissionsOf(config / "autostart"), fs::perms::owner_all);
    EXPECT_EQ(PermissionsOf(StartupEntryPath()), fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read |
                                                     fs::perms::others_read);
}

TEST(StartupEntry, FirstStartWritesTheEntryOnceAndTheBoxFollowsTheEntry)
{
    const std::string folder = Slashed(NewFolder("program"));
    const ConfigStore store;
    const std::string data = Slashed(NewFolder("data"));
    SettingsControls controls;
    TSettings settings;

    std::string error;
    ASSERT_TRUE(SetUpStartupEntryAtFirstStart(store, folder, error)) << error;
    EXPECT_TRUE(StartupEntryExists());
    EXPECT_EQ(store.ReadString("Options", "StartUp Aan", "missing"), "1");
    LoadSettings(store, data, controls);
    EXPECT_TRUE(controls.CheckStartup);

    // Removed by hand (or by the desktop's settings): the box no longer promises a start, and
    // later starts do not bring the entry back against the stored choice.
    fs::remove(StartupEntryPath());
    LoadSettings(store, data, controls);
    EXPECT_FALSE(controls.CheckStartup);
    ASSERT_TRUE(SetUpStartupEntryAtFirstStart(store, folder, error));
    EXPECT_FALSE(StartupEntryExists());

    // Stored off with an entry someone else left: off.
    ASSERT_TRUE(store.WriteBool("Options", "StartUp Aan", false, error));
    WriteAll(StartupEntryPath(), "[Desktop Entry]\n");
    LoadSettings(store, data, controls);
    EXPECT_FALSE(controls.CheckStartup);
}

} // namespace
} // namespace natalium::test
