#include "core/lists/ListActions.h"

#include "core/lists/RtfWriter.h"
#include "core/support/Language.h"
#include "platform/ChildProcess.h"
#include "platform/FileOps.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace natalium {

std::string WorkingFilePath(const std::string& dataFolder)
{
    return dataFolder + "Temp/Tmp.rtf";
}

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
    if (reason.empty())
        return true;
    error = EnNl(languageCode, "The list could not be written to ",
                 "De lijst kon niet worden geschreven naar ") +
            path + ":\n" + reason;
    return false;
}

bool MakeDefaultPrinter(const std::string& printerName)
{
    const ProgramRun run = RunProgram({"lpoptions", "-d", printerName});
    return run.started && run.exitStatus == 0;
}

bool SubmitPrintJob(const std::string& printerName, const std::string& title,
                    const std::string& file)
{
    if (printerName.empty())
        return false;
    const ProgramRun run = RunProgram({"lp", "-d", printerName, "-t", title, "--", file});
    return run.started && run.exitStatus == 0;
}

int PrintCopies(int copies, const std::function<bool()>& printOnce)
{
    int code = kPrintNotDone;
    for (int copy = 0; copy < copies; ++copy)
        code = printOnce() ? kPrintJobDone : kPrintJobFailed;
    return code;
}

std::pair<std::string, std::string> PrintFailureMessage(int code)
{
    if (code > kPrintNotDone)
        return {};
    return {"Printing did not succeed.", "Error: " + std::to_string(code)};
}

std::string DefaultRtfApplication()
{
    for (const char* type : {"application/rtf", "text/rtf"}) {
        const ProgramRun run = RunProgram({"xdg-mime", "query", "default", type});
        std::string application = run.output;
        while (!application.empty() && (application.back() == '\n' || application.back() == ' '))
            application.pop_back();
        if (run.started && run.exitStatus == 0 && !application.empty())
            return application;
    }
    return {};
}

bool OpenInWordProcessor(const std::string& file)
{
    if (DefaultRtfApplication().empty())
        return false;
    std::string ignored;
    return StartProgram({"xdg-open", file}, {}, ignored);
}

bool StartSendMail(const std::string& programFolder, const std::string& productName,
                   const std::string& workingFile)
{
    std::string ignored;
    return StartProgram({programFolder + kSendMailName, productName},
                        {std::string(kWorkingFileVariable) + "=" + workingFile}, ignored);
}

} // namespace natalium
