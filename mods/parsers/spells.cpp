// The spell commands: free the modded spell rows, select a spell or take a
// new row, copy spells, and set the selected spell's fields, texts, sounds,
// nation restrictions and attribute pairs. Spell 0 is never changed.
#include <cstdio>
#include <cstring>

#include "world/tables/spell.h"
#include "world/tables/spellfind.h"
#include "runtime/cmdread.h"
#include "media/sound/samples.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/modwalk.h"
#include "mods/core/tableops.h"
#include "mods/parsers/parsers.h"
#include "mods/parsers/spellkeys.h"
#include "world/tables/namefind.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "world/nations/nation.h"

namespace {

// The rest of the command's line without its leading blanks, for messages.
const char *restline(const char *arg)
{
    while (*arg == ' ') arg++;
    return cutline(arg);
}

constexpr int keptspells = 150;    // clearallspells keeps the spells below
constexpr int maxreslevel = 253;   // 254 and 255 mark free and end rows
constexpr int key_restricted = 278;

void touchspells()
{
    // The free rows are prepared only when modtouch returns true; freespellnbr is called after
    // this for the same reason.
    if (modtouch(modtab::spell)) prepfreespells();
}

// The limits are applied before the value is narrowed: #fatiguecost 70000 stores 32000, where a
// bare cast to 16 bits would give 4464.
int16_t clamp16(int64_t v, int64_t lo, int64_t hi) { return static_cast<int16_t>(v < lo ? lo : v > hi ? hi : v); }

// A spell by quoted name (no such spell stops the program) or by number.
int64_t spellarg(const char *arg, char *name, int size)
{
    int64_t num = 0;
    // The name buffer is meaningful only for a quoted argument, so messages that cover both forms
    // print the line with restline instead.
    if (modnameornum(arg, name, size, &num)) return name2spell(name);
    return num;
}

void clearallspells()
{
    // The last row stays the end row: every scan of the table stops there.
    for (int s = keptspells; s < MAXSPELLS - 1; s++) {
        modclearspell(s);
        // The free mark is set after the clearing so that the clearing cannot overwrite it.
        spell[s].reslevel = spellres_free;
    }
}

// Files a text under a key built from the spell's present name; keyfmt must hold exactly one %s.
// For a spell named Gust, #descr uses "::Gust" and #details uses "::details Gust". The name
// therefore has to be set before its texts.
void textcmd(int snr, const char *arg, const char *what, const char *keyfmt)
{
    char text[2500];
    if (modquoted(arg, text, sizeof text) == 0) modfatal("bad %s for spell", what);
    dbg2("Changing %s for spell %d (%s)\n", what, snr, spell[snr].name);
    char key[100];
    std::snprintf(key, sizeof key, keyfmt, spell[snr].name);
    setspelldescr(key, text);
}

// A line without a quoted name is ignored, but a path that is not relative stops the program, even
// in the built-in data. Built-in data then returns before any sound row is touched.
void sample(const modsource &m, int snr, const char *arg)
{
    char rel[restoflinecap];
    if (modquoted(arg, rel, sizeof rel) == 0) return;
    if (!isrelpath(rel)) modfatal("#sample '%s', not a relative path", rel);
    if (m.builtin) return;
    modtouch(modtab::sound);
    char path[restoflinecap + sizeof m.dir];
    std::snprintf(path, sizeof path, "%s/%s", m.dir, rel);
    const int n = addsample(path, -1, -1, -1);
    // A negative row number means no sample was added, and the spell keeps the sound it had.
    if (n >= 0) {
        spell[snr].sound = static_cast<int16_t>(n);
        marksoundslot(n);
    }
    dbg("adding sample '%s' %d\n", path, n);
}

// Adds one nation to the spell's list. An unknown name stops the program, while a number outside
// the table is dropped without a message.
void restricted(int snr, const char *p)
{
    char name[restoflinecap];
    int64_t nat = 0;
    if (modnameornum(p + modcmdlen, name, sizeof name, &nat)) {
        nat = nationname2nr(name);
        if (nat < 0) modfatal("bad #restricted for spell (%s)", cutline(p));
    } else if (nat == -1) {
        // The number -1 stands for the nation made last, so a mod can refer to its new nation
        // without knowing the number. If that is itself out of range, the check below drops it.
        nat = lastnewnation;
    }
    if (nat < 0 || nat >= MAXNATIONS) return;
    setspellattr(snr, key_restricted, nat, 0);
}

// The commands with their own handling: 1 when the text is one of them.
int spellcommand(const modsource &m, const char *p, int snr)
{
    spellrec &s = spell[snr];
    const char *a = nullptr;
    // On a match this also leaves a pointing at the argument, just behind the command word, so
    // each branch below can read from a directly.
    auto is = [&](const char *w) {
        if (!modcmd(p, w)) return false;
        a = p + modcmdlen;
        return true;
    };
    char name[restoflinecap];
    if (is("copyspell")) {
        const int64_t from = spellarg(a, name, sizeof name);
        if (from < 1 || from >= MAXSPELLS) modfatal("bad copyspell [%s]", restline(a));
        // The whole record is replaced, name included, so #copyspell has to come before the
        // commands that set this spell's own values.
        s = spell[from];
        dbg2("  #copyspell %d -> %d\n", static_cast<int>(from), snr);
    } else if (is("nextspell")) {
        int64_t num = 0;
        if (modnameornum(a, name, sizeof name, &num)) {
            // A name that yields 0 is an error, but a plain 0 is accepted and stored.
            num = name2spell(name);
            if (num == 0) modfatal("bad nextspell '%s'", name);
        } else if (num < 0 || num >= MAXSPELLS) {
            modfatal("bad nextspell [%s]", restline(a));
        }
        s.nextspell = static_cast<int32_t>(num);
    } else if (is("name")) {
        char nm[sizeof s.name];
        if (modquoted(a, nm, sizeof nm) == 0) modfatal("#name, empty spell name");
        setspellname(snr, nm);
        dbg2("  #name for spell %d\n", snr);
    } else if (is("clear")) {
        modclearspell(snr);
    } else if (is("descr")) {
        textcmd(snr, a, "descr", "::%s");
    } else if (is("details")) {
        textcmd(snr, a, "details", "::details %s");
    } else if (is("school")) {
        const int v = modnum(a);
        // Unlike the clamped fields further down, a school or research level out of range is
        // ignored and the old value stays.
        if (v >= -2 && v <= 7) s.school = static_cast<int16_t>(v);
    } else if (is("researchlevel")) {
        const int v = modnum(a);
        // The upper limit of 253 keeps a command from giving the row the free or end mark, which
        // would change how scans of the table treat it.
        if (v >= 0 && v <= maxreslevel) s.reslevel = static_cast<int16_t>(v);
    } else if (is("pathlevel") || is("path")) {
        // The fifth character tells the two words apart: 'l' in "pathlevel", but not in "path".
        const bool lvl = p[4] == 'l';
        char line[restoflinecap];
        getrestofline(a, line);
        // The defaults lie outside the accepted ranges, so a line with a number missing changes
        // nothing.
        int slot = -1, v = -99;
        std::sscanf(line, "%d %d", &slot, &v);
        if (slot < 0 || slot > 1) return 1;
        if (lvl && v >= 0 && v <= 9) {
            s.pathlevel[slot] = static_cast<int8_t>(v);
            // A level of 0 also takes the path away: "#pathlevel 1 0" leaves pathlevel[1] at 0 and
            // path[1] at -1. To use the slot again, both must be set.
            if (v == 0) s.path[slot] = -1;
        } else if (!lvl && v >= -1 && v <= 9) {
            s.path[slot] = static_cast<int8_t>(v);
        }
    } else if (is("fatiguecost")) {
        s.fatigue = clamp16(modnum(a), 0, 32000);
    } else if (is("precision")) {
        s.prec = clamp16(modnum(a), -20, 100);
    } else if (is("damagemon")) {
        int64_t num = 0;
        if (modnameornum(a, name, sizeof name, &num)) {
            num = findmonster(name);
            if (num < 0) dbg("Nonexisting unit type: %s\n", name);
        }
        s.damage = num;
    } else if (is("damage")) {
        s.damage = modnum64(a);
    } else if (is("effect")) {
        s.effect = modnum(a);
    } else if (is("nreff")) {
        // The lower bound is 1 and not 0, so #nreff 0 stores 1.
        s.nbr = clamp16(modnum(a), 1, INT16_MAX);
    } else if (is("range")) {
        s.range = clamp16(modnum(a), 0, INT16_MAX);
    } else if (is("aoe")) {
        s.aoe = clamp16(modnum(a), 0, INT16_MAX);
    } else if (is("sound")) {
        s.sound = clamp16(modnum(a), 0, 249);
    } else if (is("sample")) {
        // modcmdlen is shared by the parsers and is what the caller returns as the distance to
        // move on, so it is saved in case the calls inside change it.
        const int len = modcmdlen;
        sample(m, snr, a);
        modcmdlen = len;
    } else if (is("spec")) {
        s.sflags = static_cast<uint64_t>(modnum64(a));
    } else if (is("flightspr")) {
        s.flightspr[0] = static_cast<int16_t>(modnum(a));
        s.flightspr[1] = 1;
    } else if (is("explspr")) {
        s.explspr[0] = static_cast<int16_t>(modnum(a));
        s.explspr[1] = 9;
    } else if (is("restricted")) {
        const int len = modcmdlen;
        restricted(snr, p);
        modcmdlen = len;
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

// A sel of 0 means that no spell is open, which is how spell 0 stays out of reach. The first
// lambda handles the commands that pick a row and returns the new selection, or sel unchanged. The
// second handles the commands of the open spell and returns how far to move on, with 0 for a word
// it does not know.
void parsemodspells(const modsource &m)
{
    int sel = 0;
    modwalk(
        m, "spell", sel, 1, false,
        [&](const char *p) {
            if (modcmd(p, "clearallspells")) {
                // The touch must come first: clearallspells overwrites nearly every row from 150
                // up.
                touchspells();
                clearallspells();
            } else if (modcmd(p, "selectspell")) {
                const int len = modcmdlen;
                char name[restoflinecap];
                const int64_t s = spellarg(p + len, name, sizeof name);
                if (s >= MAXSPELLS) modfatal("bad selectspell [%s]", restline(p + len));
                touchspells();
                modcmdlen = len;
                // A number below 1 opens nothing and is no error; only one past the table stops
                // the program.
                return s < 1 ? 0 : static_cast<int>(s);
            } else if (modcmd(p, "newspell")) {
                touchspells();
                const int s = freespellnbr();
                if (s < 0) modfatal("#newspell: too many spells");
                // The row is cleared before use so that nothing from an earlier holder shows
                // through.
                modclearspell(s);
                dbg2("newspell %d\n", s);
                return s;
            }
            return sel;
        },
        [&](const char *p) {
            if (spellcommand(m, p, sel)) return modcmdlen;
            modcurreset();
            // parsemodfx gets no spell number as an argument; the shared modcur record carries it.
            // The resets on both sides keep a selection from another parser out and this one from
            // leaking into the next.
            modcur.curspell = sel;
            int n = 0;
            // The first row that returns more than 0 ends the search, so each command stores
            // through one row only.
            for (const spellkeyrow &k : spellkeys)
                if ((n = parsemodfx(p, k.word, k.key, k.lo, k.hi, k.kind, 0)) > 0) break;
            // A mod that uses one of the built-in words gets 0 here, the same answer as for an
            // unknown word.
            if (n == 0 && m.builtin)
                for (const spellkeyrow &k : spellbuiltinkeys)
                    if ((n = parsemodfx(p, k.word, k.key, k.lo, k.hi, k.kind, 0)) > 0) break;
            modcurreset();
            return n;
        });
    // sel is still above 0 only if the text ran out with a spell open.
    if (sel > 0) modfatal("no #end for modded spell");
}
