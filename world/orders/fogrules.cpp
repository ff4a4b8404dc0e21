/*
 * Turns facts about commanders, owners, dominion and enchantments into bits of a fog mask.
 * Commanders are first folded into small unit flags, which flaggrants then widens into mask bits.
 * The grants are plain ORs and can be joined in any order, but disguisebit reads the mask built so
 * far and so has to come after them. Nothing is kept between calls.
 */
#include "world/orders/fogrules.h"

#include "world/armies/commagic.h"
#include "world/host/hostquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace fog {

namespace {
constexpr int path_death = 5;
}  // namespace

bool comstands(int cnr, int lnr, int nat)
{
    // cnr must already lie within the commander table; only the unit number is range-checked here.
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return false;
    const unitrec &r = unit[u];
    return r.hp > 0 && r.lnr == lnr && r.owner == nat;
}

bool sensesdeath(int cnr)
{
    return gm(cnr, path_death) > 0 || reanimany(cnr);
}

int addcomflags(int flags, int cnr)
{
    flags |= uf_any;
    if (getitemfx(cnr, ukey::spy, 1) > 0) flags |= uf_spy;
    if (compriestlevel(cnr) != 0) flags |= uf_priest;
    // A spy already tells what a counter of people would.
    if (!(flags & (uf_spy | uf_popspy)) && getitemfx(cnr, ukey::popspy, 1) > 0) flags |= uf_popspy;
    return flags;
}

int comkinds(int cnr)
{
    int k = 0;
    if (getitemfx(cnr, ukey::spy, 1) > 0) k |= uf_spy;
    if (compriestlevel(cnr) != 0) k |= uf_priest;
    // Asked even of a spy, because whether it counts depends on the flags gathered from earlier
    // commanders, which only addkindflags sees.
    if (getitemfx(cnr, ukey::popspy, 1) > 0) k |= uf_popspy;
    if (sensesdeath(cnr)) k |= ck_death;
    return k;
}

int addkindflags(int flags, int kinds)
{
    flags |= uf_any | (kinds & (uf_spy | uf_priest));
    // Order matters: one commander with kinds 10 gives 3, but a popspy followed by a separate spy
    // gives 9, then 11.
    if (!(flags & (uf_spy | uf_popspy)) && (kinds & uf_popspy)) flags |= uf_popspy;
    return flags;
}

uint32_t flaggrants(int flags)
{
    uint32_t v = 0;
    if (flags & uf_any) v |= compresent;
    if (flags & uf_spy) v |= spy;
    if (flags & uf_priest) v |= priest;
    if (flags & uf_popspy) v |= popspy;
    return v;
}

int domnationof(int lnr)
{
    const landrec &l = land[lnr];
    return l.domstr > 0 ? l.domnation : -1;
}

uint32_t holdgrants(int nat, int owner, int fortowner, int knows, bool indom, bool worldsight, bool provsight)
{
    return holdgrantsteam(sameteam(nat, owner), sameteam(nat, fortowner), knows, indom, worldsight, provsight);
}

uint32_t holdgrantsteam(bool ownerteam, bool fortteam, int knows, bool indom, bool worldsight, bool provsight)
{
    uint32_t v = 0;
    if (ownerteam) v |= teamland;
    if (fortteam) v |= teamfort;
    if (knows > 0) v |= known;
    if (worldsight) {
        // The parameter hides the constant of the same name, hence the qualifier.
        v |= fog::worldsight;
        if (indom) v |= worldsightdom;
    }
    if (provsight) v |= fog::provsight;
    if (indom) v |= owndom;
    return v;
}

uint32_t disguisebit(uint32_t v, bool notedteam, bool worldsight, int nat, int dom, int disguiseattr,
                     int mirage)
{
    // Bare knowledge, 0x4000, can still be disguised; a detailed scout report adds 0x2000, which
    // is in undisguised and rules it out.
    if (!(v & disguisable) || (v & undisguised) || notedteam || worldsight) return 0;
    if (dom < 0) return 0;
    if (dom >= 5 && disguiseattr > 0 && !sameteam(dom, nat)) return 0x20000;
    if (mirage < 0) return 0;
    // Reached when the dominion's own disguise did not apply: the mirage works only if its caster
    // is on the dominion's team and not on the viewer's.
    const int caster = ench[mirage].castnation;
    if (caster >= 0 && sameteam(caster, dom) && !sameteam(caster, nat)) return 0x20000;
    return 0;
}

bool cavewall(int lnr)
{
    return (landmap[lnr].terrain & tmask(tb_cavewall)) != 0;
}

bool heldbyteam(int nat, int owner, int fortowner)
{
    return sameteam(nat, owner) && sameteam(nat, fortowner);
}

}  // namespace fog
