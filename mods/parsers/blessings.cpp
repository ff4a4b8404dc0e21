// The blessing commands: rename a blessing, change its path costs, clear
// its dominion requirements and effects. Blessings cannot be added.
#include <cstring>

#include "map/cmdread.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/parsers/parsers.h"
#include "newgame/bless.h"
#include "runtime/log.h"
#include "runtime/strutil.h"

namespace {

int16_t clampnum(const char *arg, int lo, int hi)
{
    const int v = modnum(arg);
    return static_cast<int16_t>(v < lo ? lo : (v > hi ? hi : v));
}

}  // namespace

void parseblesses(const modsource &m)
{
    // Blessing 0 can never be changed: a selection of 0 or less is none.
    int sel = 0;
    for (int i = 0; i < m.len; i++) {
        if (m.text[i] != '#') continue;
        const char *p = m.text + i + 1;
        if (sel <= 0) {
            if (!modcmd(p, "selectbless")) continue;
            modtouch(modtab::bless);
            char line[restoflinecap];
            getrestofline(p + modcmdlen, line);
            char name[restoflinecap];
            int64_t num = 0;
            if (modnameornum(p + modcmdlen, name, sizeof name, &num)) {
                sel = findbless(name);
            } else {
                if (num > 99) modfatal("bad selectbless [%s]", line);
                sel = static_cast<int>(num);
            }
            i += modcmdlen;
            continue;
        }
        if (isnewselect(p))
            modfatal("You must end modding the bless before using a #new... or #select... command (%s)", cutline(p));
        blessrec &b = bless[sel];
        if (modcmd(p, "end")) {
            sel = 0;
        } else if (modcmd(p, "name")) {
            char name[sizeof b.name];
            const int n = modquoted(p + modcmdlen, name, sizeof name);
            dbg2("  #name for bless %d\n", sel);
            if (n == 0) modfatal("#name, empty bless name");
            putname(b.name, name);
            i += n;
        } else if (modcmd(p, "path0")) {
            b.path0 = clampnum(p + modcmdlen, -1, 8);
        } else if (modcmd(p, "cost0")) {
            b.cost0 = clampnum(p + modcmdlen, 0, 10);
        } else if (modcmd(p, "path1")) {
            b.path1 = clampnum(p + modcmdlen, -1, 8);
        } else if (modcmd(p, "cost1")) {
            b.cost1 = clampnum(p + modcmdlen, 0, 10);
            // A second cost needs a second path: Fire unless one is set.
            if (b.cost1 > 0 && b.path1 < 0) b.path1 = 0;
        } else if (modcmd(p, "clearscales")) {
            b.domreq[0][0] = -1;
        } else if (modcmd(p, "clearfx")) {
            b.fx[0][0] = 0;
            b.fx[0][1] = 0;
            b.fx[1][0] = 0;
        } else {
            continue;
        }
        i += modcmdlen;
    }
    if (sel > 0) modfatal("no #end for modded bless");
}
