#pragma once
// The windows' answer to what core logic asks of the user: the question, input and timed message
// dialogs, each created once when first needed and reused, a plain message box and the file
// dialog.
#include "core/app/UserDialogs.h"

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

    bool AskQuestion(const CallerRect& caller, bool& cancel, bool defaultYes,
                     const std::string& cancelText, const std::string& noText,
                     const std::string& yesText, const std::string& message,
                     const std::string& caption) override;
    bool AskText(const CallerRect& caller, std::string& text, const std::string& prompt,
                 const std::string& title) override;
    void ShowTimedMessage(const CallerRect& caller, int milliseconds, const std::string& firstLine,
                          const std::string& secondLine) override;
    void WaitForTimedMessages() override;
    void ShowMessage(const std::string& text) override;
    void ShowCaptionedMessage(const std::string& text, const std::string& caption) override;
    std::string ChooseOpenFile(const CallerRect& caller, const std::string& title,
                               const std::string& folder, const std::string& fileName,
                               const std::string& filter) override;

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

} // namespace natalium
