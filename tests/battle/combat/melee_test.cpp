// Blows in melee: the attack roll against the defence roll (a tie is no
// clean hit), skipped weapons, lances, resting mounts, trampling, aura
// blows and the square queries.
#include "tests/battle/combat/combatfix.h"

#include <cstdio>
#include <cstdlib>

#include "battle/combat/auraweapon.h"
#include "world/battle/combatkeys.h"
#include "battle/combat/melee.h"
#include "battle/engine/batmove.h"
#include "battle/setup/deploy.h"
#include "units/create.h"
#include "battle/units/monchange.h"
#include "tests/battle/magic/choicebattles.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/units/unitstate.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"

using namespace combatfix;

namespace {

constexpr int mon_fighter = 220;
constexpr int mon_shieldman = 221;
constexpr int mon_beast = 222;
constexpr int w_sword = 40, w_axe = 41, w_club = 42, w_lance = 43;
constexpr int a_shield = 40;

class Melee : public Combat {
protected:
    void SetUp() override
    {
        Combat::SetUp();
        mkweapon(w_sword, "Sword", 1);
        mkweapon(w_axe, "Axe", 1);
        mkweapon(w_club, "Club", 1);
        mkweapon(w_lance, "Lance", 3);
        weapon[w_lance].ammo = 1;
        mkmon(mon_fighter, "Fighter", 20);
        addmonweapon(mon_fighter, w_sword);
        mkmon(mon_shieldman, "Shieldman", 2000);
        cleararmor(a_shield);
        std::snprintf(armor[a_shield].name, sizeof armor[a_shield].name, "%s", "Buckler");
        armor[a_shield].type = armtype_shield;
        armor[a_shield].def = 3;
        addmonarmor(mon_shieldman, a_shield);
    }
    static void mkweapon(int w, const char *name, int len)
    {
        clearweapon(w);
        setweapname(w, name);
        weapon[w].dmg = 3;
        weapon[w].len = static_cast<int16_t>(len);
        weapon[w].nratt = 1;
        weapon[w].effect = 2;
        weapon[w].flags |= wf_slash;
        weapon[w].flyspr[0] = weapon[w].explspr[0] = -1;
    }
};

// The two rolls of the blow as the log shows them.
bool rolls(int *a, int *d)
{
    for (int i = 0; i <= batlog_last.load(); i++)
        if (std::sscanf(batloglines[i].text, "Attack roll %d vs defence roll %d", a, d) == 2) return true;
    return false;
}

// Over many seeds: above the defence roll is a clean hit; a tie or below is
// a miss without a shield, and within the shield's parry a hit on it.
TEST_F(Melee, AttackAgainstDefenceRoll)
{
    struct row {
        int victimtype;
        int parry;
    };
    for (const row &c : {row{mon_giant, 0}, row{mon_shieldman, 3}}) {
        SCOPED_TRACE(c.parry);
        const int a = mk(1, mon_fighter, LEFT, 5, 5);
        const int v = mk(2, c.victimtype, RIGHT, 6, 5);
        int ties = 0, shieldhits = 0;
        for (int seed = 1; seed <= 300; seed++) {
            unit[v].hp = 2000;
            unit[a].fatigue = 0;
            batlog_reset();
            setgamernd(seed);
            ASSERT_EQ(ma(a, 0, v), 1);
            int A = 0, D = 0;
            ASSERT_TRUE(rolls(&A, &D)) << logtext();
            const bool missed = logged("Fighter missed");
            const bool onshield = logged("on the shield");
            if (A > D) {
                EXPECT_FALSE(missed) << seed;
                EXPECT_FALSE(onshield) << seed;
            } else if (D - c.parry < A) {
                EXPECT_TRUE(onshield) << seed << logtext();
                shieldhits++;
            } else {
                EXPECT_TRUE(missed) << seed << logtext();
            }
            if (A == D) ties++;
        }
        EXPECT_GT(ties, 0) << "no tie among the seeds";
        if (c.parry > 0) {
            EXPECT_GT(shieldhits, 0);
        }
        EXPECT_EQ(unit[v].harassment, 300 * 100 > 25000 ? 25000 : 300 * 100) << "each blow harasses, capped";
    }
}

TEST_F(Melee, BadVictimStops)
{
    EXPECT_EXIT(ma(1, 0, 600000), ::testing::ExitedWithCode(1), "ma: bad vic");
    EXPECT_EXIT(maa(1, 600000, 1), ::testing::ExitedWithCode(1), "maa: bad vic");
}

TEST_F(Melee, NoWeaponOrNoActionIsNoBlow)
{
    const int a = mk(1, mon_man, LEFT, 5, 5);
    const int v = mk(2, mon_giant, RIGHT, 6, 5);
    EXPECT_EQ(ma(a, 3, v), 0);
    EXPECT_EQ(maa(a, v, 0), 0);
}

// A weapon that skips the next two: the first is used, the two after it
// are skipped in the same round, so the victim takes one blow.
TEST_F(Melee, SkipTwoLeavesTheNextWeapons)
{
    struct row {
        int skip;
        int blows;
    };
    for (const row &c : {row{0, 3}, row{1, 2}, row{2, 1}}) {
        SCOPED_TRACE(c.skip);
        clearmon(mon_beast);
        mkmon(mon_beast, "Beast", 20);
        addmonweapon(mon_beast, w_sword);
        addmonweapon(mon_beast, w_axe);
        addmonweapon(mon_beast, w_club);
        for (int w : {w_sword, w_axe, w_club}) weapon[w].flags |= wf_bonus;
        setweapattr(w_sword, static_cast<ukey>(900), c.skip);
        const int a = mk(1, mon_beast, LEFT, 5, 5);
        const int v = mk(2, mon_giant, RIGHT, 6, 5);
        unit[v].harassment = 0;
        setgamernd(7);
        EXPECT_EQ(realbatmelee(a, -1, -1), c.blows);
        EXPECT_EQ(unit[v].harassment, 100 * c.blows);
        battlefield.unit[5][5][0] = battlefield.unit[6][5][0] = -1;
    }
}

// A lance strikes once per battle; the refill before battle hands out the
// one charge.
TEST_F(Melee, LanceStrikesOnce)
{
    clearmon(mon_beast);
    mkmon(mon_beast, "Knight", 20);
    addmonweapon(mon_beast, w_lance);
    const int a = mk(1, mon_beast, LEFT, 5, 5);
    const int v = mk(2, mon_giant, RIGHT, 6, 5);
    fullammo(a);
    EXPECT_EQ(unit[a].ammo[7], 1);
    setgamernd(3);
    EXPECT_EQ(realbatmelee(a, -1, -1), 1);
    EXPECT_EQ(unit[a].ammo[7], 0);
    EXPECT_EQ(unit[v].harassment, 100);
    setbatdelay(unit[a], 0);
    EXPECT_EQ(realbatmelee(a, -1, -1), 0);
    EXPECT_EQ(unit[v].harassment, 100);
}

// The strike leaves the unit with 95% of its action time and one more
// experience point; arming draws a short delay below a tenth of it.
TEST_F(Melee, ArmingAndStrikeDelays)
{
    const int a = mk(1, mon_fighter, LEFT, 5, 5);
    mk(2, mon_giant, RIGHT, 6, 5);
    const int t = actiondelay(a);
    setgamernd(4);
    EXPECT_EQ(batmelee(a), 1);
    EXPECT_EQ(unit[a].actionstate, -1);
    EXPECT_LT(batdelay(unit[a]), t / 10);
    EXPECT_EQ(batmelee(a), 1) << "busy";
    unit[a].actionstate = 0;
    setbatdelay(unit[a], 0);
    const int xp = unit[a].xp;
    EXPECT_EQ(groupmelee(a, -1, -1), 1);
    EXPECT_EQ(batdelay(unit[a]), t - t / 20);
    EXPECT_EQ(unit[a].xp, xp + 1);
    // Nobody near: nothing to strike.
    const int b = mk(3, mon_fighter, LEFT, 15, 8);
    EXPECT_EQ(batmelee(b), 0);
    EXPECT_EQ(batdelay(unit[b]), 0);
}

// A tired mount in a mount group rests about half of its rounds.
TEST_F(Melee, TiredMountRestsHalfTheTime)
{
    clearmon(mon_beast);
    mkmon(mon_beast, "Horse", 20, 3);
    addmonweapon(mon_beast, w_club);
    const int rider = mk(1, mon_fighter, LEFT, 5, 5);
    const int horse = mk(3, mon_beast, LEFT);
    unit[rider].master = -2;
    unit[rider].mount[0] = horse;
    unit[horse].master = rider;
    unit[horse].flags2 |= uint64_t{1} << 48;
    unit[horse].batx = -3;
    const int v = mk(2, mon_giant, RIGHT, 6, 5);
    struct row {
        int fatigue;
        int lo, hi;
    };
    for (const row &c : {row{0, 200, 200}, row{50, 70, 130}}) {
        SCOPED_TRACE(c.fatigue);
        int horseblows = 0;
        for (int i = 0; i < 200; i++) {
            unit[horse].fatigue = static_cast<int16_t>(c.fatigue);
            setbatdelay(unit[horse], 0);
            setbatdelay(unit[rider], 0);
            unit[rider].fatigue = 0;
            unit[v].hp = 2000;
            setgamernd(1000 + i);
            const int before = unit[v].harassment = 0;
            groupmelee(rider, -1, -1);
            horseblows += (unit[v].harassment - before) / 100 - 1;
        }
        EXPECT_GE(horseblows, c.lo);
        EXPECT_LE(horseblows, c.hi);
    }
}

// Trampling a square of small units: every trampled unit takes at least one
// point, and the trampler stands on the square afterwards.
TEST_F(Melee, TrampleDealsAtLeastOne)
{
    clearmon(mon_beast);
    mkmon(mon_beast, "Mammoth", 200, 6, 10, mf_trample);
    constexpr int mon_rat = 223;
    mkmon(mon_rat, "Rat", 500, 1);
    monster[mon_rat].prot = 40;
    const int t = mk(1, mon_beast, LEFT, 5, 5);
    int total = 0;
    for (int seed = 1; seed <= 60; seed++) {
        for (int k = 0; k < 3; k++) battlefield.unit[6][5][k] = -1;
        battlefield.unit[5][5][0] = -1;
        mk(1, mon_beast, LEFT, 5, 5);
        const int r1 = mk(2, mon_rat, RIGHT, 6, 5);
        const int r2 = mk(4, mon_rat, RIGHT, 6, 5);
        ASSERT_TRUE(cantrample(t, 6, 5));
        batlog_reset();
        setgamernd(seed);
        EXPECT_EQ(trample(t, 6, 5), 1);
        EXPECT_EQ(unit[t].batx, 6);
        for (int r : {r1, r2}) {
            EXPECT_LE(unit[r].hp, 499) << seed << logtext();
            total += 500 - unit[r].hp;
        }
        EXPECT_TRUE(logged("Mammoth trampled Rat for") || logged("evaded most of the attack")) << logtext();
        EXPECT_GT(batdelay(unit[t]), 0);
        EXPECT_EQ(unit[t].anim, 16);
    }
    EXPECT_GE(total, 120);
}

TEST_F(Melee, CannotTrampleEmptyOrSizelessSquares)
{
    clearmon(mon_beast);
    mkmon(mon_beast, "Mammoth", 200, 6, 10, mf_trample);
    const int t = mk(1, mon_beast, LEFT, 5, 5);
    EXPECT_FALSE(cantrample(t, 6, 5)) << "empty";
    EXPECT_FALSE(cantrample(t, -1, 5)) << "off the field";
    // Trample size is the size less one: a giant as big is too big.
    mk(2, mon_giant, RIGHT, 6, 5);
    EXPECT_FALSE(cantrample(t, 6, 5)) << "as big as the trampler";
    battlefield.unit[6][5][0] = -1;
    mk(3, mon_man, RIGHT, 6, 5);
    EXPECT_TRUE(cantrample(t, 6, 5));
    const int m = mk(4, mon_man, LEFT, 7, 5);
    EXPECT_FALSE(cantrample(m, 6, 5)) << "a man does not trample";
}

TEST_F(Melee, SquareSlots)
{
    mk(1, mon_man, LEFT, 3, 3);
    mk(2, mon_man, LEFT, 3, 3);
    EXPECT_EQ(sqslot(3, 3, 0), 1);
    EXPECT_EQ(sqslot(3, 3, 1), 2);
    EXPECT_EQ(sqslot(3, 3, 2), -1);
    EXPECT_EQ(sqslot(3, 3, 10), -1);
    EXPECT_EQ(sqslot(-1, 3, 0), -1);
    battlefield.unit[3][3][0] = -1;
    EXPECT_EQ(sqslot(3, 3, 1), -1) << "an earlier empty slot ends the list";
}

// Aura weapons by source: flag B 56 gives the dancing sword first, flag A
// 54 the shard next; none for the dead or the carried.
TEST_F(Melee, AuraWeaponsInOrder)
{
    const int u = mk(1, mon_man, LEFT, 3, 3);
    int s = 0, p = 0, c = 0;
    float sc = 0;
    EXPECT_EQ(auraweapon(u, 0, &s, &p, &c, &sc), 0);
    EXPECT_EQ(s, 1);
    unit[u].flags2 |= uint64_t{1} << 56;
    unit[u].flags |= uint64_t{1} << 54;
    EXPECT_EQ(auraweapon(u, 0, &s, &p, &c, &sc), 361);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(p, 446);
    EXPECT_EQ(auraweapon(u, 1, &s, &p, &c, &sc), 61);
    EXPECT_EQ(s, 6);
    EXPECT_EQ(c, 12);
    EXPECT_EQ(auraweapon(u, 2, &s, &p, &c, &sc), 0);
    EXPECT_EQ(auraweapon(u, -1, &s, &p, &c, &sc), 0);
    unit[u].batx = -2;
    EXPECT_EQ(auraweapon(u, 0, &s, &p, &c, &sc), 0);
}

// A chain of secondary weapons that loops on itself stops after 100 links.
TEST_F(Melee, LoopingSecondaryChainStops)
{
    weapon[w_sword].secondary = w_axe;
    weapon[w_axe].secondary = w_sword;
    weapon[w_sword].dmg = weapon[w_axe].dmg = 0;
    const int a = mk(1, mon_fighter, LEFT, 5, 5);
    const int v = mk(2, mon_giant, RIGHT, 6, 5);
    monster[mon_giant].def = -50;
    bool stopped = false;
    for (int seed = 1; seed <= 20 && !stopped; seed++) {
        batlog_reset();
        setgamernd(seed);
        ma(a, 0, v);
        stopped = logged("infinite nextweapon loop");
    }
    EXPECT_TRUE(stopped) << logtext();
}

// A trample that kills is the trampler's kill like any blow: his kill count
// and his trample kills rise, the battle's kills too, and he is marked as
// having killed, by trampling, in combat (and, with attribute 554, as one
// who delights in it).
TEST_F(Melee, TrampleKillsAreTheTramplersKills)
{
    clearmon(mon_beast);
    mkmon(mon_beast, "Mammoth", 200, 6, 10, mf_trample);
    setmonattr(mon_beast, static_cast<ukey>(554), 1);
    constexpr int mon_rat = 223;
    mkmon(mon_rat, "Rat", 1, 1);
    const int t = mk(1, mon_beast, LEFT, 5, 5);
    const int r = mk(2, mon_rat, RIGHT, 6, 5);
    batrunning = 1;
    setgamernd(3);
    EXPECT_EQ(trample(t, 6, 5), 1);
    batrunning = 0;
    ASSERT_LE(unit[r].hp, 0) << logtext();
    EXPECT_EQ(unit[t].kills, 1);
    EXPECT_EQ(unit[t].meleekills, 1);
    EXPECT_EQ(unit[t].batkills, 1);
    for (int b : {38, 43, 44, 45}) EXPECT_TRUE(unit[t].flags & (uint64_t{1} << b)) << b;
    // A plain blow's kill is no trample kill.
    const int r2 = mk(3, mon_rat, RIGHT, 6, 4);
    addmonweapon(mon_beast, w_club);
    for (int seed = 1; seed <= 50 && unit[r2].hp > 0; seed++) {
        setgamernd(seed);
        setbatdelay(unit[t], 0);
        unit[t].fatigue = 0;
        ma(t, 0, r2);
    }
    ASSERT_LE(unit[r2].hp, 0);
    EXPECT_EQ(unit[t].kills, 2);
    EXPECT_EQ(unit[t].meleekills, 1);
}

// An aura blow with a weapon that has corroded deals less, as any blow does.
TEST_F(Melee, AuraBlowsOfADamagedWeaponDealLess)
{
    constexpr int w_iron = 44;
    mkweapon(w_iron, "Iron thorns", 0);
    weapon[w_iron].flags = wf_mundane | wf_ironweapon | wf_pierce;
    weapon[w_iron].dmg = 6;
    weapon[w_iron].att = 30;  // hits the giant as a rule
    const int s = mk(1, mon_man, LEFT, 5, 5);
    unit[s].affl |= uint64_t{1} << 42;
    const int v = mk(2, mon_giant, RIGHT, 6, 5);
    int reduced = 0;
    for (int seed = 1; seed <= 20; seed++) {
        batlog_reset();
        setgamernd(seed);
        EXPECT_EQ(maa(s, v, w_iron), 1);
        if (logged("Damaged weapon reduced damaged by 2")) reduced++;
        if (logged("hit Giant")) {
            EXPECT_TRUE(logged("Damaged weapon reduced damaged by 2")) << seed << logtext();
        }
    }
    EXPECT_GT(reduced, 0);
}

// A defender that the blow kills still burns its slayer with its fire
// shield: the strike back reads what the dying defender carried.
TEST_F(Melee, AKilledDefendersShieldStrikesBack)
{
    constexpr int mon_salamander = 224;
    mkmon(mon_salamander, "Salamander", 1);
    setmonattr(mon_salamander, bk::fireshield, 6);
    int kills = 0;
    for (int seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        for (int x = 4; x <= 7; x++)
            for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][5][i] = -1;
        for (int i = 0; i < BFCORPSES; i++) battlefield.corpse[6][5][i] = 0;
        const int a = mk(1, mon_fighter, LEFT, 5, 5);
        const int v = mk(2, mon_salamander, RIGHT, 6, 5);
        batlog_reset();
        setgamernd(seed);
        ma(a, 0, v);
        if (unit[v].hp > 0 || !logged("hit Salamander")) continue;
        kills++;
        EXPECT_TRUE(logged("Fighter is hit by fire shield")) << logtext();
    }
    EXPECT_GT(kills, 0);
}

