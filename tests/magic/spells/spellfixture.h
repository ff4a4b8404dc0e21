// A small spell table for the research, spellbook and ritual tests: rows
// built one by one with their school, level, paths and attributes, and the
// end row behind the last.
#pragma once

#include <initializer_list>
#include <vector>

#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace spellfx {

struct kv {
    int key;
    int64_t value;
};

struct row {
    const char *name;
    int school;
    int level;
    int path0, lvl0;
    int effect;
    std::initializer_list<kv> attrs = {};
};

// Row snr with the given contents; the table ends after the highest row
// made so far.
inline int lastrow = 0;

inline void mkspell(int snr, const row &r)
{
    clearspell(snr);
    setspellname(snr, r.name);
    spellrec &s = spell[snr];
    s.school = int16_t(r.school);
    s.reslevel = int16_t(r.level);
    s.path[0] = int8_t(r.path0);
    s.pathlevel[0] = int8_t(r.lvl0);
    s.effect = r.effect;
    for (const kv &a : r.attrs) setspellattr(snr, static_cast<ukey>(a.key), a.value, 0);
    if (snr >= lastrow) {
        lastrow = snr + 1;
        setspellend(lastrow);
    }
}

inline void emptytable()
{
    resetspells();
    spell[1].reslevel = spellres_free;  // the rows made next bring their own end
    lastrow = 0;
}

// A nation definition with the given attribute pairs (nation keys).
inline void setnationattrs(int n, std::initializer_list<kv> attrs)
{
    nationrec &r = nation[n];
    int i = 0;
    for (const kv &a : attrs) {
        r.attrkey[i] = a.key;
        r.attrval[i] = a.value;
        i++;
    }
    r.attrkey[i] = 0;
}

// The spells of the nation's book in order, up to the end mark.
inline std::vector<int> book(int n)
{
    std::vector<int> v;
    for (int i = 0; i < SPELLBOOKLEN && spellbook[n][i] >= 0; i++) v.push_back(spellbook[n][i]);
    return v;
}

}  // namespace spellfx
