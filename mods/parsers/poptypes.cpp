// The population-type commands: a type's recruitment lists and the troops
// that defend its provinces.
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/tableops.h"
#include "mods/parsers/fxrow.h"
#include "mods/parsers/parsers.h"
#include "world/tables/namefind.h"
#include "world/provinces/poptypes.h"
#include "world/tables/monster.h"

namespace {

// A quoted monster name or a number: the type, or -1 for a number outside
// the table (which adds nothing).
int rectype(const char *arg, const char *word)
{
    char name[200];
    int64_t num = 0;
    if (modnameornum(arg, name, sizeof name, &num)) {
        const int mnr = findmonster(name);
        if (mnr < 0) modfatal("#%s: no monster called '%s'", word, name);
        return mnr;
    }
    // The range is checked on the 64-bit number before it is narrowed; cut to an int first,
    // 4294967301 would pass as monster 5.
    return num >= 0 && num < monstercap ? static_cast<int>(num) : -1;
}

struct defrow {
    const char *word;
    int key;
    int lo, hi, kind;
};

// Rows of kind 1 take the monster range, rows of kind 0 a number from 0 to 1000. The unit keys
// 215, 218 and 220 pair by suffix with the mult keys 216, 219 and 221.
constexpr defrow defs[] = {
    {"defunit1", 215, -100000, 19999, 1}, {"defunit1b", 218, -100000, 19999, 1},
    {"defunit1c", 220, -100000, 19999, 1}, {"defmult1", 216, 0, 1000, 0},
    {"defmult1b", 219, 0, 1000, 0},        {"defmult1c", 221, 0, 1000, 0},
    {"defcom1", 217, -100000, 19999, 1},
};

}  // namespace

// While sel is negative, everything but #selectpoptype is passed over. #end returns to that state,
// and the text may finish without it.
void parsemodpoptypes(const modsource &m)
{
    int sel = -1;
    modhashwalk hashes(m);
    for (int i = hashes.next(0); i < m.len; i = hashes.next(i + 1)) {
        const char *p = m.text + i + 1;
        if (sel < 0) {
            if (!modcmd(p, "selectpoptype")) continue;
            const int pt = modnum(p + modcmdlen);
            if (pt < 0 || pt >= MAXPOPTYPES) modfatal("Bad #selectpoptype command");
            // Both tables are reported to modtouch here because the commands below write to them
            // without a call of their own.
            modtouch(modtab::poptype);
            modtouch(modtab::poptypedef);
            sel = pt;
            i += modcmdlen;
            continue;
        }
        if (modcmd(p, "end")) {
            sel = -1;
        } else if (modcmd(p, "clearrec")) {
            // An emptied list is not all zeros: it holds the marks -2 and -1, the same two that
            // addpoprec is given for units and commanders.
            poptype[sel][0] = -2;
            poptype[sel][1] = -1;
        } else if (modcmd(p, "cleardef")) {
            poptypedef[sel][0][0] = 0;
        } else if (modcmd(p, "addrecunit")) {
            const int mnr = rectype(p + modcmdlen, "addrecunit");
            if (mnr >= 0) addpoprec(sel, mnr, -2);
        } else if (modcmd(p, "addreccom")) {
            const int mnr = rectype(p + modcmdlen, "addreccom");
            if (mnr >= 0) addpoprec(sel, mnr, -1);
        } else {
            // modevchain returns its own distance to move on, so this branch bypasses the
            // modcmdlen step below; adding both could jump over the next '#'.
            i += modevchain(p, &modcurrec::curpopdef, sel, defs);
            continue;
        }
        i += modcmdlen;
    }
}
