#include "core/integration/import/BirthdayImport.h"

#include "core/app/DataFileFormat.h"
#include "core/app/EntryList.h"
#include "core/integration/import/BirthdayFileReader.h"
#include "core/integration/import/VCardReader.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/PrintableText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace natalium {
namespace {

// Larger files are no address book export; reading them would only fill the memory.
constexpr std::size_t kMaxImportBytes = std::size_t{512} * 1024 * 1024;

// The name as the list keeps it once saved: cut to the line length, ";" written as ",", blanks
// around it dropped.
std::string SavedName(std::string_view dateText, std::string_view name)
{
    const std::optional<DataLine> line = ParseDataLine(FormatDataLine(dateText, name));
    return line ? line->name : std::string();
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
        ++reading.unreadable;
        const std::string date = FormatDate(
            DayNumberFromCivil(birthday.year, birthday.month, birthday.day), "yyyy-mm-dd");
        reading.AddReason(EnNl(languageCode, birthday.name + ": " + date + " lies in the future",
                               birthday.name + ": " + date + " ligt in de toekomst"));
    }
    reading.birthdays = std::move(kept);
}

} // namespace

bool ReadImportFile(const std::string& path, std::string_view languageCode, int today,
                    ImportReading& reading, std::string& error)
{
    const std::string shownPath = ReplaceControlCharacters(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > kMaxImportBytes) {
        const std::string reason =
            fd < 0 ? std::string(std::strerror(errno))
                   : (!S_ISREG(info.st_mode)
                          ? EnNl(languageCode, "not a regular file", "geen gewoon bestand")
                          : EnNl(languageCode, "the file is too large", "het bestand is te groot"));
        if (fd >= 0)
            ::close(fd);
        error = EnNl(languageCode, "Cannot read ", "Kan niet lezen: ") + shownPath + " (" + reason +
                ")";
        return false;
    }
    std::string bytes;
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
        error = EnNl(languageCode, "Cannot read ", "Kan niet lezen: ") + shownPath + " (" +
                std::strerror(readError) + ")";
        return false;
    }
    const bool vCard = LooksLikeVCard(bytes);
    // Text files hold no NUL byte; without this any binary file would be read line by line as
    // a birthday file full of unreadable lines.
    if (!vCard && bytes.find('\0') != std::string::npos) {
        error = EnNl(languageCode, shownPath + " is neither a vCard file nor a birthday file",
                     shownPath + " is geen vCard-bestand en geen verjaardagsbestand");
        return false;
    }
    reading = vCard ? ReadVCards(bytes, languageCode) : ReadBirthdayFile(bytes, languageCode);
    LeaveOutFutureBirthdays(reading, today, languageCode);
    if (reading.birthdays.empty() && reading.withoutBirthday == 0) {
        error = EnNl(languageCode, "Nothing in " + shownPath + " can be read as a birthday",
                     "Niets in " + shownPath + " is als verjaardag te lezen");
        for (const std::string& reason : reading.reasons)
            error += "\n" + reason;
        return false;
    }
    return true;
}

ImportReport MergeImport(EntryList& entries, const ImportReading& reading,
                         std::string_view shortDateFormat, std::string_view languageCode)
{
    ImportReport report;
    report.withoutBirthday = reading.withoutBirthday;
    report.unreadable = reading.unreadable;
    report.reasons = reading.reasons;
    auto addReason = [&report](std::string reason) {
        if (report.reasons.size() < ImportReading::kMaxReasons)
            report.reasons.push_back(std::move(reason));
    };

    // What the list holds: (saved name, day number). Rows whose date cannot be read take no
    // part; they keep what they are.
    std::set<std::pair<std::string, int>> known;
    std::set<std::string> knownNames;
    for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row) {
        const std::string& date = entries.Cell(kDateColumn, row);
        int dayNumber = 0;
        const std::string name = SavedName(date, entries.Cell(kNameColumn, row));
        knownNames.insert(name);
        if (TryParseDate(date, shortDateFormat, dayNumber))
            known.emplace(name, dayNumber);
    }

    std::vector<EntryRow> added;
    for (const ImportedBirthday& birthday : reading.birthdays) {
        const int dayNumber = DayNumberFromCivil(birthday.year, birthday.month, birthday.day);
        const std::string date = FormatDate(dayNumber, shortDateFormat);
        // Readers give printable names already; a reading made elsewhere is held to the same.
        const std::string printable = ReplaceControlCharacters(birthday.name);
        const std::string name = SavedName(date, printable);
        if (!known.emplace(name, dayNumber).second) {
            ++report.present;
            continue;
        }
        if (knownNames.count(name) != 0)
            addReason(EnNl(
                languageCode,
                name + " is already in the list with another date; " + date + " was added",
                name + " staat al in de lijst met een andere datum; " + date + " is toegevoegd"));
        knownNames.insert(name);
        EntryRow row{};
        row[kNameColumn] = printable;
        row[kDateColumn] = date;
        added.push_back(std::move(row));
    }
    // Into the place of the empty last row, which comes back after them.
    for (EntryRow& row : added)
        entries.InsertRow(entries.RowCount() - 1, std::move(row));
    report.added = added.size();
    return report;
}

std::string ImportReportText(const ImportReport& report, std::string_view languageCode)
{
    std::string text =
        std::to_string(report.added) + EnNl(languageCode, " added, ", " toegevoegd, ") +
        std::to_string(report.present) +
        EnNl(languageCode, " already present, ", " al aanwezig, ") +
        std::to_string(report.withoutBirthday) +
        EnNl(languageCode, " without a birthday, ", " zonder verjaardag, ") +
        std::to_string(report.unreadable) + EnNl(languageCode, " unreadable", " onleesbaar");
    for (const std::string& reason : report.reasons)
        text += "\n" +
                CutWithEllipsis(ReplaceControlCharacters(reason), ImportReading::kMaxReasonLength);
    return text;
}

} // namespace natalium
