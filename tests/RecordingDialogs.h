#pragma once
// The UserDialogs of every test: records every question, text request and message with its
// texts, and answers from scripted queues. Without a scripted answer a question gets
// `unscripted` (No unless set) and a text request is cancelled, leaving the text as it was.
// Plain standard C++ (no test framework), so the fuzz targets can use it as well.
#include "core/support/UserDialogs.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace natalium::test {

using natalium::Answer;

struct RecordedQuestion {
    std::string caption;
    std::string message;
    std::string yesText;
    std::string noText;
    std::string cancelText;
    bool cancelShown = false; // whether the third button was offered
    bool defaultYes = false;
};

struct RecordedTextRequest {
    std::string prompt;
    std::string title;
    std::string initialText;
};

struct RecordedTimedMessage {
    int milliseconds = 0;
    std::string firstLine;
    std::string secondLine;
};

class RecordingDialogs : public UserDialogs {
public:
    // Scripts, taken from the front one call at a time.
    std::deque<Answer> answers;
    Answer unscripted = Answer::No;                     // the answer once `answers` is used up
    std::deque<std::optional<std::string>> textAnswers; // a text for OK, nullopt for Cancel
    std::deque<std::string> filesToOpen; // the file dialog's answers; none left: nothing chosen

    // What was shown, in order per kind.
    std::vector<RecordedQuestion> questions;
    std::vector<RecordedTextRequest> textRequests;
    std::vector<RecordedTimedMessage> timed;
    std::vector<std::string> messages;     // plain message boxes
    std::vector<std::string> captions;     // their captions, where one was given
    std::vector<std::string> offeredFiles; // folder + file name each file dialog started with

    // Everything shown, of every kind.
    std::size_t Count() const
    {
        return questions.size() + textRequests.size() + timed.size() + messages.size();
    }
    bool Silent() const { return Count() == 0; }

    Answer AskQuestion(const Question& question) override
    {
        questions.push_back({question.caption, question.message, question.yesText, question.noText,
                             question.cancelText, question.offerCancel, question.defaultYes});
        if (answers.empty())
            return unscripted;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool AskText(std::string& text, const std::string& prompt, const std::string& title) override
    {
        textRequests.push_back({prompt, title, text});
        if (textAnswers.empty())
            return false;
        const std::optional<std::string> answer = textAnswers.front();
        textAnswers.pop_front();
        if (!answer)
            return false;
        text = *answer;
        return true;
    }

    void ShowTimedMessage(int milliseconds, const std::string& firstLine,
                          const std::string& secondLine) override
    {
        timed.push_back({milliseconds, firstLine, secondLine});
    }

    std::string ChooseOpenFile(const std::string&, const std::string& folder,
                               const std::string& fileName, const std::string&) override
    {
        offeredFiles.push_back(folder + fileName);
        if (filesToOpen.empty())
            return {};
        std::string chosen = filesToOpen.front();
        filesToOpen.pop_front();
        return chosen;
    }

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowCaptionedMessage(const std::string& text, const std::string& caption) override
    {
        captions.push_back(caption);
        messages.push_back(text);
    }
};

} // namespace natalium::test
