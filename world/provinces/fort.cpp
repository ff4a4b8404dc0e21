#include "world/provinces/fort.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "world/game/gameconst.h"
#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/nations/kingdom.h"
#include "world/tables/monster.h"
#include "world/units/montype.h"
#include "world/nations/nation.h"
#include "world/nations/teams.h"
#include "world/provinces/garrison.h"
#include "world/provinces/terrain.h"

std::array<fortrec, MAXFORTS> fort;

namespace {

constexpr int fortnamecap = 36;
char fortnames[MAXFORTS][fortnamecap];

}  // namespace

void clearfort(int fortnr)
{
    fatalif(fortnr < 0 || fortnr >= MAXFORTS, "clearfort");
    fort[fortnr] = fortrec{};
    fortnames[fortnr][0] = 0;
    fort[fortnr].name = "";
}

void setfortname(int fortnr, const char *name)
{
    fatalif(fortnr < 0 || fortnr >= MAXFORTS, "setfortname");
    std::snprintf(fortnames[fortnr], fortnamecap, "%s", name ? name : "");
    fort[fortnr].name = fortnames[fortnr];
}

void setbuiltinforts()
{
    for (int i = 0; i < MAXFORTS; i++) clearfort(i);
    setfortname(0, "Unfortified Province");
    fort[0].compoints = 1;
    setfortname(1, "end");
}

int endforts()
{
    int last = 0;
    for (int i = 0; i < MAXFORTS; i++)
        if (fort[i].name && fort[i].name[0] && std::strcmp(fort[i].name, "end") != 0) last = i;
    const int end = last + 1 < MAXFORTS ? last + 1 : MAXFORTS - 1;
    for (int i = end; i < MAXFORTS; i++) clearfort(i);
    setfortname(end, "end");
    return end;
}

// The bare table stands before anything can read it; the game data fills it.
static const bool forts_ready = (setbuiltinforts(), true);

namespace {

bool hasterrain(int lnr, int bit)
{
    return (landmap[lnr].terrain & tmask(bit)) != 0;
}

// The price a terrain sets for a building, or 0 when it sets none.
int terrainprice(int nat, int lnr, bool temple)
{
    struct rule { int bit; nkey templekey, labkey; };
    static constexpr rule rules[] = {
        {tb_cave, nkey::cavetemplecost, nkey::cavelabcost},
        {tb_forest, nkey::foresttemplecost, nkey::forestlabcost},
        {tb_swamp, nkey::swamptemplecost, nkey::swamplabcost},
        {tb_waste, nkey::wastetemplecost, nkey::wastelabcost},
    };
    for (const rule &r : rules) {
        if (!hasterrain(lnr, r.bit)) continue;
        const int v = nationdefattr(nat, temple ? r.templekey : r.labkey);
        if (v > 0) return v;
    }
    if ((hasterrain(lnr, tb_highlands) || hasterrain(lnr, tb_mountains)) && !hasterrain(lnr, tb_sea)) {
        const int v = nationdefattr(nat, temple ? nkey::mounttemplecost : nkey::mountlabcost);
        if (v > 0) return v;
    }
    return 0;
}

int buildingprice(int nat, int lnr, bool temple)
{
    constexpr int standard = 600;
    if (nat >= MAXNATIONS) return standard;
    if (lnr >= 0 && lnr < MAXLAND) {
        const int v = terrainprice(nat, lnr, temple);
        if (v > 0) return v;
    }
    const int v = nationdefattr(nat, temple ? nkey::templecost : nkey::labcost);
    return v > 0 ? v : standard;
}

}  // namespace

int templecost(int nat, int lnr)
{
    return buildingprice(nat, lnr, true);
}

int labcost(int nat, int lnr)
{
    return buildingprice(nat, lnr, false);
}

int cheaptemple(int nat, int lnr)
{
    if (lnr >= 0 && lnr < MAXLAND) return templecost(land[lnr].owner, lnr) < 500;
    if (nat < 0 || nat >= MAXNATIONS) return 0;
    return templecost(teamleader(nat), -1) < 500;
}

int fortcost(int nat, int fortnr)
{
    fatalif(nat < 0 || fortnr < 0 || fortnr >= MAXFORTS, "fortcost");
    return fort[fortnr].cost * (100 + nationdefattr(nat, nkey::fortcost)) / 100;
}

int pdcastledef(int, int fortnr, int lnr)
{
    if (fortnr < 0 || fortnr >= MAXFORTS || lnr < 0 || lnr >= MAXLAND) return 0;
    const int g = fort[fortnr].guardfactor;
    // A fort without guards raises nobody of the province when it is
    // stormed (not even the group commanders), so they add nothing here.
    if (g < 1) return 0;
    // The groups the siege puts on the walls and at the gate, each as many
    // soldiers as the fort's guard factor makes of it (per ten, rounded).
    auto men = [g](int count) { return (g * count + 5) / 10; };
    // Row 0 is no monster: a step without a commander adds nothing.
    auto v = [](int t) { return t > 0 ? static_cast<int64_t>(moncastledefvalue(t)) : 0; };
    int64_t sum = 0;
    for (int step = 0; step < 4; step++) {
        int wc, wu, wm, gc, gu, gm;
        wallpd(lnr, step, &wc, &wu, &wm);
        guardpd(lnr, step, &gc, &gu, &gm);
        sum += v(wc) + men(wm) * v(wu) + v(gc) + men(gm) * v(gu);
        if (wu <= 0 && gu <= 0) break;
    }
    return static_cast<int>(std::min<int64_t>(sum / 10, INT32_MAX));
}

int idealcold(int nat, int lnr)
{
    int v = nationdefattr(nat, nkey::idealcold);
    // The capital's own climate counts only for the first nation that names
    // the province its capital: an earlier one takes it from a later.
    if (lnr < 0 || nat < 5 || nat >= MAXNATIONS || kingdom[nat].capital != lnr) return v;
    for (int i = 5; i < nat; i++)
        if (kingdom[i].capital == lnr) return v;
    const int c = nationdefattr(nat, nkey::capitalcold);
    return c != 0 ? c : v;
}

int scalepopeffect(int nat, int lnr, int kind, int value)
{
    if (kind == 3) {
        int d = -(value * deathdeath);
        if (nationdefattr(nat, nkey::halfdeathpop) > 0) d /= 2;
        return d;
    }
    if (kind != 2) return 0;
    // The people's comfortable climate shifts at the capital only where the
    // nation sets a capital pair that differs; any other fort, the capital
    // without such a pair included, takes the fort pair.
    int s = 0;
    bool capital = false;
    if (lnr >= 0 && nat >= 0 && nat < MAXNATIONS) capital = kingdom[nat].capital == lnr;
    const int cap709 = capital ? nationdefattr(nat, nkey::popscale709) : 0;
    const int cap710 = capital ? nationdefattr(nat, nkey::popscale710) : 0;
    if (capital && cap709 != cap710)
        s = cap709 - cap710;
    else if (lnr >= 0 && lnr < MAXLAND && land[lnr].fortnr > 0)
        s = nationdefattr(nat, nkey::popscale707) - nationdefattr(nat, nkey::popscale708);
    const int dev = std::abs(value + s);
    if (dev >= 5) return -100;
    if (dev >= 4) return -40;
    return 0;
}

int scaleresearchbonus(int drainscale)
{
    const int s = drainscale < -5 ? -5 : drainscale > 5 ? 5 : drainscale;
    return -(s * researchscale / 3);
}
