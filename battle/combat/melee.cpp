// Melee. A unit next to an enemy arms a strike with a short random delay;
// when the delay runs out it goes through its weapons, and each blow rolls
// attack against defence: a clean hit, a hit on the shield or a miss. Big
// units may trample a neighbouring square instead.
#include "battle/combat/melee.h"

#include <algorithm>
#include <cstdlib>

#include "battle/batsound.h"
#include "battle/combat/auraweapon.h"
#include "battle/combat/damage.h"
#include "battle/combat/morale.h"
#include "battle/combat/onhit.h"
#include "battle/combat/swallow.h"
#include "battle/engine/batlookup.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/battle/sqgen.h"
#include "world/battle/bfquery.h"
#include "battle/field/clouds.h"
#include "battle/orders/missile.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "world/battle/batlog.h"
#include "battle/magic/areahit.h"
#include "battle/magic/blast.h"
#include "battle/magic/hitunit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/combatterms.h"
#include "world/units/combatval.h"
#include "world/units/hitloc.h"
#include "world/units/mountgroup.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitweapons.h"
#include "world/units/sidegen.h"
#include "world/units/xpitem.h"

// The unit whose blow is being worked out, or -1 between blows. ma, maa and trample set it just
// before their rolls and clear it at the end, so an early return must come before it is set.
int curattacker = -1;

