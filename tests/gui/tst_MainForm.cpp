// The main window driven as a user drives it: the countdown, Pause and Continue, right-click
// help, the close question, and every command from the keyboard alone.
#include "../SessionSteps.h"
#include "MainWindowFixture.h"
#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/QtUserDialogs.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/dialogs/TMessageForm.h"
#include "gui/help/HelpHook.h"
#include "gui/help/THelpViewer.h"
#include "platform/ConfigStore.h"
#include "platform/IniFile.h"
#include "platform/SystemInfo.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <functional>
#include <optional>
#include <utility>

using namespace natalium;

namespace {

int Today()
{
    return DayNumberFromCivil(2026, 6, 15);
}

void WriteData(const std::string& lines)
{
    std::ofstream out(DataFolderFor("Natalium") + "Natalium.dat", std::ios::trunc);
    out << lines;
}

struct Window : test::MainWindowFixture<test::RecordingDialogs> {
    explicit Window(bool autoMode = false)
        : MainWindowFixture(test::MainWindowOptions().OnDay(Today()).InAutoMode(autoMode))
    {
    }
    explicit Window(test::MainWindowOptions options) : MainWindowFixture(options.OnDay(Today())) {}

    // Started, on screen and active, as the user finds it.
    bool Start()
    {
        if (!MainWindowFixture::Start())
            return false;
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }
};

// Calls `seen` for every event of one type that reaches the watched object.
class EventWatch : public QObject {
public:
    EventWatch(QEvent::Type type, std::function<void()> seen) : type_(type), seen_(std::move(seen))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            seen_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

// Lets the commands a key press queued run, with the windows they open.
void Settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// Watches what a command puts on screen, as a user sees it: a modal window, which it closes
// again, or a pop-up menu, noted with its highlighted item and then worked with the next keys
// of `menuKeys` (Escape when none are left).
class ScreenWatch : public QObject {
public:
    ScreenWatch()
    {
        poll_.setInterval(10);
        connect(&poll_, &QTimer::timeout, this, &ScreenWatch::Look);
        poll_.start();
    }

    QStringList Take() { return std::exchange(seen_, {}); }

    std::vector<std::vector<Qt::Key>> menuKeys;

private:
    void Look()
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // The highlight comes right after the menu appears.
            if (menu == menu_ || !menu->isVisible() ||
                (menu->activeAction() == nullptr && ++menuWaits_ < 10))
                return;
            menu_ = menu;
            menuWaits_ = 0;
            const QAction* active = menu->activeAction();
            seen_ << menu->objectName() + QLatin1Char(':') +
                         (active != nullptr ? active->objectName() : QString());
            std::vector<Qt::Key> keys{Qt::Key_Escape};
            if (!menuKeys.empty()) {
                keys = menuKeys.front();
                menuKeys.erase(menuKeys.begin());
            }
            for (const Qt::Key key : keys)
                QTest::keyClick(menu, key);
            if (!menu->isVisible())
                menu_ = nullptr; // done with; the same menu may come again
            return;
        }
        menu_ = nullptr;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            seen_ << modal->objectName();
            modal->close();
        }
    }

    QTimer poll_;
    QPointer<QMenu> menu_;
    int menuWaits_ = 0;
    QStringList seen_;
};

QString AccessibleName(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

} // namespace

