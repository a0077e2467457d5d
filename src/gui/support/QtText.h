#pragma once
// Texts from the core (UTF-8 std::string, line ends as the old Windows texts had them) in the
// form the widgets take.
#include <QString>

#include <string>

namespace natalium {

inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// "\r\n" and a lone "\r" become "\n", the only line end that labels, tool tips and message
// boxes break at.
inline QString WithNewlines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

inline QString WithNewlines(const std::string& text)
{
    return WithNewlines(Q(text));
}

} // namespace natalium
