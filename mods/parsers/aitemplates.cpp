// The pretender-template commands: ready pretender designs for one nation
// each, with the research goals and favourite rituals that guide the
// computer player who takes one.
#include <cstdio>
#include <cstring>

#include "world/tables/spellfind.h"
#include "runtime/cmdread.h"
#include "mods/core/modcmd.h"
#include "mods/core/modwalk.h"
#include "mods/parsers/parsers.h"
#include "world/tables/aitemplate.h"
#include "world/nations/bless.h"
#include "world/tables/namefind.h"
#include "runtime/log.h"

namespace {

// The rest of the command's line without its leading blanks, for messages.
const char *restline(const char *arg)
{
    while (*arg == ' ') arg++;
    return cutline(arg);
}

constexpr int itemgoal = 10000;  // goals above this are items

// The template being filled: t is its row in aitemplate, -1 while none is open, and the counts are
// the next free slots of its blessing, research goal and ritual lists.
struct openrec {
    int t = -1;
    int nbless = 0, ngoal = 0, nfav = 0;
};

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Two numbers from the rest of the line; 0 when the line is empty.
int twonums(const char *arg, int &a, int &b)
{
    char line[restoflinecap];
    if (getrestofline(arg, line) == 0) return 0;
    // Zeroed first because sscanf leaves a variable alone when its number is missing: "3" gives a
    // = 3 and b = 0.
    a = b = 0;
    std::sscanf(line, "%d %d", &a, &b);
    return 1;
}

// A spell (above 0) or, failing that, 10000 + an item; 0 when neither.
int goal(const char *name, int &snr, int &inr)
{
    // The spell wins when a name fits both. Item 25 comes back as 10025, so one int16_t slot can
    // hold either kind.
    snr = spellname2nbr(name);
    inr = 0;
    if (snr > 0) return snr;
    inr = itemname2nr(name);
    return inr > 0 ? itemgoal + inr : 0;
}

// Applies one command to the open template, so o.t must be a real row by now. A successful modcmd
// leaves the word's length in modcmdlen, which is why each argument starts at p + modcmdlen.
void command(openrec &o, const char *p)
{
    aitemplaterec &t = aitemplate[o.t];
    char name[restoflinecap];
    int x = 0, y = 0;
    if (modcmd(p, "form")) {
        modquoted(p + modcmdlen, name, sizeof name);
        t.form = static_cast<int16_t>(findmonster(name));
        dbg2("  #form %d '%s' = mnr %d\n", o.t, name, t.form);
    } else if (modcmd(p, "prison")) {
        char line[restoflinecap];
        if (getrestofline(p + modcmdlen, line) == 0) modfatal("bad prison for new template");
        // Only an empty line is fatal; a number out of range is pulled to the nearest limit, so 7
        // is stored as 2.
        t.prison = static_cast<int16_t>(clampi(modnum(p + modcmdlen), 0, 2));
    } else if (modcmd(p, "magic")) {
        if (!twonums(p + modcmdlen, x, y)) modfatal("bad magic for new template");
        // The index is clamped as well as the value, which keeps the write inside slots 0 to 8:
        // "12 15" sets magic[8] to 10.
        t.magic[clampi(x, 0, 8)] = static_cast<int8_t>(clampi(y, 0, 10));
    } else if (modcmd(p, "domstr")) {
        char line[restoflinecap];
        if (getrestofline(p + modcmdlen, line) == 0) modfatal("bad domstr for new template");
        t.domstr = static_cast<int16_t>(clampi(modnum(p + modcmdlen), 0, 10));
    } else if (modcmd(p, "scale")) {
        if (!twonums(p + modcmdlen, x, y)) modfatal("bad scale for new template");
        t.scale[clampi(x, 0, 5)] = static_cast<int8_t>(clampi(y, -5, 5));
    } else if (modcmd(p, "bless")) {
        modquoted(p + modcmdlen, name, sizeof name);
        const int b = findbless(name);
        dbg2("  #bless %d %d '%s' = %d\n", o.t, o.nbless, name, b);
        // A result of 0 or less, or a blessing after the fortieth, is skipped. The count moves
        // only when something is stored, so the list has no gaps.
        if (b > 0 && o.nbless < 40) t.bless[o.nbless++] = static_cast<int16_t>(b);
    } else if (modcmd(p, "researchgoal")) {
        modquoted(p + modcmdlen, name, sizeof name);
        int snr = 0, inr = 0;
        const int g = goal(name, snr, inr);
        dbg2("  #researchgoal %d s%d i%d\n", o.t, snr, inr);
        if (g > 0 && o.ngoal < 20) t.researchgoal[o.ngoal++] = static_cast<int16_t>(g);
    } else if (modcmd(p, "favrit")) {
        char line[restoflinecap];
        if (getrestofline(p + modcmdlen, line) == 0) modfatal("bad favrit");
        int school = 0, level = 0;
        std::sscanf(line, "%d %d", &school, &level);
        if (school > 6) school = 6;
        // The name is read from the same argument as the numbers: in 2 5 "name", sscanf takes 2
        // and 5, and modquoted takes the quoted part.
        modquoted(p + modcmdlen, name, sizeof name);
        int snr = 0, inr = 0;
        const int g = goal(name, snr, inr);
        dbg2("  #favrit %d (%d %d) s%d i%d\n", o.t, school, level, snr, inr);
        if (g > 0 && o.nfav < 20) {
            // The three arrays share the index nfav, so goal, school and level must be written
            // together before the count moves.
            t.favrit[o.nfav] = static_cast<int16_t>(g);
            t.favritschool[o.nfav] = static_cast<uint8_t>(school);
            t.favritlevel[o.nfav] = static_cast<uint8_t>(level);
            o.nfav++;
        }
    }
}

}  // namespace

void parseaitemplates(const modsource &m)
{
    dbg2(" Parsing AITemplates %d %s\n", m.len, m.file);
    openrec o;
    modwalk(
        m, "template", o.t, 0, false,
        [&](const char *p) {
            if (!modcmd(p, "newtemplate")) return o.t;
            char line[restoflinecap];
            const int nat = modnum(p + modcmdlen);
            if (getrestofline(p + modcmdlen, line) == 0 || nat < 5 || nat > 499)
                modfatal("Bad #newtemplate command [%s]", restline(p + modcmdlen));
            // A full table opens nothing: the commands up to the next
            // newtemplate are ignored.
            if (haitemplate < AITEMPLATES - 1) {
                // A fresh openrec sets the list counts back to 0; without it the new template
                // would start filling its lists where the last one stopped.
                o = openrec{};
                // haitemplate is the last row in use, so it is raised before the row is taken.
                o.t = ++haitemplate;
                aitemplate[o.t] = aitemplaterec{};
                aitemplate[o.t].nation = static_cast<int16_t>(nat);
            }
            return o.t;
        },
        [&](const char *p) {
            command(o, p);
            return modcmdlen;
        });
}
