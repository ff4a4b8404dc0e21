// Weapons a unit strikes and shoots with, and the body parts that limit them.
#include "world/units/unitweapons.h"

#include <algorithm>

#include "world/battle/batvalues.h"
#include "world/tables/item.h"
#include "world/units/affliction.h"
#include "world/units/combatterms.h"
#include "world/units/combatval.h"
#include "world/units/itemslots.h"
#include "world/units/typeattrs.h"
#include "world/units/unitattr.h"
#include "world/nations/bless.h"
#include "world/nations/nation.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/tables/weapon.h"

namespace {

constexpr int MAXUNITWEAPONS = 40;  // natural ones, every slot and the default

// Item slots of a commander by kind.
constexpr int handfirst = 0, handlast = 7;
constexpr int secondfirst = 8, secondlast = 11;
constexpr int headfirst = 12, headlast = 14;
constexpr int feetslot = 16;
constexpr int miscfirst = 17, misclast = 22;

constexpr int affl_twohandfist = 30;  // two-handed weapons can only be used as fists

// Holds weapons in the order they were found, which is the index order gmw and getitemweapon
// answer by; add drops whatever goes past the cap without notice.
struct weaplist {
    int n = 0;
    int w[MAXUNITWEAPONS];
    void add(int wnr)
    {
        if (n < MAXUNITWEAPONS)
            w[n++] = wnr;
    }
};

bool validweapon(int wnr) { return wnr > 0 && wnr < weaponcap; }
bool ismelee(int wnr) { return validweapon(wnr) && weapon[wnr].range == 0; }
bool ismissile(int wnr) { return validweapon(wnr) && weapon[wnr].range != 0; }
bool wflag(int wnr, uint64_t f) { return validweapon(wnr) && (weapon[wnr].flags & f) != 0; }

int itemweapon(int inr)
{
    if (inr <= 0 || inr >= MAXITEMS)
        return 0;
    return itemrow(inr).weapon;
}

int slotitem(int cnr, int slot) { return com[cnr].itemslot[slot]; }

// Whether the commander wears something in a head slot that is not a crown:
// such a helmet keeps the monster's helmet-bound weapons (horns) from use.
bool helmeted(int cnr)
{
    for (int s = headfirst; s <= headlast; s++) {
        int inr = slotitem(cnr, s);
        if (inr > 0 && inr < MAXITEMS && itemattr(inr, ukey::crown) <= 0)
            return true;
    }
    return false;
}

// The natural weapon lost to an affliction and what replaces it, applied once.
struct lostweapon {
    int lost = 0;
    int repl = 0;
    bool used = true;
};

// Asks uas only when the affliction bit is set. Unless it reports a weapon above 0, the result
// keeps used at true, and applylost then hands back each weapon unchanged.
lostweapon findlostweapon(int unr, uint64_t c)
{
    lostweapon lw;
    if (!hasbit(c, af_lostweapon))
        return lw;
    int w = 0, r = 0, flag = 0;
    char text[100] = "";
    if (uas(unr, &w, &r, &flag, text) && w > 0) {
        lw.lost = w;
        lw.repl = r;
        lw.used = false;
    }
    return lw;
}

// Only the first match is swapped: with the lost weapon listed twice, the first becomes the
// replacement and the second stays. A replacement of 0 fails ismelee, so that weapon simply drops
// out of the list.
int applylost(lostweapon &lw, int wnr)
{
    if (!lw.used && wnr == lw.lost) {
        lw.used = true;
        return lw.repl;
    }
    return wnr;
}

// Builds the list in a fixed order: hand items, the monster's own weapons, then misc, feet and
// head items, and a bare-body blow only if nothing else was found. The order matters because gmw,
// meleeweaponset and gwa index into it.
weaplist meleeweapons(int unr)
{
    weaplist out;
    unitrec &u = unit[unr];
    monrec &m = unitmon(unr, "gmw: bad m");
    int cnr = u2c(unr);
    int hands = armcount(unr, nullptr);
    uint64_t c = getunitflags3(unr);
    bool twohandfist = hasbit(c, affl_twohandfist);
    lostweapon lw = findlostweapon(unr, c);

    int h = 0, shields = 0;
    bool helm = false;
    if (cnr >= 0) {
        for (int s = handfirst; s <= handlast; s++) {
            int inr = slotitem(cnr, s);
            if (inr <= 0 || inr >= MAXITEMS)
                continue;
            if (ismelee(itemweapon(inr)))
                h = itemweapon(inr);
            if (itemrow(inr).type == it_shield)
                shields++;
        }
        helm = helmeted(cnr);
    }
    bool rides = hasbit(u.flags2, uf2_rider);
    bool mounted = (m.flags & mf_mounted) != 0 || rides;

    if (cnr >= 0 && h != 0) {
        // Wielded items take the hands; of the monster's own weapons only
        // those that need no hand (bites, kicks) stay.
        for (int s = handfirst; s <= handlast; s++) {
            int w = itemweapon(slotitem(cnr, s));
            if (!ismelee(w))
                continue;
            // Under this affliction a two-handed weapon keeps its entry but strikes as a fist, so
            // the list is never empty after this loop.
            out.add(twohandfist && wflag(w, wf_twohanded) ? wpn_fist : w);
        }
        for (int i = 0; i < monweaponcap && m.weapon[i] != 0; i++) {
            int w = applylost(lw, m.weapon[i]);
            if (!ismelee(w) || !wflag(w, wf_bonus))
                continue;
            if (helm && weaponattr(w, ukey::nohelmet) > 0)
                continue;
            out.add(w);
        }
    } else {
        // Shields use up hands here. With two arms and one shield one hand is free: the first
        // one-handed weapon takes it, a second is skipped, and a one-handed bonus weapon is still
        // added.
        int freeh = hands - shields;
        for (int i = 0; i < monweaponcap && m.weapon[i] != 0; i++) {
            int w = applylost(lw, m.weapon[i]);
            if (!ismelee(w))
                continue;
            bool bonus = wflag(w, wf_bonus);
            bool twoh = wflag(w, wf_twohanded);
            // A weapon that is not a bonus one needs a free hand, and a two-handed one needs two
            // even when it is a bonus weapon.
            if (!(freeh >= 1 || bonus) || !(freeh >= 2 || !twoh))
                continue;
            if (helm && weaponattr(w, ukey::nohelmet) > 0)
                continue;
            if (weaponattr(w, ukey::notdismounted) > 0 && !mounted)
                continue;
            if (weaponattr(w, ukey::notmounted) > 0 && rides)
                continue;
            out.add(w);
            if (!bonus)
                freeh -= twoh ? 2 : 1;
        }
        hands = freeh;  // what is left for a bare fist
    }

    if (cnr >= 0) {
        auto addslot = [&](int s) {
            int w = itemweapon(slotitem(cnr, s));
            if (ismelee(w))
                out.add(w);
        };
        for (int s = miscfirst; s <= misclast; s++)
            addslot(s);
        addslot(feetslot);
        for (int s = headfirst; s <= headlast; s++)
            addslot(s);
    }

    // The list can be empty only when no hand item strikes, so hands is then arms less shields:
    // nothing was added, hence nothing deducted. Two shields on two arms leave 0, which gives a
    // kick, or a headbutt where the feet slot cannot be used.
    if (out.n == 0) {
        if ((m.flags & mf_immobile) || monattr(u.mnr, ukey::noweapon) > 0)
            return out;
        if (hands > 0)
            out.add(wpn_fist);
        else if (canuseslot(unr, u.mnr, feetslot))
            out.add(wpn_uselesskick);
        else
            out.add(wpn_headbutt);
    }
    return out;
}

// Items in slots 8 to 11 come first, then the monster's own weapons, then misc and feet items.
// getmissileweapon relies on this order, since it looks at indexes 0 and 1 only.
weaplist missileweapons(int unr)
{
    weaplist out;
    unitrec &u = unit[unr];
    monrec &m = unitmon(unr, "gmw: bad m");
    int cnr = u2c(unr);
    bool twohandfist = hasbit(getunitflags3(unr), affl_twohandfist);
    auto usable = [&](int w) { return ismissile(w) && !(twohandfist && wflag(w, wf_twohanded)); };

    // A held missile weapon, even one the affliction keeps from use, limits the monster's own
    // missile weapons to the bonus ones.
    bool helditem = false;
    if (cnr >= 0)
        for (int s = secondfirst; s <= secondlast; s++)
            if (ismissile(itemweapon(slotitem(cnr, s))))
                helditem = true;

    if (helditem) {
        for (int s = secondfirst; s <= secondlast; s++) {
            int w = itemweapon(slotitem(cnr, s));
            if (usable(w))
                out.add(w);
        }
        for (int i = 0; i < monweaponcap && m.weapon[i] != 0; i++)
            if (ismissile(m.weapon[i]) && wflag(m.weapon[i], wf_bonus))
                out.add(m.weapon[i]);
    } else {
        for (int i = 0; i < monweaponcap && m.weapon[i] != 0; i++)
            if (usable(m.weapon[i]))
                out.add(m.weapon[i]);
    }
    if (cnr >= 0) {
        for (int s = miscfirst; s <= misclast; s++)
            if (ismissile(itemweapon(slotitem(cnr, s))))
                out.add(itemweapon(slotitem(cnr, s)));
        if (ismissile(itemweapon(slotitem(cnr, feetslot))))
            out.add(itemweapon(slotitem(cnr, feetslot)));
    }
    (void)u;
    return out;
}

}  // namespace

