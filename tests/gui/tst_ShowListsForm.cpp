// The lists window on a real session: the save prompt, the sorts around the build, the
// document the user edits and what the actions write from it, the mail helper, the layout and
// geometry, and the command line writing the same documents.
#include "ListsFixture.h"
#include "ModalSteps.h"

#include "core/lists/ListActions.h"
#include "core/lists/RtfWriter.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/editing/BirthdayTableModel.h"
#include "platform/AtomicWrite.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <filesystem>

#include <sys/stat.h>

using namespace natalium;
using namespace natalium::test;

namespace {

const char* const kList =
    "17-03-1990 Bert\r\n05-03-1980 Anna\r\n02-01-3000 Carla\r\n20-12-1970 Daan\r\n";

std::string ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

std::string WorkingFile(const ListsWindow& w)
{
    return WorkingFilePath(w.session.Settings().DataFolder);
}

} // namespace

class TestShowListsForm : public QObject {
    Q_OBJECT
private slots:
    void init() { WriteDataFile(kList); }

    void savePromptNoKeepsTheEditsUnsavedUntilTheProgramCloses()
    {
        ListsWindow w;
        const std::string dataFile = DataFilePath(w.session.Settings().DataFolder);
        const std::string before = ReadFile(dataFile);
        // An edit made in the editor and not saved.
        w.session.SetEditor([&w](const std::string&) {
            w.session.EditorContext().SetCell(kNameColumn, 1, "Bert Gewijzigd");
            return true;
        });
        RecordingDialogs editDialogs;
        w.session.Edit(editDialogs);
        QVERIFY(w.session.EditFlags().SaveEnabled());
        w.dialogs.answers.push_back(Answer::No);

        // The year calendar sorts the list by date and back to name order on its own.
        QVERIFY(w.form->BuildList(ListKind::YearCalendar));
        QCOMPARE(w.dialogs.questions.size(), std::size_t(1));
        QCOMPARE(w.dialogs.questions[0].caption,
                 std::string("Natalium - Toon/Mail/Print Lijsten - Changes"));
        QVERIFY(w.form->RichEdit->toPlainText().contains(QStringLiteral("Bert Gewijzigd  .")));
        QCOMPARE(ReadFile(dataFile), before);
        // Still unsaved, and Save still possible.
        QVERIFY(w.session.EditFlags().SaveEnabled());
        QVERIFY(w.session.EditFlags().Changed());

        // Closing offers to keep them, and Yes writes them.
        RecordingDialogs closeDialogs;
        closeDialogs.answers = {Answer::Yes, Answer::Yes};
        QVERIFY(w.session.CloseRequest(closeDialogs, "Natalium", {1, 2, 300, 200}));
        QVERIFY(!closeDialogs.questions.empty());
        QVERIFY2(ReadFile(dataFile).find("Bert Gewijzigd") != std::string::npos,
                 ReadFile(dataFile).c_str());
    }

    void aLongListIsShownBeforeItsLastLinesAreLaidOut()
    {
        // An address book of thousands: the window shows the top of the list at once and lays
        // out the rest while the user reads; what the list holds, and what is saved, is whole.
        std::string lines;
        for (int i = 0; i < 3000; ++i)
            lines += "0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 3) + "-19" +
                     std::to_string(30 + i % 60) + " Person " + std::to_string(i) + "\r\n";
        WriteDataFile(lines);
        ListsWindow w;
        for (const ListKind kind : {ListKind::NameList, ListKind::YearCalendar}) {
            // The window was open before, with a list in it, as the second list of a session.
            w.form->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
            w.form->hide();
            const QPointer<QTextDocument> before = w.form->RichEdit->document();
            QVERIFY(w.form->BuildList(kind));
            const QTextDocument* document = w.form->RichEdit->document();
            QVERIFY(document->blockCount() > 3000);
            QCOMPARE(document->lastBlock().layout()->lineCount(), 0);
            QVERIFY(document->lastBlock().text().contains(QStringLiteral("Person")));
            QTRY_VERIFY(before.isNull()); // the list shown before goes
            QCOMPARE(w.form->EditedDocument().paragraphs.size(),
                     static_cast<std::size_t>(document->blockCount()));
            // The user's own typing can be undone; the list itself cannot be undone away.
            QVERIFY(!document->isUndoAvailable());
            QVERIFY(document->isUndoRedoEnabled());
        }
    }

