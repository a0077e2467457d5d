// The word-order and Translate dialogs driven as a user drives them: from the main window's
// Translate button, by mouse and by keyboard, through OK and Cancel, and as a screen reader
// presents them.
#include "../RecordingDialogs.h"
#include "KeyboardWalk.h"
#include "MainWindowFixture.h"
#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/help/HelpHook.h"
#include "gui/messages/TPositionWord.h"
#include "gui/messages/TTranslateForm.h"
#include "gui/messages/TWordOrderForm.h"
#include "platform/ConfigStore.h"
#include "platform/IniFile.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace natalium;

namespace {

// The vocabulary file that OK in the word-order dialog writes to; the tests read it back to tell
// what was saved from what is only in use for the session.
std::string VocabularyPath()
{
    return DataFolderFor("Natalium") + "Natalium.ini";
}

// Reads the whole file as raw bytes, so a byte-for-byte comparison shows that nothing was
// rewritten; binary mode keeps line endings as they are, and a file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A session after the start-up work: settings, the shipped vocabulary and one birthday today.
using Session = test::MainWindowFixture<>;

// Runs `step` once a modal dialog of type T is open (in its own event loop).
template <typename T> void WhenOpen(std::function<void(T&)> step)
{
    // A modal dialog's exec runs its own event loop, so the caller's code does not run again until
    // the dialog closes; this timer, polling every 10 ms, fires inside that loop. It has no parent
    // and keeps polling until a dialog of type T is the active modal widget.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        // qobject_cast gives null for any other modal widget, such as a different dialog on top,
        // so polling goes on until a T is the active modal widget.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            // The timer is stopped before `step` runs, so clicks in `step` that spin events cannot
            // run `step` a second time; deleteLater waits for the event loop, so the lambda that
            // holds `step` is still alive while it runs.
            step(*dialog);
        }
    });
    timer->start();
}

// The examples pane; the tests look in it for the sentences built from the current order and
// words.
QString PaneText(const TWordOrderForm& form)
{
    return form.ExampleMemo->toPlainText();
}

} // namespace

