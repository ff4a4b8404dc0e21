// Drawing with a real GL context: a window on a virtual screen with
// software GL, the seam and the test clock fixed, and the pictures of the
// display modes compared with reference pictures in tests/fixtures/screens/
// (each channel within 8 on at least 99.5 % of the pixels). With
// VRN_REMAKE_SCREENS=1 the run writes the references instead
// (scripts/remake-screens).
#include <SDL.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include "tests/builtindata.h"
#include <lodepng.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>
#include <vector>

#include "tests/gl/groundscene.h"
#include "tests/gl/picture.h"
#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/areas/plates.h"
#include "gui/areas/primitives.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/draw/guidraw.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "gui/frame/glstart.h"
#include "gui/frame/scenes.h"
#include "gui/frame/shot.h"
#include "gui/scene/titleview.h"
#include "gui/window/glwindow.h"
#include "media/art/artfiles.h"
#include "media/gl/atlas.h"
#include "media/imgcache.h"
#include "media/gl/glcaps.h"
#include "media/gl/glstate.h"
#include "media/gl/texture.h"
#include "media/sprite/sprdraw.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/nebula/nebula.h"
#include "scene3d/sky/skybox.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/terrain/terrobj.h"
#include "screens/gfxquality.h"
#include "screens/glflush.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/tables/reset.h"
#include "world/provinces/land.h"
#include "world/nations/nation.h"
#include "world/tables/armor.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/weapon.h"
#include "world/units/monpath.h"

namespace {

constexpr int W = 640, H = 400;

class Window : public testing::Environment {
public:
    void SetUp() override
    {
        resetsettings();
        settings.fullscreen = 0;
        mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
        initsprites(datapath);
        seamfix(1);
        testclockstart(1000);
        seticonpath((std::string(datapath) + "/vrn6icon.bmp").c_str());
        ASSERT_EQ(opengl_init("Varnholde 6", W, H, 24, 16, 1, 0, 0), 1);
        setfullres(-2, -2);
        setwinres(W, H);
        SetGraphicsQuality(10);
        InitGLStuff();
        // As at start-up: the pictures of the ground's objects, before any
        // scene shows them.
        treeatlas();
    }
};
const auto *env = testing::AddGlobalTestEnvironment(new Window);

// Every test starts on what a frame's end leaves for the next screen,
// whatever order the tests run in: the back buffer cleared to black (the
// frame loop clears it after each swap, and tests that draw by hand do not
// swap) and the GUI's virtual screen measured for the window as it is.
class FrameStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setvirtualscreen(scrw, scrh);
    }
};
const bool framestart = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FrameStart);
    return true;
}();

std::string shotpath(const std::string &name) { return testing::TempDir() + name + ".png"; }

void picture(const std::string &name, int mode, bool keepareas = false)
{
    // The display modes alone, without what the last screen left.
    if (!keepareas) clearbox();
    modepicture(name, mode);
}

// The title view draws a province of the world as the program has it at
// start, before any game: the tests before may leave a game's world, month
// and enchantments.
void titleworld() { clearworld(1); }

bool hasmodels()
{
    for (int y = 0; y < terr.th; y++)
        for (int x = 0; x < terr.tw; x++) {
            const int k = getterraintile(x, y);
            if (k >= 0 && k < TERRKINDS && terrobj[k].source == src_model) return true;
        }
    return false;
}

TEST(Screens, TitleViewForestWithAFort)
{
    titleworld();
    // The benchmark's first scene is always forest by a coast; its fort
    // and whether the ground lets the walls stand come from the seed.
    benchscene = 1;
    int seed = 1;
    for (; seed < 400; seed++) {
        setgamernd(seed);
        RandomizeLand(0);
        if (land[0].fortnr == 0) continue;
        seamfix(7);
        setgamernd(seed);
        SetMainEventMode(-1);
        modechange(0, 9);
        if (hasmodels()) break;
    }
    ASSERT_LT(seed, 400) << "no seed below 400 builds a fort";
    seamfix(7);
    setgamernd(seed);
    SetMainEventMode(-1);
    picture("title-forest-fort", 9);
    benchscene = 0;
}

TEST(Screens, TitleViewAtSea)
{
    titleworld();
    int seed = 1;
    for (; seed < 400; seed++) {
        setgamernd(seed);
        RandomizeLand(0);
        if (landmap[0].terrain & 4) break;
    }
    ASSERT_LT(seed, 400);
    seamfix(9);
    setgamernd(seed);
    SetMainEventMode(-1);
    picture("title-sea", 9);
}

