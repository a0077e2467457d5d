/*
 * Keeps a record of each person in the list (identity, saved name, date, source, contact UID) and
 * reads and writes it as a tab-separated text file. PersonUids holds the records in list order,
 * with indexes by identity and by contact UID, plus the two-field lines of files that have no
 * identities. On reading, IdentityLookup matches each data-file entry, in order, to a recorded
 * person, an earlier fingerprint UID or a new UUID; AssignIdentities then rebuilds the records
 * from the list. Before a save, RecordIdentities rebuilds them from the identity column, and
 * WritePersonUids writes the file only when its text changes.
 */
#include "core/model/PersonUids.h"

#include "core/model/DataFileFormat.h"
#include "core/model/EntryList.h"
#include "core/support/DateHelpers.h"
#include "platform/AtomicWrite.h"
#include "platform/BoundedFile.h"
#include "platform/TextHelpers.h"
#include "platform/Utf8Text.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <optional>
#include <random>
#include <utility>

namespace natalium {
namespace {

// A list of some hundred thousand people stays far below this.
constexpr std::uint64_t kUidFileSizeLimit = 64 * kMebibyte;

// The first line of a file that records identities; a file without it is read as the
// "UID<TAB>name" lines written before.
constexpr std::string_view kIdentitiesMark = "# Natalium identities 1";
// Fields of a record line, in order: identity, saved name, date, source, contact UID.
constexpr std::size_t kRecordFields = 5;

// Tab (0x09) and LF are below 0x20, so no field that passes can split a line or a record.
bool FitsInLine(std::string_view text)
{
    if (text.empty() || !IsValidUtf8(text))
        return false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

// An optional field: kept when it can stand in a line, else left out.
void KeepIfFits(std::string& field)
{
    if (!FitsInLine(field))
        field.clear();
}

// Splits on every tab and keeps empty fields: "a\tb" gives {"a","b"}, "a\t" gives {"a",""} and ""
// gives {""}.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

const PersonRecord* PersonUids::Of(const std::string& identity) const
{
    const auto found = byIdentity_.find(identity);
    return found == byIdentity_.end() ? nullptr : &records_[found->second];
}

const PersonRecord* PersonUids::OfCard(const std::string& cardUid) const
{
    const auto found = byCard_.find(cardUid);
    return found == byCard_.end() ? nullptr : &records_[found->second];
}

const std::string* PersonUids::NameOf(const std::string& cardUid) const
{
    const PersonRecord* record = OfCard(cardUid);
    return record == nullptr ? nullptr : &record->savedName;
}

bool PersonUids::Put(PersonRecord record)
{
    if (!FitsInLine(record.identity) || !FitsInLine(record.savedName))
        return false;
    KeepIfFits(record.date);
    KeepIfFits(record.source);
    KeepIfFits(record.cardUid);
    // The index is only reserved here; on a replace the record keeps its place in records_, so
    // list order holds.
    const auto [at, added] = byIdentity_.emplace(record.identity, records_.size());
    if (added) {
        records_.push_back(std::move(record));
    } else {
        PersonRecord& present = records_[at->second];
        // Drops the old contact UID's index entry only if it still points at this record and the
        // contact UID changes. An entry that another Put has since taken over stays.
        if (const auto card = byCard_.find(present.cardUid); card != byCard_.end() &&
                                                             card->second == at->second &&
                                                             present.cardUid != record.cardUid)
            byCard_.erase(card);
        present = std::move(record);
    }
    const PersonRecord& kept = records_[at->second];
    // A later record with the same contact UID takes over the index, so OfCard gives the last one
    // put.
    if (!kept.cardUid.empty())
        byCard_[kept.cardUid] = at->second;
    return true;
}

bool PersonUids::Bind(const std::string& cardUid, const std::string& savedName)
{
    return Put({cardUid, savedName, {}, {}, cardUid});
}

std::string PersonUids::Text() const
{
    // Old bindings are not written, so a PersonUids with only those gives empty text.
    if (records_.empty())
        return {};
    std::string text = std::string(kIdentitiesMark) + '\n';
    for (const PersonRecord& record : records_)
        text += record.identity + '\t' + record.savedName + '\t' + record.date + '\t' +
                record.source + '\t' + record.cardUid + '\n';
    return text;
}

PersonUids PersonUids::FromText(std::string_view text)
{
    PersonUids uids;
    bool first = true;
    ForEachLine(text, [&uids, &first](std::string_view line) {
        // Only the first line can be the mark. std::exchange clears `first` whatever that line
        // holds.
        if (std::exchange(first, false) && line == kIdentitiesMark) {
            uids.withIdentities_ = true;
            return;
        }
        const std::vector<std::string_view> fields = Fields(line);
        if (uids.withIdentities_) {
            // Lines of the wrong field count are skipped, and Put rejects any other bad line.
            if (fields.size() != kRecordFields)
                return;
            uids.Put({std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                      std::string(fields[3]), std::string(fields[4])});
            return;
        }
        // Lines of the old format go to oldBindings_ and not to records, so Of and OfCard do not
        // find them.
        if (fields.size() != 2 || !FitsInLine(fields[0]) || !FitsInLine(fields[1]))
            return;
        uids.oldBindings_.emplace_back(fields[0], fields[1]);
    });
    return uids;
}

std::string UidFilePath(const std::string& dataFolder)
{
    return dataFolder + kUidFileName;
}

std::string SavedNameOf(std::string_view date, std::string_view name)
{
    const std::optional<DataLine> line = ParseDataLine(FormatDataLine(date, name));
    return line ? line->name : std::string();
}

std::string NewPersonIdentity()
{
    // random_device reads the kernel's random source; a generator seeded once from it would
    // make every person of a run follow from one 32-bit seed.
    std::random_device random;
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // Only the low 32 bits of each draw are used, taken low byte first, so four draws fill the
        // 16 bytes.
        const unsigned int word = random();
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0Fu) | 0x40u); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3Fu) | 0x80u); // RFC 4122 variant
    std::string text;
    text.reserve(36);
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 layout, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0Fu];
    }
    return text;
}

