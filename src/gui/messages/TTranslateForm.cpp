/*
 * Builds the Translate dialog at fixed pixel positions and moves words between its fields and the
 * editor. The constructor makes two group boxes, and one label and line edit for each entry of
 * kTranslateFields, placed by the entry's place into one of five layouts. The texts are set once,
 * at the first showing, in the language that languageCode_ returns then. Execute first runs
 * SetTextsOnce, then fills the fields from editor_.Open, and copies the fields back and calls
 * editor_.Accept only when the dialog ends with OK.
 */
#include "gui/messages/TTranslateForm.h"

#include "core/support/Language.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/help/HelpHook.h"
#include "gui/support/Colours.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace natalium {

namespace {

constexpr int kMargin = 8;
constexpr int kRowHeight = 24;
constexpr int kFieldWidth = 110;
constexpr int kStatusHeight = 24;

// Rows of the three columns of the first group, as tops within the group. The left column's
// rows are those its two long English labels are placed against.
constexpr int kTopRow = 30;
constexpr int kLeftRows[] = {78, 110, 142, 175, 207, 239};
constexpr int kMiddleRows[] = {62, 92, 122, 152, 182, 212, 242};
constexpr int kRightRows[] = {78, 110, 142, 175, 207, 239};

// Left, label width and field left of each column.
struct Column {
    int labelLeft;
    int labelWidth;
    int fieldLeft;
};
constexpr Column kLeft{10, 150, 162};
constexpr Column kMiddle{278, 90, 370};
constexpr Column kRight{520, 70, 592};
constexpr int kElementsWidth = 714;
constexpr int kElementsHeight = 276;

constexpr Column kCounting[] = {{10, 60, 72}, {200, 60, 262}, {390, 60, 452}};
constexpr int kCountingWidth = 572;
constexpr int kCountingHeight = 124;

} // namespace

