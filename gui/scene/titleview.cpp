/*
 * Rolls a random province, shapes and colours its ground, and flies the camera over it.
 * entertitleview runs the set-up in order: RandomizeLand picks terrain, fort, cold and weather,
 * the ground is made from them, setintropath draws way points on that ground, and followintropath
 * moves the camera as time is passed in. Way points are measured with getheight, so a path fits
 * only the ground it was drawn on. placeweather and drawwater add particles and water. intropath,
 * benchscene and creditsrunning are the shared state.
 */
#include "gui/scene/titleview.h"

#include <GL/gl.h>

#include <algorithm>
#include <mutex>

#include "battle/engine/batrun.h"

#include "world/battle/battlefield.h"
#include "battle/setup/atmosphere.h"
#include "battle/units/batops.h"
#include "battle/view/batterrain.h"
#include "gui/frame/scenes.h"
#include "world/magic/enchquery.h"
#include "media/sound/music.h"
#include "media/gl/texture.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/groundcolor.h"
#include "scene3d/terrain/randterrain.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/view/camera.h"
#include "scene3d/weather.h"
#include "screens/gfxquality.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"

// Zero flights make followintropath leave the camera alone until setintropath has filled the path.
intropathrec intropath = {};
int benchscene = 0;
int creditsrunning = 0;

namespace {

constexpr uint64_t t_sea = 0x4, t_highlands = 0x10, t_swamp = 0x20, t_waste = 0x40, t_forest = 0x80,
                   t_farm = 0x100, t_deep = 0x800, t_cave = 0x1000, t_mountains = 0x800000,
                   t_coast = uint64_t{1} << 28;

// Bounds the redrawing, since rough ground may hold no fitting point.
constexpr int MAXWAYTRIES = 100;

// One intro way point from the cosmetic generator; *fits when the ground
// within 10 units stays below half its height over the ground.
introwayrec introway(int w, int h, uint64_t terrain, float *dyout, bool *fits)
{
    introwayrec p = {};
    const float x = w * 0.4f + rnd(static_cast<int>(w * 0.2f));
    const float z = h * 0.7f + rnd(static_cast<int>(h * 0.2f));
    float dy = 4 + rnd(20);
    const float pitch = rnd(25);
    float yaw = rnd(20);
    // Points in the right half of the map turn the opposite way from those in the left half.
    if (x >= w / 2) yaw = -yaw;
    if (terrain & t_cave) dy = 3 + rnd(4);
    // With ground at 10 and dy 8 the camera stands at 18 and g is 14, so a neighbour of 14 or more
    // spoils the point.
    const float g = getheight(x, z) + dy / 2;
    *fits = true;
    for (float f : {5.0f, 10.0f}) {
        const float pts[8][2] = {{x + f, z},     {x - f, z},     {x - f, z - f}, {x - f, z + f},
                                 {x, z - f},     {x, z + f},     {x + f, z + f}, {x + f, z - f}};
        for (const auto &q : pts)
            if (getheight(q[0], q[1]) >= g) *fits = false;
    }
    p.x = x, p.z = z, p.y = getheight(x, z) + dy;
    p.pitch = pitch, p.yaw = yaw;
    *dyout = dy;
    return p;
}

introwayrec benchway(int w, int h, float *dyout)
{
    // The logged value is itself drawn from rndn, so removing this line can change the numbers
    // that follow.
    dbg("bench randompath %d\n", rndn(100));
    // Unlike introway, this takes the first point drawn, without testing the ground around it.
    introwayrec p = {};
    p.x = w * 0.3f + rndn(static_cast<int>(w * 0.4f));
    p.z = h * 0.6f + rndn(static_cast<int>(h * 0.3f));
    const float dy = 4 + rndn(20);
    p.pitch = rndn(25);
    p.yaw = rndn(60) - 30;
    p.y = getheight(p.x, p.z) + dy;
    *dyout = dy;
    return p;
}

// Emits bare vertices, so it must be called between glBegin(GL_QUADS) and glEnd.
void layer(float y, int w, int h)
{
    auto quad = [y](float x0, float z0, float x1, float z1) {
        glVertex3f(x0, y, z0), glVertex3f(x1, y, z0), glVertex3f(x1, y, z1), glVertex3f(x0, y, z1);
    };
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 10; j++)
            quad(w * i / 10.0f, h * j / 10.0f, w * (i + 1) / 10.0f, h * (j + 1) / 10.0f);
    // Four border strips reach 1000 units past the map. The first spans the full width with both
    // its corners and the others fill in around it, so none overlap and no translucent area is
    // blended twice.
    quad(-1000, -1000, w + 1000, 0);
    quad(-1000, 0, 0, h + 1000);
    quad(w, 0, w + 1000, h + 1000);
    quad(0, h, w, h + 1000);
}

}  // namespace