class TestWordOrderForm : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so every test starts with the countdown on at 60, English
    // interface and messages, and a data file holding only Anna's birthday; trunc drops whatever
    // an earlier test left in that file.
    void init()
    {
        ConfigStore store;
        std::string error;
        QVERIFY(store.WriteString("Options", "Timer Aan", "1", error));
        QVERIFY(store.WriteString("Options", "Duur", "60", error));
        QVERIFY(store.WriteString("Options", "Taal", "English", error));
        QVERIFY(store.WriteString("Options", "Messages", "English", error));
        std::ofstream(DataFolderFor("Natalium") + "Natalium.dat", std::ios::trunc)
            << "15-06-1980 Anna\r\n";
    }

    void translateButtonOpensTheDialogWithTheCountdownPaused()
    {
        Session s;
        // The start-up work must run before the dialog is opened: the countdown checked below and
        // the start-up notice counted below both come from it.
        QVERIFY(s.form->RunStartupWork());
        s.form->show();
        QVERIFY(s.form->Timer->isActive());
        QVERIFY(s.form->DagenMemo->toPlainText().contains(QStringLiteral("Anna turns 46")));
        // Taken now so the test can show that Cancel leaves the file exactly as it was.
        const std::string fileBefore = ReadFile(VocabularyPath());
        // Neither dialog may add a message of its own; the count is compared at the end.
        const std::size_t messagesBefore = s.dialogs.messages.size(); // the start-up notice
        // Created when first needed, not with the main window.
        QVERIFY(s.form->findChild<TWordOrderForm*>() == nullptr);

        bool seen = false;
        // Registered before the click, because SpeedTranslateClick only returns once the modal
        // dialog has closed.
        WhenOpen<TWordOrderForm>([&](TWordOrderForm& dialog) {
            seen = true;
            QVERIFY(!s.session.AutoCloseCountdown().Running());
            QVERIFY(!s.form->Timer->isActive());
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Natalium - Word Order - English"));
            QVERIFY(PaneText(dialog).startsWith(QStringLiteral("Examples:\nEight days ago")));
            // "#Name " of the age-known row becomes "- ".
            QTest::mouseClick(dialog.Positions[1][2], Qt::LeftButton);
            QComboBox* list = dialog.ChoiceList[1];
            QVERIFY(list->isVisible());
            QCOMPARE(list->currentText(), QStringLiteral("#Name "));
            // Emits activated with the index of "- ", as picking that entry in the list does,
            // without opening the list's pop-up.
            emit list->activated(list->findText(QStringLiteral("- ")));
            QVERIFY(!list->isVisible());
            QCOMPARE(dialog.Positions[1][2]->text(), QStringLiteral("- "));
            // With #Name taken out of the known-age row, the example sentences no longer give
            // Peter's name.
            QVERIFY(!PaneText(dialog).contains(QStringLiteral("Peter turns")));
            QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        });
        // Blocks in the dialog's event loop; the step registered above runs in it and closes the
        // dialog with Cancel.
        s.form->SpeedTranslateClick();
        QVERIFY(seen);

        // Cancel keeps the new order in use, and the view is rebuilt with it; the file keeps
        // the old one.
        const QString view = s.form->DagenMemo->toPlainText();
        // The main view is rebuilt with the order in use: Anna's line now reads "(Monday) turns
        // 46" with her name gone.
        QVERIFY2(view.contains(QStringLiteral("(Monday) turns 46")), qPrintable(view));
        QVERIFY(!view.contains(QStringLiteral("Anna")));
        QCOMPARE(ReadFile(VocabularyPath()), fileBefore);
        QVERIFY(s.session.AutoCloseCountdown().Running());
        QVERIFY(s.form->Timer->isActive());

        // The same dialog comes back, showing the order and the words in use now (as after a
        // change of message language in the settings).
        auto* created = s.form->findChild<TWordOrderForm*>();
        QVERIFY(created != nullptr);
        // The word is changed behind the dialog's back; the reopened dialog must still show "the
        // next day", so what it shows is read each time it opens.
        s.session.WordOrderContext().SharedVocabulary().words[Word::Tomorrow] = "the next day";
        WhenOpen<TWordOrderForm>([&](TWordOrderForm& dialog) {
            // The same object as before, not a new one.
            QCOMPARE(&dialog, created);
            QCOMPARE(dialog.Positions[1][2]->text(), QStringLiteral("- "));
            QVERIFY(PaneText(dialog).contains(QStringLiteral("\nThe next day (Tuesday) Peter")));
            QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
        });
        s.form->SpeedTranslateClick();
        // Row 1 is the known-age row, and its third position (index 2) is stored under Textk3, so
        // OK writes the "- " chosen before Cancel.
        QCOMPARE(IniFile::Load(VocabularyPath()).ReadString("Order_us", "Textk3"),
                 std::string("- "));
        QCOMPARE(s.dialogs.messages.size(), messagesBefore);
    }

    void everyPositionIsReachedAndChosenByKeyboard()
    {
        Session s;
        QVERIFY(s.form->RunStartupWork());
        // Shown without exec, so the test can drive it directly instead of through WhenOpen.
        TWordOrderForm dialog(s.session, s.dialogs);
        dialog.PrepareShowing();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        // Tab walks all seventeen positions, row by row.
        std::vector<TPositionWord*> all(dialog.Positions[0]);
        all.insert(all.end(), dialog.Positions[1].begin(), dialog.Positions[1].end());
        QCOMPARE(all.size(), std::size_t{17});
        // On showing, the focus starts on the first position of the first row.
        QCOMPARE(QApplication::focusWidget(), all[0]);
        for (std::size_t i = 1; i < all.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), all[i]);
        }

        // Enter on a position opens its row's list with the focus in it; an arrow key chooses.
        TPositionWord* fourth = dialog.Positions[1][3]; // "turns "
        fourth->setFocus();
        QTest::keyClick(fourth, Qt::Key_Return);
        QComboBox* list = dialog.ChoiceList[1];
        QVERIFY(list->isVisible());
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentText(), QStringLiteral("turns "));
        // Down moves one entry from "turns " to "#Age " and takes it at once: position 3 of the
        // known-age order changes in the session and the list closes.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(s.session.Words().order.knownAge[3], std::string("#Age "));
        QVERIFY(!list->isVisible());
        QCOMPARE(QApplication::focusWidget(), fourth); // back where the user was

        // Space works as Enter; the last position shows its text and takes no choice.
        TPositionWord* last = dialog.Positions[0][7];
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Space);
        QComboBox* unknownList = dialog.ChoiceList[0];
        QVERIFY(unknownList->isVisible());
        // The unknown-age list opens on the text of the position, "- ".
        QCOMPARE(unknownList->currentText(), QStringLiteral("- "));
        QTest::keyClick(unknownList, Qt::Key_Up);
        // After Up the last position still holds "- ".
        QCOMPARE(s.session.Words().order.unknownAge[7], std::string("- "));
        QVERIFY(!unknownList->isVisible());
    }

    void translateOkTakesTheWordsAndCancelKeepsThem()
    {
        Session s;
        QVERIFY(s.form->RunStartupWork());
        TWordOrderForm dialog(s.session, s.dialogs);
        dialog.PrepareShowing();
        // Day has no field in the Translate dialog (FieldFor returns null for it), so OK must
        // leave it as it was.
        const std::string day = s.session.Words().words[Word::Day];

        WhenOpen<TTranslateForm>([&](TTranslateForm& translate) {
            QCOMPARE(translate.windowTitle(), QStringLiteral("Natalium - Translate - English"));
            QVERIFY(translate.FieldFor(Word::Day) == nullptr);
            QCOMPARE(translate.FieldFor(Word::Today)->text(), QStringLiteral("today"));
            translate.FieldFor(Word::Today)->setText(QStringLiteral("right now"));
            translate.FieldFor(Word::NoBirthDays)->setText(QStringLiteral("nobody"));
            QTest::mouseClick(translate.BtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(dialog.BtnTranslate, Qt::LeftButton);
        QCOMPARE(s.session.Words().words[Word::Today], std::string("right now"));
        // Typed as "nobody" and kept as "Nobody", while "right now" for Today keeps its lower-case
        // first letter.
        QCOMPARE(s.session.Words().words[Word::NoBirthDays], std::string("Nobody"));
        QCOMPARE(s.session.Words().words[Word::Day], day);
        // The example sentence starts with the Today word, capitalised there as "Right now".
        QVERIFY(PaneText(dialog).contains(QStringLiteral("\nRight now (Monday) Peter")));

        // Snapshot of all words; Cancel after emptying every field must leave them equal to it.
        const MessageWords before = s.session.Words().words;
        WhenOpen<TTranslateForm>([&](TTranslateForm& translate) {
            QCOMPARE(translate.FieldFor(Word::NoBirthDays)->text(), QStringLiteral("Nobody"));
            for (QLineEdit* field : translate.Fields)
                field->setText(QString());
            QTest::mouseClick(translate.BtnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(dialog.BtnTranslate, Qt::LeftButton);
        QVERIFY(s.session.Words().words == before);

        // An emptied "No BirthDays" is taken as empty.
        WhenOpen<TTranslateForm>([&](TTranslateForm& translate) {
            translate.FieldFor(Word::NoBirthDays)->clear();
            QTest::mouseClick(translate.BtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(dialog.BtnTranslate, Qt::LeftButton);
        // An emptied No BirthDays stays empty rather than falling back to a shipped word.
        QCOMPARE(s.session.Words().words[Word::NoBirthDays], std::string());
    }

    void aLineBreakInAWordCannotAddKeysToTheFile()
    {
        Session s;
        QVERIFY(s.form->RunStartupWork());
        const IniFile before = IniFile::Load(VocabularyPath());
        const std::size_t messagesBefore = s.dialogs.messages.size();
        TWordOrderForm dialog(s.session, s.dialogs);
        dialog.PrepareShowing();

        // Text with line breaks and lines shaped like ini keys and a section header, as it might
        // be pasted into a field.
        const QString pasted = QStringLiteral("in\nTextu1=#Name\r\n[Order_us]\nTextk1=-");
        WhenOpen<TTranslateForm>([&](TTranslateForm& translate) {
            translate.FieldFor(Word::In)->setText(pasted);
            translate.FieldFor(Word::Days)->setText(QStringLiteral("d\u00e4ge \u65e5 = x"));
            QTest::mouseClick(translate.BtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(dialog.BtnTranslate, Qt::LeftButton);
        // In the session the word is kept exactly as entered, line breaks included.
        QCOMPARE(QString::fromStdString(s.session.Words().words[Word::In]), pasted);
        // OK on the word-order dialog writes both order and words to the file.
        QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
        QCOMPARE(s.dialogs.messages.size(), messagesBefore);

        const IniFile after = IniFile::Load(VocabularyPath());
        // No key was added or removed in any of the four sections the dialog writes.
        for (const char* section : {"Trans_us", "Order_us", "Trans_nl", "Order_nl"})
            QCOMPARE(after.Keys(section), before.Keys(section));
        // The lines in the pasted text did not overwrite the order keys they name.
        QCOMPARE(after.ReadString("Order_us", "Textu1"), std::string("#Period "));
        QCOMPARE(after.ReadString("Order_us", "Textk1"), std::string("#Period "));
        // In the file every line-break character becomes one space: "\n" gives one space and
        // "\r\n" gives two, as between "#Name" and "[Order_us]".
        QCOMPARE(after.ReadString("Trans_us", "In"),
                 std::string("in Textu1=#Name  [Order_us] Textk1=-"));
        // Letters outside ASCII and an equals sign inside a value come back unchanged.
        QCOMPARE(after.ReadString("Trans_us", "Days"), std::string("d\u00e4ge \u65e5 = x"));
    }

    // What a screen reader says at each Tab stop, and that a position is a button it can press.
    void wordOrderNamesInTabOrder_data()
    {
        QTest::addColumn<QString>("language"); // of the interface and of the messages
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("listName");
        // Builds the name a screen reader gives each position, as its text without the trailing
        // space, a comma, the place word and its 1-based number: "#Period" first in a row becomes
        // "#Period, position 1".
        const auto positions = [](const QString& place, const QStringList& words) {
            QStringList names;
            for (qsizetype i = 0; i < words.size(); ++i)
                names << words[i] + QStringLiteral(", ") + place + QString::number(i + 1);
            return names;
        };
        // English rows: 8 positions for age unknown, then 9 for age known, then the buttons and
        // the examples pane in Tab order.
        QTest::newRow("English") << "English"
                                 << positions("position ", {"#Period", "#DayOfWeek", "#Name", "has",
                                                            "birthday", "-", "-", "-"}) +
                                        positions("position ",
                                                  {"#Period", "#DayOfWeek", "#Name", "turns",
                                                   "#Age", "-", "-", "-", "-"}) +
                                        QStringList{"Translate", "Cancel", "OK", "Help", "Examples"}
                                 << "Word for age unknown";
        // The Dutch order has the verb before the name, and the known-age row has "jaar" after the
        // age.
        QTest::newRow("Dutch") << "Dutch"
                               << positions("positie ", {"#Periode", "#Weekdag", "is", "#Naam",
                                                         "jarig", "-", "-", "-"}) +
                                      positions("positie ",
                                                {"#Periode", "#Weekdag", "wordt", "#Naam",
                                                 "#Leeftijd", "jaar", "-", "-", "-"}) +
                                      QStringList{"Vertalen", "Annuleren", "OK", "Help",
                                                  "Voorbeelden"}
                               << "Woord bij leeftijd onbekend";
    }

    void wordOrderNamesInTabOrder()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, order);
        QFETCH(QString, listName);
        std::filesystem::remove(VocabularyPath()); // the shipped words and order, unchanged
        std::string error;
        // Both languages are set over the English from init before the session is built, so it
        // starts in the chosen language.
        QVERIFY(ConfigStore().WriteString("Options", "Taal", language.toStdString(), error));
        QVERIFY(ConfigStore().WriteString("Options", "Messages", language.toStdString(), error));
        Session s;
        QVERIFY(s.form->RunStartupWork());
        TWordOrderForm dialog(s.session, s.dialogs);
        dialog.PrepareShowing();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Every control that can take the focus has an accessible name.
        QCOMPARE(test::UnnamedControls(dialog).join(", "), QString());
        QCOMPARE(test::TabSequence(), order);

        // A position is a button; its row's heading describes it; "press" chooses it.
        TPositionWord* third = dialog.Positions[0][2];
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(third);
        QVERIFY(face != nullptr);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Description), dialog.RowLabel[0]->text());
        QVERIFY(face->actionInterface() != nullptr);
        QVERIFY(face->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        // Pressing through the accessibility interface opens the row's list, as Enter does.
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QComboBox* list = dialog.ChoiceList[0];
        QVERIFY(list->isVisible());
        QCOMPARE(QApplication::focusWidget(), list);
        // A drop-down is named by its current entry; its description names the row.
        QCOMPARE(test::AccessibleName(list), list->currentText()); // as drop-downs are named
        QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Description),
                 listName);
        QCOMPARE(list->currentText(), third->text());
        // The list stands at the end of its row: Tab goes on to the second row.
        test::PressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.Positions[1][0]);
    }

    void translateNamesInTabOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("order");
        // Each field is named by its label, colon included, followed by the three buttons.
        QTest::newRow("English")
            << "English"
            << QStringList{"in:",           "days:",     "ago:",      "the day before yesterday::",
                           "yesterday:",    "today:",    "tomorrow:", "the day after tomorrow::",
                           "No Birthdays:", "sunday:",   "monday:",   "tuesday:",
                           "wednesday:",    "thursday:", "friday:",   "saterday:",
                           "had:",          "turned:",   "has:",      "turns:",
                           "birthday:",     "years:",    "one:",      "two:",
                           "three:",        "four:",     "five:",     "six:",
                           "seven:",        "eight:",    "nine:",     "OK",
                           "Cancel",        "Help"};
        QTest::newRow("Dutch") << "Dutch"
                               << QStringList{"over:",        "dagen:",      "geleden:",
                                              "eergisteren:", "gisteren:",   "vandaag:",
                                              "morgen:",      "overmorgen:", "geen verjaardagen:",
                                              "zondag:",      "maandag:",    "dinsdag:",
                                              "woensdag:",    "donderdag:",  "vrijdag:",
                                              "zaterdag:",    "was:",        "werd:",
                                              "is:",          "wordt:",      "jarig:",
                                              "jaar:",        "een:",        "twee:",
                                              "drie:",        "vier:",       "vijf:",
                                              "zes:",         "zeven:",      "acht:",
                                              "negen:",       "OK",          "Annuleren",
                                              "Help"};
    }

    // Each field is named by its own label, and Tab takes the columns top to bottom.
    void translateNamesInTabOrder()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, order);
        std::string error;
        // Only the interface language is changed; the message language stays English from init, so
        // the labels follow the interface language.
        QVERIFY(ConfigStore().WriteString("Options", "Taal", language.toStdString(), error));
        Session s;
        TWordOrderForm dialog(s.session, s.dialogs);
        // The Translate dialog belongs to the word-order dialog and is reached through it, without
        // opening the word-order dialog first.
        TTranslateForm& translate = dialog.TranslateForm();
        translate.PrepareShowing();
        translate.show();
        QVERIFY(QTest::qWaitForWindowActive(&translate));
        // On showing, the focus starts on the first field.
        QCOMPARE(QApplication::focusWidget(), translate.Fields[0]);
        QCOMPARE(test::UnnamedControls(translate).join(", "), QString());
        QCOMPARE(test::TabSequence(), order);
    }

    void helpTopicsOfTheControls()
    {
        Session s;
        TWordOrderForm dialog(s.session, s.dialogs);
        TTranslateForm& translate = dialog.TranslateForm();
        // Each control with the help topic it should lead to; a widget without a topic of its own,
        // such as the first position or a weekday field, has its dialog's topic.
        const struct {
            QWidget* widget;
            int topic;
        } cases[] = {
            {&dialog, 14000},
            {dialog.Positions[0][0], 14000},
            {dialog.ChoiceList[0], 70000},
            {dialog.ChoiceList[1], 70000},
            {&translate, 15000},
            {translate.FieldFor(Word::In), 70100},
            {translate.FieldFor(Word::NoBirthDays), 70100},
            {translate.FieldFor(Word::Nine), 70100},
            {translate.FieldFor(Word::Sunday), 15000},
            {translate.FieldFor(Word::Saterday), 15000},
        };
        // HelpContextOf is checked for each widget in turn.
        for (const auto& c : cases)
            QCOMPARE(HelpContextOf(c.widget), c.topic);
    }
};

// Creates the application and runs every private slot as a test, with init before each one.
QTEST_MAIN(TestWordOrderForm)
#include "tst_WordOrderForm.moc"
