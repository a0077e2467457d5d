#include "gui/integration/TVersionsForm.h"

#include "platform/ProcessControl.h"

#include "core/app/ProgramSession.h"
#include "core/support/Language.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/support/Colours.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QPointer>
#include <QProgressBar>
#include <QShowEvent>
#include <QTextEdit>
#include <QThread>

#include <algorithm>
#include <limits>

namespace natalium {

namespace {

EndProcessesFunction& SharedCompanionEnder()
{
    // The companion process lives in the program folder; the installer replaces it.
    static EndProcessesFunction ender = [](const std::string& path) {
        return EndProcessesByPath(path);
    };
    return ender;
}

void KeepWindowsResponsive()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TVersionsForm::TVersionsForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TVersionsForm"));
    setFont(VerdanaFont());
    setFixedSize(444, 270);
    setAutoFillBackground(true);
    setPalette(WindowPalette(kWindowColour));

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 428, 177);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setGeometry(0, 190, 444, 80);

    Gauge1 = new QProgressBar(Panel);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(22, 4, 400, 17);
    Gauge1->setTextVisible(false);
    Gauge1->hide();

    BtnDownload = new TClrBtn(Panel);
    BtnDownload->setObjectName(QStringLiteral("BtnDownload"));
    BtnDownload->setGeometry(42, 30, 170, 35);
    BtnDownload->setText(QStringLiteral("Download nu"));
    BtnExit = new TClrBtn(Panel);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    BtnExit->setGeometry(232, 30, 170, 35);
    BtnExit->setText(QStringLiteral("Download later"));
    for (TClrBtn* button : {BtnDownload, BtnExit}) {
        button->SetColors(kWindowColour, kButtonHoverColour);
        button->setAutoDefault(false);
    }
    connect(BtnDownload, &QPushButton::clicked, this, [this] { BtnDownloadClick(); });
    connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
}

TVersionsForm::~TVersionsForm() = default;

QString TVersionsForm::MemoText() const
{
    return Memo1->toPlainText();
}

void TVersionsForm::ShowLines(const std::vector<std::string>& lines)
{
    // An empty first line, then the lines (append would drop a first empty line).
    QString text;
    for (const std::string& line : lines)
        text += QLatin1Char('\n') + Q(line);
    Memo1->setPlainText(text);
    DescribeResult();
}

void TVersionsForm::AddLine(const std::string& line)
{
    Memo1->append(Q(line));
    DescribeResult();
}

void TVersionsForm::DescribeResult()
{
    // The text box never takes the focus: the answer is read out as the window's description.
    setAccessibleDescription(Memo1->toPlainText().trimmed());
}

bool TVersionsForm::PrepareCheck(const QRect& caller, const UpdateEnvironment& environment,
                                 const std::function<bool()>& keepGoing)
{
    check_ = std::make_unique<UpdateCheck>(environment);
    setWindowTitle(Q(environment.productName + " - Update"));
    // The check waits for the network; the windows keep repainting and answering meanwhile,
    // so the caller can show that it runs and offer to stop it.
    if (check_->EvaluateVersionList(check_->Services(&KeepWindowsResponsive, keepGoing)) ==
        kCheckCancelled)
        return false;
    caller_ = caller;
    CentreOn(*this, caller);
    ShowLines(check_->ResultLines());
    Gauge1->hide();
    const std::string& code = environment.languageCode;
    Memo1->setAccessibleName(Q(EnNl(code, "Update check", "Controle op updates")));
    Gauge1->setAccessibleName(Q(EnNl(code, "Download", "Download")));
    if (check_->Code() == kUpdateAdvised) {
        BtnDownload->setText(Q(EnNl(code, "Start Downloading", "Start Downloaden")));
        BtnDownload->show();
        BtnDownload->setEnabled(true);
        BtnExit->setText(QStringLiteral("Download later"));
        BtnDownload->setFocus();
    } else {
        BtnDownload->hide();
        BtnExit->setText(Q(EnNl(code, "Close Window", "Sluit Venster")));
        BtnExit->setFocus();
    }
    BtnExit->setEnabled(true);
    return true;
}

void TVersionsForm::CheckForUpdate(const QRect& caller, const UpdateEnvironment& environment,
                                   const std::function<bool()>& keepGoing)
{
    // A second press of the button while a check waits for the server changes nothing.
    if (checking_ || isVisible())
        return;
    checking_ = true;
    const bool done = PrepareCheck(caller, environment, keepGoing);
    checking_ = false;
    if (done)
        exec();
}