TEST(Screens, TitleViewWithPleaseWait)
{
    titleworld();
    int seed = 1;
    for (; seed < 400; seed++) {
        setgamernd(seed);
        RandomizeLand(0);
        if (landmap[0].terrain & 4) break;
    }
    ASSERT_LT(seed, 400);
    seamfix(9);
    setgamernd(seed);
    SetMainEventMode(-1);
    clearbox();
    textbutton(0, virtw / 2.0f - 40, virth / 2.0f, 16, 1, 1, 1, 0.85f, "%s", "Please Wait");
    picture("title-pleasewait", 9, true);
    clearbox();
}

TEST(Screens, ParticleFlightAfterItsWarmUp)
{
    seamfix(3);
    SetMainEventMode(2);
    picture("flight", 0);
}

TEST(Screens, PlainBackground)
{
    picture("plain", 4);
}

// A flat screen for 2D drawings as the GUI has it: pixels from the bottom
// left, y up, no depth test.
void flatscreen()
{
    ASSERT_EQ(scrw, W);
    ASSERT_EQ(scrh, H);
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, W, 0, H, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.18f, 0.22f, 0.28f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    resetrenderstate();
}

void screenpicture(const std::string &name)
{
    const std::string p = shotpath(name);
    std::remove(p.c_str());
    ASSERT_EQ(savescreenshot(p.c_str()), 1);
    matchesreference(name, p);
    glEnable(GL_DEPTH_TEST);
    setspritevirtual(800, 600);
}

TEST(Screens, SpritesInTheirVariantsMirroredRotatedAndInParts)
{
    flatscreen();
    // The virtual screen is half the window: every sprite shows twice as
    // large in pixels.
    setspritevirtual(W / 2, H / 2);
    const int variants[] = {0, 4, 8, 14, 18, 24};
    for (int k = 0; k < 6; k++) {
        dsa_std(27, 0, variants[k], 5 + 50.0f * k, 155, 40, 40);
        dsa_std(0, 51 + k % 5, variants[k], 5 + 50.0f * k, 126, 24, 24);
        dsa_std(28, 47, variants[k], 5 + 50.0f * k, 102, 20, 20);
    }
    dsa(28, 27, 0, 5, 75, 40, 20, 1, 1);
    dsa(28, 27, 0, 50, 75, 40, 20, -1, 0.5f);  // mirrored
    dsa(28, 27, 0, 95, 75, 40, 20, 0.5f, 1);   // the left half stretched
    for (int k = 0; k < 4; k++) dcsp_std(28, 27, 2, 170 + 35.0f * k, 85, 0, 0, 30.0f * k);
    dsp(27, 5, 2, 5, 5, 50, 50, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0.5f);
    dsp(27, 5, 2, 60, 5, 50, 50, 0.5f, 1, 0.5f, 1, 0.5f, 1, 0.5f, 1);
    dsa_std(28, 59, 4, 120, 5, 60, 60);
    dsa_std(27, 73, 4, 190, 20, 16, 16);
    dsa_std(27, 74, 4, 215, 10, 8, 32);
    dsa_std(0, 62, 2, 235, 20, 8, 8);
    screenpicture("sprites");
}

// A unit's picture of the unit sprite file at its own size, centred on
// (x, y) of a field whose y grows downward; mirrored faces left. Variant 4
// blends by the picture's alpha, as the battle and the unit box draw units.
void drawfigure(int spr, int x, int y, int scale, bool mirrored)
{
    fetchspr(33, spr, 4);
    const int w = spritewidth(33, spr) * scale, h = spriteheight(33, spr) * scale;
    const float gy = static_cast<float>(H / 2 - y - h / 2);
    if (mirrored) dsa(33, spr, 4, static_cast<float>(x - w / 2), gy, static_cast<float>(w), static_cast<float>(h), -1, 1);
    else dsa_std(33, spr, 4, static_cast<float>(x - w / 2), gy, static_cast<float>(w), static_cast<float>(h));
}

// Two nations of different eras as the sprite store draws them from the
// build's unit sprite file: armoured foot striking, archers, horse and a
// mage on each side, and a summoned beast between them, at twice their size.
TEST(Screens, BattleOfTwoNationsFromTheUnitSpriteFile)
{
    const builtindata data;
    const battlecast cast = castbattle(monsterowners());
    ASSERT_GE(cast.nat[0], 0);
    ASSERT_GE(cast.nat[1], 0);
    ASSERT_GE(cast.beast, 0);
    flatscreen();
    setspritevirtual(W / 2, H / 2);
    for (int side = 0; side < 2; side++)
        for (int k = 0; k < 4; k++) {
            const int row = cast.rows[side][k];
            ASSERT_GE(row, 0) << "side " << side << " kind " << k;
            for (int i = 0; i < battleplaces[k].count; i++) {
                int x = 0, y = 0;
                battleplace(k, i, side == 0, &x, &y);
                drawfigure(monster[row].spr + (k == 0 ? 1 : 0), x, y, 1, side == 1);
            }
        }
    drawfigure(monster[cast.beast].spr + 1, 160, 112, 1, false);
    screenpicture("battle-figures");
}

