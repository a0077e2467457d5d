#pragma once
// The desktop's address book as a source of the editor's import.
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportCommand.h"
#include "core/support/UserDialogs.h"

#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// The origin (ImportSource::origin) of the desktop's address books, read together.
inline constexpr const char* kDesktopAddressBookOrigin = "eds:desktop";

// The contacts `vcards` of the desktop's address book as an import source; `partialError`
// names the address books that could not be read while others could, and is then counted as
// one unreadable part.
ImportSource AddressBookSource(std::vector<std::string> vcards, const std::string& partialError,
                               std::string_view languageCode);

// The message when the address book cannot be read at all: what failed, and `reason`.
std::string AddressBookUnreadableText(std::string_view languageCode, const std::string& reason);

// Reads the desktop's address book and imports it as ImportFromSource does: the counts first,
// the list changed only after Yes. When it cannot be read, the reason is shown (in a box
// captioned `caption`) and nothing changes. True when the list holds the address book's
// birthdays afterwards.
bool ImportFromAddressBook(ListEditing& list, UserDialogs& dialogs, const std::string& caption,
                           int today);

} // namespace natalium
