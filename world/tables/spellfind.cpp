/*
 * Adds a name lookup that must succeed, and a way to store an attribute pair whose key comes as a
 * plain number.
 */
#include "world/tables/spellfind.h"

#include "world/tables/spell.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/exit.h"

int name2spell(const char *name)
{
    const int s = spellname2nbr(name);
    // Row 0 is a valid answer, so only a negative number counts as failure.
    if (s < 0) fatal("name2spell: no spell called %s!!", name ? name : "");
    return s;
}

int setspellattr(int snr, int64_t key, int64_t value, int set)
{
    if (snr < 0 || snr >= MAXSPELLS) return 0;
    spellrec &s = spell[snr];
    if (set)
        for (int i = 0; i < spellattrcap && s.attrkey[i] != 0; i++)
            if (s.attrkey[i] == key) {
                s.attrval[i] = value;
                return 1;
            }
    // The first 0 key is the end of the list, so filling it appends the pair.
    for (int i = 0; i < spellattrcap; i++) {
        if (s.attrkey[i] != 0) continue;
        s.attrkey[i] = static_cast<int32_t>(key);
        s.attrval[i] = value;
        if (i + 1 < spellattrcap) s.attrkey[i + 1] = 0;
        return 1;
    }
    return 0;
}
