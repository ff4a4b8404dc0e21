// The domes over a province that meet every remote spell aimed at it: they
// stop it, turn it aside to a neighbour, or strike back at its caster.
#include "host/rituals/passdome.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battle/magic/hitunit.h"
#include "magic/spells/ritualtarget.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/game/evtstate.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/spell.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

// Each value is the number findench searches the enchantments for. The rainbow is looked up with
// -1 in place of a province, so one of them serves wherever it applies, while the others are
// looked up with the province the spell is aimed at.
enum dome : int {
    dome_flamingdeath = 60,
    dome_solidair = 61,
    dome_frost = 62,
    dome_astral = 64,
    dome_forest = 66,
    dome_misdirection = 67,
    dome_corruption = 68,
    dome_rainbow = 90,
    dome_sevenseals = 132,
};
// These numbers leave through passdome's return value. queuespellevent refuses a result below 1,
// so stopped has to stay under 1 and both ways of getting through at 1 or above.
enum result : int { stopped = 0, passes = 1, deflected = 2 };

constexpr int path_fire = 0, path_water = 2, path_astral = 4, path_blood = 8;
constexpr int eff_damage = 2, eff_affliction = 11;
constexpr int scale_misfortune = 4;
// A mask with two uses in corruption: it is the amount handed to hitunit for an affliction, and
// the test of whether the caster carries that affliction before and after.
constexpr uint64_t affl_insane = uint64_t{1} << 25;
constexpr ukey k_domeartifact = static_cast<ukey>(1055);
constexpr int SEALS = 7;

// The format attribute makes the compiler check the arguments against the format string. It sits
// on a separate declaration because GCC does not accept an attribute after the parameter list of a
// definition.
void say(int slot, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void say(int slot, const char *fmt, ...)
{
    // A slot of -1, which queuespellevent passes, or a slot that has been freed means nobody is to
    // be told, so the domes can call this without checking first.
    if (slot < 0 || slot >= MAXMSG || msg[slot].msgtype == MSGFREE) return;
    const size_t n = std::strlen(msg[slot].text);
    // Text is appended behind what the message already holds. Without room for at least one more
    // character the call is dropped, which also keeps MSGTEXTLEN - n from wrapping round; longer
    // text is cut off by vsnprintf and stays terminated.
    if (n + 1 >= static_cast<size_t>(MSGTEXTLEN)) return;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg[slot].text + n, MSGTEXTLEN - n, fmt, ap);
    va_end(ap);
}

// A report about the province to the nation that holds the dome.
void report(int nation, int lnr, const char *text)
{
    // A negative nation has nobody to read the report. The province's owner is passed here for
    // artifacts, and the enchantment's caster for domes.
    if (nation < 0) return;
    const int m = newmsg(-1, nation, 1, lnr);
    t2msg(m, "A report from %s\n\n%s", land[lnr].name, text);
}

const char *he(int u) { return isfemale(u) ? "she" : "he"; }
const char *his(int u) { return isfemale(u) ? "her" : "his"; }

// A blast of the dome at the caster; 1 when he died of it.
bool blast(int cu, int64_t amount, uint64_t flags, int path, int *lost)
{
    // The hit points are read before the hit so that the difference tells the callers whether a
    // surviving caster was wounded or not touched at all.
    const int before = unit[cu].hp;
    hitunit(-1, cu, amount, eff_damage, flags, 0, 1, path, -1, 0);
    *lost = before - unit[cu].hp;
    return unitaway(cu) != 0;
}

