// The blessing commands: rename a blessing, change its path costs, clear
// its dominion requirements and effects. Blessings cannot be added.
#include <cstring>

#include "runtime/cmdread.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/modwalk.h"
#include "mods/parsers/parsers.h"
#include "world/nations/bless.h"
#include "runtime/log.h"
#include "runtime/strutil.h"

namespace {

int16_t clampnum(const char *arg, int lo, int hi)
{
    const int v = modnum(arg);
    return static_cast<int16_t>(v < lo ? lo : (v > hi ? hi : v));
}

// A command while blessing sel is open: the characters to move on by.
int blesscmd(int sel, const char *p)
{
    blessrec &b = bless[sel];
    if (modcmd(p, "name")) {
        const int len = modcmdlen;
        char name[sizeof b.name];
        const int n = modquoted(p + len, name, sizeof name);
        dbg2("  #name for bless %d\n", sel);
        if (n == 0) modfatal("#name, empty bless name");
        putname(b.name, name);
        return len + n;
    }
    if (modcmd(p, "path0")) {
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
        return 0;
    }
    return modcmdlen;
}

}  // namespace

void parseblesses(const modsource &m)
{
    // Blessing 0 can never be changed: a selection of 0 or less is none.
    int sel = 0;
    modwalk(
        m, "bless", sel, 1, false,
        [&](const char *p) {
            if (!modcmd(p, "selectbless")) return sel;
            modtouch(modtab::bless);
            char line[restoflinecap];
            getrestofline(p + modcmdlen, line);
            char name[restoflinecap];
            int64_t num = 0;
            if (modnameornum(p + modcmdlen, name, sizeof name, &num)) return findbless(name);
            if (num > 99) modfatal("bad selectbless [%s]", line);
            return static_cast<int>(num);
        },
        [&](const char *p) { return blesscmd(sel, p); });
    if (sel > 0) modfatal("no #end for modded bless");
}
