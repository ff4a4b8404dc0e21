// Commander path levels, research and leadership over fixture commanders.
#include <functional>

#include "tests/world/fixture_nation.h"
#include "world/units/affliction.h"
#include "world/armies/commagic.h"

using namespace nfx;

namespace {

// Shifting a 64-bit one lets b run from 0 to 63; a plain int one would run out of room at bit 31.
constexpr uint64_t f2bit(int b) { return uint64_t{1} << b; }

// The setup is a callback and not data because it must run after the fixture has been reset for
// its row. A path of 0 to 9 asks for one level; the codes in the fifties ask for the sum over a
// group of paths.
struct gmcase {
    const char *name;
    std::function<void()> setup;  // builds commander 0 (and company)
    int path;
    int want;
};

class CommanderMagic : public NationFixture {};

TEST_F(CommanderMagic, EffectivePathLevels)
{
    // A position in a level list is the path number, so {0, 2} means level 2 in path 1. The group
    // rows share one list: paths 0 to 3 sum to 1 + 2 + 3 + 4 = 10, paths 4 to 7 add 4 for 14, path
    // 8 makes it 15 and Holy, path 9, makes it 16.
    const gmcase cases[] = {
        {"stored level", [] { mkmage(0, mon_mage, {2}); }, 0, 2},
        {"land boost lifts a zero base",
         [] { mkmon(mon_mage, 0, 0, {{static_cast<ukey>(61), 1}}); mkmage(0, mon_mage, {0}); }, 0, 1},
        {"no path levels holds down a boosted zero base",
         [] { mkmon(mon_mage, 0, 0, {{static_cast<ukey>(61), 1}, {ukey::nopathlevels, 1}}); mkmage(0, mon_mage, {0}); }, 0, 0},
        {"a boost short of lifting a negative base",
         [] { mkmon(mon_mage, 0, 0, {{static_cast<ukey>(61), 1}}); mkmage(0, mon_mage, {-1}); }, 0, 0},
        {"a boost lifting a negative base",
         [] { mkmon(mon_mage, 0, 0, {{static_cast<ukey>(61), 2}}); mkmage(0, mon_mage, {-1}); }, 0, 1},
        {"a boosted zero base away from home",
         [] {
             // Both attributes add to the zero base: 1 from the boost and 1 for a home province
             // other than the one the unit stands in, so 2.
             mkmon(mon_mage, 0, 0, {{static_cast<ukey>(61), 1}, {ukey::awayfromhome, 1}});
             mkmage(0, mon_mage, {0});
             unit[com[0].unr].homelnr = prov_other;
         }, 0, 2},
        {"items need a level to work on",
         [] { mkmage(0, mon_mage, {0}); com[0].itemslot[0] = item_fire; }, 0, 0},
        {"two identical boosters count once",
         [] { mkmage(0, mon_mage, {1}); com[0].itemslot[0] = item_fire; com[0].itemslot[1] = item_fire; }, 0, 2},
        {"a booster counts again after three others",
         [] {
             mkmage(0, mon_mage, {1});
             // Unlike the pair in the row above, the two equal boosters stand in the first and
             // fifth slots with three different items between them, and both count: 1 + 1 + 1 = 3.
             // The water items add nothing to path 0.
             const int slots[] = {item_fire, item_water, item_water2, item_water3, item_fire};
             for (int i = 0; i < 5; i++) com[0].itemslot[i] = int16_t(slots[i]);
         }, 0, 3},
        {"the all-paths item leaves Holy alone",
         [] { mkmage(0, mon_mage, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}); com[0].itemslot[0] = item_all; }, 9, 1},
        {"the all-paths monster boost raises Holy",
         [] { mkmon(mon_mage, 0, 0, {{ukey::boostall, 1}}); mkmage(0, mon_mage, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}); }, 9, 2},
        {"great boost flag: +2 below Holy",
         [] { mkmage(0, mon_mage, {1}); unit[com[0].unr].flags2 |= f2bit(17); }, 0, 3},
        {"earth flag boosts only Earth",
         [] { mkmage(0, mon_mage, {1, 0, 0, 1}); unit[com[0].unr].flags2 |= f2bit(12); }, 0, 1},
        {"mute halves up",
         [] { mkmage(0, mon_mage, {5}); unit[com[0].unr].affl |= afflmask(af_mute); }, 0, 3},
        {"feeble minded has no magic",
         [] { mkmage(0, mon_mage, {5}); unit[com[0].unr].affl |= afflmask(af_feebleminded); }, 0, 0},
        {"fixed morale keeps a feeble mind's magic",
         [] { monster[mon_mage].mor = 50; mkmage(0, mon_mage, {5}); unit[com[0].unr].affl |= afflmask(af_feebleminded); }, 0, 5},
        {"no path levels",
         [] { mkmon(mon_mage, 0, 0, {{ukey::nopathlevels, 1}}); mkmage(0, mon_mage, {4}); }, 0, 0},
        {"away from home",
         [] { mkmon(mon_mage, 0, 0, {{ukey::awayfromhome, 1}}); mkmage(0, mon_mage, {2}); unit[com[0].unr].homelnr = prov_other; }, 0, 3},
        {"astral enchantment on the province",
         [] { mkmage(0, mon_mage, {0, 0, 0, 0, 2}); putench(0, 40, prov_plain); }, 4, 3},
        {"storm lifts Air for a storm mage",
         [] { mkmage(0, mon_mage, {0, 2}); unit[com[0].unr].flags2 |= f2bit(13); putench(0, 1, prov_plain); }, 1, 3},
        {"holy ground of the own nation makes 1 a 2",
         [] { mkmage(0, mon_mage, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}); putench(0, 91, prov_plain, 0, nat_a); }, 9, 2},
        {"holy ground of another nation does nothing",
         [] { mkmage(0, mon_mage, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}); putench(0, 91, prov_plain, 0, nat_b); }, 9, 1},
        {"group 51: paths 0..3", [] { mkmage(0, mon_mage, {1, 2, 3, 4, 1, 1, 1, 1, 1, 1}); }, 51, 10},
        {"group 52: paths 4..7", [] { mkmage(0, mon_mage, {1, 2, 3, 4, 1, 1, 1, 1, 1, 1}); }, 52, 4},
        {"group 53: paths 0..8", [] { mkmage(0, mon_mage, {1, 2, 3, 4, 1, 1, 1, 1, 1, 1}); }, 53, 15},
        {"group 55: every path", [] { mkmage(0, mon_mage, {1, 2, 3, 4, 1, 1, 1, 1, 1, 1}); }, 55, 16},
        {"group 56: paths 0..7", [] { mkmage(0, mon_mage, {1, 2, 3, 4, 1, 1, 1, 1, 1, 1}); }, 56, 14},
        {"code 54 names nothing", [] { mkmage(0, mon_mage, {1, 2, 3, 4, 1, 1, 1, 1, 1, 1}); }, 54, 0},
    };
    for (const gmcase &c : cases) {
        // GoogleTest calls SetUp once for the whole test, so each row calls it again. Otherwise
        // what one row writes, such as the morale of 50, would reach the rows after it.
        SetUp();
        c.setup();
        EXPECT_EQ(gm(0, c.path), c.want) << c.name;
    }
}

