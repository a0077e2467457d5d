// Renders every registered window in English and Dutch, under a light and a dark desktop style,
// to PNG files, so that anyone can look at the windows without starting the program:
//     natalium_screenshots [OUT-DIR]
// The same windows are checked instead of rendered with
//     natalium_screenshots --check-contrast        every text readable in both styles
//     natalium_screenshots --check-accessibility   every control named for a screen reader
//     natalium_screenshots --check-focus [DIR]     every focus visible, unlike the hover look;
//                                                  with DIR, each control's three looks saved
// which print each fault and end with 1 when there is one.
#include "DesktopPalettes.h"
#include "ScreenshotRegistry.h"
#include "WindowChecks.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

namespace natalium::shots {
std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}
} // namespace natalium::shots

namespace {

using namespace natalium::shots;

enum class Mode { Render, Contrast, Accessibility, Focus };

// The offscreen platform paints as the events come; a few rounds let what a shown window posts
// (layouts, zero-time timers, and whatever those post in turn) run before the window is grabbed.
void LetPaint()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Mode mode = Mode::Render;
    QString outDir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check-contrast") == 0)
            mode = Mode::Contrast;
        else if (std::strcmp(argv[i], "--check-accessibility") == 0)
            mode = Mode::Accessibility;
        else if (std::strcmp(argv[i], "--check-focus") == 0)
            mode = Mode::Focus;
        else
            outDir = QString::fromLocal8Bit(argv[i]);
    }
    if (mode == Mode::Render && outDir.isEmpty())
        outDir = QStringLiteral("screenshots");
    if (!outDir.isEmpty())
        QDir().mkpath(outDir);

    std::vector<DesktopStyle> styles = DesktopStyles();
    // Names do not depend on colours.
    if (mode == Mode::Accessibility)
        styles.resize(1);
    int failures = 0;
    int windows = 0;
    for (const DesktopStyle& style : styles) {
        QApplication::setPalette(style.palette);
        for (const auto& entry : Entries()) {
            for (const auto& [code, language] :
                 {std::pair{QStringLiteral("ENU"), QStringLiteral("en")},
                  std::pair{QStringLiteral("NLD"), QStringLiteral("nl")}}) {
                const QString name = entry.windowClass + QLatin1Char('-') + language + style.suffix;
                std::unique_ptr<QWidget> window = entry.make(code);
                if (!window) {
                    std::fprintf(stderr, "%s: no window\n", qPrintable(name));
                    ++failures;
                    continue;
                }
                window->show();
                LetPaint();
                ++windows;
                if (mode == Mode::Contrast) {
                    failures += CheckContrast(*window, name);
                } else if (mode == Mode::Accessibility) {
                    failures += CheckAccessibleNames(*window, name);
                } else if (mode == Mode::Focus) {
                    failures += CheckFocusFrames(*window, name, outDir);
                } else {
                    const QString file = outDir + QLatin1Char('/') + name + QStringLiteral(".png");
                    if (!window->grab().save(file)) {
                        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
                        ++failures;
                    } else {
                        std::printf("%s\n", qPrintable(file));
                    }
                }
                window->hide();
            }
        }
    }
    if (mode != Mode::Render)
        std::printf("%d windows checked, %d faults\n", windows, failures);
    return failures == 0 ? 0 : 1;
}
