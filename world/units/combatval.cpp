// A unit's fighting values, recomputed on every call from everything that
// shapes them. The steps keep the game's order: each truncating division
// sees the value the steps before it left.
#include "world/units/combatval.h"

#include <algorithm>
#include <array>

#include "world/battle/batvalues.h"
#include "world/host/hostquery.h"
#include "world/units/mounts.h"
#include "world/provinces/plane.h"
#include "world/units/affliction.h"
#include "world/tables/armor.h"
#include "world/armies/comlinks.h"
#include "world/units/combatterms.h"
#include "world/armies/commagic.h"
#include "world/units/monage.h"
#include "world/units/mountgroup.h"
#include "world/tables/monster.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/armies/squad.h"
#include "world/units/unitarmor.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/roomvals.h"
#include "world/units/typeattrs.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"
#include "world/tables/weapon.h"

namespace {

// Battle order bytes of a unit that is running away.
constexpr int order_rout = 3;
constexpr int order_flee = 5;
// Compared in moralewith with the commander's order for the unit's squad. Only a match lets the
// bodyguard attribute count.
constexpr int squadorder_guardcom = 4;

// A rout or flee order counts only if nothing overrides it: berserk units, immobile types and
// types flagged m2_norout are never routing. Those that are lose 4 points in both defence and
// attack.
bool routing(int unr, const monrec &m, uint64_t f1)
{
    int o = unit[unr].order;
    return (o == order_rout || o == order_flee) && !hasbit(f1, uf1_berserk) &&
           !(m.flags & mf_immobile) && !(m.flags2 & m2_norout);
}

// The getters that ask this cut the value reached so far in half, so the place of the step among
// the others matters.
bool voidbound(int unr) { return isvoid(unit[unr].lnr) && uattr(unr, ukey::voidsanity) <= 0; }

// Dominion strength in the unit's province as its nation feels it: its own
// dominion counts fully, another's at most 9 against it.
int feltdominion(int unr)
{
    int lnr = unitprov(unr);
    if (lnr < 0 || unit[unr].owner < 0)
        return 0;
    int f = fd(unit[unr].owner, lnr);
    // The floor of -9 keeps the factor (dom + 10) / 10 in maxhpwith above zero: 50 hit points at
    // -9 leave 50 * 1 / 10 = 5, where -10 would leave nothing.
    return f >= 0 ? f : -std::min(-f, 9);
}

// Like feltdominion but without the floor of -9, for strength, magic resistance and morale. A unit
// without a province or an owner gets 0.
int signeddominion(int unr)
{
    int lnr = unitprov(unr);
    if (lnr < 0 || unit[unr].owner < 0)
        return 0;
    return fd(unit[unr].owner, lnr);
}

// Doesn't test for a blessing itself. Its callers ask blessed() first, and must, or unblessed
// units would get the bonus too.
int pretender(int unr, int key) { return kingdomattr(unit[unr].owner, nk(key)); }

// A getter's own attribute keys followed by the sight keys and the
// survival keys, so that all it reads of its unit comes from one walk.
constexpr int sightat(int own) { return own; }
constexpr int survivalat(int own) { return own + 5; }
// Lays the keys out as own, then 5 sight, then 6 survival. With 3 own keys, sight starts at 3 and
// survival at 8, 14 in all. sightat and survivalat rely on this layout, so the three must change
// together.
template <size_t N>
constexpr std::array<ukey, N + 11> withsight(const std::array<ukey, N> &own)
{
    std::array<ukey, N + 11> k{};
    for (size_t i = 0; i < N; i++)
        k[i] = own[i];
    for (size_t i = 0; i < 5; i++)
        k[N + i] = sightkeys[i];
    for (size_t i = 0; i < 6; i++)
        k[N + 5 + i] = survivalkeys[i];
    return k;
}

// What darkness and blindness come to for a unit, from gathered sight
// values: not asked further when it is blind by nature, fully blinded, or
// else the darkness penalty and whether it lost an eye. Defence and attack
// take it as one penalty, precision in its own measure.
struct sightparts {
    bool blind = false, blinded = false, eyelost = false;
    int dark = 0;
};

sightparts sightpartswith(int unr, const sightfacts &s)
{
    sightparts p;
    // The order of the cases decides the cost: a unit blind by nature leaves here and pays nothing
    // in sightpen, even if isblinded_with would also hold for it.
    if (s.blind > 0) {
        p.blind = true;
        return p;
    }
    if (isblinded_with(unr, s)) {
        p.blinded = true;
        return p;
    }
    p.dark = darkpenalty_with(unr, s);
    p.eyelost = ufx(unr, ukey::eyeslost) > 0;
    return p;
}

// What several getters read of one unit beside their own keys, each asked
// at most once: a getter alone asks only what it needs, the values read
// together share them (nothing changes in between).
struct shared {
    // The cached answers belong to this one unit and are never reset, so an object must not
    // outlive a change to the unit or its surroundings.
    int unr;
    // -1 stands for "not asked yet". A getter that answered below 0 would simply be asked again on
    // the next use.
    int blessed_ = -1, oldage_ = -1, speed_ = -1, xp_ = -1, maxhp_ = -1;
    // A size difference of -1 is a real answer, so these two need separate flags instead of a -1
    // marker.
    int power_ = 0, sizediff_ = 0;
    bool havepower = false, havesize = false, havesight = false;
    sightparts sight_{};

    bool blessed()
    {
        if (blessed_ < 0)
            blessed_ = isblessed(unr) ? 1 : 0;
        return blessed_ != 0;
    }
    int oldage()
    {
        if (oldage_ < 0)
            oldage_ = getoldage(unr);
        return oldage_;
    }
    int speed()
    {
        if (speed_ < 0)
            speed_ = speedpct(unr);
        return speed_;
    }
    int xp()
    {
        if (xp_ < 0)
            xp_ = xplevel(unr);
        return xp_;
    }
    int power()
    {
        if (!havepower) {
            power_ = powerbonus(unr);
            havepower = true;
        }
        return power_;
    }
    int sizediff()
    {
        if (!havesize) {
            sizediff_ = getsizediff(unr);
            havesize = true;
        }
        return sizediff_;
    }
    // As woundpct, with the maximum hit points asked once.
    int wound()
    {
        // The cast reads the wound count as a signed byte; a value with its top bit set comes out
        // negative and gives no penalty.
        const int w = static_cast<int8_t>(unit[unr].batwound);
        if (w <= 0)
            return 0;
        // readtogether fills maxhp_ beforehand. A getter working alone pays for a whole getmaxhp
        // here, but only when the unit is wounded.
        if (maxhp_ < 0)
            maxhp_ = getmaxhp(unr);
        // 8 wounds on 20 maximum hit points give 8 * 25 / 20 = 10 percent. The cap of 50 is
        // reached when the wounds are twice the maximum, and max(..., 1) rules out a division by
        // zero.
        return std::min(50, w * 25 / std::max(maxhp_, 1));
    }
    // Darkness and blindness from the sight keys' values; every getter
    // reads the same keys of the same unit.
    const sightparts &sight(const int64_t *sightv)
    {
        if (!havesight) {
            sightfacts f = sightfrom(sightv);
            // The blessing comes from the shared answer and has to be in place before
            // sightpartswith reads the facts.
            f.blessed = blessed();
            sight_ = sightpartswith(unr, f);
            havesight = true;
        }
        return sight_;
    }
    // The darkness and blindness penalty of defence and attack: a lost eye
    // costs 2 on top of darkness.
    int sightpen(const int64_t *sightv)
    {
        // Darkness 3 with a lost eye costs 5. A blinded unit pays a flat 9, with nothing added for
        // the eye.
        const sightparts &p = sight(sightv);
        if (p.blind)
            return 0;
        if (p.blinded)
            return 9;
        return p.dark + (p.eyelost ? 2 : 0);
    }
};

}  // namespace

