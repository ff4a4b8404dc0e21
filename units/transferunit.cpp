#include "units/transferunit.h"

#include "units/commander.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"

// The least of the army screen's rules until the screen comes: a unit joins
// a squad the commander leads, or a new one in a free slot (squad -1), in
// his own province, while his leadership has room for it.
int transferunit(int unr, int cnr, int squad, int)
{
    if (unr < 0 || cnr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "transferunit: bad unr");
    fatalif(cnr >= MAXCOMS, "transferunit: bad cnr");
    const int cu = com[cnr].unr;
    if (cu < 0 || unit[unr].lnr != unit[cu].lnr)
        return 0;
    if (squad >= 0 && comsquadslot(cnr, squad) < 0)
        return 0;
    int und = 0, mag = 0, mu = 0, mm = 0;
    const int led = comunits(cnr, &und, &mag);
    const int most = maxcomunits(cnr, &mu, &mm);
    if (led >= most && und >= mu && mag >= mm)
        return -2;
    if (!clu(cnr, unr))
        return -1;
    if (squad < 0) {
        int slot = -1;
        for (int s = 0; s < COMSQUADS && slot < 0; s++)
            if (com[cnr].squad[s] < 0) slot = s;
        if (slot < 0)
            return -1;
        squad = newsquadnr(unit[cu].owner);
        if (squad < 0)
            return -1;
        com[cnr].squad[slot] = squad;
        comsquadschanged();
        com[cnr].squadx[slot] = com[cnr].squady[slot] = 0;
        com[cnr].batorder[slot] = com[cnr].battarget[slot] = 0;
    }
    setgroupsquad(unr, squad);
    dropsquadcache(squad);
    comunits_uncache(cnr);
    return 1;
}
