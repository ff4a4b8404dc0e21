/*
 * Writes a god's design out as template text, picks one of a nation's templates, and lays a
 * template over an existing god. A design is spread over three records that have to be changed
 * together: the unit holds the form, the commander the magic and dominion strength, and the
 * nation's dominion record the prison value, scales and blesses.
 */
#include "newgame/pretender/template.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "world/tables/aitemplate.h"
#include "newgame/pretender/blesslist.h"
#include "newgame/pretender/design.h"
#include "newgame/pretender/randgod.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/bless.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

namespace {

constexpr int designpaths = 9;
constexpr int maxpicks = 100;
constexpr int firstmodmonster = 5000;  // monsters from here on are a mod's

}  // namespace

int sgt(int cnr, const char *path)
{
    if (cnr < 0) return -1;
    fatalif(cnr >= MAXCOMS, "sgt: bad p");
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "sgt: bad u");
    const int n = unit[u].owner;
    fatalif(n < 0 || n >= MAXNATIONS, "sgt: bad p");
    const int m = unit[u].mnr;
    fatalif(m < 1 || m >= monstercap, "sgt: bad m");
    // Opened only after the checks above have passed, since this mode empties a file that already
    // exists.
    std::FILE *f = std::fopen(path, "wb");
    if (f == nullptr) return -2;
    const dominionrec &d = dominion[n];
    std::fprintf(f, "#newtemplate %d\n", n);
    // Forms below 5000 carry their number after the name, while mod monsters go by name alone.
    if (m >= firstmodmonster)
        std::fprintf(f, "#form \"%s\"\n", monster[m].name);
    else
        std::fprintf(f, "#form \"%s (%d)\"\n", monster[m].name, m);
    std::fprintf(f, "#prison %d\n", d.prison);
    for (int p = 0; p < designpaths; p++)
        if (com[cnr].path[p] > 0) std::fprintf(f, "#magic %d %d\n", p, com[cnr].path[p]);
    std::fprintf(f, "#domstr %d\n", com[cnr].domstr);
    for (int s = 0; s < 6; s++)
        if (d.scale[s] != 0) std::fprintf(f, "#scale %d %d\n", s, d.scale[s]);
    const int nb = std::clamp(d.nbless, 0, MAXBLESS);
    for (int i = 0; i < nb; i++) {
        const int b = d.blesses[i];
        if (b > 0 && b < MAXBLESSTYPES) std::fprintf(f, "#bless \"%s\"\n", bless[b].name);
    }
    std::fprintf(f, "#end\n\n");
    std::fclose(f);
    return 1;
}

int randtemplate(int nation)
{
    if (nation < FIRSTPLAYABLE || nation >= MAXNATIONS) return -1;
    int found[maxpicks];
    int n = 0;
    // haitemplate is the last index to look at, not a count, hence the inclusive bound.
    for (int t = 0; t <= haitemplate && t < AITEMPLATES && n < maxpicks; t++)
        if (aitemplate[t].nation == nation) found[n++] = t;
    if (n == 0) return -1;
    return found[rndn(n)];
}

void adj(int nation, int t, int cnr, int godtype)
{
    // Returns without a log line, so the -1 from randtemplate can be passed straight in.
    if (nation < 0 || t < 0) return;
    if (nation >= MAXNATIONS || t >= AITEMPLATES || t > haitemplate) return;
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) {
        dbg("*** adj: bad com\n");
        return;
    }
    const aitemplaterec &r = aitemplate[t];
    if (r.nation != nation) {
        dbg("*** adj: wrong player\n");
        return;
    }
    if (godtype < 0) godtype = workoutgodtype(nation);
    const int u = com[cnr].unr;
    dominionrec &d = dominion[nation];
    // Without a valid form nothing of the template is used, yet the steps below still run on the
    // design the god already has.
    if (r.form > 0 && r.form < monstercap) {
        unit[u].mnr = r.form;
        d.prison = std::clamp<int>(r.prison, 0, 2);
        for (int p = 0; p < designpaths; p++) com[cnr].path[p] = static_cast<uint8_t>(std::max<int>(0, r.magic[p]));
        com[cnr].domstr = static_cast<uint8_t>(std::max<int>(0, r.domstr));
        for (int s = 0; s < 6; s++) d.scale[s] = r.scale[s];
        d.nbless = 0;
        std::memset(d.blesses, 0, sizeof d.blesses);
        // The template's list ends at its first zero, and nbless grows with each bless copied.
        for (int i = 0; i < MAXBLESS && r.bless[i] != 0; i++) d.blesses[d.nbless++] = r.bless[i];
    }
    // Type 2 gets no dominion strength. For the others a 0 is raised to 1 and a 12 is cut to 10.
    if (godtype == 2)
        com[cnr].domstr = 0;
    else
        com[cnr].domstr = static_cast<uint8_t>(std::clamp<int>(com[cnr].domstr, 1, 10));
    fsds(nation, unit[u].mnr);
    // Capped after fsds and before storedesignmagic, so levels are at most 10 when the latter
    // runs.
    for (int p = 0; p < designpaths; p++) com[cnr].path[p] = static_cast<uint8_t>(std::min<int>(com[cnr].path[p], 10));
    storedesignmagic(nation);
    // Runs last because it balances the points of the finished design, so scales and dominion may
    // end up different from the template's.
    finetune(nation, cnr, godtype, aidpbonus(nation));
}