void TVersionsForm::BtnDownloadClick()
{
    if (!check_ || downloading_ || check_->Code() != kUpdateAdvised)
        return;
    const auto maximum = static_cast<int>(
        std::min<std::uint64_t>(check_->Verdict().sizeKiB, std::numeric_limits<int>::max() - 1));
    Gauge1->setRange(0, std::max(1, maximum));
    Gauge1->setValue(0);
    Gauge1->show();
    downloading_ = true;
    stopDownload_ = false;
    BtnDownload->setEnabled(false);
    BtnExit->setEnabled(false);

    std::string error;
    const DownloadOutcome outcome = check_->DownloadInstaller(
        [this](std::uint64_t count) {
            Gauge1->setValue(static_cast<int>(
                std::min<std::uint64_t>(count + 1, static_cast<std::uint64_t>(Gauge1->maximum()))));
            KeepWindowsResponsive();
        },
        [this] {
            KeepWindowsResponsive();
            return !stopDownload_;
        },
        error);
    downloading_ = false;
    BtnDownload->setEnabled(true);
    BtnExit->setEnabled(true);
    if (outcome != DownloadOutcome::Done) {
        // The user may press the button again; a download that failed says why (one the user
        // stopped by closing the window needs no word).
        Gauge1->hide();
        if (outcome == DownloadOutcome::Failed) {
            AddLine("");
            AddLine(error);
        }
        return;
    }
    ShowLines(check_->DownloadedLines());
    BtnDownload->hide();
    BtnExit->setText(Q(EnNl(check_->Environment().languageCode, "Install", "Installeer")));
    BtnExit->setFocus();
}

void TVersionsForm::BtnExitClick()
{
    if (downloading_)
        return;
    if (!check_ || !check_->InstallMode()) {
        accept();
        return;
    }
    UpdateCheck::InstallerHooks hooks;
    hooks.addLine = [this](const std::string& line) {
        AddLine(line);
        repaint();
    };
    hooks.open = [](const std::string& path) {
        return OpenWithDesktop(path, &KeepWindowsResponsive);
    };
    hooks.wait = pause_ ? pause_ : [](int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            KeepWindowsResponsive();
            QThread::msleep(10);
        }
    };
    hooks.endCompanion = endCompanion_ ? endCompanion_ : SharedCompanionEnder();
    hooks.endProgram = [this] { EndProgram(); };
    check_->StartInstaller(hooks);
}

void TVersionsForm::EndProgram()
{
    if (endProgram_) {
        endProgram_();
        return;
    }
    // The window this one belongs to at the top is the main window (through the settings
    // dialog): its close protocol offers unsaved edits first; when the user cancels there, the
    // program stays.
    QWidget* mainWindow = this;
    while (mainWindow->parentWidget() != nullptr)
        mainWindow = mainWindow->parentWidget();
    if (mainWindow != this && !mainWindow->close())
        return;
    accept();
    QCoreApplication::exit(0);
}

void TVersionsForm::closeEvent(QCloseEvent* event)
{
    // Closing the window during a download stops it; nothing of it is left behind.
    stopDownload_ = true;
    QDialog::closeEvent(event);
}

void TVersionsForm::reject()
{
    stopDownload_ = true;
    QDialog::reject();
}

void TVersionsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only now is the frame known that the centring counts with.
    CentreOn(*this, caller_);
}

void SetUpdateCompanionEnder(EndProcessesFunction ender)
{
    SharedCompanionEnder() = std::move(ender);
}

void ShowVersionsForm(QWidget* owner, ProgramSession& session,
                      const std::function<bool()>& keepGoing)
{
    static QPointer<TVersionsForm> form;
    if (form == nullptr)
        form = new TVersionsForm(owner);
    const QRect caller = owner != nullptr ? OuterRectOf(*owner->window()) : QRect();
    // A window closed while the check ran has no use for its answer.
    const QPointer<QWidget> watched(owner);
    const auto wanted = [watched, owner, keepGoing] {
        if (owner != nullptr && (watched == nullptr || !watched->isVisible()))
            return false;
        return !keepGoing || keepGoing();
    };
    form->CheckForUpdate(
        caller,
        UpdateEnvironmentFor(session.Store(), session.App().programFolder, session.LanguageCode()),
        wanted);
}

} // namespace natalium
