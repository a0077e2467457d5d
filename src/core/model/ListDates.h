#pragma once
// The list's dates written in another format: the settings' date format changed.
#include "core/model/EntryList.h"
#include "core/support/UserDialogs.h"

#include <string>

namespace natalium {

// Writes every date of the list anew from its day number in `format`. A row whose day number
// cannot be read keeps its date, and the user is told for five seconds.
void RewriteDates(EntryList& entries, const std::string& format, UserDialogs& dialogs);

} // namespace natalium
