/*
 * Takes hit points from a unit for one blow and returns the damage that got through. damage sends
 * the points down a fixed chain: damageslaves, protections, luckandfate, the cap of the hit area
 * and reflections. What is left becomes the wound, then come afflictions, morale and shape
 * changes, and at 0 hit points dyingsequence gets the deathstate filled in along the way. Blasts,
 * returned blows and false damage can enter damage again before the first call ends, so hit points
 * are read afresh after such steps and dmgreclevel counts the depth.
 */
#include "battle/combat/damage.h"

#include <algorithm>

#include "world/battle/combatkeys.h"
#include "battle/combat/death.h"
#include "battle/combat/onhit.h"
#include "battle/combat/swallow.h"
#include "world/battle/battlefield.h"
#include "units/batitems.h"
#include "battle/units/batops.h"
#include "world/battle/shape.h"
#include "world/battle/batlog.h"
#include "units/afflictions.h"
#include "battle/magic/blast.h"
#include "battle/magic/communion.h"
#include "battle/magic/hitunit.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "battle/magic/effectclass.h"
#include "magic/spells/magicpaths.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/battlespr.h"
#include "scene3d/battlefx/movingspr.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/armies/longmarch.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/units/affliction.h"
#include "world/units/combatval.h"
#include "world/units/itemslots.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"
#include "world/units/sidegen.h"

int dmgcause = -1;
int afflbonus;
int dmgreclevel;

namespace {

// Bits are counted from 0, so has(0x80, 7) is true.
constexpr bool has(uint64_t word, int bit) { return ((word >> bit) & 1) != 0; }

// Hit flag bits that the protections read.
enum : int {
    // These are bit numbers, not masks: has shifts by them, and ufbit turns one into a mask when a
    // new blow is given its flags.
    hf_armorpierce = 6, hf_armornegate = 7, hf_soulslay = 8, hf_poison = 13, hf_mind = 17,
    hf_nonmagic = 21, hf_missile = 30, hf_illusory = 34, hf_area = 35, hf_pierce = 38,
    hf_blunt = 39, hf_slash = 40, hf_unstoppable = 54, hf_overload = 55,
};

int64_t ua(int unr, ukey k) { return unitattr(unr, k, 1); }

// Hit points and false damage are kept in 16 bits. Without the clamp a huge blow could wrap a
// dying unit round to a positive number; 20 hit points less 100000 become -32000 here.
int16_t clamp16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, -32000, 32000));
}

// Raised for every damage call on a living unit and lowered on every way
// out, so a blow that deals damage inside damage stays counted once.
struct reclevel {
    reclevel()
    {
        if (dmgreclevel < 0) dmgreclevel = 0;
        fatalif(dmgreclevel > DMGMAXLEVEL, "bad reclevel");
        dmgreclevel++;
    }
    ~reclevel() { dmgreclevel--; }
    // A copy would lower the depth a second time for a single raise.
    reclevel(const reclevel &) = delete;
    reclevel &operator=(const reclevel &) = delete;
};

bool inbattle(const unitrec &u) { return batland >= 0 && u.lnr == batland; }

// Tells whether a blow can be sent back: the attacker must be a real unit, alive and in a
// province. The range test comes first because -1, for no attacker, must not index the unit array.
bool attackerpresent(int attacker)
{
    return attacker >= 0 && attacker < MAXUNITS && unit[attacker].hp > 0 && unit[attacker].lnr >= 0;
}

// The reflection test of damage reversal and blood vengeance: the
// attacker's resistance dice fall first.
bool reflects(int unr, int attacker, int64_t strengthattr, const char *what, int *pen, int *res)
{
    *res = getmr(attacker) + drnsum(6, 2);
    *pen = spellpen(unr, 8, 0) + static_cast<int>(strengthattr) + drnsum(6, 2) + 11;
    batlog(attacker, unr, 4, "%s from %s to %s, pen %d vs res %d", what, unitname(unr), unitname(attacker), *pen,
           *res);
    // A tie goes to the unit that was struck. The strength of the attribute adds straight to the
    // penetration, so 3 more strength is worth 3 points on the dice.
    return *pen >= *res;
}

