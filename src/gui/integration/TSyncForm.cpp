/*
 * A dialog for setting up a server account: the user enters the server, user name and password,
 * connects to list address books and calendars, ticks books, picks or creates a calendar, and OK
 * stores the choice. Every decision and status text comes from a SyncSetup object. The window
 * copies its state into the widgets in ShowSetup and forwards edits back to it, while filling_
 * stops the widgets' change signals from feeding back during that copy. Server and password-store
 * work runs on the global thread pool through RunJob. A showing_ counter drops answers that arrive
 * after the window was closed or opened anew, and a shared DavCancel lets a running connect or
 * create be stopped. Prepare must run before each exec, which ShowModal does. AskAccountPassword
 * is a separate small modal prompt.
 */
#include "gui/integration/TSyncForm.h"

#include "core/app/ProgramSession.h"
#include "core/model/AppState.h"
#include "core/support/Language.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/support/Colours.h"
#include "gui/support/FocusFrame.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPromise>
#include <QThreadPool>
#include <QVBoxLayout>

namespace natalium {

namespace {

// Only the width is fixed; the height follows the layout through adjustSize in Prepare.
constexpr int kWidth = 620;

// Returns the same pointer, so creating and naming a widget fit in one expression.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Every button of this window gets the same colours and a minimum height of 30 px.
TClrBtn* Button(QWidget* parent, const char* name)
{
    auto* button = Named(new TClrBtn(parent), name);
    button->SetColors(kWindowColour, kButtonHoverColour);
    // Return in a field is Connect (see CreateControls), never a button the focus left.
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    return button;
}

// A collection as a row of a list: its name and, to tell two of the same name apart, its path.
QString OfferText(const SyncOffer& offer)
{
    // Without a display name the row is just the path; otherwise it reads as the name, a spaced en
    // dash and then the path.
    const QString path = Q(DavPath(offer.collection.url));
    if (offer.collection.displayName.empty())
        return path;
    return Q(offer.collection.displayName) + QStringLiteral("  \u2013  ") + path;
}

} // namespace

// The first setup_ comes from the stored account, and the constructor ends with ShowSetup, so the
// widgets match it even before Prepare. Prepare builds a fresh setup for every showing.
TSyncForm::TSyncForm(ProgramSession& session, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session), dialogs_(dialogs, this),
      setup_(std::make_unique<SyncSetup>(session.LanguageCode(), LoadSyncAccount(session.Store())))
{
    setObjectName(QStringLiteral("TSyncForm"));
    setFont(VerdanaFont());
    setPalette(WindowPalette(kWindowColour));
    setAutoFillBackground(true);
    CreateControls();
    SetCaptions();
    ShowSetup();
    // The program's end waits for the thread pool: an exchange still running would hold it up
    // until its deadline.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &TSyncForm::CancelExchange);
}

TSyncForm::~TSyncForm()
{
    // Cancels a running connect or create. Watchers are children of the window, so they are
    // destroyed with it and no answer reaches the window.
    CancelExchange();
}

void TSyncForm::CreateControls()
{
    ServerLabel = Named(new QLabel(this), "ServerLabel");
    ServerEdit = Named(new QLineEdit(this), "ServerEdit");
    ServerEdit->setPlaceholderText(QStringLiteral("https://dav.example.org/"));
    UserLabel = Named(new QLabel(this), "UserLabel");
    UserEdit = Named(new QLineEdit(this), "UserEdit");
    PasswordLabel = Named(new QLabel(this), "PasswordLabel");
    PasswordEdit = Named(new QLineEdit(this), "PasswordEdit");
    PasswordEdit->setEchoMode(QLineEdit::Password);
    BtnConnect = Button(this, "BtnConnect");
    BusyBar = Named(new QProgressBar(this), "BusyBar");
    BusyBar->setRange(0, 0); // moves without a measure: how long the server takes is unknown
    BusyBar->setTextVisible(false);
    BusyBar->setMaximumHeight(12);
    StatusLabel = Named(new QLabel(this), "StatusLabel");
    SecretLabel = Named(new QLabel(this), "SecretLabel");
    // Plain text, so a message from a server is never read as markup; selectable, so it can be
    // copied.
    for (QLabel* label : {StatusLabel, SecretLabel}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Room for two lines, so that the window does not jump when a message comes.
    StatusLabel->setMinimumHeight(2 * StatusLabel->fontMetrics().lineSpacing() + 4);
    BooksLabel = Named(new QLabel(this), "BooksLabel");
    BooksList = Named(new QListWidget(this), "BooksList");
    BooksList->setMinimumHeight(120);
    // A chosen book is ticked, not selected: the keyboard works on the current row, which the
    // focus frame shows (the style marks it too faintly).
    BooksList->setSelectionMode(QAbstractItemView::NoSelection);
    ShowFocusFrame(*BooksList);
    CalendarLabel = Named(new QLabel(this), "CalendarLabel");
    CalendarBox = Named(new QComboBox(this), "CalendarBox");
    CalendarBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CalendarBox->setMinimumContentsLength(20);
    BtnCreate = Button(this, "BtnCreate");
    BtnForget = Button(this, "BtnForget");
    BtnOK = Button(this, "BtnOK");
    BtnCancel = Button(this, "BtnCancel");
    for (TClrBtn* button : {BtnOK, BtnCancel})
        button->setMinimumWidth(110);

    // The buddies make the mnemonic in each label move the focus to its field.
    ServerLabel->setBuddy(ServerEdit);
    UserLabel->setBuddy(UserEdit);
    PasswordLabel->setBuddy(PasswordEdit);
    BooksLabel->setBuddy(BooksList);
    CalendarLabel->setBuddy(CalendarBox);

    auto* fields = new QGridLayout;
    fields->addWidget(ServerLabel, 0, 0);
    fields->addWidget(ServerEdit, 0, 1, 1, 2);
    fields->addWidget(UserLabel, 1, 0);
    fields->addWidget(UserEdit, 1, 1, 1, 2);
    fields->addWidget(PasswordLabel, 2, 0);
    fields->addWidget(PasswordEdit, 2, 1);
    fields->addWidget(BtnConnect, 2, 2);
    // Column 1 stretches. The password row shares the width with Connect in column 2, so the
    // server and user fields span both columns.
    fields->setColumnStretch(1, 1);

    auto* calendarRow = new QHBoxLayout;
    calendarRow->addWidget(CalendarBox, 1);
    calendarRow->addWidget(BtnCreate);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnForget);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addLayout(fields);
    layout->addWidget(BusyBar);
    layout->addWidget(StatusLabel);
    layout->addWidget(SecretLabel);
    layout->addSpacing(6);
    layout->addWidget(BooksLabel);
    // The book list takes any extra height the window gets.
    layout->addWidget(BooksList, 1);
    layout->addSpacing(6);
    layout->addWidget(CalendarLabel);
    layout->addLayout(calendarRow);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    setFixedWidth(kWidth);

    // The order the eye reads the window in.
    const QWidget* order[] = {ServerEdit,  UserEdit,  PasswordEdit, BtnConnect, BooksList,
                              CalendarBox, BtnCreate, BtnForget,    BtnOK,      BtnCancel};
    // Works on consecutive pairs: ten widgets give nine setTabOrder calls, each placing order[i]
    // right after order[i-1].
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));

    connect(ServerEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Server and user changes redraw the window because they can change the status and which
        // buttons are enabled. Password changes below are only forwarded.
        setup_->SetServer(text.toStdString());
        ShowSetup();
    });
    connect(UserEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        setup_->SetUser(text.toStdString());
        ShowSetup();
    });
    connect(PasswordEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { setup_->SetPassword(text.toStdString()); });
    // Return in any of the three fields runs Connect, just like a click.
    for (QLineEdit* edit : {ServerEdit, UserEdit, PasswordEdit})
        connect(edit, &QLineEdit::returnPressed, this, &TSyncForm::BtnConnectClick);
    connect(BooksList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // While ShowSetup rebuilds the list, each setCheckState would otherwise be reported back
        // as a user choice. The row number is the index into AddressBooks, because ShowSetup adds
        // the rows in that order.
        if (filling_)
            return;
        setup_->ChooseAddressBook(static_cast<std::size_t>(BooksList->row(item)),
                                  item->checkState() == Qt::Checked);
    });
    connect(CalendarBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The first row is "none".
        if (!filling_)
            setup_->ChooseCalendar(index <= 0 ? setup_->Calendars().size()
                                              : static_cast<std::size_t>(index - 1));
    });
    connect(BtnConnect, &QPushButton::clicked, this, &TSyncForm::BtnConnectClick);
    connect(BtnCreate, &QPushButton::clicked, this, &TSyncForm::BtnCreateClick);
    connect(BtnForget, &QPushButton::clicked, this, &TSyncForm::BtnForgetClick);
    connect(BtnOK, &QPushButton::clicked, this, &TSyncForm::BtnOKClick);
    // Cancel goes through reject, which ends the showing.
    connect(BtnCancel, &QPushButton::clicked, this, &TSyncForm::reject);
}