    void theLeadersOfTheWindowsFontAreThoseOfAWholeMeasurement()
    {
        // The window adds up the widths of a name's characters and neighbouring pairs instead
        // of shaping every name: the widths, and so the dots, must be exactly Qt's own for the
        // whole text, kerned pairs and ligatures included; other scripts are measured whole.
        const QFontMetricsF metrics(TShowListsForm::ListFont());
        const TextWidth whole = [&metrics](const std::string& text) {
            return metrics.horizontalAdvance(QString::fromStdString(text));
        };
        const TextWidth window = TShowListsForm::ListTextWidth();
        std::vector<std::string> names = {
            // Kerned pairs, the ligatures ff, fi and fl, spaces, signs, a long name.
            "", "A", "AV", "AVAVAV", "To", "Tom Tafel", "Wa Ty", "L'Ami", "Affi", "Jeff Raffles",
            "ff-ffl", "fi fl ffi", "Yves V. Wouters", "  Jan de Vries  ", "Q.", "~`!@#$%^&*()",
            std::string(90, 'W'),
            // Accents made one way and the other, Hebrew, Arabic, Chinese, a tab.
            "Zo\u00EB", "Zoe\u0308", "Ren\u00E9e", "\u0141ukasz", "\u05D3\u05D5\u05D3 Cohen",
            "\u0645\u062D\u0645\u062F", "\u738B\u5C0F\u660E Wang", "Anna\tTab"};
        // And many names of printable ASCII, every pair of characters likely among them.
        std::uint32_t seed = 20261214;
        for (int i = 0; i < 3000; ++i) {
            std::string name;
            const std::size_t length = 1 + (seed >> 8) % 24;
            for (std::size_t c = 0; c < length; ++c) {
                seed = seed * 1664525u + 1013904223u;
                name += static_cast<char>(' ' + (seed >> 16) % 95);
            }
            names.push_back(name);
        }
        for (const std::string& name : names) {
            QCOMPARE(window(name + "  "), whole(name + "  "));
            for (const double limit : {kYearCalendarDotLimit, kNameListDotLimit})
                QCOMPARE(DotLeaders(limit, window).For(name), DotLeader(name, limit, whole));
        }
    }

