#include "core/integration/import/BirthdayImport.h"

#include "core/integration/import/BirthdayFileReader.h"
#include "core/integration/import/ImportLimit.h"
#include "core/integration/import/VCardReader.h"
#include "core/model/PersonUids.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/BoundedFile.h"
#include "platform/PrintableText.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace natalium {
namespace {

namespace fs = std::filesystem;

constexpr auto kMaxImportBytes = static_cast<std::size_t>(kImportSourceLimit);

std::string CannotRead(std::string_view languageCode, const std::string& shownPath,
                       const std::string& reason)
{
    return EnNl(languageCode, "Cannot read ", "Kan niet lezen: ") + shownPath + " (" + reason + ")";
}

// A source past the reading bound: the file alone, or with the files of its folder read before.
std::string TooLargeReason(std::string_view languageCode, std::size_t room)
{
    const std::string limit = SizeLimitText(kImportSourceLimit);
    if (room >= kMaxImportBytes)
        return EnNl(languageCode,
                    "the file is larger than " + limit + ", more than an import reads",
                    "het bestand is groter dan " + limit + ", meer dan een import leest");
    return EnNl(languageCode,
                "with the files before it more than " + limit + ", more than an import reads",
                "met de bestanden ervoor meer dan " + limit + ", meer dan een import leest");
}

// The whole of a regular file of at most `room` bytes; false with the reason in words.
bool ReadWholeFile(const std::string& path, std::string_view languageCode, std::size_t room,
                   std::string& bytes, std::string& reason)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > room) {
        reason = fd < 0 ? std::string(std::strerror(errno))
                        : (!S_ISREG(info.st_mode)
                               ? EnNl(languageCode, "not a regular file", "geen gewoon bestand")
                               : TooLargeReason(languageCode, room));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    const int readError = errno;
    ::close(fd);
    if (done != bytes.size()) {
        reason = std::strerror(readError);
        return false;
    }
    return true;
}

bool IsVCardFileName(const std::string& name)
{
    return name.size() > 4 && name.front() != '.' &&
           EqualNoCase(std::string_view(name).substr(name.size() - 4), ".vcf");
}

bool ReadFolder(const std::string& path, std::string_view languageCode, ImportSource& source,
                std::string& error)
{
    const std::string folder = path.ends_with('/') ? path : path + "/";
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (IsVCardFileName(name))
            names.push_back(std::move(name));
    }
    if (ec) {
        error = CannotRead(languageCode, source.displayName, ec.message());
        return false;
    }
    if (names.empty()) {
        error = EnNl(languageCode, "There are no .vcf files in " + source.displayName,
                     "Er staan geen .vcf-bestanden in " + source.displayName);
        return false;
    }
    std::sort(names.begin(), names.end());
    source.vCardsOnly = true;
    std::size_t room = kMaxImportBytes;
    for (const std::string& name : names) {
        const std::string shownName = ReplaceControlCharacters(name);
        std::string bytes;
        std::string reason;
        if (!ReadWholeFile(folder + name, languageCode, room, bytes, reason)) {
            ++source.unreadable;
            if (source.reasons.size() < ImportReading::kMaxReasons)
                source.reasons.push_back(shownName + ": " + reason);
            continue;
        }
        if (!LooksLikeVCard(bytes)) {
            ++source.unreadable;
            if (source.reasons.size() < ImportReading::kMaxReasons)
                source.reasons.push_back(EnNl(languageCode, shownName + " holds no vCard",
                                              shownName + " bevat geen vCard"));
            continue;
        }
        room -= bytes.size();
        source.texts.push_back(std::move(bytes));
    }
    return true;
}

