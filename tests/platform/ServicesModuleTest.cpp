// The large libraries come with a module loaded on first use; without it each caller reports
// the missing part instead of failing silently or crashing.
#include "platform/HttpsClient.h"
#include "platform/IcsCalendar.h"
#include "platform/MessageSound.h"
#include "platform/Sha256.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace natalium::test {

TEST(ServicesModule, LoadedFromTheProgramFolderOnFirstUse)
{
    Sha256 sum;
    sum.Add("a");
    sum.Add("bc");
    EXPECT_EQ(sum.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    std::string text;
    std::string error;
    ASSERT_TRUE(
        IcsCalendarText({{"uid-1", "Peter", "", 1980, 2, 29, true, -1, ""}}, 0, text, error))
        << error;
    EXPECT_NE(text.find("SUMMARY:Peter\r\n"), std::string::npos);
}

namespace {

void CheckEveryCallerReportsTheMissingModule()
{
    // A program folder without the module, as after an incomplete installation.
    setenv("NATALIUM_PROGRAM_FOLDER", Slashed(NewFolder("no-module")).c_str(), 1);

    const HttpsResult result =
        HttpsGet({"https://127.0.0.1:9/list", "test"}, [](std::string_view) { return true; });
    EXPECT_TRUE(result.failed);
    EXPECT_FALSE(result.refused);
    EXPECT_NE(result.error.find("cannot be loaded"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("libnatalium_services.so"), std::string::npos) << result.error;

    std::string text;
    std::string error;
    EXPECT_FALSE(
        IcsCalendarText({{"uid-1", "Peter", "", 1980, 5, 1, false, -1, ""}}, 0, text, error));
    EXPECT_NE(error.find("cannot be loaded"), std::string::npos) << error;

    Sha256 sum;
    sum.Add("abc");
    EXPECT_EQ(sum.HexDigest(), ""); // matches no expected checksum

    PlayMessageSound(); // silently nothing
}

} // namespace

TEST(ServicesModule, AMissingModuleIsReportedByEveryCaller)
{
    // The module is loaded once a process, on first use: the callers are checked in a process of
    // their own that starts without it, whatever ran before in this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CheckEveryCallerReportsTheMissingModule();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace natalium::test
