// Armour a unit wears and the protection it gives, by hit location.
#include "world/units/unitarmor.h"

#include <algorithm>

#include "world/tables/item.h"
#include "runtime/log.h"
#include "world/tables/armor.h"
#include "world/units/combatterms.h"
#include "world/armies/commagic.h"
#include "world/provinces/scales.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitweapons.h"

namespace {

constexpr int MAXPIECES = 24;
constexpr int headfirst = 12, headlast = 14;
constexpr int handfirst = 0, handlast = 7;
constexpr int bodyslot = 15;
constexpr int miscfirst = 17, misclast = 22;
constexpr int damageditem = 0x100;  // itemflag bit of a damaged worn item

struct piece {
    int anr;
    int cond;
    int item;
};

// The list of pieces that the functions below walk. add drops armour number 0, numbers outside the
// table and anything past 24 pieces without a word, so callers may pass itemarmor's 0 for "no
// armour" unchecked, and readers may index armor[] with a stored anr directly.
struct piecelist {
    int n = 0;
    piece p[MAXPIECES];
    void add(int anr, int cond, int item)
    {
        if (anr > 0 && anr < armorcap && n < MAXPIECES)
            p[n++] = {anr, cond, item};
    }
};

// Gives the armour row an item stands for, or 0 when the slot is empty, the number is out of range
// or the item is no armour; add then leaves it out.
int itemarmor(int inr)
{
    if (inr <= 0 || inr >= MAXITEMS)
        return 0;
    return itemrow(inr).armor;
}

int armtype(int anr) { return anr > 0 && anr < armorcap ? armor[anr].type : 0; }

// Condition of the monster's own armour of a type, from the damage bits of
// the combined affliction word.
int naturalcond(int type, uint64_t c)
{
    int bad = 0, dmg = 0;
    switch (type) {
    case armtype_shield: bad = uf3_brokenshield; dmg = uf3_damagedshield; break;
    case armtype_helmet: bad = uf3_brokenhelmet; dmg = uf3_damagedhelmet; break;
    case armtype_body: bad = uf3_brokenarmor; dmg = uf3_damagedarmor; break;
    default: return 0;
    }
    // The broken bit is tested first, so a type with both bits set counts as badly damaged. One
    // pair of bits serves the whole armour type: two natural pieces of the same type share their
    // condition.
    if (hasbit(c, bad))
        return 2;
    return hasbit(c, dmg) ? 1 : 0;
}

int armslost(int unr)
{
    int total = 0;
    int left = armcount(unr, &total);
    return total - left;
}

// Settles what the unit really wears, and nearly every protection, shield and encumbrance query
// here starts from its answer. A unit without a commander gets its carried armour and then the
// type's own; a commander gets head, body, hands and misc pieces in that order. The order matters
// outside too, since getarmor's n counts along it and getshldprt reads the last piece.
piecelist armorpieces(int unr)
{
    piecelist out;
    const unitrec &u = unit[unr];
    const monrec &m = unitmon(unr, "getarmor: bad m");
    uint64_t c = getunitflags3(unr);
    int cnr = u2c(unr);
    int carried = itemarmor(u.carrieditem);
    // Adds the monster type's own armour of one type; item 0 marks it as natural. The type's list
    // ends at the first entry below 1.
    auto natural = [&](int type) {
        for (int i = 0; i < monarmorcap && m.armor[i] >= 1; i++)
            if (armtype(m.armor[i]) == type)
                out.add(m.armor[i], naturalcond(type, c), 0);
    };

    if (cnr < 0) {
        out.add(carried, 0, u.carrieditem);
        // Lost arms matter only to a shield; most types have none to hold.
        int nohands = -1;
        for (int i = 0; i < monarmorcap && m.armor[i] >= 1; i++) {
            int a = m.armor[i];
            int t = armtype(a);
            // Carried armour of whatever kind takes the place of the type's own body armour. The
            // test is on the armour row, so a carried item that is no armour leaves the body
            // armour on.
            if (t == armtype_body && carried > 0)
                continue;
            if (t == armtype_shield) {
                // nohands is -1 until the first shield turns up, then holds 0 or 1, so the arms
                // are counted at most once per call. A single lost arm is enough to drop the
                // shield here.
                if (nohands < 0)
                    nohands = armslost(unr) > 0 ? 1 : 0;
                if (nohands)
                    continue;
            }
            out.add(a, naturalcond(t, c), 0);
        }
        return out;
    }

    const comrec &cm = com[cnr];
    // Worn items are either intact or damaged; condition 2 comes only from naturalcond.
    auto slotcond = [&](int s) { return (cm.itemflag[s] & damageditem) ? 1 : 0; };

    bool headitem = false;
    for (int s = headfirst; s <= headlast; s++) {
        // Whatever sits in a head slot displaces the natural helmet, even an item without armour,
        // for which add stores nothing.
        if (cm.itemslot[s] > 0) {
            headitem = true;
            out.add(itemarmor(cm.itemslot[s]), slotcond(s), cm.itemslot[s]);
        }
    }
    if (!headitem)
        natural(armtype_helmet);

    int body = cm.itemslot[bodyslot];
    if (body > 0) {
        // A body item that gives no armour, such as a plain robe, still lets the carried armour
        // count, but the type's own body armour stays off as long as the slot is filled.
        if (itemarmor(body) > 0)
            out.add(itemarmor(body), slotcond(bodyslot), body);
        else
            out.add(carried, 0, u.carrieditem);
    } else if (carried > 0) {
        out.add(carried, 0, u.carrieditem);
    } else {
        natural(armtype_body);
    }

    // A worn shield item or two used hands rule out the natural shield. One one-handed item leaves
    // it on (handsused 1), while two of them or a single two-handed one reach 2 and remove it.
    int shields = 0, handsused = 0;
    for (int s = handfirst; s <= handlast; s++) {
        int inr = cm.itemslot[s];
        if (inr <= 0 || inr >= MAXITEMS)
            continue;
        int type = itemrow(inr).type;
        if (type == it_shield) {
            shields++;
            out.add(itemarmor(inr), slotcond(s), inr);
        } else if (type == it_onehand) {
            handsused += 1;
        } else if (type == it_twohand) {
            handsused += 2;
        }
    }
    if (shields == 0 && handsused <= 1 && armslost(unr) <= uattr(unr, ukey::arms))
        natural(armtype_shield);

    int prev = 0;
    for (int s = miscfirst; s <= misclast; s++) {
        int inr = cm.itemslot[s];
        // The same item in two neighbouring slots gives one piece; prev follows empty slots as
        // well.
        if (inr > 0 && inr != prev)
            out.add(itemarmor(inr), slotcond(s), inr);
        prev = inr;
    }
    return out;
}

// Protection counts fully, 80 percent when damaged, 50 when badly damaged.
int condvalue(int value, int cond)
{
    // The division truncates: a value of 15 counts 15, 12 or 7 for conditions 0, 1 and 2.
    static constexpr int pct[3] = {100, 80, 50};
    return value * pct[std::clamp(cond, 0, 2)] / 100;
}

// Armour and natural protection together: natural protection fills the
// part of the 40 points that the armour leaves open.
int combineprot(int armourprot, int natural)
{
    // Capping the armour first keeps the open part from going negative, and the added 20 rounds to
    // nearest. Armour 20 with natural 10 gives 20 + (10 * 20 + 20) / 40 = 25; armour 40 leaves no
    // room for natural protection.
    int a = std::min(armourprot, 40);
    return std::min(a + (natural * (40 - a) + 20) / 40, 40);
}

struct locsums {
    int head, body, arm, leg;
    int headlocs;  // 1 when the head counted
};

// Declared ahead because locationsums needs it; the definition stands in the later unnamed
// namespace block, which is the same namespace within this source.
int iceprot(int unr);

// locprot of body, arms, legs and, when the unit has a head, the head, from
// one look at the unit's armour. Only for a unit locprot answers for.
locsums locationsums(int unr, const piecelist &l)
{
    locsums s{};
    const int heads = nbrheads(unr);
    const int base = iceprot(unr);
    const int extra = hasbit(unit[unr].flags, 6) ? 3 : 0;
    int body = 0, arm = 0, leg = 0, head = 0;
    for (int i = 0; i < l.n; i++) {
        const armrec &a = armor[l.p[i].anr];
        for (const armprot &p : a.prot) {
            if (p.loc == loc_none)
                break;
            // The bonus goes to every protection entry, not once per unit, and is added after the
            // damage percentage, so damage does not shrink it. An entry for the whole body brings
            // it to all four locations.
            const int v = condvalue(p.value, l.p[i].cond) + extra;
            const bool whole = p.loc == loc_whole;
            if (whole || p.loc == loc_body)
                body += v;
            if (whole || p.loc == loc_arm)
                arm += v;
            if (whole || p.loc == loc_leg)
                leg += v;
            if (whole || p.loc == loc_head)
                head += v;
        }
    }
    s.body = base + body;
    s.arm = base + arm;
    s.leg = base + leg;
    if (heads > 0) {
        // Several heads share the head armour, while the ice protection is added undivided.
        // Without a head both s.head and headlocs stay 0, which the averages rely on.
        if (heads > 1)
            head /= heads;
        s.head = base + head;
        s.headlocs = 1;
    }
    return s;
}

locsums locationsums(int unr) { return locationsums(unr, armorpieces(unr)); }

// The body weighs double, and the divisor is 5 with a head and 4 without, so a headless unit is
// not marked down. Head 10, body 15, arm 10 and leg 10 give 60 / 5 = 12.
int locaverage(const locsums &s) { return (s.head + 2 * s.body + s.arm + s.leg) / (4 + s.headlocs); }

int bodyaverage(const locsums &s) { return (2 * s.body + s.arm + s.leg) / 4; }

// What the armour row gives at loc and at also (pass loc twice for one
// location), up to the end of its list.
int protat(int anr, int loc, int also)
{
    if (anr < 1)
        return 0;
    int s = 0;
    for (const armprot &p : armrow(anr).prot) {
        if (p.loc == loc_none)
            break;
        // One test with an "or" keeps an entry from counting twice when loc and also are the same.
        if (p.loc == loc || p.loc == also)
            s += p.value;
    }
    return s;
}

}  // namespace

