// The update check against a real HTTPS server on 127.0.0.1 (started and stopped by each
// test), with the real ping and the real child processes. A `ping` or `xdg-open` put first on
// PATH stands in for a network that blocks ping or a desktop without an application.
#include "core/integration/update/UpdateCheck.h"
#include "platform/HttpsClient.h"
#include "platform/Sha256.h"
#include "platform/WatchedProgram.h"

#include "../HttpsTestServer.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

namespace natalium::test {
namespace {

std::string ListWith(const std::string& line)
{
    return "Birthday programs of the Natalium team\r\n"
           "Agenda,Agenda120.deb,,900,,Agenda 1.20,Agenda 1.20\r\n" +
           line + "\r\n";
}

std::string Installer(std::size_t size)
{
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        content[i] = static_cast<char>((i * 7919) % 251);
    return content;
}

std::string Sha256Of(const std::string& content)
{
    Sha256 sum;
    sum.Add(content);
    return sum.HexDigest();
}

void WriteScript(const fs::path& path, const std::string& body)
{
    WriteAll(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

// Sets an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// One server per test, serving `root`, trusted through SSL_CERT_FILE.
class UpdateServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        work = NewFolder("update");
        root = work / "root";
        downloads = work / "home" / "Downloads";
        fs::create_directories(root / "ok");
        fs::create_directories(downloads);
        server = std::make_unique<HttpsTestServer>(root.string(), (work / "cert").string(),
                                                   "127.0.0.1", (work / "requests.log").string());
        ASSERT_TRUE(server->Running());
        trust = std::make_unique<ScopedEnv>("SSL_CERT_FILE", server->CertificateFile());
    }

    UpdateEnvironment Environment(const std::string& folder, const std::string& language = "ENU")
    {
        UpdateEnvironment environment;
        environment.serverBase = server->Address(folder);
        environment.productName = "Natalium";
        environment.versionText = language == "NLD" ? "versie 2.34a" : "version 2.34a";
        environment.languageCode = language;
        environment.programFolder = Slashed(work / "program");
        environment.downloadsFolder = Slashed(downloads);
        environment.namePrefix = "NT";
        return environment;
    }

    // Publishes an installer in root/ok and a list announcing it.
    std::string Publish(const std::string& name, const std::string& content,
                        const std::string& sizeKiB, const std::string& checksum)
    {
        WriteAll(root / "ok" / name, content);
        WriteAll(root / "ok" / "versions.dat",
                 ListWith("Natalium," + name + ",," + sizeKiB + "," + checksum + ",Nieuw,New"));
        return content;
    }

    // Everything under the work folder except the server's own files.
    std::vector<std::string> FilesOutsideTheServer()
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(work)) {
            const std::string path = fs::relative(entry.path(), work).string();
            if (entry.is_regular_file() && path.rfind("root/", 0) != 0 &&
                path.rfind("cert/", 0) != 0 && path != "requests.log")
                files.push_back(path);
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path work;
    fs::path root;
    fs::path downloads;
    std::unique_ptr<HttpsTestServer> server;
    std::unique_ptr<ScopedEnv> trust;
};

TEST_F(UpdateServerTest, WholeCheckForEveryAnswer)
{
    WriteAll(root / "ok" / "versions.dat", ListWith("Natalium,Natalium235.deb,,1450,,Nieuw,New"));
    WriteAll(root / "same" / "versions.dat", ListWith("Natalium,Natalium234.deb,a,1450,,x,y"));
    WriteAll(root / "short" / "versions.dat", "Natalium,Natalium235.deb,,1,,x,y\r\n");
    WriteAll(root / "other" / "versions.dat", ListWith("Notes,Notes310.deb,c,400,,,"));
    WriteAll(
        root / "html" / "versions.dat",
        "<!DOCTYPE html><html><head><title>Welcome</title></head><body>It works</body></html>");
    WriteAll(root / "binary" / "versions.dat", Installer(5000));
    WriteAll(root / "empty" / "versions.dat", "");
    WriteAll(root / "damaged" / "versions.dat", ListWith("Natalium,Natalium235.deb,,1450"));
    const struct {
        std::string folder;
        int code;
    } cases[] = {
        {"ok/", kUpdateAdvised},
        {"same/", kNoUpdateNeeded},
        {"close/", kNoReaction},             // the connection closes without an answer
        {"empty/", kNoReaction},             // an empty body is no answer either
        {"first-empty/ok/", kUpdateAdvised}, // the second attempt brings the list
        {"short/", kListNotReceived},
        {"status/404/", kListNotReceived},
        {"status/500/", kListNotReceived},
        {"big/2000000/", kListNotReceived}, // read no further than 1 MiB
        {"damaged/", kListNotReceived},
        {"other/", kProgramNotFound},
        {"html/", kProgramNotFound},
        {"binary/", kProgramNotFound},
    };
    for (const auto& c : cases) {
        UpdateCheck check(Environment(c.folder));
        EXPECT_EQ(check.EvaluateVersionList(check.Services()), c.code) << c.folder;
    }
    // Nothing was written anywhere but by the server.
    EXPECT_EQ(FilesOutsideTheServer(), std::vector<std::string>{});
    // Every request carried the program's agent name.
    const std::string log = ReadAll(work / "requests.log");
    EXPECT_NE(log.find("/ok/versions.dat Natalium/2.34a\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("curl"), std::string::npos) << log;
}

TEST_F(UpdateServerTest, BlockedPingStillFetchesTheList)
{
    WriteAll(root / "ok" / "versions.dat", ListWith("Natalium,Natalium235.deb,,1450,,Nieuw,New"));
    const fs::path bin = work / "bin";
    // A network that drops ping: ping's own output for a lost packet, and status 1.
    WriteScript(bin / "ping",
                "echo 'PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.'\n"
                "echo\necho '1 packets transmitted, 0 received, 100% packet loss, time 0ms'\n"
                "exit 1\n");
    const ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));
    EXPECT_EQ(PingUpdateServer("127.0.0.1"), -2);

    UpdateCheck check(Environment("ok/"));
    EXPECT_EQ(check.EvaluateVersionList(check.Services()), kUpdateAdvised);
    UpdateCheck silent(Environment("close/"));
    EXPECT_EQ(silent.EvaluateVersionList(silent.Services()), kPingTimeOut);
    EXPECT_EQ(silent.ResultLines(), std::vector<std::string>{"Ping to 127.0.0.1 gives Time-out"});
}

TEST_F(UpdateServerTest, UntrustedCertificatesAreRefused)
{
    WriteAll(root / "ok" / "versions.dat", ListWith("Natalium,Natalium235.deb,,1450,,Nieuw,New"));
    // A self-signed certificate nobody trusts: the trusted file holds another one.
    HttpsTestServer stranger(root.string(), (work / "stranger").string());
    ASSERT_TRUE(stranger.Running());
    // A trusted certificate made out to another name.
    HttpsTestServer misnamed(root.string(), (work / "misnamed").string(), "other.example");
    ASSERT_TRUE(misnamed.Running());
    const std::string bundle = (work / "bundle.pem").string();
    WriteAll(bundle, ReadAll(server->CertificateFile()) + ReadAll(misnamed.CertificateFile()));
    const ScopedEnv trusted("SSL_CERT_FILE", bundle);

    // Each is refused with its own reason, in the user's language.
    const struct {
        const HttpsTestServer* server;
        int code;
        std::string english;
        std::string dutch;
    } cases[] = {
        {&stranger, kCertificateNotTrusted, "The server's certificate is not trusted.",
         "Het certificaat van de server wordt niet vertrouwd."},
        {&misnamed, kCertificateOtherName, "The server's certificate is for another name.",
         "Het certificaat van de server hoort bij een andere naam."},
    };
    for (const auto& c : cases) {
        for (const std::string language : {"ENU", "NLD"}) {
            UpdateEnvironment environment = Environment("ok/", language);
            environment.serverBase = c.server->Address("ok/");
            UpdateCheck check(environment);
            EXPECT_EQ(check.EvaluateVersionList(check.Services()), c.code) << c.english;
            EXPECT_EQ(check.ResultLines(),
                      std::vector<std::string>{language == "NLD" ? c.dutch : c.english});
        }
    }
    UpdateCheck trustedCheck(Environment("ok/"));
    EXPECT_EQ(trustedCheck.EvaluateVersionList(trustedCheck.Services()), kUpdateAdvised);
}

TEST_F(UpdateServerTest, PlainHttpIsRefusedWithoutAsking)
{
    UpdateEnvironment environment = Environment("ok/");
    environment.serverBase = "http://127.0.0.1:" + std::to_string(server->Port()) + "/ok/";
    UpdateCheck check(environment);
    EXPECT_EQ(check.EvaluateVersionList(check.Services()), kNotHttpsAddress);
    EXPECT_EQ(check.ResultLines(), std::vector<std::string>{"The address of the update server "
                                                            "does not begin with https://."});
    environment.languageCode = "NLD";
    UpdateCheck dutch(environment);
    dutch.EvaluateVersionList(dutch.Services());
    EXPECT_EQ(dutch.ResultLines(),
              std::vector<std::string>{"Het adres van de updateserver begint niet met https://."});
    EXPECT_EQ(ReadAll(work / "requests.log"), "");
    HttpsRequest request;
    request.url = environment.serverBase + "versions.dat";
    const HttpsResult result = HttpsGet(request, [](std::string_view) { return true; });
    EXPECT_TRUE(result.refused);
}

// A server that keeps silent or trickles is given up on at the deadline, not whenever the
// server likes; a server that is down still reads as no reaction.
TEST_F(UpdateServerTest, TheListMustComeWithinTheDeadline)
{
    WriteAll(root / "ok" / "versions.dat",
             ListWith("Natalium,Natalium235.deb,,1450,,Nieuw,New") + std::string(200, ' '));
    int closedPort = 0;
    {
        HttpsTestServer gone(root.string(), (work / "gone").string());
        ASSERT_TRUE(gone.Running());
        closedPort = gone.Port();
    }
    const struct {
        std::string base;
        int code;
        std::string english;
        std::string dutch;
    } cases[] = {
        {server->Address("silent/"), kNoAnswerInTime, "The server did not answer in time.",
         "De server antwoordde niet op tijd."},
        {server->Address("slow/10/ok/"), kNoAnswerInTime, "The server did not answer in time.",
         "De server antwoordde niet op tijd."},
        {"https://127.0.0.1:" + std::to_string(closedPort) + "/ok/", kNoReaction,
         "No reaction from Server", "De server reageert niet"},
    };
    for (const auto& c : cases) {
        for (const std::string language : {"ENU", "NLD"}) {
            UpdateEnvironment environment = Environment("ok/", language);
            environment.serverBase = c.base;
            // Short, so that the test waits little: every case here ends at or before it.
            environment.limits.listMilliseconds = 300;
            UpdateCheck check(environment);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(check.EvaluateVersionList(check.Services()), c.code) << c.base;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6)) << c.base;
            EXPECT_EQ(check.ResultLines(),
                      std::vector<std::string>{language == "NLD" ? c.dutch : c.english});
        }
    }
    // The product's deadline is half a minute.
    EXPECT_EQ(UpdateLimits().listMilliseconds, 30000);
}