// The look for an enemy around a unit reads what each square's units say
// from a keep once the field's squares are listed: a look with nothing
// changed answers from the keep, and whatever brings an enemy next to the
// unit (a step, a placing, a charm turning a friend) is seen at once, as
// the plain road sees it.
TEST_F(Melee, KeptLookSeesWhatComesNear)
{
    struct row {
        const char *cause;
        int found;
        int seed;
    };
    const row rows[] = {{"nothing", 0, 11}, {"step", 1, 11}, {"placed", 1, 11}, {"charmed", 1, 4}, {"stepped away", 0, 11}};
    int charmedclose = 0;
    for (const row &c : rows) {
        SCOPED_TRACE(c.cause);
        for (int road : {0, -1}) {
            SCOPED_TRACE(road);
            lookmode = road;
            setgamernd(c.seed);
            clearbattleglobals();
            batland = LAND;
            leftplayer = LEFT;
            rightplayer = RIGHT;
            battlefield.width = 20;
            battlefield.height = 10;
            for (int x = 0; x < 20; x++)
                for (int y = 0; y < 10; y++)
                    for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
            const int a = mk(1, mon_fighter, LEFT, 5, 5);
            // A friend and a second one beside it: a square of one owner.
            const int f = mk(2, mon_fighter, LEFT, 6, 5);
            mk(5, mon_fighter, LEFT, 6, 5);
            const int e = mk(3, mon_fighter, RIGHT, 7, 4);
            const int late = mk(4, mon_fighter, RIGHT);
            rebuildfieldsquares();
            EXPECT_EQ(batmelee(a), 0);
            const int64_t hits = lookhits;
            EXPECT_EQ(batmelee(a), 0) << "nothing changed";
            if (road == 0) {
                EXPECT_EQ(lookhits - hits, 2) << "both squares holding units answered from the keep";
            } else {
                EXPECT_EQ(lookhits, hits);
            }
            const std::string cause = c.cause;
            int found = c.found;
            if (cause == "step") {
                ASSERT_EQ(move(e, -1, 0, 0), 1);
            } else if (cause == "placed") {
                ASSERT_EQ(deploy1(late, 4, 6), 1);
            } else if (cause == "charmed") {
                // Put back where the charm's draw says; next to the unit it
                // is an enemy in reach.
                ASSERT_EQ(charmunit(f, RIGHT, 0, 1), 1);
                found = std::abs(unit[f].batx - 5) <= 1 && std::abs(unit[f].baty - 5) <= 1;
                charmedclose += found;
            } else if (cause == "stepped away") {
                ASSERT_EQ(move(e, -1, 0, 0), 1);
                EXPECT_EQ(batmelee(a), 1);
                unit[a].actionstate = 0;
                setbatdelay(unit[a], 0);
                setbatdelay(unit[e], 0);
                ASSERT_EQ(move(e, 0, -1, 0), 1);
            }
            EXPECT_EQ(batmelee(a), found) << "e at " << unit[e].batx << "," << unit[e].baty;
            lookmode = 0;
        }
    }
    EXPECT_GT(charmedclose, 0) << "no charm put the friend back next to the unit";
}

