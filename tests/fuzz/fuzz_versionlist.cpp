// The version list and the ping output as a server or a network may send them: any text gives
// one of the result codes, and a verdict that leads to a download names a plain file with a
// version, a whole size and a checksum that is either absent or 64 hexadecimal digits.
#include "FuzzCheck.h"
#include "core/integration/update/PingReply.h"
#include "core/integration/update/VersionList.h"

#include <algorithm>
#include <string>

using namespace natalium;
using natalium::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::AsText(data, size);

    const int ping = PingReplyMilliseconds(text);
    Check(ping == -2 || ping >= 0, "a ping result is -2, 0 or a time", text);

    const VersionListVerdict verdict = ReadVersionList(text, "Natalium", "version 2.34a");
    Check((verdict.code >= kNoUpdateNeeded && verdict.code <= kProgramNotFound) ||
              verdict.code == kUpdateAdvised,
          "the list gives codes 0 to 4", text);
    Check(verdict.code != kProgramNotFound || text.find("Natalium,") == std::string_view::npos,
          "a list with our line finds it", text);
    if (verdict.code != kUpdateAdvised && verdict.code != kNoUpdateNeeded)
        return 0;
    Check(IsPlainFileName(verdict.downloadName), "the download is a plain file name",
          verdict.downloadName);
    Check(!verdict.latestDigits.empty() &&
              std::all_of(verdict.latestDigits.begin(), verdict.latestDigits.end(),
                          [](char c) { return c >= '0' && c <= '9'; }),
          "the latest version has digits only", verdict.latestDigits);
    Check(verdict.shownLatestVersion.rfind(verdict.latestDigits.substr(0, 1) + ".", 0) == 0,
          "the shown version starts with the first digit and a point", verdict.shownLatestVersion);
    Check(
        verdict.sha256.empty() ||
            (verdict.sha256.size() == 64 &&
             std::all_of(verdict.sha256.begin(), verdict.sha256.end(),
                         [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })),
        "a checksum is 64 lower-case hexadecimal digits", verdict.sha256);
    return 0;
}