TEST_F(CommanderMagic, ThreeBodiedPretenderLosesLevelsWhenApart)
{
    // Each body short of three costs a level of the stored 3: one body leaves 3 - 2 = 1, two leave
    // 3 - 1 = 2. A fourth body adds nothing.
    struct { int bodies; int want; } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}};
    for (auto c : cases) {
        SetUp();
        mkmon(mon_mage, 0, 0, {{ukey::triplegodmag, 2}});
        for (int b = 0; b < c.bodies; b++) {
            mkmage(b, mon_mage, {3});
            // Every body carries the flag, but the level is read from commander 0 alone, so the
            // other bodies matter only by being there.
            unit[com[b].unr].flags2 |= f2bit(10);
        }
        EXPECT_EQ(gm(0, 0), c.want) << c.bodies << " bodies";
    }
}

TEST_F(CommanderMagic, LowestStoredLevelOfAGroup)
{
    // The lowest of paths 0 to 3 is 1, and of paths 4 to 7 it is the 0 in path 4. A plain path
    // number answers with its own level, here 4 for path 3, and a code that names no group answers
    // 0.
    mkmage(0, mon_mage, {1, 2, 3, 4, 0, 1, 1, 1, 1, 1});
    EXPECT_EQ(gmmin(0, 51), 1);
    EXPECT_EQ(gmmin(0, 52), 0);
    EXPECT_EQ(gmmin(0, 3), 4);
    EXPECT_EQ(gmmin(0, 54), 0);
}

