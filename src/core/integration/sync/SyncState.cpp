/*
 * Turns the sync state into a text file and back, and reads and writes that file in the data
 * folder. SyncStateText writes a heading line, then each book followed by its cards and removals,
 * then the calendar followed by its events. ParseSyncState reads the lines in the same order: a
 * card, removal or event belongs to the nearest book or calendar line above it. AddField escapes
 * each field and SplitFields undoes that, so a value holding tabs or line ends comes back
 * unchanged. ReadSyncState limits the file's size and treats a missing file as an empty state, and
 * WriteSyncState hands the text to the atomic write.
 */
#include "core/integration/sync/SyncState.h"

#include "core/support/Language.h"
#include "platform/AtomicWrite.h"
#include "platform/BoundedFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

namespace natalium {
namespace {

// Every file begins with this line; ParseSyncState rejects a file whose first line is anything
// else.
constexpr std::string_view kHeading = "Natalium sync state 1";
// A book of 100,000 cards takes some 15 MB; anything far beyond that is no state of ours.
constexpr std::uint64_t kSyncStateSizeLimit = 256 * kMebibyte;

// Fields are separated by tabs, records by line ends: both, and the backslash that escapes
// them, are written escaped (a server's ETag or token may hold any character).
void AddField(std::string& line, std::string_view field)
{
    // Each field brings its own leading tab, so the record kind written first becomes field 0 when
    // split: "card" and three fields give the four fields ParseSyncState checks for.
    line += '\t';
    for (const char c : field) {
        // Example: a token a, tab, b is written as a, backslash, t, b, so no raw tab or line end
        // ever appears inside a field.
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

bool SplitFields(std::string_view line, std::vector<std::string>& fields)
{
    // Starts with one empty field, so a line without tabs gives one field and an empty line gives
    // one empty field, which no record kind matches.
    fields.assign(1, std::string());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c != '\\') {
            fields.back() += c;
        } else {
            // A backslash at the end of the line has nothing to escape, so the line is rejected
            // rather than cut short.
            if (++i == line.size())
                return false;
            switch (line[i]) {
            case '\\':
                fields.back() += '\\';
                break;
            case 't':
                fields.back() += '\t';
                break;
            case 'n':
                fields.back() += '\n';
                break;
            case 'r':
                fields.back() += '\r';
                break;
            // AddField never writes any other escape, so such a line is taken as damaged.
            default:
                return false;
            }
        }
    }
    return true;
}

// Only the whole text counts as a number: "12x" stops at the x and fails the stop check, an empty
// text fails, and a value outside Number's range gives an error.
template <typename Number> bool ParseNumber(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc() && stop == end && !text.empty();
}

} // namespace

bool SyncBookState::operator==(const SyncBookState& other) const
{
    return book.syncToken == other.book.syncToken && book.noSyncTokens == other.book.noSyncTokens &&
           book.etags == other.book.etags && cardUids == other.cardUids;
}

bool SyncCalendarState::operator==(const SyncCalendarState& other) const
{
    // Events are matched by UID, comparing only ETag and digest. Equal sizes, plus every UID of
    // this side being found in the other, mean both hold the same UIDs.
    if (url != other.url || stamps != other.stamps ||
        published.events.size() != other.published.events.size())
        return false;
    for (const auto& [uid, event] : published.events) {
        const auto found = other.published.events.find(uid);
        if (found == other.published.events.end() || found->second.etag != event.etag ||
            found->second.digest != event.digest)
            return false;
    }
    return true;
}

std::string SyncStatePath(const std::string& dataFolder)
{
    return dataFolder + kSyncStateFileName;
}

std::string SyncStateLockPath(const std::string& dataFolder)
{
    return dataFolder + kSyncStateFileName + kSyncStateLockSuffix;
}

// book <url> <sync token> <0|1: no sync tokens>
// card <path> <etag> <uid>                      (of the book above)
// removed <uid>                                 (of the book above)
// calendar <url>
// event <uid> <etag> <digest> <content> <stamp> (of the calendar above)
std::string SyncStateText(const SyncState& state)
{
    std::string text(kHeading);
    text += '\n';
    // Books come out in map order, by address, so the same state always gives the same text.
    for (const auto& [url, book] : state.books) {
        std::string line = "book";
        AddField(line, url);
        AddField(line, book.book.syncToken);
        AddField(line, book.book.noSyncTokens ? "1" : "0");
        text += line + '\n';
        for (const auto& [path, etag] : book.book.etags) {
            line = "card";
            AddField(line, path);
            AddField(line, etag);
            const auto uid = book.cardUids.find(path);
            // A card whose UID is not known gets an empty third field, and ParseSyncState then
            // leaves it out of cardUids.
            AddField(line, uid != book.cardUids.end() ? uid->second : std::string());
            text += line + '\n';
        }
        for (const std::string& uid : book.removedUids) {
            line = "removed";
            AddField(line, uid);
            text += line + '\n';
        }
    }
    // A state without a calendar address writes no calendar line and no event lines.
    if (!state.calendar.url.empty()) {
        std::string line = "calendar";
        AddField(line, state.calendar.url);
        text += line + '\n';
        for (const auto& [uid, event] : state.calendar.published.events) {
            line = "event";
            AddField(line, uid);
            AddField(line, event.etag);
            AddField(line, event.digest);
            const auto stamp = state.calendar.stamps.find(uid);
            // Stamps are written only alongside published events; an event with no kept stamp gets
            // zero for both numbers.
            const SyncEventStamp kept =
                stamp != state.calendar.stamps.end() ? stamp->second : SyncEventStamp{};
            AddField(line, std::to_string(kept.content));
            AddField(line, std::to_string(kept.stampUtc));
            text += line + '\n';
        }
    }
    return text;
}

bool ParseSyncState(std::string_view text, SyncState& state)
{
    // The state is emptied first, so on every false return the caller holds an empty state; `read`
    // is moved in only once every line has passed.
    state = SyncState{};
    SyncState read;
    SyncBookState* book = nullptr;
    bool calendar = false;
    std::vector<std::string> fields;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            return false; // cut short: written by something else than the atomic write
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            if (line != kHeading)
                return false;
            first = false;
            continue;
        }
        if (!SplitFields(line, fields))
            return false;
        const std::string& kind = fields[0];
        // The address must not be empty and the flag must be exactly "0" or "1". A second line for
        // the same address reuses its entry and overwrites the token and flag.
        if (kind == "book" && fields.size() == 4 && !fields[1].empty() &&
            (fields[3] == "0" || fields[3] == "1")) {
            book = &read.books[fields[1]];
            book->book.syncToken = fields[2];
            book->book.noSyncTokens = fields[3] == "1";
        } else if (kind == "card" && fields.size() == 4 && book != nullptr) {
            book->book.etags[fields[1]] = fields[2];
            if (!fields[3].empty())
                book->cardUids[fields[1]] = fields[3];
        } else if (kind == "removed" && fields.size() == 2 && book != nullptr &&
                   !fields[1].empty()) {
            book->removedUids.insert(fields[1]);
        } else if (kind == "calendar" && fields.size() == 2 && !calendar) {
            read.calendar.url = fields[1];
            calendar = true;
            book = nullptr;
        } else if (kind == "event" && fields.size() == 6 && calendar) {
            // Example: the fields event, u, e, d, 5, -3 give content 5 and stamp -3 for UID u,
            // with ETag e and digest d.
            SyncEventStamp stamp;
            if (!ParseNumber(fields[4], stamp.content) || !ParseNumber(fields[5], stamp.stampUtc))
                return false;
            read.calendar.published.events[fields[1]] = DavPublishedEvent{fields[2], fields[3]};
            read.calendar.stamps[fields[1]] = stamp;
        } else {
            return false;
        }
    }
    // An empty text has no heading line, so it is rejected.
    if (first)
        return false;
    state = std::move(read);
    return true;
}

