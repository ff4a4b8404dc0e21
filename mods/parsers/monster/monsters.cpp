// The mod commands of the monster types: selecting and making a type, its
// name, sprites, combat values, gear, costs, flags, leadership, shape,
// magic, description and, last, the attribute commands.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "world/units/monpath.h"
#include "runtime/cmdread.h"
#include "media/sprreplace.h"
#include "runtime/paths.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/modwalk.h"
#include "mods/core/modexec.h"
#include "mods/core/tableops.h"
#include "mods/parsers/monster/monattrcmds.h"
#include "mods/parsers/monster/monflagcmds.h"
#include "mods/parsers/parsers.h"
#include "mods/parsers/parseutil.h"
#include "world/tables/namefind.h"
#include "runtime/log.h"
#include "runtime/strutil.h"
#include "world/tables/dscr.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitattr.h"

namespace {

// Writes the monster commands of one mod text into the monster table and the separate list of
// magic paths. parsemodmonsters keeps a monstate for the whole walk; its opening callback selects
// or makes a type, and opencmd then offers each command to the helpers in turn, with the attribute
// table last. The helpers answer 0 for a word that is not theirs, so their order decides who
// handles it. They share modcmdlen, the length of the word modcmd matched, and lastmonspr, the
// last sprite number in use.
constexpr int monsprcap = 24576;  // sprite numbers of the monster sprite file
constexpr int monsprfile = 33;

// What the commands share during one walk: the open monster, -1 for none, and the next weapon and
// armor places. selectnr counts the two places, gearcmd moves them on, and the clear commands set
// them back to 0.
struct monstate {
    int cur = -1;
    int wslot = 0;
    int aslot = 0;
    const modsource *m = nullptr;
};

// The path list is touched along with the monsters, because the magic, copy and clear commands
// change it too.
void touchmonsters()
{
    if (modtouch(modtab::monster)) prepfreemonsters();
    modtouch(modtab::monpath);
}

void selectnr(monstate &s, int mnr)
{
    readymonsters(mnr);
    s.cur = mnr;
    if (mnr > lastmonster) lastmonster = mnr;
    const monrec &r = monster[mnr];
    // Counts the filled places up to the first one not above 0, so that #weapon on a selected type
    // adds to what it has. With weapons 5, 9, 0 the next one goes into place 2.
    s.wslot = 0;
    while (s.wslot < monweaponcap && r.weapon[s.wslot] > 0) s.wslot++;
    s.aslot = 0;
    while (s.aslot < modmonarmors && r.armor[s.aslot] > 0) s.aslot++;
}

void selectmonster(monstate &s, const char *arg)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    char name[restoflinecap];
    int64_t num = 0;
    int64_t mnr = -1;
    if (modnameornum(arg, name, sizeof name, &num)) {
        mnr = findmonster(name);
        // This only logs. mnr is still negative, so the range check below stops the mod.
        if (mnr < 0) dbg("Nonexisting unit type: %s\n", name);
    } else {
        mnr = modoptnum(arg, -1);
    }
    if (mnr < 0 || mnr >= monstercap) modfatal("Bad #selectmonster command [%s]", line);
    touchmonsters();
    selectnr(s, static_cast<int>(mnr));
}

void newmonster(monstate &s, const char *arg)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    int64_t mnr = modoptnum(arg, -1);
    dbg2("New monster %d (%d)\n", static_cast<int>(mnr), freemonnbr());
    // A built-in text may claim rows from 1 on, other mods only those from firstnewmonster on.
    const int64_t lo = s.m->builtin ? 1 : firstnewmonster;
    // -1, which is also the result of a line without a number, passes this check and asks for a
    // free row further down. The last row, monstercap - 1, is never given to a new type.
    if (mnr != -1 && (mnr < lo || mnr > monstercap - 2)) modfatal("Bad #newmonster command [%s]", line);
    touchmonsters();
    if (mnr == -1) mnr = freemonnbr();
    // Every row up to the end row has a name: no new type fits.
    if (mnr < 0 || mnr > monstercap - 2) modfatal("#newmonster: too many monsters");
    const int n = static_cast<int>(mnr);
    readymonsters(n);
    clearmonster(n, 1, 1, 1);
    const int last = lastmonspr;
    // Each new type takes two numbers, one for each of its pictures, and both must lie below
    // monsprcap. With last at 24573 they are 24574 and 24575 and still fit; at 24574 the mod
    // stops.
    if (last + 2 >= monsprcap) modfatal("newmon: too many sprites (%d)", last);
    monster[n].spr = last + 1;
    dbg2("  New sprite %d\n", last + 1);
    lastmonspr = last + 2;
    selectnr(s, n);
}