void TSyncForm::SetCaptions()
{
    // The texts follow the setup's language; Prepare calls this again after it makes a new setup.
    const std::string& code = setup_->Language();
    const auto set = [&code](auto* widget, const char* english, const char* dutch) {
        widget->setText(Q(EnNl(code, english, dutch)));
    };
    setWindowTitle(
        Q(session_.App().productName + EnNl(code, " - Synchronise", " - Synchroniseren")));
    set(ServerLabel, "&Server address:", "&Serveradres:");
    set(UserLabel, "&User name:", "&Gebruikersnaam:");
    set(PasswordLabel, "&Password:", "&Wachtwoord:");
    set(BtnConnect, "&Connect", "&Verbinden");
    set(BooksLabel,
        "&Address books to read into the list:", "&Adresboeken om in de lijst te lezen:");
    set(CalendarLabel,
        "Calen&dar to publish the birthdays to:", "Agen&da om de verjaardagen in te zetten:");
    set(BtnCreate, "Create a &birthday calendar", "Verjaardagenagenda &maken");
    set(BtnForget, "&Forget account", "Account verge&ten");
    set(BtnOK, "OK", "OK");
    set(BtnCancel, "Cancel", "Annuleren");
    // Names without the mnemonic's mark, for a screen reader.
    const auto name = [&code](QWidget* widget, const char* english, const char* dutch) {
        widget->setAccessibleName(Q(EnNl(code, english, dutch)));
    };
    name(ServerEdit, "Server address", "Serveradres");
    name(UserEdit, "User name", "Gebruikersnaam");
    name(PasswordEdit, "Password", "Wachtwoord");
    name(BooksList, "Address books to read into the list", "Adresboeken om in de lijst te lezen");
    name(CalendarBox, "Calendar to publish the birthdays to",
         "Agenda om de verjaardagen in te zetten");
    name(BusyBar, "Waiting for the server", "Wachten op de server");
    name(StatusLabel, "Status", "Status");
    name(SecretLabel, "Password storage", "Opslag van het wachtwoord");
}

