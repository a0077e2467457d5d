#pragma once
// The birthday calendar published to the server account's calendar after every save of the list
// (and once at a start, after the reminders are shown), off the window's thread: the window
// never waits for the server. One publish at a time; a save during one is published when it
// ends, from the list as it is then. Without an account that has a calendar nothing happens at
// all (no thread, no network). At the end of the program a publish that still runs is called off
// and waited for (a fraction of a second): no thread is left inside the network library while
// the program's libraries are unloaded; the calendar is brought up to date at the next save or
// start, as after any failed publish. What came of it is handed to `finished` in words (empty when
// all went well), for the main window's status; the next save or start tries again.
#include <QObject>
#include <QString>

#include <memory>
#include <thread>

namespace natalium {

class DavCancel;
class ProgramSession;

class BackgroundPublish : public QObject {
    Q_OBJECT
public:
    explicit BackgroundPublish(ProgramSession& session, QObject* parent = nullptr);
    // Calls off a publish that still runs and waits for its thread to end (its state is
    // written after every step done, as after any failure); nothing of it reaches this object
    // any more.
    ~BackgroundPublish() override;

    // Publishes the list as it is now, in the background; when one runs, once more after it.
    void Request();
    bool Running() const;

signals:
    // `problem`: what failed, in the interface language; empty when the calendar is published.
    void finished(const QString& problem);
    // No password is kept for the account (none in the Secret Service, none given in this run),
    // or the server refused the one kept: told once a run, after `finished`, so that the user can
    // be asked; a Request() after the answer publishes.
    void passwordNeeded();

private:
    struct Job;
    struct Shared;
    struct Outcome {
        QString problem;
        bool needsPassword = false;
    };
    static Outcome Publish(const Job& job);
    void Start(std::unique_ptr<Job> job);
    void Done(const Outcome& outcome);
    std::unique_ptr<Job> Snapshot() const;

    ProgramSession& session_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<DavCancel> cancel_; // of the publish that runs
    std::thread thread_;
    bool running_ = false;
    bool again_ = false;
    bool askedForPassword_ = false;
};

} // namespace natalium
