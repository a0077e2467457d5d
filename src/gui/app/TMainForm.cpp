#include "gui/app/TMainForm.h"
#include "gui/support/Colours.h"

#include "core/app/ProgramSession.h"
#include "core/integration/calendar/CalendarCommand.h"
#include "core/model/DataFile.h"
#include "core/model/ProgramIdentity.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "gui/backup/TLeesBackupForm.h"
#include "gui/backup/TSchrijfBackupForm.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/help/HelpHook.h"
#include "gui/integration/AboutWindows.h"
#include "gui/integration/TSyncForm.h"
#include "gui/messages/TWordOrderForm.h"
#include "gui/settings/OptionsCommand.h"
#include "gui/support/AccessibleRole.h"
#include "gui/support/FirstDrawing.h"
#include "gui/support/FocusFrame.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/QtTranslations.h"
#include "gui/support/WindowPlacement.h"
#include "platform/SystemInfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QIcon>
#include <QInputDevice>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <ctime>

namespace natalium {

namespace {

constexpr int kSpeedPanelHeight = 35;
constexpr int kGaugePanelHeight = 39;
constexpr int kStatusPanelHeight = 31;
constexpr int kLabelDatumWidth = 177;

// Dialog texts break lines with a carriage return; a tool tip wants a line feed.
QColor ToQColor(const TextColour& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// The hints of the tool buttons, by button; their first line names the button.
struct Hint {
    const char* button;
    const char* english;
    const char* dutch;
    // What the button does, for a screen reader: the hint's second line only says where help is.
    const char* englishDoes;
    const char* dutchDoes;
};
constexpr Hint kHints[] = {
    {"SpeedOpen", "Read Set of Birthdays\rRight Click  for Help",
     "Lees de verjaardagen\rRechtsklik voor Help", "Reads a list of birthdays from a file",
     "Leest een lijst verjaardagen uit een bestand"},
    {"SpeedEdit", "Edit Birthdays\rRight Click for Help",
     "Wijzig de verjaardagen\rRechtsklik voor Help", "Opens the birthday list in the editor",
     "Opent de verjaardagslijst in de editor"},
    {"SpeedSave", "Save Set of Birthdays\rRight Click for Help",
     "Bewaar de wijzigingen\rRechtsklik voor Help", "Saves the changed birthday list",
     "Bewaart de gewijzigde verjaardagslijst"},
    {"SpeedOptions", "Edit Options\rRight Click for Help", "Instellingen\rRechtsklik voor Help",
     "Opens the settings", "Opent de instellingen"},
    {"SpeedTranslate", "Translate Messages\rRight Click for Help",
     "Vertaal de meldingen\rRechtsklik voor Help", "Changes the words of the reminder sentences",
     "Wijzigt de woorden van de herinneringen"},
    {"SpeedPrint", "Calender, List of Names\rRight Click for Help",
     "Kalender, Lijst namen\rRechtsklik voor Help",
     "Shows, prints or mails a year calendar or a list of names, or exports a calendar",
     "Toont, print of mailt een jaarkalender of een lijst namen, of exporteert een agenda"},
    {"SpeedInfo", "Help & About\rRight Click for Help", "Help & Over...\rRechtsklik voor Help",
     "Opens the help, the news or the About window", "Opent de help, het nieuws of Over"},
    {"SpeedEinde", "Exit Natalium\rRight Click for Help", "Verlaat Natalium\rRechtsklik voor Help",
     "Closes Natalium", "Sluit Natalium af"},
};

// The last part of every tool button's description.
constexpr const char* kHelpKeysEnglish = "Right click or F1 for help.";
constexpr const char* kHelpKeysDutch = "Rechtsklik of F1 voor help.";

constexpr const char* kKeysProperty = "shortcutKeys";
// The Synchronise window has no button of its own: its keys are told with the settings' button,
// whose dialog leads to it too.
const QKeySequence kSyncKeys(Qt::CTRL | Qt::Key_Y);

QString SyncKeysLine(const std::string& code)
{
    return Q(EnNl(code, "Synchronise: ", "Synchroniseren: ")) +
           kSyncKeys.toString(QKeySequence::NativeText);
}
constexpr const char* kOpensMenuProperty = "opensMenu";

// A tool button that the keyboard works as well: Space (as every button), Return, and for the
// buttons with a menu Alt+Down, as on a drop-down button.
class SpeedButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                           event->modifiers() == Qt::NoModifier;
        const bool dropDown = event->key() == Qt::Key_Down &&
                              event->modifiers() == Qt::AltModifier &&
                              property(kOpensMenuProperty).toBool();
        if (enter || dropDown) {
            click();
            return;
        }
        QToolButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QToolButton::paintEvent(event);
        if (!hasFocus())
            return;
        // The style marks the focus as it marks the pointer over the button; a frame of our own
        // tells them apart, against the bar and against the raised face alike.
        QPainter painter(this);
        PaintFocusFrame(painter, rect(),
                        FocusFrameColour(palette(), {palette().color(QPalette::Window),
                                                     palette().color(QPalette::Button)}));
    }
};

} // namespace

