// Fixtures of new-game creation: private save and map folders, a grid map
// with a sea shore on its west edge, and a game created on it the way the
// scripted road creates one.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../map/mapfx.h"
#include "map/setup/startpos.h"
#include "mods/core/builtindata.h"
#include "newgame/create/cng.h"
#include "newgame/create/cngasks.h"
#include "newgame/create/participants.h"
#include "newgame/create/scripted.h"
#include "runtime/seam.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace cngfx {

// A w x h grid map: the west column is sea, every fourth land province a
// good start; extra is appended to the map text.
inline std::string gridmap(const char *title, const char *image, int w, int h, const std::string &extra = "")
{
    std::ostringstream m;
    m << "#vrn2title " << title << "\n#imagefile " << image << "\n";
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int l = 1 + y * w + x;
            if (x + 1 < w) m << "#neighbour " << l << " " << l + 1 << "\n";
            if (y + 1 < h) m << "#neighbour " << l << " " << l + w << "\n";
            uint64_t t = 0;
            if (x == 0) t |= uint64_t{1} << tb_sea;
            if (x == 0 && y % 2 == 0) t |= uint64_t{1} << tb_goodstart;
            if (x > 0 && l % 4 == 0) t |= uint64_t{1} << tb_goodstart;
            if (x == 5 && y == 3) t |= uint64_t{1} << tb_forest;
            if (t) m << "#terrain " << l << " " << t << "\n";
        }
    m << extra;
    return m.str();
}

inline std::vector<std::pair<int, int>> markers(int w, int h)
{
    std::vector<std::pair<int, int>> r;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) r.push_back({50 + x * 100, 50 + y * 100});
    return r;
}

class creation : public mapfx::mapfolders {
protected:
    static constexpr int W = 10, H = 8;
    void SetUp() override
    {
        mapfx::mapfolders::SetUp();
        static const bool loaded = (loadbuiltindata(), true);
        (void)loaded;
        resetsettings();
        settings.textonly = 1;
        settings.nothread = 1;
        settings.quiet = 1;
        nocrashbox = 1;
        debuglevel = 0;
        mkdirs((d / "tmp").c_str());
        mystrcpy(temppath, (d / "tmp").c_str(), sizeof temppath);
        map("fx", "");
    }
    void TearDown() override
    {
        seamunfix();
        debuglevel = 1;
        mapfx::mapfolders::TearDown();
    }
    // Writes map folder `name` with the grid map and its picture.
    void map(const std::string &name, const std::string &extra, int w = W, int h = H)
    {
        put(name, name + ".map", gridmap(("Map " + name).c_str(), (name + ".tga").c_str(), w, h, extra));
        mapfx::writepicture(mapdir(name) + "/" + name + ".tga", w * 100, h * 100, markers(w, h));
    }
    // The scripted road without its end: seats, defaults and the game.
    static int create(const char *game, int era)
    {
        clearworld(1);
        settings.newgameera = era;
        gameinfo.era = int16_t(era);
        mystrcpy(settings.gamename, game, sizeof settings.gamename);
        mystrcpy(gamename, game, sizeof gamename);
        scriptedgameinfo(seatnations());
        return cng(game, 1, nullptr);
    }
    std::string gamefile(const char *game, const std::string &file) const
    {
        return saves + "/" + game + "/" + file;
    }
};

}  // namespace cngfx
