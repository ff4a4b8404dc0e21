// One province's marks on the world map, read from the gui areas it makes:
// flags, forts, sieges, candles and the income box, gateways, thrones,
// names, travel turns, enchantment effects, the editor's marks and the
// army picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../map/view/viewfx.h"
#include "gui/areas/areas.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/record/record.h"
#include "map/reader/mapfile.h"
#include "orders/orderquery.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "runtime/folders.h"
#include "runtime/platform.h"
#include "runtime/seam.h"
#include "scene3d/particles/particle.h"
#include "screens/worldmap/provdraw.h"
#include "tests/gui/golden.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

namespace {

constexpr int N = 7;      // the viewer
constexpr int FOE = 20;

// 20 provinces of 40 x 600 pixels side by side, markers at mid height.
class ProvDraw : public viewfx::viewworld {
protected:
    nationrec keepfoe{};
    fortrec keepfort{};
    int keeppopups = 1;
    float keeptext[4] = {};
    std::string keepdata;
    textmetric keepmetric = textmetric::fonts;
    void SetUp() override
    {
        viewworld::SetUp();
        // Names are measured by the fixed metric, as the recording mode does.
        keepdata = datapath;
        mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
        keepmetric = gettextmetric();
        settextmetric(textmetric::fixed);
        initsprites(VRN_BUILD_DATA);
        seamfix(3);
        keepfoe = nation[FOE];
        // The recorded frames name fort 1's picture as the compiled-in table
        // has it, whatever data a suite before read into the table.
        keepfort = fort[1];
        fort[1].spr = 0;
        keeppopups = settings.mappopups;
        std::memcpy(keeptext, maptextcol, sizeof keeptext);
        settings.mappopups = 1;
        maptextcol[0] = maptextcol[1] = maptextcol[2] = 1;
        viewfx::makeplane(0, 800, 600, 0, 1, 20, [](int x, int) { return x / 40 + 1; });
        for (int i = 1; i <= 20; i++) {
            viewfx::marker(i, (i - 1) * 40 + 20, 300);
            std::snprintf(land[i].name, sizeof land[i].name, "Land%d", i);
            std::snprintf(land[i].name2, sizeof land[i].name2, "Other%d", i);
            land[i].owner = land[i].fortowner = 0;
        }
        mapv.cx = 400, mapv.cy = 300, mapv.zoom = 1, mapv.planezoom = 1;
        kingdom[N].kint1 = mf_flags | mf_armies | mf_events | mf_forts | mf_sites | mf_names | mf_candles;
        provinput = provdrawinput{};
        // The mouse where a fresh program has it: a record of the frame
        // names the pointer and what it hovers.
        input = inputrec{};
        clearareas();
        resetparticles2d();
    }
    void TearDown() override
    {
        stoprecording();
        clearareas();
        resetparticles2d();
        nation[FOE] = keepfoe;
        fort[1] = keepfort;
        mystrcpy(datapath, keepdata.c_str(), sizeof datapath);
        settextmetric(keepmetric);
        settings.mappopups = keeppopups;
        std::memcpy(maptextcol, keeptext, sizeof keeptext);
        provinput = provdrawinput{};
        seamunfix();
        viewworld::TearDown();
    }
    static void own(int lnr)
    {
        land[lnr].owner = land[lnr].fortowner = N;
        clearinfocache();
    }
    // The areas drawn for the province, one record line each.
    static std::string draw(int lnr, int mode = provview_game, int selected = 0)
    {
        clearareas();
        clearinfocache();
        drawprov(N, lnr, mode, selected);
        std::string s;
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].h != 0) s += recordarealine(i) + "\n";
        return s;
    }
    static int sprites(int file, int nr)
    {
        int n = 0;
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].file == file && guiareas[i].nr == nr &&
                (guiareas[i].type == area_sprite || guiareas[i].type == area_timedsprite))
                n++;
        return n;
    }
    static int slotof(int file, int nr)
    {
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].file == file && guiareas[i].nr == nr) return i;
        return -1;
    }
    static std::string tipof(int slot)
    {
        if (slot < 0 || guiareas[slot].tip < 0 || !tooltiptable[guiareas[slot].tip]) return "";
        return tooltiptable[guiareas[slot].tip];
    }
    static bool hastext(const char *t)
    {
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].text && std::strcmp(guiareas[i].text, t) == 0) return true;
        return false;
    }
};

// One frame of the map with province 10 drawn, for the recording mode.
void provinceframe()
{
    clearareas();
    clearinfocache();
    drawprov(N, 10, provview_game, 0);
    modechange(0, 0);
}

