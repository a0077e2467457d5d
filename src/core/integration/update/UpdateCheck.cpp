/*
 * Runs the update check and the steps after it. EvaluateVersionList hands the fetch, and a ping
 * when the fetch brought nothing, to a TThread1 worker and polls it every 10 ms, calling `idle`,
 * asking `keepGoing` and watching the deadline. A one-digit result becomes the code, and any other
 * text is judged by ReadVersionList into `verdict_`. DownloadInstaller needs that verdict to be
 * kUpdateAdvised; after a verified download it sets the install mode that StartInstaller follows.
 * Services builds the real ping and fetch, which share a deadline that the fetch resets when it
 * begins.
 */
#include "core/integration/update/UpdateCheck.h"

#include "core/integration/about/MakerInfo.h"
#include "core/integration/update/PingReply.h"
#include "core/integration/update/TThread1.h"
#include "core/integration/update/UpdateServer.h"
#include "core/model/AppState.h"
#include "core/model/ProgramIdentity.h"
#include "core/support/Language.h"
#include "platform/ConfigStore.h"
#include "platform/FileOps.h"
#include "platform/HttpsClient.h"
#include "platform/Sha256.h"
#include "platform/StagedFile.h"
#include "platform/SystemInfo.h"
#include "platform/WatchedProgram.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace natalium {

namespace {

// The byte cap on any installer, whatever the list announces: 512 MiB is 536,870,912 bytes.
constexpr std::uint64_t kDownloadHardLimit = 512ull * 1024 * 1024;

// A host name that ping can only read as a host: letters, digits, ".", "-" and ":" (IPv6),
// not starting with "-", which ping would take for an option.
bool IsFitHostName(std::string_view host)
{
    // 253 characters is the longest a DNS name can be written; an empty name or one like "-f" is
    // refused before ping ever sees it.
    if (host.empty() || host.size() > 253 || host.front() == '-')
        return false;
    // Letters are tested by ASCII range, so "host name" (a blank) or a name with "/" fails here.
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '.' || c == '-' || c == ':';
    });
}

using Clock = std::chrono::steady_clock;

// A deadline already passed gives 0, never a negative count: one 250 ms ago returns 0.
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

// The one-character results of a fetch that stand for a result code.
bool IsCodeResult(std::string_view fetched)
{
    // Only "1" to "9" count as codes; "0" or any longer text goes on to ReadVersionList.
    return fetched.size() == 1 && fetched[0] >= '1' && fetched[0] <= '9';
}