TMainForm::TMainForm(ProgramSession& session, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), session_(session), desktopAlerts_(*this), dialogs_(dialogs),
      ownDialogs_(dialogs, this, DialogCentring::PlaceAndClientSize), sessionSignals_(session)
{
    // The Edit and Save buttons and the count show what the session's commands leave.
    connect(&sessionSignals_, &SessionSignals::changed, this, [this](SessionChange what) {
        if (what == SessionChange::EditState)
            SyncCommandState();
        else if (what == SessionChange::Countdown)
            ShowCountdown();
        else if (what == SessionChange::Language)
            ApplyInterfaceTexts();
        else if (what == SessionChange::Settings)
            OptionsApplied();
    });
    setObjectName(QStringLiteral("TMainForm"));
    // To a screen reader the main window, though a plain widget, is the program's frame.
    SetAccessibleRole(*this, QAccessible::Window);
    // Title bar: system menu and minimise, no maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(VerdanaFont());
    CreateControls();

    // Creation follows the system language: the settings are applied only after this window
    // exists, and from the first paint on everything follows the setting.
    const std::string systemLanguage = SystemLanguageCode();
    setWindowTitle(Q(MainCaption(systemLanguage)));
    ApplyControlNames(systemLanguage);
    const WindowGeometry& geometry = session_.MainWindow();
    move(geometry.left, geometry.top);
    resize(geometry.width, geometry.height);

    session_.LocateHelpFile(systemLanguage, dialogs_);
    helpHook_ = std::make_unique<HelpHook>(session_.App().helpFilePath);
    // F1 leaves the countdown stopped.
    connect(helpHook_.get(), &HelpHook::helpKeyPressed, this,
            [this](QWidget*, int) { RunCommand(AfterCommand::StayStopped, [] {}); });
    SetHelpContext(this, kMainHelpContext);
    LayOut();
}

TMainForm::~TMainForm() = default;

QToolButton* TMainForm::MakeToolButton(const char* name, const char* themeIcon, const char* image,
                                       int left, int helpContext)
{
    auto* button = new SpeedButton(SpeedPanel);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    // The image comes once the window is shown (CompleteControls).
    button->setProperty("image", QString::fromLatin1(image));
    button->setProperty("themeIcon", QString::fromLatin1(themeIcon));
    button->setIconSize(QSize(20, 20));
    button->setGeometry(left, 4, 27, 27);
    // Reached with Tab; a click leaves the focus where it was (the reminders).
    button->setFocusPolicy(Qt::TabFocus);
    if (helpContext != 0) {
        SetHelpContext(button, helpContext);
        // The countdown stays off afterwards; the caption is left alone.
        InstallRightClickHelp(button, helpContext,
                              [this] { RunCommand(AfterCommand::StayStopped, [] {}); });
    }
    return button;
}

void TMainForm::SetToolButtonImages()
{
    // Our own images first; the desktop's icons, where its theme has them, replace them after
    // the first paint (looking through the icon theme would hold the window up). The images are
    // drawn from our SVGs at build time in 20 px and 40 px (the @2x file, which Qt takes for a
    // display scaled 2x): a PNG needs no SVG plugin. Qt greys them for the disabled state.
    for (QToolButton* button : SpeedPanel->findChildren<QToolButton*>()) {
        const QString image = button->property("image").toString();
        if (!image.isEmpty())
            button->setIcon(QIcon(QStringLiteral(":/icons/") + image + QStringLiteral(".png")));
    }
}

void TMainForm::UseThemeIcons()
{
    for (QToolButton* button : SpeedPanel->findChildren<QToolButton*>()) {
        const QString name = button->property("themeIcon").toString();
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            button->setIcon(QIcon::fromTheme(name));
    }
}

