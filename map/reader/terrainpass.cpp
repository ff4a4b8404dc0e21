/*
 * Reads map commands into the world's tables. Terrainpass clears one plane's links and team
 * starts, drops links into it from other planes, then takes the commands in text order;
 * borderspass takes just the version, the size and the border runs. Both add the plane's offset to
 * the file's province numbers and share readmapsize and readborderrun, which write to bigmap. A
 * refusal ends the pass at once and leaves what was already read in place. Droplinksbeyond belongs
 * after the last plane, when the highest province is known.
 */
#include <cstring>

#include "map/border/borderimg.h"
#include "map/graph/graph.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "map/reader/passes.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/provinces/border.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

namespace {

// A command whose numbers are missing or unreadable does nothing.
bool gotnums(const char *arg, int n, int *v, std::string_view word)
{
    if (mapints(arg, n, v) == n) return true;
    mess("*** map: #%.*s needs %d numbers, ignored\n", static_cast<int>(word.size()), word.data(), n);
    return false;
}

// A word's place here is its case number in terrainpass, so adding or moving a word shifts the
// cases after it and both must change together.
constexpr std::string_view terrainwords[] = {
    "vrn2title", "vrnversion", "maptextcol", "mapdomcol", "mapnohide", "nodeepcaves",
    "neighbourspec", "neighbour", "neighbor", "terrain", "teamstart", "gate", "nostart",
    "mapsize ", "pb ",
};

// Numbered for the switch in borderspass in the same way; the title word has no case there and is
// passed over.
constexpr std::string_view borderwords[] = {"vrn2title", "vrnversion", "mapsize ", "pb "};

}  // namespace

// Both numbers are checked before either is stored, so a refused size leaves the plane's old one
// standing. Missing numbers are no refusal: the answer is 0 and the size stays as it was.
int readmapsize(const char *arg, int p)
{
    int v[2];
    if (!gotnums(arg, 2, v, "mapsize")) return 0;
    dbg("mapsize %d*%d\n", v[0], v[1]);
    // No picture may be larger than its tiles can hold.
    if (v[0] < 1 || v[1] < 1 || v[0] > BIGMAPMAXSIDE || v[1] > BIGMAPMAXSIDE)
        return maprefuse("bad #mapsize %d %d", v[0], v[1]);
    bigmap[p].width = v[0];
    bigmap[p].height = v[1];
    FlushBigMap(p);
    freeoverlay(p);
    return 0;
}

// The four numbers are x, y, length and province. The run is painted into one row of the border
// image, cut to the image's edges, and overwrites earlier runs where they overlap.
int readborderrun(const char *arg, int p, int offset, bool &firstrun)
{
    int v[4];
    if (!gotnums(arg, 4, v, "pb")) return 0;
    bigmaprec &b = bigmap[p];
    if (b.width < 1 || b.height < 1) return maprefuse("missing #mapsize command");
    // The first run of a pass asks for a new image, and so does a plane without one. The flag
    // falls once that has worked, so later runs paint into the same image.
    if (firstrun || !b.border) {
        if (!newborderimage(p, 0)) return MAPREFUSED;
        firstrun = false;
    }
    // Added in 64 bits, as a large number from the file plus the offset could overflow an int.
    const long long lnr = static_cast<long long>(v[3]) + offset;
    dbg2("pb %d %d %d l:%lld\n", v[0], v[1], v[2], lnr);
    if (v[2] < 1 || v[2] > 100000) return maprefuse("bad #pb run (%d %d %d %d)", v[0], v[1], v[2], v[3]);
    // Pixels name provinces: a run for a province that cannot exist would
    // send every click and every drawing of it out of the tables.
    if (lnr < 1 || lnr > 1988) {
        mess("*** map: #pb run of province %lld skipped\n", lnr);
        return 0;
    }
    const int y = v[1];
    if (y < 0 || y >= b.borderh) return 0;
    // With x -3 and length 10 the loop paints 0 to 6; with x 795, length 10 and a width of 800 it
    // paints 795 to 799. A run wholly outside gives x1 <= x0 and paints nothing.
    const long long x0 = v[0] < 0 ? 0 : v[0];
    const long long x1 = static_cast<long long>(v[0]) + v[2] < b.borderw ? static_cast<long long>(v[0]) + v[2] : b.borderw;
    int16_t *row = b.border + static_cast<long long>(y) * b.borderw;
    for (long long x = x0; x < x1; x++) row[x] = static_cast<int16_t>(lnr);
    return 0;
}

