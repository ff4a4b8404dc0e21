// Random pretenders. Home of least behaviour until pretender design lands:
// a random choice of the nation's pretender list as a god commander, with
// no design points spent.
#include "newgame/randgod.h"

#include "battle/units/commander.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

int randgod(int nation, int, int)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "randgod: bad nation");
    const nationrec &n = ::nation[nation];
    int choices = 0;
    for (int i = 0; i < NATGODS && n.god[i] != 0; i++)
        if (n.god[i] > 0 && n.god[i] < monstercap) choices++;
    if (choices == 0) {
        dbg("randgod: nation %d has no pretender choices\n", nation);
        return -1;
    }
    int pick = rndn(choices);
    int type = -1;
    for (int i = 0; i < NATGODS && n.god[i] != 0; i++) {
        if (n.god[i] <= 0 || n.god[i] >= monstercap) continue;
        if (pick-- == 0) {
            type = n.god[i];
            break;
        }
    }
    const int c = newcom_nowhere(type, nation);
    if (c < 0) return -1;
    unit[com[c].unr].flags2 |= ufbit(uf2_god);
    kingdom[nation].god = static_cast<int16_t>(c);
    dbg("randgod: nation %d gets pretender %d (com %d)\n", nation, type, c);
    return c;
}
