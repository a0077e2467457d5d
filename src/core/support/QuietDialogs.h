#pragma once
// Dialogs that say nothing and change nothing (No to every question, Cancel to every request
// for text), for work whose messages come again later, where they belong. They note whether
// anything would have been said.
#include "core/support/UserDialogs.h"

namespace natalium {

class QuietDialogs : public UserDialogs {
public:
    Answer AskQuestion(const Question&) override
    {
        spoke_ = true;
        return Answer::No;
    }
    bool AskText(std::string&, const std::string&, const std::string&) override
    {
        spoke_ = true;
        return false;
    }
    void ShowTimedMessage(int, const std::string&, const std::string&) override { spoke_ = true; }
    void ShowMessage(const std::string&) override { spoke_ = true; }

    bool Spoke() const { return spoke_; }

private:
    bool spoke_ = false;
};

} // namespace natalium
