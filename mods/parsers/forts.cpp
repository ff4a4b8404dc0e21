// The fort commands of the game's own data, and the descriptions of forts,
// blessings and the game's terms. Mods never reach them: the forts are part
// of the game, and a mod text passes through here untouched.
//
//   #newfort 3             empties fort row 3 and opens it (0..48)
//   #name "Castle"         the fort's name (required before #end)
//   #spr, #size, #buildtime, #cost, #compoints, #recbonus, #admin,
//   #walldef, #supplies, #guardfactor, #upgrade, #terrain   one number each
//   #climate               the fort's values follow the climate (ice melts)
//   #battlebonus           its defenders get the fort's battle bonus
//   #descr "text"          the description shown for the fort
//   #end
//   #blessdescr 9 "text"   the description of blessing row 9
//   #termdescr "Name" "text"  the description of a term the screens explain
//                          (a figure or rule named on them), by its name
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runtime/cmdread.h"
#include "mods/core/modcmd.h"
#include "mods/core/tableops.h"
#include "mods/parsers/parsers.h"
#include "mods/parsers/parseutil.h"
#include "world/nations/bless.h"
#include "runtime/log.h"
#include "world/provinces/fort.h"

namespace {

constexpr int fortdescrcap = 2000;

struct fortvalrow {
    const char *word;
    int16_t fortrec::*field;
    int lo, hi;
};

constexpr fortvalrow fortvals[] = {
    {"spr", &fortrec::spr, 0, 999},
    {"size", &fortrec::fval1, 0, 3},
    {"buildtime", &fortrec::buildtime, 0, 36},
    {"cost", &fortrec::cost, 0, 5000},
    {"compoints", &fortrec::compoints, 0, 20},
    {"recbonus", &fortrec::recbonus, -100, 500},
    {"admin", &fortrec::admin, 0, 200},
    {"walldef", &fortrec::walldef, 0, 5000},
    {"supplies", &fortrec::supplystore, 0, 10000},
    {"guardfactor", &fortrec::guardfactor, 0, 100},
    {"upgrade", &fortrec::upgrade, 0, MAXFORTS - 2},
};

constexpr uint32_t terrainbits = fortf_climate - 1;  // the allowed-terrain mask below the flags

// A number the fort data needs inside its range: anything else is a broken
// data text.
int64_t fortnum(const char *arg, const char *word, int64_t lo, int64_t hi, int fnr)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    char msg[120];
    std::snprintf(msg, sizeof msg, "bad #%s for fort %d", word, fnr);
    const int64_t v = modreqnum(arg, msg);
    if (v < lo || v > hi) modfatal("bad #%s for fort %d [%s]", word, fnr, line);
    return v;
}

// The quoted text of a description: its length in the source, with the
// text in buf.
int descrtext(const char *arg, char *buf, int size, const char *what)
{
    if (getdescription(arg, buf, size) == 0) modfatal("bad #descr for %s", what);
    const char *open = std::strchr(arg, '"');
    const char *close = open ? std::strchr(open + 1, '"') : nullptr;
    return close ? static_cast<int>(close + 1 - arg) : 0;
}

void fortdescr(int fnr, const char *text)
{
    char key[64];
    std::snprintf(key, sizeof key, ":fort %s", fort[fnr].name);
    setdescr(key, text);
}

int blessdescr(const char *arg)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    const int64_t b = modoptnum(arg, -1);
    if (b < 0 || b >= nbrbless || !bless[b].name[0]) modfatal("Bad #blessdescr command [%s]", line);
    static char text[fortdescrcap];
    const int n = descrtext(arg, text, sizeof text, "blessing");
    char key[64];
    std::snprintf(key, sizeof key, ":bless %s", bless[b].name);
    setdescr(key, text);
    return n;
}