namespace {

constexpr ukey wk(int n) { return static_cast<ukey>(n); }
// The one is made 64 bits wide before the shift because flag words here use bits above 31, such as
// 56.
constexpr uint64_t B(int n) { return uint64_t{1} << n; }

// Longest chain of secondary weapons followed; mod data may form a loop.
constexpr int MAXCHAIN = weapchainmax;

// The bounds are tested before the unit is read, so an empty slot's -1 may be passed in.
bool alive(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

bool enemyof(int u, int v)
{
    // Only v is checked for range and life; u must already be a valid unit number. Battlefield
    // objects are nobody's enemy.
    return alive(v) && unit[v].owner != unit[u].owner && unit[v].owner != OBJECTNATION;
}

bool outofreach(int v) { return airborne(v) == 2; }

// Effects that are not physical: a shield's protection does not count.
bool nonphysical(int e)
{
    switch (e) {
    case 4: case 10: case 11: case 15: case 17: case 23: case 27: case 54: case 81: case 101: case 108:
        return true;
    default:
        return e >= 500 && e <= 699;
    }
}

// Effects that blowchain leaves out of the log when they come from a secondary weapon rather than
// from the weapon that struck.
bool nohitline(int e) { return e == 4 || e == 10 || e == 11 || e == 66 || e == 67; }

void harass(int v)
{
    // The cap keeps the sum inside 16 bits: at 100 a blow, 250 blows fill it from zero and further
    // ones change nothing.
    unit[v].harassment = static_cast<int16_t>(std::min(25000, unit[v].harassment + 100));
}

// The square a unit's blow comes from or lands on: its group master's, or
// its carrier's.
void blowpos(int u, int *x, int *y)
{
    int m = u;
    if (unit[u].master >= 0) m = mountgroupmbr(u, 0);
    if (m < 0) m = u;
    // A batx of -2 means the unit is carried and baty holds the carrier's unit number instead of a
    // row. This comes after the group step, so a carried group also ends at the carrier's square.
    if (unit[m].batx == -2 && unit[m].baty >= 0 && unit[m].baty < MAXUNITS) m = unit[m].baty;
    *x = unit[m].batx;
    *y = unit[m].baty;
}

// Clouds the weapon leaves on the victim's square, then the always-applied
// area secondaries.
void aftereffects(int attacker, int w, int victim, bool stunless, uint64_t)
{
    // strike's outcome is not passed in, so what follows happens on a miss as well as on a hit.
    int vx = -1, vy = -1;
    blowpos(victim, &vx, &vy);
    for (int s = 1; s <= 7; s++) {
        // Attributes 916 to 922 hold the strengths of cloud kinds 1 to 7; attribute 923 is shared
        // by them all and, when above 1, spreads the cloud beyond the one square.
        const int k = weaponattr(w, wk(915 + s));
        if (k <= 0 || !onfield(vx, vy)) continue;
        const int spread = weaponattr(w, wk(923));
        if (spread > 1) spreadcloud(vx, vy, k, spread, s);
        else setcloud(vx, vy, k, s);
    }
    (void)stunless;
    int cur = w, links = 0;
    // A negative secondary is one that always applies. The walk stops at the first link that has
    // range, or whose secondary is positive or zero.
    while (cur > 0 && cur < weaponcap && weapon[cur].range == 0 && weapon[cur].secondary < 0) {
        if (++links > MAXCHAIN) {
            batlog(attacker, -1, 4, "infinite nextweapon loop '%s'", weapon[w].name);
            break;
        }
        cur = -weapon[cur].secondary;
        fatalif(cur > 3999, "ma: bad nextw");
        const weaprec &c = weapon[cur];
        // Only area links strike here. blowchain passes these same links over, so they go off
        // once; links without an area are left to blowchain and need a blow that landed.
        if (c.aoe > 0 && onfield(vx, vy)) {
            batlog(attacker, victim, 4, "%s attacks with %s", unitname(attacker), c.name);
            blastsquare(attacker, vx, vy, c.att + (attacker >= 0 ? getatt(attacker) : 0), c.dmg, c.aoe, c.effect,
                        c.flags, 0, c.explspr[0], c.explspr[1], 0, 0, 0, cur, -1, 0, 0);
        }
    }
}

// The chain of a blow that landed (clean or on the shield). aura marks a
// blow of an aura weapon.
void blowchain(int attacker, int w, int victim, bool shieldhit, uint64_t extra, uint64_t stun, bool aura,
               uint64_t vflags2)
{
    // landed counts direct hits and idx counts links followed, so a blow whose early links were
    // area blasts still gets its on-hit effects at its first direct hit.
    int cur = w, landed = 0, idx = 0, p = 0;
    bool gotp = false, viaalways = false;
    // The victim's state before the chain is kept so that hitresulttext can be given it after each
    // hit.
    const uint64_t affl0 = unit[victim].affl;
    const int eyes0 = static_cast<int>(ufx(victim, wk(802))), arms0 = static_cast<int>(ufx(victim, wk(800)));
    int pen = 0;
    while (cur > 0 && cur < weaponcap) {
        const weaprec &c = weapon[cur];
        // Links that are skipped or strike as an area leave result at 1, so the chain goes on past
        // them as if they had succeeded.
        int result = 1;
        bool skipdirect = false;
        // The shield's protection is asked for once per blow, at the first physical link, and the
        // same value then serves the links after it.
        if (shieldhit && !gotp && !nonphysical(c.effect)) {
            p = getshldprt2(victim);
            gotp = true;
        }
        int64_t dmg = c.dmg;
        // A corroded weapon deals less, in an aura as in the hand.
        if (hasbit(unit[attacker].affl, 42) && (c.flags & wf_mundane) && (c.flags & wf_ironweapon) &&
            c.effect == 2) {
            // Piercing and blunt together lose 2 or 1 at even odds, blunt alone 1, piercing or
            // slashing otherwise 2. A slashing weapon of damage 10 thus strikes for 8.
            int loss = 0;
            if ((c.flags & wf_pierce) && (c.flags & wf_blunt)) loss = rndn(100) < 50 ? 2 : 1;
            else if (c.flags & wf_blunt) loss = 1;
            else if (c.flags & (wf_pierce | wf_slash)) loss = 2;
            if (loss > 0) batlog(attacker, victim, 4, "Damaged weapon reduced damaged by %d", loss);
            dmg -= loss;
        }
        // A weapon with attribute 619 does nothing to a victim that cannot see. Only the direct
        // hit is dropped; its secondaries still get their turn.
        if (weaponattr(cur, wk(619)) > 0 && (!notblind(victim) || isblinded(victim))) {
            batlog(attacker, victim, 3, "%s's attack with %s had no effect", unitname(attacker), c.name);
            skipdirect = true;
        } else if (viaalways && c.aoe > 0) {
            skipdirect = true;  // left for the always-applied pass
        } else if (c.aoe > 0) {
            int vx = -1, vy = -1;
            blowpos(victim, &vx, &vy);
            batlog(attacker, victim, 3, "%s attacks with %s", unitname(attacker), c.name);
            // The victim's place may be off the field, and then the blast is left out while the
            // chain carries on.
            if (onfield(vx, vy))
                blastsquare(attacker, vx, vy, c.att + getatt(attacker), dmg, c.aoe, c.effect,
                            c.flags | ((c.flags & wf_natural) ? 0 : extra), stun, c.explspr[0], c.explspr[1], 0, 0,
                            0, cur, -1, 0, 0);
            skipdirect = true;
        } else if (unit[victim].hp <= 0) {
            // A victim killed by an earlier link takes no more direct hits, but the walk continues
            // because a later area link can still strike others on the square.
            skipdirect = true;
        }
        if (!skipdirect) {
            const int l = hitloc(attacker, victim, c.len, c.flags);
            // The attacker's attribute 162 counts only for a weapon carrying attribute 611;
            // otherwise 0 is passed on.
            pen = weaponattr(cur, wk(611)) > 0 ? static_cast<int>(uattr(attacker, wk(162))) : 0;
            const int rmode = weaponattrdef(cur, wk(163), -1);
            // Flags from the striker's nature are withheld link by link, so a natural secondary
            // goes without them even when the main weapon had them.
            const uint64_t flags = c.flags | ((c.flags & wf_natural) ? 0 : extra);
            result = hitunit(attacker, victim, dmg, c.effect, flags, stun, pen, rmode, l, p);
            // The weapon that struck is always reported; a secondary with one of the nohitline
            // effects works silently.
            if (!(idx > 0 && nohitline(c.effect))) {
                if (c.effect == 11) {
                    const bool ok = result >= 1;
                    // For effect 11 the dmg field is compared with single bits, not read as
                    // points, so the wording of the log is chosen by the bit.
                    if (c.dmg == static_cast<int64_t>(B(50)))
                        batlog(attacker, victim, 3, ok ? "%s entangled %s in a net" : "%s failed to entangle %s",
                               unitname(attacker), unitname(victim));
                    else if (c.dmg == static_cast<int64_t>(B(29)))
                        batlog(attacker, victim, 3, ok ? "%s webbed %s" : "%s failed to web %s", unitname(attacker),
                               unitname(victim));
                    else
                        batlog(attacker, victim, 3, ok ? "%s affected %s" : "%s failed to affect %s",
                               unitname(attacker), unitname(victim));
                } else {
                    const char *out = hitresulttext(victim, affl0, eyes0, arms0);
                    if (shieldhit)
                        batlog(attacker, victim, 3, "%s hit %s on the shield and %s with %s for %d points of damage %s",
                               unitname(attacker), unitname(victim), armorlocname(l), c.name, result, out);
                    else
                        batlog(attacker, victim, 3, "%s hit %s in %s with %s for %d points of damage %s",
                               unitname(attacker), unitname(victim), armorlocname(l), c.name, result, out);
                }
            }
            // Weapon effects, on-hit effects and retaliation belong to the blow, not to the link:
            // they run at the first direct hit only, or a chain of three would trigger the
            // victim's retaliation three times.
            if (landed == 0) {
                weaponfx(attacker, victim, cur, result, l, aura ? 0 : static_cast<int>(stun ? 0x20 : 0));
                applyifhiteffects(attacker, victim, cur, -1, result, l, aura ? pen : 0, aura ? rmode : -1);
                retaliate(attacker, victim, cur, result, l, vflags2);
            }
            // Unlike the block above, this runs for each direct hit of the chain.
            harvestgem(attacker, victim, cur);
            landed++;
        }
        // Each mundane iron link used in the hand has one chance in four of marking the attacker
        // with affliction 42. That is the mark tested above, so the loss of damage can begin with
        // the next link of this same chain.
        if (!aura && hasbit(unit[attacker].affl, 41) && (c.flags & wf_mundane) && (c.flags & wf_ironweapon) &&
            rndn(100) < 25)
            unit[attacker].affl |= B(42);
        // The sign says when the secondary applies: positive needs success, negative applies
        // regardless, and 0 ends the chain. The weapon number is the value without its sign.
        const int next = c.secondary;
        if (next == 0) break;
        const int nw = std::abs(next);
        fatalif(nw > 3999, aura ? "maa: bad nextw" : "ma: bad nextw");
        // A positive secondary without an area is dropped when this link had a result below 1, as
        // when a hit does 0 damage. One with an area goes off all the same.
        if (next > 0 && weapon[nw].aoe <= 0 && result < 1) break;
        if (aura) dbg("maa: nextw '%s', aoe %d, hittype %d, q %d\n", weapon[nw].name, weapon[nw].aoe, c.effect, result);
        else if (debuglevel >= 1) dbg("ma: %s nextw '%s', aoe %d, hittype %d, q %d\n", unitdesc(attacker), weapon[nw].name,
                 weapon[nw].aoe, c.effect, result);
        if (++idx >= MAXCHAIN) {
            batlog(attacker, victim, 4, "infinite nextweapon loop '%s'", weapon[w].name);
            break;
        }
        // Remembered for the next turn of the loop, where an area weapon reached through a
        // negative link is left to aftereffects.
        viaalways = next < 0;
        cur = nw;
    }
}

// The hit flags a striker's nature adds to a blow of the weapon.
uint64_t blowextra(int striker, const weaprec &wr)
{
    // Flag 19 adds its bit only to piercing or slashing weapons, while the other two add theirs to
    // any weapon. blowchain later removes the result from links marked natural.
    const unitrec &r = unit[striker];
    uint64_t extra = 0;
    if (hasbit(r.flags, 19) && (wr.flags & (wf_pierce | wf_slash))) extra |= 0x40;
    if (hasbit(r.flags, 20)) extra |= 0x80;
    if (uattr(striker, wk(542)) > 0) extra |= B(56);
    return extra;
}

// One blow, of a wielded weapon or of an aura: attack against defence, each
// with two open-ended dice; a blow that beats the defence only by less than
// the victim's shield lands on the shield. A landed blow runs its chain.
void strike(int striker, int victim, int w, int attack, uint64_t extra, uint64_t stun, bool aura, uint64_t vflags2)
{
    const weaprec &wr = weapon[w];
    const int A = attack + drnsum(6, 2);
    // Fatigue takes one point of defence per full 10, at most 10: a victim at 45 loses 4, one at
    // 100 or more loses 10.
    int D = getdef(victim, 2) + drnsum(6, 2) - std::min(10, unit[victim].fatigue / 10);
    if (uattr(victim, wk(255)) > 0 && rndn(100) < 50) D -= drn(6);

    int ax = -1, ay = -1;
    blowpos(striker, &ax, &ay);
    // Counted before the outcome is known, so a missed blow harasses the victim as much as one
    // that lands.
    harass(victim);
    if (wr.sound > 0) batsound(wr.sound, bv_soundvol(), soundpan(ax), 50);

    batlog(striker, victim, 4, "Attack roll %d vs defence roll %d", A, D);
    bool hit = false, shieldhit = false;
    // The attack must be strictly higher, so a tie goes to the defender.
    if (D < A) {
        hit = true;
    } else {
        const int s = getshlddef(victim);
        // With an attack of 14 and a shield of 3, a defence of 15 puts the blow on the shield,
        // since 12 is below 14. A defence of 17 leaves 14 against 14, which is a miss.
        if (s >= 1 && D - s < A) hit = shieldhit = true;
    }
    if (hit) blowchain(striker, w, victim, shieldhit, extra, stun, aura, vflags2);
    else batlog(striker, victim, 3, "%s missed %s", unitname(striker), unitname(victim));
}

}  // namespace

int sqslot(int x, int y, int slot)
{
    if (!onfield(x, y) || slot < 0 || slot >= BFSQUNITS) return -1;
    // A slot list ends at its first -1, so anything behind such a gap is treated as not there. Off
    // the field or out of the slot range the answer is -1 too, and callers need no check of their
    // own.
    for (int i = 0; i < slot; i++)
        if (battlefield.unit[x][y][i] == -1) return -1;
    return battlefield.unit[x][y][slot];
}

int sqmaxsize(int x, int y)
{
    // Friend and foe are measured alike, riders by their mounted size. An empty square or one off
    // the field gives 0.
    int best = 0;
    for (int i = 0; i < BFSQUNITS; i++) {
        const int u = sqslot(x, y, i);
        if (u == -1) break;
        if (u < 0 || u >= MAXUNITS) continue;
        best = std::max(best, getmountedsize(u));
    }
    return best;
}

bool isrightplayer(int unr) { return unr >= 0 && unr < MAXUNITS && unit[unr].owner == rightplayer; }

// Puts a unit on another square. A bad unit gives -1 and a bad square -2, both before anything is
// moved; after that the old square is given up first and deploy's own result is returned.
int resquare(int unr, int x, int y)
{
    if (unr < 0 || unr >= MAXUNITS) return -1;
    if (!onfield(x, y)) return -2;
    unsquare(unr);
    return deploy(unr, x, y, 0);
}

bool facingeach(int a, int b)
{
    const unitrec &ra = unit[a], &rb = unit[b];
    // Facing 0 looks towards higher x and 1 towards lower x. Units in the same column count as
    // facing each other however they are turned.
    if (ra.batx == rb.batx) return true;
    if (ra.batx > rb.batx) return ra.facing == 1 && rb.facing == 0;
    return ra.facing == 0 && rb.facing == 1;
}

bool weaponusable(int unr, int wnr)
{
    // On land any weapon number passes, even 0. In a sea province the number must be valid and the
    // weapon must carry wf_uwok.
    return !seaprov(unitprov(unr)) || (wnr > 0 && wnr < weaponcap && (weapon[wnr].flags & wf_uwok));
}

bool cantrample(int unr, int x, int y)
{
    if (!onfield(x, y) || sqslot(x, y, 0) < 0) return false;
    const int big = sqmaxsize(x, y);
    // The biggest unit on the square decides, and equal size is enough: a trample size of 4 goes
    // over a square whose largest is 4, but not over one holding a 5.
    return big > 0 && tramplesize(unr) >= big;
}

// Chooses how enemyaround looks: negative takes the plain scan only, 1 runs both and compares
// them, other values use the kept owners alone.
int lookmode = 0;
// Times the kept answer and the plain scan disagreed. It can only grow while lookmode is 1.
int64_t lookmisses = 0;
// Occupied squares whose owner was taken from a valid keep instead of being worked out again.
int64_t lookhits = 0;

namespace {

// A crowd stands mostly among friends: each one is passed over by its
// owner before its life is read, as enemyof would answer.
bool enemyon(const int32_t *sq, int side)
{
    // A slot list ends at its first -1.
    for (int s = 0; s < BFSQUNITS; s++) {
        const int v = sq[s];
        if (v == -1) break;
        // As unsigned a negative number becomes huge, so this one comparison turns away both
        // negative entries and those past the unit table.
        if (static_cast<unsigned>(v) >= static_cast<unsigned>(MAXUNITS)) continue;
        const unitrec &o = unit[v];
        // The owner is read first because it settles most slots in a friendly crowd; flight, which
        // needs a call, is asked last.
        if (o.owner == side || o.owner == OBJECTNATION || o.hp <= 0) continue;
        if (!outofreach(v)) return true;
    }
    return false;
}

// The answer straight from the unit lists, with nothing remembered. keptaround must agree with it,
// and lookmode 1 checks that.
bool plainaround(int xlo, int xhi, int ylo, int yhi, int side)
{
    for (int x = xlo; x <= xhi; x++)
        for (int y = ylo; y <= yhi; y++)
            if (enemyon(battlefield.unit[x][y], side)) return true;
    return false;
}

// What a square's units say to a look for an enemy: the one owner they
// share, battlefield objects passed over; looknone when none but objects
// stand there, lookmixed when two owners do. Life and flight are not read:
// a square of one owner holds no enemy of that owner whoever lives or
// flies. Kept beside the square's count (fieldsq) while the count stays
// and the keep's epoch holds, which ends when a unit changes owner
// (unitsidegen) or the whole field changes (fieldallgen).
constexpr int32_t looknone = 1 << 20, lookmixed = 1 << 21;
// The current epoch and the two counters it was begun under. An epoch of 0 means none has begun
// yet.
uint32_t lookepoch = 0, lookall = 0, lookside = 0;

int32_t squareowner(const int32_t *sq)
{
    int32_t own = looknone;
    for (int s = 0; s < BFSQUNITS; s++) {
        const int v = sq[s];
        if (v == -1) break;
        if (static_cast<unsigned>(v) >= static_cast<unsigned>(MAXUNITS)) continue;
        const int o = unit[v].owner;
        if (o == OBJECTNATION) continue;
        // looknone and lookmixed lie far above ordinary owner numbers, so one integer can hold
        // either an owner or a verdict. The second differing owner settles the matter and ends the
        // scan.
        if (own == looknone) {
            own = o;
        } else if (own != o) {
            return lookmixed;
        }
    }
    return own;
}

bool keptaround(int xlo, int xhi, int ylo, int yhi, int side)
{
    // Raising the epoch makes the keeps of all squares stale at once without touching them. On
    // wrapping round it skips 0, which is reserved for the state before the first look.
    if (lookepoch == 0 || lookall != fieldallgen || lookside != unitsidegen) {
        if (++lookepoch == 0) lookepoch = 1;
        lookall = fieldallgen;
        lookside = unitsidegen;
    }
    // In locals: a store into a keep could otherwise be taken for one into
    // the epoch or the counts.
    const uint32_t epoch = lookepoch;
    int64_t hits = 0;
    bool found = false;
    const int ny = yhi - ylo + 1;
    for (int x = xlo; x <= xhi && !found; x++) {
        const int32_t(*sq)[BFSQUNITS] = battlefield.unit[x] + ylo;
        // Both pointers start at ylo and are not checked here, so the caller must have cut the
        // range to the field already.
        fieldsqrec *keeps = fieldsq[x] + ylo;
        for (int j = 0; j < ny; j++) {
            // An empty square says nothing, kept or not.
            if (sq[j][0] == -1) continue;
            fieldsqrec &k = keeps[j];
            int32_t owner = k.lookowner;
            // A keep is good only if the square's count and the epoch both match. The count
            // catches units coming and going, the epoch catches changes of owner or of the whole
            // field.
            if (k.lookgen != k.gen || k.lookepoch != epoch) {
                owner = squareowner(sq[j]);
                k.lookgen = k.gen;
                k.lookepoch = epoch;
                k.lookowner = owner;
            } else {
                hits++;
            }
            // Squares of the looker's own side, or with nothing but objects, are finished here
            // without reading any unit.
            if (owner == side || owner == looknone) continue;
            // The keep says only that a foreign owner is present. Whether one of its units lives
            // and can be reached may change at any time, so that is read afresh on each look.
            if (enemyon(sq[j], side)) {
                found = true;
                break;
            }
        }
    }
    lookhits += hits;
    return found;
}

// An enemy in reach on the squares xlo..xhi by ylo..yhi of a unit of side.
// The kept road needs every square's units put there by the field's own
// placing (a list of squares rebuilt since the field was laid); a unit set
// on a square by hand takes the plain road.
bool enemyaround(int xlo, int xhi, int ylo, int yhi, int side)
{
    // The range must lie inside the field whichever way is taken, for both index the square table
    // directly.
    if (lookmode < 0 || !fieldsquareslisted) return plainaround(xlo, xhi, ylo, yhi, side);
    const bool kept = keptaround(xlo, xhi, ylo, yhi, side);
    // A disagreement is only counted; the kept answer is returned either way.
    if (lookmode == 1 && kept != plainaround(xlo, xhi, ylo, yhi, side)) lookmisses++;
    return kept;
}

}  // namespace

// Decides whether a unit has melee to do and arms its strike. It gives 0 when there is nothing to
// do or the unit is immobilized, 1 when it is busy or waiting, and otherwise the number of weapons
// it will use.
int batmelee(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    unitrec &r = unit[unr];
    if (actstate(unr) > 0) {
        if (debuglevel >= 2) dbg2("batmelee: %s is immobilized\n", unitdesc(unr));
        return 0;
    }
    // A unit already acting or with delay left must not be armed again, or its delay would be
    // rolled anew and the strike put off.
    if (r.actionstate != 0 || batdelay(r) > 0) return 1;
    if (tramplesize(unr) >= 1 && onfield(r.batx, r.baty)) {
        int ex[50], ey[50], n = 0;
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++) {
                const int x = r.batx + dx, y = r.baty + dy;
                if (!onfield(x, y)) continue;
                const int32_t *sq = battlefield.unit[x][y];
                for (int i = 0; i < BFSQUNITS && n < 50; i++) {
                    const int v = sq[i];
                    if (v == -1) break;
                    if (v < 0 || !enemyof(unr, v)) continue;
                    // The square is stored once per enemy on it, so crowded squares are drawn more
                    // often: with three enemies on one and one on another, the first comes up
                    // three times in four. The unit's own square is included.
                    ex[n] = x;
                    ey[n] = y;
                    n++;
                }
            }
        if (n > 0) {
            const int k = rndn(n);
            const int tx = ex[k], ty = ey[k];
            // Size is tested before awe, so awetrample is asked only about a trample that could
            // take place. If either test fails, no other square is tried and the unit falls
            // through to ordinary melee.
            if (cantrample(unr, tx, ty) && awetrample(unr, tx, ty)) {
                if (debuglevel >= 1) dbg("%s trampling square with %s (%d,%d)\n", unitdesc(unr), unitdesc(sqslot(tx, ty, 0)), tx, ty);
                trample(unr, tx, ty);
                if (firedelay(r) < 1 && enemynear(unr) && rndn(100) < 25) {
                    if (debuglevel >= 1) dbg("trampler %s bonus striking\n", unitdesc(unr));
                    // groupmelee overwrites the battle delay with that of the strikes. The
                    // trample's delay is therefore set aside and put back, and the strikes' delay
                    // becomes the fire delay, which holds off the next bonus strike.
                    const int16_t keep = batdelay(r);
                    setbatdelay(r, 0);
                    groupmelee(unr, -1, -1);
                    setfiredelay(r, batdelay(r));
                    setbatdelay(r, keep);
                }
            }
        }
    }
    // A trample has set a delay by now and ends the turn here; only a unit that did not trample
    // goes on to arm a strike.
    if (batdelay(r) > 0) return 1;
    // Every weapon reaches the eight squares around, so one look at them
    // answers for all; nothing in the loop changes who stands there or what
    // the unit wields, which is listed once and only when it will strike.
    const int xlo = std::max(r.batx - 1, 0), xhi = std::min({r.batx + 1, battlefield.width - 1, BFMAX - 1});
    // Cutting both ranges to the field and to BFMAX is what lets enemyaround index the squares
    // without checks of its own.
    const int ylo = std::max(r.baty - 1, 0), yhi = std::min({r.baty + 1, battlefield.height - 1, BFMAX - 1});
    const bool found = enemyaround(xlo, xhi, ylo, yhi, r.owner);
    // At the higher debug levels the loop below still runs without an enemy, only to log each
    // weapon that lacks a target.
    if (!found && debuglevel <= 2) return 0;
    int count = 0;
    int weapons[100];
    const int nw = meleeweaponset(unr, weapons, 100);
    for (int i = 0; i < nw; i++) {
        const int w = weapons[i];
        if (w <= 0) break;
        if (found) {
            count++;
            if (firedelay(r) < 1) {
                // The strike waits less than a tenth of the action delay, so a delay of 100 gives
                // 0 to 9. With several weapons the roll is repeated and the last one stands.
                setbatdelay(r, rndn(actiondelay(unr) / 10));
                r.actionstate = -1;
            } else {
                // While fire delay remains the unit waits for that instead and is not marked as
                // about to strike.
                setbatdelay(r, firedelay(r));
            }
        } else {
            dbg("batmelee %s with %s has no target (reach %d)\n", unitdesc(unr), weapon[w].name, 1);
        }
    }
    return count;
}