void RandomizeLand(int p)
{
    fatalif(p < 0, "rndlnd");
    fatalif(p >= MAXLAND, "rndlnd");
    dbg("RandomizeLand %d, rand %d\n", p, rndn(1000));
    landrec &l = land[p];
    uint64_t t = 0;
    // Each else-if rolls anew, so a later chance applies only to what is left: swamp comes up in
    // 10% of the 75% that were not forest, about 7.5%. Terrain stays 0 if all rolls miss.
    if (rndn(100) < 25)
        t = t_forest;
    else if (rndn(100) < 10)
        t = t_swamp;
    else if (rndn(100) < 15)
        t = t_waste;
    else if (rndn(100) < 15)
        t = t_farm;
    else if (rndn(100) < 20 && !creditsrunning)
        t = t_sea;
    else if (rndn(100) < 10 && !creditsrunning)
        t = t_sea | t_deep;
    l.scale[sc_cold] = 0;
    if (rndn(100) < 50) l.scale[sc_cold] = static_cast<int8_t>(rndn(7) - 3);
    l.scale[sc_death] = 0;
    l.fortnr = 0;
    // A sea province that fails this roll still takes part in the general fort roll below.
    if ((t & t_sea) && rndn(100) < 50) {
        l.fortnr = static_cast<uint8_t>(5 + rndn(3));
    } else if (rndn(100) < 20) {
        if (rndn(100) < 5)
            l.fortnr = 10;
        else if (rndn(100) < 10 && l.scale[sc_cold] >= 2)
            l.fortnr = static_cast<uint8_t>(21 + rndn(3));
        else
            l.fortnr = static_cast<uint8_t>(dn(4));
    }
    if (rndn(100) < 15) t |= t_highlands;
    if (rndn(100) < 15) t |= t_mountains;
    if (rndn(100) < 5) {
        // Assigns instead of adding, so a cave drops the sea, highlands and other bits rolled so
        // far.
        t = t_cave;
        if (rndn(100) < 75) t |= t_forest;
    }
    if (!(t & (t_sea | t_cave)) && rndn(100) < 50) {
        dbg("RandomizeLand:  coast\n");
        t |= t_coast;
    }
    battlefield.lightmode = 0;
    if (rndn(100) < 2) battlefield.lightmode = static_cast<int16_t>(1 + rndn(3));
    battlefield.underwater = battlefield.snow = battlefield.rain = 0;
    battlefield.cave = battlefield.noweather = 0;
    for (int16_t &c : landmap[p].groundcol) c = -1;
    batviewrnd = rndn(100);
    landmap[p].terrain = t;
    // The snow test reads the cold scale just set.
    clearscalecache(p);
    if (!(t & (t_sea | t_cave)) && rndn(100) < 25) {
        if (getscale(p, sc_cold) >= 1) {
            battlefield.snow = 1;
            dbg("RandomizeLand:  snow\n");
        } else {
            battlefield.rain = 1;
            dbg("RandomizeLand:  rain\n");
        }
    }
    // The credits force cold and snow whatever was rolled above.
    if (creditsrunning) {
        l.scale[sc_cold] = 3;
        battlefield.snow = 1;
        battlefield.rain = 0;
    }
    // Comes after the credits block so that the benchmark's terrain and clear sky win. Fort and
    // light mode keep their rolled values.
    if (benchscene == 1 || benchscene == 2) {
        dbg(benchscene == 1 ? "  benchmark1\n" : "  benchmark2\n");
        landmap[p].terrain = t_coast | (benchscene == 1 ? t_forest : t_swamp);
        l.scale[sc_cold] = 0;
        battlefield.snow = battlefield.rain = 0;
    }
    // getscale may have cached the cold scale before the two blocks above changed it.
    clearscalecache(p);
}