int xplevel(int unr)
{
    if (!okunit(unr, "xplevel: bad unr"))
        return 0;
    return xpstars(unr);
}

int woundpct(int unr)
{
    if (!okunit(unr, "woundpct: bad unr"))
        return 0;
    int w = static_cast<int8_t>(unit[unr].batwound);
    if (w <= 0)
        return 0;
    // The same formula as shared::wound, which the getters here use; a change to one must be made
    // in the other.
    return std::min(50, w * 25 / std::max(getmaxhp(unr), 1));
}

int getsizediff(int unr)
{
    if (!okunit(unr, "getsizediff: bad unr"))
        return 0;
    int mnr = unit[unr].mnr;
    fatalif(mnr >= monstercap, "getsizediff: bad m");
    // A negative type counts as size 0, and the lower bound below then makes the answer at least
    // 1.
    int size = mnr >= 0 ? monster[mnr].size : 0;
    uint64_t f1 = getunitflags(unr);
    // The growing bits add up: a type of size 5 with bits 31 and 40 set gets 2. Bit 40 is tested
    // against the type's own size, before the other bits change it.
    int d = (hasbit(getunitflags3(unr), 32) ? -1 : 0) + (hasbit(f1, 31) ? 1 : 0) +
            (hasbit(f1, 40) && size < 6 ? 1 : 0);
    // Trims the difference so that size + d stays within 1 to 10. Size 10 with one growing bit
    // gives 0, and so does size 1 with only the shrinking bit.
    if (size + d > 10)
        return 10 - size;
    if (size + d < 1)
        return 1 - size;
    return d;
}

