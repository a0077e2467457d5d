#pragma once
// Contacts exported as vCard (versions 2.1, 3.0 and 4.0) by address books, mail programs and
// phones: the formatted name, the birthday and the UID of every card that has a birthday.
#include "core/integration/import/ImportReading.h"

#include <string_view>

namespace natalium {

// True when the text holds a vCard ("BEGIN:VCARD" at the start of a line).
bool LooksLikeVCard(std::string_view bytes);

// Reads every card of the file's bytes. A birthday without a year ("--0415", or a year the
// address book marks as left out) gets the year that stands for "unknown". Reasons are in the
// interface language.
ImportReading ReadVCards(std::string_view bytes, std::string_view languageCode);

} // namespace natalium
