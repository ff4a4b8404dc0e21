// The combat values read a unit's sight and survival attributes in one
// walk; the answers from those gathered values must be the ones the plain
// questions give, for every kind of unit that could make them differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/world/fixture_combat.h"
#include "world/provinces/scales.h"
#include "world/armies/comlinks.h"
#include "world/tables/armor.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitweapons.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"

using namespace cfx;

namespace {

// Checks that values gathered in one pass agree with the same values asked one question at a time.
// Each row prepares a soldier in a real province, then both ways are run on him and compared, so
// most rows carry no expected number. The four tables cover sight and survival, protection by
// location, formation fighting and powers. Types, items and provinces are shared tables written in
// place, which is why every row starts with SetUp.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
// An item row with no fixed content: each case that uses it fills in the attributes it needs
// first.
constexpr int item_eye = 52;

// Writes key and strength under the same index. The caller picks the slot, so two effects on one
// unit do not overwrite each other, and a high slot tests that the walk goes on past the lower
// ones.
void effect(int u, int slot, ukey k, int64_t v)
{
    unit[u].effkey[slot] = static_cast<int16_t>(keynr(k));
    unit[u].effval[slot] = v;
}

// Unlike a table of fixed results, a row holds just a name and a change, because the plain
// questions supply what to expect.
struct sightcase {
    const char *name;
    std::function<void(int)> setup;  // given the soldier's unit number
};

class GatheredAttrs : public CombatFixture {};

TEST_F(GatheredAttrs, SightAndSurvivalAnswerAsTheLookupsOneByOne)
{
    const sightcase cases[] = {
        {"plain soldier", [](int) {}},
        {"blind type", [](int) { setmonattr(mon_soldier, ukey::blind, 1); }},
        {"eyeless type", [](int) { setmonattr(mon_soldier, ukey::eyes, -2); }},
        {"one eyed type, an eye lost", [](int u) { setmonattr(mon_soldier, ukey::eyes, -1); effect(u, 3, ukey::eyeslost, 1); }},
        {"eyes lost", [](int u) { effect(u, 0, ukey::eyeslost, 2); }},
        {"blinded", [](int u) { unit[u].affl = bit(12); }},
        {"last head lost", [](int u) { unit[u].affl = bit(31); }},
        {"true blindness carried", [](int u) {
             // True blindness comes from a carried item here, while the rows for blind types use
             // the type's own list.
             fxcommon::attritem(item_eye, it_misc, {{ukey::trueblind, 1}});
             unit[u].carrieditem = item_eye;
         }},
        {"plain soldier in a cave", [](int u) { landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"demon in a cave", [](int u) { monster[mon_soldier].flags = mf_demon; landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"seer of spirits in a cave", [](int u) { effect(u, 5, ukey::spiritsight, 1); landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"half dark vision in a cave", [](int u) { setmonattr(mon_soldier, ukey::darkvision, 50); landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"dark vision from the flag word", [](int u) { unit[u].flags2 = bit(45); landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"commander with a seeing item in a cave", [](int u) {
             // One item gives both dark vision and a survival, so the sight walk and the survival
             // walk must each pick out their own key.
             fxcommon::attritem(item_eye, it_misc, {{ukey::darkvision, 100}, {ukey::swampsurvival, 1}});
             mkcom(2, u);
             com[2].itemslot[4] = item_eye;
             landmap[unit[u].lnr].terrain = tmask(tb_cave);
         }},
        {"blessed in a cave", [](int u) { unit[u].flags = bit(0); landmap[unit[u].lnr].terrain = tmask(tb_cave); }},
        {"out of any province", [](int u) { unit[u].lnr = -1; }},
        {"survivals from type, effect and float", [](int u) {
             // The type's flag and its attribute pull in opposite directions for mountains, and
             // the other survivals come from the attribute list and two effects, one of them
             // negative.
             monster[mon_soldier].flags = mf_mountainsurvival;
             setmonattr(mon_soldier, ukey::mountainsurvival, -1);
             setmonattr(mon_soldier, ukey::snowsurvival, 2);
             effect(u, 1, ukey::forestsurvival, 1);
             effect(u, 2, ukey::wastesurvival, -3);
             unit[u].flags = bit(52);
         }},
        {"mount carrying its rider's swimming", [](int u) {
             // The attribute lets the item serve the rider's mount as well. The soldier under test
             // is that mount, so his swimming has to be found through unit 3, its commander record
             // and the item in its slot.
             fxcommon::attritem(item_eye, it_misc, {{ukey::bestowtomount, 1}, {ukey::swimsurvival, 1}});
             mkunit(3, mon_soldier, prov_land);
             mkcom(2, 3);
             com[2].itemslot[0] = item_eye;
             mkgroup(3, {u});
         }},
    };
    for (const sightcase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The province is given because many setups index landmap by the unit's lnr.
        const int u = mkunit(1, mon_soldier, prov_land);
        c.setup(u);
        // The facts are gathered once, after the setup, and handed to each of the calls below.
        const sightfacts s = sightof(u);
        EXPECT_EQ(s.blind, unitattr(u, ukey::blind, 1));
        EXPECT_EQ(s.trueblind, unitattr(u, ukey::trueblind, 1));
        EXPECT_EQ(s.eyes, unitattr(u, ukey::eyes, 1));
        EXPECT_EQ(s.spiritsight, unitattr(u, ukey::spiritsight, 1));
        EXPECT_EQ(s.darkvision, unitattr(u, ukey::darkvision, 1));
        EXPECT_EQ(isblinded_with(u, s), isblinded(u));
        EXPECT_EQ(getdarkvision_with(u, s), getdarkvision(u));
        EXPECT_EQ(darkpenalty_with(u, s), darkpenalty(u));
        // The getters hand on the blessing they have already asked.
        sightfacts told = s;
        // Filling in the blessing spares the callee the question. The answer must be the same
        // whether it is handed over or left for the callee to find out.
        told.blessed = isblessed(u);
        EXPECT_EQ(getdarkvision_with(u, told), getdarkvision(u));
        EXPECT_EQ(darkpenalty_with(u, told), darkpenalty(u));
        int64_t v[6];
        // The values must stand in the order of survivalkeys, since monflags2_with is handed the
        // bare array without any keys.
        for (int i = 0; i < 6; i++) v[i] = unitattr(u, survivalkeys[i], 1);
        EXPECT_EQ(monflags2_with(u, v), getmonflags2(u));
    }
}

TEST_F(GatheredAttrs, SightOfDeadAndDyingUnits)
{
    // The blind type gives the test something to find: a dead unit must answer 0 although its type
    // says 1.
    const int u = mkunit(1, mon_soldier, prov_land);
    setmonattr(mon_soldier, ukey::blind, 1);
    unit[u].hp = 0;
    // The dead see nothing special: every value is the neutral one.
    const sightfacts dead = sightof(u);
    EXPECT_EQ(dead.blind, 0);
    EXPECT_EQ(isblinded_with(u, dead), isblinded(u));
    // While this object lives, the unit's attributes are read as if it still stood, though its hit
    // points stay 0. The facts gathered before it are out of date from here on, so sightof is
    // asked again.
    dyingscope dying(u);
    EXPECT_EQ(sightof(u).blind, 1);
    EXPECT_EQ(isblinded_with(u, sightof(u)), isblinded(u));
}

// The protection by location read in one look at the armour, against the
// location questions one at a time.
TEST_F(GatheredAttrs, ProtectionOfEveryLocationInOneLook)
{
    // The rows vary the armour itself, damage to it, the number of heads and protection that does
    // not come from armour, as each of these can change one location and not the others.
    const sightcase cases[] = {
        {"no armour", [](int) {}},
        {"mail, helmet and shield", [](int) {
             addmonarmor(mon_soldier, arm_mail);
             addmonarmor(mon_soldier, arm_helmet);
             addmonarmor(mon_soldier, arm_shield);
         }},
        {"damaged mail, broken helmet", [](int u) {
             addmonarmor(mon_soldier, arm_mail);
             addmonarmor(mon_soldier, arm_helmet);
             unit[u].affl = bit(43) | bit(46);
         }},
        {"whole-body armour and the hardened skin", [](int u) {
             // One piece protects the whole body and also names body and head apart, so the two
             // kinds of entry overlap on the same locations.
             mkarmor(arm_mail, armtype_body, 0, 3, {{loc_whole, 5}, {loc_body, 4}, {loc_head, 2}});
             addmonarmor(mon_soldier, arm_mail);
             unit[u].flags = bit(6);
         }},
        {"headless", [](int) {
             addmonarmor(mon_soldier, arm_helmet);
             // Takes the head out of the shape while the helmet stays on the type. The average
             // must then leave out both the helmet and the head's share.
             monster[mon_soldier].shape = shape_quadruped & ~shape_head;
         }},
        {"three heads share the helmet", [](int) {
             addmonarmor(mon_soldier, arm_helmet);
             // The mask has three bits set, one for each head.
             setmonattr(mon_soldier, ukey::itemslots, 0xe000);
         }},
        {"three heads, one lost", [](int u) {
             addmonarmor(mon_soldier, arm_helmet);
             setmonattr(mon_soldier, ukey::itemslots, 0xe000);
             unit[u].affl = bit(31);
         }},
        {"ice protection in the cold", [](int u) {
             setmonattr(mon_soldier, ukey::iceprot, 2);
             land[unit[u].lnr].scale[2] = 3;
             // The scale was written straight into the province, so a value remembered from before
             // has to be dropped.
             clearscalecache(unit[u].lnr);
         }},
        {"commander in worn armour", [](int u) {
             mkitem(item_hat, it_helmet, 0, arm_helmet);
             mkcom(2, u);
             com[2].itemslot[12] = item_hat;
             com[2].itemflag[12] = 0x100;
             addmonarmor(mon_soldier, arm_mail);
         }},
    };
    for (const sightcase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int u = mkunit(1, mon_soldier, prov_land);
        c.setup(u);
        // However many heads there are, they count as one share in the average, and none at all as
        // no share.
        const int heads = nbrheads(u) > 0 ? 1 : 0;
        const int head = heads ? locprot(u, loc_head) : 0;
        const int body = locprot(u, loc_body), arm = locprot(u, loc_arm), leg = locprot(u, loc_leg);
        int gothead = -1, gotbody = -1;
        // The body counts twice, the other locations once. With head 10, body 12, arm 8 and leg 8
        // the sum is 50, and divided by 5 it gives 10. Without a head the divisor is 4, so the
        // missing location does not pull the average down. The result is held at 40.
        EXPECT_EQ(getprot2(u, 0, &gothead, &gotbody), std::min((head + 2 * body + arm + leg) / (4 + heads), 40));
        EXPECT_EQ(gothead, head);
        // The second output is the average without the head, so it is divided by 4 in every case.
        EXPECT_EQ(gotbody, (2 * body + arm + leg) / 4);
        // Natural protection fills what the armour leaves open of 40.
        auto combined = [&](int armour) {
            // Held at 40 first, so that the open part, 40 - a, cannot become negative. With armour
            // 10 and natural protection 8 the open part is 30: (8 x 30 + 20) / 40 = 6, for 16 in
            // all. Adding 20 rounds to the nearest.
            const int a = std::min(armour, 40);
            return std::min(a + (getnatprot(u, 0) * (40 - a) + 20) / 40, 40);
        };
        EXPECT_EQ(getprot(u, 0), combined((head + 2 * body + arm + leg) / (4 + heads)));
        EXPECT_EQ(getprotavg(u, 0), combined((2 * body + arm + leg) / 4));
        // The armour list in one look, as getarmor gives it piece by piece.
        int pieces[10];
        // Entries from np on are not filled and must not be read, so the loop puts 0 in their
        // place, which is what getarmor answers past the last piece.
        const int np = armorset(u, pieces, 10);
        for (int i = 0; i < 10; i++)
            EXPECT_EQ(i < np ? pieces[i] : 0, getarmor(u, i, nullptr, nullptr)) << i;
        // With room for one piece the count must stop at one, as a larger count would send the
        // caller past the end of his array.
        EXPECT_EQ(armorset(u, pieces, 1), std::min(np, 1));
    }
}

// Formation fighting of a unit with nothing but its type comes from the
// type's list; every unit must answer as the full attribute total says.
TEST_F(GatheredAttrs, FormationFightingAsTheFullTotal)
{
    // The rows add, one by one, the things that make a unit more than its type: an effect, a
    // carried item, a worn item, or a rider who passes something on.
    const sightcase cases[] = {
        {"plain soldier", [](int) {}},
        {"listed", [](int) { setmonattr(mon_soldier, ukey::formationfighter, 2); }},
        {"listed negative", [](int) { setmonattr(mon_soldier, ukey::formationfighter, -1); }},
        {"first of two pairs", [](int) {
             // The same key stands on the list twice. The short way must treat the second pair as
             // the full total does.
             addmonattr(mon_soldier, ukey::formationfighter, 3);
             addmonattr(mon_soldier, ukey::formationfighter, 1);
         }},
        {"berserker loses it", [](int u) { setmonattr(mon_soldier, ukey::formationfighter, 2); unit[u].flags = bit(8); }},
        {"an effect does not count", [](int u) { effect(u, 0, ukey::formationfighter, 4); }},
        {"carried item", [](int u) {
             fxcommon::attritem(item_eye, it_misc, {{ukey::formationfighter, 5}});
             setmonattr(mon_soldier, ukey::formationfighter, 2);
             unit[u].carrieditem = item_eye;
         }},
        {"commander's worn item", [](int u) {
             fxcommon::attritem(item_eye, it_misc, {{ukey::formationfighter, 5}});
             mkcom(2, u);
             com[2].itemslot[17] = item_eye;
         }},
        {"mount of a rider who passes it on", [](int u) {
             // The value is on the rider's item, so a look at the mount's own type and items would
             // find nothing.
             fxcommon::attritem(item_eye, it_misc, {{ukey::bestowtomount, 1}, {ukey::formationfighter, 4}});
             mkunit(3, mon_soldier, prov_land);
             mkcom(2, 3);
             com[2].itemslot[0] = item_eye;
             mkgroup(3, {u});
         }},
        {"dead", [](int u) { setmonattr(mon_soldier, ukey::formationfighter, 2); unit[u].hp = 0; }},
    };
    for (const sightcase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int u = mkunit(1, mon_soldier, prov_land);
        c.setup(u);
        // This total leaves effects out, as the row with an effect of 4 on a plain soldier needs.
        const int v = static_cast<int>(unitattr_nofx(u, ukey::formationfighter, 1));
        // Values below 1 come back unchanged, so -1 stays -1 whatever the flags. A positive value
        // is lost to flag bit 8 and otherwise kept.
        EXPECT_EQ(getformationfighter(u), v < 1 ? v : (unit[u].flags & bit(8)) ? 0 : v);
    }
    // The unit whose dying is being resolved still reads its type.
    SetUp();
    const int u = mkunit(1, mon_soldier, prov_land);
    setmonattr(mon_soldier, ukey::formationfighter, 2);
    unit[u].hp = 0;
    // Without this scope a unit at 0 hit points would be answered as dead; with it the type's 2 is
    // still found.
    dyingscope dying(u);
    EXPECT_EQ(getformationfighter(u), 2);
}

// A unit with nothing but its type reads its powers from one look at its
// type's list; the same unit carrying an item without powers goes the full
// road and must come out the same in every province.
TEST_F(GatheredAttrs, PowersOfAUnitWithNothingButItsType)
{
    // Each row pairs a power with the condition in the province that feeds it, since a power in a
    // quiet land would give no difference to compare.
    const sightcase cases[] = {
        {"no powers, quiet land", [](int) {}},
        {"cold and fire in the cold", [](int u) {
             setmonattr(mon_soldier, ukey::coldpower, 2);
             setmonattr(mon_soldier, ukey::firepower, 1);
             land[unit[u].lnr].scale[2] = 3;
         }},
        {"fire in the heat", [](int u) {
             setmonattr(mon_soldier, ukey::firepower, 2);
             land[unit[u].lnr].scale[2] = -2;
         }},
        {"chaos in unrest", [](int u) {
             setmonattr(mon_soldier, ukey::chaospower, 1);
             land[unit[u].lnr].unrest = 45;
         }},
        {"death, drain and sloth", [](int u) {
             // The powers stand among other keys and the death power is listed twice, 1 and 5, so
             // the single look must handle order and repeats as the full road does.
             addmonattr(mon_soldier, ukey::hp, 3);
             addmonattr(mon_soldier, ukey::deathpower, 1);
             addmonattr(mon_soldier, ukey::magicpower, 2);
             addmonattr(mon_soldier, ukey::slothpower, -1);
             addmonattr(mon_soldier, ukey::deathpower, 5);
             for (int sc : {3, 4, 5}) land[unit[u].lnr].scale[sc] = 2;
         }},
        {"storm power in a storm", [](int u) {
             setmonattr(mon_soldier, ukey::stormpower, 3);
             ench[0] = enchrec{};
             ench[0].enchnr = 1;
             ench[0].target = static_cast<int16_t>(unit[u].lnr);
             ench[0].castnation = -1;
             // Makes record 0 the highest one in use, so that a search through the enchantments
             // reaches the storm just written.
             highestench = 0;
         }},
        {"dominion power in its own dominion", [](int u) {
             setmonattr(mon_soldier, ukey::dompower, 1);
             land[unit[u].lnr].domstr = 5;
             land[unit[u].lnr].domnation = 5;
         }},
        {"dark power in a cave", [](int u) {
             setmonattr(mon_soldier, ukey::darkpower, 2);
             landmap[unit[u].lnr].terrain = tmask(tb_cave);
         }},
    };
    for (const sightcase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int u = mkunit(1, mon_soldier, prov_land);
        // Unrest and scales start from 0, so that nothing but the row's own change feeds a power.
        land[prov_land].unrest = 0;
        for (int sc = 0; sc < 6; sc++) land[prov_land].scale[sc] = 0;
        c.setup(u);
        // Must come after the setup, which writes the scales directly; otherwise the bonus could
        // be reckoned from remembered ones.
        clearscalecache(prov_land);
        // Both answers are taken while the soldier has nothing but his type, as the item below
        // closes that short way.
        const int plain = powerbonus(u);
        const int ff = getformationfighter(u);
        // The attribute has no bearing on powers or formation. The item is there to send the same
        // soldier down the full road, so any difference comes from the road and not from the item.
        fxcommon::attritem(item_eye, it_misc, {{ukey::female, 1}});
        unit[u].carrieditem = item_eye;
        EXPECT_EQ(plain, powerbonus(u));
        EXPECT_EQ(ff, getformationfighter(u));
    }
}

}  // namespace
