/*
 * Moves scenes between map files and the live battlefield, and keeps the name and flags of the
 * battle's map. Saving cuts the field down to the rectangle that has ground and stores objects
 * relative to its corner; loading centres that rectangle on the current field, so the
 * battlefield's size and origin must be set before loadencmap. Reader, writer and the in-memory
 * check each spell out the same record order, so a change to the layout has to be made in all of
 * them. Names reach batmapenc through setbatmapenc, whether chosen for a battle or taken from a
 * replay.
 */
#include "battle/view/encmap.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "runtime/fileops.h"
#include "world/battle/battlefield.h"
#include "battle/setup/deploy.h"
#include "units/create.h"
#include "battle/view/batterrain.h"
#include "gamefiles/vcrfiles.h"
#include "world/battle/sqflags.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/terrgrid.h"
#include "runtime/exit.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

char batmapenc[100];
int batmapencflags = 0;

namespace {

// Closes the file on every return path; unique_ptr does not call it for a null pointer, so a
// failed open needs no special care.
struct fileclose {
    void operator()(FILE *f) const { std::fclose(f); }
};
using fileptr = std::unique_ptr<FILE, fileclose>;

constexpr int BLOCKINGOBJECT = 1119;  // an object that blocks its square

// Besides refusing odd sizes this bounds the work that follows: at 248 x 248 the header and cell
// records take 12 + 12 * 61504 = 738060 bytes.
bool sizeok(int w, int h) { return w >= 1 && h >= 1 && w <= ENCMAPMAX && h <= ENCMAPMAX; }

// The world cell of a battlefield square, as the height field counts it.
void cellof(int x, int y, int &wx, int &wy)
{
    // The half makes the cast round to the nearest cell: origin 100.5 and square 3 give 104,
    // origin 100 gives 103.
    wx = static_cast<int>(bforiginx + x + 0.5f);
    wy = static_cast<int>(bforiginy + y + 0.5f);
}

// Furniture of the scene: an object of the type on the square, spread
// inside it.
void placeobject(int mnr, int x, int y)
{
    const int u = newunitd(mnr, OBJECTNATION, batland);
    if (u < 0) return;
    deploy(u, x, y, 0);
    randterrlocsquare(x, y);
}

}  // namespace

int encmapnameok(const char *name)
{
    if (!name || !name[0]) return 0;
    size_t n = std::strlen(name);
    // Leaves names of 6 to 99 characters: something must stand before the ending, and the
    // terminator must fit in batmapenc.
    if (n >= sizeof batmapenc || n <= 5) return 0;
    if (std::strchr(name, '/') || std::strchr(name, '\\') || std::strstr(name, "..")) return 0;
    // The comparison minds upper and lower case, so a name ending ".ZEMP" is refused.
    return std::strcmp(name + n - 5, ".zemp") == 0 ? 1 : 0;
}

void setbatmapenc(const char *name)
{
    // Emptied before the checks, so a refused name leaves no map instead of the previous one. For
    // the same reason name must not point into batmapenc itself.
    batmapenc[0] = 0;
    if (!name || !name[0]) return;
    if (!encmapnameok(name)) {
        dbg("*** encounter map name refused: '%.99s'\n", name);
        return;
    }
    std::snprintf(batmapenc, sizeof batmapenc, "%s", name);
}

void encmaptovcr()
{
    // Resets the whole record, so anything else put into vcrsetup has to be written after this
    // call.
    vcrsetup = vcrsetuprec{};
    vcrsetup.setting = batmapenc[0] ? batmapencflags : 0;
    std::snprintf(vcrsetup.mapname, sizeof vcrsetup.mapname, "%s", batmapenc);
}

void encmapfromvcr()
{
    setbatmapenc(vcrsetup.mapname);
    // Must follow setbatmapenc: a replay name that was refused leaves batmapenc empty, and the
    // flags then drop to 0 with it.
    batmapencflags = batmapenc[0] ? vcrsetup.setting : 0;
}

int encmapinfo(const char *path, int *w, int *h)
{
    dbg("encmapinfo\n");
    *w = *h = 0;
    fileptr f(openregular(path));
    if (!f) fatalerror("emi: can't open file");
    if (rdint(f.get()) != ENCMAPID) fatalerror("emi: bad id");
    if (rdint(f.get()) != ENCMAPVER) fatalerror("emi: bad ver");
    // Only the 12-byte header is read here; cells and objects are left unchecked.
    int mw = rdshort(f.get());
    int mh = rdshort(f.get());
    if (!sizeok(mw, mh)) {
        dbg("*** encmapinfo: %s is %dx%d, not a battlefield size\n", path, mw, mh);
        return 0;
    }
    *w = mw;
    *h = mh;
    return 1;
}

