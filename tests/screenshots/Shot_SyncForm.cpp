// The Synchronise window with an account filled in, after a Connect that found two address books
// and a calendar; and after a Connect the server refused.
#include "ScreenshotRegistry.h"
#include "ShotSession.h"

#include "../RecordingDialogs.h"

#include "core/app/ProgramSession.h"
#include "core/integration/sync/SyncAccount.h"
#include "gui/integration/TSyncForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

using namespace natalium;

const std::string kServer = "https://dav.example.org/";

// What the window shows must outlive it; one set per rendering. The account goes into a
// settings file of its own, so that the other windows' pictures do not show it.
struct SyncData {
    QTemporaryDir folder;
    ProgramSession session{
        ProgramFolder(),
        ConfigStore((folder.path() + QStringLiteral("/Natalium.conf")).toStdString())};
    test::RecordingDialogs dialogs;
};

std::unique_ptr<TSyncForm> MakeForm(const QString& code)
{
    static std::vector<std::unique_ptr<SyncData>> kept;
    auto& data = *kept.emplace_back(std::make_unique<SyncData>());
    shots::ApplySettingsIn(data.session, code);
    SyncAccount account;
    account.server = kServer;
    account.user = "anna";
    account.addressBooks = {{kServer + "anna/contacts/", "Contacts"}};
    account.calendar = {kServer + "anna/birthdays/",
                        code == QLatin1String("NLD") ? "Verjaardagen" : "Birthdays"};
    std::string error;
    if (!StoreSyncAccount(data.session.Store(), account, error))
        qFatal("%s", error.c_str());
    return std::make_unique<TSyncForm>(data.session, data.dialogs);
}

shots::Registration connected("TSyncForm", [](const QString& code) {
    auto form = MakeForm(code);
    SyncConnectResult found;
    found.done = true;
    found.directory.calendarHomes = {kServer + "anna/"};
    found.directory.addressBooks = {
        {kServer + "anna/contacts/", "Contacts"},
        {kServer + "anna/family/", code == QLatin1String("NLD") ? "Familie" : "Family"}};
    found.directory.calendars = {
        {kServer + "anna/birthdays/", code == QLatin1String("NLD") ? "Verjaardagen" : "Birthdays"}};
    form->ConnectFinished(found);
    form->PasswordEdit->setText(QStringLiteral("correct horse")); // as typed before Connect
    return std::unique_ptr<QWidget>(std::move(form));
});

shots::Registration refused("TSyncForm-refused", [](const QString& code) {
    auto form = MakeForm(code);
    DavResponse response;
    response.status = 401;
    response.url = kServer;
    SyncConnectResult failed;
    failed.error =
        DavConnection(DavAccount{kServer, "anna", {}}, code.toStdString()).Describe(response).text;
    form->ConnectFinished(failed);
    return std::unique_ptr<QWidget>(std::move(form));
});

} // namespace