TEST_F(ProvDraw, OwnProvinceWithFortAndName)
{
    own(10);
    land[10].fortnr = 1;
    draw(10);
    EXPECT_EQ(sprites(8, N + 1), 1);
    EXPECT_EQ(sprites(27, fort[1].spr), 1);
    EXPECT_TRUE(hastext("Land10"));
    expectrecord("worldmap_ownprovince.txt", recordscreen(provinceframe, "-\n"));
}

TEST_F(ProvDraw, AnOwnerPastTheNationsShowsNoNationsFlag)
{
    land[10].owner = land[10].fortowner = 600;
    land[10].knows[N] = 1;
    // Seen through the fort: the viewer holds it while nation 600 cannot.
    land[10].fortowner = N;
    land[10].fortnr = 0;
    draw(10);
    EXPECT_EQ(sprites(8, 0), 1);
}

TEST_F(ProvDraw, ASiegeShowsBothFlagsAndNamesBoth)
{
    own(10);
    land[10].owner = FOE;
    land[10].fortnr = 1;
    std::snprintf(nation[FOE].name, sizeof nation[FOE].name, "Foemen");
    draw(10);
    const int held = slotof(8, N + 1), besieger = slotof(8, FOE + 1);
    ASSERT_GE(held, 0);
    ASSERT_GE(besieger, 0);
    // The besieger's flag stands up and to the left.
    EXPECT_LT(guiareas[besieger].x, guiareas[held].x);
    bool named = false;
    for (int i = 0; i <= areahigh; i++)
        if (guiareas[i].h != 0 && tipof(i) == "Land10, besieged by Foemen") named = true;
    EXPECT_TRUE(named);
}

TEST_F(ProvDraw, CandlesBesideTheMarkerOrInTheBox)
{
    own(10);
    land[10].domnation = static_cast<int16_t>(kingdom[N].nationnr >= 0 ? kingdom[N].nationnr : N);
    land[10].domstr = 14;
    draw(10);
    EXPECT_EQ(sprites(27, 194), 14);
    kingdom[N].kint1 |= mf_incomebox;
    draw(10);
    EXPECT_EQ(sprites(27, 194), 14);
    // The name moves into the box: drawn once with its shadow, smaller.
    EXPECT_TRUE(hastext("Land10"));
    kingdom[N].kint1 &= ~mf_incomebox;
}

TEST_F(ProvDraw, TheSecondGatewayAnswersItsOwnId)
{
    // Province 10 leads to 21 and 22 of a second plane.
    viewfx::makeplane(1, 100, 100, 0, 21, 22, [](int, int) { return 21; });
    landmap[10].terrain |= tmask(tb_gateway);
    landmap[10].nbr[0] = 21, landmap[10].nbr[1] = 22, landmap[10].nbr[2] = 0;
    landmap[21].nbr[0] = 10, landmap[22].nbr[0] = 10;
    own(10);
    land[21].knows[N] = land[22].knows[N] = 1;
    draw(10);
    int first = -1, second = -1;
    for (int i = 0; i <= areahigh; i++) {
        if (guiareas[i].h == 0) continue;
        if (guiareas[i].id == 10 + 10000) first = i;
        if (guiareas[i].id == 10 + 20000) second = i;
    }
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NEAR(guiareas[second].x - guiareas[first].x, 0.8f * 36, 1e-3);
}

TEST_F(ProvDraw, ThronesOfAscension)
{
    const int keepv = gameinfo.victory;
    gameinfo.victory = 6;
    own(10);
    land[10].lval3 = 1;
    draw(10);
    EXPECT_EQ(sprites(27, 300), 1);
    EXPECT_EQ(tipof(slotof(27, 300)), "Throne of Ascension");
    // Claimed, and the viewer knows the throne's site.
    const int keeprarity = site[100].rarity;
    site[100].rarity = 11;
    land[10].sites[0] = 100;
    land[10].siteknown[N][0] = 1;
    land[10].claimed = N;
    draw(10);
    EXPECT_EQ(sprites(27, 301), 1);
    gameinfo.victory = 0;
    draw(10);
    EXPECT_EQ(sprites(27, 249), 1);
    site[100].rarity = static_cast<int16_t>(keeprarity);
    gameinfo.victory = static_cast<int16_t>(keepv);
}

TEST_F(ProvDraw, AFortUnderConstructionShowsFaint)
{
    own(10);
    land[10].fortnr = 0;
    land[10].fortbuild = 2;
    draw(10);
    const int s = slotof(27, fort[2].spr);
    ASSERT_GE(s, 0);
    EXPECT_EQ(guiareas[s].variant, 14);
    EXPECT_FLOAT_EQ(guiareas[s].rgba[0], 0.7f);
    EXPECT_FLOAT_EQ(guiareas[s].rgba[3], 0.5f);
}

