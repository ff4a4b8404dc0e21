// The name-list commands: select a list by its name type (100..499), add
// names to it, or empty it.
#include "runtime/cmdread.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/tableops.h"
#include "mods/parsers/parsers.h"
#include "runtime/log.h"
#include "world/nations/names.h"

void parsemodnametypes(const modsource &m)
{
    int sel = -1;
    modhashwalk hashes(m);
    for (int i = hashes.next(0); i < m.len; i = hashes.next(i + 1)) {
        const char *p = m.text + i + 1;
        if (sel < 0) {
            if (!modcmd(p, "selectnametype")) continue;
            const int nt = modnum(p + modcmdlen);
            if (nt < 100 || nt > 499) {
                char line[restoflinecap];
                getrestofline(p + modcmdlen, line);
                modfatal("Bad #selectnametype command [%s]", line);
            }
            // The lists past the built-in ones start empty for every mod set.
            if (modtouch(modtab::nametype)) initmodnametypes();
            sel = nt - 100;
            i += modcmdlen;
            continue;
        }
        if (modcmd(p, "end")) {
            sel = -1;
            i += modcmdlen;
        } else if (modcmd(p, "addname")) {
            char name[36];
            const int n = modquoted(p + modcmdlen, name, sizeof name);
            dbg2("  #addname %d %s\n", sel, name);
            if (n == 0) modfatal("#addname (name), empty name");
            addnametypename(sel, name);
            i += modcmdlen + n;
        } else if (modcmd(p, "clear")) {
            clearnametype(sel);
            i += modcmdlen;
        }
    }
}
