#include "world/units/communion.h"

#include "runtime/log.h"
#include "world/units/battlestamp.h"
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
constexpr uint64_t mastermarks = ufbit(masterbit[0]) | ufbit(masterbit[1]) | ufbit(masterbit[2]);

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

// The kinds a type's list binds its troops to (bit k for kind k): the first
// two at any value, the third only above 0.
int listedbonds(int mnr)
{
    int64_t v[3];
    typelisted(mnr, slavekey, 3, v);
    return (v[0] != 0 ? 1 : 0) | (v[1] != 0 ? 2 : 0) | (v[2] > 0 ? 4 : 0);
}

// ---- the battle's memo of the kinds each type binds to ----
// Every action of every troop asks whether it is a slave, and a troop with
// nothing on it but its type is one by its type's list alone; the types do
// not change while a battle is fought.
struct keptbonds {
    uint32_t stamp = 0;  // the battle's stamp when kept, 0 never
    int32_t bonds = 0;
};
keptbonds bondmemo[monstercap];
battlestamp bondstamp;

int typebonds(int mnr)
{
    if (mnr < 0) return 0;
    if (mnr < monstercap) {
        const keptbonds &k = bondmemo[mnr];
        if (k.stamp == bondstamp.now && slavetypemode == 0) [[likely]]
            return k.bonds;
    }
    // Past the table the look at the list stops the game.
    const int b = listedbonds(mnr);
    if (!bondstamp.kept() || slavetypemode < 0) return b;
    keptbonds &k = bondmemo[mnr];
    if (k.stamp == bondstamp.now) {
        // Asked on the road that compares: the kept answer against the list.
        slavetypehits++;
        if (k.bonds != b) slavetypemisses++;
        return k.bonds;
    }
    k = keptbonds{bondstamp.now, b};
    return b;
}

}  // namespace

int slavetypemode = 0;
int64_t slavetypemisses = 0;
int64_t slavetypehits = 0;

void slavetypestart()
{
    if (bondstamp.start())
        for (keptbonds &k : bondmemo) k.stamp = 0;
}

void slavetypestop() { bondstamp.stop(); }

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
    const unitrec &r = unit[unr];
    if (typeonly(r) && noeffects(r) && !nationblesses(r.owner)) {
        // A troop with nothing on it but its type (no effect, no carried
        // item, no rider's gear, no blessing of its nation) leads nobody,
        // its second flag word is its record's, and only its type's list
        // says what binds it, as every step of a marching troop asks.
        if (r.flags2 & mastermarks)
            return 0;
        const int bonds = typebonds(r.mnr);
        if (kind == -1)
            return bonds != 0;
        return kind >= 0 && kind < 3 && ((bonds >> kind) & 1);
    }
    const uint64_t f2 = getunitflags2(unr);
    if (f2 & mastermarks)
        return 0;
    const int c = comof(unr);
    if (c >= 0 && unitattr(unr, lk::bonusspells, 0) > 0)
        return 0;
    if (c < 0) {
        // A unit that leads nobody is bound only by what its attributes
        // say: the three kinds are read in one look.
        int64_t v[3];
        unitattrs(unr, slavekey, 0b111, 3, 0, v);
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