void TMainForm::CreateControls()
{
    setPalette(WindowPalette(kWindowColour));
    setAutoFillBackground(true);

    SpeedPanel = new QFrame(this);
    SpeedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    SpeedPanel->setFrameShape(QFrame::StyledPanel);
    SetAccessibleRole(*SpeedPanel, QAccessible::ToolBar);
    SetHelpContext(SpeedPanel, 32000);

    SpeedOpen = MakeToolButton("SpeedOpen", "document-open", "open", 4, 32010);
    SpeedEdit = MakeToolButton("SpeedEdit", "document-edit", "edit", 32, 32020);
    SpeedSave = MakeToolButton("SpeedSave", "document-save", "save", 58, 32030);
    SpeedOptions = MakeToolButton("SpeedOptions", "preferences-system", "options", 88, 32040);
    SpeedTranslate =
        MakeToolButton("SpeedTranslate", "preferences-desktop-locale", "translate", 117, 32050);
    SpeedBackup = MakeToolButton("SpeedBackup", "drive-harddisk", "backup", 146, 0);
    SpeedPrint = MakeToolButton("SpeedPrint", "document-print", "print", 174, 0);
    SpeedInfo = MakeToolButton("SpeedInfo", "help-about", "info", 201, 32060);
    SpeedEinde = MakeToolButton("SpeedEinde", "application-exit", "exit", 0, 32070);
    // Edit and Save take their state from the session once the window is shown.
    for (QToolButton* button : {SpeedBackup, SpeedPrint, SpeedInfo})
        button->setProperty(kOpensMenuProperty, true);
    AddShortcuts();

    LabelDatum = new QLabel(SpeedPanel);
    LabelDatum->setObjectName(QStringLiteral("LabelDatum"));
    LabelDatum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelDatum->setGeometry(0, 4, kLabelDatumWidth, 27);

    GaugePanel = new QFrame(this);
    GaugePanel->setObjectName(QStringLiteral("GaugePanel"));
    GaugePanel->setFrameShape(QFrame::StyledPanel);
    SetAccessibleRole(*GaugePanel, QAccessible::Grouping);
    Gauge = new QProgressBar(GaugePanel);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setTextVisible(false);
    Gauge->setRange(0, session_.AutoCloseCountdown().GaugeMaximum());
    QPalette gaugePalette = Gauge->palette();
    gaugePalette.setColor(QPalette::Highlight, QColor(255, 0, 0));
    Gauge->setPalette(gaugePalette);
    Gauge->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid #808080; background: white; }"
                       "QProgressBar::chunk { background: #ff0000; }"));
    BtnPauze = new TClrBtn(GaugePanel);
    BtnPauze->setObjectName(QStringLiteral("BtnPauze"));
    BtnPauze->resize(75, 25);
    BtnPauze->SetColors(kWindowColour, kButtonHoverColour);
    connect(BtnPauze, &QAbstractButton::clicked, this, &TMainForm::BtnPauzeClick);

    StatusPanel = new QFrame(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setFrameShape(QFrame::StyledPanel);
    SetAccessibleRole(*StatusPanel, QAccessible::StatusBar);
    SetHelpContext(StatusPanel, 34000);
    AantalLabel = new QLabel(StatusPanel);
    AantalLabel->setObjectName(QStringLiteral("AantalLabel"));
    AantalLabel->setGeometry(10, 4, 400, 23);
    PublishLabel = new QLabel(StatusPanel);
    PublishLabel->setObjectName(QStringLiteral("PublishLabel"));
    PublishLabel->setTextFormat(Qt::PlainText);
    PublishLabel->hide();

    Timer = new QTimer(this);
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);
    TimerDatum = new QTimer(this);
    TimerDatum->setInterval(60000);
    connect(TimerDatum, &QTimer::timeout, this, &TMainForm::TimerDatumTimer);
    TimerDatum->start();

    // Menu items, as the tool buttons below, start their commands from the event loop.
    PopupInfo = new QMenu(this);
    PopupInfo->setObjectName(QStringLiteral("PopupInfo"));
    QAction* help = PopupInfo->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    SetHelpContext(help, 32081);
    connect(help, &QAction::triggered, this, &TMainForm::HelpClick, Qt::QueuedConnection);
    QAction* about = PopupInfo->addAction(QString());
    about->setObjectName(QStringLiteral("About"));
    SetHelpContext(about, 32083);
    connect(about, &QAction::triggered, this, &TMainForm::AboutClick, Qt::QueuedConnection);

    PopupPrint = new QMenu(this);
    PopupPrint->setObjectName(QStringLiteral("PopupPrint"));
    QAction* calendar = PopupPrint->addAction(QString());
    calendar->setObjectName(QStringLiteral("ToonKalender"));
    connect(calendar, &QAction::triggered, this, &TMainForm::ToonKalenderClick,
            Qt::QueuedConnection);
    QAction* names = PopupPrint->addAction(QString());
    names->setObjectName(QStringLiteral("ToonNamen"));
    connect(names, &QAction::triggered, this, &TMainForm::ToonNamenClick, Qt::QueuedConnection);
    QAction* exportIcs = PopupPrint->addAction(QString());
    exportIcs->setObjectName(QStringLiteral("ExportIcs"));
    connect(exportIcs, &QAction::triggered, this, &TMainForm::ExportIcsClick, Qt::QueuedConnection);

    PopupBackup = new QMenu(this);
    PopupBackup->setObjectName(QStringLiteral("PopupBackup"));
    QAction* writeBackup = PopupBackup->addAction(QStringLiteral("SchrijfBackup"));
    writeBackup->setObjectName(QStringLiteral("SchrijfBackup"));
    QAction* readBackup = PopupBackup->addAction(QStringLiteral("LeesBackup"));
    readBackup->setObjectName(QStringLiteral("LeesBackup"));
    connect(writeBackup, &QAction::triggered, this, &TMainForm::SchrijfBackupClick,
            Qt::QueuedConnection);
    connect(readBackup, &QAction::triggered, this, &TMainForm::LeesBackupClick,
            Qt::QueuedConnection);

    // The commands run from the event loop, not inside the click: a screen reader's "press"
    // waits for the click to return, and would otherwise wait until the dialog it opens closes.
    const auto onClick = [this](QToolButton* button, void (TMainForm::*command)()) {
        connect(button, &QToolButton::clicked, this, command, Qt::QueuedConnection);
    };
    onClick(SpeedOpen, &TMainForm::SpeedOpenClick);
    onClick(SpeedEdit, &TMainForm::SpeedEditClick);
    onClick(SpeedSave, &TMainForm::SpeedSaveClick);
    onClick(SpeedOptions, &TMainForm::SpeedOptionsClick);
    onClick(SpeedTranslate, &TMainForm::SpeedTranslateClick);
    onClick(SpeedBackup, &TMainForm::SpeedBackupClick);
    onClick(SpeedPrint, &TMainForm::SpeedPrintClick);
    onClick(SpeedInfo, &TMainForm::SpeedInfoClick);
    onClick(SpeedEinde, &TMainForm::SpeedEindeClick);
}

