// The lasting conditions of units, once a battle round, and the battle's
// head counts. Every draw is made in the order of the steps below so that a
// replay of the round repeats it.
#include "battle/engine/roundfx.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "battle/combat/damage.h"
#include "battle/combat/onhit.h"
#include "battle/combat/swallow.h"
#include "world/battle/battlefield.h"
#include "battle/setup/batstart.h"
#include "battle/units/batops.h"
#include "battle/units/battlecreate.h"
#include "units/remove.h"
#include "world/battle/shape.h"
#include "world/battle/batlog.h"
#include "world/battle/floattext.h"
#include "battle/magic/blast.h"
#include "battle/magic/hitunit.h"
#include "units/unitfx.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

// The one is widened to 64 bits before the shift; a plain int could not reach bits such as 54 and
// 55 used below.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr ukey uk(int n) { return static_cast<ukey>(n); }

constexpr int NATIONS = 500;
constexpr int GLAMOUR = 7;
constexpr uint64_t HURTS = bit(54);  // damage of a lasting condition

// Lasting conditions in the affliction word.
constexpr int AF_PLAGUE = 3;
// These are bit numbers, not masks: test and clear them through bit().
constexpr int AF_DECAY = 8;
constexpr int AF_BURNING = 9;
constexpr int AF_WASTING = 13;
constexpr int AF_FEEBLEMINDED = 25;
constexpr int AF_CHILLED = 28;
constexpr int AF_MAGGOTS = 40;

// The format must hold exactly one int conversion; text beyond 31 characters is cut off.
void floatnum(int unr, float r, float g, float b, const char *fmt, int v)
{
    char text[32];
    std::snprintf(text, sizeof text, fmt, v);
    floattext_unit(unr, r, g, b, 1.5f, 4.0f, text);
}

// An owner outside the table counts as having no mages. The answer is only as fresh as the last
// countmages, which illusions and false damage both depend on.
int nationmages(int nation) { return nation >= 0 && nation < NATIONS ? mages[nation] : 0; }

bool onfieldnow(const unitrec &u) { return u.lnr >= 0 && onfield(u.batx, u.baty); }

// Ages the unit first, then turns the years into damage with a random rounding. With 5 years and
// no old age the sum is 5 to 14, so one point is lost half the time. A positive 1139 ends the
// decay before any ageing or draw.
void decay(int unr)
{
    unitrec &u = unit[unr];
    if (unitattr(unr, uk(1139), 1) > 0) {
        u.affl &= ~bit(AF_DECAY);
        return;
    }
    const int years = ageunit(unr, 5, 0);
    floatnum(unr, 1, 0.9f, 1, "%d", years);
    const int d = (rndn(10) + 5 * getoldage(unr) + years) / 10;
    if (d > 0) {
        batlog(-1, unr, 3, "%s took %d points of damage from decay", unitname(unr), d);
        damage(-1, unr, d, bit(55) | bit(7), 0, 0);
        floattext_points(unr, d);
    }
    // One round in a hundred gives a chance to shake it off, and only then are the two sums drawn.
    // With magic resistance 10, a must beat s by at least 6.
    if (rndn(100) < 1) {
        const int a = drnsum(6, 2);
        const int s = drnsum(6, 2);
        if (s + 15 < a + getmr(unr)) u.affl &= ~bit(AF_DECAY);
    }
}

