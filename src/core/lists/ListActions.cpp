/*
 * Carries out the lists window's actions outside the process. The list is written as RTF to the
 * working file, which is then printed with the CUPS command-line tools, opened through xdg-open,
 * or mailed through the SendMail helper. The helper's exit status is later turned into words for
 * the user. Messages for the user are chosen in English or Dutch by languageCode through EnNl.
 */
#include "core/lists/ListActions.h"

#include "core/lists/RtfWriter.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"
#include "platform/ChildProcess.h"
#include "platform/XdgOpen.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace natalium {

bool SaveListToTemp(const std::string& dataFolder, const RichDocument& document,
                    std::string_view languageCode, std::string& error)
{
    const std::string path = WorkingFilePath(dataFolder);
    const std::string folder = dataFolder + "Temp";
    std::string reason;
    // The lists hold other people's birthdays: the folder is the user's alone.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        reason = std::strerror(errno);
    else
        WriteFileAtomically(path, WriteRtf(document), reason);
    // Either failure leaves reason set, and it is appended after the path so the user sees the
    // system's own words.
    if (reason.empty())
        return true;
    error = EnNl(languageCode, "The list could not be written to ",
                 "De lijst kon niet worden geschreven naar ") +
            path + ":\n" + reason;
    return false;
}

bool MakeDefaultPrinter(const std::string& printerName)
{
    // Both failing to start lpoptions and a nonzero exit give false.
    const ProgramRun run = RunProgram({"lpoptions", "-d", printerName});
    return run.started && run.exitStatus == 0;
}

bool SubmitPrintJob(const std::string& printerName, const std::string& title,
                    const std::string& file)
{
    // An empty name is refused without starting lp.
    if (printerName.empty())
        return false;
    // "--" ends the options, so a file name that begins with "-" is not taken for one.
    const ProgramRun run = RunProgram({"lp", "-d", printerName, "-t", title, "--", file});
    return run.started && run.exitStatus == 0;
}

int PrintCopies(int copies, const std::function<bool()>& printOnce)
{
    int code = kPrintNotDone;
    // Every copy is tried even after a failure, and only the last attempt decides the result.
    // Failing, failing, then succeeding gives kPrintJobDone.
    for (int copy = 0; copy < copies; ++copy)
        code = printOnce() ? kPrintJobDone : kPrintJobFailed;
    return code;
}

std::pair<std::string, std::string> PrintFailureMessage(int code)
{
    // kPrintNotDone counts as failure, so zero copies yield a message with "Error: 32".
    if (code > kPrintNotDone)
        return {};
    return {"Printing did not succeed.", "Error: " + std::to_string(code)};
}

std::string DefaultRtfApplication()
{
    // Each question is given up after a few seconds, so a stuck desktop database holds nobody.
    for (const char* type : {"application/rtf", "text/rtf"})
        if (std::string application = XdgMimeDefault(type); !application.empty())
            return application;
    return {};
}

std::string OpenInWordProcessor(const std::string& file, std::string_view languageCode)
{
    // Checked first, so a missing association gets its own message rather than an error from
    // xdg-open.
    if (DefaultRtfApplication().empty())
        return EnNl(languageCode,
                    "No program is set up to open RTF files, so the list cannot be opened in a "
                    "word processor.",
                    "Er is geen programma ingesteld om RTF-bestanden te openen, dus de lijst kan "
                    "niet in een tekstverwerker worden geopend.");
    std::string error;
    // Success only means that xdg-open started; whether the word processor opened the file is not
    // seen here.
    if (StartProgram({"xdg-open", file}, {}, error))
        return {};
    return EnNl(languageCode, "The word processor could not be started (xdg-open: ",
                "De tekstverwerker kon niet worden gestart (xdg-open: ") +
           error + ").";
}

std::string HelperLogPath(const std::string& dataFolder)
{
    return dataFolder + "Natalium.log";
}

WatchedStart StartSendMail(const std::string& programFolder, const std::string& productName,
                           const std::string& workingFile, const std::string& logFile)
{
    // The helper path is the program folder joined directly to the name, so programFolder must end
    // in a separator.
    return StartProgramToWatch({programFolder + kSendMailName, productName},
                               {std::string(kWorkingFileVariable) + "=" + workingFile}, logFile);
}

std::string MailFailureReason(bool started, int exitStatus, std::string_view languageCode)
{
    if (!started)
        return EnNl(languageCode, "The mail helper SendMail could not be started.",
                    "Het mailhulpje SendMail kon niet worden gestart.");
    // The exit statuses of xdg-email (xdg-utils), which SendMail passes on; 127 is the shell's
    // "command not found".
    switch (exitStatus) {
    case 0:
        return {};
    case 3:
        return EnNl(languageCode, "No mail program could take the list: none is set up for e-mail.",
                    "Geen mailprogramma kon de lijst overnemen: er is er geen ingesteld.");
    case 127:
        return EnNl(languageCode, "xdg-email (xdg-utils) is not installed.",
                    "xdg-email (xdg-utils) is niet geïnstalleerd.");
    case -1:
        return EnNl(languageCode, "The mail program was stopped before it took the list.",
                    "Het mailprogramma werd gestopt voordat het de lijst overnam.");
    default:
        // Any other status is shown to the user as its number.
        return EnNl(languageCode, "The mail program could not take the list (status ",
                    "Het mailprogramma kon de lijst niet overnemen (status ") +
               std::to_string(exitStatus) + ").";
    }
}

} // namespace natalium
