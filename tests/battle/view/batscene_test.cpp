// The battle scene: where units stand on their squares, the hit flash's
// poses, the damage dots, floating texts, the light the particles throw, and
// what the battle effects ask of the scene.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

#include "battle/engine/batrun.h"
#include "battle/magic/chains.h"
#include "battle/setup/atmosphere.h"
#include "battle/units/batops.h"
#include "battle/view/batscene.h"
#include "battle/view/batterrain.h"
#include "battle/view/floattext.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"
#include "media/sprreplace.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "scene3d/fxcalls.h"
#include "scene3d/particles/particle.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/shading.h"
#include "scene3d/view/bvstate.h"
#include "scene3d/view/spr3d.h"
#include "tests/battle/bffix.h"
#include "tests/builtindata.h"
#include "world/game/settings.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "world/units/batroster.h"

using namespace bffix;

namespace {

constexpr int SPR = 2;   // the fixture creatures' picture in the monster file
constexpr float OX = 20, OZ = 30;

class Scene : public ::testing::Test {
protected:
    progsettings keptsettings = settings;
    int keptdebug = debuglevel;
    void SetUp() override
    {
        field(12, 8);
        for (int m = 1; m <= 6; m++) monster[m].spr = SPR;
        bforiginx = OX;
        bforiginy = OZ;
        hfdata.w = hfdata.h = 64;
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) setheight(x, y, 1);
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) setsqflags(x, y, 0);
        initsprites(VRN_BUILD_DATA);
        clear3dsprites();
        clearfloattexts();
        resetscene();
        resetparticles();
        settings.arcade = 1;
        settings.batflash = 1;
        batspeed = 100;
        batview_open = 1;
        bvsw.marks = bvsw.markkey = bvsw.visblock = 0;
        bvscene = {1, 0, -1, -1};
        setanimclock(0);
        // The scene's clock starts on its first rebuild.
        batsceneat(now5);
    }
    void TearDown() override
    {
        settings = keptsettings;
        debuglevel = keptdebug;
        batview_open = 0;
        battleshown = 0;
        setfloattextsopen(0);
        clearfloattexts();
        clear3dsprites();
        resetparticles();
        resetscene();
        bvsw = bvswitchrec{0, 0, 0, 0, 0, 0, 1, 1, 0};
        bforiginx = bforiginy = -1;
        hfdata.w = hfdata.h = 0;
        field(12, 8);
    }

    int now5 = 1000;
    // A fresh field of w x h at the fixture's place.
    void freshfield(int w, int h)
    {
        field(w, h);
        bforiginx = OX;
        bforiginy = OZ;
        for (int m = 1; m <= 6; m++) monster[m].spr = SPR;
    }
    // One rebuild, 10 scaled steps after the one before (50 ms at speed 100).
    void rebuild(int dt5 = 10)
    {
        clear3dsprites();
        now5 += dt5;
        batsceneat(now5);
    }

    // The monster-file sprites of the frame that stand at world x, z.
    std::vector<spr3d> spritesat(float x, float z)
    {
        std::vector<spr3d> out;
        for (int i = 0; i <= hspr3d; i++)
            if (spr3dlist[i].file == 33 && std::fabs(spr3dlist[i].x - x) < 1e-4f &&
                std::fabs(spr3dlist[i].z - z) < 0.02f)
                out.push_back(spr3dlist[i]);
        return out;
    }
    std::vector<spr3d> monstersprites()
    {
        std::vector<spr3d> out;
        for (int i = 0; i <= hspr3d; i++)
            if (spr3dlist[i].file == 33) out.push_back(spr3dlist[i]);
        return out;
    }
};

float slotx(int sx, int n, int k) { return OX + sx - 0.5f + unitlayout[n - 1][k].x / 32.0f; }
float slotz(int sy, int n, int k) { return OZ + sy - 0.5f + unitlayout[n - 1][k].y / 32.0f; }

