// Small fixture rows for the combat value tests: a few creature types,
// weapons, armours and items, units built from them, and a plain land
// province and a sea province.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "world/battle/battlefield.h"
#include "world/tables/item.h"
#include "runtime/exit.h"
#include "world/tables/armor.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"

#include "fixture_common.h"

namespace cfx {

// Row numbers the fixtures use.
constexpr int mon_soldier = 300;
constexpr int mon_horse = 301;
constexpr int mon_beast = 302;
constexpr int wpn_spear = 700;
constexpr int wpn_greatsword = 701;
constexpr int wpn_claw = 702;
constexpr int wpn_bite = 703;
constexpr int wpn_javelin = 704;
constexpr int wpn_lance = 705;
constexpr int arm_shield = 400;
constexpr int arm_helmet = 401;
constexpr int arm_mail = 402;
constexpr int item_sword = 50;
constexpr int item_hat = 51;
constexpr int prov_land = 10;
constexpr int prov_sea = 11;

// Humanoid with two arms and a head.
inline void mkmon(int mnr, monstats s, uint64_t flags = 0)
{
    fxcommon::basemon(mnr, "Fixture", s, flags);
}

// Clears the row first, so whatever is not passed in, damage included, stays as clearweapon leaves
// it. A test that depends on damage has to set it. Every weapon made here also gets wf_mundane on
// top of the given flags.
inline void mkweapon(int wnr, int att, int def, int len, int range, uint64_t flags)
{
    clearweapon(wnr);
    setweapname(wnr, "Fixture weapon");
    weapon[wnr].att = static_cast<int16_t>(att);
    weapon[wnr].def = static_cast<int16_t>(def);
    weapon[wnr].len = static_cast<int16_t>(len);
    weapon[wnr].range = static_cast<int16_t>(range);
    weapon[wnr].flags = flags | wf_mundane;
}

// One protection entry of an armour: a body location and the protection it gives there.
struct prot {
    int loc, value;
};

// Entries fill the armour's slots from 0 in list order, so the list must not be longer than the
// row's prot array. Body mail, for example, takes slots 0 to 2 for body, arms and legs.
inline void mkarmor(int anr, int type, int def, int enc, std::initializer_list<prot> prots)
{
    cleararmor(anr);
    setarmname(anr, "Fixture armour");
    armor[anr].type = static_cast<int16_t>(type);
    armor[anr].def = static_cast<int16_t>(def);
    armor[anr].enc = static_cast<int16_t>(enc);
    int i = 0;
    for (prot p : prots) {
        armor[anr].prot[i].loc = static_cast<int16_t>(p.loc);
        armor[anr].prot[i].value = static_cast<int16_t>(p.value);
        i++;
    }
}

inline void mkitem(int inr, int type, int wnr, int anr)
{
    // This clears the row, so the type, weapon and armour have to be written after it.
    fxcommon::baseitem(inr);
    itemrow(inr).type = static_cast<int8_t>(type);
    itemrow(inr).weapon = static_cast<int16_t>(wnr);
    itemrow(inr).armor = static_cast<int16_t>(anr);
}

// A living unit of the type, owned by nation 5, standing in lnr.
inline int mkunit(int unr, int mnr, int lnr = -1)
{
    // Hit points come from the creature type, so the type must be built first: a horse starts with
    // 20. A type with none gets 1, which keeps the unit alive.
    unitrec &u = fxcommon::baseunit(unr, mnr, monster[mnr].hp > 0 ? monster[mnr].hp : 1, lnr, 5);
    u.homelnr = -1;
    // This also sets the unit's commander link to -1, so mkcom has to come after mkunit. Building
    // the unit again would cut the link.
    fxcommon::unlinkunit(u);
    return unr;
}

// Makes the unit a commander in slot cnr.
inline int mkcom(int cnr, int unr)
{
    comrec &c = fxcommon::basecom(cnr, unr);
    std::memset(c.itemflag, 0, sizeof c.itemflag);
    return cnr;
}

using fxcommon::mkgroup;

// The world is cleared once for the suite, while the rows below are rebuilt before each test, so a
// test may change them freely.
class CombatFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { clearworld(1); }

    void SetUp() override
    {
        // Reaches only units below 64 and commanders below 16. Tests that use higher rows have to
        // clear them on their own.
        fxcommon::clearfixturerows(64, 16);
        turn = 1;
        highestland = 20;
        landmap[prov_land].terrain = 0;
        landmap[prov_sea].terrain = tmask(tb_sea);
        land[prov_land].domstr = 0;
        land[prov_sea].domstr = 0;

        monstats s;  // hp 10, prot 0, mr 10, mor 10, str 10, att 10, def 10, prec 10, enc 1, ap 12, mapmove 14, size 2
        mkmon(mon_soldier, s);
        // Starts from the same defaults as the soldier, and only the four fields set here differ.
        monstats h;
        h.hp = 20;
        h.size = 3;
        h.ap = 20;
        h.mapmove = 20;
        mkmon(mon_horse, h);
        // Must follow mkmon, which makes every type a humanoid.
        monster[mon_horse].shape = shape_quadruped;
        mkmon(mon_beast, s);
        monster[mon_beast].shape = shape_quadruped;

        mkweapon(wpn_spear, 1, 2, 3, 0, wf_pierce);
        mkweapon(wpn_greatsword, 3, 1, 2, 0, wf_slash | wf_twohanded);
        mkweapon(wpn_claw, 2, 0, 0, 0, wf_slash | wf_natural);
        mkweapon(wpn_bite, 1, 0, 0, 0, wf_pierce | wf_natural | wf_bonus);
        mkweapon(wpn_javelin, 0, 0, 0, -2, wf_pierce);
        mkweapon(wpn_lance, 2, 0, 3, 0, wf_pierce);
        // These three rows are not among the fixture's own numbers. They are overwritten so that
        // tests meet known values: all blunt, with attack 0, -2 and -1.
        mkweapon(wpn_fist, 0, 0, 0, 0, wf_blunt);
        mkweapon(wpn_uselesskick, -2, 0, 0, 0, wf_blunt);
        mkweapon(wpn_headbutt, -1, 0, 0, 0, wf_blunt);

        mkarmor(arm_shield, armtype_shield, 4, 2, {{loc_shield, 15}});
        mkarmor(arm_helmet, armtype_helmet, 0, 0, {{loc_head, 4}});
        mkarmor(arm_mail, armtype_body, 0, 3, {{loc_body, 10}, {loc_arm, 6}, {loc_leg, 6}});

        // The item's two-handed type matches the wf_twohanded flag of the greatsword it carries.
        // The hat below has neither weapon nor armour, so it fills a helmet slot without bringing
        // an armour row.
        mkitem(item_sword, it_twohand, wpn_greatsword, 0);
        mkitem(item_hat, it_helmet, 0, 0);
    }
};

}  // namespace cfx
