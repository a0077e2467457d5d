#pragma once
// Real CUPS queues that print into PDF files (CUPS-PDF), for the printing tests. Uses the
// running scheduler, or starts one (root only) and stops it again; adds its queues and takes
// them away afterwards with the files CUPS and CUPS-PDF keep for them, and puts the default
// printer back as it was.
#include "platform/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace natalium::test {

class CupsPdfPrinter {
public:
    static constexpr const char* kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

    // Empty when ready; otherwise why the printing tests cannot run here.
    QString Start(const std::vector<std::string>& queues)
    {
        for (const char* tool : {"cupsd", "lpadmin", "lpstat", "lpoptions", "lp", "pdftotext"})
            if (RunProgram({"sh", "-c", std::string("command -v ") + tool}).exitStatus != 0)
                return QStringLiteral("%1 is not installed (packages cups, cups-client, "
                                      "printer-driver-cups-pdf, poppler-utils)")
                    .arg(QLatin1String(tool));
        if (!QFile::exists(QLatin1String(kPpd)) || !QFile::exists("/usr/lib/cups/backend/cups-pdf"))
            return QStringLiteral("CUPS-PDF is not installed (printer-driver-cups-pdf)");
        if (!SchedulerRuns()) {
            if (geteuid() != 0)
                return QStringLiteral("no CUPS scheduler runs, and only root can start one");
            scheduler_ = std::make_unique<QProcess>();
            scheduler_->start(QStringLiteral("cupsd"), {QStringLiteral("-f")});
            if (!scheduler_->waitForStarted())
                return QStringLiteral("cupsd could not be started");
            for (int i = 0; i < 100 && !SchedulerRuns(); ++i)
                QTest::qWait(100);
            if (!SchedulerRuns())
                return QStringLiteral("cupsd did not come up");
        }
        savedDefault_ = Default();
        savedOptions_ = ReadOptionsFile();
        const passwd* user = getpwuid(getuid());
        outputFolder_ = QString::fromLocal8Bit(user != nullptr ? user->pw_dir : "/root") + "/PDF";
        outputFolderExisted_ = QFileInfo::exists(outputFolder_);
        for (const std::string& queue : queues) {
            // Rendered for PostScript by poppler's cairo back end: the text of the PDF that
            // CUPS-PDF writes can then be read back with pdftotext.
            const ProgramRun added =
                RunProgram({"lpadmin", "-p", queue, "-v", "cups-pdf:/", "-P", kPpd, "-E", "-o",
                            "pdftops-renderer-default=pdftocairo"});
            if (added.exitStatus != 0)
                return QStringLiteral("lpadmin may not add a queue here");
            queues_.push_back(queue);
        }
        before_ = Pdfs();
        return {};
    }

    ~CupsPdfPrinter()
    {
        for (const std::string& queue : queues_)
            RunProgram({"lpadmin", "-x", queue});
        for (const QString& made : Pdfs())
            if (!before_.contains(made))
                QFile::remove(outputFolder_ + "/" + made);
        for (const QString& trace : Traces()) {
            if (QFileInfo(trace).isDir())
                QDir().rmdir(trace); // only when empty: the user's own PDF files stay
            else
                QFile::remove(trace);
        }
        RestoreOptionsFile();
        if (scheduler_) {
            scheduler_->terminate();
            scheduler_->waitForFinished(10000);
        }
    }

    static bool SchedulerRuns()
    {
        const ProgramRun run = RunProgram({"lpstat", "-r"});
        return run.exitStatus == 0 && run.output.find("not running") == std::string::npos;
    }

    // The user's default printer, as lpstat tells it; empty when there is none.
    static std::string Default()
    {
        const std::string text = RunProgram({"lpstat", "-d"}).output;
        const auto colon = text.find(": ");
        if (text.rfind("system default destination", 0) != 0 || colon == std::string::npos)
            return {};
        std::string name = text.substr(colon + 2);
        while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
            name.pop_back();
        return name;
    }

    // What the queues leave behind once they are taken away: the scheduler's cache of each
    // queue's driver texts and CUPS-PDF's log of each queue (only root may remove those), and
    // the output folder when CUPS-PDF made it for these tests. The destructor removes them.
    QStringList Traces() const
    {
        QStringList paths;
        if (geteuid() == 0) {
            for (const std::string& queue : queues_) {
                const QString name = QString::fromStdString(queue);
                paths << QStringLiteral("/var/cache/cups/%1.strings").arg(name)
                      << QStringLiteral("/var/log/cups/cups-pdf-%1_log").arg(name);
            }
        }
        if (!outputFolderExisted_ && !outputFolder_.isEmpty())
            paths << outputFolder_;
        return paths;
    }

    // The PDF files printed since Start, read as text.
    QStringList NewPdfTexts() const
    {
        QStringList texts;
        for (const QString& made : Pdfs()) {
            if (before_.contains(made))
                continue;
            const std::string path = (outputFolder_ + "/" + made).toStdString();
            texts.append(QString::fromStdString(RunProgram({"pdftotext", path, "-"}).output));
        }
        return texts;
    }

    // Waits until `count` new PDF files are complete (at most a minute).
    bool WaitForPdfs(int count) const
    {
        for (int i = 0; i < 600; ++i) {
            const QStringList texts = NewPdfTexts();
            int complete = 0;
            for (const QString& text : texts)
                complete += text.isEmpty() ? 0 : 1;
            if (complete >= count)
                return texts.size() == count;
            QTest::qWait(100);
        }
        return false;
    }

private:
    QStringList Pdfs() const
    {
        return QDir(outputFolder_).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    // lpoptions -d writes the user's own default here.
    static QString OptionsFile() { return QDir::homePath() + QStringLiteral("/.cups/lpoptions"); }
    static std::optional<QByteArray> ReadOptionsFile()
    {
        QFile file(OptionsFile());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    void RestoreOptionsFile() const
    {
        if (!savedOptions_) {
            QFile::remove(OptionsFile());
            return;
        }
        QFile file(OptionsFile());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(*savedOptions_);
    }

    std::unique_ptr<QProcess> scheduler_;
    std::vector<std::string> queues_;
    std::string savedDefault_;
    std::optional<QByteArray> savedOptions_;
    QString outputFolder_;
    bool outputFolderExisted_ = true;
    QStringList before_;
};

} // namespace natalium::test
