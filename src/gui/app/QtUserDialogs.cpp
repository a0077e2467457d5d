/*
 * Passes core's requests for questions, text, timed messages and files on to Qt dialogs. The
 * question, input and timed-message dialogs are made on first use through YesNoDlg, AskDlg and
 * MessageForm and then reused. WaitForTimedMessages is the only method that reads messageForm_
 * directly, so it checks the pointer for null first. Text goes into Qt through Q and comes back
 * through toStdString. Plain messages and the file dialog open over whichever window is active at
 * the moment of the call.
 */
#include "gui/app/QtUserDialogs.h"

#include "core/app/AppState.h"
#include "gui/editing/TAskDlg.h"
#include "gui/editing/TMessageForm.h"
#include "gui/editing/TYesNoDlg.h"
#include "gui/support/QtText.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace natalium {

QtUserDialogs::QtUserDialogs(std::function<std::string()> languageCode)
    : languageCode_(std::move(languageCode))
{
}

TYesNoDlg& QtUserDialogs::YesNoDlg()
{
    if (!yesNoDlg_)
        yesNoDlg_ = std::make_unique<TYesNoDlg>();
    return *yesNoDlg_;
}

TAskDlg& QtUserDialogs::AskDlg()
{
    if (!askDlg_)
        askDlg_ = std::make_unique<TAskDlg>();
    return *askDlg_;
}

TMessageForm& QtUserDialogs::MessageForm()
{
    if (!messageForm_)
        messageForm_ = std::make_unique<TMessageForm>();
    return *messageForm_;
}

QtUserDialogs::~QtUserDialogs() = default;

bool QtUserDialogs::AskQuestion(const CallerRect& caller, bool& cancel, bool defaultYes,
                                const std::string& cancelText, const std::string& noText,
                                const std::string& yesText, const std::string& message,
                                const std::string& caption)
{
    return YesNoDlg().AskQuestion(caller, cancel, defaultYes, Q(cancelText), Q(noText), Q(yesText),
                                  Q(message), Q(caption));
}

bool QtUserDialogs::AskText(const CallerRect& caller, std::string& text, const std::string& prompt,
                            const std::string& title)
{
    // The language is read again on every call, so a language changed since the last input takes
    // effect. Without a function, the dialog keeps the language it had.
    if (languageCode_)
        AskDlg().SetLanguage(Q(languageCode_()));
    QString value = Q(text);
    const bool ok = AskDlg().AskText(caller, value, Q(prompt), Q(title));
    // The text is written back on OK and on Cancel alike.
    text = value.toStdString();
    return ok;
}

void QtUserDialogs::ShowTimedMessage(const CallerRect& caller, int milliseconds,
                                     const std::string& firstLine, const std::string& secondLine)
{
    MessageForm().ShowTimedMessage(caller, milliseconds, Q(firstLine), Q(secondLine));
}

void QtUserDialogs::WaitForTimedMessages()
{
    // If no form was ever made, or none is on screen, there is nothing to wait for.
    if (!messageForm_ || !messageForm_->isVisible())
        return;
    // The message closes itself (or on a click or Enter); meanwhile everything else runs on.
    QEventLoop loop;
    // Every 20 ms the timer checks the form. The nested loop keeps events running until the form
    // is hidden, and then quits.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (!messageForm_->isVisible())
            loop.quit();
    });
    poll.start(20);
    loop.exec();
}

void QtUserDialogs::ShowMessage(const std::string& text)
{
    ShowCaptionedMessage(text, kProductName);
}

void QtUserDialogs::ShowCaptionedMessage(const std::string& text, const std::string& caption)
{
    // The box is modal and opens over the active window, or without a parent when no window is
    // active.
    QMessageBox box(QMessageBox::NoIcon, Q(caption), WithNewlines(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

std::string QtUserDialogs::ChooseOpenFile(const CallerRect&, const std::string& title,
                                          const std::string& folder, const std::string& fileName,
                                          const std::string& filter)
{
    // The folder and the file name are joined into one path, so the folder must end with a
    // separator. A cancelled dialog gives an empty string.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), Q(title),
                                        Q(folder + fileName), Q(filter))
        .toStdString();
}

} // namespace natalium
