/*
 * Checks the help file reader against the two shipped help files and against hand-made input. The
 * parameterised test opens each shipped file and checks that its default page, context map, table
 * of contents, file list and reads agree with one another. The other tests cover files that are
 * not help files, reopening and moving an open reader, and the two static helpers ParseSitemap and
 * NormalisePath.
 */
#include "platform/ChmFile.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace natalium {
namespace {

// Every help context number the program's windows open.
const std::set<std::uint32_t> kTopics = {
    1000,  14000, 15000, 20350, 32000, 32010, 32020, 32030, 32040, 32050, 32051, 32054, 32055,
    32056, 32058, 32059, 32060, 32061, 32070, 32081, 32083, 32150, 32157, 33000, 34000, 40000,
    41300, 41400, 41600, 42100, 42200, 50000, 50100, 51000, 60000, 70000, 70100, 90000};

// Reads the help files from the folder given at build time in NATALIUM_PROGRAM_DIR, so the files
// tested are the ones beside the program.
std::string ShippedHelpFile(const char* name)
{
    return std::string(NATALIUM_PROGRAM_DIR) + "/" + name;
}

// The parameter is a help file name; the instantiation below runs the test once for the English
// file and once for the Dutch one.
class ShippedHelpFiles : public testing::TestWithParam<const char*> {};

TEST_P(ShippedHelpFiles, MapEveryTopicToAPageOfItsOwnAndListTheirContents)
{
    ChmFile file;
    std::string error;
    ASSERT_TRUE(file.Open(ShippedHelpFile(GetParam()), error)) << error;

    EXPECT_EQ(file.DefaultPage(), "/main.htm");
    EXPECT_EQ(file.Title(), "Natalium Help");
    EXPECT_TRUE(file.Exists(file.DefaultPage()));

    std::set<std::uint32_t> mapped;
    std::set<std::string> pages;
    // Both the map and PageForContext must name a page that exists and agree with each other, so a
    // context cannot resolve differently through the two lookups.
    for (const auto& [context, page] : file.ContextMap()) {
        mapped.insert(context);
        pages.insert(page);
        EXPECT_TRUE(file.Exists(page)) << context << " -> " << page;
        EXPECT_EQ(file.PageForContext(context), page);
    }
    // The map must hold exactly the 38 numbers of kTopics, and the page count check then proves
    // that each one has its own page.
    EXPECT_EQ(mapped, kTopics);
    EXPECT_EQ(pages.size(), kTopics.size()) << "two topics share a page";
    EXPECT_EQ(file.PageForContext(1000), "/main.htm");
    // 12345 is not one of the topics, so the lookup must give no page rather than a default.
    EXPECT_FALSE(file.PageForContext(12345).has_value());

    const std::vector<ChmTocEntry> toc = file.TableOfContents();
    // This is an ASSERT because front() on an empty list would be undefined.
    ASSERT_FALSE(toc.empty());
    EXPECT_EQ(toc.front().local, "/main.htm");
    EXPECT_EQ(toc.front().depth, 0);
    // At least one entry must be nested, so the depth counting is really exercised.
    EXPECT_TRUE(std::any_of(toc.begin(), toc.end(), [](const auto& e) { return e.depth == 1; }));
    for (const ChmTocEntry& entry : toc) {
        EXPECT_FALSE(entry.name.empty()) << entry.local;
        EXPECT_TRUE(file.Exists(entry.local)) << entry.local;
    }

    const std::vector<std::string> files = file.ListFiles();
    for (const char* expected : {"/main.htm", "/natalium.css", "/natalium.png"})
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
    // Internal entries whose paths start with "/#", "/$" or "::" must not appear in the listing.
    EXPECT_TRUE(std::none_of(files.begin(), files.end(), [](const std::string& path) {
        return path.starts_with("/#") || path.starts_with("/$") || path.starts_with("::");
    }));

    const std::optional<std::string> css = file.Read("/natalium.css");
    ASSERT_TRUE(css.has_value());
    EXPECT_NE(css->find("body"), std::string::npos);
    const std::optional<std::string> png = file.Read("/NATALIUM.PNG"); // looked up without case
    ASSERT_TRUE(png.has_value());
    // A PNG file starts with one byte followed by the letters "PNG", so this shows the bytes were
    // read whole.
    EXPECT_EQ(png->substr(1, 3), "PNG");
    EXPECT_FALSE(file.Read("/missing.htm").has_value());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ShippedHelpFiles,
                         testing::Values("Natalium_e.chm", "Natalium_n.chm"));

TEST(ChmFile, RefusesWhatIsNotAHelpFile)
{
    const auto folder = test::NewFolder("chm");
    const std::string text = (folder / "notes.chm").string();
    test::WriteAll(text, "This is a text file, not a compiled help file.\n");
    const std::string empty = (folder / "empty.chm").string();
    test::WriteAll(empty, "");
    // The first part of a real help file: its directory points past the end.
    const std::string cut = (folder / "cut.chm").string();
    // The first 600 bytes of a real file keep a valid start but leave a directory that points past
    // the end, so Open must check offsets against the file size.
    test::WriteAll(cut, test::ReadAll(ShippedHelpFile("Natalium_e.chm")).substr(0, 600));

    // A missing path and a folder are refused as well, and every refusal must fill in the error
    // text.
    for (const std::string& path :
         {text, empty, cut, (folder / "missing.chm").string(), folder.string()}) {
        ChmFile file;
        std::string error;
        EXPECT_FALSE(file.Open(path, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        // After a failed open the reader must act as closed: no reads and an empty map.
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(file.Read("/main.htm").has_value());
        EXPECT_TRUE(file.ContextMap().empty());
    }
}

TEST(ChmFile, ReopeningReplacesTheFormerFile)
{
    ChmFile file;
    std::string error;
    ASSERT_TRUE(file.Open(ShippedHelpFile("Natalium_e.chm"), error)) << error;
    const std::string englishPage = *file.Read("/main.htm");
    ChmFile moved = std::move(file);
    // The moved-from reader must report itself closed.
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(moved.IsOpen());
    // Opening an already open reader replaces its content, and the page text then comes from the
    // Dutch file.
    ASSERT_TRUE(moved.Open(ShippedHelpFile("Natalium_n.chm"), error)) << error;
    const std::string dutchPage = *moved.Read("/main.htm");
    EXPECT_NE(dutchPage, englishPage);
    EXPECT_NE(dutchPage.find("lang=\"nl\""), std::string::npos);
    EXPECT_FALSE(moved.Open(ShippedHelpFile("Natalium_x.chm"), error));
    // A failed open also drops the file that was open before.
    EXPECT_TRUE(moved.ContextMap().empty());
}

TEST(ChmFile, ParsesTablesOfContents)
{
    struct Case {
        const char* what;
        const char* html;
        std::vector<ChmTocEntry> expected;
    };
    // Depth follows the nesting of lists; an entry without Local gets an empty path; paths are
    // normalised to begin with "/".
    const Case cases[] = {
        {"nested lists, upper-case tags, unquoted value",
         R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="Start">
            <param name="Local" value=main.htm></OBJECT>
            <UL><LI><OBJECT type="text/sitemap"><PARAM NAME="Local" VALUE="sub/a.htm">
            <PARAM NAME="Name" VALUE="A &amp; B"></OBJECT></UL>
            <LI><OBJECT type="text/sitemap"><param name="Name" value="Last"></OBJECT></UL>)",
         {{"Start", "/main.htm", 0}, {"A & B", "/sub/a.htm", 1}, {"Last", "", 0}}},
        {"character references and single quotes",
         R"(<ul><li><object type='text/sitemap'><param name='Name' value='Caf&#233; &#x263A;'>
            <param name="Local" value="./x/../c.htm#part"></object></ul>)",
         {{"Caf\xC3\xA9 \xE2\x98\xBA", "/c.htm#part", 0}}},
        {"other objects and comments are skipped",
         R"(<object type="text/site properties"><param name="Name" value="Props"></object>
            <!-- <ul><li><object type="text/sitemap"><param name="Name" value="Hidden"></object> -->
            <ul><li><object type="text/sitemap"><param name="Name" value="Shown"></object></ul>)",
         {{"Shown", "", 0}}},
        {"broken text ends quietly", R"(<ul><li><object type="text/sitemap"><param name="Na)", {}},
        {"unmatched closing lists do not go below the top",
         R"(</ul></ul><ul><li>
            <object type="text/sitemap"><param name="Name" value="Top"></object></ul>)",
         {{"Top", "", 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<ChmTocEntry> got = ChmFile::ParseSitemap(c.html);
        // The size is asserted first, so the loop below never indexes past the end.
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.expected[i].name) << c.what;
            EXPECT_EQ(got[i].local, c.expected[i].local) << c.what;
            EXPECT_EQ(got[i].depth, c.expected[i].depth) << c.what;
        }
    }
}

TEST(ChmFile, NormalisesPathsInsideTheFile)
{
    // Backslashes become slashes, "." and empty segments drop out, ".." stops at the top,
    // everything after "#" stays as it is, and an empty path becomes "/".
    const std::pair<const char*, const char*> cases[] = {
        {"main.htm", "/main.htm"},
        {"/main.htm", "/main.htm"},
        {"sub\\page.htm", "/sub/page.htm"},
        {"./a/./b//c.htm", "/a/b/c.htm"},
        {"a/../../b.htm", "/b.htm"},
        {"page.htm#part/two", "/page.htm#part/two"},
        {"", "/"},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(ChmFile::NormalisePath(in), expected) << in;
}

} // namespace
} // namespace natalium
