#pragma once
// What core logic needs from the user: questions, text input and messages. The windows answer
// with the shared dialogs, placed over the window that asked (the windows bind that, so nothing
// here knows of windows); the text mode writes messages to standard error and takes the default
// answers; tests script the answers.
#include <string>

namespace natalium {

// A Yes/No question with an optional third button.
struct Question {
    std::string caption;
    std::string message;
    std::string yesText;
    std::string noText;
    std::string cancelText; // the third button's text, when it is offered
    bool offerCancel = false;
    bool defaultYes = true;
};

enum class Answer { Yes, No, Cancel };

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // Cancel only where the question offers the third button.
    virtual Answer AskQuestion(const Question& question) = 0;

    // One-line input; `text` carries the initial text in and the final text out in both
    // cases. Returns true for OK.
    virtual bool AskText(std::string& text, const std::string& prompt,
                         const std::string& title) = 0;

    // A two-line message that closes itself after `milliseconds`; returns at once.
    virtual void ShowTimedMessage(int milliseconds, const std::string& firstLine,
                                  const std::string& secondLine) = 0;

    // Returns once the timed messages shown so far have closed, so that a window opened next
    // does not hide them. Where they take no time on screen, at once.
    virtual void WaitForTimedMessages() {}

    // A plain message box with an OK button (the text may hold line breaks as "\r" or "\n").
    virtual void ShowMessage(const std::string& text) = 0;

    // A file to open: `title` for the dialog, starting in `folder` (ending in "/") with
    // `fileName` offered; `filter` as "Name (*.ext);;Other (*)". Returns the chosen path, or an
    // empty text when none was chosen. Where no file dialog can be shown none is chosen.
    virtual std::string ChooseOpenFile(const std::string& title, const std::string& folder,
                                       const std::string& fileName, const std::string& filter)
    {
        static_cast<void>(title), static_cast<void>(folder);
        static_cast<void>(fileName), static_cast<void>(filter);
        return {};
    }

    // The same with a caption of its own; where there is no title bar the caption is dropped.
    virtual void ShowCaptionedMessage(const std::string& text, const std::string& caption)
    {
        static_cast<void>(caption);
        ShowMessage(text);
    }

    // A report of what a command did, and the reason a command could do nothing; where messages
    // carry no mark of their kind, plain captioned messages.
    virtual void ShowInformation(const std::string& text, const std::string& caption)
    {
        ShowCaptionedMessage(text, caption);
    }
    virtual void ShowError(const std::string& text, const std::string& caption)
    {
        ShowCaptionedMessage(text, caption);
    }
};

} // namespace natalium