// Lets a whole mounted group strike together, or a single unit alone when its master is -1. The
// result is the largest number of weapon uses by one member, not the sum.
int groupmelee(int unr, int x, int y)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    if (unit[unr].master == -1) return realbatmelee(unr, x, y);
    int m = mountgroupmbr(unr, 0);
    if (m < 0) m = unr;
    int best = 0;
    auto one = [&](int u, bool member) {
        if (debuglevel >= 1) dbg("realbatmelee, group %s\n", unitdesc(u));
        // A group member with flag 48 and a fatigue of 50 or more sits out half its turns. The
        // group's head is never held back by this.
        if (member && hasbit(unit[u].flags2, 48) && unit[u].fatigue > 49 && rndn(100) < 50) {
            dbg("mount resting\n");
            return;
        }
        best = std::max(best, realbatmelee(u, x, y));
    };
    one(m, false);
    // Members are found through their master field, which takes a pass over all units. The head is
    // left out because it has already struck.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (u != m && unit[u].hp > 0 && unit[u].master == m) one(u, true);
    return best;
}

int realbatmelee(int unr, int x, int y)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    unitrec &r = unit[unr];
    if (actstate(unr) > 0) {
        if (debuglevel >= 2) dbg2("realbatmelee: %s is immobilized\n", unitdesc(unr));
        return 0;
    }
    int px = r.batx, py = r.baty;
    // A batx of -3 is no column of the field, so the place is taken from the group or the carrier.
    if (r.batx == -3) blowpos(unr, &px, &py);
    // Attribute 900 makes a used weapon block the ones listed after it. The count carries over
    // from the first pass to the second, so an item weapon can block melee weapons.
    int skip = 0, uses = 0;
    // The first pass takes item weapons that may be used at close quarters, reaching two squares;
    // the second takes the melee weapons, reaching one.
    for (int pass = 0; pass < 2; pass++) {
        const bool ranged = pass == 0;
        const int reach = ranged ? 2 : 1;
        for (int i = 0; i < 100; i++) {
            const int w = ranged ? getitemweapon(unr, i) : gmw(unr, i);
            if (w <= 0) break;
            const weaprec &wr = weapon[w];
            if (debuglevel >= 1) dbg("realbatmelee2: %s weapon %s, ranged %d\n", unitdesc(unr), wr.name, ranged ? 1 : 0);
            if (skip > 0) {
                skip--;
                dbg("  Skipped weapon %s\n", wr.name);
                continue;
            }
            if (ranged) {
                const int close = weaponattr(w, wk(930));
                // Attribute 930 is the percent chance of using the weapon this close: at 25 it is
                // passed over three times in four. The slot test keeps i inside the eight ammo
                // counters.
                if (i >= 8 || close <= 0 || !weaponusable(unr, w) || rndn(100) >= close) continue;
                // An ammo value below 1 needs no shots and 1 to 999 draws on the slot's counter.
                // From 1000 up there is no counter, and only a fatigue above 50 stops the weapon.
                if (wr.ammo < 1000) {
                    if (!(wr.ammo < 1 || r.ammo[i] > 0)) {
                        dbg("  weapon %s out of ammo\n", wr.name);
                        continue;
                    }
                } else if (r.fatigue >= 51) {
                    dbg("  weapon %s, too high fatigue\n", wr.name);
                    continue;
                }
                skip += weaponattr(w, wk(900));
                // Counter values of 30 and more mean reloading, and each turn takes 30 off: 65
                // goes to 35, then 5, and the turn after that it can be used.
                if (r.ammo[i] >= 30) {
                    dbg("  weapon %s reloading\n", wr.name);
                    r.ammo[i] = static_cast<uint8_t>(r.ammo[i] - 30);
                    continue;
                }
            } else {
                int cost = 0;
                // In the melee pass an ammo value of 1 to 999 marks a lance. All such weapons of a
                // unit share the counter in slot 7.
                if (wr.ammo >= 1 && wr.ammo <= 999) {
                    if (r.ammo[7] < 1) {
                        dbg("  lance weapon (%s) already used\n", wr.name);
                        continue;
                    }
                    r.ammo[7]--;
                } else if (wr.ammo >= 1000) {
                    if (r.fatigue > 50) {
                        dbg("  weapon %s, too high fatigue\n", wr.name);
                        continue;
                    }
                    // What exceeds 1000 is the fatigue the weapon costs: an ammo value of 1005
                    // tires its user by 5.
                    cost = wr.ammo - 1000;
                }
                const int chance = weaponattr(w, wk(931));
                // Attribute 931 is a percent chance of use; at 0 or less the weapon has no such
                // limit.
                if (chance > 0 && rndn(100) >= chance) continue;
                skip += weaponattr(w, wk(900));
                addfatigue(unr, cost, 0);
            }

            // Target.
            int target = -1;
            if (x >= 0) {
                target = sqother(x, y, unr);
                // On a named square an unreachable or dead unit is no target, and no other is
                // looked for around the striker.
                if (target >= 0 && (outofreach(target) || unit[target].hp <= 0)) target = -1;
            } else {
                int cand[500], n = 0;
                bool anyready = false;
                // The square in front is looked at first: one column lower for the right player,
                // one higher for the other side.
                const int fx = px + (isrightplayer(unr) ? -1 : 1);
                for (int s = 0; s < BFSQUNITS && n < 500; s++) {
                    const int v = sqslot(fx, py, s);
                    if (v == -1) break;
                    if (v < 0 || !enemyof(unr, v) || airborne(v) == 2) continue;
                    cand[n++] = v;
                    // One enemy able to act is enough to keep the blow in front, though the draw
                    // is then among all enemies there. If all of them are immobilized, the wider
                    // search takes over.
                    if (actstate(v) == 0) anyready = true;
                }
                if (n > 0 && anyready) {
                    target = cand[rndn(n)];
                } else {
                    // The search starts from nothing because it covers the front square again;
                    // keeping the old list would enter those enemies twice and make them likelier.
                    n = 0;
                    for (int dx = -reach; dx <= reach; dx++)
                        for (int dy = -reach; dy <= reach; dy++)
                            for (int s = 0; s < BFSQUNITS && n < 500; s++) {
                                const int v = sqslot(px + dx, py + dy, s);
                                if (v == -1) break;
                                if (v >= 0 && enemyof(unr, v) && !outofreach(v)) cand[n++] = v;
                            }
                    if (n > 0) target = cand[rndn(n)];
                }
            }
            if (target < 0) {
                if (debuglevel > 1)
                    dbg("realbatmelee %s with %s has no target (reach %d)\n", unitdesc(unr), wr.name, reach);
                continue;
            }
            int tx = -1, ty = -1;
            getbatpos(target, &tx, &ty);
            if (tx > px) r.facing = 0;
            else if (tx < px) r.facing = 1;
            int struck = target;
            if (unit[target].master == -2) {
                // The blow may pass to another member of the target's group, depending on the
                // striker's size plus weapon length. Square and facing still go by the original
                // target.
                const int g = randgroupmbr(target, getsize(unr) + weaponlength(unr, w));
                if (g >= 0) struck = g;
            }
            const int blows = wr.nratt > 1 ? wr.nratt : 1;
            if (ranged) {
                fireweapon(unr, i, tx, ty);
            } else {
                batlog_mark(3);
                // Awe and repelling are settled once per weapon, before its blows, so either of
                // them costs the striker all the blows of that weapon.
                if (!awestrike(unr, struck, w)) {
                    // the awe held the striker back
                } else if (repel(unr, i, struck) == 1) {
                    batlog(unr, struck, 3, "%s's attack with %s  was repelled by %s", unitname(unr), wr.name,
                           unitname(struck));
                } else {
                    for (int b = 0; b < blows; b++) {
                        if (b > 0) {
                            // Closing and reopening the log mark gives each blow after the first
                            // its own group of lines.
                            batlog_flush();
                            batlog_mark(3);
                        }
                        if (debuglevel >= 1) dbg("realbatmelee %s strikes %s with %s (reach %d)\n", unitdesc(unr), unitdesc(struck),
                            wr.name, reach);
                        if (wr.aoe <= 0) {
                            ma(unr, i, struck);
                        } else {
                            // An area weapon makes no attack roll here. Its whole chain goes off
                            // on the target's square, secondaries of either sign included, and the
                            // link count stops a loop.
                            int cur = w, links = 0;
                            while (cur > 0 && cur < weaponcap && links++ < MAXCHAIN) {
                                const weaprec &c = weapon[cur];
                                dbg("realbatmelee: weapon %s(%d) has an aoe %d\n", c.name, cur, c.aoe);
                                batlog(unr, struck, 3, "%s attacks with %s", unitname(unr), c.name);
                                blastsquare(unr, tx, ty, c.att + getatt(unr), c.dmg, c.aoe, c.effect, c.flags, 0,
                                            c.explspr[0], c.explspr[1], 0, 0, 0, cur, -1, 0, 0);
                                cur = std::abs(c.secondary);
                            }
                        }
                        // A blow can bring harm back on the striker, so its state is checked
                        // before the next one.
                        if (actstate(unr) > 0 || unit[unr].hp <= 0) break;
                    }
                }
                batlog_flush();
                // A melee weapon held back by awe or repelled counts as used, so the unit still
                // pays delay and fatigue for it below.
                uses++;
                if (!(r.anim == 8 && r.animtime > 0)) {
                    r.anim = 16;
                    r.animtime = 100;
                }
            }
            // Once the named square is empty it is forgotten, and the remaining weapons look for
            // targets of their own.
            if ((unit[target].hp <= 0 || unit[target].lnr < 0) && x >= 0 && sqslot(x, y, 0) < 0) x = y = -1;
            if (actstate(unr) > 0 || r.hp <= 0) {
                if (debuglevel >= 1) dbg("realbatmelee: %s got immobilized or dead\n", unitdesc(unr));
                // break leaves only the weapon loop; setting pass to 2 ends the outer loop as
                // well.
                pass = 2;
                break;
            }
        }
    }
    if (uses > 0) {
        addxp(unr, 1);
        const int t = actiondelay(unr);
        // The next turn comes after 95 percent of the action delay, 100 giving 95. The cap keeps
        // the value within the 16 bits that batmelee saves a delay in.
        setbatdelay(r, std::min(32000, t - t / 20));
        addfatigue(unr, getenc(unr, 0), 0);
    }
    return uses;
}