// Mirror images, protective force, ethereal bodies, mist and moss: what can
// still cancel or lessen the blow before it lands. The amount left.
int64_t protections(int attacker, int unr, int64_t r, uint64_t flags, int cause, int x, int y)
{
    unitrec &u = unit[unr];
    // With n images the blow is lost on a draw above 100 / (n + 1): above 50 with one image, above
    // 25 with three. An image is used up when it saves the unit, not when the blow finds the real
    // body.
    const int64_t images = getunitfx(unr, bk::mirrorimages);
    if (r >= 1 && r <= 899 && !has(flags, hf_mind) && !has(flags, hf_missile) && !has(flags, hf_area) &&
        !has(flags, hf_unstoppable) && !has(flags, hf_overload) && images > 0) {
        if (rndn(100) > 100 / (images + 1)) {
            batlog(attacker, unr, 4, "Mirror image negated the damage, one image lost");
            setunitfx(unr, bk::mirrorimages, images - 1);
            r = 0;
        }
    }
    if (r <= 0) return r;

    const int64_t pf = ua(unr, bk::protforce);
    // Armour piercing halves the force, rounding down, so 5 becomes 2, and armour negation skips
    // it. The reduction is held to r so that the log and the remainder stay right for small blows.
    if (r < 900 && !has(flags, hf_armornegate) && !has(flags, hf_unstoppable) && !has(flags, hf_overload) && pf > 0 &&
        rndn(100) < 50) {
        int64_t red = has(flags, hf_armorpierce) ? pf / 2 : pf;
        red = std::min(red, r);
        batlog(attacker, unr, 4, "Protective Force reduced damage by %d", static_cast<int>(red));
        r -= red;
    }
    // Overwhelming, unstoppable and overload blows leave here, so the body forms below need no
    // such tests of their own.
    if (r <= 0 || r >= 900 || has(flags, hf_unstoppable) || has(flags, hf_overload)) return r;

    if ((getmonflags2(unr) & mf_ethereal) || has(getunitflags(unr), uf1_ethereal)) {
        dbg("dmg %d, ethereal check", static_cast<int>(r));
        if (has(flags, hf_nonmagic)) {
            if (rndn(100) < 75) {
                batlog(attacker, unr, 4, "Ethereal negated the damage");
                return 0;
            }
            dbg("Ethereal failed");
        } else {
            dbg("Ethereal failed due to magic damage");
        }
        // An ethereal body may let any blow pass through it: drawn for
        // every ethereal unit, whether it has the chance or not.
        if (rndn(100) < ua(unr, bk::negatechance) && cause != DMGCAUSE_FATIGUE) {
            batlog(attacker, unr, 4, "Ethereal negated the damage");
            return 0;
        }
    }

    if (has(getunitflags2(unr), uf2_mistform)) {
        batlog(attacker, unr, 4, "Mistform negated %d points of damage", static_cast<int>(std::min<int64_t>(r - 1, 25)));
        // A magic blow ends the mist whatever its size. A nonmagic one ends it when it is above 25
        // points or on a one in a hundred draw.
        bool ends = true;
        if (has(flags, hf_nonmagic)) {
            const bool unlucky = rndn(100) < 1;
            ends = unlucky || r > 25;
        }
        if (ends) {
            u.flags2 &= ~ufbit(uf2_mistform);
            dbg("Mistform expired (dmg %d)", static_cast<int>(r));
        }
        // Mist takes off 25 points but lets at least 1 through: 30 becomes 5 and 10 becomes 1.
        r = std::max<int64_t>(r - 25, 1);
    }

    if (has(getunitflags2(unr), uf2_mossbody) && r > 0 && rndn(100) < 75) {
        const int m = rndn(30);
        const int64_t before = r;
        batlog(attacker, unr, 4, "Mossbody negated %d points of damage", static_cast<int>(std::min<int64_t>(r, 15)));
        r = std::max<int64_t>(r - 15, 0);
        // The harder the blow, the likelier the burst: the draw of 30 must fall below the points
        // absorbed, so a 3 point blow needs a draw under 3 and any blow of 15 or more a draw under
        // 15.
        if (m < std::min<int64_t>(before, 15)) {
            // The moss is spent and bursts into a poison cloud.
            u.flags2 &= ~ufbit(uf2_mossbody);
            // The flag is already cleared, so if the cloud strikes this same unit the nested call
            // finds no moss to burst again. Deep in nested blows the moss is still spent, but no
            // cloud comes.
            if (dmgreclevel < DMGBLASTLEVEL && onfield(x, y))
                blastsquare(-1, x, y, 0, 1, 4, 7, 8320, 0, 10139, 9, 1, 6, 0, 0, 0, 0, 0);
        }
    }
    return r;
}

