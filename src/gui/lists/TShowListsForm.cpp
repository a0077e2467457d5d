#include "gui/lists/TShowListsForm.h"

#include "core/app/ProgramSession.h"
#include "core/lists/ListActions.h"
#include "core/lists/ListPreparation.h"
#include "core/model/OwnFiles.h"
#include "core/support/Language.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/help/HelpHook.h"
#include "gui/lists/ListPrinting.h"
#include "gui/lists/NameWidths.h"
#include "gui/lists/RichTextConversion.h"
#include "gui/support/Colours.h"
#include "gui/support/FirstDrawing.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLocale>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace natalium {

namespace {

const QColor kListsColour(255, 255, 200);
const QColor kMailColour(0, 0, 255);

constexpr int kHelpContext = 41600;
constexpr int kPanelHeight = 49;
constexpr int kButtonWidth = 139;
constexpr int kButtonHeight = 29;
constexpr int kCaptionPadding = 16; // the button's edges and some air either side of a caption
constexpr int kButtonGap = 10;
constexpr int kTextLeft = 50;
constexpr int kTextWidth = 580;
constexpr int kClientWidth = kTextLeft + kTextWidth + 37;
constexpr const char* kDefaults = "Defaults";

} // namespace

TShowListsForm::TShowListsForm(ProgramSession& session, UserDialogs& dialogs, MainWindowHooks hooks,
                               QWidget* parent)
    : QDialog(parent), session_(session), dialogs_(dialogs, this), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("TShowListsForm"));
    // The window's texts are Dutch whatever the interface language.
    setWindowTitle(Q(session_.App().productName + " - Toon/Mail/Print Lijsten"));
    setFont(VerdanaFont());
    SetHelpContext(this, kHelpContext);
    setAutoFillBackground(true);
    const QPalette colours = WindowPalette(kListsColour);
    setPalette(colours);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(colours);

    const auto button = [this](const char* name, const char* caption) {
        auto* b = new TClrBtn(QString::fromUtf8(caption), Panel1);
        b->setObjectName(QLatin1String(name));
        b->SetColors(kListsColour, QColor(255, 255, 136));
        b->setFixedSize(kButtonWidth, kButtonHeight);
        return b;
    };
    PrintBtn = button("PrintBtn", "Druk af");
    WordBtn = button("WordBtn", "Open in tekstverwerker");
    MailBtn = button("MailBtn", "Mail");
    CloseBtn = button("CloseBtn", "Sluit venster");
    // The longest caption keeps the font of the others: its button grows to fit it instead.
    WordBtn->setFixedWidth(
        std::max(kButtonWidth, QFontMetrics(WordBtn->font()).horizontalAdvance(WordBtn->text()) +
                                   kCaptionPadding));
    MailBtn->SetForeColor(kMailColour);
    QFont underlined = MailBtn->font();
    underlined.setUnderline(true);
    MailBtn->setFont(underlined);
    MailBtn->setToolTip(QStringLiteral("Mail"));

    RichEdit = new QTextEdit(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    RichEdit->setFont(ListFont());
    RichEdit->document()->setDefaultFont(ListFont());
    RichEdit->setFrameShape(QFrame::NoFrame);
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the buttons; the lists' columns are made with tab stops, not typed tabs.
    RichEdit->setTabChangesFocus(true);
    RichEdit->setAcceptRichText(true);

    connect(PrintBtn, &QPushButton::clicked, this, [this] {
        PrintBtnClick();
        accept();
    });
    connect(WordBtn, &QPushButton::clicked, this, &TShowListsForm::WordBtnClick);
    connect(MailBtn, &QPushButton::clicked, this, &TShowListsForm::MailBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    mailWatch_ = new QTimer(this);
    mailWatch_->setInterval(100);
    connect(mailWatch_, &QTimer::timeout, this, &TShowListsForm::WatchMail);

    const ConfigStore& store = session_.Store();
    const int top = store.ReadInteger(kDefaults, "ListsTop", 50);
    const int left = store.ReadInteger(kDefaults, "ListsLeft", 150);
    const int height = store.ReadInteger(kDefaults, "ListsHeight", 800);
    resize(kClientWidth, std::max(height, kPanelHeight + 100));
    move(left, top);
    FormResize();
    FitOnScreen(*this);
}

TShowListsForm::~TShowListsForm()
{
    if (wordOpen_ != nullptr) {
        wordOpen_->wait(); // the look-up gives up on its own after a few seconds
        delete wordOpen_;
    }
    std::string error;
    StoreGeometry(error); // at program end nobody is left to tell
}

bool TShowListsForm::StoreGeometry(std::string& error) const
{
    // What a small screen made of the window is not stored: only what the user did.
    const QPoint place = PlaceToStore(*this);
    const ConfigStore& store = session_.Store();
    // Where the window system does not tell a window's place, the stored one stays.
    const bool placeKnown = WindowPositionsKnown();
    return (!placeKnown || (store.WriteInteger(kDefaults, "ListsTop", place.y(), error) &&
                            store.WriteInteger(kDefaults, "ListsLeft", place.x(), error))) &&
           store.WriteInteger(kDefaults, "ListsHeight", SizeToStore(*this).height(), error);
}

QFont TShowListsForm::ListFont()
{
    QFont font = VerdanaFont();
    font.setPixelSize(15);
    return font;
}

TextWidth TShowListsForm::ListTextWidth()
{
    return [widths = std::make_shared<NameWidths>(ListFont())](const std::string& text) {
        return (*widths)(text);
    };
}

MonthNames TShowListsForm::LongMonthNames()
{
    MonthNames names;
    const QLocale locale = QLocale::system();
    for (int month = 1; month <= 12; ++month)
        names[static_cast<std::size_t>(month - 1)] =
            locale.standaloneMonthName(month, QLocale::LongFormat).toStdString();
    return names;
}

void TShowListsForm::FormResize()
{
    Panel1->setGeometry(0, 0, width(), kPanelHeight);
    int row = 0;
    for (TClrBtn* b : {PrintBtn, WordBtn, MailBtn, CloseBtn})
        row += b->width() + kButtonGap;
    int left = (width() - row) / 2 + 12;
    for (TClrBtn* b : {PrintBtn, WordBtn, MailBtn, CloseBtn}) {
        b->move(left, (kPanelHeight - kButtonHeight) / 2);
        left += b->width() + kButtonGap;
    }
    RichEdit->setGeometry(kTextLeft, kPanelHeight + 25, kTextWidth,
                          std::max(0, height() - kPanelHeight - 66));
}

void TShowListsForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TShowListsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (firstPaintDone_)
        return;
    firstPaintDone_ = true;
    // Once it is drawn: the check may show a message box over it. Its frame known then, the
    // window is fitted on the screen once more.
    AfterFirstDrawing(*this, [this] {
        FitOnScreen(*this);
        CheckPrinter();
    });
}

