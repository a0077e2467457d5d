#pragma once
// The Translate dialog: one field for every word of the reminder sentences (all but "Day"),
// opened from the word-order dialog. It edits the shared words in place on OK and writes
// nothing itself; the word-order dialog's OK writes the words to the vocabulary file.
#include <QDialog>

#include <array>
#include <functional>
#include <string>

#include "core/messages/TranslateEditor.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace natalium {

class TClrBtn;

class TTranslateForm : public QDialog {
    Q_OBJECT
public:
    // `words` is the session's shared vocabulary; `languageCode` is asked at the first paint,
    // when the labels take their language for the rest of the run.
    TTranslateForm(MessageWords& words, std::function<std::string()> languageCode,
                   QWidget* parent = nullptr);

    // Fills every field from the words, shows the dialog modally and on OK takes the fields
    // over. True for OK.
    bool Execute();

    // The dialog as Execute shows it, without the modal loop: fields filled, texts set.
    void PrepareShowing();

    void SetCaption(const std::string& caption);

    // The field of `word`; nullptr for "Day", which has none.
    QLineEdit* FieldFor(Word word) const;

    void BtnOKClick();
    void BtnCancelClick();
    void BtnHelpClick();

    QGroupBox* GroupElements = nullptr;
    QGroupBox* GroupCounting = nullptr;
    std::array<QLineEdit*, kTranslateFieldCount> Fields{};
    std::array<QLabel*, kTranslateFieldCount> Labels{};
    QLabel* LabelVier = nullptr;
    QLabel* LabelPeter = nullptr;
    QLabel* LabelTwintig = nullptr;
    TClrBtn* BtnOK = nullptr;
    TClrBtn* BtnCancel = nullptr;
    TClrBtn* BtnHelp = nullptr;
    QLabel* StatusLine = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void SetTextsOnce();

    TranslateEditor editor_;
    std::function<std::string()> languageCode_;
    bool textsSet_ = false;
};

} // namespace natalium
