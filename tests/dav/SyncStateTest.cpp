// The sync state file: whatever a server puts in its tokens and ETags comes back as it was, and
// a file that is not one this program wrote whole is refused (and then taken as no state).
#include "../TestSupport.h"

#include "core/integration/sync/SyncState.h"
#include "core/support/Language.h"

#include <gtest/gtest.h>

namespace natalium::test {
namespace {

TEST(SyncState, ComesBackAsWrittenAndADamagedFileIsRefusedInWords)
{
    SyncState state;
    SyncBookState& book = state.books["http://127.0.0.1:5232/alice/contacts/"];
    book.book.syncToken = "http://radicale.org/ns/sync/a\tb\\n\nc";
    book.book.etags["/alice/contacts/a b.vcf"] = "W/\"1\r\n2\"";
    book.book.etags["/alice/contacts/plain.vcf"] = "\"e\"";
    book.cardUids["/alice/contacts/a b.vcf"] = "uid\twith tab";
    book.removedUids = {"gone-1", "gone\\2"};
    SyncBookState& other = state.books["http://127.0.0.1:5232/alice/other/"];
    other.book.noSyncTokens = true;
    state.calendar.url = "http://127.0.0.1:5232/alice/birthdays/";
    state.calendar.published.events["x@natalium"] = {"\"etag\"", "0123456789abcdef"};
    state.calendar.stamps["x@natalium"] = {18446744073709551615ULL, 1781000000};

    SyncState read;
    ASSERT_TRUE(ParseSyncState(SyncStateText(state), read));
    EXPECT_EQ(read, state);

    const std::string folder = Slashed(NewFolder("data"));
    std::string error;
    ASSERT_TRUE(WriteSyncState(folder, state, error)) << error;
    ASSERT_TRUE(ReadSyncState(folder, "ENU", read, error)) << error;
    EXPECT_EQ(read, state);

    const std::string text = SyncStateText(state);
    for (const std::string& damaged :
         {text.substr(0, text.size() - 3), std::string("Natalium sync state 2\n"),
          std::string("Natalium sync state 1\ncard\t/a.vcf\t\"e\"\t\n"),
          std::string("Natalium sync state 1\nbook\turl\t\t2\n"), std::string()}) {
        WriteAll(folder + kSyncStateFileName, damaged);
        EXPECT_FALSE(ReadSyncState(folder, "NLD", read, error)) << damaged;
        EXPECT_EQ(read, SyncState{}) << damaged;
        EXPECT_NE(error.find("kan niet gelezen worden uit " + folder + kSyncStateFileName),
                  std::string::npos)
            << error;
    }
    // No file yet: a first sync, nothing to tell.
    std::filesystem::remove(folder + kSyncStateFileName);
    error.clear();
    EXPECT_TRUE(ReadSyncState(folder, "ENU", read, error));
    EXPECT_TRUE(error.empty());
}

} // namespace
} // namespace natalium::test