// The rule the reminder scan applies to the list: such a birthday would bring a warning at
// every start.
void LeaveOutFutureBirthdays(ImportReading& reading, int today, std::string_view languageCode)
{
    const int currentYear = CivilFromDayNumber(today).year;
    std::vector<ImportedBirthday> kept;
    kept.reserve(reading.birthdays.size());
    for (ImportedBirthday& birthday : reading.birthdays) {
        if (!IsFutureBirthYear(birthday.year, currentYear)) {
            kept.push_back(std::move(birthday));
            continue;
        }
        if (!birthday.uid.empty())
            reading.otherUids.push_back(birthday.uid);
        ++reading.unreadable;
        const std::string date = FormatDate(
            DayNumberFromCivil(birthday.year, birthday.month, birthday.day), "yyyy-mm-dd");
        reading.AddReason(EnNl(languageCode, birthday.name + ": " + date + " lies in the future",
                               birthday.name + ": " + date + " ligt in de toekomst"));
    }
    reading.birthdays = std::move(kept);
}

} // namespace

bool ReadImportSource(const std::string& path, std::string_view languageCode, ImportSource& source,
                      std::string& error)
{
    source = ImportSource{};
    source.displayName = ReplaceControlCharacters(path);
    std::error_code ec;
    // The same file or folder, however the path to it is written.
    const fs::path whole = fs::weakly_canonical(fs::absolute(path, ec), ec);
    source.origin = ec ? path : whole.string();
    if (fs::is_directory(path, ec)) {
        if (!ReadFolder(path, languageCode, source, error))
            return false;
        // A card that could not be read is not a card removed.
        source.complete = source.unreadable == 0;
        return true;
    }
    std::string bytes;
    std::string reason;
    if (!ReadWholeFile(path, languageCode, kMaxImportBytes, bytes, reason)) {
        error = CannotRead(languageCode, source.displayName, reason);
        return false;
    }
    source.texts.push_back(std::move(bytes));
    source.complete = true;
    return true;
}

bool ReadSourceBirthdays(const ImportSource& source, std::string_view languageCode, int today,
                         ImportReading& reading, std::string& error)
{
    const std::string& shown = source.displayName;
    reading = ImportReading{};
    reading.origin = source.origin;
    reading.complete = source.complete;
    reading.removedUids = source.removedUids;
    reading.unreadable = source.unreadable;
    for (const std::string& reason : source.reasons)
        reading.AddReason(reason);
    for (const std::string& text : source.texts) {
        if (LooksLikeVCard(text)) {
            reading.Add(ReadVCards(text, languageCode));
        } else if (source.vCardsOnly) {
            ++reading.unreadable;
            reading.AddReason(EnNl(languageCode, "A contact of " + shown + " is no vCard",
                                   "Een contact van " + shown + " is geen vCard"));
        } else if (text.find('\0') != std::string::npos) {
            // Text files hold no NUL byte; without this any binary file would be read line by
            // line as a birthday file full of unreadable lines.
            error = EnNl(languageCode, shown + " is neither a vCard file nor a birthday file",
                         shown + " is geen vCard-bestand en geen verjaardagsbestand");
            return false;
        } else {
            reading.Add(ReadBirthdayFile(text, languageCode));
        }
    }
    LeaveOutFutureBirthdays(reading, today, languageCode);
    // A source that only reports removals (a server read where no card changed) holds nothing to
    // read, and that is no failure.
    if (reading.birthdays.empty() && reading.withoutBirthday == 0 && source.removedUids.empty()) {
        error = EnNl(languageCode, "Nothing in " + shown + " can be read as a birthday",
                     "Niets in " + shown + " is als verjaardag te lezen");
        for (const std::string& reason : reading.reasons)
            error += "\n" + reason;
        return false;
    }
    return true;
}

bool ReadImportFile(const std::string& path, std::string_view languageCode, int today,
                    ImportReading& reading, std::string& error)
{
    ImportSource source;
    return ReadImportSource(path, languageCode, source, error) &&
           ReadSourceBirthdays(source, languageCode, today, reading, error);
}

namespace {

// A person of the list, or one the plan adds, as matching sees them.
struct Person {
    std::string savedName;
    std::string identity;         // none for a row not saved yet
    std::optional<int> dayNumber; // none: the list's date cannot be read
    std::size_t row = 0;          // list row; for an added person the index in plan.added
    bool added = false;
    bool matched = false;
};

class Matcher {
public:
    void Add(Person person)
    {
        byName_.emplace(person.savedName, people_.size());
        if (!person.identity.empty())
            byIdentity_.emplace(person.identity, people_.size());
        people_.push_back(std::move(person));
    }