// Fire resistance 10 or more takes no damage, 5 to 9 about a quarter of the draw, less than 5 half
// of it rounded up. A draw of 5 gives 3, or 1 or 2 with resistance 5. The fire may go out only
// after it has hurt.
void burning(int unr)
{
    unitrec &u = unit[unr];
    const int d = dn(getsize(unr));
    const int f = static_cast<int>(unitattr(unr, ukey::fireres, 1));
    int x = 0;
    if (f < 10) {
        x = (d + 1) / 2;
        if (f >= 5) x = (x + rndn(2)) / 2;
    }
    floatnum(unr, 1, 0.4f, 0.5f, "%d", x);
    batlog(-1, unr, 3, "%s took %d points of damage from burning", unitname(unr), x);
    dbg2("Burning: ");
    damage(-1, unr, x, HURTS, 0, 0);
    const bool doused = weatherrain(u.lnr) || !firevulnerable(unr);
    // The chance in percent that the fire dies. Resistance 3 at scale 0 gives 31; rain or a unit
    // that fire cannot harm adds 100. The floor of 1 means no fire is bound to last forever.
    const int out = std::max(1, 2 * f + 5 * getscale(u.lnr, 2) + 25 + (doused ? 100 : 0));
    if (rndn(100) < out) u.affl &= ~bit(AF_BURNING);
}

// The keys a unit's round asks, read in one walk while nothing has been
// written yet: the lasting hurt of its ground, the curse, what lets it heal,
// and (while the battle is fought) what it summons and spreads.
enum { rk_land, rk_sea, rk_curse, rk_healdraw, rk_uwregen, rk_regen, rk_undregen, rk_reconst, rk_count };
// The order must match the enum above, since answers are picked out of the walk by those
// positions.
constexpr ukey roundkeys[rk_count] = {uk(526), uk(258), uk(250),  uk(1037),
                                      uk(1067), ukey::regeneration, uk(1068), uk(1069)};
// The battle summons' own nine keys first, then the one called near an
// enemy and the affliction spread to neighbours.
enum { sk_near = 9, sk_spread, sk_count };
// Positions matter here too: roundeffects tests the first sk_near answers as one group to decide
// whether battlesummons is worth calling.
constexpr ukey summonkeys[sk_count] = {uk(395), uk(396), uk(397), uk(398), uk(399), uk(400),
                                       uk(401), uk(402), uk(394), uk(1050), uk(1052)};

// Each key array gets its own list, built at the first call and kept from then on.
template <const auto &keys>
const attrkeylist &keylist()
{
    static const attrkeylist kl = attrkeys(std::data(keys), ~0u, int(std::size(keys)));
    return kl;
}

// Battle summoners call a few creatures every round, fewer as the battle
// drags on and none from round 45.
void battlesummons(int unr)
{
    const unitrec &u = unit[unr];
    // A percentage per try: 100 up to round 20, 60 in round 30, 4 in round 44. Later it is zero or
    // less, so every try fails though its draw is still made.
    const int c = 4 * (25 - std::max(batround - 20, 0));
    auto call = [&](int64_t m, int tries) {
        for (int t = 0; t < tries; t++)
            if (rndn(100) < c) newtempunit(static_cast<int>(m), u.batx, u.baty, u.owner, -1, TEMP_SUMMONED);
    };
    // Keys 395 to 400 get up to k - 1 tries: 395 none or one, 400 none to six. A key that is not
    // set draws nothing.
    for (int k = 2; k <= 7; k++) {
        const int64_t m = unitattr(unr, uk(393 + k), 1);
        if (m != 0) call(m, rndn(k));
    }
    int64_t m = unitattr(unr, uk(401), 1);
    if (m != 0) call(m, dn(2));
    m = unitattr(unr, uk(402), 1);
    if (m != 0) call(m, dn(3));
    m = unitattr(unr, uk(394), 1);
    // A positive scale takes tries away. A draw of 2 at scale 3 leaves -1, and the loop in call
    // then does not run.
    if (m != 0) call(m, dn(4) - std::max(getscale(batland, 2), 0));
}