namespace {

// Each getter's own keys, in the order its values are read below.
enum { kd_half, kd_general, kd_def, kd_own };
// The enum names are positions in this list, so both must keep the same order. kd_own is the
// number of own keys and also the place where the sight values begin.
constexpr auto defkeys = withsight<kd_own>({ukey::halfweaponbonus, ukey::generalbonus, ukey::def});
enum { ka_att, ka_general, ka_zero, ka_own };
constexpr auto attkeys = withsight<ka_own>({ukey::att, ukey::generalbonus, ukey::zeroattdef});
enum { ks_str, ks_general, ks_count };
constexpr ukey strkeys[ks_count] = {ukey::str, ukey::generalbonus};
enum { kp_prec, kp_general, kp_sight, kp_count = kp_sight + 5 };
// Takes the five sight keys but no survival keys, since precision has no step for swamp or water.
constexpr ukey preckeys[kp_count] = {ukey::prec,   ukey::generalbonus, sightkeys[0], sightkeys[1],
                                     sightkeys[2], sightkeys[3],       sightkeys[4]};
enum { km_magic, km_mrbonus, km_mr, km_count };
constexpr ukey mrkeys[km_count] = {ukey::magicpower, ukey::mrbonus, ukey::mr};
// The four seasons must stay side by side from spring to winter: maxhpwith reads them as k_spring
// + k.
enum { kh_hp, kh_general, kh_spring, kh_summer, kh_fall, kh_winter, kh_dead, kh_undying, kh_count };
constexpr ukey hpkeys[kh_count] = {ukey::hp,         ukey::generalbonus, ukey::springpower,
                                   ukey::summerpower, ukey::fallpower,   ukey::winterpower,
                                   ukey::deadhp,      ukey::undying};

// A getter's keys prepared once, on first use.
template <const auto &keys>
const attrkeylist &keylist()
{
    // The template parameter is the key array itself, so each array gets its own static list,
    // built at the first call and shared by later ones.
    static const attrkeylist kl = attrkeys(std::data(keys), ~0u, int(std::size(keys)));
    return kl;
}

// pieces: the unit's armour rows as armorset answers them, read already
// (np of them), or null to read them here.
int defwith(int unr, int mode, const int64_t *v, shared &s, const int *pieces = nullptr, int np = 0)
{
    // Sums come first, then the void halving, the water loss and the quarterings, then wounds as a
    // percentage of what is left. Moving a term across one of these divisions changes the result.
    const unitrec &u = unit[unr];
    const monrec &m = unitmon(unr, "gd: bad m");
    enum { k_half = kd_half, k_general = kd_general, k_def = kd_def, k_own = kd_own };
    uint64_t f1 = getunitflags(unr), f2 = getunitflags2(unr), c = getunitflags3(unr);
    uint64_t mf = monflags2_with(unr, v + survivalat(k_own));
    int cnr = u2c(unr);
    heroic h = unitheroic(cnr);
    int lnr = unitprov(unr);
    bool sea = seaprov(lnr);
    // One positive source is enough, and further ones do not halve again.
    bool halfbonus = v[k_half] > 0;

    int d = m.def;
    if ((m.flags & mf_mounted) || hasbit(f2, uf2_rider))
        d += 3;
    // Mode 3 leaves armour out. Mode 0 subtracts a shield's encumbrance where modes 1 and 2 add
    // its defence, and mode 2 adds the defence of melee weapons as well.
    if (mode != 3) {
        int own[10];
        if (!pieces) {
            np = armorset(unr, own, 10);
            pieces = own;
        }
        for (int i = 0; i < np; i++) {
            // A 0 row ends the list even when np is larger.
            int a = pieces[i];
            if (a == 0)
                break;
            const armrec &ar = armor[a];
            if (ar.type == armtype_shield) {
                if (mode >= 1)
                    d += halfbonus ? ar.def / 2 : ar.def;
                else
                    d -= ar.enc;
            } else {
                d += ar.def;
            }
        }
    }
    if (mode == 2) {
        int ws[10];
        const int nw = meleeweaponset(unr, ws, 10);
        for (int i = 0; i < nw; i++) {
            int w = ws[i];
            if (w == 0)
                break;
            // Each weapon is halved and truncated by itself: defences 3 and 1 give 1 + 0 = 1, not
            // (3 + 1) / 2 = 2.
            d += halfbonus ? weapon[w].def / 2 : weapon[w].def;
        }
    }
    // Growth costs defence and shrinking gives it: a difference of 2 subtracts 2, and -1 adds 1.
    d -= s.sizediff();
    // With strength 140, kind 3 adds 2, while kinds 111, 12 and 113 add 1. Kind 112 is a fixed
    // loss that ignores the strength.
    if (heroin(h, 3))
        d += h.str / 50;
    else if (heroin(h, 111))
        d += h.str / 75;
    else if (heroin(h, 12, 113))
        d += h.str / 100;
    else if (heroin(h, 112))
        d -= 2;
    d += s.xp();
    if (s.blessed())
        d += pretender(unr, 1002);
    if (u.master >= 0 && u.master < MAXUNITS) {
        // A skilled rider lends its mount defence that heavy barding eats up.
        int v = static_cast<int>(uattr(u.master, ukey::skilledrider));
        // Inside this block v is the rider's value and hides the array of gathered attributes.
        // Skill 5 with barding 3 adds 2; heavier barding adds 0, never a loss.
        if (v > 0)
            d += std::max(0, v - armorencsum(unr, 0));
    }
    if (yearturn())
        d += static_cast<int>(uattr(unr, ukey::yearturn));
    if (hasbit(f2, uf2_bloodsurge))
        d += static_cast<int>(uattr(unr, ukey::bonus554)) / 2;
    if (hasbit(f1, uf1_prophet))
        d += 2;
    if (hasbit(f1, uf1_proudsteed))
        d += 2;
    int sp = s.speed();
    if (sp >= 200)
        d += 2;
    else if (sp <= 50)
        d -= 2;
    if (hasbit(c, uf3_slowaction))
        d -= 3;
    if (hasbit(f2, 17))
        d += 4;
    if (hasbit(f2, 5) && sea)
        d += 5;
    if (hasbit(f2, uf2_tattoos))
        d += static_cast<int>(uattr(unr, ukey::horsetattoo));
    // The general bonus is halved here, in attack and in precision, while strength takes it twice
    // and hit points five times. A bonus of 3 adds 1 to defence.
    d += static_cast<int>(v[k_general]) / 2 + static_cast<int>(v[k_def]) + s.power();
    if (hasbit(f1, uf1_berserk)) {
        int b = static_cast<int>(uattr(unr, ukey::berserk) + uattr(unr, ukey::blessbers));
        // The relief of one point never removes the last one: a sum of 4 drops to 3, a sum of 1
        // stays.
        if (b > 1 && hasbit(u.affl, 55))
            b--;
        d -= b;
    }
    if (routing(unr, m, f1))
        d -= 4;
    // Floating is read from the type's and the unit's flags here, whereas attack and encumbrance
    // ask canfloat. A new way to float has to reach both.
    if (swampprov(lnr) && !(mf & mf_swampsurvival) && !(m.flags & mf_float) && !hasbit(f1, uf1_float))
        d -= 1;
    d -= harassment(unr) + s.oldage();
    if (hasbit(u.affl, af_feebleminded) && m.mor != 50 && ufx(unr, ukey::fixedmorale) <= 0)
        d -= 1;
    // Crippled hides limp: a unit with both loses 4, not 5.
    if (hasbit(u.affl, af_crippled))
        d -= 4;
    else if (hasbit(u.affl, af_limp))
        d -= 1;
    d -= s.sightpen(v + sightat(k_own));
    if (hasbit(u.affl, 27))
        d -= 2;
    if (voidbound(unr))
        d /= 2;
    // Amphibian and aquatic units lose nothing, swimmers 1 and others 2. The loss falls after the
    // void halving but is itself reduced by the quarterings below.
    if (sea && !(mf & (mf_amphibian | mf_aquatic)))
        d -= (mf & mf_swimming) ? 1 : 2;
    // Each bit that is set quarters again, so two of them take 33 to 8 and then to 2.
    for (int b : {29, 50, 6, 14, 16, 17})
        if (hasbit(c, b))
            d /= 4;
    if (ufx(unr, ukey::defquarter) > 0)
        d /= 4;
    // wound() answers at most 50, so wounds never take more than half. A defence of 15 at 30
    // percent loses 450 / 100 = 4 and keeps 11.
    d -= d * s.wound() / 100;
    // Any one of these effects, or sleep, replaces the whole sum with 0, whatever the steps above
    // gave.
    if (ufx(unr, ukey::zeroattdef) > 0 || ufx(unr, ukey::protfloor) > 0 || ufx(unr, ukey::protnodef) > 0 ||
        hasbit(c, uf3_asleep))
        return 0;
    return std::max(d, 0);
}

int attwith(int unr, const int64_t *v, shared &s)
{
    const unitrec &u = unit[unr];
    // The type is used as an index without a check, so callers must have tested it: getatt does so
    // itself, readtogether through unitmon.
    const monrec &m = monster[u.mnr];
    enum { k_att = ka_att, k_general = ka_general, k_zero = ka_zero, k_own = ka_own };
    uint64_t f1 = getunitflags(unr), f2 = getunitflags2(unr), c = getunitflags3(unr);
    uint64_t mf = monflags2_with(unr, v + survivalat(k_own));
    heroic h = unitheroic(u2c(unr));
    int lnr = unitprov(unr);

    int a = m.att;
    if (heroin(h, 2))
        a += h.str / 50;
    else if (heroin(h, 12, 113, 105))
        a += h.str / 100;
    a += s.xp();
    if (s.blessed())
        a += pretender(unr, 1001);
    // Counts in full for attack and strength, but only half for defence.
    if (hasbit(f2, uf2_bloodsurge))
        a += static_cast<int>(uattr(unr, ukey::bonus554));
    if (hasbit(f2, uf2_righteouswrath))
        a += static_cast<int>(uattr(unr, ukey::bonus1030));
    if (hasbit(f2, uf2_tattoos))
        a += static_cast<int>(uattr(unr, ukey::wolftattoo));
    a += s.power() + static_cast<int>(v[k_att]);
    if (yearturn())
        a += static_cast<int>(uattr(unr, ukey::yearturn));
    if (hasbit(f1, uf1_prophet))
        a += 2;
    if (hasbit(f1, uf1_berserk))
        a += getberserk(unr);
    if (hasbit(f1, uf1_battlefury))
        a += 2;
    a += static_cast<int>(v[k_general]) / 2;
    if (hasbit(f2, 17))
        a += 4;
    if (hasbit(f2, 25))
        a += 4;
    int sp = s.speed();
    if (sp >= 200)
        a += 2;
    else if (sp <= 50)
        a -= 2;
    if (hasbit(c, uf3_calmed))
        a -= 1;
    if (hasbit(c, uf3_slowaction))
        a -= 3;
    if (routing(unr, m, f1))
        a -= 4;
    if (swampprov(lnr) && !(mf & mf_swampsurvival) && !canfloat(unr))
        a -= 1;
    a -= s.oldage();
    a -= s.sightpen(v + sightat(k_own));
    if (hasbit(u.affl, af_feebleminded) && !isfixedmorale(unr))
        a -= 1;
    if (hasbit(u.affl, af_crippled))
        a -= 4;
    else if (hasbit(u.affl, af_limp))
        a -= 1;
    if (hasbit(u.affl, 27))
        a -= 2;
    // Swimming is enough to avoid the loss here, unlike in defence, where a swimmer still pays 1.
    if (seaprov(lnr) && !(mf & (mf_amphibian | mf_aquatic | mf_swimming)))
        a -= 1;
    if (voidbound(unr))
        a /= 2;
    // Read from the gathered attributes, while defence asks getunitfx for the same key.
    if (v[k_zero] > 0)
        return 0;
    a -= a * s.wound() / 100;
    return std::max(a, 0);
}

int strwith(int unr, const int64_t *v, shared &sh)
{
    const unitrec &u = unit[unr];
    const monrec &m = unitmon(unr, "getstr: bad m");
    // Strength 0 in the type means none at all, so no bonus may lift it.
    if (m.str == 0)
        return 0;
    enum { k_str = ks_str, k_general = ks_general };
    uint64_t f1 = getunitflags(unr), f2 = getunitflags2(unr), c = getunitflags3(unr);
    heroic h = unitheroic(u2c(unr));

    // Each step of size is worth 3 points: a type with strength 10 that has shrunk by one starts
    // from 7.
    int s = m.str + 3 * sh.sizediff();
    if (hasbit(f2, uf2_bloodsurge))
        s += static_cast<int>(uattr(unr, ukey::bonus554));
    if (hasbit(f2, uf2_righteouswrath))
        s += static_cast<int>(uattr(unr, ukey::bonus1030));
    if (heroin(h, 1))
        s += h.str / 40;
    else if (heroin(h, 112))
        s += h.str / 50;
    else if (heroin(h, 11, 107))
        s += h.str / 60;
    if (hasbit(f2, uf2_tattoos))
        s += static_cast<int>(uattr(unr, ukey::beartattoo));
    s += sh.power() + static_cast<int>(v[k_str]) + (hasbit(f1, 7) ? 4 : 0);
    if (hasbit(f1, uf1_berserk))
        s += getberserk(unr);
    if (hasbit(f2, 17))
        s += 4;
    s += 2 * static_cast<int>(v[k_general]);
    if (sh.blessed())
        s += pretender(unr, 1006);
    if (yearturn())
        s += static_cast<int>(uattr(unr, ukey::yearturn));
    // Uses the dominion without a floor, so a god deep in hostile dominion loses its full
    // strength.
    if (isgod(unr))
        s += signeddominion(unr);
    // The two tests stack, so 400 experience adds 2. Strength uses these thresholds in place of
    // the xp() level that attack and defence add.
    if (u.xp >= 100)
        s += 1;
    if (u.xp >= 400)
        s += 1;
    s -= sh.oldage();
    if (hasbit(c, uf3_calmed))
        s -= 1;
    // The third flag word carries the affliction bits: unitsize passes u.affl in its place for a
    // unit that leads nobody.
    if (hasbit(c, af_weakened))
        s -= 4;
    if (hasbit(c, af_chestwound))
        s -= 1;
    if (hasbit(f1, uf1_liquidbody))
        s -= 4;
    s -= static_cast<int>(ufx(unr, ukey::armslost));
    return std::max(s, 0);
}

int precwith(int unr, const int64_t *v, shared &s)
{
    const unitrec &u = unit[unr];
    const monrec &m = unitmon(unr, "getprec: bad m");
    heroic h = unitheroic(u2c(unr));
    int lnr = unitprov(unr);
    enum { k_prec = kp_prec, k_general = kp_general, k_sight = kp_sight };

    int p = m.prec;
    if (heroin(h, 9))
        p += h.str / 50;
    else if (heroin(h, 104))
        p += h.str / 75;
    // hasbit counts as 0 or 1 in the products. Only old age is divided in the last term, so an age
    // penalty of 3 costs 1.
    p += static_cast<int>(v[k_prec]) + static_cast<int>(v[k_general]) / 2 +
         2 * hasbit(u.flags, 25) + 4 * hasbit(u.flags, 2) + 2 * hasbit(u.flags2, 8) - s.oldage() / 2;
    if (hasbit(u.affl, af_feebleminded) && !isfixedmorale(unr))
        p -= 1;
    if (hasbit(u.flags2, 17))
        p += 4;
    const bool blessed = s.blessed();
    if (blessed)
        p += pretender(unr, 1016);
    if (hasbit(u.flags2, uf2_rider))
        p -= 2;
    // A lost eye costs 3 here against 2 in sightpen. Twilight is charged only to units that can
    // see: a blinded one pays the flat 9, and one blind by nature nothing.
    const sightparts &sight = s.sight(v + k_sight);
    if (!sight.blind) {
        if (sight.blinded) {
            p -= 9;
        } else {
            p -= sight.dark;
            if (sight.eyelost)
                p -= 3;
            if (lnr >= 0 && istwilight(lnr))
                p -= 2;
        }
    }
    // Subtracting p / 2 keeps the larger half: 7 becomes 4, where p /= 2 would leave 3.
    if (voidbound(unr))
        p -= p / 2;
    // Storm and fog compound: a precision of 20 drops to 10 in the storm and to 5 in the fog. With
    // bit 8 of flags2 the storm takes only a quarter.
    if (lnr >= 0 && weatherstorm(lnr) && uattr(unr, ukey::stormpower) <= 0 && uattr(unr, ukey::stormimmune) <= 0)
        p -= hasbit(u.flags2, 8) ? p / 4 : p / 2;
    if (lnr >= 0 && weatherfog(lnr))
        p -= p / 2;
    // Added after the cuts, so void, storm and fog do not reduce what experience gives.
    p += s.xp();
    return std::max(p, 0);
}

int mrwith(int unr, const int64_t *v, shared &s)
{
    const unitrec &u = unit[unr];
    const monrec &m = unitmon(unr, "getmr: bad m");
    uint64_t f1 = getunitflags(unr), f2 = getunitflags2(unr);
    int cnr = u2c(unr);
    heroic h = unitheroic(cnr);
    int lnr = unitprov(unr);
    enum { k_magic = km_magic, k_mrbonus = km_mrbonus, k_mr = km_mr };

    int r = m.mr;
    int s5 = 0;
    if (lnr >= 0) {
        s5 = getscale(lnr, 5);
        // The division truncates toward zero, so a scale of 3 adds 1 and -3 takes 1.
        r += s5 / 2;
    }
    if (cnr >= 0) {
        if (heroin(h, 4, 105))
            r += h.str / 50;
        else if (heroin(h, 104, 111))
            r += h.str / 100;
        if (gm(cnr, 4) >= 4)
            r += 1;
        // The attribute caps what deaths can give: with deathsmr 2, five deaths add 2 and a single
        // one adds 1.
        r += std::min<int>(static_cast<int>(unitattr_nofx(unr, ukey::deathsmr, 1)), com[cnr].deaths);
    }
    if (hasbit(f2, uf2_tattoos))
        r += static_cast<int>(uattr(unr, ukey::snaketattoo));
    if (hasbit(f1, uf1_proudsteed))
        r += 2;
    if (lnr >= 0) {
        // Only the sign of magicpower counts. With a scale of 2, magicpower 5 costs 2, not 10; a
        // negative value gains 2, and 0 leaves the scale without this effect.
        r -= std::clamp<int>(static_cast<int>(v[k_magic]), -1, 1) * s5;
        if (isgod(unr))
            r += signeddominion(unr) / 2;
    }
    r += static_cast<int>(v[k_mrbonus]) + static_cast<int>(v[k_mr]) +
         4 * hasbit(u.flags, 26) + 2 * hasbit(u.flags2, 17);
    if (s.blessed())
        r += pretender(unr, 1003);
    if (lnr >= 0) {
        int slot = findench(ench_glyphs, lnr, -1);
        // Compares nations, not teams, so allies of the caster lose the 2 points as well.
        if (slot >= 0 && ench[slot].castnation != u.owner)
            r -= 2;
    }
    // A feeble mind hides dementia, but a unit of fixed morale skips the first branch and can
    // still lose 2 to dementia.
    if (hasbit(u.affl, af_feebleminded) && !isfixedmorale(unr))
        r -= 5;
    else if (hasbit(u.affl, af_dementia))
        r -= 2;
    if (voidbound(unr))
        r /= 2;
    // No floor here, unlike in defence, attack, strength and precision: the result can be
    // negative.
    return r;
}

int maxhpwith(int unr, const int64_t *v, shared &s)
{
    const unitrec &u = unit[unr];
    const monrec &m = unitmon(unr, "getmaxhp: bad m");
    int cnr = u2c(unr);
    heroic h = unitheroic(cnr);
    int lnr = unitprov(unr);
    enum { k_hp = kh_hp, k_general = kh_general, k_spring = kh_spring, k_dead = kh_dead, k_undying = kh_undying };
    const bool blessed = s.blessed();

    int hp = m.hp;
    int d = s.sizediff();
    // Each size step is worth 30 percent: 20 hit points become 26 at +1 and 14 at -1.
    if (d != 0)
        hp += hp * d * 30 / 100;
    if (heroin(h, 7))
        hp += hp * h.str / 200;
    else if (heroin(h, 11, 112))
        hp += hp * h.str / 250;
    hp -= u.hploss;
    // Measured on the type's hit points, not on the running value: a type with 30 loses 6, and one
    // with 8 loses the minimum of 2.
    if (hasbit(u.affl, af_neverheal))
        hp -= std::max(2, m.hp / 5);
    int dom = feltdominion(unr);
    // 60 hit points become 90 at dominion 5 and 36 at -4.
    if (hasbit(u.flags2, uf2_god) || hasbit(u.flags, uf1_prophet) || monattr(u.mnr, ukey::divinebeing) > 0)
        hp = hp * (dom + 10) / 10;
    int o = s.oldage();
    if (o > 0)
        hp -= hp * o / 20;
    int loss = static_cast<int>(ufx(unr, ukey::hploss));
    // The percentage falls on the body alone, before attribute bonuses join: 50 hit points with a
    // loss of 20 and a bonus of 5 give 45. The total is kept in 64 bits because the products below
    // can grow large before the clamp.
    int64_t x = v[k_hp] + (loss > 0 ? hp - hp * loss / 100 : hp);
    if (blessed)
        x += pretender(unr, 1005);
    x += 5 * v[k_general];
    if (u.xp >= 200)
        x += 2;
    int blood = cnr >= 0 ? gm(cnr, 8) : 0;
    if (blood >= 3)
        x += 5;
    if (blood >= 4)
        x += 5;
    int season = seasonofturn();
    // A season's power works fully in its own season and at half strength against the unit in the
    // opposite one. springpower 20 gives 120 percent in season 0, 90 percent in season 2, and no
    // change in the other two.
    for (int k = 0; k < 4; k++) {
        int sv = static_cast<int>(v[k_spring + k]);
        if (sv == 0)
            continue;
        if (k == season)
            x = x * (100 + sv) / 100;
        else if ((k + 2) % 4 == season)
            x = x * (100 - sv / 2) / 100;
    }
    int64_t dead = v[k_dead];
    if (dead > 0) {
        int64_t cap = uattr(unr, ukey::maxdeadhp);
        // A cap of 0 means the default of 5000. 30 dead at 2 points each under a cap of 40 add 40,
        // not 60.
        x += std::min(dead * uattr(unr, ukey::deadhpmult), cap != 0 ? cap : 5000);
    }
    // Only favourable dominion counts here. For a god or prophet this factor comes on top of the
    // one applied above.
    if (dom > 0 && findench_ally(ench_healthgift, -1, u.owner) >= 0)
        x = x * (dom + 10) / 10;
    if ((m.flags & mf_inanimate) && !(m.flags & mf_undead) && m.mor == 50 && dom > 0 && lnr >= 0) {
        int g = gf2(lnr, nkey::golemhp, 1, 1, 1, 0);
        // The percentage grows with dominion: 80 hit points with g = 5 at dominion 4 gain 80 * 5 *
        // 4 / 100 = 16.
        x += x * g * dom / 100;
    }
    // The clamp covers the body alone. The undying points are added outside it, so the answer can
    // exceed 25000.
    return static_cast<int>(std::clamp<int64_t>(x, 1, 25000)) + undying_with(unr, blessed, v[k_undying]);
}

int moralewith(int unr, int flag, shared &s)
{
    const unitrec &u = unit[unr];
    const monrec &m = unitmon(unr, "getmaxmorale: bad m");
    if (m.mor == 50 || ufx(unr, ukey::fixedmorale) > 0)
        return 50;
    // Types from 30 up answer their own value at once, so no later step touches them, not even
    // berserk or moralemod.
    if (m.mor >= 30)
        return m.mor;
    int cnr = u2c(unr);
    heroic h = unitheroic(cnr);
    int lnr = unitprov(unr);

    int v = m.mor;
    if (heroin(h, 5, 105, 110))
        v += h.str / 25;
    v += s.xp();
    if (cnr >= 0 && gm(cnr, 5) >= 4)
        v += 10;
    if (u.homelnr >= 1 && u.homelnr == u.lnr)
        v += 1;
    if (hasbit(u.flags2, 17))
        v += 4;
    int dom = signeddominion(unr);
    // Only the sign of the dominion matters: strength 1 and strength 10 give the same bonus.
    if (dom > 0) {
        v += 1 + nationdefattr(u.owner, nk(318));
        if (!isundead(unr))
            v += nationdefattr(u.owner, nk(324));
    } else if (dom < 0) {
        v -= 1;
    }
    if (hasbit(u.flags, 48))
        v += 2;
    if (hasbit(u.flags, 29))
        v += 2;
    if (hasbit(u.flags, 15))
        v += 1;
    if (s.blessed())
        v += pretender(unr, 1000);
    if (hasbit(u.flags2, uf2_righteouswrath))
        v += 2 * static_cast<int>(uattr(unr, ukey::bonus1030));
    // Leaving out the squad's shared morale is all that flag 1 does; the commander's bonuses below
    // still count.
    if (flag != 1 && u.squad >= 0)
        v += squadmorale(u.squad);
    if (u.squad >= 0) {
        int sc = squad2com(u.squad);
        if (sc >= 0) {
            if (isanimal(unr))
                v += static_cast<int>(getitemfx(sc, ukey::beastmaster, 1));
            int bg = static_cast<int>(uattr(unr, ukey::bodyguard));
            int slot = comsquadslot(sc, u.squad);
            // The slot is checked against both bounds before it indexes batorder.
            if (bg != 0 && slot >= 0 && slot < COMSQUADS && com[sc].batorder[slot] == squadorder_guardcom)
                v += bg;
            if (uattr(unr, ukey::slave) > 0)
                v += static_cast<int>(comattr(sc, ukey::taskmaster, 1));
        }
    }
    if (u.master >= 0 && u.master < MAXUNITS)
        v += static_cast<int>(uattr(u.master, ukey::skilledrider));
    v += static_cast<int>(uattr(unr, ukey::morale));
    // The cap falls before the penalties: 34 with battle fright gives 30 - 5 = 25, not 29. The
    // steps below it, such as moralemod, can still lift the result above 30.
    v = std::min(v, 30);
    if (lnr >= 0 && (seaprov(lnr) || weatherrain(lnr)))
        v -= static_cast<int>(unitattr_nofx(unr, ukey::moralepenalty, 1));
    if (hasbit(u.affl, 2) && !hasbit(u.flags, 35))
        v -= 4;
    if (hasbit(u.affl, af_fright))
        v -= 5;
    if (lnr >= 0) {
        int slot = findench(ench_darkdominion, -1, -1);
        if (slot >= 0) {
            int caster = ench[slot].castnation;
            uint64_t t = landmap[lnr].terrain;
            // The land's dominion must belong to the caster's team and the unit to another one.
            // The loss is then the dominion strength itself, so 6 costs 6 points.
            if (caster >= 0 && land[lnr].domnation >= 0 && sameteam(land[lnr].domnation, caster) &&
                !sameteam(caster, u.owner) && !hasbit(t, tb_deepsea) && !hasbit(t, tb_cave) && !hasbit(t, tb_void))
                v -= land[lnr].domstr;
        }
        slot = findench(ench_calmsleep, lnr, -1);
        if (slot >= 0 && !sameteam(ench[slot].castnation, u.owner))
            v += 2;
    }
    // Berserk and godhood replace the sum and ignore moralemod. Berserk is tested first, so a
    // berserk god answers 99.
    if (hasbit(u.flags, uf1_berserk))
        return 99;
    if (isgod(unr))
        return 30;
    return v + u.moralemod;
}

}  // namespace

