// Times the windows on a long list as the user meets them: opening the editor until its grid is
// painted, sorting it by each column from its header, and the year calendar and the list of
// all names from building until the lists window has painted them. Offscreen is enough: what
// is timed is the program's own work and Qt's layout, not the display.
// Usage: large_lists [--dump FOLDER]   (the list is the data file in the XDG data folder, as the
// program reads it). Prints one line "what milliseconds" for each step. With --dump the two
// documents are also written to FOLDER/year-calendar.txt and name-list.txt, one paragraph a
// line, as bench/list_floor reads them.
#include "core/app/ConsoleDialogs.h"
#include "core/app/ProgramSession.h"
#include "core/model/SortGrid.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "gui/editing/TEditForm.h"
#include "gui/lists/TShowListsForm.h"
#include "platform/SystemInfo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Closes a modal window once the watched widget has been painted, and notes when.
class CloseAfterPaint : public QObject {
public:
    CloseAfterPaint(QWidget* watched, QDialog* window) : window_(window)
    {
        watched->installEventFilter(this);
    }
    Clock::time_point painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, window_, [this] {
                painted = Clock::now();
                window_->reject();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* window_;
    bool done_ = false;
};

// One paragraph a line: "points bold tabstops<TAB>text", the format of its first run.
void Dump(const natalium::RichDocument& document, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (const natalium::Paragraph& paragraph : document.paragraphs) {
        const natalium::TextRun first =
            paragraph.runs.empty() ? natalium::TextRun{} : paragraph.runs.front();
        out << first.pointSize << ' ' << (first.bold ? 1 : 0) << ' ';
        for (std::size_t i = 0; i < paragraph.tabStops.size(); ++i)
            out << (i > 0 ? "," : "") << paragraph.tabStops[i];
        out << '\t' << paragraph.PlainText() << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    using namespace natalium;
    QApplication application(argc, argv);
    ProgramSession session(ProgramFolder(), ConfigStore());
    const SettingsEnvironment environment = SettingsEnvironment::FromSystem({});
    session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    session.SetToday(DayNumberFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    session.ApplyStartupSettings(environment);
    ConsoleDialogs dialogs(std::cerr);
    if (session.RunStartupWork(dialogs) == StartupOutcome::Failed ||
        session.Entries().EntryCount() == 0) {
        std::cerr << "large_lists: no list\n";
        return 1;
    }
    const auto print = [](const char* what, double milliseconds) {
        std::printf("%s %.1f\n", what, milliseconds);
        std::fflush(stdout);
    };

    TEditForm editor(session.EditorContext(), session.Store());
    {
        CloseAfterPaint close(editor.BirthdayGrid->viewport(), &editor);
        const Clock::time_point start = Clock::now();
        editor.EditList();
        print("editor-open",
              std::chrono::duration<double, std::milli>(close.painted - start).count());
    }
    const char* sorts[] = {"sort-by-name", "sort-by-date", "sort-by-age"};
    for (int column = 0; column < 3; ++column) {
        const Clock::time_point start = Clock::now();
        editor.HeaderClick(column);
        QApplication::processEvents();
        print(sorts[column], MillisecondsSince(start));
    }

    TShowListsForm::MainWindowHooks hooks;
    TShowListsForm lists(session, dialogs, hooks);
    const std::pair<ListKind, const char*> kinds[] = {{ListKind::YearCalendar, "year-calendar"},
                                                      {ListKind::NameList, "name-list"}};
    for (const auto& [kind, what] : kinds) {
        CloseAfterPaint close(lists.RichEdit->viewport(), &lists);
        const Clock::time_point start = Clock::now();
        if (kind == ListKind::YearCalendar)
            lists.ShowYearCalendar();
        else
            lists.ShowNameList();
        print(what, std::chrono::duration<double, std::milli>(close.painted - start).count());
        if (argc > 2 && std::strcmp(argv[1], "--dump") == 0)
            Dump(lists.EditedDocument(), std::string(argv[2]) + "/" + what + ".txt");
    }
    return 0;
}