void TSyncForm::ShowSetup()
{
    // Rebuilds every widget from setup_. filling_ brackets the part that fires change signals.
    const SyncSetup& setup = *setup_;
    const std::string& code = setup.Language();
    filling_ = true;
    // Only a change from outside (an opening, a forgotten account) is written into the fields:
    // the caret stays where the user types.
    if (ServerEdit->text().toStdString() != setup.Server())
        ServerEdit->setText(Q(setup.Server()));
    if (UserEdit->text().toStdString() != setup.User())
        UserEdit->setText(Q(setup.User()));
    if (PasswordEdit->text().toStdString() != setup.Password())
        PasswordEdit->setText(Q(setup.Password()));
    // The placeholder shows only while the field is empty. A password in the Secret Service wins;
    // otherwise the text names the session's store for this run; otherwise there is no hint.
    const bool keptForRun = session_.Passwords().Find(setup.Server(), setup.User()).has_value();
    PasswordEdit->setPlaceholderText(
        setup.PasswordKept()
            ? Q(EnNl(code, "kept in the Secret Service", "bewaard in de Secret Service"))
        : keptForRun
            ? Q(EnNl(code, "kept until the program ends", "bewaard tot het programma stopt"))
            : QString());

    // Both lists are rebuilt from scratch on every call. The book list gets the first row as its
    // current row when it has none, so the keyboard has a row to work on.
    BooksList->clear();
    for (const SyncOffer& offer : setup.AddressBooks()) {
        auto* item = new QListWidgetItem(OfferText(offer), BooksList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(offer.chosen ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(Q(offer.collection.url));
    }
    if (BooksList->count() > 0 && BooksList->currentRow() < 0)
        BooksList->setCurrentRow(0);
    CalendarBox->clear();
    CalendarBox->addItem(Q(EnNl(code, "None (the birthdays are not published)",
                                "Geen (de verjaardagen worden niet gepubliceerd)")));
    for (const SyncOffer& offer : setup.Calendars()) {
        CalendarBox->addItem(OfferText(offer));
        CalendarBox->setItemData(CalendarBox->count() - 1, Q(offer.collection.url),
                                 Qt::ToolTipRole);
    }
    const std::size_t chosen = setup.ChosenCalendar();
    // The inverse of the mapping in CreateControls: with three calendars, chosen 1 gives row 2,
    // and chosen 3 or more gives row 0, none.
    CalendarBox->setCurrentIndex(chosen < setup.Calendars().size() ? static_cast<int>(chosen) + 1
                                                                   : 0);
    StatusLabel->setText(Q(setup.Status()));
    SecretLabel->setText(Q(setup.SecretNote()));
    // An empty note hides the label, so no blank row remains.
    SecretLabel->setVisible(!setup.SecretNote().empty());
    // The window's description is what it says now, for a screen reader.
    setAccessibleDescription(Q(setup.Status()));
    filling_ = false;

    // Cancel is never disabled, so a busy window can always be closed. Create and Forget also need
    // the setup's consent.
    BusyBar->setVisible(busy_);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ServerEdit, UserEdit, PasswordEdit, BtnConnect, BooksList, CalendarBox, BtnOK})
        widget->setEnabled(!busy_);
    BtnCreate->setEnabled(!busy_ && setup.CanCreateCalendar());
    BtnForget->setEnabled(!busy_ && setup.CanForget());
}