// Builds the whole piece list on each call, so a loop over n repeats that work; armorset gives the
// same rows in one go. The outputs are cleared first and hold 0 on every early return.
int getarmor(int unr, int n, int *cond, int *item)
{
    if (cond)
        *cond = 0;
    if (item)
        *item = 0;
    if (n < 0 || !okunit(unr, "getarmor: bad unr"))
        return 0;
    piecelist l = armorpieces(unr);
    if (n >= l.n)
        return 0;
    if (cond)
        *cond = l.p[n].cond;
    if (item)
        *item = l.p[n].item;
    return l.p[n].anr;
}

int armorset(int unr, int *out, int cap)
{
    if (!okunit(unr, "getarmor: bad unr"))
        return 0;
    piecelist l = armorpieces(unr);
    int n = 0;
    for (; n < l.n && n < cap; n++)
        out[n] = l.p[n].anr;
    return n;
}

int armorencsum(int unr, int raw)
{
    if (!okunit(unr, "armorencsum: bad unr"))
        return 0;
    piecelist l = armorpieces(unr);
    int sum = 0;
    for (int i = 0; i < l.n; i++)
        sum += armor[l.p[i].anr].enc;
    // The clamp keeps the result between 0 and the raw sum: a sum of 7 lowered by 30 percent gives
    // 70 * 7 / 100 = 4. A sum of 0 or less is returned as it is.
    if (sum > 0 && !raw)
        sum = (100 - std::clamp<int>(static_cast<int>(uattr(unr, ukey::armorencpct)), 0, 100)) * sum / 100;
    return sum;
}