void TShowListsForm::CheckPrinter()
{
    // Queues without a default still print (the print dialog lets the user choose one); only
    // a system without any printer cannot.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return;
    PrintBtn->setEnabled(false);
    dialogs_.ShowCaptionedMessage(
        EnNl(session_.LanguageCode(), "No Printer Found.", "Er is geen Printer gevonden."),
        "Print Error");
}

bool TShowListsForm::BuildList(ListKind kind)
{
    ListSource source;
    source.mainCaption = hooks_.caption ? hooks_.caption() : session_.App().productName;
    source.today = session_.Today();
    source.shortDateFormat = session_.App().shortDateFormat;
    source.languageCode = session_.LanguageCode();
    source.longMonthNames = LongMonthNames();
    // The widths known from one list serve the next: the window's font stays.
    if (!listTextWidth_)
        listTextWidth_ = ListTextWidth();
    source.textWidth = listTextWidth_;

    RichEdit->hide();
    RichEdit->setAccessibleName(
        Q(kind == ListKind::YearCalendar
              ? EnNl(session_.LanguageCode(), "Year calendar", "Jaarkalender")
              : EnNl(session_.LanguageCode(), "List of all names", "Lijst met alle namen")));
    const ListBuild build =
        session_.BuildList(kind, std::move(source), dialogs_, windowTitle().toStdString());
    if (!build.error.empty()) {
        dialogs_.ShowMessage(build.error);
        RichEdit->show();
        return false;
    }
    // Filled before the control gets it: a document the control shows is laid out whole at the
    // end of the fill, a new one only as far as it is shown, the rest while the user reads.
    const QTextDocument* shown = RichEdit->document();
    auto* document = new QTextDocument(RichEdit);
    document->setDefaultFont(shown->defaultFont());
    document->setDocumentMargin(shown->documentMargin());
    document->setDefaultTextOption(shown->defaultTextOption());
    // The user may undo what they type into the list, not the list itself.
    document->setUndoRedoEnabled(false);
    FillTextDocument(*document, build.document);
    document->setUndoRedoEnabled(true);
    const QPointer<QTextDocument> previous = RichEdit->document();
    RichEdit->setDocument(document);
    // The control keeps the document it made itself; the list shown before goes, once the new
    // one is on screen.
    if (previous != nullptr && previous->parent() == RichEdit)
        previous->deleteLater();
    RichEdit->moveCursor(QTextCursor::Start);
    RichEdit->show();
    return true;
}

void TShowListsForm::ShowList(ListKind kind)
{
    if (!BuildList(kind))
        return;
    FitOnScreen(*this);
    exec();
}

void TShowListsForm::ShowYearCalendar()
{
    ShowList(ListKind::YearCalendar);
}

void TShowListsForm::ShowNameList()
{
    ShowList(ListKind::NameList);
}

RichDocument TShowListsForm::EditedDocument() const
{
    return ToRichDocument(*RichEdit->document(), RichDocument{}.fontName);
}