// A unit that leaves its square leaves a freed place; the one behind it
// keeps its slot among the three, drawn and aimed at alike.
TEST_F(Scene, AUnitBehindAFreedPlaceKeepsItsSlot)
{
    struct row {
        const char *name;
        int leaving;    // entry taken off with a freed place, -1 none
        int watched;    // entry whose slot is checked
        int n, slot;    // the layout and slot it stands in
    };
    const row rows[] = {
        {"three standing", -1, 2, 3, 2},
        {"the middle one gone", 1, 2, 3, 2},
        {"the first one gone", 0, 1, 3, 1},
        {"alone", -2, 0, 1, 0},
    };
    for (const row &r : rows) {
        freshfield(12, 8);
        const int count = r.leaving == -2 ? 1 : 3;
        for (int i = 0; i < count; i++) put(mkunit(100 + i, 2, 7), 4, 5);
        if (r.leaving >= 0) unsquare2(100 + r.leaving);
        const int u = 100 + r.watched;
        float x, z;
        unitsqpos(u, &x, &z);
        EXPECT_FLOAT_EQ(x, slotx(4, r.n, r.slot)) << r.name;
        EXPECT_FLOAT_EQ(z, slotz(5, r.n, r.slot)) << r.name;
        rebuild();
        EXPECT_EQ(spritesat(x, z).size(), 1u) << r.name << ": the unit's sprite stands at its slot";
        EXPECT_EQ(monstersprites().size(), static_cast<size_t>(r.leaving >= 0 ? 2 : count)) << r.name;
    }
    float x, z;
    unitsqpos(5000, &x, &z);
    EXPECT_EQ(x, -1) << "a unit off the field";
    EXPECT_EQ(z, -1);
}

// The attack pose after a strike runs down in three beats of 10 scaled
// steps; under unit effect 580 the timer stands still.
TEST_F(Scene, TheAttackPoseRunsDownInThreeBeats)
{
    const int u = mkunit(100, 2, 7), held = mkunit(101, 2, 8);
    put(u, 3, 3);
    put(held, 8, 3);
    unit[held].effkey[0] = keynr(ukey::protfloor);
    unit[held].effval[0] = 1;
    for (int who : {u, held}) {
        unit[who].anim = 64;
        unit[who].animtime = 10;
    }
    float ux, uz;
    unitsqpos(u, &ux, &uz);
    struct beat {
        int anim;     // the flash byte shown by this rebuild
        int picture;  // the sprite drawn: the attack frame follows the picture
    };
    const beat beats[] = {{64, SPR + 1}, {32, SPR}, {16, SPR + 1}, {0, SPR}, {0, SPR}};
    for (const beat &b : beats) {
        EXPECT_EQ(unit[u].anim, b.anim);
        rebuild(10);
        const auto at = spritesat(ux, uz);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].number, b.picture) << "flash byte " << b.anim;
        EXPECT_EQ(unit[held].anim, 64) << "unit effect 580 holds the pose";
        EXPECT_EQ(unit[held].animtime, 10);
    }
    // A faster battle runs the beats faster: 20 steps end a beat at once.
    unit[u].anim = 64;
    unit[u].animtime = 10;
    batspeed = 200;
    rebuild(10);
    EXPECT_EQ(unit[u].anim, 32);
}

// A buff's tint: the flash mode and colour, and a second one meets the first
// half way.
TEST_F(Scene, AFlashTintsTheUnit)
{
    const int u = mkunit(100, 2, 7);
    put(u, 3, 3);
    batflash(u, 2, 40);
    EXPECT_EQ(unit[u].anim & 7, 2);
    EXPECT_EQ(unit[u].animtime, 40);
    batflash(u, 4, 20);
    EXPECT_EQ(unit[u].anim & 7, 4);
    EXPECT_EQ(unit[u].animtime, 30);
    rebuild(1);
    const auto s = monstersprites();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].variant, 14);
    EXPECT_EQ(s[0].r, 1);
    EXPECT_EQ(s[0].g, 0);
    EXPECT_EQ(s[0].b, 1);
    settings.batflash = 0;
    batflash(u, 1, 99);
    EXPECT_EQ(unit[u].anim & 7, 4) << "without --batflash nothing changes";
}