// One blow with the melee weapon in a slot. It gives 0 if no blow could be made and 1 otherwise,
// also when prestrike stopped it or it missed. The caller opens and closes the log mark.
int ma(int attacker, int slot, int victim)
{
    fatalif(victim > 599999, "ma: bad vic");
    if (attacker < 0 || attacker >= MAXUNITS || victim < 0) return 0;
    if (actstate(attacker) > 0 || unit[attacker].hp <= 0) return 0;
    const int w = gmw(attacker, slot);
    if (w <= 0) return 0;
    fatalif(w >= weaponcap, "ma: bad w");
    const weaprec &wr = weapon[w];
    // Read before prestrike, so the later tests and retaliation use the victim's flags as they
    // were when the blow began.
    const uint64_t vflags2 = getunitflags2(victim);
    if (!prestrike(attacker, victim, w)) return 1;
    curattacker = attacker;
    unitrec &ar = unit[attacker];

    int a = gwa(attacker, slot);
    const bool seer = truesighted(attacker) != 0;
    // Only an attacker that relies on sight loses by this: one with true sight sees the victim,
    // and a blinded one gets no further penalty here.
    if (isinvisible(victim) && !seer && !isblinded(attacker)) {
        const int a0 = a;
        a = std::max(a - 10, 0);
        batlog(attacker, victim, 4, "Invisibility reduces attack skill %d -> %d", a0, a);
    }
    if (weaponattr(w, wk(932)) > 0 && !truesighted(victim) && !isblinded(victim)) {
        batlog(attacker, victim, 4, "Invisible strike, attack %d -> %d", a, a + 5);
        a += 5;
    }
    const int horror = ar.mnr >= 0 ? monattr(ar.mnr, wk(391)) : 0;
    if (horror == 2 || horror == 3) {
        const int v = static_cast<int>(ufx(victim, wk(261)));
        if (v > 0) {
            const int a0 = a;
            // Half the mark, rounded up and at most 8, is added: a mark of 5 gives 3, one of 20
            // gives 8.
            a += std::min((v + 1) / 2, 8);
            batlog(attacker, victim, 4, "Greater Horror attacking horror marked, attack %d -> %d", a0, a);
        }
    }
    if ((vflags2 & (B(42) | B(43))) && !truesighted2(attacker) && notblind(attacker)) {
        const int a0 = a;
        if (vflags2 & B(43)) {
            // Until it has happened once, each attack has an even chance of the full penalty of
            // 10. Flag 44 records that, and from then on the penalty is always 5.
            if (hasbit(unit[victim].flags2, 44) || rndn(100) >= 50) {
                a = std::max(a - 5, 0);
                batlog(attacker, victim, 4, "Displacement reduces attack skill %d -> %d", a0, a);
            } else {
                a = std::max(a - 10, 0);
                batlog(attacker, victim, 4, "Displacement made first attack miss, attack skill %d -> %d", a0, a);
                unit[victim].flags2 |= B(44);
            }
        } else {
            // Reached only without displacement, so the two penalties never add up.
            a = std::max(a - 2, 0);
            batlog(attacker, victim, 4, "Blur reduces attack skill %d -> %d", a0, a);
        }
    }
    // One point is lost per full 20 fatigue, so 70 costs 3. This comes after the floors at 0 above
    // and may take the attack below zero.
    a -= ar.fatigue / 20;
    if (weaponattr(w, wk(935)) > 0 && getshlddef(victim) > 0) a += 2;

    const uint64_t extra = blowextra(attacker, wr);
    uint64_t stun = 0;
    if (hasbit(ar.flags, 51) && (wr.flags & (wf_blunt | wf_slash)) && !(wr.flags & wf_natural)) stun = 0x20;

    strike(attacker, victim, w, a, extra, stun, false, vflags2);
    // Must follow the strike and comes whether or not it landed; blowchain relies on it for the
    // area secondaries it left out.
    aftereffects(attacker, w, victim, true, extra);
    curattacker = -1;
    return 1;
}

