// The ability row and the explanation box, from the unit's own values:
// which icons a unit gets, how the row is spaced, and what a click on an
// icon explains.
#include "tests/screens/info/infofix.h"

#include <array>
#include <set>
#include <vector>

#include "gui/box/builders.h"
#include "tests/screens/info/rowitems.h"
#include "screens/info/abilityicons.h"
#include "screens/info/abilityinfo.h"
#include "screens/info/abilityrows.h"
#include "screens/info/abilitytexts.h"
#include "world/tables/weapon.h"
#include "world/units/unitattr.h"
#include "world/units/unitweapons.h"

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
    // A type with two hands (slots 0 and 1) and two head slots (12 and 13)
    // has a head to spare.
    setattr(MNR, 182, (1 << 1) | (1 << 2) | (1 << 13) | (1 << 14) | (1 << 16));
    EXPECT_NE(text(1, 277).find("Lost a head (pity, you cannot use as many helmets)"), std::string::npos)
        << text(1, 277);
    // A unit (no commander) of a two-handed type that lost one arm can
    // still use the other.
    seteffect(1, 800, 1);
    EXPECT_NE(text(1, 0).find("Lost an arm (Str -1, cannot use as many items as before)"), std::string::npos)
        << text(1, 0);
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

// The wound group closes the states of the moment: the first wound at a
// full step, each later one packed 10 units after the one before.
TEST_F(Abilities, WoundsHuddleAfterTheFirst)
{
    mkunit(0).affl |= uint64_t{1} << 0 | uint64_t{1} << 12;  // diseased and blind
    clearbox();
    drawabilityrow(0, -1, 0);
    std::vector<boxicon> got;
    for (const boxicon &b : boxicons())
        if (b.id > 0) got.push_back(b);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].nr, 277);
    EXPECT_EQ(got[0].tip, "Diseased");
    EXPECT_FLOAT_EQ(got[0].x, 0);
    EXPECT_EQ(got[1].nr, 0);
    EXPECT_EQ(got[1].tip, "Blind");
    EXPECT_FLOAT_EQ(got[1].x, 10);
}

TEST_F(Abilities, EveryWoundHasItsIconInOrder)
{
    unitrec &u = mkunit(0);
    for (int b : {49, 31, 26, 23, 21, 20, 18, 22, 37, 24}) u.affl |= uint64_t{1} << b;
    seteffect(0, 802, 2);
    seteffect(0, 800, 1);
    clearbox();
    drawabilityrow(0, -1, 0);
    std::vector<std::string> tips;
    for (const boxicon &b : boxicons())
        if (b.id == 200) tips.push_back(b.tip);
    const std::vector<std::string> want = {"Crippled", "Dementia", "Mute", "Limp", "Weakened", "Battle fright",
                                           "Chest wound", "Never healing wound", "Lost head", "Lost an eye",
                                           "Lost the other eye as well", "Lost an arm", "Slayed Soul"};
    EXPECT_EQ(tips, want);
    // Feeble minded stands for dementia when both are there; a being with
    // extra eyes loses each as just an eye.
    u.affl = uint64_t{1} << 25 | uint64_t{1} << 37;
    setattr(MNR, 178, 1);
    clearbox();
    drawabilityrow(0, -1, 0);
    tips.clear();
    for (const boxicon &b : boxicons())
        if (b.id == 200) tips.push_back(b.tip);
    EXPECT_EQ(tips, (std::vector<std::string>{"Feeble minded", "Lost an eye", "Lost an eye", "Lost an arm"}));
    EXPECT_EQ(count(0), 4);
}