// Punishes the caster but returns passes on every path, so the spell still has to get through the
// remaining domes even when the caster has just died.
int flamingdeath(int cnr, int lnr, int slot, int e)
{
    const int cu = com[cnr].unr;
    // Read before the blast, so that the laboratory check further down uses the province he cast
    // from, whatever his death does to the unit record.
    const int clnr = unit[cu].lnr;
    const int nation = ench[e].castnation;
    say(slot, "%s was hit by a powerful fire blast shortly after casting the spell ", com[cnr].name);
    int lost = 0;
    if (!blast(cu, drnsum(20, 2), wf_fire | wf_armorpiercing, path_fire, &lost)) {
        report(nation, lnr,
               "A spell has passed through the Dome of Flaming Death which in turn blasted the enemy spell caster with "
               "fire. However the enemy spell caster survived the fire blast.");
        if (lost > 0) say(slot, " but %s survived.\n\n", he(cu));
        else say(slot, " but %s was not injured at all.\n\n", he(cu));
    } else {
        report(nation, lnr,
               "A spell has passed through the Dome of Flaming Death which in turn blasted the enemy spell caster with "
               "fire and killed him.");
        say(slot, " and it killed %s.\n\n", isfemale(cu) ? "her" : "him");
        // For a dead caster the message is turned into type 1 with the target province as its
        // reference. Type 4 is left alone; remote.cpp uses these two numbers for province and
        // battle messages, and a battle message's first reference is a replay seed that must not
        // be overwritten.
        if (slot >= 0 && slot < MAXMSG && msg[slot].msgtype != MSGFREE && msg[slot].msgtype != 4) {
            msg[slot].msgtype = 1;
            msg[slot].ref[0] = lnr;
        }
    }
    // The chance comes from the scale of the province under the dome, but the laboratory lost is
    // the one where the caster stood. A scale of 3 gives 13 in 100, and a scale of -10 or lower
    // gives none.
    if (rndn(100) < getscale(lnr, scale_misfortune) + 10 && clnr >= 1 && clnr < MAXLAND && land[clnr].lab) {
        land[clnr].lab = 0;
        say(slot, " Unfortunatelly the laboratory caught fire from the explosion and was destroyed.\n\n");
    }
    return passes;
}

int frost(int cnr, int lnr, int slot, int e)
{
    const int cu = com[cnr].unr;
    const int nation = ench[e].castnation;
    say(slot, "%s was hit by a powerful frost blast shortly after casting the spell ", com[cnr].name);
    int lost = 0;
    if (!blast(cu, drn(15), wf_cold | wf_armornegating, path_water, &lost)) {
        report(nation, lnr,
               "A spell has been cast at the Frost Dome which in turn blasted the enemy spell caster with frost. "
               "However the enemy spell caster survived the attack.");
        if (lost > 0) say(slot, " but %s survived.\n\n", he(cu));
        else say(slot, " but %s was not injured at all.\n\n", he(cu));
    } else {
        report(nation, lnr,
               "A spell has been cast at the Frost Dome which in turn blasted the enemy spell caster with frost and "
               "killed him.");
        say(slot, " and %s was killed.\n\n", he(cu));
    }
    // The roll does not depend on what the blast did: 30 in 100 spells end here, and the others go
    // on to the next dome, with the caster alive or dead.
    return rndn(100) < 30 ? stopped : passes;
}

int corruption(int cnr, int lnr, int slot, int e)
{
    const int cu = com[cnr].unr;
    const int nation = ench[e].castnation;
    say(slot, "When casting this spell %s was struck by horrifying patterns that was very disturbing to %s mind and "
              "sanity.",
        com[cnr].name, his(cu));
    // The earlier state is kept so that a caster who already had the affliction does not count as
    // struck by this dome.
    const bool sane = (unit[cu].affl & affl_insane) == 0;
    hitunit(-1, cu, static_cast<int64_t>(affl_insane), eff_affliction, wf_mrnegates, 0, 2, path_blood, -1, 0);
    const bool struck = sane && (unit[cu].affl & affl_insane) != 0;
    // Rolled before the reports are written, because the text for an unharmed caster differs
    // between a stopped and a passing spell. The roll is independent of whether the affliction
    // took hold.
    const int res = rndn(100) < 75 ? stopped : passes;
    if (struck) {
        report(nation, lnr,
               "A spell has been cast at the Dome of Corruption which in turn struck the enemy spell caster with "
               "insanity.");
        say(slot, " %s was struck insane by the event.\n\n", com[cnr].name);
    } else {
        say(slot, " %s was unharmed by the event.\n\n", com[cnr].name);
        if (res == passes)
            report(nation, lnr, "A spell has passed through the Dome of Corruption and the enemy spell caster was "
                                "unharmed.");
        else
            report(nation, lnr, "A spell has been stopped by the Dome of Corruption. However the enemy spell caster "
                                "was unharmed.");
    }
    return res;
}

