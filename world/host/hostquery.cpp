#include "world/host/hostquery.h"

#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"
#include "world/units/monshape.h"
#include "world/armies/squad.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitstrat.h"

// The true form a shape-shifted unit keeps while it wears another.
constexpr ukey k_trueshape = static_cast<ukey>(404);

// A type whose units never show up in counts of what others can see.
constexpr ukey k_hiddentype = ukey::invisible;

int fd(int nation, int lnr)
{
    if (nation < 0 || lnr < 0)
        return 0;
    fatalif(nation >= MAXNATIONS, "fd bad p");
    fatalif(lnr >= MAXLAND, "fd bad l");
    int str = land[lnr].domstr;
    if (str <= 0)
        return 0;
    int leader = kingdom[nation].nationnr;
    if (leader < 0)
        leader = nation;
    return land[lnr].domnation == leader ? str : -str;
}

// Host orders under which a commander and his squads move unseen.
static bool hiddenorder(int order)
{
    switch (order) {
    case 2: case 34: case 43: case 48: case 58: case 61: case 67: case 68:
    case 72: case 74: case 79: case 81:
        return true;
    default:
        return false;
    }
}

int issneaking(int unr)
{
    if (unr < 0 || unr > highestunit)
        return 0;
    fatalif(unr >= MAXUNITS, "issneaking: bad unr");
    int cnr = u2c(unr);
    if (cnr < 0) {
        // A plain unit hides only with its squad and only when it can.
        if (unit[unr].squad < 0 || getstealth(unr) <= 0)
            return 0;
        cnr = squad2com(unit[unr].squad);
        if (cnr < 0)
            return 0;
    }
    return hiddenorder(com[cnr].hostorder) ? 1 : 0;
}

namespace {

constexpr int MCTYPES = 20000;

// Living units per base type and the lowest and highest province they stand
// in; the state is 0 off, 1 valid.
struct mccache {
    int state = 0;
    int32_t count[MCTYPES];
    int16_t lowlnr[MCTYPES];
    int16_t highlnr[MCTYPES];
};
mccache mcc;

// A unit of the type, or of its base type in shape mode: mode 2 also takes
// a unit whose true form under another shape is of that base type.
bool typematch(int u, int want, int mnr, int base)
{
    if (mnr < 0)
        return true;
    const unitrec &r = unit[u];
    fatalif(r.mnr < 0, "mc: bad m");
    if (base <= 0)
        return r.mnr == mnr;
    if (basemonster(r.mnr) == want)
        return true;
    if (base != 2)
        return false;
    const int shape = (int)getunitfx(u, k_trueshape);
    return shape > 0 && basemonster(shape) == want;
}

bool placematch(const unitrec &r, int lnr)
{
    // Units in special places count only for -1; -2 and -3 ask for the map.
    if (r.lnr <= 0 && (lnr == -2 || lnr == -3))
        return false;
    return lnr < 0 || r.lnr == lnr;
}

bool unseen(int u, int hidden)
{
    if (hidden)
        return false;
    const unitrec &r = unit[u];
    return (r.mnr >= 0 && monattr(r.mnr, k_hiddentype) > 0) || issneaking(u);
}

}  // namespace

int mccachestate() { return mcc.state; }

void setmccache(int state)
{
    if (state != 1) {
        mcc.state = state;
        return;
    }
    for (int m = 0; m < MCTYPES; m++) {
        mcc.count[m] = 0;
        mcc.lowlnr[m] = 32000;
        mcc.highlnr[m] = -9999;
    }
    // Most units share their type with many others.
    basemonsters bases;
    const int top = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    for (int u = 0; u <= top; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.mnr < 0)
            continue;
        const int b = bases.of(r.mnr);
        if (b < 0 || b >= MCTYPES)
            continue;
        mcc.count[b]++;
        if (r.lnr < mcc.lowlnr[b])
            mcc.lowlnr[b] = r.lnr;
        if (r.lnr > mcc.highlnr[b])
            mcc.highlnr[b] = r.lnr;
    }
    mcc.state = 1;
}

void refreshmccache()
{
    if (mcc.state != 0)
        setmccache(1);
}

namespace {

// A living unit of the type asked for (by the rules of typematch's mode) at
// the place asked for, of the nation asked for (-1 any), and seen unless
// hidden ones count.
bool mcmatch(int u, int lnr, int nation, int want, int mnr, int mode, int hidden)
{
    const unitrec &r = unit[u];
    if (r.hp <= 0 || !placematch(r, lnr))
        return false;
    if (nation >= 0 && r.owner != nation)
        return false;
    return typematch(u, want, mnr, mode) && !unseen(u, hidden);
}

int lastunit() { return highestunit < MAXUNITS ? highestunit : MAXUNITS - 1; }

}  // namespace

int mc(int mnr, int lnr, int nation, int hidden, int base)
{
    fatalif(mnr >= MCTYPES, "mc: bad m");
    int want = mnr;
    if (mnr >= 0 && base > 0)
        want = basemonster(mnr);
    if (mcc.state == 1 && mnr >= 0) {
        const int b = basemonster(mnr);
        if (b >= 0 && b < MCTYPES) {
            if (mcc.count[b] == 0)
                return 0;
            if (lnr >= 0 && (lnr < mcc.lowlnr[b] || lnr > mcc.highlnr[b]))
                return 0;
        }
    }
    int n = 0;
    for (int u = 0, top = lastunit(); u <= top; u++)
        n += mcmatch(u, lnr, nation, want, mnr, base, hidden);
    return n;
}

int mc1(int mnr, int lnr, int nation, int hidden, int base)
{
    fatalif(mnr >= MCTYPES, "mc: bad m");
    int want = mnr;
    if (mnr >= 0 && base > 0)
        want = basemonster(mnr);
    for (int u = 0, top = lastunit(); u <= top; u++)
        if (mcmatch(u, lnr, nation, want, mnr, base > 0 ? 1 : 0, hidden))
            return u;
    return -1;
}

int inhalloffame(int cnr)
{
    if (cnr < 0)
        return 0;
    const int used = gameinfo.hofnow < HOFLEN ? gameinfo.hofnow : HOFLEN;
    for (int i = 0; i < used; i++)
        if (hoflist[i] == cnr)
            return 1;
    return 0;
}