// A commander's picture as the unit box shows it: three times its size.
TEST(Screens, UnitBoxPictureOfACommander)
{
    const builtindata data;
    const battlecast cast = castbattle(monsterowners());
    const int mage = cast.rows[0][3];
    ASSERT_GT(mage, 0);
    flatscreen();
    setspritevirtual(W / 2, H / 2);
    drawfigure(monster[mage].spr, 80, 100, 3, false);
    drawfigure(monster[mage].spr + 1, 240, 100, 3, false);
    screenpicture("unitbox-commander");
}

TEST(Screens, TextInThreeFontsScaledCentredAndIn3D)
{
    flatscreen();
    const std::string fonts[] = {std::string(datapath) + "/guifont.ttf", std::string(datapath) + "/guifont_fancy.ttf",
                                 std::string(datapath) + "/guifont_texty.ttf"};
    const int sizes[] = {8, 10, 12, 16, 20, 24};
    for (int f = 0; f < 3; f++) {
        float y = H - 4;
        for (int sz : sizes) {
            y -= sz + 4;
            printtext(fonts[f].c_str(), 6 + 212.0f * f, y, static_cast<float>(sz), 0, 1, 1, 0.85f, 1,
                      ("Varnholde " + std::to_string(sz)).c_str());
        }
    }
    printtext(fonts[1].c_str(), 6, H - 180, 64, 0, 0.9f, 0.7f, 0.3f, 1, "Gate 64");
    printtext(fonts[2].c_str(), 300, H - 165, 40, 4, 0.6f, 0.9f, 0.6f, 1, "scaled 40");
    printtextc(fonts[0].c_str(), W / 2.0f, H - 215, 28, 0, 1, 1, 1, 1, "centred on the window");
    printtextc(fonts[2].c_str(), W / 2.0f, H - 255, 32, 4, 0.8f, 0.8f, 1, 1, "centred and scaled");
    // Text standing in a small 3D scene, seen from in front.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.1, 0.1, -0.0625, 0.0625, 0.2, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, -1.6f, -8);
    textcamheading = 20;
    printtext3d(fonts[1].c_str(), 0, 0, 0, 0.8f, 0, 1, 0.5f, 0.3f, 1, "in the world");
    textcamheading = 0;
    printtext3d(fonts[0].c_str(), -1.5f, 0.9f, -3, 0.6f, 4, 0.5f, 0.8f, 1, 1, "far and scaled");
    screenpicture("text");
}

void customdraw(float x, float y, float w, float h, int arg)
{
    drawrectcol(x, y, w, h, 0.1f * static_cast<float>(arg), 0.8f, 0.3f, 1);
}

