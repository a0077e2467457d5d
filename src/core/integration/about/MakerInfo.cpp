/*
 * Reads the maker's details from section [Maker] of an ini file into a MakerInfo, one key per
 * field, and derives the Home button's page from them.
 */
#include "core/integration/about/MakerInfo.h"

#include "platform/IniFile.h"

namespace natalium {

MakerInfo MakerInfo::Load(const std::string& path)
{
    const IniFile file = IniFile::Load(path);
    const auto read = [&file](const char* key) { return file.ReadString("Maker", key); };
    MakerInfo maker;
    maker.Name = read("Name");
    maker.NamePrefix = read("NamePrefix");
    maker.Street = read("Street");
    maker.PostcodeTown = read("PostcodeTown");
    maker.Telephone = read("Telephone");
    maker.EMail = read("EMail");
    maker.WebSite = read("WebSite");
    maker.DownloadPage = read("DownloadPage");
    maker.WebMailForm = read("WebMailForm");
    maker.Greeting = read("Greeting");
    maker.Credits = read("Credits");
    return maker;
}

std::string MakerInfo::HomePage() const
{
    if (!DownloadPage.empty())
        return DownloadPage;
    if (WebSite.empty())
        return {};
    // Example: WebSite "site" gives "site/downloads_n.php#Natalium", and "site/" gives the same
    // text, because no second slash is added.
    return WebSite + (WebSite.back() == '/' ? "" : "/") + "downloads_n.php#Natalium";
}

} // namespace natalium
