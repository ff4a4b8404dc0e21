// Weapons struck and shot with, armour worn and protection by hit location,
// with items replacing the monster's own.
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/fixture_combat.h"
#include "world/units/unitarmor.h"
#include "world/units/unitweapons.h"

using namespace cfx;

namespace {

// Checks how a unit's weapons, body parts, armour and protection follow from its monster row, its
// afflictions and the items of its commander record. Each test fills the monster row, makes the
// unit and, where items matter, links a commander to it; later changes to any of these show in the
// next call. Tests that need a clean start midway call SetUp again, after which units must be made
// anew. The slot-by-slot lists come from two helpers, and the weapon helper also compares two ways
// of reading the same list.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

class UnitArms : public CombatFixture {
protected:
    // Reads slots until the first 0, so a gap would end the list, and 12 bounds the loop if no 0
    // comes. Every test that lists weapons through here therefore also checks that meleeweaponset
    // agrees with gmw.
    std::vector<int> weapons(int u)
    {
        std::vector<int> w;
        for (int i = 0; i < 12 && gmw(u, i) != 0; i++)
            w.push_back(gmw(u, i));
        // The whole list in one look holds the same weapons, up to the
        // first empty entry, and keeps to its capacity.
        int set[40];
        const int n = meleeweaponset(u, set, 40);
        std::vector<int> listed;
        for (int i = 0; i < n && set[i] != 0; i++) listed.push_back(set[i]);
        EXPECT_EQ(listed, w);
        // A single int is the whole buffer: with capacity 1 the function may write one entry and
        // must report 1, not the full length.
        int first = -7;
        EXPECT_EQ(meleeweaponset(u, &first, 1), n > 0 ? 1 : 0);
        if (n > 0) {
            EXPECT_EQ(first, set[0]);
        }
        return w;
    }
    std::vector<int> armours(int u)
    {
        std::vector<int> a;
        for (int i = 0; i < 12 && getarmor(u, i, nullptr, nullptr) != 0; i++)
            a.push_back(getarmor(u, i, nullptr, nullptr));
        return a;
    }
};

TEST_F(UnitArms, ItemWeaponsTakeTheHandsBonusWeaponsStay)
{
    addmonweapon(mon_soldier, wpn_claw);
    addmonweapon(mon_soldier, wpn_bite);
    int u = mkunit(1, mon_soldier);
    EXPECT_EQ(weapons(u), (std::vector<int>{wpn_claw, wpn_bite}));
    mkcom(0, u);
    com[0].itemslot[0] = item_sword;
    // The item's weapon takes the place of the claw, which needs a hand, while the bite is a bonus
    // weapon and stays behind it.
    EXPECT_EQ(weapons(u), (std::vector<int>{wpn_greatsword, wpn_bite}));
    unit[u].affl = bit(30);  // a two-handed weapon becomes a fist
    EXPECT_EQ(weapons(u), (std::vector<int>{wpn_fist, wpn_bite}));
    EXPECT_EQ(extraweapons(u), 0);
}

TEST_F(UnitArms, HandsLimitNaturalWeapons)
{
    addmonweapon(mon_soldier, wpn_greatsword);
    int u = mkunit(1, mon_soldier);
    EXPECT_EQ(weapons(u), (std::vector<int>{wpn_greatsword}));
    setmonattr(mon_soldier, ukey::itemslots, 0x2);  // one hand only
    EXPECT_EQ(armcount(u, nullptr), 1);
    EXPECT_EQ(weapons(u), (std::vector<int>{wpn_fist}));

    // No hands and no feet: the head is all that is left.
    int b = mkunit(2, mon_beast);
    setmonattr(mon_beast, ukey::itemslots, slots_noitem);
    EXPECT_EQ(armcount(b, nullptr), 0);
    EXPECT_EQ(weapons(b), (std::vector<int>{wpn_headbutt}));
    // An immobile monster loses even the headbutt, so the list is empty.
    monster[mon_beast].flags |= mf_immobile;
    EXPECT_EQ(weapons(b), (std::vector<int>{}));
}

TEST_F(UnitArms, BodyParts)
{
    int u = mkunit(1, mon_soldier);
    int total = -1;
    EXPECT_EQ(armcount(u, &total), 2);
    EXPECT_EQ(total, 2);
    // The attribute counts arms beyond the usual two: 2 + 2 = 4.
    setmonattr(mon_soldier, ukey::arms, 2);
    EXPECT_EQ(armcount(u, &total), 4);
    EXPECT_EQ(headcount(u), 1);
    EXPECT_EQ(nbrheads(u), 1);
    unit[u].affl = bit(31);
    EXPECT_EQ(losthead(u), 1);
    EXPECT_EQ(nbrheads(u), 0);
    // Eyes are counted apart from heads: the lost head above takes none away.
    EXPECT_EQ(eyecount(u, &total), 2);
    setmonattr(mon_soldier, ukey::eyes, 1);
    EXPECT_EQ(eyecount(u, &total), 3);
    EXPECT_EQ(total, 3);
}

TEST_F(UnitArms, AttackWithEachWeapon)
{
    addmonweapon(mon_soldier, wpn_spear);
    int u = mkunit(1, mon_soldier);
    EXPECT_EQ(gwa(u, 0), 11);
    addmonweapon(mon_soldier, wpn_claw);
    addmonweapon(mon_soldier, wpn_bite);
    // The penalty is the sum of both lengths, spear 3 and claw 0, and each wielded weapon pays all
    // of it.
    EXPECT_EQ(gwa(u, 0), 11 - 3);  // two wielded weapons cost their lengths
    EXPECT_EQ(gwa(u, 1), 12 - 3);
    EXPECT_EQ(gwa(u, 2), 11);      // a bonus weapon pays nothing
    EXPECT_EQ(extraweapons(u), 1);
    // Ambidextrous 2 takes the penalty of 3 down to 1, so 11 becomes 10.
    setmonattr(mon_soldier, ukey::ambidextrous, 2);
    EXPECT_EQ(gwa(u, 0), 10);
    EXPECT_EQ(gwa(u, 5), 0);
}

TEST_F(UnitArms, LengthsAndRanges)
{
    int u = mkunit(1, mon_soldier);
    EXPECT_EQ(weaponlength(u, wpn_spear), 3);
    EXPECT_EQ(weaponlength(u, wpn_claw), 0);
    EXPECT_EQ(weaponlength(u, 0), 0);
    monster[mon_soldier].size = 6;
    EXPECT_EQ(weaponlength(u, wpn_spear), 4);
    EXPECT_EQ(shortestlength(u), 1);  // a fist grows with its wielder

    SetUp();
    monster[mon_soldier].str = 14;
    addmonweapon(mon_soldier, wpn_javelin);
    u = mkunit(1, mon_soldier);
    EXPECT_EQ(getitemweapon(u, 0), wpn_javelin);
    EXPECT_EQ(weaponrange(u, 0), 7);  // strength 14 over 2
    int range = 0, shots = -1;
    EXPECT_EQ(getmissileweapon(u, &range, &shots), wpn_javelin);
    EXPECT_EQ(range, 7);
    // A bonus in percent, rounded down: 7 x 150 / 100 = 10.
    setmonattr(mon_soldier, ukey::missilerange, 50);
    EXPECT_EQ(weaponrange(u, 0), 10);
    unit[u].lnr = prov_sea;  // not usable under water
    EXPECT_EQ(getmissileweapon(u, &range, &shots), 0);
}

TEST_F(UnitArms, HeadItemHidesTheNaturalHelmet)
{
    addmonarmor(mon_soldier, arm_helmet);
    addmonarmor(mon_soldier, arm_mail);
    int u = mkunit(1, mon_soldier);
    EXPECT_EQ(armours(u), (std::vector<int>{arm_helmet, arm_mail}));
    mkcom(0, u);
    EXPECT_EQ(armours(u), (std::vector<int>{arm_helmet, arm_mail}));
    // Slot 12 holds headgear. Wearing anything there drops the natural helmet, even if the item
    // protects nothing, so the head ends at 0 while the mail stays.
    com[0].itemslot[12] = item_hat;  // gives no armour at all
    EXPECT_EQ(armours(u), (std::vector<int>{arm_mail}));
    EXPECT_EQ(locprot(u, loc_head), 0);
}

TEST_F(UnitArms, DamagedShieldsProtectLess)
{
    addmonarmor(mon_soldier, arm_shield);
    int u = mkunit(1, mon_soldier);
    // Bit 47 means damaged and leaves four fifths (15 gives 12); bit 48 means broken and leaves
    // half, rounded down to 7. With both set, broken wins and the losses do not add up.
    struct { uint64_t affl; int cond, prot; } rows[] = {{0, 0, 15}, {bit(47), 1, 12}, {bit(48), 2, 7}, {bit(47) | bit(48), 2, 7}};
    for (auto r : rows) {
        unit[u].affl = r.affl;
        int cond = -1, item = -1;
        EXPECT_EQ(getarmor(u, 0, &cond, &item), arm_shield);
        EXPECT_EQ(cond, r.cond);
        EXPECT_EQ(item, 0);
        EXPECT_EQ(getshldprt2(u), r.prot);
        EXPECT_EQ(locprot(u, loc_shield), r.prot);
    }
    // The last row left the shield broken, yet it still counts as a shield and keeps its defence.
    EXPECT_EQ(hasshld(u), 1);
    EXPECT_EQ(getshlddef(u), 4);
}

TEST_F(UnitArms, NaturalProtectionFillsWhatArmourLeaves)
{
    // Natural protection fades as armour nears 40: armour + natural x (40 - armour) / 40. So 20
    // and 10 give 20 + 5 = 25, 30 and 25 give 36.25, cut to 36, and at 40 nothing is added.
    struct { int armour, natural, prot; } rows[] = {{40, 10, 40}, {20, 10, 25}, {0, 10, 10}, {0, 0, 0}, {10, 0, 10}, {30, 25, 36}};
    for (auto r : rows) {
        SetUp();
        mkarmor(arm_mail, armtype_body, 0, 0, {{loc_whole, r.armour}});
        addmonarmor(mon_soldier, arm_mail);
        monster[mon_soldier].prot = static_cast<int16_t>(r.natural);
        int u = mkunit(1, mon_soldier);
        EXPECT_EQ(getprot(u, 0), r.prot) << r.armour << " + " << r.natural;
    }
}

TEST_F(UnitArms, ProtectionByLocation)
{
    addmonarmor(mon_soldier, arm_helmet);
    addmonarmor(mon_soldier, arm_mail);
    int u = mkunit(1, mon_soldier);
    EXPECT_EQ(locprot(u, loc_head), 4);
    EXPECT_EQ(locprot(u, loc_body), 10);
    EXPECT_EQ(locprot(u, loc_arm), 6);
    int head = -1, body = -1;
    // Body counts twice, and head, arm and leg once each: 36 / 5 = 7. The separate body figure
    // leaves the head out: 32 / 4 = 8.
    EXPECT_EQ(getprot2(u, 0, &head, &body), (4 + 20 + 6 + 6) / 5);
    EXPECT_EQ(head, 4);
    EXPECT_EQ(body, (20 + 6 + 6) / 4);
    unit[u].flags = bit(6);  // every protection pair counts 3 more
    EXPECT_EQ(locprot(u, loc_body), 13);
}

TEST_F(UnitArms, ArmourRowLookups)
{
    EXPECT_EQ(armorheadprot(arm_helmet), 4);
    EXPECT_EQ(armorbodyprot(arm_mail), (20 + 6 + 6) / 4);
    EXPECT_EQ(armorshieldprot(arm_shield), 15);
    EXPECT_EQ(armorbodyprot(0), 0);
    // Locations 0 and 6 lie just outside the named ones and give "nil", as does -1.
    const char *names[] = {"nil", "head", "body", "arm", "leg", "shield", "nil"};
    for (int l = 0; l <= 6; l++)
        EXPECT_STREQ(armorlocname(l), names[l]);
    EXPECT_STREQ(armorlocname(-1), "nil");

    EXPECT_EQ(armorattr(arm_mail, ukey::magicarmor), 0);
    setarmorattr(arm_mail, ukey::magicarmor, 1);
    setarmorattr(arm_mail, ukey::armormapmove, 3);
    // Setting a key again must replace its value in place. Two keys fill entries 0 and 1, so entry
    // 2 stays 0 in the check below.
    setarmorattr(arm_mail, ukey::magicarmor, 2);
    EXPECT_EQ(armorattr(arm_mail, ukey::magicarmor), 2);
    EXPECT_EQ(armorattrdef(arm_mail, ukey::iceprot, -5), -5);
    EXPECT_EQ(armor[arm_mail].attrkey[2], 0);

    // -99 stands for no armormapmove. The penalty is then twice the encumbrance, and magic armour
    // counts one point less but not below zero: 3 gives 6, or 4 when magic. A given value replaces
    // the sum. The first row also needs mkarmor to clear the attributes set above.
    struct { int enc, given, magic, pen; } rows[] = {{3, -99, 0, 6}, {2, -99, 0, 4}, {3, -99, 1, 4}, {0, -99, 1, 0}, {3, 1, 0, 1}, {-1, -99, 0, -2}};
    for (auto r : rows) {
        mkarmor(arm_mail, armtype_body, 0, r.enc, {});
        if (r.given != -99)
            setarmorattr(arm_mail, ukey::armormapmove, r.given);
        if (r.magic)
            setarmorattr(arm_mail, ukey::magicarmor, r.magic);
        EXPECT_EQ(armormovepen(arm_mail), r.pen) << r.enc << " " << r.given << " " << r.magic;
    }
}

TEST_F(UnitArms, WeaponAttributesAndFlagTests)
{
    EXPECT_EQ(weaponattr(wpn_spear, ukey::flail), 0);
    setweaponattr(wpn_spear, ukey::flail, 1);
    setweaponattr(wpn_spear, ukey::iceweapon, 2);
    setweaponattr(wpn_spear, ukey::flail, 4);
    EXPECT_EQ(weaponattr(wpn_spear, ukey::flail), 4);
    EXPECT_EQ(weaponattrdef(wpn_spear, ukey::uwrange, 7), 7);
    EXPECT_EQ(weaponattr(0, ukey::flail), 0);

    // Mode 0x20 passes the greatsword but not the spear. Mode 1 turns the spear away because of
    // the iceweapon attribute set above, so these rows depend on that earlier call.
    struct { int wnr, mode, result; } rows[] = {
        {0, 0, 0}, {wpn_bite, 0, 0}, {wpn_claw, 0, 0},
        {wpn_spear, 0, 1}, {wpn_spear, 0x20, 0}, {wpn_greatsword, 0x20, 1},
        {wpn_spear, 1, 0},  // an ice weapon
        {wpn_greatsword, 1, 1},
    };
    for (auto r : rows)
        EXPECT_EQ(weaponflagtest(r.wnr, 0, r.mode), r.result) << r.wnr << " " << r.mode;
}

}  // namespace
