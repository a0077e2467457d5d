#pragma once
// The windows' answer to what core logic asks of the user: the question, input and timed message
// dialogs, each created once when first needed and reused, a plain message box and the file
// dialog. The dialogs centre on the window that asked: each window hands the core its dialogs
// bound to itself (CallerDialogs), so the core never deals in windows or rectangles.
#include "core/support/UserDialogs.h"

#include <QRect>

#include <functional>
#include <memory>
#include <string>

namespace natalium {

class TYesNoDlg;
class TAskDlg;
class TMessageForm;

class QtUserDialogs : public UserDialogs {
public:
    // `languageCode` gives the current language code ("ENU" or "NLD"); it is asked each time the
    // input dialog opens, for its Cancel caption. Create after the QApplication.
    explicit QtUserDialogs(std::function<std::string()> languageCode);
    ~QtUserDialogs() override;

    QtUserDialogs(const QtUserDialogs&) = delete;
    QtUserDialogs& operator=(const QtUserDialogs&) = delete;

    Answer AskQuestion(const Question& question) override;
    bool AskText(std::string& text, const std::string& prompt, const std::string& title) override;
    void ShowTimedMessage(int milliseconds, const std::string& firstLine,
                          const std::string& secondLine) override;
    void WaitForTimedMessages() override;
    void ShowMessage(const std::string& text) override;
    void ShowCaptionedMessage(const std::string& text, const std::string& caption) override;
    void ShowInformation(const std::string& text, const std::string& caption) override;
    void ShowError(const std::string& text, const std::string& caption) override;
    std::string ChooseOpenFile(const std::string& title, const std::string& folder,
                               const std::string& fileName, const std::string& filter) override;

    // Each dialog is made the first time it is needed, so that none slows the start down.
    TYesNoDlg& YesNoDlg();
    TAskDlg& AskDlg();
    TMessageForm& MessageForm();

private:
    std::function<std::string()> languageCode_;
    std::unique_ptr<TYesNoDlg> yesNoDlg_;
    std::unique_ptr<TAskDlg> askDlg_;
    std::unique_ptr<TMessageForm> messageForm_;
};

// While one lives, the dialogs of QtUserDialogs centre on `caller`, the outer rectangle of the
// window that asked (and, where the window system places windows itself, are tied to the window
// there). They nest: the innermost one counts. Without one (or with an empty rectangle) the
// dialogs centre on the active window, or failing that on the active modal window.
class DialogCaller {
public:
    explicit DialogCaller(const QRect& caller);
    ~DialogCaller();
    DialogCaller(const DialogCaller&) = delete;
    DialogCaller& operator=(const DialogCaller&) = delete;

    static QRect Current();

private:
    QRect previous_;
};

// `dialogs` as the window whose rectangle `caller` gives asks them: each call runs under a
// DialogCaller for that rectangle, taken at the moment of the call.
class CallerDialogs : public UserDialogs {
public:
    CallerDialogs(UserDialogs& dialogs, std::function<QRect()> caller);

    // The dialogs that are placed over their caller.
    Answer AskQuestion(const Question& question) override;
    bool AskText(std::string& text, const std::string& prompt, const std::string& title) override;
    void ShowTimedMessage(int milliseconds, const std::string& firstLine,
                          const std::string& secondLine) override;
    std::string ChooseOpenFile(const std::string& title, const std::string& folder,
                               const std::string& fileName, const std::string& filter) override;

    // Message boxes find their place themselves, and waiting has none: passed on as they are.
    void WaitForTimedMessages() override { dialogs_.WaitForTimedMessages(); }
    void ShowMessage(const std::string& text) override { dialogs_.ShowMessage(text); }
    void ShowCaptionedMessage(const std::string& text, const std::string& caption) override
    {
        dialogs_.ShowCaptionedMessage(text, caption);
    }
    void ShowInformation(const std::string& text, const std::string& caption) override
    {
        dialogs_.ShowInformation(text, caption);
    }
    void ShowError(const std::string& text, const std::string& caption) override
    {
        dialogs_.ShowError(text, caption);
    }

    // The dialogs the calls go to.
    UserDialogs& Target() const { return dialogs_; }

private:
    UserDialogs& dialogs_;
    std::function<QRect()> caller_;
};

} // namespace natalium