int armcount(int unr, int *total)
{
    if (total)
        *total = 0;
    if (!okunit(unr, "armcount: bad unr"))
        return 0;
    const monrec &m = unitmon(unr, "armcount: bad m");
    const unitrec &u = unit[unr];
    int shapedef = (m.shape & shape_twoarms) ? 2 : 0;
    // A living unit with nothing on it but its type (no effect, no carried
    // item, no group, no blessing of its nation) has its arms and its item
    // slots as its type's list gives them, both read in one look, and has
    // lost no arm to an effect: every blow asks.
    const bool bare = u.hp > 0 && typeonly(u) && noeffects(u) && !nationblesses(u.owner);
    int64_t listed[2] = {0, 0};
    if (bare) {
        static constexpr ukey keys[2] = {ukey::arms, ukey::itemslots};
        typelisted(u.mnr, keys, 2, listed);
    }
    int t;
    // A nonzero arms attribute wins over the slot mask and is added to the arms of the shape: 2 on
    // a two-armed body gives 4.
    int extra = bare ? static_cast<int>(listed[0]) : static_cast<int>(uattr(unr, ukey::arms));
    if (extra != 0) {
        t = extra + shapedef;
    } else if (int64_t mask = bare ? listed[1] : monattr_raw(u.mnr, ukey::itemslots, 0); mask != 0) {
        t = 0;
        // Mask bits run one above the slot numbers: 1 to 8 stand for hand slots 0 to 7, just as
        // headcount reads 13 to 15 for head slots 12 to 14.
        for (int b = 1; b <= 8; b++)
            t += hasbit(static_cast<uint64_t>(mask), b) ? 1 : 0;
    } else {
        t = shapedef;
    }
    if (total)
        *total = t;
    int lost = bare ? 0 : static_cast<int>(ufx(unr, ukey::armslost));
    // Losing 3 of 2 arms gives 0, not -1. The inner max keeps the upper bound from falling below
    // the lower one, which std::clamp requires.
    return t - std::clamp(lost, 0, std::max(t, 0));
}

