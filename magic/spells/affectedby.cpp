/*
 * Rates how strongly an effect works on one unit, with 100 as the plain value and 0 for not at
 * all. The value starts at 100 and runs through tests on the effect number and on the bits of
 * spec, which double, triple, halve or clear it. The tests draw on the monster row, the unit's own
 * flags and its attribute totals. Once a test has set 0, no later one raises it again.
 */
#include "magic/spells/ritualrules.h"

#include "world/armies/commagic.h"
#include "world/tables/monster.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

constexpr ukey uk_saltvul = static_cast<ukey>(698);
constexpr ukey uk_stonebeing = static_cast<ukey>(280);
constexpr ukey uk_k138 = static_cast<ukey>(138);
constexpr ukey uk_fireres = static_cast<ukey>(198);
constexpr ukey uk_shockres = static_cast<ukey>(199);
constexpr ukey uk_poisonres = static_cast<ukey>(200);
constexpr ukey uk_coldres = static_cast<ukey>(201);
constexpr ukey uk_voidsanity = static_cast<ukey>(277);
constexpr int path_astral = 4;
constexpr uint64_t uf_fearless = uint64_t(1) << 8;
constexpr uint64_t uf2_godordisciple = uint64_t(1) << 10;

constexpr bool bit(uint64_t spec, int b) { return (spec >> b) & 1; }

}  // namespace

// The rules run in a fixed order, each on the value the earlier ones left;
// the flying rule at the end overrides everything.
int affectedby(int unr, int effect, uint64_t spec)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    // Numbers from 10000 up are folded onto the plain ones, so 10024 is handled as 24.
    const int e = effect >= 10000 ? effect - 10000 : effect;
    // Without a valid monster type all the type flags read as 0, so the unit fails every test that
    // asks for such a flag.
    const bool hasmon = u.mnr > 0 && u.mnr < monstercap;
    const monrec *m = hasmon ? &monster[u.mnr] : nullptr;
    const uint64_t mf = m ? m->flags : 0;
    const uint32_t mf2 = m ? m->flags2 : 0;
    const bool undead = mf & mf_undead, demon = mf & mf_demon;
    const bool illusion = mf & mf_illusion, inanimate = mf & mf_inanimate;
    const bool magicbeing = mf2 & m2_magicbeing, animal = mf & mf_animal;
    auto total = [&](ukey k) { return unitattr(unr, k, 1); };
    int v = 100;

    if (e == 24 && (undead || demon)) v = 200;
    if (e == 25 && (undead || demon)) v *= 3;
    if (e == 107 && demon) v *= 2;
    if (e == 124 && undead) v *= 2;
    if (e == 142 && (!m || monattr_raw(u.mnr, uk_saltvul, 0) <= 0)) v = 0;
    if ((e == 73 || e == 75) && magicbeing) v *= 2;
    if (e == 96 && !inanimate) v = 0;
    if (e == 105 && !illusion) v = 0;
    if (e == 99 && (total(uk_stonebeing) > 0 || total(uk_k138) > 74)) v = 0;
    if (e == 27) {
        const int cnr = u.cnr;
        // The commander slot must point back to this unit; otherwise the path level read would be
        // somebody else's.
        if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr != unr || gm(cnr, path_astral) < 1) v = 0;
    }
    if (e == 4 && ((m && m->mor > 19) || (u.flags & uf_fearless))) v = 0;
    if (e == 3 && u.fatigue > 130) v /= 2;
    // The spec bits narrow the targets. Bits 3, 4, 15, 48 and 51 ask for a trait, while most of
    // the others shut one out.
    if (bit(spec, 15) && !isgodorsacred(unr)) v = 0;
    if (bit(spec, 2) && (illusion || (mf & mf_spiritform))) v = 0;
    if (bit(spec, 32) && illusion) v = 0;
    if (bit(spec, 50) && truesighted(unr) > 0) v = 0;
    // Resistance is all or nothing here: a total of 20 clears the value, 19 leaves it as it is.
    if (bit(spec, 5) && total(uk_fireres) >= 20) v = 0;
    if (bit(spec, 9) && total(uk_coldres) >= 20) v = 0;
    if (bit(spec, 13) && total(uk_poisonres) >= 20) v = 0;
    if (bit(spec, 11) && total(uk_shockres) >= 20) v = 0;
    if (bit(spec, 17) && isfixedmorale(unr)) v = 0;
    if (bit(spec, 52) && total(uk_voidsanity) > 0) v = 0;
    if (bit(spec, 48) && !animal) v = 0;
    if (bit(spec, 57) && animal) v = 0;
    if (bit(spec, 51) && !ismount(unr)) v = 0;
    if (bit(spec, 3) && !undead && !demon) v = 0;
    if (bit(spec, 19) && undead) v = 0;
    if (bit(spec, 28) && demon) v = 0;
    if (bit(spec, 29) && inanimate) v = 0;
    if (bit(spec, 34) && !illusion && isfixedmorale(unr)) v = 0;
    if (bit(spec, 4) && !magicbeing) v = 0;
    if (bit(spec, 16) && unitaquatic(unr)) v = 0;
    if (e == 3 && m && m->enc == 0) v = 0;
    if (e == 28 && ((u.flags2 & uf2_godordisciple) || !notgod(unr))) v = 0;
    if (e == 29 && !notgod(unr)) v = 0;
    // With v already 0 the answer would be the same, so the flying checks are skipped.
    if (bit(spec, 46) && v > 0 && (canflymounted(unr, 1) || canfloat(unr))) return 0;
    return v;
}
