/*
 * Runs the update check without a window, prints its lines, then turns its result into the exit
 * status.
 */
#include "core/integration/update/CheckUpdateCommand.h"

#include "core/integration/update/UpdateCheck.h"

namespace natalium {

int RunCheckUpdateCommand(const UpdateEnvironment& environment, std::ostream& out)
{
    UpdateCheck check(environment);
    const int code = check.EvaluateVersionList(check.Services());
    for (const std::string& line : check.ResultLines())
        out << line << '\n';
    out.flush();
    switch (code) {
    case kNoUpdateNeeded:
        return 0;
    case kUpdateAdvised:
        return 1;
    // Any code other than these two, such as a check that failed, ends with 2.
    default:
        return 2;
    }
}

} // namespace natalium
