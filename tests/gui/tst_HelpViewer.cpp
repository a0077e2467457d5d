// The help window and the help hook: every topic of both help files opens its own page, a topic
// a file lacks shows the default page, the hook answers only its two commands, F1 finds the
// nearest number, right-click help replaces the click, and help stays usable under a modal
// dialog.
#include "gui/help/HelpHook.h"
#include "gui/help/THelpBrowser.h"
#include "gui/help/THelpViewer.h"
#include "platform/ChmFile.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <set>

using namespace natalium;

namespace {

// Takes the folder from the NATALIUM_PROGRAM_FOLDER environment variable exactly as given, with no
// slash added. When the variable is unset or empty, it falls back to the build-time
// NATALIUM_PROGRAM_DIR plus a trailing slash.
QString ProgramFolder()
{
    const QByteArray fromEnv = qgetenv("NATALIUM_PROGRAM_FOLDER");
    return fromEnv.isEmpty() ? QStringLiteral(NATALIUM_PROGRAM_DIR "/")
                             : QString::fromLocal8Bit(fromEnv);
}

// Hands the program folder and language code to HelpFilePath, so "ENU" leads to Natalium_e.chm and
// "NLD" to Natalium_n.chm in that folder, as helpFilePathFollowsTheLanguage checks.
std::string HelpFile(const char* languageCode)
{
    return HelpFilePath(ProgramFolder().toStdString(), languageCode);
}

// Context numbers that both help files must map to pages, each page distinct from the others. 1000
// is also the number the tests expect for the main window and its default page.
const std::set<int> kTopics = {1000,  14000, 15000, 20350, 32000, 32010, 32020, 32030, 32040, 32050,
                               32051, 32054, 32055, 32056, 32058, 32059, 32060, 32070, 32081, 32083,
                               32150, 32157, 33000, 34000, 40000, 41300, 41400, 41600, 42100, 42200,
                               50000, 50100, 51000, 60000, 70000, 70100, 90000};

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT
private slots:
    // Registers QWidget* as a meta type so that signal spies in these tests can store arguments of
    // that type.
    void initTestCase() { qRegisterMetaType<QWidget*>(); }
    void everyTopicOpensItsOwnPage_data();
    void everyTopicOpensItsOwnPage();
    void missingTopicShowsTheDefaultPage();
    void pagesLinksPicturesAndContents();
    void hookAnswersOnlyTheShowCommands();
    void hookWithoutHelpFileShowsNothing_data();
    void hookWithoutHelpFileShowsNothing();
    void hooksNestAndPutBackThePreviousOne();
    void helpFilePathFollowsTheLanguage();
    void f1FindsTheNearestHelpContext();
    void rightClickOpensHelpInsteadOfClicking();
    void helpIsUsableWhileAModalDialogRuns();
    void keyboardAndScreenReaderFindTheirWay();
    void escapeAndCtrlWCloseTheWindow_data();
    void escapeAndCtrlWCloseTheWindow();
};

// One row per help file. mainTitle is the title that topic 1000 must show in that language.
void TestHelpViewer::everyTopicOpensItsOwnPage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("mainTitle");
    QTest::newRow("English") << "ENU"
                             << "Natalium: the reminder window";
    QTest::newRow("Dutch") << "NLD"
                           << "Natalium: het herinneringsvenster";
}