TEST_F(CommanderMagic, NeutralAnswersAndBadNumbers)
{
    EXPECT_EQ(gm(-1, 0), 0);
    EXPECT_EQ(gm(5, 0), 0);  // a free slot
    EXPECT_EQ(comresearch(-3, 0), 0);
    // No commander counts as a full army, so a caller that asks first will not try to add units to
    // it.
    EXPECT_EQ(comarmyfull(-1), 1);
    // EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end the test
    // run. Negative numbers get a neutral answer from gm, but MAXCOMS, the first number past the
    // table, is fatal.
    EXPECT_EXIT(gm(MAXCOMS, 0), testing::ExitedWithCode(1), "gm: bad cnr");
    EXPECT_EXIT(grm(MAXCOMS, 0), testing::ExitedWithCode(1), "grm: bad cnr");
    // Number 7 lies within the table but no commander was made there, so the check that fails is
    // the one on its unit.
    EXPECT_EXIT(mxs(7), testing::ExitedWithCode(1), "mxs: bad unr");
    // Here -1 is fatal too, unlike in gm and comresearch.
    EXPECT_EXIT(maxcomunits(-1, nullptr, nullptr), testing::ExitedWithCode(1), "maxcomunits: bad cnr");
    EXPECT_EXIT(magicuser(MAXCOMS), testing::ExitedWithCode(1), "magicuser, bad cnr 50000");
}

TEST_F(CommanderMagic, Research)
{
    // Research is 2 points a level plus 5, and the 5 comes only with a path: the fixed-research
    // item alone gives 4. With fire 1 and 120 experience, 2 + 5 + 3 stars = 10. Dementia turns 15
    // into 7, so the half is rounded down.
    struct rcase {
        const char *name;
        std::function<void()> setup;
        int want;
    } cases[] = {
        {"no paths, no fixed research", [] { mkmage(0, mon_mage); }, 0},
        {"fixed research", [] { mkmage(0, mon_mage); com[0].itemslot[0] = item_research; }, 4},
        {"fire 5: 2 x 5 + 5", [] { mkmage(0, mon_mage, {5}); }, 15},
        {"a mute mage researches with its full levels",
         [] { mkmage(0, mon_mage, {5}); unit[com[0].unr].affl |= afflmask(af_mute); }, 15},
        {"experience adds its stars", [] { mkmage(0, mon_mage, {1}); unit[com[0].unr].xp = 120; }, 10},
        {"drain 3 takes 3", [] { mkmage(0, mon_mage, {5}); land[prov_plain].scale[sc_drain] = 3; }, 12},
        {"strong order helps", [] { mkmage(0, mon_mage, {5}); land[prov_plain].scale[sc_turmoil] = -5; }, 11},
        {"dementia halves", [] { mkmage(0, mon_mage, {5}); unit[com[0].unr].affl |= afflmask(af_dementia); }, 7},
    };
    for (const rcase &c : cases) {
        SetUp();
        c.setup();
        // This has to follow the setup, which writes land scales directly. The written values
        // still count afterwards: drain 3 gives 12 and not 15.
        clearallscales();
        EXPECT_EQ(comresearch(0, 0), c.want) << c.name;
    }
    // Strong order: 15 + 2 x -5 + 6 = 11; previews add two points a level.
    SetUp();
    mkmage(0, mon_mage, {5});
    // The same mage gives 15 without the preview, so the preview is worth 2 here.
    EXPECT_EQ(comresearch(0, 1), 17);
    // The flag is shared by all callers, so research must leave it at 0; a value left behind would
    // carry over into later level queries.
    EXPECT_EQ(ignoremute, 0);
}

