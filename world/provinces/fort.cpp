#include "world/provinces/fort.h"

#include <cstdlib>

#include "mods/gameconst.h"
#include "startup/exit.h"
#include "world/tables/attrkeys.h"
#include "world/nations/kingdom.h"
#include "world/tables/monster.h"
#include "world/units/montype.h"
#include "world/nations/nation.h"
#include "world/nations/teams.h"
#include "world/provinces/terrain.h"

std::array<fortrec, MAXFORTS> fort;

namespace {

// name, picture, display value, months, cost, commander points, recruitment
// bonus, administration, wall defence, supplies, guards per ten defenders,
// upgrade.
struct fortrow {
    const char *name;
    int16_t spr, fval1, buildtime, cost, compoints, recbonus, admin, walldef, supplystore,
        guardfactor, upgrade;
    uint32_t flags;
};

constexpr uint32_t anyland = 0;  // no terrain restriction
constexpr fortrow shipped[] = {
    {"Unfortified Province", 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, anyland},
    {"Palisades", 1, 1, 2, 150, 1, 10, 5, 20, 100, 10, 2, anyland},
    {"Castle", 2, 1, 3, 300, 2, 25, 10, 60, 250, 15, 3, fortf_battlebonus},
    {"Stone Keep", 3, 2, 4, 450, 2, 35, 15, 80, 400, 20, 4, fortf_battlebonus},
    {"Citadel", 4, 2, 5, 700, 3, 50, 20, 120, 600, 25, 0, fortf_battlebonus},
    {"Coral Wall", 5, 1, 3, 250, 2, 25, 10, 50, 250, 15, 6, anyland},
    {"Kelp Bastion", 6, 2, 4, 400, 2, 35, 15, 70, 400, 20, 7, fortf_battlebonus},
    {"Pearl Citadel", 7, 2, 5, 650, 3, 50, 20, 110, 600, 25, 0, fortf_battlebonus},
    {"Mountain Hold", 8, 2, 4, 450, 2, 35, 15, 100, 400, 20, 0, fortf_battlebonus},
    {"Forest Stockade", 9, 1, 3, 250, 2, 25, 10, 50, 300, 15, 0, anyland},
    {"Marsh Tower", 10, 1, 3, 300, 2, 25, 10, 60, 250, 15, 0, fortf_climate},
    {"Cave Warren", 11, 2, 4, 400, 2, 35, 15, 70, 500, 20, 0, anyland},
    {"Ice Fastness", 12, 2, 4, 500, 2, 35, 15, 90, 350, 20, 0, fortf_climate | fortf_battlebonus},
    {"Sand Redoubt", 13, 1, 3, 300, 2, 25, 10, 60, 250, 15, 0, fortf_climate},
    {"Great Fortress", 14, 3, 6, 900, 4, 60, 25, 150, 800, 30, 0, fortf_battlebonus},
};
constexpr int nshipped = sizeof shipped / sizeof shipped[0];
// Rows kept free for mods until the end row.
constexpr int placeholderend = 44;

}  // namespace

void setbuiltinforts()
{
    for (int i = 0; i < MAXFORTS; i++) fort[i] = fortrec{};
    for (int i = 0; i < nshipped; i++) {
        const fortrow &r = shipped[i];
        fort[i] = fortrec{r.name, r.spr, r.fval1, r.buildtime, r.cost, r.compoints, r.recbonus, r.admin,
                          r.walldef, r.supplystore, r.guardfactor, r.upgrade, 0, r.flags, 0};
    }
    for (int i = nshipped; i < placeholderend; i++) fort[i].name = "xxx";
    fort[placeholderend].name = "end";
    for (int i = placeholderend + 1; i < MAXFORTS; i++) fort[i].name = "";
}

// The table holds its shipped rows before anything can read it.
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
    return 0;
}

int idealcold(int nat, int lnr)
{
    int v = nationdefattr(nat, nkey::idealcold);
    if (lnr < 0) return v;
    for (int i = 5; i < MAXNATIONS; i++) {
        if (kingdom[i].capital != lnr) continue;
        if (i == nat) {
            const int c = nationdefattr(nat, nkey::capitalcold);
            if (c != 0) v = c;
        }
        break;
    }
    return v;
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
