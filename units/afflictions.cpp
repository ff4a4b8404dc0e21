/*
 * Gives units lasting wounds and takes them away again. The state sits in two places: most
 * afflictions are bits in the unit's affl word, while lost arms, lost eyes and insanity are counts
 * kept as unit effects. The two random tables pick a hit location and then set a bit or call the
 * arm and eye functions; recovery rolls against the same bits and counts. Bits that the monster
 * type has by nature are read afresh through innate(), and the healing code uses them to tell a
 * wound from a trait.
 */
#include "units/afflictions.h"

#include <algorithm>

#include "units/heroes.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/battle/batvalues.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/tables/attrkeys.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/units/affliction.h"
#include "world/units/hitloc.h"
#include "world/units/itemslots.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitweapons.h"

namespace {

constexpr int SLOTHEADS = 3;
constexpr int BODYMISC = 14;           // a body of no fixed shape: hits mostly land on the body
constexpr uint64_t NOLEGS = 1ull << 14;
constexpr int ARMGROWBIT = 30;         // cleared whenever an arm grows back
constexpr int EYEBLOCKBIT = 19;        // innate: lost eyes never grow back
constexpr int SECONDTABLEBIT = 13;
constexpr ukey INSANE = static_cast<ukey>(309);
constexpr ukey INNATE = lk::permaff;   // 660
constexpr ukey SHAPEBACK = static_cast<ukey>(339);
constexpr ukey ITEMLOSTEYE = lk::loseeye;  // 1410

bool chance(int pct) { return rndn(100) < pct; }
bool has(const unitrec &r, int bit) { return (r.affl >> bit) & 1; }
void set(unitrec &r, int bit) { r.affl |= afflmask(bit); }
void clr(unitrec &r, int bit) { r.affl &= ~afflmask(bit); }

// A unit without a valid monster number has no innate bits, so everything on it counts as
// healable.
uint64_t innate(int unr)
{
    const int m = unit[unr].mnr;
    if (m <= 0 || m >= monstercap)
        return 0;
    // Going through uint32_t keeps a set bit 31 from spreading upwards, so only afflictions in
    // bits 0 to 31 can be innate.
    return static_cast<uint32_t>(monattr(m, INNATE));
}

bool healable(int unr, int bit) { return has(unit[unr], bit) && !((innate(unr) >> bit) & 1); }
bool eyesgrow(int unr) { return !((innate(unr) >> EYEBLOCKBIT) & 1); }
bool armsgrow(int unr) { return !((innate(unr) >> ARMGROWBIT) & 1); }
// The attribute is an offset from two eyes, so -2 means an eyeless body. Eyes already lost are not
// taken off here; callers subtract eyeslost() themselves.
int eyes(int unr) { return 2 + static_cast<int>(unitattr(unr, ukey::eyes, 1)); }
int eyeslost(int unr) { return static_cast<int>(getunitfx(unr, ukey::eyeslost)); }
int armslost(int unr) { return static_cast<int>(getunitfx(unr, ukey::armslost)); }

// A monster with a natural weapon that can be lost of the kind asked for.
bool ownbodypart(int unr, int kind)
{
    int flag = 0;
    return uas(unr, nullptr, nullptr, &flag, nullptr) && flag == kind;
}

// The hit location: a shapeless body is struck on the body nine times in
// ten; a location outside 1..4 is drawn.
int hitlocfor(int unr, int location)
{
    const int m = unit[unr].mnr;
    // This test comes before the caller's location is looked at, so even a hit aimed at the legs
    // lands on the body or head of such a shape.
    if ((monster[m].shape & 0xff) == BODYMISC)
        return rndn(10) < 9 ? hl_body : hl_head;
    if (location >= hl_head && location <= hl_legs)
        return location;
    return randhitloc(unr, 0);
}

bool mountedtype(int unr) { return (monster[unit[unr].mnr].flags & mf_mounted) != 0; }
bool legless(int unr) { return (monster[unit[unr].mnr].flags & NOLEGS) != 0; }

}  // namespace

void randaffliction(int unr, int location)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "randaffliction: bad unr");
    unitrec &r = unit[unr];
    if (chance(10) && ownbodypart(unr, 0)) {
        set(r, af_lostweapon);
        return;
    }
    switch (hitlocfor(unr, location)) {
    case hl_legs:
        // A legless unit takes nothing from a leg hit; no other location is tried in its place.
        if (!legless(unr))
            set(r, mountedtype(unr) ? af_weakened : af_crippled);
        break;
    case hl_body:
        set(r, rndn(10) < 9 ? af_diseased : af_crippled);
        break;
    case hl_arm:
        loseonearm(unr);
        break;
    default:
        // Half of the head hits go for the mind, half for the head itself. A unit with fixed
        // morale escapes the first half unharmed.
        if (rndn(2) == 0) {
            if (isfixedmorale(unr))
                break;
            // Dementia deepens into feeblemindedness. Without it, location -1 always gives
            // dementia first, while a hit aimed at the head gives either one evenly, a quarter of
            // all such hits each.
            if (has(r, af_dementia))
                set(r, af_feebleminded);
            else if (location == -1 || rndn(100) >= 50)
                set(r, af_dementia);
            else
                set(r, af_feebleminded);
        } else {
            const int heads = nbrslots(unr, -1, SLOTHEADS);
            // With several heads, one loss needs no further effect. A single head can be lost only
            // by an inanimate and mindless unit, which then goes mute as well; other units are
            // blinded, if they have eyes.
            if (heads > 1) {
                set(r, af_losthead);
            } else if (heads == 1 && isinanimate(unr) && ismindless(unr)) {
                set(r, af_losthead);
                set(r, af_mute);
                if (!isfixedmorale(unr))
                    set(r, af_feebleminded);
            } else if (eyes(unr) >= 1) {
                set(r, af_blind);
            }
        }
        break;
    }
}

