/*
 * Picks the English pronoun for a unit or monster type from the female flag of the type.
 */
#include "world/units/pronoun.h"

#include "runtime/exit.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

namespace {

bool femaletype(int mnr)
{
    // A negative type, like a negative unit, gets the male forms, while a number past the table is
    // fatal.
    if (mnr < 0)
        return false;
    fatalif(mnr >= monstercap, "pronoun: bad mnr");
    return (monster[mnr].flags & mf_female) != 0;
}

bool female(int unr)
{
    if (unr < 0)
        return false;
    fatalif(unr >= MAXUNITS, "pronoun: bad unr");
    return femaletype(unit[unr].mnr);
}

}  // namespace

const char *pron_He(int unr) { return female(unr) ? "She" : "He"; }
const char *pron_he(int unr) { return female(unr) ? "she" : "he"; }
const char *pron_his(int unr) { return female(unr) ? "her" : "his"; }
const char *pron_His(int unr) { return female(unr) ? "Her" : "His"; }
const char *pron_him(int unr) { return female(unr) ? "her" : "him"; }
const char *pron_himself(int unr) { return female(unr) ? "herself" : "himself"; }
// Takes a monster type, not a unit number.
const char *pron_hismon(int mnr) { return femaletype(mnr) ? "her" : "his"; }