// The image of a sprite command: checks the path and, unless no images are
// loaded, hands it to the sprite store. tested: a refusal stops the mod.
void putmonspr(const modsource &m, const char *path, int nr, bool tested)
{
    // The callers have taken their sprite numbers before this point, so a run that loads no
    // pictures still counts them the same way.
    if (!modloadsprites(m)) return;
    const int r = replacesprite(monsprfile, nr, 0, path);
    if (tested && r < 0) modfatal("Too many sprites in mod");
}

// Reads the quoted path of a sprite command into full ("folder/path") and
// answers the quoted length.
int sprpath(const modsource &m, const char *arg, const char *word, char *full, int size)
{
    char rel[restoflinecap];
    const int n = modquoted(arg, rel, sizeof rel);
    if (n == 0) modfatal("#%s, no filename", word);
    if (!isrelpath(rel)) modfatal("#%s '%s', not a relative path", word, rel);
    std::snprintf(full, static_cast<size_t>(size), "%s/%s", m.dir, rel);
    return n;
}

// Takes two neighbouring sprite numbers and answers the first: with lastmonspr at 100 it gives 101
// and leaves 102. The caller's message is used when the pair does not fit.
int takesprpair(const char *msg)
{
    if (lastmonspr + 2 >= monsprcap) modfatal("%s", msg);
    const int n = lastmonspr + 1;
    lastmonspr += 2;
    return n;
}

// The six sprite commands; 0 when the text is none of them, else the
// characters to move on by.
int spritecmd(monstate &s, const char *p)
{
    const modsource &m = *s.m;
    char full[restoflinecap + 2700];
    monrec &r = monster[s.cur];
    if (modcmd(p, "spr1")) {
        // Saved at once, because modcmdlen is shared and the answer needs the length of this very
        // word plus the quoted path.
        const int len = modcmdlen;
        const int q = sprpath(m, p + len, "spr1", full, sizeof full);
        dbg2("#spr1 %s for %d (%d)\n", full, s.cur, r.spr);
        // The picture goes into both places of the pair, so a type without #spr2 has the same one
        // twice. #spr2 replaces the second place only and must come after #spr1, which would
        // overwrite it.
        putmonspr(m, full, r.spr, false);
        putmonspr(m, full, r.spr + 1, true);
        return len + q;
    }
    if (modcmd(p, "spr2")) {
        const int len = modcmdlen;
        const int q = sprpath(m, p + len, "spr2", full, sizeof full);
        dbg2("#spr2 %s\n", full);
        putmonspr(m, full, r.spr + 1, true);
        return len + q;
    }
    if (modcmd(p, "xspr1")) {
        const int len = modcmdlen;
        const int q = sprpath(m, p + len, "xspr1", full, sizeof full);
        // A new pair at the end of the sprite file; the type's own spr stays as it is.
        const int n = takesprpair("xspr1: too many sprites");
        dbg2("#xspr1 %s for %d (spr %d)\n", full, s.cur, n);
        putmonspr(m, full, n, false);
        putmonspr(m, full, n + 1, true);
        return len + q;
    }
    if (modcmd(p, "xspr2")) {
        const int len = modcmdlen;
        const int q = sprpath(m, p + len, "xspr2", full, sizeof full);
        dbg2("#xspr2 %s for %d (spr %d)\n", full, s.cur, lastmonspr);
        // Writes to the newest number, which is the second of the #xspr1 pair as long as no other
        // pair was taken and no new type was made in between.
        putmonspr(m, full, lastmonspr, true);
        return len + q;
    }
    if (modcmd(p, "unmountedspr1")) {
        const int len = modcmdlen;
        const int q = sprpath(m, p + len, "unmountedspr1", full, sizeof full);
        const int n = takesprpair("unms1: too many sprites");
        dbg2("#unmountedspr1 %s for %d (spr %d)\n", full, s.cur, n);
        putmonspr(m, full, n, false);
        putmonspr(m, full, n + 1, true);
        // The value 0 removes attribute 1017. The first number of the pair is then kept in
        // attribute 1135, where #unmountedspr2 looks for it.
        replacemonattr(s.cur, 1017, 0);
        replacemonattr(s.cur, 1135, n);
        return len + q;
    }
    if (modcmd(p, "unmountedspr2")) {
        const int len = modcmdlen;
        const int q = sprpath(m, p + len, "unmountedspr2", full, sizeof full);
        // Read back from the monster and not from lastmonspr, so other sprite commands may stand
        // between the two. 0 means that #unmountedspr1 has not been given for this type.
        const int n = monattr(s.cur, static_cast<ukey>(1135));
        if (n == 0) modfatal("unmountedspr2 without unmountedspr1 in mod");
        dbg2("#unmountedspr2 %s for %d (spr %d)\n", full, s.cur, n + 1);
        putmonspr(m, full, n + 1, true);
        return len + q;
    }
    return 0;
}

