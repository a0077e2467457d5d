// The writers that have no command line of their own, run through the same core functions the
// windows call, for the kill test (kill_writers.py): each writer writes one of two versions of
// its files in turn, A and B, until it is killed, and `check` tells afterwards whether a file
// is torn (neither whole version) or mixed (values of both versions in one file).
//
//   natalium_kill_driver prepare WRITER WORK        makes the files the writer starts from
//   natalium_kill_driver write WRITER WORK [--once] writes A, B, A, ... (once: the other one)
//   natalium_kill_driver check WRITER WORK          prints "torn N mixed N"
//   natalium_kill_driver no-tmpfile PROGRAM ARG...  runs PROGRAM on a system without O_TMPFILE
//
// "--no-tmpfile" before the command runs the driver itself that way. WRITER is one of settings,
// word-order, log, autostart, tmp-rtf, backup. WORK is the test's own folder; the data and
// settings folders are the XDG folders of the environment. The program folder (the shipped
// templates) is NATALIUM_PROGRAM_FOLDER.
#include "core/app/ProgramSession.h"
#include "core/app/SettingsCommand.h"
#include "core/backup/BackupRestore.h"
#include "core/backup/BackupWriter.h"
#include "core/integration/desktop/StartupEntry.h"
#include "core/lists/ListActions.h"
#include "core/lists/RtfWriter.h"
#include "core/messages/WordOrderEditor.h"
#include "core/model/PersonUids.h"
#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "platform/AtomicWrite.h"
#include "platform/ConfigStore.h"
#include "platform/IniFile.h"
#include "platform/SystemInfo.h"

#include "../RecordingDialogs.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace natalium {
namespace {

namespace fs = std::filesystem;

// ---- A system without O_TMPFILE ----------------------------------------------------------------

// A seccomp filter that fails every open asking for an unnamed file with EOPNOTSUPP, the answer
// of vfat, exFAT and NFS. It stays in force across exec.
bool RefuseUnnamedFiles()
{
#if defined(__x86_64__)
    constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    constexpr std::uint32_t kUnnamed = 020000000; // __O_TMPFILE
    constexpr auto kOpenatFlags = static_cast<std::uint32_t>(offsetof(seccomp_data, args[2]));
#ifdef __NR_open
    constexpr auto kOpenFlags = static_cast<std::uint32_t>(offsetof(seccomp_data, args[1]));
#endif
    constexpr auto kRefuse = static_cast<std::uint32_t>(SECCOMP_RET_ERRNO | EOPNOTSUPP);
    const std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        // openat2 takes its flags in a structure the filter cannot read: it is refused as an
        // old kernel would, and the C library falls back to openat.
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, static_cast<std::uint32_t>(SECCOMP_RET_ERRNO | ENOSYS)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kOpenatFlags),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kUnnamed),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kUnnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kRefuse),
#ifdef __NR_open
        // (After an openat without the flag the accumulator holds 0, which is no call number.)
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_open, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kOpenFlags),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kUnnamed),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kUnnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kRefuse),
#endif
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(program.size()),
                            const_cast<sock_filter*>(program.data())};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// ---- Shared helpers ----------------------------------------------------------------------------

std::string ReadFile(const std::string& path, bool& exists)
{
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::string error;
    if (!WriteFileAtomically(path, content, error)) {
        std::cerr << path << ": " << error << '\n';
        std::exit(2);
    }
}

std::string ProgramFolder()
{
    const char* folder = std::getenv("NATALIUM_PROGRAM_FOLDER");
    return folder != nullptr ? folder : "";
}

std::string DataFolder()
{
    return DataFolderFor("Natalium");
}

// Padding that makes a file large enough for a kill to land inside its write now and then.
std::string Lines(char letter, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(1, letter) + " line " + std::to_string(i) + " of the padding\n";
    return text;
}

struct Verdict {
    int torn = 0;
    int mixed = 0;
};

// Which of the two versions `content` is: 'A', 'B', or 0 for neither.
char VersionOf(const std::string& content, const std::string& a, const std::string& b)
{
    return content == a ? 'A' : content == b ? 'B' : 0;
}

// ---- settings: the settings dialog's OK, then the dialog's position at its end -----------------

struct SettingsVersion {
    bool timer;
    const char* duration;
    bool update;
    const char* ahead;
    const char* back;
    bool sound;
    const char* mail;
    bool notify;
    int top;
    int left;
};
constexpr std::array<SettingsVersion, 2> kSettings = {{
    {true, "45", true, "20", "5", true, "a@natalium.example", true, 110, 120},
    {false, "90", false, "25", "7", false, "b@natalium.example", false, 220, 240},
}};

