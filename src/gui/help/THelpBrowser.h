#pragma once
// The page view of the help window: a text browser whose pages, style sheets and pictures come
// out of an open help file. Pages have addresses of the form chm:/page.htm; relative links
// resolve against the current page. Links to web sites and mail addresses open in the desktop's
// browser or mail program.
#include <QTextBrowser>
#include <QUrl>

#include <string>
#include <utility>

namespace natalium {

class ChmFile;

class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpBrowser(QWidget* parent = nullptr);

    // The file the pages come from; nullptr shows nothing. The file must outlive its use here.
    void SetFile(const ChmFile* file);
    // Language of the browser's own notices ("ENU" or "NLD").
    void SetLanguageCode(std::string languageCode) { languageCode_ = std::move(languageCode); }

    // chm:/ address of a path inside the file ("/main.htm" or "main.htm#part").
    static QUrl PageUrl(const QString& path);
    // The path inside the file that an address names ("/main.htm"), or empty for any other
    // kind of address.
    static QString PagePath(const QUrl& url);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void FollowLink(const QUrl& link);

    const ChmFile* file_ = nullptr;
    std::string languageCode_ = "ENU";
};

} // namespace natalium
