// The about and news windows: created at first use from the main window's About entry, their
// texts in both languages, the contact page, the remark mail and the Home button with their
// error messages, a missing maker file, the news files and a damaged one, and the news shown
// once after a version change with the countdown waiting.
#include "../RecordingDialogs.h"
#include "MainWindowFixture.h"
#include "ManualTimers.h"
#include "ModalSteps.h"
#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/integration/AboutWindows.h"
#include "gui/integration/TAboutForm.h"
#include "gui/integration/TBerichtForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <fstream>

using namespace natalium;
using natalium::test::RecordingDialogs;

using natalium::test::WhenShown;

namespace {

// Builds the main window through the shared fixture. This constructor gives only a language code,
// so the fixture stops the whole test program when the settings file chooses another interface
// language.
struct MainWindow : test::MainWindowFixture<> {
    explicit MainWindow(const std::string& language = "ENU")
        : MainWindowFixture(test::MainWindowOptions().InLanguage(language))
    {
    }
    // Takes the options as they are, for tests that need the countdown or another day.
    explicit MainWindow(const test::MainWindowOptions& options) : MainWindowFixture(options) {}
};

// The main window in English with the countdown running.
test::MainWindowOptions CountingDown()
{
    // The fixture turns the countdown on for this start only and then writes the settings file
    // back as it was, so the session's auto-close countdown is running once the window is built.
    return test::MainWindowOptions().InLanguage("ENU").WithCountdown();
}

// Records every link the about window asks the desktop to open, and answers its two questions with
// the flags below. The flags can change between clicks and count from the next click on.
struct RecordedLinks {
    // What the first callable reports: whether a mail program is set up.
    bool mailHandler = true;
    // What every open returns; false makes the about window treat the opening as failed and show
    // its timed error message.
    bool opens = true;
    std::vector<std::string> opened;

    // Both callables capture `this`, so this object must outlive any form it is handed to.
    DesktopLinks Links()
    {
        return {[this] { return mailHandler; },
                [this](const std::string& link) {
                    opened.push_back(link);
                    return opens;
                }};
    }
};

QString BodyText(const QTextEdit* edit)
{
    return edit->toPlainText();
}

// The news at a start, run as the main window runs its commands (as the program wires it).
void ShowNewsAtStartOf(TMainForm& form, ProgramSession& session, UserDialogs& dialogs)
{
    // The news window may run its work as a main-window command, so the wrapper hands each command
    // to RunWrapped, as the program does.
    ShowNewsAtStart(form, session, dialogs,
                    [&form](const std::function<void()>& command) { form.RunWrapped(command); });
}

} // namespace

class TestAboutForm : public QObject {
    Q_OBJECT
private slots:
    // Clicking About twice: the window does not exist before the first click and is made then. The
    // countdown pauses while the window shows and runs again afterwards. The second click reuses
    // the same window.
    void aboutEntryOpensTheWindowCreatedAtFirstUse()
    {
        MainWindow main(CountingDown());
        QVERIFY(main.session.AutoCloseCountdown().Running());
        main.form->SyncCommandState();
        QVERIFY(main.form->findChild<TAboutForm*>() == nullptr);
        for (int round = 0; round < 2; ++round) {
            bool shown = false;
            bool countdownWaited = false;
            // The zero timer is queued before AboutClick, which only returns once the window has
            // closed. The timer fires inside that call, after the window has been made, and
            // WhenShown then waits until it is visible.
            QTimer::singleShot(0, [&] {
                auto* about = main.form->findChild<TAboutForm*>();
                QVERIFY(about != nullptr);
                WhenShown(*about, [&, about] {
                    shown = true;
                    // Read while the window is on screen: the countdown must be stopped then.
                    countdownWaited = !main.session.AutoCloseCountdown().Running();
                    QCOMPARE(about->windowTitle(),
                             main.form->windowTitle() + QStringLiteral(" - Information"));
                    QVERIFY(about->BtnOK->hasFocus());
                    // Closing with OK ends the showing, so AboutClick returns and the checks below
                    // run.
                    about->BtnOK->click();
                });
            });
            main.form->AboutClick();
            QVERIFY(shown);
            QVERIFY(countdownWaited);
            QVERIFY(main.session.AutoCloseCountdown().Running());
            // A second window made on the second round would make this count 2.
            QCOMPARE(main.form->findChildren<TAboutForm*>().size(), 1);
        }
    }