int sevenseals(int cnr, int lnr, int e)
{
    const int nation = ench[e].castnation;
    const int cnat = unit[com[cnr].unr].owner;
    // A caster on the dome holder's team gets through without using up a seal, but only with some
    // astral skill. A teammate without it is stopped and costs a seal like a stranger.
    if (nation >= 0 && sameteam(cnat, nation) && gm(cnr, path_astral) > 0) return passes;
    // eint[0] counts the seals used so far. The third spell makes it 3 and reports 7 - 3 = 4
    // remaining; the seventh makes it 7, reports the end of the dome and clears its enchantment
    // number.
    const int used = ++ench[e].eint[0];
    char t[200];
    if (used < SEALS) {
        std::snprintf(t, sizeof t, "A spell has been stopped by the Dome of Seven Seals. There are %d seals remaining.",
                      SEALS - used);
        report(nation, lnr, t);
    } else {
        report(nation, lnr, "A spell has been stopped by the last seal of the Seven Seals Dome. The Dome has now "
                            "expired.");
        ench[e].enchnr = 0;
    }
    return stopped;
}

// The domes of the province in their fixed order, while the spell still
// passes.
int domes(int cnr, int lnr, int slot, int snr)
{
    // findench gives an index into ench, or a negative number when the province has no such dome.
    // Each later lookup first requires that the spell still passes, so a dome behind the one that
    // stopped it neither rolls nor wears out.
    int e = findench(dome_flamingdeath, lnr, -1);
    int r = passes;
    if (e >= 0) r = flamingdeath(cnr, lnr, slot, e);
    if (r == passes && (e = findench(dome_frost, lnr, -1)) >= 0) r = frost(cnr, lnr, slot, e);
    if (r == passes && (e = findench(dome_corruption, lnr, -1)) >= 0) r = corruption(cnr, lnr, slot, e);
    if (r == passes && (e = findench(dome_astral, lnr, -1)) >= 0 && rndn(100) < 50) {
        report(ench[e].castnation, lnr, "A hostile spell has been stopped by the astral dome.");
        r = stopped;
    }
    if (r == passes && (e = findench(dome_solidair, lnr, -1)) >= 0) {
        // Four spells in five are stopped and leave the dome standing. The fifth goes through, and
        // it is that one which breaks the dome.
        if (rndn(100) < 80) {
            report(ench[e].castnation, lnr, "A hostile spell has been stopped by the dome of solid air.");
            r = stopped;
        } else {
            report(ench[e].castnation, lnr, "A spell has passed through the Dome of Solid Air which in turn shattered "
                                            "into pieces.");
            ench[e].enchnr = 0;
        }
    }
    if (r == passes && (e = findench(dome_forest, lnr, -1)) >= 0 && rndn(100) < 30) {
        r = stopped;
        // Whether the dome burns is rolled only after it has absorbed the spell, so a fire spell
        // destroys it in about 0.30 * 0.50 = 15 of 100 cases. A spell number of 0, as
        // queuespellevent passes, is not treated as fire.
        const bool fire = snr > 0 && snr < MAXSPELLS && spell[snr].path[0] == path_fire;
        if (fire && rndn(100) < 50) {
            report(ench[e].castnation, lnr, "A fire spell has been absorbed by the Forest Dome which in turn caught "
                                            "fire and was destroyed.");
            ench[e].enchnr = 0;
        } else {
            report(ench[e].castnation, lnr, "A spell has been absorbed by the Forest Dome. The dome was not damaged "
                                            "in the process.");
        }
    }
    // Seven Seals comes last, so a seal is spent only on a spell that the other domes here have
    // let through.
    if (r == passes && (e = findench(dome_sevenseals, lnr, -1)) >= 0) r = sevenseals(cnr, lnr, e);
    return r;
}

// Finds the strongest artifact value among the living units in the province, whoever owns them.
// Values do not add up: 20 and 35 give 35. The result is used as a percentage, and 0 means there
// is none.
int domeartifact(int lnr)
{
    int best = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
        const int v = static_cast<int>(unitattr(u, k_domeartifact, 0));
        if (v > best) best = v;
    }
    return best;
}

int randomneighbour(int lnr)
{
    // The neighbour list is filled from the front and ends at the first entry that is not
    // positive. Counting those entries first gives each neighbour the same chance; a province
    // without neighbours yields -1.
    int n = 0;
    while (n < MAXNBR && landmap[lnr].nbr[n] > 0) n++;
    if (n == 0) return -1;
    return landmap[lnr].nbr[rndn(n)];
}

}  // namespace

