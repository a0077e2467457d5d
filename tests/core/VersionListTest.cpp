// Reading the version list, the ping's output and the update server's address: the rules that
// decide what the update window says.
#include "core/integration/update/VersionList.h"
#include "core/integration/update/PingReply.h"
#include "core/integration/update/UpdateCheck.h"
#include "core/integration/update/UpdateServer.h"
#include "platform/ConfigStore.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace natalium::test {
namespace {

// A list as the server keeps it: other programs' lines around ours, lines ended by CR LF.
std::string ListWith(const std::string& line)
{
    // The header line contains "Natalium" but no comma, and the Agenda and Notes lines come before
    // and after ours. A match therefore has to be on our name as the first comma-separated field
    // of a line, not on the first line that mentions the name.
    return "Birthday programs of the Natalium team\r\n"
           "Agenda,Agenda120.deb,,900,,Agenda 1.20,Agenda 1.20\r\n" +
           line + "\r\nNotes,Notes310.deb,c,400,,,\r\n";
}

// One row of the verdict table: what the server sent, the running version, and what the update
// window is told.
struct VerdictCase {
    // Row label, used both as the printed value and, through CaseName, as the generated test name.
    const char* name;
    // The full text handed to ReadVersionList: either a list, or a one-character code such as "1"
    // or "2" that stands for a failed fetch.
    std::string fetched;
    // The running program's version text; its language word ("version" or "versie") has no effect
    // on the verdict.
    std::string version;
    // Expected verdict code, one of the k-constants from VersionList.h.
    int code;
    // Latest version as shown to the user, built from the list line. For example, download name
    // Natalium235.deb with letter b gives "2.35b". It stays empty when no usable line was found.
    std::string shown;
};

// Lets GoogleTest print a failing row by its name instead of dumping the raw bytes of the struct.
void PrintTo(const VerdictCase& verdict, std::ostream* out)
{
    *out << verdict.name;
}

class VersionListVerdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VersionListVerdicts, DecidesWhatTheUpdateWindowSays)
{
    // Each row is checked on two outputs only: the verdict code and the version as the window
    // would show it.
    const VerdictCase& c = GetParam();
    // "Natalium" is the program name searched for as the first field of a list line.
    const VersionListVerdict verdict = ReadVersionList(c.fetched, "Natalium", c.version);
    EXPECT_EQ(verdict.code, c.code);
    EXPECT_EQ(verdict.shownLatestVersion, c.shown);
}

// Sixty-four hexadecimal characters, the length a checksum needs in field 4; the "five fields are
// enough" row relies on this.
const std::string kChecksum(64, 'a');

