#include "CliCommand.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace tessel::cli {

namespace {

UINT g_previousOutputCodePage = 0;

// The console belongs to the shell that started us too; it gets its own code page back.
void restoreOutputCodePage()
{
    ::SetConsoleOutputCP(g_previousOutputCodePage);
}

} // namespace

void prepareConsole()
{
    // Text mode would turn every "\n" into "\r\n", so that files written by redirection and what
    // scripts read would differ from the other systems.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The program writes UTF-8; a console window shows it right only when told so. Without a
    // console (output redirected) there is nothing to switch.
    g_previousOutputCodePage = ::GetConsoleOutputCP();
    if (g_previousOutputCodePage != 0 && g_previousOutputCodePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8))
        std::atexit(restoreOutputCodePage);
}

} // namespace tessel::cli
