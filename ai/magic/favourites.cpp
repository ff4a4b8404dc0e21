// Research goals and favourite rituals of a computer nation's template.
#include "ai/magic/favourites.h"

#include "ai/turn/aistate.h"
#include "magic/spells/ritualrules.h"
#include "world/tables/aitemplate.h"
#include "orders/orderquery.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Slots read from each template list, goals and favourites alike, so valid indexes run 0 to 19.
constexpr int FAVS = 20;
constexpr int FAVDRAWS = 10;
constexpr int TOPLEVEL = 9;

bool nationok(int nation) { return nation >= 0 && nation < MAXNATIONS; }

// The template the nation follows; nullptr when none.
const aitemplaterec *templ(int row)
{
    // haitemplate is itself a usable row, hence > there but >= against the array size.
    if (row < 0 || row > haitemplate || row >= AITEMPLATES) return nullptr;
    return &aitemplate[row];
}

const aitemplaterec *nationtempl(int nation)
{
    if (!nationok(nation)) return nullptr;
    return templ(aiget(nation, ai_template));
}

// Codes from MAXSPELLS up to 9999 pass neither this test nor isitemcode, so callers skip them
// instead of indexing past the spell table.
bool isspellcode(int code) { return code > 0 && code < favitembase && code < MAXSPELLS; }
bool isitemcode(int code)
{
    return code >= favitembase && code < favcodeend && code - favitembase < MAXITEMS;
}

}  // namespace

int nextresgoal(int nation, int row)
{
    const aitemplaterec *t = templ(row);
    if (!nationok(nation) || !t) return 0;
    const spellstuffrec &s = spellstuff[nation];
    for (int i = 0; i < FAVS; i++) {
        const int g = t->researchgoal[i];
        // The first 0 ends the list, so goals behind a gap are not reached. List order is priority
        // order.
        if (g == 0) return 0;
        if (isspellcode(g)) {
            const int sc = spell[g].school;
            if (sc < 0 || sc >= NSCHOOLS) continue;
            if (s.reslevel[sc] < spell[g].reslevel) return g;
        } else if (isitemcode(g)) {
            // An item beyond the reach of Construction research is no goal.
            const int need = 2 * item[g - favitembase].constlevel + 1;
            // With constlevel 4 the need is 2 * 4 + 1 = 9, still reachable; constlevel 5 needs 11
            // and is skipped, or it would stay the goal for good and block those after it.
            if (need > TOPLEVEL) continue;
            if (s.reslevel[school_construction] < need) return g;
        }
    }
    return 0;
}

int countfavs(int nation)
{
    const aitemplaterec *t = nationtempl(nation);
    if (!t) return 0;
    int n = 0;
    while (n < FAVS && t->favrit[n] != 0) n++;
    return n;
}

int favcode(int nation, int index)
{
    const aitemplaterec *t = nationtempl(nation);
    if (!t || index < 0 || index >= FAVS) return 0;
    return t->favrit[index];
}

int favok(int nation, int index, int cnr)
{
    const aitemplaterec *t = nationtempl(nation);
    if (!t || index < 0 || index >= FAVS) return 0;
    const int code = t->favrit[index];
    if (code <= 0) return 0;
    if (!isspellcode(code) && !isitemcode(code)) return 0;
    // The school byte is signed: a negative school sets no condition.
    const int school = static_cast<int8_t>(t->favritschool[index]);
    // A favourite lapses once research goes past its level: with level 4 it is usable at research
    // 4 and gone at 5.
    if (school >= 0 && school <= 6 && spellstuff[nation].reslevel[school] > t->favritlevel[index])
        return 0;
    if (cnr < 0) return 1;
    if (cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    // A result of 0 passes here, while airit asks for more than 0 before it casts.
    if (isspellcode(code)) return ccls(cnr, code, nullptr) >= 0;
    return canforge(cnr, code - favitembase) >= 0;
}

int randaifav(int nation, int cnr, int kinds)
{
    const int n = countfavs(nation);
    if (n == 0) return -1;
    // Draws may repeat, and an unusable favourite or the wrong kind uses one up. With one usable
    // favourite among 20, all ten draws miss it about 60 times in 100, so -1 doesn't prove that
    // none is usable.
    for (int k = 0; k < FAVDRAWS; k++) {
        const int i = rndn(n);
        if (!favok(nation, i, cnr)) continue;
        const int code = favcode(nation, i);
        const int kind = code < favitembase ? fav_spells : fav_items;
        if (kinds & kind) return i;
    }
    return -1;
}
