// The vCard and birthday(1) readers on any bytes: every birthday they give is a real date with a
// one-line UTF-8 name and the reasons stay few. Syncing them into a list accounts for every
// birthday, changes no entry it does not name, and a second sync of the same cards changes
// nothing, in their order or the other way round (cards that share a UID must not take turns).
#include "FuzzCheck.h"
#include "core/integration/import/BirthdayFileReader.h"
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/VCardReader.h"
#include "core/model/EntryList.h"
#include "core/model/PersonUids.h"
#include "core/support/DateHelpers.h"

#include <algorithm>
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
    PersonUids uids;
    const ImportPlan plan = PlanImport(list, uids, cards, "dd-mm-yyyy", "ENU");
    Check(plan.added.size() + plan.updates.size() + plan.unchanged + plan.repeated +
                  plan.conflicting ==
              cards.birthdays.size(),
          "every birthday is counted", bytes);
    ApplyImport(list, uids, plan);
    Check(list.RowCount() == before.RowCount() + plan.added.size(), "one row per new birthday",
          bytes);
    for (std::size_t row = 0; row + 1 < before.RowCount(); ++row) {
        const bool updated =
            std::any_of(plan.updates.begin(), plan.updates.end(),
                        [row](const ImportPlan::Update& u) { return u.row == row; });
        // A person known again by a card may get an identity, never another one.
        EntryRow seen = list.Row(row);
        const std::string& identity = before.Cell(kIdentityColumn, row);
        Check(identity.empty() || seen[kIdentityColumn] == identity, "identities stay", bytes);
        seen[kIdentityColumn] = identity;
        Check(updated || seen == before.Row(row), "entries not updated stay as they were", bytes);
    }
    Check(fuzz::StrictUtf8(ImportReportText(plan, "NLD", kWholeReport)), "the report is UTF-8",
          bytes);
    const ImportPlan again = PlanImport(list, uids, cards, "dd-mm-yyyy", "ENU");
    Check(!again.ChangesList(), "a second sync changes nothing", bytes);
    ImportReading reversed = cards;
    std::reverse(reversed.birthdays.begin(), reversed.birthdays.end());
    const ImportPlan backwards = PlanImport(list, uids, reversed, "dd-mm-yyyy", "ENU");
    // A UID the store cannot hold (not UTF-8) is offered again each time, in either order.
    Check(!backwards.ChangesList() && backwards.bindings == again.bindings,
          "the same cards the other way round change nothing", bytes);
    Check(backwards.conflicts == plan.conflicts, "conflicts whatever the order", bytes);
    return 0;
}