// True when the unit healed or drew for it.
bool regenerate(int unr)
{
    unitrec &u = unit[unr];
    const int maxhp = getmaxhp(unr);
    if (u.hp <= 0 || u.hp >= maxhp) return false;
    // Monster attribute 1070 caps how far healing can go; 0 means up to full hit points. A unit
    // already at the cap leaves before the draw.
    int limit = u.mnr >= 0 && u.mnr < monstercap ? monattr(u.mnr, uk(1070)) : 0;
    if (limit == 0) limit = maxhp;
    if (u.hp >= limit) return false;
    int h = regenhp(unr);
    const bool drew = unitattr(unr, uk(1037), 1) > 0;
    if (drew) h += rndn(2);
    // A draw that came to nothing is still reported, because the caller must know that the random
    // sequence moved on.
    if (h <= 0) return drew;
    int hp = u.hp + h;
    floatnum(unr, 0.7f, 1, 0.7f, "+%d", h);
    // The number shown is the full amount even when the cap trims it: 18 of 20 hit points healing
    // 5 shows +5 and ends at 20.
    hp = std::max(std::min(limit, hp), 1);
    u.hp = static_cast<int16_t>(hp);
    return true;
}

// The fade adds up attribute 1120, one for a commander with more than 2 in GLAMOUR, and two when
// the opposing side has no mages. With all but the attribute that is 3 points a round, never more
// than the unit carries.
void falsefade(int unr)
{
    unitrec &u = unit[unr];
    if (u.falsedamage <= 0) return;
    dbg("%s (unr %d) false damage check\n", unitname(unr), unr);
    int t = static_cast<int>(unitattr(unr, uk(1120), 1));
    const int c = u2c(unr);
    if (c >= 0 && gm(c, GLAMOUR) > 2) t++;
    const int opp = u.owner == leftplayer ? rightplayer : leftplayer;
    if (nationmages(opp) < 1) t += 2;
    if (t <= 0) return;
    const int fade = std::min<int>(t, u.falsedamage);
    batlog(unr, -1, 3, "%s got rid of %d points of false damage", unitname(unr), fade);
    floatnum(unr, 1, 0.7f, 1, "+%d", fade);
    u.falsedamage = static_cast<int16_t>(u.falsedamage - fade);
}

// Some units spread their affliction to enemies beside them.
void afflictneighbours(int unr)
{
    const unitrec &u = unit[unr];
    const int64_t a = unitattr(unr, uk(1052), 1);
    if (a == 0 || u.hp <= 0 || u.batx == -2 || !onfield(u.batx, u.baty) || !enemynear(unr)) return;
    int n = static_cast<int>(unitattr(unr, uk(1053), 1));
    // The whole value is compared, so bit 14 mixed with other bits does not count.
    const bool webs = a == int64_t(bit(14));
    for (int t = 0; t < 36; t++) {
        const int x = u.batx - 1 + rndn(3);
        const int y = u.baty - 1 + rndn(3);
        if (!onfield(x, y)) continue;
        const int v = battlefield.unit[x][y][0];
        if (v < 0 || unit[v].owner == u.owner || unit[v].owner == OBJECTNATION) continue;
        blastsquare(unr, x, y, 10, a, 1, 11, bit(7) | bit(12) | bit(46), webs ? 4 : 0, 10189, 9, 1, webs ? 3 : 6, 0, 0,
                    0, 0, 0);
        // Attribute 1053 is the number of strikes, with at least one: 0 and 1 both give one, 3
        // gives three.
        if (n < 2) return;
        n--;
    }
}

}  // namespace

// A negative value turns off the shared walk in roundeffects, so each key is asked for singly when
// it is needed.
int roundfxmode = 0;