TEST_F(UpdateServerTest, AStoppedCheckEndsAtOnceAndShowsNothing)
{
    UpdateCheck check(Environment("silent/"));
    const auto start = std::chrono::steady_clock::now();
    const auto keepGoing = [&start] {
        return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300);
    };
    EXPECT_EQ(check.EvaluateVersionList(check.Services({}, keepGoing)), kCheckCancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(check.ResultLines(), std::vector<std::string>{});
}

TEST_F(UpdateServerTest, ADownloadThatCrawlsFails)
{
    const std::string installer = Installer(40 * 1024);
    Publish("Natalium235.deb", installer, "40", "");
    UpdateEnvironment environment = Environment("slow/1000/ok/");
    environment.limits.downloadMinimumBytesPerSecond = 4096;
    environment.limits.downloadSlowSeconds = 1; // the shortest the transfer library takes
    UpdateCheck check(environment);
    ASSERT_EQ(check.EvaluateVersionList(check.Services()), kUpdateAdvised);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_EQ(check.DownloadInstaller(
                  {}, [] { return true; }, error),
              DownloadOutcome::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(error, "The download of Natalium235.deb failed: the server sends it too slowly. The "
                     "download was removed.");
    EXPECT_EQ(NamesIn(downloads), std::vector<std::string>{});
    // The product asks at least 1 KiB a second over half a minute.
    EXPECT_EQ(UpdateLimits().downloadMinimumBytesPerSecond, 1024);
    EXPECT_EQ(UpdateLimits().downloadSlowSeconds, 30);
}

TEST_F(UpdateServerTest, DownloadWithProgressIntoTheDownloadsFolder)
{
    const std::string content = Publish("Natalium235.deb", Installer(100 * 1024 + 300), "101",
                                        Sha256Of(Installer(100 * 1024 + 300)));
    // Last version's installer goes once the new one is in place; other files stay.
    WriteAll(downloads / "Natalium234.deb", "old installer");
    WriteAll(downloads / "holiday.jpg", "photo");

    UpdateCheck check(Environment("ok/"));
    ASSERT_EQ(check.EvaluateVersionList(check.Services()), kUpdateAdvised);
    std::vector<std::uint64_t> counts;
    std::string error;
    EXPECT_EQ(check.DownloadInstaller([&counts](std::uint64_t count) { counts.push_back(count); },
                                      [] { return true; }, error),
              DownloadOutcome::Done)
        << error;
    EXPECT_TRUE(check.InstallMode());
    EXPECT_EQ(ReadAll(downloads / "Natalium235.deb"), content);
    EXPECT_EQ(NamesIn(downloads), (std::vector<std::string>{"Natalium235.deb", "holiday.jpg"}));
    // One count per block of at most 2 KiB: 2 KiB blocks add 2, the last short block less.
    ASSERT_GE(counts.size(), 51u);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.back(), 100u);
    EXPECT_EQ(check.DownloadedLines(),
              (std::vector<std::string>{"Natalium235.deb has been succesfully downloaded",
                                        "Click \"Install\" to install the progam"}));
}

