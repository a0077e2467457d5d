/*
 * Reads the server's version list. ReadVersionList finds the product's line in the fetched text,
 * splits it at commas and checks the download name, the size and the hash in turn. It then
 * compares the listed version digits and letter with those of the running version and fills a
 * verdict. VersionDigits, VersionLetter, IsPlainFileName and SplitListLine are the steps it uses
 * on the way.
 */
#include "core/integration/update/VersionList.h"

#include <algorithm>

namespace natalium {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string Lower(std::string text)
{
    // ASCII only; every other byte, such as part of a UTF-8 sequence, is left as it is.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::string VersionDigits(std::string_view text)
{
    std::string withoutDot(text);
    // Only the first dot is removed, so "2.34" gives "234" while "1.2.3" gives "12.3": later dots
    // and commas pass the filter below.
    if (const auto dot = withoutDot.find('.'); dot != std::string::npos)
        withoutDot.erase(dot, 1);
    std::string digits;
    for (const char c : withoutDot)
        if (IsDigit(c) || c == '.' || c == ',')
            digits += c;
    return digits;
}

char VersionLetter(std::string_view versionText)
{
    if (versionText.empty())
        return '\0';
    const char last = versionText.back();
    // Only the final character counts: "2.34ab" gives 'b', and "2.34B" gives '\0'.
    return last >= 'a' && last <= 'z' ? last : '\0';
}

bool IsPlainFileName(std::string_view name)
{
    // Refusing a leading dot also rules out "." and "..".
    if (name.empty() || name.size() > 255 || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
               c == '-' || c == '_';
    });
}

std::vector<std::string> SplitListLine(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // An empty line gives no fields. "a,,b" gives three fields and "a,b," gives two, because the
    // loop stops once start reaches the end.
    while (start < line.size()) {
        const auto comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            break;
        }
        fields.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

VersionListVerdict ReadVersionList(std::string_view fetched, std::string_view productName,
                                   std::string_view versionText)
{
    VersionListVerdict verdict;
    // The two one-character results are not lists; they map straight onto kNoReaction and
    // kListNotReceived.
    if (fetched == "1" || fetched == "2") {
        verdict.code = fetched == "1" ? kNoReaction : kListNotReceived;
        return verdict;
    }
    // The comma keeps a line for a product whose name only begins with productName from matching.
    // Only the first occurrence in the text is used.
    const std::string key = std::string(productName) + ",";
    const auto at = fetched.find(key);
    if (at == std::string_view::npos) {
        verdict.code = kProgramNotFound;
        return verdict;
    }
    // The list's lines end in CR LF; a list saved with bare LF ends its line there as well.
    std::string_view line = fetched.substr(at);
    line = line.substr(0, line.find_first_of("\r\n"));
    const std::vector<std::string> fields = SplitListLine(line);

    // Every return before the version comparison reports a damaged list.
    verdict.code = kListNotReceived;
    if (fields.size() < 5)
        return verdict;
    const std::string& name = fields[1];
    // The digits come from the name up to its first dot: "Natalium235.deb" gives "235".
    const std::string latestDigits = VersionDigits(name.substr(0, name.find('.')));
    const std::string& size = fields[3];
    // At most nine digits keeps the value below a billion, so stoull can neither throw nor
    // overflow here.
    if (!IsPlainFileName(name) || latestDigits.empty() || size.empty() || size.size() > 9 ||
        !std::all_of(size.begin(), size.end(), IsDigit))
        return verdict;

    verdict.downloadName = name;
    verdict.latestDigits = latestDigits;
    // Only the first character of field 2 is taken; an empty field means no letter.
    verdict.latestLetter = fields[2].empty() ? '\0' : fields[2].front();
    verdict.sizeKiB = std::stoull(size);
    if (verdict.sizeKiB == 0)
        return verdict; // no installer is empty, and nothing could ever be downloaded
    // A hash that is not 64 hexadecimal digits is ignored, which leaves sha256 empty without
    // marking the list as damaged.
    if (fields[4].size() == 64 && std::all_of(fields[4].begin(), fields[4].end(), IsHexDigit))
        verdict.sha256 = Lower(fields[4]);

    const std::string currentDigits = VersionDigits(versionText);
    const char currentLetter = VersionLetter(versionText);
    // Ordinal comparison of the digit texts, as the list has always been read: "1000" counts
    // lower than "999".
    const int order = latestDigits.compare(currentDigits);
    // Equal digits are decided by the letter, and '\0' is lower than any letter. So "235" with 'b'
    // is newer than "235" with no letter, and "235" with no letter is not newer than "235a".
    const bool newer =
        order > 0 || (order == 0 && static_cast<unsigned char>(verdict.latestLetter) >
                                        static_cast<unsigned char>(currentLetter));
    verdict.code = newer ? kUpdateAdvised : kNoUpdateNeeded;

    // "235" with 'b' gives "2.35b"; a one-digit version "2" gives "2.".
    verdict.shownLatestVersion = latestDigits.substr(0, 1) + "." + latestDigits.substr(1, 2);
    if (verdict.latestLetter != '\0')
        verdict.shownLatestVersion += verdict.latestLetter;
    return verdict;
}

} // namespace natalium
