#include "core/app/ListDocumentCommand.h"

#include "core/app/ConsoleDialogs.h"
#include "core/app/ProgramSession.h"
#include "core/lists/RtfWriter.h"
#include "core/model/DataFile.h"
#include "core/model/OwnFiles.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"

#include <cerrno>
#include <filesystem>
#include <string_view>

namespace natalium {

namespace {

// The list is written beside its target and renamed over it. A folder that exists but refuses
// that new file with "not found" is a kernel file system such as /proc or /sys; the system's
// own text would wrongly say the file is missing.
std::string WriteFailureReason(const std::string& file, int code, const std::string& error,
                               std::string_view languageCode)
{
    if (code != ENOENT)
        return error;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored))
        return error;
    const std::string shown = folder == "/" ? folder : folder + "/";
    return EnNl(languageCode,
                "the folder \"" + shown +
                    "\" does not accept new files, so no list can be "
                    "written there",
                "de map \"" + shown +
                    "\" neemt geen nieuwe bestanden aan, dus daar kan geen "
                    "lijst worden geschreven");
}

} // namespace

int RunListDocumentCommand(ProgramSession& session, const SettingsEnvironment& environment,
                           const ListDocumentCommand& command, std::ostream& out,
                           std::ostream& errors)
{
    ConsoleDialogs dialogs(errors);
    session.ApplyStartupSettings(environment);
    // Refused before anything is read: the file named may be the very list to be read.
    if (command.file != "-") {
        const std::string refusal =
            OwnFileRefusal(OwnFilePlacesOf(session), command.file, session.LanguageCode());
        if (!refusal.empty()) {
            errors << "natalium: " << refusal << '\n';
            return 1;
        }
    }

    if (!session.ReadListForDocument(dialogs)) {
        errors << "natalium: no list to write\n";
        return 1;
    }

    ListSource source;
    source.mainCaption = command.mainCaption;
    source.today = session.Today();
    source.shortDateFormat = session.App().shortDateFormat;
    source.languageCode = session.LanguageCode();
    source.longMonthNames = command.longMonthNames;
    source.textWidth = command.textWidth;
    std::string sortError;
    const ListBuild build = session.BuildList(command.kind, std::move(source), dialogs,
                                              command.mainCaption, &sortError);
    if (!build.error.empty() || !sortError.empty()) {
        errors << "natalium: " << (build.error.empty() ? sortError : build.error) << '\n';
        return 1;
    }

    const std::string rtf = WriteRtf(build.document);
    if (command.file == "-") {
        out << rtf;
        out.flush();
        if (!out.good()) {
            errors << "natalium: the list could not be written to standard output\n";
            return 1;
        }
        return 0;
    }
    std::string error;
    // The user named the file: a folder that is not there is a mistake to report, not to make.
    AtomicWriteOptions options;
    options.createFolders = false;
    if (!WriteFileAtomically(command.file, rtf, error, options)) {
        const std::string reason =
            WriteFailureReason(command.file, errno, error, session.LanguageCode());
        errors << "natalium: " << command.file << ": " << reason << '\n';
        return 1;
    }
    return 0;
}

} // namespace natalium
