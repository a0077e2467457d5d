/*
 * Checks, for the settings dialog's OK, the data folder and calendar path the user typed, and
 * copies the data files into a new folder. Each function returns false after showing exactly one
 * captioned message, in English or Dutch as EnNl picks from the language code, so the caller only
 * has to stop on false. UsableDataFolder runs its tests in a fixed order: full path, not a file,
 * created if missing and the user agrees, then write access. CopyDataFiles gathers three copies
 * into one shared log and judges success from that log alone.
 */
#include "core/settings/FolderChecks.h"

#include "core/support/Language.h"
#include "platform/FileCopies.h"
#include "platform/FileOps.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace natalium {

namespace fs = std::filesystem;

bool CalendarPathIsFull(const std::string& calendarFile, const std::string& languageCode,
                        const std::string& caption, UserDialogs& dialogs)
{
    // An empty name means no calendar file is kept and passes; only a name not starting with "/"
    // is refused, e.g. "cal.ics".
    if (calendarFile.empty() || calendarFile.front() == '/')
        return true;
    const std::string quoted = "\"" + calendarFile + "\"";
    dialogs.ShowCaptionedMessage(
        EnNl(languageCode,
             "The calendar file " + quoted + " is no full path: it must start with \"/\".",
             "Het kalenderbestand " + quoted +
                 " is geen volledig pad: het moet met \"/\" beginnen."),
        caption);
    return false;
}

bool UsableDataFolder(const std::string& folder, const std::string& languageCode,
                      const std::string& caption, UserDialogs& dialogs)
{
    const std::string& code = languageCode;
    const auto tell = [&](const std::string& text) { dialogs.ShowCaptionedMessage(text, caption); };
    const std::string quoted = "\"" + folder + "\"";
    // Tested first, so the status and access calls below never see a path taken relative to the
    // working folder.
    if (folder.empty() || folder.front() != '/') {
        tell(EnNl(code, "The folder " + quoted + " is no full path: it must start with \"/\".",
                  "De map " + quoted + " is geen volledig pad: het moet met \"/\" beginnen."));
        return false;
    }
    std::error_code error;
    // Without its final "/", so that a file is seen as the file it is.
    const fs::file_status status =
        fs::status(folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
        tell(EnNl(code, quoted + " is a file, not a folder.",
                  quoted + " is een bestand, geen map."));
        return false;
    }
    // Also reached when the status lookup itself failed, since exists() is false for an unknown
    // status as well.
    if (!fs::exists(status)) {
        Question question;
        question.caption = caption;
        question.message =
            EnNl(code, "The folder " + quoted + " does not exist. Do you want to create it?",
                 "De map " + quoted + " bestaat niet. Wilt u deze aanmaken?");
        question.yesText = EnNl(code, "Yes", "Ja");
        question.noText = EnNl(code, "No", "Nee");
        // Any answer other than Yes refuses the folder, and nothing is created.
        if (dialogs.AskQuestion(question) != Answer::Yes)
            return false;
        // The list holds other people's personal data: every folder made for it is the
        // user's alone.
        if (!CreatePrivateFolders(folder)) {
            // errno is read straight after the failed call, turned into the system's text for that
            // error, and put after the "\r" line break.
            tell(EnNl(code, "The folder " + quoted + " cannot be created:\r",
                      "De map " + quoted + " kan niet worden aangemaakt:\r") +
                 std::generic_category().message(errno));
            return false;
        }
    }
    // Write permission lets files be added, and execute (search) permission lets them be reached
    // inside the folder; both are required, also for a folder just made.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        tell(EnNl(code, "Natalium may not write in the folder " + quoted + ".",
                  "Natalium mag niet schrijven in de map " + quoted + "."));
        return false;
    }
    return true;
}

bool CopyDataFiles(const std::string& from, const std::string& to, const std::string& languageCode,
                   const std::string& caption, UserDialogs& dialogs)
{
    std::vector<std::string> log;
    // All three calls append to the same log, so the single scan below finds a failure for any
    // extension; the calls' own results are not looked at.
    CopyNewerFiles(from, to, "dat", nullptr, &log);
    CopyNewerFiles(from, to, "ini", nullptr, &log);
    CopyNewerFiles(from, to, "uid", nullptr, &log);
    std::string failures;
    // Only log lines carrying this marker count as failures; each is added after a "\r", so the
    // message shows one failed log line per line.
    for (const std::string& line : log)
        if (line.find(" Not copied (error ") != std::string::npos)
            failures += "\r" + line;
    if (failures.empty())
        return true;
    dialogs.ShowCaptionedMessage(EnNl(languageCode,
                                      "Not every file could be copied to \"" + to +
                                          "\"; Natalium keeps using \"" + from + "\".",
                                      "Niet alle bestanden konden naar \"" + to +
                                          "\" worden gekopieerd; Natalium blijft \"" + from +
                                          "\" gebruiken.") +
                                     failures,
                                 caption);
    return false;
}

} // namespace natalium
