/*
 * Hands out the NATALIUM_CORE_LAYOUT text that the included headers define.
 */
#include "CoreLayout.h"
#include "core/app/WindowsEntry.h"

namespace natalium {

const char* CoreLayout()
{
    return NATALIUM_CORE_LAYOUT;
}

} // namespace natalium
