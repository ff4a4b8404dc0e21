#include "gamefiles/tmpbattle.h"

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

}  // namespace

void sf(int lnr, FILE *f)
{
    if (wrint(TMPFLMARK, f) != 4) {
        fatalerror("sf: Write error! Disc full?");
        return;
    }
    put_unitlists(f, parked, lnr);
    if (wrint(RECCHECK, f) != 4 || ferror(f))
        fatalerror("sf: Write error! Disc full?");
}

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
    relinkallmounts();
    for (;;) {
        int c = tmpindex(f, MAXCOMS - 1, "loadfor: bad cnr");
        if (c < 0)
            break;
        get_com(c, f, GET_FULL);
        if (c > highestcom)
            highestcom = c;
    }
    int check = rdint(f);
    setfileversion(keepversion);
    if (check != RECCHECK) {
        gfrefuse("readfor: bad CHECK");
        return 0;
    }
    return 1;
}