int getdef(int unr, int mode)
{
    if (!okunit(unr, "getdef: bad unr"))
        return 0;
    // Stops on a negative type before the attribute walk; a type beyond the table is caught by
    // unitmon in defwith.
    fatalif(unit[unr].mnr < 0, "gd: bad m");
    // The array and the key list must come from the same key array, because unitattrs writes one
    // value per key.
    int64_t v[defkeys.size()];
    unitattrs(unr, keylist<defkeys>(), 1, v);
    shared s{unr};
    return defwith(unr, mode, v, s);
}

int getatt(int unr)
{
    if (!okunit(unr, "getatt: bad unr"))
        return 0;
    fatalif(unit[unr].mnr < 0 || unit[unr].mnr >= monstercap, "getatt: bad m");
    int64_t v[attkeys.size()];
    unitattrs(unr, keylist<attkeys>(), 1, v);
    shared s{unr};
    return attwith(unr, v, s);
}

int getstr(int unr)
{
    if (!okunit(unr, "getstr: bad unr"))
        return 0;
    // Answers early to save the attribute walk for a type without strength.
    if (unitmon(unr, "getstr: bad m").str == 0)
        return 0;
    int64_t v[ks_count];
    unitattrs(unr, keylist<strkeys>(), 1, v);
    shared s{unr};
    return strwith(unr, v, s);
}

