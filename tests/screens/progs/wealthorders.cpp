// The orders of the wealth road (tests/screens/wealthroad.sh) given through
// the order, queue and defence rules alone, without a screen, and saved as
// the open nation's order file: hosting it must give what hosting the
// road's own order file gives.
//   wealthorders GAME UNIT COMMANDER FORGEITEM
// The save folder is $VRN6_SAVE.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/turnfile.h"
#include "magic/items/itemuse.h"
#include "mods/core/builtindata.h"
#include "orders/provdef.h"
#include "orders/recqueue.h"
#include "orders/rho.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "screens/magic/gems.h"
#include "screens/recruit/mercs.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

constexpr int OPEN = 7;
constexpr int CAPITAL = 3;
constexpr int CAPTAIN = 3;

}  // namespace

int main(int argc, char **argv)
{
    const char *save = std::getenv("VRN6_SAVE");
    if (argc != 5 || !save || !save[0]) {
        std::fprintf(stderr, "usage: VRN6_SAVE=FOLDER wealthorders GAME UNIT COMMANDER FORGEITEM\n");
        return 2;
    }
    std::snprintf(savepath, sizeof savepath, "%s", save);
    debuglevel = 0;
    loadbuiltindata();
    const char *game = argv[1];
    const int unittype = std::atoi(argv[2]), comtype = std::atoi(argv[3]), forgeitem = std::atoi(argv[4]);
    clearworld(1);
    int t = -1, key = 0;
    char hash[HDRSTRLEN] = "";
    FILE *f = rfh(game, 0, -1, 1, OPEN, &t, hash, 1, nullptr, &key);
    if (!f) {
        std::fprintf(stderr, "wealthorders: no turn file of nation %d in %s\n", OPEN, game);
        return 1;
    }
    const int gnr = filegamenumber;
    turn = t;
    getturndata(OPEN, f);
    std::fclose(f);

    int fails = 0;
    auto expect = [&](bool ok, const char *what) {
        if (ok) return;
        std::fprintf(stderr, "wealthorders: refused: %s\n", what);
        fails++;
    };
    for (int i = 0; i < 3; i++) expect(queueunit(CAPITAL, unittype) >= 0, "a unit");
    expect(queuecommander(CAPITAL, comtype) == 1, "the commander");
    expect(raisepd(OPEN, CAPITAL, 1) == 1, "the defence");
    expect(mercopenbid(0, OPEN, CAPITAL) == 1, "the bid");
    // The laboratory's first item to the captain, as the treasury gives it.
    const int u = com[CAPTAIN].unr;
    rho(CAPTAIN);
    const bool given = unitgetitem(u, kingdom[OPEN].labitem[0]) >= 0;
    expect(given, "the item");
    if (given) kingdom[OPEN].labitem[0] = -1;
    itemviolation(u, 0);
    getiba(u);
    reapplyorders(CAPTAIN);
    expect(giveorder(CAPTAIN, ho_forge, forgeitem) == go_given, "the forging");
    expect(PoolGems(OPEN, -1, 0) >= 1, "the pooling");
    if (fails) {
        std::fprintf(stderr, "wealthorders: %d orders refused\n", fails);
        return 1;
    }
    save2hfile(OPEN, game, t, gnr, key, "");
    return 0;
}