int trample(int unr, int x, int y)
{
    if (unr < 0 || unr >= MAXUNITS || unit[unr].hp < 0 || !onfield(x, y)) return 0;
    unitrec &r = unit[unr];
    if (x > r.batx) r.facing = 0;
    else if (x < r.batx) r.facing = 1;
    // In a mounted pair the mount does the trampling and gets the credit, while position, delay
    // and animation belong to unr.
    int tr = ridermount(unr);
    if (tr < 0) tr = unr;
    if (batview_open) batsound(tramplesound(unit[tr].mnr), bv_soundvol(), soundpan(x), 100);
    int victims[BFSQUNITS], n = 0;
    for (int i = 0; i < BFSQUNITS; i++) {
        const int v = battlefield.unit[x][y][i];
        if (v == -1) break;
        if (v < 0 || v >= MAXUNITS) continue;
        const int m = ridermount(v);
        // A rider is replaced by its mount in the list. It has to be drawn up now, since the loop
        // further down empties the square.
        victims[n++] = m >= 0 ? m : v;
        if (debuglevel >= 1) dbg("trampunit %d: %s\n", i, unitdesc(v));
    }
    // The trampled are lifted off the square while the trampler steps in.
    squarechanged(x, y);
    fieldchanged(y);
    for (int i = 0; i < BFSQUNITS; i++) {
        const int v = battlefield.unit[x][y][i];
        battlefield.unit[x][y][i] = -1;
        // The position is wiped only if it names this very square, so a unit whose coordinates
        // mean something else, such as a carrier's number, keeps them.
        if (v >= 0 && v < MAXUNITS && unit[v].batx == x && unit[v].baty == y) unit[v].batx = unit[v].baty = -1;
    }
    unsquare(unr);
    if (const int d = deploy(unr, x, y, 0); d != 1) {
        if (debuglevel >= 1) dbg("trample: deploy %s at %d,%d failed %d\n", unitdesc(unr), x, y, d);
        // Another placing is tried when deploy refuses, because unr has already been taken off its
        // old square.
        deploy_nf(unr, x, y);
    }
    curattacker = tr;
    tramplingunit = tr;
    int diff = 6;
    const int tsize = getsize(tr);
    for (int i = 0; i < n; i++) {
        const int v = victims[i];
        // A victim may have died from what happened to an earlier one, so life is checked again at
        // its turn.
        if (v < 0 || unit[v].hp <= 0) continue;
        const int T = drnsum(6, 2);
        // The smallest difference in size over the living victims is kept, evaders included; it
        // sets the delay at the end.
        diff = std::min(diff, tsize - getmountedsize(v));
        const int P = getprot(v, 0x200000) / 2 + drnsum(6, 2);
        batlog_mark(3);
        if (airborne(v) == 2) {
            batlog(tr, v, 3, "%s tried to trample %s who evaded by being airborne", unitname(tr), unitname(v));
        } else if (getdef(v, 0) - std::min(10, unit[v].fatigue / 10) < drnsum(6, 3)) {
            // A trampler of size 6 starts from 13. With T at 7 against a protection of 10 and dice
            // of 8, P is 5 plus 8, and the damage is 13 plus 7 less 13, or 7.
            int b = tsize + 7;
            // An ethereal trampler presses with half the weight, rounded down: 13 becomes 6.
            if (isethereal(tr)) b /= 2;
            // However well protected, a victim that fails to evade takes at least 1.
            const int dmg = std::max(1, b + T - P);
            batlog(tr, v, 3, "%s trampled %s for %d points of damage", unitname(tr), unitname(v), dmg);
            // With attribute 373 the trampler tries to swallow the victim in place of the damage
            // just worked out.
            if (uattr(tr, wk(373)) > 0) swallow(tr, v, 120);
            else damage_std(tr, v, dmg, wf_mundane, 0);
        } else {
            batlog(tr, v, 3, "%s tried to trample %s who evaded most of the attack (1 point of damage)",
                   unitname(tr), unitname(v));
            damage_std(tr, v, 1, wf_mundane, 0);
        }
        batlog_flush();
        int m = unit[v].master >= 0 ? mountgroupmbr(v, 0) : v;
        if (m < 0) m = v;
        if (alive(m) && unit[m].lnr == batland && unit[m].batx >= 0) {
            unsquare(m);
            deploy_nf(m, x, y);
        }
        hitrecord(tr, v);
    }
    tramplingunit = -1;
    curattacker = -1;
    // The closer the victims were in size, the longer the delay: differences up to 1 divide the
    // action delay by 3, and 6 divides it by 6. For a difference of 2, an action delay of 120 and
    // 200 movement points, it is 30 plus 50.
    const int sd = std::clamp(diff, 1, 6);
    setbatdelay(r, std::min(32000, actiondelay(unr) / (sd / 2 + 3) +
                                       std::max(10000 / std::max(getmountedmaxap(unr), 1), 10)));
    if (debuglevel >= 1) dbg("trampleonestep: %s got delay %d\n", unitdesc(unr), batdelay(r));
    r.anim = 16;
    r.animtime = 75;
    if (!isfixedmorale(tr)) addxp(tr, 1);
    // The weariness goes to the one that trampled, though the amount is read from unr.
    addfatigue(tr, getenc(unr, 0), 0);
    return 1;
}