namespace {

// Ice protection grows with the cold of the unit's province.
int iceprot(int unr)
{
    int lnr = unitprov(unr);
    int base = 0;
    if (lnr >= 0) {
        int ice = static_cast<int>(unitattr_nofx(unr, ukey::iceprot, 1));
        if (ice > 0)
            base = ice * getscale(lnr, 2);
    }
    return base;
}

}  // namespace

// The single-location counterpart of locationsums: the flag bonus, condition and ice rules appear
// in both, so a change to one must be made in the other or getprothead and getprot will drift
// apart.
int locprot(int unr, int loc)
{
    if (!okunit(unr, "locprot: bad unr"))
        return 0;
    int base = iceprot(unr);
    int extra = hasbit(unit[unr].flags, 6) ? 3 : 0;
    piecelist l = armorpieces(unr);
    int sum = 0;
    for (int i = 0; i < l.n; i++) {
        const armrec &a = armor[l.p[i].anr];
        for (const armprot &p : a.prot) {
            if (p.loc == loc_none)
                break;
            // Whole-body armour protects every location except the shield, which needs an entry of
            // its own.
            if (p.loc == loc || (p.loc == loc_whole && loc != loc_shield))
                sum += condvalue(p.value, l.p[i].cond) + extra;
        }
    }
    if (loc == loc_head) {
        int heads = nbrheads(unr);
        if (heads > 1)
            sum /= heads;
    }
    return base + sum;
}

