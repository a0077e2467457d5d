// The settings dialog driven as a user drives it, on top of a real main window: OK applies and
// stores, Cancel puts the stored values back, the close box keeps the changes in the dialog and
// applies nothing, Browse fills the path field, and the Options button opens the dialog; the
// keyboard's way through it and the names a screen reader says, in both languages.
#include "KeyboardWalk.h"
#include "MainWindowFixture.h"
#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/dialogs/TMessageForm.h"
#include "gui/settings/OptionsCommand.h"
#include "gui/settings/TOptionsForm.h"
#include "gui/support/Colours.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include "../RecordingDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace natalium;
using natalium::test::RecordingDialogs;

namespace {

// Callers append file names straight onto this folder, as in DataFolder() + "Natalium.dat", and
// the path field is expected to show exactly this string.
std::string DataFolder()
{
    return DataFolderFor("Natalium");
}

// Reads the whole file as raw bytes, so "\r\n" endings and order are compared exactly. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The "<missing>" default tells a key that was never written apart from one stored as an empty
// string. init deletes the store, so any key it does not write reads as "<missing>" until the
// dialog stores it.
std::string Stored(const char* name)
{
    return ConfigStore().ReadString("Options", name, "<missing>");
}

// A started main window with the settings dialog beside it.
struct Fixture {
    // Owns the started main window and its collaborators; the references below alias its members.
    // They are declared after it, so they bind to members that already exist.
    test::MainWindowFixture<> mainWindow;
    RecordingDialogs& dialogs = mainWindow.dialogs;
    SettingsEnvironment& environment = mainWindow.environment;
    ProgramSession& session = mainWindow.session;
    // A reference to the fixture's unique_ptr, not a copy of the pointer, so it always sees the
    // window the fixture currently holds.
    std::unique_ptr<TMainForm>& main = mainWindow.form;
    // Declared after mainWindow, so it is destroyed first. The dialog is a child of the main
    // window; deleting it first removes it from its parent, so the parent does not delete it a
    // second time.
    std::unique_ptr<TOptionsForm> form;
    // One entry per call of the folder chooser, in call order; the Browse tests read the caption,
    // mask and start path from here.
    std::vector<TOptionsForm::FolderRequest> requests;
    // The chooser reads this at each call, so a test can set or reset it after the dialog is
    // built.
    std::optional<std::string> chosenFolder; // nullopt: the chooser is cancelled

    Fixture()
    {
        mainWindow.Start();
        main->show();
        // Assigning through the reference empties the fixture's own recorder in place. The dialog
        // built next receives that same object, so counts in timed and messages start from zero.
        dialogs = RecordingDialogs(); // what the start said is not the dialog's
        // The chooser lambda captures this, so the Fixture must stay where it was built. On
        // nullopt it returns false and leaves folder untouched, which the dialog takes as a
        // cancelled choice.
        form = std::make_unique<TOptionsForm>(
            session, dialogs, environment,
            [this](QWidget*, const TOptionsForm::FolderRequest& request, std::string& folder) {
                requests.push_back(request);
                if (!chosenFolder)
                    return false;
                folder = *chosenFolder;
                return true;
            },
            main.get());
    }

    // Waits until the window is exposed so that later clicks and palette reads reach a mapped
    // window. A failed QVERIFY here returns from Show only; Qt has already marked the test as
    // failed.
    void Show()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Shown in its own colours, the hover colour of its buttons included.
        QCOMPARE(form->palette().color(QPalette::Window), kWindowColour);
        QCOMPARE(form->BtnOK->HoverColor(), QColor(255, 255, 0));
    }

