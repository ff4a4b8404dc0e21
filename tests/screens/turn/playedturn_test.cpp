// A played turn is the turn hosted: the turn screen selects and moves a
// commander of the fixture game, the order file is written as the turn
// loop writes it when the screen returns, and hosting the game moves him
// as ordered. The game's own data that the fixture game reads stays in a
// child process, so the suites after this one find the tables as they were.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "runtime/seam.h"
#include "screens/turn/turnstate.h"
#include "screens/turn/viewland.h"
#include "tests/host/scenario.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/orders/infolevel.h"

using namespace scen;

namespace {

void playhuman() { viewland(1, HUMAN, 0, GAME, TURN, GAMENR, 0, WORLDKEY); }

// What went wrong in the child, by its exit code.
enum step : int {
    played = 0,
    notreturned = 10,
    notordered = 11,
    hostfailed = 12,
    notloaded = 13,
    notmoved = 14,
    othermoved = 15,
};

int playandhost(const sandbox &box)
{
    buildworld();
    // Paths run both ways round the ring of the fixture's provinces.
    for (int l = 1; l <= 6; l++) landmap[l].nbr[1] = static_cast<int16_t>(l == 1 ? 6 : l - 1);
    writeworld();
    initsprites(VRN_BUILD_DATA);
    prefs.warnendturn = 0;
    settings.maxfps = 50;
    guistep = guistepstate{};
    boxes[0] = boxrec{};
    boxhigh = -1;
    resetboxstyle();
    seamfix(5);
    clearinfocache();
    // 'n' selects the first commander awaiting orders (the warden at home),
    // Ctrl+o moves him to province 2, 'e' ends the month.
    const std::string rec =
        recordscreen(playhuman, "-\ntype n\n-\ndown ctrl\ntype o\nup ctrl\ntype 2\nkey return\n-\ntype e\n");
    stoprecording();
    seamunfix();
    if (rec.find("screen returned") == std::string::npos) return notreturned;
    if (com[0].hostorder != 1 || com[0].orderarg[0] != 2) return notordered;
    // What the turn loop does when the screen returns.
    writeorders(HUMAN, PASSWORD);
    const result r = hostgame(box);
    if (r.code != 0) {
        std::fprintf(stderr, "%s\n%s\n", r.err.c_str(), r.log.c_str());
        return hostfailed;
    }
    if (!loadhosted()) return notloaded;
    if (unit[com[0].unr].lnr != 2) return notmoved;
    if (unit[2].lnr != 3) return othermoved;
    return played;
}

TEST(PlayedTurn, TheCommanderMovedOnTheTurnScreenIsMovedByTheHost)
{
    sandbox box;
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(playandhost(box));
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st)) << "the child ended by a signal";
    const char *what[] = {"", "the screen did not return at the end of the turn",
                          "the warden was not ordered to province 2", "hosting failed",
                          "the hosted world could not be read", "the warden is not where he was sent",
                          "the other nation's commander moved"};
    const int code = WEXITSTATUS(st);
    EXPECT_EQ(code, played) << (code >= 10 && code <= 15 ? what[code - 9] : "exit code");
}

}  // namespace