void TMainForm::SettingsApplied()
{
    const WindowGeometry& geometry = session_.MainWindow();
    move(geometry.left, geometry.top);
    resize(geometry.width, geometry.height);
    LayOut();
    FitOnScreen(*this);
}

void TMainForm::ShowPublishProblem(const QString& problem)
{
    PublishLabel->setToolTip(problem);
    PublishLabel->setAccessibleDescription(problem);
    PublishLabel->setVisible(!problem.isEmpty());
    LayOut();
}

void TMainForm::CompleteShownWindow()
{
    CompleteControls();
    SyncCommandState();
}

void TMainForm::CompleteControls()
{
    if (DagenMemo != nullptr)
        return;
    SetToolButtonImages();
    DagenMemo = new QTextEdit(this);
    DagenMemo->setObjectName(QStringLiteral("DagenMemo"));
    DagenMemo->setReadOnly(true);
    DagenMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DagenMemo->setLineWrapMode(QTextEdit::NoWrap);
    // Reached with Tab as well as by a click, and read with the arrow keys: the caret moves
    // through the read-only text, so a screen reader can read it line by line.
    DagenMemo->setFocusPolicy(Qt::StrongFocus);
    DagenMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    DagenMemo->setTabChangesFocus(true);
    // In the order the eye reads the window: the tool bar, the reminders, the countdown.
    setTabOrder(SpeedEinde, DagenMemo);
    setTabOrder(DagenMemo, BtnPauze);
    ApplyControlNames(session_.LanguageCode());
    // F1 in the reminder text opens the window's own topic.
    // A child made after its window is shown must be shown itself; before that, showing the
    // window shows it (hiding it here would keep it hidden for good).
    if (isVisible())
        DagenMemo->show();
    LayOut();
}

bool TMainForm::StartupWorkDone() const
{
    return session_.App().firstPaintDone;
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without a window manager (a kiosk, a bare X session) nobody makes the window active, and
    // the window-wide shortcuts only work in the active window, while keys reach it all the
    // same. Asking for it costs nothing where a window manager activates it anyway.
    if (!isActiveWindow())
        activateWindow();
    if (!session_.App().firstPaintDone && !startupBegun_ && !startupQueued_) {
        startupQueued_ = true;
        AfterFirstDrawing(*this, [this] {
            if (!session_.App().firstPaintDone && !startupBegun_ && !RunStartupWork())
                emit quitRequested();
        });
    }
}

