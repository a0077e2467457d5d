#include "gui/settings/TOptionsForm.h"

#include "core/app/ProgramSession.h"
#include "core/app/SettingsCommand.h"
#include "core/integration/sync/SyncSetup.h"
#include "core/settings/SettingsStore.h"
#include "core/support/Language.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/help/HelpHook.h"
#include "gui/support/Colours.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <vector>

namespace natalium {

namespace {

constexpr int kClientWidth = 665;
// Grown by one row for the notification box under the sound box, by the calendar row with
// the sound box reaching down beside it, and by the row of the server account.
constexpr int kClientHeight = 700;
// Where the body scrolls: the row of OK and Cancel under it, and the least height that still
// shows a few rows of the body above that row.
constexpr int kButtonRowHeight = 50;
constexpr int kLeastHeight = 220;
constexpr int kButtonWidth = 120;
const QColor kHoverYellow(255, 255, 0);

QGroupBox* Group(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, top, width, height);
    return box;
}

template <typename T>
T* Control(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

void SetRadioIndex(QButtonGroup* group, int index)
{
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    // No option selected: an exclusive group cannot show that, so it stops being one meanwhile.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

void SetRadioTexts(QButtonGroup* group, std::string_view code,
                   std::initializer_list<std::pair<const char*, const char*>> texts)
{
    int id = 0;
    for (const auto& [english, dutch] : texts)
        group->button(id++)->setText(Q(EnNl(code, english, dutch)));
}

} // namespace

TOptionsForm::TOptionsForm(ProgramSession& session, UserDialogs& dialogs,
                           SettingsEnvironment environment, FolderChooser chooseFolder,
                           QWidget* parent)
    : QDialog(parent), session_(session), dialogs_(dialogs, this),
      environment_(std::move(environment)), chooseFolder_(std::move(chooseFolder))
{
    setObjectName(QStringLiteral("TOptionsForm"));
    setFont(VerdanaFont());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    SetHelpContext(this, 32050);
    CreateControls();
    LayOut();
    SetCaptions();
    ShowControls();
}

TOptionsForm::~TOptionsForm()
{
    // The focus moves while the controls are taken down, after this part of the dialog is gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // What a small screen made of the place is not stored: only what the user did.
    const QPoint place =
        placed_ ? PlaceToStore(*this)
                : QPoint(session_.Controls().OptionsLeft, session_.Controls().OptionsTop);
    std::string error;
    if (!session_.KeepSettingsDialogPlace(place.y(), place.x(), error))
        dialogs_.ShowMessage(error);
}

QButtonGroup* TOptionsForm::MakeRadioGroup(QGroupBox* box, int SettingsControls::*control)
{
    auto* group = new QButtonGroup(box);
    for (int id = 0; id < 3; ++id) {
        auto* button = new QRadioButton(box);
        button->setObjectName(box->objectName() + QString::number(id));
        button->setGeometry(12, 20 + 20 * id, box->width() - 20, 20);
        group->addButton(button, id);
    }
    connect(group, &QButtonGroup::idToggled, this, [this, group, control](int id, bool checked) {
        if (checked && !filling_)
            Keep(control, id);
        TabIntoChecked(group);
    });
    TabIntoChecked(group);
    return group;
}

template <typename Value> void TOptionsForm::Keep(Value SettingsControls::*field, Value value)
{
    SettingsControls controls = session_.Controls();
    controls.*field = std::move(value);
    session_.SetSettingsDialogControls(controls);
}

void TOptionsForm::TabIntoChecked(QButtonGroup* group)
{
    // Tab enters a group at its chosen option (the first when none is chosen); the arrow keys
    // move within it. A click still gives any option the focus.
    QAbstractButton* entry = group->checkedButton();
    if (entry == nullptr)
        entry = group->button(0);
    for (QAbstractButton* button : group->buttons())
        button->setFocusPolicy(button == entry ? Qt::StrongFocus : Qt::ClickFocus);
}

void TOptionsForm::SetTabOrder()
{
    // The order the eye reads the dialog in: row by row, left to right.
    std::vector<QWidget*> order{PathEdit,       BtnBrowse,      CopyCheck,           CheckStartup,
                                TimerAan,       DuurEdit,       UpdateCheck,         BtnCheck,
                                GeluidCheckBox, NotifyCheckBox, NotifyAheadCheckBox, CalendarCheck,
                                BtnCalendar};
    const auto group = [&order](QButtonGroup* buttons) {
        for (int id = 0; id < 3; ++id)
            order.push_back(buttons->button(id));
    };
    group(SorteerButtons);
    order.push_back(AchterafEdit);
    order.push_back(VoorafEdit);
    group(DatumButtons);
    group(TaalButtons);
    group(MessButtons);
    for (QWidget* widget : {static_cast<QWidget*>(BtnOK), static_cast<QWidget*>(BtnCancel),
                            static_cast<QWidget*>(MailEdit), static_cast<QWidget*>(BtnSync)})
        order.push_back(widget);
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TOptionsForm::CreateControls()
{
    // Everything but OK and Cancel stands on the body, at the designed places.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("BodyWidget"));
    body->setFixedSize(kClientWidth, kClientHeight);
    PathBox = Group(body, "PathBox", 14, 10, 637, 106);
    PathLabel = Control<QLabel>(PathBox, "PathLabel", 26, 23, 460, 20);
    PathEdit = Control<QLineEdit>(PathBox, "PathEdit", 22, 46, 471, 24);
    BtnBrowse = Control<TClrBtn>(PathBox, "BtnBrowse", 506, 42, 120, 31);
    CopyCheck = Control<QCheckBox>(PathBox, "CopyCheck", 24, 80, 400, 22);

    RadioOpstarten = Group(body, "RadioOpstarten", 14, 120, 637, 60);
    CheckStartup = Control<QCheckBox>(RadioOpstarten, "CheckStartup", 36, 24, 580, 22);

    TimerBox = Group(body, "TimerBox", 14, 187, 205, 77);
    SetHelpContext(TimerBox, 32058);
    TimerAan = Control<QCheckBox>(TimerBox, "TimerAan", 23, 19, 170, 22);
    SetHelpContext(TimerAan, 32054);
    DuurEdit = Control<QLineEdit>(TimerBox, "DuurEdit", 23, 43, 32, 24);
    SetHelpContext(DuurEdit, 32055);
    DuurLabel = Control<QLabel>(TimerBox, "DuurLabel", 59, 45, 140, 20);

    UpdateBox = Group(body, "UpdateBox", 228, 187, 232, 77);
    SetHelpContext(UpdateBox, 32150);
    UpdateCheck = Control<QCheckBox>(UpdateBox, "UpdateCheck", 22, 19, 205, 22);
    SetHelpContext(UpdateCheck, 32150);
    BtnCheck = Control<TClrBtn>(UpdateBox, "BtnCheck", 72, 43, 106, 30);
    // The free row under the language and message boxes.
    CheckStatus = Control<QLabel>(body, "CheckStatus", 24, 534, 470, 22);
    CheckStatus->hide();

    // The sound box reaches down beside the calendar row: the option of notifying coming
    // birthdays stands under the notification option it goes with, on two lines.
    SoundBox = Group(body, "SoundBox", 471, 187, 180, 161);
    GeluidCheckBox = Control<QCheckBox>(SoundBox, "GeluidCheckBox", 22, 20, 150, 22);
    NotifyCheckBox = Control<QCheckBox>(SoundBox, "NotifyCheckBox", 22, 43, 150, 22);
    SetHelpContext(NotifyCheckBox, 32061);
    NotifyAheadCheckBox = Control<QCheckBox>(SoundBox, "NotifyAheadCheckBox", 22, 67, 154, 40);
    SetHelpContext(NotifyAheadCheckBox, 32061);
    // Under the timer and update boxes: a calendar file kept up to date, with a Browse button
    // and, on the line under them, the file's name.
    CalendarBox = Group(body, "CalendarBox", 14, 268, 446, 80);
    CalendarCheck = Control<QCheckBox>(CalendarBox, "CalendarCheck", 24, 24, 280, 22);
    BtnCalendar = Control<TClrBtn>(CalendarBox, "BtnCalendar", 312, 20, 120, 30);
    CalendarName = Control<QLabel>(CalendarBox, "CalendarName", 44, 52, 388, 20);

    RadioDatum = Group(body, "RadioDatum", 471, 354, 181, 91);
    SetHelpContext(RadioDatum, 32051);
    RadioSorteer = Group(body, "RadioSorteer", 14, 360, 205, 81);
    SetHelpContext(RadioSorteer, 32058);

    TijdBox = Group(body, "TijdBox", 228, 360, 232, 81);
    SetHelpContext(TijdBox, 32059);
    AchterafEdit = Control<QLineEdit>(TijdBox, "AchterafEdit", 22, 21, 33, 24);
    SetHelpContext(AchterafEdit, 32056);
    LabelAchter = Control<QLabel>(TijdBox, "LabelAchter", 60, 23, 170, 20);
    VoorafEdit = Control<QLineEdit>(TijdBox, "VoorafEdit", 22, 48, 33, 24);
    SetHelpContext(VoorafEdit, 32157);
    LabelVoor = Control<QLabel>(TijdBox, "LabelVoor", 60, 50, 170, 20);

    RadioTaal = Group(body, "RadioTaal", 14, 448, 205, 81);
    RadioMess = Group(body, "RadioMess", 228, 448, 232, 81);

    BtnOK = Control<TClrBtn>(this, "BtnOK", 513, 466, 120, 30);
    BtnCancel = Control<TClrBtn>(this, "BtnCancel", 513, 509, 120, 31);

    MailBox = Group(body, "MailBox", 14, 561, 637, 65);
    MailEdit = Control<QLineEdit>(MailBox, "MailEdit", 22, 24, 595, 24);

    SyncBox = Group(body, "SyncBox", 14, 630, 637, 62);
    SyncAccountLabel = Control<QLabel>(SyncBox, "SyncAccountLabel", 24, 26, 420, 22);
    BtnSync = Control<TClrBtn>(SyncBox, "BtnSync", 456, 20, 170, 31);

    Body = new QScrollArea(this);
    Body->setObjectName(QStringLiteral("Body"));
    Body->setFrameShape(QFrame::NoFrame);
    Body->setFocusPolicy(Qt::NoFocus); // a way to the controls, not a stop of its own
    Body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Body->setWidget(body);
    // The buttons stand on the dialog itself, above the body: where the body scrolls they stay.
    BtnOK->raise();
    BtnCancel->raise();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { ShowFocusInBody(now); });
    // Each field is named by the label beside it (a screen reader would otherwise take the
    // frame's title, which two fields share).
    PathLabel->setBuddy(PathEdit);
    DuurLabel->setBuddy(DuurEdit);
    LabelAchter->setBuddy(AchterafEdit);
    LabelVoor->setBuddy(VoorafEdit);
    // Return is OK, as in the other dialogs; on a button that has the focus it presses that
    // button.
    BtnOK->setDefault(true);

    DatumButtons = MakeRadioGroup(RadioDatum, &SettingsControls::RadioDatum);
    SorteerButtons = MakeRadioGroup(RadioSorteer, &SettingsControls::RadioSorteer);
    TaalButtons = MakeRadioGroup(RadioTaal, &SettingsControls::RadioTaal);
    MessButtons = MakeRadioGroup(RadioMess, &SettingsControls::RadioMess);
    SetTabOrder();

    // Every change goes into the working copy at once.
    const auto text = [this](QLineEdit* edit, std::string SettingsControls::*field) {
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& value) {
            if (!filling_)
                Keep(field, value.toStdString());
        });
    };
    text(PathEdit, &SettingsControls::PathEdit);
    text(DuurEdit, &SettingsControls::DuurEdit);
    text(AchterafEdit, &SettingsControls::AchterafEdit);
    text(VoorafEdit, &SettingsControls::VoorafEdit);
    text(MailEdit, &SettingsControls::MailEdit);
    const auto box = [this](QCheckBox* check, bool SettingsControls::*flag) {
        connect(check, &QCheckBox::toggled, this, [this, flag](bool on) {
            if (!filling_)
                Keep(flag, on);
        });
    };
    box(CopyCheck, &SettingsControls::CopyCheck);
    box(CheckStartup, &SettingsControls::CheckStartup);
    box(TimerAan, &SettingsControls::TimerAan);
    box(UpdateCheck, &SettingsControls::UpdateCheck);
    box(GeluidCheckBox, &SettingsControls::GeluidCheckBox);
    box(NotifyCheckBox, &SettingsControls::NotifyCheckBox);
    connect(CalendarCheck, &QCheckBox::clicked, this, &TOptionsForm::CalendarCheckClick);
    connect(BtnCalendar, &QPushButton::clicked, this, &TOptionsForm::BtnCalendarClick);
    box(NotifyAheadCheckBox, &SettingsControls::NotifyAheadCheckBox);
    connect(NotifyCheckBox, &QCheckBox::toggled, this, &TOptionsForm::EnableNotifyAhead);

