// Unit predicates: nature, sacredness and blessing, mobility and flight,
// sight, action states and afflictions.
#include <cstring>

#include "tests/world/fixture_preds.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"

namespace pfx {
namespace {

// The one is widened to 64 bits before the shift, because the tests use bits as high as 55 and
// shifting a plain int that far is undefined. n must lie in 0 to 63.
constexpr uint64_t b(int n) { return uint64_t{1} << n; }

class UnitPred : public PredFixture {};

// Most answers are 0 or 1, but ismindless answers 100 for yes. Mindlessness does not bring fixed
// morale with it: ghoul and imp are mindless without it, and only the statue has both.
TEST_F(UnitPred, NatureOfTheMonsterType)
{
    struct row {
        int mnr;
        int animal, demon, undead, inanimate, bodily, living, mindless, fixedmor;
    };
    const row rows[] = {
        {mon_man, 0, 0, 0, 0, 1, 1, 0, 0},
        {mon_horse, 1, 0, 0, 0, 1, 1, 0, 0},
        {mon_ghoul, 0, 0, 1, 0, 0, 0, 100, 0},
        {mon_imp, 0, 1, 0, 0, 1, 1, 100, 0},
        {mon_statue, 0, 0, 0, 1, 0, 0, 100, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(monster[r.mnr].name);
        int u = mkunit(0, r.mnr);
        EXPECT_EQ(isanimal(u), r.animal);
        EXPECT_EQ(isdemon(u), r.demon);
        EXPECT_EQ(isundead(u), r.undead);
        EXPECT_EQ(isinanimate(u), r.inanimate);
        EXPECT_EQ(isbodily(u), r.bodily);
        EXPECT_EQ(isliving(u), r.living);
        EXPECT_EQ(ismindless(u), r.mindless);
        EXPECT_EQ(isfixedmorale(u), r.fixedmor);
    }
    // Negative units: the neutral answers, bodily and hungry by default.
    EXPECT_EQ(isundead(-1), 0);
    EXPECT_EQ(isbodily(-1), 1);
    EXPECT_EQ(needsfood(-1), 1);
    EXPECT_EQ(unitaway(-1), 1);
    EXPECT_EQ(ispolyimmune(-1), 1);
    EXPECT_EQ(truesighted(-1), 1);
}

TEST_F(UnitPred, FixedMoraleFromUnitEffectAndNoLifeFlag)
{
    int u = mkunit(0, mon_man);
    // The dependence runs the other way here: an effect that fixes morale also makes the unit
    // count as mindless, though its type is not.
    seteffect(u, ukey::fixedmorale, 1);
    EXPECT_EQ(isfixedmorale(u), 1);
    EXPECT_EQ(ismindless(u), 100);
    int v = mkunit(1, mon_man);
    unit[v].flags |= b(27);  // no life left in it
    EXPECT_EQ(isliving(v), 0);
    // A third unit of the same type stays living, so the flag above belongs to the unit and not to
    // the type.
    EXPECT_EQ(isliving(mkunit(2, mon_man)), 1);
}

TEST_F(UnitPred, PretenderIsNeverSacredAndBlessedOnlyInItsDominion)
{
    // The type is made holy on purpose. Without that, issacred would answer 0 for a plain man
    // anyway, and the check would not show that the pretender bit overrides the type.
    monster[mon_man].flags |= mf_holy;
    int god = mkunit(0, mon_man, prov_land, nat_a);
    unit[god].flags2 |= b(10);
    EXPECT_EQ(isgod(god), 1);
    EXPECT_EQ(issacred(god), 0);
    EXPECT_EQ(isblessed(god), 0);  // no dominion here
    setdominion(prov_land, nat_b, 3);
    EXPECT_EQ(isblessed(god), 0);  // another nation's dominion
    setdominion(prov_land, nat_a, 3);
    EXPECT_EQ(isblessed(god), 1);
    // A pretender can be blessed without being sacred, so code that wants both kinds of unit has
    // to ask isgodorsacred and not issacred alone.
    EXPECT_EQ(isgodorsacred(god), 1);
    EXPECT_EQ(notgod(god), 0);
}

TEST_F(UnitPred, SacredFromHolyTypeProphetOrPriestCommander)
{
    int holy = mkunit(0, mon_horse);
    // The flag is set after the unit was made and still counts, so issacred reads the type's
    // record at the time of the call.
    monster[mon_horse].flags |= mf_holy;
    EXPECT_EQ(issacred(holy), 1);
    EXPECT_EQ(isblessed(holy), 0);  // sacred, but nothing blesses it
    int prophet = mkunit(1, mon_man);
    unit[prophet].flags |= b(25);
    EXPECT_EQ(issacred(prophet), 1);
    EXPECT_EQ(isblessed(prophet), 1);
    int priest = mkunit(2, mon_man);
    int cn = mkcom(0, priest);
    EXPECT_EQ(issacred(priest), 0);
    // One level in path 9 is enough to make a commander sacred, and the notsacred attribute of the
    // type below takes that away again.
    com[cn].path[9] = 1;
    EXPECT_EQ(issacred(priest), 1);
    setmonattr(mon_man, ukey::notsacred, 1);
    EXPECT_EQ(issacred(priest), 0);
    // A number past highestunit gets the neutral answer 0.
    EXPECT_EQ(issacred(highestunit + 1), 0);
}

TEST_F(UnitPred, HolyTypeBlessedByUnitEffect654)
{
    monster[mon_horse].flags |= mf_holy;
    int u = mkunit(0, mon_horse);
    EXPECT_EQ(isblessed(u), 0);
    seteffect(u, ukey::battlebless654, 1);
    EXPECT_EQ(isblessed(u), 1);
    int v = mkunit(1, mon_man);
    // Unlike the horse above, this type was not made holy: the stored bit blesses a unit whether
    // or not it is sacred.
    unit[v].flags |= b(0);
    EXPECT_EQ(isblessed(v), 1);  // the stored blessed bit
}

TEST_F(UnitPred, ImmobileRiderMovesOnlyOnALivingMobileMount)
{
    int rider = mkunit(0, mon_tree);
    EXPECT_EQ(isimmobile(rider), 1);
    int mount = mkunit(1, mon_horse);
    mkgroup(rider, {mount});
    EXPECT_EQ(isimmobile(rider), 0);
    unit[mount].hp = 0;
    EXPECT_EQ(isimmobile(rider), 1);
    // The mount is brought back to life first, so in the next check only its own immobility can
    // hold the rider in place.
    unit[mount].hp = 5;
    monster[mon_horse].flags |= mf_immobile;
    EXPECT_EQ(isimmobile(rider), 1);
    EXPECT_EQ(isimmobile(mkunit(2, mon_man)), 0);
}

// The second argument of canfly is 0 for the map and 1 for the battlefield, and the two can differ
// for the same unit. Flight may come from the type, from the unit's own bit 17 or, on the map
// alone, from the mapfly attribute.
TEST_F(UnitPred, FlightOnTheMapUnderWaterAndOnABattlefieldWithoutSky)
{
    int bird = mkunit(0, mon_man);
    monster[mon_man].flags |= mf_flying;
    EXPECT_EQ(canfly(bird, 0), 1);
    EXPECT_EQ(canfly(mkunit(1, mon_horse), 0), 0);
    int item = mkunit(2, mon_horse);
    unit[item].flags |= b(17);  // flying granted to the unit
    EXPECT_EQ(canfly(item, 1), 1);
    // Map flying works on the map only.
    setmonattr(mon_ghoul, ukey::mapfly, 1);
    int ghoul = mkunit(3, mon_ghoul);
    EXPECT_EQ(canfly(ghoul, 0), 1);
    EXPECT_EQ(canfly(ghoul, 1), 0);
    // Under water only swimmers that also fly.
    int diver = mkunit(4, mon_man, prov_sea);
    EXPECT_EQ(canfly(diver, 0), 0);
    monster[mon_man].flags |= mf_aquatic;
    EXPECT_EQ(canfly(diver, 0), 1);
    batland = prov_land;
    battlefield.nofly = 1;
    // Both units that could fly by type or by bit would pass in the open; here the nofly mark of
    // the battlefield overrides the bird's flying type.
    EXPECT_EQ(canfly(bird, 1), 0);
    EXPECT_EQ(canflymounted(-1, 0), 0);
}

// On the battlefield a blessing lifts a unit only when its type answers to
// it, and neither the blessing nor the type's answer does alone.
TEST_F(UnitPred, InBattleABlessingLiftsOnlyATypeThatAnswersToIt)
{
    setmonattr(mon_ghoul, ukey::blessfly, 1);
    // The four cases pair a type that answers to blessings and one that does not with a blessed
    // and an unblessed unit. Only the first pair flies.
    const struct {
        int mnr;
        bool blessed;
        int flies;
    } cases[] = {{mon_ghoul, true, 1}, {mon_ghoul, false, 0}, {mon_man, true, 0}, {mon_man, false, 0}};
    int n = 0;
    for (const auto &c : cases) {
        // n moves on here, so the number printed with a failure counts the cases from 1 while the
        // unit numbers start at 0.
        const int u = mkunit(n++, c.mnr);
        if (c.blessed) unit[u].flags |= b(0);
        // Checks the setup itself: if the bit did not bless the unit, a 0 from canfly would say
        // nothing about the type.
        EXPECT_EQ(isblessed(u), c.blessed ? 1 : 0) << n;
        EXPECT_EQ(canfly(u, 1), c.flies) << n;
        EXPECT_EQ(canflymounted(u, 1), c.flies) << n;
    }
}

// On the map immobility does not stop a flyer, but in battle it does unless a living mount carries
// the unit. A dead mount is as good as none.
TEST_F(UnitPred, ImmobileFlyerTakesToTheAirInBattleOnlyOnItsMount)
{
    monster[mon_tree].flags |= mf_flying;
    int tree = mkunit(0, mon_tree);
    EXPECT_EQ(canfly(tree, 0), 1);
    EXPECT_EQ(canfly(tree, 1), 0);
    int horse = mkunit(1, mon_horse);
    mkgroup(tree, {horse});
    EXPECT_EQ(canfly(tree, 1), 1);
    unit[horse].hp = 0;
    EXPECT_EQ(canfly(tree, 1), 0);
}

// Sight is lost when the lost eyes reach the number the type has, or through affliction bit 12. An
// eyes attribute of 0 is the ordinary pair and 1 is the three-eyed row, so 3 - 2 leaves one eye
// and the unit still sees. Blindness by nature comes before both causes.
TEST_F(UnitPred, BlindByNatureIsNeverBlinded)
{
    struct row {
        const char *name;
        int blind, eyes, eyeslost;
        uint64_t affl;
        int want;
    };
    const row rows[] = {
        {"two eyes, none lost", 0, 0, 0, 0, 0},
        {"two eyes, one lost", 0, 0, 1, 0, 0},
        {"two eyes, both lost", 0, 0, 2, 0, 1},
        {"three eyes, two lost", 0, 1, 2, 0, 0},
        {"blind affliction", 0, 0, 0, b(12), 1},
        {"blind by nature, both lost", 1, 0, 2, b(12), 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // The fixture is set up again for each row, because eyes, blindness and lost eyes would
        // otherwise carry over to the next one.
        SetUp();
        if (r.blind)
            setmonattr(mon_man, ukey::blind, r.blind);
        if (r.eyes)
            setmonattr(mon_man, ukey::eyes, r.eyes);
        int u = mkunit(0, mon_man);
        unit[u].affl = r.affl;
        if (r.eyeslost)
            seteffect(u, ukey::eyeslost, r.eyeslost);
        EXPECT_EQ(isblinded(u), r.want);
    }
    setmonattr(mon_man, ukey::blind, 1);
    int u = mkunit(0, mon_man);
    // A type blind by nature suffers nothing from darkness and has full dark vision, yet notblind
    // still answers 0 for it.
    EXPECT_EQ(darkpenalty(u), 0);
    EXPECT_EQ(getdarkvision(u), 100);
    EXPECT_EQ(notblind(u), 0);
}

// The answer has three values: 0 is free to act, 2 covers sleep and fatigue of 125, and 1 the
// other hindrances. Fatigue of 100 gives only 1, so callers must not treat the result as a plain
// yes or no.
TEST_F(UnitPred, ActionStates)
{
    struct row {
        const char *name;
        uint64_t affl;
        int fatigue, batx, hp;
        int want;
    };
    const row rows[] = {
        {"free to act", 0, 0, 3, 10, 0},
        {"asleep", b(10), 0, 3, 10, 2},
        {"bit 6", b(6), 0, 3, 10, 1},
        {"webbed", b(29), 0, 3, 10, 1},
        {"in a net", b(50), 0, 3, 10, 1},
        {"exhausted", 0, 125, 3, 10, 2},
        {"tired", 0, 100, 3, 10, 1},
        {"off the field", 0, 0, -1, 10, 1},
        {"the -3 mark counts as on the field", 0, 0, -3, 10, 0},
        {"dead", 0, 0, 3, 0, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        int u = mkunit(0, mon_man);
        unit[u].affl = r.affl;
        unit[u].fatigue = static_cast<int16_t>(r.fatigue);
        unit[u].batx = r.batx;
        unit[u].baty = 2;
        unit[u].hp = static_cast<int16_t>(r.hp);
        EXPECT_EQ(actstate(u), r.want);
    }
    EXPECT_EQ(actstate(-1), 1);
    int u = mkunit(0, mon_man);
    // The unit is put on the field first, since being off it would already hinder it and blur what
    // the effect does.
    unit[u].batx = unit[u].baty = 1;
    seteffect(u, ukey::zeroattdef, 1);
    EXPECT_EQ(actstate(u), 2);
}

// Delay runs against speed: 7500 * 100 / speed, so 200 gives 3750 and 25 gives 30000. Quickness
// doubles and slowing halves, which cancel to 100. Slow actions are apart from this: speed stays
// 100 while the delay doubles to 15000.
TEST_F(UnitPred, SpeedAndActionDelay)
{
    struct row {
        const char *name;
        uint64_t f1, c;
        int speed, delay;
    };
    const row rows[] = {
        {"normal", 0, 0, 100, 7500},
        {"quickness", b(18), 0, 200, 3750},
        {"slowed", 0, b(36), 50, 15000},
        {"quickness and slowed", b(18), b(36), 100, 7500},
        {"halved and slowed", 0, b(27) | b(36), 25, 30000},
        {"slow actions", 0, b(28), 100, 15000},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        int u = mkunit(0, mon_man);
        unit[u].flags = r.f1;
        unit[u].affl = r.c;
        EXPECT_EQ(speedpct(u), r.speed);
        EXPECT_EQ(actiondelay(u), r.delay);
    }
    EXPECT_EQ(speedpct(-1), 100);
    EXPECT_EQ(actiondelay(-1), 7500);
    int u = mkunit(0, mon_man);
    int cn = mkcom(0, u);
    com[cn].heroability = 8;
    com[cn].heroabilityval = 200;
    EXPECT_EQ(actiondelay(u), 3750);
    // A strength that would divide by nothing leaves the pace as it is.
    com[cn].heroabilityval = -200;
    EXPECT_EQ(actiondelay(u), 7500);
    // Values beyond the zero point are covered as well, where the plain sum would turn negative.
    com[cn].heroabilityval = -300;
    EXPECT_EQ(actiondelay(u), 7500);
}

TEST_F(UnitPred, AfflictionsCountFeebleMindAndDementiaOnce)
{
    int u = mkunit(0, mon_man);
    // Four bits are set but three afflictions are counted, because bits 25 and 37 form one entry,
    // shown as Dementia. The text ends in a comma and a space here, since each of these entries
    // writes its own separator.
    unit[u].affl = b(25) | b(37) | b(12) | b(0);
    EXPECT_EQ(nbrafflictions(u), 3);
    char buf[200];
    afflictiontext(u, buf, sizeof buf);
    EXPECT_STREQ(buf, "Blind, Dementia, Diseased, ");
    seteffect(u, ukey::armslost, 1);
    EXPECT_EQ(nbrafflictions(u), 4);
    EXPECT_EQ(nbrafflictions(-1), 0);
}

TEST_F(UnitPred, RiderAndMountLostEyesAddUp)
{
    int rider = mkunit(0, mon_man);
    int horse = mkunit(1, mon_horse);
    mkgroup(rider, {horse});
    seteffect(rider, ukey::eyeslost, 1);
    seteffect(horse, ukey::eyeslost, 1);
    unit[horse].affl = b(18);
    char buf[200];
    afflictiontext(rider, buf, sizeof buf);
    EXPECT_STREQ(buf, "Limp, Lost 2 eyes");
    // The text joins the eyes of both into one entry, but the count keeps them apart: the limp,
    // the rider's eye and the horse's eye make 3.
    EXPECT_EQ(nbrafflictions(rider), 3);
    // A short buffer is cut, never overrun.
    char small[8];
    std::memset(small, 'x', sizeof small);
    // A size of 6 leaves room for five characters and the closing zero, though the array has 8.
    // The last byte keeps its x, which shows that the size given is the limit.
    afflictiontext(rider, small, 6);
    EXPECT_STREQ(small, "Limp,");
    EXPECT_EQ(small[7], 'x');
}

// The first four types lose something fixed by their number, with no weapon given to them here.
// The spare type loses weapon 68 or 71 wherever it stands in the list, but not when it is the only
// weapon, as the last two rows show.
TEST_F(UnitPred, LostNaturalWeapons)
{
    struct row {
        int mnr, w0, w1, w2;
        int want, weapon, repl, flag;
        const char *text;
    };
    const row rows[] = {
        {138, 0, 0, 0, 1, 38, 358, 0, "Lost a few snakes"},
        {438, 0, 0, 0, 1, 85, 0, 1, "Lost a tentacle"},
        {608, 0, 0, 0, 1, 20, 346, 0, "Beak chopped off"},
        {981, 0, 0, 0, 1, 240, 0, 0, "Lost some good attack branches"},
        {mon_spare, 5, 68, 0, 1, 68, 0, 1, "Tail chopped off"},
        {mon_spare, 5, 6, 68, 1, 68, 0, 1, "Tail chopped off"},
        {mon_spare, 71, 6, 0, 1, 71, 0, 1, "Lost some sleep vines"},
        {mon_spare, 71, 0, 0, 0, 0, 0, 0, ""},
        {mon_spare, 68, 0, 0, 0, 0, 0, 0, ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.mnr);
        mkmon(r.mnr, "Loser");
        for (int w : {r.w0, r.w1, r.w2})
            if (w)
                addmonweapon(r.mnr, w);
        int u = mkunit(0, r.mnr);
        // The outputs start with values no row expects, so a row without a loss also checks that
        // uas writes zeros and an empty text.
        int w = -1, rp = -1, fl = -1;
        char text[100] = "junk";
        EXPECT_EQ(uas(u, &w, &rp, &fl, text), r.want);
        EXPECT_EQ(w, r.weapon);
        EXPECT_EQ(rp, r.repl);
        EXPECT_EQ(fl, r.flag);
        EXPECT_STREQ(text, r.text);
    }
    int u = mkunit(0, mon_man);
    unit[u].mnr = -1;
    EXPECT_EXIT(uas(u, nullptr, nullptr, nullptr, nullptr), testing::ExitedWithCode(1),
                "uas: bad mnr");
}

TEST_F(UnitPred, SmallValues)
{
    int u = mkunit(0, mon_man);
    setmonattr(mon_man, ukey::berserk, 3);
    EXPECT_EQ(getberserk(u), 3);
    unit[u].affl = b(55);  // calmed
    EXPECT_EQ(getberserk(u), 2);
    unit[u].flags2 = b(1);
    EXPECT_EQ(invulnerability(u), 25);
    unit[u].flags2 = b(34);
    EXPECT_EQ(invulnerability(u), 15);
    // Two air shields do not add up: with both bits the stronger 90 counts, and with bit 54 alone
    // it is 25.
    unit[u].flags = b(3) | b(54);
    EXPECT_EQ(getairshield(u), 90);
    unit[u].flags = b(54);
    EXPECT_EQ(getairshield(u), 25);
    unit[u].flags2 = b(29);  // true regeneration
    EXPECT_EQ(getregenpct(u), 10);
    setmonattr(mon_man, ukey::homesick, 1);
    // The home is the forest province while the unit stands elsewhere, and homesickness then takes
    // away the whole 10 percent.
    unit[u].homelnr = prov_forest;
    EXPECT_EQ(getregenpct(u), 0);
}

TEST_F(UnitPred, AwayPlacesAndTrampling)
{
    int u = mkunit(0, mon_man);
    // The places that count as away are single numbers and not one range: -1, -5 and -11 in the
    // next loop are special places too, yet a unit there is not away.
    for (int l : {-23, -22, -21, -18, -17, -16, -7, -6}) {
        unit[u].lnr = static_cast<int16_t>(l);
        EXPECT_EQ(unitaway(u), 1) << l;
    }
    for (int l : {-1, -5, -11, 0, prov_land}) {
        unit[u].lnr = static_cast<int16_t>(l);
        EXPECT_EQ(unitaway(u), 0) << l;
    }
    // The unit stands in prov_land after the loop, where it was not away, so its death alone
    // changes the answer.
    unit[u].hp = 0;
    EXPECT_EQ(unitaway(u), 1);

    monster[mon_horse].flags |= mf_trample;
    int rider = mkunit(1, mon_man);
    int horse = mkunit(2, mon_horse);
    EXPECT_EQ(tramplebonus(horse), 2);
    EXPECT_EQ(tramplebonus(rider), 0);
    mkgroup(rider, {horse});
    EXPECT_EQ(tramplebonus(rider), 2);
}

TEST_F(UnitPred, RandomFlaggedUnitFollowsTheGenerator)
{
    // Odd units go to nat_b and even ones to nat_a. For nat_b and bit 3 the candidates are 1 and
    // 3, because 5 is dead.
    for (int i = 0; i < 6; i++)
        mkunit(i, mon_man, prov_land, i % 2 ? nat_b : nat_a);
    unit[1].flags = b(3);
    unit[3].flags = b(3) | b(4);
    unit[5].flags = b(3);
    unit[5].hp = 0;
    EXPECT_EQ(randflagunit(nat_a, b(3), 0, 0), -1);
    setgamernd(11);
    // Peeking shows the coming draw without using it up, so randflagunit takes the same one. With
    // two candidates in rising order, 0 picks unit 1 and 1 picks unit 3.
    int peek = rndnpeek(2);
    EXPECT_EQ(randflagunit(nat_b, b(3), 0, 0), peek == 0 ? 1 : 3);
    EXPECT_EQ(randflagunit(-1, b(4), 0, 0), 3);
    EXPECT_EQ(nationunitflags2(prov_land, -1), 0u);
    unit[4].flags2 = b(7);
    EXPECT_EQ(nationunitflags2(prov_land, nat_a), b(7));
    EXPECT_EQ(nationunitflags2(prov_land, nat_b), 0u);
}

}  // namespace
}  // namespace pfx