// Battles of spearmen, of mixed armies casting from their books and of the
// arena come out the same on the kept look as on the plain one, and with
// both looks made every answer agrees, large crowds included.
class MeleeLookRoad : public choicebattles::roadtest {
protected:
    MeleeLookRoad() : roadtest(lookmode) {}
};

TEST_F(MeleeLookRoad, SpearmenBattlesAreThePlainOnes) { choicebattles::spearmenareplain(lookmode); }

TEST_F(MeleeLookRoad, MixedBattlesAreThePlainOnes) { choicebattles::mixedareplain(lookmode); }

TEST_F(MeleeLookRoad, ArenaBattlesAreThePlainOnes) { choicebattles::arenaisplain(lookmode); }

TEST_F(MeleeLookRoad, AnswersAreThePlainOnes)
{
    struct row {
        bool spearmen;
        int troops;
        int seed;
    };
    benchfield::gamedata();
    for (const row &c : {row{true, 500, 99}, row{true, 100, 1007}, row{false, 100, 1014}}) {
        SCOPED_TRACE(testing::Message() << (c.spearmen ? "spearmen " : "mixed ") << c.troops << " seed " << c.seed);
        auto fought = [&](int value) {
            lookmode = value;
            if (c.spearmen) {
                benchfield::spearmen(c.troops, c.seed);
            } else {
                benchfield::mixed(c.troops, c.seed);
            }
            const int w = benchfield::fight();
            lookmode = 0;
            return choicebattles::outcome(w);
        };
        const int64_t hits = lookhits, misses = lookmisses;
        const std::string checked = fought(1);
        EXPECT_EQ(lookmisses, misses);
        EXPECT_GT(lookhits - hits, 1000);
        EXPECT_EQ(fought(-1), checked);
    }
}

}  // namespace
