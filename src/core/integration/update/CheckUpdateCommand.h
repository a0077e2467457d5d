#pragma once
// `natalium --check-update`: the update check without a window. It prints the lines the update
// window would show and ends with status 0 (no update needed), 1 (an update is advised) or 2
// (the check could not be made).
#include <ostream>

namespace natalium {

struct UpdateEnvironment;

int RunCheckUpdateCommand(const UpdateEnvironment& environment, std::ostream& out);

} // namespace natalium