// A monster number argument of the copy commands: -1 for none.
int copysource(const char *arg, const char *msg)
{
    char line[restoflinecap];
    if (getrestofline(arg, line) == 0) modfatal("%s", msg);
    const int64_t n = modoptnum(arg, -1);
    // A number outside the table makes the copy command do nothing; only an empty line stops the
    // mod.
    if (n < 0 || n >= monstercap) return -1;
    readymonsters(static_cast<int>(n));
    return static_cast<int>(n);
}

// Copies names, values, gear, costs, flags, shape, magic paths and description, but not the
// sprite, which has its own command.
void copystats(monstate &s, int from)
{
    const int to = s.cur;
    // A copy onto itself must skip this part, since remsa would delete the very paths that are to
    // be copied.
    if (from != to) {
        monrec &d = monster[to];
        const monrec &f = monster[from];
        std::memcpy(d.name, f.name, sizeof d.name);
        d.ap = f.ap;
        d.mapmove = f.mapmove;
        d.size = f.size;
        d.hp = f.hp;
        d.prot = f.prot;
        d.str = f.str;
        d.enc = f.enc;
        d.prec = f.prec;
        d.att = f.att;
        d.def = f.def;
        d.mr = f.mr;
        d.mor = f.mor;
        std::memcpy(d.attr, f.attr, sizeof d.attr);
        std::memcpy(d.weapon, f.weapon, sizeof d.weapon);
        std::memcpy(d.armor, f.armor, sizeof d.armor);
        d.gcost = f.gcost;
        d.rcost = f.rcost;
        d.rpcost = f.rpcost;
        d.flags = f.flags;
        d.flags2 = f.flags2;
        d.shape = f.shape;
        remsa(to);
        // The paths are gathered first and added afterwards, so that newsa does not change the
        // list while the loop is walking it. At most 64 paths are taken over.
        int rows[64][2];
        int n = 0;
        for (int i = 0; i < MONPATHROWS && monpathlist[i].mnr >= 0 && n < 64; i++)
            if (monpathlist[i].mnr == from) {
                rows[n][0] = monpathlist[i].code;
                rows[n][1] = monpathlist[i].level;
                n++;
            }
        for (int i = 0; i < n; i++) newsa(to, rows[i][0], rows[i][1]);
        // Follows each change of the path list in these commands, so that no cached answer from
        // before the change is used.
        resetmonpathcache();
    }
    // Index 0, an index outside the table and an empty entry all mean that there is no text to
    // copy, and the target then keeps the description it had.
    const int idx = mondscr(from);
    if (idx > 0 && idx < DSCRCAP && dscrtab[idx]) {
        char key[32];
        std::snprintf(key, sizeof key, ":mon%d", to);
        setdescr(key, dscrtab[idx]);
    }
}