// A shape without a head has none, whatever its slots say. With one, a zero slot mask means a
// single head, while a nonzero mask is counted by its head bits and can give 0.
int headcount(int unr)
{
    if (!okunit(unr, "headcount: bad unr"))
        return 0;
    const monrec &m = unitmon(unr, "headcount: bad m");
    if (!(m.shape & shape_head))
        return 0;
    int64_t mask = monattr_raw(unit[unr].mnr, ukey::itemslots, 0);
    if (mask == 0)
        return 1;
    int n = 0;
    for (int b = 13; b <= 15; b++)
        n += hasbit(static_cast<uint64_t>(mask), b) ? 1 : 0;
    return n;
}

int losthead(int unr)
{
    if (!okunit(unr, "losthead: bad unr"))
        return 0;
    return hasbit(getunitflags3(unr), af_losthead) ? 1 : 0;
}

int nbrheads(int unr)
{
    int n = headcount(unr);
    if (n > 0 && losthead(unr))
        n--;
    return n;
}

int eyecount(int unr, int *total)
{
    if (total)
        *total = 0;
    if (!okunit(unr, "eyecount: bad unr"))
        return 0;
    // The attribute is a difference from two eyes: 0 means 2 and -1 means 1.
    int t = static_cast<int>(uattr(unr, ukey::eyes)) + 2;
    if (total)
        *total = t;
    int lost = static_cast<int>(ufx(unr, ukey::eyeslost));
    return t - std::clamp(lost, 0, std::max(t, 0));
}

