#pragma once
// The contacts of the desktop's address books (evolution-data-server, the address books of
// GNOME and of the accounts set up in it), read through the services module, which is loaded
// at the first call and never before.
#include <string>
#include <vector>

namespace natalium {

// Appends every contact of every enabled address book to `vcards`, one vCard 3.0 text each.
// False, with the reason in `error` (plain text, for a message of the caller's), when no
// address-book service answers, the desktop has no address book, none of them can be read or
// the services module cannot be loaded. True when at least one address book was read; `error`
// then names those that could not be, or is empty. Blocks while the services answer: call it
// where waiting is expected.
bool ReadDesktopAddressBook(std::vector<std::string>& vcards, std::string& error);

} // namespace natalium
