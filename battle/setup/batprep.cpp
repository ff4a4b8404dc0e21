#include "battle/setup/batprep.h"

#include <cstring>

#include "battle/combat/swallow.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "units/batitems.h"
#include "battle/setup/batstart.h"
#include "units/create.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "magic/spells/magicpaths.h"
#include "world/nations/bless.h"
#include "runtime/exit.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

constexpr uint64_t A_BLESSED = uint64_t{1} << 0;
constexpr uint64_t A_BERSERK = uint64_t{1} << 8;
constexpr uint64_t A_BIT30 = uint64_t{1} << 30;
constexpr uint64_t B_TWISTFATE = uint64_t{1} << 0;

constexpr ukey autoberserk = static_cast<ukey>(1129);
constexpr ukey riderberserk = static_cast<ukey>(639);
constexpr ukey k688 = static_cast<ukey>(688);
constexpr int BLESS_TWISTFATE = 541;

// A unit that starts berserk: not of fixed morale, and no rider unless its
// type lets riders rage too.
bool mayrage(int unr)
{
    if (isfixedmorale(unr)) return false;
    return unit[unr].master < 0 || unitattr(unr, riderberserk, 1) > 0;
}

// The battle state every unit starts a battle with, and the conditions it
// brings from its type, its blessing and its items. latejoin: the unit joins
// a battle under way, where rage no longer starts after round 99.
void prepunit(int unr, int clearpos, bool latejoin)
{
    unitrec &u = unit[unr];
    fatalif(u.mnr < 0, "ibu: bad m");
    u.prepparam = u.order = 0;
    u.actionstate = u.moralemod = 0;
    setbatdelay(u, 0);
    setfiredelay(u, 0);
    u.moraleproblems = u.fatigue = u.harassment = 0;
    u.preptarget = -1;
    u.falsedamage = u.batkills = 0;
    u.facing = 0;
    u.ordpar = u.ordpar2 = 0;
    if (clearpos) u.batx = u.baty = -1;
    fullammo(unr);
    u.poison = u.ordstage = u.anim = 0;
    u.animtime = 0;
    u.marchdx = u.marchdy = u.movedx = u.movedy = 0;
    u.prevx = u.prevy = -1;
    clearbateffects(unr);
    if (u.hp <= 0) return;
    if (isblessed(unr) && blessfx(u.owner, BLESS_TWISTFATE, 1, 0) > 0) u.flags2 |= B_TWISTFATE;
    if (unitattr(unr, autoberserk, 1) > 0 && mayrage(unr) && (!latejoin || batround < 100)) u.flags |= A_BERSERK;
    if (u.mnr < monstercap && (monster[u.mnr].flags & mf_glamour) && monattr(u.mnr, k688) <= 0)
        setunitfx(unr, static_cast<ukey>(1096), glamourpower2(unr));
    if (unitattr(unr, k688, 1) > 0) u.flags |= A_BIT30;
}

// A record whose getting ready reads nothing but its own bytes and the
// tables the battle does not change: fallen or free, leading nobody, riding
// with no master and carrying no members, and not the unit whose dying is
// being resolved. Two such records that read alike come out alike.
bool readsitselfalone(int unr, const unitrec &u)
{
    return u.hp <= 0 && u.cnr == -1 && u.master == -1 && u.mount[0] == -1 && unr != dyingunit;
}

void prepslot(int unr)
{
    prepunit(unr, 1, false);
    getiba(unr);
}

}  // namespace

int freeslotprepmode = 0;
int64_t freeslotprepmisses = 0, freeslotprephits = 0;

void ibu()
{
    // On a large world nearly every slot is free or parked for the battle,
    // and they read alike: the last such record's getting ready is kept and
    // handed to the next that reads as it read.
    unitrec before{}, after{};
    bool kept = false;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        unitrec &u = unit[i];
        if (freeslotprepmode < 0 || !readsitselfalone(i, u)) {
            prepslot(i);
            continue;
        }
        if (kept && std::memcmp(&u, &before, sizeof u) == 0) {
            if (freeslotprepmode > 0) {
                prepslot(i);
                if (std::memcmp(&u, &after, sizeof u) != 0) freeslotprepmisses++;
            } else {
                std::memcpy(&u, &after, sizeof u);
            }
            freeslotprephits++;
            continue;
        }
        std::memcpy(&before, &u, sizeof u);
        prepslot(i);
        std::memcpy(&after, &u, sizeof u);
        kept = true;
    }
    keepcarried();
    // The gems a commander holds only for one battle, and the battle bytes
    // kept beside them, start empty.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        std::memset(com[c].battlegems, 0, sizeof com[c].battlegems);
        com[c].castcount = 0;
    }
    // Squad numbers live on from battle to battle; the sizes recorded at
    // the last battle's start say nothing about this one.
    clearsquadsizes();
}

void ibu1(int unr, int clearpos)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "ibu1: bad unr");
    prepunit(unr, clearpos, true);
}
