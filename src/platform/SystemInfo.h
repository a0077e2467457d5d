#pragma once
// Facts about the system and the user that the program reads at start-up: where the program and
// the user's files live, which language and date format the user's locale asks for.
#include <string>
#include <string_view>

namespace natalium {

// Folder of the running executable, ending in "/". The environment variable
// NATALIUM_PROGRAM_FOLDER, when set, names it instead (tests run the program from elsewhere).
std::string ProgramFolder();

// "NLD" for Dutch of the Netherlands or Belgium and for Afrikaans, "ENU" for every other locale.
std::string LanguageCodeForLocale(std::string_view localeName);
// The language code of the first non-empty of LC_ALL, LC_MESSAGES and LANG.
std::string SystemLanguageCode();

// The per-user data folder ($XDG_DATA_HOME/<product>/, default ~/.local/share/<product>/),
// ending in "/". It is created with its parents; the product folder itself is private (0700),
// and an existing one is made so (a link in its place is left alone).
std::string DataFolderFor(std::string_view productName);

// The user's Downloads folder (XDG_DOWNLOAD_DIR of user-dirs.dirs, default ~/Downloads/),
// ending in "/".
std::string DownloadsFolder();

// Windows 95-era systems lacked some services; every system this build runs on has them.
bool IsNtFamily();

// The locale's short date format (LC_ALL, LC_TIME, then LANG) as the nearest of "yyyy-mm-dd",
// "mm-dd-yyyy" and "dd-mm-yyyy".
std::string SystemShortDateFormat();
// The same mapping for a strftime date pattern such as "%d-%m-%y"; "dd-mm-yyyy" when the pattern
// shows no order.
std::string ShortDateFormatForPattern(std::string_view dateFormat);

// Login name of the user running the program; "Default User" when it cannot be found.
std::string UserName();

// The user's home folder, without a trailing "/".
std::string HomeFolder();

} // namespace natalium
