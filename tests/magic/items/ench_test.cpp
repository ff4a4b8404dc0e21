// Global enchantments: the record table, the lookups every rule asks, the
// host's upkeep passes and the expiry of battle enchantments, and the table
// in the game files.
#include <gtest/gtest.h>

#include <cstdio>

#include "world/battle/battlefield.h"
#include "gamefiles/smallrecs.h"
#include "magic/items/ench.h"
#include "world/magic/enchquery.h"
#include "world/tables/spell.h"
#include "world/messages/msgstore.h"
#include "tests/world/fixture_common.h"
#include "world/nations/kingdom.h"
#include "world/provinces/scales.h"
#include "world/tables/reset.h"

namespace {

using namespace fxcommon;

constexpr int mon_mage = 30;
constexpr int spl_ward = 1300;   // a province enchantment
constexpr int spl_storm = 1301;  // a world enchantment
constexpr int en_ward = 70, en_storm = 71;
constexpr int prov = 12, prov2 = 13;
constexpr int natA = 6, natA2 = 7, natB = 8;  // A2 is on A's team

// Every test starts with two mages in prov, unit 1 of natA and unit 2 of natB. Casters are given
// as unit numbers, so caster 1 means natA's enchantment and caster 2 natB's. Some tests call SetUp
// again between rows and count on it to wipe enchantments, messages and spell rules.
class Ench : public testing::Test {
protected:
    void SetUp() override
    {
        clearworld(1);
        nocrashbox = 1;
        basemon(mon_mage, "Fixture mage", monstats{}, 0);
        mkspell(spl_ward, 10084, en_ward, "Warding Fog");
        mkspell(spl_storm, 10081, en_storm, "Endless Storm");
        for (int n : {natA, natA2, natB}) {
            kingdom[n].controller = 1;
            kingdom[n].nationnr = int16_t(n);
        }
        // Must follow the loop, which gave natA2 a number of its own. Sharing natA's nation number
        // while keeping its own kingdom slot is what makes the two a team; natB keeps 8 and stays
        // a stranger to both.
        kingdom[natA2].nationnr = natA;
        for (int l : {prov, prov2}) {
            land[l].owner = natA;
            land[l].fortowner = natA;
            landmap[l].terrain = 0;
        }
        highestland = prov2;
        baseunit(1, mon_mage, 10, prov, natA);
        baseunit(2, mon_mage, 10, prov, natB);
    }
    // The spell row carries the number of its enchantment in the damage field. The row is cleared
    // first, so rules set by setspellattr in an earlier round are gone and a test must set them
    // again after SetUp.
    void mkspell(int snr, int effect, int enchnr, const char *name)
    {
        clearspell(snr);
        setspellname(snr, name);
        spell[snr].reslevel = 3;
        spell[snr].effect = effect;
        spell[snr].damage = enchnr;
    }
    // newench is not told the spell, so its number goes into enchval afterwards; the upkeep passes
    // and sumench find the spell's rules through it. The guard keeps a refused record, -1, from
    // being used as an index.
    int cast(int enchnr, int target, int caster, int snr)
    {
        int e = newench(enchnr, target, caster, 1000);
        if (e >= 0) ench[e].enchval = int16_t(snr);
        return e;
    }
    // Runs up to highmsg inclusive and passes over free slots, so text in a slot marked MSGFREE is
    // not counted.
    int endedmsgs()
    {
        int n = 0;
        for (int i = 0; i <= highmsg; i++)
            if (msg[i].msgtype != MSGFREE && std::string(msg[i].text).find("has ended") != std::string::npos)
                n++;
        return n;
    }
};

TEST_F(Ench, NewRecordFieldsAndTableLimit)
{
    int e = newench(en_ward, prov, 1, 3);
    ASSERT_EQ(e, 0);
    EXPECT_EQ(ench[e].enchnr, en_ward);
    EXPECT_EQ(ench[e].target, prov);
    EXPECT_EQ(ench[e].power, 3) << "turns left";
    EXPECT_EQ(ench[e].castnation, natA);
    EXPECT_EQ(ench[e].known, 0) << "a province enchantment has no might";
    EXPECT_EQ(ench[e].ench18, -1);
    // Target -1 is the world. Caster -2 names no unit, so there is no owner to take a nation from,
    // yet the record still starts with might 1.
    int w = newench(en_storm, -1, -2, 1000);
    EXPECT_EQ(ench[w].castnation, -1) << "no caster unit, no nation";
    EXPECT_EQ(ench[w].known, 1);

    // A freed slot below the top is reused before the table grows.
    ench[0].enchnr = 0;
    EXPECT_EQ(newench(en_ward, prov, 1, 3), 0);
    // Slots 0 and 1 are in use here, so each new record must land exactly at i, from 2 up to
    // MAXENCH - 1. The assert stops at the first slot that differs.
    for (int i = 2; i < MAXENCH; i++) ASSERT_EQ(newench(en_ward, prov2, -1, 1), i);
    EXPECT_EQ(highestench, 399) << "the 400th record is taken";
    EXPECT_EQ(newench(en_ward, prov2, -1, 1), -1) << "the 401st is refused";
    EXPECT_EQ(highestench, 399);
}

TEST_F(Ench, LookupsByTargetNationAndTeam)
{
    // The order of casting fixes the slots: w is 0 (natA, world), p is 1 (natB, prov), q is 2
    // (natA, prov). Where several records match, the lowest slot is expected, which is why any
    // number over prov gives p and not q.
    int w = cast(en_storm, -1, 1, spl_storm);
    int p = cast(en_storm, prov, 2, spl_storm);
    int q = cast(en_ward, prov, 1, spl_ward);
    // The lookups run while this array is being filled, so all of them see the same three records.
    // For natA2, natB's p is the one enemy record over prov and natA's q the one team record; w is
    // over the world and enters neither count.
    struct row {
        const char *why;
        int got, expected;
    } rows[] = {
        {"world target finds only the world one", findench(en_storm, -1, -1), w},
        {"province target finds the province one", findench(en_storm, prov, -1), p},
        {"any number on the province", findench(-1, prov, -1), p},
        {"nation filter", findench(-1, prov, natA), q},
        {"one number, past its world slot, by its caster", findench(en_storm, prov, natB), p},
        {"one number, not by that caster", findench(en_storm, prov, natA), -1},
        {"one number, not over the world", findench(en_ward, -1, -1), -1},
        {"one number no slot holds", findench(en_storm + 1000, prov, -1), -1},
        {"a team mate's", findench_ally(en_storm, -1, natA2), w},
        {"not a stranger's", findench_ally(en_storm, -1, natB), -1},
        {"an enemy's from A's view", findench_enemy(en_storm, prov, natA2), p},
        {"not from its own team's view", findench_enemy(en_storm, prov, natB), -1},
        {"enchcaster: one nation", enchcaster(en_storm, prov, -1), p},
        {"enchcaster: world target taken exactly", enchcaster(en_storm, -1, -1), w},
        {"count, exact target", countench(-1, prov, -1), 2},
        {"count, any over the world", countench(-1, -9, -1), 1},
        {"count by enemies of A", countenchbyothers(-1, prov, natA2), 1},
        {"count by A's team", countenchbyteam(-1, prov, natA2), 1},
        {"world count", countworldench(), 1},
    };
    for (const row &r : rows) EXPECT_EQ(r.got, r.expected) << r.why;

    // A province enchantment with might is not a world one until its
    // target is the world; a world one loses its world standing without might.
    ench[w].known = 0;
    EXPECT_EQ(findench(en_storm, -1, -1), -1);
    EXPECT_EQ(countworldench(), 0);
    // Two nations hold the same enchantment over the province.
    cast(en_storm, prov, 1, spl_storm);
    // With no nation named, enchcaster has two holders to choose from, natB in p and now natA, and
    // answers -1. Naming natB settles it.
    EXPECT_EQ(enchcaster(en_storm, prov, -1), -1);
    EXPECT_EQ(enchcaster(en_storm, prov, natB), p);

    // With no slot in use a record left behind in the table is not in force.
    const int high = highestench;
    // The lookups go by highestench and not by what the table holds: -1 means an empty table
    // although the records are still there. The old value is put back to show that the same record
    // is found again.
    highestench = -1;
    EXPECT_EQ(findench(en_storm, prov, -1), -1);
    EXPECT_EQ(findench(-1, -1, -1), -1);
    highestench = high;
    EXPECT_EQ(findench(en_storm, prov, -1), p);
}

TEST_F(Ench, SumsReadEachRecordsOwnSpell)
{
    setspellattr(spl_ward, static_cast<ukey>(762), 4);
    setspellattr(spl_storm, static_cast<ukey>(762), 7);
    cast(en_ward, prov, 1, spl_ward);
    cast(en_storm, prov, 2, spl_storm);
    // A record with spell 0 has no rule to add, so natA's sum below stays 4 + 0.
    int none = cast(en_ward, prov, 1, 0);
    // Both casters count when no nation is given: 4 from the ward and 7 from the storm make 11.
    // With the last argument 1 the answer is 7, the larger of the two, in place of their sum.
    EXPECT_EQ(sumench(-1, prov, -1, static_cast<ukey>(762), 0), 11);
    EXPECT_EQ(sumench(-1, prov, -1, static_cast<ukey>(762), 1), 7);
    EXPECT_EQ(sumench(-1, prov, natA, static_cast<ukey>(762), 0), 4);
    ench[none].enchval = 8000;  // a spell past the table counts nothing
    EXPECT_EQ(sumench(-1, prov, natA, static_cast<ukey>(762), 0), 4);
}

TEST_F(Ench, CasterPassEndsWhatItsCasterCannotHold)
{
    setspellattr(spl_ward, static_cast<ukey>(760), 1);  // caster must stay
    struct row {
        const char *why;
        void (*spoil)(int unr);
        bool lasts;
    } rows[] = {
        {"caster well and at home", [](int) {}, true},
        {"caster dead", [](int u) { unit[u].hp = 0; }, false},
        {"caster mad", [](int u) { unit[u].affl |= uint64_t(1) << 25; }, false},
        {"caster changed sides", [](int u) { unit[u].owner = natB; }, false},
        {"caster left the province", [](int u) { unit[u].lnr = prov2; }, false},
    };
    for (const row &r : rows) {
        // Undoes what the row before did to the caster. It also rebuilds the spell rows, so the
        // stay rule has to be set again before the cast.
        SetUp();
        setspellattr(spl_ward, static_cast<ukey>(760), 1);
        int e = cast(en_ward, prov, 1, spl_ward);
        // The caster is spoiled only after the cast, since the record took natA as its nation
        // then. A later change of owner therefore shows as a mismatch with castnation.
        r.spoil(1);
        enchupkeep();
        // An ended enchantment is one whose enchnr has gone back to 0; the slot itself remains in
        // the table.
        EXPECT_EQ(ench[e].enchnr > 0, r.lasts) << r.why;
    }
    // Without the stay rule, a caster may travel.
    SetUp();
    int e = cast(en_ward, prov, 1, spl_ward);
    unit[1].lnr = prov2;
    enchupkeep();
    EXPECT_EQ(ench[e].enchnr, en_ward);
    // Casterless: -2 always holds, -1 never does.
    int keep = cast(en_storm, -1, -2, spl_storm);
    int lose = newench(en_storm, -1, -1, 1000);
    enchupkeep();
    EXPECT_EQ(ench[keep].enchnr, en_storm);
    EXPECT_EQ(ench[lose].enchnr, 0);
}

TEST_F(Ench, PlacePassReasonsAndAnnouncement)
{
    struct row {
        const char *why;
        // Key 0 stands for a row without a rule: the loop then leaves the spell bare, which shows
        // that the loss of the fort alone ends nothing.
        int key;
        int64_t value;
        void (*spoil)();
        bool lasts;
    } rows[] = {
        {"fort taken, own-fort rule", 729, 1, [] { land[prov].fortowner = natB; }, false},
        {"fort taken, no rule", 0, 0, [] { land[prov].fortowner = natB; }, true},
        {"owner a team mate, team rule", 749, 1, [] { land[prov].owner = natA2; }, true},
        {"owner a stranger, team rule", 749, 1, [] { land[prov].owner = natB; }, false},
        {"terrain turned to swamp", 1702, 32, [] { landmap[prov].terrain = 32; }, false},
        {"terrain other than the forbidden", 1702, 32, [] { landmap[prov].terrain = 64; }, true},
    };
    for (const row &r : rows) {
        // Clears the messages too, so that the count and msg[0] below belong to this row alone.
        SetUp();
        if (r.key) setspellattr(spl_ward, static_cast<ukey>(r.key), r.value);
        int e = cast(en_ward, prov, 1, spl_ward);
        // Set by hand, because an enchantment over a province starts with might 0 and would end in
        // silence.
        ench[e].known = 2;  // a mighty one is announced when it ends
        r.spoil();
        enchupkeep();
        EXPECT_EQ(ench[e].enchnr > 0, r.lasts) << r.why;
        EXPECT_EQ(endedmsgs(), r.lasts ? 0 : 1) << r.why;
        if (!r.lasts) {
            EXPECT_EQ(msg[0].player, -2) << "every nation hears of it";
        }
    }
    // Without might nobody is told.
    SetUp();
    setspellattr(spl_ward, static_cast<ukey>(729), 1);
    int e = cast(en_ward, prov, 1, spl_ward);
    land[prov].fortowner = natB;
    enchupkeep();
    EXPECT_EQ(ench[e].enchnr, 0);
    EXPECT_EQ(endedmsgs(), 0);
}

TEST_F(Ench, ScaleRulesInBothPasses)
{
    setspellattr(spl_ward, static_cast<ukey>(774), 3);  // needs the death scale
    int e = cast(en_ward, prov, 1, spl_ward);
    land[prov].scale[3] = 2;
    // The scale is written straight into the province, so the cached value must be dropped before
    // getscale or the passes read it.
    clearscalecache(prov);
    ASSERT_GT(getscale(prov, 3), 0);
    enchscaleupkeep();
    enchupkeep();
    EXPECT_EQ(ench[e].enchnr, en_ward);
    land[prov].scale[3] = -1;
    clearscalecache(prov);
    ASSERT_LE(getscale(prov, 3), 0);
    // Only the scale pass runs here, so the end of the enchantment is its doing and not that of
    // enchupkeep.
    enchscaleupkeep();
    EXPECT_EQ(ench[e].enchnr, 0);
    // Cast while the scale is still below zero: newench does not test the rule, and the first
    // enchupkeep ends the record without help from the scale pass.
    e = cast(en_ward, prov, 1, spl_ward);
    enchupkeep();
    EXPECT_EQ(ench[e].enchnr, 0) << "the place pass tests the scale too";
}

TEST_F(Ench, BattleEnchantmentsEndAfterTheirTick)
{
    // Ties the expiry to one battle: records over other provinces are left alone even when their
    // tick has passed.
    batland = prov;
    int e = cast(en_ward, prov, 1, spl_ward);
    int elsewhere = cast(en_ward, prov2, 1, spl_ward);
    int forever = cast(en_ward, prov, 1, spl_ward);
    ench[e].escratch = 7500;
    ench[elsewhere].escratch = 7500;
    // The end tick itself still belongs to the enchantment. With escratch 7500 it lasts at
    // batticks 7500 and ends at 7501.
    batticks = 7500;
    expirebatench();
    EXPECT_EQ(ench[e].enchnr, en_ward) << "not yet past its tick";
    batticks = 7501;
    expirebatench();
    EXPECT_EQ(ench[e].enchnr, 0);
    EXPECT_EQ(ench[elsewhere].enchnr, en_ward) << "another province's battle";
    EXPECT_EQ(ench[forever].enchnr, en_ward) << "end tick 0 never ends";
}

TEST_F(Ench, TableRoundTripThroughGameFilesMasksMight)
{
    int w = cast(en_storm, -1, 1, spl_storm);
    ench[w].known = 9;
    ench[w].ench16 = 14;
    for (int i = 0; i < 5; i++) ench[w].eint[i] = 100 + i;
    int p = cast(en_ward, prov, 2, spl_ward);
    ench[p].known = 5;
    ench[p].escratch = 7500;  // battle state, never stored
    // Copies taken before any writing; each round is compared with these, as the table itself is
    // wiped and read back with masked values.
    const enchrec before[2] = {ench[w], ench[p]};

    // Viewer -1 gets the true might of both. natA reads 9 for its own w and 1 for p; natB reads 1
    // for w and 5 for its own p.
    for (int viewer : {-1, natA, natB}) {
        SCOPED_TRACE(viewer);
        FILE *f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        // Records go out in slot order and must be read back in the same order from the rewound
        // file.
        for (int s = 0; s <= highestench; s++) put_ench(viewer, s, f);
        std::rewind(f);
        // Wiped so that a field the file does not carry shows up as its default and not as a
        // leftover.
        for (auto &e : ench) e = enchrec{};
        for (int s = 0; s < 2; s++) get_ench(s, f);
        std::fclose(f);
        for (int s = 0; s < 2; s++) {
            const enchrec &a = before[s], &b = ench[s];
            EXPECT_EQ(b.caster, a.caster);
            EXPECT_EQ(b.enchnr, a.enchnr);
            EXPECT_EQ(b.enchval, a.enchval);
            EXPECT_EQ(b.castnation, a.castnation);
            EXPECT_EQ(b.target, a.target);
            EXPECT_EQ(b.power, a.power);
            EXPECT_EQ(b.ench16, a.ench16);
            EXPECT_EQ(b.ench18, a.ench18);
            for (int i = 0; i < 5; i++) EXPECT_EQ(b.eint[i], a.eint[i]);
            EXPECT_EQ(b.escratch, 0);
            const bool own = viewer == -1 || viewer == a.castnation;
            EXPECT_EQ(b.known, own ? a.known : 1) << "slot " << s;
        }
        // The next viewer must start from the full records; otherwise might already masked to 1
        // would be written again.
        ench[w] = before[0];
        ench[p] = before[1];
    }
}

}  // namespace