void TestHelpViewer::everyTopicOpensItsOwnPage()
{
    QFETCH(QString, language);
    QFETCH(QString, mainTitle);
    // HelpFile takes a C string, so the language column is converted to Latin-1 for the call.
    const std::string path = HelpFile(language.toLatin1().constData());
    THelpViewer viewer;
    viewer.SetLanguageCode(language.toStdString());
    QVERIFY2(viewer.OpenFile(QString::fromStdString(path)), qPrintable(viewer.FileError()));

    // Maps each page title to the first topic that showed it, so a repeated title can name both
    // topics in the failure message.
    std::map<QString, int> titles; // title -> topic
    for (const int topic : kTopics) {
        QVERIFY2(viewer.ShowContext(topic), qPrintable(QString::number(topic)));
        // Compares the viewer against the file's own context-to-page mapping, not against a fixed
        // list, so a remapped topic in the help file does not break the test.
        const std::optional<std::string> page =
            viewer.File().PageForContext(static_cast<std::uint32_t>(topic));
        QVERIFY(page.has_value());
        QCOMPARE(viewer.CurrentPage(), QString::fromStdString(*page));
        const QString title = viewer.PageTitle();
        QVERIFY2(!title.isEmpty(), qPrintable(QString::number(topic)));
        QCOMPARE(viewer.PageHeading(), title);
        // A page must hold more than 100 characters beyond its title. For example, a 20-character
        // title needs over 120 characters of plain text, which rules out near-empty pages.
        QVERIFY2(viewer.Browser()->toPlainText().size() > title.size() + 100,
                 qPrintable(QString::number(topic) + QStringLiteral(" has hardly any text")));
        // emplace does not overwrite. When the title is already present, added is false and where
        // points at the earlier topic, e.g. "32020 and 32010 show the same page".
        const auto [where, added] = titles.emplace(title, topic);
        QVERIFY2(added,
                 qPrintable(
                     QStringLiteral("%1 and %2 show the same page").arg(topic).arg(where->second)));
    }
    // Checked after the loop so that 1000 is proven to land on the language's main page, whatever
    // topic came last.
    QVERIFY(viewer.ShowContext(1000));
    QCOMPARE(viewer.PageTitle(), mainTitle);
}

void TestHelpViewer::missingTopicShowsTheDefaultPage()
{
    THelpViewer viewer;
    QVERIFY(viewer.OpenFile(QString::fromStdString(HelpFile("ENU"))));
    // Moving to /open.htm first means the later /main.htm checks show a real switch to the default
    // page, not a page left over from opening.
    QVERIFY(viewer.ShowContext(32010));
    QCOMPARE(viewer.CurrentPage(), QStringLiteral("/open.htm"));

    // Covers an unknown number as well as zero and a negative one. ShowContext reports false for
    // each, yet still moves to /main.htm.
    for (const int missing : {12345, 0, -1}) {
        QVERIFY(!viewer.ShowContext(missing));
        QCOMPARE(viewer.CurrentPage(), QStringLiteral("/main.htm"));
        QCOMPARE(viewer.PageTitle(), QStringLiteral("Natalium: the reminder window"));
    }

    // Through the hook as well: the window opens at the default page, never empty.
    HelpHook hook(HelpFile("NLD"));
    // The hook accepts the command even though 99999 has no page, and still creates and shows a
    // viewer.
    QVERIFY(hook.HelpCommand(kHelpCommandContext, 99999));
    QVERIFY(hook.Viewer() != nullptr);
    QVERIFY(hook.Viewer()->isVisible());
    QCOMPARE(hook.Viewer()->CurrentPage(), QStringLiteral("/main.htm"));
    QCOMPARE(hook.Viewer()->PageTitle(), QStringLiteral("Natalium: het herinneringsvenster"));
}