int getprec(int unr)
{
    if (!okunit(unr, "getprec: bad unr"))
        return 0;
    fatalif(unit[unr].mnr < 0, "getprec: bad m");
    unitmon(unr, "getprec: bad m");
    int64_t v[kp_count];
    unitattrs(unr, keylist<preckeys>(), 1, v);
    shared s{unr};
    return precwith(unr, v, s);
}

int getmr(int unr)
{
    if (!okunit(unr, "getmr: bad unr"))
        return 0;
    fatalif(unit[unr].mnr < 0, "getmr: bad m");
    unitmon(unr, "getmr: bad m");
    int64_t v[km_count];
    unitattrs(unr, keylist<mrkeys>(), 1, v);
    shared s{unr};
    return mrwith(unr, v, s);
}

int getmaxhp(int unr)
{
    if (!okunit(unr, "getmaxhp: bad unr"))
        return 0;
    unitmon(unr, "getmaxhp: bad m");
    int64_t v[kh_count];
    unitattrs(unr, keylist<hpkeys>(), 1, v);
    shared s{unr};
    return maxhpwith(unr, v, s);
}

int getmaxmorale(int unr, int flag)
{
    if (!okunit(unr, "getmaxmorale: bad unr"))
        return 0;
    shared s{unr};
    return moralewith(unr, flag, s);
}

