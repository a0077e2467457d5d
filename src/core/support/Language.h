#pragma once
// Every visible text has an English and a Dutch form; the language code chosen at the moment a
// text is set decides which one is shown. Keep each pair together where the text is used:
//     EnNl(code, "Names read", "Namen gelezen")
#include <string>
#include <string_view>

namespace natalium {

inline constexpr std::string_view kEnglish = "ENU";
inline constexpr std::string_view kDutch = "NLD";

inline bool IsDutch(std::string_view languageCode)
{
    return languageCode == kDutch;
}

inline std::string EnNl(std::string_view languageCode, std::string_view english,
                        std::string_view dutch)
{
    return std::string(IsDutch(languageCode) ? dutch : english);
}

} // namespace natalium
