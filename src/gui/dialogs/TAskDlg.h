#pragma once
// The input dialog: a prompt and a one-line text field with OK and Cancel. Created once and
// reused; every call sizes it to the prompt and centres it on the window that asked.
#include "gui/support/WindowPlacement.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace natalium {

class TClrBtn;

class TAskDlg : public QDialog {
    Q_OBJECT

public:
    explicit TAskDlg(QWidget* parent = nullptr);

    // The Cancel caption in the language `languageCode` ("ENU" or "NLD").
    void SetLanguage(const QString& languageCode);

    // Asks for one line of text. `text` goes in as the initial text and comes back as the text in
    // the field, whether the answer was OK (returns true) or Cancel (returns false).
    bool AskText(const DialogOwner& owner, QString& text, const QString& prompt,
                 const QString& title);

    // Sets the dialog up exactly as AskText shows it, without the modal loop.
    void PrepareText(const DialogOwner& owner, const QString& text, const QString& prompt,
                     const QString& title);

    QLabel* AskLabel;
    QLineEdit* AskEdit;
    TClrBtn* BtnOK;
    TClrBtn* BtnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    DialogOwner owner_; // the window that asked
};

} // namespace natalium