// The dots under a unit: red for lost fifths of its hit points, purple for
// illusory damage, blue for fatigue, green for poison, one row each below.
TEST_F(Scene, DamageDotsCountTheUnitsLosses)
{
    struct row {
        const char *name;
        int hp, falsedamage, fatigue, poison;
        int red, purple, blue, green;
    };
    const row rows[] = {
        {"3 of 10 hit points", 3, 0, 0, 0, 4, 0, 0, 0},
        {"unhurt", 10, 0, 0, 0, 0, 0, 0, 0},
        {"one point lost", 9, 0, 0, 0, 1, 0, 0, 0},
        {"illusions", 10, 5, 0, 0, 0, 3, 0, 0},
        {"tired and poisoned", 10, 0, 45, 11, 0, 0, 2, 3},
        {"everything at its most", 1, 30, 200, 90, 5, 5, 5, 5},
    };
    for (const row &r : rows) {
        freshfield(12, 8);
        const int u = mkunit(100, 2, 7);
        put(u, 6, 2);
        unit[u].hp = static_cast<int16_t>(r.hp);
        unit[u].falsedamage = static_cast<int16_t>(r.falsedamage);
        unit[u].fatigue = static_cast<int16_t>(r.fatigue);
        unit[u].poison = static_cast<uint8_t>(r.poison);
        damagedot d[40];
        const int n = squaredots(6, 2, d, 40);
        int count[4] = {0, 0, 0, 0};
        for (int i = 0; i < n; i++) count[d[i].colour]++;
        EXPECT_EQ(count[0], r.red) << r.name;
        EXPECT_EQ(count[1], r.purple) << r.name;
        EXPECT_EQ(count[2], r.blue) << r.name;
        EXPECT_EQ(count[3], r.green) << r.name;
        const float sz = slotz(2, 1, 0);
        for (int i = 0; i < n; i++) {
            const int rowof = d[i].colour <= 1 ? 0 : d[i].colour - 1;
            EXPECT_NEAR(d[i].z, sz + 0.07f + 0.05f * rowof, 1e-5) << r.name;
        }
    }
}

// The view's own copy carries the dots: the frame draws what the rebuild
// saw, whatever the battle did since.
TEST_F(Scene, TheOverlaysDrawFromTheRebuildsCopy)
{
    const int u = mkunit(100, 2, 7);
    put(u, 6, 2);
    unit[u].hp = 3;
    bvsw.marks = 1;
    rebuild();
    unit[u].hp = 10;
    damagedot d[40];
    EXPECT_EQ(squaredots(6, 2, d, 40), 0) << "the battle now";
    bvsw.marks = 0;
}