int loadencmap(const char *path, int withobjects)
{
    dbg("loadencmap\n");
    fileptr f(openregular(path));
    if (!f) fatalerror("lem: can't open file");
    FILE *fp = f.get();
    if (rdint(fp) != ENCMAPID) fatalerror("lem: bad id");
    if (rdint(fp) != ENCMAPVER) fatalerror("lem: bad ver");
    const int mw = rdshort(fp);
    const int mh = rdshort(fp);
    if (!sizeok(mw, mh)) fatalerror("lem: bad size");
    // An odd remainder goes to the far side: a map 25 wide on a field 40 wide starts at column 7,
    // leaving 7 free columns before it and 8 after.
    const int x0 = (battlefield.width - mw) / 2;
    const int y0 = (battlefield.height - mh) / 2;
    dbg("loadencmap: %d,%d  %dx%d\n", x0, y0, mw, mh);
    for (int y = 0; y < mh; y++)
        for (int x = 0; x < mw; x++) {
            // Tile, height and flags must be read in this order for every cell, since nothing but
            // the read position says which record comes next.
            int tile = rdshort(fp);
            float ht = rdfixed(fp);
            int32_t flags = rdint(fp);
            int wx, wy;
            cellof(x0 + x, y0 + y, wx, wy);
            setterraintile(wx, wy, tile);
            setheight(wx, wy, ht);
            int gx = static_cast<int>(bforiginx + x0 + x), gy = static_cast<int>(bforiginy + y0 + y);
            setcellflags(gx, gy, flags);
        }
    // If the size and the cell records did not match, the read position would be off and this mark
    // would not be found, before any object is created.
    if (rdshort(fp) != ENCMAPSEP) fatalerror("lem: bad 881");
    if (withobjects) {
        // The limit is the number of unit places on the largest field, so a list without an end
        // mark still stops.
        for (int n = 0; n < BFMAX * BFMAX * BFSQUNITS; n++) {
            // Looks one byte ahead and puts it back, so a file that ends without the negative x
            // simply ends the list.
            int c = std::getc(fp);
            if (c == EOF) break;
            std::ungetc(c, fp);
            int ox = rdshort(fp);
            if (ox < 0) break;
            int oy = rdshort(fp);
            int mnr = rdshort(fp);
            // Object rows come from a file: a type the monster table cannot
            // hold is skipped rather than created.
            if (mnr < 1 || mnr >= monstercap) {
                dbg("*** loadencmap: object type %d at %d,%d skipped\n", mnr, ox, oy);
                continue;
            }
            dbg2("%.35s at %d,%d\n", monster[mnr].name, ox, oy);
            // Object positions in the file count from the map's own corner, so they take the same
            // centring offset as the cells.
            placeobject(mnr, x0 + ox, y0 + oy);
        }
    }
    // Runs after the objects are placed because it looks at the units on the squares. Only the
    // first place of a square is examined, and the blocked flag is added to those the file gave.
    for (int y = 0; y < mh; y++)
        for (int x = 0; x < mw; x++) {
            int bx = x0 + x, by = y0 + y;
            if (!onfield(bx, by)) continue;
            int u = battlefield.unit[bx][by][0];
            if (u < 0 || u >= MAXUNITS) continue;
            if (unitattr_nofx(u, static_cast<ukey>(BLOCKINGOBJECT), 0) <= 0) continue;
            dbg2("blocksquare %.35s %d,%d\n", monster[unit[u].mnr].name, bx, by);
            orsqflags(bx, by, SQF_BLOCKED);
        }
    return 1;
}