std::uint64_t FingerprintContinued(std::uint64_t hash, std::string_view text)
{
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        // One FNV-1a step per byte: xor the byte in, then multiply by the FNV prime, wrapping mod
        // 2^64.
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::uint64_t Fingerprint(std::string_view text)
{
    return FingerprintContinued(kFingerprintStart, text);
}

std::string FingerprintUid(std::uint64_t fingerprint, int occurrence)
{
    // Made for every event of an export: to_chars, not a formatted print.
    char hex[16];
    // A 64-bit value needs at most 16 hex digits, so the buffer always fits. to_chars writes no
    // leading zeros, and the append below pads to 16.
    const auto [end, failed] = std::to_chars(std::begin(hex), std::end(hex), fingerprint, 16);
    const auto size = static_cast<std::size_t>(end - std::begin(hex));
    std::string uid;
    uid.reserve(40);
    uid.append(sizeof hex - size, '0').append(std::begin(hex), size);
    // For example, fingerprint 0xabc with occurrence 2 gives
    // "0000000000000abc-2-birthday@natalium". Occurrence 1 or less gets no number.
    if (occurrence > 1)
        uid.append("-").append(std::to_string(occurrence));
    return uid.append("-birthday@natalium");
}

bool PersonFingerprint(std::string_view name, std::string_view dateText,
                       std::string_view shortDateFormat, std::uint64_t& fingerprint)
{
    int dayNumber = 0;
    // A blank date is rejected before parsing. An accepted date is reformatted as yyyy-mm-dd, so
    // the same day written two ways gives one fingerprint.
    if (TrimBlanksAndTabs(dateText).empty() || !TryParseDate(dateText, shortDateFormat, dayNumber))
        return false;
    fingerprint = Fingerprint(std::string(TrimBlanksAndTabs(name)) + '\n' +
                              FormatDate(dayNumber, "yyyy-mm-dd"));
    return true;
}

std::string EventUid(const std::string& identity, std::uint64_t fingerprint, int occurrence)
{
    return identity.empty() ? FingerprintUid(fingerprint, occurrence) : identity;
}

IdentityLookup::IdentityLookup(const PersonUids& uids, std::string_view shortDateFormat)
    : uids_(uids), shortDateFormat_(shortDateFormat), recordTaken_(uids.Records().size(), false),
      oldTaken_(uids.OldBindings().size(), false)
{
    // Each name's list keeps record order, which Next uses when no record has the same date.
    for (std::size_t i = 0; i < uids.Records().size(); ++i)
        recordsOfName_[uids.Records()[i].savedName].push_back(i);
    for (std::size_t i = 0; i < uids.OldBindings().size(); ++i)
        oldOfName_.emplace(uids.OldBindings()[i].second, i);
}

PersonRecord IdentityLookup::Next(std::string_view name, std::string_view dateText)
{
    PersonRecord record;
    record.savedName = SavedNameOf(dateText, name);
    record.date = std::string(dateText);
    // Every entry with a readable date counts, as the calendar counted them when the
    // fingerprint was the UID.
    std::uint64_t fingerprint = 0;
    int occurrence = 0;
    // The count goes up before the record match below, so a person found in the records still uses
    // up an occurrence of their fingerprint.
    if (PersonFingerprint(name, dateText, shortDateFormat_, fingerprint))
        occurrence = ++timesSeen_[fingerprint];

    if (const auto found = recordsOfName_.find(record.savedName); found != recordsOfName_.end()) {
        std::optional<std::size_t> pick;
        // Takes the first untaken record with the same date, or else the first untaken one. Each
        // record is given to one entry at most.
        for (const std::size_t i : found->second) {
            if (recordTaken_[i])
                continue;
            if (uids_.Records()[i].date == record.date) {
                pick = i;
                break;
            }
            if (!pick)
                pick = i;
        }
        if (pick) {
            recordTaken_[*pick] = true;
            const PersonRecord& known = uids_.Records()[*pick];
            record.identity = known.identity;
            record.source = known.source;
            record.cardUid = known.cardUid;
            return record;
        }
    }
    // Not recorded: the UID its event has had so far, unless a recorded person took it (renamed
    // since) or the date gives none. Two entries never get the same fingerprint UID, as each
    // takes the next occurrence; only one moved past a taken UID is kept to check, so that
    // memory does not hold every UID of a long list.
    if (occurrence > 0)
        for (int next = occurrence; record.identity.empty(); ++next) {
            std::string uid = FingerprintUid(fingerprint, next);
            // A UID is skipped when it is a recorded identity or was given earlier past a taken
            // one. For example, if "-2" is recorded, the entry gets "-3", which goes into moved_.
            if (uids_.Of(uid) != nullptr || moved_.count(uid) != 0)
                continue;
            if (next != occurrence)
                moved_.insert(uid);
            record.identity = std::move(uid);
        }
    if (record.identity.empty())
        record.identity = NewPersonIdentity();
    // A contact UID from a file written before identities: the same name, taken in file order.
    const auto [from, to] = oldOfName_.equal_range(record.savedName);
    // The multimap's order within a name is unspecified, so the lowest index is chosen to keep
    // file order.
    std::optional<std::size_t> old;
    for (auto it = from; it != to; ++it)
        if (!oldTaken_[it->second] && (!old || it->second < *old))
            old = it->second;
    if (old) {
        oldTaken_[*old] = true;
        record.cardUid = uids_.OldBindings()[*old].first;
    }
    return record;
}

void AssignIdentities(EntryList& entries, PersonUids& uids, std::string_view shortDateFormat)
{
    PersonUids assigned;
    assigned.SetWithIdentities();
    {
        IdentityLookup lookup(uids, shortDateFormat);
        // Row 0 and the last row are left out.
        for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row) {
            PersonRecord record =
                lookup.Next(entries.Cell(kNameColumn, row), entries.Cell(kDateColumn, row));
            entries.SetCell(kIdentityColumn, row, record.identity);
            // A record with an empty saved name is refused by Put, but its identity is still in
            // the cell.
            assigned.Put(std::move(record));
        }
    }
    // The lookup holds a reference to `uids`, so its scope has to close before `uids` is replaced.
    uids = std::move(assigned);
}

