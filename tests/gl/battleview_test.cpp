// The battle viewer's own drawing over the battle: the effect icons of the
// enchantments on the battle province, the battle log at each of its four
// views and the banner before a watched battle, against reference pictures
// "battleview-ui-*" in tests/fixtures/screens/ (scripts/remake-screens).
#include <gtest/gtest.h>

#include <string>

#include "battle/setup/atmosphere.h"
#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "gui/layout/layout.h"
#include "runtime/seam.h"
#include "screens/battleview/bvlog.h"
#include "screens/battleview/bvscreen.h"
#include "screens/battleview/getready.h"
#include "tests/gl/picture.h"
#include "world/battle/batlog.h"
#include "world/battle/battlefield.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"

namespace {

// The areas built so far over the plain background, as one picture.
void uipicture(const std::string &name) { modepicture(name, 4); }

struct BattleViewUi : testing::Test {
    int land0 = batland, show = batlogshow.load(), clock = 0;
    const nationrec keep7 = nation[7], keep8 = nation[8];
    const landrec keepland = land[5];
    float keepcolour[3] = {batlogcolor[0], batlogcolor[1], batlogcolor[2]};
    void SetUp() override
    {
        // The log's colour is the battle's, left by whatever battle came last.
        batlogcolor[0] = batlogcolor[1] = batlogcolor[2] = 1;
        clock = testclocknow();
        guistep = guistepstate{};
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        batland = 5;
        batlog_reset();
    }
    void TearDown() override
    {
        clearbox();
        batland = land0;
        batlogshow = show;
        batlog_reset();
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        nation[7] = keep7;
        nation[8] = keep8;
        land[5] = keepland;
        for (int i = 0; i < 3; i++) batlogcolor[i] = keepcolour[i];
        testclockstart(clock);
    }
};

TEST_F(BattleViewUi, EffectIcons)
{
    // Three enchantments of three paths on the battle province.
    const struct {
        int snr, path, enchnr;
        const char *name;
    } rows[] = {{700, 0, 60, "Shroud of Ash"}, {701, 2, 61, "Mirewater"}, {702, 5, 62, "Hollow Dusk"}};
    int k = 0;
    for (const auto &r : rows) {
        clearspell(r.snr);
        setspellname(r.snr, r.name);
        spell[r.snr].effect = spelleff_battleench;
        spell[r.snr].damage = r.enchnr;
        spell[r.snr].path[0] = static_cast<int8_t>(r.path);
        ench[k] = enchrec{};
        ench[k].enchnr = static_cast<int16_t>(r.enchnr);
        ench[k].target = 5;
        ench[k].caster = -1;
        highestench = k++;
    }
    clearbox();
    EXPECT_EQ(effecticons(), 3);
    uipicture("battleview-ui-icons");
}

TEST_F(BattleViewUi, LogAtEachView)
{
    batlog(-1, -1, 1, "Battle starting in Farwater");
    batlog(-1, -1, 2, "Ylva prepares to cast Flare");
    batlog_mark(3);
    batlog(-1, -1, 3, "Spearman takes 7 damage");
    batlog(-1, -1, 4, "attack roll 14 vs defence 11");
    batlog_flush();
    batlog(-1, -1, 1, "Ylva casts Flare");
    for (int level = 1; level <= 4; level++) {
        batlogshow = level == 1 ? 0 : level;
        clearbox();
        drawbatlog();
        uipicture("battleview-ui-log" + std::to_string(level));
    }
}

TEST_F(BattleViewUi, GetReadyBanner)
{
    std::snprintf(nation[7].name, sizeof nation[7].name, "%s", "Haldemar");
    std::snprintf(nation[8].name, sizeof nation[8].name, "%s", "Thornmere");
    std::snprintf(land[5].name, sizeof land[5].name, "%s", "Farwater");
    char text[300];
    getreadytext(8, 7, 5, 0, text, sizeof text);
    EXPECT_STREQ(text, "Haldemar attacking Thornmere in Farwater");
    clearbox();
    getreadybanner(text);
    uipicture("battleview-ui-banner");
}

}  // namespace
