#include "gui/integration/BackgroundPublish.h"

#include "core/app/ProgramSession.h"
#include "core/integration/sync/AccountPassword.h"
#include "core/integration/sync/SyncAccount.h"
#include "core/integration/sync/SyncRun.h"
#include "core/support/Language.h"

#include <QMetaObject>

#include <ctime>
#include <mutex>
#include <optional>
#include <thread>

namespace natalium {

// Everything a publish needs, copied from the session on the window's thread: the worker never
// touches the session.
struct BackgroundPublish::Job {
    SyncAccount account;
    EntryList entries;
    std::string shortDateFormat;
    std::string languageCode;
    int daysAhead = -1;
    std::string dataFolder;
    std::shared_ptr<const DavCancel> cancel;
    // The password given in this run, where the Secret Service keeps none.
    std::optional<std::string> keptForThisRun;
};

// What the worker and the window share: whether the window's side still listens.
struct BackgroundPublish::Shared {
    std::mutex mutex;
    BackgroundPublish* owner = nullptr;
};

namespace {

// How long a publish waits for another one of this data folder (a `natalium --sync`).
constexpr int kStateLockWaitMilliseconds = 60000;

} // namespace

BackgroundPublish::BackgroundPublish(ProgramSession& session, QObject* parent)
    : QObject(parent), session_(session), shared_(std::make_shared<Shared>())
{
    shared_->owner = this;
}

BackgroundPublish::~BackgroundPublish()
{
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->owner = nullptr;
    }
    if (cancel_)
        cancel_->Cancel();
    if (thread_.joinable())
        thread_.join();
}

bool BackgroundPublish::Running() const
{
    return running_;
}

std::unique_ptr<BackgroundPublish::Job> BackgroundPublish::Snapshot() const
{
    auto job = std::make_unique<Job>();
    job->account = LoadSyncAccount(session_.Store());
    if (job->account.server.empty() || job->account.calendar.url.empty())
        return nullptr;
    job->entries = session_.Entries();
    job->shortDateFormat = session_.App().shortDateFormat;
    job->languageCode = session_.LanguageCode();
    job->daysAhead = session_.Settings().DaysAhead;
    job->dataFolder = session_.Settings().DataFolder;
    job->keptForThisRun = session_.Passwords().Find(job->account.server, job->account.user);
    return job;
}

void BackgroundPublish::Request()
{
    if (running_) {
        again_ = true; // the list as it is when this one ends
        return;
    }
    if (std::unique_ptr<Job> job = Snapshot())
        Start(std::move(job));
}

void BackgroundPublish::Start(std::unique_ptr<Job> job)
{
    running_ = true;
    again_ = false;
    // The previous publish told its end already (Done): its thread has at most its last lines
    // to run.
    if (thread_.joinable())
        thread_.join();
    cancel_ = std::make_shared<DavCancel>();
    job->cancel = cancel_;
    thread_ = std::thread([shared = shared_, job = std::shared_ptr<Job>(std::move(job))] {
        const Outcome outcome = Publish(*job);
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->owner != nullptr)
            QMetaObject::invokeMethod(
                shared->owner, [owner = shared->owner, outcome] { owner->Done(outcome); },
                Qt::QueuedConnection);
    });
}

void BackgroundPublish::Done(const Outcome& outcome)
{
    running_ = false;
    emit finished(outcome.problem);
    // Asked once a run: a user who cancels the question is not asked again at every save.
    if (outcome.needsPassword && !askedForPassword_) {
        askedForPassword_ = true;
        again_ = false;
        emit passwordNeeded();
        return;
    }
    if (again_)
        Request();
}

BackgroundPublish::Outcome BackgroundPublish::Publish(const Job& job)
{
    const std::string& code = job.languageCode;
    const auto failed = [&code](const std::string& why) {
        return QString::fromStdString(EnNl(code, "The birthday calendar was not published: ",
                                           "De verjaardagsagenda is niet gepubliceerd: ") +
                                      why);
    };
    DavAccount account{job.account.server, job.account.user, {}};
    if (!account.user.empty()) {
        const PasswordOutcome password =
            PasswordForThisRun(code, job.account.server, job.account.user, job.keptForThisRun);
        if (password.status != SecretStatus::Done)
            return {failed(password.status == SecretStatus::Missing
                               ? EnNl(code, "no password is kept for the account.",
                                      "er is geen wachtwoord voor het account bewaard.")
                               : password.text),
                    password.status != SecretStatus::Failed};
        account.password = password.password;
    }
    const DavConnection connection(account, code, job.cancel);
    BirthdayPublish outcome;
    const bool published = PublishBirthdays(
        connection, job.account.calendar.url,
        {job.entries, job.shortDateFormat, code, job.daysAhead}, job.dataFolder,
        static_cast<long long>(std::time(nullptr)), kStateLockWaitMilliseconds, outcome);
    if (published)
        return {};
    return {failed(outcome.report.error ? outcome.report.error.text : outcome.stateProblem),
            outcome.report.error.failure == DavFailure::Password};
}

} // namespace natalium