    // The person of that identity in the list, or nullptr.
    Person* WithIdentity(const std::string& identity)
    {
        const auto found = byIdentity_.find(identity);
        return found == byIdentity_.end() ? nullptr : &people_[found->second];
    }

    std::vector<Person>& People() { return people_; }

    // The person of that name for a birthday, in this order: an unmatched one with that
    // birthday; a matched one with it, as the source holds the same person twice; an unmatched
    // one born another day, whose birthday changed. A card that is there twice must never take
    // a namesake born another day, or the next import would undo it.
    Person* Find(const std::string& savedName, int dayNumber)
    {
        Person* other = nullptr;
        Person* twice = nullptr;
        const auto [from, to] = byName_.equal_range(savedName);
        for (auto it = from; it != to; ++it) {
            Person& person = people_[it->second];
            const bool sameDay = person.dayNumber == dayNumber;
            if (person.matched) {
                if (sameDay && twice == nullptr)
                    twice = &person;
                continue;
            }
            if (sameDay)
                return &person;
            if (other == nullptr)
                other = &person;
        }
        return twice != nullptr ? twice : other;
    }

private:
    std::vector<Person> people_;
    std::multimap<std::string, std::size_t> byName_;
    std::map<std::string, std::size_t> byIdentity_;
};

// 1930 as "1,930" (English) or "1.930" (Dutch): a count in running text.
std::string GroupedNumber(std::size_t number, std::string_view languageCode)
{
    const std::string digits = std::to_string(number);
    const std::string separator = EnNl(languageCode, ",", ".");
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits[i];
    }
    return text;
}

} // namespace

