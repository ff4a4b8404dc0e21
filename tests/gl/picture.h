// Pictures of drawn frames against their references in
// tests/fixtures/screens/: each channel within 8 on at least 99.5 % of the
// pixels. With VRN_REMAKE_SCREENS=1 the picture becomes the reference.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/areas/areas.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/box/builders.h"
#include "gui/layout/layout.h"
#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "gui/record/record.h"
#include "media/gl/glcaps.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "world/game/settings.h"

inline void matchesreference(const std::string &name, const std::string &shot)
{
    const std::string ref = std::string(VRN_FIXTURES) + "/screens/" + name + ".png";
    unsigned char *a = nullptr, *b = nullptr;
    unsigned aw = 0, ah = 0, bw = 0, bh = 0;
    ASSERT_EQ(lodepng_decode32_file(&a, &aw, &ah, shot.c_str()), 0u) << "no picture was taken";
    if (const char *r = std::getenv("VRN_REMAKE_SCREENS"); r && *r == '1') {
        ASSERT_EQ(lodepng_encode32_file(ref.c_str(), a, aw, ah), 0u);
        std::free(a);
        return;
    }
    ASSERT_EQ(lodepng_decode32_file(&b, &bw, &bh, ref.c_str()), 0u) << "missing reference " << ref;
    ASSERT_EQ(aw, bw);
    ASSERT_EQ(ah, bh);
    long bad = 0;
    for (size_t i = 0; i < static_cast<size_t>(aw) * ah; i++)
        for (int c = 0; c < 3; c++)
            if (std::abs(a[i * 4 + c] - b[i * 4 + c]) > 8) {
                bad++;
                break;
            }
    EXPECT_LE(bad, static_cast<long>(aw) * ah / 200) << name << ": " << bad << " pixels differ";
    std::free(a);
    std::free(b);
}

// The next frame of display mode `mode`, with the areas built so far, as a
// picture against its reference.
inline void modepicture(const std::string &name, int mode)
{
    const std::string shot = testing::TempDir() + name + ".png";
    std::remove(shot.c_str());
    shotnextframe(shot.c_str());
    modechange(0, mode);
    matchesreference(name, shot);
}

// The simple GUI as start-up sets it up, whatever the picture before used:
// no borders, the title colour, the box background and a fresh gui step;
// with clear, the virtual screen is the window's and starts black.
inline void plainpicture(bool clear = true)
{
    InitGUI(datapath);
    setborderdefault("");
    settooltipborder("");
    setborderimage("");
    settitlecolor(1, 1, 1, 0.8f);
    clearsubborders();
    setboxbg(0, 0, 0, 0.85f);
    guistep = guistepstate{};
    if (!clear) return;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setvirtualscreen(scrw, scrh);
}

// Runs a screen under the whole program's scripted input: the lines of
// before, idle frames, the picture of the next frame against its reference,
// then the lines of after that leave the screen.
inline void scriptedpicture(void (*screen)(), const std::string &name, const std::string &before, int idle,
                            const std::string &after)
{
    const std::string p = testing::TempDir() + name + ".png";
    std::remove(p.c_str());
    std::string script = before;
    for (int i = 0; i < idle; i++) script += "-\n";
    script += "shot " + p + "\n-\n" + after;
    std::string err;
    ASSERT_EQ(startscriptinput(script.c_str(), &err), 1) << err;
    screen();
    stopscriptinput();
    matchesreference(name, p);
}

// The themed window the screens around the game are pictured in, as the
// main menu leaves it: no moving background, boxes at 85 % opacity, the
// fixed generator, no appear animation left running by a screen before,
// the theme's frames loaded and one frame of the plain background drawn.
// end() gives back the box style, the settings, the generator's door and
// the test clock as start() found them.
struct themedwindow {
    int clock = 0, keptfixed = 0;
    uint32_t keptseed = 0;
    boxstylerec style{};
    progsettings keptsettings{};
    void start()
    {
        clock = testclocknow();
        keptsettings = settings;
        keptfixed = seamfixed();
        keptseed = seamclock();
        settings.animback = 0;
        settings.opacity = 85;
        seamfix(4);
        style = boxstyle;
        setboxanim(0);
        boxstoptimer();
        InitGUI(datapath);
        guistep = guistepstate{};
        clearbox();
        SetMainEventMode(4);
        modechange(0, 4);
    }
    void end()
    {
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        setboxanim(0);
        boxstoptimer();
        FlushGUI();
        settings = keptsettings;
        if (keptfixed)
            seamfix(keptseed);
        else
            seamunfix();
        testclockstart(clock);
    }
};