int saveencmap(const char *path)
{
    // Starting values that the first cell with ground replaces; xmax still at -1 afterwards means
    // no ground was found. Ground in columns 5 to 9 and rows 3 to 4 gives a 5 x 2 map.
    int xmin = 9999, ymin = 9999, xmax = -1, ymax = -1;
    for (int y = 0; y < battlefield.height && y < BFMAX; y++)
        for (int x = 0; x < battlefield.width && x < BFMAX; x++) {
            int wx, wy;
            cellof(x, y, wx, wy);
            if (getterraintile(wx, wy) == NOGROUND) continue;
            if (x < xmin) xmin = x;
            if (y < ymin) ymin = y;
            if (x > xmax) xmax = x;
            if (y > ymax) ymax = y;
        }
    const int mw = xmax >= 0 ? xmax - xmin + 1 : 0, mh = ymax >= 0 ? ymax - ymin + 1 : 0;
    dbg("saveencmap: %d,%d  %dx%d\n", xmax >= 0 ? xmin : 0, ymax >= 0 ? ymin : 0, mw, mh);
    // Tested before the file is opened, because "wb" would already have emptied an existing map.
    if (xmax < 0) {
        dbg("Nothing to save\n");
        return 0;
    }
    fileptr f(std::fopen(path, "wb"));
    if (!f) {
        // The editor keeps its battlefield; only the file is not written.
        dbg("*** sem: can't open file %s\n", path);
        return 0;
    }
    FILE *fp = f.get();
    wrint(ENCMAPID, fp);
    wrint(ENCMAPVER, fp);
    wrshort(mw, fp);
    wrshort(mh, fp);
    for (int y = ymin; y <= ymax; y++)
        for (int x = xmin; x <= xmax; x++) {
            int wx, wy;
            cellof(x, y, wx, wy);
            // Cells without ground inside the rectangle are written too, with tile NOGROUND, as
            // the reader expects a full W x H block.
            wrshort(getterraintile(wx, wy), fp);
            wrfixed(getheightint(wx, wy), fp);
            wrint(getsqflags(x, y), fp);
        }
    wrshort(ENCMAPSEP, fp);
    for (int y = ymin; y <= ymax; y++)
        for (int x = xmin; x <= xmax; x++)
            for (int i = 0; i < BFSQUNITS; i++) {
                int u = battlefield.unit[x][y][i];
                // A freed place inside the list is passed over, so objects
                // behind it are kept too.
                if (u == -1) break;
                if (u < 0 || u >= MAXUNITS) continue;
                // Only living terrain objects belong to the scene; units of other owners on the
                // field are left out.
                if (unit[u].owner != OBJECTNATION || unit[u].hp <= 0) continue;
                // With the rectangle starting at column 5 and row 3, an object on 7,4 is stored as
                // 2,1.
                wrshort(x - xmin, fp);
                wrshort(y - ymin, fp);
                wrshort(unit[u].mnr, fp);
            }
    wrshort(-1, fp);
    // Flushing forces buffered bytes out, so a full disk shows up here; the result of the later
    // close is not looked at.
    if (std::fflush(fp) != 0 || std::ferror(fp)) {
        dbg("*** sem: write failed %s\n", path);
        return 0;
    }
    return 1;
}

void flattenground()
{
    // Covers the whole height field, not just the battlefield's part of it.
    for (int x = 0; x < hfdata.w; x++)
        for (int y = 0; y < hfdata.h; y++) setheight(x, y, 0);
}

void clearground()
{
    // Tiles are cleared over the whole terrain grid, flags only on the battlefield's squares.
    // Until a tile is laid again, saveencmap finds nothing to save.
    for (int x = 0; x < terr.tw; x++)
        for (int y = 0; y < terr.th; y++) setterraintile(x, y, NOGROUND);
    for (int y = 0; y < battlefield.height; y++)
        for (int x = 0; x < battlefield.width; x++) setsqflags(x, y, 0);
}

int encmapcheck(const uint8_t *data, long size, int *w, int *h, int *objects)
{
    *w = *h = *objects = 0;
    // The cast restores the sign: bytes FF FF become -1, which the object loop needs to see the
    // end mark.
    auto i16 = [&](long at) { return static_cast<int16_t>(data[at] | data[at + 1] << 8); };
    auto i32 = [&](long at) {
        // Each byte is widened to unsigned before shifting, so a high top byte does not shift into
        // the sign of an int.
        return static_cast<int32_t>(static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                                    static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24);
    };
    // The order matters: the pointer and the 12 header bytes are checked before the first read.
    if (!data || size < 12 || i32(0) != ENCMAPID || i32(4) != ENCMAPVER) return 0;
    const int mw = i16(8), mh = i16(10);
    if (!sizeok(mw, mh)) return 0;
    // A 2 x 3 map has its separator at 12 + 72 = 84 and its objects from 86. The size was bounded
    // above, so the sum cannot overflow.
    long at = 12 + 12L * mw * mh;
    if (size < at + 2 || i16(at) != ENCMAPSEP) return 0;
    at += 2;
    int n = 0;
    // Objects until a negative x; the list must end inside the file.
    for (;;) {
        // Two bytes must be there before x is read, and six before a row is counted. Bytes after
        // the end mark are ignored, and object types are not checked, so loadencmap may place
        // fewer than are counted here.
        if (size < at + 2) return 0;
        if (i16(at) < 0) break;
        if (size < at + 6) return 0;
        at += 6;
        n++;
    }
    *w = mw;
    *h = mh;
    *objects = n;
    return 1;
}
