/*
 * Keeps the "Versie" setting. The stored value is split at single blanks, its first two words
 * become the previous version, and the current version text is written back followed by any third
 * word. NewsDue compares that previous version with the current one, so RecordVersion runs first
 * to supply it.
 */
#include "core/integration/update/VersionRecord.h"

#include "core/integration/update/CompareVersionTexts.h"
#include "core/settings/SettingsStore.h"
#include "platform/ConfigStore.h"

#include <vector>

namespace natalium {

namespace {

// Split at every single blank, as the stored value was always written: "a  b" has an empty
// second word.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string_view::npos ? std::string_view::npos
                                                                           : blank - start));
        if (blank == std::string_view::npos)
            return words;
        start = blank + 1;
    }
}

bool HasNonBlank(std::string_view text)
{
    return text.find_first_not_of(' ') != std::string_view::npos;
}

} // namespace

VersionRecord NextVersionRecord(std::string_view stored, std::string_view versionText)
{
    VersionRecord record;
    record.stored = std::string(versionText);
    // An empty or blank value leaves previous empty, so NewsDue later says no.
    if (!HasNonBlank(stored))
        return record;
    const std::vector<std::string_view> words = Words(stored);
    // Words always returns at least one element. With a single word, previous still ends in a
    // blank: "2.35" gives "2.35 ".
    record.previous = std::string(words[0]) + " " + std::string(words.size() > 1 ? words[1] : "");
    // The third word is carried over only when it has a non-blank character; anything after it is
    // dropped.
    if (words.size() > 2 && HasNonBlank(words[2]))
        record.stored += " " + std::string(words[2]);
    return record;
}

VersionRecord RecordVersion(const ConfigStore& store, std::string_view versionText)
{
    VersionRecord record =
        NextVersionRecord(store.ReadString(kDefaultsSection, "Versie", ""), versionText);
    // The value is written even when unchanged. A failed write only fills record.error, and
    // previous is returned either way.
    store.WriteString(kDefaultsSection, "Versie", record.stored, record.error);
    return record;
}

bool NewsDue(std::string_view previous, std::string_view versionText)
{
    // Any nonzero result of CompareVersionTexts counts as a change, whichever way it goes.
    return HasNonBlank(previous) && CompareVersionTexts(previous, versionText) != 0;
}

} // namespace natalium
