/*
 * Tests how the remark mail turns the template lines into a percent-encoded mailto link and a web
 * form link, both kept within kMaxRemarkLinkLength, and how SendRemarkMail tries the mail program
 * first and falls back to the web form. The small helpers pull a query value out of a link and
 * decode it, so each test compares plain text with the CRLF-joined template. A fixture points
 * every XDG variable at a private folder and registers a shell script as handler, so the real
 * desktop path can be checked by reading what that script recorded. The last test loads maker
 * files: the shipped one, a missing one, and one with keys outside its section.
 */
#include "core/integration/desktop/RemarkMail.h"
#include "core/integration/about/MakerInfo.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace natalium::test {
namespace {

// Reverses percent-encoding: each % followed by two more characters becomes the byte those two hex
// digits give, and every other character, plus included, is copied unchanged.
std::string Decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            // For example "%41" parses 41 in base 16 to 65, the byte 'A'.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Skips the two hex digits; the loop's own ++i then steps past the second one.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value of `name` in the query part of `link`, still encoded.
std::string QueryValue(const std::string& link, const std::string& name)
{
    // The first match of name followed by '=' is taken wherever it stands in the link.
    const std::size_t start = link.find(name + "=");
    if (start == std::string::npos)
        return "<missing>";
    const std::size_t from = start + name.size() + 1;
    // With no '&' after the value, find gives npos, and substr clamps the oversized count to the
    // rest of the link.
    return link.substr(from, link.find('&', from) - from);
}

// True when none of the characters that would split or alter a query value (space, &, ?, #, =, CR,
// LF, plus) is left unencoded; '%' is allowed because escapes use it.
bool OnlyLinkSafeCharacters(const std::string& encoded)
{
    return encoded.find_first_of(" &?#=\r\n+") == std::string::npos;
}

// The greeting holds '&', '#' and '?', so reserved characters reach the links through the
// template.
MakerInfo TestMaker()
{
    MakerInfo maker;
    maker.EMail = "team@natalium.example";
    maker.WebMailForm = "https://natalium.example/";
    maker.Greeting = "Dear team & friends, #1?";
    return maker;
}

TEST(RemarkMail, LinksInBothLanguagesAreEncodedAndDecodeToTheTemplate)
{
    const MakerInfo maker = TestMaker();
    for (const std::string code : {"ENU", "NLD"}) {
        const std::vector<std::string> lines = RemarkMailTemplate(code, maker);
        ASSERT_EQ(lines.size(), 11U);
        std::string joined;
        // Lines are joined with CR LF between them and none after the last, so "a" and "b" give
        // "a\r\nb"; the decoded body and Contents must equal this.
        for (std::size_t i = 0; i < lines.size(); ++i)
            joined += (i > 0 ? "\r\n" : "") + lines[i];

        const std::string mail = RemarkMailLink(code, maker, lines, "Natalium", "versie 2.34a");
        SCOPED_TRACE(mail);
        EXPECT_LE(mail.size(), kMaxRemarkLinkLength);
        // rfind with position 0 returns 0 only when the string starts with the prefix, so this is
        // a starts-with test.
        EXPECT_EQ(mail.rfind("mailto:team@natalium.example?subject=", 0), 0U);
        const std::string subject = QueryValue(mail, "subject");
        const std::string body = QueryValue(mail, "body");
        EXPECT_TRUE(OnlyLinkSafeCharacters(subject) && OnlyLinkSafeCharacters(body));
        EXPECT_EQ(Decoded(subject), code == "NLD" ? "Programma Natalium, versie 2.34a"
                                                  : "Program Natalium, versie 2.34a");
        EXPECT_EQ(Decoded(body), joined);
        EXPECT_NE(Decoded(body).find(code == "NLD" ? "Met vriendelijke groet," : "Kind regards,"),
                  std::string::npos);

        // The form page differs per language code, and ProgNam joins the program name and version
        // with ", ".
        const std::string form = RemarkFormLink(code, maker, lines, "Natalium", "versie 2.34a");
        EXPECT_EQ(form.rfind(code == "NLD" ? "https://natalium.example/mailform_n_php.php?ProgNam="
                                           : "https://natalium.example/mailform_e_php.php?ProgNam=",
                             0),
                  0U);
        EXPECT_EQ(Decoded(QueryValue(form, "ProgNam")), "Natalium, versie 2.34a");
        EXPECT_EQ(Decoded(QueryValue(form, "Contents")), joined);
    }
}

TEST(RemarkMail, LongLinksAreCutWithinTheLimitNeverInsideAnEscapeOrCharacter)
{
    MakerInfo maker = TestMaker();
    // Greetings of every length around the limit, of plain, reserved and two- and
    // three-byte characters, put every kind of escape across the cut.
    for (const std::string unit : {"a", " ", "é", "€"}) {
        // Encoded length of one unit: 'a' stays 1 character, a space becomes one three-character
        // escape, and é (2 bytes) and € (3 bytes) need 6 and 9. For € the count runs from 66 to
        // 113, so the encoded greeting spans roughly 600 to over 1000 characters and crosses the
        // cut at every offset.
        const std::size_t encoded = unit == "a" ? 1 : 3 * unit.size();
        for (std::size_t count = 600 / encoded; count < 1000 / encoded + 3; ++count) {
            maker.Greeting.clear();
            for (std::size_t i = 0; i < count; ++i)
                maker.Greeting += unit;
            const std::vector<std::string> lines = RemarkMailTemplate("ENU", maker);
            for (const std::string& link :
                 {RemarkMailLink("ENU", maker, lines, "Natalium", "version 2.34a"),
                  RemarkFormLink("ENU", maker, lines, "Natalium", "version 2.34a")}) {
                ASSERT_LE(link.size(), kMaxRemarkLinkLength);
                // As the encoded value holds no bare '=', the text after the last '=' is the whole
                // body or Contents value.
                const std::string body = Decoded(link.substr(link.rfind('=') + 1));
                // A link more than 8 below the limit was not cut, so the decoded body must still
                // end with the closing line and its line break.
                if (link.size() < kMaxRemarkLinkLength - 8) { // not cut: all of it is there
                    ASSERT_EQ(body.substr(body.size() - 15), "Kind regards,\r\n");
                }
                // The last '%' must have both hex digits after it, so no escape was cut in half.
                const std::size_t lastPercent = link.rfind('%');
                ASSERT_TRUE(lastPercent == std::string::npos || lastPercent + 3 <= link.size())
                    << link;
                // The decoded tail is whole UTF-8: the greeting's characters all survive whole.
                std::string greeting = body.substr(0, body.find('\r'));
                // A cut inside a multi-byte character would leave a length that is not a multiple
                // of the unit's size, for example 2 bytes of a 3-byte €.
                ASSERT_EQ(greeting.size() % unit.size(), 0U) << unit << " x " << count;
                for (std::size_t i = 0; i < greeting.size(); i += unit.size())
                    ASSERT_EQ(greeting.compare(i, unit.size(), unit), 0);
            }
        }
    }
}

TEST(RemarkMail, ResultCodes)
{
    const MakerInfo maker = TestMaker();
    const std::vector<std::string> lines = RemarkMailTemplate("ENU", maker);
    std::vector<std::string> opened;
    // Builds a stub DesktopLinks: the first function reports whether a mail handler exists, and
    // the second records each link it is asked to open and answers with `opens`.
    const auto desktop = [&opened](bool handler, bool opens) {
        return DesktopLinks{[handler] { return handler; },
                            [&opened, opens](const std::string& link) {
                                opened.push_back(link);
                                return opens;
                            }};
    };
    EXPECT_EQ(SendRemarkMail(lines, "Natalium", "version 2.34a", "ENU", maker, desktop(true, true)),
              0);
    EXPECT_EQ(
        SendRemarkMail(lines, "Natalium", "version 2.34a", "ENU", maker, desktop(true, false)), 1);
    EXPECT_EQ(
        SendRemarkMail(lines, "Natalium", "version 2.34a", "ENU", maker, desktop(false, true)), 0);
    EXPECT_EQ(
        SendRemarkMail(lines, "Natalium", "version 2.34a", "ENU", maker, desktop(false, false)), 2);
    // Each of the four sends opens exactly one link: the mailto link in the first two and the form
    // in the last two.
    ASSERT_EQ(opened.size(), 4U);
    EXPECT_EQ(opened[0].rfind("mailto:", 0), 0U);
    EXPECT_EQ(opened[2].rfind("https://", 0), 0U);
    // Without an address there is nothing to open.
    opened.clear();
    // With an empty MakerInfo nothing is opened, yet the code is still 1 when a mail handler
    // exists and 2 when none does.
    EXPECT_EQ(
        SendRemarkMail(lines, "Natalium", "version 2.34a", "ENU", MakerInfo{}, desktop(true, true)),
        1);
    EXPECT_EQ(SendRemarkMail(lines, "Natalium", "version 2.34a", "ENU", MakerInfo{},
                             desktop(false, true)),
              2);
    EXPECT_TRUE(opened.empty());
}

// The real desktop tools in private XDG folders: a recording application stands in for the
// mail program and the browser.
class RemarkMailDesktop : public ::testing::Test {
protected:
    // Every XDG variable points into a fresh folder, so no system default can answer. record.sh
    // appends its first argument as one line to opened.txt, and owner_all makes it executable.
    void SetUp() override
    {
        root_ = NewFolder("xdg");
        for (const char* sub : {"config", "data/applications", "dirs"})
            fs::create_directories(root_ / sub);
        record_ = root_ / "opened.txt";
        WriteAll(root_ / "record.sh",
                 "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record_.string() + "'\n");
        fs::permissions(root_ / "record.sh", fs::perms::owner_all);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root_ / "dirs").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root_ / "dirs").c_str(), 1);
        setenv("DISPLAY", ":99", 1); // xdg-open asks the registered handlers only with a display
        // Without a desktop name and without BROWSER, xdg-open takes its generic path, which reads
        // the mimeapps.list written here.
        unsetenv("XDG_CURRENT_DESKTOP");
        unsetenv("DESKTOP_SESSION");
        unsetenv("BROWSER");
    }

    // An application for links of `scheme`, made the default.
    void Register(const std::string& scheme)
    {
        // The entry runs record.sh with %u, the link being opened, and claims the scheme's handler
        // type. The default is then appended to mimeapps.list, and an empty list gets its section
        // header first.
        WriteAll(root_ / "data/applications" / (scheme + "-recorder.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" +
                     (root_ / "record.sh").string() + " %u\nMimeType=x-scheme-handler/" + scheme +
                     ";\n");
        std::string text = ReadAll(root_ / "config/mimeapps.list");
        if (text.empty())
            text = "[Default Applications]\n";
        WriteAll(root_ / "config/mimeapps.list",
                 text + "x-scheme-handler/" + scheme + "=" + scheme + "-recorder.desktop\n");
    }

    std::string Opened()
    {
        // The handler can still be running when the send returns, so the record file is awaited
        // for up to 100 polls of 50 ms, five seconds in all.
        for (int i = 0; i < 100 && !fs::exists(record_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ReadAll(record_);
    }

    fs::path root_;
    fs::path record_;
};

TEST_F(RemarkMailDesktop, MailLinkGoesToTheRegisteredMailProgram)
{
    Register("mailto");
    const MakerInfo maker = TestMaker();
    EXPECT_TRUE(DesktopLinks::System().hasMailHandler());
    EXPECT_EQ(
        SendRemarkMail(RemarkMailTemplate("NLD", maker), "Natalium", "versie 2.34a", "NLD", maker),
        0);
    const std::string opened = Opened();
    // The recorder must have received exactly the mail link, once, followed by the newline printf
    // adds.
    EXPECT_EQ(opened, RemarkMailLink("NLD", maker, RemarkMailTemplate("NLD", maker), "Natalium",
                                     "versie 2.34a") +
                          "\n");
}

TEST_F(RemarkMailDesktop, WithoutMailProgramTheWebFormOpens)
{
    // Only https has a handler, so there is no mail handler and the form link goes to the
    // recorder.
    Register("https");
    const MakerInfo maker = TestMaker();
    EXPECT_FALSE(DesktopLinks::System().hasMailHandler());
    EXPECT_EQ(
        SendRemarkMail(RemarkMailTemplate("ENU", maker), "Natalium", "version 2.34a", "ENU", maker),
        0);
    const std::string opened = Opened();
    EXPECT_EQ(opened.rfind("https://natalium.example/"
                           "mailform_e_php.php?ProgNam=Natalium%2C%20version%202.34a&Contents=",
                           0),
              0U)
        << opened;
}

TEST_F(RemarkMailDesktop, WithNothingToTakeItTheRealXdgOpenFailsAndTheWindowIsKeptGoing)
{
    // No mail program and no browser: the web form cannot be opened either.
    setenv("BROWSER", "natalium-test-no-browser", 1);
    const MakerInfo maker = TestMaker();
    int idleCalls = 0;
    // System takes a callback that is invoked while xdg-open runs, and idleCalls counts those
    // calls.
    const DesktopLinks desktop = DesktopLinks::System([&idleCalls] { ++idleCalls; });
    EXPECT_FALSE(desktop.hasMailHandler());
    const int result = SendRemarkMail(RemarkMailTemplate("ENU", maker), "Natalium", "version 2.34a",
                                      "ENU", maker, desktop);
    EXPECT_EQ(result, 2);
    EXPECT_GT(idleCalls, 0); // called back while xdg-open ran
    EXPECT_EQ(RemarkMailFailureReason(result, "ENU"),
              "No mail program is set up, and no browser could open the web mail form.");
    EXPECT_EQ(RemarkMailFailureReason(1, "NLD"),
              "Het mailprogramma heeft de mail niet overgenomen.");
}

TEST(MakerInfo, ShippedFileMissingFileAndIncompleteFile)
{
    // NATALIUM_SOURCE_DATA is the folder of the shipped data, supplied by the build.
    const MakerInfo shipped = MakerInfo::Load(std::string(NATALIUM_SOURCE_DATA) + "/Maker.ini");
    EXPECT_EQ(shipped.Name, "The Natalium team");
    for (const std::string* address :
         {&shipped.EMail, &shipped.WebSite, &shipped.DownloadPage, &shipped.WebMailForm})
        EXPECT_NE(address->find("natalium.example"), std::string::npos) << *address;
    EXPECT_FALSE(shipped.Greeting.empty());
    EXPECT_FALSE(shipped.Credits.empty());

    // A file that does not exist gives empty fields and an empty HomePage.
    const MakerInfo missing = MakerInfo::Load((NewFolder("none") / "Maker.ini").string());
    EXPECT_TRUE(missing.Name.empty() && missing.EMail.empty() && missing.Credits.empty());
    EXPECT_EQ(missing.HomePage(), "");

    const fs::path partial = NewFolder("partial") / "Maker.ini";
    // EMail stands under [Other], so it is not read into the maker and stays empty.
    WriteAll(partial,
             "[Maker]\nName=Someone\nWebSite=https://natalium.example\n[Other]\nEMail=x@y\n");
    const MakerInfo incomplete = MakerInfo::Load(partial.string());
    EXPECT_EQ(incomplete.Name, "Someone");
    EXPECT_EQ(incomplete.EMail, "");
    // With no DownloadPage, HomePage is built from WebSite. The shipped file's HomePage is its
    // DownloadPage.
    EXPECT_EQ(incomplete.HomePage(), "https://natalium.example/downloads_n.php#Natalium");
    EXPECT_EQ(shipped.HomePage(), shipped.DownloadPage);
}

} // namespace
} // namespace natalium::test
