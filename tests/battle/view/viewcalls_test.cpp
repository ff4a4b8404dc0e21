// What the battle's rules start in the view: a boon or an affliction
// flashes its unit, a blow's damage rises from where it landed, a caster
// preparing a spell carries the spell's name; and none of it changes the
// battle.
#include <gtest/gtest.h>

#include <string>

#include "battle/view/batscene.h"
#include "battle/view/floattext.h"
#include "scene3d/relief/heightfield.h"
#include "tests/battle/magic/choicebattles.h"
#include "tests/battle/magic/hitfix.h"
#include "world/game/settings.h"
#include "world/tables/spellattrs.h"

using namespace hitfix;

namespace {

class ViewCalls : public HitTest {
protected:
    progsettings kept = settings;
    void SetUp() override
    {
        HitTest::SetUp();
        bforiginx = 20;
        bforiginy = 30;
        hfdata.w = hfdata.h = 64;
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) setheight(x, y, 1);
        settings.batflash = 1;
        setfloattextsopen(1);
        clearfloattexts();
    }
    void TearDown() override
    {
        settings = kept;
        setfloattextsopen(0);
        clearfloattexts();
        bforiginx = bforiginy = -1;
        hfdata.w = hfdata.h = 0;
    }
};

// A boon flashes its unit cyan and an affliction magenta, for as long as a
// blow's attack pose is held; without "--batflash" the unit stays as it
// was.
TEST_F(ViewCalls, BoonsAndAfflictionsFlashTheirUnit)
{
    struct row {
        const char *name;
        int effect;
        int64_t value;
        int batflash, tint, timer;
    } rows[] = {
        {"a boon", 10, int64_t(bit(7)), 1, 6, 100},
        {"a boon of the second word", 23, int64_t(bit(5)), 1, 6, 100},
        {"an affliction", 11, int64_t(bit(12)), 1, 4, 100},
        {"a boon without --batflash", 10, int64_t(bit(7)), 0, 0, 0},
    };
    for (const row &r : rows) {
        SetUp();
        settings.batflash = r.batflash;
        setgamernd(31);
        ASSERT_EQ(hitunit(ATT, VIC, r.value, r.effect, 0, 0, 0, -1, -1, 0), 1) << r.name;
        EXPECT_EQ(unit[VIC].anim & 7, r.tint) << r.name;
        EXPECT_EQ(unit[VIC].animtime, r.timer) << r.name;
    }
}

// A blow's damage rises from where the victim stood when it landed, in the
// damage colour, or paler for a hit with flag 34; a victim struck dead
// still shows it. Without a view open nothing is written.
TEST_F(ViewCalls, ABlowShowsItsDamageWhereItLanded)
{
    struct row {
        const char *name;
        int hp;
        uint64_t spec;
        int open;
        float g, b;
    } rows[] = {
        {"a blow", 30, 0, 1, 0.4f, 0.5f},
        {"a pale blow", 30, bit(34), 1, 0.7f, 1},
        {"a killing blow", 1, 0, 1, 0.4f, 0.5f},
        {"no view", 30, 0, 0, 0, 0},
    };
    for (const row &r : rows) {
        SetUp();
        setfloattextsopen(r.open);
        unit[VIC].hp = static_cast<int16_t>(r.hp);
        float x, z;
        unitsqpos(VIC, &x, &z);
        setgamernd(31);
        const int dealt = hitunit(ATT, VIC, 10, 2, r.spec, 0, 0, -1, -1, 0);
        floattextrec f;
        if (!r.open) {
            EXPECT_EQ(highestfloattext(), -1) << r.name;
            continue;
        }
        ASSERT_GE(dealt, 1) << r.name;
        ASSERT_TRUE(getfloattext(0, &f)) << r.name;
        EXPECT_EQ(std::string(f.text), std::to_string(dealt)) << r.name;
        EXPECT_FLOAT_EQ(f.x, x) << r.name;
        EXPECT_FLOAT_EQ(f.z, z + 0.05f) << r.name;
        EXPECT_FLOAT_EQ(f.y, getheight(x, z) + 0.1f) << r.name;
        EXPECT_FLOAT_EQ(f.r, 1) << r.name;
        EXPECT_FLOAT_EQ(f.g, r.g) << r.name;
        EXPECT_FLOAT_EQ(f.b, r.b) << r.name;
        EXPECT_EQ(f.unit, -1) << r.name;
    }
}

class ViewCallsBattle : public choicebattles::roadtest {
protected:
    int none = 0;
    progsettings kept = settings;
    ViewCallsBattle() : roadtest(none) {}
    void TearDown() override
    {
        roadtest::TearDown();
        settings = kept;
        setfloattextsopen(0);
        clearfloattexts();
    }
};

// Mixed armies fought twice from one seed: unseen, and with every text
// taken and "--batflash" on. The battle is the same; the second left its
// casters' spell names, tied to them, and the numbers of its blows.
TEST_F(ViewCallsBattle, TextsAndFlashesChangeNothingOfTheBattle)
{
    benchfield::gamedata();
    settings.batflash = 0;
    setfloattextsopen(0);
    const std::string unseen = choicebattles::mixed(40, 1011, none, 0);
    EXPECT_EQ(highestfloattext(), -1);
    settings.batflash = 1;
    setfloattextsopen(1);
    clearfloattexts();
    const std::string shown = choicebattles::mixed(40, 1011, none, 0);
    EXPECT_EQ(shown, unseen);
    int spells = 0, numbers = 0;
    floattextrec f;
    for (int i = 0; i <= highestfloattext(); i++) {
        if (!getfloattext(i, &f)) continue;
        if ((f.flags & 2) && f.unit >= 0 && spellname2nbr(f.text) > 0) spells++;
        if (f.unit < 0 && f.text[0] >= '0' && f.text[0] <= '9') numbers++;
    }
    EXPECT_GT(spells, 0);
    EXPECT_GT(numbers, 0);
}

}  // namespace