TEST(Screens, GuiAreasOfEveryDrawnType)
{
    flatscreen();
    clearbox();
    guistep = guistepstate{};
    setvirtualscreen(W, H);
    setspritevirtual(virtw, virth);
    static int toggleon = 1, toggleoff = 0, scroll = 50, slider = 60;
    static float fslider = 0.3f;
    static char field[40] = "Arvelon", masked[40] = "secret";
    // The frame and title load here without mipmaps: an entry an earlier
    // screen loaded under the same name with them would serve instead.
    FlushGUI();
    auto area = [](int type, int id, float x, float y, float w, float h) {
        const int a = NGA();
        guiarea &g = guiareas[a];
        g.type = static_cast<int16_t>(type), g.id = id, g.x = x, g.y = y, g.w = w, g.h = h;
        return a;
    };
    const int frame = mttload((std::string(datapath) + "/guiborder.tga").c_str(), 0, 0);
    const int title = mttload((std::string(datapath) + "/guititle.tga").c_str(), 0, 0);
    ASSERT_GE(frame, 0);
    ASSERT_GE(title, 0);
    // Texts, toggles, options and fields in the top rows.
    textbutton(1, 10, 570, 18, 1, 1, 1, 1, "%s", "Plain text");
    textbuttonfancy(2, 160, 570, 18, 1, 0.8f, 0.4f, 1, "%s", "Fancy");
    textbuttontexty(3, 260, 570, 18, 0.6f, 0.9f, 1, 1, "%s", "Texty");
    scaledtextbutton(4, 360, 570, 18, 1, 1, 1, 1, "%s", "Scaled");
    const int style = area(area_textstyle, 0, 0, 0, 1, 1);
    guiareas[style].param1 = 1;
    textbutton(5, 500, 570, 18, 1, 1, 1, 1, "%s", "Bold");
    const int plain = area(area_textstyle, 0, 0, 0, 1, 1);
    guiareas[plain].param1 = 0;
    const int t1 = area(area_toggle, 6, 10, 540, 120, 16);
    guiareas[t1].ptr = &toggleon;
    const int t2 = area(area_toggle, 7, 140, 540, 120, 16);
    guiareas[t2].ptr = &toggleoff;
    const int o1 = area(area_option, 8, 270, 540, 120, 16);
    guiareas[o1].param1 = 1;
    area(area_option, 9, 400, 540, 120, 16);
    const int f1 = area(area_input, 0, 10, 510, 300, 16);
    guiareas[f1].ptr = field, guiareas[f1].hi = 40, guiareas[f1].param2 = 60, guiareas[f1].param3 = 200,
    guiareas[f1].param4 = 1;
    inputarea = f1;
    const int f2 = area(area_input, 0, 330, 510, 300, 16);
    guiareas[f2].ptr = masked, guiareas[f2].hi = 40, guiareas[f2].param2 = 60, guiareas[f2].param3 = 200,
    guiareas[f2].param4 = 2;
    // Sprites: plain, hovered, glowing, mirrored, turned, timed, extending.
    spritebutton(10, 27, 5, 4, 10, 440, 48, 48);
    const int hovered = spritebutton(11, 27, 5, 4, 70, 440, 48, 48);
    const int glow = spritebutton(12, 28, 27, 4, 130, 440, 64, 32);
    guiareas[glow].rgba[1] = 1.5f;
    spritebutton(13, 28, 27, 4, 270, 440, -64, 32);
    spritebuttonrot(14, 28, 27, 4, 320, 460, 64, 32, 1, 1, 1, 1, 30);
    const int timed = spritebuttonblink(15, 27, 5, 4, 360, 440, 40, 40, 1);
    guiareas[timed].param2 = 0.2f;
    stretchspritecol(16, 28, 27, 440, 440, 16, 60, 20, 60, 1, 1, 0.8f, 0.6f);
    // Rectangles, frames, lines, bars and sliders.
    colorarea(0, 10, 380, 80, 40, 0.7f, 0.2f, 0.2f, 0.8f);
    framearea(110, 380, 80, 40, 2, 1, 1, 0.3f, 1);
    const int prog = area(area_progress, 0, 210, 380, 150, 24);
    guiareas[prog].param1 = 0.6f, guiareas[prog].rgba[0] = 0.3f, guiareas[prog].rgba[2] = 0.4f;
    const int mark = area(area_marker, 0, 380, 380, 100, 40);
    guiareas[mark].param1 = 0.25f;
    area(area_line, 0, 500, 380, 100, 40);
    linearea(620, 380, 700, 430, 1, 1, 0, 1, 3, 0);
    arrowarea(720, 380, 800, 420, 0.4f, 1, 0.4f, 1, 2);
    const int bar = area(area_bar, 0, 10, 330, 200, 30);
    guiareas[bar].param1 = 0.7f, guiareas[bar].rgba[0] = 0.4f;
    const int is = area(area_intslider, 17, 230, 330, 200, 30);
    guiareas[is].ptr = &slider, guiareas[is].lo = 0, guiareas[is].hi = 100, guiareas[is].param1 = 0.6f,
    guiareas[is].param2 = 1, guiareas[is].nr = 1;
    const int fs = area(area_floatslider, 18, 520, 330, 200, 30);
    guiareas[fs].ptr = &fslider, guiareas[fs].lo = 0, guiareas[fs].hi = 1, guiareas[fs].param1 = 0.3f,
    guiareas[fs].nr = 2;
    // Textures: whole, part, turned, a named image and a lazy one, a plate.
    texbutton(19, guitex[title].tex, 10, 230, 120, 80);
    texarea(20, guitex[frame].tex, 140, 230, 80, 80, 0.25f, 0.25f, 0.5f, 0.5f);
    const int rot = texbutton(21, guitex[title].tex, 300, 270, 100, 60);
    guiareas[rot].type = area_rottexture, guiareas[rot].param1 = 20, guiareas[rot].step = 1;
    const int flat = texbutton(22, guitex[frame].tex, 360, 230, 60, 60);
    guiareas[flat].rgba[3] = 1.4f;
    guiareas[flat].rgba[0] = 0.2f;
    imagebutton(23, 430, 230, 60, 60, 1, 1, 1, 1, "%s/guiborder3.tga", datapath);
    nineslice(guitex[frame].tex, 520, 240, 120, 50, 15 / 512.0f, 15 / 512.0f, 15, 15, 0.9f, 0.9f, 1, 1);
    // A scissored region: the clip cuts the big rectangle beneath it.
    cliparea(680, 230, 100, 60);
    colorarea(0, 650, 200, 200, 150, 0.2f, 0.5f, 0.9f, 1);
    cliparea(0, 0, static_cast<float>(virtw), static_cast<float>(virth));
    // The scroll-bar knob on its track, a custom drawing, the particles.
    boxes[0].top = 200, boxes[0].track = 150;
    const int knob = area(area_knob, -1, 880, 150, 20, 20);
    guiareas[knob].ptr = &scroll, guiareas[knob].lo = 0, guiareas[knob].hi = 100;
    scrollarea = knob;
    placeknob(knob);
    guiareas[knob].y = boxes[0].knob - 20;
    callbackarea(24, 5, customdraw, 10, 150, 60, 40);
    particlelayerarea();
    // The popup of a help text, faded in.
    clickarea(25, 100, 100, 100, 30);
    areatooltip("A help text of the screen\nin two lines");
    gui(0.02f, 150, 115, 0, 0, 1);
    guistep.hoverarea = hovered;
    testclockadvance(600);
    drawguiareas();
    drawpopup();
    boxes[0] = boxrec{};
    screenpicture("guiareas");
    clearbox();
    guistep = guistepstate{};
    // And the next screen loads its frame as it asks for it.
    FlushGUI();
}