// A cost: values above hi (and, when lo is not 0, below lo) are refused
// with the command's message and the line; values below 1 of a cost whose
// lo is 0 are the caller's to handle.
int64_t costnum(const char *arg, const char *fail, int64_t lo, int64_t hi)
{
    const int64_t n = modreqnum(arg, fail);
    // A lo of 0 turns the lower check off: a gcost of -5 comes back as -5, and valuecmd stores 0
    // for it.
    if (n > hi || (lo != 0 && n < lo)) {
        char line[restoflinecap];
        getrestofline(arg, line);
        modfatal("%s [%s]", fail, line);
    }
    return n;
}

int valuecmd(monstate &s, const char *p)
{
    monrec &r = monster[s.cur];
    for (const monvalrow &v : monvalcmds) {
        if (!modcmd(p, v.word)) continue;
        const int64_t n = modreqnum(p + modcmdlen, v.empty);
        // Out of range still counts as handled: the field keeps its value, and the answer 1 stops
        // the other helpers from trying the word.
        if (n < v.min || n > v.max) return 1;
        r.*v.field = static_cast<int16_t>(n);
        return 1;
    }
    // Costs are bounded by the fields that keep them: a value past the
    // field is refused, never stored wrapped round.
    if (modcmd(p, "gcost")) {
        const int64_t n = costnum(p + modcmdlen, "bad gcost for new monster", 0, INT16_MAX);
        r.gcost = static_cast<int16_t>(n < 1 ? 0 : n);
    } else if (modcmd(p, "rcost")) {
        r.rcost = static_cast<int16_t>(costnum(p + modcmdlen, "bad rcost for new monster", INT16_MIN, INT16_MAX));
    } else if (modcmd(p, "rpcost")) {
        r.rpcost = static_cast<int32_t>(costnum(p + modcmdlen, "bad rpcost for new monster", INT32_MIN, INT32_MAX));
    } else if (modcmd(p, "mapmove")) {
        const int64_t n = modreqnum(p + modcmdlen, "bad mapmove for new monster");
        // Negative numbers are ignored and larger ones end at 100, the same value the teleporting
        // commands store.
        if (n >= 0) r.mapmove = static_cast<int16_t>(n > 100 ? 100 : n);
    } else {
        return 0;
    }
    return 1;
}

// weapon and armor: a quoted name or a number into the next slot.
void gearcmd(monstate &s, const char *arg, bool weapons)
{
    monrec &r = monster[s.cur];
    char name[restoflinecap];
    int64_t num = 0;
    int64_t nr;
    if (modnameornum(arg, name, sizeof name, &num)) {
        nr = weapons ? findweapon(name) : findarmor(name);
    } else {
        nr = modreqnum(arg, weapons ? "bad weapon for new monster" : "bad armor for new monster");
        name[0] = 0;
    }
    dbg2(weapons ? "  Adding weapon %s = nr %d\n" : "  Adding armor %s = nr %d\n", name, static_cast<int>(nr));
    int &slot = weapons ? s.wslot : s.aslot;
    const int cap = weapons ? monweaponcap : modmonarmors;
    int16_t *list = weapons ? r.weapon : r.armor;
    // 0 empties the whole list instead of filling a place, and the next command starts again at
    // place 0.
    if (nr == 0) {
        list[0] = 0;
        slot = 0;
        return;
    }
    // A number out of range, or one more piece than the row has places for, is dropped without an
    // error.
    if (nr < 1 || nr > (weapons ? 3999 : 1999) || slot >= cap) return;
    list[slot] = static_cast<int16_t>(nr);
    slot++;
    // The 0 closes the list behind the new entry and cuts off whatever stood there before. A full
    // list needs none, because readers also stop at the cap.
    if (slot < cap) list[slot] = 0;
}

