// The folder browser in both modes, opened in a small backup tree in the home folder.
#include "ScreenshotRegistry.h"
#include "ShotSession.h"

#include "../RecordingDialogs.h"
#include "core/app/ProgramSession.h"
#include "core/support/Language.h"
#include "gui/backup/TBrowseForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace natalium;
namespace fs = std::filesystem;

// Holds the session and recording dialogs one browser works on; MakeBrowser keeps every instance
// in a static vector, so they outlive the form it returns.
struct BrowserData {
    ProgramSession session{ProgramFolder(), ConfigStore()};
    test::RecordingDialogs dialogs;
};

// Creates the dated backup folder under the home folder, with Documents and Pictures beside
// Backups, and returns the path of the .dat file in that folder as the browser's start path.
std::string BackupTree()
{
    const fs::path day = fs::path(HomeFolder()) / "Backups" / "Natalium" / "2026-12-06";
    // create_directories does not fail on folders that already exist, so repeated renderings reuse
    // the same tree.
    fs::create_directories(day);
    fs::create_directories(fs::path(HomeFolder()) / "Documents");
    fs::create_directories(fs::path(HomeFolder()) / "Pictures");
    // Each of the four files is truncated and rewritten with a single "x" on every call.
    for (const char* name : {"Natalium.dat", "Natalium.ini", "Natalium.log", "Natalium.lst"})
        std::ofstream(day / name) << "x";
    return day.string() + "/Natalium.dat";
}

// fileMode true gives the restore variant with multiple selection; false gives the folder-picking
// backup variant.
std::unique_ptr<QWidget> MakeBrowser(const QString& code, bool fileMode)
{
    // Never cleared: every BrowserData made here lives until the program exits.
    static std::vector<std::unique_ptr<BrowserData>> kept;
    auto& data = *kept.emplace_back(std::make_unique<BrowserData>());
    // The settings for the language code go into the session before the form is built on it.
    shots::ApplySettingsIn(data.session, code);
    const std::string language = code.toStdString();
    BrowseRequest request;
    request.startPath = BackupTree();
    request.fileMode = fileMode;
    // Multiple selection is tied to file mode, so it is off whenever folders are picked.
    request.multiSelect = fileMode;
    if (fileMode) {
        request.caption = "Natalium" + EnNl(language, " - Restore Backup", " - Lees backup");
        request.heading = EnNl(language, "Select the right Files and click OK.",
                               "Selecteer de juiste bestanden en klik op OK.");
    } else {
        request.caption = "Natalium" + EnNl(language, " - Make Backup", " - Maak backup");
        request.heading =
            EnNl(language, "Select the Path and click OK,\r\nthe current Date will be added.",
                 "Selecteer de map en klik op OK,\n\rde huidige Datum wordt toegevoegd.");
    }
    auto form = std::make_unique<TBrowseForm>(data.session, data.dialogs);
    // The form is prepared with the finished request before it is handed back.
    form->Prepare(request);
    return form;
}

shots::Registration folderMode("TBrowseForm_Folder",
                               [](const QString& code) { return MakeBrowser(code, false); });
shots::Registration fileMode("TBrowseForm_Files",
                             [](const QString& code) { return MakeBrowser(code, true); });

} // namespace