int termdescr(const char *arg)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    char name[200];
    const char *open = std::strchr(line, '"');
    const char *close = open ? std::strchr(open + 1, '"') : nullptr;
    if (modquoted(line, name, sizeof name) == 0 || !close || close - open - 1 >= static_cast<int>(sizeof name))
        modfatal("Bad #termdescr command [%s]", line);
    // The text follows the name's closing quote, and may run over lines.
    const int after = static_cast<int>(std::strchr(std::strchr(arg, '"') + 1, '"') + 1 - arg);
    static char text[fortdescrcap];
    const int n = descrtext(arg + after, text, sizeof text, "term");
    char key[210];
    std::snprintf(key, sizeof key, ":%s", name);
    setdescr(key, text);
    return after + n;
}

// A command while a fort is open: the characters to move on by.
int opencmd(int fnr, const char *p)
{
    fortrec &f = fort[fnr];
    for (const fortvalrow &r : fortvals) {
        if (!modcmd(p, r.word)) continue;
        const int len = modcmdlen;
        f.*r.field = static_cast<int16_t>(fortnum(p + len, r.word, r.lo, r.hi, fnr));
        return len;
    }
    if (modcmd(p, "name")) {
        const int len = modcmdlen;
        char name[restoflinecap];
        const int n = modquoted(p + len, name, sizeof name);
        if (n == 0) modfatal("#name, empty fort name (%s)", cutline(p - 1));
        setfortname(fnr, name);
        return len + n;
    }
    if (modcmd(p, "terrain")) {
        const int len = modcmdlen;
        const auto mask = static_cast<uint32_t>(fortnum(p + len, "terrain", 0, terrainbits, fnr));
        f.fortflags = (f.fortflags & ~terrainbits) | mask;
        return len;
    }
    if (modcmd(p, "climate")) {
        f.fortflags |= fortf_climate;
        return modcmdlen;
    }
    if (modcmd(p, "battlebonus")) {
        f.fortflags |= fortf_battlebonus;
        return modcmdlen;
    }
    if (modcmd(p, "descr")) {
        const int len = modcmdlen;
        if (!f.name[0]) modfatal("#descr before the #name of fort %d", fnr);
        static char text[fortdescrcap];
        const int n = descrtext(p + len, text, sizeof text, "fort");
        fortdescr(fnr, text);
        return len + n;
    }
    return 0;
}

void closefort(int fnr)
{
    if (!fort[fnr].name[0]) modfatal("fort %d has no #name", fnr);
    dbg2("  fort %d: %s\n", fnr, fort[fnr].name);
}

}  // namespace

void parsebuiltinforts(const modsource &m)
{
    if (!m.builtin || m.len <= 0) return;
    int cur = -1;
    modhashwalk hashes(m);
    for (int i = hashes.next(0); i < m.len; i = hashes.next(i + 1)) {
        const char *p = m.text + i + 1;
        if (cur < 0) {
            if (modcmd(p, "newfort")) {
                char line[restoflinecap];
                getrestofline(p + modcmdlen, line);
                const int64_t n = modoptnum(p + modcmdlen, -1);
                if (n < 0 || n > MAXFORTS - 2) modfatal("Bad #newfort command [%s]", line);
                cur = static_cast<int>(n);
                clearfort(cur);
                i += modcmdlen;
            } else if (modcmd(p, "blessdescr")) {
                const int len = modcmdlen;
                i += len + blessdescr(p + len);
            } else if (modcmd(p, "termdescr")) {
                const int len = modcmdlen;
                i += len + termdescr(p + len);
            }
            continue;
        }
        if (modcmd(p, "end")) {
            closefort(cur);
            cur = -1;
            i += modcmdlen;
            continue;
        }
        if (modcmd(p, "newfort") || modcmd(p, "blessdescr") || modcmd(p, "termdescr") || isnewselect(p))
            modfatal("You must end the fort before the next command (%s)", cutline(p - 1));
        i += opencmd(cur, p);
    }
    if (cur >= 0) modfatal("no #end for fort %d", cur);
}
