// The mod commands of the magic items: opening and making items, their
// name, description, forging paths, type, picture, weapon and armour,
// spells, nation restrictions, bearer flags and attributes.
#include <cstdio>
#include <cstring>

#include "world/tables/item.h"
#include "runtime/cmdread.h"
#include "media/sprreplace.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/modwalk.h"
#include "mods/core/modexec.h"
#include "mods/core/tableops.h"
#include "mods/parsers/item/itemattrcmds.h"
#include "mods/parsers/item/itemflagcmds.h"
#include "mods/parsers/parsers.h"
#include "mods/parsers/parseutil.h"
#include "world/tables/namefind.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/strutil.h"
#include "world/nations/nation.h"
#include "world/tables/worldrecs.h"

namespace {

// Writes the item commands of one mod text into the item table. parsemoditems hands modwalk two
// callbacks: opencmd picks the row to work on, then handled tries the commands that have their own
// code, and flagorattr tries the flag and attribute tables for the rest. The opening commands call
// touchitems before they write, so a row is opened only after modtouch has been called for the
// table. Most numbers out of range are dropped without a message, while a missing quoted name or
// picture path stops the mod through modfatal.
constexpr int itemsprfile = 2;
constexpr int restrictkey = 278;
constexpr int crownkey = 1423;   // a helmet slot item worn as a crown

// Called by each opening command before it writes a row; a new command that writes the table
// without an open item must do the same.
void touchitems()
{
    if (modtouch(modtab::item)) prepfreeitems();
}

// An item named in quotes (an unknown name is item 0) or by number (-1
// outside the table).
int itemarg(const char *arg)
{
    char name[restoflinecap];
    int64_t num = 0;
    if (modnameornum(arg, name, sizeof name, &num)) return itemname2nr(name);
    const int64_t n = modoptnum(arg, -1);
    return n >= 0 && n < MAXITEMS ? static_cast<int>(n) : -1;
}

// A flag keyword: the text begins with it and no lower-case letter follows.
int flagmatch(const char *text, const char *word)
{
    const int n = static_cast<int>(std::strlen(word));
    if (std::strncmp(text, word, static_cast<size_t>(n)) != 0) return 0;
    // The row "curse" against the text "cursed" stops here because a d follows, and the later row
    // "cursed" gets its turn. A digit, a space or the end of the text lets the word match.
    if (text[n] >= 'a' && text[n] <= 'z') {
        dbg2("parsemodbenaff aborted %s (%s) %d\n", word, cutline(text), n);
        return 0;
    }
    return n;
}

// The highest number handed out is 24575, which fits the int16_t field it is stored in.
constexpr int itemsprcap = 24576;  // sprite numbers of the item sprite file

// Gives the item a fresh number at the end of the sprite file and puts the picture there. Two #spr
// lines for one item use up two numbers, and the later one stays in the row.
void sprcmd(const modsource &m, int inr, const char *arg)
{
    itemrec &it = item[inr];
    // The sprite file has no number past its last, whether or not this run
    // shows pictures: a text-only host takes no mod its players refuse.
    if (lastitemspr + 1 >= itemsprcap) modfatal("Too many sprites in mod");
    lastitemspr++;
    itemsprmax = lastitemspr;
    it.spr = static_cast<int16_t>(lastitemspr);
    char rel[restoflinecap];
    if (modquoted(arg, rel, sizeof rel) == 0) modfatal("#spr, no filename");
    if (!isrelpath(rel)) modfatal("#spr '%s', not a relative path", rel);
    char full[restoflinecap + 2700];
    std::snprintf(full, sizeof full, "%s/%s", m.dir, rel);
    dbg2("#spr %s for %d (%d)\n", full, inr, it.spr);
    if (modloadsprites(m) && replacesprite(itemsprfile, it.spr, 0, full) == -1) modfatal("Too many sprites in mod");
}

void typecmd(int inr, int64_t n)
{
    if (n < 1 || n > 9) return;
    itemrec &it = item[inr];
    it.type = static_cast<int8_t>(n);
    // Dropped for each valid type, so that a crown turned into another type does not stay a crown.
    // Type 9 puts it back: the row is stored as a helmet and this attribute tells the two apart.
    clearitemattr(inr, crownkey);
    if (n == 9) {
        it.type = it_helmet;
        setitemattr(inr, crownkey, 1, 1);
    }
}

void restrictedcmd(int inr, const char *p, const char *arg)
{
    char name[restoflinecap];
    int64_t num = 0;
    int64_t nat;
    if (modnameornum(arg, name, sizeof name, &num)) {
        nat = nationname2nr(name);
        // p stands after the '#', so p - 1 lets the message show the command from its '#'.
        if (nat < 0) modfatal("bad #restricted for magic item (%s)", cutline(p - 1));
    } else {
        nat = modoptnum(arg, -1);
        // A line without a number, or with -1, stands for lastnewnation.
        if (nat == -1) nat = lastnewnation;
    }
    if (nat < 5 || nat >= MAXNATIONS) return;
    itemattrpair (&a)[itemattrcap] = item[inr].attr;
    for (int i = 0; i < itemattrcap; i++) {
        // Key 0 ends the list, so the pair goes into the first such place and the next key is set
        // to 0 to keep the list closed. The last place has no next key to write, and in a full
        // list the command adds nothing.
        if (a[i].key != 0) continue;
        a[i] = {restrictkey, nat};
        if (i + 1 < itemattrcap) a[i + 1].key = 0;
        return;
    }
}

// weapon and armor: a quoted name or a number.
void gearcmd(int inr, const char *arg, bool weapons)
{
    char name[restoflinecap];
    int64_t num = 0;
    int64_t nr;
    if (modnameornum(arg, name, sizeof name, &num)) {
        nr = weapons ? findweapon(name) : findarmor(name);
    } else {
        char line[restoflinecap];
        if (getrestofline(arg, line) == 0)
            modfatal(weapons ? "bad #weapon for item [%s]" : "bad #armor for item [%s]", line);
        nr = modoptnum(arg, 0);
    }
    dbg2(weapons ? "  Adding weapon %s = nr %d\n" : "  Adding armor %s = nr %d\n", name, static_cast<int>(nr));
    // 0 passes and is stored, so "#weapon 0" replaces an earlier weapon with none. The highest
    // numbers taken are 3999 for weapons and 1999 for armor.
    if (nr < 0 || nr >= (weapons ? 4000 : 2000)) return;
    (weapons ? item[inr].weapon : item[inr].armor) = static_cast<int16_t>(nr);
}

// The spell is kept by its name and not looked up here, so a misspelt name raises no error at this
// point.
void spellcmd(int inr, const char *arg, bool autospell)
{
    char name[restoflinecap];
    if (modquoted(arg, name, sizeof name) == 0) {
        char line[restoflinecap];
        getrestofline(arg, line);
        modfatal(autospell ? "bad #autospell for item [%s]" : "bad #spell for item [%s]", line);
    }
    itemrec &it = item[inr];
    putname(autospell ? it.autospell : it.spell, name);
}

// The commands with their own handling: 1 when the text is one.
int handled(const modsource &m, int inr, const char *p)
{
    itemrec &it = item[inr];
    char buf[restoflinecap];
    int64_t a = 0, b = 0;
    if (modcmd(p, "descr")) {
        static char text[2500];
        if (getdescription(p + modcmdlen, text, sizeof text, &m.descr) == 0) modfatal("bad descr for magic item");
        char key[32];
        std::snprintf(key, sizeof key, "::item%d", inr);
        setdescr(key, text);
    } else if (modcmd(p, "name")) {
        if (modquoted(p + modcmdlen, buf, sizeof buf) == 0) modfatal("bad name for magic item");
        putname(it.name, buf);
    } else if (modcmd(p, "spr")) {
        sprcmd(m, inr, p + modcmdlen);
    } else if (modcmd(p, "constlevel")) {
        const int64_t n = modoptnum(p + modcmdlen, -1);
        // Halves the number, except that 10 to 12 all become 6: 5 is stored as 2, 9 as 4 and 10 as
        // 6. A number outside 0 to 12 leaves the old level.
        if (n >= 0 && n <= 12) it.constlevel = static_cast<int8_t>(n >= 10 ? 6 : n / 2);
    } else if (modcmd(p, "copyspr")) {
        const int from = itemarg(p + modcmdlen);
        dbg2("#copyspr item %d -> %d\n", from, inr);
        // Only the number is copied, so both items share one picture until one of them gets its
        // own #spr.
        if (from >= 0) it.spr = item[from].spr;
    } else if (modcmd(p, "copyitem")) {
        const int from = itemarg(p + modcmdlen);
        dbg2("#copyitem %d -> %d\n", from, inr);
        // A copy of the end row would end the table twice: the rows after
        // the first end would never be found free again.
        if (from >= 0 && isitemend(from)) {
            getrestofline(p + modcmdlen, buf);
            modfatal("bad #copyitem for item [%s], the end row is no item", buf);
        }
        // The whole row is overwritten, name and sprite included, so anything set for this item
        // before the line is lost.
        if (from >= 0) it = item[from];
    } else if (modcmd(p, "mainpath")) {
        const int64_t n = modoptnum(p + modcmdlen, -1);
        if (n >= 0 && n <= 9) {
            it.mainpath = static_cast<int8_t>(n);
            // A path needs a level of at least 1. A level already set is kept, so the two commands
            // may come in either order.
            if (it.mainlevel < 1) it.mainlevel = 1;
        }
    } else if (modcmd(p, "mainlevel")) {
        const int64_t n = modoptnum(p + modcmdlen, -1);
        if (n >= 1 && n <= 10) it.mainlevel = static_cast<int8_t>(n);
    } else if (modcmd(p, "secondarypath")) {
        // The default is -2 because -1 is a real answer here: it means no second path and sets the
        // level to 0.
        const int64_t n = modoptnum(p + modcmdlen, -2);
        if (n >= -1 && n <= 9) {
            it.path2 = static_cast<int8_t>(n);
            if (n < 0) it.level2 = 0;
            else if (it.level2 < 1) it.level2 = 1;
        }
    } else if (modcmd(p, "secondarylevel")) {
        const int64_t n = modoptnum(p + modcmdlen, -1);
        if (n >= 1 && n <= 10) it.level2 = static_cast<int8_t>(n);
    } else if (modcmd(p, "type")) {
        typecmd(inr, modoptnum(p + modcmdlen, -1));
    } else if (modcmd(p, "weapon")) {
        gearcmd(inr, p + modcmdlen, true);
    } else if (modcmd(p, "armor")) {
        gearcmd(inr, p + modcmdlen, false);
    } else if (modcmd(p, "clear")) {
        modclearitem(inr);
    } else if (modcmd(p, "restricted")) {
        restrictedcmd(inr, p, p + modcmdlen);
    } else if (modcmd(p, "magicboost")) {
        if (getrestofline(p + modcmdlen, buf) == 0) return 1;
        modtwonums(p + modcmdlen, &a, &b);
        const int key = modboostkey(a);
        if (key > 0) setitemattr(inr, key, b < -10 ? -10 : b > 10 ? 10 : b, 1);
    } else if (modcmd(p, "gemprod")) {
        if (getrestofline(p + modcmdlen, buf) == 0) return 1;
        modtwonums(p + modcmdlen, &a, &b);
        // Kinds 0 to 8 use the attribute keys 30 to 38, so "#gemprod 3 25" stores 10 under key 33.
        if (a >= 0 && a <= 8) setitemattr(inr, 30 + a, b < 0 ? 0 : b > 10 ? 10 : b, 1);
    } else if (modcmd(p, "spell")) {
        spellcmd(inr, p + modcmdlen, false);
    } else if (modcmd(p, "autospell")) {
        spellcmd(inr, p + modcmdlen, true);
    } else {
        return 0;
    }
    return 1;
}

// The flag and attribute commands: the characters matched, 0 for none.
int flagorattr(int inr, const char *p)
{
    itemrec &it = item[inr];
    for (const itemflagrow &f : itemflagcmds) {
        const int n = flagmatch(p, f.word);
        if (!n) continue;
        uint64_t &w = f.wordnr == 0 ? it.flags : f.wordnr == 1 ? it.flags2 : it.affl;
        // The 1 must be 64 bits wide before the shift, since the table goes up to bit 52.
        w |= uint64_t{1} << f.bit;
        return n;
    }
    // The attribute commands find their row through modcur, so only this item may be open in it.
    // The reset afterwards keeps later commands from writing to this row.
    modcurreset();
    modcur.curitem = inr;
    const int n = modfxchain(p, itemattrcmds);
    modcurreset();
    return n;
}

// Opening commands while no item is open: the item opened, or -1.
int opencmd(const char *p)
{
    if (modcmd(p, "clearallitems")) {
        touchitems();
        for (int i = 1; i < MAXITEMS; i++) {
            modclearitem(i);
            item[i].constlevel = itemlevel_free;
        }
        return -1;
    }
    if (modcmd(p, "selectitem")) {
        touchitems();
        const int inr = itemarg(p + modcmdlen);
        // Item 0, which is also the answer for an unknown name, opens nothing, and neither does a
        // number outside the table.
        return inr > 0 ? inr : -1;
    }
    if (modcmd(p, "newitem")) {
        touchitems();
        const int inr = freeitemnbr();
        if (inr < 0) modfatal("#newitem, too many magic items");
        modclearitem(inr);
        dbg2("newitem %d\n", inr);
        return inr;
    }
    return -1;
}

}  // namespace

void parsemoditems(const modsource &m)
{
    if (m.len <= 0) return;
    int cur = -1;
    // handled only says yes or no, and the length to move on by is then read from modcmdlen. Code
    // in handled must therefore not call modcmd again after its match.
    modwalk(
        m, "item", cur, 1, false, [](const char *p) { return opencmd(p); },
        [&](const char *p) { return handled(m, cur, p) ? modcmdlen : flagorattr(cur, p); });
}