// Twist Fate, Fool's Luck and Luck, read from the unit's own flag words.
int64_t luckandfate(int attacker, int unr, int64_t r, uint64_t flags)
{
    unitrec &u = unit[unr];
    if (r <= 0 || r >= 900 || has(flags, hf_unstoppable)) return r;
    // A 1 point blow does not use up the protection unless the unit is down to its last 2 hit
    // points, where such a scratch matters.
    if (has(u.flags2, uf2_twistfate) && (r > 1 || u.hp <= 2)) {
        batlog(attacker, unr, 4, "Twist Fate negated the damage");
        u.flags2 &= ~ufbit(uf2_twistfate);
        return 0;
    }
    if (has(u.flags2, uf2_foolsluck1) && (r > 1 || u.hp <= 2)) {
        batlog(attacker, unr, 4, "Fool's Luck negated the damage");
        u.flags2 &= ~ufbit(uf2_foolsluck1);
        // The first stage cancels a blow and arms the second, and the return keeps both from
        // acting on the same blow. A later blow of 7 then lands as 14.
        u.flags2 |= ufbit(uf2_foolsluck2);
        return 0;
    }
    if (!has(u.flags2, uf2_foolsluck1) && has(u.flags2, uf2_foolsluck2) && r > 1) {
        batlog(attacker, unr, 4, "Fool's Luck doubled the damage");
        u.flags2 &= ~ufbit(uf2_foolsluck2);
        r *= 2;
    }
    // This comes after the doubling, so a blow that became deadly by being doubled is judged at
    // its doubled size.
    if (has(getunitflags(unr), uf1_lucky)) {
        const int64_t margin = u.hp - getundying(unr);
        if (r >= margin && margin > 0 && ua(unr, bk::cursed) < 1 && !isinanimate(unr) && !isundead(unr) &&
            rndn(100) < 75) {
            batlog(attacker, unr, 4, "Luck negated the otherwise fatal damage");
            r = 0;
        }
    }
    return r;
}

// Says whether the half-life cap holds for a blow to the head: it does for a unit with more than
// one head slot and for mindless inanimate ones. For others a head wound can take everything.
bool headcounts(int unr)
{
    return nbrslots(-1, unit[unr].mnr, 3) > 1 || inanimatemindless(unr);
}

// Reversal, vengeance, blood bond and the Holy Avenger; the amount the unit
// still takes.
int64_t reflections(int attacker, int unr, int64_t r, uint64_t flags, int loc, int x, int y)
{
    if (r <= 0) return r;
    unitrec &u = unit[unr];
    const bool illusory = has(flags, hf_illusory);
    const bool unstoppable = has(flags, hf_unstoppable);
    const int64_t rev = ua(unr, bk::dmgreversal);
    if (rev > 0 && r < 9000 && !illusory && !unstoppable && attackerpresent(attacker)) {
        int pen = 0, res = 0;
        if (reflects(unr, attacker, rev, "Damage reversal", &pen, &res)) {
            batlog(attacker, unr, 4, "Damage reversed");
            dbg("damage reversal negated %d pnts of dmg", static_cast<int>(r));
            unitlinefx(unr, attacker, 284);
            // The returned blow is marked hf_unstoppable, the flag tested above, so a damage call
            // that carries it is not reflected again between two units that both reverse damage.
            hitunit_s(unr, attacker, static_cast<int>(r), 2, ufbit(hf_unstoppable), 1, 8, loc);
            return 0;
        }
        batlog(attacker, unr, 4, "%s resisted the damage reversal", unitname(attacker));
    }
    const int64_t bv = ua(unr, bk::bloodvengeance);
    if (bv > 0 && r < 9000 && !illusory && !unstoppable && attacker != unr && attackerpresent(attacker)) {
        int pen = 0, res = 0;
        if (reflects(unr, attacker, bv, "Blood vengeance", &pen, &res)) {
            // Vengeance gives back no more than the life the unit had: a 12 point blow on 7 hit
            // points returns 7. Unlike reversal, it leaves r alone and the unit still takes all
            // 12.
            const int64_t back = std::min<int64_t>(r, u.hp);
            dbg("blood vengeance for %d pnts of dmg", static_cast<int>(back));
            unitlinefx(unr, attacker, 216);
            hitunit_s(unr, attacker, static_cast<int>(back), 2, ufbit(hf_unstoppable), 1, 8, loc);
        } else {
            batlog(attacker, unr, 4, "%s resisted the blood vengeance", unitname(attacker));
        }
    }
    const int64_t bb = ua(unr, bk::bloodbond);
    if (bb > 0 && r < 900 && !unstoppable && !illusory && onfield(x, y) && u.lnr == batland && attacker != unr &&
        attackerpresent(attacker)) {
        // The half is rounded down, so of 9 points 4 are shared out and 5 stay, and a 1 point blow
        // is not shared. The unit's own part shrinks only when bloodbond reports a result above 0.
        const int64_t half = r / 2;
        if (half > 0) {
            batlog(attacker, unr, 4, "Blood Bond distributing %d points of damage", static_cast<int>(half));
            if (bloodbond(u.owner, unr, x, y, static_cast<int>(bb), static_cast<int>(half)) > 0) r -= half;
        }
    }
    if (has(getunitflags(unr), 22) && !illusory && !unstoppable) {
        dbg("Holy Avenger activated");
        // An owner other than leftplayer is counted for the right side.
        if (u.owner == leftplayer)
            leftavenger++;
        else
            rightavenger++;
    }
    return r;
}

