// A nation's sacred type, the fort it builds by the coast and the gold a unit
// costs to keep, with the recruitment lists, prices, province scales,
// enchantments and coasts all real.
#include <gtest/gtest.h>

#include <functional>

#include "tests/world/cross_helpers.h"
#include "tests/world/fixture_nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"
#include "world/tables/moncost.h"
#include "world/provinces/provquery.h"
#include "world/provinces/recruit.h"
#include "world/units/unitstrat.h"

using namespace nfx;

namespace {

// Checks three answers about a nation: its sacred type, the fort type it would raise in a
// province, and the upkeep of a unit. The fixture makes a few creature types with chosen prices
// and moves the end mark of the creature table past them, so that scans of the table reach them.
// Each test walks a table of rows, calling SetUp again before a row makes its own changes.
// Teardown empties the recruitment lists and puts the end mark back.
constexpr int mon_spear = 340;
constexpr int mon_monk = 341;     // sacred
constexpr int mon_templar = 342;  // sacred, dearer
constexpr int mon_hermit = 343;   // sacred commander
constexpr int mon_guard = 344;    // sacred, dearer still
constexpr int mon_lord = 345;     // a sacred type named by the nation itself
// Has to stay above the highest type number used here, as the end mark is moved to this row.
constexpr int mon_end = 346;
constexpr int item_upkeep = 96;
constexpr int ench_rebate = 55;

// Negative entries split a list into sections. In the rows below, plain entries at the front are
// fort troops, -2 opens the commanders, -3 the troops raised without a fort and -5 the coastal
// fort troops. The closing -1 is added here as well, so a list that already ends in -1 merely gets
// a second one.
void reclist(int nat, std::initializer_list<int> entries)
{
    int i = 0;
    for (int v : entries)
        natreclist[nat][i++] = v;
    natreclist[nat][i] = -1;
}

using fxcommon::linkprovs;

class CrossNation : public NationFixture {
protected:
    void SetUp() override
    {
        NationFixture::SetUp();
        clearreclists();
        for (int m : {mon_spear, mon_monk, mon_templar, mon_hermit, mon_guard, mon_lord})
            mkmon(m);
        // mon_spear is left out on purpose of the sacred types, so a list holding only spears must
        // yield no sacred type.
        for (int m : {mon_monk, mon_templar, mon_hermit, mon_guard, mon_lord})
            monster[m].flags |= mf_holy;
        monster[mon_spear].gcost = 50;
        monster[mon_monk].gcost = 15;
        monster[mon_templar].gcost = 30;
        monster[mon_hermit].gcost = 40;
        monster[mon_guard].gcost = 45;
        // The cheapest of the sacred types, so it cannot win on price and is chosen only when the
        // nation names it.
        monster[mon_lord].gcost = 5;
        // The type scans stop at the table's end mark: move it past the
        // fixture's rows for the test and back afterwards.
        if (savedend < 0 && monendrow() <= mon_lord) {
            // The old mark is remembered before its row is cleared, and the new one is set last.
            // SetUp runs many times in one test, and the check on savedend keeps a later run from
            // overwriting the remembered row.
            savedend = monendrow();
            clearmon(savedend);
            setmonend(mon_end);
        }
    }
    void TearDown() override
    {
        clearreclists();
        // Nothing is undone when SetUp found the table already long enough and left savedend at
        // -1.
        if (savedend >= 0) {
            clearmon(mon_end);
            setmonend(savedend);
            savedend = -1;
        }
    }
    int savedend = -1;
};

// The sacred type is the dearest sacred troop the nation raises in its
// forts; only without one does a sacred commander stand in.
TEST_F(CrossNation, SacredTypeFromTheRecruitLists)
{
    struct row {
        const char *name;
        std::function<void()> setup;
        int want;
    } rows[] = {
        {"no sacred troops at all", [] { reclist(nat_a, {mon_spear, -1}); }, -1},
        {"the dearer of two fort troops",
         [] { reclist(nat_a, {mon_spear, mon_monk, mon_templar, -2, mon_hermit, -1}); }, mon_templar},
        {"a cheap sacred troop beats a dear commander",
         [] { reclist(nat_a, {mon_monk, -2, mon_hermit, -1}); }, mon_monk},
        {"equal prices keep the first type",
         [] {
             // Both now cost 15 and the templar stands first in the list, yet the monk is
             // expected: a tie goes to the lower type number, 341 before 342, not to list order.
             monster[mon_templar].gcost = 15;
             reclist(nat_a, {mon_templar, mon_monk, -1});
         },
         mon_monk},
        {"troops raised only without a fort do not count",
         [] { reclist(nat_a, {mon_spear, -3, mon_guard, -1}); }, -1},
        {"a sacred commander when no troop is sacred",
         [] { reclist(nat_a, {mon_spear, -2, mon_hermit, -1}); }, mon_hermit},
        {"coastal fort troops count for a coastal nation",
         [] {
             // The guard costs 45 against the monk's 15, so it wins as soon as its section counts.
             // The next row uses the same list without coastnation and falls back to the monk.
             reclist(nat_a, {mon_monk, -5, mon_guard, -1});
             nationattr(nat_a, nkey::coastnation, 1);
         },
         mon_guard},
        {"coastal fort troops of an inland nation do not",
         [] { reclist(nat_a, {mon_monk, -5, mon_guard, -1}); }, mon_monk},
        {"the nation names its own",
         [] {
             reclist(nat_a, {mon_templar, -1});
             nationattr(nat_a, nkey::sacredmon, mon_lord);
         },
         mon_lord},
        {"a sacred troop past its realm-wide limit",
         [] {
             // At 30 the templar would beat the monk at 15, so getting the monk proves that the
             // limit took it out of the choice.
             reclist(nat_a, {mon_monk, mon_templar, -1});
             addmonattr(mon_templar, ukey::reclimit, -1);  // none left anywhere
         },
         mon_monk},
    };
    for (const row &r : rows) {
        // Undoes the prices, limits and nation attributes of the row before.
        SetUp();
        r.setup();
        EXPECT_EQ(nationsacredmon(nat_a), r.want) << r.name;
        EXPECT_EQ(nationsacredmon(nat_b), -1) << r.name << ": a nation with no list";
    }
}

// Which fort a nation raises where: the coast needs real sea next door.
TEST_F(CrossNation, CoastalFortChoice)
{
    constexpr int coast = 1, inland = 2, bay = 3, cliffs = 4;
    // Without attributes of its own a nation gets fort 1 on land. At sea it gets 0, no fort,
    // unless uwbuild is set, which gives fort 5, or the type named by builduwfort.
    struct row {
        const char *name;
        int lnr;
        std::initializer_list<std::pair<nkey, int>> attrs;
        int want;
    } rows[] = {
        {"plain nation on the coast", coast, {}, 1},
        {"coast builder on the coast", coast, {{nkey::buildcoastfort, 8}, {nkey::buildfort, 3}}, 8},
        {"coast builder inland", inland, {{nkey::buildcoastfort, 8}, {nkey::buildfort, 3}}, 3},
        {"coast builder inland without a land fort", inland, {{nkey::buildcoastfort, 8}}, 1},
        {"sea behind impassable cliffs is no coast", cliffs, {{nkey::buildcoastfort, 8}}, 1},
        {"a coast marked on the map", inland, {{nkey::buildcoastfort, 8}}, 8},
        {"the bay itself, no sea building", bay, {{nkey::buildcoastfort, 8}}, 0},
        {"the bay itself, sea builder", bay, {{nkey::uwbuild, 1}}, 5},
        {"the bay itself, own sea fort", bay, {{nkey::uwbuild, 1}, {nkey::builduwfort, 7}}, 7},
    };
    for (const row &r : rows) {
        SetUp();
        for (int l : {coast, inland, bay, cliffs})
            mkland(l, {});
        landmap[bay].terrain = tmask(tb_sea);
        linkprovs(coast, bay);
        linkprovs(coast, inland);
        linkprovs(cliffs, bay);
        linkprovs(cliffs, inland);
        // Index 0 is the border to the bay only because that link was made first. Swapping the two
        // cliffs links would close the way inland instead and leave the sea open.
        landmap[cliffs].nbrflag[0] = bf_impassable;
        // This row is picked out by its text, so renaming it drops the coast mark and the answer
        // becomes 1, as in the unmarked inland row with the same attribute.
        if (std::string_view(r.name) == "a coast marked on the map")
            landmap[inland].terrain |= tmask(tb_coastal);
        for (auto [k, v] : r.attrs)
            nationattr(nat_a, k, v);
        EXPECT_EQ(nationforttype(nat_a, r.lnr), r.want) << r.name;
    }
    // The fort the coast gives is priced like any other.
    fort[8].cost = 300;
    // A fort cost of -20 is a percentage: 300 less 20 percent is 240.
    nationattr(nat_b, nkey::fortcost, -20);
    EXPECT_EQ(fortcost(nat_b, 8), 240);
}

// Upkeep is the unit's price in the province where it stands, halved for
// the sacred and again for slaves.
TEST_F(CrossNation, Upkeep)
{
    struct row {
        const char *name;
        bool commander;
        std::function<void(int unr, int cnr)> setup;
        int want;
    } rows[] = {
        {"priced 40", false, [](int, int) {}, 40},
        {"priced 32 rounds down to 30", false, [](int, int) { monster[mon_spear].gcost = 32; }, 30},
        {"priced 29 stays", false, [](int, int) { monster[mon_spear].gcost = 29; }, 29},
        {"sacred", false, [](int, int) { monster[mon_spear].flags |= mf_holy; }, 20},
        {"a slave", false, [](int, int) { addmonattr(mon_spear, ukey::slave, 1); }, 20},
        {"a sacred slave", false,
         [](int, int) {
             // The two halvings stack: 40 becomes 20 for the sacred and 10 for the slave.
             monster[mon_spear].flags |= mf_holy;
             addmonattr(mon_spear, ukey::slave, 1);
         },
         10},
        {"in turmoil 3 with the chaos rebate", false,
         [](int, int) {
             addmonattr(mon_spear, ukey::chaosrec, 2);
             land[prov_plain].scale[sc_turmoil] = 3;
             // The scale was written straight into the province, so the cached value must be
             // dropped before upkeep asks for it.
             clearscalecache(prov_plain);
         },
         30},
        {"the chaos rebate in an orderly land", false,
         [](int, int) {
             addmonattr(mon_spear, ukey::chaosrec, 2);
             land[prov_plain].scale[sc_turmoil] = -3;
             clearscalecache(prov_plain);
         },
         40},
        {"a rebate while its enchantment lies on the land", false,
         [](int, int) {
             // The attribute holds the number of the enchantment, not the size of the rebate. The
             // price falls from 40 to 30 only while that enchantment lies on the unit's own
             // province; the next row casts it elsewhere and stays at 40.
             addmonattr(mon_spear, ukey::enchrebate10, ench_rebate);
             xfx::castench(0, ench_rebate, prov_plain);
         },
         30},
        {"a rebate while its enchantment lies elsewhere", false,
         [](int, int) {
             addmonattr(mon_spear, ukey::enchrebate10, ench_rebate);
             xfx::castench(0, ench_rebate, prov_cave);
         },
         40},
        {"a commander", true, [](int, int) {}, 40},
        {"a commander wearing a costly charm", true,
         [](int, int c) { xfx::wear(c, 17, item_upkeep, it_misc, {{ukey::addupkeep, 5}}); }, 45},
        {"a commander whose charm saves more than it costs", true,
         [](int, int c) { xfx::wear(c, 17, item_upkeep, it_misc, {{ukey::addupkeep, -60}}); }, 0},
        {"a priest is sacred", true, [](int, int c) { com[c].path[9] = 1; }, 20},
        {"a priest of a type that is never sacred", true,
         [](int, int c) {
             // The priest path alone would halve the upkeep to 20, as in the row before; notsacred
             // overrides it and the full 40 is due.
             com[c].path[9] = 1;
             addmonattr(mon_spear, ukey::notsacred, 1);
         },
         40},
        {"a pretender god", true, [](int u, int) { unit[u].flags2 |= xfx::bit(10); }, 0},
        {"a prophet", true, [](int u, int) { unit[u].flags |= xfx::bit(25); }, 0},
        {"one that serves without pay", false, [](int u, int) { unit[u].homelnr = -2; }, 0},
    };
    for (const row &r : rows) {
        SetUp();
        // Replaces the 50 set by SetUp, and comes before the row's setup because some rows set a
        // price of their own.
        monster[mon_spear].gcost = 40;
        int u = mkunit(1, mon_spear, nat_a, prov_plain);
        // Rows for plain soldiers pass -1 on to their setup, which must therefore leave its
        // commander argument alone.
        int c = -1;
        if (r.commander)
            c = mkcom(0, u);
        r.setup(u, c);
        EXPECT_EQ(getupkeep(u), r.want) << r.name;
    }
    // A unit number of -1 stands for no unit and costs nothing.
    EXPECT_EQ(getupkeep(-1), 0);
}

}  // namespace
