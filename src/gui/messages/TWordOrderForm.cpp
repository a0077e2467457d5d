/*
 * The word-order dialog for the two reminder sentences, age unknown and age known. Each row is a
 * sunken frame of TPositionWord widgets with a drop-down list above its right end. Clicking a
 * position goes to editor_, which decides whether the list shows and which item it shows. Choosing
 * an item goes back to editor_, after which the row is laid out again and the coloured example
 * lines are drawn again. Translate opens a TTranslateForm over the editor's shared vocabulary,
 * made when first needed. OK asks editor_ to save and closes the dialog even when the save fails.
 */
#include "gui/messages/TWordOrderForm.h"

#include "core/app/ProgramSession.h"
#include "core/support/Language.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/help/HelpHook.h"
#include "gui/messages/TPositionWord.h"
#include "gui/messages/TTranslateForm.h"
#include "gui/support/Colours.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace natalium {

namespace {

constexpr int kHelpContext = 14000;
constexpr int kChoiceListHelpContext = 70000;

constexpr int kMargin = 8;
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 34;
constexpr int kListWidth = 150;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 27;
constexpr int kPaneHeight = 250;
constexpr int kStatusHeight = 24;

constexpr OrderRow kRows[] = {OrderRow::UnknownAge, OrderRow::KnownAge};

std::size_t RowIndex(OrderRow row)
{
    // UnknownAge is index 0 and any other row is index 1, the index into every per-row array.
    return row == OrderRow::UnknownAge ? 0 : 1;
}

} // namespace

