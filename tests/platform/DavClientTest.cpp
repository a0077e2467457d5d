// The rules of a DAV address and the reading of a DAV answer, without a server: which addresses
// and redirects are allowed, how an href is made absolute, and what the XML reader takes and
// refuses.
#include "platform/DavClient.h"

#include <gtest/gtest.h>

#include <string>

namespace natalium::test {

TEST(DavClient, OnlyHttpsOrPlainHttpToThisComputerIsAllowed)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://dav.example.org/", true},
        {"HTTPS://dav.example.org:8443/dav/", true},
        {"http://127.0.0.1:5232/", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:8080/dav/", true},
        {"http://[::1]:5232/", true},
        {"http://dav.example.org/", false},
        {"http://127.0.0.1.example.org/", false}, // a name that starts like a loopback address
        {"http://128.0.0.1/", false},
        {"http://127.0.0/", false},
        {"http://127.0.0.256/", false},
        {"http://localhost.example.org/", false},
        {"http://[::2]/", false},
        {"https://alice:secret@dav.example.org/", false}, // credentials never inside an address
        {"ftp://dav.example.org/", false},
        {"dav.example.org/", false},
        {"https://", false},
        {"https://dav.example.org:port/", false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(item.allowed, IsDavAddressAllowed(item.url)) << item.url;
}

TEST(DavClient, RedirectsNeverGoFromHttpsToHttpNorAwayFromTheRules)
{
    EXPECT_TRUE(IsDavRedirectAllowed("https://a.example.org/", "https://b.example.org/dav/"));
    EXPECT_TRUE(IsDavRedirectAllowed("http://127.0.0.1:5232/", "http://127.0.0.1:5232/alice/"));
    EXPECT_TRUE(IsDavRedirectAllowed("http://127.0.0.1:5232/", "https://dav.example.org/"));
    EXPECT_FALSE(IsDavRedirectAllowed("https://dav.example.org/", "http://127.0.0.1/"));
    EXPECT_FALSE(IsDavRedirectAllowed("http://127.0.0.1/", "http://dav.example.org/"));
    EXPECT_FALSE(IsDavRedirectAllowed("https://dav.example.org/", "file:///etc/passwd"));
}

TEST(DavClient, HrefsAreMadeAbsoluteAgainstTheAnswersAddress)
{
    const std::string base = "https://dav.example.org:8443/dav/alice/?x=1";
    EXPECT_EQ("https://dav.example.org:8443/principals/alice/",
              ResolveDavAddress(base, "/principals/alice/"));
    EXPECT_EQ("https://dav.example.org:8443/dav/alice/card.vcf",
              ResolveDavAddress(base, "card.vcf"));
    EXPECT_EQ("https://other.example.org/x/",
              ResolveDavAddress(base, "https://other.example.org/x/"));
    EXPECT_EQ("", ResolveDavAddress(base, "https://alice:secret@other.example.org/"));
    EXPECT_EQ("", ResolveDavAddress("not an address", "/x"));
    EXPECT_EQ("https://dav.example.org:443", DavOrigin("https://DAV.example.org/a"));
    EXPECT_EQ("http://127.0.0.1:80", DavOrigin("http://127.0.0.1/a"));
    EXPECT_EQ("/dav/alice/", DavPath(base));
    EXPECT_EQ("/", DavPath("https://dav.example.org"));
}

TEST(DavClient, AMultistatusIsReadIntoPlainStructures)
{
    const std::string body = R"(<?xml version="1.0" encoding="utf-8"?>
<d:multistatus xmlns:d="DAV:" xmlns:card="urn:ietf:params:xml:ns:carddav"
               xmlns:cal="urn:ietf:params:xml:ns:caldav">
  <d:response>
    <d:href>/alice/contacts/</d:href>
    <d:propstat><d:prop>
      <d:resourcetype><d:collection/><card:addressbook/></d:resourcetype>
      <d:displayname> Family &amp; friends </d:displayname>
      <cal:supported-calendar-component-set><cal:comp name="VEVENT"/></cal:supported-calendar-component-set>
      <d:current-user-principal><d:href>/alice/</d:href></d:current-user-principal>
    </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
    <d:propstat><d:prop><d:getetag/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
  </d:response>
  <d:response>
    <d:href>/alice/contacts/gone.vcf</d:href>
    <d:status>HTTP/1.1 404 Not Found</d:status>
  </d:response>
  <d:response>
    <d:href>/alice/contacts/anna.vcf</d:href>
    <d:propstat><d:prop><d:getetag>"e1"</d:getetag>
      <card:address-data><![CDATA[BEGIN:VCARD
FN:Anna
END:VCARD
]]></card:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  </d:response>
  <d:sync-token>http://example.org/sync/7</d:sync-token>
</d:multistatus>)";
    DavMultistatus answer;
    std::string error;
    ASSERT_TRUE(ParseDavXml(body, answer, error)) << error;
    EXPECT_EQ("{DAV:}multistatus", answer.root);
    EXPECT_EQ("http://example.org/sync/7", answer.syncToken);
    ASSERT_EQ(3u, answer.entries.size());
    const DavEntry& book = answer.entries[0];
    EXPECT_EQ("/alice/contacts/", book.href);
    EXPECT_TRUE(book.Has("{DAV:}resourcetype", "{urn:ietf:params:xml:ns:carddav}addressbook"));
    EXPECT_EQ("Family & friends", book.Text("{DAV:}displayname"));
    EXPECT_TRUE(book.Has("{urn:ietf:params:xml:ns:caldav}supported-calendar-component-set",
                         "{urn:ietf:params:xml:ns:caldav}comp#VEVENT"));
    ASSERT_NE(nullptr, book.Found("{DAV:}current-user-principal"));
    EXPECT_EQ(std::vector<std::string>{"/alice/"},
              book.Found("{DAV:}current-user-principal")->hrefs);
    EXPECT_EQ(nullptr, book.Found("{DAV:}getetag")); // only in a 404 propstat
    EXPECT_EQ(404, answer.entries[1].status);
    EXPECT_EQ("\"e1\"", answer.entries[2].Text("{DAV:}getetag"));
    EXPECT_EQ("BEGIN:VCARD\nFN:Anna\nEND:VCARD\n",
              answer.entries[2].Text("{urn:ietf:params:xml:ns:carddav}address-data"));
}

TEST(DavClient, AnErrorBodyNamesItsConditions)
{
    DavMultistatus answer;
    std::string error;
    ASSERT_TRUE(ParseDavXml(R"(<error xmlns="DAV:"><valid-sync-token/></error>)", answer, error));
    EXPECT_EQ("{DAV:}error", answer.root);
    EXPECT_EQ(std::vector<std::string>{"{DAV:}valid-sync-token"}, answer.conditions);
}

TEST(DavClient, AnswersThatAreNoDavXmlAreRefused)
{
    const char* cases[] = {
        "",
        "<html><body>Login</body>",
        // Entities that expand without end (a "billion laughs"): a document type is refused
        // before anything is expanded.
        R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
        R"(<multistatus xmlns="DAV:"><response><href>&b;</href></response></multistatus>)",
        R"(<?xml version="1.0"?><!DOCTYPE m SYSTEM "http://example.org/evil.dtd">)"
        R"(<multistatus xmlns="DAV:"/>)",
    };
    for (const char* body : cases) {
        DavMultistatus answer;
        std::string error;
        EXPECT_FALSE(ParseDavXml(body, answer, error)) << body;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(answer.entries.empty());
    }
}

} // namespace natalium::test
