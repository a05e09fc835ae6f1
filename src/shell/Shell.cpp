// The one shell of the running game.
#include "shell/Shell.h"

#include "platform/Log.h"

namespace ringcraft {

namespace {
// A non-owning pointer, null until Attach; Current stops the program on null, so a caller that may
// run earlier asks Attached first.
Shell* g_shell = nullptr;
}

Shell& Shell::Current() {
    if (!g_shell)
        Log::Fatal(
            "A rule asked for the shell before one was attached: the game was put together in the wrong "
            "order");
    return *g_shell;
}

bool Shell::Attached() { return g_shell != nullptr; }

void Shell::Attach(Shell* shell) { g_shell = shell; }

void Shell::Detach(Shell* shell) {
    // A late detach of a replaced shell leaves the newer one attached.
    if (g_shell == shell) g_shell = nullptr;
}

}  // namespace ringcraft
