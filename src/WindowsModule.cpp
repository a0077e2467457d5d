// Entry of the windows module: the program loads it only when a window is to be shown, so that
// the text mode and an automatic start with nothing due start without the window libraries.
#include "core/app/WindowsEntry.h"
#include "gui/app/MainProgram.h"
#include "gui/lists/ListCommandLine.h"

#include <memory>

extern "C" __attribute__((visibility("default"))) int
NataliumRunWindows(int* argc, char** argv, int autoMode, int (*today)(),
                   natalium::ProgramSession* session)
{
    return natalium::RunMainProgram(*argc, argv, autoMode != 0, today,
                                    std::unique_ptr<natalium::ProgramSession>(session));
}

extern "C" __attribute__((visibility("default"))) int
NataliumWriteList(int* argc, char** argv, int kind, const char* file, int (*today)())
{
    return natalium::WriteListFromCommandLine(*argc, argv, kind == 0, file, today);
}

extern "C" __attribute__((visibility("default"))) const char* NataliumCoreLayout()
{
    return natalium::CoreLayout();
}