char Upper(char c)
{
    // ASCII only: bytes outside 'a'..'z', such as parts of UTF-8 letters, pass through unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string UpdateAgentName()
{
    return std::string(kProductName) + "/" + kVersionNumber;
}

// The limits keep their defaults; the Maker.ini path is a plain concatenation, so `programFolder`
// must end in "/".
UpdateEnvironment UpdateEnvironmentFor(const ConfigStore& store, const std::string& programFolder,
                                       const std::string& languageCode)
{
    UpdateEnvironment environment;
    environment.serverBase = UpdateServerBase(store);
    environment.productName = kProductName;
    environment.versionText = VersionText(languageCode);
    environment.languageCode = languageCode;
    environment.programFolder = programFolder;
    environment.downloadsFolder = DownloadsFolder();
    environment.namePrefix = MakerInfo::Load(programFolder + kMakerFileName).NamePrefix;
    return environment;
}

int PingUpdateServer(const std::string& host, const std::function<void()>& idle,
                     int limitMilliseconds)
{
    // The host becomes ping's last argument, so it is checked first; an unfit name gives -1 just
    // like a ping that could not start.
    if (!IsFitHostName(host))
        return -1;
    // ping gives up after 5 seconds itself; the limit only guards against a name look-up
    // that hangs. Its output is read in the C locale, whatever the user's language.
    const ChildRun run = RunCapturingOutput({"ping", "-c", "1", "-W", "5", host}, {"LC_ALL=C"},
                                            limitMilliseconds, idle);
    // Once ping ran, its output decides: -2 with no reply line, 0 for an unreadable time, or the
    // rounded-up milliseconds.
    if (!run.started)
        return -1;
    return PingReplyMilliseconds(run.output);
}

std::string FetchVersionList(const std::function<ListAttempt()>& attempt)
{
    ListAttempt answer = attempt();
    // Only a connection that brought nothing is worth a second try: a certificate, an address
    // or a deadline will not be different a moment later.
    if (answer.text.empty() && answer.status < 400 && !answer.refused &&
        (answer.problem == HttpsProblem::None || answer.problem == HttpsProblem::Unreachable))
        answer = attempt();
    // A refused address is reported as NotHttps ("8") whatever problem the transfer gave; the
    // transfer problems are checked before the status and the text.
    switch (answer.refused ? HttpsProblem::NotHttps : answer.problem) {
    case HttpsProblem::NotHttps:
        return "8";
    case HttpsProblem::CertificateNotTrusted:
        return "6";
    case HttpsProblem::CertificateOtherName:
        return "7";
    case HttpsProblem::TooSlow:
        return "9";
    default:
        break;
    }
    // An error status wins over any text received, since that text is the server's error page.
    if (answer.status >= 400)
        return "2";
    if (answer.text.empty())
        return "1";
    // The received text is kept up to kMaxVersionListBytes + 1 bytes, so a size above the limit
    // still shows here and gives "2".
    if (answer.text == "Default.htm" || answer.text.size() < 50 ||
        answer.text.size() > kMaxVersionListBytes)
        return "2";
    return answer.text;
}

std::string FetchVersionList(const std::string& listAddress, int limitMilliseconds,
                             const std::atomic<bool>* stop)
{
    // One deadline covers both attempts: the second gets only what the first left over.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMilliseconds);
    return FetchVersionList([&] {
        ListAttempt answer;
        const int left = MillisecondsUntil(deadline);
        // When the first attempt used up the whole time, the second does no transfer and reports
        // TooSlow, which becomes "9".
        if (left <= 0) {
            answer.problem = HttpsProblem::TooSlow;
            return answer;
        }
        HttpsRequest request;
        request.url = listAddress;
        request.agent = UpdateAgentName();
        request.totalMilliseconds = left;
        // Whole seconds left, kept between 1 and 20: 30000 ms left gives 20, 4500 gives 4, 800
        // gives 1.
        request.connectSeconds = std::min(20L, std::max(1L, static_cast<long>(left / 1000)));
        request.idleSeconds = request.connectSeconds;
        const HttpsResult result = HttpsGet(
            request,
            [&answer](std::string_view block) {
                // The whole block is appended before the size test, so the text can pass the limit
                // by up to one block.
                answer.text.append(block);
                // One byte over the limit is enough to know the list is not ours.
                return answer.text.size() <= kMaxVersionListBytes;
            },
            [stop] { return stop == nullptr || !stop->load(); });
        answer.refused = result.refused;
        answer.status = result.status;
        answer.problem = result.problem;
        // Trimmed to the limit plus one byte, which bounds what is kept and still lets the caller
        // see the text was too long.
        if (answer.text.size() > kMaxVersionListBytes)
            answer.text.resize(kMaxVersionListBytes + 1);
        return answer;
    });
}

UpdateCheck::UpdateCheck(UpdateEnvironment environment) : environment_(std::move(environment)) {}

std::string UpdateCheck::ServerHost() const
{
    return ServerHostName(environment_.serverBase);
}

UpdateServices UpdateCheck::Services(std::function<void()> idle,
                                     std::function<bool()> keepGoing) const
{
    UpdateServices services;
    // The deadline lives in shared memory because the fetch resets it when it starts; the ping,
    // run after it, gets what remains, clamped to 1 to 30 seconds. With a 30000 ms limit and a
    // fetch that took 29500 ms, the ping gets 1000 ms; after 5000 ms it gets 25000.
    const int limit = environment_.limits.listMilliseconds;
    // The ping comes after the fetch and has what is left of the deadline (at least a moment).
    auto deadline =
        std::make_shared<Clock::time_point>(Clock::now() + std::chrono::milliseconds(limit));
    // The same flag is captured by `fetch` and set by EvaluateVersionList's endWith, so stopping
    // the check also ends the transfer.
    services.stop = std::make_shared<std::atomic<bool>>(false);
    services.ping = [host = ServerHost(), deadline] {
        return PingUpdateServer(host, {}, std::clamp(MillisecondsUntil(*deadline), 1000, 30000));
    };
    services.fetch = [address = ListAddress(), limit, deadline, stop = services.stop] {
        *deadline = Clock::now() + std::chrono::milliseconds(limit);
        return FetchVersionList(address, limit, stop.get());
    };
    services.idle = std::move(idle);
    services.keepGoing = std::move(keepGoing);
    // The ping may take a little beyond the list's own deadline.
    services.deadlineMilliseconds = limit + 2000;
    return services;
}

int UpdateCheck::EvaluateVersionList(const UpdateServices& services)
{
    // Both are reset first, so a check that ends early leaves no earlier verdict or install mode
    // behind.
    installMode_ = false;
    verdict_ = {};

    // A deadline of 0 or less means the loop below never gives up by time.
    const Clock::time_point giveUp =
        services.deadlineMilliseconds > 0
            ? Clock::now() + std::chrono::milliseconds(services.deadlineMilliseconds)
            : Clock::time_point::max();
    // Setting the stop flag ends the worker's transfer, so the worker's destructor, run on return,
    // usually finds it done within its one-second wait.
    const auto endWith = [&](int code) {
        if (services.stop)
            *services.stop = true;
        verdict_.code = code;
        return code;
    };
    const bool cancellable = static_cast<bool>(services.keepGoing);
    // The lambda holds copies of `fetch` and `ping`, not `services`, because the worker thread may
    // outlive this call.
    TThread1 worker([fetch = services.fetch, ping = services.ping] {
        std::string fetched = fetch ? fetch() : std::string("1");
        // The ping only runs after a fetch that brought nothing ("1"); no reply, or an unreadable
        // time, turns that into "5".
        if (fetched == "1" && ping && ping() <= 0)
            fetched = "5";
        return fetched;
    });
    while (!worker.WaitFor(10)) {
        if (services.idle)
            services.idle();
        if (cancellable && !services.keepGoing())
            return endWith(kCheckCancelled);
        if (Clock::now() >= giveUp)
            return endWith(kNoAnswerInTime);
    }
    // TakeResult is called once, and only after WaitFor returned true.
    const std::string fetched = worker.TakeResult();
    // A stop that came with the answer still counts: the user no longer waits for it.
    if (cancellable && !services.keepGoing())
        return endWith(kCheckCancelled);
    // The digit is the code itself, for example "6" gives 6; the rest of the verdict stays empty.
    if (IsCodeResult(fetched)) {
        verdict_.code = fetched[0] - '0';
        return verdict_.code;
    }
    // The list text is judged against this program's name and version text.
    verdict_ = ReadVersionList(fetched, environment_.productName, environment_.versionText);
    return verdict_.code;
}

std::vector<std::string> UpdateCheck::ResultLines() const
{
    const std::string& code = environment_.languageCode;
    const std::string& version = environment_.versionText;
    // Any code not named here, kPingTimeOut among them, gets the ping time-out line; a stopped
    // check gets no lines.
    switch (verdict_.code) {
    case kNoUpdateNeeded:
        return {EnNl(code, "No Update is needed,", "Een Update is niet nodig,"),
                EnNl(code, "you are using the latest version.", "u heeft de nieuwste versie."),
                EnNl(code, "Your current version is ", "Uw huidige versie is ") + version + "."};
    case kNoReaction:
        return {EnNl(code, "No reaction from Server", "De server reageert niet")};
    case kListNotReceived:
        return {EnNl(code, "File not downloaded correctly", "Het bestand is te klein")};
    case kProgramNotFound:
        return {EnNl(code, "Program Name not found", "Programma-naam niet gevonden")};
    case kUpdateAdvised:
        return {EnNl(code, "Update is advised", "Een Update wordt aanbevolen"), "",
                EnNl(code, "Your current version is ", "Uw huidige versie is ") + version,
                EnNl(code, "The latest version is ", "De nieuwste versie is ") +
                    verdict_.shownLatestVersion,
                EnNl(code, "The Download Name is ", "De Downloadnaam is ") + verdict_.downloadName};
    case kCertificateNotTrusted:
        return {EnNl(code, "The server's certificate is not trusted.",
                     "Het certificaat van de server wordt niet vertrouwd.")};
    case kCertificateOtherName:
        return {EnNl(code, "The server's certificate is for another name.",
                     "Het certificaat van de server hoort bij een andere naam.")};
    case kNotHttpsAddress:
        return {EnNl(code, "The address of the update server does not begin with https://.",
                     "Het adres van de updateserver begint niet met https://.")};
    case kNoAnswerInTime:
        return {
            EnNl(code, "The server did not answer in time.", "De server antwoordde niet op tijd.")};
    case kCheckCancelled:
        return {};
    case kPingTimeOut:
    default:
        return {EnNl(code, "Ping to", "Ping naar") + " " + ServerHost() + " " +
                EnNl(code, "gives Time-out", "geeft Time-out")};
    }
}

DownloadOutcome
UpdateCheck::DownloadInstaller(const std::function<void(std::uint64_t count)>& progress,
                               const std::function<bool()>& keepGoing, std::string& error)
{
    const std::string& name = verdict_.downloadName;
    const std::string& language = environment_.languageCode;
    const std::string removed =
        EnNl(language, " The download was removed.", " De download is verwijderd.");
    const auto failedBecause = [&](const std::string& reason) {
        error = EnNl(language, "The download of ", "Het downloaden van ") + name +
                EnNl(language, " failed: ", " is mislukt: ") + reason;
        return DownloadOutcome::Failed;
    };
    // The download name is joined to the server base and the Downloads folder, so it must be a
    // plain file name.
    if (verdict_.code != kUpdateAdvised || !IsPlainFileName(name)) {
        error = "no installer to download";
        return DownloadOutcome::Failed;
    }
    std::error_code ignored;
    // Errors are ignored here; a folder that could not be made shows up when the file is opened.
    std::filesystem::create_directories(environment_.downloadsFolder, ignored);
    StagedFile file;
    std::string reason;
    if (!file.Open(DownloadPath(), reason))
        return failedBecause(reason);

    // Twice the announced size, capped at 512 MiB: an announced 40000 KiB allows 81,920,000 bytes;
    // an announced 0 allows none.
    const std::uint64_t limit = std::min(kDownloadHardLimit, 2 * verdict_.sizeKiB * 1024);
    Sha256 checksum;
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
    bool cancelled = false;
    std::string writeError;
    HttpsRequest request;
    request.url = DownloadAddress();
    request.agent = UpdateAgentName();
    request.minimumBytesPerSecond = environment_.limits.downloadMinimumBytesPerSecond;
    request.idleSeconds = environment_.limits.downloadSlowSeconds;
    // Once `cancelled` is set it stays set; the same check runs after every block and as the
    // transfer's own keep-going test.
    const auto goOn = [&] {
        cancelled = cancelled || (keepGoing && !keepGoing());
        return !cancelled;
    };
    const HttpsResult result = HttpsGet(
        request,
        [&](std::string_view block) {
            // Bytes are counted before writing, so a block that passes the limit is never written
            // to the file.
            bytes += block.size();
            if (bytes > limit) {
                writeError = name +
                             EnNl(language, " is larger than the version list announces (",
                                  " is groter dan de versielijst aangeeft (") +
                             std::to_string(verdict_.sizeKiB) + " KiB)." + removed;
                return false;
            }
            if (!file.Write(block, writeError)) {
                writeError =
                    EnNl(language, "The download of ", "Het downloaden van ") + name +
                    EnNl(language, " could not be written: ", " kon niet worden geschreven: ") +
                    writeError + "." + removed;
                return false;
            }
            checksum.Add(block);
            // Counted per block with whole division: a 16384-byte block adds 16, a 1500-byte block
            // adds 1, and a 900-byte block adds 0.
            count += block.size() / 1024;
            if (progress)
                progress(count);
            return goOn();
        },
        goOn);

    // A stop by the user is reported first, then a size or write error of this code, and only then
    // the transfer's own failure.
    if (cancelled) {
        error = "the download was stopped";
        return DownloadOutcome::Cancelled;
    }
    if (!writeError.empty()) {
        error = writeError;
        return DownloadOutcome::Failed;
    }
    if (result.failed) {
        std::string why = result.error;
        if (result.status >= 400)
            why = EnNl(language, "the server answered ", "de server antwoordde ") +
                  std::to_string(result.status);
        else if (result.problem == HttpsProblem::TooSlow)
            why = EnNl(language, "the server sends it too slowly", "de server stuurt het te traag");
        // The "removed" note is added only when some bytes had arrived.
        return failedBecause(why + "." + (bytes > 0 ? removed : std::string()));
    }
    // With the per-block counting, 2 KiB spread over blocks smaller than 1024 bytes each still
    // counts as 0.
    if (count <= 1) {
        error = name +
                EnNl(language, " is too small to be an installer.",
                     " is te klein voor een installatiebestand.") +
                removed;
        return DownloadOutcome::Failed;
    }
    // The digest is compared as text, so the list's value must be written the way HexDigest writes
    // it; a list without a SHA-256 skips this test.
    if (!verdict_.sha256.empty() && checksum.HexDigest() != verdict_.sha256) {
        error =
            name +
            EnNl(language, " did not verify: its SHA-256 differs from the one in the version list.",
                 " is niet goedgekeurd: de SHA-256 verschilt van die in de versielijst.") +
            removed;
        return DownloadOutcome::Failed;
    }
    // Only Commit puts the file under its real name.
    if (!file.Commit(reason))
        return failedBecause(reason);

    // This version's own installer is not needed any more once the new one is in place.
    const std::string extension =
        name.find('.') == std::string::npos ? std::string() : name.substr(name.find('.'));
    // The extension is everything from the first "."; "x12.tar.gz" gives ".tar.gz", and the old
    // installer's name is built from this version's digits with it.
    const std::string oldName =
        environment_.productName + VersionDigits(environment_.versionText) + extension;
    // When the names match, the file just downloaded would be deleted, so nothing is removed.
    if (oldName != name)
        DeleteFileAt(environment_.downloadsFolder + oldName);
    // The install mode is set only here, after the commit and the deletion.
    installMode_ = true;
    return DownloadOutcome::Done;
}

std::vector<std::string> UpdateCheck::DownloadedLines() const
{
    const std::string& code = environment_.languageCode;
    const std::string& name = verdict_.downloadName;
    return {name + EnNl(code, " has been succesfully downloaded", " is met succes gedownload"),
            EnNl(code, "Click \"Install\" to install the progam",
                 "Klik \"Installeer\" om het progamma te installeren")};
}

std::string UpdateCheck::InstallerDisplayName() const
{
    const std::string& name = verdict_.downloadName;
    std::string display;
    // Only the part before the first "." is used, and its digits are dropped.
    for (const char c : name.substr(0, name.find('.')))
        if (c < '0' || c > '9')
            display += c;
    const std::string& prefix = environment_.namePrefix;
    // With prefix "ab", "abtool12.exe" gives "abTool"; with no prefix match, "tool3.exe" gives
    // "Tool".
    const std::size_t letter =
        !prefix.empty() && display.compare(0, prefix.size(), prefix) == 0 ? prefix.size() : 0;
    // An empty result, or one equal to the prefix, has no letter to upper-case.
    if (letter < display.size())
        display[letter] = Upper(display[letter]);
    return display;
}

std::string UpdateCheck::CompanionPath() const
{
    // `programFolder` ends in "/", so this is a path inside the program folder.
    return environment_.programFolder + environment_.productName + "_Sched";
}

bool UpdateCheck::StartInstaller(const InstallerHooks& hooks) const
{
    const std::string& code = environment_.languageCode;
    const std::string display = InstallerDisplayName();
    // `addLine` and `open` are called without a check, so both must be set; `wait`, `endCompanion`
    // and `endProgram` may be left empty.
    hooks.addLine("");
    hooks.addLine(EnNl(code, "The installation of ", "De installatie van ") + display +
                  EnNl(code, " is started.", " wordt gestart."));
    if (!hooks.open(DownloadPath())) {
        hooks.addLine(EnNl(code, "Installation failed.", "Installatie is mislukt."));
        return false;
    }
    hooks.addLine(EnNl(code, "The installation of ", "De installatie van ") + display +
                  EnNl(code, " has started.", " is gestart."));
    // The wait comes before the companion and the program are ended, so the windows can show the
    // new lines first.
    if (hooks.wait)
        hooks.wait(1000);
    if (hooks.endCompanion)
        hooks.endCompanion(CompanionPath());
    if (hooks.endProgram)
        hooks.endProgram();
    return true;
}

// StartProgram gets 3000 ms; only StartOutcome::Started counts as success.
bool OpenWithDesktop(const std::string& path, const std::function<void()>& idle)
{
    // Desktops that open the file in an application of their own return at once; a few keep
    // xdg-open running until that application ends, which is a start all the same.
    return StartProgram({"xdg-open", path}, 3000, idle) == StartOutcome::Started;
}

} // namespace natalium