void TestHelpViewer::pagesLinksPicturesAndContents()
{
    THelpViewer viewer;
    // The language is set before opening, so texts the viewer makes itself, like the missing-page
    // notice, come out in Dutch.
    viewer.SetLanguageCode("NLD");
    QVERIFY(viewer.OpenFile(QString::fromStdString(HelpFile("NLD"))));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Natalium Help"));
    viewer.ShowDefaultPage();
    THelpBrowser* browser = viewer.Browser();

    // The picture and the style sheet come out of the help file.
    const QVariant picture =
        browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("natalium.png")));
    // The picture is read from the help file, and its first bytes must be the PNG file signature.
    QVERIFY(picture.toByteArray().startsWith("\x89PNG"));
    const QVariant style = browser->loadResource(QTextDocument::StyleSheetResource,
                                                 QUrl(QStringLiteral("natalium.css")));
    QVERIFY(style.toString().contains(QStringLiteral("background-color")));
    // A page absent from the file is not empty or an error; the browser returns a Dutch notice
    // page in its place.
    const QString missing =
        browser->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("nothing.htm")))
            .toString();
    QVERIFY(missing.contains(QStringLiteral("Deze pagina staat niet in het help-bestand.")));

    // A relative link resolves against the page; Back and Forward walk the history.
    QTreeWidget* contents = viewer.Contents();
    // Emitting anchorClicked stands in for a real link click without any layout. The relative
    // "toolbar.htm" is resolved against /main.htm to /toolbar.htm.
    emit browser->anchorClicked(QUrl(QStringLiteral("toolbar.htm")));
    QCOMPARE(viewer.CurrentPage(), QStringLiteral("/toolbar.htm"));
    QCOMPARE(viewer.PageTitle(), QStringLiteral("De werkbalk"));
    // The contents highlight the page shown, not the one before it.
    QVERIFY(contents->currentItem() != nullptr);
    QCOMPARE(contents->currentItem()->text(0), QStringLiteral("De werkbalk"));
    QVERIFY(browser->isBackwardAvailable());
    // Back returns to /main.htm and Forward to /toolbar.htm, so both links went into the browser
    // history.
    browser->backward();
    QCOMPARE(viewer.CurrentPage(), QStringLiteral("/main.htm"));
    browser->forward();
    QCOMPARE(viewer.CurrentPage(), QStringLiteral("/toolbar.htm"));

    // The contents mirror the page shown and open the page clicked.
    QVERIFY(contents->topLevelItemCount() > 5);
    QVERIFY(contents->currentItem() != nullptr);
    QCOMPARE(contents->currentItem()->text(0), QStringLiteral("De werkbalk"));
    const QList<QTreeWidgetItem*> found =
        contents->findItems(QStringLiteral("Instellingen"), Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    // The window must be shown and exposed before the mouse click, because visualItemRect only
    // gives a usable position for a laid-out view. scrollToItem keeps the item inside the
    // viewport.
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    contents->scrollToItem(found.first());
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                      contents->visualItemRect(found.first()).center());
    QCOMPARE(viewer.CurrentPage(), QStringLiteral("/settings.htm"));
    // After the click, the current item is the clicked entry itself, not another entry with the
    // same page.
    QCOMPARE(contents->currentItem(), found.first());
}

void TestHelpViewer::hookAnswersOnlyTheShowCommands()
{
    // Constructing the hook makes it the current one, which ShowHelpTopic later relies on.
    HelpHook hook(HelpFile("ENU"));
    QCOMPARE(HelpHook::Current(), &hook);
    // Every command except the popup and context ones returns true yet creates no viewer. This is
    // checked while no viewer exists, so Viewer() must stay null.
    for (const int command : {0, 2, 3, 9, 11, 15, 257, -1}) {
        QVERIFY(hook.HelpCommand(command, 32010)); // accepted ...
        QVERIFY(hook.Viewer() == nullptr);         // ... and nothing shown
    }
    QVERIFY(hook.HelpCommand(kHelpCommandPopup, 32030));
    QVERIFY(hook.Viewer() != nullptr);
    QCOMPARE(hook.Viewer()->CurrentPage(), QStringLiteral("/save.htm"));
    QVERIFY(hook.HelpCommand(kHelpCommandContext, 60000));
    QCOMPARE(hook.Viewer()->CurrentPage(), QStringLiteral("/calendar.htm"));
    // Command 15 is tried again here, now that a viewer is open: it must still leave the page at
    // /calendar.htm.
    QVERIFY(hook.HelpCommand(15, 1000));
    QCOMPARE(hook.Viewer()->CurrentPage(), QStringLiteral("/calendar.htm"));

    // A change of interface language changes the file and the viewer's own texts.
    hook.SetHelpFilePath(HelpFile("NLD"));
    QCOMPARE(hook.LanguageCode(), std::string("NLD"));
    QVERIFY(ShowHelpTopic(32010));
    QCOMPARE(hook.Viewer()->PageTitle(), QStringLiteral("Lees de verjaardagen"));
}