    connect(DuurEdit, &QLineEdit::editingFinished, this,
            [this] { CheckField(NumberField::Duration); });
    connect(AchterafEdit, &QLineEdit::editingFinished, this,
            [this] { CheckField(NumberField::DaysBack); });
    connect(VoorafEdit, &QLineEdit::editingFinished, this,
            [this] { CheckField(NumberField::DaysAhead); });
    connect(TimerAan, &QCheckBox::clicked, this, &TOptionsForm::TimerAanClick);
    connect(BtnOK, &QPushButton::clicked, this, &TOptionsForm::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TOptionsForm::BtnCancelClick);
    connect(BtnBrowse, &QPushButton::clicked, this, &TOptionsForm::BtnBrowseClick);
    connect(BtnCheck, &QPushButton::clicked, this, &TOptionsForm::BtnCheckClick);
    connect(BtnSync, &QPushButton::clicked, this, &TOptionsForm::BtnSyncClick);
}

void TOptionsForm::SetCaptions()
{
    const std::string code = session_.LanguageCode();
    const auto set = [&code](auto* widget, const char* english, const char* dutch) {
        if constexpr (std::is_same_v<decltype(widget), QGroupBox*>)
            widget->setTitle(Q(EnNl(code, english, dutch)));
        else
            widget->setText(Q(EnNl(code, english, dutch)));
    };
    setWindowTitle(Q(session_.App().productName + " - Instellingen"));
    set(PathBox, " Location of Files ", " Plaats voor de bestanden ");
    set(PathLabel, "Enter the new location", "Geef het nieuwe pad voor de bestanden:");
    set(BtnBrowse, "Browse", "Bladeren");
    set(CopyCheck, "Copy Files", "Bestanden kopiëren");
    set(RadioOpstarten, " Startup ", " Opstarten ");
    set(CheckStartup, "Natalium starts at Startup of Computer",
        "Natalium start bij het opstarten van de computer");
    set(TimerBox, " Timer ", " Timer ");
    set(TimerAan, "Timer On", "Timer Aan");
    set(DuurLabel, "Duration in Seconds", "Tijd in Seconden");
    set(RadioSorteer, " Sort ", " Sorteren op... ");
    SetRadioTexts(SorteerButtons, code,
                  {{"Sort by Name", "Sorteren op Naam"},
                   {"Sort by Date", "Sorteren op Datum"},
                   {"Sort by Age", "Sorteren op Leeftijd"}});
    set(RadioTaal, " Language ", " Taal ");
    SetRadioTexts(TaalButtons, code,
                  {{"Use System Language", "Gebruik Systeemtaal"},
                   {"Use English", "Gebruik Engels"},
                   {"Use Dutch", "Gebruik Nederlands"}});
    set(UpdateBox, " Update ", " Update ");
    set(UpdateCheck, "Check for Update On", "Check voor Update Aan");
    set(BtnCheck, "Check Now", "Check Nu");
    set(TijdBox, " Time Window ", " Tijdvenster ");
    set(LabelAchter, "Days After", "Aantal dagen Achteraf");
    set(LabelVoor, "Day Before", "Aantal dagen Vooraf");
    set(RadioMess, " Language of Messages ", " Taal berichten ");
    SetRadioTexts(MessButtons, code,
                  {{"Dutch", "Nederlands"}, {"English", "Engels"}, {"Custom", "Aangepast"}});
    set(SoundBox, " Sound ", " Geluid ");
    set(GeluidCheckBox, "Sound On", "Geluid Aan");
    set(NotifyCheckBox, "Notification", "Melding");
    set(CalendarBox, " Calendar ", " Kalender ");
    set(CalendarCheck, "Keep a calendar file up to date", "Kalenderbestand bijhouden");
    set(BtnCalendar, "Browse", "Bladeren");
    // Two buttons read "Browse": a screen reader says which file this one chooses.
    BtnCalendar->setAccessibleName(
        Q(EnNl(code, "Browse for the calendar file", "Bladeren naar het kalenderbestand")));
    // Shown on two lines to fit the box; read as the one line it is.
    NotifyAheadCheckBox->setAccessibleName(
        Q(EnNl(code, "Also for coming birthdays", "Ook voor komende verjaardagen")));
    NotifyAheadCheckBox->setText(
        Q(EnNl(code, "Also for coming\nbirthdays", "Ook voor komende\nverjaardagen")));
    set(RadioDatum, "Date Format", " Schrijfwijze Datums ");
    SetRadioTexts(DatumButtons, code,
                  {{"Year-Month-Day", "Jaar-Maand-Dag"},
                   {"Month-Day-Year", "Maand-Dag-Jaar"},
                   {"Day-Month-Year", "Dag-Maand-Jaar"}});
    set(MailBox, " Mail Address ", " e-mailadres ");
    // The mail field has no label of its own: its frame's title names it.
    MailEdit->setAccessibleName(MailBox->title().trimmed());
    set(BtnOK, "OK", "OK");
    set(BtnCancel, "Cancel", "Annuleren");
    set(SyncBox, " Server (CardDAV, CalDAV) ", " Server (CardDAV, CalDAV) ");
    set(BtnSync, "S&ynchronise...", "S&ynchroniseren...");
    ShowSyncAccount();
}