// A resistance is kept in two ways. Exactly 100 sets the flag bit and leaves the attribute alone;
// any other number is held to -1000 to 1000, stored in the attribute, and clears the bit. So 100
// becomes the flag, while 150 is stored as 150.
void setres(int mnr, const char *arg, int bit, int key)
{
    char line[restoflinecap];
    if (getrestofline(arg, line) == 0) return;
    int64_t n = modoptnum(arg, 0);
    n = n < -1000 ? -1000 : n > 1000 ? 1000 : n;
    monrec &r = monster[mnr];
    if (n == 100) {
        r.flags |= mbit(bit);
        return;
    }
    replacemonattr(mnr, key, n);
    r.flags &= ~mbit(bit);
}

// An optional value: the number on the line, or def when the line holds none.
int64_t optval(const char *arg, int64_t def)
{
    char line[restoflinecap];
    if (getrestofline(arg, line) == 0) return def;
    return modoptnum(arg, def);
}

void itemslots(monstate &s, const char *arg)
{
    char line[restoflinecap];
    if (getrestofline(arg, line) == 0) return;
    int64_t n = modoptnum(arg, 0);
    // Each slot kind needs the one below it: mend masks that skip one.
    constexpr int repairs[][2] = {{14, 13}, {2, 1}, {3, 2}, {4, 3}, {19, 18}};
    for (const auto &rp : repairs)
        if ((n & (int64_t{1} << rp[0])) && !(n & (int64_t{1} << rp[1]))) {
            dbg("*** warning: illegal itemslot value %d\n", static_cast<int>(n));
            n |= int64_t{1} << rp[1];
        }
    // A negative mask is dropped. 0 removes the attribute, which brings back the default slots of
    // the shape.
    if (n >= 0) replacemonattr(s.cur, 182, n);
}

// Commands with a value and more than one effect.
int multicmd(monstate &s, const char *p)
{
    const int mnr = s.cur;
    monrec &r = monster[mnr];
    char line[restoflinecap];
    if (modcmd(p, "fireres")) setres(mnr, p + modcmdlen, 9, 198);
    else if (modcmd(p, "coldres")) setres(mnr, p + modcmdlen, 6, 201);
    else if (modcmd(p, "poisonres")) setres(mnr, p + modcmdlen, 10, 200);
    else if (modcmd(p, "shockres")) setres(mnr, p + modcmdlen, 18, 199);
    else if (modcmd(p, "heat") || modcmd(p, "cold")) {
        // Either word may have matched, and the first letter tells which.
        const bool heat = p[0] == 'h';
        int64_t n = modoptnum(p + modcmdlen, 3);
        // A line without a number gives 3, a 0 gives 1 and a 500 gives 100. The flag bit is
        // cleared below, so the strength is held by the attribute alone.
        n = n < 1 ? 1 : n > 100 ? 100 : n;
        r.flags &= ~mbit(heat ? 7 : 16);
        replacemonattr(mnr, heat ? 316 : 220, n);
    } else if (modcmd(p, "stealthy")) {
        const int64_t n = optval(p + modcmdlen, -1);
        r.flags |= mbit(27);
        // No number, or one outside 0 to 1000, becomes 0: the flag is still set, but the attribute
        // is removed.
        replacemonattr(mnr, 108, n >= 0 && n <= 1000 ? n : 0);
    } else if (modcmd(p, "sailing")) {
        const int len = getrestofline(p + modcmdlen, line);
        int64_t size = 0, maxsize = 0;
        if (len > 0) modtwonums(p + modcmdlen, &size, &maxsize);
        // An empty line or a size below 1 stores 999, and a second number outside 1 to 6 stores 6.
        // "#sailing 30 9" therefore gives 30 and 6.
        replacemonattr(mnr, 112, len == 0 || size < 1 ? 999 : size);
        replacemonattr(mnr, 410, maxsize >= 1 && maxsize <= 6 ? maxsize : 6);
    } else if (modcmd(p, "eyes")) {
        if (getrestofline(p + modcmdlen, line) == 0) return 1;
        int64_t n = modoptnum(p + modcmdlen, 0);
        if (n < -2) return 1;
        if (n > 1000) n = 1000;
        // Stored as the difference from two eyes: 2 gives 0, 1 gives -1 and 5 gives 3.
        replacemonattr(mnr, 178, n - 2);
    } else if (modcmd(p, "pathcost")) {
        if (getrestofline(p + modcmdlen, line) == 0) return 1;
        int64_t n = modoptnum(p + modcmdlen, 0);
        if (n < 10) return 1;
        replacemonattr(mnr, 243, n > 1000 ? 1000 : n);
    } else if (modcmd(p, "startdom")) {
        if (getrestofline(p + modcmdlen, line) == 0) return 1;
        const int64_t n = modoptnum(p + modcmdlen, 0);
        replacemonattr(mnr, 242, n < 0 ? 0 : n > 10 ? 10 : n);
    } else if (modcmd(p, "nametype")) {
        if (getrestofline(p + modcmdlen, line) == 0) return 1;
        const int64_t n = modoptnum(p + modcmdlen, 0);
        if (n >= 100 && n <= 499) replacemonattr(mnr, 251, n);
    } else if (modcmd(p, "itemslots")) {
        itemslots(s, p + modcmdlen);
    } else {
        return 0;
    }
    return 1;
}