int getmorale(int unr) { return getmaxmorale(unr, 0); }

namespace {

// The keys of defence and attack in one walk: defence's own in its order,
// then what attack asks beside them.
enum { kda_att = int(defkeys.size()), kda_zero, kda_count };
// 14 defence keys plus att and zeroattdef make 16. generalbonus is not repeated, since attack
// takes it from defence's part.
constexpr auto defattkeys = [] {
    std::array<ukey, kda_count> k{};
    for (size_t i = 0; i < defkeys.size(); i++)
        k[i] = defkeys[i];
    k[kda_att] = ukey::att;
    k[kda_zero] = ukey::zeroattdef;
    return k;
}();
// The keys of hit points in their order, then strength's, precision's and
// magic resistance's own (precision's sight keys come from the walk above).
enum { kb_str = kh_count, kb_prec, kb_magic, kb_mrbonus, kb_mr, kb_count };
// The 8 hit point keys come first, so this walk's values can go to maxhpwith as they are; 5 more
// follow, 13 in all.
constexpr auto restkeys = [] {
    std::array<ukey, kb_count> k{};
    for (int i = 0; i < kh_count; i++)
        k[i] = hpkeys[i];
    k[kb_str] = ukey::str;
    k[kb_prec] = ukey::prec;
    k[kb_magic] = ukey::magicpower;
    k[kb_mrbonus] = ukey::mrbonus;
    k[kb_mr] = ukey::mr;
    return k;
}();
// Adding keys past the limit of a single walk fails the build instead of overrunning it.
static_assert(kda_count <= maxattrkeys && kb_count <= maxattrkeys, "one walk each");

}  // namespace

// Below 0, getfingervals asks the separate getters. At 0 it takes the joint, kept road. Above 0 it
// runs both, counts a difference in fingermisses and returns what the separate getters gave.
int fingermode = 0;
int64_t fingerhits = 0;
int64_t fingermisses = 0;

namespace {

// The values read together: the attribute walks and the lookups the getters
// share made once for all.
fingervals readtogether(int unr, bool morale, shared &s)
{
    fingervals f{};
    const monrec &m = unitmon(unr, "getmaxhp: bad m");
    int64_t a[kda_count], b[kb_count];
    unitattrs(unr, keylist<defattkeys>(), 1, a);
    unitattrs(unr, keylist<restkeys>(), 1, b);
    // Comes first because the wound steps of attack and defence need the maximum. Without the
    // stored value, a wounded unit would cost a second full getmaxhp.
    f.maxhp = maxhpwith(unr, b, s);
    s.maxhp_ = f.maxhp;
    int64_t v[attkeys.size()];
    v[ka_att] = a[kda_att];
    v[ka_general] = a[kd_general];
    v[ka_zero] = a[kda_zero];
    // Both key lists have 3 own keys followed by the same sight and survival keys, so places 3 to
    // 13 copy straight across.
    for (size_t i = ka_own; i < attkeys.size(); i++)
        v[i] = a[kd_own + (i - ka_own)];
    f.att = attwith(unr, v, s);
    int pieces[10], np = 0;
    // Has to run before defence: it also hands back the armour rows it read, which spares defwith
    // its own armorset call.
    f.prot = getprotset(unr, 0, pieces, 10, &np);
    f.def = defwith(unr, 2, a, s, pieces, np);
    const int64_t str[ks_count] = {b[kb_str], b[kh_general]};
    f.str = m.str == 0 ? 0 : strwith(unr, str, s);
    // The first two places are set here, and the loop fills 2 to 6 with the sight values of the
    // first walk.
    int64_t prec[kp_count] = {b[kb_prec], b[kh_general]};
    for (int i = 0; i < 5; i++)
        prec[kp_sight + i] = a[kd_own + sightat(0) + i];
    f.prec = precwith(unr, prec, s);
    const int64_t mr[km_count] = {b[kb_magic], b[kb_mrbonus], b[kb_mr]};
    f.mr = mrwith(unr, mr, s);
    f.size = getsize(unr);
    f.undying = undying_with(unr, s.blessed(), b[kh_undying]);
    f.morale = morale ? moralewith(unr, 0, s) : 0;
    return f;
}

fingervals readalone(int unr, bool morale)
{
    // The values go in by position, so they must follow the field order of fingervals. A value
    // changed here needs the same change in readtogether, or the comparison counts misses.
    return {getmaxhp(unr), getatt(unr), getdef(unr, 2), getstr(unr), getprec(unr),
            getmr(unr),    getsize(unr), getundying(unr), getprot(unr, 0), morale ? getmorale(unr) : 0};
}

// ---- the values kept for one pass ----

using fingerkey = unitlook;

// Different looks can fall on one slot, where the later one overwrites the earlier. An entry
// therefore answers only if both its pass and its whole key match.
struct fingerentry {
    uint32_t pass;
    fingerkey key;
    fingervals vals;
};

constexpr int fingerbits = 8;
std::array<fingerentry, size_t{1} << fingerbits> fingerkept{};
// Entries start with pass 0, so a running pass never uses 0 as its stamp.
uint32_t fingerstamp = 0;
int fingerdepth = 0;

bool keptable(int unr, const unitrec &u)
{
    // The key records nothing of a unit's effects, so units that have some are refused; they could
    // otherwise receive the values of a look-alike.
    return u.hp > 0 && unr <= highestunit && typeonly(u) && noeffects(u) && u.mnr >= 0 && u.mnr < monstercap;
}

// The look of a unit whose values the getters take from its type, its
// record and the world alone (false for any other unit).
bool lookwith(int unr, bool morale, shared &s, unitlook &k)
{
    const unitrec &u = unit[unr];
    if (!keptable(unr, u)) return false;
    // Whatever the getters read of such a unit has to show in the key. A value left out would let
    // two units that differ in it share one answer.
    k.mnr = u.mnr;
    k.owner = u.owner;
    k.lnr = u.lnr;
    k.cnr = u.cnr;
    k.master = u.master;
    k.carried = u.carrieditem;
    // The getters care only whether the unit is running, so orders 3 and 5 make the same look.
    k.order = u.order == order_rout || u.order == order_flee;
    k.hploss = u.hploss;
    // These answers stay in s, so readtogether does not ask for them again when nothing is kept.
    k.xp = s.xp();
    k.oldage = s.oldage();
    k.harass = harassment(unr);
    k.wound = static_cast<int8_t>(u.batwound);
    k.flags = u.flags;
    k.flags2 = u.flags2;
    k.affl = u.affl;
    if (morale) {
        // Sets looks with morale apart from those without, whose stored morale is 0.
        k.morale = 1;
        k.moralemod = u.moralemod;
        k.home = u.homelnr;
        k.squad = u.squad;
    }
    return true;
}

uint32_t fingerhash(const fingerkey &k)
{
    uint64_t h = uint64_t(uint32_t(k.mnr)) * 0x9E3779B97F4A7C15ull;
    // Some key fields, such as cnr, master and hploss, are not hashed. That costs only shared
    // slots, since readkept compares the whole key.
    for (uint64_t w : {uint64_t(uint32_t(k.owner)) << 32 | uint32_t(k.lnr), k.flags, k.flags2, k.affl,
                       uint64_t(uint32_t(k.harass)) << 32 | uint32_t(k.wound),
                       uint64_t(uint32_t(k.xp)) << 32 | uint32_t(k.oldage), uint64_t(uint32_t(k.squad))})
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    // Takes the top 8 bits of the product, so the index lies within 0 to 255 and fits the table.
    return uint32_t(h >> (64 - fingerbits));
}

fingervals readkept(int unr, bool morale)
{
    shared s{unr};
    fingerkey k{};
    // Outside a pass nothing is looked up or stored, because the world may change between calls.
    if (fingerdepth == 0 || !lookwith(unr, morale, s, k)) return readtogether(unr, morale, s);
    fingerentry &e = fingerkept[fingerhash(k)];
    if (e.pass == fingerstamp && e.key == k) {
        fingerhits++;
        return e.vals;
    }
    e.vals = readtogether(unr, morale, s);
    e.key = k;
    e.pass = fingerstamp;
    return e.vals;
}

}  // namespace

