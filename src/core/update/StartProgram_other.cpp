// Stand-in for systems without posix_spawn: a native process start belongs here.
#ifdef _WIN32

#include "update/StartProgram.h"

namespace tessel {

ProgramRun Start_Program(const QString&, const QString&, bool, WaitClock&, std::int64_t)
{
    ProgramRun run;
    run.error = QStringLiteral("starting programs is not available on this system");
    return run;
}

} // namespace tessel

#endif
