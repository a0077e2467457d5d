/*
 * Builds the about window's remark mail. It fills a template of lines, percent-encodes them into a
 * mailto link or a web form link, and cuts either link to the length limit with CutLink.
 * SendRemarkMail chooses between the two links through DesktopLinks. Its result codes 1 and 2 are
 * turned into words by RemarkMailFailureReason.
 */
#include "core/integration/desktop/RemarkMail.h"

#include "core/support/Language.h"
#include "platform/TextHelpers.h"
#include "platform/XdgOpen.h"

namespace natalium {

std::vector<std::string> RemarkMailTemplate(std::string_view languageCode, const MakerInfo& maker)
{
    // The indexes not set stay empty: 1 follows the greeting, 4 to 8 leave room to write, and 10
    // follows the closing.
    std::vector<std::string> lines(11);
    lines[0] = maker.Greeting;
    lines[2] = EnNl(languageCode, "On your Home Page I found the program Natalium.",
                    "Ik vond op je Home Page het programma Natalium.");
    lines[3] = EnNl(languageCode, "About this program I want to let you know:",
                    "Hierover wil ik het volgende opmerken:");
    lines[9] = EnNl(languageCode, "Kind regards,", "Met vriendelijke groet,");
    return lines;
}

std::string PercentEncode(std::string_view text)
{
    // Each escaped byte becomes two digits: its high nibble and its low nibble index kHex. A blank
    // (0x20) gives "%20", and UTF-8 "é" (bytes C3 A9) gives "%C3%A9". The reserve covers the worst
    // case of every byte being escaped.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

namespace {

// The byte of the escape "%XX" starting at `at`, or -1 when there is none.
int EscapedByte(const std::string& link, std::size_t at)
{
    // The size check keeps the two digits inside the string before they are read.
    if (at + 3 > link.size() || link[at] != '%')
        return -1;
    const int high = HexDigitValue(link[at + 1]);
    const int low = HexDigitValue(link[at + 2]);
    // "%C3" gives 12*16+3 = 195.
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

std::string CutLink(std::string link, std::size_t maxLength)
{
    if (link.size() <= maxLength)
        return link;
    std::size_t cut = maxLength;
    // A "%" in the last two places starts an escape that would be cut.
    for (std::size_t back = 1; back <= 2 && back <= cut; ++back)
        if (link[cut - back] == '%') {
            cut -= back;
            break;
        }
    link.resize(cut);
    // Nor is a character cut: the escapes of an incomplete UTF-8 sequence at the end go too.
    std::size_t continuations = 0;
    std::size_t end = link.size();
    // This walks back over the trailing escapes, counting UTF-8 continuation bytes (10xxxxxx). It
    // stops at a non-escape or an escape below 0x80 (EscapedByte's -1 included). At a lead byte,
    // the sequence is dropped only when it lacks continuations. A trailing "%C3" alone is removed,
    // while "%C3%A9" is kept.
    while (end >= 3) {
        const int byte = EscapedByte(link, end - 3);
        if (byte < 0x80)
            break;
        end -= 3;
        if ((byte & 0xC0) == 0x80) {
            ++continuations;
            continue;
        }
        // The length comes from the lead byte's high bits: 0xC3 gives 2, 0xE2 gives 3, and
        // anything else (0xF0) gives 4.
        const std::size_t length = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
        if (continuations + 1 < length)
            link.resize(end);
        break;
    }
    return link;
}

std::string EncodedBody(const std::vector<std::string>& lines)
{
    std::string body;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The separator goes only between lines, so the body has no trailing line break.
        if (i > 0)
            body += "%0D%0A";
        body += PercentEncode(lines[i]);
    }
    return body;
}

std::string RemarkMailLink(std::string_view languageCode, const MakerInfo& maker,
                           const std::vector<std::string>& lines, std::string_view productName,
                           std::string_view versionText)
{
    const std::string subject = EnNl(languageCode, "Program ", "Programma ") +
                                std::string(productName) + ", " + std::string(versionText);
    // The "@" of the address stays as it is: some mail programs do not decode it.
    std::string address = PercentEncode(maker.EMail);
    // The search resumes just past the "@" that replaced "%40", which is one character long.
    for (std::size_t at = address.find("%40"); at != std::string::npos;
         at = address.find("%40", at + 1))
        address.replace(at, 3, "@");
    // The whole link is cut, so an overlong body loses its end first, since the address and
    // subject come before it.
    return CutLink("mailto:" + address + "?subject=" + PercentEncode(subject) +
                   "&body=" + EncodedBody(lines));
}

std::string RemarkFormLink(std::string_view languageCode, const MakerInfo& maker,
                           const std::vector<std::string>& lines, std::string_view productName,
                           std::string_view versionText)
{
    // The language's file name is appended straight after WebMailForm, with no separator added.
    return CutLink(
        maker.WebMailForm + EnNl(languageCode, "mailform_e_php.php", "mailform_n_php.php") +
        "?ProgNam=" + PercentEncode(std::string(productName) + ", " + std::string(versionText)) +
        "&Contents=" + EncodedBody(lines));
}

DesktopLinks DesktopLinks::System(std::function<void()> idle)
{
    return {
        [] { return !XdgMimeDefault("x-scheme-handler/mailto").empty(); },
        [idle = std::move(idle)](const std::string& link) { return XdgOpen(link, 5000, idle); }};
}

int SendRemarkMail(const std::vector<std::string>& lines, std::string_view productName,
                   std::string_view versionText, std::string_view languageCode,
                   const MakerInfo& maker, const DesktopLinks& desktop)
{
    // With a mail handler registered, an empty address gives 1 without trying the web form. Only
    // without a handler is the form used, and an empty form address gives 2.
    if (desktop.hasMailHandler()) {
        if (maker.EMail.empty())
            return 1;
        return desktop.open(RemarkMailLink(languageCode, maker, lines, productName, versionText))
                   ? 0
                   : 1;
    }
    if (maker.WebMailForm.empty())
        return 2;
    return desktop.open(RemarkFormLink(languageCode, maker, lines, productName, versionText)) ? 0
                                                                                              : 2;
}

std::string RemarkMailFailureReason(int result, std::string_view languageCode)
{
    // Every result other than 1, including 0, gets the web form message.
    if (result == 1)
        return EnNl(languageCode, "The mail program did not take the mail.",
                    "Het mailprogramma heeft de mail niet overgenomen.");
    return EnNl(languageCode,
                "No mail program is set up, and no browser could open the web mail form.",
                "Er is geen mailprogramma ingesteld, en geen browser kon het webformulier "
                "openen.");
}

} // namespace natalium