    void theListsOwnSortsAreNoEdit()
    {
        // Two people of the same name, whom the sort by date puts the other way round.
        WriteDataFile("20-12-1970 Anna\r\n17-07-1990 Anna\r\n05-03-1980 Bert\r\n");
        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::YearCalendar));
        QVERIFY(w.dialogs.questions.empty());
        QVERIFY(!w.session.EditFlags().SaveEnabled());
        QVERIFY(!w.session.EditFlags().Changed());
        QCOMPARE(w.session.Entries().Cell(kDateColumn, 1), std::string("20-12-1970"));
        QCOMPARE(w.editor->Model()->IndexOf(kDateColumn, 1).data().toString(),
                 QStringLiteral("20-12-1970"));
    }

    void yearCalendarLeavesTheGridInNameOrder()
    {
        ListsWindow w;
        QCOMPARE(w.session.Controls().RadioSorteer, 0);
        QVERIFY(w.form->BuildList(ListKind::YearCalendar));
        const std::vector<std::string> byName = {"Anna", "Bert", "Carla", "Daan"};
        QCOMPARE(w.Names(), byName);
        // The editor's grid shows that order too.
        QCOMPARE(w.editor->Model()->IndexOf(kNameColumn, 1).data().toString(),
                 QStringLiteral("Anna"));
        QVERIFY(!w.session.EditFlags().SaveEnabled());

        const QStringList lines = w.form->RichEdit->toPlainText().split(QChar('\n'));
        const auto at = [&lines](const char* start) {
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines[i].startsWith(QString::fromUtf8(start)))
                    return i;
            return qsizetype(-1);
        };
        QVERIFY(at("02\tCarla") >= 0);
        QVERIFY(at("02\tCarla") < at("05\tAnna"));
        QVERIFY(at("05\tAnna") < at("17\tBert"));
        QVERIFY(at("17\tBert") < at("20\tDaan"));
        QVERIFY(lines[2].startsWith(QStringLiteral("Jaarkalender (")));
    }

    void aDateThatCannotBeReadIsReportedOnceAndTheWindowNotShown()
    {
        WriteDataFile("05-03-1980 Anna\r\n31-02-1990 Bert\r\n");
        ListsWindow w;
        bool opened = false; // set only if the modal loop runs
        QTimer::singleShot(0, w.form.get(), [&] {
            opened = true;
            w.form->reject();
        });
        w.form->ShowYearCalendar();
        QVERIFY(!opened);
        QCOMPARE(w.dialogs.messages.size(), std::size_t(1));
        QVERIFY2(w.dialogs.messages[0].find("31-02-1990") != std::string::npos,
                 w.dialogs.messages[0].c_str());
        QVERIFY(!w.session.EditFlags().SaveEnabled());
    }

    void theActionsUseTheEditedDocument()
    {
        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::NameList));
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        w.form->RichEdit->setFocus();
        w.form->RichEdit->moveCursor(QTextCursor::End);
        // Tab moves on to the buttons: a tab comes in as pasted text does.
        QTest::keyClicks(w.form->RichEdit, QStringLiteral("Nog een"));
        w.form->RichEdit->insertPlainText(QStringLiteral("\t"));
        QTest::keyClicks(w.form->RichEdit, QStringLiteral("regel {\\}"));

        QTest::mouseClick(w.form->WordBtn, Qt::LeftButton);
        QVERIFY(w.form->isVisible()); // this action leaves the window open
        const std::string rtf = ReadFile(WorkingFile(w));
        QVERIFY2(rtf.find("Nog een\\tab regel \\{\\\\\\}") != std::string::npos, rtf.c_str());
        QCOMPARE(rtf, WriteRtf(w.form->EditedDocument()));
        struct stat info {};
        QCOMPARE(::stat((w.session.Settings().DataFolder + "Temp").c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777u, 0700u);
    }

    void anUnwritableDataFolderIsReportedAndTheDocumentKept()
    {
        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::NameList));
        const QString shown = w.form->RichEdit->toPlainText();
        // A file stands where the working file's folder belongs.
        const std::string blocker = w.session.Settings().DataFolder + "Temp";
        std::filesystem::remove_all(blocker);
        std::string error;
        QVERIFY(WriteFileAtomically(blocker, "x", error));
        const auto unblock = qScopeGuard([&blocker] { std::filesystem::remove(blocker); });

        QTest::mouseClick(w.form->WordBtn, Qt::LeftButton);
        QTest::mouseClick(w.form->MailBtn, Qt::LeftButton);
        QCOMPARE(w.dialogs.messages.size(), std::size_t(2));
        QVERIFY(w.dialogs.messages[0].find("The list could not be written to " + blocker) == 0);
        QVERIFY(w.dialogs.timed.empty()); // no mail was attempted
        QCOMPARE(w.form->RichEdit->toPlainText(), shown);
    }

    void mailStartsTheHelperWithTheWorkingFileOrSaysItCannot()
    {
        // A program folder with its own mail helper, and the vocabulary template as installed.
        QTemporaryDir program;
        const std::string folder = program.path().toStdString() + "/";
        const std::string marker = folder + "called";
        {
            std::ofstream script(folder + "SendMail");
            script << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$NATALIUM_WORKING_FILE\" > '" << marker
                   << ".tmp'\nmv '" << marker << ".tmp' '" << marker << "'\n";
        }
        ::chmod((folder + "SendMail").c_str(), 0700);
        std::filesystem::copy_file(ProgramFolder() + "Default.ini", folder + "Default.ini");
        ListsWindow w("English", folder);
        QVERIFY(w.form->BuildList(ListKind::YearCalendar));

        QTest::mouseClick(w.form->MailBtn, Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(QString::fromStdString(marker)));
        QCOMPARE(ReadFile(marker), "Natalium|" + WorkingFile(w));
        QVERIFY(ReadFile(WorkingFile(w)).find("Jaarkalender") != std::string::npos);
        QVERIFY(w.dialogs.timed.empty());

        // A program folder without the helper.
        ListsWindow helperless("English", folder + "missing/");
        QVERIFY(helperless.form->BuildList(ListKind::YearCalendar));
        QTest::mouseClick(helperless.form->MailBtn, Qt::LeftButton);
        QCOMPARE(helperless.dialogs.timed.size(), std::size_t(1));
        QCOMPARE(helperless.dialogs.timed[0].firstLine,
                 std::string("Er is iets fout gegaan bij het versturen van de e-mail"));
        QCOMPARE(helperless.dialogs.timed[0].milliseconds, 5000);
    }

    void withoutAMailProgramTheRealXdgEmailFailsAndTheUserIsTold_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason");
        QTest::newRow("English")
            << "English"
            << "No mail program could take the list: none is set up for e-mail.";
        QTest::newRow("Dutch")
            << "Dutch"
            << "Geen mailprogramma kon de lijst overnemen: er is er geen ingesteld.";
    }

    void withoutAMailProgramTheRealXdgEmailFailsAndTheUserIsTold()
    {
        QFETCH(QString, language);
        QFETCH(QString, reason);
        // The shipped helper and the real xdg-email, on a desktop where nothing is set up for
        // mail: no handler for mailto links in the XDG folders, no browser to fall back on.
        QTemporaryDir desktop;
        const QByteArray empty = desktop.path().toUtf8();
        const std::vector<std::pair<const char*, QByteArray>> settings = {
            {"XDG_DATA_DIRS", empty},
            {"XDG_CONFIG_DIRS", empty},
            {"XDG_CURRENT_DESKTOP", {}},
            {"DESKTOP_SESSION", {}},
            {"MAILER", {}},
            {"BROWSER", "natalium-test-no-browser"},
            {"KDE_FULL_SESSION", {}},
            {"GNOME_DESKTOP_SESSION_ID", {}}};
        std::vector<std::pair<const char*, QByteArray>> saved;
        for (const auto& [name, value] : settings) {
            saved.emplace_back(name, qgetenv(name));
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        ListsWindow w(language.toStdString());
        QVERIFY(w.form->BuildList(ListKind::NameList));
        w.form->show();
        QTest::mouseClick(w.form->MailBtn, Qt::LeftButton);
        QVERIFY(w.dialogs.timed.empty()); // the window does not wait for the mail program
        QTRY_COMPARE_WITH_TIMEOUT(w.dialogs.timed.size(), std::size_t(1), 20000);
        QCOMPARE(w.dialogs.timed[0].firstLine, std::string(kMailFailedMessage));
        QCOMPARE(w.dialogs.timed[0].secondLine, reason.toStdString());
        QCOMPARE(w.dialogs.timed[0].milliseconds, 5000);
        // What xdg-email said goes to the log beside the list, not to a terminal.
        const std::string log = ReadFile(HelperLogPath(w.session.Settings().DataFolder));
        QVERIFY2(log.find("xdg-email: no method available") != std::string::npos, log.c_str());
        for (const auto& [name, value] : saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    void printToFileRefusesTheProgramsOwnFiles()
    {
        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::NameList));
        const std::string list = DataFilePath(w.session.Settings().DataFolder);
        QTemporaryDir folder;
        const QString link = folder.filePath(QStringLiteral("list.pdf"));
        QVERIFY(QFile::link(QString::fromStdString(list), link));
        for (const QString& target : {QString::fromStdString(list), link}) {
            const std::string before = ReadFile(list);
            w.dialogs.messages.clear();
            WhenModal<QPrintDialog>([target](QPrintDialog& dialog) {
                auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
                const int toFile = printers->findText(QStringLiteral("Print to File (PDF)"));
                QVERIFY(toFile >= 0);
                printers->setCurrentIndex(toFile);
                dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(target);
                // The dialog asks before it lets an existing file be replaced: Yes.
                WhenModal<QMessageBox>(
                    [](QMessageBox& question) { question.button(QMessageBox::Yes)->click(); });
                dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            w.form->PrintBtnClick();
            QCOMPARE(w.dialogs.messages.size(), std::size_t(1));
            QCOMPARE(w.dialogs.messages[0],
                     target.toStdString() +
                         " is one of Natalium's own files and is not overwritten. Choose another "
                         "file.");
            QCOMPARE(ReadFile(list), before);
            QVERIFY(w.dialogs.timed.empty());
        }
    }

    void openInTekstverwerkerUsesTheDefaultRtfApplicationOnly()
    {
        // Stand-ins for xdg-mime and xdg-open on the PATH record what they are asked.
        QTemporaryDir bin;
        const std::string folder = bin.path().toStdString() + "/";
        const auto tool = [&folder](const char* name, const std::string& body) {
            std::ofstream script(folder + name);
            script << "#!/bin/sh\n" << body;
            script.close();
            ::chmod((folder + name).c_str(), 0700);
        };
        // xdg-mime answers once the test lets it, or on its own after about three seconds.
        tool("xdg-mime", "echo query >> '" + folder + "queries'\n" + "i=0; while [ ! -f '" +
                             folder + "release' ] && [ $i -lt 60 ]; do " +
                             "sleep 0.05; i=$((i+1)); done\n" + "[ -f '" + folder +
                             "registered' ] && echo writer.desktop\n" + "touch '" + folder +
                             "answered'\nexit 0\n");
        tool("xdg-open", "printf '%s\\n' \"$@\" > '" + folder + "opened.tmp'\nmv '" + folder +
                             "opened.tmp' '" + folder + "opened'\n");
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(folder) + ":" + path);
        const auto file = [&folder](const char* name) {
            return QString::fromStdString(folder + name);
        };

        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::NameList));
        std::ofstream(folder + "release") << "";
        QTest::mouseClick(w.form->WordBtn, Qt::LeftButton); // none registered: the user is told
        QVERIFY(QFile::exists(QString::fromStdString(WorkingFile(w)))); // but the file is written
        QTRY_COMPARE(ReadFile(folder + "queries"), std::string("query\nquery\n"));
        QTRY_COMPARE(w.dialogs.timed.size(), std::size_t(1));
        QCOMPARE(w.dialogs.timed[0].firstLine,
                 std::string("No program is set up to open RTF files, so the list cannot be "
                             "opened in a word processor."));
        QVERIFY(!QFile::exists(file("opened")));
        w.dialogs.timed.clear();

        // The window does not wait for the answer.
        std::ofstream(folder + "registered") << "";
        QFile::remove(file("release"));
        QFile::remove(file("answered"));
        QTest::mouseClick(w.form->WordBtn, Qt::LeftButton);
        QVERIFY(!QFile::exists(file("answered")));
        std::ofstream(folder + "release") << "";
        QTRY_VERIFY(QFile::exists(file("opened")));
        QCOMPARE(ReadFile(folder + "opened"), WorkingFile(w) + "\n");
        QVERIFY(w.dialogs.Silent());
        qputenv("PATH", path);
    }

    void theShippedMailHelperHandsTheFileToXdgEmail()
    {
        // A stand-in xdg-email on the PATH records what the helper passes on.
        QTemporaryDir bin;
        const std::string log = bin.path().toStdString() + "/args";
        {
            std::ofstream fake(bin.path().toStdString() + "/xdg-email");
            fake << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << log
                 << "'\n";
        }
        ::chmod((bin.path().toStdString() + "/xdg-email").c_str(), 0700);
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), bin.path() + ":" + environment.value("PATH"));
        environment.insert(QStringLiteral("NATALIUM_WORKING_FILE"),
                           QStringLiteral("/tmp/a b/Tmp.rtf"));
        helper.setProcessEnvironment(environment);
        // A working file that does not exist is refused before the mail program starts.
        helper.start(QStringLiteral(NATALIUM_PROGRAM_DIR "/SendMail"),
                     {QStringLiteral("Natalium")});
        QVERIFY(helper.waitForFinished());
        QVERIFY(helper.exitCode() != 0);

        QTemporaryDir data;
        const QString file = data.path() + "/Tmp.rtf";
        QFile(file).open(QIODevice::WriteOnly);
        environment.insert(QStringLiteral("NATALIUM_WORKING_FILE"), file);
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(NATALIUM_PROGRAM_DIR "/SendMail"),
                     {QStringLiteral("Natalium")});
        QVERIFY(helper.waitForFinished());
        QCOMPARE(helper.exitCode(), 0);
        QCOMPARE(ReadFile(log), "--subject\nNatalium\n--attach\n" + file.toStdString() + "\n");
    }

    void theCommandLineWritesWhatTheWindowWrites_data()
    {
        QTest::addColumn<bool>("yearCalendar");
        QTest::newRow("year calendar") << true;
        QTest::newRow("name list") << false;
    }

    void theCommandLineWritesWhatTheWindowWrites()
    {
        QFETCH(bool, yearCalendar);
        ListsWindow w;
        QVERIFY(w.form->BuildList(yearCalendar ? ListKind::YearCalendar : ListKind::NameList));
        QVERIFY(w.form->SaveListToTemp());
        QProcess natalium;
        natalium.start(
            QStringLiteral(NATALIUM_PROGRAM_DIR "/natalium"),
            {yearCalendar ? QStringLiteral("--year-calendar") : QStringLiteral("--name-list"),
             QStringLiteral("-")});
        QVERIFY(natalium.waitForFinished(60000));
        QCOMPARE(natalium.exitCode(), 0);
        QCOMPARE(natalium.readAllStandardOutput().toStdString(), ReadFile(WorkingFile(w)));
    }

    void theCommandLineReportsABadDateAndAnUnwritableFile()
    {
        QProcess natalium;
        natalium.start(
            QStringLiteral(NATALIUM_PROGRAM_DIR "/natalium"),
            {QStringLiteral("--name-list"), QStringLiteral("/nonexistent/folder/list.rtf")});
        QVERIFY(natalium.waitForFinished(60000));
        QVERIFY(natalium.exitCode() != 0);
        QVERIFY(natalium.readAllStandardError().contains("/nonexistent/folder/list.rtf"));

        // A kernel file is there but cannot be replaced: the reason is the folder, not a
        // missing file.
        natalium.start(QStringLiteral(NATALIUM_PROGRAM_DIR "/natalium"),
                       {QStringLiteral("--year-calendar"), QStringLiteral("/proc/version")});
        QVERIFY(natalium.waitForFinished(60000));
        QVERIFY(natalium.exitCode() != 0);
        const QByteArray refused = natalium.readAllStandardError();
        QVERIFY2(refused.contains("/proc/version: the folder \"/proc/\" does not accept new "
                                  "files") ||
                     refused.contains("/proc/version: de map \"/proc/\" neemt geen nieuwe"),
                 refused.constData());
        QVERIFY2(!refused.contains("No such file"), refused.constData());

        const std::string before = "05-03-1980 Anna\r\n31-02-1990 Bert\r\n";
        WriteDataFile(before);
        natalium.start(QStringLiteral(NATALIUM_PROGRAM_DIR "/natalium"),
                       {QStringLiteral("--year-calendar"), QStringLiteral("-")});
        QVERIFY(natalium.waitForFinished(60000));
        QVERIFY(natalium.exitCode() != 0);
        QVERIFY(natalium.readAllStandardOutput().isEmpty());
        QVERIFY(natalium.readAllStandardError().contains("31-02-1990"));
        QCOMPARE(ReadFile(DataFolderFor("Natalium") + "Natalium.dat"), before);
    }

    void layoutAndGeometry()
    {
        std::string error;
        const ConfigStore store;
        QVERIFY(store.WriteInteger("Defaults", "ListsTop", 60, error));
        // On the (800 pixels wide) test screen: a place it fits at is kept.
        QVERIFY(store.WriteInteger("Defaults", "ListsLeft", 100, error));
        QVERIFY(store.WriteInteger("Defaults", "ListsHeight", 500, error));
        {
            ListsWindow w;
            TShowListsForm& f = *w.form;
            QCOMPARE(f.windowTitle(), QStringLiteral("Natalium - Toon/Mail/Print Lijsten"));
            QCOMPARE(f.width(), 667);
            QCOMPARE(f.height(), 500);
            QCOMPARE(f.pos(), QPoint(100, 60));
            QCOMPARE(f.RichEdit->geometry(), QRect(50, 74, 580, 500 - 49 - 66));
            // Four buttons in one font, 10 apart, the row centred as before. The longest
            // caption is not shrunk: its button is as wide as it needs.
            const QString word = f.WordBtn->text();
            const int wordWidth = f.WordBtn->width();
            QVERIFY(wordWidth >= QFontMetrics(f.WordBtn->font()).horizontalAdvance(word) + 8);
            int left = (667 - (3 * 149 + wordWidth + 10)) / 2 + 12;
            for (TClrBtn* b : {f.PrintBtn, f.WordBtn, f.MailBtn, f.CloseBtn}) {
                QCOMPARE(b->font().pixelSize(), f.PrintBtn->font().pixelSize());
                QCOMPARE(b->font().families(), f.PrintBtn->font().families());
                QCOMPARE(b->geometry(), QRect(left, 10, b == f.WordBtn ? wordWidth : 139, 29));
                left += b->width() + 10;
            }
            QVERIFY(left - 10 <= 667);
            QCOMPARE(f.PrintBtn->text(), QStringLiteral("Druk af"));
            QCOMPARE(f.WordBtn->text(), QStringLiteral("Open in tekstverwerker"));
            QCOMPARE(f.CloseBtn->text(), QStringLiteral("Sluit venster"));
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            f.resize(667, 600);
            QCOMPARE(f.RichEdit->height(), 600 - 49 - 66);
        }
        QCOMPARE(store.ReadInteger("Defaults", "ListsHeight", 0), 600);
    }

    void theMainWindowsPrintMenuOpensTheListsWithTheCountdownPaused()
    {
        // The countdown is on in the settings of this start only.
        std::string error;
        QVERIFY(ConfigStore().WriteBool("Options", "Timer Aan", true, error));
        ListsWindow w;
        QVERIFY(ConfigStore().WriteBool("Options", "Timer Aan", false, error));
        TMainForm main(w.session, w.dialogs);
        std::vector<bool> shown;
        bool ranMeanwhile = false;
        main.SetListsWindow([&](bool yearCalendar) {
            shown.push_back(yearCalendar);
            ranMeanwhile = ranMeanwhile || w.session.AutoCloseCountdown().Running();
        });
        QVERIFY(w.session.AutoCloseCountdown().Running());
        main.SyncCommandState();
        for (const char* item : {"ToonKalender", "ToonNamen"}) {
            QAction* action = main.PopupPrint->findChild<QAction*>(QLatin1String(item));
            QVERIFY2(action != nullptr, item);
            action->trigger();
        }
        QCoreApplication::processEvents(); // the items' commands run from the event loop
        QCOMPARE(shown, (std::vector<bool>{true, false}));
        QVERIFY(!ranMeanwhile);
        QVERIFY(w.session.AutoCloseCountdown().Running());
    }

    void tabLeavesTheDocumentWhichIsNamedByItsList()
    {
        ListsWindow w("Dutch");
        QVERIFY(w.form->BuildList(ListKind::NameList));
        QCOMPARE(w.form->RichEdit->accessibleName(), QStringLiteral("Lijst met alle namen"));
        QVERIFY(w.form->BuildList(ListKind::YearCalendar));
        QCOMPARE(w.form->RichEdit->accessibleName(), QStringLiteral("Jaarkalender"));
        w.form->show();
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QCoreApplication::processEvents(); // the printer check of the first paint

        // Tab goes round the buttons and the document in the order they stand, and types
        // nothing into the document.
        const QString text = w.form->RichEdit->toPlainText();
        w.form->RichEdit->setFocus();
        QList<QWidget*> expected;
        for (TClrBtn* b : {w.form->PrintBtn, w.form->WordBtn, w.form->MailBtn, w.form->CloseBtn})
            if (b->isEnabled())
                expected << b;
        expected << w.form->RichEdit;
        QList<QWidget*> visited;
        for (int presses = 0; presses < expected.size(); ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, expected);
        QCOMPARE(w.form->RichEdit->toPlainText(), text);

        ListsWindow english;
        QVERIFY(english.form->BuildList(ListKind::YearCalendar));
        QCOMPARE(english.form->RichEdit->accessibleName(), QStringLiteral("Year calendar"));
    }

    void showingIsModalAndSluitVensterClosesIt()
    {
        ListsWindow w;
        bool sawIt = false;
        QTimer::singleShot(0, [&] {
            sawIt = w.form->isVisible() &&
                    w.form->RichEdit->toPlainText().contains("Lijst met alle namen");
            QTest::mouseClick(w.form->CloseBtn, Qt::LeftButton);
        });
        w.form->ShowNameList();
        QVERIFY(sawIt);
        QVERIFY(!w.form->isVisible());
    }
};

QTEST_MAIN(TestShowListsForm)
#include "tst_ShowListsForm.moc"