class MissileGifts : public Abilities {
protected:
    static constexpr int BOW = 3990, MAGICBOW = 3991, MACE = 3992, SPEAR = 3993;
    void SetUp() override
    {
        Abilities::SetUp();
        for (int w = BOW; w <= SPEAR; w++) {
            keepweapon[w - BOW] = weapon[w];
            weapon[w] = weaprec{};
            std::snprintf(weapon[w].name, sizeof weapon[w].name, "Fixture %d", w);
            weapon[w].dmg = 5;
            weapon[w].nratt = 1;
        }
        weapon[BOW].range = 20;
        weapon[BOW].flags = wf_mundane;
        weapon[MAGICBOW].range = 20;
        weapon[MACE].flags = wf_mundane | wf_blunt;
        weapon[SPEAR].flags = wf_mundane;
    }
    void TearDown() override
    {
        for (int w = BOW; w <= SPEAR; w++) weapon[w] = keepweapon[w - BOW];
        Abilities::TearDown();
    }
    // A unit of nation 5 with the gift bits and the one weapon.
    std::set<std::string> with(uint64_t gifts, int w)
    {
        monster[MNR].weapon[0] = static_cast<int16_t>(w);
        monster[MNR].weapon[1] = 0;
        mkunit(0).flags |= gifts;
        return tips(0);
    }
    std::array<weaprec, 4> keepweapon;
};

TEST_F(MissileGifts, OnlyAWeaponThatTakesTheGiftShowsIt)
{
    constexpr uint64_t fire = uint64_t{1} << 23, poison = uint64_t{1} << 50, hammer = uint64_t{1} << 51;
    struct row {
        uint64_t gift;
        int weapon;
        const char *want;  // null: no icon
    };
    const row rows[] = {
        {fire, BOW, "Fire Missiles"},         {fire, MAGICBOW, nullptr}, {fire, SPEAR, nullptr},
        {poison, BOW, "Poison Missiles"},     {poison, MACE, nullptr},   {hammer, MACE, "Earth Shatter Hammers"},
        {hammer, SPEAR, nullptr},
    };
    for (const row &r : rows) {
        const auto t = with(r.gift, r.weapon);
        if (r.want)
            EXPECT_EQ(t, std::set<std::string>{r.want}) << r.weapon;
        else
            EXPECT_TRUE(t.empty()) << r.weapon << " shows " << (t.empty() ? "" : *t.begin());
    }
    // A bow of ice does not take fire, but it still takes poison.
    setweaponattr(BOW, ukey::iceweapon, 1);
    EXPECT_TRUE(with(fire, BOW).empty());
    EXPECT_EQ(with(poison, BOW), std::set<std::string>{"Poison Missiles"});
    EXPECT_EQ(hasweaponfor(0, 50), 0);
    EXPECT_EQ(hasweaponfor(0, 23), 1);
    EXPECT_EQ(hasweaponfor(0, 7), 1) << "a bit that names no gift";
}

// Every ability the row can show is explained in words of its own, not in a
// sentence made from its name.
TEST_F(Abilities, EveryAbilityHasAnExplanation)
{
    mkcom(0, 0, "Orvane");
    std::set<int> nrs = {18, 31, 45, 125, 305, 307, 362, 440};
    for (const abilityrow &r : abilityrows) nrs.insert(r.nr);
    for (int nr : nrs) {
        if (nr == 0 || nr == 277 || nr == 12) continue;  // wounds and the blessing box: their own tests
        const std::string t = text(0, nr);
        EXPECT_GT(t.size(), 30u) << nr << ": " << t;
        EXPECT_EQ(t.find("has the ability"), std::string::npos) << nr;
        EXPECT_EQ(t.find('@'), std::string::npos) << nr << ": a mark left unfilled: " << t;
    }
    // Nothing beyond the catalogue is explained.
    for (const abilitytext &a : abilitytexts) EXPECT_TRUE(nrs.count(a.nr)) << a.nr;
}

