#include "core/integration/desktop/StartupEntry.h"

#include "core/settings/SettingsModel.h"

#include "platform/AtomicWrite.h"
#include "platform/FileOps.h"
#include "platform/ProcessControl.h"
#include "platform/SystemInfo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace natalium {

namespace {
// The desktop reads the entry; it holds nothing private.
const AtomicWriteOptions kReadableByAll = [] {
    AtomicWriteOptions options;
    options.mode = 0644;
    options.links = LinkRule::Replace; // a link there is replaced, never the file it names
    return options;
}();
} // namespace

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOptions = "Options";
// The settings' own key of the option (SettingsModel.h).
constexpr std::string_view kStartupValue = kStartupOn.key;

bool RemoveEntry(const std::string& path, std::string& error)
{
    std::error_code code;
    fs::remove(path, code); // a missing file is no error
    if (code) {
        error = path + ": " + code.message();
        return false;
    }
    return true;
}

} // namespace

std::string StartupExecLine(std::string_view programFile)
{
    if (programFile.empty() || programFile.front() != '/')
        return {};
    // Inside a quoted argument '"', '`', '$' and '\' take a backslash; then the string rules of
    // the file double every backslash. '%' starts a field code and is written "%%".
    std::string line = "\"";
    for (char c : programFile) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return {};
        switch (c) {
        case '"':
        case '`':
        case '$':
            line += "\\\\";
            line += c;
            break;
        case '\\':
            line += "\\\\\\\\";
            break;
        case '%':
            line += "%%";
            break;
        default:
            line += c;
        }
    }
    line += "\" a";
    return line;
}

std::string StartupEntryText(std::string_view programFile)
{
    const std::string exec = StartupExecLine(programFile);
    if (exec.empty())
        return {};
    // TryExec makes the session skip the entry once the program is gone, instead of failing
    // at every log-on. A plain string value: only the backslash needs escaping (control
    // characters were refused with the Exec line).
    std::string tryExec;
    for (char c : programFile) {
        if (c == '\\')
            tryExec += '\\';
        tryExec += c;
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Natalium\n"
           "Name[nl]=Natalium\n"
           "Comment=Shows the birthdays around today when you log on\n"
           "Comment[nl]=Toont bij het aanmelden de verjaardagen rond vandaag\n"
           "TryExec=" +
           tryExec +
           "\n"
           "Exec=" +
           exec +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool SetStartupEntry(bool on, const std::string& programFolder, std::string& error)
{
    error.clear();
    EndProcessesByPath(programFolder + kCompanionFileName);

    const std::string folder = AutostartFolder();
    const std::string entry = folder + "Natalium.desktop";
    if (!RemoveEntry(folder + kCompanionFileName + ".desktop", error))
        return false;
    if (!on)
        return RemoveEntry(entry, error);

    const std::string programFile = programFolder + kProgramFileName;
    const std::string text = StartupEntryText(programFile);
    if (text.empty()) {
        error = programFile + ": " + std::strerror(EINVAL);
        return false;
    }
    if (!CreatePrivateFolders(folder)) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    // The entry is replaced in one step, so a crash while switching leaves the old entry or the
    // new one, never none. Something other than a file or a link there is removed first.
    std::error_code code;
    const fs::file_status status = fs::symlink_status(entry, code);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status) &&
        !RemoveEntry(entry, error))
        return false;
    std::string reason;
    if (!WriteFileAtomically(entry, text, reason, kReadableByAll)) {
        error = entry + ": " + reason;
        return false;
    }
    return true;
}

bool SetUpStartupEntryAtFirstStart(const ConfigStore& store, const std::string& programFolder,
                                   std::string& error)
{
    error.clear();
    // Two different defaults tell a missing value from any stored one.
    if (store.ReadString(kOptions, kStartupValue, "0") ==
        store.ReadString(kOptions, kStartupValue, "1"))
        return true;
    const bool written = SetStartupEntry(true, programFolder, error);
    std::string storeError;
    const bool stored = store.WriteBool(kOptions, kStartupValue, written, storeError);
    if (written && !stored)
        error = storeError;
    return written && stored;
}

} // namespace natalium