ImportPlan PlanImport(const EntryList& entries, const PersonUids& uids,
                      const ImportReading& reading, std::string_view shortDateFormat,
                      std::string_view languageCode)
{
    ImportPlan plan;
    plan.withoutBirthday = reading.withoutBirthday;
    plan.unreadable = reading.unreadable;
    plan.reasons = reading.reasons;

    Matcher matcher;
    for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row) {
        const std::string& date = entries.Cell(kDateColumn, row);
        Person person;
        person.savedName = SavedNameOf(date, entries.Cell(kNameColumn, row));
        person.identity = entries.Cell(kIdentityColumn, row);
        person.row = row;
        if (int dayNumber = 0; TryParseDate(date, shortDateFormat, dayNumber))
            person.dayNumber = dayNumber;
        matcher.Add(std::move(person));
    }

    struct Incoming {
        const ImportedBirthday* birthday;
        int dayNumber;
        std::string date;
        std::string name; // printable
        std::string savedName;
    };
    std::vector<Incoming> incoming;
    incoming.reserve(reading.birthdays.size());
    for (const ImportedBirthday& birthday : reading.birthdays) {
        const int dayNumber = DayNumberFromCivil(birthday.year, birthday.month, birthday.day);
        std::string date = FormatDate(dayNumber, shortDateFormat);
        // Readers give printable names already; a reading made elsewhere is held to the same.
        std::string name = ReplaceControlCharacters(birthday.name);
        std::string savedName = SavedNameOf(date, name);
        incoming.push_back(
            {&birthday, dayNumber, std::move(date), std::move(name), std::move(savedName)});
    }

    const auto addChange = [&plan](std::string change) {
        plan.changes.push_back(std::move(change));
    };

    // Cards that share a UID. Taken in turn they would each take the UID's person, and the last
    // would win: the next import with the cards in another order would undo the last, and a
    // card whose person was taken adds itself anew. So one card is taken where they are all the
    // same, and none where they differ; the person the UID names stays as it is.
    std::vector<bool> done(incoming.size(), false);
    std::map<std::string, std::vector<std::size_t>> cardsOfUid;
    for (std::size_t i = 0; i < incoming.size(); ++i)
        if (!incoming[i].birthday->uid.empty())
            cardsOfUid[incoming[i].birthday->uid].push_back(i);
    for (const auto& [uid, cards] : cardsOfUid) {
        if (cards.size() < 2)
            continue;
        // Sorted, so that the report says the same whatever the order of the source.
        std::set<std::pair<std::string, int>> kinds;
        for (const std::size_t i : cards)
            kinds.emplace(incoming[i].name, incoming[i].dayNumber);
        if (kinds.size() == 1) {
            for (std::size_t k = 1; k < cards.size(); ++k)
                done[cards[k]] = true;
            plan.repeated += cards.size() - 1;
            continue;
        }
        for (const std::size_t i : cards)
            done[i] = true;
        plan.conflicting += cards.size();
        std::string names;
        for (auto kind = kinds.begin(); kind != kinds.end(); ++kind) {
            if (kind != kinds.begin())
                names +=
                    std::next(kind) == kinds.end() ? EnNl(languageCode, " and ", " en ") : ", ";
            names += kind->first + " (" + FormatDate(kind->second, shortDateFormat) + ")";
        }
        // The UID as the reader gave it may be anything; the names are printable already.
        const std::string shownUid = ReplaceControlCharacters(uid);
        plan.conflicts.push_back(
            names +
            (kinds.size() == 2
                 ? EnNl(languageCode, " have the same UID (" + shownUid + "); neither is imported",
                        " hebben dezelfde UID (" + shownUid +
                            "); geen van beide wordt geïmporteerd")
                 : EnNl(languageCode,
                        " have the same UID (" + shownUid + "); none of them is imported",
                        " hebben dezelfde UID (" + shownUid + "); geen ervan wordt geïmporteerd")));
    }
    const auto take = [&](const Incoming& in, Person& person) {
        const bool sameName = person.savedName == in.savedName;
        // Twice in the source, or added by this import: the first stands.
        if (person.matched || person.added || (sameName && person.dayNumber == in.dayNumber)) {
            person.matched = true;
            ++plan.unchanged;
            return;
        }
        person.matched = true;
        // The birthday as it will be, so that the same card later in the source is "twice".
        person.dayNumber = in.dayNumber;
        const std::string before = entries.Cell(kDateColumn, person.row);
        plan.updates.push_back({person.row, in.name, in.date});
        if (sameName)
            addChange(EnNl(languageCode, in.savedName + ": " + before + " changed to " + in.date,
                           in.savedName + ": " + before + " gewijzigd in " + in.date));
        else
            addChange(EnNl(languageCode,
                           person.savedName + " (" + before + ") changed to " + in.savedName +
                               " (" + in.date + ")",
                           person.savedName + " (" + before + ") gewijzigd in " + in.savedName +
                               " (" + in.date + ")"));
    };

    // The person each card went to, by index in the matcher (people are added as cards go).
    constexpr std::size_t kNobody = static_cast<std::size_t>(-1);
    std::vector<std::size_t> personOf(incoming.size(), kNobody);
    const auto indexOf = [&matcher](const Person* person) {
        return static_cast<std::size_t>(person - matcher.People().data());
    };

    std::vector<bool> knownByUid(incoming.size(), false);
    // The UIDs the store knows go first, so that a name match can never take the person that
    // a UID names: the person of the recorded identity, wherever the list has them now and
    // whatever they are called there, else by the recorded name.
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        if (done[i])
            continue;
        const std::string& uid = incoming[i].birthday->uid;
        const PersonRecord* known = uid.empty() ? nullptr : uids.OfCard(uid);
        if (known == nullptr)
            continue;
        Person* person = matcher.WithIdentity(known->identity);
        if (person == nullptr)
            person = matcher.Find(known->savedName, incoming[i].dayNumber);
        if (person != nullptr) {
            take(incoming[i], *person);
            personOf[i] = indexOf(person);
            knownByUid[i] = true;
        }
    }
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        if (done[i] || personOf[i] != kNobody)
            continue;
        const Incoming& in = incoming[i];
        if (Person* person = matcher.Find(in.savedName, in.dayNumber)) {
            take(in, *person);
            personOf[i] = indexOf(person);
            continue;
        }
        plan.additions.push_back(EnNl(languageCode, "New: " + in.savedName + " (" + in.date + ")",
                                      "Nieuw: " + in.savedName + " (" + in.date + ")"));
        EntryRow row{};
        row[kNameColumn] = in.name;
        row[kDateColumn] = in.date;
        plan.added.push_back(std::move(row));
        Person person;
        person.savedName = in.savedName;
        person.dayNumber = in.dayNumber;
        person.row = plan.added.size() - 1;
        person.added = true;
        person.matched = true;
        personOf[i] = matcher.People().size();
        matcher.Add(std::move(person));
    }

    // Every card's UID now names its person as the list will save them, and this source as
    // theirs. The card that found its person by UID keeps them; else the first card of a person
    // stands. (A second card of the same name and day, with a UID of its own, would otherwise
    // take the person over whenever it comes first in the source.)
    plan.origin = reading.origin;
    std::map<std::size_t, std::size_t> updateOfRow;
    for (std::size_t u = 0; u < plan.updates.size(); ++u)
        updateOfRow.emplace(plan.updates[u].row, u);
    std::vector<std::size_t> bindingOrder;
    bindingOrder.reserve(incoming.size());
    for (const bool byUid : {true, false})
        for (std::size_t i = 0; i < incoming.size(); ++i)
            if (knownByUid[i] == byUid)
                bindingOrder.push_back(i);
    std::set<std::size_t> bound;
    for (const std::size_t i : bindingOrder) {
        const std::string& uid = incoming[i].birthday->uid;
        if (uid.empty() || done[i] || personOf[i] == kNobody || !bound.insert(personOf[i]).second)
            continue;
        const Person& person = matcher.People()[personOf[i]];
        ImportPlan::Binding binding{uid, person.row, person.added, person.identity, {}, {}};
        if (binding.identity.empty())
            if (const PersonRecord* known = uids.OfCard(uid))
                binding.identity = known->identity;
        if (person.added) {
            binding.savedName = person.savedName;
            binding.date = plan.added[person.row][kDateColumn];
        } else if (const auto update = updateOfRow.find(person.row); update != updateOfRow.end()) {
            const ImportPlan::Update& changed = plan.updates[update->second];
            binding.savedName = SavedNameOf(changed.date, changed.name);
            binding.date = changed.date;
        } else {
            binding.savedName = person.savedName;
            binding.date = entries.Cell(kDateColumn, person.row);
        }
        const PersonRecord* record = binding.identity.empty() ? nullptr : uids.Of(binding.identity);
        if (record == nullptr || record->cardUid != uid || record->savedName != binding.savedName ||
            (!plan.origin.empty() && record->source != plan.origin))
            plan.bindings.push_back(std::move(binding));
    }

    // The people this source gave before that it holds no more: all of them when it was read
    // whole, else the ones it says were deleted. A contact that is there without a birthday
    // (or with one that does not read) still is there.
    if (!reading.origin.empty()) {
        std::set<std::string> present(reading.otherUids.begin(), reading.otherUids.end());
        for (const Incoming& in : incoming)
            present.insert(in.birthday->uid);
        const std::set<std::string> deleted(reading.removedUids.begin(), reading.removedUids.end());
        for (const Person& person : matcher.People()) {
            if (person.added || person.matched || person.identity.empty())
                continue;
            const PersonRecord* record = uids.Of(person.identity);
            if (record == nullptr || record->source != reading.origin || record->cardUid.empty() ||
                present.count(record->cardUid) != 0 ||
                !(reading.complete || deleted.count(record->cardUid) != 0))
                continue;
            plan.removed.push_back({person.row, person.identity});
            const std::string named =
                person.savedName + " (" + entries.Cell(kDateColumn, person.row) + ")";
            plan.removals.push_back(EnNl(languageCode, "Removed from the address book: " + named,
                                         "Verwijderd uit het adresboek: " + named));
        }
    }
    return plan;
}

