// The mercenary commands: remove every band template, and add new ones.
// Templates are replaced, never changed.
#include <cstring>

#include "world/tables/merctempl.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/tableops.h"
#include "mods/parsers/parsers.h"
#include "world/tables/namefind.h"
#include "runtime/strutil.h"

namespace {

// Fills the mercenary templates from the commands of one mod text. parsemodmercs walks the '#'
// signs and keeps the open row in cur: while it is -1, only the commands that empty the list or
// start a row are known, and after that each command fills a field until #end. The list is closed
// by a row whose level is merclevel_end, and both opening commands write that row anew. Numbers
// are pulled into their range, and an unknown monster name stops the mod.
int clampnum(const char *arg, int lo, int hi)
{
    const int v = modnum(arg);
    return v < lo ? lo : (v > hi ? hi : v);
}

// The name is looked up at once, so a monster made by a mod must already be in the table when this
// line is read.
int monsterarg(const char *arg, const char *word)
{
    char name[200];
    modquoted(arg, name, sizeof name);
    const int mnr = findmonster(name);
    if (mnr < 0) modfatal("bad #%s, no monster called '%s'", word, name);
    return mnr;
}

}  // namespace

void parsemodmercs(const modsource &m)
{
    int cur = -1;
    int items = 0;
    modhashwalk hashes(m);
    for (int i = hashes.next(0); i < m.len; i = hashes.next(i + 1)) {
        const char *p = m.text + i + 1;
        if (cur < 0) {
            if (modcmd(p, "clearmercs")) {
                modtouch(modtab::merctempl);
                // An end row in place 0 makes the list empty; the old rows behind it are not
                // wiped.
                merctempl[0] = merctemplrec{};
                putname(merctempl[0].name, "end");
                merctempl[0].level = merclevel_end;
            } else if (modcmd(p, "newmerc")) {
                const int row = freemercnbr();
                // One row is held back, because the new end row has to fit at row + 1.
                if (row < 0 || row >= MERCTEMPLS - 1) modfatal("too many #newmerc");
                modtouch(modtab::merctempl);
                merctemplrec &t = merctempl[row];
                t = merctemplrec{};
                putname(t.name, "Fantastic Five");
                putname(t.bossname, "Big Boss");
                t.eramask = 7;
                t.minpay = 100;
                merctempl[row + 1] = merctemplrec{};
                putname(merctempl[row + 1].name, "end");
                merctempl[row + 1].level = merclevel_end;
                cur = row;
                items = 0;
            } else {
                continue;
            }
            i += modcmdlen;
            continue;
        }
        merctemplrec &t = merctempl[cur];
        char text[200];
        if (modcmd(p, "end")) {
            cur = -1;
        } else if (modcmd(p, "name")) {
            // The quoted text is stepped over too, so a '#' inside a name is not read as a
            // command.
            i += modquoted(p + modcmdlen, text, sizeof text);
            putname(t.name, text);
        } else if (modcmd(p, "bossname")) {
            i += modquoted(p + modcmdlen, text, sizeof text);
            putname(t.bossname, text);
        } else if (modcmd(p, "com")) {
            t.com = monsterarg(p + modcmdlen, "com");
        } else if (modcmd(p, "unit")) {
            t.unit = monsterarg(p + modcmdlen, "unit");
            // Only a count of 0 is filled in: an earlier #nrunits 20 stays, and a 0 given after
            // #unit remains 0.
            if (t.nrunits == 0) t.nrunits = 10;
        } else if (modcmd(p, "nrunits")) {
            t.nrunits = clampnum(p + modcmdlen, 0, 100);
        } else if (modcmd(p, "level")) {
            t.level = static_cast<uint8_t>(clampnum(p + modcmdlen, 0, 2));
        } else if (modcmd(p, "minmen")) {
            t.minmen = clampnum(p + modcmdlen, 0, 100);
        } else if (modcmd(p, "minpay")) {
            t.minpay = clampnum(p + modcmdlen, 1, 10000);
        } else if (modcmd(p, "xp")) {
            t.xp = clampnum(p + modcmdlen, 0, 10000);
        } else if (modcmd(p, "randequip")) {
            t.randequip = clampnum(p + modcmdlen, 0, 3);
        } else if (modcmd(p, "recrate")) {
            t.recrate = static_cast<int16_t>(clampnum(p + modcmdlen, 0, 10000));
        } else if (modcmd(p, "item")) {
            const int n = modquoted(p + modcmdlen, text, sizeof text);
            // A fifth item is still read and stepped over, but not stored.
            if (items < 4) putname(t.item[items++], text);
            i += n;
        } else if (modcmd(p, "eramask")) {
            t.eramask = static_cast<uint8_t>(clampnum(p + modcmdlen, 0, 7));
        } else {
            continue;
        }
        i += modcmdlen;
    }
}