void TOptionsForm::ShowSyncAccount()
{
    // The account is the Synchronise window's to change; this row only says what it is.
    const QString text =
        Q(DescribeSyncAccount(session_.LanguageCode(), LoadSyncAccount(session_.Store())));
    SyncAccountLabel->setText(SyncAccountLabel->fontMetrics().elidedText(
        text, Qt::ElideMiddle, SyncAccountLabel->width()));
    SyncAccountLabel->setToolTip(text);
}

void TOptionsForm::BtnSyncClick()
{
    if (synchronise_)
        synchronise_(*this);
    ShowSyncAccount();
}

void TOptionsForm::ShowControls()
{
    const SettingsControls& controls = session_.Controls();
    filling_ = true;
    PathEdit->setText(Q(controls.PathEdit));
    CopyCheck->setChecked(controls.CopyCheck);
    CheckStartup->setChecked(controls.CheckStartup);
    TimerAan->setChecked(controls.TimerAan);
    DuurEdit->setText(Q(controls.DuurEdit));
    SetRadioIndex(SorteerButtons, controls.RadioSorteer);
    SetRadioIndex(TaalButtons, controls.RadioTaal);
    UpdateCheck->setChecked(controls.UpdateCheck);
    VoorafEdit->setText(Q(controls.VoorafEdit));
    AchterafEdit->setText(Q(controls.AchterafEdit));
    SetRadioIndex(MessButtons, controls.RadioMess);
    GeluidCheckBox->setChecked(controls.GeluidCheckBox);
    NotifyCheckBox->setChecked(controls.NotifyCheckBox);
    ShowCalendarFile();
    NotifyAheadCheckBox->setChecked(controls.NotifyAheadCheckBox);
    SetRadioIndex(DatumButtons, controls.RadioDatum);
    MailEdit->setText(Q(controls.MailEdit));
    filling_ = false;
    EnableDuration();
    EnableNotifyAhead();
}

