#pragma once
// Bringing birthdays from other programs into the list as a sync: a vCard file, a folder of
// vCard files or a birthday(1) file is read; who is new is added, whose birthday or name changed
// is updated, and who is there already is left alone, so that importing the same source again
// changes nothing. The user gets the counts before anything changes.
#include "core/integration/import/ImportReading.h"
#include "core/model/EntryList.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace natalium {

class PersonUids;

// Where an import takes its contacts from: the texts of its vCard files (or of one birthday(1)
// file) and the name the user knows it by. An address book gives its contacts the same way.
struct ImportSource {
    std::string displayName; // a path, or the name of an address book; printable
    std::vector<std::string> texts;
    // Every text must be vCards: set for a folder or an address book, where anything else is
    // no contact. A single file may also be a birthday(1) file.
    bool vCardsOnly = false;
    // The parts of the source that could not be taken in at all (a file of the folder that
    // cannot be read or holds no vCard), and why.
    std::size_t unreadable = 0;
    std::vector<std::string> reasons;
    // Which source this is, the same at every read of it: the file's or folder's path, "eds:"
    // and the address book, or the address book's URL on a server. The people recorded as
    // coming from it are the ones it can remove.
    std::string origin;
    // The texts are all the source holds: a person recorded from it whose contact UID is
    // missing was removed from it. Not for a read that left a part out.
    bool complete = false;
    // UIDs the source itself says were deleted (a server telling what changed since the last
    // read).
    std::vector<std::string> removedUids;
};

// Reads a file, or the "*.vcf" files of a folder (in name order; hidden files and files of other
// kinds are passed over), into `source`. False with a message in the interface language when
// the file cannot be read as a whole, or the folder cannot be listed or holds no .vcf file.
bool ReadImportSource(const std::string& path, std::string_view languageCode, ImportSource& source,
                      std::string& error);

// Reads the birthdays of every text of the source, telling each text's kind by its content
// (vCard, else birthday(1) file). A birthday whose year lies after the year of `today` (a day
// number) is counted unreadable, as the rest of the program refuses it too. False with a message
// in the interface language when a single text is neither kind (binary bytes), or the source
// holds nothing readable at all: no birthday and no contact without one.
bool ReadSourceBirthdays(const ImportSource& source, std::string_view languageCode, int today,
                         ImportReading& reading, std::string& error);

// ReadImportSource and ReadSourceBirthdays together.
bool ReadImportFile(const std::string& path, std::string_view languageCode, int today,
                    ImportReading& reading, std::string& error);

// What an import would do to the list, worked out before anything changes.
struct ImportPlan {
    struct Update {
        std::size_t row = 0; // in the list as planned on
        std::string name;    // printable, as it comes from the source
        std::string date;    // in the list's date format
    };
    std::vector<EntryRow> added; // the new people, in source order
    std::vector<Update> updates; // people whose birthday or name changed
    std::size_t unchanged = 0;   // found with the same name and birthday (twice in a source too)
    std::size_t unreadable = 0;
    std::size_t withoutBirthday = 0;
    // Cards left out because another card has their UID: the second and later copies of one
    // card (it counts once), and every card of a UID whose cards differ, as no order of
    // carrying them out is right.
    std::size_t repeated = 0;
    std::size_t conflicting = 0;
    // The contacts' UIDs to record with their people where the UID store does not hold them
    // yet as they are, with the source they come from.
    struct Binding {
        std::string cardUid;
        std::size_t row = 0;   // in the list as planned on; for an added person its index
        bool added = false;    // in `added`
        std::string identity;  // the person's, where known already
        std::string savedName; // as the list will save it
        std::string date;
        bool operator==(const Binding&) const = default;
    };
    std::vector<Binding> bindings;
    std::string origin; // the source's (ImportSource::origin)
    // People recorded as coming from this source that it no longer holds; removed from the list
    // only when the user agrees (ApplyImport's `removeDeleted`).
    struct Removal {
        std::size_t row = 0; // in the list as planned on
        std::string identity;
        bool operator==(const Removal&) const = default;
    };
    std::vector<Removal> removed;
    std::vector<std::string> additions; // every new person in words
    std::vector<std::string> changes;   // every update in words
    std::vector<std::string> removals;  // every removed person in words
    std::vector<std::string> conflicts; // each UID whose cards differ, naming them, in words
    std::vector<std::string> reasons;   // the first few things the readers could not take

    bool ChangesList() const { return !added.empty() || !updates.empty(); }
    bool ChangesUids() const { return !bindings.empty(); }
};

// Matches every birthday of the reading with a person of the list: first by its UID where the
// UID store knows it (a person renamed in the source is still the same person), then by the name
// as a save keeps it, preferring a person with the same birthday where the name is there more
// than once. People recorded as coming from the reading's origin that it no longer holds are
// planned as removed. Each person of the list matches at most one birthday. Rows whose date cannot
// be read in `shortDateFormat` count as changed when matched. Cards that share a UID (two address
// books holding one contact) are taken once when they are the same; when they differ, none of
// them is taken and the UID is a conflict, so the outcome never depends on the cards' order.
ImportPlan PlanImport(const EntryList& entries, const PersonUids& uids,
                      const ImportReading& reading, std::string_view shortDateFormat,
                      std::string_view languageCode);

// Carries the plan out on the list it was made for: the updates in place, the new people before
// the empty last row (each with an identity: the contact's UID unless another person has it),
// the UIDs and the source into the store, and, with `removeDeleted`, the people the source no
// longer holds out of the list. The caller computes ages, sorts and marks the list changed when
// ChangesList() (or people were removed).
void ApplyImport(EntryList& entries, PersonUids& uids, const ImportPlan& plan,
                 bool removeDeleted = false);

// "3 new, 1 changed, 5 unchanged, 0 unreadable", then ", 2 removed from the address book" when
// the source no longer holds some people.
std::string ImportCountsText(const ImportPlan& plan, std::string_view languageCode);

// How many changes, and how many conflicts, a report names before it says how many more follow:
// enough for a window; `kWholeReport` names them all.
inline constexpr std::size_t kReportedChanges = ImportReading::kMaxReasons;
inline constexpr std::size_t kWholeReport = static_cast<std::size_t>(-1);

// The counts, then how many contacts had no birthday (when any), the new people, the changes, the
// people removed from the source, the conflicts and the reasons, one a line, each cut to
// ImportReading::kMaxReasonLength characters and free of control characters. Of the new people, of
// the changes and of the conflicts the first `shown` are named, then "… and 1,930 more".
std::string ImportReportText(const ImportPlan& plan, std::string_view languageCode,
                             std::size_t shown = kReportedChanges);

} // namespace natalium
