// Windows that a window system places by itself (Wayland) go by transient parents: the timed
// message and the shared dialogs are tied to the window they were opened from, which is found
// from the rectangle the caller gives. And the program names itself to the desktop.
#include "gui/app/MainProgram.h"
#include "gui/editing/TMessageForm.h"
#include "gui/editing/TYesNoDlg.h"
#include "gui/support/WindowPlacement.h"

#include <QApplication>
#include <QIcon>
#include <QTest>
#include <QWindow>

using namespace natalium;

namespace {

void ShowAt(QWidget& window, int left, int top)
{
    window.resize(400, 300);
    window.move(left, top);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

QWindow* TransientParentOf(const QWidget& window)
{
    return window.windowHandle() != nullptr ? window.windowHandle()->transientParent() : nullptr;
}

} // namespace

class tst_WindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void timedMessageIsTiedToItsWindow()
    {
        QWidget main;
        QWidget other;
        ShowAt(main, 50, 60);
        ShowAt(other, 500, 300);

        TMessageForm message;
        message.ShowTimedMessage(CallerRectOf(main), 5000, QStringLiteral("Saved."), {});
        QVERIFY(message.isVisible());
        QCOMPARE(TransientParentOf(message), main.windowHandle());
        message.close();

        // Reused for another window; callers also give the client size at the frame's corner.
        message.ShowTimedMessage(CallerRect{other.y(), other.x(), other.width(), other.height()},
                                 5000, QStringLiteral("Saved."), {});
        QCOMPARE(TransientParentOf(message), other.windowHandle());
        message.close();
    }

    void questionIsTiedToItsWindow()
    {
        QWidget main;
        ShowAt(main, 80, 90);
        TYesNoDlg dlg;
        bool cancel = true;
        dlg.PrepareQuestion(CallerRectOf(main), cancel, true, QStringLiteral("Cancel"),
                            QStringLiteral("No"), QStringLiteral("Yes"),
                            QStringLiteral("Save Changes?"), QStringLiteral("Natalium"));
        QCOMPARE(TransientParentOf(dlg), main.windowHandle());
    }

    void callerWindowIsFoundByItsRectangle()
    {
        QWidget main;
        ShowAt(main, 120, 130);
        QCOMPARE(CallerWindow(CallerRectOf(main)), &main);
        // Not itself, and no hidden window.
        QVERIFY(CallerWindow(CallerRectOf(main), &main) != &main);
        main.hide();
        QVERIFY(CallerWindow(CallerRectOf(main)) != &main);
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

QTEST_MAIN(tst_WindowPlacement)
#include "tst_WindowPlacement.moc"