TEST(Screens, AWindowSwitchFlushesAndReloadsOnceAndEndsTheWait)
{
    modechange(0, 4);
    for (int i = 0; i < 2; i++) {
        const int f = glflushes, r = glreloads;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_RETURN;
        e.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&e);
        modechange(9, 4);  // ends only by the display change
        EXPECT_EQ(glflushes, f + 1);
        EXPECT_EQ(glreloads, r + 1);
        EXPECT_EQ(winstate.flushed, 0);
    }
    EXPECT_EQ(winstate.fullscreen, 0) << "window, Alt+Return, window";
    // The window system may answer the switches late: the next test finds
    // the window at its own size.
    groundgl::windowed();
}

TEST(Screens, AWindowSwitchRemakesTheAtlasSkyNebulaAndGuiTextures)
{
    if (atlastexture(0) == 0) treeatlas();
    ASSERT_NE(atlastexture(0), 0u);
    SetMainEventMode(-1);
    modechange(0, 9);
    ASSERT_NE(skytexture(), 0u);
    const int e = mttload((std::string(datapath) + "/guibar.tga").c_str(), 0, 0);
    ASSERT_GE(e, 0);
    const int skies = skyloads;
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_RETURN;
    ev.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&ev);
    modechange(9, 9);
    SDL_PushEvent(&ev);
    modechange(9, 9);  // and back to the window
    EXPECT_EQ(winstate.fullscreen, 0);
    EXPECT_NE(atlastexture(0), 0u) << "the atlas page uploaded again";
    EXPECT_EQ(glIsTexture(atlastexture(0)), GL_TRUE);
    EXPECT_EQ(atlas.fresh[0], 0);
    EXPECT_EQ(htt, -1) << "the GUI's pictures were dropped";
    modechange(0, 9);
    EXPECT_GT(skyloads, skies) << "the sky's picture loaded again";
    EXPECT_EQ(glIsTexture(skytexture()), GL_TRUE);
    // The nebula's pictures come back through the loader within some frames.
    bgload_init(1);
    SetMainEventMode(-1);
    settings.animback = 1;
    for (int i = 0; i < 500 && !prefetchnebula(); i++) {
        modechange(0, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the loader works in real time
    }
    EXPECT_EQ(prefetchnebula(), 1);
    for (unsigned t : nebula.tex) EXPECT_EQ(glIsTexture(t), GL_TRUE);
    groundgl::windowed();
}

TEST(ScreensDeath, AGLErrorAtDebugLevelThreeEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto fail = [] {
        nocrashbox = 1;
        debuglevel = 3;
        glEnable(0xFFFF);
        glcheck("test");
        std::_Exit(7);
    };
    EXPECT_EXIT(fail(), testing::ExitedWithCode(1), "OpenGL error");
}

}  // namespace
