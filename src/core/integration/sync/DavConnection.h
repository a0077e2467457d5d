#pragma once
// The program's side of a CardDAV/CalDAV server: an account (address, user, password) and the
// exchanges with it, each failure told in words, English and Dutch.
//
// How the pieces fit (for the command and the window that use them):
//   DavConnection connection(account, languageCode);       // no network yet
//   DavDirectory directory;  DavError error;
//   DiscoverDav(connection, directory, error);              // DavDiscovery.h: books, calendars
//   ReadAddressBook(connection, book.url, state, changes, error);   // DavAddressBook.h
//   PublishCalendar(connection, calendar.url, events, published, report);  // DavCalendar.h
// Every call blocks until the server answers or a deadline passes (see DavRequest): run them off
// the window's thread (each exchange has its own libcurl handle, so two threads with their own
// connections do not meet). A connection made with a DavCancel is called off through it: the
// exchange under way ends within a fraction of a second, each of the calls above stops at that
// step with DavFailure::Cancelled (having recorded the steps done before, as after any failure),
// and nothing is sent any more. None of them keeps anything between calls; what must survive a run
// (a book's DavBookState, a calendar's DavPublished) is in the state structures the caller hands
// in and saves beside the list, written atomically like the list itself, after every read or
// publish, also a failed one (they are brought up to date step by step). The password comes
// from the Secret Service (AccountPassword.h) or from the user, is kept in memory only, and never
// goes into an argument list, a log or a message.
#include "platform/DavClient.h"

#include <memory>
#include <string>
#include <vector>

namespace natalium {

struct DavAccount {
    std::string server; // as the user typed it; "https://" is assumed when no scheme is given
    std::string user;   // empty for a server without log-in
    std::string password;
};

// What went wrong, in the groups the user can act on.
enum class DavFailure {
    None,
    Address,     // the address is not allowed (not https://, nor http:// to this computer)
    Certificate, // the server's certificate is not trusted or names another host
    Password,    // 401: the user name or password is refused
    Forbidden,   // 403: the user may not do this
    Missing,     // 404/410: no such collection or resource
    Refused,     // nothing listens on that port
    Unreachable, // the server cannot be reached
    TimedOut,    // the server did not answer in time
    Conflict,    // 412 twice: another program keeps changing the resource
    Server,      // another error status, or an answer that cannot be read
    Cancelled,   // called off (DavCancel): the window closed, the program quits
};

struct DavError {
    DavFailure failure = DavFailure::None;
    long status = 0;
    std::string text; // a sentence for the user, in the connection's language
    explicit operator bool() const { return failure != DavFailure::None; }
};

class DavConnection {
public:
    DavConnection(DavAccount account, std::string languageCode,
                  std::shared_ptr<const DavCancel> cancel = {});

    const DavAccount& Account() const { return account_; }
    const std::string& Language() const { return language_; }
    // The server's address with a scheme and a final slash.
    const std::string& ServerUrl() const { return serverUrl_; }
    // True once the connection's DavCancel called it off.
    bool Cancelled() const { return cancel_ && cancel_->Cancelled(); }

    // One exchange. `body` is sent as XML (or as `contentType` when given).
    DavResponse Send(const std::string& method, const std::string& url,
                     std::vector<DavHeader> headers = {}, const std::string& body = {},
                     const std::string& contentType = "application/xml; charset=utf-8") const;

    // PROPFIND or REPORT whose answer must be a 207 multistatus: false, with `error` filled, for
    // a failure, another status or an unreadable answer.
    bool Multistatus(const std::string& method, const std::string& url, const std::string& depth,
                     const std::string& body, DavMultistatus& result, DavResponse& response,
                     DavError& error) const;

    // The words for a failed exchange or an error status of `response` (about `url`).
    DavError Describe(const DavResponse& response) const;
    DavError Unreadable(const std::string& url, const std::string& why) const;
    // The words for a step called off before it went to the server.
    DavError CalledOff() const;

private:
    DavAccount account_;
    std::string language_;
    std::string serverUrl_;
    std::shared_ptr<const DavCancel> cancel_;
};

// Escapes `text` for use inside XML.
std::string XmlEscaped(const std::string& text);

} // namespace natalium
