#pragma once
// What a reader of another program's birthday file found: the birthdays, and what it had to
// leave out and why, for the report the user gets.
#include "platform/PrintableText.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace natalium {

// The year that stands for "age unknown" in the birthday list.
inline constexpr int kYearUnknown = 3000;

struct ImportedBirthday {
    ImportedBirthday() = default;
    ImportedBirthday(std::string birthdayName, int birthYear, int birthMonth, int birthDay,
                     std::string contactUid = {})
        : name(std::move(birthdayName)), year(birthYear), month(birthMonth), day(birthDay),
          uid(std::move(contactUid))
    {
    }

    std::string name; // UTF-8, one line, no control characters
    int year = kYearUnknown;
    int month = 1;
    int day = 1;
    std::string uid; // the contact's UID where the source has one
    bool operator==(const ImportedBirthday&) const = default;
};

struct ImportReading {
    // Only this many reasons are kept; the counts go on.
    static constexpr std::size_t kMaxReasons = 5;
    // A reason is one line of a report; a longer one (a whole line of binary bytes) is cut.
    static constexpr std::size_t kMaxReasonLength = 200;

    std::vector<ImportedBirthday> birthdays;
    std::size_t withoutBirthday = 0; // contacts without a birthday, anniversaries, events
    std::size_t unreadable = 0;      // a birthday that is no date, a contact without a name
    std::vector<std::string> reasons;
    // The UIDs of the contacts that gave no birthday (none, or none that reads): they are still
    // in the source, so their people were not removed from it.
    std::vector<std::string> otherUids;

    // The source read (ImportSource): where from, whether it was read whole, and the contacts it
    // says were deleted.
    std::string origin;
    bool complete = false;
    std::vector<std::string> removedUids;

    // Takes in what another part of the same source gave.
    void Add(ImportReading&& other)
    {
        for (ImportedBirthday& birthday : other.birthdays)
            birthdays.push_back(std::move(birthday));
        for (std::string& uid : other.otherUids)
            otherUids.push_back(std::move(uid));
        withoutBirthday += other.withoutBirthday;
        unreadable += other.unreadable;
        for (std::string& reason : other.reasons)
            if (reasons.size() < kMaxReasons)
                reasons.push_back(std::move(reason));
    }

    void AddReason(std::string reason)
    {
        if (reasons.size() < kMaxReasons)
            reasons.push_back(CutWithEllipsis(ReplaceControlCharacters(reason), kMaxReasonLength));
    }
};

} // namespace natalium