// Builds the whole list anew on each call, so an index keeps its meaning only while the unit's
// items, arms and afflictions stay the same.
int gmw(int unr, int n)
{
    if (n < 0 || !okunit(unr, "gmw: bad unr"))
        return 0;
    weaplist l = meleeweapons(unr);
    return n < l.n ? l.w[n] : 0;
}

int meleeweaponset(int unr, int *out, int cap)
{
    if (!okunit(unr, "gmw: bad unr"))
        return 0;
    weaplist l = meleeweapons(unr);
    int n = 0;
    for (; n < l.n && n < cap; n++)
        out[n] = l.w[n];
    return n;
}

int getitemweapon(int unr, int n)
{
    if (n < 0 || !okunit(unr, "getitemweapon: bad unr"))
        return 0;
    weaplist l = missileweapons(unr);
    return n < l.n ? l.w[n] : 0;
}

int weaponrange(int unr, int n)
{
    int w = getitemweapon(unr, n);
    if (w <= 0)
        return 0;
    const weaprec &wr = weapon[w];
    int r = wr.range;
    // A negative range is a divisor of strength: -2 with strength 13 gives 6.
    if (r < 0)
        r = getstr(unr) / -r;
    // Each step from here rounds down and feeds the next, so their order affects the result: 30
    // with a 10 percent bonus becomes 33, and the fifth added last makes it 39. A range of 1 or
    // less is left alone.
    if (r > 1 && !(wr.flags & wf_natural)) {
        int b = static_cast<int>(uattr(unr, ukey::missilerange));
        if (isblessed(unr))
            b += kingdomattr(unit[unr].owner, nkey::blessrange);
        r = r * (b + 100) / 100;
    }
    if (r > 1 && seaprov(unitprov(unr)))
        r = r * (weaponattr(w, ukey::uwrange) + 100) / 100;
    if (r > 1 && unitsqterr(unr))
        r = r + r / 5;
    return r;
}

// Shots run out only in a battle; outside one every weapon counts as loaded.
static bool outofammo(int unr, int w, int idx)
{
    return w > 0 && weapon[w].ammo > 0 && inbattle() && idx < 8 && unit[unr].ammo[idx] == 0;
}

int getmissileweapon(int unr, int *range, int *shots)
{
    if (range)
        *range = 0;
    if (shots)
        *shots = 0;
    int w = getitemweapon(unr, 0);
    if (w <= 0)
        return 0;
    bool sea = seaprov(unitprov(unr));
    int idx = 0;
    // The second weapon is looked at when the first is empty, cannot be used under water, or
    // reaches less than 10 while the second reaches more than 15: ranges 8 and 20 switch, 8 and 15
    // do not. A missing second weapon has range 0, so it never wins on range.
    if (outofammo(unr, w, 0) || (sea && !wflag(w, wf_uwok)) ||
        (weaponrange(unr, 0) < 10 && weaponrange(unr, 1) > 15)) {
        idx = 1;
        w = getitemweapon(unr, 1);
        if (outofammo(unr, w, 1))
            w = 0;
    }
    if (w <= 0 || (sea && !wflag(w, wf_uwok)))
        return 0;
    if (range)
        *range = weaponrange(unr, idx);
    if (shots)
        *shots = unit[unr].ammo[idx];
    return w;
}

// Natural and bonus weapons keep their table length; others gain 1 when the unit's size is 6 or
// more. A negative unr asks for the length without a wielder.
int weaponlength(int unr, int wnr)
{
    if (!validweapon(wnr) || weapon[wnr].len < 0)
        return 0;
    const weaprec &w = weapon[wnr];
    if (w.flags & (wf_natural | wf_bonus))
        return w.len;
    return w.len + (unr >= 0 && getsize(unr) >= 6 ? 1 : 0);
}

int shortestlength(int unr)
{
    if (!okunit(unr, "shortestlength: bad unr"))
        return 100;
    weaplist l = meleeweapons(unr);
    int best = 100;
    for (int i = 0; i < l.n && i < 100; i++)
        if (l.w[i] > 0)
            best = std::min(best, weaponlength(unr, l.w[i]));
    return best;
}