// A text names only the numbers its icon shows: a number for a row that
// shows one, a word for a row that names one.
TEST_F(Abilities, TheMarksOfEachTextFitItsIcon)
{
    for (const abilitytext &a : abilitytexts) {
        const std::string t = a.text;
        for (size_t at = t.find('@'); at != std::string::npos; at = t.find('@', at + 1))
            EXPECT_NE(std::string("12sf").find(t[at + 1]), std::string::npos) << a.nr << ": " << t;
        for (const abilityrow &r : abilityrows) {
            if (r.nr != a.nr) continue;
            const std::string icon = r.text;
            const bool flagonly = r.kind == rk::bitA || r.kind == rk::bitB || r.kind == rk::bitC ||
                                  r.kind == rk::bitT || r.kind == rk::bitS || r.kind == rk::bitownB ||
                                  r.kind == rk::fx || r.kind == rk::maxeq;
            if (flagonly) {
                EXPECT_EQ(t.find('@'), std::string::npos) << a.nr << " shows no number: " << t;
            }
            if (t.find("@s") != std::string::npos) {
                EXPECT_NE(icon.find("%s"), std::string::npos) << a.nr;
            }
            if (t.find("@f") != std::string::npos) {
                EXPECT_NE(icon.find("%.1f"), std::string::npos) << a.nr;
            }
            if (t.find("@2") != std::string::npos) {
                EXPECT_NE(icon.find("%d", icon.find("%d") + 1), std::string::npos) << a.nr;
            }
        }
    }
}

TEST_F(Abilities, ExplanationsCarryTheUnitsNumbers)
{
    struct row {
        int key, value, nr;
        const char *want;
    };
    const row rows[] = {
        {183, 6, 6, "a fear of strength 6 plus six"},
        {1065, 10, 8, "heals 10% of its maximum hit points"},
        {188, 4, 116, "takes 4 poison damage"},
        {223, 25, 183, "grows by 2.5 each month"},
        {363, -2, 364, "changed by -2 levels"},
        {123, 7, 440, "7 false supplies"},
        {1091, 20, 426, "a chance of 20% a blow"},
    };
    for (const row &r : rows) {
        fxcommon::basemon(OTHER, "Reed Skulker", monstats{}, 0);
        setattr(OTHER, r.key, r.value);
        mkunit(2, OTHER);
        EXPECT_NE(text(2, r.nr).find(r.want), std::string::npos) << r.nr << ": " << text(2, r.nr);
    }
}

// A communion master in battle is told how many slaves it has and the
// levels they lend it: one for two slaves, two for four.
TEST_F(Abilities, ACommunionMasterCountsItsSlaves)
{
    constexpr uint64_t master = uint64_t{1} << 57, slave = uint64_t{1} << 58;
    mkcom(0, 0, "Orvane").path[0] = 2;
    unit[0].flags2 |= master;
    batland = 1;
    const char *want[] = {"Number of communion slaves: 0, Magic boost: 0", "Number of communion slaves: 1, Magic boost: 0",
                          "Number of communion slaves: 2, Magic boost: 1", "Number of communion slaves: 3, Magic boost: 1",
                          "Number of communion slaves: 4, Magic boost: 2"};
    for (int n = 0; n <= 4; n++) {
        if (n > 0) {
            mkcom(n, n, "Slave").path[0] = 1;
            unit[n].flags2 |= slave;
        }
        EXPECT_NE(text(0, 221).find(want[n]), std::string::npos) << n << ": " << text(0, 221);
    }
    batland = -1;
    EXPECT_EQ(text(0, 221).find("Number of communion slaves"), std::string::npos) << "only while a battle runs";
}

void blessedclick() { abilityinfo(0, 12); }
void fireclick() { abilityinfo(0, 1); }

TEST_F(Abilities, TheBlessedIconOpensTheBlessings)
{
    mkunit(0);
    const std::string got = recordscreen(blessedclick, "-\nkey esc\n");
    EXPECT_NE(got.find("title'Blessing'"), std::string::npos);
    setattr(MNR, 198, 5);
    const std::string box = recordscreen(fireclick, "-\nkey esc\n");
    EXPECT_NE(box.find("Fire Resistant (5)"), std::string::npos);
    EXPECT_NE(box.find("screen returned"), std::string::npos);
}

}  // namespace
