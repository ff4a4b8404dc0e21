// Fire on the world cells under the battlefield. The flags of a cell say
// whether it burns; the list says which cells the battle looks at, so a
// unit's step need not search the whole world.
#include "battle/field/fire.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "world/battle/battlefield.h"
#include "world/battle/sqflags.h"
#include "battle/magic/hitunit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/particles/particle.h"
#include "scene3d/relief/heightfield.h"
#include "runtime/exit.h"
#include "world/provinces/scales.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"

fireentry firelist[FIRELISTMAX];
int firehi = -1;

namespace {

constexpr int32_t FIRE_WALL = 0x100;  // the defenders' own fire wall
constexpr int32_t FIRE_BURN = 0x200;
constexpr int32_t FIRE_SMOULDER = 0x800;
constexpr uint64_t AFFL_BURNING = uint64_t{1} << 9;
constexpr uint64_t AFFL_SINGED = uint64_t{1} << 38;  // already burnt by fire this round

bool inworld(int x, int y) { return x >= 0 && y >= 0 && x < hfdata.w && y < hfdata.h; }

// Lists the cell at the level; nothing when every entry is taken.
void addfire(int x, int y, int level)
{
    dbg("BurnSquare %d %d b%d\n", x, y, level);
    int i = 0;
    while (i <= firehi && firelist[i].level > 0) i++;
    if (i >= FIRELISTMAX) return;
    firelist[i] = {static_cast<int16_t>(level), static_cast<int16_t>(x), static_cast<int16_t>(y)};
    if (i > firehi) firehi = i;
}

float smokeaccount = 0;

// Whether any world cell under the battle has one of the fire flags: most
// battles have no burning ground, and a column of only clear cells is
// passed over in one look. Only the cells ever written are looked at: the
// rest of the world reads zero, and reading it would bring its pages in.
bool anyfire()
{
    static const int32_t clear[WORLDCELLS] = {};
    int x0, y0, x1, y1;
    if (!writtencells(x0, y0, x1, y1)) return false;
    const int w = std::min({hfdata.w, WORLDCELLS, x1 + 1}), h = std::min({hfdata.h, WORLDCELLS, y1 + 1});
    if (h <= y0) return false;
    for (int x = x0; x < w; x++) {
        const int32_t *col = sqflaggrid[x];
        if (std::memcmp(col + y0, clear, sizeof(int32_t) * static_cast<size_t>(h - y0)) == 0) continue;
        for (int y = y0; y < h; y++)
            if (col[y] & (FIRE_WALL | FIRE_BURN | FIRE_SMOULDER)) return true;
    }
    return false;
}

}  // namespace

int firelevel(int x, int y)
{
    if (!inworld(x, y)) return 0;
    const int32_t f = getcellflags(x, y);
    if (f & (FIRE_WALL | FIRE_BURN)) return 3;
    if (f & FIRE_SMOULDER) return 1;
    return 0;
}

void BurnSquare(int x, int y)
{
    const int level = firelevel(x, y);
    if (level > 0) addfire(x, y, level);
}

void lightfires()
{
    firehi = -1;
    if (!anyfire()) return;
    for (int y = 0; y < hfdata.h; y++)
        for (int x = 0; x < hfdata.w; x++) {
            const int32_t f = getcellflags(x, y);
            if (f & FIRE_WALL)
                addfire(x, y, 3);
            else if (f & (FIRE_BURN | FIRE_SMOULDER))
                BurnSquare(x, y);
        }
}

void burnunit(int unr)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "burnunit: bad unr");
    unitrec &u = unit[unr];
    int wx, wy;
    if (u.hp <= 0 || !onfield(u.batx, u.baty) || !sqcell(u.batx, u.baty, wx, wy)) return;
    if (firehi < 0) return;
    if (weatherrain(batland) && rndn(100) < 50) return;
    if (!firevulnerable(unr)) return;
    for (int i = 0; i <= firehi; i++) {
        const fireentry &e = firelist[i];
        if (e.x != wx || e.y != wy || e.level <= 0) continue;
        if (e.level == 1 && rndn(100) >= 20) continue;
        // The fire wall guards the defenders and lets them through.
        if ((getcellflags(wx, wy) & FIRE_WALL) && u.owner == rightplayer) continue;
        if ((u.affl & AFFL_SINGED) == 0) hitunit_s(-1, unr, 10, 2, 96, 1, 0, -1);
        u.affl |= AFFL_BURNING | AFFL_SINGED;
        return;
    }
}

void spreadfire()
{
    const int hi = firehi;
    for (int i = 0; i <= hi; i++) {
        const int n = firelist[i].level;
        for (int k = 0; k < n; k++) {
            if (!weatherrain(batland)) continue;
            if (rndn(100) <= 49) continue;
            const int nx = firelist[i].x - 1 + rndn(3);
            const int ny = firelist[i].y - 1 + rndn(3);
            if (inworld(nx, ny)) BurnSquare(nx, ny);
        }
    }
}

void firesmoke(float dt)
{
    smokeaccount += std::max(dt, 0.0f);
    if (smokeaccount < 40) return;
    for (int i = 0; i <= firehi && i < FIRELISTMAX; i++) {
        const fireentry &e = firelist[i];
        if (e.level <= 0) continue;
        for (int k = 0; k < 4; k++) {
            const float h = getheight(e.x, e.y);
            newparticlea(e.x - 0.5f + frand(), h + 0.1f * frand(), e.y - 0.5f + frand(), 0.005f, -0.25f, 0.2f,
                         0.3f, 32, 1.0f, 0.5f, 0.2f, 0.01f);
            if (rnd(100) < 20)
                newparticlea(e.x - 0.5f + frand(), h + 0.1f * frand(), e.y - 0.5f + frand(), 0.005f, -0.15f, 0.2f,
                             0.15f, 33, 0.3f, 0.3f, 0.3f, 0.01f);
        }
    }
    smokeaccount = std::min(smokeaccount - 40, 20.0f);
}

void setcellblocked2(int x, int y, int on) { setcellblocked(x, y, on); }

float angledeg(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    float dy = y2 - y1;
    if (dx == 0 && dy == 0) return 0;
    if (dy == 0) dy = 1e-5f;
    return static_cast<float>(std::atan(dx / dy) * 180 * 0.3183098510851024);
}