void randaffliction2(int unr, int location)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "randaffliction2: bad unr");
    unitrec &r = unit[unr];
    if (chance(10) && ownbodypart(unr, 1)) {
        set(r, af_lostweapon);
        return;
    }
    // A unit that already has this bit does not stop here but goes on to the rolls below.
    if (inbattle() && chance(10) && r.hp > 0 && !isethereal(unr) && !isinanimate(unr) && !isundead(unr) &&
        !has(r, SECONDTABLEBIT)) {
        set(r, SECONDTABLEBIT);
        return;
    }
    // This roll ends the call even when morale is 25 or more, so brave units get off free one time
    // in five.
    if (chance(20)) {
        if (monster[r.mnr].mor < 25)
            set(r, af_fright);
        return;
    }
    switch (hitlocfor(unr, location)) {
    case hl_legs:
        if (!legless(unr))
            set(r, mountedtype(unr) ? af_fright : af_limp);
        break;
    case hl_body:
        // One body hit in ten weakens; the rest split evenly, 45 % chest wound and 45 % never
        // healing.
        if (rndn(10) == 0)
            set(r, af_weakened);
        else
            set(r, rndn(2) == 0 ? af_chestwound : af_neverheal);
        break;
    case hl_arm:
        set(r, af_weakened);
        break;
    default:
        if (rndn(2) == 0)
            loseoneeye(unr);
        else
            set(r, af_mute);
        break;
    }
}

int loseonearm(int unr)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "loseonearm: bad unr");
    // Hands are where arms are left.
    if (armcount(unr, nullptr) <= 0)
        return 0;
    addunitfx(unr, ukey::armslost, 1, fx_add);
    return 1;
}

int loseoneeye(int unr)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "loseoneeye: bad unr");
    const int e = eyes(unr);
    // With the usual two eyes and one lost, 2 - 1 leaves one to take; with two lost nothing is
    // left and the count stays, so it never passes the number of eyes.
    if (e <= 0 || e - eyeslost(unr) <= 0)
        return 0;
    addunitfx(unr, ukey::eyeslost, 1, fx_add);
    return 1;
}

int regrowarm(int unr)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "regrowarm: bad unr");
    // The bit is cleared before the count is checked, so a call that returns 0 clears it too.
    clr(unit[unr], ARMGROWBIT);
    if (armslost(unr) <= 0)
        return 0;
    addunitfx(unr, ukey::armslost, -1, fx_add);
    return 1;
}

int regroweye(int unr)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "regroweye: bad unr");
    if (eyeslost(unr) <= 0)
        return 0;
    addunitfx(unr, ukey::eyeslost, -1, fx_add);
    return 1;
}

int healafflictions(int unr)
{
    if (unr < 0 || unr >= MAXUNITS)
        return 0;
    unitrec &r = unit[unr];
    const uint64_t inn = innate(unr);
    // Innate bits are masked out, so a unit whose only afflictions are innate has nothing to heal.
    if ((r.affl & ~inn) == 0 && armslost(unr) <= 0 && eyeslost(unr) <= 0)
        return 0;
    // An eye given to one of his own items is no wound.
    if (r.cnr >= 0 && (r.affl & ~inn) == 0 && armslost(unr) <= 0 && eyeslost(unr) == 1 &&
        getitemfx(r.cnr, ITEMLOSTEYE, 1) > 0)
        return 0;
    // Blindness, muteness and lost eyes must wait until the head is back. Reading this once is
    // enough, because the chain below stops as soon as the head heals.
    const bool head = !has(r, af_losthead);
    auto heal = [&](int bit, int pct) {
        if (!healable(unr, bit) || !chance(pct))
            return false;
        clr(r, bit);
        return true;
    };
    auto eye = [&]() { return head && eyesgrow(unr) && eyeslost(unr) > 0 && chance(50) && regroweye(unr); };
    // The order is the priority: the first success ends the chain, so one call heals at most one
    // thing, and a failed roll passes on to the next. A unit with fright and a limp loses the
    // fright in 50 % of calls, the limp in 25 %, and nothing in 25 %. Eyes get two chances, and
    // dementia waits until feeblemindedness is gone.
    const bool healed = heal(af_fright, 50) || heal(af_feebleminded, 25) ||
                        (!has(r, af_feebleminded) && heal(af_dementia, 50)) || heal(af_diseased, 50) ||
                        heal(af_crippled, 25) || (head && heal(af_blind, 25)) || eye() ||
                        heal(af_weakened, 50) || (head && heal(af_mute, 25)) || heal(af_losthead, 20) ||
                        heal(af_lostweapon, 25) ||
                        (armsgrow(unr) && armslost(unr) > 0 && chance(25) && regrowarm(unr)) || eye() ||
                        heal(af_chestwound, 50) || heal(af_limp, 50) || heal(af_neverheal, 10);
    if (!healed)
        return 0;
    getiba(unr);
    return 1;
}