bool TShowListsForm::SaveListToTemp()
{
    std::string error;
    if (natalium::SaveListToTemp(session_.Settings().DataFolder, EditedDocument(),
                                 session_.LanguageCode(), error))
        return true;
    dialogs_.ShowMessage(error);
    return false;
}

void TShowListsForm::PrintBtnClick()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    {
        // The page range offered is that of the list on the printer's paper as it is now.
        const ListPrinting pages(*RichEdit->document(), printer);
        dialog.setMinMax(1, std::max(1, pages.PageCount()));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // "Print to file" must not write over the list, the settings or the program.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const std::string refusal =
            OwnFileRefusal(OwnFilePlacesOf(session_), printer.outputFileName().toStdString(),
                           session_.LanguageCode());
        if (!refusal.empty()) {
            dialogs_.ShowMessage(refusal);
            return;
        }
    }
    const int copies = printer.copyCount();

    const std::string printerName = printer.printerName().toStdString();
    if (!printerName.empty())
        MakeDefaultPrinter(printerName);
    // A working file that cannot be written is reported; the printer does not need it.
    SaveListToTemp();

    const QTextDocument* shown = RichEdit->document();
    // The pages and their order as chosen in the dialog; copies are whole jobs of those pages.
    const auto chosenPages = [&printer](const ListPrinting& layout) {
        return ChosenPages(printer.pageRanges(), printer.pageOrder() == QPrinter::LastPageFirst,
                           layout.PageCount());
    };
    int code = kPrintNotDone;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // "Print to file" in the dialog: the file is the copy.
        printer.setCopyCount(1);
        code = PrintCopies(copies, [&] {
            if (printer.outputFileName().isEmpty())
                return false;
            ListPrinting layout(*shown, printer);
            return layout.Print(chosenPages(layout)) && printer.printerState() != QPrinter::Error;
        });
    } else {
        // The document is laid out once for the chosen paper, then handed to CUPS as one job
        // per copy, so that every copy is the whole choice and a refused job is noticed.
        QTemporaryDir folder;
        const QString pdf = folder.path() + QStringLiteral("/Natalium.pdf");
        QPrinter file(QPrinter::HighResolution);
        file.setOutputFormat(QPrinter::PdfFormat);
        file.setOutputFileName(pdf);
        file.setPageLayout(printer.pageLayout());
        file.setDocName(Q(session_.App().productName));
        ListPrinting layout(*shown, file);
        const bool rendered = folder.isValid() && layout.Print(chosenPages(layout)) &&
                              file.printerState() != QPrinter::Error;
        code = PrintCopies(copies, [&] {
            return rendered &&
                   SubmitPrintJob(printerName, session_.App().productName, pdf.toStdString());
        });
    }
    const auto [first, second] = PrintFailureMessage(code);
    if (!first.empty())
        dialogs_.ShowTimedMessage(5000, first, second);
}

void TShowListsForm::WordBtnClick()
{
    if (!SaveListToTemp())
        return;
    // Asking the desktop for its RTF application takes a moment per question; the window goes
    // on meanwhile. A click while the previous one is still being carried out adds nothing.
    if (wordOpen_ != nullptr) {
        if (!wordOpen_->isFinished())
            return;
        delete wordOpen_;
    }
    // A click that opens nothing says why, as the mail does.
    auto failure = std::make_shared<std::string>();
    wordOpen_ = QThread::create(
        [failure, file = WorkingFilePath(session_.Settings().DataFolder),
         code = session_.LanguageCode()] { *failure = OpenInWordProcessor(file, code); });
    connect(wordOpen_, &QThread::finished, this, [this, failure] {
        if (!failure->empty())
            dialogs_.ShowTimedMessage(5000, *failure, "");
    });
    wordOpen_->start();
}

void TShowListsForm::MailBtnClick()
{
    if (!SaveListToTemp())
        return;
    const WatchedStart start =
        StartSendMail(session_.App().programFolder, session_.App().productName,
                      WorkingFilePath(session_.Settings().DataFolder),
                      HelperLogPath(session_.Settings().DataFolder));
    if (!start.started) {
        MailFailed(false, -1);
        return;
    }
    // A mail program may keep the helper until its compose window closes: the window is not
    // held up meanwhile, and a failure is told whenever it comes.
    mailRuns_.push_back(start.pid);
    mailWatch_->start();
}

void TShowListsForm::WatchMail()
{
    for (auto run = mailRuns_.begin(); run != mailRuns_.end();) {
        int status = 0;
        if (!ProgramEnded(*run, status)) {
            ++run;
            continue;
        }
        run = mailRuns_.erase(run);
        if (status != 0)
            MailFailed(true, status);
    }
    if (mailRuns_.empty())
        mailWatch_->stop();
}

void TShowListsForm::MailFailed(bool started, int exitStatus)
{
    dialogs_.ShowTimedMessage(5000, kMailFailedMessage,
                              MailFailureReason(started, exitStatus, session_.LanguageCode()));
}

} // namespace natalium
