#pragma once
// What the DAV tests do on a server beside the program: another client (curl, as a phone or a
// second computer would change the same server) and the look at what a collection holds.
#include "../DavTestServer.h"
#include "../TestSupport.h"

#include "core/integration/sync/DavConnection.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace natalium::test {

namespace fs = std::filesystem;

inline std::string Card(const std::string& uid, const std::string& name,
                        const std::string& birthday)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name +
           ";;;;\r\nBDAY:" + birthday + "\r\nEND:VCARD\r\n";
}

inline std::string Event(const std::string& uid, const std::string& summary,
                         const std::string& date)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Natalium test//EN\r\nBEGIN:VEVENT\r\n"
           "UID:" +
           uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" + date +
           "\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:" + summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Runs curl as another client of the server; gives the HTTP status it got.
inline int OtherClient(const DavTestServer& server, const std::string& method,
                       const std::string& url, const std::string& body = {},
                       const std::string& contentType = {})
{
    const fs::path file = NewFolder("other-client") / "body";
    WriteAll(file, body);
    std::string command = "curl -s -o /dev/null -w '%{http_code}' -X " + method;
    if (server.Kind() == DavServerKind::Radicale)
        command += std::string(" -u ") + DavTestServer::kUser + ":" + DavTestServer::kPassword;
    if (!body.empty())
        command += " --data-binary @" + file.string() + " -H 'Content-Type: " + contentType + "'";
    command += " '" + url + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 0;
    char status[8] = {};
    const std::size_t read = fread(status, 1, sizeof status - 1, pipe);
    pclose(pipe);
    return read > 0 ? std::atoi(status) : 0;
}

inline DavAccount AccountFor(const DavTestServer& server)
{
    return DavAccount{server.Url(), DavTestServer::kUser, DavTestServer::kPassword};
}

// The resources on the server with their texts, as another client reads them.
inline std::map<std::string, std::string> Resources(const DavConnection& connection,
                                                    const std::string& calendarUrl)
{
    std::map<std::string, std::string> texts;
    const DavResponse listing =
        connection.Send("PROPFIND", calendarUrl, {{"Depth", "1"}},
                        R"(<propfind xmlns="DAV:"><prop><getetag/></prop></propfind>)");
    DavMultistatus answer;
    std::string error;
    if (!ParseDavXml(listing.body, answer, error))
        return texts;
    for (const DavEntry& entry : answer.entries) {
        const std::string url = ResolveDavAddress(calendarUrl, entry.href);
        if (DavPath(url) == DavPath(calendarUrl))
            continue;
        texts[fs::path(DavPath(url)).filename().string()] = connection.Send("GET", url).body;
    }
    return texts;
}

// The names of the resources in the calendar, from one listing.
inline std::set<std::string> ResourceNames(const DavConnection& connection, const std::string& url)
{
    std::set<std::string> names;
    const DavResponse listing =
        connection.Send("PROPFIND", url, {{"Depth", "1"}},
                        R"(<propfind xmlns="DAV:"><prop><getetag/></prop></propfind>)");
    DavMultistatus answer;
    std::string error;
    if (listing.status != 207 || !ParseDavXml(listing.body, answer, error))
        return names;
    for (const DavEntry& entry : answer.entries) {
        const std::string path = DavPath(ResolveDavAddress(url, entry.href));
        if (path != DavPath(url))
            names.insert(fs::path(path).filename().string());
    }
    return names;
}

// The address book the tests read: Xandikos starts every user with one; Radicale starts a user
// with nothing, so one is made as a phone's set-up would make it.
inline std::string AddressBookUrl(const DavTestServer& server)
{
    return server.AddressBookHome() +
           (server.Kind() == DavServerKind::Radicale ? "contacts/" : "addressbook/");
}

inline bool MakeAddressBook(const DavTestServer& server)
{
    if (server.Kind() != DavServerKind::Radicale)
        return true;
    const std::string body =
        R"(<?xml version="1.0"?><mkcol xmlns="DAV:" xmlns:A="urn:ietf:params:xml:ns:carddav">)"
        R"(<set><prop><resourcetype><collection/><A:addressbook/></resourcetype>)"
        R"(<displayname>Contacts</displayname></prop></set></mkcol>)";
    return OtherClient(server, "MKCOL", AddressBookUrl(server), body, "application/xml") == 201;
}

} // namespace natalium::test