fingerpass::fingerpass()
{
    // Passes nest, and only the outermost takes a new stamp, which outdates the whole table
    // without clearing it. A change in the world that the look does not show would go unnoticed
    // until the next outermost pass.
    if (fingerdepth++ > 0) return;
    if (++fingerstamp == 0) {
        // After the stamps have gone round, no old entry may match.
        for (fingerentry &e : fingerkept) e.pass = 0;
        fingerstamp = 1;
    }
}

fingerpass::~fingerpass() { fingerdepth--; }

bool unitlookof(int unr, bool morale, unitlook &k)
{
    // Reset first, so k holds its initial values whenever the answer is false.
    k = unitlook{};
    if (!okunit(unr, "unitlookof: bad unr")) return false;
    shared s{unr};
    return lookwith(unr, morale, s, k);
}

fingervals getfingervals(int unr, bool morale)
{
    // Dead and free units also go this way: the getters test okunit themselves, where readtogether
    // would stop in unitmon on a bad type.
    if (fingermode < 0 || !okunit(unr, "getfingervals: bad unr"))
        return readalone(unr, morale);
    if (fingermode > 0) {
        const fingervals plain = readalone(unr, morale);
        const fingervals f = readkept(unr, morale);
        if (!(f == plain)) fingermisses++;
        return plain;
    }
    return readkept(unr, morale);
}

int mountsizeenc(int unr)
{
    if (!okunit(unr, "mountsizeenc: bad unr"))
        return 0;
    int master = unit[unr].master;
    if (!hasbit(getunitflags2(unr), uf2_mount) || master < 0 || master >= MAXUNITS || unit[master].hp <= 0)
        return 0;
    if (canfloat(master))
        return 0;
    int rider = getsize(master), own = getsize(unr);
    // For a mount of size 6, a rider of size 5 or more costs 2, one of size 4 costs 1, and a
    // smaller one nothing.
    if (rider >= own - 1)
        return 2;
    return rider == own - 2 ? 1 : 0;
}

int getenc(int unr, int casting)
{
    if (!okunit(unr, "getenc: bad unr"))
        return 0;
    fatalif(unit[unr].mnr < 0, "getenc: bad m");
    const unitrec &u = unit[unr];
    const monrec &m = unitmon(unr, "getenc: bad m");
    uint64_t mf = getmonflags2(unr);
    int lnr = unitprov(unr);
    int f;
    // f is in tenths: casting counts armour twice, or once for a combatcaster, and fighting counts
    // it once, or half for mounted units. A type without encumbrance leaves early only when
    // fighting.
    if (casting) {
        f = uattr(unr, ukey::combatcaster) > 0 ? 10 : 20;
    } else {
        if (m.enc == 0)
            return 0;
        f = ((m.flags & mf_mounted) || hasbit(u.flags2, uf2_rider)) ? 5 : 10;
    }
    int a = armorencsum(unr, casting ? 1 : 0);
    int w = 0;
    for (int i = 0; i < 40; i++) {
        int wnr = gmw(unr, i);
        if (wnr == 0)
            break;
        if (!(weapon[wnr].flags & wf_bonus))
            w++;
    }
    // The first weapon is free and each further one weighs as a point of armour. Tenths round up:
    // armour 2 and two weapons at f = 5 give (5 * 3 + 9) / 10 = 2. Testing w keeps an unarmed unit
    // from gaining a point.
    int e = m.enc + (f * (w >= 1 ? a + w - 1 : a) + 9) / 10;
    e += mountsizeenc(unr);
    int cold = lnr >= 0 ? getscale(lnr, 2) : 0;
    int coldres = static_cast<int>(uattr(unr, ukey::coldres));
    // At cold 3, a coldblooded type pays 6 with resistance below 5, pays 3 from 5 to 9, and
    // nothing from 10 up.
    if ((m.flags & mf_coldblood) && cold > 0 && coldres < 10)
        e += coldres < 5 ? 2 * cold : cold;
    bool sea = seaprov(lnr);
    if (!sea)
        e += monattr(u.mnr, ukey::landenc);
    if (heroin(unitheroic(u2c(unr)), 11))
        e += 3;
    if (hasbit(getunitflags3(unr), uf3_stonecurse))
        e += 3;
    e += getoldage(unr);
    if (hasbit(u.affl, af_chestwound))
        e += 5;
    if (u.xp >= 200)
        e -= 1;
    if (lnr >= 0) {
        // Five points of resistance take off one: cold 3 with resistance 5 costs 3 - 1 - 1 = 1.
        // The branch for values below -2 mirrors this with fireres.
        if (cold > 2 && m.enc > 0)
            e += std::max(0, cold - 1 - coldres / 5);
        if (cold < -2)
            e += std::max(0, -cold - 1 - static_cast<int>(uattr(unr, ukey::fireres)) / 5);
    }
    if (sea) {
        e += (m.flags & (mf_amphibian | mf_aquatic)) ? -1 : 1;
        int slot = enchcaster(ench_seabless, lnr, -1);
        // Only the caster's own nation gains; allies pay the 2 points like everyone else.
        if (slot >= 0)
            e += ench[slot].castnation == u.owner ? -2 : 2;
    }
    if (swampprov(lnr) && !(mf & mf_swampsurvival) && !canfloat(unr))
        e += 2;
    return std::max(e, 0);
}