// Returns 1 when some step may have drawn or changed something, 0 for a quiet round or a dead or
// absent unit. With summons set, a living unit gives 1 every time. Damage does not end the round
// early; later steps that need a living unit test the hit points themselves.
int roundeffects(int unr, int summons)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "roundeffects: bad unr");
    unitrec &u = unit[unr];
    if (u.hp <= 0) return 0;
    fatalif(u.owner < 0, "bad player");
    // Taken before any step runs, so a fire lit during this round's steps first burns in the next.
    const bool wasburning = (u.affl & bit(AF_BURNING)) != 0;
    const bool sea = u.lnr >= 0 && issea(u.lnr);
    // Whether any step below found something to do: set before the step
    // draws, writes or hurts. Everything else only looks.
    bool acted = u.batx == -2;
    // The walk's answers stand while no step has written anything: every
    // step that writes sets acted first, and a swallowed unit is digested
    // before the walk could be used.
    int64_t rk[rk_count];
    bool same = roundfxmode >= 0 && !acted;
    if (same) unitattrs(unr, keylist<roundkeys>(), 1, rk);
    auto key = [&](int k) { return same ? rk[k] : unitattr(unr, roundkeys[k], 1); };

    swalloweffect(unr);
    if (getunitfx(unr, uk(186)) > 0) {
        acted = true;
        lowerfx(unr, uk(186), 1);
    }
    if (getunitfx(unr, uk(255)) > 0) {
        acted = true;
        lowerfx(unr, uk(255), 1);
    }

    // Illusions last only while a glamour mage of their nation upholds them.
    if (u.mnr >= 0 && u.mnr < monstercap && (monster[u.mnr].flags & mf_illusion) && nationmages(u.owner) < 1) {
        acted = true;
        // Each round without a mage is an even chance, so an illusion may outlast its last mage by
        // some rounds.
        if (rndn(100) < 50) {
            batlog(-1, unr, 3, "%s dissolved due to no glamour mages", unitname(unr));
            hitgroup(-1, unr, 999, 36, bit(54) | bit(7), 0, 1, 4, -1);
            slaygroup(unr);
        }
    }

    if (u.poison > 0) {
        acted = true;
        const int p = u.poison;
        // A tenth of the poison plus one, so it always runs out: 25 deals 3 and leaves 22. The
        // store is lowered before the damage is dealt.
        const int amount = std::min(p / 10 + 1, p);
        u.poison = static_cast<uint8_t>(p - amount);
        floatnum(unr, 0, 0.8f, 0, "%d", amount);
        batlog(-1, unr, 3, "%s took %d points of damage from the lingering poison", unitname(unr), amount);
        damage(-1, unr, amount, bit(54) | bit(13), 0, 0);
    }

    // Each flag that is set has its own draw and a one in five chance to end; a flag not set draws
    // nothing.
    for (int b : {38, 54})
        if (u.flags2 & bit(b)) {
            acted = true;
            if (rndn(100) < 20) u.flags2 &= ~bit(b);
        }

    if (u.affl & bit(AF_DECAY)) {
        acted = true;
        decay(unr);
    }

    if (u.affl & bit(AF_MAGGOTS)) {
        acted = true;
        const bool undead = isundead(unr) != 0;
        const int d = undead ? 2 : 1;
        floatnum(unr, 1, 0.4f, 0.5f, "%d", d);
        batlog(-1, unr, 3, "%s took %d points of damage from maggots", unitname(unr), d);
        damage(-1, unr, d, bit(55) | bit(7), 0, 0);
        // The undead lose twice as much, never shake the maggots off here and make no draw for it.
        if (!undead && rndn(100) < 20) u.affl &= ~bit(AF_MAGGOTS);
    }

    // Once a step has acted, the walk's answers may be stale, so key asks afresh. Nothing sets
    // same back to true later in the round.
    same = same && !acted;
    if (u.lnr >= 0 && key(sea ? rk_sea : rk_land) > 99) {
        acted = true;
        damage(-1, unr, 1, HURTS, 0, 0);
    }

    if (wasburning) {
        acted = true;
        burning(unr);
    }

    if (u.affl & bit(AF_WASTING)) {
        acted = true;
        if (isliving(unr)) {
            const int r = rndn(20);
            addfatigue(unr, 10, 0);
            // The draw rounds a twentieth of full hit points up or down at random: 50 gives 2 or
            // 3, 10 gives 0 or 1. It is made before the fatigue is added.
            const int d = (getmaxhp(unr) + r) / 20;
            floatnum(unr, 1, 0, 0, "%d", d);
            damage(-1, unr, d, HURTS, 0, 0);
            // Percent chance to recover: regeneration 50 without the healing draw gives 60, halved
            // to 30 at sea. A unit that is not living simply loses the affliction.
            int g = getregenpct(unr) + (unitattr(unr, uk(1037), 1) > 0 ? 60 : 10);
            if (sea) g /= 2;
            if (rndn(100) < g) u.affl &= ~bit(AF_WASTING);
        } else {
            u.affl &= ~bit(AF_WASTING);
        }
    }

    if (u.affl & bit(AF_CHILLED)) {
        acted = true;
        const int cres = static_cast<int>(unitattr(unr, ukey::coldres, 1));
        int f = dnsum(6, 2);
        if (cres > 4) f = (f + 1) / 2;
        addfatigue(unr, f, 0);
        floatnum(unr, 0.5f, 0.5f, 1, "%d", f);
        if (coldvulnerable(unr)) {
            // The scale works against burning's: a higher value puts fires out sooner but keeps
            // the chill longer. Scale 3 without resistance leaves 10 percent. A unit that cold
            // cannot harm takes this one dose of fatigue and is then free.
            if (rndn(100) < std::max(1, cres - 5 * getscale(u.lnr, 2) + 25)) u.affl &= ~bit(AF_CHILLED);
        } else {
            u.affl &= ~bit(AF_CHILLED);
        }
    }

    same = same && !acted;
    const int64_t curse = key(rk_curse);
    if (curse > 0 && getenc(unr, 0) > 0) {
        acted = true;
        const int s = drnsum(8, 2);
        hitunit_s(-1, unr, s, 3, HURTS, 1, 2, 0);
        floatnum(unr, 0.5f, 0.5f, 1, "%d", s);
        // Shaking it off removes the whole value read before the blow. Magic resistance 12 needs a
        // sum of 11 or more.
        if (getmr(unr) + drnsum(6, 2) > 22) lowerfx(unr, uk(250), curse);
    }

    // No step here cures the plague; it costs fatigue every round and a hit point about half the
    // time.
    if ((u.affl & bit(AF_PLAGUE)) && !isdemon(unr) && !isundead(unr) && unitattr(unr, ukey::stonebeing, 1) <= 0) {
        acted = true;
        addfatigue(unr, drn(4), 0);
        const int g = rndn(2);
        if (g > 0) {
            batlog(-1, unr, 3, "%s took %d point of damage from the plague", unitname(unr), g);
            damage(-1, unr, g, HURTS, 0, 0);
        }
    }

    same = same && !acted;
    // What the unit summons and spreads, read while the walk stands; with
    // none of it the summoning calls nothing and writes nothing.
    int64_t sk[sk_count];
    bool summoner = true;
    if (summons && same) {
        unitattrs(unr, keylist<summonkeys>(), 1, sk);
        summoner = std::any_of(sk, sk + sk_near, [](int64_t v) { return v != 0; });
    }

    // From here acted and same part ways: acted is set even when nothing is summoned, while same
    // is cleared by hand only where something may be written.
    if (summons && u.hp > 0 && onfieldnow(u)) {
        acted = true;
        if (summoner) {
            same = false;
            battlesummons(unr);
        }
    }

    // Nothing heals a unit without regeneration of any kind or the healing
    // draw: it neither heals nor draws, whatever its hit points.
    const bool healless = same && key(rk_healdraw) <= 0 && key(rk_uwregen) == 0 && key(rk_regen) == 0 &&
                          key(rk_undregen) == 0 && key(rk_reconst) == 0 && !(u.flags2 & bit(29));
    if (!healless && regenerate(unr)) {
        acted = true;
        same = false;
    }
    // Tested before falsefade, which may bring the value to zero.
    if (u.falsedamage > 0) {
        acted = true;
        same = false;
    }
    falsefade(unr);

    const int64_t swarm = getunitfx(unr, uk(339));
    if (swarm > 0 && swarm < monstercap && u.hp > 0 && u.fatigue < 100) {
        acted = true;
        same = false;
        if (rndn(100) < 20) {
            batlog(unr, -1, 3, "%s reformed into a %s", unitname(unr), monster[swarm].name);
            // The shape changes before the hit points are set, so getmaxhp answers for the new
            // shape.
            u.mnr = static_cast<int16_t>(swarm);
            u.hp = static_cast<int16_t>(getmaxhp(unr));
            dbg("reformshape: %s now has %d HP\n", unitname(unr), u.hp);
            clearunitfx(unr, uk(339));
            u.affl &= ~bit(AF_FEEBLEMINDED);
        }
    }

    if (summons) {
        acted = true;
        if (!same || sk[sk_near] != 0 || sk[sk_spread] != 0) {
            const int64_t m = unitattr(unr, uk(1050), 1);
            // Unlike the battle summons, this one comes without a roll, once in each round that an
            // enemy is near.
            if (m != 0 && u.hp > 0 && onfieldnow(u) && enemynear(unr))
                newtempunit(static_cast<int>(m), u.batx, u.baty, u.owner, -1, TEMP_SUMMONED);
            afflictneighbours(unr);
        }
    }

    // Comes last, so the shape is judged by the hit points left after all hurt and healing.
    if (u.hp > 0) {
        const int16_t was = u.mnr;
        hpshapechange(unr);
        if (u.mnr != was) acted = true;
    }
    return acted ? 1 : 0;
}

