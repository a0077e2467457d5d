#pragma once
// Who each person of the list is, beyond the name and the date that the user may change: a
// stable identity (the contact's vCard UID where the person came from an address book, else one
// of the program's own), the contact's UID, and the source the person came from. The data file
// has no room for it, so it is kept beside it in Natalium.uid, written with each save of the
// list, one person a line in list order:
//
//     # Natalium identities 1
//     identity<TAB>saved name<TAB>date<TAB>source<TAB>contact UID
//
// The identity is the UID of the person's event in every calendar the program writes, so a
// rename or a corrected date updates the event instead of adding one. Files written before there
// were identities hold "contact UID<TAB>saved name" lines without the first line; they still
// read, and give those people their contact UIDs back at the first read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace natalium {

class EntryList;

inline constexpr const char* kUidFileName = "Natalium.uid";

struct PersonRecord {
    std::string identity;
    std::string savedName; // as the data file keeps it (SavedNameOf)
    std::string date;      // as the data file keeps it
    std::string source;    // where the person came from (ImportSource origin); empty: typed in
    std::string cardUid;   // the contact's vCard UID; empty when none is known
    bool operator==(const PersonRecord&) const = default;
};

class PersonUids {
public:
    // The record of `identity`, or nullptr.
    const PersonRecord* Of(const std::string& identity) const;
    // The person whose contact has the vCard UID `cardUid`, or nullptr.
    const PersonRecord* OfCard(const std::string& cardUid) const;
    // The saved name of the person of contact `cardUid`, or nullptr.
    const std::string* NameOf(const std::string& cardUid) const;

    // Adds the record, or replaces the one with its identity; false (and nothing changed) when
    // the identity or the saved name is empty, or a field cannot stand in a line of the file
    // (a control character, invalid UTF-8). A source or contact UID that cannot is left empty.
    bool Put(PersonRecord record);
    // A contact UID bound to a saved name, as files without identities hold them: a record with
    // the contact UID as identity.
    bool Bind(const std::string& cardUid, const std::string& savedName);

    const std::vector<PersonRecord>& Records() const { return records_; }
    bool Empty() const { return records_.empty() && oldBindings_.empty(); }
    std::size_t Size() const { return records_.size() + oldBindings_.size(); }
    bool operator==(const PersonUids& other) const
    {
        return records_ == other.records_ && oldBindings_ == other.oldBindings_ &&
               withIdentities_ == other.withIdentities_;
    }

    // True when read from a file that records identities, or made by this program; false for
    // a file written before identities (or none), whose people get the identities their
    // calendar events had (FingerprintUid) at the first read.
    bool WithIdentities() const { return withIdentities_; }
    void SetWithIdentities() { withIdentities_ = true; }

    // The "contact UID<TAB>saved name" lines of a file without identities, in file order.
    const std::vector<std::pair<std::string, std::string>>& OldBindings() const
    {
        return oldBindings_;
    }

    // The file's text: the first line marking identities, then one record a line, ended by LF;
    // empty without records.
    std::string Text() const;
    // The records of a file's text; a line with too few fields, an empty identity or name, or
    // that is not UTF-8 is passed over. A text without the first line reads as "contact
    // UID<TAB>saved name" lines.
    static PersonUids FromText(std::string_view text);

private:
    std::vector<PersonRecord> records_;
    std::unordered_map<std::string, std::size_t> byIdentity_;
    std::unordered_map<std::string, std::size_t> byCard_;
    std::vector<std::pair<std::string, std::string>> oldBindings_;
    bool withIdentities_ = false;
};

std::string UidFilePath(const std::string& dataFolder);

// The name of an entry as a save writes it and a read gives it back: cut to the line length,
// ";" written as ",", blanks around it dropped.
std::string SavedNameOf(std::string_view date, std::string_view name);

// A new identity: a random UUID (version 4), in lower case.
std::string NewPersonIdentity();

// FNV-1a of `text`: small, fixed for ever, and the same on every machine (event UIDs, the
// calendar file's record of its list).
std::uint64_t Fingerprint(std::string_view text);
// The fingerprint of the text before `text` (`hash`, kFingerprintStart for none) continued over
// `text`: a fingerprint of pieces without joining them first.
inline constexpr std::uint64_t kFingerprintStart = 14695981039346656037ULL;
std::uint64_t FingerprintContinued(std::uint64_t hash, std::string_view text);

// The event UID calendars were given before people had identities, from the fingerprint of the
// trimmed name and the date of birth ("yyyy-mm-dd"): "-2", "-3" ... for the second and later
// person with the same fingerprint (`occurrence` counts from 1).
std::string FingerprintUid(std::uint64_t fingerprint, int occurrence);
// The fingerprint of a row's name and date as those UIDs take it; false when the date cannot be
// read in `shortDateFormat`.
bool PersonFingerprint(std::string_view name, std::string_view dateText,
                       std::string_view shortDateFormat, std::uint64_t& fingerprint);

// The UID of a person's calendar event: the identity; a row without one (a list not read from
// the data folder, a row typed in and not saved yet) keeps the fingerprint UID.
std::string EventUid(const std::string& identity, std::uint64_t fingerprint, int occurrence);

// The identities of the entries of a data file, given one entry at a time in list order, as a
// read of the file gives them: a person recorded under the saved name (with the same date
// first, then in the recorded order), else the fingerprint UID (or, where that is taken or the
// date cannot be read, a new identity). Used to read the list and by anything that goes through
// the data file entry by entry without a list.
class IdentityLookup {
public:
    IdentityLookup(const PersonUids& uids, std::string_view shortDateFormat);
    // The record of the next entry (name and date as the data file holds them).
    PersonRecord Next(std::string_view name, std::string_view dateText);

private:
    const PersonUids& uids_;
    std::string shortDateFormat_;
    std::unordered_map<std::string, std::vector<std::size_t>> recordsOfName_;
    std::vector<bool> recordTaken_;
    std::unordered_multimap<std::string, std::size_t> oldOfName_;
    std::vector<bool> oldTaken_;
    std::unordered_map<std::uint64_t, int> timesSeen_;
    std::unordered_set<std::string> moved_; // fingerprint UIDs given past a taken one
};

// Gives every entry of a list just read its identity (the identity column) from `uids`, and
// makes `uids` the records of the list.
void AssignIdentities(EntryList& entries, PersonUids& uids, std::string_view shortDateFormat);

// Before a save: every entry without an identity gets a new one (so does the second of two rows
// with the same), and `uids` becomes the records of the list as it will be saved, each keeping
// the source and contact UID it had.
void RecordIdentities(EntryList& entries, PersonUids& uids);

// Natalium.uid of `dataFolder`. A missing or unreadable file holds no UIDs.
PersonUids ReadPersonUids(const std::string& dataFolder);

// Writes `uids` as Natalium.uid of `dataFolder`, atomically, unless the file already holds exactly
// that text (or is missing while there is nothing to keep): a save that changes nothing of it
// leaves it untouched. False with `error` when it could not be written.
bool WritePersonUids(const std::string& dataFolder, const PersonUids& uids, std::string& error);

} // namespace natalium