bool TMainForm::RunStartupWork()
{
    if (session_.App().firstPaintDone || startupBegun_)
        return true;
    // Once only, also when a paint while the window draws itself below asks again.
    startupBegun_ = true;
    CompleteControls(); // a window shown without CompleteShownWindow
    // Let the window draw itself before the slower steps.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // On screen its frame is known: all of the window within the screen's usable area.
    if (isVisible())
        FitOnScreen(*this);
    ApplyInterfaceTexts();
    SetDateLabel();
    // The check of a start at log-on made the reminders before the window existed: they are
    // drawn at once, and the whole list, which the editor needs, is made afterwards. The same
    // lines are not put in the view a second time.
    std::vector<ReminderLine> drawnEarly;
    if (!session_.View().empty()) {
        RenderView();
        AantalLabel->setText(Q(session_.NamesReadLabel()));
        if (isVisible())
            repaint();
        drawnEarly = session_.View();
    }
    const StartupOutcome outcome = session_.RunStartupWork(ownDialogs_);
    if (outcome == StartupOutcome::EndProgram) {
        quitting_ = true;
        return false;
    }
    ApplyInterfaceTexts(); // the column titles and the count now that the list is read
    LayOut();
    if (drawnEarly.empty() || drawnEarly != session_.View())
        RenderView();
    SyncCommandState();
    // The reminders are drawn now, before today's sound and notifications: those talk to the
    // desktop, which can take a while, and the user is waiting for the reminders.
    if (isVisible())
        repaint();
    if (outcome == StartupOutcome::Shown)
        startAlerts_.ViewShown(session_.View(), session_.Settings(), session_.App().autoMode,
                               session_.Today(), session_.Store(), desktopAlerts_);
    // The keyboard starts where the window's use is: on Pause while the countdown would close
    // the window, otherwise in the reminders.
    if (session_.AutoCloseCountdown().Running())
        BtnPauze->setFocus(Qt::OtherFocusReason);
    else
        DagenMemo->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, this, &TMainForm::UseThemeIcons);
    emit startupWorkDone();
    return true;
}

void TMainForm::ApplyInterfaceTexts()
{
    const std::string& code = session_.LanguageCode();
    session_.InterfaceLanguageApplied();
    ApplyQtTranslations(code); // the file dialogs and standard buttons too
    // The hints, with the button's shortcut as a last line.
    for (const Hint& hint : kHints) {
        auto* button = SpeedPanel->findChild<QToolButton*>(QLatin1String(hint.button));
        const auto keys = button->property(kKeysProperty).value<QKeySequence>();
        button->setToolTip(WithNewlines(EnNl(code, hint.english, hint.dutch)) + QLatin1Char('\n') +
                           keys.toString(QKeySequence::NativeText));
    }
    // The Synchronise keys go above the button's own, which stay the last line as on every
    // button.
    QStringList optionsLines = SpeedOptions->toolTip().split(QLatin1Char('\n'));
    optionsLines.insert(optionsLines.size() - 1, SyncKeysLine(code));
    SpeedOptions->setToolTip(optionsLines.join(QLatin1Char('\n')));
    ApplyControlNames(code);
    const auto setCaption = [](QMenu* menu, const char* name, const std::string& text) {
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String(name))
                action->setText(Q(text));
    };
    setCaption(PopupPrint, "ToonKalender", EnNl(code, "Show Calendar", "Toon Kalender"));
    setCaption(PopupPrint, "ToonNamen", EnNl(code, "Show Names", "Toon Namen"));
    setCaption(PopupPrint, "ExportIcs",
               EnNl(code, "Export to calendar (.ics)...", "Exporteren naar agenda (.ics)..."));
    setCaption(PopupInfo, "About", EnNl(code, "About...", "Over..."));
    AantalLabel->setText(Q(session_.NamesReadLabel()));
}

void TMainForm::ApplyControlNames(const std::string& code)
{
    // A tool button is named by the first line of its hint and described by what it does, its
    // keys and where help is (the visible hint stays as it is); Backup has no hint.
    const auto describe = [&code](QToolButton* button, const std::string& does) {
        const auto keys = button->property(kKeysProperty).value<QKeySequence>();
        button->setAccessibleDescription(
            Q(does) + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) +
            QStringLiteral("). ") + Q(EnNl(code, kHelpKeysEnglish, kHelpKeysDutch)));
    };
    for (const Hint& hint : kHints) {
        auto* button = SpeedPanel->findChild<QToolButton*>(QLatin1String(hint.button));
        button->setAccessibleName(
            WithNewlines(EnNl(code, hint.english, hint.dutch)).section('\n', 0, 0));
        describe(button, EnNl(code, hint.englishDoes, hint.dutchDoes));
    }
    SpeedOptions->setAccessibleDescription(SpeedOptions->accessibleDescription() +
                                           QLatin1Char(' ') + SyncKeysLine(code) +
                                           QLatin1Char('.'));
    SpeedBackup->setAccessibleName(Q(EnNl(code, "Backup and restore", "Backup en herstel")));
    describe(SpeedBackup, EnNl(code, "Makes a backup of the birthdays or restores one",
                               "Maakt een backup van de verjaardagen of zet er een terug"));
    SpeedPanel->setAccessibleName(Q(EnNl(code, "Commands", "Opdrachten")));
    StatusPanel->setAccessibleName(Q(EnNl(code, "Status", "Status")));
    PublishLabel->setAccessibleName(
        Q(EnNl(code, "Publishing the birthday calendar", "Publiceren van de verjaardagsagenda")));
    GaugePanel->setAccessibleName(Q(EnNl(code, "Countdown bar", "Aftelbalk")));
    Gauge->setAccessibleName(Q(EnNl(code, "Countdown", "Aftellen")));
    if (DagenMemo != nullptr)
        DagenMemo->setAccessibleName(Q(EnNl(code, "Reminders", "Herinneringen")));
}