// Counts living units in the battle's land that have no master. The total grows only together with
// a nation's count, which enemycount relies on; without a battle land all stay zero.
void countfield()
{
    std::fill(fieldcount, fieldcount + NATIONS, 0);
    fieldcounttotal = 0;
    if (batland < 0) return;
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
        const unitrec &u = unit[i];
        if (u.hp <= 0 || u.lnr != batland || u.master >= 0 || u.owner < 0 || u.owner >= NATIONS) continue;
        fieldcount[u.owner]++;
        fieldcounttotal++;
    }
}

// Goes by commanders rather than units. One counts once, through a GLAMOUR level or an item with
// 1038, if its unit passes the same tests as in countfield.
void countmages()
{
    std::fill(mages, mages + NATIONS, 0);
    if (batland < 0) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int unr = com[c].unr;
        if (unr < 0 || unr >= MAXUNITS) continue;
        const unitrec &u = unit[unr];
        if (u.hp <= 0 || u.lnr != batland || u.master >= 0 || u.owner < 0 || u.owner >= NATIONS) continue;
        if (gm(c, GLAMOUR) > 0 || getitemfx(c, uk(1038), 1) > 0) mages[u.owner]++;
    }
}

int fieldcountof(int unr)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "fieldcountof: bad unr");
    const int n = unit[unr].owner;
    return n >= 0 && n < NATIONS ? fieldcount[n] : 0;
}

// Everyone not of the unit's own nation counts: 30 on the field and 12 of its own gives 18. A
// negative unit has no side and gets the whole field.
int enemycount(int unr)
{
    if (unr < 0) return fieldcounttotal;
    fatalif(unr >= MAXUNITS, "enemycount: bad unr");
    return fieldcounttotal - fieldcountof(unr);
}

int castallout(int cnr)
{
    if (cnr < 0) return 0;
    const int n = comnation(cnr);
    if (n < 0) return 0;
    // A nation with overkill set is refused through round 7, whatever armyrouted says.
    if (n < NATIONS && overkill[n] != 0 && batround < 8) return 0;
    return armyrouted == -1 || armyrouted == n ? 1 : 0;
}