void TOptionsForm::EnableNotifyAhead()
{
    // Coming birthdays are notified only along with today's.
    NotifyAheadCheckBox->setEnabled(NotifyCheckBox->isChecked());
}

void TOptionsForm::EnableDuration()
{
    DuurEdit->setEnabled(TimerAan->isChecked());
    DuurLabel->setEnabled(TimerAan->isChecked());
}

void TOptionsForm::Place()
{
    // The designed size, with the height free to shrink to what the screen has.
    scrolling_ = false;
    setMinimumSize(kClientWidth, kLeastHeight);
    setMaximumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    const SettingsControls& controls = session_.Controls();
    const QPoint stored(controls.OptionsLeft, controls.OptionsTop);
    if (!placed_ && QGuiApplication::screenAt(stored + QPoint(40, 10)) != nullptr)
        move(stored);
    else if (!placed_ && parentWidget() != nullptr)
        CentreOn(*this, MainWindowRectangle());
    placed_ = true;
    FitOnScreen(*this);
    if (height() < kClientHeight) {
        // Too low a screen (a small or scaled one): the body scrolls, widened by its scroll
        // bar, and OK and Cancel go into a row under it.
        scrolling_ = true;
        const int width = kClientWidth + Body->verticalScrollBar()->sizeHint().width();
        setMinimumWidth(width);
        setMaximumSize(width, kClientHeight + kButtonRowHeight);
        resize(width, height());
        FitOnScreen(*this);
    } else {
        setFixedSize(kClientWidth, kClientHeight);
    }
    LayOut();
}