    // Select-all before typing makes the text replace the field's contents: DuurEdit holding "60"
    // becomes "300", not "60300".
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

// Records as the fixture's dialogs do and shows the real timed message as well.
struct ShowingDialogs : RecordingDialogs {
    // A real message form that lets the tests check the message is visible, not only that it was
    // asked for.
    TMessageForm message;
    // Records first, so timed counts every call even if showing fails. It then shows the message
    // over whichever window is active at that moment.
    void ShowTimedMessage(int milliseconds, const std::string& firstLine,
                          const std::string& secondLine) override
    {
        RecordingDialogs::ShowTimedMessage(milliseconds, firstLine, secondLine);
        message.ShowTimedMessage(QApplication::activeWindow(), milliseconds,
                                 QString::fromStdString(firstLine),
                                 QString::fromStdString(secondLine));
    }
};

// A click as a hand makes it: through the window system's path, with the events that come in
// while the button is down handled before it is let go.
void HandClick(QWidget* widget)
{
    // Coordinates are mapped into the top-level window because the press and release go to its
    // QWindow, not to the widget.
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, widget->rect().center());
    // Pressing through the window handle gives the button focus as a real press does. This makes
    // the edit that had focus lose it while the button is still held down.
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
    // Runs the event loop for 100 ms while the button is held, so the focus change and anything it
    // opens are handled before the release.
    QTest::qWait(100);
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
}

} // namespace

class TestOptionsForm : public QObject {
    Q_OBJECT
private slots:
    // Qt calls init before each test function. Deleting the store first means only the four keys
    // written here exist.
    void init()
    {
        // Every test starts from these settings alone.
        std::filesystem::remove(ConfigStore::DefaultPath());
        ConfigStore store;
        std::string error;
        QVERIFY(store.WriteString("Options", "Taal", "English", error));
        QVERIFY(store.WriteString("Options", "Messages", "English", error));
        QVERIFY(store.WriteString("Options", "Duur", "60", error));
        QVERIFY(store.WriteString("Options", "StartUp Aan", "0", error));
        // Bert is written before Anna, with Anna's date (15 June) earlier in the year. A sort by
        // date therefore has to reorder the file, which okAppliesAndStores checks.
        std::ofstream(DataFolder() + "Natalium.dat", std::ios::trunc)
            << "16-06-1990 Bert\r\n15-06-1980 Anna\r\n";
    }

    void okAppliesAndStores()
    {
        Fixture f;
        f.Show();
        // The path field starts from the data folder that init wrote the list into.
        QCOMPARE(f.form->PathEdit->text().toStdString(), DataFolder());
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Natalium - Instellingen"));
        QCOMPARE(f.form->PathBox->title(), QStringLiteral(" Location of Files "));
        // The duration field is enabled only while Timer On is checked, and no "Timer Aan" key was
        // stored. The countdown panel stays hidden for the same reason.
        QVERIFY(!f.form->DuurEdit->isEnabled());
        QVERIFY(!f.main->GaugePanel->isVisible());

        QTest::mouseClick(f.form->TimerAan, Qt::LeftButton);
        QVERIFY(f.form->DuurEdit->isEnabled());
        Fixture::Type(f.form->DuurEdit, QStringLiteral("300"));
        // 300 is above 255, so leaving the field raises a timed warning split over two lines. The
        // value is not changed: 300 is still what OK stores below.
        f.form->MailEdit->setFocus(); // leaving the field checks it
        QCOMPARE(f.dialogs.timed.size(), std::size_t{1});
        QCOMPARE(f.dialogs.timed[0].firstLine, std::string("300 is buiten het toegestane "));
        QCOMPARE(f.dialogs.timed[0].secondLine, std::string("bereik van 1..255 seconden"));
        QTest::keyClicks(f.form->MailEdit, QStringLiteral("me@example.org"));
        // Button 2 of the language group is Dutch and button 1 is English, as the stored "Taal"
        // values and the tab-order test show.
        QTest::mouseClick(f.form->TaalButtons->button(2), Qt::LeftButton);
        QTest::mouseClick(f.form->SorteerButtons->button(1), Qt::LeftButton);
        // Coming birthdays are notified along with today's only: off with that box, and back.
        QVERIFY(f.form->NotifyAheadCheckBox->isEnabled());
        QVERIFY(!f.form->NotifyAheadCheckBox->isChecked());
        QTest::mouseClick(f.form->NotifyCheckBox, Qt::LeftButton);
        QVERIFY(!f.form->NotifyAheadCheckBox->isEnabled());
        QTest::mouseClick(f.form->NotifyCheckBox, Qt::LeftButton);
        QVERIFY(f.form->NotifyAheadCheckBox->isEnabled());
        QTest::mouseClick(f.form->NotifyAheadCheckBox, Qt::LeftButton);
        // Taken before OK, to prove that OK rewrote the list file.
        const std::string before = ReadFile(DataFolder() + "Natalium.dat");

        QTest::mouseClick(f.form->BtnOK, Qt::LeftButton);
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.form->result(), int(QDialog::Accepted));