TEST_F(CommanderMagic, Leadership)
{
    // Plain fields are enough here, since rows differ only in type flags, experience, afflictions
    // and Fire level. From the ordinary 50, Fire 2 makes 50 + 2 x 10 = 70, dementia halves to 25,
    // and mute or feeble minded leaves a quarter, 12.5, rounded up to 13.
    struct lcase {
        const char *name;
        uint32_t flags2;
        int xp;
        uint64_t affl;
        int fire;
        int want;
    } cases[] = {
        {"ordinary, no stars", 0, 0, 0, 0, 50},
        {"ordinary, five stars", 0, 400, 0, 0, 275},
        {"poor, five stars", m2_poorleader, 400, 0, 0, 55},
        {"good", m2_goodleader, 0, 0, 0, 100},
        {"superior", m2_superiorleader, 0, 0, 0, 200},
        {"each Fire level leads ten more", 0, 0, 0, 2, 70},
        {"no leader", m2_noleader, 0, 0, 0, 0},
        {"mute", 0, 0, afflmask(af_mute), 0, 13},
        {"feeble minded", 0, 0, afflmask(af_feebleminded), 0, 13},
        {"dementia", 0, 0, afflmask(af_dementia), 0, 25},
    };
    for (const lcase &c : cases) {
        SetUp();
        mkmon(mon_leader, 0, c.flags2);
        mkmage(0, mon_leader, {c.fire});
        unit[com[0].unr].xp = int16_t(c.xp);
        unit[com[0].unr].affl = c.affl;
        int und = -1, mag = -1;
        EXPECT_EQ(maxcomunits(0, &und, &mag), c.want) << c.name;
        // Callers that want only the ordinary count may pass null for the other two, and the count
        // must not change.
        EXPECT_EQ(maxcomunits(0, nullptr, nullptr), c.want) << c.name;
    }
}

TEST_F(CommanderMagic, MagicAndUndeadLeadershipFromPaths)
{
    // By position this is Fire 1, Astral 2, Death 1 and Blood 1.
    mkmage(0, mon_leader, {1, 0, 0, 0, 2, 1, 0, 0, 1});
    int und = 0, mag = 0;
    maxcomunits(0, &und, &mag);
    // Magic: 10 x (fire 1 + blood 1) + 20 x astral 2; undead: 50 x death + 10 x blood.
    EXPECT_EQ(mag, 60);
    EXPECT_EQ(und, 60);
}

TEST_F(CommanderMagic, SquadsAllowed)
{
    // A better kind of leader gets one more squad, from 1 to 5. Good and expert together reach 5,
    // the same as superior.
    struct { uint32_t f; int want; } cases[] = {
        {m2_noleader, 1}, {m2_poorleader, 1}, {0, 2}, {m2_goodleader, 3},
        {m2_expertleader, 4}, {m2_superiorleader, 5}, {m2_goodleader | m2_expertleader, 5},
    };
    for (auto c : cases) {
        SetUp();
        mkmon(mon_leader, 0, c.f);
        mkmage(0, mon_leader);
        EXPECT_EQ(mxs(0), c.want) << std::hex << c.f;
        // The expected answer is derived from the squad count: 1 from three squads up, 0 below.
        EXPECT_EQ(cuaf(0), c.want >= 3 ? 1 : 0);
    }
}

TEST_F(CommanderMagic, MonsterTypeLeadership)
{
    // Starting at -1 shows that a 0 found later was really written by the call.
    int und = -1, mag = -1;
    mkmon(mon_leader, 0, m2_goodleader | m2_okundeadleader);
    EXPECT_EQ(monleadership(mon_leader, &und, &mag), 100);
    EXPECT_EQ(und, 50);
    EXPECT_EQ(mag, 0);
    // The no-leader flag brings the ordinary count to 0, and undead leadership is 0 as well
    // although its flag is set; magic leadership keeps its 50.
    mkmon(mon_leader, 0, m2_noleader | m2_okmagicleader | m2_goodundeadleader);
    EXPECT_EQ(monleadership(mon_leader, &und, &mag), 0);
    EXPECT_EQ(und, 0);
    EXPECT_EQ(mag, 50);
}