int magiccmd(monstate &s, const char *p)
{
    const int mnr = s.cur;
    char line[restoflinecap];
    int64_t a = 0, b = 0;
    if (modcmd(p, "clearmagic")) {
        remsa(mnr);
        resetmonpathcache();
        return 1;
    }
    // Each word is tried only when those before it failed, so modcmdlen still belongs to the
    // matching word when the numbers are read below.
    const bool skill = modcmd(p, "magicskill");
    const bool custom = !skill && modcmd(p, "custommagic");
    const bool boost = !skill && !custom && modcmd(p, "magicboost");
    const bool gem = !skill && !custom && !boost && modcmd(p, "gemprod");
    if (!skill && !custom && !boost && !gem) return 0;
    if (getrestofline(p + modcmdlen, line) == 0) return 1;
    modtwonums(p + modcmdlen, &a, &b);
    if (skill) {
        // Only 0 to 9 and 50 to 52 are taken as paths. The level is pulled into 1 to 10, so
        // "#magicskill 4 15" adds path 4 at level 10.
        if ((a < 0 || a > 9) && (a < 50 || a > 52)) return 1;
        newsa(mnr, static_cast<int>(a), static_cast<int>(b < 1 ? 1 : b > 10 ? 10 : b));
        resetmonpathcache();
    } else if (custom) {
        // Here a level below 1 is ignored, not raised as for #magicskill. The upper limit on a
        // keeps the cast to int from changing its value.
        if (a < 128 || b < 1 || a > INT32_MAX) return 1;
        newsa(mnr, static_cast<int>(a), static_cast<int>(b > 900 ? 900 : b));
        resetmonpathcache();
    } else if (boost) {
        const int key = modboostkey(a);
        if (key > 0) replacemonattr(mnr, key, b < -10 ? -10 : b > 10 ? 10 : b);
    } else {
        if (a < 0 || a > 8) return 1;
        replacemonattr(mnr, 30 + a, b < 0 ? 0 : b > 10 ? 10 : b);
    }
    return 1;
}

int flagcmd(monstate &s, const char *p)
{
    monrec &r = monster[s.cur];
    for (const monflagrow &f : monflagcmds) {
        if (!modcmd(p, f.word)) continue;
        // Bits a row sets and bits it clears work together to keep kinds apart: aquatic sets bit
        // 11 and clears bits 3 and 26, which ends an earlier amphibian or pooramphibian.
        r.flags = (r.flags | f.set) & ~f.clear;
        r.flags2 = (r.flags2 | f.set2) & ~f.clear2;
        if (f.key) replacemonattr(s.cur, f.key, f.value);
        if (f.teleport) r.mapmove = 100;
        return 1;
    }
    for (const monleaderrow &l : monleadercmds) {
        if (!modcmd(p, l.word)) continue;
        // The group is emptied first, so levels do not add up: goodleader after expertleader
        // leaves bit 26 alone. A row with bit 0, such as okleader, is expressed by the empty
        // group.
        r.flags2 = (r.flags2 & ~l.group) | l.bit;
        return 1;
    }
    for (const monshaperow &b : monshapecmds) {
        if (!modcmd(p, b.word)) continue;
        r.shape = b.shape;
        // Written for each shape, so an #itemslots line must come after the shape command to last.
        replacemonattr(s.cur, 182, b.slots);
        return 1;
    }
    return 0;
}

