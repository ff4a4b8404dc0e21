#include "world/units/communion.h"

#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/nations/names.h"
#include "world/tables/lifekeys.h"
#include "world/tables/worldrecs.h"
#include "world/units/typeattrs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"

namespace {

constexpr int masterbit[3] = {57, 59, 61};
constexpr int slavebit[3] = {58, 60, 62};
constexpr ukey masterkey[3] = {lk::commaster, lk::sabbathmaster, lk::commaster3};
constexpr ukey slavekey[3] = {lk::comslave, lk::sabbathslave, lk::comslave3};

int comof(int unr)
{
    const int c = unit[unr].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == unr ? c : -1;
}

bool masterof(int unr, int cnr, int k)
{
    return (getunitflags2(unr) & ufbit(masterbit[k])) || getitemfx(cnr, masterkey[k], 1) > 0;
}

// A commander's bond of a kind: his own mark (f2, his second flag word)
// while he is a mage, or what his items give him.
bool slaveof(uint64_t f2, int cnr, int k)
{
    return ((f2 & ufbit(slavebit[k])) && magicuser(cnr)) || getitemfx(cnr, slavekey[k], 1) > 0;
}

}  // namespace

// A master who has just fallen still counts, so that his slaves feel the
// communion break.
int iscommunionmaster(int unr, int kind)
{
    if (unr < 0 || unr > highestunit || unr >= MAXUNITS)
        return 0;
    const int c = comof(unr);
    if (c < 0 || !magicuser(c))
        return 0;
    for (int k = 0; k < 3; k++)
        if ((kind == -1 || kind == k) && masterof(unr, c, k))
            return 1;
    return 0;
}

int iscommunionslave(int unr, int kind)
{
    if (unr < 0 || unr > highestunit || unr >= MAXUNITS || unit[unr].hp <= 0)
        return 0;
    const uint64_t f2 = getunitflags2(unr);
    for (int b : masterbit)
        if (f2 & ufbit(b))
            return 0;
    const int c = comof(unr);
    if (c >= 0 && unitattr(unr, lk::bonusspells, 0) > 0)
        return 0;
    if (c < 0) {
        // A unit that leads nobody is bound only by what its attributes
        // say: the three kinds are read in one look, as every step of a
        // marching troop asks. A troop with nothing on it but its type (no
        // effect, no carried item, no rider's gear, no blessing of its
        // nation) has only its type's list to say it.
        const unitrec &r = unit[unr];
        int64_t v[3];
        if (typeonly(r) && noeffects(r) && !nationblesses(r.owner)) {
            typelisted(r.mnr, slavekey, 3, v);
        } else {
            unitattrs(unr, slavekey, 0b111, 3, 0, v);
        }
        // The first two kinds bind at any value, the third only above 0.
        const bool bound[3] = {v[0] != 0, v[1] != 0, v[2] > 0};
        if (kind == -1)
            return bound[0] || bound[1] || bound[2];
        return kind >= 0 && kind < 3 && bound[kind];
    }
    for (int k = 0; k < 3; k++)
        if ((kind == -1 || kind == k) && slaveof(f2, c, k))
            return 1;
    return 0;
}

int commkind(int unr, int which)
{
    if (unr < 0)
        return -2;
    int master = -2, slave = -2;
    for (int k = 2; k >= 0; k--) {
        if (iscommunionmaster(unr, k))
            master = k;
        if (iscommunionslave(unr, k))
            slave = k;
    }
    if (which == 1)
        return master;
    if (which == 0)
        return slave;
    return master != -2 ? master : slave;
}

