// A windows module that only tells whether it was handed the program's session, built twice: as
// a module of the same build and, with NATALIUM_OTHER_BUILD, as one of another build (its core
// layout differs). integration.module_of_another_build puts each beside the program.
#include "core/app/ProgramSession.h"
#include "core/app/WindowsEntry.h"

#include <cstdio>
#include <memory>

extern "C" __attribute__((visibility("default"))) int
NataliumRunWindows(int*, char**, int autoMode, int (*)(), natalium::ProgramSession* session)
{
    const std::unique_ptr<natalium::ProgramSession> taken(session);
    std::printf("auto %d, session %s\n", autoMode, taken ? "handed over" : "none");
    if (taken)
        std::printf("due %zu\n", taken->KeptReminderEntries().size());
    return 0;
}

extern "C" __attribute__((visibility("default"))) const char* NataliumCoreLayout()
{
#ifdef NATALIUM_OTHER_BUILD
    return "a layout of another build";
#else
    return natalium::CoreLayout();
#endif
}
