// A small world for the order rules: nation A's home province with fort,
// laboratory and temple, a sea beside it, a province of nation B and a
// second province of A without a fort; a mage of A at home, a spell and two
// items to order, and stores to pay from. Rebuilt before every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "orders/rho.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

#include "tests/world/fixture_common.h"

namespace ofx {

using fxcommon::ukv;

constexpr int nat_a = 8;   // a human player
constexpr int nat_b = 9;   // a rival
constexpr int nat_c = 10;  // a computer player
constexpr int home = 1;    // A's: fort, laboratory, temple
constexpr int sea = 2;
constexpr int rival = 3;   // B's
constexpr int field = 4;   // A's, no fort
constexpr int far = 5;     // A's, beyond the rival
constexpr int mon_mage = 330;
constexpr int mon_rider = 331;  // rides mon_horse
constexpr int mon_horse = 332;
constexpr int mon_soldier = 333;
constexpr int spell_bolt = 60;   // a Fire ritual
constexpr int spell_death = 61;  // a Death ritual
constexpr int spell_wish = 62;   // a wish
constexpr int item_blade = 70;   // Fire 1
constexpr int item_staff = 71;   // Fire 1 and Earth 1
constexpr int item_lab = 72;     // stays in the laboratory
constexpr int fort_tower = 1;
constexpr int mage = 0;          // commander 0, unit 100

inline void mkland(int lnr, int owner, std::initializer_list<int> bits = {})
{
    clearland(lnr);
    for (int b : bits) landmap[lnr].terrain |= tmask(b);
    land[lnr].owner = static_cast<int16_t>(owner);
    land[lnr].fortowner = static_cast<int16_t>(owner);
    land[lnr].knows[nat_a] = 1;  // A knows the whole small map
    std::snprintf(land[lnr].name, sizeof land[lnr].name, "Province %d", lnr);
    clearscalecache(lnr);
}

inline void playnation(int nat, int controller)
{
    std::memset(&nation[nat], 0, sizeof(nationrec));
    nation[nat].era = 1;
    kingdom[nat].controller = static_cast<int16_t>(controller);
    kingdom[nat].nationnr = static_cast<int16_t>(nat);
    kingdom[nat].capital = -1;
    kingdom[nat].god = -1;
    kingdom[nat].gold = 1000;
    for (int &g : kingdom[nat].gems) g = 100;
    for (int16_t &i : kingdom[nat].labitem) i = -1;
    kingdom[nat].labitem[0] = item_lab;
    dominion[nat].attrkey[0] = 0;
    spellstuff[nat].reslevel[3] = 9;  // Construction: every item
    spellbook[nat][0] = spell_bolt;
    spellbook[nat][1] = spell_death;
    spellbook[nat][2] = -1;
}

inline void mkmon(int mnr, uint64_t flags = 0, std::initializer_list<ukv> attrs = {})
{
    fxcommon::basemon(mnr, "Fixture", monstats{}, flags);
    for (ukv a : attrs) addmonattr(mnr, a.key, a.value);
}

// A commander of mon_mage in lnr for the nation, with path levels.
inline int mkmage(int cnr, int lnr, int owner = nat_a, std::initializer_list<int> paths = {1})
{
    const int unr = 100 + cnr;
    fxcommon::baseunit(unr, mon_mage, 10, lnr, owner).homelnr = static_cast<int16_t>(lnr);
    fxcommon::unlinkunit(unit[unr]);
    comrec &c = fxcommon::basecom(cnr, unr);
    std::memset(c.path, 0, sizeof c.path);
    std::snprintf(c.name, sizeof c.name, "Mage %d", cnr);
    int p = 0;
    for (int v : paths) c.path[p++] = static_cast<uint8_t>(v);
    c.hostorder = 0;
    std::memset(c.orderarg, 0, sizeof c.orderarg);
    return cnr;
}

inline void mkspell(int snr, const char *name, int path, int gems, int effect)
{
    clearspell(snr);
    setspellname(snr, name);
    spell[snr].school = 0;
    spell[snr].reslevel = 0;
    spell[snr].path[0] = static_cast<int8_t>(path);
    spell[snr].path[1] = -1;
    spell[snr].pathlevel[0] = 1;
    spell[snr].gems = static_cast<int16_t>(gems);
    spell[snr].effect = effect;
}

inline void mkitem(int inr, const char *name, int path1, int level1, int path2, int level2)
{
    fxcommon::baseitem(inr);
    setitemname(inr, name);
    item[inr].constlevel = 0;
    item[inr].mainpath = static_cast<int8_t>(path1);
    item[inr].mainlevel = static_cast<int8_t>(level1);
    item[inr].path2 = static_cast<int8_t>(path2);
    item[inr].level2 = static_cast<int8_t>(level2);
    itemsinplay[inr] = 0;
}

class OrderWorld : public testing::Test {
protected:
    static void SetUpTestSuite() { clearworld(1); }

