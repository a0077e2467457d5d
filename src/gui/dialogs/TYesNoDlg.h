#pragma once
// The question dialog: a message, Yes and No, and an optional third button (Cancel). Created once
// and reused; every question sizes the dialog to its message and centres it on the window that
// asked.
#include "gui/support/WindowPlacement.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QPlainTextEdit;

namespace natalium {

class TClrBtn;

class TYesNoDlg : public QDialog {
    Q_OBJECT

public:
    enum class Choice { Yes, No, Third };

    explicit TYesNoDlg(QWidget* parent = nullptr);

    // Asks `message` and returns true for Yes. On entry `cancel` says whether the third button
    // is shown; on return it is true exactly when the third button was chosen (or the dialog was
    // closed with Escape while the third button was shown).
    bool AskQuestion(const DialogOwner& owner, bool& cancel, bool defaultYes,
                     const QString& cancelText, const QString& noText, const QString& yesText,
                     const QString& message, const QString& caption);

    // Sets the dialog up for a question exactly as AskQuestion shows it, without the modal loop.
    void PrepareQuestion(const DialogOwner& owner, bool showCancel, bool defaultYes,
                         const QString& cancelText, const QString& noText, const QString& yesText,
                         const QString& message, const QString& caption);

    QString Caption() const { return windowTitle(); }
    QString Message() const;
    // Lines of the message as shown: one per line break, more where a long line wraps.
    int ShownLineCount() const { return shownLines_; }
    bool DefaultAnswer() const { return defaultAnswer_; }

    // The controls, named as the rest of the program knows them.
    QFrame* MessagePanel;
    QPlainTextEdit* MessageMemo;
    TClrBtn* BtnYes;
    TClrBtn* BtnNo;
    TClrBtn* BtnCancel;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnYesClick();
    void BtnNoClick();
    void BtnCancelClick();
    void Answer(Choice choice);
    int LineHeight() const;
    int WrappedLineCount(const QStringList& lines, int width) const;

    DialogOwner owner_; // the window that asked
    QStringList lines_;
    int shownLines_ = 1;
    bool defaultAnswer_ = true;
    bool answer_ = true;
    bool cancelled_ = false;
};

} // namespace natalium