TEST_F(UpdateServerTest, RefusedDownloadsLeaveNothingBehind)
{
    const std::string installer = Installer(40 * 1024);
    const struct {
        const char* name;
        std::string sizeKiB;
        std::string checksum;
        std::string served; // what the server holds under the name
        bool keepGoing;
        DownloadOutcome outcome;
        const char* told; // what the user reads
    } cases[] = {
        {"checksum differs", "40", std::string(64, '0'), installer, true, DownloadOutcome::Failed,
         "Natalium235.deb did not verify: its SHA-256 differs from the one in the version list. "
         "The download was removed."},
        {"more than twice the size", "15", "", installer, true, DownloadOutcome::Failed,
         "Natalium235.deb is larger than the version list announces (15 KiB). The download was "
         "removed."},
        {"missing on the server", "40", "", "", true, DownloadOutcome::Failed,
         "The download of Natalium235.deb failed: the server answered 404."},
        {"too small to be an installer", "1", "", std::string(1500, 'x'), true,
         DownloadOutcome::Failed,
         "Natalium235.deb is too small to be an installer. The download was removed."},
        {"stopped by the user", "40", "", installer, false, DownloadOutcome::Cancelled,
         "the download was stopped"},
    };
    for (const auto& c : cases) {
        // A complete earlier download of the same name is not lost to a failed one.
        WriteAll(downloads / "Natalium235.deb", "earlier download");
        WriteAll(downloads / "Natalium234.deb", "old installer");
        fs::remove(root / "ok" / "Natalium235.deb");
        if (!c.served.empty())
            WriteAll(root / "ok" / "Natalium235.deb", c.served);
        WriteAll(root / "ok" / "versions.dat",
                 ListWith("Natalium,Natalium235.deb,," + c.sizeKiB + "," + c.checksum + ",x,y"));
        UpdateCheck check(Environment("ok/"));
        ASSERT_EQ(check.EvaluateVersionList(check.Services()), kUpdateAdvised) << c.name;
        std::string error;
        EXPECT_EQ(check.DownloadInstaller(
                      {}, [&c] { return c.keepGoing; }, error),
                  c.outcome)
            << c.name << ": " << error;
        EXPECT_EQ(error, c.told) << c.name;
        EXPECT_FALSE(check.InstallMode()) << c.name;
        EXPECT_EQ(NamesIn(downloads),
                  (std::vector<std::string>{"Natalium234.deb", "Natalium235.deb"}))
            << c.name;
        EXPECT_EQ(ReadAll(downloads / "Natalium235.deb"), "earlier download") << c.name;
    }
}