    // Runs the next test once per interface language.
    void textsPagesAndSizeInBothLanguages_data()
    {
        QTest::addColumn<QString>("languageCode");
        QTest::newRow("ENU") << QStringLiteral("ENU");
        QTest::newRow("NLD") << QStringLiteral("NLD");
    }

    void textsPagesAndSizeInBothLanguages()
    {
        QFETCH(QString, languageCode);
        const std::string language = languageCode.toStdString();
        const bool dutch = language == "NLD";
        RecordingDialogs dialogs;
        // Built on its own, without a main window. The getters give the language code and the
        // caption, the caption being read for the title.
        TAboutForm about(
            ProgramFolder(), [language] { return language; },
            [] { return std::string("Natalium, version 2.34a"); }, dialogs, {});
        // FormShow centres the fixed 425x283 window on the given area: x = 100 + (700 - 425) / 2 =
        // 237 and y = 100 + (400 - 283) / 2 = 158, with integer division.
        about.FormShow(QRect(100, 100, 700, 400));
        QCOMPARE(about.size(), QSize(425, 283));
        QCOMPARE(about.windowTitle(),
                 dutch ? QStringLiteral("Natalium, version 2.34a - Informatie")
                       : QStringLiteral("Natalium, version 2.34a - Information"));
        QCOMPARE(about.VersionLabel->text(),
                 dutch ? QStringLiteral("versie 2.34a") : QStringLiteral("version 2.34a"));
        QCOMPARE(about.DescriptionLabel->text(),
                 dutch ? QStringLiteral("Natalium herinnert u op tijd aan verjaardagen.\nVul "
                                        "als jaar 3000 in als "
                                        "de leeftijd onbekend is.")
                       : QStringLiteral("Natalium reminds you in time of Birthdays."));
        QCOMPARE(about.BtnMail->toolTip(),
                 dutch ? QStringLiteral("Stuur uw opmerkingen naar de auteur van Natalium")
                       : QStringLiteral("Send you remaks to the author of Natalium"));
        QCOMPARE(about.BtnOK->toolTip(), dutch ? QStringLiteral("Terug naar de verjaardagen")
                                               : QStringLiteral("Back to the Messages"));
        // The author button's tooltip is the same in both languages, while its accessible name
        // below follows the language.
        QCOMPARE(about.AutorBtn->toolTip(), QStringLiteral("Toon auteur"));
        // A screen reader is told what "..." does, and what the contact page is.
        QCOMPARE(QAccessible::queryAccessibleInterface(about.AutorBtn)->text(QAccessible::Name),
                 dutch ? QStringLiteral("Toon auteur") : QStringLiteral("Show author"));
        QCOMPARE(QAccessible::queryAccessibleInterface(about.ContactMemo)->text(QAccessible::Name),
                 dutch ? QStringLiteral("Auteur") : QStringLiteral("Author"));
        // The credits come from the maker file in the program folder, read through Maker().
        QCOMPARE(about.CreditsLabel->text(), QString::fromStdString(about.Maker().Credits));
        QVERIFY(!about.CreditsLabel->text().isEmpty());
        // 385 = 425 - 2 * 20, so the frame has the same 20-pixel margin on both sides.
        QCOMPARE(about.CreditsFrame->width(), 385);
        QCOMPARE(about.CreditsFrame->x(), 20);
        QCOMPARE(about.pos(), QPoint(100 + (700 - 425) / 2, 100 + (400 - 283) / 2));

        // Shown so that the isVisible checks on the two pages mean something: nothing is visible
        // while its window is hidden.
        about.show();
        about.AutorBtn->click();
        QVERIFY(about.Page2->isVisible() && !about.Page1->isVisible());
        QCOMPARE(about.windowTitle(),
                 dutch ? QStringLiteral("Natalium - Auteur") : QStringLiteral("Natalium - Author"));
        // value() gives an empty string for a missing line, so a shorter text fails the comparison
        // instead of reading out of range.
        const QStringList lines = BodyText(about.ContactMemo).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(1), dutch ? QStringLiteral("Het programma Natalium is geschreven door")
                                       : QStringLiteral("Natalium has been written by:"));
        QCOMPARE(lines.value(3), QStringLiteral("The Natalium team"));
        QVERIFY(lines.contains(QStringLiteral("team@natalium.example")));
        QCOMPARE(lines.last(), dutch
                                   ? QStringLiteral("Schrijf, bel of mail voor nadere informatie!")
                                   : QStringLiteral("Write, Phone or Mail for more information."));
        // The OK button of the contact page goes back to the first page and its window title.
        about.BtnOK1->click();
        QVERIFY(about.Page1->isVisible() && !about.Page2->isVisible());
        QVERIFY(about.windowTitle().endsWith(dutch ? QStringLiteral(" - Informatie")
                                                   : QStringLiteral(" - Information")));
        about.hide();
    }

    // Each row sets the two link answers and gives the link the mail button must try and the timed
    // message that must follow.
    void mailAndHomeWithTheirErrors()
    {
        const struct {
            const char* language;
            bool mailHandler;
            bool opens;
            const char* opensWith;
            // Compared as the first and second line joined by "|".
            const char* message; // empty: none
        } cases[] = {
            {"ENU", true, true,
             "mailto:team@natalium.example?subject=Program%20Natalium%2C%20version%202.34a&body=",
             ""},
            {"NLD", true, true,
             "mailto:team@natalium.example?subject=Programma%20Natalium%2C%20versie%202.34a&body=",
             ""},
            {"ENU", false, true,
             "https://natalium.example/"
             "mailform_e_php.php?ProgNam=Natalium%2C%20version%202.34a&Contents=",
             ""},
            {"ENU", true, false, "mailto:",
             "Sending mail didn't succeed (Error 1).|The mail program did not take the mail. Send "
             "the mail in an other way please."},
            {"NLD", false, false, "https://natalium.example/mailform_n_php.php?",
             "Het verzenden van de mail is niet gelukt (Fout 2).|Er is geen mailprogramma "
             "ingesteld, en geen browser kon het webformulier openen. Verstuur de mail op een "
             "andere manier s.v.p."},
        };
        for (const auto& c : cases) {
            const std::string language = c.language;
            RecordingDialogs dialogs;
            TAboutForm about(
                ProgramFolder(), [language] { return language; },
                [] { return std::string("Natalium"); }, dialogs, {});
            RecordedLinks links{c.mailHandler, c.opens, {}};
            about.SetDesktopLinks(links.Links());
            about.FormShow(QRect(0, 0, 800, 600));
            about.BtnMail->click();
            // Exactly one link per click: a failed mailto does not go on to try the web form.
            QCOMPARE(links.opened.size(), std::size_t(1));
            QVERIFY2(links.opened[0].rfind(c.opensWith, 0) == 0, links.opened[0].c_str());
            // Every link tried stays within 999 characters.
            QVERIFY(links.opened[0].size() <= 999);
            if (std::string(c.message).empty()) {
                QVERIFY(dialogs.timed.empty());
            } else {
                QCOMPARE(dialogs.timed.size(), std::size_t(1));
                // The mail error stays 5000 ms, longer than the 3000 ms of the Home error below.
                QCOMPARE(dialogs.timed[0].milliseconds, 5000);
                QCOMPARE(dialogs.timed[0].firstLine + "|" + dialogs.timed[0].secondLine,
                         std::string(c.message));
            }
        }

        // The language getter reads `language` through a reference at each click, so changing it
        // between clicks changes the page opened and the language of the message.
        RecordingDialogs dialogs;
        std::string language = "NLD";
        TAboutForm about(
            ProgramFolder(), [&language] { return language; },
            [] { return std::string("Natalium"); }, dialogs, {});
        RecordedLinks links;
        about.SetDesktopLinks(links.Links());
        about.BtnHome->click();
        QCOMPARE(links.opened,
                 std::vector<std::string>{"https://natalium.example/downloads_n.php#Natalium"});
        QVERIFY(dialogs.timed.empty());
        // From here every opening fails: one failing click in Dutch, then one in English, each
        // giving its own timed message.
        links.opens = false;
        about.BtnHome->click();
        language = "ENU";
        about.BtnHome->click();
        QCOMPARE(dialogs.timed.size(), std::size_t(2));
        QCOMPARE(dialogs.timed[0].milliseconds, 3000);
        QCOMPARE(dialogs.timed[0].firstLine, std::string("Browser niet geopend."));
        QCOMPARE(dialogs.timed[1].firstLine, std::string("Browser not opened."));
    }

    // An empty temporary folder as the program folder: there is no maker file.
    void missingMakerFileLeavesValuesEmpty()
    {
        QTemporaryDir folder;
        RecordingDialogs dialogs;
        TAboutForm about(
            folder.path().toStdString() + "/", [] { return std::string("ENU"); },
            [] { return std::string("Natalium"); }, dialogs, {});
        RecordedLinks links;
        about.SetDesktopLinks(links.Links());
        about.FormShow(QRect(0, 0, 800, 600));
        QVERIFY(about.CreditsLabel->text().isEmpty());
        // The contact page keeps its fixed texts but has no address, because no "@" appears.
        about.AutorBtn->click();
        QVERIFY(
            BodyText(about.ContactMemo).contains(QStringLiteral("Natalium has been written by:")));
        QVERIFY(!BodyText(about.ContactMemo).contains(QStringLiteral("@")));
        about.BtnHome->click();
        about.BtnMail->click();
        // Neither button tries any link. They still give their failure messages, in the order of
        // the clicks, the mail one with Error 1.
        QVERIFY(links.opened.empty()); // nowhere to go
        QCOMPARE(dialogs.timed.size(), std::size_t(2));
        QCOMPARE(dialogs.timed[0].firstLine, std::string("Browser not opened."));
        QCOMPARE(dialogs.timed[1].firstLine, std::string("Sending mail didn't succeed (Error 1)."));
    }

    // Runs the next test once per interface language.
    void newsFilesByLanguage_data()
    {
        QTest::addColumn<QString>("languageCode");
        QTest::newRow("ENU") << QStringLiteral("ENU");
        QTest::newRow("NLD") << QStringLiteral("NLD");
    }

    // The news window gets manual timers, so any retry of reading the file happens only when the
    // test ticks.
    void newsFilesByLanguage()
    {
        QFETCH(QString, languageCode);
        const std::string language = languageCode.toStdString();
        test::ManualTimers timers;
        TBerichtForm news(
            ProgramFolder(), [language] { return language; }, nullptr, timers.Source());
        news.FormShow(QRect(100, 100, 700, 400));
        // No retry timer was started, because the file was read at the first try.
        QVERIFY(!timers.AnyActive()); // read at the first try
        QCOMPARE(news.windowTitle(), QStringLiteral("Bericht"));
        // 631 + 2 * 17 = 665. The editor fills the height less a 17-pixel margin above and below
        // and two 35-pixel rows: one for the gap and one for the button.
        QCOMPARE(news.width(), 631 + 2 * 17);
        QCOMPARE(news.RichEdit->geometry(), QRect(17, 17, 631, news.height() - 2 * 17 - 2 * 35));
        QCOMPARE(news.BtnOK->size(), QSize(100, 35));
        // QRect::bottom() is the last row inside, so + 1 is the first row below the editor. The
        // button starts 35 below that and ends 17 pixels above the window's bottom edge.
        QCOMPARE(news.BtnOK->y(), news.RichEdit->geometry().bottom() + 1 + 35);
        QCOMPARE(news.RichEdit->accessibleName(),
                 language == "NLD" ? QStringLiteral("Nieuws") : QStringLiteral("News"));
        const QString text = news.RichEdit->toPlainText();
        QVERIFY(text.contains(language == "NLD" ? QStringLiteral("verjaardagen")
                                                : QStringLiteral("birthdays")));
        QVERIFY(text.contains(QStringLiteral("2.34a")));
    }

    // A cut-off RTF file shows what was read, and a file that is not RTF is tried again on a
    // timer.
    void damagedNewsFilesShowWhatCanBeRead()
    {
        QTemporaryDir folder;
        const std::string programFolder = folder.path().toStdString() + "/";
        std::string language = "ENU";
        {
            // The English news file is cut inside a group. The block closes the stream, so the
            // file is complete on disk before the window reads it.
            std::ofstream(programFolder + "Message.rtf")
                << "{\\rtf1 Readable part\\par {\\b cut off";
        }
        test::ManualTimers cutTimers;
        TBerichtForm cut(
            programFolder, [&language] { return language; }, nullptr, cutTimers.Source());
        cut.FormShow(QRect(0, 0, 800, 600));
        QVERIFY(!cutTimers.AnyActive());
        // The text before \par and the bold text that follows it are kept, with one line break
        // between them.
        QCOMPARE(cut.RichEdit->toPlainText(), QStringLiteral("Readable part\ncut off"));

        // Not RTF, or no file at all: tried 100 times, 100 ms apart, while the window stays
        // usable; then it stays empty. A file that becomes readable by the 100th try is shown.
        for (const bool readableAtTheLastTry : {true, false}) {
            {
                // The Dutch news file, which does not start as RTF.
                std::ofstream(programFolder + "Bericht.rtf") << "not rich text";
            }
            language = "NLD";
            test::ManualTimers timers;
            TBerichtForm broken(
                programFolder, [&language] { return language; }, nullptr, timers.Source());
            QElapsedTimer clock;
            clock.start();
            broken.FormShow(QRect(0, 0, 800, 600)); // the first try
            // The first try returns at once; it does not wait for the retries.
            QVERIFY(clock.elapsed() < 1000);
            QCOMPARE(timers.ActiveInterval(), 100);
            // The first try plus 98 ticks makes 99 tries, and the timer still runs.
            for (int attempt = 2; attempt < 100; ++attempt)
                timers.Tick();
            QVERIFY(timers.AnyActive());
            QVERIFY(broken.RichEdit->toPlainText().isEmpty());
            if (readableAtTheLastTry) {
                // The temporary stream is destroyed at the end of the statement, which closes the
                // file before the next tick reads it.
                std::ofstream(programFolder + "Bericht.rtf") << "{\\rtf1 Late news\\par}";
            }
            // The retry timer stops at the 100th try, whether or not that try could read the file.
            timers.Tick(); // the 100th try
            QVERIFY(!timers.AnyActive());
            QCOMPARE(broken.RichEdit->toPlainText(),
                     readableAtTheLastTry ? QStringLiteral("Late news") : QString());
        }
    }

    // Stores an older version, and the news shows at the start. The stored version then becomes
    // the current one, so a second start shows nothing.
    void newsShownOnceAfterAVersionChange()
    {
        MainWindow main(CountingDown());
        std::string error;
        QVERIFY(main.session.Store().WriteString(kDefaultsSection, "Versie", "versie 2.33a beta",
                                                 error));
        QVERIFY(main.session.AutoCloseCountdown().Running());
        int shown = 0;
        // Each zero timer finds the news window once ShowNewsAtStart has made it, then counts the
        // showing and closes it with OK.
        const auto closeWhenShown = [&] {
            QTimer::singleShot(0, [&] {
                auto* news = main.form->findChild<TBerichtForm*>();
                QVERIFY(news != nullptr);
                WhenShown(*news, [&, news] {
                    ++shown;
                    // The countdown is paused while the news shows, as it is for the about window.
                    QVERIFY(!main.session.AutoCloseCountdown().Running());
                    QVERIFY(news->RichEdit->toPlainText().contains(QStringLiteral("birthdays")));
                    news->BtnOK->click();
                });
            });
        };
        closeWhenShown();
        ShowNewsAtStartOf(*main.form, main.session, main.dialogs);
        QCOMPARE(shown, 1);
        QVERIFY(main.session.AutoCloseCountdown().Running());
        // The stored version is now the current version text in English, the language of this
        // window.
        QCOMPARE(main.session.Store().ReadString(kDefaultsSection, "Versie", ""),
                 std::string("version 2.34a beta"));
        // The next start: the same version, no news. News would show modally within the call,
        // so a watch that counts and closes it is set before, and the count read after.
        auto* news = main.form->findChild<TBerichtForm*>();
        QVERIFY(news != nullptr);
        WhenShown(*news, [&shown, news] {
            ++shown;
            news->BtnOK->click();
        });
        ShowNewsAtStartOf(*main.form, main.session, main.dialogs);
        QCOMPARE(shown, 1);
        // Besides the news window, no message dialog came at either start.
        QVERIFY(main.dialogs.messages.empty());
    }

    // An empty stored version counts as a first start: the current version in Dutch is recorded,
    // and no news window is even made.
    void firstStartRecordsWithoutNews()
    {
        MainWindow main("NLD");
        std::string error;
        QVERIFY(main.session.Store().WriteString(kDefaultsSection, "Versie", "",
                                                 error)); // as never written
        ShowNewsAtStartOf(*main.form, main.session, main.dialogs);
        QVERIFY(main.form->findChild<TBerichtForm*>() == nullptr);
        QCOMPARE(main.session.Store().ReadString(kDefaultsSection, "Versie", ""),
                 std::string("versie 2.34a"));
    }
};

// QTEST_MAIN makes the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestAboutForm)
#include "tst_AboutForm.moc"
