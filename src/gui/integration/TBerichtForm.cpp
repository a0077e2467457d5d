/*
 * Shows the news RTF of the current interface language in a read-only text control and sizes the
 * dialog to the text's line count and main point size. Loading goes through TryLoad: FormShow
 * calls it once, and a repeating timer retries it until a read succeeds or 100 attempts are used
 * up. attempts_, loaded_ and loadedLanguage_ are the shared state that decides whether a showing
 * reloads, keeps waiting or only lays the window out again. LayOut runs after every change: from
 * the constructor, from the timer and from FormShow.
 */
#include "gui/integration/TBerichtForm.h"

#include "core/integration/about/NewsLayout.h"
#include "core/lists/RtfReader.h"
#include "core/support/Language.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/lists/RichTextConversion.h"
#include "gui/support/Colours.h"
#include "gui/support/Fonts.h"
#include "gui/support/WindowPlacement.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace natalium {

namespace {
// 100 tries 100 ms apart give up after about ten seconds.
constexpr int kMaxLoadAttempts = 100;
constexpr int kRetryMilliseconds = 100;
} // namespace

TBerichtForm::TBerichtForm(std::string programFolder, std::function<std::string()> languageCode,
                           QWidget* parent, const TimerSource& timers)
    : QDialog(parent), programFolder_(std::move(programFolder)),
      languageCode_(std::move(languageCode))
{
    setObjectName(QStringLiteral("TBerichtForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(VerdanaFont());
    setPalette(WindowPalette(kWindowColour));
    setAutoFillBackground(true);

    RichEdit = new QTextEdit(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    RichEdit->setReadOnly(true);
    RichEdit->setFrameShape(QFrame::NoFrame);
    RichEdit->document()->setDocumentMargin(0);
    RichEdit->setPalette(WindowPalette(kWindowColour, kWindowColour));

    BtnOK = new TClrBtn(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetColors(kWindowColour, kButtonHoverColour);
    BtnOK->setDefault(true);
    connect(BtnOK, &QAbstractButton::clicked, this, &QDialog::accept);

    // At each tick, TryLoad counts the attempt. The timer stops on success or once the count
    // reaches the limit. The window is laid out again only after a successful load, so an empty
    // window keeps its size.
    retry_ = timers(*this, [this] {
        if (TryLoad() || attempts_ >= kMaxLoadAttempts)
            retry_->Stop();
        if (loaded_)
            LayOut();
    });
    setWindowTitle(QStringLiteral("Bericht"));
    // Sizes the window for the empty control before any file is read.
    LayOut();
}

VersionRecord TBerichtForm::FormCreate(const ConfigStore& store, const std::string& versionText)
{
    return RecordVersion(store, versionText);
}

bool TBerichtForm::TryLoad()
{
    // The attempt is counted before the read, so failures count too. A failed read leaves the
    // control as it was.
    ++attempts_;
    RichDocument document;
    if (!ReadRtfFile(NewsFilePath(programFolder_, loadedLanguage_), document))
        return false;
    FillTextDocument(*RichEdit->document(), document);
    // The size most of the text has stands for the text control's font size.
    pointSize_ = MainPointSize(document);
    loaded_ = true;
    return true;
}

void TBerichtForm::FormShow(const QRect& owner)
{
    owner_ = owner;
    const std::string language = languageCode_();
    RichEdit->setAccessibleName(QString::fromStdString(EnNl(language, "News", "Nieuws")));
    // A showing in the same language while retries still run does not restart the count; it only
    // lays the window out.
    if (!loaded_ && retry_->Active() && language == loadedLanguage_)
        return LayOut(); // still trying
    // Reloads on the first showing, after a language change, or when an earlier series of retries
    // ended without success. attempts_ is reset, so a new series gets the full 100 tries.
    if (!loaded_ || language != loadedLanguage_) {
        retry_->Stop();
        RichEdit->clear();
        pointSize_ = 10.0;
        loaded_ = false;
        attempts_ = 0;
        loadedLanguage_ = language;
        if (!TryLoad())
            retry_->Start(kRetryMilliseconds);
    }
    LayOut();
}

void TBerichtForm::LayOut()
{
    // Lines as the text control breaks them at the text width.
    QTextDocument* document = RichEdit->document();
    // The probe gives the text width of the layout at 10 pt, with a height limit so large it
    // cannot bind. The lines are counted at that width before the real size is known.
    const NewsLayout probe = ComputeNewsLayout(1, 10.0, 100000);
    document->setTextWidth(probe.textWidth);
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Asking for the bounding rectangle forces the block to be laid out, so its line count is
        // valid. A block with no layout, or with zero lines, still counts as one line.
        document->documentLayout()->blockBoundingRect(block); // lays the block out
        lines += block.layout() != nullptr ? std::max(block.layout()->lineCount(), 1) : 1;
    }
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    // Without any screen, 1024 by 768 is assumed. The layout then keeps 80 px of the height free.
    const QRect available = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    // (lines + 1): the text control counts the line after the last paragraph mark too.
    const NewsLayout layout = ComputeNewsLayout(lines + 1, pointSize_, available.height() - 80);
    setFixedSize(layout.clientWidth, layout.clientHeight);
    RichEdit->setGeometry(layout.textLeft, layout.textTop, layout.textWidth, layout.textHeight);
    BtnOK->setGeometry(layout.buttonLeft, layout.buttonTop, layout.buttonWidth,
                       layout.buttonHeight);
    const Box owner{owner_.left(), owner_.top(), owner_.width(), owner_.height()};
    const WindowPlace place = PlaceNewsWindow(layout.clientWidth, layout.clientHeight, owner,
                                              available.width(), available.height());
    // The window is placed from the whole screen geometry first; FitOnScreen then pulls it inside
    // the part that is left free.
    move(place.left, place.top);
    // The desktop's panels are left free as well.
    FitOnScreen(*this);
}

void TBerichtForm::ShowNews(const QRect& owner)
{
    FormShow(owner);
    BtnOK->setFocus();
    exec();
}

} // namespace natalium