INSTANTIATE_TEST_SUITE_P(
    VersionList, VersionListVerdicts,
    ::testing::ValuesIn(std::vector<VerdictCase>{
        {"newer digits, no letter", ListWith("Natalium,Natalium235.exe,,1450,,Nieuw,New"),
         "version 2.34a", kUpdateAdvised, "2.35"},
        {"same digits, newer letter", ListWith("Natalium,Natalium234.exe,b,1450,,x,y"),
         "version 2.34a", kUpdateAdvised, "2.34b"},
        {"same digits and letter", ListWith("Natalium,Natalium234.exe,a,1450,,x,y"),
         "version 2.34a", kNoUpdateNeeded, "2.34a"},
        {"same digits, no letter", ListWith("Natalium,Natalium234.exe,,1450,,x,y"), "version 2.34a",
         kNoUpdateNeeded, "2.34"},
        {"Dutch version text", ListWith("Natalium,Natalium235.deb,,1450,,x,y"), "versie 2.34a",
         kUpdateAdvised, "2.35"},
        {"digits compare as text: 1000 < 999", ListWith("Natalium,Natalium1000.deb,,1,,x,y"),
         "version 9.99", kNoUpdateNeeded, "1.00"},
        {"digits compare as text: 999 > 1000", ListWith("Natalium,Natalium999.deb,,1,,x,y"),
         "version 10.00", kUpdateAdvised, "9.99"},
        {"five fields are enough", ListWith("Natalium,Natalium235.deb,,1450," + kChecksum),
         "version 2.34a", kUpdateAdvised, "2.35"},
        {"lines ended by LF alone",
         "Versions\nNatalium,Natalium235.deb,,1450,,x,y\nNotes,Notes310.deb,c,400,,,\n",
         "version 2.34a", kUpdateAdvised, "2.35"},
        {"nothing received", "1", "version 2.34a", kNoReaction, ""},
        {"list not received", "2", "version 2.34a", kListNotReceived, ""},
        {"no line of ours", ListWith("Natalia,Natalia235.deb,,1450,,x,y"), "version 2.34a",
         kProgramNotFound, ""},
        {"our name without a comma is not our line",
         "Natalium and friends: see the site for details of all versions\r\n", "version 2.34a",
         kProgramNotFound, ""},
        {"four fields", ListWith("Natalium,Natalium235.deb,,1450"), "version 2.34a",
         kListNotReceived, ""},
        {"path in the download name", ListWith("Natalium,../Natalium235.deb,,1450,,x,y"),
         "version 2.34a", kListNotReceived, ""},
        {"absolute download name", ListWith("Natalium,/tmp/Natalium235.deb,,1450,,x,y"),
         "version 2.34a", kListNotReceived, ""},
        {"hidden download name", ListWith("Natalium,.Natalium235.deb,,1450,,x,y"), "version 2.34a",
         kListNotReceived, ""},
        {"download name without version", ListWith("Natalium,Setup.deb,,1450,,x,y"),
         "version 2.34a", kListNotReceived, ""},
        {"size is no number", ListWith("Natalium,Natalium235.deb,,14k,,x,y"), "version 2.34a",
         kListNotReceived, ""},
        {"size is zero", ListWith("Natalium,Natalium235.deb,,0,,x,y"), "version 2.34a",
         kListNotReceived, ""},
        {"size is empty", ListWith("Natalium,Natalium235.deb,,,,x,y"), "version 2.34a",
         kListNotReceived, ""},
    }),
    [](const ::testing::TestParamInfo<VerdictCase>& verdict) {
        // Each row reports under a name derived from its name field, so a failure points to the
        // row directly.
        return CaseName(verdict.param.name);
    });