QString TSyncForm::StatusText() const
{
    return StatusLabel->text();
}

void TSyncForm::SetBusy(bool busy)
{
    // The button pressed may be disabled now: the focus goes to Cancel, which still works
    // (it closes the window and drops the answer), and comes back to the fields afterwards.
    if (busy)
        focusBefore_ = focusWidget();
    busy_ = busy;
    // focusBefore_ is saved before ShowSetup disables the focused widget. Focus moves only after
    // ShowSetup has set which widgets are enabled.
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    ShowSetup();
    if (busy && focusBefore_ != nullptr && focusBefore_ != BtnCancel)
        BtnCancel->setFocus(Qt::OtherFocusReason);
    else if (!busy && focusBefore_ != nullptr && focusBefore_->isEnabled())
        focusBefore_->setFocus(Qt::OtherFocusReason);
}

template <typename Result>
void TSyncForm::RunJob(std::function<Result()> job, std::function<void(const Result&)> done)
{
    // Runs the job on the global thread pool and hands its result to done on the window's thread,
    // through the watcher's finished signal.
    SetBusy(true);
    // The job holds only its own copies of what it needs; the window may be gone before it
    // ends, and then the watcher, a child of the window, is gone with it and nothing is told.
    auto promise = std::make_shared<QPromise<Result>>();
    auto* watcher = new QFutureWatcher<Result>(this);
    // The showing number is captured at the start and compared when the job finishes, so an answer
    // for an earlier showing is dropped.
    const int showing = showing_;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, showing, done] {
        // The watcher is deleted in every case, including a dropped answer, so watchers do not
        // pile up.
        watcher->deleteLater();
        if (showing != showing_ || watcher->future().resultCount() == 0)
            return; // closed (and perhaps opened anew) meanwhile
        // Clearing the busy state first means the ShowSetup that done usually calls sees the
        // widgets enabled again.
        SetBusy(false);
        done(watcher->future().result());
    });
    // The watcher gets the future before the promise starts, and the pool task calls finish only
    // after addResult, so the result is there when finished arrives.
    watcher->setFuture(promise->future());
    promise->start();
    // The task keeps the promise alive through its own shared pointer, whatever happens to the
    // window.
    QThreadPool::globalInstance()->start([promise, job = std::move(job)] {
        promise->addResult(job());
        promise->finish();
    });
}

void TSyncForm::Prepare(const QRect& caller)
{
    // A new showing number makes any job still running from an earlier showing drop its answer.
    // The fresh setup drops the edits made in the last showing.
    ++showing_;
    busy_ = false;
    unsetCursor();
    setup_ =
        std::make_unique<SyncSetup>(session_.LanguageCode(), LoadSyncAccount(session_.Store()));
    SetCaptions();
    ShowSetup();
    // The size is final before the centring uses it.
    adjustSize();
    caller_ = caller;
    CentreOn(*this, caller_);
    ServerEdit->setFocus(Qt::OtherFocusReason);
    // Whether a password is kept, and whether a Secret Service answers at all: the window
    // says so before the user types one.
    const SyncLookupJob lookup = setup_->PrepareLookup();
    // The lookup runs as a job, so the window stays busy until the password store answers.
    RunJob<PasswordOutcome>(
        [lookup] { return RunSyncLookup(lookup); },
        [this, lookup](const PasswordOutcome& outcome) { LookupFinished(lookup, outcome); });
}