// The values each version stores, section by section: each section is one group that must come
// from one version.
std::map<std::string, std::map<std::string, std::string>> StoredSettings(const SettingsVersion& v)
{
    return {{"Options",
             {{"Timer Aan", v.timer ? "1" : "0"},
              {"Duur", v.duration},
              {"UpdatesCheck Aan", v.update ? "1" : "0"},
              {"Vooraf", v.ahead},
              {"Achteraf", v.back},
              {"Geluid Aan", v.sound ? "1" : "0"},
              {"e-mail", v.mail},
              {"Notify", v.notify ? "1" : "0"}}},
            {"Defaults",
             {{"OptionsTop", std::to_string(v.top)}, {"OptionsLeft", std::to_string(v.left)}}}};
}

struct Session {
    test::RecordingDialogs dialogs;
    SettingsEnvironment environment;
    ProgramSession session{ProgramFolder(), ConfigStore()};

    Session()
    {
        environment.defaultDataFolder = DataFolder();
        environment.screen = {1920, 1080};
        session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
        session.SetToday(DayNumberFromCivil(2026, 6, 15));
        session.ApplyStartupSettings(environment);
        session.RunStartupWork(dialogs);
    }
};

void OkSettings(Session& s, const SettingsVersion& v)
{
    SettingsControls controls = s.session.SettingsDialogControls();
    controls.TimerAan = v.timer;
    controls.DuurEdit = v.duration;
    controls.UpdateCheck = v.update;
    controls.VoorafEdit = v.ahead;
    controls.AchterafEdit = v.back;
    controls.GeluidCheckBox = v.sound;
    controls.MailEdit = v.mail;
    controls.NotifyCheckBox = v.notify;
    s.session.SetSettingsDialogControls(controls);
    SettingsRequest apply(controls, s.environment, s.dialogs);
    apply.setStartupEntry = [](bool, std::string&) { return true; };
    s.session.AcceptSettings(apply);
    std::string error;
    s.session.KeepSettingsDialogPlace(v.top, v.left, error);
}

Verdict CheckSettings()
{
    Verdict verdict;
    IniFile document;
    std::string error;
    if (!IniFile::LoadChecked(ConfigStore().FilePath(), document, error)) {
        verdict.torn = 1;
        return verdict;
    }
    const auto a = StoredSettings(kSettings[0]);
    const auto b = StoredSettings(kSettings[1]);
    for (const auto& [section, values] : a) {
        std::set<char> seen;
        for (const auto& [name, value] : values) {
            const std::string stored = document.ReadString(section, name);
            if (stored == value)
                seen.insert('A');
            else if (stored == b.at(section).at(name))
                seen.insert('B');
            else
                ++verdict.torn;
        }
        if (seen.size() > 1)
            ++verdict.mixed;
    }
    return verdict;
}

// ---- word-order: the word-order dialog's OK ----------------------------------------------------

void SetVocabulary(Vocabulary& vocabulary, char letter)
{
    for (std::size_t i = 0; i < kWordCount; ++i)
        vocabulary.words.values[i] = std::string(1, letter) + "-word-" + std::to_string(i);
    for (std::string& position : vocabulary.order.unknownAge)
        position = std::string(1, letter) + "u ";
    for (std::string& position : vocabulary.order.knownAge)
        position = std::string(1, letter) + "k ";
}

Verdict CheckWordOrder()
{
    Verdict verdict;
    IniFile document;
    std::string error;
    if (!IniFile::LoadChecked(DataFolder() + kVocabularyFileName, document, error)) {
        verdict.torn = 1;
        return verdict;
    }
    std::set<char> seen;
    const auto look = [&](const std::string& value) {
        if (value.size() >= 2 && (value[0] == 'A' || value[0] == 'B'))
            seen.insert(value[0]);
        else
            ++verdict.torn;
    };
    for (std::string_view key : kWordKeys)
        look(document.ReadString("Trans_us", key));
    for (std::size_t i = 1; i <= kUnknownAgePositionsSaved; ++i)
        look(document.ReadString("Order_us", "Textu" + std::to_string(i)));
    for (std::size_t i = 1; i <= kKnownAgePositionsSaved; ++i)
        look(document.ReadString("Order_us", "Textk" + std::to_string(i)));
    if (seen.size() > 1)
        verdict.mixed = 1;
    return verdict;
}

// ---- the writers -------------------------------------------------------------------------------

struct Work {
    std::string folder; // ends in "/"
    std::string restore(char letter) const { return folder + "restore-" + letter + "/"; }
    std::string program(char letter) const { return folder + "program-" + letter + "/"; }
    std::string backupBase() const { return folder + "backup/"; }
};

RichDocument ListDocument(char letter)
{
    RichDocument document;
    for (int i = 0; i < 4000; ++i) {
        Paragraph paragraph;
        TextRun run;
        run.text = std::string(1, letter) + " person " + std::to_string(i);
        paragraph.runs.push_back(run);
        paragraph.tabStops = {120};
        document.paragraphs.push_back(paragraph);
    }
    return document;
}