bool ReadSyncState(const std::string& dataFolder, std::string_view languageCode, SyncState& state,
                   std::string& error)
{
    state = SyncState{};
    const std::string path = SyncStatePath(dataFolder);
    BoundedFile file(path, kSyncStateSizeLimit);
    // A missing file is no error: the state stays empty and the next read of each book is a full
    // one.
    if (file.GetStatus() == BoundedFile::Status::OpenFailed && file.Error() == ENOENT)
        return true;
    std::string text;
    std::string why;
    // Too large and not a regular file get their own wording; any other failure to open or read
    // uses the system's text for the error number.
    if (file.GetStatus() != BoundedFile::Status::Opened || !file.ReadAll(text))
        why = file.GetStatus() == BoundedFile::Status::TooLarge
                  ? EnNl(languageCode, "it is too large", "het is te groot")
              : file.GetStatus() == BoundedFile::Status::NotRegular
                  ? EnNl(languageCode, "it is not a regular file", "het is geen gewoon bestand")
                  : std::string(std::strerror(file.Error()));
    else if (!ParseSyncState(text, state))
        why = EnNl(languageCode, "its contents are damaged", "de inhoud is beschadigd");
    if (why.empty())
        return true;
    // The message names the file and its reason. The state is empty at this point on every path,
    // which is why everything is compared again.
    error = EnNl(languageCode,
                 "What was last synchronised cannot be read from " + path + " (" + why +
                     "); everything is compared with the server anew.",
                 "Wat het laatst gesynchroniseerd is, kan niet gelezen worden uit " + path + " (" +
                     why + "); alles wordt opnieuw met de server vergeleken.");
    return false;
}

bool WriteSyncState(const std::string& dataFolder, const SyncState& state, std::string& error)
{
    const std::string path = SyncStatePath(dataFolder);
    if (WriteFileAtomically(path, SyncStateText(state), error))
        return true;
    // The path goes before the atomic write's reason so that the message names the file.
    error = path + ": " + error;
    return false;
}

} // namespace natalium