TTranslateForm::TTranslateForm(MessageWords& words, std::function<std::string()> languageCode,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      editor_(words), languageCode_(std::move(languageCode))
{
    setObjectName(QStringLiteral("TTranslateForm"));
    setFont(VerdanaFont());
    SetHelpContext(this, kTranslateHelpContext);
    CreateControls();
    // Sized to hold both groups and the status line.
    setFixedSize(GroupElements->width() + 2 * GroupElements->x(),
                 GroupCounting->geometry().bottom() + 1 + GroupElements->x() + kStatusHeight);
    StatusLine->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
}

void TTranslateForm::CreateControls()
{
    GroupElements = new QGroupBox(this);
    GroupElements->setObjectName(QStringLiteral("GroupElements"));
    GroupElements->setGeometry(kMargin, kMargin, kElementsWidth, kElementsHeight);
    GroupCounting = new QGroupBox(this);
    GroupCounting->setObjectName(QStringLiteral("GroupCounting"));
    // Below the elements group with one margin between them: 8 + 276 = 284, plus 8 gives a top of
    // 292.
    GroupCounting->setGeometry(kMargin, GroupElements->geometry().bottom() + 1 + kMargin,
                               kCountingWidth, kCountingHeight);

    // The top row reads as a sentence: "in [..] 4 days [..] ago [..]".
    const int topLabelLeft[] = {10, 198, 384};
    const int topLabelWidth[] = {50, 60, 70};
    // One running count per place picks that place's next row. The number of fields in each place
    // must stay within its table: 3 top, 6 left, 7 middle, 6 right and 9 counting (three columns
    // of three).
    std::size_t top = 0;
    std::size_t left = 0;
    std::size_t middle = 0;
    std::size_t right = 0;
    std::size_t counting = 0;
    for (std::size_t i = 0; i < kTranslateFieldCount; ++i) {
        const TranslateField& field = kTranslateFields[i];
        QWidget* group = field.place == TranslatePlace::Counting ? GroupCounting : GroupElements;
        auto* label = new QLabel(group);
        auto* edit = new QLineEdit(group);
        label->setBuddy(edit);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setWordWrap(true);
        edit->setObjectName(Q("Field" + std::string(MessageWords::KeyOf(field.word))));
        if (const int help = TranslateFieldHelp(field); help != 0)
            SetHelpContext(edit, help);
        int y = 0;
        Column column{};
        switch (field.place) {
        case TranslatePlace::ElementsTop:
            y = kTopRow;
            // Each top field starts 2 pixels right of its label. The first spans 62 to 172,
            // leaving room for LabelVier at 178 before the second label at 198.
            column = {topLabelLeft[top], topLabelWidth[top],
                      topLabelLeft[top] + topLabelWidth[top] + 2};
            ++top;
            break;
        case TranslatePlace::ElementsLeft:
            y = kLeftRows[left++];
            column = kLeft;
            break;
        case TranslatePlace::ElementsMiddle:
            y = kMiddleRows[middle++];
            column = kMiddle;
            break;
        case TranslatePlace::ElementsRight:
            y = kRightRows[right++];
            column = kRight;
            break;
        case TranslatePlace::Counting:
            // Counting fields fill columns top to bottom, three to a column. The fifth one
            // (counting 4) goes to y 58 in kCounting[1].
            y = 28 + static_cast<int>(counting % 3) * 30;
            column = kCounting[counting / 3];
            ++counting;
            break;
        }
        label->setGeometry(column.labelLeft, y, column.labelWidth, kRowHeight);
        edit->setGeometry(column.fieldLeft, y, kFieldWidth, kRowHeight);
        Labels[i] = label;
        Fields[i] = edit;
    }

    // Fixed sample texts that sit between the fields so the rows read as example sentences.
    // LabelTwintig ends at 518, just left of the right column's labels at 520.
    LabelVier = new QLabel(QStringLiteral("4"), GroupElements);
    LabelVier->setGeometry(178, kTopRow, 16, kRowHeight);
    LabelVier->setAlignment(Qt::AlignCenter);
    LabelPeter = new QLabel(QStringLiteral("Peter"), GroupElements);
    LabelPeter->setGeometry(610, kTopRow, 92, kRowHeight);
    LabelPeter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelTwintig = new QLabel(QStringLiteral("20"), GroupElements);
    LabelTwintig->setGeometry(496, kRightRows[5], 22, kRowHeight);

    // The buttons take the room right of the counting group: the left edge is 579 + 1 + 24 = 604
    // and the width is 722 − 604 = 118. Their right edge matches the elements group's.
    const int buttonLeft = GroupCounting->geometry().right() + 1 + 24;
    const int buttonWidth = kElementsWidth + kMargin - buttonLeft;
    BtnOK = new TClrBtn(this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(buttonLeft, GroupCounting->y() + 8, buttonWidth, 27);
    BtnCancel = new TClrBtn(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(buttonLeft, GroupCounting->y() + 46, buttonWidth, 27);
    BtnHelp = new TClrBtn(this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnHelp->setGeometry(buttonLeft, GroupCounting->y() + 84, buttonWidth, 27);
    BtnOK->setDefault(true);
    connect(BtnOK, &QAbstractButton::clicked, this, &TTranslateForm::BtnOKClick);
    connect(BtnCancel, &QAbstractButton::clicked, this, &TTranslateForm::BtnCancelClick);
    connect(BtnHelp, &QAbstractButton::clicked, this, &TTranslateForm::BtnHelpClick);

    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusLine->setIndent(6);
}

void TTranslateForm::showEvent(QShowEvent* event)
{
    SetTextsOnce();
    QDialog::showEvent(event);
}

void TTranslateForm::SetTextsOnce()
{
    // Both showEvent and PrepareShowing call this, so the flag keeps the labels in the language of
    // the first call for the rest of the run.
    if (textsSet_)
        return;
    textsSet_ = true;
    setAutoFillBackground(true);
    setPalette(WindowPalette(kWindowColour));
    for (TClrBtn* button : {BtnOK, BtnCancel, BtnHelp})
        button->SetColors(kWindowColour, kButtonHoverColour);

    const std::string code = languageCode_();
    GroupElements->setTitle(Q(EnNl(code, " Elements of Message ", " Elementen van het bericht ")));
    GroupCounting->setTitle(Q(EnNl(code, " Counting Words ", " Telwoorden ")));
    BtnOK->setText(QStringLiteral("OK"));
    BtnCancel->setText(Q(EnNl(code, "Cancel", "Annuleren")));
    BtnHelp->setText(QStringLiteral("Help"));
    StatusLine->setText(Q(EnNl(code, "Translate the messages", "Vertaal de meldingen")));
    for (std::size_t i = 0; i < kTranslateFieldCount; ++i) {
        const TranslateField& field = kTranslateFields[i];
        Labels[i]->setText(Q(EnNl(code, field.english, field.dutch)));
        // The two long English labels wrap onto two lines; raised to stay level with their
        // fields.
        if (Labels[i]->fontMetrics().horizontalAdvance(Labels[i]->text()) > Labels[i]->width()) {
            const QRect place = Fields[i]->geometry();
            Labels[i]->setGeometry(Labels[i]->x(), place.y() - 10, Labels[i]->width(),
                                   place.height() + 20);
        }
    }
}

void TTranslateForm::SetCaption(const std::string& caption)
{
    setWindowTitle(Q(caption));
}

QLineEdit* TTranslateForm::FieldFor(Word word) const
{
    // Linear search of the table. nullptr when no entry has `word`.
    for (std::size_t i = 0; i < kTranslateFieldCount; ++i)
        if (kTranslateFields[i].word == word)
            return Fields[i];
    return nullptr;
}

void TTranslateForm::PrepareShowing()
{
    SetTextsOnce();
    // Open fills editor_.fields in table order, so index i of the fields matches the edit made at
    // index i in CreateControls.
    editor_.Open();
    for (std::size_t i = 0; i < kTranslateFieldCount; ++i) {
        Fields[i]->setText(Q(editor_.fields[i]));
        Fields[i]->setCursorPosition(0); // a long word shows its start
    }
    // Each showing starts at the first field of the table.
    Fields[0]->setFocus();
}

bool TTranslateForm::Execute()
{
    PrepareShowing();
    if (parentWidget() != nullptr)
        CentreOn(*this, OuterRectOf(*parentWidget()->window()));
    // On Cancel or close the fields are left unread and editor_ is not touched.
    if (exec() != QDialog::Accepted)
        return false;
    // Copied in the same index order Open used, so each text goes back to the word it was read
    // from.
    for (std::size_t i = 0; i < kTranslateFieldCount; ++i)
        editor_.fields[i] = Fields[i]->text().toStdString();
    editor_.Accept();
    return true;
}

void TTranslateForm::BtnOKClick()
{
    accept();
}

void TTranslateForm::BtnCancelClick()
{
    reject();
}

void TTranslateForm::BtnHelpClick()
{
    ShowHelpTopic(kTranslateHelpContext);
}

} // namespace natalium
