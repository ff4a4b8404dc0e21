#include "mods/core/modcmd.h"

#include <cstdio>
#include <cstring>

#include "world/tables/event.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "world/tables/spellfind.h"
#include "runtime/cmdread.h"
#include "mods/core/modtext.h"
#include "mods/core/tableops.h"
#include "world/nations/bless.h"
#include "world/tables/namefind.h"
#include "runtime/log.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"

int modcmdlen = 0;
char linebuf[1000];
modcurrec modcur;
int lastnewnation = -1;

namespace {

bool wordchar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr const char *openers[] = {
    "selectarmor", "newarmor",    "selectweapon",   "newweapon",     "selectmonster", "newmonster",
    "selectitem",  "newitem",     "selectnation",   "newnation",     "selectspell",   "newspell",
    "selectnametype", "selectpoptype", "selectsite", "newsite",      "newtemplate",
};
static_assert([] {
    for (const char *w : openers)
        if (w[0] != 's' && w[0] != 'n') return false;
    return true;
}());

// The leading number of an already cut line: optional blanks, a sign and
// digits; saturates instead of wrapping.
int64_t leadingnum(const char *s)
{
    while (*s == ' ' || *s == '\t') s++;
    bool neg = false;
    if (*s == '-' || *s == '+') neg = *s++ == '-';
    if (*s < '0' || *s > '9') return 0;
    int64_t v = 0;
    constexpr int64_t cap = INT64_MAX / 10 - 10;
    for (; *s >= '0' && *s <= '9'; s++) v = v < cap ? v * 10 + (*s - '0') : cap;
    return neg ? -v : v;
}

int64_t clampv(int64_t v, int64_t min, int64_t max)
{
    if (v < min) return min;
    return v > max ? max : v;
}

// Stores a pair into a short (key, value) list: "set" mode to the pair of
// the key or the first free one, "add" mode to the first free one, with the
// end mark after a pair that was free.
template <typename T, int N>
void storepair(T (&list)[N][2], int64_t key, int64_t value, bool add)
{
    for (int i = 0; i < N; i++) {
        const bool isfree = list[i][0] == 0;
        if (!isfree && (add || list[i][0] != key)) continue;
        list[i][0] = static_cast<T>(key);
        list[i][1] = static_cast<T>(value);
        if (isfree && i + 1 < N) list[i + 1][0] = 0;
        return;
    }
}

// The row a quoted name in an attribute command stands for. Below lowest it
// names nothing: a mod error, or with fatal false only a warning in the log
// (the row number is still used as it came).
int namedrow(int (*find)(const char *), const char *what, const char *word, const char *name, int lowest,
             bool fatal)
{
    const int v = find(name);
    if (v < lowest) {
        if (fatal) modfatal("Bad #%s command, no %s called '%s'", word, what, name);
        dbg("Warning: #%s command, no %s called '%s'\n", word, what, name);
    }
    return v;
}

// The length of the pattern a keyed command is known by, when text begins
// with it, else -1: the word (its first 99 characters at most), with a
// blank behind it for a command that takes a value.
int keyedpattern(const char *text, const char *word, bool blank)
{
    constexpr int patcap = 99;
    int n = 0;
    for (; word[n] && n < patcap; n++)
        if (text[n] != word[n]) return -1;
    if (blank && n < patcap) {
        if (text[n] != ' ') return -1;
        n++;
    }
    return n;
}

}  // namespace

int modcmdword(const char *text, const char *word)
{
    modcmdlen = 0;
    if (!text || !word || !word[0]) return 0;
    if (text[0] != word[0]) return 0;
    // In line, without a library call: every parser asks this at every '#'
    // for each word that begins with the command's first two letters.
    int i = 0;
    while (word[i] && word[i] == text[i]) i++;
    // Where the text parts from the word, only the word's trailing blanks
    // may be left.
    for (int j = i; word[j]; j++)
        if (word[j] != ' ') return 0;
    int n = i;
    while (n > 0 && word[n - 1] == ' ') n--;
    if (n == 0) return 0;
    if (wordchar(static_cast<unsigned char>(text[n]))) return 0;
    modcmdlen = n;
    return 1;
}

int isnewselect(const char *text)
{
    // Every opener is a "select..." or a "new...": asked at each command
    // inside an open row, nearly all fail here.
    if (!text || (text[0] != 's' && text[0] != 'n')) return 0;
    for (const char *w : openers)
        if (modprefix(text, w)) return 1;
    return 0;
}

const char *cutline(const char *text)
{
    linebuf[0] = 0;
    if (!text) return linebuf;
    int n = 0;
    while (n < 999 && text[n] && text[n] != '\r' && text[n] != '\n') {
        linebuf[n] = text[n];
        n++;
    }
    linebuf[n] = 0;
    return linebuf;
}

void modcurreset() { modcur = modcurrec{}; }

int64_t modnum64(const char *arg)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    return leadingnum(line);
}

int modnum(const char *arg)
{
    return static_cast<int>(clampv(modnum64(arg), INT32_MIN, INT32_MAX));
}

