#include "core/integration/import/ImportLimit.h"

#include "core/integration/import/BirthdayImport.h"
#include "core/model/DataFileFormat.h"
#include "core/model/DataFileLimit.h"
#include "core/model/EntryList.h"

namespace natalium {

namespace {

// The bytes a save gives the row: its line and CR LF, nothing for a row without a date.
std::uint64_t SavedBytes(std::string_view date, std::string_view name)
{
    return date.empty() ? 0 : FormatDataLine(date, name).size() + 2;
}

} // namespace

std::string ImportLimitProblem(const EntryList& entries, const ImportPlan& plan,
                               std::string_view languageCode, std::uint64_t sizeLimit)
{
    // Worked out line by line as DataFileText would write the list, without making it.
    std::uint64_t bytes = 0;
    std::size_t lines = 0;
    const auto count = [&](std::string_view date, std::string_view name) {
        const std::uint64_t line = SavedBytes(date, name);
        bytes += line;
        lines += line > 0 ? 1 : 0;
    };
    std::vector<const ImportPlan::Update*> updateOf(entries.RowCount(), nullptr);
    for (const ImportPlan::Update& update : plan.updates)
        if (update.row < updateOf.size())
            updateOf[update.row] = &update;
    for (std::size_t row = 1; row < entries.RowCount(); ++row) {
        if (const ImportPlan::Update* update = updateOf[row])
            count(update->date, update->name);
        else
            count(entries.Cell(kDateColumn, row), entries.Cell(kNameColumn, row));
    }
    for (const EntryRow& row : plan.added)
        count(row[kDateColumn], row[kNameColumn]);
    return DataFileLimitProblem(languageCode, bytes, lines, sizeLimit);
}

} // namespace natalium