int TSyncForm::ShowModal(const QRect& caller)
{
    Prepare(caller);
    return exec();
}

void TSyncForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only now is the frame known that the centring counts with.
    CentreOn(*this, caller_);
}

void TSyncForm::LookupFinished(const SyncLookupJob& job, const PasswordOutcome& outcome)
{
    // The lookup request goes back along with the answer, so the setup can match them.
    setup_->LookedUp(job, outcome);
    ShowSetup();
}

template <typename Job, typename Result>
void TSyncForm::Exchange(const std::function<bool(Job&)>& prepare, Result (*run)(const Job&),
                         void (TSyncForm::*takeIn)(const Result&))
{
    // A click while an exchange runs, or on fields that cannot be used (the setup says why),
    // starts nothing.
    Job job;
    // When prepare refuses, ShowSetup shows the reason the setup put into its status.
    if (busy_ || !prepare(job)) {
        ShowSetup();
        return;
    }
    // The lambdas hold copies of the job and the run pointer. takeIn is a member function called
    // on this window.
    RunJob<Result>([job, run] { return run(job); },
                   [this, takeIn](const Result& result) { (this->*takeIn)(result); });
}

void TSyncForm::BtnConnectClick()
{
    Exchange<SyncConnectJob, SyncConnectResult>(
        [this](SyncConnectJob& job) {
            if (!setup_->PrepareConnect(session_.Passwords(), job))
                return false;
            // Each exchange gets a new cancel token. Exchange only gets this far when the window
            // is not busy, so the token it replaces belongs to a finished exchange.
            job.cancel = NewCancel();
            return true;
        },
        &RunSyncConnect, &TSyncForm::ConnectFinished);
}

void TSyncForm::ConnectFinished(const SyncConnectResult& result)
{
    setup_->ConnectDone(result);
    ShowSetup();
    // After a successful connect, the focus moves to the books just listed.
    if (result.done)
        BooksList->setFocus(Qt::OtherFocusReason);
}

void TSyncForm::BtnCreateClick()
{
    Exchange<SyncCreateJob, SyncCreateResult>(
        [this](SyncCreateJob& job) {
            if (!setup_->PrepareCreate(job))
                return false;
            job.cancel = NewCancel();
            return true;
        },
        &RunSyncCreate, &TSyncForm::CreateFinished);
}

void TSyncForm::CreateFinished(const SyncCreateResult& result)
{
    setup_->CreateDone(result);
    ShowSetup();
    if (result.done)
        CalendarBox->setFocus(Qt::OtherFocusReason);
}

void TSyncForm::BtnOKClick()
{
    // A store gets no cancel token. CancelExchange does not stop it, but the showing_ check drops
    // its answer after a close.
    Exchange<SyncStoreJob, SyncStoreResult>(
        [this](SyncStoreJob& job) { return setup_->PrepareStore(job); }, &RunSyncStore,
        &TSyncForm::StoreFinished);
}

void TSyncForm::StoreFinished(const SyncStoreResult& result)
{
    // Read before StoreDone, which may fill in the note.
    const bool toldBefore = !setup_->SecretNote().empty();
    bool keptForThisRun = false;
    // On failure the window stays open and shows the reason.
    if (!setup_->StoreDone(result, session_.Store(), session_.Passwords(), keptForThisRun)) {
        ShowSetup();
        return;
    }
    // Without a Secret Service the password lasts for this run only: said once, in the
    // window, or where the window did not say it yet, as a message.
    if (keptForThisRun && !toldBefore)
        dialogs_.ShowInformation(setup_->SecretNote(), windowTitle().toStdString());
    // EndShowing runs before accept, so the typed password is cleared and any late answer is
    // dropped.
    EndShowing();
    accept();
}

