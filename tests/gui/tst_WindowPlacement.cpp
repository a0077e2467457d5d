// Windows that a window system places by itself (Wayland) go by transient parents: the timed
// message and the shared dialogs are tied to the window they were opened from, which is found
// from the rectangle the caller gives. Every window is shown within the usable area of its
// screen, on common laptop screens too, without changing what is stored. And the program names
// itself to the desktop.
#include "ListsFixture.h"
#include "MainWindowFixture.h"
#include "ModalSteps.h"
#include "core/app/ProgramSession.h"
#include "core/model/EditState.h"
#include "core/settings/SettingsEnvironment.h"
#include "gui/app/MainProgram.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/QtUserDialogs.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/dialogs/TMessageForm.h"
#include "gui/dialogs/TYesNoDlg.h"
#include "gui/editing/TEditForm.h"
#include "gui/settings/TOptionsForm.h"
#include "gui/support/WindowPlacement.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <fstream>
#include <memory>

using namespace natalium;
using natalium::test::WhenShown;

namespace {

// The test's screens, side by side (see main below): a 1366 x 768 laptop, a 1280 x 800 one, a
// 1920 x 1080 screen at 150 %, which leaves 1280 x 720 to lay windows out in, and a 1366 x 768
// and a 1280 x 720 screen that Qt scales by 1.5 (QT_SCALE_FACTOR=1.5 on such a laptop): 910 x 512
// and 853 x 480 to lay windows out in.
constexpr const char* kScreens = R"({"screens": [
  {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
   "logicalDpi": 96, "logicalBpi": 96, "dpr": 1},
  {"name": "wide", "x": 1366, "y": 0, "width": 1280, "height": 800,
   "logicalDpi": 96, "logicalBpi": 96, "dpr": 1},
  {"name": "scaled", "x": 2646, "y": 0, "width": 1280, "height": 720,
   "logicalDpi": 96, "logicalBpi": 96, "dpr": 1.5},
  {"name": "laptop-1.5", "x": 3926, "y": 0, "width": 1366, "height": 768,
   "logicalDpi": 96, "logicalBpi": 96, "dpr": 1},
  {"name": "small-1.5", "x": 5292, "y": 0, "width": 1280, "height": 720,
   "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})";
constexpr const char* kScaleFactors = "laptop-1.5=1.5;small-1.5=1.5";

QScreen* Screen(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

void Settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

void ShowAt(QWidget& window, int left, int top)
{
    window.resize(400, 300);
    window.move(left, top);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

QString Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

QWindow* TransientParentOf(const QWidget& window)
{
    return window.windowHandle() != nullptr ? window.windowHandle()->transientParent() : nullptr;
}

} // namespace

class tst_WindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void fitWithin_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("shown");
        // The lists window as stored by default (ListsTop 50, ListsLeft 150, ListsHeight 800)
        // with a title bar of 31 pixels.
        const QRect lists(150, 50, 671, 831);
        QTest::newRow("fits: left alone") << QRect(0, 0, 1366, 768) << QRect(100, 100, 702, 431)
                                          << QSize() << QRect(100, 100, 702, 431);
        QTest::newRow("lists on 1366x768")
            << QRect(0, 0, 1366, 768) << lists << QSize() << QRect(150, 0, 671, 768);
        QTest::newRow("lists on 1280x800")
            << QRect(0, 0, 1280, 800) << lists << QSize() << QRect(150, 0, 671, 800);
        QTest::newRow("lists on 1920x1080 at 150%")
            << QRect(0, 0, 1280, 720) << lists << QSize() << QRect(150, 0, 671, 720);
        QTest::newRow("lists below a top panel")
            << QRect(0, 32, 1366, 736) << lists << QSize() << QRect(150, 32, 671, 736);
        QTest::newRow("lists on a second screen")
            << QRect(1366, 0, 1280, 800) << lists.translated(1366, 0) << QSize()
            << QRect(1516, 0, 671, 800);
        QTest::newRow("past the right and bottom edges: moved in")
            << QRect(0, 0, 1280, 800) << QRect(1000, 700, 400, 300) << QSize()
            << QRect(880, 500, 400, 300);
        QTest::newRow("past the left and top edges: moved in")
            << QRect(0, 32, 1280, 768) << QRect(-50, -20, 400, 300) << QSize()
            << QRect(0, 32, 400, 300);
        QTest::newRow("shrunk no further than the window allows")
            << QRect(0, 0, 1280, 720) << QRect(0, 0, 800, 900) << QSize(700, 750)
            << QRect(0, 0, 800, 750);
        QTest::newRow("a fixed size too large: at the area's corner")
            << QRect(0, 0, 1280, 720) << QRect(300, 300, 1400, 800) << QSize(1400, 800)
            << QRect(0, 0, 1400, 800);
    }

    void fitWithin()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, wanted);
        QFETCH(QSize, minimum);
        QFETCH(QRect, shown);
        QCOMPARE(FitWithin(wanted, available, minimum), shown);
    }

    void listsWindowFitsEachScreenAndKeepsTheStoredPlaceAndHeight_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1366x768") << QStringLiteral("laptop");
        QTest::newRow("1280x800") << QStringLiteral("wide");
        QTest::newRow("1920x1080 at 150%") << QStringLiteral("scaled");
        QTest::newRow("1366x768 at 1.5") << QStringLiteral("laptop-1.5");
        QTest::newRow("1280x720 at 1.5") << QStringLiteral("small-1.5");
    }

    void listsWindowFitsEachScreenAndKeepsTheStoredPlaceAndHeight()
    {
        QFETCH(QString, screen);
        const QScreen* target = Screen(screen);
        QVERIFY(target != nullptr);
        const int left = target->geometry().left() + 150;
        ConfigStore store;
        std::string error;
        QVERIFY(store.WriteInteger("Defaults", "ListsTop", 50, error));
        QVERIFY(store.WriteInteger("Defaults", "ListsLeft", left, error));
        QVERIFY(store.WriteInteger("Defaults", "ListsHeight", 800, error));
        {
            test::ListsWindow w;
            QVERIFY(w.form->BuildList(ListKind::NameList));
            w.form->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
            Settle(); // the first paint fits it again, its frame known
            const QRect shown = w.form->frameGeometry();
            QVERIFY2(target->availableGeometry().contains(shown), qPrintable(Text(shown)));
            QVERIFY(w.form->height() < 800); // shrunk
            QCOMPARE(shown.left(), left);    // and moved only up
        }
        // What the screen made of it is not stored.
        QCOMPARE(store.ReadInteger("Defaults", "ListsHeight", 0), 800);
        QCOMPARE(store.ReadInteger("Defaults", "ListsTop", 0), 50);
        QCOMPARE(store.ReadInteger("Defaults", "ListsLeft", 0), left);

        // What the user does is.
        {
            test::ListsWindow w;
            w.form->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
            Settle();
            w.form->resize(w.form->width(), 500);
            w.form->move(left + 10, 20);
        }
        QCOMPARE(store.ReadInteger("Defaults", "ListsHeight", 0), 500);
        QCOMPARE(store.ReadInteger("Defaults", "ListsTop", 0), 20);
        QCOMPARE(store.ReadInteger("Defaults", "ListsLeft", 0), left + 10);
    }

    void editorFitsEachScreenAndKeepsTheStoredPlaceAndHeight_data()
    {
        listsWindowFitsEachScreenAndKeepsTheStoredPlaceAndHeight_data();
    }

    void editorFitsEachScreenAndKeepsTheStoredPlaceAndHeight()
    {
        QFETCH(QString, screen);
        const QScreen* target = Screen(screen);
        QVERIFY(target != nullptr);
        const int left = target->geometry().left() + 150;
        ConfigStore store;
        std::string error;
        QVERIFY(store.WriteInteger("Defaults", "EditTop", 60, error));
        QVERIFY(store.WriteInteger("Defaults", "EditLeft", left, error));
        QVERIFY(store.WriteInteger("Defaults", "EditHeight", 900, error));
        EntryList entries;
        entries.Reset({"Name", "Date", "Age"});
        AppState state;
        EditState edits;
        edits.ListRead();
        TSettings settings;
        SettingsControls controls;
        {
            TEditForm form(ListEditing(entries, state, edits, settings, controls), ConfigStore());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            Settle(); // fitted again once its frame is known
            const QRect shown = form.frameGeometry();
            QVERIFY2(target->availableGeometry().contains(shown), qPrintable(Text(shown)));
            QVERIFY(form.height() < 900);
            QCOMPARE(shown.left(), left);
        }
        QCOMPARE(store.ReadInteger("Defaults", "EditHeight", 0), 900);
        QCOMPARE(store.ReadInteger("Defaults", "EditTop", 0), 60);
        QCOMPARE(store.ReadInteger("Defaults", "EditLeft", 0), left);
    }

    // The settings dialog as designed where the screen has room for it; on a screen too low,
    // its body scrolls within the usable area, with OK and Cancel always in sight, and Tab
    // brings each control into view.
    void settingsDialogFitsEachScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1366x768") << QStringLiteral("laptop") << false;
        QTest::newRow("1366x768 at 1.5") << QStringLiteral("laptop-1.5") << true;
        QTest::newRow("1280x720 at 1.5") << QStringLiteral("small-1.5") << true;
    }

    void settingsDialogFitsEachScreen()
    {
        QFETCH(QString, screen);
        QFETCH(bool, scrolls);
        const QScreen* target = Screen(screen);
        QVERIFY(target != nullptr);
        const QPoint stored = target->geometry().topLeft() + QPoint(100, 50);
        ConfigStore store;
        std::string error;
        QVERIFY(store.WriteInteger("Defaults", "OptionsLeft", stored.x(), error));
        QVERIFY(store.WriteInteger("Defaults", "OptionsTop", stored.y(), error));
        test::MainWindowFixture<> window;
        TOptionsForm form(window.session, window.dialogs, window.environment, {}, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Settle();
        const QRect shown = form.frameGeometry();
        QVERIFY2(target->availableGeometry().contains(shown), qPrintable(Text(shown)));
        if (!scrolls)
            QCOMPARE(form.size(), QSize(665, 700));
        const auto inSight = [](const QWidget* control) {
            return control->visibleRegion().boundingRect() == control->rect();
        };
        QVERIFY(inSight(form.BtnOK));
        QVERIFY(inSight(form.BtnCancel));
        // Tab reaches every control in sight, down to the mail address and back up.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.PathEdit->setFocus();
        QStringList outOfSight;
        for (int step = 0; step < 30; ++step) {
            QWidget* focus = QApplication::focusWidget();
            if (!inSight(focus))
                outOfSight << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
            if (QApplication::focusWidget() == form.PathEdit)
                break;
        }
        QCOMPARE(outOfSight.join(QStringLiteral(", ")), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.PathEdit));
    }

    void mainWindowFitsItsScreenAndKeepsTheStoredSize()
    {
        ConfigStore store;
        std::string error;
        QVERIFY(store.WriteInteger("Defaults", "Top", 300, error));
        QVERIFY(store.WriteInteger("Defaults", "Left", 1000, error));
        QVERIFY(store.WriteInteger("Defaults", "Width", 700, error));
        QVERIFY(store.WriteInteger("Defaults", "Height", 900, error));
        test::MainWindowFixture<> window(test::MainWindowOptions().OnScreen({1366, 768}));
        ProgramSession& session = window.session;
        TMainForm& form = *window.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(window.Start());
        const QRect available = Screen(QStringLiteral("laptop"))->availableGeometry();
        QVERIFY(available.contains(form.frameGeometry()));
        QVERIFY(form.DagenMemo->geometry().bottom() < form.StatusPanel->y());
        const WindowGeometry stored = GeometryToStore(form, session.MainWindow());
        QCOMPARE(stored.height, 900);
        QCOMPARE(stored.width, 700);
        QCOMPARE(stored.top, 300);
        QCOMPARE(stored.left, 1000);
        form.resize(640, 480); // the user's own size
        QCOMPARE(GeometryToStore(form, session.MainWindow()).height, 480);
        QCOMPARE(GeometryToStore(form, session.MainWindow()).width, 640);
    }

    void dialogsStayOnTheirCallersScreen_data()
    {
        QTest::addColumn<QRect>("caller");
        QTest::addColumn<QString>("screen");
        QTest::newRow("caller in the bottom right corner")
            << QRect(1200, 700, 160, 60) << QStringLiteral("laptop");
        QTest::newRow("caller at a screen's left edge")
            << QRect(1366, 300, 100, 100) << QStringLiteral("wide");
        QTest::newRow("caller on the scaled screen, bottom")
            << QRect(3000, 690, 300, 30) << QStringLiteral("scaled");
    }

    void dialogsStayOnTheirCallersScreen()
    {
        QFETCH(QRect, caller);
        QFETCH(QString, screen);
        // The dialogs go by the rectangle of the window that asks; it need not be on screen.
        QWidget asking;
        asking.setGeometry(caller);
        TYesNoDlg question;
        question.PrepareQuestion(&asking, true, true, QStringLiteral("Cancel"),
                                 QStringLiteral("No"), QStringLiteral("Yes"),
                                 QStringLiteral("Save Changes?"), QStringLiteral("Natalium"));
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        QVERIFY(Screen(screen)->availableGeometry().contains(question.frameGeometry()));
        question.hide();

        TMessageForm message;
        message.ShowTimedMessage(&asking, 5000, QStringLiteral("Saved."), {});
        QVERIFY(Screen(screen)->availableGeometry().contains(message.frameGeometry()));
        message.close();
    }

    void timedMessageIsTiedToItsWindow()
    {
        QWidget main;
        QWidget other;
        ShowAt(main, 50, 60);
        ShowAt(other, 500, 300);

        TMessageForm message;
        message.ShowTimedMessage(&main, 5000, QStringLiteral("Saved."), {});
        QVERIFY(message.isVisible());
        QCOMPARE(TransientParentOf(message), main.windowHandle());
        message.close();

        // Reused for another window, it is that window's.
        message.ShowTimedMessage(&other, 5000, QStringLiteral("Saved."), {});
        QCOMPARE(TransientParentOf(message), other.windowHandle());
        message.close();
    }

    void dialogsAskedForAWindowAreTiedToIt()
    {
        QWidget main;
        QWidget other;
        ShowAt(main, 50, 60);
        ShowAt(other, 500, 300);
        QtUserDialogs dialogs([] { return std::string("ENU"); });
        WindowDialogs mainDialogs(dialogs, &main);
        mainDialogs.ShowTimedMessage(5000, "Saved.", {});
        TMessageForm& message = dialogs.MessageForm();
        QCOMPARE(TransientParentOf(message), main.windowHandle());
        const QRect onMain = message.frameGeometry();
        QCOMPARE(onMain.center().x(), main.frameGeometry().center().x());
        message.close();

        // Bound again for another window, the dialogs are that window's, not the first one's.
        WindowDialogs otherDialogs(mainDialogs, &other);
        otherDialogs.ShowTimedMessage(5000, "Saved.", {});
        QCOMPARE(TransientParentOf(message), other.windowHandle());
        QVERIFY(message.frameGeometry() != onMain);
        message.close();
    }

    void questionIsTiedToItsWindow()
    {
        QWidget main;
        ShowAt(main, 80, 90);
        TYesNoDlg dlg;
        bool cancel = true;
        dlg.PrepareQuestion(&main, cancel, true, QStringLiteral("Cancel"), QStringLiteral("No"),
                            QStringLiteral("Yes"), QStringLiteral("Save Changes?"),
                            QStringLiteral("Natalium"));
        QCOMPARE(TransientParentOf(dlg), main.windowHandle());
    }

    // Two windows on the same place with the same size (the editor opened right over the main
    // window) ask in turn, each through its own dialogs, and then a window that is gone: each
    // question belongs to the window that asked it, centred on it, and nothing of one asking is
    // left for the next.
    void callerWindowIsFoundByItsRectangle()
    {
        // A dialog's caller is the window it is made with, not one looked up by its rectangle:
        // it centres on that window's outer rectangle and becomes its transient child, also
        // when another window stands at the same place.
        QWidget main;
        QWidget other;
        ShowAt(main, 120, 130);
        ShowAt(other, 120, 130);
        const DialogOwner owner(&main);
        QCOMPARE(DialogAreaOf(owner), OuterRectOf(main));
        QDialog dialog;
        dialog.resize(200, 100);
        CentreOnOwner(dialog, owner);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(TransientParentOf(dialog), main.windowHandle());
        // Within the rounding of the halves of two sizes.
        const QPoint off = dialog.frameGeometry().center() - main.frameGeometry().center();
        QVERIFY2(off.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("off by %1, %2").arg(off.x()).arg(off.y())));
        // Without a window there is no caller: nothing to centre on, no window to belong to.
        QCOMPARE(DialogAreaOf(DialogOwner()), QRect());
    }

    void windowsAskingInTurnEachGetTheirOwnDialogs()
    {
        QWidget main;
        QWidget editor;
        ShowAt(main, 120, 130);
        ShowAt(editor, 120, 130);
        auto gone = std::make_unique<QWidget>();
        ShowAt(*gone, 600, 400);
        QtUserDialogs dialogs([] { return std::string("ENU"); });
        WindowDialogs mainDialogs(dialogs, &main);
        WindowDialogs editorDialogs(dialogs, &editor);
        WindowDialogs goneDialogs(dialogs, gone.get());
        gone.reset();
        Question question;
        question.caption = "Natalium";
        question.message = "Save Changes?";
        question.yesText = "Yes";
        question.noText = "No";
        struct Asking {
            UserDialogs* dialogs;
            QWidget* owner; // the window the question is to come over
        };
        const auto ask = [&](const Asking& asking) {
            TYesNoDlg& dlg = dialogs.YesNoDlg();
            QWindow* tiedTo = nullptr;
            QPoint centre;
            WhenShown(dlg, [&] {
                tiedTo = TransientParentOf(dlg);
                centre = dlg.frameGeometry().center();
                dlg.BtnNo->click();
            });
            QCOMPARE(asking.dialogs->AskQuestion(question), Answer::No);
            QCOMPARE(tiedTo, asking.owner->windowHandle());
            QCOMPARE(centre, asking.owner->frameGeometry().center());
        };
        for (const Asking& asking : {Asking{&editorDialogs, &editor}, Asking{&mainDialogs, &main},
                                     Asking{&editorDialogs, &editor}}) {
            ask(asking);
            if (QTest::currentTestFailed())
                return;
        }
        // The dialogs of a window that is gone come over the window the user works in.
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        ask({&goneDialogs, &main});
    }

    void printMenuOpensAtItsButton()
    {
        // Also run under weston by the Wayland session test, which checks that the menu is a
        // pop-up of the window there: only then does the compositor put it at its button.
        test::MainWindowFixture<> window(test::MainWindowOptions().OnScreen({1366, 768}));
        TMainForm& form = *window.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(window.Start());
        QRect menuAt;
        QWindow* owner = nullptr;
        QTimer::singleShot(100, &form, [&] {
            menuAt = form.PopupPrint->geometry();
            owner = TransientParentOf(*form.PopupPrint);
            form.PopupPrint->close(); // nothing chosen
        });
        form.SpeedPrintClick();
        QCOMPARE(menuAt.topLeft(), form.SpeedPrint->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(owner, form.windowHandle());
        QCOMPARE(form.PopupPrint->windowType(), Qt::Popup); // a menu again for the next time
    }

    void programNamesItself()
    {
        // No icon theme has the icon (a run from the build tree): the program's own is used.
        QIcon::setThemeSearchPaths({});
        SetApplicationIdentity();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("natalium"));
        QVERIFY(!QApplication::windowIcon().pixmap(48).isNull());
        QWidget main;
        QVERIFY(!main.windowIcon().pixmap(48).isNull());
    }
};

int main(int argc, char** argv)
{
    // The test screens, except where a run under a Wayland compositor is asked for.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("wayland")) {
        const std::string config = qgetenv("NATALIUM_TEST_SCRATCH").toStdString() + "/screens.json";
        std::ofstream(config) << kScreens;
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
        qputenv("QT_SCREEN_SCALE_FACTORS", kScaleFactors);
    }
    QApplication application(argc, argv);
    tst_WindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WindowPlacement.moc"