void TestHelpViewer::hookWithoutHelpFileShowsNothing_data()
{
    QTest::addColumn<QString>("path");
    // An empty path and a path in a folder that does not exist: either way the hook has no help
    // file to open.
    QTest::newRow("none named") << QString();
    QTest::newRow("in a missing folder")
        << QString::fromStdString(HelpFilePath("/nonexistent/folder/", "ENU"));
}

void TestHelpViewer::hookWithoutHelpFileShowsNothing()
{
    QFETCH(QString, path);
    HelpHook hook(path.toStdString());
    // The command is still accepted, but no viewer is created.
    QVERIFY(hook.HelpCommand(kHelpCommandContext, 1000));
    QVERIFY(hook.Viewer() == nullptr);
}

void TestHelpViewer::hooksNestAndPutBackThePreviousOne()
{
    // No hook may outlive earlier tests; each one there is a local destroyed on return.
    QVERIFY(HelpHook::Current() == nullptr);
    // With no current hook, ShowHelpTopic has nobody to ask and returns false.
    QVERIFY(!ShowHelpTopic(1000)); // nobody to answer
    {
        HelpHook outer(HelpFile("ENU"));
        {
            // Hooks behave as a stack: construction makes a hook current, and destruction puts
            // back the one that was current before it.
            HelpHook inner(HelpFile("NLD"));
            QCOMPARE(HelpHook::Current(), &inner);
        }
        QCOMPARE(HelpHook::Current(), &outer);
    }
    QVERIFY(HelpHook::Current() == nullptr);
}

void TestHelpViewer::helpFilePathFollowsTheLanguage()
{
    QCOMPARE(HelpFilePath("/opt/natalium/", "ENU"), std::string("/opt/natalium/Natalium_e.chm"));
    QCOMPARE(HelpFilePath("/opt/natalium/", "NLD"), std::string("/opt/natalium/Natalium_n.chm"));
    // An unknown language code falls back to the English file, Natalium_e.chm.
    QCOMPARE(HelpFilePath("/opt/natalium/", "xyz"), std::string("/opt/natalium/Natalium_e.chm"));
    // The path is normalised: "x/.." is removed before the file name is added.
    QCOMPARE(HelpFilePath("/opt/x/../natalium/", "NLD"),
             std::string("/opt/natalium/Natalium_n.chm"));
    // A relative folder is made absolute, beginning with '/', with the folder and file name at its
    // end.
    const std::string relative = HelpFilePath("program/", "ENU");
    QVERIFY(relative.front() == '/');
    QVERIFY(relative.ends_with("/program/Natalium_e.chm"));
}

void TestHelpViewer::f1FindsTheNearestHelpContext()
{
    HelpHook hook(HelpFile("ENU"));
    QSignalSpy spy(&hook, &HelpHook::helpKeyPressed);

    // Tree of widgets: the window carries kMainHelpContext, the panel 32000, and status 34000;
    // inPanel and plain carry no number of their own. F1 must walk up the parents to the first
    // widget that has a number.
    QWidget window;
    SetHelpContext(&window, kMainHelpContext);
    auto* panel = new QWidget(&window);
    SetHelpContext(panel, 32000);
    auto* inPanel = new QToolButton(panel);
    auto* status = new QToolButton(&window);
    SetHelpContext(status, 34000);
    auto* plain = new QToolButton(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(panel);
    layout->addWidget(status);
    layout->addWidget(plain);
    (new QVBoxLayout(panel))->addWidget(inPanel);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window must be active for setFocus to give real keyboard focus before F1 is pressed.
    window.activateWindow();

    const std::pair<QWidget*, int> cases[] = {
        {inPanel, 32000}, // no number of its own: the panel's
        {status, 34000},  // its own
        {plain, 1000},    // only the window has one
    };
    for (const auto& [widget, expected] : cases) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
        QVERIFY(!spy.isEmpty());
        // Argument 1 of helpKeyPressed is the context number found. takeLast removes that entry,
        // so one emission per press leaves the spy empty for the F2 check.
        QCOMPARE(spy.takeLast().at(1).toInt(), expected);
        QCOMPARE(hook.Viewer()->CurrentPage(),
                 QString::fromStdString(
                     *hook.Viewer()->File().PageForContext(static_cast<std::uint32_t>(expected))));
    }

    // Other keys are left alone.
    QTest::keyClick(plain, Qt::Key_F2);
    QVERIFY(spy.isEmpty());
}