// A command while a monster is open: the characters to move on by.
int opencmd(monstate &s, const char *p)
{
    const int mnr = s.cur;
    monrec &r = monster[mnr];
    char buf[restoflinecap];
    if (modcmd(p, "name")) {
        const int len = modcmdlen;
        const int n = modquoted(p + len, buf, sizeof buf);
        if (n == 0) modfatal("#name, empty name");
        putname(r.name, buf);
        return len + n;
    }
    // The name and sprite commands answer more than modcmdlen, since they also step over the
    // quoted text.
    if (const int n = spritecmd(s, p)) return n;
    if (modcmd(p, "copyspr")) {
        const int from = copysource(p + modcmdlen, "bad copyspr");
        if (from >= 0) r.spr = monster[from].spr;
    } else if (modcmd(p, "copystats")) {
        const int from = copysource(p + modcmdlen, "bad copystats");
        if (from >= 0) copystats(s, from);
    } else if (valuecmd(s, p)) {
    } else if (modcmd(p, "clearweapons")) {
        r.weapon[0] = 0;
        s.wslot = 0;
    } else if (modcmd(p, "cleararmor")) {
        r.armor[0] = 0;
        s.aslot = 0;
    } else if (modcmd(p, "weapon")) {
        gearcmd(s, p + modcmdlen, true);
    } else if (modcmd(p, "armor")) {
        gearcmd(s, p + modcmdlen, false);
    } else if (modcmd(p, "descr")) {
        static char text[2500];
        if (getdescription(p + modcmdlen, text, sizeof text, &s.m->descr) == 0) modfatal("bad descr for new monster");
        char key[32];
        std::snprintf(key, sizeof key, "::mon%d", mnr);
        setdescr(key, text);
    } else if (modcmd(p, "fixedname")) {
        modquoted(p + modcmdlen, buf, sizeof buf);
        // Cleared over its full length first, so that no tail of a longer earlier name is left
        // behind the new one.
        std::memset(fixedname[mnr], 0, FIXEDNAMELEN);
        mystrcpy(fixedname[mnr], buf, FIXEDNAMELEN);
    } else if (magiccmd(s, p) || flagcmd(s, p) || multicmd(s, p)) {
    } else if (modcmd(p, "clearspec")) {
        // Clears the first flag word and all attributes, item slots included. The second flag word
        // with the leadership bits, the shape and the magic paths stay.
        r.flags = 0;
        for (auto &a : r.attr) a = {};
    } else if (modcmd(p, "clear")) {
        // The magic paths live in a list of their own, so clearing the row would not remove them.
        remsa(mnr);
        resetmonpathcache();
        clearmonster(mnr, 1, 1, 0);
        s.wslot = 0;
        s.aslot = 0;
    } else {
        // Reached only when no fixed command took the word. The attribute commands write to the
        // monster open in modcur, so it is set for this one call and closed again; 0 tells the
        // walk that the word is unknown.
        modcurreset();
        modcur.curmonster = mnr;
        const int n = modfxchain(p, monattrcmds);
        modcurreset();
        return n;
    }
    // Still the length of the matched word, which holds only while no handler above calls modcmd
    // again after its match.
    return modcmdlen;
}

}  // namespace

void parsemodmonsters(const modsource &m)
{
    if (m.len <= 0) return;
    dbg2(" Parsing Units %d %s [%s]\n", m.len, m.file, m.folder);
    monstate s;
    s.m = &m;
    modwalk(
        m, "monster", s.cur, 0, true,
        [&](const char *p) {
            if (modcmd(p, "selectmonster")) selectmonster(s, p + modcmdlen);
            else if (modcmd(p, "newmonster")) newmonster(s, p + modcmdlen);
            // The row just opened, or s.cur unchanged when the text was neither command.
            return s.cur;
        },
        [&](const char *p) { return opencmd(s, p); });
}