// One blow of an aura weapon, which needs no weapon slot. It gives 0 for no weapon or a dead
// victim, and it opens and closes its own log mark, unlike ma.
int maa(int source, int victim, int w)
{
    fatalif(victim > 599999, "maa: bad vic");
    if (w < 1) return 0;
    fatalif(w >= weaponcap, "maa: bad w");
    if (source < 0 || source >= MAXUNITS || victim < 0 || unit[victim].hp <= 0) return 0;
    const weaprec &wr = weapon[w];
    const uint64_t vflags2 = getunitflags2(victim);
    batlog_mark(3);
    curattacker = source;
    // The bearer's skill plays no part: the weapon's attack gets a flat 10, or 12 against a shield
    // if the weapon has attribute 935.
    const int a = wr.att + ((weaponattr(w, wk(935)) > 0 && getshlddef(victim) > 0) ? 12 : 10);
    const uint64_t extra = blowextra(source, wr);
    strike(source, victim, w, a, extra, 0, true, vflags2);
    batlog_flush();
    aftereffects(source, w, victim, true, extra);
    curattacker = -1;
    return 1;
}

// Finds the n-th aura weapon of a unit, or 0 when it has fewer, so a caller can count n up from 0
// until it gets 0. Dead and carried units have none.
int auraweapon(int unr, int n, int *strength, int *particle, int *count, float *scale)
{
    int s = 1, p = 0, c = 1;
    float sc = 1.0f;
    int found = 0;
    if (unr >= 0 && unr < MAXUNITS && unit[unr].hp > 0 && n >= 0 && unit[unr].batx != -2) {
        const unitrec &r = unit[unr];
        // Counts the sources the unit really has, in a fixed order: the two flags, then the
        // commander's items by slot. With flag 54 and one aura item, n of 0 gives weapon 61 and 1
        // gives the item's.
        int idx = 0;
        if (hasbit(r.flags2, 56)) {
            if (n == idx) found = 361, s = 2, p = 446, c = 2, sc = 0.5f;
            idx++;
        }
        if (!found && hasbit(r.flags, 54)) {
            if (n == idx) found = 61, s = 6, p = 443, c = 12, sc = 0.15f;
            idx++;
        }
        if (!found && r.cnr >= 0 && r.cnr < MAXCOMS) {
            for (int i = 0; i < ITEMSLOTS && !found; i++) {
                const int it = com[r.cnr].itemslot[i];
                if (it <= 0) continue;
                const int wn = static_cast<int>(itemattr(it, wk(1040)));
                if (wn <= 0) continue;
                if (n == idx) {
                    found = wn;
                    s = static_cast<int>(itemattr(it, wk(1041)));
                    p = static_cast<int>(itemattr(it, wk(1042)));
                    c = static_cast<int>(itemattr(it, wk(1043)));
                    // The item holds the scale in hundredths, so 50 means 0.5; a 0 leaves the
                    // default of 1.
                    if (const int64_t k = itemattr(it, wk(1044)); k != 0) sc = static_cast<float>(k) / 100.0f;
                }
                idx++;
            }
        }
    }
    // Any of the pointers may be null. The others are written even when nothing was found, and
    // then hold the defaults 1, 0, 1 and 1.0.
    if (strength) *strength = s;
    if (particle) *particle = p;
    if (count) *count = c;
    if (scale) *scale = sc;
    return found;
}
