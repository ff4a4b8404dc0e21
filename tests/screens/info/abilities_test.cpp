// The ability row and the explanation box, from the unit's own values:
// which icons a unit gets, how the row is spaced, and what a click on an
// icon explains.
#include "tests/screens/info/infofix.h"

#include <set>

#include "gui/box/builders.h"
#include "tests/screens/info/rowitems.h"
#include "screens/info/abilityicons.h"
#include "screens/info/abilityinfo.h"
#include "screens/info/abilityrows.h"
#include "world/units/unitattr.h"

namespace {

class Abilities : public InfoFix {
protected:
    // The row's tooltips of the unit, from a drawn row.
    std::set<std::string> tips(int unr, int magic = 0)
    {
        clearbox();
        drawabilityrow(unr, -1, magic);
        std::set<std::string> out;
        for (const boxicon &b : boxicons())
            if (!b.tip.empty()) out.insert(b.tip);
        return out;
    }
    int count(int unr, int magic = 0)
    {
        abrow.counting = 1;
        abrow.count = 0;
        abilityicons(unr, -1, magic);
        abrow.counting = 0;
        return abrow.count;
    }
    std::string heading(int unr, int nr)
    {
        char h[1000], t[4000];
        abilityexplain(unr, nr, h, sizeof h, t, sizeof t);
        return h;
    }
    std::string text(int unr, int nr)
    {
        char h[1000], t[4000];
        abilityexplain(unr, nr, h, sizeof h, t, sizeof t);
        return t;
    }
};

TEST_F(Abilities, APlainUnitHasNoRow)
{
    mkunit(0);
    EXPECT_EQ(count(0), 0);
    clearbox();
    EXPECT_EQ(drawabilityrow(0, -1, 0), 0);
    EXPECT_TRUE(boxicons().empty()) << "no item at all for an empty row";
    unit[0].owner = -1;
    setattr(MNR, 198, 5);
    EXPECT_EQ(count(0), 0) << "a unit of no nation shows nothing";
}

TEST_F(Abilities, FortyIconsShareTheRow)
{
    mkunit(0);
    std::set<int> used;
    int n = 0;
    for (const abilityrow &r : abilityrows) {
        if (r.kind != rk::sum || used.count(r.a) || n == 40) continue;
        used.insert(r.a);
        setattr(MNR, r.a, 1);
        n++;
    }
    ASSERT_EQ(count(0), 40);
    clearbox();
    drawabilityrow(0, -1, 0);
    EXPECT_FLOAT_EQ(abrow.step, 11.75f);
    mkunit(1);
    setattr(OTHER, 198, 5);
    unit[1].mnr = OTHER;
    clearbox();
    drawabilityrow(1, -1, 0);
    EXPECT_FLOAT_EQ(abrow.step, 20);
}

TEST_F(Abilities, TooltipsFromTheUnitsValues)
{
    struct row {
        int key, value;
        const char *want;  // null: no icon
    };
    const row rows[] = {
        {183, 4, nullptr},
        {183, 5, "Fear (5)"},
        {198, -3, "Susceptible to Fire (3)"},
        {198, 5, "Fire Resistant (5)"},
        {363, -2, "Inept Smith (-2)"},
        {363, 3, "Master Smith (3)"},
        {223, 25, "Causes Unrest (2.5)"},
        {223, -15, "Reduces Unrest (1.5)"},
    };
    for (const row &r : rows) {
        fxcommon::basemon(OTHER, "Reed Skulker", monstats{}, 0);
        setattr(OTHER, r.key, r.value);
        mkunit(2, OTHER);
        const auto t = tips(2);
        if (!r.want)
            EXPECT_TRUE(t.empty()) << r.key << " " << r.value << " shows " << (t.empty() ? "" : *t.begin());
        else
            EXPECT_EQ(t, std::set<std::string>{r.want}) << r.key << " " << r.value;
    }
}

TEST_F(Abilities, ExperienceStars)
{
    struct row {
        int xp, stars;
    };
    for (const row r : {row{14, 0}, row{15, 1}, row{50, 2}, row{100, 3}, row{200, 4}, row{400, 5}}) {
        mkunit(0).xp = static_cast<int16_t>(r.xp);
        clearbox();
        drawabilityrow(0, -1, 0);
        int icons = 0;
        for (const boxicon &b : boxicons())
            if (b.id == 200 + 18) icons++;
        EXPECT_EQ(icons, r.stars) << r.xp;
    }
}

TEST_F(Abilities, BlessedHidesSacred)
{
    monster[MNR].flags |= mf_holy;
    mkunit(0);
    EXPECT_EQ(tips(0), std::set<std::string>{"Sacred"});
    unit[0].flags |= 1;  // blessed
    EXPECT_EQ(tips(0), std::set<std::string>{"Blessed"});
}

TEST_F(Abilities, APretenderDesignShowsItsScaleLimits)
{
    mkcom(0, 0, "Orvane");
    setattr(MNR, 1007, -2);
    clearbox();
    drawabilityrow(0, -1, -1);
    bool found = false;
    for (const boxicon &b : boxicons())
        if (b.file == 27 && b.nr == 141) found = b.tip == "Cold Scale Limit +2";
    EXPECT_TRUE(found);
    EXPECT_EQ(count(0, -1), 2) << "the pretender's icons count two together";
}

TEST_F(Abilities, Explanations)
{
    setattr(MNR, 198, 5);
    mkunit(0);
    EXPECT_EQ(heading(0, 1), "Fire Resistant (5)");
    EXPECT_EQ(text(0, 1),
              "Damage from heat and fire is reduced by 5 points plus a 10% reduction of any remaining damage.");
    fxcommon::basemon(OTHER, "Reed Skulker", monstats{}, 0);
    setattr(OTHER, 198, -3);
    mkunit(1, OTHER);
    EXPECT_EQ(heading(1, 75), "Susceptible to Fire (3)");
    EXPECT_NE(text(1, 75).find("can not exceed 3 points"), std::string::npos);
}

TEST_F(Abilities, BattleWounds)
{
    mkunit(0);
    seteffect(0, 802, 1);
    EXPECT_EQ(heading(0, 0), "Battle Wounds");
    EXPECT_EQ(text(0, 0), "Lost an eye (Att -2, Def -2, Prec -3)");
    mkunit(1);
    unit[1].affl |= uint64_t{1} << 31;
    EXPECT_NE(text(1, 277).find("Lost the head (pity, you cannot use helmets any longer)"), std::string::npos);
}

TEST_F(Abilities, ImmortalityInAndOutOfBattle)
{
    monster[MNR].flags |= mf_immortal;
    mkunit(0);
    batland = 1;
    EXPECT_EQ(heading(0, 9), "Immortality (3 months)");
    batland = -1;
    EXPECT_NE(heading(0, 9).find("Immortality ("), std::string::npos);
    setattr(MNR, 153, 1);
    EXPECT_NE(text(0, 9).find("This immortal will take extra time to reform"), std::string::npos);
}

TEST_F(Abilities, HeroicAbilities)
{
    comrec &c = mkcom(0, 0, "Orvane");
    c.heroability = 3;
    EXPECT_EQ(heading(0, 22), "Lightning Reflexes");
    EXPECT_NE(text(0, 22).find("Hall of Fame"), std::string::npos);
    c.heroability = 77;
    EXPECT_EQ(heading(0, 22), "Unknown Ability 77");
    EXPECT_EQ(text(0, 22).rfind("The effect of this ability is unknown.", 0), 0u);
}

TEST_F(Abilities, NumbersWithoutAnEntryShowOnlyTheIcon)
{
    mkunit(0);
    EXPECT_EQ(heading(0, 358), "");
    EXPECT_EQ(heading(0, 900), "");
    EXPECT_EQ(text(0, 900), "");
}

void blessedclick() { abilityinfo(0, 12); }
void fireclick() { abilityinfo(0, 1); }

TEST_F(Abilities, TheBlessedIconOpensTheBlessings)
{
    mkunit(0);
    const std::string got = recordscreen(blessedclick, "-\nkey esc\n");
    EXPECT_NE(got.find("Blessings"), std::string::npos);
    setattr(MNR, 198, 5);
    const std::string box = recordscreen(fireclick, "-\nkey esc\n");
    EXPECT_NE(box.find("Fire Resistant (5)"), std::string::npos);
    EXPECT_NE(box.find("screen returned"), std::string::npos);
}

}  // namespace
