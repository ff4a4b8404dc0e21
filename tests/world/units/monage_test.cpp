// Ages: how long a type lives, the age a unit starts at, old age and
// reforming immortals.
#include "tests/world/fixture_preds.h"
#include "magic/items/ench.h"
#include "world/units/monpath.h"
#include "world/units/monage.h"
#include "world/units/unitattr.h"

namespace pfx {
namespace {

// Checks life spans, starting ages, old age levels and the return of immortals. The first tests
// rebuild a spare monster type with chosen flags and attributes and read its life span; later ones
// build on that span, since both the starting age and the onset of old age are derived from it.
// Where magic matters, the unit needs a commander, because the path levels are stored there.
// Types, units and commanders are shared tables that rows overwrite in turn.
class MonAge : public PredFixture {};

TEST_F(MonAge, MaximumAgeByKind)
{
    struct row {
        const char *name;
        uint64_t flags;
        int size, mr, maxage, want;
    };
    // Being ethereal doubles the undead's 500 but gives the living 150. Animals change between
    // magic resistance 5 and 6. A listed maxage replaces the demon's 1000, yet cold blood still
    // stretches it by half: 75 x 3 / 2 = 112, rounded down.
    const row rows[] = {
        {"plain human", 0, 2, 10, 0, 50},
        {"inanimate size 3", mf_inanimate, 3, 10, 0, 600},
        {"cold-blooded with maxage 75", mf_coldblood, 2, 10, 75, 112},
        {"demon", mf_demon, 2, 10, 0, 1000},
        {"undead", mf_undead, 2, 10, 0, 500},
        {"ethereal undead", mf_undead | mf_ethereal, 2, 10, 0, 1000},
        {"ethereal", mf_ethereal, 2, 10, 0, 150},
        {"healer", mf_heal, 2, 10, 0, 90},
        {"dull animal", mf_animal, 3, 5, 0, 12},
        {"clever animal", mf_animal, 3, 6, 0, 24},
        {"maxage wins over flags", mf_demon, 2, 10, 40, 40},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // The type is rebuilt for each row, since a maxage left from the cold-blooded row would
        // cut the demon's 1000 years short.
        mkmon(mon_spare, r.name, r.flags, 10, r.size);
        monster[mon_spare].mr = static_cast<int16_t>(r.mr);
        if (r.maxage)
            setmonattr(mon_spare, ukey::maxage, r.maxage);
        EXPECT_EQ(getmaxage(mon_spare), r.want);
    }
    EXPECT_EQ(getmaxage(-1), 0);
}

TEST_F(MonAge, PretendersAndDivineBeingsLiveLong)
{
    struct row {
        int startdom, pathcost, size, divine, want;
    };
    // A startdom of 1 gives 500 years and 2 gives 5000, so the value matters and not just the
    // presence of the key.
    const row rows[] = {
        {2, 0, 2, 0, 5000}, {1, 0, 2, 0, 500}, {0, 40, 9, 0, 1000}, {0, 0, 2, 1, 1000},
    };
    for (const row &r : rows) {
        mkmon(mon_spare, "Chassis", 0, 10, r.size);
        if (r.startdom)
            setmonattr(mon_spare, ukey::startdom, r.startdom);
        if (r.pathcost)
            setmonattr(mon_spare, ukey::pathcost, r.pathcost);
        if (r.divine)
            setmonattr(mon_spare, ukey::divinebeing, r.divine);
        EXPECT_EQ(getmaxage(mon_spare), r.want) << r.startdom << " " << r.pathcost;
    }
}

TEST_F(MonAge, FirstListedValueOfEachKeyCounts)
{
    // The life span reads the first value of each key in the type's list,
    // wherever the keys stand among the others.
    mkmon(mon_spare, "Listed", 0, 10, 2);
    addmonattr(mon_spare, ukey::hp, 7);
    addmonattr(mon_spare, ukey::maxage, 30);
    addmonattr(mon_spare, ukey::divinebeing, 0);
    addmonattr(mon_spare, ukey::maxage, 900);
    addmonattr(mon_spare, ukey::divinebeing, 1);
    // The first divinebeing is 0, so the later 1 does not raise the span to 1000, and the first
    // maxage of 30 stands against the 900.
    EXPECT_EQ(getmaxage(mon_spare), 30);
    addmonattr(mon_spare, ukey::startdom, 1);
    addmonattr(mon_spare, ukey::startdom, 2);
    // A startdom outranks the listed maxage of 30. The first value, 1, gives 500; had the second
    // counted, the answer would be 5000.
    EXPECT_EQ(getmaxage(mon_spare), 500);
}

TEST_F(MonAge, StartingAge)
{
    EXPECT_EQ(startage(mon_man, 0), 20);  // 50 / 3 + 4
    // No type at all starts at the same 20 as a man.
    EXPECT_EQ(startage(-1, 0), 20);
    // Good leaders are older by a tenth of their years.
    EXPECT_EQ(startage(mon_leader, 0), 25);
    mkmon(mon_spare, "Old", 0);
    setmonattr(mon_spare, ukey::older, 7);
    EXPECT_EQ(startage(mon_spare, 0), 27);
    // A listed start age replaces the whole sum and is not added to it: the 7 years of older are
    // still set, yet the answers are 0 and 33. Negative ages are raised to 0.
    setmonattr(mon_spare, ukey::startage, -4);
    EXPECT_EQ(startage(mon_spare, 0), 0);
    setmonattr(mon_spare, ukey::startage, 33);
    EXPECT_EQ(startage(mon_spare, 0), 33);
    // The mean of the random addition with mode 2.
    mkmon(mon_spare, "Varied", 0);
    setmonattr(mon_spare, ukey::addrandomage, 10);
    // Mode 2 uses the mean instead of a roll, so no seed is needed: 20 + 3.
    EXPECT_EQ(startage(mon_spare, 2), 23);
    setgamernd(17);
    int first = startage(mon_spare, 0);
    setgamernd(17);
    EXPECT_EQ(startage(mon_spare, 0), first);
    // Even the lowest roll adds a year to the base of 20.
    EXPECT_GE(first, 21);
    // Unlike -1, a number past the end of the table ends the program.
    EXPECT_EXIT(startage(monstercap, 0), testing::ExitedWithCode(1), "startage: bad mnr");
}

TEST_F(MonAge, CostlyRecruitsStartSeasoned)
{
    mkmon(mon_spare, "Elite", 0);
    monster[mon_spare].rpcost = 1500;  // X = 2
    // The adjustment to the base of 20 is limited to 5 years either way, so these two prices reach
    // both limits, 25 and 15.
    monster[mon_spare].gcost = 10;     // (100 - 20) / 2 = 40, capped at 5
    EXPECT_EQ(startage(mon_spare, 0), 25);
    monster[mon_spare].gcost = 6000;   // 6000 - 10000: capped at -5
    EXPECT_EQ(startage(mon_spare, 0), 15);
}

TEST_F(MonAge, OldAgeLevels)
{
    struct row {
        int age, want;
    };
    // The ages sit on both sides of the borders for a life of 50. Level 5 begins at twice the life
    // and level 6 at three times, and nothing lies above 6.
    const row rows[] = {{49, 0}, {50, 1}, {59, 1}, {60, 2}, {70, 3}, {80, 4},
                        {99, 4}, {100, 5}, {149, 5}, {150, 6}, {900, 6}};
    int u = mkunit(0, mon_man);
    for (const row &r : rows) {
        unit[u].age = static_cast<int16_t>(r.age);
        EXPECT_EQ(getoldage(u), r.want) << r.age;
    }
    EXPECT_EQ(getoldage(-1), 0);
}

TEST_F(MonAge, MastersOfTheirOwnMagicAgeLater)
{
    // An undead commander with Death 2 and 500 years starts to age at 750.
    int u = mkunit(0, mon_ghoul);
    int cn = mkcom(0, u);
    // Each level of Death adds 125 years to the undead's limit: 500 + 2 x 125 = 750.
    com[cn].path[5] = 2;
    unit[u].age = 749;
    EXPECT_EQ(getoldage(u), 0);
    unit[u].age = 750;
    EXPECT_EQ(getoldage(u), 1);
    // A living mage's Fire burns his years away.
    int v = mkunit(1, mon_man);
    int cv = mkcom(1, v);
    com[cv].path[0] = 3;
    // 47 is below the plain limit of 50, so only the Fire path can make him old here.
    unit[v].age = 47;
    EXPECT_EQ(getoldage(v), 1);  // 50 - 3
}

TEST_F(MonAge, CommandersOldAgeFromEveryPathAndRegeneration)
{
    // A life of 50 for the living, 500 for the undead, 1000 for demons and
    // 600 for a golem of size 3; Fire takes twice its level off 50 years.
    struct row {
        const char *name;
        int mnr;
        uint64_t flags;
        int fire, nature, death, blood, earth;
        bool regen;
        int age, want;
    };
    // Many rows come in pairs, one year below a limit and exactly on it. Death for the undead,
    // Blood for demons and Earth for the inanimate each add 125 years a level, as in 1000 + 125 =
    // 1125 and 600 + 125 = 725. Regeneration moves the limit of 50 to 150.
    const row rows[] = {
        {"young mage", mon_spare, 0, 0, 0, 0, 0, 0, false, 49, 0},
        {"mage at his years", mon_spare, 0, 0, 0, 0, 0, 0, false, 50, 1},
        {"fire burns six years", mon_spare, 0, 3, 0, 0, 0, 0, false, 44, 1},
        {"fire burns, still young", mon_spare, 0, 3, 0, 0, 0, 0, false, 43, 0},
        {"nature keeps him young", mon_spare, 0, 0, 2, 0, 0, 0, false, 99, 0},
        {"nature and fire", mon_spare, 0, 1, 2, 0, 0, 0, false, 99, 1},
        {"regeneration doubles the span twice over", mon_spare, 0, 0, 0, 0, 0, 0, true, 149, 0},
        {"regeneration, then old", mon_spare, 0, 0, 0, 0, 0, 0, true, 150, 1},
        {"regeneration and fire", mon_spare, 0, 2, 0, 0, 0, 0, true, 148, 1},
        {"undead with death", mon_spare, mf_undead, 0, 0, 2, 0, 0, false, 749, 0},
        {"undead past it", mon_spare, mf_undead, 0, 0, 2, 0, 0, false, 750, 1},
        {"undead young without the path", mon_spare, mf_undead, 0, 0, 0, 0, 0, false, 499, 0},
        {"demon with blood", mon_spare, mf_demon, 0, 0, 0, 1, 0, false, 1124, 0},
        {"demon with blood, old", mon_spare, mf_demon, 0, 0, 0, 1, 0, false, 1125, 1},
        {"golem with earth", mon_spare, mf_inanimate, 0, 0, 0, 0, 1, false, 724, 0},
        {"golem with earth, old", mon_spare, mf_inanimate, 0, 0, 0, 0, 1, false, 725, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // The inanimate rows need size 3 for their life of 600. The & binds tighter than the ?:,
        // so the flag test alone picks the size.
        mkmon(r.mnr, r.name, r.flags, 10, r.flags & mf_inanimate ? 3 : 2);
        if (r.regen)
            setmonattr(r.mnr, ukey::regeneration, 10);
        const int u = mkunit(0, r.mnr);
        const int c = mkcom(0, u);
        // Every path is written on each row, zeros included, so no level of the row before can
        // count. The fields of a row do not follow the order of the path indices.
        com[c].path[0] = static_cast<uint8_t>(r.fire);
        com[c].path[6] = static_cast<uint8_t>(r.nature);
        com[c].path[5] = static_cast<uint8_t>(r.death);
        com[c].path[8] = static_cast<uint8_t>(r.blood);
        com[c].path[3] = static_cast<uint8_t>(r.earth);
        unit[u].age = static_cast<int16_t>(r.age);
        EXPECT_EQ(getoldage(u), r.want);
    }
}

TEST_F(MonAge, MagicAddsYears)
{
    // Fire 2 on a life of 50: 2 x 50 / 7 = 14 years.
    mkmon(mon_spare, "Adept");
    addmonpath(mon_spare, 0, 2);
    // Mode 1 adds the magic years to the base, 20 + 14; mode 0 leaves them out.
    EXPECT_EQ(startage(mon_spare, 1), 34);
    EXPECT_EQ(startage(mon_spare, 0), 20);
    setmonattr(mon_spare, ukey::ageing, 50);
    EXPECT_EQ(startage(mon_spare, 1), 27);  // (14 x 50 + 50) / 100 = 7

    int u = mkunit(0, mon_man);
    // This call gives only the added years, not the whole age, and reads the levels from the
    // commander, so a unit without one gets 0.
    EXPECT_EQ(startagemagic(u), 0);  // no commander
    int cn = mkcom(0, u);
    EXPECT_EQ(startagemagic(u), 0);  // no magic
    com[cn].path[0] = 2;
    EXPECT_EQ(startagemagic(u), 14);
    // An ASSERT, because the lower figure below means nothing unless the enchantment was really
    // placed.
    ASSERT_GE(newench(141, prov_land, -1, 1), 0);  // time runs slow here
    EXPECT_EQ(startagemagic(u), 3);
    // A listed start age leaves no room for magic years, though the commander still has Fire 2.
    setmonattr(mon_man, ukey::startage, 30);
    EXPECT_EQ(startagemagic(u), 0);
    EXPECT_EQ(startagemagic(-1), 0);
}

TEST_F(MonAge, ImmortalsReform)
{
    monster[mon_ghoul].flags |= mf_immortal;
    setmonattr(mon_ghoul, ukey::reformtime, 2);
    int u = mkunit(0, mon_ghoul);
    // Both start at 0 so that the -1 read below proves they are written even when the unit cannot
    // reform.
    int home = 0, time = 0;
    // The answer has three values: -1 for a unit that is no immortal, 0 for an immortal that
    // cannot reform now, and 1 for one that can.
    EXPECT_EQ(canreform(mkunit(1, mon_man), &home, &time), -1);
    EXPECT_EQ(home, -1);
    EXPECT_EQ(time, -1);
    EXPECT_EQ(canreform(u, &home, &time), 1);
    EXPECT_EQ(home, prov_land);
    // The basic 3 turns, as the imp below gets, plus the reformtime of 2.
    EXPECT_EQ(time, 5);
    unit[u].affl = uint64_t{1} << 49;  // slain soul
    EXPECT_EQ(canreform(u, &home, &time), 0);
    // Cleared again so that the cave terrain alone causes the next 0.
    unit[u].affl = 0;
    landmap[prov_land].terrain = tmask(tb_cave);
    EXPECT_EQ(canreform(u, &home, &time), 0);
}

TEST_F(MonAge, DominionImmortalNeedsItsDominionAndAHome)
{
    monster[mon_imp].flags |= mf_domimmortal;
    int u = mkunit(0, mon_imp);
    int home, time;
    // The flag alone is not enough: the same unit gets 1 once its home province has the right
    // dominion.
    EXPECT_EQ(canreform(u, &home, &time), 0);
    setdominion(prov_land, nat_a, 2);
    EXPECT_EQ(canreform(u, &home, &time), 1);
    EXPECT_EQ(time, 3);
    // Province 0 means no home. The dominion is still in place, so the lost home alone causes the
    // 0, and home comes back as -1.
    unit[u].homelnr = 0;
    EXPECT_EQ(canreform(u, &home, &time), 0);
    EXPECT_EQ(home, -1);
}

}  // namespace
}  // namespace pfx