    // The tower is a row of the game's own fort table and the era a game
    // setting: tests bend both (and some call SetUp again for each row of
    // cases), so they are kept once a test and put back at its end.
    OrderWorld() : keptfort(fort[fort_tower]), keptinfo(gameinfo)
    {
        for (int n = FIRSTPLAYED; n <= LASTPLAYED; n++) {
            keptnation[n - FIRSTPLAYED] = nation[n];
            keptkingdom[n - FIRSTPLAYED] = kingdom[n];
        }
    }

    void SetUp() override
    {
        fxcommon::clearfixturerows(400, 64);
        provattrcache(0);
        turn = 0;
        clearrhostack();
        highestland = 6;
        for (int l = 1; l <= 6; l++) mkland(l, 0);
        mkland(home, nat_a);
        mkland(sea, 0, {tb_sea});
        mkland(rival, nat_b);
        mkland(field, nat_a);
        mkland(far, nat_a);
        fxcommon::linkprovs(home, sea);
        fxcommon::linkprovs(home, field);
        fxcommon::linkprovs(sea, rival);
        fxcommon::linkprovs(rival, far);
        land[home].fortnr = fort_tower;
        fort[fort_tower].cost = 250;
        land[home].lab = 1;
        land[home].temple = 1;
        for (int n = 5; n < 16; n++) playnation(n, 0);
        playnation(nat_a, 1);
        playnation(nat_b, 1);
        playnation(nat_c, 2);
        mkmon(mon_mage);
        mkmon(mon_soldier);
        mkmon(mon_horse);
        mkmon(mon_rider, 0, {{ukey::mountmnr, mon_horse}});
        monster[mon_soldier].gcost = 10;
        monster[mon_rider].gcost = 30;
        monster[mon_mage].gcost = 50;
        mkspell(spell_bolt, "Ember Rain", 0, 5, 10001);
        mkspell(spell_death, "Grave Hush", 5, 8, 10001);
        mkspell(spell_wish, "Bright Asking", 4, 7, 10034);
        mkitem(item_blade, "Cinder Blade", 0, 1, -1, 0);
        mkitem(item_staff, "Rootfire Staff", 0, 1, 3, 1);
        mkitem(item_lab, "Glass Lantern", 1, 1, -1, 0);
        mkmage(mage, home);
    }

    // The nations the world plays go back as they were: a later test of
    // another fixture finds no human player of this one.
    void TearDown() override
    {
        fort[fort_tower] = keptfort;
        gameinfo = keptinfo;
        for (int n = FIRSTPLAYED; n <= LASTPLAYED; n++) {
            nation[n] = keptnation[n - FIRSTPLAYED];
            kingdom[n] = keptkingdom[n - FIRSTPLAYED];
        }
    }

private:
    static constexpr int FIRSTPLAYED = 5, LASTPLAYED = 15;  // the nations SetUp plays
    fortrec keptfort;
    gameinforec keptinfo;
    nationrec keptnation[LASTPLAYED - FIRSTPLAYED + 1];
    kingdomrec keptkingdom[LASTPLAYED - FIRSTPLAYED + 1];
};

// Gold, gems and laboratory of a nation, to compare before and after.
struct stores {
    int gold;
    int gems[10];
    int16_t lab[LABITEMS];

    static stores of(int nat)
    {
        stores s{};
        s.gold = kingdom[nat].gold;
        for (int p = 0; p < 10; p++) s.gems[p] = kingdom[nat].gems[p];
        std::memcpy(s.lab, kingdom[nat].labitem, sizeof s.lab);
        return s;
    }
    bool operator==(const stores &o) const
    {
        return gold == o.gold && std::memcmp(gems, o.gems, sizeof gems) == 0 &&
               std::memcmp(lab, o.lab, sizeof lab) == 0;
    }
};

}  // namespace ofx