void RecordIdentities(EntryList& entries, PersonUids& uids)
{
    PersonUids recorded;
    recorded.SetWithIdentities();
    for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row) {
        const std::string& date = entries.Cell(kDateColumn, row);
        std::string savedName = SavedNameOf(date, entries.Cell(kNameColumn, row));
        // Rows whose saved name is empty get no record, and their identity cell is left as it is.
        if (savedName.empty())
            continue; // not saved
        std::string identity = entries.Cell(kIdentityColumn, row);
        // A repeated identity goes to the first row. Each later row with it gets a new UUID, which
        // is also written to its cell.
        if (identity.empty() || recorded.Of(identity) != nullptr) {
            identity = NewPersonIdentity();
            entries.SetCell(kIdentityColumn, row, identity);
        }
        PersonRecord record{identity, std::move(savedName), date, {}, {}};
        // Only the source and contact UID carry over from the old records; the name and date come
        // from the row.
        if (const PersonRecord* known = uids.Of(identity)) {
            record.source = known->source;
            record.cardUid = known->cardUid;
        }
        recorded.Put(std::move(record));
    }
    uids = std::move(recorded);
}

PersonUids ReadPersonUids(const std::string& dataFolder)
{
    BoundedFile file(UidFilePath(dataFolder), kUidFileSizeLimit);
    std::string text;
    // A missing, too large or unreadable file gives empty records without the identities mark.
    if (file.GetStatus() != BoundedFile::Status::Opened || !file.ReadAll(text))
        return {};
    return PersonUids::FromText(text);
}

bool WritePersonUids(const std::string& dataFolder, const PersonUids& uids, std::string& error)
{
    const std::string path = UidFilePath(dataFolder);
    const std::string text = uids.Text();
    BoundedFile file(path, kUidFileSizeLimit);
    // A missing file with nothing to write is not created.
    if (file.GetStatus() == BoundedFile::Status::OpenFailed && file.Error() == ENOENT &&
        text.empty())
        return true;
    std::string present;
    // Equal text skips the write, so a save that changes nothing leaves the file untouched.
    if (file.GetStatus() == BoundedFile::Status::Opened && file.ReadAll(present) && present == text)
        return true;
    if (WriteFileAtomically(path, text, error))
        return true;
    error = path + ": " + error;
    return false;
}

} // namespace natalium
