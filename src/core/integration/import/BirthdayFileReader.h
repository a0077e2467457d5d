#pragma once
// The "~/.birthdays" file of the classic birthday(1) program: "Name=DD/MM[/YY[YY]] options".
#include "core/integration/import/ImportReading.h"

#include <string_view>

namespace natalium {

// Birthday lines (no type or "bd") are taken; anniversaries ("ann") and events ("ev") are
// counted as no birthday; comments and "&include" lines are passed over. A two-digit year is
// in the 20th century, as that program reads it; no year means "unknown".
ImportReading ReadBirthdayFile(std::string_view bytes, std::string_view languageCode);

} // namespace natalium
