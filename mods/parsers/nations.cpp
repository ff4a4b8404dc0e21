// The nation commands: select a nation or take a free row, then change its
// names, flag, colours, era, texts, pretender choices, recruitment, starting
// army, heroes, start sites and attribute pairs.
#include <cstdio>
#include <cstring>

#include "runtime/cmdread.h"
#include "media/sprreplace.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/modwalk.h"
#include "mods/core/tableops.h"
#include "mods/parsers/fxrow.h"
#include "mods/parsers/natkeys.h"
#include "mods/parsers/parsers.h"
#include "world/tables/namefind.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"

namespace {

// The rest of the command's line without its leading blanks, for messages.
const char *restline(const char *arg)
{
    while (*arg == ' ') arg++;
    return cutline(arg);
}

// The sprite file number handed to replacesprite. In it the flag of nation nat is sprite nat + 1,
// so nation 60 has sprite 61, while #indepflag fills sprites 0 to 5.
constexpr int flagsprfile = 8;
// The last row, itself included, whose era #disableoldnations sets to 0.
constexpr int lastoldnation = 119;

// A monster argument: a quoted name or a number; a name that names no
// monster gives -1.
int monarg(const char *arg, bool startunit, char *name, int size, bool &named)
{
    int64_t num = 0;
    named = modnameornum(arg, name, size, &num);
    // Clamping comes before the narrowing cast, so a huge number cannot wrap round to a valid
    // monster: 4294967297 becomes 2000000000, which the callers' limit of 20000 rejects, and not
    // 1.
    if (!named) return num < -2000000000 ? -2000000000 : num > 2000000000 ? 2000000000 : static_cast<int>(num);
    const int mnr = findmonster(name);
    // An unknown name is only logged here; each caller decides whether the -1 stops the mod.
    if (mnr < 0) dbg(startunit ? "Nonexisting unit type: %s\n" : "*** Nonexisting unit type: %s\n", name);
    return mnr;
}

// Recruitment and start-unit commands take no negative monster: it would
// read as a section marker or an empty army slot.
int unitarg(const char *p, const char *word, bool startunit)
{
    char name[restoflinecap];
    bool named = false;
    const int mnr = monarg(p + modcmdlen, startunit, name, sizeof name, named);
    // An unknown name and a negative number both arrive as negative, and named tells them apart
    // for the message. The upper limit is left to the callers, which refuse 20000 and above.
    if (mnr < 0) {
        if (named) modfatal("Bad #%s command, no monster called '%s'", word, name);
        modfatal("Bad #%s command, negative monster [%s]", word, restline(p + modcmdlen));
    }
    return mnr;
}

// Builds the image path as the mod's directory, a slash and the quoted name. A missing name or one
// that is not a relative path stops the mod, even when no sprite will be loaded afterwards.
void flagfile(const modsource &m, const char *arg, const char *word, char *path, int size)
{
    char rel[restoflinecap];
    if (modquoted(arg, rel, sizeof rel) == 0) modfatal("#%s, no filename", word);
    if (!isrelpath(rel)) modfatal("#%s '%s', not a relative path", word, rel);
    std::snprintf(path, static_cast<size_t>(size), "%s/%s", m.dir, rel);
    dbg2("  #%s %s\n", word, path);
}

bool loadsprites(const modsource &m) { return !m.builtin && !settings.textonly; }

void readcolor(const char *arg, float *c)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    // Components that sscanf does not fill keep these zeros: a line "0.5 2" ends up as 0.5, 1, 0
    // after the clamping below.
    float v[3] = {0, 0, 0};
    std::sscanf(line, "%f %f %f", &v[0], &v[1], &v[2]);
    // Only values in 0..1 are stored: not a number reads as 0, as no number
    // does, and infinities clamp like any large value.
    for (int k = 0; k < 3; k++) c[k] = !(v[k] >= 0) ? 0 : v[k] > 1 ? 1 : v[k];
}

void textcmd(const char *arg, int size, const char *fail, const char *key)
{
    char text[2500];
    // The smaller of the caller's limit and the buffer's size is used, so a larger limit cannot
    // overrun text.
    if (modquoted(arg, text, size < 2500 ? size : 2500) == 0) modfatal("%s", fail);
    setdescr(key, text);
}

// Cuts the recruitment list back to its first two entries, -2 and -1, and removes the attributes
// in the listed keys. The key ranges include both ends.
void clearrec(int nat)
{
    nationrec &n = nation[nat];
    n.rec[0] = -2;
    n.rec[1] = -1;
    for (int k : {163, 164, 186, 187}) remnatattr(nat, k);
    for (int k = 294; k <= 307; k++) remnatattr(nat, k);
    for (int k = 688; k <= 693; k++) remnatattr(nat, k);
    for (int k = 726; k <= 737; k++) remnatattr(nat, k);
}

