/*
 * Keeps small per-square values and makes room on squares. Levels from 0 to 7 are packed into
 * three neighbouring bits of a square's cloud word and changed one step at a time. A separate grid
 * of bit marks lives in variables of this module: it must be created before anything can be
 * planted in it, and without it reads give 0 and writes do nothing. The last part clears smaller
 * occupants from a square so that a larger unit fits.
 */
#include "battle/orders/sqlevels.h"

#include "world/battle/battlefield.h"
#include "battle/combat/damage.h"
#include "world/battle/bfquery.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "units/remove.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/names.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"

// b is the lowest of the three bits: with b = 16, level 5 is stored as 16 + 64.
int cloudlevel(int32_t word, int32_t b)
{
    int l = 0;
    if (word & b) l += 1;
    if (word & (b * 2)) l += 2;
    if (word & (b * 4)) l += 4;
    return l;
}

int32_t setcloudlevel(int32_t word, int32_t b, int level)
{
    if (level < 0) level = 0;
    if (level > 7) level = 7;
    // All three bits are cleared first, or an old level would mix with the new one; the other bits
    // of the word stay.
    word &= ~(b | b * 2 | b * 4);
    if (level & 1) word |= b;
    if (level & 2) word |= b * 2;
    if (level & 4) word |= b * 4;
    return word;
}

int sqflaglevel(int x, int y, int32_t b)
{
    if (!onfield(x, y)) return 0;
    return cloudlevel(battlefield.cloud[x][y], b);
}

void sqflaginc(int x, int y, int32_t b)
{
    if (!onfield(x, y)) return;
    int32_t &w = battlefield.cloud[x][y];
    int l = cloudlevel(w, b);
    if (l < 7) w = setcloudlevel(w, b, l + 1);
}

void sqflagdec(int x, int y, int32_t b)
{
    if (!onfield(x, y)) return;
    int32_t &w = battlefield.cloud[x][y];
    int l = cloudlevel(w, b);
    if (l > 0) w = setcloudlevel(w, b, l - 1);
}

namespace {
int32_t *mapfield = nullptr;
int mfw = 0, mfh = 0;

bool inmapfield(int x, int y) { return mapfield && x >= 0 && y >= 0 && x < mfw && y < mfh; }

// One cell for the blob: walk from (x, y) over cells that already carry the
// mark until one that does not, starting over every 1000 steps.
bool blobcell(int x, int y, int size, int v, int k)
{
    int cx = x, cy = y;
    for (int steps = 0; steps < 9999; steps++) {
        if (!inmapfield(cx, cy) || (getmapfield(cx, cy) & v) == 0) break;
        // Going back to the start keeps a long walk from getting lost inside a large marked
        // region.
        if (steps > 0 && steps % 1000 == 0) {
            cx = x;
            cy = y;
        }
        cx += rndn(3) - 1;
        cy += rndn(3) - 1;
        if (cx < 0) cx = 0;
        if (cy < 0) cy = 0;
        if (cx >= mfw) cx = mfw - 1;
        if (cy >= mfh) cy = mfh - 1;
        // The last step looks at the cell just reached; if it is marked too, the walk gives up and
        // mapfieldblob stops growing.
        if (steps == 9998 && (getmapfield(cx, cy) & v) != 0) {
            dbg("*** mapfieldblob %d,%d, sz %d, val %d (k%d)  failed\n", x, y, size, v, k);
            return false;
        }
    }
    ormapfield(cx, cy, v);
    return true;
}
}  // namespace

void freemapfield()
{
    if (mapfield) myfree(mapfield);
    mapfield = nullptr;
    mfw = mfh = 0;
}

void newmapfield(int w, int h)
{
    // The old grid goes first, so a width or height below 1 leaves no grid at all.
    freemapfield();
    if (w < 1 || h < 1) return;
    mapfield = static_cast<int32_t *>(mymalloc(static_cast<long long>(w) * h * 4));
    for (long long i = 0; i < static_cast<long long>(w) * h; i++) mapfield[i] = 0;
    mfw = w;
    mfh = h;
}

int mapfieldwidth() { return mfw; }
int mapfieldheight() { return mfh; }

int getmapfield(int x, int y) { return inmapfield(x, y) ? mapfield[y * mfw + x] : 0; }

void setmapfield(int x, int y, int v)
{
    if (inmapfield(x, y)) mapfield[y * mfw + x] = v;
}

