/*
 * Reads and edits the attribute list of a spell, and finds spell rows by name or by being free.
 * The list is a pair of parallel arrays, keys and values, ended by key 0 or by the array's
 * capacity, and a key may occur more than once. Readers and writer share that end rule, so a
 * change to it must reach all of them.
 */
#include "magic/spells/spellattrs.h"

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

// Counts n down on matching keys: with values 5 and 8 under one key, n = 1 returns 8. Too large an
// n gives def.
int64_t spellattrnth(int snr, ukey key, int64_t def, int n)
{
    if (!inspells(snr)) return def;
    const spellrec &s = spell[snr];
    for (int i = 0; i < spellattrcap && s.attrkey[i] != 0; i++) {
        if (s.attrkey[i] != keynr(key)) continue;
        if (n-- == 0) return s.attrval[i];
    }
    return def;
}

// Looks through all values of the key, where spellattrdef sees just the first.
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
    // Key 0 is refused because it would end the list early.
    if (!inspells(snr) || keynr(key) <= 0) return 0;
    spellrec &s = spell[snr];
    int i = 0;
    // Without replace the loop runs to the end and a second pair with the same key is appended.
    for (; i < spellattrcap && s.attrkey[i] != 0; i++)
        if (replace && s.attrkey[i] == keynr(key)) {
            s.attrval[i] = value;
            return 1;
        }
    if (i >= spellattrcap) return 0;
    s.attrkey[i] = keynr(key);
    s.attrval[i] = value;
    // A list that fills the last slot has no terminator; the capacity test ends it.
    if (i + 1 < spellattrcap) s.attrkey[i + 1] = 0;
    return 1;
}

int putspellattr(int snr, ukey key, int64_t value)
{
    return setspellattr(snr, key, value, 1);
}

int freespellnbr()
{
    for (int i = firstmodspell; i < MAXSPELLS; i++)
        if (spell[i].reslevel == spellres_free) return i;
    return -1;
}

int spellname2nbr(const char *name)
{
    int found = -1;
    if (name) {
        // Names whose first letters differ, case aside, differ: most rows are
        // passed over on that one letter. The program runs in the C locale,
        // where case is the ASCII letters' alone, as strcasecmp folds it.
        constexpr auto fold = [](char c) {
            const unsigned char u = static_cast<unsigned char>(c);
            return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
        };
        const int first = fold(name[0]);
        for (int i = 0; i < MAXSPELLS && spell[i].reslevel != spellres_end; i++) {
            if (spell[i].reslevel == spellres_free || fold(spell[i].name[0]) != first) continue;
            // The search goes on after a match, so the last row of that name wins.
            if (strcasecmp(spell[i].name, name) == 0) found = i;
        }
    }
    if (found < 0) dbg("spellname2nbr %s failed\n", name ? name : "");
    return found;
}