TEST_F(ProvDraw, NamesOffTheScreenAreNotMade)
{
    own(1);
    own(20);
    mapv.cx = 2000;  // every marker far to the left
    draw(20);
    EXPECT_FALSE(hastext("Land20"));
    mapv.cx = 400;
    draw(20);
    EXPECT_TRUE(hastext("Land20"));
}

TEST_F(ProvDraw, TravelTurnsOfTheSelectedArmy)
{
    own(10);
    provinput.showtravel = 1;
    provinput.travelturns[10] = 3;
    draw(10);
    EXPECT_TRUE(hastext("3"));
    provinput.travelturns[10] = 100;
    draw(10);
    EXPECT_FALSE(hastext("100"));
}

TEST_F(ProvDraw, EnchantmentEffects)
{
    auto enchant = [](int slot, int nr, int target, int caster) {
        ench[slot] = enchrec{};
        ench[slot].enchnr = static_cast<int16_t>(nr);
        ench[slot].target = static_cast<int16_t>(target);
        ench[slot].castnation = static_cast<int16_t>(caster);
        highestench = std::max(highestench, slot);
    };
    own(10);
    // Fire over the province: embers every frame.
    enchant(0, 17, 10, FOE);
    draw(10);
    EXPECT_GT(part2dpool.highest, -1);
    // Off the screen nothing is emitted.
    resetparticles2d();
    mapv.cx = 5000;
    draw(10);
    EXPECT_EQ(part2dpool.highest, -1);
    mapv.cx = 400;
    // An enchantment of the viewer's of no listed kind: the single icon.
    enchant(0, 999, 10, FOE);
    draw(10);
    EXPECT_EQ(sprites(27, 110), 0);
    enchant(0, 999, 10, N);
    draw(10);
    EXPECT_EQ(sprites(27, 110), 1);
    EXPECT_EQ(part2dpool.highest, -1);
    // The viewer does not know the province: no effect at all. (In the
    // later eras a province near the nation's own land is known.)
    const int keepera = gameinfo.era;
    gameinfo.era = 1;
    land[10].owner = land[10].fortowner = FOE;
    draw(10);
    EXPECT_EQ(sprites(27, 110), 0);
    gameinfo.era = static_cast<int16_t>(keepera);
    ench[0] = enchrec{};
    highestench = -1;
}

TEST_F(ProvDraw, ACrystalCaveInTheEditorShowsBothMarksCentred)
{
    landmap[10].terrain = tmask(tb_cave) | tmask(tb_highlands);
    provinput.editorgroups = ed_terrain;
    draw(10, provview_editor);
    const int cave = slotof(27, 228), high = slotof(27, 272);
    ASSERT_GE(cave, 0);
    ASSERT_GE(high, 0);
    float x, y;
    L2S(10, &x, &y);
    const float mid = (guiareas[cave].x + guiareas[cave].w / 2 + guiareas[high].x + guiareas[high].w / 2) / 2;
    EXPECT_NEAR(mid, x, 0.5f);
    EXPECT_EQ(sprites(8, 0), 1);
}

TEST_F(ProvDraw, AnArmyOf960In120Figures)
{
    own(10);
    const int keepspr = monster[1].spr;
    monster[1].spr = 40;
    for (int u = 0; u < 960; u++) {
        unit[u].hp = 1, unit[u].lnr = 10, unit[u].owner = N, unit[u].master = -1;
        unit[u].mnr = 1;
    }
    highestunit = 959;
    unitsmoved();
    draw(10);
    EXPECT_EQ(sprites(33, 40), 120);
    // Rows of at most 10: no height holds more than 10 figures.
    for (int i = 0; i <= areahigh; i++) {
        if (guiareas[i].h == 0 || guiareas[i].file != 33) continue;
        int row = 0;
        for (int j = 0; j <= areahigh; j++)
            if (guiareas[j].h != 0 && guiareas[j].file == 33 && guiareas[j].y == guiareas[i].y) row++;
        EXPECT_LE(row, 10);
        break;
    }
    monster[1].spr = keepspr;
}

TEST_F(ProvDraw, ANegativeProvinceStopsTheDrawing)
{
    EXPECT_EXIT(drawprov(N, -1, provview_game, 0), testing::ExitedWithCode(1), "flag: bad lnr");
}

