// The magic-site commands: select a site or take a new row, then set its
// name, path, search level, rarity, places and attribute pairs.
#include <cstdio>

#include "runtime/cmdread.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/modwalk.h"
#include "mods/core/tableops.h"
#include "mods/parsers/fxrow.h"
#include "mods/parsers/parsers.h"
#include "mods/parsers/sitekeys.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/provinces/sites.h"

namespace {

// The rest of the command's line without its leading blanks, for messages.
const char *restline(const char *arg)
{
    while (*arg == ' ') arg++;
    return cutline(arg);
}

// Shipped sites below this number are only ever changed, never emptied.
constexpr int firstemptiable = 750;

void touchsites()
{
    // The free rows are prepared only when modtouch returns true, not on each command that touches
    // the table.
    if (modtouch(modtab::site)) prepfreesites();
}

// Every pair from the first key of 0 or less on becomes 0.
void tidyattrs(int snr)
{
    auto &a = site[snr].attr;
    int i = 0;
    while (i < siteattrcap && a[i][0] > 0) i++;
    // Keys 4, 0, 7 become 4, 0, 0. Left in place, the 7 behind the gap could come back to life
    // once a new pair filled the gap.
    for (; i < siteattrcap; i++) a[i][0] = a[i][1] = 0;
}

// Tells a missing argument from a written 0, so that the commands below can stop with a message
// instead of storing a number that is not in the text.
bool hasarg(const char *arg)
{
    char line[restoflinecap];
    return getrestofline(arg, line) > 0;
}

// A value out of range moves to the nearest bound and is no error: #path 12 stores 9, and #rarity
// -4 stores -1.
int16_t clamp16(int v, int lo, int hi) { return static_cast<int16_t>(v < lo ? lo : v > hi ? hi : v); }

int selectsite(const char *arg)
{
    char name[restoflinecap];
    int64_t num = 0;
    int snr = -1;
    if (modnameornum(arg, name, sizeof name, &num)) {
        snr = sitename2nr(name);
        if (snr < 0) dbg("*** Warning: Nonexisting site type: %s\n", name);
    } else {
        snr = num < 0 || num >= MAXSITES ? -1 : static_cast<int>(num);
    }
    // An unknown name and a number outside the table both arrive here as -1, so the warning above
    // is always followed by the stop.
    if (snr < 0) modfatal("Bad #selectsite command [%s]", restline(arg));
    tidyattrs(snr);
    touchsites();
    return snr;
}

// Here -2 stands for "no number given" and asks for a free row, while -1 selects nothing. A given
// number of 750 or more is emptied before use; a lower one is opened with its contents, so
// #newsite 800 starts blank and #newsite 20 does not.
int newsite(const char *arg)
{
    int64_t snr = hasarg(arg) ? modnum64(arg) : -2;
    if (snr >= MAXSITES) modfatal("bad #newsite command [%s]", restline(arg));
    if (snr != -1) touchsites();
    if (snr >= firstemptiable) modclearsite(static_cast<int>(snr));
    // The search must come after touchsites, which may first have to prepare the free rows.
    if (snr == -2) snr = freesitenbr();
    return snr < 0 ? -1 : static_cast<int>(snr);
}

// The commands with their own handling; 0 when the text is none of them.
int sitecommand(const char *p, int snr)
{
    siterec &s = site[snr];
    if (modcmd(p, "name")) {
        char name[sizeof s.name];
        if (modquoted(p + modcmdlen, name, sizeof name) == 0) modfatal("#name, empty name");
        mystrcpy(s.name, name, sizeof s.name);
        dbg2("  #name site %d\n", snr);
    } else if (modcmd(p, "clear")) {
        // This ends the attribute list at its first pair; name, path, level, rarity and loc keep
        // their values.
        s.attr[0][0] = 0;
    } else if (modcmd(p, "path")) {
        if (!hasarg(p + modcmdlen)) modfatal("bad path for site");
        s.path = clamp16(modnum(p + modcmdlen), 0, 9);
    } else if (modcmd(p, "level")) {
        if (!hasarg(p + modcmdlen)) modfatal("bad level for site");
        s.level = clamp16(modnum(p + modcmdlen), 0, 9);
    } else if (modcmd(p, "rarity")) {
        if (!hasarg(p + modcmdlen)) modfatal("bad rarity for site");
        s.rarity = clamp16(modnum(p + modcmdlen), -1, 13);
    } else if (modcmd(p, "loc")) {
        if (!hasarg(p + modcmdlen)) modfatal("bad loc for site");
        s.loc = modnum(p + modcmdlen);
    } else if (modcmd(p, "gems")) {
        char line[restoflinecap];
        if (getrestofline(p + modcmdlen, line) == 0) modfatal("bad gems for site");
        // Both start at 0 because sscanf leaves a number it cannot read untouched.
        int path = 0, amount = 0;
        std::sscanf(line, "%d %d", &path, &amount);
        path = path < 0 ? 0 : path > 8 ? 8 : path;
        amount = amount < 0 ? 0 : amount > 99 ? 99 : amount;
        // The key is the path plus one: "#gems 3 2" stores key 4 with amount 2. With the path held
        // to 0..8 the keys run from 1 to 9 and cannot become the 0 that ends a list.
        setsiteattr(snr, static_cast<nkey>(path + 1), amount, 1);
    } else {
        return 0;
    }
    return modcmdlen;
}

}  // namespace

void parsemodsites(const modsource &m)
{
    int sel = -1;
    modwalk(
        m, "site", sel, 0, false,
        [&](const char *p) {
            if (modcmd(p, "selectsite")) return selectsite(p + modcmdlen);
            if (modcmd(p, "newsite")) return newsite(p + modcmdlen);
            return sel;
        },
        [&](const char *p) {
            const int n = sitecommand(p, sel);
            // The table of attribute words is tried only after sitecommand has returned 0, so a
            // word known to both would be taken by sitecommand.
            return n != 0 ? n : modevchain(p, &modcurrec::cursite, sel, sitekeys);
        });
}
