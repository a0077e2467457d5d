// The shared dialogs: sizes of the question dialog, answers and the cancel flag through the real
// modal loop, the input dialog handing back typed text, the timed message's size and self-closing,
// what a screen reader is told of them, and the coloured button's hover colour.
#include "ManualTimers.h"
#include "ModalSteps.h"
#include "gui/dialogs/QtUserDialogs.h"
#include "gui/dialogs/TAskDlg.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/dialogs/TMessageForm.h"
#include "gui/dialogs/TYesNoDlg.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtTranslations.h"
#include "gui/support/WindowPlacement.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

using namespace natalium;

using natalium::test::WhenModal;
using natalium::test::WhenShown;

namespace {

// The rectangle of a window on the (800 x 800) test screen, with room for the dialogs centred
// on it.
const QRect kCaller(0, 100, 800, 600);
std::unique_ptr<QWidget> asker;

// The window with that rectangle that asks. The dialogs go by its rectangle, so it need not be
// on screen.
QWidget* Asker()
{
    if (!asker) {
        asker = std::make_unique<QWidget>();
        asker->setGeometry(kCaller);
    }
    return asker.get();
}
constexpr int kLineHeight = 17; // round(10.5 points x 1.6) for the 14-pixel font

struct Asked {
    bool answer;
    bool cancel;
};

Asked Ask(TYesNoDlg& dlg, bool showCancel, bool defaultYes, const QString& message)
{
    bool cancel = showCancel;
    const bool answer =
        dlg.AskQuestion(Asker(), cancel, defaultYes, QStringLiteral("Cancel"), QStringLiteral("No"),
                        QStringLiteral("Yes"), message, QStringLiteral("Natalium - Changes"));
    return {answer, cancel};
}

// Lays the dialog out for `message` without the modal loop (answered through the hook).
void Prepare(TYesNoDlg& dlg, const QString& message, bool showCancel = true)
{
    dlg.PrepareQuestion(Asker(), showCancel, true, QStringLiteral("Cancel"), QStringLiteral("No"),
                        QStringLiteral("Yes"), message, QStringLiteral("Natalium - Changes"));
}

// The focus and window activation changes that reach any object, by kind and class.
class FocusEvents : public QObject {
public:
    QStringList events;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (watched->isWidgetType())
                events << QStringLiteral("%1 %2")
                              .arg(int(event->type()))
                              .arg(QString::fromLatin1(watched->metaObject()->className()));
            break;
        default:
            break;
        }
        return false;
    }
};

QString LongText(int words)
{
    QStringList parts;
    for (int i = 0; i < words; ++i)
        parts << QStringLiteral("birthday%1").arg(i);
    return parts.join(QLatin1Char(' '));
}

int WrappedLines(const QPlainTextEdit& memo)
{
    int lines = 0;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

} // namespace

