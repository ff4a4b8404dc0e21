// Monster types and weapons by name, as mods and garrisons name them.
#include <gtest/gtest.h>

#include <vector>

#include "world/tables/namefind.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"

namespace {

class NameFind : public ::testing::Test {
protected:
    // The whole tables as they were: other tests of this program read the
    // game's own data into them.
    std::vector<monrec> mons;
    std::vector<weaprec> weaps;
    void SetUp() override
    {
        mons.assign(monster, monster + monstercap);
        weaps.assign(weapon, weapon + weaponcap);
        for (int m = 1; m < 80; m++) clearmon(m);
        setmonname(10, "Guard");
        setmonname(11, "Guard");
        setmonname(12, "Other");
        setmonend(60);
        setmonname(70, "Ghost");  // past the end row
        for (int w = 1; w < 50; w++) clearweapon(w);
        // A cleared row adds full strength; the thrown spear and the bow
        // do not.
        setweapname(5, "Spear");
        weapon[5].flags &= ~wf_fullstr;
        setweapname(6, "Bow");
        weapon[6].flags &= ~wf_fullstr;
        setweapname(8, "Spear");
        setweapname(9, "Club");
        setweapend(30);
        setweapname(40, "Halberd");  // past the end row
    }
    void TearDown() override
    {
        std::copy(mons.begin(), mons.end(), monster);
        std::copy(weaps.begin(), weaps.end(), weapon);
    }
};

TEST_F(NameFind, MonstersByNameAndNumber)
{
    const struct {
        const char *text;
        int want;
    } cases[] = {
        {"Guard (11)", 11},  // the number picks among rows of one name
        {"Guard (10)", 10},
        {"guard", 10},       // case ignored: the first row of the name
        {"GUARD", 10},
        {"Guard (12)", -1},  // row 12 is no Guard
        {"Guard(11)", -1},
        {"Other", 12},
        {"Nobody", -1},
        {"Ghost", -1},       // only past the end row
        {"", -1},
    };
    for (const auto &c : cases) EXPECT_EQ(findmonster(c.text), c.want) << c.text;
    EXPECT_EQ(findmonster(nullptr), -1);
}

TEST_F(NameFind, WeaponsTakeTheMeleeRowOfASharedName)
{
    const struct {
        const char *text;
        int want;
    } cases[] = {
        {"Spear", 8},  // the full-strength row, though another comes first
        {"spear", 8},
        {"Bow", 6},    // no full-strength row: the first of the name
        {"Club", 9},
        {"end", -1},   // the end row's name is no weapon
        {"Halberd", -1},
        {"Nothing here", -1},
    };
    for (const auto &c : cases) EXPECT_EQ(findweapon(c.text), c.want) << c.text;
    EXPECT_EQ(findweapon(nullptr), -1);
}

}  // namespace
