/*
 * Serves help pages out of a ChmFile to a QTextBrowser. Pages are addressed with the chm scheme,
 * and loadResource turns those addresses into paths inside the file and reads them. Because the
 * browser's own link handling is switched off, every click goes to FollowLink. FollowLink either
 * loads a file page through setSource, which calls loadResource again, or hands the address to the
 * desktop.
 */
#include "gui/help/THelpBrowser.h"

#include "core/support/Language.h"
#include "platform/ChmFile.h"

#include <QDesktopServices>
#include <QTextDocument>

namespace natalium {
namespace {

// Addresses with any other scheme are not pages of the file and are passed on to the base class or
// the desktop.
const QString kScheme = QStringLiteral("chm");

} // namespace

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Links are followed here: the browser's own handling would hand every relative link of a
    // page that is not a local file to the desktop.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &THelpBrowser::FollowLink);
}

void THelpBrowser::SetFile(const ChmFile* file)
{
    file_ = file;
    document()->clear();
    clearHistory();
}

QUrl THelpBrowser::PageUrl(const QString& path)
{
    QString page = path;
    // A leading slash is added and the fragment split off: "main.htm#part" becomes path
    // "/main.htm" with fragment "part".
    if (!page.startsWith(QLatin1Char('/')))
        page.prepend(QLatin1Char('/'));
    QUrl url;
    url.setScheme(kScheme);
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    url.setPath(hash < 0 ? page : page.left(hash));
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    return url;
}

QString THelpBrowser::PagePath(const QUrl& url)
{
    // Returning empty here makes loadResource fall back to QTextBrowser's own loading.
    if (url.scheme() != kScheme)
        return {};
    return QString::fromStdString(ChmFile::NormalisePath(url.path().toStdString()));
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    QUrl url = name;
    // A relative name resolves against the current page, e.g. "pic.gif" on chm:/sub/page.htm
    // becomes chm:/sub/pic.gif.
    if (url.isRelative())
        url = source().resolved(name);
    const QString path = PagePath(url);
    if (file_ == nullptr || path.isEmpty())
        return QTextBrowser::loadResource(type, name);
    const std::optional<std::string> content = file_->Read(path.toStdString());
    if (!content) {
        // A missing picture or style sheet yields an empty value; only a missing page gets the
        // notice.
        if (type != QTextDocument::HtmlResource)
            return {};
        // Say so instead of showing an empty window.
        return QStringLiteral("<html><body><h1>%1</h1><p>%2</p></body></html>")
            .arg(path.toHtmlEscaped(),
                 QString::fromStdString(EnNl(languageCode_, "This page is not in the help file.",
                                             "Deze pagina staat niet in het help-bestand.")));
    }
    // Text resources are decoded as UTF-8; anything else, such as images, is passed as raw bytes.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource ||
        type == QTextDocument::MarkdownResource)
        return QString::fromUtf8(content->data(), static_cast<qsizetype>(content->size()));
    return QByteArray(content->data(), static_cast<qsizetype>(content->size()));
}

void THelpBrowser::FollowLink(const QUrl& link)
{
    // Links resolve exactly as resources do, so a relative link stays inside the help file.
    const QUrl url = link.isRelative() ? source().resolved(link) : link;
    if (url.scheme() == kScheme) {
        setSource(url, QTextDocument::HtmlResource);
        return;
    }
    // Web pages and mail addresses belong to the desktop's own programs.
    QDesktopServices::openUrl(url);
}

} // namespace natalium