void TOptionsForm::LayOut()
{
    if (!scrolling_) {
        Body->setGeometry(0, 0, kClientWidth, kClientHeight);
        BtnOK->setGeometry(513, 466, kButtonWidth, 30);
        BtnCancel->setGeometry(513, 509, kButtonWidth, 31);
        return;
    }
    const int rowTop = height() - kButtonRowHeight;
    Body->setGeometry(0, 0, width(), rowTop);
    const int cancelLeft = width() - 14 - kButtonWidth;
    BtnCancel->setGeometry(cancelLeft, rowTop + 10, kButtonWidth, 31);
    BtnOK->setGeometry(cancelLeft - 12 - kButtonWidth, rowTop + 10, kButtonWidth, 31);
}

void TOptionsForm::ShowFocusInBody(QWidget* focus)
{
    // Tab, a mnemonic or a click may give the focus to a control scrolled out of sight: its
    // group is brought into view, or as much of it as the control needs.
    if (focus == nullptr || !Body->widget()->isAncestorOf(focus))
        return;
    QWidget* group = focus;
    while (group->parentWidget() != Body->widget())
        group = group->parentWidget();
    Body->ensureWidgetVisible(group, 0, 0);
    Body->ensureWidgetVisible(focus, 0, 8);
}

void TOptionsForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

void TOptionsForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is Cancel, as in the other dialogs: the stored options come back. Only the close
    // box leaves the changes in the dialog.
    if (event->matches(QKeySequence::Cancel)) {
        BtnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

int TOptionsForm::ShowModal()
{
    return exec();
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    // Each showing shows the working copy as it is now.
    ShowControls();
    Place();
    if (!painted_)
        FormPaintOnce();
    QDialog::showEvent(event);
}

void TOptionsForm::FormPaintOnce()
{
    painted_ = true;
    setPalette(WindowPalette(kWindowColour));
    setAutoFillBackground(true);
    for (TClrBtn* button : {BtnBrowse, BtnCheck, BtnOK, BtnCancel, BtnCalendar, BtnSync})
        button->SetColors(kWindowColour, kHoverYellow);
}

void TOptionsForm::CheckField(NumberField field)
{
    QLineEdit* edit = field == NumberField::Duration   ? DuurEdit
                      : field == NumberField::DaysBack ? AchterafEdit
                                                       : VoorafEdit;
    if (edit->text().isEmpty())
        return;
    const FieldCheck check = CheckNumberField(field, edit->text().toStdString());
    edit->setText(Q(check.text)); // goes into the working copy too
    if (!check.firstLine.empty())
        dialogs_.ShowTimedMessage(kFieldMessageMilliseconds, check.firstLine, check.secondLine);
    if (field == NumberField::Duration)
        EnableDuration();
}

void TOptionsForm::TimerAanClick()
{
    EnableDuration();
    CheckField(NumberField::Duration);
}

void TOptionsForm::BtnOKClick()
{
    SettingsControls controls = session_.Controls();
    SettingsRequest apply(controls, environment_, dialogs_);
    apply.painted = painted_;
    WindowDialogs mainDialogs(dialogs_, parentWidget(), DialogCentring::PlaceAndClientSize);
    apply.mainDialogs = &mainDialogs;
    TakeMainWindowPlace();
    apply.interfaceLanguageChanged = [this] { SetCaptions(); };
    if (!session_.AcceptSettings(apply))
        return; // the data folder cannot serve; the user mends it or cancels
    ShowControls();
    accept();
}

void TOptionsForm::BtnCancelClick()
{
    TakeMainWindowPlace();
    session_.CancelSettings(environment_);
    SetCaptions();
    ShowControls();
    QDialog::reject();
}

QRect TOptionsForm::MainWindowRectangle() const
{
    const QWidget* main = parentWidget();
    return main != nullptr ? QRect(main->pos(), main->size()) : QRect();
}

void TOptionsForm::TakeMainWindowPlace()
{
    if (const QWidget* main = parentWidget(); main != nullptr)
        session_.SetMainWindow(GeometryToStore(*main, session_.MainWindow()));
}

void TOptionsForm::BtnBrowseClick()
{
    const std::string code = session_.LanguageCode();
    FolderRequest request;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    request.startPath = session_.Settings().DataFolder;
    request.mask = "*.dat";
    request.heading = EnNl(code, "Select the Path for the Data\r\nand click OK.",
                           "Selecteer het pad voor de bestanden\r\nen klik op OK.");
    request.caption = session_.App().productName + EnNl(code, " - Change the Path for the Data.",
                                                        " - Plaats voor Gegevens wijzigen.");
    QApplication::restoreOverrideCursor();
    std::string folder;
    if (chooseFolder_ && chooseFolder_(this, request, folder) && !folder.empty())
        PathEdit->setText(Q(folder)); // nothing is applied until OK
}

void TOptionsForm::ShowCalendarFile()
{
    const std::string file = session_.Controls().CalendarFile;
    if (!file.empty())
        lastCalendarFile_ = file;
    CalendarCheck->setChecked(!file.empty());
    // The name alone fits the row; the whole path is a hover away.
    const QString path = Q(file);
    CalendarName->setText(CalendarName->fontMetrics().elidedText(
        QFileInfo(path).fileName(), Qt::ElideMiddle, CalendarName->width()));
    CalendarName->setToolTip(path);
    CalendarCheck->setToolTip(path);
}

bool TOptionsForm::ChooseCalendarFile()
{
    const std::string code = session_.LanguageCode();
    const std::string caption =
        session_.App().productName + EnNl(code, " - Calendar file", " - Kalenderbestand");
    const std::string start =
        !lastCalendarFile_.empty()
            ? lastCalendarFile_
            : QDir::home().filePath(QStringLiteral("Natalium.ics")).toStdString();
    std::string chosen;
    if (chooseCalendar_) {
        chosen = chooseCalendar_(this, caption, start);
    } else {
        QFileDialog dialog(this, Q(caption), Q(start),
                           Q(EnNl(code, "Calendar files (*.ics)", "Kalenderbestanden (*.ics)")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("ics"));
        dialog.selectFile(Q(start));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst().toStdString();
    }
    if (chosen.empty())
        return false;
    Keep(&SettingsControls::CalendarFile, chosen); // nothing is applied until OK
    return true;
}

void TOptionsForm::CalendarCheckClick(bool on)
{
    // Switched on, the box takes the file it had before, or asks for one; without a file it
    // stays off. Switched off, no file is kept.
    if (!on)
        Keep(&SettingsControls::CalendarFile, std::string());
    else if (!lastCalendarFile_.empty())
        Keep(&SettingsControls::CalendarFile, lastCalendarFile_);
    else
        ChooseCalendarFile();
    ShowCalendarFile();
}

void TOptionsForm::BtnCalendarClick()
{
    if (ChooseCalendarFile())
        ShowCalendarFile();
}

void TOptionsForm::done(int result)
{
    // Whatever closes the dialog also stops a check it started: its answer would come to a
    // window that is gone.
    stopCheck_ = true;
    QDialog::done(result);
}

void TOptionsForm::BtnCheckClick()
{
    if (checking_) {
        stopCheck_ = true; // the button reads "Stop" while the check runs
        return;
    }
    if (!checkNow_)
        return;
    const std::string code = session_.LanguageCode();
    checking_ = true;
    stopCheck_ = false;
    const QString caption = BtnCheck->text();
    BtnCheck->setText(Q(EnNl(code, "Stop", "Stop")));
    CheckStatus->setText(
        Q(EnNl(code, "Checking for an update ...", "Bezig met zoeken naar een update ...")));
    CheckStatus->show();
    setCursor(Qt::BusyCursor);
    checkNow_(*this, [this] { return !stopCheck_; });
    unsetCursor();
    CheckStatus->hide();
    BtnCheck->setText(caption);
    checking_ = false;
}

} // namespace natalium