class tst_CommonDialogs : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { asker.reset(); }

    void questionWidthFollowsTheMessage()
    {
        TYesNoDlg dlg;
        Prepare(dlg, QStringLiteral("Delete this name?"));
        QCOMPARE(dlg.width(), 400);
        QCOMPARE(dlg.MessagePanel->geometry(), QRect(16, 10, 368, 2 * kLineHeight + 15));

        // Wider by the square root of the message's pixel width.
        const QString longMessage = LongText(60);
        const int pixels = QFontMetrics(VerdanaFont()).horizontalAdvance(longMessage);
        Prepare(dlg, longMessage);
        const int panel = int(std::lround(10 * std::sqrt(double(pixels))));
        QVERIFY(panel > 368);
        QCOMPARE(dlg.width(), panel + 32);
        QCOMPARE(dlg.BtnYes->x(), 16);
        QCOMPARE(dlg.BtnNo->geometry().right() + 1, dlg.width() - 16);
        QCOMPARE(dlg.BtnCancel->x(), (dlg.width() - dlg.BtnCancel->width()) / 2);

        // A short question after a long one is narrow again.
        Prepare(dlg, QStringLiteral("Save?"));
        QCOMPARE(dlg.width(), 400);
        QCOMPARE(dlg.BtnNo->x(), 400 - 110 - 16);
    }

    void questionHeightCountsLines()
    {
        TYesNoDlg dlg;
        Prepare(dlg, QStringLiteral("One line"));
        QCOMPARE(dlg.ShownLineCount(), 1);
        // text (1 + 1 lines) + 15 = panel; buttons 27 below; 30 high; 20 under them.
        QCOMPARE(dlg.height(), 2 * kLineHeight + 15 + 27 + 30 + 20);
        QCOMPARE(dlg.BtnYes->y(), 2 * kLineHeight + 15 + 27);
        const int oneLine = dlg.height();

        for (const QString& message :
             {QStringLiteral("first\rsecond\rthird"), QStringLiteral("first\r\nsecond\nthird")}) {
            Prepare(dlg, message);
            QCOMPARE(dlg.ShownLineCount(), 3);
            QCOMPARE(dlg.Message(), QStringLiteral("first\nsecond\nthird"));
            QCOMPARE(dlg.height(), oneLine + 2 * kLineHeight);
        }
    }

    void questionShowsEveryWrappedLine()
    {
        TYesNoDlg dlg;
        bool cancel = false;
        int shownLines = 0;
        int scrollRange = -1;
        WhenShown(dlg, [&] {
            shownLines = WrappedLines(*dlg.MessageMemo);
            scrollRange = dlg.MessageMemo->verticalScrollBar()->maximum();
            dlg.BtnNo->click();
        });
        dlg.AskQuestion(Asker(), cancel, true, {}, QStringLiteral("No"), QStringLiteral("Yes"),
                        LongText(80), QStringLiteral("Natalium"));
        QVERIFY(shownLines > 1);
        QVERIFY(dlg.ShownLineCount() >= shownLines);
        QCOMPARE(scrollRange, 0); // nothing hidden below the text area
    }

    void questionAnswersThroughTheModalLoop_data()
    {
        QTest::addColumn<bool>("showCancel");
        QTest::addColumn<bool>("defaultYes");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("yes") << true << true << "BtnYes" << true << false;
        QTest::newRow("no") << true << true << "BtnNo" << false << false;
        QTest::newRow("third button") << true << false << "BtnCancel" << false << true;
        QTest::newRow("two buttons, no") << false << false << "BtnNo" << false << false;
        QTest::newRow("two buttons, yes") << false << true << "BtnYes" << true << false;
    }

    void questionAnswersThroughTheModalLoop()
    {
        QFETCH(bool, showCancel);
        QFETCH(bool, defaultYes);
        QFETCH(QString, button);
        QFETCH(bool, answer);
        QFETCH(bool, cancelled);

        TYesNoDlg dlg;
        bool cancelVisible = !showCancel;
        QWidget* focused = nullptr;
        WhenShown(dlg, [&] {
            cancelVisible = dlg.BtnCancel->isVisible();
            focused = dlg.focusWidget();
            dlg.findChild<TClrBtn*>(button)->click();
        });
        const Asked asked = Ask(dlg, showCancel, defaultYes, QStringLiteral("Save Changes?"));
        QCOMPARE(cancelVisible, showCancel);
        QCOMPARE(focused, defaultYes ? dlg.BtnYes : dlg.BtnNo);
        QCOMPARE(asked.answer, answer);
        QCOMPARE(asked.cancel, cancelled);
    }

    void questionEscapeAndStaleCancel()
    {
        TYesNoDlg dlg;
        // Escape with a Cancel button is Cancel.
        WhenShown(dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        Asked asked = Ask(dlg, true, true, QStringLiteral("Save?"));
        QVERIFY(!asked.answer);
        QVERIFY(asked.cancel);

        // Without one it keeps the default answer, and an earlier Cancel does not leak into it.
        WhenShown(dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        asked = Ask(dlg, false, true, QStringLiteral("Keep the changes?"));
        QVERIFY(asked.answer);
        QVERIFY(!asked.cancel);
    }

    void questionCentresOnCaller()
    {
        TYesNoDlg dlg;
        QRect placed;
        WhenShown(dlg, [&] {
            placed = dlg.frameGeometry();
            dlg.BtnYes->click();
        });
        Ask(dlg, true, true, QStringLiteral("Save?"));
        QCOMPARE(placed.left(), kCaller.left() + (kCaller.width() - placed.width()) / 2);
        QCOMPARE(placed.top(), kCaller.top() + (kCaller.height() - placed.height()) / 2);
    }

    void theProgramsDialogsShowTheQuestionAndTheMessage()
    {
        QtUserDialogs dialogs([] { return std::string("NLD"); });
        TYesNoDlg& question = dialogs.YesNoDlg();
        QString seenCaption;
        QString seenMessage;
        WhenShown(question, [&] {
            seenCaption = question.Caption();
            seenMessage = question.Message();
            question.BtnCancel->click();
        });
        QtUserDialogs askerDialogs(dialogs, *Asker());
        Question asked;
        asked.caption = "Natalium - Wijzigingen";
        asked.message = "Wilt u de wijzigingen bewaren? (één)";
        asked.yesText = "Ja";
        asked.noText = "Nee";
        asked.cancelText = "Annuleren";
        asked.offerCancel = true;
        QCOMPARE(askerDialogs.AskQuestion(asked), Answer::Cancel);
        QCOMPARE(seenCaption, QStringLiteral("Natalium - Wijzigingen"));
        QCOMPARE(seenMessage, QStringLiteral("Wilt u de wijzigingen bewaren? (één)"));

        // A plain message: the standard message box with the program's name as its caption.
        QString shownCaption;
        QString shownText;
        WhenModal<QMessageBox>([&](QMessageBox& box) {
            shownCaption = box.windowTitle();
            shownText = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        dialogs.ShowMessage("Kan niet opslaan\rregel twee");
        QCOMPARE(shownCaption, QStringLiteral("Natalium"));
        QCOMPARE(shownText, QStringLiteral("Kan niet opslaan\nregel twee"));
    }

    void questionWithoutABoundCallerCentresOnTheWindowThatAsked()
    {
        // A modal window asks through the program's dialogs without binding them to itself (as
        // the editor's import does, once its file dialog has closed): each question comes over
        // that window, not in a screen corner, also where the window system has not made the
        // window active again after the question before.
        QDialog editor;
        editor.setModal(true);
        editor.setGeometry(260, 220, 420, 320);
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QtUserDialogs dialogs([] { return std::string("ENU"); });
        Question asked;
        asked.caption = "Natalium - Import";
        asked.message = "Take over 3 changes?";
        asked.yesText = "Yes";
        asked.noText = "No";
        for (int question = 1; question <= 2; ++question) {
            QRect placed;
            WhenShown(dialogs.YesNoDlg(), [&] {
                placed = dialogs.YesNoDlg().frameGeometry();
                dialogs.YesNoDlg().BtnYes->click();
            });
            QCOMPARE(dialogs.AskQuestion(asked), Answer::Yes);
            QCOMPARE(placed.center(), editor.frameGeometry().center());
        }
    }

    void askTextHandsBackTypedText_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << "BtnOK" << true;
        QTest::newRow("cancel") << "BtnCancel" << false;
    }

    void askTextHandsBackTypedText()
    {
        QFETCH(QString, button);
        QFETCH(bool, ok);
        TAskDlg dlg;
        QString caption;
        QWidget* focused = nullptr;
        WhenShown(dlg, [&] {
            caption = dlg.windowTitle();
            focused = dlg.focusWidget();
            dlg.AskEdit->selectAll();
            QTest::keyClicks(dlg.AskEdit, QStringLiteral("Anna"));
            dlg.findChild<TClrBtn*>(button)->click();
        });
        QString text = QStringLiteral("old");
        QCOMPARE(dlg.AskText(Asker(), text, QStringLiteral("Name:"), QStringLiteral("Name")), ok);
        QCOMPARE(text, QStringLiteral("Anna"));
        QCOMPARE(caption, QStringLiteral("Natalium - Name"));
        QCOMPARE(focused, dlg.AskEdit);
    }

    void askTextSizesToThePromptAndLanguage()
    {
        std::string language = "ENU";
        QtUserDialogs dialogs(*Asker(), [&] { return language; });
        TAskDlg& dlg = dialogs.AskDlg();
        int labelHeight = 0;
        const auto typeAndCancel = [&] {
            WhenShown(dlg, [&] {
                labelHeight = dlg.AskLabel->height();
                dlg.AskEdit->setText(QStringLiteral("typed"));
                dlg.BtnCancel->click();
            });
        };

        // A short prompt keeps the room its line needs.
        std::string text = "x";
        typeAndCancel();
        QVERIFY(!dialogs.AskText(text, "Name:", "Name"));
        QCOMPARE(text, std::string("typed"));
        QVERIFY(labelHeight >= QFontMetrics(dlg.AskLabel->font()).height());
        QCOMPARE(dlg.BtnCancel->text(), QStringLiteral("Cancel"));

        // A long prompt: about 30 pixels per wrapped line, and everything below moves down.
        const QString prompt = LongText(30);
        const int pixels = QFontMetrics(dlg.AskLabel->font()).horizontalAdvance(prompt);
        language = "NLD";
        typeAndCancel();
        dialogs.AskText(text, prompt.toStdString(), "Naam");
        QCOMPARE(labelHeight, pixels * 30 / 301);
        QCOMPARE(dlg.AskEdit->y(), 8 + labelHeight + 10);
        QCOMPARE(dlg.BtnOK->y(), dlg.AskEdit->geometry().bottom() + 11);
        QCOMPARE(dlg.height(), dlg.BtnOK->geometry().bottom() + 11);
        QCOMPARE(dlg.BtnCancel->text(), QStringLiteral("Annuleren"));
    }

    void timedMessageSizeAndLines()
    {
        TMessageForm form;
        const QFontMetrics metrics(form.MessageMemo->font());

        form.PrepareMessage(Asker(), 3000, QString(), QStringLiteral("Saved"));
        QCOMPARE(form.Text(), QStringLiteral("\nSaved"));
        QCOMPARE(form.width(), metrics.horizontalAdvance(QStringLiteral("Saved")) + 50);
        QCOMPARE(form.height(), (2 + 4) * 11);
        QCOMPARE(form.MessageMemo->textCursor().position(), form.Text().size());
        QVERIFY(!form.MessageMemo->textCursor().hasSelection());

        // The longer line decides; on a tie by characters, the second line is measured.
        form.PrepareMessage(Asker(), 3000, QStringLiteral("WWW"), QStringLiteral("iii"));
        QCOMPARE(form.Text(), QStringLiteral("\nWWW\niii"));
        QCOMPARE(form.width(), metrics.horizontalAdvance(QStringLiteral("iii")) + 50);
        QCOMPARE(form.height(), (3 + 4) * 11);

        form.PrepareMessage(Asker(), 3000, QStringLiteral("First"), QString());
        QCOMPARE(form.Text(), QStringLiteral("\nFirst"));
    }

    void timedMessageWidthCapWraps()
    {
        TMessageForm form;
        const QString line = LongText(40);
        QVERIFY(QFontMetrics(form.MessageMemo->font()).horizontalAdvance(line) > 500);
        form.ShowTimedMessage(Asker(), 5000, QStringLiteral("Backup"), line);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.width(), 500);
        QTextBlock last = form.MessageMemo->document()->lastBlock();
        QCOMPARE(last.text(), line);
        QVERIFY(last.layout()->lineCount() > 1);
        const QRect placed = form.frameGeometry();
        QCOMPARE(placed.left(), kCaller.left() + (kCaller.width() - 500) / 2);
        QCOMPARE(placed.top(), kCaller.top() + (kCaller.height() - placed.height()) / 2);
    }

    void timedMessageClosesItselfAndIsReplaced()
    {
        test::ManualTimers timers;
        TMessageForm form(nullptr, timers.Source());
        form.ShowTimedMessage(Asker(), 300, QStringLiteral("One"), QString());
        QVERIFY(form.isVisible());
        QCOMPARE(timers.ActiveInterval(), 300);
        timers.Tick();
        QVERIFY(!form.isVisible());
        QVERIFY(!timers.AnyActive());

        // Shown again while on screen: new text and a full new time.
        form.ShowTimedMessage(Asker(), 1500, QStringLiteral("First"), QString());
        const int starts = timers.Starts();
        form.ShowTimedMessage(Asker(), 1500, QStringLiteral("Second"), QString());
        QCOMPARE(timers.Starts(), starts + 1);
        QCOMPARE(timers.ActiveInterval(), 1500);
        QVERIFY(form.isVisible());
        QCOMPARE(form.Text(), QStringLiteral("\nSecond"));
        timers.Tick();
        QVERIFY(!form.isVisible());
    }

    void timedMessageIsAnAlertNamedByItsText()
    {
        TMessageForm form;
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&form);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        form.ShowTimedMessage(Asker(), 5000, QStringLiteral("Saved."),
                              QStringLiteral("3 birthdays\r\nin the list"));
        QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("Saved. 3 birthdays in the list"));
        QVERIFY(!alert->state().invisible);
        // A new text while it is on screen names it anew.
        form.ShowTimedMessage(Asker(), 5000, QStringLiteral("Restored."), QString());
        QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("Restored."));
        form.close();
    }

    void timedMessageTakesNeitherTheFocusNorTheWindow()
    {
        // A screen reader cuts the message's alert short at the next focus event, and Qt tells
        // it of one wherever the focus or the active window changes: showing the message (and
        // giving it a new text) changes neither, not even for a moment.
        QWidget owner;
        auto* field = new QLineEdit(&owner);
        owner.setGeometry(100, 150, 500, 300);
        owner.show();
        owner.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);

        FocusEvents seen;
        qApp->installEventFilter(&seen);
        TMessageForm form;
        form.ShowTimedMessage(&owner, 5000, QStringLiteral("Saved."), QString());
        QTest::qWait(100);
        form.ShowTimedMessage(&owner, 5000, QStringLiteral("Saved again."), QString());
        QTest::qWait(100);
        qApp->removeEventFilter(&seen);

        QVERIFY(form.isVisible());
        QVERIFY2(seen.events.isEmpty(), qPrintable(seen.events.join(QStringLiteral(", "))));
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(QApplication::activeWindow(), &owner);
        form.close();
    }

    void theQuestionAndThePromptReachAScreenReader()
    {
        // The question's text box never has the focus: the dialog describes itself with it.
        TYesNoDlg question;
        Prepare(question, QStringLiteral("Save the changes?\rThe list was edited."));
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&question);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Natalium - Changes"));
        QCOMPARE(dialog->text(QAccessible::Description),
                 QStringLiteral("Save the changes?\nThe list was edited."));
        Prepare(question, QStringLiteral("Overwrite?"));
        QCOMPARE(dialog->text(QAccessible::Description), QStringLiteral("Overwrite?"));

        // The input field is named by its prompt.
        TAskDlg ask;
        ask.PrepareText(Asker(), QString(), QStringLiteral("Name of the list:"),
                        QStringLiteral("Name"));
        QCOMPARE(QAccessible::queryAccessibleInterface(ask.AskEdit)->text(QAccessible::Name),
                 QStringLiteral("Name of the list:"));
    }

    void clrBtnHoverSwapsAndPaintsColours()
    {
        const QColor face(255, 255, 227);
        const QColor hover(255, 255, 136);
        QWidget window;
        auto* button = new TClrBtn(QStringLiteral("OK"), &window);
        button->setGeometry(10, 10, 104, 28);
        button->SetColors(face, hover);
        button->SetForeColor(Qt::darkBlue);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint inFace(6, 6); // inside the frame, away from the caption
        QCOMPARE(button->grab().toImage().pixelColor(inFace), face);

        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(button->BackColor(), hover);
        QCOMPARE(button->grab().toImage().pixelColor(inFace), hover);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QCOMPARE(button->BackColor(), face);
        QCOMPARE(button->HoverColor(), hover);
        QCOMPARE(button->grab().toImage().pixelColor(inFace), face);

        // The caption is drawn in the text colour.
        const QImage image = button->grab().toImage();
        bool captionInForeColor = false;
        for (int x = 0; x < image.width() && !captionInForeColor; ++x)
            for (int y = 0; y < image.height() && !captionInForeColor; ++y)
                captionInForeColor = image.pixelColor(x, y) == QColor(Qt::darkBlue);
        QVERIFY(captionInForeColor);
    }

    void qtsOwnTextsFollowTheInterfaceLanguage()
    {
        // The standard buttons and the file dialog speak Dutch with a Dutch interface, whatever
        // the system language (C here), and English again after a switch.
        QVERIFY(ApplyQtTranslations("NLD"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Annuleren"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Zoeken in:"));
        QVERIFY(ApplyQtTranslations("ENU"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(tst_CommonDialogs)
#include "tst_CommonDialogs.moc"