// Answers 1 when the title command was met, 0 when it was not, and MAPREFUSED for a map that
// cannot be used. Terrain is not cleared beforehand, so a province without a #terrain line keeps
// what it had.
int terrainpass(mapscan &s, int p)
{
    fatalif(p < 0 || p >= MAXPLANES, "pmt: bad pn");
    planerec &pl = plane[p];
    const int first = pl.first < 1 ? 1 : pl.first, last = pl.last < MAXLAND ? pl.last : MAXLAND - 1;
    for (int l = first; l <= last; l++) {
        std::memset(landmap[l].nbr, 0, sizeof landmap[l].nbr);
        std::memset(landmap[l].nbrflag, 0, sizeof landmap[l].nbrflag);
        landmap[l].teamstart = -1;
    }
    // The plane's geography is read anew: a link that another plane's file
    // made into it goes on the other side too, or it would stay one-sided.
    if (last >= first) {
        for (int l = 1; l < MAXLAND; l++) {
            if (l >= first && l <= last) continue;
            landmaprec &m = landmap[l];
            int n = 0, k = 0;
            // A link list ends at its first entry that is not positive, so the kept links close up
            // to the front with their flags. For a plane of 201 to 400 the list 5, 210, 9 becomes
            // 5, 9, 0; a gap left at 210 would hide 9.
            for (; n < MAXNBR && m.nbr[n] > 0; n++) {
                if (m.nbr[n] >= first && m.nbr[n] <= last) continue;
                m.nbr[k] = m.nbr[n];
                m.nbrflag[k++] = m.nbrflag[n];
            }
            for (int i = k; i < n; i++) m.nbr[i] = m.nbrflag[i] = 0;
        }
    }
    static constexpr uint8_t defdomcol[4] = {255, 242, 160, 25};
    std::memcpy(gameinfo.planedomcol[p], defdomcol, 4);
    for (float &c : maptextcol) c = -1;
    // The file counts provinces from 1 on its own plane: where the plane starts at 201 the offset
    // is 200, and province 7 becomes 207.
    const int offset = pl.first > 1 ? pl.first - 1 : 0;
    dbg("parse_mapterrain plane %d (%d-%d), offs %d (len %d)\n", p, pl.first, pl.last, offset, s.len);

    int result = 0;
    bool firstrun = true;
    const char *arg = nullptr;
    int v[4];
    for (int k; (k = nextmapcmd(s, terrainwords, &arg)) >= 0;) {
        const std::string_view word = terrainwords[k];
        switch (k) {
        case 0:
            result = 1;
            break;
        case 1:
            if (mapversiontest(arg) == MAPREFUSED) return MAPREFUSED;
            break;
        case 2: {
            // Read aside first, so a command with too few numbers leaves maptextcol unchanged.
            float c[4];
            if (mapfloats(arg, 4, c) != 4) {
                mess("*** map: #maptextcol needs 4 numbers, ignored\n");
                break;
            }
            std::memcpy(maptextcol, c, sizeof c);
            dbg("found maptextcol (%g %g %g %g)\n", c[0], c[1], c[2], c[3]);
            break;
        }
        case 3:
            if (!gotnums(arg, 4, v, word)) break;
            for (int i = 0; i < 4; i++) gameinfo.planedomcol[p][i] = static_cast<uint8_t>(v[i]);
            dbg("found mapdomcol (%d %d %d %d)\n", v[0], v[1], v[2], v[3]);
            break;
        case 4:
            pl.pflags |= pf_nohide;
            dbg("plane %d has mapnohide\n", p);
            break;
        case 5:
            pl.pflags |= pf_nodeepcaves;
            break;
        case 6: {
            if (!gotnums(arg, 3, v, word)) break;
            const long long a = static_cast<long long>(v[0]) + offset, b = static_cast<long long>(v[1]) + offset;
            // The link must exist already: the flags of a pair are set on both
            // sides or on neither.
            if (a >= 1 && a <= 1988 && b >= 1 && b <= 1988 && a != b) setborderflag(int(a), int(b), v[2]);
            break;
        }
        case 7:
        case 8: {
            if (!gotnums(arg, 2, v, word)) break;
            const long long a = static_cast<long long>(v[0]) + offset, b = static_cast<long long>(v[1]) + offset;
            if (k == 7) dbg2("plane%d addnbor %lld %lld\n", p, a, b);
            // Whether the map has both provinces is known only once all its
            // planes are read (a plane's file may link into the next plane):
            // droplinksbeyond judges that. Numbers no map can have go here.
            if (a < 1 || a > 1988 || b < 1 || b > 1988 || a == b) {
                mess("*** map: #%.*s %d %d names a province no map can have, ignored\n",
                     static_cast<int>(word.size()), word.data(), v[0], v[1]);
                break;
            }
            addnborpair(int(a), int(b));
            break;
        }
        case 9: {
            int lnr = 0;
            int64_t mask = 0;
            // The province number and then a mask that may need all 64 bits.
            if (mapints(arg, 1, &lnr) != 1) {
                mess("*** map: #terrain needs 2 numbers, ignored\n");
                break;
            }
            // Steps over the province number by hand to find where the mask begins: in "12 4096"
            // it is read from the blank after 12.
            const char *m = arg;
            while (*m == ' ' || *m == '\t') m++;
            if (*m == '-' || *m == '+') m++;
            while (*m >= '0' && *m <= '9') m++;
            if (!mapint64(m, &mask)) {
                mess("*** map: #terrain needs 2 numbers, ignored\n");
                break;
            }
            const long long l = static_cast<long long>(lnr) + offset;
            dbg2("terrain %lld %d\n", l, static_cast<int>(mask));
            if (l < 1 || l > 1988) break;
            uint64_t t = static_cast<uint64_t>(mask);
            // A #nostart for the province survives a #terrain that comes after it; the other bits
            // are replaced by the mask.
            t |= landmap[l].terrain & tmask(tb_nostart);
            landmap[l].terrain = t;
            landmap[l].mapterrain = t;
            break;
        }
        case 10: {
            if (!gotnums(arg, 2, v, word)) break;
            const long long l = static_cast<long long>(v[0]) + offset;
            dbg2("teamstart %lld %d\n", l, v[1]);
            if (l >= 1 && l <= 1988) landmap[l].teamstart = static_cast<int8_t>(v[1]);
            break;
        }
        case 11: {
            if (!gotnums(arg, 2, v, word)) break;
            const long long l = static_cast<long long>(v[0]) + offset;
            dbg2("gate %lld %d\n", l, v[1]);
            if (l < 1 || l > 1988) break;
            landmap[l].gate = static_cast<int16_t>(v[1]);
            landmap[l].terrain |= tmask(tb_gateway);
            landmap[l].mapterrain = landmap[l].terrain;
            break;
        }
        case 12: {
            if (!gotnums(arg, 1, v, word)) break;
            const long long l = static_cast<long long>(v[0]) + offset;
            if (l < 1 || l > 1988) break;
            landmap[l].terrain |= tmask(tb_nostart);
            landmap[l].mapterrain = landmap[l].terrain;
            break;
        }
        case 13:
            if (readmapsize(arg, p) == MAPREFUSED) return MAPREFUSED;
            break;
        case 14:
            if (readborderrun(arg, p, offset, firstrun) == MAPREFUSED) return MAPREFUSED;
            break;
        }
    }
    return result;
}