// Floating texts: refused without the view or with "--noarcade", refused
// past a thousand, cut to 31 characters, and a caster's text goes with the
// casting.
TEST_F(Scene, FloatingTexts)
{
    const int caster = mkunit(100, 2, 7);
    put(caster, 2, 2);
    rebuild();
    struct row {
        const char *name;
        int arcade, open;
        int expected;  // slot, -1 refused
    };
    const row rows[] = {{"shown", 1, 1, 0}, {"--noarcade", 0, 1, -1}, {"view closed", 1, 0, -1}};
    for (const row &r : rows) {
        clearfloattexts();
        settings.arcade = r.arcade;
        batview_open = r.open;
        rebuild();
        EXPECT_EQ(newfloattext(1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, "12"), r.expected) << r.name;
    }
    settings.arcade = 1;
    batview_open = 1;
    rebuild();
    clearfloattexts();
    for (int i = 0; i < MAXFLOATTEXT; i++) ASSERT_EQ(newfloattext(1, 1, 1, 0, 1, 1, 1, 1, 5, 0, 0, "x"), i);
    EXPECT_EQ(newfloattext(1, 1, 1, 0, 1, 1, 1, 1, 5, 0, 0, "x"), -1) << "the 1001st";
    EXPECT_EQ(highestfloattext(), MAXFLOATTEXT - 1);
    clearfloattexts();

    const std::string longtext(40, 'a');
    const int i = newfloattext(1, 1, 1, 0, 1, 1, 1, 1, 5, 0, 0, longtext.c_str());
    floattextrec f;
    ASSERT_TRUE(getfloattext(i, &f));
    EXPECT_EQ(std::string(f.text), std::string(31, 'a'));

    // A spell being prepared: its name follows the caster until the caster
    // lets go of it.
    clearfloattexts();
    unit[caster].actionstate = 57;
    floattext_follow(caster, 0, 0, 0.3f, 0.2f, 0.9f, 100, 0.1f, 0, "Sparks of Varn");
    ASSERT_EQ(highestfloattext(), 0);
    rebuild();
    EXPECT_TRUE(getfloattext(0, &f)) << "still casting";
    unit[caster].actionstate = 0;
    rebuild();
    EXPECT_FALSE(getfloattext(0, &f)) << "the casting ended";
    EXPECT_EQ(highestfloattext(), -1);

    // A number over a unit rises and fades by its own clock.
    floattext_points(caster, 7);
    ASSERT_TRUE(getfloattext(0, &f));
    EXPECT_STREQ(f.text, "7");
    const float y0 = f.y;
    rebuild(20);  // 0.1 s
    ASSERT_TRUE(getfloattext(0, &f));
    EXPECT_NEAR(f.y - y0, 0.175f, 1e-4);
    EXPECT_NEAR(f.life, 1.1f, 1e-4);
    floattext_points(5000, 7);
    EXPECT_EQ(highestfloattext(), 0) << "a unit off the field shows nothing";
}

// Light effects take every particle while few are in use, every third from
// 100 and every sixth from 10000.
TEST_F(Scene, LightsSampleTheParticles)
{
    struct row {
        int inuse, step;
    };
    const row rows[] = {{0, 1}, {99, 1}, {100, 3}, {150, 3}, {9999, 3}, {10000, 6}, {20000, 6}};
    for (const row &r : rows) EXPECT_EQ(lightstep(r.inuse), r.step) << r.inuse;

    // 150 glowing particles, each alone over its own cell: the lit cells
    // are those of every third.
    allocworldcolors();
    for (int i = 0; i < 150; i++) {
        const int p = newstaticparticle(static_cast<float>(i % 10) * 6 + 0.5f, 1.5f,
                                        static_cast<float>(i / 10) * 4 + 0.5f, 0.01f, 0, 1, 1, 1, 1);
        ASSERT_EQ(p, i);
    }
    spotlights(0, 0, 64, 64);
    for (int i = 0; i < 150; i++) {
        float rgb[3];
        lightat(i % 10 * 6, i / 10 * 4, rgb);
        if (i % 3 == 0)
            EXPECT_GT(rgb[0], 0) << "particle " << i;
        else
            EXPECT_EQ(rgb[0], 0) << "particle " << i;
    }
    restoretints();
    freeworldcolors();
}

// The enchantments of the field that stand for a spell of their name, and
// a name a mod took away.
TEST(SceneSpells, EnchantmentsStandForTheirSpells)
{
    builtindata data;
    struct row {
        int enchnr;
        const char *spell;  // nullptr: none
    };
    const row rows[] = {
        {73, "Vafur Flames"}, {6, "Heat from Hell"}, {77, "Darkness"}, {45, "Foul Vapors"}, {0, nullptr}, {9999, nullptr}};
    for (const row &r : rows) {
        const int s = ench2spell(r.enchnr);
        if (r.spell)
            EXPECT_STREQ(spell[s].name, r.spell) << r.enchnr;
        else
            EXPECT_EQ(s, 0) << r.enchnr;
    }
    const int vafur = ench2spell(73);
    setspellname(vafur, "Renamed Flames");
    EXPECT_EQ(ench2spell(73), 0) << "the named spell is gone";
    setspellname(vafur, "Vafur Flames");
    EXPECT_EQ(ench2spell(73), vafur);
}