void TSyncForm::BtnForgetClick()
{
    // Does nothing while busy or when there is no account to forget.
    if (busy_ || !setup_->CanForget())
        return;
    const std::string& code = setup_->Language();
    Question question;
    question.caption = windowTitle().toStdString();
    question.message =
        EnNl(code,
             "Forget the account " + setup_->Stored().user + " on " + setup_->Stored().server +
                 " and its password? Nothing is read from or published to the server any more.",
             "Het account " + setup_->Stored().user + " op " + setup_->Stored().server +
                 " en het wachtwoord vergeten? Er wordt dan niets meer van de server gelezen of "
                 "erop gepubliceerd.");
    question.yesText = EnNl(code, "Yes", "Ja");
    question.noText = EnNl(code, "No", "Nee");
    // No is the default, so Return alone does not forget the account.
    question.defaultYes = false;
    if (dialogs_.AskQuestion(question) != Answer::Yes)
        return;
    const SyncForgetJob job = setup_->PrepareForget();
    RunJob<PasswordOutcome>([job] { return RunSyncForget(job); },
                            [this](const PasswordOutcome& outcome) { ForgetFinished(outcome); });
}

void TSyncForm::ForgetFinished(const PasswordOutcome& outcome)
{
    // ForgetDone updates both the stored settings and the session's passwords. The focus then goes
    // to the server field to start a new account.
    setup_->ForgetDone(outcome, session_.Store(), session_.Passwords());
    ShowSetup();
    ServerEdit->setFocus(Qt::OtherFocusReason);
}

void TSyncForm::CancelExchange()
{
    if (cancel_)
        cancel_->Cancel();
    // The reset makes a second call do nothing. A job that holds its own pointer to the token
    // still sees the cancel.
    cancel_.reset();
}

std::shared_ptr<const DavCancel> TSyncForm::NewCancel()
{
    cancel_ = std::make_shared<DavCancel>();
    return cancel_;
}

void TSyncForm::EndShowing()
{
    // An answer still on its way belongs to this showing only, and nobody waits for it any
    // more; the password typed does not stay in the window.
    CancelExchange();
    // Raising the showing number makes a running job's answer be ignored.
    ++showing_;
    busy_ = false;
    unsetCursor();
    setup_->SetPassword({});
    PasswordEdit->clear();
}

void TSyncForm::reject()
{
    // Cancel, Escape and the close box: nothing is stored; an exchange that runs is dropped.
    EndShowing();
    QDialog::reject();
}

void ShowSyncForm(QWidget& owner, ProgramSession& session, UserDialogs& dialogs)
{
    // Reuses the dialog if it is a direct child of owner, so each owner has at most one, kept
    // between showings; Prepare resets it each time.
    auto* form = owner.findChild<TSyncForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (form == nullptr)
        form = new TSyncForm(session, dialogs, &owner);
    form->ShowModal(OuterRectOf(*owner.window()));
}

// Returns true and sets password only when OK is pressed with a non-empty entry. Otherwise
// password is left untouched.
bool AskAccountPassword(QWidget* owner, const std::string& languageCode, const std::string& server,
                        const std::string& user, std::string& password)
{
    QDialog dialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("TPasswordDlg"));
    dialog.setFont(VerdanaFont());
    dialog.setPalette(WindowPalette(kWindowColour));
    dialog.setAutoFillBackground(true);
    dialog.setWindowTitle(
        Q(std::string(kProductName) + EnNl(languageCode, " - Password", " - Wachtwoord")));
    auto* prompt = Named(new QLabel(&dialog), "PasswordPrompt");
    prompt->setWordWrap(true);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setText(Q(EnNl(languageCode, "The &password of " + user + " on " + server + ":",
                           "Het &wachtwoord van " + user + " op " + server + ":")));
    auto* edit = Named(new QLineEdit(&dialog), "PasswordEdit");
    edit->setEchoMode(QLineEdit::Password);
    edit->setAccessibleName(Q(EnNl(languageCode, "Password", "Wachtwoord")));
    prompt->setBuddy(edit);
    // Button() turns auto-default off, so OK is made the default explicitly here to answer Return.
    auto* ok = Button(&dialog, "BtnOK");
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = Button(&dialog, "BtnCancel");
    cancel->setText(Q(EnNl(languageCode, "Cancel", "Annuleren")));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    // Only the width is fixed; adjustSize then fits the height to the wrapped prompt.
    dialog.setFixedWidth(420);
    dialog.adjustSize();
    if (owner != nullptr)
        CentreOn(dialog, OuterRectOf(*owner->window()));
    // An empty entry is treated like Cancel.
    const bool answered = dialog.exec() == QDialog::Accepted && !edit->text().isEmpty();
    if (answered)
        password = edit->text().toStdString();
    // The typed text is cleared before the dialog goes out of scope.
    edit->clear();
    return answered;
}

} // namespace natalium