void TestHelpViewer::rightClickOpensHelpInsteadOfClicking()
{
    HelpHook hook(HelpFile("ENU"));
    QWidget window;
    auto* button = new QToolButton(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    int before = 0;
    // The callback counts calls, to show it runs once for each right-click that is turned into
    // help. OwnHelpContext then confirms the number was stored on the button itself.
    InstallRightClickHelp(button, 32010, [&before] { ++before; });
    QCOMPARE(OwnHelpContext(button), 32010);
    QSignalSpy clicked(button, &QToolButton::clicked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A right-click runs the callback and opens 32010's page, /open.htm, with no clicked signal.
    QTest::mouseClick(button, Qt::RightButton);
    QCOMPARE(before, 1);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(hook.Viewer() != nullptr);
    QCOMPARE(hook.Viewer()->CurrentPage(), QStringLiteral("/open.htm"));

    // A left-click still clicks normally and does not run the callback.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(before, 1);

    // A disabled button takes no mouse input: no help, and the action before it does not run.
    hook.Viewer()->ShowContext(1000);
    button->setEnabled(false);
    QTest::mousePress(button, Qt::RightButton);
    QTest::mouseRelease(button, Qt::RightButton);
    QCOMPARE(before, 1);
    QCOMPARE(hook.Viewer()->CurrentPage(), QStringLiteral("/main.htm"));
}

void TestHelpViewer::helpIsUsableWhileAModalDialogRuns()
{
    HelpHook hook(HelpFile("ENU"));
    QDialog dialog;
    SetHelpContext(&dialog, 90000);
    auto* label = new QLabel(QStringLiteral("Question"), &dialog);
    (new QVBoxLayout(&dialog))->addWidget(label);

    QWidget* parentDuringDialog = nullptr;
    bool blocked = true;
    // A zero-delay timer fires inside dialog.exec's event loop, so F1 is pressed while the dialog
    // is modal. The lambda captures locals by reference; that works only because it runs before
    // exec returns.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(&dialog, Qt::Key_F1);
        if (THelpViewer* viewer = hook.Viewer()) {
            parentDuringDialog = viewer->parentWidget();
            // Counts as blocked if the viewer is disabled or hidden while the modal dialog runs.
            blocked = viewer->testAttribute(Qt::WA_Disabled) || !viewer->isVisible();
        }
        dialog.reject();
    });
    dialog.exec();
    QVERIFY(hook.Viewer() != nullptr);
    // During the dialog, the viewer is parented to it, so modality does not shut it out. The
    // dialog's number, 90000, leads to /question.htm.
    QCOMPARE(parentDuringDialog, static_cast<QWidget*>(&dialog));
    QVERIFY(!blocked);
    QCOMPARE(hook.Viewer()->CurrentPage(), QStringLiteral("/question.htm"));

    // Back in the main window the viewer is a window of its own again.
    QVERIFY(ShowHelpTopic(1000));
    QVERIFY(hook.Viewer()->parentWidget() == nullptr);
    QVERIFY(hook.Viewer()->isWindow());
}