// The battle effects find units where the scene draws them: a missile's
// explosion on a unit sits on its slot, a spell's beam starts there.
TEST_F(Scene, TheEffectsAskTheScene)
{
    resetfxcalls();
    resetbattlemagic();
    EXPECT_EQ(fxcalls.unitsqpos, &unitsqpos);
    EXPECT_EQ(fxcalls.placement, &unitplacement);
    for (int i = 0; i < 4; i++) put(mkunit(100 + i, 2, 7), 5, 5);
    addmissileunit(102, 5, 10);
    int found = 0;
    for (int m = 0; m <= hms; m++) {
        if (ms.tick[m] < 0) continue;
        EXPECT_EQ(ms.ofsx[m], unitlayout[3][2].x - 16);
        EXPECT_EQ(ms.ofsy[m], unitlayout[3][2].y - 16);
        found++;
    }
    EXPECT_EQ(found, 1);
    int w = 0, h = 0;
    fxcalls.sprsize(33, SPR, &w, &h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    clearms();
}

// Mods' pictures: one too large, empty or cut gives way to the file's own,
// one past the file draws nothing; each said once, and the view goes on.
TEST_F(Scene, ModPicturesThatCannotBeShown)
{
    const int u = mkunit(100, 2, 7);
    put(u, 3, 3);
    // A picture of 600 x 600 pixels.
    const std::string big = ::testing::TempDir() + "huge_" + std::to_string(getpid()) + ".tga";
    {
        FILE *f = std::fopen(big.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const unsigned char head[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x58, 0x02, 0x58, 0x02, 32, 8};
        std::fwrite(head, 1, 18, f);
        std::vector<unsigned char> px(600 * 4, 200);
        for (int y = 0; y < 600; y++) std::fwrite(px.data(), 1, px.size(), f);
        std::fclose(f);
    }
    ASSERT_GE(replacesprite(33, SPR, 0, big.c_str()), 0);
    rebuild();
    auto s = monstersprites();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_LT(std::fabs(s[0].width), 4) << "the file's own picture";
    EXPECT_EQ(replacedsprite(33, SPR), nullptr);
    std::remove(big.c_str());

    // An empty picture and one cut after its header: the file's own.
    const std::string empty = ::testing::TempDir() + "empty_" + std::to_string(getpid()) + ".tga";
    const std::string cut = ::testing::TempDir() + "cut_" + std::to_string(getpid()) + ".tga";
    {
        FILE *f = std::fopen(empty.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        f = std::fopen(cut.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const unsigned char head[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0x40, 0, 32, 8};
        std::fwrite(head, 1, 18, f);
        std::fwrite(head, 1, 10, f);
        std::fclose(f);
    }
    int ownw = 0, ownh = 0;
    fetchspr(33, SPR, 4);
    spritedim(33, SPR, &ownw, &ownh);
    ASSERT_GT(ownw, 0);
    for (const std::string &bad : {empty, cut}) {
        ASSERT_GE(replacesprite(33, SPR, 0, bad.c_str()), 0);
        rebuild();
        s = monstersprites();
        ASSERT_EQ(s.size(), 1u) << bad;
        EXPECT_NEAR(std::fabs(s[0].width), ownw / 64.0f, 1e-5) << bad;
        EXPECT_NEAR(s[0].height, ownh / 64.0f, 1e-5) << bad;
        clearreplacesprites();
        std::remove(bad.c_str());
    }

    ctrsf(33);
    const int past = sfs(sprfiledata(33)) + 5;
    monster[2].spr = past;
    rebuild();
    rebuild();
    EXPECT_EQ(monstersprites().size(), 0u);
    monster[2].spr = SPR;
    clearreplacesprites();
}

// A modded spell whose look lies past the effect rows (10000 + 600): the
// view skips its puffs, and the flight is the battle's to advance.
TEST_F(Scene, ALookPastTheEffectRowsIsSkipped)
{
    const int m = addms(2, 2, 9, 2, 0, 10600, 1, 10600, 1, 1);
    ASSERT_GE(m, 0);
    const int tick = ms.tick[m];
    for (int i = 0; i < 30; i++) rebuild(10);
    EXPECT_EQ(liveparticles(), 0);
    EXPECT_EQ(ms.tick[m], tick) << "the view does not move a missile";
    clearms();
}

// The largest field with ten units in every square of a band of rows.
TEST_F(Scene, TheLargestFieldCrowded)
{
    freshfield(250, 250);
    int unr = 100;
    for (int y = 120; y < 130; y++)
        for (int x = 0; x < 250; x++)
            for (int k = 0; k < 10; k++) put(mkunit(unr++, 2, 7 + (x & 1)), x, y);
    bvsw.marks = 1;
    bvsw.visblock = 1;
    rebuild();
    EXPECT_EQ(static_cast<int>(monstersprites().size()), 25000);
    rebuild();
    bvsw.marks = bvsw.visblock = 0;
    for (int i = 100; i < unr; i++) clearunit(i);
}

// The view copies under the battle's lock while a battle thread strikes,
// moves and starts texts: the thread checker sees no race.
TEST_F(Scene, ABattleThreadBesideTheView)
{
    for (int i = 0; i < 40; i++) put(mkunit(100 + i, 2, 7 + (i & 1)), i % 12, i / 12);
    std::atomic<bool> stop{false};
    std::thread battle([&] {
        for (int t = 0; !stop.load(); t++) {
            std::lock_guard<std::mutex> hold(batmutex);
            const int u = 100 + t % 40;
            unit[u].anim = 64;
            unit[u].animtime = 10;
            unit[u].hp = static_cast<int16_t>(1 + t % 10);
            batflash(u, 1 + t % 7, 20);
            floattext_points(u, t % 50);
            unsquare(u);
            put(u, (t * 7) % 12, (t * 3) % 8);
        }
    });
    bvsw.marks = 1;
    for (int f = 0; f < 200; f++) rebuild(3);
    stop = true;
    battle.join();
    bvsw.marks = 0;
}

// A battle ticked on its own thread while the view draws frames and changes
// how far it sees: every 32nd tick the battle asks the weather of its
// province. The battle keeps whether there is fog (its clouds hold longer
// in it); the view draws the look at its next frame, as deep as it
// reaches, and the battle never reads the view's distance.
TEST_F(Scene, TheWeatherOfABattleThreadReachesTheViewAtItsFrame)
{
    const float keptview = viewdist;
    const int keptrnd = batviewrnd, keptleft = leftplayer, keptright = rightplayer;
    const batatmosrec keptlook = batatmos;
    for (int i = 0; i < 8; i++) put(mkunit(100 + i, 2, i < 4 ? 20 : 21), i < 4 ? 1 : 10, i % 4);
    leftplayer = 20;
    rightplayer = 21;
    batticks = 0;
    setgamernd(7);
    batviewrnd = 5;  // an ordinary province in fog
    batfogon = 0;
    std::atomic<bool> done{false};
    std::thread battle([&] {
        for (int t = 0; t < 32 * 6; t++) TickBattle(10);
        done = true;
    });
    for (int f = 0; !done.load() || f < 3; f++) {
        // The frame loop sets its view distance afresh every frame.
        viewdist = 420;
        rebuild(3);
        // What the frame loop reads of the look between two rebuilds.
        volatile float end = batatmos.fogend;
        (void)end;
    }
    battle.join();
    rebuild(3);
    EXPECT_EQ(batfogon, 1);
    EXPECT_EQ(batatmos.fogon, 1);
    EXPECT_FLOAT_EQ(batatmos.fogend, 240) << "the depth of the view that draws it";
    viewdist = keptview;
    batviewrnd = keptrnd;
    leftplayer = keptleft;
    rightplayer = keptright;
    batatmos = keptlook;
    batfogon = 0;
    // The battle's list of the units on the field goes with the battle.
    rosterstop();
}

}  // namespace