TEST_F(UpdateServerTest, ANameWithAPathIsNeverDownloaded)
{
    WriteAll(root / "ok" / "versions.dat", ListWith("Natalium,../Natalium235.deb,,1,,x,y"));
    WriteAll(root / "Natalium235.deb", Installer(4096));
    UpdateCheck check(Environment("ok/"));
    EXPECT_EQ(check.EvaluateVersionList(check.Services()), kListNotReceived);
    std::string error;
    EXPECT_EQ(check.DownloadInstaller({}, {}, error), DownloadOutcome::Failed);
    EXPECT_EQ(FilesOutsideTheServer(), std::vector<std::string>{});
    EXPECT_EQ(ReadAll(work / "requests.log").find("Natalium235.deb"), std::string::npos);
}

TEST(PingUpdateServer, RealPingAndItsFailures)
{
    // The loopback address answers; no network is needed.
    EXPECT_GT(PingUpdateServer("127.0.0.1"), 0);

    const fs::path bin = NewFolder("bin");
    const fs::path record = bin / "arguments";
    WriteScript(bin / "ping",
                "echo \"$@\" > '" + record.string() +
                    "'\n"
                    "echo '64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms'\n");
    {
        const ScopedEnv path("PATH", bin.string());
        EXPECT_EQ(PingUpdateServer("updates.example"), 1);
        EXPECT_EQ(ReadAll(record), "-c 1 -W 5 updates.example\n");
        // A host ping would take for an option, or that holds blanks, is never passed on.
        fs::remove(record);
        EXPECT_EQ(PingUpdateServer("-f"), -1);
        EXPECT_EQ(PingUpdateServer("a b"), -1);
        EXPECT_EQ(PingUpdateServer(""), -1);
        EXPECT_FALSE(fs::exists(record));
    }
    const ScopedEnv nowhere("PATH", NewFolder("empty").string());
    EXPECT_EQ(PingUpdateServer("127.0.0.1"), -1);
}

TEST(OpenWithDesktop, StartsTheOpenerWithoutAShell)
{
    const fs::path bin = NewFolder("bin");
    const fs::path record = bin / "arguments";
    const std::string path =
        "/home/anna/Downloads/Natalium235.deb; touch " + (bin / "owned").string();
    const ScopedEnv onPath("PATH", bin.string());

    WriteScript(bin / "xdg-open", "printf '%s\\n' \"$@\" > '" + record.string() + "'\n");
    EXPECT_TRUE(OpenWithDesktop(path));
    EXPECT_EQ(ReadAll(record), path + "\n");
    EXPECT_FALSE(fs::exists(bin / "owned"));

    // xdg-open's status when no application is found.
    WriteScript(bin / "xdg-open", "exit 3\n");
    EXPECT_FALSE(OpenWithDesktop(path));
    // Still busy after the grace time: started.
    WriteScript(bin / "xdg-open", "exec /bin/sleep 1\n");
    EXPECT_EQ(StartProgram({"xdg-open", path}, 200), StartOutcome::Started);
    fs::remove(bin / "xdg-open");
    EXPECT_FALSE(OpenWithDesktop(path));
}

} // namespace
} // namespace natalium::test