// The files a backup copies, in the order it copies them.
std::vector<std::string> BackedUp()
{
    std::vector<std::string> names;
    for (const std::string& extension : BackupExtensions("Natalium"))
        names.push_back("Natalium." + extension);
    return names;
}

std::string BackupDateFolder(const Work& work)
{
    return work.backupBase() + "Natalium/" + BackupDateText(DayNumberFromCivil(2026, 6, 15)) + "/";
}

// The sources are made newer than their copies, so that each run copies every one of them.
void MakeSourcesNewer(const Work& work)
{
    for (const std::string& name : BackedUp()) {
        struct stat source {
        }, copy{};
        const std::string from = DataFolder() + name;
        if (::stat(from.c_str(), &source) != 0)
            continue;
        std::time_t newest = source.st_mtim.tv_sec;
        if (::stat((BackupDateFolder(work) + name).c_str(), &copy) == 0)
            newest = std::max(newest, copy.st_mtim.tv_sec);
        const timespec times[2] = {{0, UTIME_OMIT}, {newest + 20, 0}};
        ::utimensat(AT_FDCWD, from.c_str(), times, 0);
    }
}

void Backup(const Work& work)
{
    test::RecordingDialogs dialogs;
    const ConfigStore store;
    BackupContext context(store, dialogs);
    context.dataFolder = DataFolder();
    context.today = DayNumberFromCivil(2026, 6, 15);
    MakeSourcesNewer(work);
    const BackupFolderOutcome folders = MakeBackupFolders(
        work.backupBase(), "Natalium", BackupDateText(context.today), context.languageCode);
    if (folders.ok)
        SchrijfBackup(context, folders.dateFolder);
}

// One write of `letter`'s version by `writer`; the session (settings) is made on first use.
void WriteOnce(const std::string& writer, const Work& work, char letter)
{
    static std::unique_ptr<Session> session;
    static std::unique_ptr<Vocabulary> vocabulary;
    static std::unique_ptr<TSettings> settings;
    static std::unique_ptr<WordOrderEditor> editor;
    static int today = DayNumberFromCivil(2026, 6, 15);
    if (writer == "settings") {
        if (!session)
            session = std::make_unique<Session>();
        OkSettings(*session, kSettings[letter == 'A' ? 0 : 1]);
    } else if (writer == "word-order") {
        if (!editor) {
            vocabulary = std::make_unique<Vocabulary>(DataFolder());
            settings = std::make_unique<TSettings>();
            settings->VocabularySection = "Trans_us";
            settings->WordOrderSection = "Order_us";
            editor = std::make_unique<WordOrderEditor>(
                *vocabulary,
                WordOrderSettings{settings->VocabularySection, settings->WordOrderSection,
                                  settings->LanguageCode},
                today, "Natalium");
        }
        SetVocabulary(*vocabulary, letter);
        std::string error;
        editor->Accept(error);
    } else if (writer == "log") {
        test::RecordingDialogs dialogs;
        RestoreContext context(dialogs);
        context.dataFolder = DataFolder();
        RunRestore(context, work.restore(letter), {"Natalium.log"});
    } else if (writer == "autostart") {
        std::string error;
        SetStartupEntry(true, work.program(letter), error);
    } else if (writer == "tmp-rtf") {
        std::string error;
        SaveListToTemp(DataFolder(), ListDocument(letter), "ENU", error);
    } else if (writer == "backup") {
        Backup(work);
    }
}

// The version the writer's files hold now ('A' when they cannot tell), so that each write
// changes them.
char CurrentVersion(const std::string& writer, const Work& work)
{
    bool exists = false;
    if (writer == "settings")
        return ConfigStore().ReadString("Options", "Duur", "") == kSettings[1].duration ? 'B' : 'A';
    if (writer == "word-order")
        return IniFile::Load(DataFolder() + kVocabularyFileName)
                           .ReadString("Trans_us", "Birthday")
                           .substr(0, 1) == "B"
                   ? 'B'
                   : 'A';
    if (writer == "log")
        return ReadFile(DataFolder() + "Natalium.log", exists).substr(0, 1) == "B" ? 'B' : 'A';
    if (writer == "autostart")
        return ReadFile(StartupEntryPath(), exists).find(work.program('B')) != std::string::npos
                   ? 'B'
                   : 'A';
    if (writer == "tmp-rtf")
        return ReadFile(WorkingFilePath(DataFolder()), exists).find("B person") != std::string::npos
                   ? 'B'
                   : 'A';
    return 'A';
}