int borderspass(mapscan &s, int p)
{
    fatalif(p < 0 || p >= MAXPLANES, "p_mb: bad pn");
    const int offset = plane[p].first - 1 > 0 ? plane[p].first - 1 : 0;
    dbg("parse_mapborders plane %d (lowestland %d)\n", p, offset);
    bool firstrun = true;
    const char *arg = nullptr;
    for (int k; (k = nextmapcmd(s, borderwords, &arg)) >= 0;) {
        switch (k) {
        case 1:
            if (mapversiontest(arg) == MAPREFUSED) return MAPREFUSED;
            break;
        case 2:
            if (readmapsize(arg, p) == MAPREFUSED) return MAPREFUSED;
            break;
        case 3:
            if (readborderrun(arg, p, offset, firstrun) == MAPREFUSED) return MAPREFUSED;
            break;
        }
    }
    return 0;
}

// Drops links with an end above top, the highest province of the map, and counts the removals.
// With top 300 a link 290-305 is logged and dropped, while 305-310 goes without a log line; top 0
// or less drops every link.
int droplinksbeyond(int top)
{
    int dropped = 0;
    if (top < 0) top = 0;
    for (int l = 1; l < MAXLAND; l++) {
        landmaprec &m = landmap[l];
        for (int i = 0; i < MAXNBR && m.nbr[i] > 0;) {
            const int n = m.nbr[i];
            if (l <= top && n <= top) {
                i++;
                continue;
            }
            // Logged once a pair, from the side the map has.
            if (l <= top)
                warn("*** map: #neighbour %d %d names a province the map does not have (it ends at %d), "
                     "ignored\n", l, n, top);
            // The index stands still here and the same slot is read again, so the loop ends only
            // because removenbor takes the link out of this list.
            removenbor(l, n);
            dropped++;
        }
    }
    return dropped;
}