void setintropath(int kind, uint64_t terrain)
{
    const int w = hfdata.w, h = hfdata.h;
    // The old position must go too, or the new path would begin in the middle of a flight.
    intropath.start = 0;
    intropath.progress = 0;
    for (int i = 0; i < 8; i++) {
        float dy = 0;
        introwayrec p;
        if (benchscene > 0) {
            p = benchway(w, h, &dy);
        } else {
            // A point whose surroundings rise too high is drawn again; after
            // a hundred tries the lowest one drawn is kept.
            introwayrec lowest = {};
            float lowestdy = 0;
            for (int tries = 0;; tries++) {
                bool fits = false;
                p = introway(w, h, terrain, &dy, &fits);
                // The first draw always seeds the fallback, which is compared by absolute height,
                // not by height over the ground.
                if (tries == 0 || p.y < lowest.y) lowest = p, lowestdy = dy;
                if (fits) break;
                dbg2("redo intro path dy%f\n", dy);
                if (tries + 1 >= MAXWAYTRIES) {
                    p = lowest, dy = lowestdy;
                    break;
                }
            }
        }
        // Low way points look level; the height is the one belonging to the point finally kept.
        if (dy < 10) p.pitch = 0;
        p.roll = 0;
        intropath.way[i] = p;
        dbg2("path%d dy%.1f angx%.1f\n", i, dy, p.pitch);
    }
    intropath.flights = 4;
    dbg("setintropath path %d, geo 0x%x, bench %d, (%.1f %.1f %.1f)\n", kind, static_cast<unsigned>(terrain),
        benchscene, intropath.way[0].x, intropath.way[0].y, intropath.way[0].z);
}

void resetintropath()
{
    intropath.start = 0;
    intropath.progress = 0;
}

void followintropath(float t)
{
    if (intropath.flights < 1) return;
    // A flight lasts until the t values add up to 145. Any excess is dropped, and start steps 0,
    // 2, 4, 6 and back to 0.
    intropath.progress += t / 145;
    if (intropath.progress >= 1) {
        intropath.progress = 0;
        intropath.start += 2;
        if (intropath.start >= intropath.flights * 2) intropath.start = 0;
    }
    camera.oy = 0;
    const introwayrec &a = intropath.way[intropath.start], &b = intropath.way[intropath.start + 1];
    const float u = intropath.progress;
    camera.x = a.x + (b.x - a.x) * u;
    camera.y = a.y + (b.y - a.y) * u;
    camera.pitch = a.pitch + (b.pitch - a.pitch) * u;
    camera.yaw = a.yaw + (b.yaw - a.yaw) * u;
    camera.roll = a.roll + (b.roll - a.roll) * u;
    // The flight runs back along z.
    camera.z = b.z + (a.z - b.z) * u;
    // The z swap puts the camera over ground that was not tested when the way points were drawn,
    // so its height is corrected on every call: first against the sea, then against four points
    // close around it.
    camera.y = std::max(camera.y, terr.sealevel + 3);
    const float x = camera.x, z = camera.z;
    const float pts[4][2] = {{x - 1.5f, z - 0.5f}, {x + 1.5f, z - 0.5f}, {x - 1.5f, z + 0.5f}, {x + 1.5f, z + 0.5f}};
    for (const auto &q : pts) {
        const float g = getheight(q[0], q[1]);
        if (!(camera.y > g + 3)) camera.y = g + 3;
    }
    // Uses the corrected height: 10 units above the ground allows a pitch of at most 5.
    camera.pitch = std::min(camera.pitch, (camera.y - getheight(x, z)) / 2);
}