// A foreign province under a mirage of its dominion's nation is known by
// its second name alone, and the sites the viewer found there do not show.
TEST_F(ProvDraw, ADisguisedProvinceShowsItsSecondNameOnly)
{
    land[10].owner = land[10].fortowner = FOE;
    land[10].sites[0] = 100;
    land[10].siteknown[N][0] = 1;
    land[10].knows[N] = 1;
    land[10].domnation = FOE;
    land[10].domstr = 3;
    draw(10);
    EXPECT_TRUE(hastext("Land10"));
    EXPECT_EQ(sprites(36, sitesprite(100)), 1);
    ench[0] = enchrec{};
    ench[0].enchnr = 53;  // the mirage
    ench[0].target = -1;
    ench[0].castnation = FOE;
    ench[0].known = 1;  // cast over the whole world
    highestench = 0;
    draw(10);
    const bool second = hastext("Other10"), first = hastext("Land10");
    const int sites = sprites(36, sitesprite(100));
    ench[0] = enchrec{};
    highestench = -1;
    land[10].sites[0] = 0;
    land[10].siteknown[N][0] = 0;
    land[10].domstr = 0;
    EXPECT_TRUE(second);
    EXPECT_FALSE(first);
    EXPECT_EQ(sites, 0);
}

// Numbers a map or mod may carry past their tables draw nothing where they
// stand and leave the rest of the province as it was.
TEST_F(ProvDraw, NumbersPastTheirTablesDrawNothing)
{
    struct row {
        const char *name;
        void (*set)();
        int file;  // the sheet a bad number would have drawn from
    };
    const row rows[] = {
        {"a fort past the fort table", [] { land[10].fortnr = MAXFORTS; }, 27},
        {"the largest fort number", [] { land[10].fortnr = 255; }, 27},
        {"a fort being built past the table", [] { land[10].fortbuild = MAXFORTS; }, 27},
        {"a negative fort being built", [] { land[10].fortbuild = -3; }, 27},
        {"a site past the site table", [] { land[10].sites[0] = MAXSITES, land[10].siteknown[N][0] = 1; }, 36},
        {"a negative site", [] { land[10].sites[0] = -7, land[10].siteknown[N][0] = 1; }, 36},
        {"a gateway to a province past the table",
         [] { landmap[10].terrain |= tmask(tb_gateway), landmap[10].nbr[0] = MAXLAND; }, 28},
        {"a throne claimed through a site past the table",
         [] { gameinfo.victory = 6, land[10].lval3 = 1, land[10].claimed = N, land[10].sites[0] = MAXSITES,
              land[10].siteknown[N][0] = 1; }, 36},
    };
    const int keepv = gameinfo.victory;
    const landrec keepland = land[10];
    const landmaprec keepmap = landmap[10];
    own(10);
    const landrec plain = land[10];
    draw(10);
    int before[40] = {};
    for (int i = 0; i <= areahigh; i++)
        if (guiareas[i].h != 0 && guiareas[i].file >= 0 && guiareas[i].file < 40) before[guiareas[i].file]++;
    for (const row &r : rows) {
        r.set();
        draw(10);
        int after = 0, throne = 0;
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].h != 0 && guiareas[i].file == r.file) after++;
        // A throne still shows, unclaimed: its claim rests on no real site.
        if (gameinfo.victory == 6) throne = 1;
        EXPECT_EQ(after, before[r.file] + (r.file == 27 ? throne : 0)) << r.name;
        if (throne) {
            EXPECT_EQ(sprites(27, 300), 1) << r.name;
        }
        EXPECT_TRUE(hastext("Land10")) << r.name;
        land[10] = plain;
        landmap[10] = keepmap;
        gameinfo.victory = static_cast<int16_t>(keepv);
    }
    land[10] = keepland;
}

// An army of a type past every row of the monster table cannot be: drawing
// it stops the program rather than read past the table.
TEST_F(ProvDraw, AnArmyTypePastTheMonsterTableStops)
{
    own(10);
    unit[0].hp = 1, unit[0].lnr = 10, unit[0].owner = N, unit[0].master = -1;
    unit[0].mnr = 20000;
    highestunit = 0;
    unitsmoved();
    EXPECT_EXIT(dnab(400, 300, N, 10, 36, 8), testing::ExitedWithCode(1), "dnab: bad mnr");
    // The last row draws as any other type without a picture: not at all.
    unit[0].mnr = 19999;
    unitsmoved();
    const int keepspr = monster[19999].spr;
    monster[19999].spr = -1;
    clearareas();
    dnab(400, 300, N, 10, 36, 8);
    EXPECT_EQ(areahigh, -1);
    monster[19999].spr = keepspr;
}

}  // namespace