// Wounds give afflictions: a limb cut off by a blow that reached its area's
// cap, or random afflictions by the share of the unit's life the blow took.
// dead: the unit has had its death already (a false-damage overload): the
// blow still makes its first roll, and nothing follows from it.
void afflictions(int unr, int64_t r, uint64_t flags, int loc, bool reachedcap, bool dead)
{
    unitrec &u = unit[unr];
    const int64_t h = u.hp;
    const int64_t M = std::max<int64_t>(getmaxhp(unr), h);
    // The chance is in thousandths of the unit's full life: 5 points out of 10 give 500, and an
    // afflbonus of 50 raises that to 750. The larger of current and maximum life is used, so extra
    // hit points lower the chance.
    int64_t c = M > 0 ? r * 1000 / M : 1000;
    c += c * afflbonus / 100;
    if (has(u.affl, 1)) c += 250;
    const int g = getregenpct(unr);
    // Regeneration of 5 percent leaves the chance as it is and 10 percent halves it.
    if (g > 4) c = c * 100 / (20 * g);
    const int64_t w = ua(unr, bk::woundfend) + (has(getunitflags(unr), 41) ? 1 : 0);
    // A successful fend does not rule out afflictions: the clamp further down lifts the 1 to 5 in
    // a thousand.
    if (w > 0 && rndn(100) > 100 / (w + 1)) c = 1;

    const bool illusory = has(flags, hf_illusory);
    if (dead) {
        rndn(1000);
        return;
    }
    bool limblost = false;
    if (reachedcap && has(flags, hf_slash) && !illusory) {
        if (loc == 3) {
            loseonearm(unr);
            itemviolation(unr, 1);
            limblost = true;
        } else if (loc == 4) {
            // A unit that is already crippled loses nothing more here, so limblost stays false and
            // the random afflictions below may still follow.
            if (!has(u.affl, af_crippled)) {
                u.affl |= afflmask(af_crippled);
                limblost = true;
            }
        } else if (loc == 1) {
            u.affl |= afflmask(af_losthead);
            // With one head slot the mind goes with the head; a unit with several heads keeps its
            // speech and wits.
            if (nbrslots(-1, u.mnr, 3) == 1) u.affl |= afflmask(af_mute) | afflmask(af_feebleminded);
            itemviolation(unr, 1);
            limblost = true;
        }
    }
    // Losing the last head kills even when the wound left hit points. damage tests for 0 again
    // later, and that test starts the dying.
    if (reachedcap && loc == 1 && nbrheads(unr) < 1 && !inanimatemindless(unr) && u.hp > 0) u.hp = 0;

    const bool cutting = has(flags, hf_pierce) || has(flags, hf_blunt) || has(flags, hf_slash);
    // A cutting, piercing or crushing blow may exceed 1000 and so give several afflictions. A
    // chance of 2500 gives two for certain and a third on a draw below 500.
    int64_t chance = std::clamp<int64_t>(c, 5, cutting ? 10000 : 1000);
    // The draw is made before the loop looks at limblost or hf_illusory, so a blow that cannot
    // afflict still uses one random number.
    int draw = rndn(1000);
    while (draw < chance && !limblost && !illusory) {
        if (rndn(1500) < std::min<int64_t>(chance, 333)) {
            randaffliction(unr, loc);
            itemviolation(unr, 1);
        } else {
            randaffliction2(unr, loc);
        }
        chance -= 1000;
        draw = rndn(1000);
    }
}