TWordOrderForm::TWordOrderForm(ProgramSession& session, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      session_(session), dialogs_(dialogs), editor_(session.WordOrderContext())
{
    setObjectName(QStringLiteral("TWordOrderForm"));
    setFont(VerdanaFont());
    SetHelpContext(this, kHelpContext);
    CreateControls();
    // As wide as the rows' frame with its margins, as high as the pane and the status line.
    setFixedSize(RowFrame[0]->width() + 2 * RowFrame[0]->x(),
                 ExampleMemo->geometry().bottom() + 1 + kStatusHeight);
    StatusLine->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
}

TWordOrderForm::~TWordOrderForm() = default;

void TWordOrderForm::CreateControls()
{
    int top = kMargin;
    for (const OrderRow row : kRows) {
        const std::size_t r = RowIndex(row);
        RowLabel[r] = new QLabel(this);
        RowLabel[r]->setGeometry(kMargin, top, kFrameWidth, 18);
        top += 20;
        RowFrame[r] = new QFrame(this);
        RowFrame[r]->setObjectName(r == 0 ? QStringLiteral("FrameUnknown")
                                          : QStringLiteral("FrameKnown"));
        RowFrame[r]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        RowFrame[r]->setGeometry(kMargin, top, kFrameWidth, kFrameHeight);
        // Positions count from 1, as TPositionWord expects. The cursor hints which positions
        // ShowsHand picks out as clickable.
        for (std::size_t p = 1; p <= WordOrderEditor::PositionCount(row); ++p) {
            const int position = static_cast<int>(p);
            auto* word = new TPositionWord(position, RowFrame[r]);
            word->setCursor(WordOrderEditor::ShowsHand(row, position) ? Qt::PointingHandCursor
                                                                      : Qt::ArrowCursor);
            connect(word, &TPositionWord::chosen, this,
                    [this, row](int chosen) { PositionClick(row, chosen); });
            Positions[r].push_back(word);
        }
        ChoiceList[r] = new QComboBox(this);
        ChoiceList[r]->setObjectName(r == 0 ? QStringLiteral("ListUnknown")
                                            : QStringLiteral("ListKnown"));
        ChoiceList[r]->setEditable(false); // only a choice among the items is taken
        // The list is a child of the dialog, not of the frame. It lies over the frame's right end:
        // x 493, 5 pixels inside the frame's top and bottom.
        ChoiceList[r]->setGeometry(kMargin + kFrameWidth - kListWidth - 5, top + 5, kListWidth,
                                   kFrameHeight - 10);
        ChoiceList[r]->hide();
        SetHelpContext(ChoiceList[r], kChoiceListHelpContext);
        connect(ChoiceList[r], &QComboBox::activated, this,
                [this, row](int item) { ListChoice(row, item); });
        // Each row takes 20 for its label, 34 for its frame and 10 of gap. The rows start at 8 and
        // 72, and the buttons at 136.
        top += kFrameHeight + 10;
    }

    BtnTranslate = new TClrBtn(this);
    BtnCancel = new TClrBtn(this);
    BtnOK = new TClrBtn(this);
    BtnHelp = new TClrBtn(this);
    int left = kMargin;
    for (auto [button, name] :
         {std::pair{BtnTranslate, "BtnTranslate"}, std::pair{BtnCancel, "BtnCancel"},
          std::pair{BtnOK, "BtnOK"}, std::pair{BtnHelp, "BtnHelp"}}) {
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, top, kButtonWidth, kButtonHeight);
        left += kButtonWidth + 10;
    }
    connect(BtnTranslate, &QAbstractButton::clicked, this, &TWordOrderForm::BtnTranslateClick);
    connect(BtnCancel, &QAbstractButton::clicked, this, &TWordOrderForm::BtnCancelClick);
    connect(BtnOK, &QAbstractButton::clicked, this, &TWordOrderForm::BtnOKClick);
    connect(BtnHelp, &QAbstractButton::clicked, this, &TWordOrderForm::BtnHelpClick);
    top += kButtonHeight + 8;

    ExampleMemo = new QTextEdit(this);
    ExampleMemo->setObjectName(QStringLiteral("ExampleMemo"));
    ExampleMemo->setReadOnly(true);
    ExampleMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ExampleMemo->setLineWrapMode(QTextEdit::NoWrap);
    ExampleMemo->setGeometry(kMargin, top, kFrameWidth, kPaneHeight);

    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusLine->setIndent(6);

    // Tab walks the positions of the first row and its list (when shown), then those of the
    // second, then the buttons and the examples.
    std::vector<QWidget*> order;
    for (std::size_t r = 0; r < 2; ++r) {
        order.insert(order.end(), Positions[r].begin(), Positions[r].end());
        order.push_back(ChoiceList[r]);
    }
    for (QWidget* widget : {static_cast<QWidget*>(BtnTranslate), static_cast<QWidget*>(BtnCancel),
                            static_cast<QWidget*>(BtnOK), static_cast<QWidget*>(BtnHelp),
                            static_cast<QWidget*>(ExampleMemo)})
        order.push_back(widget);
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool TWordOrderForm::ShowWordOrder(QWidget& owner, ProgramSession& session, UserDialogs& dialogs)
{
    // Looks up an earlier dialog among `owner`'s direct children by object name, so each owner
    // keeps one dialog. It is made with `owner` as parent, so Qt deletes it with the owner.
    auto* form = owner.findChild<TWordOrderForm*>(QStringLiteral("TWordOrderForm"),
                                                  Qt::FindDirectChildrenOnly);
    if (form == nullptr)
        form = new TWordOrderForm(session, dialogs, &owner);
    return form->Execute();
}

void TWordOrderForm::showEvent(QShowEvent* event)
{
    FirstPaint();
    QDialog::showEvent(event);
}

void TWordOrderForm::FirstPaint()
{
    // Runs its body only when editor_.FirstPaint() returns true. When it returns false, nothing is
    // repainted or refilled here.
    if (!editor_.FirstPaint())
        return;
    setAutoFillBackground(true);
    setPalette(WindowPalette(kWindowColour));
    for (TClrBtn* button : {BtnTranslate, BtnCancel, BtnOK, BtnHelp})
        button->SetColors(kWindowColour, kButtonHoverColour);

    const std::string& code = session_.LanguageCode();
    RowLabel[0]->setText(Q(EnNl(code, "Age is unknown", "Leeftijd onbekend")));
    RowLabel[1]->setText(Q(EnNl(code, "Age is known", "Leeftijd bekend")));
    BtnTranslate->setText(Q(EnNl(code, "Translate", "Vertalen")));
    BtnCancel->setText(Q(EnNl(code, "Cancel", "Annuleren")));
    BtnOK->setText(QStringLiteral("OK"));
    BtnHelp->setText(QStringLiteral("Help"));
    StatusLine->setText(
        Q(EnNl(code, "To edit word order: Click a green item, then select from list",
               "Opmaak bericht wijzigen: Klik op groen woord, selecteer uit lijst.")));
    // Kept so that LayoutRows names positions in the same language as these texts.
    textCode_ = code;
    // A drop-down list is named by the item it shows; this says what the list is for.
    ChoiceList[0]->setAccessibleDescription(
        Q(EnNl(code, "Word for age unknown", "Woord bij leeftijd onbekend")));
    ChoiceList[1]->setAccessibleDescription(
        Q(EnNl(code, "Word for age known", "Woord bij leeftijd bekend")));
    ExampleMemo->setAccessibleName(Q(EnNl(code, "Examples", "Voorbeelden")));
    // The lists are filled before LayoutRows, whose call to ShowLists looks up the current text
    // among these items.
    for (const OrderRow row : kRows) {
        QComboBox* list = ChoiceList[RowIndex(row)];
        list->clear();
        for (const std::string& item : editor_.Items(row))
            list->addItem(Q(item));
    }
    LayoutRows();
    editor_.FillExamples();
    RenderExamples();
}

void TWordOrderForm::LayoutRows()
{
    for (const OrderRow row : kRows) {
        int left = 4;
        for (TPositionWord* word : Positions[RowIndex(row)]) {
            word->SetPositionText(Q(editor_.PositionText(row, word->Position())));
            // Words are placed edge to edge from x 4, and each is centred in the 34-pixel frame. A
            // word 20 high sits at y 7.
            word->move(left, (kFrameHeight - word->height()) / 2);
            left += word->width();
            // Spoken as its word and place; the row's heading tells which sentence it is in.
            const QString place =
                Q(EnNl(textCode_, "position ", "positie ")) + QString::number(word->Position());
            const QString token = word->text().trimmed();
            // An empty position is named by its place alone, such as "position 3". Otherwise the
            // token comes first: "token, position 3".
            word->setAccessibleName(token.isEmpty() ? place : token + QStringLiteral(", ") + place);
            word->setAccessibleDescription(RowLabel[RowIndex(row)]->text());
        }
    }
    ShowLists();
}

void TWordOrderForm::ShowLists()
{
    for (const OrderRow row : kRows) {
        QComboBox* list = ChoiceList[RowIndex(row)];
        // The position's own text shows even when it is none of the items.
        const QString text = Q(editor_.ListText(row));
        list->setPlaceholderText(text);
        // findText gives −1 when the text is none of the items. The list is then left with no
        // current item and shows the placeholder.
        list->setCurrentIndex(list->findText(text));
        list->setVisible(editor_.ListShown(row));
        // Keeps the list above the row frame it overlaps.
        list->raise();
    }
}

void TWordOrderForm::RenderExamples()
{
    // Updates stay off while the lines are inserted, so the pane is drawn once at the end.
    ExampleMemo->setUpdatesEnabled(false);
    ExampleMemo->clear();
    QTextCursor cursor(ExampleMemo->document());
    bool first = true;
    for (const ExampleLine& line : editor_.Examples()) {
        QTextCharFormat format;
        format.setForeground(QColor(line.colour.red, line.colour.green, line.colour.blue));
        // A block goes between lines, not before the first, so the pane has no empty first line.
        if (!first)
            cursor.insertBlock();
        cursor.insertText(Q(line.text), format);
        first = false;
    }
    // Scrolls back to the first example.
    ExampleMemo->moveCursor(QTextCursor::Start);
    ExampleMemo->setUpdatesEnabled(true);
}

void TWordOrderForm::PrepareShowing()
{
    setWindowTitle(Q(editor_.Caption()));
    if (!editor_.Painted()) {
        FirstPaint();
    } else {
        // The word order or the words may have been loaded anew since the last showing (a
        // change of message language): the rows and the examples show what is in use now.
        LayoutRows();
        editor_.FillExamples();
        RenderExamples();
    }
    // The first row must hold at least one position for front().
    Positions[0].front()->setFocus();
}

bool TWordOrderForm::Execute()
{
    PrepareShowing();
    if (parentWidget() != nullptr)
        CentreOn(*this, OuterRectOf(*parentWidget()->window()));
    // True means OK was pressed, not that the save worked: BtnOKClick accepts even after a failed
    // save.
    return exec() == QDialog::Accepted;
}

void TWordOrderForm::PositionClick(OrderRow row, int position)
{
    editor_.ClickPosition(row, position);
    ShowLists();
    // The editor chooses what the list holds. ShowLists has already shown or hidden it before the
    // focus moves to it.
    ChoiceList[RowIndex(row)]->setFocus();
}

void TWordOrderForm::ListChoice(OrderRow row, int item)
{
    // A negative index names no item and is ignored.
    if (item < 0)
        return;
    editor_.Choose(row, static_cast<std::size_t>(item));
    // The positions' texts and widths change with the choice, so the row is laid out again before
    // the examples are redrawn.
    LayoutRows();
    RenderExamples();
    // Back to the position that was chosen, so a keyboard user goes on from there.
    const auto& words = Positions[RowIndex(row)];
    // If CurrentPosition() is 0, then 0 − 1 as size_t is the largest value, the check below fails
    // and the focus stays where it is.
    const auto index = static_cast<std::size_t>(editor_.CurrentPosition() - 1);
    if (index < words.size())
        words[index]->setFocus();
}

TTranslateForm& TWordOrderForm::TranslateForm()
{
    // Made on the first Translate click, with this dialog as parent so it is deleted with it. The
    // lambda reads the session's language when the Translate dialog first shows.
    if (translateForm_ == nullptr)
        translateForm_ = new TTranslateForm(
            editor_.SharedVocabulary().words, [this] { return session_.LanguageCode(); }, this);
    return *translateForm_;
}

void TWordOrderForm::BtnTranslateClick()
{
    TTranslateForm& translate = TranslateForm();
    translate.SetCaption(editor_.TranslateDialogCaption());
    // The OK or Cancel result is not used. TTranslateForm edits the shared words only on OK.
    translate.Execute();
    // OK or Cancel: the examples show the words as they are now.
    editor_.FillExamples();
    RenderExamples();
}

void TWordOrderForm::BtnOKClick()
{
    std::string error;
    if (!editor_.Accept(error)) {
        // The changes stay in use; the user learns that the file does not hold them.
        dialogs_.ShowMessage(EnNl(session_.LanguageCode(),
                                  "The word order and the words could not be saved in ",
                                  "De woordvolgorde en de woorden konden niet worden bewaard in ") +
                             session_.Words().FilePath() + ":\n" + error);
    }
    // Closes with OK even after a failed save, once the message has been shown.
    accept();
}

void TWordOrderForm::BtnCancelClick()
{
    reject();
}

void TWordOrderForm::BtnHelpClick()
{
    // The countdown is stopped before the help topic is shown.
    session_.StopCountdown();
    ShowHelpTopic(kHelpContext);
}

} // namespace natalium