class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ConfigStore store;
        std::string error;
        QVERIFY(store.WriteString("Options", "Timer Aan", "1", error));
        QVERIFY(store.WriteString("Options", "Duur", "60", error));
        QVERIFY(store.WriteString("Options", "Taal", "English", error));
        QVERIFY(store.WriteString("Options", "Messages", "English", error));
        WriteData("15-06-1980 Anna\r\n16-06-1990 Bert\r\n");
    }

    void countdownClosesTheWindowAtTick541()
    {
        Window w;
        QVERIFY(w.form->RunStartupWork());
        w.form->show();
        QVERIFY(w.form->Timer->isActive());
        QCOMPARE(w.form->Gauge->maximum(), 540);
        QVERIFY(w.form->GaugePanel->isVisible());
        for (int tick = 1; tick <= 540; ++tick)
            w.form->TimerTimer();
        QVERIFY(w.form->isVisible());
        QCOMPARE(w.form->Gauge->value(), 540);
        w.form->TimerTimer(); // tick 541
        QVERIFY(!w.form->isVisible());
        QVERIFY(!w.form->Timer->isActive());
        QVERIFY(w.dialogs.questions.empty()); // nothing was edited
        // The geometry is written on close.
        QCOMPARE(ConfigStore().ReadInteger("Defaults", "Width", 0), w.form->width());
    }

    void pauseAndContinue()
    {
        Window w;
        QVERIFY(w.form->RunStartupWork());
        w.form->show();
        QCOMPARE(w.form->BtnPauze->text(), QStringLiteral("Pause"));
        w.form->TimerTimer();
        QTest::mouseClick(w.form->BtnPauze, Qt::LeftButton);
        QCOMPARE(w.form->BtnPauze->text(), QStringLiteral("Continue"));
        QVERIFY(!w.form->Timer->isActive());
        QTest::mouseClick(w.form->BtnPauze, Qt::LeftButton);
        QCOMPARE(w.form->BtnPauze->text(), QStringLiteral("Pause"));
        QVERIFY(w.form->Timer->isActive());
        w.form->TimerTimer();
        QCOMPARE(w.form->Gauge->value(), 2); // continues where it stopped
    }

    void rightClickHelpOnEnabledAndDisabledButtons()
    {
        Window w;
        QVERIFY(w.form->RunStartupWork());
        w.form->show();
        QVERIFY(w.form->Timer->isActive());

        // Save is disabled after a read: a right click does nothing at all.
        QVERIFY(!w.form->SpeedSave->isEnabled());
        QTest::mousePress(w.form->SpeedSave, Qt::RightButton);
        QVERIFY(w.form->Timer->isActive());
        QVERIFY(HelpHook::Current() != nullptr);
        QVERIFY(HelpHook::Current()->Viewer() == nullptr ||
                !HelpHook::Current()->Viewer()->isVisible());

        // Open is enabled: its topic opens and the countdown stops, the caption unchanged.
        QSignalSpy clicked(w.form->SpeedOpen, &QToolButton::clicked);
        QTest::mousePress(w.form->SpeedOpen, Qt::RightButton);
        QTest::mouseRelease(w.form->SpeedOpen, Qt::RightButton);
        QVERIFY(!w.form->Timer->isActive());
        QCOMPARE(w.form->BtnPauze->text(), QStringLiteral("Pause"));
        QCOMPARE(clicked.count(), 0);
        THelpViewer* viewer = HelpHook::Current()->Viewer();
        QVERIFY(viewer != nullptr);
        QVERIFY(viewer->isVisible());
        QVERIFY2(viewer->CurrentPage().size() > 1, qPrintable(viewer->CurrentPage()));
    }

    void viewShowsTheRemindersAndTheCount()
    {
        Window w;
        QVERIFY(w.form->RunStartupWork());
        const QString text = w.form->DagenMemo->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Anna")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Bert")), qPrintable(text));
        QCOMPARE(w.form->AantalLabel->text(), QStringLiteral("2 Names read"));
        QVERIFY(w.form->SpeedEdit->isEnabled());
        QVERIFY(!w.form->SpeedSave->isEnabled());
        QCOMPARE(w.form->LabelDatum->text(), QStringLiteral("ma 15-06-2026"));

        // Read before the window is shown (as the screenshots do): showing it shows the view.
        w.form->show();
        QVERIFY(w.form->DagenMemo->isVisible());
    }

    void aLongListOfRemindersIsDrawnBeforeItsLastLinesAreLaidOut()
    {
        // Thousands of birthdays today: the window draws the first lines at once, and lays out
        // the lines further down while the user reads, not before the reminders appear.
        std::string lines;
        for (int i = 0; i < 3000; ++i)
            lines +=
                "15-06-19" + std::to_string(30 + i % 60) + " Person " + std::to_string(i) + "\r\n";
        WriteData(lines);
        Window w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QVERIFY(w.form->RunStartupWork());
        const QTextDocument* document = w.form->DagenMemo->document();
        QCOMPARE(document->blockCount(), 3000);
        QVERIFY(document->firstBlock().layout()->lineCount() > 0);
        QCOMPARE(document->lastBlock().layout()->lineCount(), 0);
        // The view scrolls over the whole list once it is laid out; the lines stay as they were.
        QTRY_VERIFY(document->lastBlock().layout()->lineCount() > 0);
        QVERIFY(document->firstBlock().text().contains(QStringLiteral("Person")));
        QCOMPARE(document->lastBlock().charFormat().foreground().color(), QColor(255, 0, 0));
        // The next day's lines come in a new document, and the old one goes.
        const QPointer<QTextDocument> before = w.form->DagenMemo->document();
        const int tomorrow = Today() + 1;
        w.form->SetClock([tomorrow] { return tomorrow; });
        w.form->TimerDatumTimer();
        QCOMPARE(w.form->DagenMemo->document()->blockCount(), 3000);
        QVERIFY(w.form->DagenMemo->document()->firstBlock().text().startsWith(
            QStringLiteral("Yesterday")));
        QTRY_VERIFY(before.isNull());
    }

    void automaticModeWithNothingDueEndsAtOnce()
    {
        WriteData("20-01-1980 Far Away\r\n");
        const std::string settingsBefore = IniFile::Load(ConfigStore::DefaultPath()).ToText();
        const std::string dataBefore =
            IniFile::Load(DataFolderFor("Natalium") + "Natalium.dat").ToText();
        Window w(true);
        QVERIFY(!w.form->RunStartupWork());
        QVERIFY(w.dialogs.questions.empty());
        // Nothing is saved on such an end: no geometry, no data file.
        QCOMPARE(IniFile::Load(ConfigStore::DefaultPath()).ToText(), settingsBefore);
        QCOMPARE(IniFile::Load(DataFolderFor("Natalium") + "Natalium.dat").ToText(), dataBefore);
    }

    void toolButtonsHaveImagesAlsoWithoutAnIconTheme()
    {
        QIcon::setThemeName(QString()); // no desktop theme: the bundled images must do
        Window w;
        // As the program starts: shown, then completed before the first paint, the images on
        // the buttons, the view filling the space between the bars, the commands in their state.
        QVERIFY(w.form->DagenMemo == nullptr);
        w.form->show();
        w.form->CompleteShownWindow();
        QVERIFY(w.form->DagenMemo != nullptr && w.form->DagenMemo->isVisible());
        QCOMPARE(w.form->DagenMemo->geometry().top(), w.form->SpeedPanel->geometry().bottom() + 1);
        QVERIFY(w.form->DagenMemo->height() > 100);
        for (QToolButton* button :
             {w.form->SpeedOpen, w.form->SpeedEdit, w.form->SpeedSave, w.form->SpeedOptions,
              w.form->SpeedTranslate, w.form->SpeedBackup, w.form->SpeedPrint, w.form->SpeedInfo,
              w.form->SpeedEinde}) {
            const QImage image = button->icon().pixmap(20, 20).toImage();
            QVERIFY2(!image.isNull(), qPrintable(button->objectName()));
            // Not an empty picture: some pixel is drawn.
            bool drawn = false;
            for (int y = 0; y < image.height() && !drawn; ++y)
                for (int x = 0; x < image.width() && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) > 0;
            QVERIFY2(drawn, qPrintable(button->objectName()));
        }
        // The disabled state has its own, greyed image.
        QVERIFY(!w.form->SpeedSave->isEnabled());
        QVERIFY(w.form->SpeedSave->icon().pixmap(20, 20, QIcon::Disabled).toImage() !=
                w.form->SpeedSave->icon().pixmap(20, 20, QIcon::Normal).toImage());
    }

    void openReadsAnotherFileAndSaveWarnsBeforeOverwritingTheDefault()
    {
        Window w;
        QVERIFY(w.form->RunStartupWork());
        const std::string other = qgetenv("NATALIUM_TEST_SCRATCH").toStdString() + "/family.dat";
        {
            std::ofstream out(other, std::ios::trunc);
            out << "15-06-1950 Grandma\r\n17-06-1980 Uncle Bob\r\n20-01-1990 Cousin\r\n";
        }
        w.dialogs.filesToOpen = {other};
        QTest::mouseClick(w.form->SpeedOpen, Qt::LeftButton);
        Settle();
        QCOMPARE(w.dialogs.offeredFiles,
                 std::vector<std::string>{DataFolderFor("Natalium") + "Natalium.dat"});
        const QString text = w.form->DagenMemo->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Grandma")) && !text.contains(QStringLiteral("Anna")),
                 qPrintable(text));
        QCOMPARE(w.form->AantalLabel->text(), QStringLiteral("3 Names read"));
        QVERIFY(w.session.EditFlags().ForeignFile());
        QVERIFY(w.form->SpeedSave->isEnabled()); // a foreign list may be saved as the default one
        QVERIFY(w.form->Timer->isActive());      // the countdown goes on as before

        // Saving it over the non-empty default file asks first; No writes nothing.
        const std::string before =
            IniFile::Load(DataFolderFor("Natalium") + "Natalium.dat").ToText();
        w.dialogs.answers = {test::Answer::No};
        QTest::mouseClick(w.form->SpeedSave, Qt::LeftButton);
        Settle();
        QCOMPARE(w.dialogs.questions.size(), std::size_t(1));
        QVERIFY(w.dialogs.questions[0].message.find("overwrite") != std::string::npos);
        QVERIFY(!w.form->SpeedSave->isEnabled());
        QCOMPARE(IniFile::Load(DataFolderFor("Natalium") + "Natalium.dat").ToText(), before);
    }

    void dateWatchFollowsTheClock()
    {
        Window w;
        QVERIFY(w.form->RunStartupWork());
        int today = Today();
        w.form->SetClock([&today] { return today; });
        w.form->DagenMemo->clear();
        w.form->TimerDatumTimer(); // the same day: nothing to rebuild, nothing said again
        QVERIFY(w.form->DagenMemo->toPlainText().isEmpty());
        today += 1; // midnight passed
        w.form->TimerDatumTimer();
        QCOMPARE(w.form->LabelDatum->text(), QStringLiteral("di 16-06-2026"));
        QVERIFY2(w.form->DagenMemo->toPlainText().startsWith(QStringLiteral("Yesterday")),
                 qPrintable(w.form->DagenMemo->toPlainText()));
    }

    void storedGeometryIsCorrected()
    {
        ConfigStore store;
        std::string error;
        QVERIFY(store.WriteInteger("Defaults", "Width", 100, error));
        QVERIFY(store.WriteInteger("Defaults", "Top", -20, error));
        QVERIFY(store.WriteInteger("Defaults", "Left", 0, error));
        Window w;
        QCOMPARE(w.form->width(), 300);
        QCOMPARE(w.form->y(), 10);
        QCOMPARE(w.form->x(), 10);
    }

    void creationFollowsTheSystemLanguageAndTheFirstPaintTheSetting()
    {
        qputenv("LC_ALL", "nl_NL.UTF-8");
        Window w; // the settings say English
        qputenv("LC_ALL", "C.UTF-8");
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Natalium, versie 2.34a"));
        QVERIFY(QString::fromStdString(w.session.App().helpFilePath)
                    .endsWith(QStringLiteral("/Natalium_n.chm")));
        QVERIFY(w.form->RunStartupWork());
        QCOMPARE(w.form->SpeedOpen->toolTip(),
                 QStringLiteral("Read Set of Birthdays\nRight Click  for Help\nCtrl+O"));
    }

    // The user sees the window at once: its first drawing comes before the list is read.
    void theWindowIsDrawnBeforeTheListIsRead()
    {
        WriteData("15-06-1980 Anna\r\n16-06-1990 Bert\r\n");
        Window w;
        std::optional<std::size_t> entriesAtFirstPaint;
        EventWatch watch(QEvent::Paint, [&] {
            if (!entriesAtFirstPaint)
                entriesAtFirstPaint = w.session.Entries().EntryCount();
        });
        w.form->installEventFilter(&watch);
        w.form->show();
        QVERIFY(!w.form->StartupWorkDone()); // not within the showing itself
        QTRY_VERIFY(w.form->StartupWorkDone());
        QVERIFY(entriesAtFirstPaint.has_value());
        QCOMPARE(*entriesAtFirstPaint, std::size_t(0));
        QCOMPARE(w.session.Entries().EntryCount(), std::size_t(2));
    }

    void paintingAgainDoesNotReadTheFileAgain()
    {
        Window w;
        w.form->show();
        QTRY_VERIFY(w.form->StartupWorkDone());
        WriteData("15-06-1980 Anna\r\n16-06-1990 Bert\r\n17-06-1990 Carl\r\n");
        w.form->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(w.session.Entries().EntryCount(), std::size_t(2));
    }

    void closingWithUnsavedChangesAsksTwiceAndACancelKeepsTheWindow()
    {
        // The system writes dates year first; the list is written month first.
        WriteData("06-15-1980 Anna\r\n06-16-1990 Bert\r\n");
        Window w(test::MainWindowOptions().WithSystemDateFormat("yyyy-mm-dd"));
        QVERIFY(w.form->RunStartupWork());
        w.form->show();
        QCOMPARE(w.session.App().shortDateFormat, std::string("mm-dd-yyyy"));
        w.EditName(2, "Bert Edited");
        QVERIFY(w.form->SpeedSave->isEnabled());

        // A cancelled close keeps the date format of the file and still writes the geometry.
        w.form->resize(640, 330);
        w.dialogs.answers = {test::Answer::Cancel};
        QVERIFY(!w.form->close());
        QVERIFY(w.form->isVisible());
        QCOMPARE(w.dialogs.questions.size(), std::size_t(1));
        QCOMPARE(w.session.App().shortDateFormat, std::string("mm-dd-yyyy"));
        QCOMPARE(ConfigStore().ReadInteger("Defaults", "Width", 0), 640);

        // Yes, then Yes to keeping the changes: saved, then closed.
        w.dialogs.answers = {test::Answer::Yes, test::Answer::Yes};
        QVERIFY(w.form->close());
        QCOMPARE(w.dialogs.questions.size(), std::size_t(3));
        QCOMPARE(w.session.App().shortDateFormat, std::string("yyyy-mm-dd")); // put back
        QVERIFY(!w.session.EditFlags().Changed());
        const std::string saved =
            IniFile::Load(DataFolderFor("Natalium") + "Natalium.dat").ToText();
        QVERIFY(saved.find("Anna") != std::string::npos);
    }

    void closingTheMainWindowEndsTheProgramWithItsHelpWindow()
    {
        Window w;
        QVERIFY(w.form->RunStartupWork());
        w.form->show();
        QSignalSpy quit(w.form.get(), &TMainForm::quitRequested);
        w.form->HelpClick();
        THelpViewer* viewer = HelpHook::Current()->Viewer();
        QVERIFY(viewer != nullptr && viewer->isVisible());
        QVERIFY(w.form->Timer->isActive()); // Help lets the countdown run on
        // F1 in the reminder text asks for the window's own topic.
        QCOMPARE(HelpContextOf(w.form->DagenMemo), 1000);
        QVERIFY(w.form->close());
        QVERIFY(!viewer->isVisible());
        QCOMPARE(quit.count(), 1);
    }

    void popUpMenusOpenAtTheirButtonAndTheCountdownRunsOnAfterTheirCommands()
    {
        Window w;
        QVERIFY(w.form->RunStartupWork());
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QPoint infoAt;
        bool stoppedMeanwhile = false;
        QTimer::singleShot(0, w.form.get(), [&] {
            infoAt = w.form->PopupInfo->pos();
            stoppedMeanwhile = !w.form->Timer->isActive();
            w.form->PopupInfo->actions().at(0)->trigger(); // Help
            w.form->PopupInfo->close();
        });
        w.form->SpeedInfoClick();
        Settle(); // the chosen item's command
        QCOMPARE(infoAt, w.form->SpeedInfo->mapToGlobal(QPoint(0, 0)));
        QVERIFY(stoppedMeanwhile);
        QVERIFY(w.form->Timer->isActive());
        QCOMPARE(w.form->BtnPauze->text(), QStringLiteral("Pause"));

        QPoint printAt;
        QTimer::singleShot(0, w.form.get(), [&] {
            printAt = w.form->PopupPrint->pos();
            w.form->PopupPrint->close(); // nothing chosen
        });
        w.form->SpeedPrintClick();
        QCOMPARE(printAt, w.form->SpeedPrint->mapToGlobal(QPoint(0, 0)));
        QVERIFY(w.form->Timer->isActive());
    }

    void theViewFillsTheSpaceTheBarsLeave()
    {
        Window w;
        QVERIFY(w.form->RunStartupWork());
        w.form->show();
        const auto viewFills = [&w] {
            const int bottom = w.form->GaugePanel->isVisible() ? w.form->GaugePanel->y()
                                                               : w.form->StatusPanel->y();
            return w.form->DagenMemo->geometry().bottom() + 1 == bottom;
        };
        QVERIFY(viewFills());

        // Paused, then Open: the bar stays with Continue on it, and no strip is left empty.
        QTest::mouseClick(w.form->BtnPauze, Qt::LeftButton);
        w.dialogs.filesToOpen = {DataFolderFor("Natalium") + "Natalium.dat"};
        QTest::mouseClick(w.form->SpeedOpen, Qt::LeftButton);
        Settle();
        QVERIFY(w.form->GaugePanel->isVisible());
        QCOMPARE(w.form->BtnPauze->text(), QStringLiteral("Continue"));
        QVERIFY(!w.form->Timer->isActive());
        QVERIFY(viewFills());

        // The countdown switched off in the settings: the bar goes and the view takes its place.
        test::RecordingDialogs settingsDialogs;
        QVERIFY(test::SettingsOk(
            w.session, w.environment, [](SettingsControls& controls) { controls.TimerAan = false; },
            settingsDialogs));
        QVERIFY(!w.session.AutoCloseCountdown().Running());
        QVERIFY(!w.form->GaugePanel->isVisible());
        QVERIFY(viewFills());
    }

    void everyCommandIsReachedFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<QStringList>("shown");
        const auto row = [](const char* button, QKeySequence keys, bool unsaved,
                            QStringList shown) {
            QTest::newRow(button) << QString::fromLatin1(button) << keys << unsaved << shown;
        };
        row("SpeedOpen", QKeySequence(Qt::CTRL | Qt::Key_O), false, {"file dialog"});
        row("SpeedEdit", QKeySequence(Qt::CTRL | Qt::Key_E), false, {"editor"});
        row("SpeedSave", QKeySequence(Qt::CTRL | Qt::Key_S), true, {"saved"});
        row("SpeedOptions", QKeySequence(Qt::CTRL | Qt::Key_Comma), false, {"TOptionsForm"});
        row("SpeedTranslate", QKeySequence(Qt::CTRL | Qt::Key_T), false, {"TWordOrderForm"});
        row("SpeedBackup", QKeySequence(Qt::CTRL | Qt::Key_B), false,
            {"PopupBackup:SchrijfBackup"});
        row("SpeedPrint", QKeySequence(Qt::CTRL | Qt::Key_P), false, {"PopupPrint:ToonKalender"});
        row("SpeedInfo", QKeySequence(Qt::Key_F10), false, {"PopupInfo:Help"});
        // Unsaved changes and Cancel to the question keep the window open.
        row("SpeedEinde", QKeySequence(Qt::CTRL | Qt::Key_Q), true, {"close question"});
    }

    void everyCommandIsReachedFromTheKeyboard()
    {
        QFETCH(QString, button);
        QFETCH(QKeySequence, keys);
        QFETCH(bool, unsaved);
        QFETCH(QStringList, shown);
        Window w;
        QVERIFY(w.Start());
        QStringList seen;
        w.session.SetEditor([&seen](const std::string&) {
            seen << QStringLiteral("editor");
            return false;
        });
        ScreenWatch watch;
        const auto prepare = [&] {
            w.dialogs.offeredFiles.clear();
            w.dialogs.questions.clear();
            if (unsaved) {
                w.session.EditorContext().MarkChanged();
                w.dialogs.unscripted = test::Answer::Cancel;
                w.form->SyncCommandState();
            }
            // Back from a dialog, the window is active again. On a loaded machine the dialog
            // just closed may still hold the keyboard for a moment, and a shortcut typed then
            // would go nowhere.
            w.form->activateWindow();
            for (int waited = 0; waited < 5000 && (QApplication::activeModalWidget() != nullptr ||
                                                   QApplication::activeWindow() != w.form.get());
                 waited += 10) {
                QTest::qWait(10);
                w.form->activateWindow();
            }
            w.form->DagenMemo->setFocus();
            return QTest::qWaitForWindowActive(w.form.get()) &&
                   QApplication::activeModalWidget() == nullptr;
        };
        const auto whatHappened = [&] {
            QStringList happened;
            const auto look = [&] {
                Settle();
                happened += std::exchange(seen, {}) + watch.Take();
                QStringList now = happened;
                if (!w.dialogs.offeredFiles.empty())
                    now << QStringLiteral("file dialog");
                if (unsaved && !w.session.EditFlags().SaveEnabled())
                    now << QStringLiteral("saved");
                if (!w.dialogs.questions.empty())
                    now << QStringLiteral("close question");
                return now;
            };
            // The command runs queued and the watch looks every 10 ms: on a loaded machine what
            // it shows can take longer than a few rounds of events to be seen.
            QStringList now = look();
            for (int waited = 0; now.size() < shown.size() && waited < 5000; waited += 10) {
                QTest::qWait(10);
                now = look();
            }
            return now;
        };
        auto* target = w.form->findChild<QToolButton*>(button);
        QVERIFY(target != nullptr);

        // Tab from the reminders to the button, then Space.
        QVERIFY(prepare());
        for (int presses = 0; presses < 12 && QApplication::focusWidget() != target; ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Space);
        QCOMPARE(whatHappened(), shown);
        QVERIFY(w.form->isVisible());

        // The shortcut, with the focus in the reminders; the hint tells it.
        QVERIFY(prepare());
        QTest::keySequence(w.form->DagenMemo, keys);
        QCOMPARE(whatHappened(), shown);
        QVERIFY(w.form->isVisible());
        QVERIFY2(target->toolTip().isEmpty() ||
                     target->toolTip().endsWith(QLatin1Char('\n') +
                                                keys.toString(QKeySequence::NativeText)),
                 qPrintable(target->toolTip()));
    }

    void aShortcutDoesNothingWhileItsButtonIsOff()
    {
        Window w;
        QVERIFY(w.Start());
        QVERIFY(!w.form->SpeedSave->isEnabled());
        const std::string before =
            IniFile::Load(DataFolderFor("Natalium") + "Natalium.dat").ToText();
        QSignalSpy clicked(w.form->SpeedSave, &QToolButton::clicked);
        QTest::keyClick(w.form->DagenMemo, Qt::Key_S, Qt::ControlModifier);
        Settle();
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(IniFile::Load(DataFolderFor("Natalium") + "Natalium.dat").ToText(), before);
    }

    void menusAreWorkedWithTheKeyboard()
    {
        Window w;
        QVERIFY(w.Start());
        std::vector<bool> lists;
        w.form->SetListsWindow([&lists](bool yearCalendar) { lists.push_back(yearCalendar); });
        ScreenWatch watch;

        // Down to the second item and Return: the list of names.
        watch.menuKeys = {{Qt::Key_Down, Qt::Key_Return}};
        QTest::keyClick(w.form->DagenMemo, Qt::Key_P, Qt::ControlModifier);
        Settle();
        QCOMPARE(watch.Take(), QStringList{"PopupPrint:ToonKalender"});
        QCOMPARE(lists, std::vector<bool>{false});
        QVERIFY(w.form->Timer->isActive());

        // F10, Down, Return: About, a modal window of its own.
        watch.menuKeys = {{Qt::Key_Down, Qt::Key_Return}};
        QTest::keyClick(w.form->DagenMemo, Qt::Key_F10);
        Settle();
        QCOMPARE(watch.Take(), (QStringList{"PopupInfo:Help", "TAboutForm"}));

        // On a focused menu button, Alt+Down and Return open its menu as Space does. Escape
        // chooses nothing: after Backup the countdown stays paused.
        w.form->SpeedBackup->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.form->SpeedBackup, Qt::Key_Down, Qt::AltModifier);
        Settle();
        QCOMPARE(watch.Take(), QStringList{"PopupBackup:SchrijfBackup"});
        QVERIFY(!w.form->Timer->isActive());
        QCOMPARE(w.form->BtnPauze->text(), QStringLiteral("Continue"));
        w.form->SpeedInfo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.form->SpeedInfo, Qt::Key_Return);
        Settle();
        QCOMPARE(watch.Take(), QStringList{"PopupInfo:Help"});
        // Alt+Down on a button without a menu does nothing.
        w.form->SpeedOptions->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.form->SpeedOptions, Qt::Key_Down, Qt::AltModifier);
        Settle();
        QCOMPARE(watch.Take(), QStringList{});
    }

    void tabFollowsTheVisualOrderAndTheKeyboardStartsWhereTheUseIs()
    {
        {
            Window w; // the countdown runs: Pause has the focus
            QVERIFY(w.Start());
            QCOMPARE(QApplication::focusWidget(), w.form->BtnPauze);
            w.session.EditorContext().MarkChanged();
            w.form->SyncCommandState();
            const QList<QWidget*> order{
                w.form->SpeedOpen,    w.form->SpeedEdit,      w.form->SpeedSave,
                w.form->SpeedOptions, w.form->SpeedTranslate, w.form->SpeedBackup,
                w.form->SpeedPrint,   w.form->SpeedInfo,      w.form->SpeedEinde,
                w.form->DagenMemo,    w.form->BtnPauze};
            QList<QWidget*> visited;
            for (int presses = 0; presses < order.size(); ++presses) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << QApplication::focusWidget();
            }
            QCOMPARE(visited, order);
            // Shift+Tab goes back.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), w.form->DagenMemo);
            // A click on a tool button leaves the focus where it was.
            ScreenWatch watch;
            QTest::mouseClick(w.form->SpeedPrint, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), w.form->DagenMemo);
            Settle();
            QCOMPARE(watch.Take(), QStringList{"PopupPrint:ToonKalender"});
        }
        {
            ConfigStore store;
            std::string error;
            QVERIFY(store.WriteString("Options", "Timer Aan", "0", error));
            Window w; // no countdown: the reminders have the focus and a caret
            QVERIFY(w.Start());
            QVERIFY(!w.form->GaugePanel->isVisible());
            QCOMPARE(QApplication::focusWidget(), w.form->DagenMemo);
            QCOMPARE(w.form->DagenMemo->textCursor().blockNumber(), 0);
            QTest::keyClick(w.form->DagenMemo, Qt::Key_Down);
            QCOMPARE(w.form->DagenMemo->textCursor().blockNumber(), 1);
            QTest::keyClick(w.form->DagenMemo, Qt::Key_End, Qt::ShiftModifier);
            QVERIFY(w.form->DagenMemo->textCursor().hasSelection());
            QVERIFY(w.form->DagenMemo->isReadOnly());
            // Tab leaves the reminders for the first tool button.
            QTest::keyClick(w.form->DagenMemo, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w.form->SpeedOpen);
        }
    }

    void controlsAreNamedInTheInterfaceLanguage()
    {
        Window w;
        QVERIFY(w.Start());
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w.form.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), w.form->windowTitle());
        const QList<QObject*> controls{
            w.form->SpeedOpen,      w.form->SpeedEdit,   w.form->SpeedSave,  w.form->SpeedOptions,
            w.form->SpeedTranslate, w.form->SpeedBackup, w.form->SpeedPrint, w.form->SpeedInfo,
            w.form->SpeedEinde,     w.form->DagenMemo,   w.form->Gauge};
        const auto names = [&controls] {
            QStringList all;
            for (QObject* control : controls)
                all << AccessibleName(control);
            return all;
        };
        QCOMPARE(names(),
                 (QStringList{"Read Set of Birthdays", "Edit Birthdays", "Save Set of Birthdays",
                              "Edit Options", "Translate Messages", "Backup and restore",
                              "Calender, List of Names", "Help & About", "Exit Natalium",
                              "Reminders", "Countdown"}));
        QCOMPARE(w.form->SpeedEinde->toolTip(),
                 QStringLiteral("Exit Natalium\nRight Click for Help\nCtrl+Q"));
        QCOMPARE(w.form->SpeedInfo->toolTip(),
                 QStringLiteral("Help & About\nRight Click for Help\nF10"));
        QVERIFY(w.form->SpeedBackup->toolTip().isEmpty()); // Backup has no hint
        // The tool bar and the status line are named as such, and a button's description says
        // what it does, its keys, and where help is (its hint only says the last).
        const auto roleAndName = [](QWidget* panel) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(panel);
            return std::pair(face->role(), face->text(QAccessible::Name));
        };
        QCOMPARE(roleAndName(w.form->SpeedPanel),
                 std::pair(QAccessible::ToolBar, QStringLiteral("Commands")));
        QCOMPARE(roleAndName(w.form->StatusPanel),
                 std::pair(QAccessible::StatusBar, QStringLiteral("Status")));
        const auto description = [](QWidget* control) {
            return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
        };
        QCOMPARE(description(w.form->SpeedEinde),
                 QStringLiteral("Closes Natalium (Ctrl+Q). Right click or F1 for help."));
        QCOMPARE(description(w.form->SpeedBackup),
                 QStringLiteral("Makes a backup of the birthdays or restores one (Ctrl+B). Right "
                                "click or F1 for help."));

        // A change of the interface language renames them at once.
        test::RecordingDialogs settingsDialogs;
        QVERIFY(test::SettingsOk(
            w.session, w.environment, [](SettingsControls& fields) { fields.RadioTaal = 2; },
            settingsDialogs, [&w] { w.form->ApplyInterfaceTexts(); }));
        w.form->SyncCommandState();
        QCOMPARE(names(),
                 (QStringList{"Lees de verjaardagen", "Wijzig de verjaardagen",
                              "Bewaar de wijzigingen", "Instellingen", "Vertaal de meldingen",
                              "Backup en herstel", "Kalender, Lijst namen", "Help & Over...",
                              "Verlaat Natalium", "Herinneringen", "Aftellen"}));
        QCOMPARE(
            w.form->SpeedOptions->toolTip(),
            QStringLiteral("Instellingen\nRechtsklik voor Help\nSynchroniseren: Ctrl+Y\nCtrl+,"));
        QCOMPARE(roleAndName(w.form->SpeedPanel).second, QStringLiteral("Opdrachten"));
        QCOMPARE(description(w.form->SpeedOptions),
                 QStringLiteral("Opent de instellingen (Ctrl+,). Rechtsklik of F1 voor help. "
                                "Synchroniseren: Ctrl+Y."));
    }

    void aMissingFileIsReportedBeforeTheEditorOpens()
    {
        struct Dialogs : QtUserDialogs {
            Dialogs() : QtUserDialogs([] { return std::string("ENU"); }) {}
            std::string ChooseOpenFile(const std::string&, const std::string&, const std::string&,
                                       const std::string&) override
            {
                return qgetenv("NATALIUM_TEST_SCRATCH").toStdString() + "/gone.dat";
            }
        };
        test::MainWindowFixture<Dialogs> window(test::MainWindowOptions().OnDay(Today()));
        Dialogs& dialogs = window.dialogs;
        ProgramSession& session = window.session;
        TMainForm& form = *window.form;
        QVERIFY(window.Start());
        form.show();

        bool messageShown = false;
        bool messageOnTopOfTheEditor = true;
        session.SetEditor([&](const std::string&) {
            messageOnTopOfTheEditor = dialogs.MessageForm().isVisible();
            return false;
        });
        QTimer::singleShot(50, &form, [&] {
            messageShown = dialogs.MessageForm().isVisible();
            dialogs.MessageForm().close(); // as a click on it does
        });
        form.SpeedOpenClick();
        QVERIFY(messageShown);
        QVERIFY(!messageOnTopOfTheEditor);
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_MainForm.moc"