void ormapfield(int x, int y, int v)
{
    if (inmapfield(x, y)) mapfield[y * mfw + x] |= v;
}

// Adds up to size cells one by one. Each walk starts at the same point and passes only over marked
// cells, so the new cell touches the marked ones.
void mapfieldblob(int x, int y, int size, int v)
{
    if (!mapfield || v == 0) return;
    for (int k = 0; k < size; k++)
        if (!blobcell(x, y, size, v, k)) return;
}

void plantmapfield(int v, int base, int density, int reduction)
{
    if (!mapfield) return;
    // density counts blobs per 62500 cells, give or take one: density 10 on 125 by 125 cells gives
    // 2, so 1 to 3 are tried.
    int n = rndn(3) - 1 + static_cast<int>(static_cast<long long>(density) * mfw * mfh / 62500);
    for (int i = 0; i < n; i++) {
        int size = dnsum(base, 2) - base * reduction / 5;
        int x = rndn(mfw);
        int y = rndn(mfh);
        dbg("plantmapfield val %d, size %d, red %d at %d,%d\n", v, size, reduction, x, y);
        if (size <= 0) continue;
        mapfieldblob(x, y, size, v);
    }
}

int makespaceinsquare(int s, int sx, int sy, int tx, int ty, int mover, int objectsonly)
{
    return makespaceinsquare(s, sx, sy, tx, ty, mover, objectsonly, -1);
}

// Returns 0 when the mover fits already or nothing could be cleared, -1 for a bad square, else the
// number of occupants handled, which does not promise enough room. A used of 0 or more replaces
// the count of the occupants' sizes.
int makespaceinsquare(int s, int sx, int sy, int tx, int ty, int mover, int objectsonly, int used)
{
    if (!onfield(tx, ty)) return -1;
    int u = used;
    if (u < 0) {
        u = 0;
        for (int i = 0; i < BFSQUNITS; i++) {
            int o = battlefield.unit[tx][ty][i];
            if (o == -1) break;
            if (o >= 0 && o < MAXUNITS) u += getmountedsize(o);
        }
    }
    const int c = CORPSEROOM * sqcorpses(tx, ty);
    if (s + u + c <= SQUAREROOM) return 0;
    dbg("makespaceinsquare %d,%d->%d,%d (%d into %d+%d)\n", sx, sy, tx, ty, s, u, c);
    if (!onfield(sx, sy)) {
        dbg("bad src\n");
        return -1;
    }
    // Copy the list first: taking units off the square shifts the slots.
    int list[BFSQUNITS], n = 0;
    for (int i = 0; i < BFSQUNITS; i++) {
        int o = battlefield.unit[tx][ty][i];
        if (o == -1) break;
        if (o >= 0 && o < MAXUNITS) list[n++] = o;
    }
    int removed[BFSQUNITS], nremoved = 0, handled = 0;
    for (int i = 0; i < n; i++) {
        int o = list[i];
        bool obj = unit[o].owner == OBJECTNATION;
        if (objectsonly && !obj) continue;
        int t = getmountedsize(o);
        // Only clearly smaller occupants give way: size 6 displaces those up to 3.
        if (t >= s - 2) continue;
        if (!obj && isimmobile(o)) continue;
        if (obj) {
            dbg("destroying %s at %d,%d\n", unitname(o), tx, ty);
            clearingobjects = 1;
            damage_std(mover, o, 199, 0, 0);
            // An object that survives the blow is killed outright, since its room is counted as
            // free below.
            if (unit[o].hp > 0) killunit(o);
            clearingobjects = 0;
        } else {
            dbg("removing %s\n", unitname(o));
            unsquare(o);
            removed[nremoved++] = o;
        }
        handled++;
        if (s + u + c - t <= SQUAREROOM) break;
        u -= t;
    }
    // Displaced units go to the square the mover comes from. Until then they stand on no square,
    // so each living one must be placed here, by deploy_nf if deploy does not return 1.
    for (int i = 0; i < nremoved; i++) {
        int o = removed[i];
        if (unit[o].hp <= 0) continue;
        if (deploy(o, sx, sy, 0) == 1) continue;
        dbg("failed to deploy %s (%d)\n", unitname(o), o);
        deploy_nf(o, sx, sy);
    }
    return handled;
}