TEST_F(CommanderMagic, WhoCanBeLed)
{
    mkmon(mon_leader, 0, m2_poorleader);
    mkmon(mon_beast, 0, m2_almostundead);
    mkmage(0, mon_leader);
    mkunit(50, mon_beast);
    mkunit(51, mon_mage);
    EXPECT_EQ(clu(0, 50), 0);  // needs undead leadership
    EXPECT_EQ(clu(0, 51), 1);
    EXPECT_EQ(clu(-1, 51), 0);
}

TEST_F(CommanderMagic, ReanimationFollowsTheNation)
{
    mkmage(0, mon_mage, {0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
    EXPECT_EQ(reanimstd(0), 0);
    nationattr(nat_a, nk_priestreanim, 1);
    EXPECT_EQ(reanimstd(0), 2);
    // The second attribute is added to the first, not put in its place: the standard kind now
    // answers 0 and the manikin kind takes over with the same 2.
    nationattr(nat_a, nk_manikinreanim, 1);
    EXPECT_EQ(reanimstd(0), 0);
    int cap = -1;
    EXPECT_EQ(reanimmanikin(0, &cap), 2);
    EXPECT_EQ(cap, 9);
    // Under another god's dominion fewer rise.
    land[prov_plain].domnation = nat_b;
    land[prov_plain].domstr = 3;
    EXPECT_EQ(reanimmanikin(0, &cap), 2);
    // Foreign dominion of strength 3 lowers only the cap, from 9 to 5; the returned 2 stays.
    EXPECT_EQ(cap, 5);
    EXPECT_EQ(ishighpriest(0), 0);
}

TEST_F(CommanderMagic, AnyReanimationIsOneOfTheThree)
{
    // The bits of mask pick from this list, so mask 5 gives the nation the first and third kinds.
    // With two Holy levels and two provinces that makes 16 x 2 x 2 = 64 combinations.
    const nkey kinds[] = {nk_priestreanim, nk_manikinreanim, nk_greekreanim, nk_ghostreanim};
    for (int mask = 0; mask < 16; mask++)
        for (int holy : {0, 2})
            for (int lnr : {prov_plain, prov_sea}) {
                playnation(nat_a);
                for (int k = 0; k < 4; k++)
                    if (mask >> k & 1) nationattr(nat_a, kinds[k], 1);
                mkmage(0, mon_mage, {0, 0, 0, 0, 0, 0, 0, 0, 0, holy}, lnr);
                // The expected value comes from the three separate questions, so reanimany must
                // change whenever one of them does. A null cap is accepted.
                const bool any = reanimstd(0) || reanimghost(0) || reanimmanikin(0, nullptr);
                EXPECT_EQ(reanimany(0), any ? 1 : 0) << "mask " << mask << " holy " << holy << " lnr " << lnr;
            }
}

TEST_F(CommanderMagic, StoredPathQuestions)
{
    mkmage(0, mon_mage, {2, 0, 0, 0, 0, 0, 0, 0, 3, 4});
    EXPECT_EQ(hasrawpaths(0), 1);
    EXPECT_EQ(haspaths(0), 1);
    // Fire 2 and the 3 in path 8 make 5; the Holy 4 is left out and is answered by compriestlevel.
    EXPECT_EQ(magicuser(0), 5);
    EXPECT_EQ(compriestlevel(0), 4);
    unit[com[0].unr].affl |= afflmask(af_feebleminded);
    EXPECT_EQ(haspaths(0), 0);
    EXPECT_EQ(magicuser(0), 0);
    EXPECT_EQ(compriestlevel(0), 0);
    // The raw question looks at stored levels only, so the affliction that zeroes the other three
    // leaves it at 1.
    EXPECT_EQ(hasrawpaths(0), 1);
}

}  // namespace