int gwa(int unr, int n)
{
    if (!okunit(unr, "gwa: bad unr"))
        return 0;
    fatalif(unit[unr].mnr < 0, "gwa: bad mnr");
    weaplist l = meleeweapons(unr);
    int w = (n >= 0 && n < l.n) ? l.w[n] : 0;
    if (w <= 0)
        return 0;
    const weaprec &wr = weapon[w];
    bool halfbonus = uattr(unr, ukey::halfweaponbonus) > 0;
    int a = getatt(unr) + (halfbonus ? wr.att / 2 : wr.att);

    // Bonus weapons neither count as wielded nor pay the penalty. Two wielded weapons of lengths 1
    // and 2 with ambidextrous 2 cost each of them 1 attack; the max keeps a higher ambidextrous
    // value from turning into a gain.
    int wielded = 0, len = 0;
    for (int i = 0; i < l.n; i++) {
        if (l.w[i] <= 0 || wflag(l.w[i], wf_bonus))
            continue;
        wielded++;
        len += std::max<int>(weapon[l.w[i]].len, 0);
    }
    if (wielded >= 2 && !(wr.flags & wf_bonus))
        a -= std::max(0, len - static_cast<int>(uattr(unr, ukey::ambidextrous)));
    if ((wr.flags & wf_twohanded) && hasbit(unit[unr].flags2, uf2_rider))
        a -= 3;
    // Under water a blunt or slashing weapon loses its length in attack, but one that also pierces
    // loses just 1 unless it has the flail attribute. A purely piercing weapon loses nothing.
    if (seaprov(unitprov(unr)) && (wr.flags & (wf_blunt | wf_slash))) {
        if ((wr.flags & wf_pierce) && weaponattr(w, ukey::flail) <= 0)
            return std::max(a - 1, 0);
        a -= std::max<int>(wr.len, 0);
    }
    return std::max(a, 0);
}

int extraweapons(int unr)
{
    if (!okunit(unr, "extraweapons: bad unr"))
        return 0;
    weaplist l = meleeweapons(unr);
    int k = 0;
    for (int i = 0; i < l.n; i++)
        if (l.w[i] > 0 && !wflag(l.w[i], wf_bonus))
            k++;
    return std::max(k - 1, 0);
}

int weaponattrdef(int wnr, ukey key, int def)
{
    if (wnr <= 0 || static_cast<int>(key) < 1)
        return def;
    fatalif(wnr >= weaponcap, "weaponattr: bad wnr");
    for (const weapattrpair &p : weapon[wnr].attr) {
        if (p.key == 0)
            break;
        if (p.key == static_cast<int>(key))
            return p.value;
    }
    return def;
}

int weaponattr(int wnr, ukey key) { return weaponattrdef(wnr, key, 0); }

// When the key is absent and all weapattrcap pairs are in use, nothing is stored.
void setweaponattr(int wnr, ukey key, int value)
{
    if (wnr < 1 || wnr >= weaponcap || static_cast<int>(key) < 1)
        return;
    weapattrpair *a = weapon[wnr].attr;
    for (int i = 0; i < weapattrcap; i++) {
        if (a[i].key == static_cast<int>(key)) {
            a[i].value = value;
            return;
        }
        if (a[i].key == 0) {
            a[i] = {static_cast<int32_t>(key), value};
            // Key 0 ends the pairs for weaponattrdef, so the end mark has to move along with the
            // new pair, or lookups could run on into stale ones. A pair in the last place needs no
            // mark, as the array bound stops the search.
            if (i + 1 < weapattrcap)
                a[i + 1] = {0, 0};
            return;
        }
    }
}

int hasweaponfor(int unr, int flagbit)
{
    // Mode 1 makes weaponflagtest rule out ice weapons and 32 makes it ask for blunt or slashing
    // ones; 2 sets neither bit, so only the basic test applies.
    const int mode = flagbit == 23 ? 1 : flagbit == 50 ? 2 : flagbit == 51 ? 32 : 0;
    if (mode == 0 || unr < 0 || unr >= MAXUNITS) return 1;
    for (int n = 0; n < 10; n++) {
        const int w = mode == 32 ? gmw(unr, n) : getitemweapon(unr, n);
        if (w <= 0) break;
        if (weaponflagtest(w, 0, mode)) return 0;
    }
    return 1;
}

int weaponflagtest(int wnr, int, int mode)
{
    if (!validweapon(wnr))
        return 0;
    uint64_t f = weapon[wnr].flags;
    if ((f & (wf_bonus | wf_natural)) || !(f & wf_mundane))
        return 0;
    // Bit 1 is looked at first: when it is set the iceweapon attribute alone decides, and bit 0x20
    // has no effect.
    if (!(mode & 1))
        return (!(mode & 0x20) || (f & (wf_blunt | wf_slash))) ? 1 : 0;
    return weaponattr(wnr, ukey::iceweapon) >= 1 ? 0 : 1;
}
