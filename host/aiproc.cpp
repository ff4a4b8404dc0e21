#include "host/aiproc.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include "runtime/exit.h"

int aiprocmode = 0;
int aiproc[aiprocnations] = {};

namespace {

// Computer-player children of the host step would run on without their
// parent and write into the game folder; the exit routine ends them first.
void killaichildren()
{
    if (!aiprocmode) return;
    for (int i = 5; i < aiprocnations; i++) {
        if (aiproc[i] <= 0) continue;
        kill(aiproc[i], SIGKILL);
        while (waitpid(aiproc[i], nullptr, 0) == -1 && errno == EINTR) {
        }
        aiproc[i] = 0;
    }
}

[[maybe_unused]] const bool torndown = (setteardown(teardown::aichildren, killaichildren), true);

}  // namespace