TEST(VersionList, FieldsOfTheProgramLine)
{
    const std::string sum = "0123456789ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef";
    VersionListVerdict verdict =
        ReadVersionList(ListWith("Natalium,Natalium235.deb,b,1450," + sum + ",Nieuw,New"),
                        "Natalium", "version 2.34a");
    EXPECT_EQ(verdict.downloadName, "Natalium235.deb");
    EXPECT_EQ(verdict.latestDigits, "235");
    // The letter comes from field 2; in the table, an empty field 2 gives "no letter" and shows as
    // "2.35".
    EXPECT_EQ(verdict.latestLetter, 'b');
    // Field 3 is the download size in KiB. The table rejects a non-number ("14k"), zero and an
    // empty field with kListNotReceived.
    EXPECT_EQ(verdict.sizeKiB, 1450u);
    EXPECT_EQ(verdict.sha256, "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    // Field 4 without 64 hexadecimal digits is no checksum: lists without one keep working.
    for (const std::string& field :
         {std::string("release notes"), sum.substr(1), sum + "0", sum.substr(1) + "g"}) {
        // The four field values are: plain text, 63 characters, 65 characters, and 64 characters
        // ending in 'g'. None is a valid checksum, so each leaves sha256 empty while the update is
        // still advised.
        verdict = ReadVersionList(ListWith("Natalium,Natalium235.deb,,10," + field), "Natalium",
                                  "version 2.34a");
        EXPECT_EQ(verdict.code, kUpdateAdvised) << field;
        EXPECT_EQ(verdict.sha256, "") << field;
    }
    // The empty field between "a" and "b" is kept, but the empty field after the trailing comma is
    // dropped, giving three parts rather than four.
    EXPECT_EQ(SplitListLine("a,,b,"), (std::vector<std::string>{"a", "", "b"}));
    // Only the digits after the blank are kept: "2.34a" loses the dot and the letter and becomes
    // "234". This is why the table compares "1000" and "999" as text.
    EXPECT_EQ(VersionDigits("version 2.34a"), "234");
    EXPECT_EQ(VersionLetter("version 2.34a"), 'a');
    EXPECT_EQ(VersionLetter("version 2.34"), '\0');
    // Only a lowercase letter counts as the version letter; an uppercase 'A' reads as no letter.
    EXPECT_EQ(VersionLetter("version 2.34A"), '\0');
}

// FetchVersionList calls the given function once per attempt. It returns either the list text or a
// one-character code. Here the codes are "1" after two empty attempts, "2" for error statuses and
// bodies that are too short, too long or "Default.htm", and "6", "7", "8" and "9" for the refusals
// and HTTPS problems named in each case.
TEST(VersionList, FetchAttempts)
{
    const std::string list = ListWith("Natalium,Natalium235.deb,,1450,,x,y");
    const struct {
        const char* name;
        // Answers are handed out in order, one per attempt; at most two are ever needed.
        std::vector<ListAttempt> answers;
        std::string expected;
        // Number of attempts the fetch must make. A second attempt follows only an empty first one
        // with no HTTPS problem that would recur, or an Unreachable one.
        std::size_t attempts;
    } cases[] = {
        {"answer at once", {{list, 200, false}}, list, 1},
        {"first attempt empty, second the list", {{"", 0, false}, {list, 200, false}}, list, 2},
        {"nothing twice", {{"", 0, false}, {"", 0, false}}, "1", 2},
        {"http:// refused", {{"", 0, true}}, "8", 1},
        // A reason that a second attempt would meet again is told at once.
        {"untrusted certificate", {{"", 0, false, HttpsProblem::CertificateNotTrusted}}, "6", 1},
        {"certificate for another name",
         {{"", 0, false, HttpsProblem::CertificateOtherName}},
         "7",
         1},
        {"no answer in time", {{"", 0, false, HttpsProblem::TooSlow}}, "9", 1},
        {"unreachable twice",
         {{"", 0, false, HttpsProblem::Unreachable}, {"", 0, false, HttpsProblem::Unreachable}},
         "1",
         2},
        {"error status", {{"", 404, false}}, "2", 1},
        {"server error after an empty attempt", {{"", 0, false}, {"", 500, false}}, "2", 2},
        {"49 characters", {{std::string(49, 'x'), 200, false}}, "2", 1},
        {"50 characters", {{std::string(50, 'x'), 200, false}}, std::string(50, 'x'), 1},
        {"Default.htm", {{"Default.htm", 200, false}}, "2", 1},
        {"over 1 MiB", {{std::string(kMaxVersionListBytes + 1, 'x'), 200, false}}, "2", 1},
    };
    for (const auto& c : cases) {
        std::size_t made = 0;
        // at() throws if the fetch asks for more answers than the case lists, so an extra attempt
        // fails the test instead of reading past the vector.
        const std::string fetched = FetchVersionList([&] { return c.answers.at(made++); });
        EXPECT_EQ(fetched, c.expected) << c.name;
        EXPECT_EQ(made, c.attempts) << c.name;
    }
}

// The language code decides the version text: "NLD" gets "versie 2.34a", and every other code gets
// "version 2.34a".
UpdateEnvironment Environment(const std::string& language)
{
    UpdateEnvironment environment;
    // The host part, updates.natalium.example, is what appears in the ping time-out message.
    environment.serverBase = "https://updates.natalium.example/update/";
    environment.productName = "Natalium";
    environment.versionText = language == "NLD" ? "versie 2.34a" : "version 2.34a";
    environment.languageCode = language;
    // The companion path in InstallerStart is built as this folder plus the product name plus
    // "_Sched".
    environment.programFolder = "/opt/natalium/";
    // The installer opened by StartInstaller is looked for here, as this folder plus the download
    // name.
    environment.downloadsFolder = "/home/anna/Downloads/";
    // Prefix kept as written at the start of the installer's display name; see
    // InstallerDisplayName.
    environment.namePrefix = "NT";
    return environment;
}

// The whole evaluation with a ping and a fetch that answer as given; the fetch still runs on
// the worker thread.
int Evaluate(UpdateCheck& check, int ping, std::function<std::string()> fetch)
{
    UpdateServices services;
    services.ping = [ping] { return ping; };
    services.fetch = std::move(fetch);
    // The idle count is not checked here. TheWindowsKeepWorkingWhileTheListIsFetched is the test
    // that checks it.
    int idles = 0;
    services.idle = [&idles] { ++idles; };
    return check.EvaluateVersionList(services);
}

TEST(UpdateCheck, ResultCodesAndTheirTexts)
{
    const std::string newer = ListWith("Natalium,Natalium235.deb,,1450,,x,y");
    const std::string same = ListWith("Natalium,Natalium234.deb,a,1450,,x,y");
    const struct {
        const char* name;
        // Ping result in milliseconds. -2 is what PingReplyMilliseconds gives for no reply, and 0
        // what it gives when the time cannot be read.
        int ping;
        std::string fetched;
        int code;
        std::vector<std::string> english;
        std::vector<std::string> dutch;
    } cases[] = {
        {"no update",
         12,
         same,
         kNoUpdateNeeded,
         {"No Update is needed,", "you are using the latest version.",
          "Your current version is version 2.34a."},
         {"Een Update is niet nodig,", "u heeft de nieuwste versie.",
          "Uw huidige versie is versie 2.34a."}},
        {"no reaction",
         12,
         "1",
         kNoReaction,
         {"No reaction from Server"},
         {"De server reageert niet"}},
        {"list too short",
         12,
         "2",
         kListNotReceived,
         {"File not downloaded correctly"},
         {"Het bestand is te klein"}},
        {"not in the list",
         12,
         ListWith("Agenda2,Agenda2.deb,,1,,,"),
         kProgramNotFound,
         {"Program Name not found"},
         {"Programma-naam niet gevonden"}},
        {"update advised",
         12,
         newer,
         kUpdateAdvised,
         {"Update is advised", "", "Your current version is version 2.34a",
          "The latest version is 2.35", "The Download Name is Natalium235.deb"},
         {"Een Update wordt aanbevolen", "", "Uw huidige versie is versie 2.34a",
          "De nieuwste versie is 2.35", "De Downloadnaam is Natalium235.deb"}},
        {"ping failed and nothing came",
         -2,
         "1",
         kPingTimeOut,
         {"Ping to updates.natalium.example gives Time-out"},
         {"Ping naar updates.natalium.example geeft Time-out"}},
        // Networks that block ping: the list still decides.
        {"ping failed, list came",
         -2,
         newer,
         kUpdateAdvised,
         {"Update is advised", "", "Your current version is version 2.34a",
          "The latest version is 2.35", "The Download Name is Natalium235.deb"},
         {"Een Update wordt aanbevolen", "", "Uw huidige versie is versie 2.34a",
          "De nieuwste versie is 2.35", "De Downloadnaam is Natalium235.deb"}},
        {"ping time unreadable, short list",
         0,
         "2",
         kListNotReceived,
         {"File not downloaded correctly"},
         {"Het bestand is te klein"}},
    };
    for (const auto& c : cases) {
        // Each case runs once per language on a fresh UpdateCheck, so the result lines of one run
        // cannot leak into the next.
        for (const std::string language : {"ENU", "NLD"}) {
            UpdateCheck check(Environment(language));
            EXPECT_EQ(Evaluate(check, c.ping, [&c] { return c.fetched; }), c.code) << c.name;
            EXPECT_EQ(check.ResultLines(), language == "NLD" ? c.dutch : c.english)
                << c.name << " " << language;
            // Evaluating the list alone never switches the check into install mode, whatever the
            // verdict.
            EXPECT_FALSE(check.InstallMode());
        }
    }
}

// The fetch here is the real FetchVersionList driven by a scripted attempt function. The first
// attempt returns an empty body with status 200, which forces a second attempt; the ping of -2
// does not stop the list from deciding.
TEST(UpdateCheck, SecondAttemptAfterAnEmptyFirstIsEvaluatedNormally)
{
    UpdateCheck check(Environment("ENU"));
    int attempts = 0;
    const int code = Evaluate(check, -2, [&attempts] {
        return FetchVersionList([&attempts] {
            // The counter is incremented inside the condition, so the first call returns an empty
            // string and every later call returns the list.
            return ListAttempt{++attempts == 1 ? std::string()
                                               : ListWith("Natalium,Natalium235.deb,,9,,x,y"),
                               200, false};
        });
    });
    EXPECT_EQ(code, kUpdateAdvised);
    EXPECT_EQ(attempts, 2);
    // The verdict from the second attempt is kept by the check and can be read back afterwards.
    EXPECT_EQ(check.Verdict().downloadName, "Natalium235.deb");
}

TEST(UpdateCheck, TheWindowsKeepWorkingWhileTheListIsFetched)
{
    UpdateCheck check(Environment("ENU"));
    UpdateServices services;
    services.ping = [] { return 3; };
    services.fetch = [] {
        // The 200 ms delay keeps the worker busy long enough for the idle callback to run at least
        // five times on the calling thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return ListWith("Natalium,Natalium235.deb,,9,,x,y");
    };
    int idles = 0;
    services.idle = [&idles] { ++idles; };
    EXPECT_EQ(check.EvaluateVersionList(services), kUpdateAdvised);
    EXPECT_GE(idles, 5); // polled about every 10 ms while the worker was busy
}

// The display name is built from the download name. Digits and the extension are dropped,
// including ".tar.gz" as a whole; the first letter after the prefix is capitalised; and the prefix
// stays as written only when it matches exactly. For example, "NTnatalium235.deb" becomes
// "NTNatalium", but "ntnatalium235.deb" becomes "Ntnatalium".
TEST(UpdateCheck, InstallerDisplayName)
{
    const struct {
        std::string downloadName;
        std::string prefix;
        std::string expected;
    } cases[] = {
        {"Natalium235.deb", "NT", "Natalium"},
        {"natalium235.deb", "NT", "Natalium"},
        {"NTnatalium235.deb", "NT", "NTNatalium"},
        {"ntnatalium235.deb", "NT", "Ntnatalium"}, // the prefix is matched as written
        {"NT235.deb", "NT", "NT"},
        {"na2ta3lium.tar.gz", "", "Natalium"},
    };
    for (const auto& c : cases) {
        UpdateEnvironment environment = Environment("ENU");
        environment.namePrefix = c.prefix;
        UpdateCheck check(environment);
        // A ping of 1 and a list with letter 'z' ensure the verdict advises an update for every
        // download name.
        Evaluate(check, 1, [&c] { return ListWith("Natalium," + c.downloadName + ",z,9,,x,y"); });
        EXPECT_EQ(check.InstallerDisplayName(), c.expected) << c.downloadName;
    }
}

TEST(UpdateCheck, InstallerStart)
{
    // Runs once with an installer that fails to open and once with one that opens, to cover both
    // sequences of hooks.
    for (const bool opens : {false, true}) {
        UpdateCheck check(Environment("NLD"));
        Evaluate(check, 1, [] { return ListWith("Natalium,Natalium235.deb,,9,,x,y"); });
        std::vector<std::string> lines;
        std::string opened;
        std::string companion;
        int waited = 0;
        bool ended = false;
        UpdateCheck::InstallerHooks hooks;
        hooks.addLine = [&lines](const std::string& line) { lines.push_back(line); };
        hooks.open = [&](const std::string& path) {
            opened = path;
            return opens;
        };
        // Waits are summed, so the check below tests the total delay of 1000 ms, not how it is
        // split into calls.
        hooks.wait = [&waited](int ms) { waited += ms; };
        hooks.endCompanion = [&companion](const std::string& path) {
            companion = path;
            // The return value 1 is passed back to StartInstaller; the test only records which
            // path was ended.
            return 1;
        };
        hooks.endProgram = [&ended] { ended = true; };
        EXPECT_EQ(check.StartInstaller(hooks), opens);
        // The installer path is the downloads folder plus the download name from the verdict,
        // whether or not opening succeeds.
        EXPECT_EQ(opened, "/home/anna/Downloads/Natalium235.deb");
        if (opens) {
            EXPECT_EQ(lines,
                      (std::vector<std::string>{"", "De installatie van Natalium wordt gestart.",
                                                "De installatie van Natalium is gestart."}));
            EXPECT_EQ(waited, 1000);
            // Only after a successful open are the companion ended, at the program folder plus
            // "Natalium_Sched", and the program itself asked to end.
            EXPECT_EQ(companion, "/opt/natalium/Natalium_Sched");
            EXPECT_TRUE(ended);
        } else {
            EXPECT_EQ(lines,
                      (std::vector<std::string>{"", "De installatie van Natalium wordt gestart.",
                                                "Installatie is mislukt."}));
            // After a failed open, neither the companion nor the program is touched, so the user
            // stays in the running program.
            EXPECT_EQ(companion, "");
            EXPECT_FALSE(ended);
        }
    }
}

// A reply's "time=" value is rounded up to whole milliseconds: 12.3 gives 13, 0.045 gives 1, and
// 7.000 stays 7. Output with no "time=" at all gives -2. A "time=" that cannot be read, whether it
// lacks " ms", is not a number or uses a decimal comma, gives 0.
TEST(PingReply, LinuxPingOutputs)
{
    const std::string header = "PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n";
    const struct {
        const char* name;
        std::string output;
        int expected;
    } cases[] = {
        {"reply",
         header + "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=12.3 ms\n\n"
                  "--- 127.0.0.1 ping statistics ---\n"
                  "1 packets transmitted, 1 received, 0% packet loss, time 0ms\n"
                  "rtt min/avg/max/mdev = 12.331/12.331/12.331/0.000 ms\n",
         13},
        {"fraction of a millisecond",
         header + "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms\n", 1},
        {"whole milliseconds",
         header + "64 bytes from host (10.0.0.1): icmp_seq=1 ttl=57 time=250 ms\n", 250},
        {"zero fraction", header + "64 bytes from 10.0.0.1: icmp_seq=1 ttl=57 time=7.000 ms\n", 7},
        {"time-out",
         header + "\n--- 10.255.255.1 ping statistics ---\n"
                  "1 packets transmitted, 0 received, 100% packet loss, time 0ms\n",
         -2},
        {"unreachable", header + "From 10.0.0.1 icmp_seq=1 Destination Host Unreachable\n", -2},
        {"no output (unknown host)", "", -2},
        {"no \"=\"", header + "64 bytes from 127.0.0.1: icmp_seq 1 ttl 64 time 0.045 ms\n", -2},
        {"no \"ms\"", header + "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045\n", 0},
        {"time no number", header + "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=fast ms\n", 0},
        {"decimal comma", header + "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0,045 ms\n", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PingReplyMilliseconds(c.output), c.expected) << c.name;
}

TEST(UpdateServer, AddressFromTheSettingsFile)
{
    // The settings file starts out absent in a new folder, so the first read finds no address.
    const fs::path file = NewFolder("config") / "Natalium.conf";
    const ConfigStore store(file.string());
    // With no address in the file, the built-in default is returned.
    EXPECT_EQ(UpdateServerBase(store), "https://natalium.example/update/");
    // The default is never written: a later build with a real server is not held back.
    EXPECT_EQ(ReadAll(file).find("UpdateServer"), std::string::npos);

    // The key is written in lowercase with blanks around the value and no trailing slash. The read
    // trims the blanks and adds the slash.
    WriteAll(file, "[Options]\nupdateserver=  https://127.0.0.1:8443/natalium  \n");
    EXPECT_EQ(UpdateServerBase(store), "https://127.0.0.1:8443/natalium/");

    const struct {
        std::string address;
        std::string host;
    } hosts[] = {
        {"https://natalium.example/update/", "natalium.example"},
        {"https://127.0.0.1:8443/x/", "127.0.0.1"},
        {"https://user@updates.example:443/", "updates.example"},
        {"https://[::1]:8443/", "::1"},
        {"https://updates.example?x", "updates.example"},
        {"updates.example/x/", ""},
    };
    for (const auto& h : hosts)
        EXPECT_EQ(ServerHostName(h.address), h.host) << h.address;
}

} // namespace
} // namespace natalium::test
