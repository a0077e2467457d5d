#include "core/lists/ListDocument.h"

#include "core/lists/AgeColumnText.h"

#include <numeric>

namespace natalium {

namespace {

constexpr double kBodyPoints = 11;

TextRun Run(std::string text, double points = kBodyPoints, bool bold = false)
{
    TextRun run;
    run.text = std::move(text);
    run.pointSize = points;
    run.bold = bold;
    return run;
}

Paragraph Line(std::vector<double> tabStops, std::vector<TextRun> runs = {})
{
    Paragraph paragraph;
    paragraph.tabStops = std::move(tabStops);
    // An empty line keeps the body format, so its height is that of a body line.
    if (runs.empty())
        runs.push_back(Run(""));
    paragraph.runs = std::move(runs);
    return paragraph;
}

// Empty or blanks only.
bool Blank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

std::vector<ListEntry> ListEntriesOf(const EntryList& list, const std::vector<std::size_t>& order)
{
    std::vector<ListEntry> entries;
    entries.reserve(order.size());
    for (const std::size_t row : order) {
        const std::string& name = list.Cell(kNameColumn, row);
        const std::string& date = list.Cell(kDateColumn, row);
        if (Blank(name) && Blank(date))
            continue;
        entries.push_back({name, date});
    }
    return entries;
}

std::vector<ListEntry> ListEntriesOf(const EntryList& list)
{
    std::vector<std::size_t> rows(list.EntryCount());
    std::iota(rows.begin(), rows.end(), std::size_t{1});
    return ListEntriesOf(list, rows);
}

std::string ListTitle(ListKind kind, int today)
{
    const std::string year = std::to_string(CivilFromDayNumber(today).year);
    return kind == ListKind::YearCalendar ? "Jaarkalender (" + year + ")"
                                          : "Lijst met alle namen (" + year + ")";
}

ListBuild BuildListDocument(ListKind kind, const ListSource& source)
{
    const bool calendar = kind == ListKind::YearCalendar;
    ListBuild build;
    // The dates line up on the default tab stops (every half inch): a dot leader always ends
    // past the second tab stop of the body, a little beyond the measured limit.
    build.document.defaultTabStop = 36;
    std::vector<Paragraph>& lines = build.document.paragraphs;

    // Header line, an empty line and the title share one tab stop.
    const std::vector<double> headerTabs{165};
    lines.push_back(Line(headerTabs, {Run("\t" + source.mainCaption + ", " +
                                          FormatDate(source.today, source.shortDateFormat))}));
    lines.push_back(Line(headerTabs));
    lines.push_back(
        Line(headerTabs, {Run(ListTitle(kind, source.today), calendar ? 24 : 20, true)}));

    const std::vector<double> bodyTabs =
        calendar ? std::vector<double>{20, 210} : std::vector<double>{0, 210};
    lines.push_back(Line(bodyTabs, {Run(calendar ? "" : "     ")}));

    const double dotLimit = calendar ? kYearCalendarDotLimit : kNameListDotLimit;
    DotLeaders leaders(dotLimit, source.textWidth);
    int previousMonth = 0;
    for (const ListEntry& entry : source.entries) {
        int dateOfBirth = 0;
        try {
            dateOfBirth =
                ParseDateText(entry.dateText, source.shortDateFormat, source.languageCode);
        } catch (const DateConversionError& error) {
            build.error = error.what();
            return build;
        }
        // A short date format with month names reports an unreadable date as day 0.
        if (dateOfBirth == 0) {
            build.error = NotAValidDateMessage(source.languageCode, entry.dateText);
            return build;
        }
        const std::string dots = leaders.For(entry.name);
        const std::string age = AgeColumnText(dateOfBirth, source.today);
        const CivilDate date = CivilFromDayNumber(dateOfBirth);

        if (!calendar) {
            lines.push_back(Line(
                bodyTabs, {Run(entry.name + "  " + dots + "\t" + entry.dateText + "  " + age)}));
            continue;
        }
        if (date.month != previousMonth) {
            lines.push_back(Line(bodyTabs));
            lines.push_back(
                Line(bodyTabs,
                     {Run("\t" + source.longMonthNames[static_cast<std::size_t>(date.month - 1)],
                          14, true)}));
            lines.push_back(Line(bodyTabs));
            // The heading never stands alone at the foot of a page.
            lines[lines.size() - 2].keepWithNext = true;
            lines.back().keepWithNext = true;
            previousMonth = date.month;
        }
        lines.push_back(Line(bodyTabs, {Run(TwoDigitNumber(date.day) + "\t" + entry.name + "  " +
                                            dots + "\t  " + entry.dateText + " " + age)}));
    }
    return build;
}

} // namespace natalium
