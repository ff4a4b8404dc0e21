#include "gamefiles/tmpbattle.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "gamefiles/unitio.h"
#include "world/units/mounts.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/units/unit.h"

namespace {

constexpr uint64_t ANONYMOUS = 1ull << 52;  // flags2: stays with the battle

// A unit stays in the tables for the battle when it stands in the battle's
// province or is anonymous; every other slot holding a creature is parked,
// dead ones too, so their numbers stay theirs.
int parked(int lnr, int u)
{
    const unitrec &r = unit[u];
    return r.mnr > 0 && r.lnr != lnr && !(r.flags2 & ANONYMOUS) ? 1 : 0;
}

int tmpindex(FILE *f, int max, const char *badmsg)
{
    return gflistindex(f, max, "lofo: file is truncated", badmsg);
}

// The units and commanders parked in memory, in table order, until they
// are taken back.
std::vector<std::pair<int32_t, unitrec>> kept;
std::vector<std::pair<int32_t, comrec>> keptcoms;
bool keptfull = false;

void writemark(int v, FILE *f)
{
    if (wrint(v, f) != 4) fatalerror("sf: Write error! Disc full?");
}

// The parked units and commanders; units in memory when inmemory.
void park(int lnr, FILE *f, bool inmemory)
{
    writemark(TMPFLMARK, f);
    // Only the last park is ever taken back.
    kept.clear();
    keptcoms.clear();
    keptfull = false;
    if (!inmemory) {
        put_unitlists(f, parked, lnr);
    } else {
        // Nearly every unit is parked: room for all of them at once, so the
        // first battle of a step does not copy the list as it grows.
        kept.reserve(size_t(std::min(highestunit + 1, MAXUNITS)));
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (parked(lnr, u)) kept.emplace_back(u, unit[u]);
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (u >= 0 && u < MAXUNITS && parked(lnr, u)) keptcoms.emplace_back(c, com[c]);
        }
        keptfull = true;
        // The file keeps its frame: the mark, two empty lists, the check.
        wrint(-1, f);
        wrint(-1, f);
    }
    if (wrint(RECCHECK, f) != 4 || ferror(f))
        fatalerror("sf: Write error! Disc full?");
}

}  // namespace

int parkinmemory = 1;

void parkfor(int lnr, FILE *f) { park(lnr, f, parkinmemory != 0); }

void sf(int lnr, FILE *f) { park(lnr, f, false); }

int loadfor(FILE *f)
{
    // The file was written moments ago in this program's own layout,
    // whatever version the world file that was loaded had.
    const int keepversion = fileversion;
    setfileversion(FILEVERSION);
    if (rdint(f) != TMPFLMARK) {
        setfileversion(keepversion);
        gfrefuse("loadfor: bad header");
        return 0;
    }
    for (;;) {
        int u = tmpindex(f, MAXUNITS - 1, "loadfor: bad unr");
        if (u < 0)
            break;
        get_unit(u, f, GET_FULL, -1);
        if (u > highestunit)
            highestunit = u;
    }
    // The units parked in memory come back as the file would have given
    // them, after those of the file (none, when they were kept).
    if (keptfull) {
        for (const auto &[u, r] : kept) {
            take_unit(u, r, GET_FULL, -1);
            if (u > highestunit)
                highestunit = u;
        }
        kept.clear();
    }
    relinkallmounts();
    for (;;) {
        int c = tmpindex(f, MAXCOMS - 1, "loadfor: bad cnr");
        if (c < 0)
            break;
        get_com(c, f, GET_FULL);
        if (c > highestcom)
            highestcom = c;
    }
    if (keptfull) {
        for (const auto &[c, r] : keptcoms) {
            take_com(c, r, GET_FULL);
            if (c > highestcom)
                highestcom = c;
        }
    }
    keptcoms.clear();
    keptfull = false;
    int check = rdint(f);
    setfileversion(keepversion);
    if (check != RECCHECK) {
        gfrefuse("readfor: bad CHECK");
        return 0;
    }
    return 1;
}
