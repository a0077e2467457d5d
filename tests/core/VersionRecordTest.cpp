#include "core/integration/update/VersionRecord.h"
#include "core/integration/update/CompareVersionTexts.h"
#include "core/settings/SettingsStore.h"
#include "platform/ConfigStore.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

namespace natalium::test {
namespace {

TEST(CompareVersionTexts, Table)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"versie 2.34a", "versie 2.35a", -1},
        {"versie 2.34a", "versie 2.34b", -1},
        {"versie 2.34b", "versie 2.34a", 1},
        {"versie 2.34a", "versie 2.34a", 0},
        {"versie 2.35a", "versie 2.34a", 1},
        // The language word does not count.
        {"versie 2.34a", "version 2.34a", 0},
        {"version 2.34a", "versie 2.35a", -1},
        // No letter unless the version part is five characters long.
        {"versie 2.34", "versie 2.34a", -1},
        {"versie 2.34a", "versie 2.34", 1},
        // Nothing after a blank: an empty number, older than any.
        {"", "versie 2.34a", -1},
        {"versie", "versie 2.34a", -1},
        {"versie 2.34a", "", 1},
        {"", "", 0},
        // Letters and other characters are dropped from the number.
        {"versie 2.3x4a", "versie 2.34", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareVersionTexts(c.a, c.b), c.expected)
            << '"' << c.a << "\" vs \"" << c.b << '"';
}

TEST(VersionRecord, NextValueAndPreviousVersion)
{
    const struct {
        std::string stored;
        std::string previous;
        std::string next;
    } cases[] = {
        {"", "", "versie 2.35a"},
        {"   ", "", "versie 2.35a"},
        {"versie 2.34a", "versie 2.34a", "versie 2.35a"},
        {"versie 2.34a beta", "versie 2.34a", "versie 2.35a beta"},
        {"versie 2.34a beta gamma", "versie 2.34a", "versie 2.35a beta"},
        {"versie", "versie ", "versie 2.35a"},
        {"versie 2.34a  beta", "versie 2.34a", "versie 2.35a"}, // an empty third word
        {" 2.34a", " 2.34a", "versie 2.35a"},
        {"version 2.34a x", "version 2.34a", "versie 2.35a x"},
    };
    for (const auto& c : cases) {
        const VersionRecord record = NextVersionRecord(c.stored, "versie 2.35a");
        EXPECT_EQ(record.previous, c.previous) << '"' << c.stored << '"';
        EXPECT_EQ(record.stored, c.next) << '"' << c.stored << '"';
    }
    const std::string longWord(100000, 'x');
    const VersionRecord record = NextVersionRecord("versie 2.34a " + longWord, "versie 2.35a");
    EXPECT_EQ(record.stored, "versie 2.35a " + longWord);
}

TEST(VersionRecord, RecordsInSettingsAndTellsWhenNewsIsDue)
{
    const ConfigStore store;
    // First start: nothing to compare with, no news.
    VersionRecord first = RecordVersion(store, "versie 2.34a");
    EXPECT_EQ(first.previous, "");
    EXPECT_TRUE(first.error.empty());
    EXPECT_EQ(store.ReadString(kDefaultsSection, "Versie", ""), "versie 2.34a");
    EXPECT_FALSE(NewsDue(first.previous, "versie 2.34a"));

    // The same version again, in the other language: no news.
    const VersionRecord same = RecordVersion(store, "version 2.34a");
    EXPECT_EQ(same.previous, "versie 2.34a");
    EXPECT_FALSE(NewsDue(same.previous, "version 2.34a"));

    // An update: the news is due once, the new version recorded, a third word kept.
    std::string error;
    ASSERT_TRUE(store.WriteString(kDefaultsSection, "Versie", "versie 2.34a beta", error));
    const VersionRecord updated = RecordVersion(store, "versie 2.35a");
    EXPECT_EQ(updated.previous, "versie 2.34a");
    EXPECT_EQ(CompareVersionTexts(updated.previous, "versie 2.35a"), -1);
    EXPECT_TRUE(NewsDue(updated.previous, "versie 2.35a"));
    EXPECT_EQ(store.ReadString(kDefaultsSection, "Versie", ""), "versie 2.35a beta");
    EXPECT_FALSE(NewsDue(RecordVersion(store, "versie 2.35a").previous, "versie 2.35a"));

    // A step back is a change too.
    EXPECT_TRUE(NewsDue("versie 2.36a", "versie 2.35a"));
}

} // namespace
} // namespace natalium::test