// Stores a site, given by its quoted name, under key. Numbers outside 0..9999 stop the mod.
// #clearsites removes only key 52, so a site set by #islandsite under 385 stays.
void startsite(int nat, const char *arg, const char *word, int key)
{
    char name[restoflinecap];
    if (modquoted(arg, name, sizeof name) == 0) modfatal("bad #%s", word);
    const int snr = sitename2nr(name);
    dbg2("%s %d (%s)\n", word, snr, name);
    if (snr < 0 || snr > 9999) modfatal("Bad #%s command", word);
    setnatattr(nat, key, snr, 0);
}

struct startrow {
    const char *word;
    int key;
    const char *fail;
};
// Keys 91, 93 and 95 hold the three unit types; the even key after each holds its count, set by
// #startunitnbrs1 to 3.
constexpr startrow startunits[] = {
    {"startcom", 90, "Bad #startcom command"},
    {"startscout", 97, "Bad #startscout command"},
    {"startunittype1", 91, "Bad #startunittype1 command"},
    {"startunittype2", 93, "Bad #startunittype command"},
    {"startunittype3", 95, "Bad #startunittype command"},
};

// Ties a recruitment command to the section value that addnatrec receives with the monster.
struct recrow {
    const char *word;
    int section;
};
constexpr recrow recs[] = {
    {"addrecunit", 0}, {"addreccom", -2}, {"addforeignunit", -3}, {"addforeigncom", -4},
};

// The commands with their own handling: 1 when the text is one of them.
int nationcommand(const modsource &m, const char *p, int nat)
{
    nationrec &n = nation[nat];
    const char *a = nullptr;
    // On a match a points just behind the command word. The caller returns modcmdlen as the length
    // consumed, and unitarg reads its argument from it too, so no other command word may be
    // matched after a hit.
    auto is = [&](const char *w) {
        if (!modcmd(p, w)) return false;
        a = p + modcmdlen;
        return true;
    };
    char key[200];
    if (is("name")) {
        char name[sizeof n.name];
        if (modquoted(a, name, sizeof name) == 0) modfatal("#name, empty name");
        mystrcpy(n.name, name, sizeof n.name);
        dbg2("  #name for nation %d\n", nat);
        // Naming a row brings it into use, and an era of 0 becomes 2. So #era 0 lasts only when it
        // follows #name, and naming a nation after #disableoldnations gives it an era again.
        if (n.rowstate == NATROW_EMPTY) n.rowstate = 0;
        if (n.era == 0) n.era = 2;
    } else if (is("epithet")) {
        char ep[38];
        modquoted(a, ep, sizeof ep);
        mystrcpy(n.epithet, ep, sizeof n.epithet);
        dbg2("  #epithet for nation %d\n", nat);
    } else if (is("flag")) {
        char path[5200];
        flagfile(m, a, "flag", path, sizeof path);
        if (loadsprites(m) && replacesprite(flagsprfile, nat + 1, 0, path) == -1)
            modfatal("Too many sprites in mod (#flag)");
    } else if (is("secondarycolor")) {
        // The colours array keeps the #color values in 0 to 2 and the secondary ones in 3 to 5.
        readcolor(a, n.colours + 3);
    } else if (is("color")) {
        readcolor(a, n.colours);
    } else if (is("era")) {
        const int e = modnum(a);
        // An era outside 0..3 is ignored, though the log line still shows it.
        if (e >= 0 && e <= 3) n.era = static_cast<int16_t>(e);
        dbg2("  #era for nation %d = %d\n", nat, e);
    } else if (is("descr")) {
        // The key takes the era as it is now, for example "::era2 nation60", so #era has to come
        // before #descr. A later change of era leaves the text under the old key.
        std::snprintf(key, sizeof key, "::era%d nation%d", n.era, nat);
        textcmd(a, 2500, "bad #descr for nation", key);
    } else if (is("summary")) {
        // This key and the #brief one hold both era and name, so #era and #name must come first.
        std::snprintf(key, sizeof key, "::summary%d %s", n.era, n.name);
        textcmd(a, 500, "bad #summary for nation", key);
    } else if (is("brief")) {
        std::snprintf(key, sizeof key, "::brief%d %s", n.era, n.name);
        textcmd(a, 500, "bad #brief for nation", key);
    } else if (is("clearnation")) {
        n.attrkey[0] = 0;
        n.god[0] = 0;
    } else if (is("clearrec")) {
        clearrec(nat);
    } else if (is("cleargods")) {
        n.god[0] = 0;
    } else if (is("addgod") || is("delgod")) {
        const bool add = p[0] == 'a';
        char name[restoflinecap];
        bool named = false;
        const int mnr = monarg(a, false, name, sizeof name, named);
        if (mnr < 0 || mnr >= 20000) modfatal(add ? "Bad #addgod command" : "Bad #delgod command");
        // A deletion is passed as the negated number: #delgod 250 calls addnatgod with -250.
        addnatgod(nat, add ? mnr : -mnr);
    } else {
        for (const recrow &r : recs)
            if (is(r.word)) {
                const int mnr = unitarg(p, r.word, false);
                if (mnr >= 20000) modfatal("Bad #%s command", r.word);
                // p - 1 is the '#' itself, so the message quotes the whole command.
                if (addnatrec(nat, mnr, r.section) < 0)
                    modfatal("#%s: the recruitment list of nation %d is full (%s)", r.word, nat, cutline(p - 1));
                return 1;
            }
        for (const startrow &s : startunits)
            if (is(s.word)) {
                const int mnr = unitarg(p, s.word, true);
                dbg2("%s %d\n", s.word, mnr);
                if (mnr >= 20000) modfatal("%s", s.fail);
                // A new start commander drops the start units and their counts, keys 91 to 96, so
                // #startcom must precede the #startunittype and #startunitnbrs commands. The scout
                // in key 97 is kept.
                if (s.key == 90)
                    for (int k = 91; k <= 96; k++) remnatattr(nat, k);
                setnatattr(nat, s.key, mnr, 1);
                return 1;
            }
        for (int k = 1; k <= 3; k++) {
            std::snprintf(key, sizeof key, "startunitnbrs%d", k);
            if (!is(key)) continue;
            const int v = modnum(a);
            // The count goes to key 92, 94 or 96 for k = 1, 2 or 3. Below 1 it is ignored; above
            // 500 it becomes 500.
            if (v >= 1) setnatattr(nat, 90 + 2 * k, v > 500 ? 500 : v, 1);
            return 1;
        }
        for (int k = 1; k <= 10; k++) {
            std::snprintf(key, sizeof key, "hero%d", k);
            if (!is(key)) continue;
            const int v = modnum(a);
            // Heroes 1 to 10 use keys 139 to 148. Here -1 removes the hero, and other numbers
            // outside 0..19999 change nothing.
            if (v == -1)
                remnatattr(nat, 138 + k);
            else if (v >= 0 && v <= 19999)
                setnatattr(nat, 138 + k, v, 1);
            return 1;
        }
        if (is("idealcold")) {
            const int v = modnum(a);
            if (v >= -3 && v <= 3) setnatattr(nat, 705, v, 1);
        } else if (is("clearsites")) {
            remnatattr(nat, 52);
        } else if (is("startsite")) {
            startsite(nat, a, "startsite", 52);
        } else if (is("islandsite")) {
            startsite(nat, a, "islandsite", 385);
        } else {
            // Zero lets the caller try the word as an attribute command from natkeys.
            return 0;
        }
    }
    return 1;
}

}  // namespace