// A unit bound to return home is taken off the field and out of the battle.
void autoreturn(int unr)
{
    unitrec &u = unit[unr];
    if (!(has(u.flags2, uf2_returning) || ua(unr, bk::autoreturn) > 0)) return;
    // The dead are left alone here, because their place is settled by the dying.
    if (u.hp <= 0 || lacksvoidsanity(unr)) return;
    dbg("auto returning (unr %d, hp left %d)", unr, u.hp);
    unsquare(unr);
    clearbateffects(unr);
    lostcommunion(unr);
    setulnr(unr, -15);
    u.flags2 &= ~ufbit(uf2_returning);
    u.squad = -1;
    u.order = 0;
}

}  // namespace

int damage(int attacker, int unr, int64_t points, uint64_t flags, int extra, int loc)
{
    // The cause is copied and reset before any early return, so it cannot stick to a later or
    // nested blow.
    const int cause = dmgcause;
    dmgcause = -1;
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "damage: bad vic");
    unitrec &u = unit[unr];
    if (u.hp <= 0) return 0;
    fatalif(u.mnr >= monstercap || u.mnr > 19999, "damage: bad m");
    reclevel level;
    if (has(flags, hf_missile))
        dbg2("damage %d on %s (unr%d), spec0x%llx(missile) ba%d", static_cast<int>(points), unitname(unr), unr,
             static_cast<unsigned long long>(flags), attacker);
    else
        dbg2("damage %d on %s (unr%d), spec0x%llx ba%d", static_cast<int>(points), unitname(unr), unr,
             static_cast<unsigned long long>(flags), attacker);

    // A unit with an impossible owner stops the program when debugging. Otherwise it is given
    // owner 2 and the blow is raised into the slaying range, so that the broken unit goes away.
    if (u.owner < 0 || u.owner > 499) {
        mess("*** Warning: damage: bad owner, unit %d owner %d", unr, u.owner);
        fatalif(debuglevel > 0, "damage: bad o");
        u.owner = 2;
        sidechanged();
        points = 9999;
    }

    // The square, size, type and second flag word as they were when the blow
    // fell: the dying reads them after the unit may have left its square.
    deathstate ds;
    ds.attacker = attacker;
    ds.unr = unr;
    ds.flags = flags;
    ds.extra = extra;
    ds.loc = loc;
    getbatpos(unr, &ds.x, &ds.y);
    // A batx of -2 marks a held unit. It gets no square, and dyingsequence skips its explosions
    // and reforming.
    if (u.batx == -2) ds.x = ds.y = -1;
    ds.size = getsize(unr);
    ds.mnr = u.mnr;

    if (points >= 1 && points <= 899 && has(getunitflags(unr), 9)) {
        const int c = u2c(unr);
        if (c >= 0) {
            // Half the blow, rounded up, is offered to damageslaves: 4 of 7 points. A 1 point blow
            // can be absorbed whole, and the caller is then told it dealt 1 although this unit is
            // unhurt.
            const int taken = damageslaves(c, static_cast<int>((points + 1) / 2));
            if (taken >= points) return static_cast<int>(points);
            points -= taken;
        }
    }

    int64_t r = std::max<int64_t>(points, 0);
    r = protections(attacker, unr, r, flags, cause, ds.x, ds.y);
    // Read after protections, so spent mist or moss is gone from the copy, but before luckandfate
    // spends its own flags.
    ds.flags2 = u.flags2;
    r = luckandfate(attacker, unr, r, flags);

    // 999999 stands for no cap. An arm, leg or spare head can cost half the unit's life, rounded
    // up: with 15 hit points the cap is 8.
    int64_t cap = 999999;
    if (((loc == 1 && headcounts(unr)) || loc == 3 || loc == 4) && !has(flags, hf_unstoppable)) {
        cap = (std::max<int64_t>(u.hp, getmaxhp(unr)) + 1) / 2;
        if (r > cap && (has(flags, hf_pierce) || has(flags, hf_blunt) || has(flags, hf_slash))) {
            dbg("dmg capped to 50%%, ba %d", attacker);
            batlog(attacker, unr, 4, "Damage exceeded maximum possible in hit area, reduced to %d points of damage",
                   static_cast<int>(cap));
            r = cap;
        }
    }
    // Judged before reflections, so a limb is still lost when blood bond then carries half of the
    // wound away.
    const bool reachedcap = r >= cap;

    r = reflections(attacker, unr, r, flags, loc, ds.x, ds.y);
    // A blow that came back through a nested call may have killed the unit
    // already; it has had its death and takes nothing more.
    if (u.hp <= 0) return 0;

    if (has(flags, hf_illusory))
        u.falsedamage = clamp16(u.falsedamage + r);
    else
        u.hp = clamp16(u.hp - r);
    // False damage turns real once it matches the life left. With 10 hit points and 12 false
    // damage, 2 are kept and a nested blow deals 10. The false damage is lowered first, or the
    // nested call would meet the same condition again.
    if (u.hp > 0 && u.falsedamage >= u.hp) {
        const int hp = u.hp;
        u.falsedamage = clamp16(std::max(u.falsedamage - hp, 0));
        batlog(-1, unr, 4, "%s takes %d points of damage from false damage overload", unitname(unr), hp);
        damage(-1, unr, hp, ufbit(hf_overload), 0, 2);
        // The nested blow may have changed the unit's life or shape, so the rest is trimmed to
        // below the new maximum, and to 0 for a dead unit.
        const int64_t mx = u.hp > 0 ? getmaxhp(unr) : 0;
        u.falsedamage = clamp16(std::max<int64_t>(std::min<int64_t>(u.falsedamage, mx - 1), 0));
        // The overload has already been this unit's death; the blow still
        // makes its affliction roll, as it would have after the overload.
        if (u.hp <= 0) {
            if (r > 0 && r < 9000 && !(extra & 0x80)) afflictions(unr, r, flags, loc, false, true);
            return static_cast<int>(std::min<int64_t>(r, 2000000000));
        }
    }

    // From here on the unit may be dead, yet its wound and its dying read
    // what it carried.
    dyingscope dying(u.hp <= 0 ? unr : dyingunit);

    interruptcast(unr, static_cast<int>(std::min<int64_t>(r, 1000000)), 0);

    if (r > 0) {
        // Poison does not reveal an unseen unit; other wounds do.
        if (!has(flags, hf_poison)) {
            u.affl &= ~(afflmask(10) | afflmask(53));
            u.flags &= ~ufbit(uf1_unseen);
        }
        // Affliction bit 11 marks a unit that has been wounded. Glamour images are set with the
        // first wound and not renewed while the bit stays.
        if (!has(u.affl, 11)) {
            u.affl |= afflmask(11);
            if (u.hp > 0 && (getmonflags2(unr) & mf_glamour) && monattr(u.mnr, bk::glamourimages) > 0)
                setunitfx(unr, bk::mirrorimages, glamourpower2(unr));
        }
        if (r < 9000 && !(extra & 0x80)) afflictions(unr, r, flags, loc, reachedcap, false);
        autoreturn(unr);
    }

    // Being below 80 percent of full life costs morale with each blow, even one that dealt
    // nothing. With a maximum of 15 the line is 12, so 11 or less counts.
    if (inbattle(u) && u.hp < getmaxhp(unr) * 8 / 10)
        u.moraleproblems = static_cast<int16_t>(std::min(u.moraleproblems + 1, 25000));

    if (inbattle(u) && r > 0 && r < 9000) {
        if (!isinanimate(unr)) addmissileunit(unr, 10163, 1);
        if (ua(unr, bk::berserk) > 0 && canberserk(unr)) {
            // Both sides roll the same dice, so morale 12 makes it an even contest, and a tie
            // leaves the unit calm.
            const int want = drnsum(6, 2) + 12;
            const int mor = getmorale(unr) + drnsum(6, 2) - (has(u.affl, 55) ? 4 : 0);
            if (want < mor) u.flags |= ufbit(uf1_berserk);
        }
    }

    hpshapechange(unr);

    if (u.hp > 0 && r > 0 && r < 9000) {
        const int64_t ws = ua(unr, bk::woundshape);
        if (ws != 0) battleshape(unr, static_cast<int>(ws), false, 0, false);
    }

    ds.r = r;
    if (u.hp <= 0) {
        // The scope opened earlier may not name this unit, since a lost head or a shape change can
        // bring it to 0 after that point.
        dyingscope stilldying(unr);
        return dyingsequence(ds);
    }
    return static_cast<int>(std::min<int64_t>(r, 2000000000));
}

int damage_std(int attacker, int unr, int64_t points, uint64_t hitflags, int loc)
{
    return damage(attacker, unr, points, hitflags, 0, loc);
}