// Starts from the type's value and adds bonuses in a fixed order. The order counts, because the
// clamped steps and the floor look at the sum reached so far.
int getnatprot(int unr, uint64_t wflags)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "getnatprot: bad unr");
    if (unit[unr].hp <= 0)
        return 0;
    const monrec &m = unitmon(unr, "getnatprot: bad m");
    uint64_t f1 = getunitflags(unr);
    uint64_t f2 = getunitflags2(unr);
    int cnr = u2c(unr);
    heroic h = unitheroic(cnr);
    int p = m.prot;
    if (cnr >= 0 && gm(cnr, 3) >= 3)
        p += 3;
    if (heroin(h, 6))
        p += h.str / 33;
    if (hasbit(f1, 46))
        p += 5;
    // Only the first of the three bits that is set counts. Each lifts p towards a target but
    // within limits: with bit 28, p 3 becomes 16, p 10 becomes 20 and p 18 becomes 23. Spirit
    // forms get none of it.
    if (!(m.flags & mf_spiritform)) {
        if (hasbit(f1, 28))
            p += std::clamp(20 - p, 5, 13);
        else if (hasbit(f1, 16))
            p += std::clamp(15 - p, 3, 10);
        else if (hasbit(f1, 4))
            p += std::clamp(10 - p, 1, 7);
    }
    if (hasbit(f2, 17))
        p += 4;
    if (hasbit(f1, uf1_berserk))
        p += getberserk(unr);
    // The floor replaces a p of 20 or less by 20, and the protnodef part is added on top
    // afterwards, so it is not swallowed by the floor.
    int r = std::clamp<int>(static_cast<int>(uattr(unr, ukey::protnodef)), 0, 25) +
            (ufx(unr, ukey::protfloor) > 0 && p < 21 ? 20 : p);
    // Invulnerability enters only for weapon flags with bit 21 and never adds up: the larger of
    // the two values is returned.
    if (wflags & (uint64_t{1} << 21)) {
        int inv = invulnerability(unr);
        if (inv >= r)
            return inv;
    }
    return r;
}

int getprot(int unr, uint64_t wflags)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "getprot: bad unr");
    if (unit[unr].hp <= 0)
        return 0;
    locsums s = locationsums(unr);
    return combineprot(locaverage(s), getnatprot(unr, wflags));
}

int getprotset(int unr, uint64_t wflags, int *out, int cap, int *n)
{
    *n = 0;
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "getprot: bad unr");
    // A unit without hit points has protection 0, yet its rows are still asked of armorset, so
    // both answers match what separate calls would give.
    if (unit[unr].hp <= 0) {
        *n = armorset(unr, out, cap);
        return 0;
    }
    const piecelist l = armorpieces(unr);
    for (; *n < l.n && *n < cap; ++*n)
        out[*n] = l.p[*n].anr;
    return combineprot(locaverage(locationsums(unr, l)), getnatprot(unr, wflags));
}

int getprot2(int unr, int, int *head, int *body)
{
    if (head)
        *head = 0;
    if (body)
        *body = 0;
    if (!okunit(unr, "getprot2: bad unr"))
        return 0;
    locsums s = locationsums(unr);
    if (head)
        *head = s.head / std::max(s.headlocs, 1);
    if (body)
        *body = bodyaverage(s);
    // With no natural protection folded in, combineprot's cap is missing and is applied here;
    // *head and *body are handed out uncapped.
    return std::min(locaverage(s), 40);
}

int getprothead(int unr, uint64_t wflags)
{
    if (!okunit(unr, "getprothead: bad unr"))
        return 0;
    return combineprot(locprot(unr, loc_head), getnatprot(unr, wflags));
}

int getprotavg(int unr, uint64_t wflags)
{
    if (!okunit(unr, "getprotavg: bad unr"))
        return 0;
    locsums s = locationsums(unr);
    return combineprot(bodyaverage(s), getnatprot(unr, wflags));
}

int hasshld(int unr)
{
    if (unr < 0)
        return 0;
    bugcheck(unr >= MAXUNITS, "hasshld: bad unr %d", unr);
    if (unit[unr].hp <= 0)
        return 0;
    // The list already leaves out a natural shield that lost arms or full hands forbid, so any
    // piece of shield type counts.
    piecelist l = armorpieces(unr);
    for (int i = 0; i < l.n; i++)
        if (armor[l.p[i].anr].type == armtype_shield)
            return 1;
    return 0;
}

int getshlddef(int unr)
{
    if (unr < 0)
        return 0;
    bugcheck(unr >= MAXUNITS, "getshlddef: bad unr %d", unr);
    if (unit[unr].hp <= 0)
        return 0;
    piecelist l = armorpieces(unr);
    int d = 0;
    for (int i = 0; i < l.n; i++)
        if (armor[l.p[i].anr].type == armtype_shield)
            d += armor[l.p[i].anr].def;
    return d;
}

