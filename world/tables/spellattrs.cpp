/*
 * Walks a spell's packed list of key and value pairs, and searches the spell table by name or for
 * an unused row. A list stores no length: it ends at the first key 0 or after 15 pairs, so a new
 * pair goes in at that spot and a fresh 0 is put behind it. For a row outside the table the
 * readers hand back the caller's default or 0, and the writer stores nothing. The search for one
 * name runs through the search for many, so both treat duplicate names alike.
 */
#include "world/tables/spellattrs.h"

#include <strings.h>

#include "world/tables/spell.h"
#include "runtime/log.h"

namespace {

constexpr int firstmodspell = 1500;

bool inspells(int snr) { return snr >= 0 && snr < MAXSPELLS; }

}  // namespace

int64_t spellattrdef(int snr, ukey key, int64_t def)
{
    return spellattrnth(snr, key, def, 0);
}

int64_t spellattrnth(int snr, ukey key, int64_t def, int n)
{
    if (!inspells(snr)) return def;
    const spellrec &s = spell[snr];
    for (int i = 0; i < spellattrcap && s.attrkey[i] != 0; i++) {
        if (s.attrkey[i] != keynr(key)) continue;
        // Counts down over the pairs of this key: with n at 1 the first match is passed over and
        // the second returned.
        if (n-- == 0) return s.attrval[i];
    }
    return def;
}

int spellhasattr(int snr, ukey key, int64_t value)
{
    if (!inspells(snr)) return 0;
    const spellrec &s = spell[snr];
    for (int i = 0; i < spellattrcap && s.attrkey[i] != 0; i++)
        if (s.attrkey[i] == keynr(key) && s.attrval[i] == value) return 1;
    return 0;
}

int setspellattr(int snr, ukey key, int64_t value, int replace)
{
    // Key 0 is the end mark, so a pair stored under it would never be found.
    if (!inspells(snr) || keynr(key) <= 0) return 0;
    spellrec &s = spell[snr];
    int i = 0;
    for (; i < spellattrcap && s.attrkey[i] != 0; i++)
        if (replace && s.attrkey[i] == keynr(key)) {
            s.attrval[i] = value;
            return 1;
        }
    if (i >= spellattrcap) return 0;
    s.attrkey[i] = keynr(key);
    s.attrval[i] = value;
    // The slot behind may still hold an old key, which would rejoin the list without this 0. A
    // pair at index 14 fills the list, and the cap alone ends it.
    if (i + 1 < spellattrcap) s.attrkey[i + 1] = 0;
    return 1;
}

int putspellattr(int snr, ukey key, int64_t value)
{
    return setspellattr(snr, key, value, 1);
}

int freespellnbr()
{
    // Does not stop at the end row, so unused rows beyond it are found too.
    for (int i = firstmodspell; i < MAXSPELLS; i++)
        if (spell[i].reslevel == spellres_free) return i;
    return -1;
}

namespace {

// Case as strcasecmp folds it: the program runs in the C locale, where case
// is the ASCII letters' alone.
constexpr int foldcase(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

}  // namespace

int spellname2nbr(const char *name)
{
    int found = -1;
    spellnames2nbrs(&name, 1, &found);
    return found;
}

void spellnames2nbrs(const char *const *names, int n, int *out)
{
    for (int k = 0; k < n; k++) out[k] = -1;
    // Names whose first letters differ, case aside, differ: most rows are
    // passed over on that one letter, and one walk serves every name.
    for (int i = 0; i < MAXSPELLS && spell[i].reslevel != spellres_end; i++) {
        if (spell[i].reslevel == spellres_free) continue;
        const int first = foldcase(spell[i].name[0]);
        // No break on a match: a later row of the same name overwrites the earlier one, and a name
        // asked for twice fills both places.
        for (int k = 0; k < n; k++)
            if (names[k] && foldcase(names[k][0]) == first && strcasecmp(spell[i].name, names[k]) == 0) out[k] = i;
    }
    for (int k = 0; k < n; k++)
        if (out[k] < 0) dbg("spellname2nbr %s failed\n", names[k] ? names[k] : "");
}
