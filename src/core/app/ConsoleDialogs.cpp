/*
 * Carries out the text mode's dialogs by writing each as one line, prefixed "natalium: ", to the
 * given stream; every line written is counted in messages_.
 */
#include "core/app/ConsoleDialogs.h"

namespace natalium {

ConsoleDialogs::ConsoleDialogs(std::ostream& errors) : errors_(errors) {}

void ConsoleDialogs::WriteLine(const std::string& text)
{
    // Dialog texts break lines with carriage returns; a terminal wants line feeds.
    std::string line = text;
    // Each carriage return becomes a line feed, so "\r\n" gives an empty line.
    for (char& ch : line)
        if (ch == '\r')
            ch = '\n';
    errors_ << "natalium: " << line << '\n';
    errors_.flush();
    ++messages_;
}

Answer ConsoleDialogs::AskQuestion(const Question& question)
{
    // Nobody can answer here: take the answer that changes nothing.
    WriteLine(question.caption + ": " + question.message + " (" +
              (question.offerCancel ? question.cancelText : question.noText) + ")");
    return question.offerCancel ? Answer::Cancel : Answer::No;
}

// The text is left untouched, and false tells the caller that no text was given.
bool ConsoleDialogs::AskText(std::string&, const std::string& prompt, const std::string& title)
{
    WriteLine(title + ": " + prompt);
    return false;
}

// The display time is not used; the space goes in only when both lines have text, so no line
// starts or ends with one.
void ConsoleDialogs::ShowTimedMessage(int, const std::string& firstLine,
                                      const std::string& secondLine)
{
    if (firstLine.empty() || secondLine.empty())
        WriteLine(firstLine + secondLine);
    else
        WriteLine(firstLine + " " + secondLine);
}

void ConsoleDialogs::ShowMessage(const std::string& text)
{
    WriteLine(text);
}

} // namespace natalium
