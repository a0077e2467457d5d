#pragma once
// The remark mail of the about window: a mail link for the user's mail program, or the maker's
// web mail form when no mail program is registered for mailto links. Every value is
// percent-encoded (blanks, "&", "?", "#" and line breaks would otherwise cut the subject or the
// body), and the whole link stays within kMaxRemarkLinkLength characters without ever cutting
// an escape in two.
#include "core/integration/about/MakerInfo.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

inline constexpr std::size_t kMaxRemarkLinkLength = 999;

// The lines of the mail: the maker's greeting, the program found on the home page, the remark
// invitation, room to write, and the closing.
std::vector<std::string> RemarkMailTemplate(std::string_view languageCode, const MakerInfo& maker);

// Percent-encoding of UTF-8 text for a link: everything but letters, digits and "-._~" becomes
// %XX of its bytes.
std::string PercentEncode(std::string_view text);

// `link` cut to at most `maxLength` characters, never in the middle of a %XX escape.
std::string CutLink(std::string link, std::size_t maxLength = kMaxRemarkLinkLength);

// The lines joined by CR LF, encoded.
std::string EncodedBody(const std::vector<std::string>& lines);

// "mailto:" + address + "?subject=" + "Program Natalium, version 2.34a" (Dutch "Programma ...")
// + "&body=" + the lines, all encoded and cut to the limit.
std::string RemarkMailLink(std::string_view languageCode, const MakerInfo& maker,
                           const std::vector<std::string>& lines, std::string_view productName,
                           std::string_view versionText);

// The web mail form: WebMailForm + "mailform_e_php.php" (Dutch "mailform_n_php.php") +
// "?ProgNam=" + product and version + "&Contents=" + the lines, encoded and cut to the limit.
std::string RemarkFormLink(std::string_view languageCode, const MakerInfo& maker,
                           const std::vector<std::string>& lines, std::string_view productName,
                           std::string_view versionText);

// What SendRemarkMail needs of the desktop; the defaults are xdg-mime and xdg-open.
struct DesktopLinks {
    // Whether some application is registered for mailto links.
    std::function<bool()> hasMailHandler;
    // Opens a link; true when it was handed to an application.
    std::function<bool(const std::string& link)> open;

    // `idle` is called while a link is being handed over, so that the window stays responsive.
    static DesktopLinks System(std::function<void()> idle = {});
};

// 0 when the mail link or the web mail form was opened; 1 when the mail link could not be
// opened; 2 when the web mail form could not be opened.
int SendRemarkMail(const std::vector<std::string>& lines, std::string_view productName,
                   std::string_view versionText, std::string_view languageCode,
                   const MakerInfo& maker, const DesktopLinks& desktop = DesktopLinks::System());

// What went wrong, in words, for a SendRemarkMail result that is not 0.
std::string RemarkMailFailureReason(int result, std::string_view languageCode);

} // namespace natalium