void Prepare(const std::string& writer, const Work& work)
{
    const std::string data = DataFolder();
    const std::string program = ProgramFolder();
    WriteFile(data + "Natalium.dat", "17-05-1990 Anna\r\n03-06-1985 Bert\r\n");
    std::string error;
    if (!WriteFileAtomically(data + kVocabularyFileName,
                             CopySource{program + kVocabularyTemplateName}, error)) {
        std::cerr << "no vocabulary template in " << program << ": " << error << '\n';
        std::exit(2);
    }
    if (writer == "settings") {
        // Lines of a hand-edited file make the settings file large enough to be caught in its
        // write; they are kept through every rewrite.
        WriteFile(ConfigStore().FilePath(), "[Notes]\n" + Lines('N', 4000));
    } else if (writer == "word-order") {
        bool exists = false;
        const std::string ini = ReadFile(data + kVocabularyFileName, exists);
        WriteFile(data + kVocabularyFileName, ini + "\n[Notes]\n" + Lines('N', 4000));
    } else if (writer == "log") {
        for (char letter : {'A', 'B'})
            WriteFile(work.restore(letter) + "Natalium.log", Lines(letter, 40000));
    } else if (writer == "backup") {
        WriteFile(data + "Natalium.dat", Lines('D', 40000));
        WriteFile(data + "Natalium.log", Lines('L', 20000));
        WriteFile(data + kUidFileName, Lines('U', 4000));
    }
    WriteOnce(writer, work, 'A');
}

Verdict Check(const std::string& writer, const Work& work)
{
    Verdict verdict;
    bool exists = false;
    const auto whole = [&](const std::string& path, const std::string& a, const std::string& b) {
        const std::string content = ReadFile(path, exists);
        if (VersionOf(content, a, b) == 0)
            ++verdict.torn;
    };
    if (writer == "settings")
        return CheckSettings();
    if (writer == "word-order")
        return CheckWordOrder();
    if (writer == "log") {
        bool ignored = false;
        whole(DataFolder() + "Natalium.log", ReadFile(work.restore('A') + "Natalium.log", ignored),
              ReadFile(work.restore('B') + "Natalium.log", ignored));
    } else if (writer == "autostart") {
        whole(StartupEntryPath(), StartupEntryText(work.program('A') + kProgramFileName),
              StartupEntryText(work.program('B') + kProgramFileName));
    } else if (writer == "tmp-rtf") {
        whole(WorkingFilePath(DataFolder()), WriteRtf(ListDocument('A')),
              WriteRtf(ListDocument('B')));
    } else if (writer == "backup") {
        std::string list;
        for (const std::string& name : BackedUp()) {
            bool ignored = false;
            const std::string source = ReadFile(DataFolder() + name, ignored);
            whole(BackupDateFolder(work) + name, source, source);
            list += DataFolder() + name + "\r\n";
        }
        whole(BackupDateFolder(work) + "Natalium.lst", list, list);
    }
    return verdict;
}

int Run(std::vector<std::string> arguments)
{
    if (!arguments.empty() && arguments[0] == "--no-tmpfile") {
        if (!RefuseUnnamedFiles()) {
            std::cerr << "cannot refuse O_TMPFILE here: " << std::strerror(errno) << '\n';
            return 77;
        }
        arguments.erase(arguments.begin());
    }
    if (arguments.size() >= 2 && arguments[0] == "no-tmpfile") {
        if (!RefuseUnnamedFiles()) {
            std::cerr << "cannot refuse O_TMPFILE here: " << std::strerror(errno) << '\n';
            return 77;
        }
        std::vector<char*> argv;
        for (std::size_t i = 1; i < arguments.size(); ++i)
            argv.push_back(arguments[i].data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::cerr << arguments[1] << ": " << std::strerror(errno) << '\n';
        return 127;
    }
    if (arguments.size() < 3) {
        std::cerr << "usage: natalium_kill_driver [--no-tmpfile] prepare|write|check WRITER WORK "
                     "[--once]\n";
        return 2;
    }
    const std::string& command = arguments[0];
    const std::string& writer = arguments[1];
    Work work{arguments[2]};
    if (work.folder.back() != '/')
        work.folder += '/';
    if (command == "prepare") {
        Prepare(writer, work);
        return 0;
    }
    if (command == "check") {
        const Verdict verdict = Check(writer, work);
        std::cout << "torn " << verdict.torn << " mixed " << verdict.mixed << '\n';
        return 0;
    }
    if (command == "write") {
        const bool once = arguments.size() > 3 && arguments[3] == "--once";
        char letter = CurrentVersion(writer, work) == 'A' ? 'B' : 'A';
        do {
            WriteOnce(writer, work, letter);
            letter = letter == 'A' ? 'B' : 'A';
        } while (!once);
        return 0;
    }
    std::cerr << "unknown command " << command << '\n';
    return 2;
}

} // namespace
} // namespace natalium

int main(int argc, char** argv)
{
    return natalium::Run(std::vector<std::string>(argv + 1, argv + argc));
}