void TestHelpViewer::keyboardAndScreenReaderFindTheirWay()
{
    THelpViewer viewer;
    viewer.SetLanguageCode("ENU");
    QVERIFY(viewer.OpenFile(QString::fromStdString(HelpFile("ENU"))));
    viewer.ShowDefaultPage();
    // Remembers the default page so that Alt+Home can be checked against it.
    const QString home = viewer.CurrentPage();
    viewer.show();
    viewer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));

    // A window of its own, not a filler.
    QCOMPARE(QAccessible::queryAccessibleInterface(&viewer)->role(), QAccessible::Window);
    const auto name = [](QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    };
    QCOMPARE(name(viewer.Contents()), QStringLiteral("Table of contents"));
    QCOMPARE(name(viewer.Browser()), QStringLiteral("Help page"));

    // Back, Forward and Home have keys.
    emit viewer.Browser()->anchorClicked(QUrl(QStringLiteral("toolbar.htm")));
    emit viewer.Browser()->anchorClicked(QUrl(QStringLiteral("settings.htm")));
    QCOMPARE(viewer.CurrentPage(), QStringLiteral("/settings.htm"));
    // Alt+Left and Alt+Home work while focus is in the contents tree, not only in the page.
    QTest::keyClick(viewer.Contents(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(viewer.CurrentPage(), QStringLiteral("/toolbar.htm"));
    QTest::keyClick(viewer.Contents(), Qt::Key_Home, Qt::AltModifier);
    QCOMPARE(viewer.CurrentPage(), home);

    // Tab goes through the buttons (Forward is off here), the contents and the page, in the
    // order they stand.
    QWidget* back = nullptr;
    // The Back button is found by its accessible name, since the viewer does not expose the button
    // directly.
    for (QToolButton* button : viewer.findChildren<QToolButton*>())
        if (name(button) == QLatin1String("Back"))
            back = button;
    QVERIFY(back != nullptr && back->isEnabled());
    back->setFocus(Qt::TabFocusReason);
    QStringList visited;
    // Three Tab presses from Back skip the disabled Forward button. Buttons are recorded by
    // accessible name, other widgets by class name, including the namespace.
    for (int presses = 0; presses < 3; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        visited << (qobject_cast<QToolButton*>(focus) != nullptr
                        ? name(focus)
                        : QString::fromLatin1(focus->metaObject()->className()));
    }
    QCOMPARE(visited, (QStringList{"Contents", "QTreeWidget", "natalium::THelpBrowser"}));

    // In Dutch.
    viewer.SetLanguageCode("NLD");
    QCOMPARE(name(viewer.Contents()), QStringLiteral("Inhoudsopgave"));
    QCOMPARE(name(viewer.Browser()), QStringLiteral("Helppagina"));
}

void TestHelpViewer::escapeAndCtrlWCloseTheWindow_data()
{
    // Key and modifiers are stored as int and cast back to Qt::Key and Qt::KeyboardModifiers when
    // sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("inPage"); // the keyboard in the page, else in the contents
    QTest::newRow("Escape in the contents") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    QTest::newRow("Escape in the page") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Ctrl+W in the contents") << int(Qt::Key_W) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+W in the page") << int(Qt::Key_W) << int(Qt::ControlModifier) << true;
}

void TestHelpViewer::escapeAndCtrlWCloseTheWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, inPage);
    HelpHook hook(HelpFile("ENU"));
    QVERIFY(ShowHelpTopic(32050));
    THelpViewer* viewer = hook.Viewer();
    QVERIFY(viewer != nullptr && viewer->isVisible());
    // The window must be active so that the key reaches the focused widget and closes the viewer.
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QWidget* focus = inPage ? static_cast<QWidget*>(viewer->Browser()) : viewer->Contents();
    focus->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Closing only hides the viewer: the same pointer is later checked and shown again by
    // ShowHelpTopic, so the hook reuses it.
    QVERIFY(!viewer->isVisible());
    // Asked again, it comes back.
    QVERIFY(ShowHelpTopic(1000));
    QVERIFY(viewer->isVisible());
}

QTEST_MAIN(TestHelpViewer)
#include "tst_HelpViewer.moc"