        // Stored.
        QCOMPARE(Stored("Timer Aan"), std::string("1"));
        QCOMPARE(Stored("Duur"), std::string("300"));
        QCOMPARE(Stored("Taal"), std::string("Dutch"));
        QCOMPARE(Stored("Sorteer op"), std::string("1"));
        QCOMPARE(Stored("e-mail"), std::string("me@example.org"));
        QCOMPARE(Stored("StartUp Aan"), std::string("0"));
        QCOMPARE(Stored("Notify"), std::string("1"));
        QCOMPARE(Stored("NotifyAhead"), std::string("1"));
        QVERIFY(f.session.Settings().NotifyAhead);
        // Applied: the main window speaks Dutch at once, the countdown runs and shows.
        QCOMPARE(f.main->SpeedOpen->toolTip(),
                 QStringLiteral("Lees de verjaardagen\nRechtsklik voor Help\nCtrl+O"));
        // The two names from init's list, now counted in Dutch.
        QCOMPARE(f.main->AantalLabel->text(), QStringLiteral("2 Namen gelezen"));
        QVERIFY(f.main->GaugePanel->isVisible());
        QCOMPARE(f.main->Gauge->maximum(), 2700);
        QCOMPARE(f.main->BtnPauze->text(), QStringLiteral("Pauze"));
        QVERIFY(f.main->Timer->isActive());
        // The dialog's own captions follow.
        QCOMPARE(f.form->PathBox->title(), QStringLiteral(" Plaats voor de bestanden "));
        QCOMPARE(f.form->BtnCancel->text(), QStringLiteral("Annuleren"));
        // The new sort order saved the list, by date: Anna (15 June) first.
        const std::string saved = ReadFile(DataFolder() + "Natalium.dat");
        QVERIFY(saved != before);
        // Both names are present in the saved file, so the two find positions are real offsets and
        // Anna's must come first.
        QVERIFY2(saved.find("Anna") < saved.find("Bert"), saved.c_str());
    }

    // Leaving the duration field for a click on another control shows the range message in the
    // middle of that click; the click still counts and the dialog keeps the keyboard.
    void theRangeMessageTakesNeitherTheClickNorTheFocus()
    {
        // Declared before f, so it is destroyed after f and after the dialog f holds.
        ShowingDialogs showing; // outlives the dialog, which tells it its last words
        Fixture f;
        // Replaces the fixture's dialog with one that reports to showing and has no folder
        // chooser; the first dialog is destroyed here.
        f.form = std::make_unique<TOptionsForm>(f.session, showing, f.environment, nullptr,
                                                f.main.get());
        f.Show();
        // The dialog must be the active window for keyboard focus and for the later activeWindow
        // comparison.
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        QTest::mouseClick(f.form->TimerAan, Qt::LeftButton);

        Fixture::Type(f.form->DuurEdit, QStringLiteral("300"));
        // The real-press path makes the duration field lose focus while the button is down, so the
        // warning opens in the middle of the click.
        HandClick(f.form->SorteerButtons->button(1));
        QCOMPARE(showing.timed.size(), std::size_t{1});
        // QTRY is used because the message form appears through the event loop, not within the
        // click call.
        QTRY_VERIFY(showing.message.isVisible());
        QVERIFY(f.form->SorteerButtons->button(1)->isChecked());
        // The message must not keep activation. The dialog gets it back, and focus stays on the
        // radio button that was clicked.
        QTRY_COMPARE(QApplication::activeWindow(), f.form.get());
        QCOMPARE(QApplication::focusWidget(), f.form->SorteerButtons->button(1));

        // Same again on OK: the warning is raised, yet the dialog still accepts, stores 300 and
        // closes.
        Fixture::Type(f.form->DuurEdit, QStringLiteral("300"));
        HandClick(f.form->BtnOK);
        QCOMPARE(showing.timed.size(), std::size_t{2});
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.form->result(), int(QDialog::Accepted));
        QCOMPARE(Stored("Duur"), std::string("300"));
        QTRY_VERIFY(showing.message.isVisible()); // the warning still comes
    }

    // Tab goes row by row, left to right, and enters each option group at its chosen option.
    void tabFollowsTheLayoutAndEntersGroupsAtTheirChoice()
    {
        Fixture f;
        f.Show();
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        // Duration field is only in the chain while Timer On is checked.
        QTest::mouseClick(f.form->TimerAan, Qt::LeftButton); // the duration field takes part
        // Picks options other than the first ones, so the expected list can show that Tab enters
        // each group at its checked button.
        QTest::mouseClick(f.form->SorteerButtons->button(2), Qt::LeftButton);
        QTest::mouseClick(f.form->DatumButtons->button(1), Qt::LeftButton);
        TOptionsForm& d = *f.form;
        // The list has 24 stops: the 23 distinct controls, then PathEdit again to show that Tab
        // wraps round.
        const QList<QWidget*> expected{d.PathEdit,
                                       d.BtnBrowse,
                                       d.CopyCheck,
                                       d.CheckStartup,
                                       d.TimerAan,
                                       d.DuurEdit,
                                       d.UpdateCheck,
                                       d.BtnCheck,
                                       d.GeluidCheckBox,
                                       d.NotifyCheckBox,
                                       d.NotifyAheadCheckBox,
                                       d.CalendarCheck,
                                       d.BtnCalendar,
                                       d.SorteerButtons->button(2),
                                       d.AchterafEdit,
                                       d.VoorafEdit,
                                       d.DatumButtons->button(1),
                                       d.TaalButtons->button(1), // English, as stored
                                       d.MessButtons->button(1),
                                       d.BtnOK,
                                       d.BtnCancel,
                                       d.MailEdit,
                                       d.BtnSync,
                                       d.PathEdit};
        d.PathEdit->setFocus();
        QList<QWidget*> seen{QApplication::focusWidget()};
        // Starts at 1 because seen already holds the first stop, so 23 Tabs are pressed.
        for (qsizetype step = 1; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget();
        }
        QCOMPARE(seen, expected);
        // Backwards the same way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), d.BtnSync);
    }

    // What a screen reader says at each Tab stop: every field its own label, the two fields of
    // the time window apart, the mail field the title of its frame.
    void namesInTabOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("order");
        // Each row gives the 23 accessible names in tab order for one stored language, without the
        // wrap. The mail field is expected to carry its frame's title.
        QTest::newRow("English") << "English"
                                 << QStringList{"Enter the new location",
                                                "Browse",
                                                "Copy Files",
                                                "Natalium starts at Startup of Computer",
                                                "Timer On",
                                                "Duration in Seconds",
                                                "Check for Update On",
                                                "Check Now",
                                                "Sound On",
                                                "Notification",
                                                "Also for coming birthdays",
                                                "Keep a calendar file up to date",
                                                "Browse for the calendar file",
                                                "Sort by Name",
                                                "Days After",
                                                "Day Before",
                                                "Day-Month-Year",
                                                "Use English",
                                                "English",
                                                "OK",
                                                "Cancel",
                                                "Mail Address",
                                                "Synchronise..."};
        QTest::newRow("Dutch") << "Dutch"
                               << QStringList{"Geef het nieuwe pad voor de bestanden:",
                                              "Bladeren",
                                              "Bestanden kopiëren",
                                              "Natalium start bij het opstarten van de computer",
                                              "Timer Aan",
                                              "Tijd in Seconden",
                                              "Check voor Update Aan",
                                              "Check Nu",
                                              "Geluid Aan",
                                              "Melding",
                                              "Ook voor komende verjaardagen",
                                              "Kalenderbestand bijhouden",
                                              "Bladeren naar het kalenderbestand",
                                              "Sorteren op Naam",
                                              "Aantal dagen Achteraf",
                                              "Aantal dagen Vooraf",
                                              "Dag-Maand-Jaar",
                                              "Gebruik Nederlands",
                                              "Engels",
                                              "OK",
                                              "Annuleren",
                                              "e-mailadres",
                                              "Synchroniseren..."};
    }

    void namesInTabOrder()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, order);
        std::string error;
        // Written before the fixture is built, so the dialog starts in this language.
        QVERIFY(ConfigStore().WriteString("Options", "Taal", language.toStdString(), error));
        Fixture f;
        f.Show();
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        QTest::mouseClick(f.form->TimerAan, Qt::LeftButton); // the duration field takes part
        // Joined names of controls with no accessible name; an empty string means every control
        // has one.
        QCOMPARE(test::UnnamedControls(*f.form).join(", "), QString());
        // Each of the two day fields needs a name of its own, distinct from the other and from the
        // title of their shared frame.
        const QString daysBack = test::AccessibleName(f.form->AchterafEdit);
        QVERIFY(daysBack != test::AccessibleName(f.form->VoorafEdit));
        QVERIFY(daysBack != f.form->TijdBox->title());
        f.form->PathEdit->setFocus();
        QCOMPARE(test::TabSequence(), order);
    }

    void cancelPutsTheStoredValuesBack()
    {
        Fixture f;
        f.Show();
        // Snapshot before any change, so the file can be compared byte for byte after Cancel.
        const std::string config = ReadFile(ConfigStore::DefaultPath());
        QTest::mouseClick(f.form->TimerAan, Qt::LeftButton);
        Fixture::Type(f.form->PathEdit, QStringLiteral("/somewhere/else/"));
        Fixture::Type(f.form->VoorafEdit, QStringLiteral("5"));
        QTest::mouseClick(f.form->MessButtons->button(0), Qt::LeftButton);
        QTest::mouseClick(f.form->DatumButtons->button(0), Qt::LeftButton);
        QTest::mouseClick(f.form->CopyCheck, Qt::LeftButton);

        QTest::mouseClick(f.form->BtnCancel, Qt::LeftButton);
        QVERIFY(!f.form->isVisible());
        // Each control is back at its stored or default value: days ahead 30, English messages,
        // date button 2 with format dd-mm-yyyy, and Copy Files checked.
        QCOMPARE(f.form->PathEdit->text().toStdString(), DataFolder());
        QVERIFY(!f.form->TimerAan->isChecked());
        QVERIFY(!f.form->DuurEdit->isEnabled());
        QCOMPARE(f.form->VoorafEdit->text(), QStringLiteral("30"));
        QVERIFY(f.form->MessButtons->button(1)->isChecked());
        QVERIFY(f.form->DatumButtons->button(2)->isChecked());
        QVERIFY(f.form->CopyCheck->isChecked());
        // Cancel writes nothing to the store and leaves the session's values as they were.
        QCOMPARE(ReadFile(ConfigStore::DefaultPath()), config);
        QCOMPARE(f.session.Settings().DaysAhead, 30);
        QCOMPARE(f.session.App().shortDateFormat, std::string("dd-mm-yyyy"));
        QVERIFY(!f.main->GaugePanel->isVisible());
    }

    void closeBoxAppliesAndStoresNothing()
    {
        Fixture f;
        f.Show();
        const std::string config = ReadFile(ConfigStore::DefaultPath());
        QTest::mouseClick(f.form->TimerAan, Qt::LeftButton);
        Fixture::Type(f.form->AchterafEdit, QStringLiteral("3"));
        // Moves focus off the days-back field so its edit is finished before the close.
        f.form->PathEdit->setFocus();
        QTest::mouseClick(f.form->TaalButtons->button(2), Qt::LeftButton);
        // close() takes the close-box path, not Cancel's.
        f.form->close();
        QVERIFY(!f.form->isVisible());

        QCOMPARE(ReadFile(ConfigStore::DefaultPath()), config);
        // Nothing applied: the timer is still off, days back still 10 and the language still
        // English ("ENU").
        QVERIFY(!f.session.Settings().TimerOn);
        QCOMPARE(f.session.Settings().DaysBack, 10);
        QCOMPARE(f.session.Settings().LanguageCode, std::string("ENU"));
        QVERIFY(!f.main->GaugePanel->isVisible());
        // The next showing still has the user's changes.
        f.Show();
        QVERIFY(f.form->TimerAan->isChecked());
        QCOMPARE(f.form->AchterafEdit->text(), QStringLiteral("3"));
        QVERIFY(f.form->TaalButtons->button(2)->isChecked());
    }

    void positionIsKeptBetweenRuns()
    {
        {
            Fixture f;
            f.Show();
            f.form->move(100, 60);
            QTest::mouseClick(f.form->BtnCancel, Qt::LeftButton);
        } // the dialog is destroyed with the program
        // Read with a default of 0, so a missing key would fail the check instead of passing by
        // chance.
        QCOMPARE(ConfigStore().ReadInteger("Defaults", "OptionsLeft", 0), 100);
        QCOMPARE(ConfigStore().ReadInteger("Defaults", "OptionsTop", 0), 60);
        {
            Fixture f;
            f.Show();
            QCOMPARE(f.form->pos(), QPoint(100, 60));
        }
        // A place that reaches past the screen's edge (the test's screen is 800 wide) is shown
        // moved in, and the stored place stays what the user chose.
        std::string error;
        // Put at x 500, a dialog wider than 300 would reach past the 800-wide screen.
        QVERIFY(ConfigStore().WriteInteger("Defaults", "OptionsLeft", 500, error));
        {
            Fixture f;
            f.Show();
            // The frame's right edge is at most the available area's right edge.
            QVERIFY(f.form->frameGeometry().right() <
                    f.form->screen()->availableGeometry().right() + 1);
            QVERIFY(f.form->x() < 500);
            QTest::mouseClick(f.form->BtnCancel, Qt::LeftButton);
        }
        // The moved-in position is never written back; the chosen 500 survives the run.
        QCOMPARE(ConfigStore().ReadInteger("Defaults", "OptionsLeft", 0), 500);
    }

    void browseFillsThePathField()
    {
        Fixture f;
        f.Show();
        // Set before the click, since the chooser reads it at each call.
        f.chosenFolder = "/chosen/folder/";
        QTest::mouseClick(f.form->BtnBrowse, Qt::LeftButton);
        QCOMPARE(f.requests.size(), std::size_t{1});
        QCOMPARE(f.requests[0].startPath, DataFolder());
        QCOMPARE(f.requests[0].mask, std::string("*.dat"));
        QCOMPARE(f.requests[0].caption, std::string("Natalium - Change the Path for the Data."));
        QCOMPARE(f.requests[0].heading,
                 std::string("Select the Path for the Data\r\nand click OK."));
        QCOMPARE(f.form->PathEdit->text(), QStringLiteral("/chosen/folder/"));
        // The chosen folder goes into the form's control state at once. The session's settings
        // keep the old folder until OK.
        QCOMPARE(f.session.Controls().PathEdit, std::string("/chosen/folder/"));
        QCOMPARE(f.session.Settings().DataFolder, DataFolder()); // nothing applied before OK

        // A cancelled chooser leaves the field alone.
        Fixture::Type(f.form->PathEdit, QStringLiteral("/typed/"));
        // The chooser now returns false, which the dialog treats as cancelled.
        f.chosenFolder.reset();
        QTest::mouseClick(f.form->BtnBrowse, Qt::LeftButton);
        QCOMPARE(f.form->PathEdit->text(), QStringLiteral("/typed/"));
    }

    // Return is OK, from a field, a check box or OK itself; on another button it presses that
    // button. Escape is Cancel: the stored options come back.
    void returnIsOkAndEscapeIsCancel()
    {
        Fixture f;
        // A failing QVERIFY inside the lambda returns only from the lambda.
        const auto showActive = [&f] {
            f.Show();
            f.form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        };
        showActive();
        Fixture::Type(f.form->MailEdit, QStringLiteral("me@example.org"));
        // Return in a text field accepts the dialog and stores the mail address.
        test::PressKey(Qt::Key_Return);
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.form->result(), int(QDialog::Accepted));
        QCOMPARE(Stored("e-mail"), std::string("me@example.org"));

        showActive();
        f.form->CopyCheck->setFocus();
        test::PressKey(Qt::Key_Return);
        QCOMPARE(f.form->result(), int(QDialog::Accepted));
        QVERIFY(!f.form->isVisible());

        showActive();
        // TabTo reports whether Tab reached the widget; the Return checks depend on it.
        QVERIFY(test::TabTo(f.form->BtnOK));
        test::PressKey(Qt::Key_Return);
        QVERIFY(!f.form->isVisible());

        showActive();
        // Return on Browse presses Browse: the chooser is called once (chosenFolder is unset, so
        // it is cancelled), and the dialog stays open.
        QVERIFY(test::TabTo(f.form->BtnBrowse));
        test::PressKey(Qt::Key_Return);
        QCOMPARE(f.requests.size(), std::size_t{1});
        QVERIFY(f.form->isVisible());

        const std::string config = ReadFile(ConfigStore::DefaultPath());
        Fixture::Type(f.form->MailEdit, QStringLiteral("other@example.org"));
        QTest::mouseClick(f.form->TimerAan, Qt::LeftButton);
        test::PressKey(Qt::Key_Escape);
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.form->result(), int(QDialog::Rejected));
        QCOMPARE(ReadFile(ConfigStore::DefaultPath()), config);
        // Escape restores the stored values: the mail from the first OK, and the timer that was
        // never stored on.
        QCOMPARE(f.form->MailEdit->text(), QStringLiteral("me@example.org"));
        QVERIFY(!f.form->TimerAan->isChecked());
    }

    // The calendar box and its Browse button choose the file, OK keeps it, and the box switched
    // off keeps none; switched on again it takes the file it had without asking.
    void calendarFileIsChosenAndKept()
    {
        Fixture f;
        std::vector<std::string> asked; // where each choice started
        // The first answer is empty and stands for no file chosen. Each call takes the front
        // answer, and exactly two calls happen: the third switch-on below reuses the file without
        // asking.
        std::deque<std::string> answers{"", "/home/anna/Agenda/Verjaardagen.ics"};
        // Set before Show so that every choice goes through this recorder.
        f.form->SetCalendarFileChooser(
            [&](QWidget*, const std::string& caption, const std::string& start) {
                asked.push_back(caption + " @ " + start);
                const std::string answer = answers.front();
                answers.pop_front();
                return answer;
            });
        f.Show();
        TOptionsForm& d = *f.form;
        QVERIFY(!d.CalendarCheck->isChecked());
        QCOMPARE(d.CalendarCheck->text(), QStringLiteral("Keep a calendar file up to date"));

        // Switched on, the box asks for a file; none chosen, it stays off.
        QTest::mouseClick(d.CalendarCheck, Qt::LeftButton);
        QCOMPARE(asked.size(), std::size_t{1});
        // The chooser starts from an absolute default path that ends in Natalium.ics.
        QVERIFY2(asked[0].starts_with("Natalium - Calendar file @ /"), asked[0].c_str());
        QVERIFY2(asked[0].ends_with("/Natalium.ics"), asked[0].c_str());
        // An empty answer leaves the box unchecked and no file in the control state.
        QVERIFY(!d.CalendarCheck->isChecked());
        QCOMPARE(f.session.Controls().CalendarFile, std::string());

        // Browse asks for the second answer and switches the box on with it.
        QTest::mouseClick(d.BtnCalendar, Qt::LeftButton);
        QVERIFY(d.CalendarCheck->isChecked());
        // The label shows only the file's name; the full path is in the box's tool tip.
        QCOMPARE(d.CalendarName->text(), QStringLiteral("Verjaardagen.ics"));
        QCOMPARE(d.CalendarCheck->toolTip(), QStringLiteral("/home/anna/Agenda/Verjaardagen.ics"));
        QCOMPARE(f.session.Settings().CalendarFile, std::string()); // nothing applied before OK
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        QCOMPARE(Stored("CalendarFile"), std::string("/home/anna/Agenda/Verjaardagen.ics"));
        QCOMPARE(f.session.Settings().CalendarFile, Stored("CalendarFile"));

        // Same dialog object: after OK, the box is still checked.
        f.Show();
        QVERIFY(d.CalendarCheck->isChecked());
        QTest::mouseClick(d.CalendarCheck, Qt::LeftButton);
        QCOMPARE(d.CalendarName->text(), QString());
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        QCOMPARE(Stored("CalendarFile"), std::string());
        QCOMPARE(f.session.Settings().CalendarFile, std::string());

        // The file was stored empty, but the form still holds the last chosen file, so switching
        // the box on takes it again without a third question.
        f.Show();
        QTest::mouseClick(d.CalendarCheck, Qt::LeftButton);
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(f.session.Controls().CalendarFile,
                 std::string("/home/anna/Agenda/Verjaardagen.ics"));
    }

    void aFolderThatCannotServeKeepsTheDialogOpen()
    {
        Fixture f;
        f.Show();
        // A relative folder is refused on OK: one message, the dialog stays open with the typed
        // text, and no file name is stored.
        Fixture::Type(f.form->PathEdit, QStringLiteral("relative/folder/"));
        QTest::mouseClick(f.form->BtnOK, Qt::LeftButton);
        QVERIFY(f.form->isVisible());
        QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(f.form->PathEdit->text(), QStringLiteral("relative/folder/"));
        QCOMPARE(Stored("NameOfFile"), std::string("<missing>"));
    }

    void optionsButtonOpensTheDialogCreatedOnce()
    {
        // Check Now asks a server on this machine that refuses at once, never another address.
        std::string error;
        // Port 1 on the loopback address, so the update check fails at once without leaving the
        // machine.
        QVERIFY(
            ConfigStore().WriteString("Options", "UpdateServer", "https://127.0.0.1:1/", error));
        Fixture f;
        // Drops the fixture's dialog, so the only options dialog is one that the Options button
        // creates.
        f.form.reset();
        QVERIFY(f.main->findChildren<TOptionsForm*>().isEmpty()); // not before it is needed
        TOptionsForm* seen = nullptr;
        // Two rounds: the second must find the very dialog the first one saw.
        for (int round = 0; round < 2; ++round) {
            // The button's command runs from the event loop: the step below comes after it.
            QTest::mouseClick(f.main->SpeedOptions, Qt::LeftButton);
            // The click's command was queued first, so processEvents below starts it first. This
            // zero-delay timer then fires inside the dialog's own modal loop, while it is the
            // active modal widget.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                if (seen != nullptr)
                    QCOMPARE(dialog, seen);
                seen = dialog;
                // QTRY waits for the hover colour, which may be set after the dialog becomes
                // modal.
                QTRY_COMPARE(dialog->BtnOK->HoverColor(), QColor(255, 255, 0));
                // Check Now opens the update window over the dialog. The check runs inside the
                // click, so the window is watched for without blocking it.
                bool updateShown = false;
                // Parented to the dialog so it is deleted with it at the latest. It polls every 50
                // ms while the update check blocks inside the click.
                auto* watch = new QTimer(dialog);
                // updateShown is a local of the enclosing lambda. That is sound because the timer
                // only fires during the mouseClick call below, and it stops after the first
                // foreign modal window.
                QObject::connect(watch, &QTimer::timeout, dialog, [&updateShown, dialog, watch] {
                    QWidget* update = QApplication::activeModalWidget();
                    if (update == nullptr || update == dialog)
                        return;
                    // Only a window with this object name counts as the update window; it is
                    // closed either way so the click can return.
                    updateShown = update->objectName() == QStringLiteral("TVersionsForm");
                    update->close();
                    watch->stop();
                    watch->deleteLater();
                });
                watch->start(50);
                QTest::mouseClick(dialog->BtnCheck, Qt::LeftButton);
                QVERIFY(updateShown);
                // Closing ends the dialog's modal loop, which lets processEvents return for the
                // next round.
                dialog->close();
            });
            QCoreApplication::processEvents();
        }
        QVERIFY(seen != nullptr);
        // After two rounds there is exactly one options dialog under the main window, so the
        // button reuses it.
        QCOMPARE(f.main->findChildren<TOptionsForm*>().size(), 1);
        // Neither round raised a timed message.
        QVERIFY(f.dialogs.timed.empty());
    }
};

QTEST_MAIN(TestOptionsForm)
#include "tst_OptionsForm.moc"