// Spawns one time step's particles around the battlefield if one is placed, else around the
// camera. The caller must not hold batmutex, as a std::mutex cannot be locked twice by one thread.
void placeweather(int ms)
{
    const int p = batland >= 0 ? batland : 0;
    float cx = camera.x, cz = camera.z;
    if (bforiginx >= 0 && battlefield.width > 0) {
        cx = bforiginx + battlefield.width / 2.0f;
        // bforiginy is measured along the world's z axis.
        cz = bforiginy + battlefield.height / 2.0f;
    }
    cx -= 50;
    cz -= 25;
    int storm, wild, snow, rain;
    {
        // A battle thread may be laying enchantments and filling the
        // province's scales: the weather is read between two of its ticks.
        std::lock_guard<std::mutex> hold(batmutex);
        storm = weatherstorm(p) ? 1 : 0;
        wild = findench(112, p, -1) >= 0;
        snow = battlefield.snow || weathersnow(p);
        rain = battlefield.rain || weatherrain(p);
    }
    int count = 0;
    float height = 0;
    // The first match wins: the enchantment, then snow, then rain. At least one particle is asked
    // for even when ms is 0; 16 ms of rain gives 80.
    if (wild) {
        setweathertype(27, 75, storm ? -28 : -18, -30, 0.5f, 0.6f);
        count = std::max(1, 5 * ms), height = 20;
    } else if (snow) {
        setweathertype(27, 73, 0.1f - 5 * storm, -3, 0, 6.5f);
        count = std::max(1, 2 * ms), height = 15;
    } else if (rain) {
        setweathertype(27, 74, storm ? -28 : -18, -30, 0.5f, 0.6f);
        count = std::max(1, 5 * ms), height = 20;
    } else {
        return;
    }
    spawnweather(count, cx, getheight(cx, cz) + height, cz, 100, 5, 75);
}

void drawwater(float level)
{
    // Written as a negation so that a NaN level is refused as well.
    if (!(level > -1000)) return;
    setrendermode(0, 22);
    const int g = gfxq.level;
    const int extra = g >= 10 ? 5 : g >= 8 ? 3 : 0;
    const int w = hfdata.w, h = hfdata.h;
    glBegin(GL_QUADS);
    // Runs from the deepest layer up, so the denser surface is blended last. With five extra
    // layers the lowest lies 7.5 below the level.
    for (int n = extra; n >= 0; n--) {
        glColor4f(0.1f, 0.2f, 0.3f, n == 0 ? 0.5f : 0.2f);
        layer(level - 1.5f * n, w, h);
    }
    glEnd();
    // The current colour outlives glEnd and would tint what is drawn next.
    glColor4f(1, 1, 1, 1);
}

void entertitleview()
{
    // The menu tune plays behind the title view; a second entry while it
    // plays changes nothing.
    startmusic(-1, 1);
    RandomizeLand(0);
    // The mask is read after RandomizeLand has stored its final terrain, benchmark override
    // included.
    const uint64_t mask = landmap[0].terrain;
    randbatmap(0, 0, frnd() * 0.5f, nullptr);
    // The ground builder drops the old colours; the new ground gets its own.
    if (!hfdata.rgba) allocworldcolors();
    randomterrain(0, 0, 0, 0, getscale(0, 2), getscale(0, 3), mask, 1);
    if (land[0].fortnr > 0) {
        bforiginx = static_cast<float>(hfdata.w / 2);
        bforiginy = static_cast<float>(hfdata.h / 2);
        const int s = 20 + rndn(40);
        battlefield.width = battlefield.height = static_cast<int16_t>(s);
        const float mhd = heightrange(hfdata.w / 2, hfdata.h / 2, s, s);
        dbg("mhd=%f\n", mhd);
        // Ground varying by 15 or more gets no walls, but the battlefield size and origin stay
        // set.
        if (mhd < 15) CreateCastleWalls(0, s);
    }
    colorizeworld(0);
    setintropath(2, mask);
    modestate.distadjust = (mask & t_swamp) ? -2 : 0;
    udb(0);
    // A step of 0 puts the camera at the start of the path, which the uwgrums call below relies
    // on.
    followintropath(0);
    clearweather();
    if (mask & t_sea) uwgrums(camera.x - 25, camera.z - 25, 50, 50);
}
