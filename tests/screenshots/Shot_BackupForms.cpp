// The confirmation windows of a backup and of a restore.
#include "ScreenshotRegistry.h"
#include "ShotSession.h"

#include "../RecordingDialogs.h"
#include "core/app/ProgramSession.h"
#include "core/support/Language.h"
#include "gui/backup/TLeesBackupForm.h"
#include "gui/backup/TSchrijfBackupForm.h"
#include "gui/dialogs/TMessageForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <memory>
#include <vector>

namespace {

using namespace natalium;

struct FormData {
    // Built from the program folder and a fresh ConfigStore, so no rendering sees the settings
    // that another one wrote.
    ProgramSession session{ProgramFolder(), ConfigStore()};
    test::RecordingDialogs dialogs;
};

FormData& NewData(const QString& code)
{
    // This vector is never cleared, so each set lives until the program ends. unique_ptr keeps an
    // element's address fixed when the vector grows, so earlier references stay valid.
    static std::vector<std::unique_ptr<FormData>> kept;
    auto& data = *kept.emplace_back(std::make_unique<FormData>());
    // The language is applied before any form is built. ApplySettingsIn stops the program if the
    // session does not end up in that language code.
    shots::ApplySettingsIn(data.session, code);
    return data;
}

shots::Registration backup("TSchrijfBackupForm", [](const QString& code) {
    FormData& data = NewData(code);
    auto form = std::make_unique<TSchrijfBackupForm>(data.session, data.dialogs, nullptr);
    // A fixed example folder, so the English and Dutch pictures show the same target.
    form->Prepare("/home/anna/Backups/Natalium/2026-12-06/");
    return std::unique_ptr<QWidget>(std::move(form));
});

shots::Registration restore("TLeesBackupForm", [](const QString& code) {
    FormData& data = NewData(code);
    auto form = std::make_unique<TLeesBackupForm>(data.session, data.dialogs, nullptr);
    // The restore form is prepared with a data file, whereas the backup form is given a folder.
    form->Prepare("/home/anna/Backups/Natalium/2026-12-06/Natalium.dat");
    return std::unique_ptr<QWidget>(std::move(form));
});

} // namespace

namespace {

// The report of a backup, as the timed message shows it.
natalium::shots::Registration report("TMessageForm_BackupReport", [](const QString& code) {
    auto form = std::make_unique<natalium::TMessageForm>();
    const std::string target = "/home/anna/Backups/Natalium/2026-12-06/";
    const std::string data = "/home/anna/.local/share/Natalium/";
    // Only the heading passes through EnNl with the language code. The file list is the same in
    // both languages, one file per line, with lines ending in CR LF.
    form->PrepareMessage(
        nullptr, 10000,
        QString::fromStdString(
            natalium::EnNl(code.toStdString(), "Next files have been Backed Up in the folder ",
                           "Van de volgende bestanden zijn Backups gemaakt in de map ") +
            target + ":"),
        QString::fromStdString("- " + data + "Natalium.dat,\r\n- " + data + "Natalium.log,\r\n- " +
                               data + "Natalium.ini,\r\n"));
    return std::unique_ptr<QWidget>(std::move(form));
});

} // namespace
