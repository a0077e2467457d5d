#pragma once
// Dialogs of the text mode: every message a window would show goes to standard error, and
// every question is answered with No (or Cancel where offered), so the text mode never
// waits for a user and never changes a file on its own.
#include "core/support/UserDialogs.h"

#include <ostream>

namespace natalium {

class ConsoleDialogs : public UserDialogs {
public:
    explicit ConsoleDialogs(std::ostream& errors);

    Answer AskQuestion(const Question& question) override;
    bool AskText(std::string& text, const std::string& prompt, const std::string& title) override;
    void ShowTimedMessage(int milliseconds, const std::string& firstLine,
                          const std::string& secondLine) override;
    void ShowMessage(const std::string& text) override;

    int MessagesShown() const { return messages_; }

private:
    void WriteLine(const std::string& text);
    std::ostream& errors_;
    int messages_ = 0;
};

} // namespace natalium
