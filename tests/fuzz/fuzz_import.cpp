// The vCard and birthday(1) readers on any bytes: every birthday they give is a real date with a
// one-line UTF-8 name, the reasons stay few, and merging them into a list never changes an entry
// that was there.
#include "FuzzCheck.h"
#include "core/app/EntryList.h"
#include "core/integration/import/BirthdayFileReader.h"
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/VCardReader.h"
#include "core/support/DateHelpers.h"

#include <string>

using namespace natalium;
using natalium::fuzz::Check;

namespace {

void CheckReading(const ImportReading& reading, std::string_view bytes)
{
    Check(reading.reasons.size() <= ImportReading::kMaxReasons, "few reasons", bytes);
    for (const ImportedBirthday& birthday : reading.birthdays) {
        Check(!birthday.name.empty(), "a birthday has a name", bytes);
        Check(fuzz::StrictUtf8(birthday.name), "names are UTF-8", bytes);
        Check(birthday.name.find_first_of("\r\n") == std::string::npos, "names are one line",
              bytes);
        const int year = birthday.year == kYearUnknown ? 2000 : birthday.year;
        Check(IsValidCivilDate(year, birthday.month, birthday.day), "birthdays are dates", bytes);
    }
    for (const std::string& reason : reading.reasons)
        Check(fuzz::StrictUtf8(reason), "reasons are UTF-8", bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::AsText(data, size);
    const ImportReading cards = ReadVCards(bytes, "ENU");
    CheckReading(cards, bytes);
    CheckReading(ReadBirthdayFile(bytes, "NLD"), bytes);

    EntryList list;
    list.ResetToHeading({"Name", "Date", "Age"});
    list.AppendRow({"Ann", "01-02-1990"});
    list.AppendRow({"Bad", "31-02-1980"});
    list.AppendRow();
    const EntryList before = list;
    const ImportReport report = MergeImport(list, cards, "dd-mm-yyyy", "ENU");
    Check(report.added + report.present == cards.birthdays.size(), "every birthday is counted",
          bytes);
    Check(list.RowCount() == before.RowCount() + report.added, "one row per added birthday", bytes);
    for (std::size_t row = 0; row + 1 < before.RowCount(); ++row)
        Check(list.Row(row) == before.Row(row), "entries already there stay as they were", bytes);
    return 0;
}
