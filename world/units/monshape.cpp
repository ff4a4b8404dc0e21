#include "world/units/monshape.h"

#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/provinces/terrain.h"
#include "world/units/unitattr.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int SHAPEPASSES = 100;
constexpr int SHAPESTEPS = 10;

// Forms a type may take, in the order the base form is searched through.
constexpr ukey shapekeys[] = {
    ukey::shapechange,           ukey::landshape,
    ukey::watershape,            ukey::plainshape,
    ukey::forestshape,           static_cast<ukey>(590),  // spring
    static_cast<ukey>(591),      static_cast<ukey>(592),  // summer, autumn
    static_cast<ukey>(593),      static_cast<ukey>(692),  // winter, in dominion
    static_cast<ukey>(693),      static_cast<ukey>(1134), // out of dominion, world
};

int mattr(int mnr, ukey k)
{
    if (mnr < 0 || mnr >= monstercap)
        return 0;
    return monattr(mnr, k);
}

int hpof(int mnr)
{
    return mnr >= 0 && mnr < monstercap ? monster[mnr].hp : 0;
}

// The first type whose tag is the given one, -1 when none.
int taggedtype(int tag)
{
    for (int t = 0; t <= lastmonster && t < monstercap; t++)
        if (monattr(t, ukey::montag) == tag)
            return t;
    return -1;
}

}  // namespace

int basemonster(int mnr)
{
    if (mnr < 1)
        return mnr;
    fatalif(mnr >= monstercap, "basemonster: bad mnr");
    int m = mnr;
    int passes = 0;
    int b;
    bool changed;
    do {
        passes++;
        bugcheck(passes > SHAPEPASSES, "monster %d has an illegal shape", mnr);
        changed = false;
        int r = mattr(m, ukey::firstshape);
        if (r >= 1) {
            m = r;
            changed = true;
        } else if (r < 0) {
            m = taggedtype(-r);
            changed = true;
        }
        if (mattr(m, ukey::growhp) > 0) {
            m = m - 1;
            changed = true;
        }
        // Of two forms, the stronger one (or the lower number at equal
        // strength) is the base.
        for (ukey k : shapekeys) {
            int t = mattr(m, k);
            if (t > 0 && t < monstercap && (hpof(m) < hpof(t) || (hpof(m) == hpof(t) && t < m))) {
                m = t;
                changed = true;
            }
        }
        b = mattr(m, ukey::shapebase);
        if (b >= 1)
            m = b;
    } while (b > 0 || changed);
    return m;
}

namespace {

// A base form found by a walk, with the walk's stamp.
struct foundbase {
    uint32_t walk;
    int32_t base;
};
thread_local std::vector<foundbase> foundbases;
thread_local uint32_t lastwalk = 0;

}  // namespace

basemonsters::basemonsters()
{
    if (++lastwalk == 0) {
        // The stamps went round: no answer of an old walk may pass for one
        // of a new one.
        for (foundbase &f : foundbases) f.walk = 0;
        lastwalk = 1;
    }
    walk = lastwalk;
}

int basemonsters::of(int mnr)
{
    if (mnr < 1 || mnr >= monstercap) return basemonster(mnr);
    if (foundbases.size() < size_t(monstercap)) foundbases.resize(size_t(monstercap), foundbase{0, 0});
    foundbase &f = foundbases[size_t(mnr)];
    if (f.walk != walk) f = foundbase{walk, basemonster(mnr)};
    return f.base;
}

int shapeforland(int mnr, int lnr)
{
    if (mnr < 0 || lnr < 0 || lnr >= MAXLAND)
        return mnr;
    fatalif(mnr >= monstercap, "shapeforland: bad mnr");
    uint64_t t = landmap[lnr].terrain;
    int d = mnr;
    if (t & tmask(tb_forest)) {
        int f = monattr(mnr, ukey::forestshape);
        if (f >= 1)
            d = f;
    } else {
        int p = monattr(mnr, ukey::plainshape);
        if (p > 0)
            d = p;
    }
    if (!(t & tmask(tb_sea))) {
        int l = monattr(mnr, ukey::landshape);
        if (l > 0)
            d = l;
    } else {
        int w = monattr(mnr, ukey::watershape);
        if (w > 0)
            d = w;
    }
    return d;
}

int monfitsland(int mnr, int lnr)
{
    if (lnr < 0)
        return 1;
    if (mnr < 0)
        return 0;
    fatalif(mnr >= monstercap, "monfitsland: bad mnr");
    if (lnr >= MAXLAND)
        return 1;
    uint64_t f = monster[mnr].flags;
    if (landmap[lnr].terrain & tmask(tb_sea))
        return (f & (mf_amphibian | mf_aquatic | mf_pooramphibian)) ? 1 : 0;
    return (f & mf_aquatic) ? 0 : 1;
}

// Whether b is reached from a by at most ten shape changes.
static bool changesinto(int a, int b)
{
    int x = a;
    for (int i = 0; i < SHAPESTEPS; i++) {
        x = mattr(x, ukey::shapechange);
        if (x <= 0)
            return false;
        if (x == b)
            return true;
    }
    return false;
}

int sameshapechain(int a, int b)
{
    if (a == b)
        return 1;
    return changesinto(a, b) || changesinto(b, a) ? 1 : 0;
}