void parsemodnations(const modsource &m)
{
    int sel = -1;
    modwalk(
        m, "nation", sel, 0, false,
        [&](const char *p) {
            if (modcmd(p, "selectnation")) {
                const int nat = modnum(p + modcmdlen);
                if (nat < FIRSTPLAYABLE || nat >= MAXNATIONS) modfatal("Bad #selectnation command");
                // The table must be touched before its first change, so that its restore copy
                // holds the unmodified rows.
                modtouch(modtab::nation);
                return lastnewnation = nat;
            }
            if (modcmd(p, "newnation")) {
                modtouch(modtab::nation);
                lastnewnation = freenationnbr();
                dbg2("newnation = %d\n", lastnewnation);
                return lastnewnation;
            }
            if (modcmd(p, "indepflag")) {
                const int len = modcmdlen;
                char path[5200];
                flagfile(m, p + len, "indepflag", path, sizeof path);
                if (loadsprites(m))
                    for (int s = 0; s <= 5; s++) replacesprite(flagsprfile, s, 0, path);
                // Puts back the length of #indepflag, since the calls above may have changed
                // modcmdlen and the walk moves on by it.
                modcmdlen = len;
            } else if (modcmd(p, "disableoldnations")) {
                modtouch(modtab::nation);
                for (int n = FIRSTPLAYABLE; n <= lastoldnation; n++) nation[n].era = 0;
            }
            return sel;
        },
        [&](const char *p) {
            // Refused before the attribute lookup below can see the word.
            if (modcmd(p, "nametype")) modfatal("#nametype cannot be used for nations");
            if (nationcommand(m, p, sel)) return modcmdlen;
            return modevchain(p, &modcurrec::curnation, sel, natkeys);
        });
}
