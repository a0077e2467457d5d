#pragma once
// Which contact of an address book each person of the list came from: the contact's UID and the
// person's name as the data file keeps it. The data file itself has no room for it, so it is kept
// beside it in Natalium.uid, one "UID<TAB>name" line per person in UTF-8, written with each save
// of the list. With it an import knows a person again after a change of name in the address book.
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace natalium {

class EntryList;

inline constexpr const char* kUidFileName = "Natalium.uid";

class PersonUids {
public:
    // The name bound to `uid`, or nullptr.
    const std::string* NameOf(const std::string& uid) const;
    // Binds `uid` to `savedName`; false (and nothing bound) when either cannot stand in a line of
    // the file: empty, or holding a control character or invalid UTF-8.
    bool Bind(const std::string& uid, const std::string& savedName);
    // Forgets every binding whose name is not one of `savedNames`.
    void KeepOnly(const std::set<std::string>& savedNames);

    bool Empty() const { return byUid_.empty(); }
    std::size_t Size() const { return byUid_.size(); }
    bool operator==(const PersonUids&) const = default;

    // The file's text, sorted by UID, lines ended by LF.
    std::string Text() const;
    // The bindings of a file's text; a line without a tab, with an empty side or that is not
    // UTF-8 is passed over.
    static PersonUids FromText(std::string_view text);

private:
    std::map<std::string, std::string> byUid_;
};

std::string UidFilePath(const std::string& dataFolder);

// The name of an entry as a save writes it and a read gives it back: cut to the line length,
// ";" written as ",", blanks around it dropped.
std::string SavedNameOf(std::string_view date, std::string_view name);

// The saved names of all entries of the list.
std::set<std::string> SavedNames(const EntryList& entries);

// Natalium.uid of `dataFolder`. A missing or unreadable file holds no UIDs.
PersonUids ReadPersonUids(const std::string& dataFolder);

// Writes `uids` as Natalium.uid of `dataFolder`, atomically, unless the file already holds exactly
// that text (or is missing while there is nothing to keep): a save that changes nothing of it
// leaves it untouched. False with `error` when it could not be written.
bool WritePersonUids(const std::string& dataFolder, const PersonUids& uids, std::string& error);

} // namespace natalium
