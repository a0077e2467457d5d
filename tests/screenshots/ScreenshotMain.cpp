// Renders every registered window in English and Dutch to PNG files, so that anyone can look at
// the windows without starting the program.
#include "ScreenshotRegistry.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace natalium::shots {
std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}
} // namespace natalium::shots

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString outDir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(outDir);
    int failures = 0;
    for (const auto& entry : natalium::shots::Entries()) {
        for (const auto& [code, suffix] :
             {std::pair{QStringLiteral("ENU"), QStringLiteral("en")},
              std::pair{QStringLiteral("NLD"), QStringLiteral("nl")}}) {
            std::unique_ptr<QWidget> window = entry.make(code);
            if (!window) {
                std::fprintf(stderr, "%s: no window\n", qPrintable(entry.windowClass));
                ++failures;
                continue;
            }
            window->show();
            for (int i = 0; i < 5; ++i) {
                QApplication::processEvents();
                QThread::msleep(20);
            }
            const QString file = outDir + QLatin1Char('/') + entry.windowClass + QLatin1Char('-') +
                                 suffix + QStringLiteral(".png");
            if (!window->grab().save(file)) {
                std::fprintf(stderr, "could not write %s\n", qPrintable(file));
                ++failures;
            } else {
                std::printf("%s\n", qPrintable(file));
            }
            window->hide();
        }
    }
    return failures == 0 ? 0 : 1;
}
