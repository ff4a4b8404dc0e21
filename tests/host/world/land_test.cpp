// Thrones sensed only by living gods, terrain turned only through death or
// growth where no dominion stands, forests that die before the swamp comes,
// and promotions counted once per unit.
#include "host/world/land.h"

#include "host/phases/phases.h"
#include "tests/host/world/worldfix.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/tables/plural.h"

using namespace wfix;

namespace {

// A row near the end of the site table where testsite writes a made-up site. The tests then put it
// into slot 0 of FIELD.
constexpr int SITEROW = MAXSITES - 3;

class Land : public World {
protected:
    // Finds the first throne in the loaded table by its rarity above 10, stopping at the end mark.
    // It starts at 1 because 0 in a province's slot means no site, and returns -1 if there is no
    // throne.
    static int thronesite()
    {
        for (int s = 1; s < MAXSITES && site[s].path != sitepath_end; s++)
            if (site[s].rarity > 10) return s;
        return -1;
    }
    // Takes the number of a terrain bit, not a mask; tmask makes the mask.
    static bool has(int lnr, int bit) { return (landmap[lnr].terrain & tmask(bit)) != 0; }
};

TEST_F(Land, OnlyLivingGodsOfLeadingNationsSenseThrones)
{
    const int t = thronesite();
    ASSERT_GT(t, 0);
    // The two thrones lie in different provinces and different slots, so a search that looks only
    // at the first slot would miss one.
    land[WILD].sites[3] = int16_t(t);
    land[FAR].sites[0] = int16_t(t);
    struct sensecase {
        const char *name;
        int presence, leader, found;
    };
    // A dint of 0 is a living god, -1 a dead one and 3 one on his way back. A nation leads when
    // its nationnr is its own number, so RIVAL there makes NAT a disciple.
    const sensecase cases[] = {
        {"god alive", 0, NAT, 2}, {"god dead", -1, NAT, 0}, {"disciple", 0, RIVAL, 0}, {"god returning", 3, NAT, 0}};
    for (const auto &c : cases) {
        for (int l : {WILD, FAR})
            for (int s = 0; s < LANDSITES; s++) land[l].siteknown[NAT][s] = 0;
        dominion[NAT].dint = c.presence;
        kingdom[NAT].nationnr = int16_t(c.leader);
        // Messages from earlier rows remain, so each row compares with the count taken just before
        // its own call.
        const int before = messages(NAT, "previously undiscovered thrones");
        sensethrones();
        EXPECT_EQ(land[WILD].siteknown[NAT][3] + land[FAR].siteknown[NAT][0], c.found) << c.name;
        EXPECT_EQ(messages(NAT, "has sensed the location of 2 previously undiscovered thrones."), before + (c.found ? 1 : 0))
            << c.name;
    }
    // Known thrones are not sensed again.
    kingdom[NAT].nationnr = NAT;
    dominion[NAT].dint = 0;
    // The last row left both thrones unknown, so this first call finds them and only the second
    // has to stay silent.
    sensethrones();
    const int before = messages(NAT, "previously undiscovered");
    sensethrones();
    EXPECT_EQ(messages(NAT, "previously undiscovered"), before);
}

struct terrcase {
    const char *name;
    int dom, death, push, months, counter;
};

TEST_F(Land, WithoutDominionOnlyDeathAndGrowthTurnTheLand)
{
    testsite(SITEROW, "Bog Spring", {{500, 5}});
    // The counter falls by 10 a month under dominion 2, so three months give -30. The same site
    // without dominion moves nothing in six months, and neither does a death scale of 3.
    const terrcase cases[] = {
        {"no dominion, no scale", 0, 0, 1, 6, 0},
        {"dominion pushes the swamp", 2, 0, 1, 3, -30},
        {"no dominion, mild death", 0, 3, 1, 6, 0},
        {"no dominion, no site, growth only", 0, 0, 0, 6, 0},
    };
    for (const auto &c : cases) {
        landrec &l = land[FIELD];
        l.sites[0] = int16_t(c.push ? SITEROW : 0);
        // The nation stays NAT in every row, so it is the strength of 0 that counts as no
        // dominion.
        l.domnation = NAT;
        l.domstr = int8_t(c.dom);
        l.scale[3] = int8_t(c.death);
        terrchange(FIELD) = 0;
        for (int m = 0; m < c.months; m++) changeterr(FIELD);
        EXPECT_EQ(terrchange(FIELD), c.counter) << c.name;
    }
    // Strong death without dominion wears the land down in steps of ten.
    land[FIELD].domstr = 0;
    // The last row left slot 0 empty, so the scale works alone here. Positive values are death and
    // negative ones growth.
    land[FIELD].scale[3] = 5;
    terrchange(FIELD) = 0;
    int fell = 0;
    for (int m = 0; m < 6; m++) {
        const int before = terrchange(FIELD);
        changeterr(FIELD);
        // Each month is a matter of chance: the counter either rests or drops by exactly 10. Six
        // months must bring at least one drop.
        EXPECT_TRUE(terrchange(FIELD) == before || terrchange(FIELD) == before - 10);
        fell += terrchange(FIELD) < before;
    }
    EXPECT_GT(fell, 0);
    // The same strength on the growth side must drive the counter the other way, above 0.
    land[FIELD].scale[3] = -5;
    terrchange(FIELD) = 0;
    for (int m = 0; m < 6; m++) changeterr(FIELD);
    EXPECT_GT(terrchange(FIELD), 0);
}

TEST_F(Land, SwampPushInADyingForestKillsTheForestFirst)
{
    testsite(SITEROW, "Bog Spring", {{500, 1}});
    landrec &l = land[FIELD];
    l.sites[0] = SITEROW;
    l.domnation = NAT;
    l.domstr = 1;
    l.scale[2] = 2;  // warm: the dead forest does not turn to swamp by itself
    l.scale[3] = 0;
    landmap[FIELD].terrain = tmask(tb_forest);
    // So close to the limit that a single push by the site turns the land. The counter then starts
    // again from 0.
    terrchange(FIELD) = -99;
    changeterr(FIELD);
    EXPECT_FALSE(has(FIELD, tb_forest));
    EXPECT_FALSE(has(FIELD, tb_swamp));
    EXPECT_EQ(terrchange(FIELD), 0);
    // The next time the land dies, the site's push makes the swamp.
    terrchange(FIELD) = -99;
    changeterr(FIELD);
    EXPECT_TRUE(has(FIELD, tb_swamp));
    // Highlands and caves never change.
    landmap[FIELD].terrain = tmask(tb_highlands) | tmask(tb_forest);
    terrchange(FIELD) = -99;
    changeterr(FIELD);
    // Bits 61 and 62 are masked out, so the test makes no claim about them. All other terrain must
    // be as before, the forest included, although the counter stood at the brink.
    EXPECT_EQ(landmap[FIELD].terrain & ~(tmask(61) | tmask(62)), tmask(tb_highlands) | tmask(tb_forest));
}

TEST_F(Land, GrowthTurnsPlainsGreen)
{
    testsite(SITEROW, "Green Well", {{502, 1}});
    land[FIELD].sites[0] = SITEROW;
    land[FIELD].domnation = NAT;
    land[FIELD].domstr = 1;
    landmap[FIELD].terrain = 0;
    // The mirror of the swamp case: one push upward from 99 plants a forest and sets the counter
    // back to 0.
    terrchange(FIELD) = 99;
    changeterr(FIELD);
    EXPECT_TRUE(has(FIELD, tb_forest));
    EXPECT_EQ(terrchange(FIELD), 0);
}

TEST_F(Land, BothThresholdsPromoteTwiceButCountOnce)
{
    const int a = 20, b = 21, c = 22;
    for (int m : {a, b, c}) mon(m);
    // Type a needs 10 experience to become b, and b needs 5 under another key to become c. With 12
    // the unit passes both in one call.
    setmonattr(a, ukey(1145), 10);
    setmonattr(a, ukey(1147), b);
    setmonattr(b, ukey(1146), 5);
    setmonattr(b, ukey(1147), c);
    land[FIELD].lab = 1;
    unitat(0, a, FIELD, NAT);
    unit[0].xp = 12;
    host_promotions();
    EXPECT_EQ(unit[0].mnr, c);
    EXPECT_EQ(messages(NAT, "was promoted in"), 1);
    char text[200];
    // The one message names the type the unit had before the call, not the step between or the
    // final one.
    std::snprintf(text, sizeof text, "A %s was promoted in %s.", monster[a].name, land[FIELD].name);
    EXPECT_EQ(messages(NAT, text), 1);
}

TEST_F(Land, PromotionMessagesByWhatTheUnitsShare)
{
    const int a = 20, b = 23;
    for (int m : {a, b}) {
        mon(m);
        setmonattr(m, ukey(1145), 10);
        setmonattr(m, ukey(1147), 24);
        setmonattr(m, ukey(1148), 50);
    }
    struct promocase {
        int m0, l0, m1, l1;
        const char *text;
    };
    // Units of one type are named by its plural and mixed types are called units. One shared
    // province is named, and several become various provinces.
    const promocase cases[] = {
        {a, FIELD, a, FIELD, "2 %s were promoted in %s."},
        {a, FIELD, a, HOME, "2 %s were promoted in various provinces."},
        {a, FIELD, b, FIELD, "2 units were promoted in %s."},
        {a, FIELD, b, HOME, "2 units were promoted in various provinces."},
    };
    for (const auto &c : cases) {
        wipeunits();
        unitat(0, c.m0, c.l0, NAT);
        unitat(1, c.m1, c.l1, NAT);
        unit[0].xp = unit[1].xp = 30;
        host_promotions();
        EXPECT_EQ(unit[0].mnr, 24);
        // Attribute 1148 is 50, and half of the 30 experience is left after the promotion.
        EXPECT_EQ(unit[0].xp, 15);
        char plural[PLURALLEN], text[300];
        pluralname(2, monster[a].name, plural);
        // Only the third row has the province as its sole %s. The other rows take the plural
        // first, and arguments that a format does not use are ignored by snprintf.
        if (std::strstr(c.text, "units were promoted in %s"))
            std::snprintf(text, sizeof text, c.text, land[FIELD].name);
        else
            std::snprintf(text, sizeof text, c.text, plural, land[FIELD].name);
        EXPECT_EQ(messages(NAT, text), 1) << c.text;
    }
}

TEST_F(Land, WeakerShapeTakenByTroopsNotCommanders)
{
    mon(20).hp = 30;
    mon(21).hp = 5;
    setmonattr(20, ukey(193), 21);
    unitat(0, 20, FIELD, NAT);
    // Same type and same province as unit 0, but led as commander 0, which is the only difference
    // that can keep unit 1 in its shape.
    comat(0, 1, 20, FIELD, NAT);
    weakershapes();
    EXPECT_EQ(unit[0].mnr, 21);
    EXPECT_EQ(unit[1].mnr, 20);
}

}  // namespace
