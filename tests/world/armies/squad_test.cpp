// Squads: finding their leaders, counting members, discipline, the morale
// bonus and its text, the caches, and the squad descriptions.
#include <cstring>
#include <random>

#include "tests/world/fixture_preds.h"
#include "world/armies/squad.h"
#include "world/units/unitattr.h"
#include "world/units/unitstrat.h"
#include "world/tables/weapon.h"

namespace pfx {
namespace {

constexpr int KEY = nat_a * SQUADKEYSPAN + 11;
constexpr ukey k_skirmisher = static_cast<ukey>(641);

class Squad : public PredFixture {
protected:
    int cap = -1;  // the captain's unit
    int cn = -1;

    // A commander of type mnr in slot 0 with n members of type member in
    // the squad key, standing in prov_land; units from 0.
    void army(int mnr, int n, int member, int key = KEY)
    {
        cap = mkunit(0, mnr);
        cn = mkcom(0, cap);
        com[cn].squad[0] = key;
        for (int i = 1; i <= n; i++) {
            mkunit(i, member);
            unit[i].squad = key;
        }
    }
    void setformation(int slot, int f) { com[cn].squadflag[slot] = static_cast<uint8_t>(f); }
    std::string text(int key)
    {
        char buf[300];
        squadmoraletext(key, buf, sizeof buf);
        return buf;
    }
};

TEST_F(Squad, LeaderSearchSetsTheSlotAndForgetsDroppedKeys)
{
    int u = mkunit(0, mon_man);
    int c = mkcom(3, u);
    com[c].squad[2] = KEY;
    EXPECT_EQ(squad2com(KEY), 3);
    EXPECT_EQ(squadslot, 2);
    EXPECT_EQ(squad2com2(KEY), 3);
    EXPECT_EQ(comsquadslot(3, KEY), 2);
    EXPECT_EQ(squad2com(KEY + 1), -1);
    EXPECT_EQ(squadslot, -1);
    // The memo must not answer for a key the commander no longer leads.
    EXPECT_EQ(squad2com(KEY), 3);
    com[c].squad[2] = -1;
    EXPECT_EQ(squad2com(KEY), -1);
    EXPECT_EQ(squad2com(-1), -1);
    EXPECT_EQ(comsquadslot(-1, KEY), -1);
    EXPECT_EQ(comsquadslot(3, -1), -1);
    EXPECT_EXIT(comsquadslot(MAXCOMS, KEY), testing::ExitedWithCode(1), "comsquadslot: bad cnr");
}

TEST_F(Squad, MembersAndArmies)
{
    army(mon_leader, 2, mon_man);
    EXPECT_EQ(getunitsquad(1), KEY);
    EXPECT_EQ(getunitsquad(-1), -1);
    EXPECT_EQ(getsquadcom(1), cn);
    EXPECT_EQ(getsquadcom(cap), -1);  // the captain is in no squad
    EXPECT_EQ(unitinarmy(1, cn), 1);
    EXPECT_EQ(unitinarmy(cap, cn), 0);
    unit[2].lnr = prov_forest;
    EXPECT_EQ(unitinarmy(2, cn), 0);
    unit[2].lnr = prov_land;
    unit[2].owner = nat_b;
    EXPECT_EQ(unitinarmy(2, cn), 0);
    unit[1].hp = 0;
    EXPECT_EQ(getsquadcom(1), -1);
    EXPECT_EQ(unitinarmy(1, cn), 0);
}

TEST_F(Squad, SizeCountsOnlyLivingMembersInLine)
{
    army(mon_leader, 6, mon_man);
    EXPECT_EQ(squadsize(KEY), 6);
    clearsquadcache();
    unit[1].hp = 0;                    // dead
    unit[2].master = 3;                // rides with unit 3: counted with it
    unit[4].flags2 |= uint64_t{1} << 50;  // never counted
    unit[5].flags2 |= uint64_t{1} << 49;  // counted only with a mount type
    EXPECT_EQ(squadsize(KEY), 2);
    clearsquadcache();
    setmonattr(mon_man, ukey::mountmnr, mon_horse);
    EXPECT_EQ(squadsize(KEY), 3);
    EXPECT_EQ(squadsize(-1), -1);
    EXPECT_EQ(squadsizesum(-1), -1);
    int fixed = -5;
    int n = 0;
    fixed = countsquadunits(KEY, &n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(fixed, 0);
}

TEST_F(Squad, GoodLeaderWithAStandard)
{
    army(mon_leader, 3, mon_man);
    mkmon(mon_spare, "Standard bearer");
    setmonattr(mon_spare, ukey::standard, 2);
    mkunit(4, mon_spare);
    unit[4].squad = KEY;
    EXPECT_EQ(squadmorale(KEY), 3);
    EXPECT_EQ(text(KEY), "Commander morale bonus +1, Standard +2");
    EXPECT_EQ(commoralebonus(cn), 1);
    EXPECT_EQ(commoralebonus(-1), 0);
}

TEST_F(Squad, PoorLeaderWithTooManySquads)
{
    army(mon_poorlead, 2, mon_man);
    com[cn].squad[1] = KEY + 1;
    com[cn].squad[2] = KEY + 2;
    EXPECT_EQ(squadmorale(KEY), -3);
    EXPECT_EQ(text(KEY), "Commander morale bonus -1, Too many squads -2");
}

TEST_F(Squad, GuardingSquadHasNoBonusButTheSameText)
{
    army(mon_leader, 2, mon_man);
    com[cn].batorder[0] = 4;  // Guard Commander
    EXPECT_EQ(squadmorale(KEY), 0);
    EXPECT_EQ(text(KEY), "Commander morale bonus +1");
}

TEST_F(Squad, SkirmishersAndSparseLines)
{
    struct row {
        const char *name;
        int formation, skirm, want;
        const char *text;
    };
    const row rows[] = {
        {"skirmish, a member lacks it", 3, 0, -1, "Formation modifier -1"},
        {"skirmish, all at 2", 3, 2, 1, "Formation modifier +1"},
        {"skirmish, all at 1", 3, 1, 0, "None"},
        {"sparse line, all at 2", 2, 2, 1, "Formation modifier -1"},
        {"line", 1, 2, 0, "None"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        army(mon_man, 3, mon_spare);  // an ordinary leader: no commander line
        mkmon(mon_spare, "Skirmisher");
        if (r.skirm)
            setmonattr(mon_spare, k_skirmisher, r.skirm);
        mkmon(mon_spare + 1, "Other");
        if (r.skirm)
            setmonattr(mon_spare + 1, k_skirmisher, r.skirm);
        if (r.formation == 3 && r.skirm == 0) {
            // one member lacks it, the others have it
            setmonattr(mon_spare + 1, k_skirmisher, 2);
            unit[2].mnr = mon_spare + 1;
            unit[3].mnr = mon_spare + 1;
        }
        setformation(0, r.formation);
        EXPECT_EQ(squadmorale(KEY), r.want);
        EXPECT_EQ(text(KEY), r.text);
    }
}

TEST_F(Squad, UndeadBesideTheLivingLoseOne)
{
    army(mon_man, 3, mon_ghoul);
    EXPECT_EQ(squadmorale(KEY), 0);
    EXPECT_EQ(squadundeadcount(KEY), 3);
    mkunit(4, mon_man);
    unit[4].squad = KEY;
    mkunit(5, mon_man);
    unit[5].squad = KEY;
    clearsquadcache();
    EXPECT_EQ(squadmorale(KEY), -1);
    EXPECT_EQ(text(KEY), "Undead/demons and living in the same squad -1");
    EXPECT_EQ(squadunholycount(KEY), 3);
    EXPECT_EQ(squadtypecount(KEY, mon_man), 2);
}

TEST_F(Squad, NoLeaderNoBonusNoText)
{
    mkunit(1, mon_man);
    unit[1].squad = KEY;
    EXPECT_EQ(squadmorale(KEY), 0);
    EXPECT_EQ(text(KEY), "");
    EXPECT_EQ(squadmorale(-1), 0);
    char buf[4] = "abc";
    squadmoraletext(-1, buf, sizeof buf);
    EXPECT_STREQ(buf, "abc");
}

TEST_F(Squad, MoraleCacheServesOnlyWhileSwitchedOn)
{
    army(mon_leader, 2, mon_man);
    squadmoraleon = 1;
    EXPECT_EQ(squadmorale(KEY), 1);
    com[cn].batorder[0] = 4;
    EXPECT_EQ(squadmorale(KEY), 1);  // cached
    clearsquadmorale();
    EXPECT_EQ(squadmorale(KEY), 0);
    squadmoraleon = 0;
    com[cn].batorder[0] = 0;
    EXPECT_EQ(squadmorale(KEY), 1);
}

TEST_F(Squad, KeysSharingACacheEntryEvictEachOther)
{
    const int other = KEY + SQUADCACHE;
    army(mon_leader, 3, mon_man);
    com[cn].squad[1] = other;
    for (int i = 4; i <= 5; i++) {
        mkunit(i, mon_horse);
        unit[i].squad = other;
    }
    for (int round = 0; round < 3; round++) {
        EXPECT_EQ(squadsize(KEY), 3);
        EXPECT_EQ(squadsize(other), 2);
        EXPECT_EQ(squadsizesum(KEY), 6);
        EXPECT_EQ(squadsizesum(other), 6);
    }
    // A dropped entry is counted again.
    EXPECT_EQ(squadsize(KEY), 3);
    unit[1].hp = 0;
    EXPECT_EQ(squadsize(KEY), 3);
    dropsquadcache(KEY);
    EXPECT_EQ(squadsize(KEY), 2);
    unit[4].hp = 0;
    dropcomsquads(cn);
    EXPECT_EQ(squadsize(other), 1);
    dropsquadcache(-7);  // ignored
}

TEST_F(Squad, DisciplineOfWildSquads)
{
    army(mon_man, 2, mon_spare);
    mkmon(mon_spare, "Wild one");
    setmonattr(mon_spare, ukey::undisciplined, 4);
    EXPECT_EQ(squadundisciplined(KEY), 4);
    EXPECT_EQ(squadminattrundis(KEY, ukey::undisciplined, 0), 4);
    // A leader of the wild keeps them in order.
    mkmon(mon_spare + 1, "Wild leader");
    setmonattr(mon_spare + 1, ukey::undisleader, 1);
    unit[cap].mnr = mon_spare + 1;
    clearsquadcache();
    EXPECT_EQ(squadundisciplined(KEY), 0);
    // A lesser leader only when every wild member answers to him.
    delmonattr(mon_spare + 1, ukey::undisleader);
    setmonattr(mon_spare + 1, ukey::undisleader2, 1);
    clearsquadcache();
    EXPECT_EQ(squadundisciplined(KEY), 4);
    setmonattr(mon_spare, ukey::undisleader3, 1);
    clearsquadcache();
    EXPECT_EQ(squadundisciplined(KEY), 0);
    EXPECT_EQ(squadundisciplined(-1), 0);
}

TEST_F(Squad, AttributeTotalsOverMembers)
{
    army(mon_man, 3, mon_spare);
    mkmon(mon_spare, "A");
    setmonattr(mon_spare, ukey::standard, 2);
    unit[3].mnr = mon_man;
    EXPECT_EQ(squadattr(KEY, ukey::standard, 1), 4);
    EXPECT_EQ(squadattr(KEY, ukey::standard, 0), 2);
    EXPECT_EQ(squadattr(-1, ukey::standard, 1), 0);
    EXPECT_EQ(squadattr(KEY, ukey::none, 1), 0);
    EXPECT_EQ(squadminattr(KEY, ukey::standard, -3), 0);
    EXPECT_EQ(squadminattr(KEY + 9, ukey::standard, -3), -3);
    EXPECT_EQ(squadminattrundis(KEY, ukey::standard, 7), 7);
}

TEST_F(Squad, CompositionAndDescription)
{
    army(mon_leader, 7, mon_man);
    for (int i = 6; i <= 7; i++)
        unit[i].mnr = mon_ghoul;
    int t1, c1, t2, c2, t3, c3;
    EXPECT_EQ(sqc(prov_land, 0, KEY, &t1, &c1, &t2, &c2, &t3, &c3), 7);
    EXPECT_EQ(t1, mon_man);
    EXPECT_EQ(c1, 5);
    EXPECT_EQ(t2, mon_ghoul);
    EXPECT_EQ(c2, 2);
    EXPECT_EQ(t3, 0);
    EXPECT_EQ(c3, 0);
    char buf[100];
    EXPECT_EQ(sqde(prov_land, KEY, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "5 Spearmen and 2 other units");
    for (int i = 6; i <= 7; i++)
        unit[i].mnr = mon_man;
    EXPECT_EQ(sqde(prov_land, KEY, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "7 Spearmen");
    EXPECT_EQ(sqde(prov_forest, KEY, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "no one");
    std::strcpy(buf, "kept");
    EXPECT_EQ(sqde(0, KEY, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "kept");
    // Elsewhere only with anywhere set.
    EXPECT_EQ(sqc(prov_forest, 0, KEY, &t1, &c1, &t2, &c2, &t3, &c3), 0);
    EXPECT_EQ(sqc(-1, 1, KEY, &t1, &c1, &t2, &c2, &t3, &c3), 7);
    EXPECT_EQ(sqc(-1, 0, KEY, &t1, &c1, &t2, &c2, &t3, &c3), 0);
}

TEST_F(Squad, CompositionMergesTypesOfOneNameAndTiesGoLow)
{
    army(mon_leader, 6, mon_spare + 2);
    mkmon(mon_spare + 2, "Twin");
    mkmon(mon_spare + 1, "Twin");
    mkmon(mon_spare, "Single");
    unit[1].mnr = mon_spare + 1;
    unit[2].mnr = mon_spare;
    unit[3].mnr = mon_spare;
    unit[4].mnr = mon_spare;
    // Twins: 1 + 2 = 3 under the lower number; Singles 3: the tie goes low.
    int t1, c1, t2, c2, t3, c3;
    EXPECT_EQ(sqc(prov_land, 0, KEY, &t1, &c1, &t2, &c2, &t3, &c3), 6);
    EXPECT_EQ(t1, mon_spare);
    EXPECT_EQ(c1, 3);
    EXPECT_EQ(t2, mon_spare + 1);
    EXPECT_EQ(c2, 3);
    // Units in no squad, leaving out the commanders themselves.
    for (int i = 1; i <= 6; i++)
        unit[i].squad = -1;
    EXPECT_EQ(sqc(prov_land, 0, -1, &t1, &c1, &t2, &c2, &t3, &c3), 6);
    unit[3].mnr = -1;
    EXPECT_EXIT(sqc(prov_land, 0, -1, &t1, &c1, &t2, &c2, &t3, &c3),
                testing::ExitedWithCode(1), "sqc: bad m");
    EXPECT_EQ(sqde(prov_land, -1, nullptr, 0), 0);
}

TEST_F(Squad, ArmySupplyIsHalfTheArmysUseAndCachedWhileOn)
{
    army(mon_leader, 3, mon_man);
    unit[3].lnr = prov_forest;  // wherever it stands
    int sum = us(cap) + us(1) + us(2) + us(3);
    EXPECT_EQ(armysupply(cn), sum / 2);
    armysupplycache(1);
    EXPECT_EQ(armysupply(cn), sum / 2);
    unit[3].hp = 0;
    EXPECT_EQ(armysupply(cn), sum / 2);  // cached
    armysupplycache(1);                   // already on: kept
    EXPECT_EQ(armysupply(cn), sum / 2);
    armysupplycache(-1);
    int fresh = (us(cap) + us(1) + us(2)) / 2;
    EXPECT_EQ(armysupply(cn), fresh);
    armysupplycache(0);
    EXPECT_EQ(armysupply(-1), 0);
    com[cn].unr = -1;
    EXPECT_EQ(armysupply(cn), 0);
}

TEST_F(Squad, ArmedMembersCarryAMissileWeapon)
{
    const int sling = 760;
    clearweapon(sling);
    setweapname(sling, "Sling");
    weapon[sling].range = 20;
    weapon[sling].ammo = 10;
    weapon[sling].flags = wf_mundane;
    army(mon_leader, 3, mon_man);
    EXPECT_EQ(squadarmedcount(KEY), 0);
    mkmon(mon_spare, "Slinger");
    addmonweapon(mon_spare, sling);
    unit[1].mnr = mon_spare;
    unit[2].mnr = mon_spare;
    EXPECT_EQ(squadarmedcount(KEY), 2);
    unit[2].hp = 0;
    EXPECT_EQ(squadarmedcount(KEY), 1);
    EXPECT_EQ(squadarmedcount(-1), 0);
}

// Random worlds: every cached answer equals the answer of an empty cache.
TEST_F(Squad, CachesOnAndOffGiveIdenticalAnswers)
{
    std::mt19937 gen(2024);
    for (int world = 0; world < 5; world++) {
        SetUp();
        const int keys[] = {KEY, KEY + 1, KEY + SQUADCACHE, KEY + 128, KEY + 2 * SQUADCACHE};
        int leaders[] = {mon_leader, mon_poorlead, mon_man};
        for (int c = 0; c < 3; c++) {
            int u = mkunit(c, leaders[gen() % 3]);
            mkcom(c, u);
        }
        for (int k = 0; k < 5; k++)
            com[k % 3].squad[k / 3 + (k % 3 == 0 ? 1 : 0)] = keys[k];
        mkmon(mon_spare, "Wild");
        setmonattr(mon_spare, ukey::undisciplined, 3);
        setmonattr(mon_spare, ukey::standard, 1);
        const int types[] = {mon_man, mon_ghoul, mon_horse, mon_spare, mon_statue};
        for (int u = 3; u < 400; u++) {
            mkunit(u, types[gen() % 5]);
            unit[u].squad = gen() % 7 == 0 ? -1 : keys[gen() % 5];
            if (gen() % 9 == 0)
                unit[u].hp = 0;
            if (gen() % 11 == 0)
                unit[u].master = 3;
            com[gen() % 3].squadflag[gen() % 5] = static_cast<uint8_t>(gen() % 5);
        }
        auto answers = [&](int key) {
            return std::array<int, 4>{squadsize(key), squadsizesum(key), squadundisciplined(key),
                                      squadmorale(key)};
        };
        std::array<int, 4> fresh[5];
        for (int k = 0; k < 5; k++) {
            clearsquadcache();
            squadmoraleon = 0;
            fresh[k] = answers(keys[k]);
        }
        clearsquadcache();
        clearsquadmorale();
        squadmoraleon = 1;
        for (int pass = 0; pass < 3; pass++)
            for (int i = 0; i < 5; i++) {
                int k = static_cast<int>(gen() % 5);
                EXPECT_EQ(answers(keys[k]), fresh[k]) << "world " << world << " key " << k;
            }
        squadmoraleon = 0;
    }
}

// The battle's squad index against the walk of the commanders: random
// commanders take, drop and share keys, die and come back, highestcom
// falls and rises; after every change (said as the game's writers say it)
// the index answers each key as the walk does, the slot included.
TEST_F(Squad, IndexAnswersAsTheWalkThroughEveryChange)
{
    std::mt19937 gen(39);
    constexpr int coms = 40, pool = 60;
    for (int c = 0; c < coms; c++) mkcom(c, mkunit(c, mon_leader));
    highestcom = coms - 1;
    auto keyof = [](int k) { return KEY + k * 7; };
    squadindexstart();
    int misses = 0, checked = 0;
    for (int step = 0; step < 3000; step++) {
        const int c = static_cast<int>(gen() % coms);
        bool said = true;
        switch (gen() % 6) {
        case 0:
        case 1:
        case 2:  // a slot takes a key, now and then one another commander holds
            com[c].squad[gen() % COMSQUADS] = keyof(static_cast<int>(gen() % pool));
            break;
        case 3:  // a slot is emptied
            com[c].squad[gen() % COMSQUADS] = -1;
            break;
        case 4:  // the commander falls, or a fallen one is made again
            com[c].unr = com[c].unr >= 0 ? -1 : c;
            break;
        default:  // the top of the table moves (no notice: the index sees it)
            highestcom = coms / 2 + static_cast<int>(gen() % (coms / 2));
            said = false;
            break;
        }
        if (said) comsquadschanged();
        misses += squadindexverify(nullptr, 0);
        for (int k = 0; k < pool; k += 1 + static_cast<int>(gen() % 5)) {
            const int key = keyof(k);
            int held = 0;
            for (int d = 0; d <= highestcom; d++)
                for (int i = 0; i < COMSQUADS; i++) held += com[d].unr >= 0 && com[d].squad[i] == key;
            const int got = squad2com(key), slot = squadslot;
            // The walk for the slot; with a key held twice the memo may keep
            // the commander it found last, as it always did.
            const int want = squad2com2(key);
            if (held > 1) continue;
            checked++;
            EXPECT_EQ(got, want) << "step " << step << " key " << k;
            EXPECT_EQ(slot, want >= 0 ? comsquadslot(want, key) : -1) << "step " << step << " key " << k;
        }
        misses += squadindexverify(nullptr, 0);
    }
    squadindexstop();
    EXPECT_EQ(misses, 0);
    EXPECT_GT(checked, 10000);
}

// A write left unsaid: a holder that no longer holds its key is found out
// at the question, a key given without notice by the check.
TEST_F(Squad, IndexFindsOutAHolderGoneAndTheCheckAKeyUnsaid)
{
    army(mon_leader, 2, mon_man);
    mkcom(1, mkunit(10, mon_leader));
    highestcom = 1;
    squadindexstart();
    EXPECT_EQ(squad2com(KEY), cn);
    com[cn].squad[0] = -1;  // unsaid
    com[1].squad[3] = KEY;  // unsaid
    EXPECT_EQ(squad2com(KEY), 1);
    EXPECT_EQ(squadslot, 3);
    EXPECT_EQ(squadindexverify(nullptr, 0), 0);
    com[1].squad[4] = KEY + 1;  // unsaid: the index still holds no such key
    const int32_t members[] = {1, 2};
    unit[2].squad = KEY + 1;
    EXPECT_EQ(squadindexverify(members, 2), 2) << "the commander's slot and the member";
    EXPECT_EQ(squadindexverify(nullptr, 0), 1) << "the commanders' own keys alone";
    comsquadschanged();
    EXPECT_EQ(squadindexverify(members, 2), 0);
    EXPECT_EQ(squad2com(KEY + 1), 1);
    EXPECT_EQ(squadslot, 4);
    squadindexstop();
    com[1].squad[4] = -1;  // off: the walk answers at once
    EXPECT_EQ(squad2com(KEY + 1), -1);
}

}  // namespace
}  // namespace pfx

namespace pfx {
namespace {

// A game loaded after another: its squads reuse the same keys, and the
// sizes kept for the last world's squads answer for none of them.
TEST_F(Squad, AWorldResetForgetsTheKeptSquadSizes)
{
    army(mon_leader, 3, mon_man);
    ASSERT_EQ(squadsize(KEY), 3);
    clearworld(1);
    army(mon_leader, 1, mon_man);
    EXPECT_EQ(squadsize(KEY), 1);
}

}  // namespace
}  // namespace pfx