namespace {

// The size of a unit already known to be alive (or the one dying now). A
// unit that leads nobody has no heroic ability, and its third flag word is
// its record's.
int unitsize(int unr)
{
    const unitrec &u = unit[unr];
    fatalif(u.mnr < 0, "getsize: bad m");
    const monrec &m = unitmon(unr, "getsize: bad m");
    const uint64_t f1 = getunitflags(unr);
    if (u.cnr < 0)
        return grownsize(m, f1, u.affl, 0);
    return grownsize(m, f1, getunitflags3(unr), heroin(unitheroic(u2c(unr)), 112) ? 1 : 0);
}

}  // namespace

int getsize(int unr)
{
    if (!okunit(unr, "getsize: bad unr"))
        return 0;
    return unitsize(unr);
}

int getmountedsize(int unr)
{
    if (!okunit(unr, "getmountedsize: bad unr"))
        return 0;
    const int own = unitsize(unr);
    const int master = unit[unr].master;
    // master is -1 for a unit in no mount group, -2 for the unit that heads one, and otherwise the
    // number of that head.
    if (master == -1)
        return own;
    int mm = master == -2 ? unr : master;
    fatalif(mm < 0 || mm >= MAXUNITS, "no master");
    // Has to come before the mount slots of the group's head are read below.
    linkmounts_if(mm);
    int sum = 0;
    auto addmount = [&](int mbr) {
        if (mbr >= 0 && mbr < MAXUNITS && unit[mbr].hp > 0 && hasbit(unit[mbr].flags2, uf2_mount))
            sum += unitsize(mbr);
    };
    addmount(mm);
    // The first negative slot ends the list, so filled slots must stand at the front.
    for (int i = 0; i < MOUNTSLOTS && unit[mm].mount[i] >= 0; i++)
        addmount(unit[mm].mount[i]);
    // Mounts of sizes 6 and 7 count as 10, not 13. A group without a living mount sums to 0 and
    // falls back to the unit's own size.
    return std::max(std::min(sum, 10), own);
}

int roomtypemode = 0;
int64_t roomtypemisses = 0;
int64_t roomtypehits = 0;

namespace roomtypes {

kept memo[monstercap];
battlestamp stamp;

kept &keep(int mnr)
{
    fatalif(mnr < 0 || mnr >= monstercap, "typeroom: bad mnr");
    kept &k = memo[mnr];
    constexpr ukey formation = ukey::formationfighter;
    int64_t listed = 0;
    typelisted(mnr, &formation, 1, &listed);
    const int size = monster[mnr].size, value = static_cast<int>(listed);
    if (!stamp.kept() || roomtypemode < 0) {
        // No battle keeps it, or the plain road: read, not kept. The
        // stamp of an entry made so is never a battle's.
        static kept read;
        // The entry is static so that the returned reference outlives the call, but the next
        // unkept read overwrites it. Callers must copy what they need.
        read = kept{0, size, value};
        return read;
    }
    if (k.stamp == stamp.now) {
        // Asked on the road that compares: the kept answer against the type.
        roomtypehits++;
        if (k.size != size || k.listed != value) roomtypemisses++;
        return k;
    }
    k = kept{stamp.now, size, value};
    return k;
}

}  // namespace roomtypes

void roomtypestart()
{
    if (roomtypes::stamp.start())
        for (roomtypes::kept &k : roomtypes::memo) k.stamp = 0;
}

void roomtypestop() { roomtypes::stamp.stop(); }

void roomvalues(int unr, int *size, int *ff)
{
    // Plain units get both values from their type and record; others, including numbers outside
    // the table, take the full getters below. Both roads have to agree.
    if (unr >= 0 && unr < MAXUNITS) {
        const unitrec &u = unit[unr];
        // A unit with nothing on it but its record, its type and, for a
        // commander, its heroic ability: no mount group, effect, carried or
        // worn item, and no blessing of its nation. Its flag words are its
        // record's (a lucky commander's extra bit is not one size reads),
        // and its formation value is the first of its type's list, as
        // getformationfighter answers such a unit: a troop from the list
        // alone, a commander through its item totals, where nothing else
        // adds to that key.
        bool plain = u.hp > 0 && u.master == -1 && u.carrieditem <= 0 && u.mnr >= 0 && u.mnr < monstercap &&
                     noeffects(u) && !nationblesses(u.owner);
        int heroic = 0;
        if (plain && u.cnr >= 0) {
            const int c = u2c(unr);
            // The link must hold both ways, the unit naming its commander and the commander naming
            // the unit, or the unit takes the general road.
            plain = c >= 0 && c == u.cnr && com[c].unr == unr && noitems(com[c]);
            if (plain) {
                heroic = heroin(unitheroic(c), 112) ? 1 : 0;
                // As the item totals leave it for a commander wearing nothing.
                itemfxslot = -9;
            }
        }
        if (plain) {
            int s, listed;
            typeroom(u.mnr, &s, &listed);
            *size = grownfrom(s, u.flags, u.affl, heroic);
            *ff = formationvalue(listed, u.flags);
            return;
        }
    }
    *size = getmountedsize(unr);
    *ff = getformationfighter(unr);
}

int unitmrs(int unr)
{
    if (!okunit(unr, "mrs: bad unr"))
        return 0;
    fatalif(unit[unr].mnr < 0, "mrs: bad m");
    const monrec &m = unitmon(unr, "mrs: bad m");
    uint64_t f1 = getunitflags(unr);
    int base = monattr(unit[unr].mnr, ukey::ressize);
    int s = (base != 0 ? base : m.size) + (hasbit(f1, 31) ? 1 : 0) - (hasbit(getunitflags3(unr), 32) ? 1 : 0);
    // Tested on the size as changed so far: size 5 with bit 31 is already 6 here and grows no
    // more, while getsizediff tests the type's own size.
    if (hasbit(f1, 40) && s < 6)
        s++;
    return std::clamp(s, 1, 10);
}

void setsquadcache(int on)
{
    squadmoraleon = on;
    // Clears what an earlier spell may have left, so the cache starts empty each time it is
    // switched on.
    if (on)
        clearsquadmorale();
}

int tramplesize(int unr)
{
    if (unr < 0 || unr >= MAXUNITS || unit[unr].mnr < 0) return 0;
    // Trampling comes with the type alone: nothing a unit gains adds it.
    auto typetramples = [](int u) {
        const int mnr = unit[u].mnr;
        // A type past the table is read as row 0 to keep the index in range. Negative types are
        // ruled out before each call.
        return (monster[mnr < monstercap ? mnr : 0].flags & mf_trample) != 0;
    };
    bool tramples = typetramples(unr);
    const int m = groupmount(unr);
    if (!tramples && m >= 0 && unit[m].mnr >= 0) tramples = typetramples(m);
    // The size is the unit's own even when only its mount tramples: size 4 gives 3, and size 1
    // gives 0, the same as no trampling.
    return tramples ? std::max(0, getsize(unr) - 1) : 0;
}