int getshldprt(int unr, int *magic)
{
    if (magic)
        *magic = 0;
    if (!okunit(unr, "getshldprt: bad unr"))
        return 0;
    piecelist l = armorpieces(unr);
    int sum = 0;
    for (int i = 0; i < l.n; i++) {
        const armrec &a = armor[l.p[i].anr];
        // Only the first protection entry of a shield is read, so a shield adds here only when its
        // row lists the shield location first.
        if (a.type == armtype_shield && a.prot[0].loc == loc_shield)
            sum += condvalue(a.prot[0].value, l.p[i].cond);
    }
    if (magic && l.n > 0)
        *magic = armorattr(l.p[l.n - 1].anr, ukey::magicarmor);
    dbg2("shieldprot for %s = %d\n", monster[unit[unr].mnr].name, sum);
    return sum;
}

int getshldprt2(int unr) { return getshldprt(unr, nullptr); }

int armorheadprot(int anr)
{
    return protat(anr, loc_head, loc_whole);
}

int armorbodyprot(int anr)
{
    if (anr < 1)
        return 0;
    const armrec &a = armrow(anr);
    int body = 0, arm = 0, leg = 0, whole = 0;
    for (const armprot &p : a.prot) {
        if (p.loc == loc_none)
            break;
        if (p.loc == loc_body) body += p.value;
        if (p.loc == loc_arm) arm += p.value;
        if (p.loc == loc_leg) leg += p.value;
        if (p.loc == loc_whole) whole += p.value;
    }
    // Same weights as bodyaverage; a whole-body value covers body twice, arm and leg, hence the 4.
    // Body 10 with arm 4 and leg 4 gives 28 / 4 = 7.
    return (2 * body + arm + leg + 4 * whole) / 4;
}

int armorshieldprot(int anr)
{
    return protat(anr, loc_shield, loc_shield);
}

const char *armorlocname(int loc)
{
    static constexpr const char *names[] = {"nil", "head", "body", "arm", "leg", "shield"};
    return loc >= 0 && loc <= 5 ? names[loc] : "nil";
}

// The first pair with the key wins and key 0 ends the list. def lets a caller tell a missing key
// from a stored 0.
int armorattrdef(int anr, ukey key, int def)
{
    if (anr < 1 || static_cast<int>(key) < 1)
        return def;
    const armrec &a = armrow(anr);
    for (int i = 0; i < armattrcap && a.attrkey[i] != 0; i++)
        if (a.attrkey[i] == static_cast<int>(key))
            return a.attrval[i];
    return def;
}

int armorattr(int anr, ukey key) { return armorattrdef(anr, key, 0); }

int monarmorattr(int mnr, ukey key)
{
    if (mnr < 0)
        return 0;
    fatalif(mnr >= monstercap, "monarmorattr: bad mnr");
    const monrec &m = monster[mnr];
    int s = 0;
    for (int i = 0; i < modmonarmors && m.armor[i] >= 1; i++)
        s += armorattr(m.armor[i], key);
    return s;
}

// Overwrites the key's value or appends a pair at the end of the list. The row is shared, so
// everything wearing this armour sees the change. When the list is full and lacks the key, nothing
// is stored.
void setarmorattr(int anr, ukey key, int value)
{
    if (anr < 1 || anr >= armorcap || static_cast<int>(key) < 1)
        return;
    armrec &a = armor[anr];
    for (int i = 0; i < armattrcap; i++) {
        if (a.attrkey[i] == static_cast<int>(key)) {
            a.attrval[i] = value;
            return;
        }
        if (a.attrkey[i] == 0) {
            a.attrkey[i] = static_cast<int>(key);
            a.attrval[i] = value;
            // The new pair has taken the place of the end mark, so the next slot is cleared to end
            // the list again; without it old pairs behind would come back.
            if (i + 1 < armattrcap) {
                a.attrkey[i + 1] = 0;
                a.attrval[i + 1] = 0;
            }
            return;
        }
    }
}

int armormovepen(int anr)
{
    if (anr < 1)
        return 0;
    const armrec &a = armrow(anr);
    // A listed value wins outright, even 0; -99 stands for "not listed".
    int given = armorattrdef(anr, ukey::armormapmove, -99);
    if (given != -99)
        return given;
    int d = a.enc;
    if (d > 0 && armorattr(anr, ukey::magicarmor) > 0)
        d--;
    // Twice the encumbrance, at most 6: 1 gives 2, 2 gives 4, 3 and more give 6. A magic armour of
    // encumbrance 3 was lowered to 2 above and gives 4.
    return 2 * d < 5 ? 2 * d : 6;
}