// Runs the defences in a fixed order (rainbow, misdirection, the other domes, artifacts) until one
// of them changes r from passes. The result is acted on only at the end, where the message is
// written and *lnr may change. The domes can wound or kill the caster and wear out on the way, so
// a call is not a mere query and should be made once per spell.
int passdome(int cnr, int *lnr, int slot, int snr)
{
    // Without a commander there is nobody to strike back at or to compare teams with, so such a
    // spell is let through before com is indexed.
    if (cnr < 0) return passes;
    fatalif(cnr > 49999, "passdome: bad cnr");
    fatalif(com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "passdome: bad unr");
    const int cu = com[cnr].unr;
    const int l = *lnr;
    // A spell on the caster's own province is not a remote one and skips the domes, as does a
    // target outside the map.
    if (l == -1 || l == unit[cu].lnr || l < 1 || l >= MAXLAND) return passes;
    const int cnat = unit[cu].owner;
    int r = passes;

    const int rb = findench(dome_rainbow, -1, -1);
    if (rb >= 0) {
        const int rnat = ench[rb].castnation;
        const bool shields = rnat >= 0 && (sameteam(land[l].owner, rnat) || sameteam(land[l].fortowner, rnat));
        // The chance rises as the scale falls: -3 gives 30 in 100, while 0 or more gives none. The
        // rainbow acts only for a province or fort held by its caster's team, and not against that
        // team's own spells.
        if (rnat >= 0 && !sameteam(cnat, rnat) && shields && rndn(100) < -10 * getscale(l, scale_misfortune)) {
            report(rnat, l, "A hostile spell attack has been averted thanks to the giant rainbow.");
            r = stopped;
        }
    }
    if (r == passes) {
        // Comes before the other domes, so a spell that is turned aside does not reach them: it
        // neither suffers their blasts nor uses up a seal.
        const int e = findench(dome_misdirection, l, -1);
        if (e >= 0 && rndn(100) < 70) {
            report(ench[e].castnation, l, "A hostile spell has been averted by the dome of misdirection.");
            r = deflected;
        }
    }
    if (r == passes) r = domes(cnr, l, slot, snr);
    if (r == passes) {
        const int a = domeartifact(l);
        if (a > 0 && rndn(100) < a) {
            // No dome answers for an artifact: the province's owner hears of
            // it, as he would of a dome of his own.
            report(land[l].owner, l, "A hostile spell has been stopped by the dome artifact.");
            r = stopped;
        }
    }
    if (r == deflected) {
        const int n = randomneighbour(l);
        // The neighbour must also be accepted as a target: stc has to give back the same province.
        // Without a spell number that check is skipped. The neighbour's own domes are not
        // consulted.
        const bool ok = n > 0 && (snr <= 0 || stc(cnr, snr, n, 0) == n);
        if (!ok) {
            say(slot, "The spell missed its intended target province and fizzled out before hitting the neighboring %s.",
                n > 0 ? land[n].name : land[l].name);
            // With nowhere to go the deflection becomes a stop, and *lnr keeps the original
            // target.
            return stopped;
        }
        *lnr = n;
        say(slot, "The spell missed its intended target province and hit the neighboring %s instead.", land[n].name);
        return deflected;
    }
    if (r == stopped) {
        say(slot, "The spell was destroyed by something that protects the province of %s.", land[l].name);
        return stopped;
    }
    return passes;
}

void queuespellevent(int cnr, int kind, int lnr)
{
    if (lnr < 1 || lnr > highestland || kind == 0) return;
    // lnr is this function's own copy, so when misdirection changes it, the event is queued for
    // the neighbour. Slot -1 keeps the messages to the caster silent, but blasts and reports to
    // the dome holders still happen.
    if (passdome(cnr, &lnr, -1, 0) < 1) return;
    // highestspellevent is the last index in use, so 98 is the highest that can be filled. When
    // the queue is full the event is dropped, after the domes have already been rolled.
    if (highestspellevent + 1 >= 99) return;
    highestspellevent++;
    spelleventkind[highestspellevent] = kind;
    spelleventland[highestspellevent] = lnr;
}
