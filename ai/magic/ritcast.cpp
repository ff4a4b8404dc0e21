// Casting: every mage of a computer nation at a laboratory looks over the
// spellbook and casts the ritual worth most to him, saving for the plan.
#include "ai/magic/favourites.h"
#include "ai/magic/ritual.h"
#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "host/rituals/divisor.h"
#include "magic/spells/ritualrules.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/spell.h"
#include "world/units/unit.h"

namespace {

constexpr int path_blood = 8;

// The spell of a usable favourite for the commander, -1 none.
int favspell(int nation, int c)
{
    // One favourite is drawn for the mage per call. On -1 no spell in the book matches it, and all
    // get the ordinary chance.
    const int f = randaifav(nation, c, fav_spells);
    if (f < 0) return -1;
    const int code = favcode(nation, f);
    // The fav_spells mask makes randaifav return only codes below favitembase; the check guards
    // that agreement.
    fatalif(code >= favitembase, "randaifav without spell");
    return code > 0 ? code : -1;
}

// Value starts at 0, so a ritual has to score above 0 to be chosen; spell -1 means nothing was.
struct castchoice {
    int value = 0, spell = -1, gems = 0, t1 = 0, t2 = 0;
};

}  // namespace

// Takes each mage through three steps: evallabspell scores the book's rituals, the best is
// weighted by the mage's role, and the result must beat the score of the order he already has. The
// plan it reads is the one airit_plan stores.
void airit(int nation)
{
    kingdomrec &k = kingdom[nation];
    const int planspell = aiget(nation, ai_planspell);
    const int plancaster = planspell > 0 ? aiget(nation, ai_plancaster) : -2;
    const int divisor = ritualdivisor();
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        const int p = unit[u].lnr;
        if (p <= 0 || p >= MAXLAND) continue;
        // The order rules take a cast only at a laboratory of the nation's;
        // a refused order would cost the mage the order he has.
        if (land[p].lab == 0 || land[p].fortowner != nation) continue;
        if (!magicuser(c)) continue;
        // Five draws in a hundred, 0 to 4, leave the mage out this time.
        if (rndn(100) <= 4) continue;
        const int fav = favspell(nation, c);
        const bool plancast = planspell > 0 && c == plancaster;
        castchoice best;
        const int16_t *book = spellbook[nation];
        for (int i = 0; i < SPELLBOOKLEN && book[i] >= 0; i++) {
            const int s = book[i];
            if (s <= 0 || s >= MAXSPELLS) continue;
            int chance = s == fav ? 100 : 40;
            // For the plan's caster this replaces the favourite's certainty: the planned spell is
            // always looked at, and any other, favourite included, only 20 times in 100.
            if (plancast) chance = s == planspell ? 100 : 20;
            const int path = spell[s].path[0];
            const bool planned = plancast && s == planspell;
            if (path >= 0 && path < 10) {
                const int saving = ritualgems(nation, path);
                // Keeps other rituals from eating the saved gems. With 30 to save and 40 in the
                // treasury, a ritual of fatigue 1200 needs 12 + 30 = 42 and is passed over. The
                // planned ritual itself is exempt.
                if (saving > 0 && spell[s].fatigue / 100 + saving > k.gems[path] && !planned) {
                    dbg2("airit: %s don't cast %s due to saving\n", com[c].name, spell[s].name);
                    continue;
                }
            }
            if (rndn(100) >= chance) continue;
            if (ccls(c, s, nullptr) <= 0) continue;
            int g = 0, t1 = 0, t2 = 0;
            int v = evallabspell(c, s, &g, &t1, &t2, best.value);
            // Blood rituals escape the divisor. Division comes before the favourite's tenfold, so
            // a score that rounds down to 0 stays 0.
            if (path != path_blood) v /= divisor;
            if (s == fav) v *= 10;
            const int have = path >= 0 && path < 10 ? k.gems[path] : 0;
            // Tested after scoring because the evaluator may add gems to the base cost, as a
            // dispel or a global enchantment does.
            if (g > have) {
                dbg2("airit: %s don't cast %s due to too few gems (%d/%d)\n", com[c].name,
                     spell[s].name, g, have);
                continue;
            }
            if (planned) dbg2("airit: %s by ritualist, basescore %d\n", spell[s].name, v);
            // On a tie the ritual earlier in the book stays.
            if (v > best.value) best = {v, s, g, t1, t2};
        }
        if (best.spell < 0) continue;
        // The role's weight comes after the choice, so it doesn't help the plan against the mage's
        // other rituals, only against his present order. A score of 40 becomes 2000 for the plan,
        // or 200 for another ritual of a dedicated ritualist.
        const bool planned = plancast && best.spell == planspell;
        if (planned)
            best.value *= 50;
        else if (unit[u].flags & ded_ritualist)
            best.value *= 5;
        if (best.value <= aiscore[c] || rho(c) != 1) continue;
        // score gives 0 to a spell with a negative first path, so none should get this far.
        fatalif(spell[best.spell].path[0] < 0, "aic: bad mt0");
        dbg2("airit: %s final cast spl %s (good %d  vis %d)\n", com[c].name, spell[best.spell].name,
             best.value, best.t1);
        if (!aigiveafterrho(c, best.value, ho_ritual, best.spell, best.gems, best.t1, best.t2))
            continue;
        if (planned) {
            dbg2("airit/airit_plan: %s final cast %s (s%d, g%d) fulfilled plan\n", com[c].name,
                 spell[best.spell].name, best.value, best.gems);
            // The plan is cleared only once the order has been given; until then it stands, and
            // airit_plan can check it again.
            aiset(nation, ai_planspell, 0);
            aiset(nation, ai_plancaster, -1);
        }
    }
}