void ApplyImport(EntryList& entries, PersonUids& uids, const ImportPlan& plan, bool removeDeleted)
{
    for (const ImportPlan::Update& update : plan.updates) {
        entries.SetCell(kNameColumn, update.row, update.name);
        entries.SetCell(kDateColumn, update.row, update.date);
    }
    // A new person is known by their contact's UID, unless someone else is already.
    std::set<std::string> taken;
    const auto freshIdentity = [&](const std::string& cardUid) {
        if (!cardUid.empty() && uids.Of(cardUid) == nullptr && taken.insert(cardUid).second)
            return cardUid;
        return NewPersonIdentity();
    };
    std::vector<std::string> cardOfAdded(plan.added.size());
    for (const ImportPlan::Binding& binding : plan.bindings)
        if (binding.added)
            cardOfAdded[binding.row] = binding.cardUid;
    // Into the place of the empty last row, which comes back after them.
    const std::size_t firstAdded = entries.RowCount() - 1;
    for (std::size_t i = 0; i < plan.added.size(); ++i) {
        EntryRow row = plan.added[i];
        row[kIdentityColumn] = freshIdentity(cardOfAdded[i]);
        entries.InsertRow(entries.RowCount() - 1, std::move(row));
    }
    for (const ImportPlan::Binding& binding : plan.bindings) {
        const std::size_t row = binding.added ? firstAdded + binding.row : binding.row;
        std::string identity = entries.Cell(kIdentityColumn, row);
        if (identity.empty())
            identity = binding.identity.empty() ? freshIdentity(binding.cardUid) : binding.identity;
        entries.SetCell(kIdentityColumn, row, identity);
        const PersonRecord* known = uids.Of(identity);
        std::string source = plan.origin.empty() && known != nullptr ? known->source : plan.origin;
        uids.Put({identity, binding.savedName, binding.date, std::move(source), binding.cardUid});
    }
    if (!removeDeleted)
        return;
    std::vector<std::size_t> rows;
    for (const ImportPlan::Removal& removal : plan.removed)
        if (entries.Cell(kIdentityColumn, removal.row) == removal.identity)
            rows.push_back(removal.row);
    // From the end, so that each row is still where the plan saw it.
    std::sort(rows.rbegin(), rows.rend());
    for (const std::size_t row : rows)
        entries.RemoveRow(row);
}