void TMainForm::AddShortcuts()
{
    // Window-wide, so that they work wherever the focus is in the window (the reminders too).
    // A shortcut works its button as a click does, and does nothing while the button is off.
    const struct {
        QToolButton* button;
        QKeySequence keys;
    } shortcuts[] = {
        {SpeedOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {SpeedEdit, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {SpeedSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {SpeedOptions, QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {SpeedTranslate, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {SpeedBackup, QKeySequence(Qt::CTRL | Qt::Key_B)},
        {SpeedPrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {SpeedInfo, QKeySequence(Qt::Key_F10)},
        {SpeedEinde, QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& shortcut : shortcuts) {
        QToolButton* button = shortcut.button;
        button->setProperty(kKeysProperty, shortcut.keys);
        auto* action = new QAction(this);
        action->setObjectName(button->objectName() + QStringLiteral("Keys"));
        action->setShortcut(shortcut.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
    auto* sync = new QAction(this);
    sync->setObjectName(QStringLiteral("SyncKeys"));
    sync->setShortcut(kSyncKeys);
    sync->setShortcutContext(Qt::WindowShortcut);
    addAction(sync);
    // From the event loop, as the buttons' commands: the window it opens is modal.
    connect(sync, &QAction::triggered, this, &TMainForm::SyncClick, Qt::QueuedConnection);
}

void TMainForm::SetDateLabel()
{
    static constexpr const char* kWeekdays[] = {"zo", "ma", "di", "wo", "do", "vr", "za"};
    const int today = session_.Today();
    LabelDatum->setText(QString::fromLatin1(kWeekdays[WeekdaySundayFirst(today) - 1]) +
                        QLatin1Char(' ') + Q(FormatDate(today, session_.App().shortDateFormat)));
}

void TMainForm::FormResize()
{
    LayOut();
    if (session_.App().firstPaintDone)
        RefreshView();
}

void TMainForm::LayOut()
{
    if (width() < 300 || height() < 200) {
        resize(std::max(width(), 300), std::max(height(), 200));
        return; // the resize comes back here
    }
    const int clientWidth = width();
    const int clientHeight = height();
    SpeedPanel->setGeometry(0, 0, clientWidth, kSpeedPanelHeight);
    SpeedEinde->move(clientWidth - SpeedEinde->width() - 10, SpeedEinde->y());
    LabelDatum->move(SpeedEinde->x() - LabelDatum->width() - 10, LabelDatum->y());

    StatusPanel->setGeometry(0, clientHeight - kStatusPanelHeight, clientWidth, kStatusPanelHeight);
    // The names read stay in view; a publish problem takes the rest of the bar.
    const int publishLeft =
        AantalLabel->x() + AantalLabel->fontMetrics().horizontalAdvance(AantalLabel->text()) + 20;
    PublishLabel->setGeometry(publishLeft, 4, std::max(clientWidth - publishLeft - 10, 0), 23);
    PublishLabel->setText(PublishLabel->fontMetrics().elidedText(
        PublishLabel->toolTip(), Qt::ElideRight, PublishLabel->width()));
    const bool gaugeVisible = session_.CountdownBarVisible();
    GaugePanel->setGeometry(0, StatusPanel->y() - kGaugePanelHeight, clientWidth,
                            kGaugePanelHeight);
    GaugePanel->setVisible(gaugeVisible);
    // Equal margins left of the gauge, between gauge and button, and right of the button.
    const int gaugeLeft = GaugePanel->width() / 20;
    const int gaugeWidth = clientWidth - 3 * gaugeLeft - BtnPauze->width();
    Gauge->setGeometry(gaugeLeft, 10, std::max(gaugeWidth, 10), 19);
    BtnPauze->move(gaugeLeft + std::max(gaugeWidth, 10) + gaugeLeft, 7);

    // The view fills whatever the bars leave, at once whenever the countdown bar comes or goes.
    const int memoBottom = gaugeVisible ? GaugePanel->y() : StatusPanel->y();
    if (DagenMemo != nullptr)
        DagenMemo->setGeometry(0, kSpeedPanelHeight, clientWidth, memoBottom - kSpeedPanelHeight);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void TMainForm::RefreshView()
{
    Gauge->setValue(0); // the next tick shows the true count again
    LayOut();
    ShowViewUpdate(ToViewUpdate(session_.Refresh(ownDialogs_)));
}

void TMainForm::ShowViewUpdate(ViewUpdate update)
{
    switch (update) {
    case ViewUpdate::Rebuilt:
        RenderView();
        break;
    case ViewUpdate::EndProgram:
        quitting_ = true;
        emit quitRequested();
        break;
    case ViewUpdate::Unchanged:
    case ViewUpdate::Failed:
        break;
    }
    SyncCommandState();
}

void TMainForm::RenderView()
{
    // The lines go into a document of their own that no view shows yet, and the view takes it
    // whole: a document that is shown is laid out completely at the end of every edit, a new one
    // only as far as the view shows it, the rest while the program waits for the user. That is
    // what makes a long list of reminders appear at once instead of seconds after the window.
    auto* document = new QTextDocument(DagenMemo);
    const QTextDocument* shown = DagenMemo->document();
    document->setDefaultFont(shown->defaultFont());
    document->setDefaultTextOption(shown->defaultTextOption());
    document->setDocumentMargin(shown->documentMargin());
    document->setUndoRedoEnabled(false); // nobody edits the reminders
    {
        QTextCursor cursor(document);
        cursor.beginEditBlock();
        QTextCharFormat format;
        format.setForeground(palette().color(QPalette::Text));
        bool first = true;
        for (const ReminderLine& line : session_.View()) {
            if (line.colour)
                format.setForeground(ToQColor(*line.colour));
            if (!first)
                cursor.insertBlock();
            cursor.insertText(Q(line.text), format);
            first = false;
        }
        cursor.endEditBlock();
    }
    // The view owns only the document it made itself; the lines shown before go with the swap.
    const QPointer<QTextDocument> previous = DagenMemo->document();
    DagenMemo->setDocument(document);
    if (previous != nullptr && previous->parent() == DagenMemo)
        delete previous.data();
    DagenMemo->moveCursor(QTextCursor::Start);
    DagenMemo->ensureCursorVisible();
}

void TMainForm::SyncCommandState()
{
    const EditState& edits = session_.EditFlags();
    SpeedSave->setEnabled(edits.SaveEnabled());
    SpeedEdit->setEnabled(edits.EditEnabled());
    AantalLabel->setText(Q(session_.NamesReadLabel()));
    ShowCountdown();
}

void TMainForm::ShowCountdown()
{
    const Countdown& countdown = session_.AutoCloseCountdown();
    Gauge->setMaximum(countdown.GaugeMaximum());
    BtnPauze->setText(Q(countdown.PauseCaption()));
    if (countdown.Running() && !Timer->isActive())
        Timer->start();
    else if (!countdown.Running() && Timer->isActive())
        Timer->stop();
    if (GaugePanel->isVisible() != session_.CountdownBarVisible())
        LayOut();
}

void TMainForm::RunCommand(AfterCommand after, const std::function<void()>& command)
{
    {
        const CommandPause pause(session_, after);
        command();
    }
    SyncCommandState();
}

void TMainForm::ShowPopup(QMenu* menu, QPoint at)
{
    // The first item is highlighted at once, so that the keyboard (and a screen reader) starts
    // on an item, as in a menu opened from a menu bar.
    QTimer::singleShot(0, menu, [menu] {
        if (menu->isVisible() && menu->activeAction() == nullptr && !menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().constFirst());
    });
    // A Wayland compositor puts a menu beside its button only as a pop-up of the window, and Qt
    // makes it one only with an input device to hold it by. Without any (a desktop worked by a
    // screen reader's actions alone) the menu would be a window of its own, which the
    // compositor puts anywhere; it is shown as a pop-up that holds no input then.
    const Qt::WindowFlags flags = menu->windowFlags();
    const bool withoutInput =
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        QInputDevice::devices().isEmpty();
    if (withoutInput)
        menu->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    menu->exec(at);
    if (withoutInput)
        menu->setWindowFlags(flags);
}

void TMainForm::ShowList(bool yearCalendar)
{
    if (lists_)
        lists_(yearCalendar);
}

void TMainForm::SpeedOpenClick()
{
    RunWrapped([this] { ShowViewUpdate(session_.Open(ownDialogs_)); });
}

void TMainForm::SpeedEditClick()
{
    RunCommand(AfterCommand::StayStopped, [this] { ShowViewUpdate(session_.Edit(ownDialogs_)); });
}

void TMainForm::SpeedSaveClick()
{
    session_.Save(ownDialogs_);
}

void TMainForm::OptionsApplied()
{
    // The settings checked the window's place against the screen.
    move(session_.MainWindow().left, session_.MainWindow().top);
    FormResize(); // rebuilds the view for the new time window and words
    SyncCommandState();
}

void TMainForm::SpeedOptionsClick()
{
    RunCommand(AfterCommand::FollowSetting,
               [this] { ShowOptionsDialog(*this, session_, dialogs_); });
}

void TMainForm::SyncClick()
{
    RunWrapped([this] { ShowSyncForm(*this, session_, dialogs_); });
}

void TMainForm::SpeedTranslateClick()
{
    RunWrapped([this] { TWordOrderForm::ShowWordOrder(*this, session_, dialogs_); });
    RefreshView();
}

// The pop-up menus open where their button's top-left corner is on the screen.
void TMainForm::SpeedPrintClick()
{
    RunWrapped([this] { ShowPopup(PopupPrint, SpeedPrint->mapToGlobal(QPoint(0, 0))); });
}

void TMainForm::SpeedInfoClick()
{
    RunWrapped([this] { ShowPopup(PopupInfo, SpeedInfo->mapToGlobal(QPoint(0, 0))); });
}

void TMainForm::SpeedBackupClick()
{
    RunCommand(AfterCommand::StayPaused, [this] {
        ShowPopup(PopupBackup, mapToGlobal(QPoint(SpeedSave->x() + 10, SpeedSave->y() + 50)));
    });
}

void TMainForm::HelpClick()
{
    RunWrapped([] { ShowHelpTopic(kMainHelpContext); });
}

void TMainForm::AboutClick()
{
    RunWrapped([this] { ShowAboutWindow(*this, session_, dialogs_); });
}

void TMainForm::ToonKalenderClick()
{
    RunWrapped([this] { ShowList(true); });
}

void TMainForm::ToonNamenClick()
{
    RunWrapped([this] { ShowList(false); });
}

void TMainForm::ExportIcsClick()
{
    RunWrapped([this] {
        const std::string& code = session_.LanguageCode();
        const QString file = QFileDialog::getSaveFileName(
            this,
            QString::fromStdString(EnNl(code, "Export to calendar", "Exporteren naar agenda")),
            QDir::home().filePath(QStringLiteral("Natalium.ics")),
            QString::fromStdString(
                EnNl(code, "Calendar files (*.ics)", "Agendabestanden (*.ics)")));
        if (file.isEmpty())
            return;
        ExportCalendar(file.toStdString());
    });
}

void TMainForm::ExportCalendar(const std::string& file)
{
    natalium::ExportCalendar(session_, dialogs_, file, static_cast<long long>(std::time(nullptr)));
}

void TMainForm::SchrijfBackupClick()
{
    RunCommand(AfterCommand::StayPaused, [this] { StartBackup(this, session_, dialogs_); });
}

void TMainForm::LeesBackupClick()
{
    RunCommand(AfterCommand::StayPaused, [this] {
        if (RestoreBackup(this, session_, dialogs_))
            RefreshView();
    });
}

void TMainForm::SpeedEindeClick()
{
    close();
}

void TMainForm::BtnPauzeClick()
{
    session_.PauseClick();
}

void TMainForm::TimerTimer()
{
    const bool expired = session_.CountdownTick();
    Gauge->setValue(std::min<int>(session_.AutoCloseCountdown().Ticks(), Gauge->maximum()));
    if (expired) {
        countdownClose_ = true;
        close();
        countdownClose_ = false;
    }
}

void TMainForm::TimerDatumTimer()
{
    if (session_.DateWatch(clock_ ? clock_() : session_.Today())) {
        SetDateLabel();
        FormResize();
    }
}

bool TMainForm::FormClose()
{
    if (quitting_)
        return true;
    const bool close = session_.CloseRequest(ownDialogs_, windowTitle().toStdString(),
                                             GeometryToStore(*this, session_.MainWindow()));
    return close;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the main window ends the program: no help window, message or other window of
    // ours may keep it running without its main window.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
    // After the countdown's close a notification of ours that is still shown may bring the
    // window back, so the program waits for it (a bounded time). The user's own close (Exit,
    // Ctrl+Q, the window's close button) ends the program now, notifications or not.
    if (countdownClose_)
        desktopAlerts_.HoldEnd([this] { emit quitRequested(); });
    else
        emit quitRequested();
}

void TMainForm::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 &&
        (QApplication::focusWidget() == this || QApplication::focusWidget() == nullptr))
        RunCommand(AfterCommand::StayStopped, [] {});
    QWidget::keyReleaseEvent(event);
}

} // namespace natalium
