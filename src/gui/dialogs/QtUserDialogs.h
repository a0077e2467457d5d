#pragma once
// The windows' answer to what core logic asks of the user: the question, input and timed message
// dialogs, each created once when first needed and reused, a plain message box and the file
// dialog. Each window asks through dialogs that know it (WindowDialogs): they come over that
// window and belong to it, so the core never deals in windows.
#include "core/support/UserDialogs.h"
#include "gui/support/WindowPlacement.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace natalium {

class TYesNoDlg;
class TAskDlg;
class TMessageForm;

class QtUserDialogs : public UserDialogs {
public:
    // Dialogs that no window asks: they come over the window the user is working in (the
    // active one, or the modal one that the system has not made active again yet).
    // `languageCode` gives the current language code ("ENU" or "NLD"); it is asked each time the
    // input dialog opens, for its Cancel caption. Create after the QApplication.
    explicit QtUserDialogs(std::function<std::string()> languageCode);
    // The dialogs of the window `owner`: they come over it and belong to it.
    QtUserDialogs(QWidget& owner, std::function<std::string()> languageCode,
                  DialogCentring centring = DialogCentring::OuterRect);
    // The dialog windows of `shared` (one question dialog, one input dialog and one timed
    // message for the whole program, so that a new message replaces one on screen), asked by
    // the window `owner`.
    QtUserDialogs(const QtUserDialogs& shared, QWidget& owner,
                  DialogCentring centring = DialogCentring::OuterRect);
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

    // The window the dialogs are asked for at this moment: the owner given, or without one the
    // window the user is working in (none when there is none on screen).
    DialogOwner Owner() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    QPointer<QWidget> owner_;
    DialogCentring centring_ = DialogCentring::OuterRect;
};

// `dialogs` as the window `window` asks them. Where they are the Qt dialogs, the calls go to
// those dialogs as that window's own (QtUserDialogs with that owner); other dialogs (a test's
// recording ones, or a test's class derived from QtUserDialogs) are asked as they are, as are
// all without a window.
class WindowDialogs : public UserDialogs {
public:
    WindowDialogs(UserDialogs& dialogs, QWidget* window,
                  DialogCentring centring = DialogCentring::OuterRect);
    ~WindowDialogs() override;

    WindowDialogs(const WindowDialogs&) = delete;
    WindowDialogs& operator=(const WindowDialogs&) = delete;

    Answer AskQuestion(const Question& question) override { return Target().AskQuestion(question); }
    bool AskText(std::string& text, const std::string& prompt, const std::string& title) override
    {
        return Target().AskText(text, prompt, title);
    }
    void ShowTimedMessage(int milliseconds, const std::string& firstLine,
                          const std::string& secondLine) override
    {
        Target().ShowTimedMessage(milliseconds, firstLine, secondLine);
    }
    void WaitForTimedMessages() override { Target().WaitForTimedMessages(); }
    void ShowMessage(const std::string& text) override { Target().ShowMessage(text); }
    void ShowCaptionedMessage(const std::string& text, const std::string& caption) override
    {
        Target().ShowCaptionedMessage(text, caption);
    }
    void ShowInformation(const std::string& text, const std::string& caption) override
    {
        Target().ShowInformation(text, caption);
    }
    void ShowError(const std::string& text, const std::string& caption) override
    {
        Target().ShowError(text, caption);
    }
    std::string ChooseOpenFile(const std::string& title, const std::string& folder,
                               const std::string& fileName, const std::string& filter) override
    {
        return Target().ChooseOpenFile(title, folder, fileName, filter);
    }

    // The dialogs the calls go to.
    UserDialogs& Target() const { return own_ ? *own_ : other_; }

private:
    UserDialogs& other_;
    std::unique_ptr<QtUserDialogs> own_;
};

} // namespace natalium
