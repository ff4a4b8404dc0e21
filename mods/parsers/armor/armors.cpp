// The mod commands of the armours: selecting and making an armour, its
// name, kind, protection, defence, encumbrance, cost and materials.
#include <cstring>

#include "runtime/cmdread.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/modwalk.h"
#include "mods/core/tableops.h"
#include "mods/parsers/armor/armcmds.h"
#include "mods/parsers/parsers.h"
#include "mods/parsers/parseutil.h"
#include "world/tables/namefind.h"
#include "runtime/log.h"
#include "runtime/strutil.h"
#include "world/tables/armor.h"

namespace {

void toucharmors()
{
    if (modtouch(modtab::armor)) prepfreearmors();
}

// How the table opens its rows for the select and new commands.
const modrowkind armorkind = {"armor", armorcap, 200, findarmor, toucharmors, freearmornbr, cleararmor};

// Material attributes: the pair of the key, else the first free slot; a
// full list and armour 0 take nothing.
void setmaterial(int anr, int key)
{
    if (anr <= 0 || anr >= armorcap) return;
    armrec &a = armor[anr];
    for (int i = 0; i < armattrcap; i++) {
        if (a.attrkey[i] != 0 && a.attrkey[i] != key) continue;
        const bool wasfree = a.attrkey[i] == 0;
        a.attrkey[i] = key;
        a.attrval[i] = 1;
        if (wasfree && i + 1 < armattrcap) a.attrkey[i + 1] = 0;
        return;
    }
}

int64_t clampv(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// A command while an armour is open: the characters to move on by.
int opencmd(int anr, const char *p)
{
    armrec &a = armor[anr];
    char buf[restoflinecap];
    if (modcmd(p, "name")) {
        const int len = modcmdlen;
        const int n = modquoted(p + len, buf, sizeof buf);
        if (n == 0) modfatal("#name, empty name");
        putname(a.name, buf);
        dbg2("  #name armor %d\n", anr);
        return len + n;
    }
    if (modcmd(p, "copyarmor")) {
        const int len = modcmdlen;
        const int from = modrowarg(armorkind, p + len, false);
        dbg2("#copyarmor %d -> %d\n", from, anr);
        if (from < 0) {
            getrestofline(p + len, buf);
            modfatal("bad #copyarmor command [%s]", buf);
        }
        a = armor[from];
        return len;
    }
    if (modcmd(p, "clear")) {
        cleararmor(anr, 0);
        return modcmdlen;
    }
    for (const armvalrow &v : armvalcmds) {
        if (!modcmd(p, v.word)) continue;
        const int len = modcmdlen;
        const int64_t n = modreqnum(p + len, v.empty);
        switch (v.field) {
        case armfield::type:
            if (n >= 4 && n <= 6) a.type = static_cast<int16_t>(n);
            break;
        case armfield::prot: setarmprot(anr, static_cast<int>(clampv(n, v.min, v.max))); break;
        case armfield::def: a.def = static_cast<int16_t>(clampv(n, v.min, v.max)); break;
        case armfield::enc: a.enc = static_cast<int16_t>(clampv(n, v.min, v.max)); break;
        case armfield::rcost: a.rcost = static_cast<int16_t>(clampv(n, v.min, v.max)); break;
        }
        return len;
    }
    for (const armmaterialrow &r : armmaterialcmds)
        if (modcmd(p, r.word)) {
            setmaterial(anr, r.key);
            return modcmdlen;
        }
    return 0;
}

}  // namespace

void parsemodarmors(const modsource &m)
{
    if (m.len <= 0) return;
    dbg2(" Parsing Armors %d %s\n", m.len, m.file);
    int cur = -1;
    modwalk(
        m, "armor", cur, 0, true, [&](const char *p) { return modopenrow(armorkind, m, p, cur); },
        [&](const char *p) { return opencmd(cur, p); });
}
