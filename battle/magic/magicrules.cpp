/*
 * Small queries and actions over the global unit, spell, commander and province tables, most of
 * them independent of one another. The dome functions are the exception: hostdomesnapshot fills an
 * array in one pass over the units, and hostdomes then reads it through domeartifact instead of
 * scanning the units again for each question. The snapshot does not follow units that move or die
 * later, so it has to be retaken or switched off once they do. deathcurseeffect feeds back into
 * hitunit with the roles of killer and victim exchanged.
 */
#include "battle/magic/magicrules.h"

#include <algorithm>
#include <iterator>

#include <cstring>
#include <strings.h>

#include "world/battle/batlog.h"
#include "world/game/evtstate.h"
#include "battle/magic/hitunit.h"
#include "world/magic/enchquery.h"
#include "world/tables/spell.h"
#include "magic/spells/spellbook.h"
#include "world/nations/kingdom.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "battle/units/longmarch.h"
#include "world/armies/longmarch.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitweapons.h"

namespace {

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr int path_fire = 0;
constexpr ukey k_domeartifact = static_cast<ukey>(1055);
constexpr int eff_worldbanish = 108;

// Province codes that count as out of play even while hit points remain: -6 and -18 to -16.
bool gone(int lnr) { return lnr == -6 || (lnr >= -18 && lnr <= -16); }

bool usablerow(int snr) { return spell[snr].reslevel != spellres_free; }

bool hasweapon(int unr, bool natural, int mode)
{
    for (int n = 0; n < 10; n++) {
        const int w = natural ? gmw(unr, n) : getitemweapon(unr, n);
        // The first empty slot ends the search, so a weapon behind a gap is not found.
        if (w <= 0) break;
        if (weaponflagtest(w, 0, mode)) return true;
    }
    return false;
}

}  // namespace

int spellname2nbr2(const char *name, int len)
{
    int found = -1;
    if (name && len > 0)
        for (int i = 0; i < MAXSPELLS && !isspellend(i); i++)
            if (usablerow(i) && strncasecmp(spell[i].name, name, size_t(len)) == 0) found = i;
    if (found < 0) dbg("spellname2nbr2 %s failed\n", name ? name : "");
    return found;
}

int telearmy(int cnr, int lnr, int force)
{
    fatalif(cnr < 0, "telearmy: bad cnr");
    fatalif(cnr >= MAXCOMS, "telearmy: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    // Read before the commander is moved, because squad members are matched against the province
    // he leaves; those already elsewhere stay where they are.
    const int old = unit[u].lnr;
    int moved = 0;
    if (force || !(monrow(unit[u].mnr).flags & mf_immobile)) {
        setulnr(u, lnr);
        moved = 1;
    }
    com[cnr].hostorder = 0;
    for (int key : com[cnr].squad) {
        if (key == -1) continue;
        for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
            const unitrec &r = unit[i];
            if (i == u || r.hp <= 0 || r.squad != key || r.lnr != old) continue;
            if (!force && isimmobile(i)) continue;
            setulnr(i, lnr);
            moved++;
        }
    }
    fixsquadkeys();
    return moved;
}

namespace {

bool snapshot = false;
int16_t artifactof[MAXLAND];

// The strongest dome artifact carried in the province.
int domeartifact(int lnr)
{
    // The array is indexed unchecked here; hostdomes has already turned away provinces outside
    // 0..MAXLAND-1.
    if (snapshot) return artifactof[lnr];
    int best = 0;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++)
        if (unit[i].hp > 0 && unit[i].lnr == lnr) {
            const int v = int(unitattr(i, k_domeartifact, 0));
            if (v > best) best = v;
        }
    return best;
}

}  // namespace

void hostdomesnapshot(int on)
{
    snapshot = false;
    if (!on) return;
    std::fill(std::begin(artifactof), std::end(artifactof), int16_t{0});
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        const int l = unit[i].lnr;
        if (unit[i].hp <= 0 || l < 0 || l >= MAXLAND) continue;
        const int v = int(unitattr(i, k_domeartifact, 0));
        // Capped to fit the 16-bit array. The value serves as a percentage, so the cap changes no
        // outcome.
        if (v > artifactof[l]) artifactof[l] = static_cast<int16_t>(std::min(v, 32767));
    }
    snapshot = true;
}

