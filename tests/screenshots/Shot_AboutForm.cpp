// The about window on both of its pages and the news window, as the main window opens them.
#include "ScreenshotRegistry.h"

#include "../RecordingDialogs.h"
#include "core/model/ProgramIdentity.h"
#include "gui/integration/TAboutForm.h"
#include "gui/integration/TBerichtForm.h"
#include "platform/SystemInfo.h"

namespace {

using namespace natalium;

test::RecordingDialogs& Dialogs()
{
    // A function-local static, so this one recorder lives until the program ends and is shared by
    // every about window built below.
    static test::RecordingDialogs dialogs;
    return dialogs;
}

std::unique_ptr<TAboutForm> MakeAbout(const QString& code)
{
    // The lambdas capture this string by value, so they keep the language after MakeAbout returns.
    const std::string language = code.toStdString();
    auto about = std::make_unique<TAboutForm>(
        ProgramFolder(), [language] { return language; },
        [language] { return MainCaption(language); }, Dialogs(), std::function<void()>());
    // Every window in this file is shown with the same rectangle.
    about->FormShow(QRect(100, 100, 700, 400));
    return about;
}

shots::Registration about("TAboutForm", [](const QString& code) {
    return std::unique_ptr<QWidget>(MakeAbout(code));
});

shots::Registration contact("TAboutForm-Author", [](const QString& code) {
    auto form = MakeAbout(code);
    // Switches to the window's other page before it is handed over for rendering. That gives this
    // registration a picture separate from the first page.
    form->AutorBtnClick();
    return std::unique_ptr<QWidget>(std::move(form));
});

shots::Registration news("TBerichtForm", [](const QString& code) {
    const std::string language = code.toStdString();
    auto form = std::make_unique<TBerichtForm>(ProgramFolder(), [language] { return language; });
    form->FormShow(QRect(100, 100, 700, 400));
    return std::unique_ptr<QWidget>(std::move(form));
});

} // namespace
