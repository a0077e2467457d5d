#pragma once
// Who makes and distributes this build: read from Maker.ini in the program folder, so that
// whoever packages Natalium can set the name, the addresses and the texts of the about window
// and the remark mail without building anew.
#include <string>

namespace natalium {

inline constexpr const char* kMakerFileName = "Maker.ini";

struct MakerInfo {
    std::string Name;
    std::string NamePrefix;
    std::string Street;
    std::string PostcodeTown;
    std::string Telephone;
    std::string EMail;
    std::string WebSite;
    std::string DownloadPage;
    std::string WebMailForm;
    std::string Greeting;
    std::string Credits;

    // Section [Maker] of `path`; a missing file or key leaves the value empty.
    static MakerInfo Load(const std::string& path);

    // The page the about window's Home button opens: DownloadPage, or the web site's
    // download page when only the site is known; empty when neither is.
    std::string HomePage() const;
};

} // namespace natalium
