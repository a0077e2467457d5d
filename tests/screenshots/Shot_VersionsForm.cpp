// The update window as a check against a local HTTPS server leaves it: no update needed, an
// update advised, and after the download.
#include "ScreenshotRegistry.h"

#include "../HttpsTestServer.h"

#include "core/model/ProgramIdentity.h"
#include "gui/integration/TVersionsForm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace natalium;

// Passed to PrepareCheck as the rectangle of the window the check is started from.
const QRect kCaller(100, 100, 665, 522);

// Owns a temporary work folder, with a served root and a certificate folder, and the HTTPS server
// over them.
struct Server {
    QTemporaryDir work;
    std::unique_ptr<test::HttpsTestServer> https;

    Server()
    {
        // A 1450 KiB installer filled with the repeating pattern i % 253; the same 1450 appears in
        // the list line.
        QByteArray installer(1450 * 1024, '\0');
        for (int i = 0; i < installer.size(); ++i)
            installer[i] = static_cast<char>(i % 253);
        Write("ok/Natalium235.deb", installer);
        // The "ok" list names the installer together with the hex SHA-256 of its bytes, so a
        // download can be compared against it.
        const QByteArray list =
            "Birthday programs of the Natalium team\r\nNatalium,Natalium235.deb,,1450," +
            QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex() +
            ",Versie 2.35,Version 2.35\r\n";
        Write("ok/versions.dat", list);
        // The "same" list offers Natalium234.deb with an empty hash field.
        Write("same/versions.dat",
              "Birthday programs of the Natalium team\r\n"
              "Natalium,Natalium234.deb,a,1400,,Versie 2.34a,Version 2.34a\r\n");
        // The server starts only after all files are written under root.
        https = std::make_unique<test::HttpsTestServer>((work.path() + "/root").toStdString(),
                                                        (work.path() + "/cert").toStdString());
        // Points SSL_CERT_FILE at the test server's certificate, so connections to it verify
        // against that file; it is set before any check runs.
        qputenv("SSL_CERT_FILE", QByteArray::fromStdString(https->CertificateFile()));
    }

    // Creates the parent folders first; if the file cannot be opened, nothing is written and no
    // error is reported.
    void Write(const QString& name, const QByteArray& content)
    {
        const QString path = work.path() + "/root/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    // Each language downloads into a folder of its own, Downloads-<code>, so the three shots do
    // not share downloaded files between languages.
    UpdateEnvironment Environment(const QString& folder, const QString& code)
    {
        UpdateEnvironment environment;
        environment.serverBase = https->Address(folder.toStdString());
        environment.productName = "Natalium";
        environment.versionText = VersionText(code.toStdString());
        environment.languageCode = code.toStdString();
        environment.programFolder = (work.path() + "/program/").toStdString();
        environment.downloadsFolder = (work.path() + "/Downloads-" + code + "/").toStdString();
        environment.namePrefix = "NT";
        return environment;
    }
};

// A function-local static: the server is built on the first shot that needs it and shared by all
// three.
Server& TheServer()
{
    static Server server;
    return server;
}

// Prepares a check against one served folder; with download set it then presses the download
// button as the user would.
std::unique_ptr<QWidget> Checked(const QString& folder, const QString& code, bool download)
{
    auto form = std::make_unique<TVersionsForm>();
    form->PrepareCheck(kCaller, TheServer().Environment(folder, code));
    if (download)
        form->BtnDownloadClick();
    return form;
}

// The "same/" list is checked without downloading.
shots::Registration noUpdate("TVersionsForm-code0", [](const QString& code) {
    return Checked(QStringLiteral("same/"), code, false);
});

shots::Registration advised("TVersionsForm-code4", [](const QString& code) {
    return Checked(QStringLiteral("ok/"), code, false);
});

// The "ok/" list is checked, then its installer is downloaded.
shots::Registration downloaded("TVersionsForm-downloaded", [](const QString& code) {
    return Checked(QStringLiteral("ok/"), code, true);
});

} // namespace