int hostdomes(int snr, int lnr, int unr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 1;
    // Domes work only for units of the fort's owner; another nation's unit passes without a roll.
    if (unr >= 0 && unr < MAXUNITS && unit[unr].owner != land[lnr].fortowner) return 1;
    bool pass = true;
    struct dome {
        int ench;
        int passpct;
    };
    // Pairs of enchantment number and percent chance to get through. Each dome present rolls by
    // itself until one stops the effect: with 62 and 64 both up, 30% of 50% leaves a 15% chance to
    // pass.
    constexpr dome domes[] = {{62, 30}, {68, 25}, {64, 50}, {61, 20}};
    for (const dome &d : domes)
        if (pass && findench(d.ench, lnr, -1) >= 0) pass = rndn(100) < d.passpct;
    // Spell 0, meaning no spell, does not count as fire, so enchantment 66 can stop it. There the
    // 30 is the chance to be stopped, the reverse of the table above.
    const bool fire = snr > 0 && snr < MAXSPELLS && spell[snr].path[0] == path_fire;
    if (pass && !fire && findench(66, lnr, -1) >= 0 && rndn(100) < 30) pass = false;
    if (pass) {
        const int best = domeartifact(lnr);
        if (best > 0 && rndn(100) < best) pass = false;
    }
    return pass ? 1 : 0;
}

void deathcurseeffect(int attacker, int victim, int value)
{
    if (attacker < 0 || victim < 0 || value == 0) return;
    const unitrec &v = unit[victim];
    // The curse acts only once the victim is dead or gone; a living one still in play triggers
    // nothing.
    if (v.hp > 0 && !gone(v.lnr)) return;
    if (value == 1) {
        unit[attacker].affl |= bit(1);
        return;
    }
    if (value < 0) {
        batlog(attacker, victim, 3, "Deathbanish on %s (killed %s, lnr %d)", unitname(attacker), unitname(victim),
               value);
        // The dead victim is passed as the attacker and the killer as the one hit, with the
        // negative value as the amount. Values above 1 match neither branch and do nothing.
        hitunit(victim, attacker, value, eff_worldbanish, 0x4000, 0, 1, 4, 0, 0);
    }
}

const char *damagekindword(int effect, uint64_t flags)
{
    static char word[32];
    const char *w = "";
    // The order of tests decides when several flags are set. Poison wins over everything, then the
    // effect number counts. Cold precedes heat for fatigue but follows fire otherwise: flags 0x220
    // give "cold fatigue " with effect 3 and "fire " with plain damage.
    if (flags & 0x2000) {
        w = "poison ";
    } else if (effect == 3) {
        w = (flags & 0x200) ? "cold fatigue " : (flags & 0x800) ? "shock fatigue " : (flags & 0x20) ? "heat fatigue "
                                                                                                      : "fatigue ";
    } else if (effect == 103 || effect == 104) {
        w = "life drain ";
    } else if (flags & 0x20) {
        w = "fire ";
    } else if (flags & 0x200) {
        w = "cold ";
    } else if (flags & 0x800) {
        w = "shock ";
    }
    // Copies at most 31 characters, so the last byte of the static buffer stays zero and ends the
    // text.
    std::strncpy(word, w, sizeof word - 1);
    return word;
}

int randpathspell(int path, int level)
{
    static int found[1000];
    int n = 0;
    for (int i = 1; i < MAXSPELLS && !isspellend(i); i++) {
        if (!usablerow(i) || spell[i].path[0] != path) continue;
        if (level != -1 && spell[i].pathlevel[0] != level) continue;
        // Checked before the write, so a full candidate list halts the program rather than running
        // past the array.
        fatalif(n >= 1000, "grs: spelltab overflow");
        found[n++] = i;
    }
    return n > 0 ? found[rndn(n)] : -1;
}

int nbrofspells(int nation, int path)
{
    fatalif(nation > 499, "nbrofspells: bad player");
    if (nation < 0) return 0;
    int n = 0;
    // A negative entry ends the book early. With path -1 each entry counts without a look at the
    // spell table; otherwise the number is range-checked before it is used as an index.
    for (int i = 0; i < SPELLBOOKLEN && spellbook[nation][i] >= 0; i++) {
        const int s = spellbook[nation][i];
        if (path == -1 || (s < MAXSPELLS && spell[s].path[0] == path)) n++;
    }
    return n;
}

int weaponneed(int unr, uint64_t flags)
{
    if (unr < 0) return 0;
    // Each flag is a separate demand and the first unmet one answers 1. Bit 51 looks among the
    // weapons gmw returns, bits 23 and 50 among those from getitemweapon.
    if ((flags & bit(51)) && !hasweapon(unr, true, 32)) return 1;
    if ((flags & bit(23)) && !hasweapon(unr, false, 1)) return 1;
    if ((flags & bit(50)) && !hasweapon(unr, false, 2)) return 1;
    return 0;
}
