#pragma once
// The about window: product name, version, credits and a short description on the first page,
// the maker's contact data on the second; buttons to mail a remark, visit the web site and read
// the news.
#include "core/integration/about/MakerInfo.h"
#include "core/integration/desktop/RemarkMail.h"
#include "gui/dialogs/QtUserDialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>

#include <functional>
#include <string>

class QFrame;
class QLabel;
class QTextEdit;

namespace natalium {

class TClrBtn;
class UserDialogs;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // `programFolder` holds Maker.ini; `mainCaption` gives the main window's caption of the
    // moment; `dialogs` shows the timed messages; `showNews` opens the news window.
    TAboutForm(std::string programFolder, std::function<std::string()> languageCode,
               std::function<std::string()> mainCaption, UserDialogs& dialogs,
               std::function<void()> showNews, QWidget* parent = nullptr);

    // First page.
    QWidget* Page1 = nullptr;
    QLabel* ProductLabel = nullptr;
    QLabel* VersionLabel = nullptr;
    QFrame* CreditsFrame = nullptr;
    QLabel* CreditsLabel = nullptr;
    TClrBtn* AutorBtn = nullptr;
    QFrame* DescriptionFrame = nullptr;
    QLabel* DescriptionLabel = nullptr;
    TClrBtn* BtnMail = nullptr;
    TClrBtn* BtnHome = nullptr;
    TClrBtn* BtnNews = nullptr;
    TClrBtn* BtnOK = nullptr;
    // Contact page.
    QWidget* Page2 = nullptr;
    QTextEdit* ContactMemo = nullptr;
    TClrBtn* BtnOK1 = nullptr;

    void FormCreate();
    // Texts of the interface language, the first page, centred on `owner`.
    void FormShow(const QRect& owner);
    void FormPaint();
    void BtnMailClick();
    void BtnHomeClick();
    void BtnNewsClick();
    void AutorBtnClick();
    void BtnOK1Click();

    // Shows the window modally over `owner`.
    void ShowAbout(const QRect& owner);

    const MakerInfo& Maker() const { return maker_; }
    // How links reach the desktop; tests record them instead.
    void SetDesktopLinks(DesktopLinks links) { desktop_ = std::move(links); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string programFolder_;
    std::function<std::string()> languageCode_;
    std::function<std::string()> mainCaption_;
    WindowDialogs dialogs_; // over this window
    std::function<void()> showNews_;
    MakerInfo maker_;
    // The window keeps painting while a link is handed over; clicks wait until it is done.
    DesktopLinks desktop_ = DesktopLinks::System(
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10); });
};

} // namespace natalium
