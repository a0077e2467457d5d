#pragma once
// The word-order dialog: the two rows of positions of the reminder sentences as green words,
// a choice list per row, the example pane and the way to the Translate dialog. It works on the
// session's shared word order and words (core/messages/WordOrderEditor.h holds the rules): a
// change is in use at once, Cancel undoes nothing, OK writes the order and the words.
#include <QDialog>

#include <string>
#include <vector>

#include "core/messages/WordOrderEditor.h"

class QComboBox;
class QFrame;
class QLabel;
class QTextEdit;

namespace natalium {

class ProgramSession;
class TClrBtn;
class TPositionWord;
class TTranslateForm;
class UserDialogs;

class TWordOrderForm : public QDialog {
    Q_OBJECT
public:
    // `session` and `dialogs` outlive the dialog; `dialogs` reports a file that could not be
    // written.
    TWordOrderForm(ProgramSession& session, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TWordOrderForm() override;

    // The word-order dialog of `owner`, created on the first call, shown modally over it.
    // True for OK.
    static bool ShowWordOrder(QWidget& owner, ProgramSession& session, UserDialogs& dialogs);

    // Shows the dialog modally. True for OK.
    bool Execute();

    // The dialog as Execute shows it, without the modal loop.
    void PrepareShowing();

    WordOrderEditor& Editor() { return editor_; }

    // The Translate dialog, created on first use.
    TTranslateForm& TranslateForm();

    // What the user does.
    void PositionClick(OrderRow row, int position);
    void ListChoice(OrderRow row, int item);
    void BtnTranslateClick();
    void BtnOKClick();
    void BtnCancelClick();
    void BtnHelpClick();

    // Controls, by row: [0] age unknown, [1] age known.
    QLabel* RowLabel[2] = {nullptr, nullptr};
    QFrame* RowFrame[2] = {nullptr, nullptr};
    std::vector<TPositionWord*> Positions[2];
    QComboBox* ChoiceList[2] = {nullptr, nullptr};
    TClrBtn* BtnTranslate = nullptr;
    TClrBtn* BtnCancel = nullptr;
    TClrBtn* BtnOK = nullptr;
    TClrBtn* BtnHelp = nullptr;
    QTextEdit* ExampleMemo = nullptr;
    QLabel* StatusLine = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void FirstPaint();
    void LayoutRows();     // the rows show the shared order
    void ShowLists();      // the lists mirror the editor's state
    void RenderExamples(); // the pane shows the editor's example lines

    ProgramSession& session_;
    UserDialogs& dialogs_;
    WordOrderEditor editor_;
    TTranslateForm* translateForm_ = nullptr;
    std::string textCode_; // the interface language the texts took at the first paint
};

} // namespace natalium