std::string ImportCountsText(const ImportPlan& plan, std::string_view languageCode)
{
    std::string text =
        std::to_string(plan.added.size()) + EnNl(languageCode, " new, ", " nieuw, ") +
        std::to_string(plan.updates.size()) + EnNl(languageCode, " changed, ", " gewijzigd, ") +
        std::to_string(plan.unchanged) + EnNl(languageCode, " unchanged, ", " ongewijzigd, ") +
        std::to_string(plan.unreadable) + EnNl(languageCode, " unreadable", " onleesbaar");
    if (!plan.removed.empty())
        text +=
            ", " + std::to_string(plan.removed.size()) +
            EnNl(languageCode, " removed from the address book", " verwijderd uit het adresboek");
    return text;
}

std::string ImportReportText(const ImportPlan& plan, std::string_view languageCode,
                             std::size_t shown)
{
    std::string text = ImportCountsText(plan, languageCode);
    if (plan.withoutBirthday > 0)
        text += "\n" + std::to_string(plan.withoutBirthday) +
                EnNl(languageCode, " without a birthday", " zonder verjaardag");
    const auto addLine = [&text](const std::string& line) {
        text +=
            "\n" + CutWithEllipsis(ReplaceControlCharacters(line), ImportReading::kMaxReasonLength);
    };
    for (const std::vector<std::string>* lines :
         {&plan.additions, &plan.changes, &plan.removals, &plan.conflicts}) {
        const std::size_t named = std::min(shown, lines->size());
        for (std::size_t i = 0; i < named; ++i)
            addLine((*lines)[i]);
        if (named < lines->size())
            text += "\n\xE2\x80\xA6" + EnNl(languageCode, " and ", " en nog ") +
                    GroupedNumber(lines->size() - named, languageCode) +
                    EnNl(languageCode, " more", "");
    }
    for (const std::string& line : plan.reasons)
        addLine(line);
    return text;
}

} // namespace natalium
