#include "platform/SystemInfo.h"

#include "platform/FileOps.h"

#include "platform/Utf8Text.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace {

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// An XDG base folder from the environment; relative values are to be ignored.
std::string XdgFolder(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    std::string folder = (value != nullptr && value[0] == '/') ? std::string(value)
                                                               : HomeFolder() + fallbackBelowHome;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string FirstNonEmptyEnvironment(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    std::string folder;
    if (home != nullptr && *home != '\0')
        folder = home;
    else if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir)
        folder = entry->pw_dir;
    else
        folder = "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string ProgramFolder()
{
    if (const char* forced = std::getenv("NATALIUM_PROGRAM_FOLDER"); forced && *forced)
        return WithSlash(forced);
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return WithSlash(std::filesystem::current_path(ec).string());
    return WithSlash(executable.parent_path().string());
}

std::string LanguageCodeForLocale(std::string_view localeName)
{
    // The territory decides for Dutch: Dutch of Suriname or Aruba stays English, as it did with
    // the Windows language identifiers this rule comes from.
    for (std::string_view dutch : {"nl_NL", "nl_BE"}) {
        if (StartsWithNoCase(localeName, dutch) &&
            (localeName.size() == dutch.size() ||
             std::string_view(".@").find(localeName[dutch.size()]) != std::string_view::npos))
            return "NLD";
    }
    if (StartsWithNoCase(localeName, "af") &&
        (localeName.size() == 2 ||
         std::string_view("_.@").find(localeName[2]) != std::string_view::npos))
        return "NLD";
    return "ENU";
}

std::string SystemLanguageCode()
{
    return LanguageCodeForLocale(FirstNonEmptyEnvironment({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

std::string DataFolderFor(std::string_view productName)
{
    const std::filesystem::path base = XdgFolder("XDG_DATA_HOME", "/.local/share");
    const std::filesystem::path folder = base / productName;
    // Base folders made here (~/.local, ~/.local/share) are the user's alone, as the base
    // directory specification asks; existing ones are left as they are.
    CreatePrivateFolders(base.string());
    // The data file holds other people's birthdays: only the user may look into the folder, also
    // one that an earlier version or a file manager made open to others. A link standing in its
    // place leads to a folder the user chose elsewhere, which is left as it is.
    if (::mkdir(folder.c_str(), 0700) != 0) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
            ::chmod(folder.c_str(), info.st_mode & 07700);
    }
    return WithSlash(folder.string());
}

std::string DownloadsFolder()
{
    const std::string home = HomeFolder();
    std::ifstream dirs(XdgFolder("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 17, "XDG_DOWNLOAD_DIR=") != 0)
            continue;
        std::string value = line.substr(start + 17);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The file's format allows "$HOME/..." or an absolute path, with \" and \\ escapes.
        std::string unescaped;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            unescaped += value[i];
        }
        if (unescaped.rfind("$HOME", 0) == 0)
            unescaped = home + unescaped.substr(5);
        else if (unescaped.rfind("${HOME}", 0) == 0)
            unescaped = home + unescaped.substr(7);
        if (!unescaped.empty() && unescaped.front() == '/')
            return WithSlash(unescaped);
    }
    return home + "/Downloads/";
}

bool IsNtFamily()
{
    return true;
}

std::string ShortDateFormatForPattern(std::string_view dateFormat)
{
    for (std::size_t i = 0; i + 1 < dateFormat.size(); ++i) {
        if (dateFormat[i] != '%')
            continue;
        std::size_t at = i + 1;
        if (dateFormat[at] == 'E' || dateFormat[at] == 'O') // alternative-era modifiers
            ++at;
        if (at >= dateFormat.size())
            break;
        switch (dateFormat[at]) {
        case 'Y':
        case 'y':
        case 'C':
        case 'G':
        case 'g':
        case 'F':
            return "yyyy-mm-dd";
        case 'm':
        case 'b':
        case 'B':
        case 'h':
        case 'D':
            return "mm-dd-yyyy";
        case 'd':
        case 'e':
            return "dd-mm-yyyy";
        default: // "%%" (a literal percent sign) and fields that show no date order
            break;
        }
        i = at;
    }
    return "dd-mm-yyyy";
}

std::string SystemShortDateFormat()
{
    std::string name = FirstNonEmptyEnvironment({"LC_ALL", "LC_TIME", "LANG"});
    if (name.empty())
        name = "C";
    locale_t locale = ::newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        locale = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return ShortDateFormatForPattern("");
    const std::string pattern = ::nl_langinfo_l(D_FMT, locale);
    ::freelocale(locale);
    return ShortDateFormatForPattern(pattern);
}

std::string UserName()
{
    if (const passwd* entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    std::string name = FirstNonEmptyEnvironment({"USER", "LOGNAME"});
    return name.empty() ? "Default User" : name;
}

} // namespace natalium