void healafflictions_n(int unr, int n)
{
    if (unr < 0 || unr >= MAXUNITS)
        return;
    for (int i = 0; i < n; i++)
        healafflictions(unr);
}

// Unlike healafflictions, each affliction gets its own roll here, so one call can clear many.
void bulkrecovery(int unr)
{
    if (unr < 0 || unr >= MAXUNITS)
        return;
    unitrec &r = unit[unr];
    if (r.affl == 0)
        return;
    // These go without a roll, innate ones included; the last line of the function puts those
    // back.
    for (int bit : {af_slayedsoul, af_fright, af_feebleminded, af_diseased, af_losthead})
        clr(r, bit);
    if (has(r, af_dementia) && !has(r, af_feebleminded) && chance(75))
        clr(r, af_dementia);
    // A crippled unit improves only to a limp. The else keeps that new limp from being rolled away
    // in the same call.
    if (has(r, af_crippled)) {
        if (chance(75)) {
            clr(r, af_crippled);
            set(r, af_limp);
        }
    } else if (has(r, af_limp) && chance(25)) {
        clr(r, af_limp);
    }
    const bool innateblind = (innate(unr) >> af_blind) & 1;
    if (has(r, af_blind) && !innateblind) {
        if (chance(90))
            clr(r, af_blind);
    }
    // Eyes return only to a unit that is not blind, or blind by nature. One blinded by a wound has
    // 90 % of 50 %, or 45 %, for an eye in this call.
    if ((!has(r, af_blind) || innateblind) && chance(50) && eyesgrow(unr))
        regroweye(unr);
    if (has(r, af_weakened) && chance(50))
        clr(r, af_weakened);
    if (has(r, af_mute) && chance(75))
        clr(r, af_mute);
    if (has(r, af_chestwound) && chance(50))
        clr(r, af_chestwound);
    if (chance(75) && armsgrow(unr))
        regrowarm(unr);
    if (has(r, af_lostweapon) && chance(75))
        clr(r, af_lostweapon);
    if (has(r, af_neverheal) && chance(10))
        clr(r, af_neverheal);
    // Must stay last: the clearing above does not spare innate bits.
    r.affl |= innate(unr);
}

int addinsanity(int unr, int amount, int mode)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "addinsanity: bad unr");
    const unitrec &r = unit[unr];
    if (r.mnr < 0)
        return 0;
    // Mode 1 skips both immunity tests but still gets the reduction below.
    if (mode != 1) {
        if (unitattr(unr, ukey::voidsanity, 1) > 0 || isfixedmorale(unr))
            return 0;
        if ((r.flags2 & ufbit(uf2_god)) && r.owner >= 0 && r.owner < MAXNATIONS &&
            nationdefattr(r.owner, static_cast<nkey>(167)) > 0)
            return 0;
    }
    const int c = static_cast<int>(getunitfx(unr, INSANE));
    // From the first threshold the gain is halved, from the second quartered, and mode -1 reaches
    // both sooner. An amount of 20 at insanity 50 adds 10 normally but 5 in mode -1. The floor of
    // 1 keeps small amounts from rounding down to nothing.
    const int half = mode == -1 ? 25 : 50, quarter = mode == -1 ? 50 : 75;
    int a = amount;
    if (c >= quarter)
        a = std::max(1, amount / 4);
    else if (c >= half)
        a = std::max(1, amount / 2);
    addunitfx(unr, INSANE, a, fx_add);
    return a;
}

void revertshape(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "revertshape: bad unr");
    unitrec &r = unit[unr];
    if (r.hp <= 0)
        return;
    // A stored shape wins over the monster type's own first shape.
    int target = static_cast<int>(getunitfx(unr, SHAPEBACK));
    bool first = false;
    if (target <= 0) {
        target = r.mnr > 0 ? monattr(r.mnr, ukey::firstshape) : 0;
        first = true;
        // A negative first shape names a group instead of one monster: -12 asks randmonster for
        // montag 12.
        if (target < 0)
            target = randmonster(0, ukey::montag, -target, -target);
    }
    if (target < 1)
        return;
    promote(unr, target);
    // Only a return by way of the type's first shape restores the mind; a stored shape leaves
    // feeblemindedness as it was.
    if (first)
        clr(r, af_feebleminded);
}