int modquoted(const char *arg, char *buf, int size) { return getquoted(arg, buf, size); }

int modnameornum(const char *arg, char *buf, int size, int64_t *num)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    *num = 0;
    if (std::strchr(line, '"')) {
        getquoted(line, buf, size);
        return 1;
    }
    if (size > 0) buf[0] = 0;
    *num = leadingnum(line);
    return 0;
}

int modevfx(const char *text, const char *word, int64_t key, int64_t min, int64_t max, int kind)
{
    const int plen = keyedpattern(text, word, min != max);
    if (plen < 0) return 0;

    int64_t v = min;
    if (min != max) {
        char name[restoflinecap];
        int64_t num = 0;
        if (modnameornum(text + plen, name, sizeof name, &num)) {
            switch (kind % 10) {
            case 1: v = namedrow(findmonster, "monster", word, name, 0, true); break;
            case 2: v = namedrow(itemname2nr, "item", word, name, 1, true); break;
            case 3: v = namedrow(sitename2nr, "site", word, name, 0, true); break;
            case 6: v = namedrow(nationname2nr, "nation", word, name, 0, false); break;
            case 7: v = namedrow(findbless, "bless", word, name, 0, false); break;
            default: v = 0; break;
            }
        } else {
            v = num;
        }
    }
    v = clampv(v, min, max);
    const bool add = kind >= 10;

    if (modcur.cursite >= 0) setsiteattr(modcur.cursite, static_cast<nkey>(key), v, add ? 0 : 1);
    if (modcur.curnation >= 0) setnatattr(modcur.curnation, static_cast<int>(key), v, add ? 0 : 1);
    if (key > 0 && modcur.cureventreq >= 0 && modcur.cureventreq < MAXEVENTS)
        storepair(event[modcur.cureventreq].req, key, v, add);
    if (key > 0 && modcur.cureventeff >= 0 && modcur.cureventeff < MAXEVENTS)
        storepair(event[modcur.cureventeff].eff, key, v, add);
    if (key > 0 && modcur.curpopdef >= 0 && modcur.curpopdef < MAXPOPTYPES) storepair(poptypedef[modcur.curpopdef], key, v, add);
    return plen;
}

int parsemodfx(const char *text, const char *word, int64_t key, int64_t min, int64_t max, int kind, int64_t extra)
{
    const int km = kind % 10;
    const int plen = keyedpattern(text, word, !(min == max || km == 5));
    if (plen < 0) return 0;

    int64_t v = min;
    if (min == max) {
        const char c = text[plen];
        if (c >= 'a' && c <= 'z') {
            dbg2("parsemodfx aborted %s (%s)\n", word, cutline(text));
            return 0;
        }
    } else {
        char name[restoflinecap];
        int64_t num = 0;
        const bool quoted = modnameornum(text + plen, name, sizeof name, &num);
        if (km == 5) {
            char line[restoflinecap];
            v = getrestofline(text + plen, line) == 0 ? extra : num;
        } else if (quoted) {
            switch (km) {
            case 1: v = namedrow(findmonster, "monster", word, name, 0, true); break;
            case 2: v = namedrow(spellname2nbr, "spell", word, name, 0, true); break;
            case 3: v = namedrow(itemname2nr, "item", word, name, 1, true); break;
            case 4: v = namedrow(sitename2nr, "site", word, name, 1, true); break;
            case 6: v = namedrow(nationname2nr, "nation", word, name, 0, true); break;
            default: v = 0; break;
            }
        } else {
            v = num;
            if (km == 6 && v == -1) v = lastnewnation;
        }
    }
    v = clampv(v, min, max);
    if (km != 5) v += extra;

    const bool add = kind >= 10 && kind < 20;
    const bool merge = kind >= 20;
    if (modcur.curmonster >= 0 && modcur.curmonster < monstercap) {
        int64_t w = v;
        if (merge) w |= monattr(modcur.curmonster, static_cast<ukey>(key));
        setmonattr(modcur.curmonster, key, w, add ? 0 : 1);
    }
    if (modcur.curitem >= 0 && modcur.curitem < MAXITEMS) {
        int64_t w = v;
        if (merge) w |= itemattr(modcur.curitem, static_cast<ukey>(key));
        if (add) {
            if (w != 0) additemattr(modcur.curitem, static_cast<ukey>(key), w);
        } else {
            setitemattr(modcur.curitem, key, w, 1);
        }
        dbg2("addmagicitemfx %s %d, itemnr %d\n", word, static_cast<int>(w), modcur.curitem);
    }
    if (modcur.curspell >= 0 && modcur.curspell < MAXSPELLS) {
        int64_t w = v;
        if (merge) w |= spellattr(modcur.curspell, static_cast<ukey>(key));
        setspellattr(modcur.curspell, key, w, add ? 0 : 1);
        dbg2("addspellfx %s %d, spellnr %d\n", word, static_cast<int>(w), modcur.curspell);
    }
    return plen;
}
