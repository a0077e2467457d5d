#pragma once
// The Synchronise window: the server account (address, user name, password), Connect, the
// address books and the calendar found there to choose from, a new birthday calendar, and OK,
// which stores the account and the password. What the buttons do is the core's SyncSetup; the
// window shows it and forwards the clicks.
//
// The exchanges with the server and the Secret Service run on a thread of the pool, one at a
// time, while the window stays responsive and shows that it waits. Closing the window meanwhile
// (Cancel, Escape, the close box) or the end of the program drops the answer and calls the
// exchange with the server off: it ends within a fraction of a second, so nothing waits for it
// at the end of the program.
#include "core/integration/sync/SyncSetup.h"
#include "gui/dialogs/QtUserDialogs.h"

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace natalium {

class ProgramSession;
class TClrBtn;

class TSyncForm : public QDialog {
    Q_OBJECT
public:
    // `session` and `dialogs` outlive the window.
    TSyncForm(ProgramSession& session, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TSyncForm() override;

    // Starts from the stored account and shows the window modally, centred on `caller`.
    // QDialog::Accepted after OK.
    int ShowModal(const QRect& caller);
    // The same without the modal loop (the window is shown, not waited for).
    void Prepare(const QRect& caller);

    // Handlers, as the buttons run them.
    void BtnConnectClick();
    void BtnCreateClick();
    void BtnForgetClick();
    void BtnOKClick();

    // An exchange runs; the buttons wait.
    bool Busy() const { return busy_; }
    const SyncSetup& Setup() const { return *setup_; }
    QString StatusText() const;

    // Where the answers of the exchanges come in (the screenshots hand one in directly).
    void LookupFinished(const SyncLookupJob& job, const PasswordOutcome& outcome);
    void ConnectFinished(const SyncConnectResult& result);
    void CreateFinished(const SyncCreateResult& result);
    void StoreFinished(const SyncStoreResult& result);
    void ForgetFinished(const PasswordOutcome& outcome);

    QLabel* ServerLabel = nullptr;
    QLineEdit* ServerEdit = nullptr;
    QLabel* UserLabel = nullptr;
    QLineEdit* UserEdit = nullptr;
    QLabel* PasswordLabel = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    TClrBtn* BtnConnect = nullptr;
    QProgressBar* BusyBar = nullptr;
    QLabel* StatusLabel = nullptr; // the result or the failure of the last exchange
    QLabel* SecretLabel = nullptr; // no Secret Service: the password is kept for this run only
    QLabel* BooksLabel = nullptr;
    QListWidget* BooksList = nullptr;
    QLabel* CalendarLabel = nullptr;
    QComboBox* CalendarBox = nullptr;
    TClrBtn* BtnCreate = nullptr;
    TClrBtn* BtnForget = nullptr;
    TClrBtn* BtnOK = nullptr;
    TClrBtn* BtnCancel = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void SetCaptions();
    void ShowSetup(); // the setup into the widgets
    void SetBusy(bool busy);
    void EndShowing();
    // Calls off the exchange with the server that runs, if any.
    void CancelExchange();
    // A new cancel signal for the exchange about to start.
    std::shared_ptr<const DavCancel> NewCancel();
    // Runs `job` on the pool; `done` gets its result on this window's thread, unless the
    // window was closed (or opened anew) meanwhile.
    template <typename Result>
    void RunJob(std::function<Result()> job, std::function<void(const Result&)> done);
    // A button's exchange: `prepare` checks the fields and fills the job, `run` does it off this
    // thread, `takeIn` takes its result in.
    template <typename Job, typename Result>
    void Exchange(const std::function<bool(Job&)>& prepare, Result (*run)(const Job&),
                  void (TSyncForm::*takeIn)(const Result&));

    ProgramSession& session_;
    WindowDialogs dialogs_; // over this window
    std::unique_ptr<SyncSetup> setup_;
    QRect caller_;
    QPointer<QWidget> focusBefore_; // where the focus was when an exchange began
    int showing_ = 0;               // counts the showings: an answer for an earlier one is dropped
    std::shared_ptr<DavCancel> cancel_; // of the exchange with the server that runs
    bool busy_ = false;
    bool filling_ = false; // the widgets are being filled: their signals change nothing
};

// Shows the Synchronise window modally over `owner` (the main window or the settings dialog),
// created there when first opened.
void ShowSyncForm(QWidget& owner, ProgramSession& session, UserDialogs& dialogs);

// Asks for the password of `user` on `server`, masked, over `owner`. True with `password` for
// OK; false for Cancel (or nothing typed). For a publish that finds no password kept
// (PasswordForThisRun): the caller then keeps the answer with SaveAccountPassword, or, without a
// Secret Service, with RememberPasswordForThisRun in the session's Passwords().
bool AskAccountPassword(QWidget* owner, const std::string& languageCode, const std::string& server,
                        const std::string& user, std::string& password);

} // namespace natalium
