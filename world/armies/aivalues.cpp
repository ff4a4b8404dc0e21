/*
 * Weighs units and provinces: a unit's fighting strength as one number, the war level between two
 * nations, and a province's threat from 0 to 2. unitstr either has plainstr do the full reckoning
 * or goes through keptstr, which reuses the value of a unit that looks the same. Values are reused
 * only while a unitstrhold is alive, and the outermost hold takes a new stamp so that entries of
 * earlier holds no longer match.
 */
#include "world/armies/aivalues.h"

#include <array>

#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitweapons.h"

namespace {

int plainstr(int unr)
{
    const unitrec &u = unit[unr];
    const int f = (u.hp + 10) / 2;
    const int def = getdef(unr, 2), att = getatt(unr);
    const int prot = getprot(unr, 0x200000);
    // With 10 hit points f is 10; defence 12, protection 10 and attack 11 then add 2, 1 and 1,
    // giving 14. Values below the base figures subtract in the same way.
    int g = f + f * (def - 10) / 10 + f * (prot - 7) / 30 + f * (att - 10) / 10;
    // Protection of 14 multiplies by 1.1, and 18 by 1.5.
    if (prot >= 14) g = g * (prot - 3) * 10 / 100;
    const uint64_t mf = (u.mnr > 0 && u.mnr < monstercap) ? monster[u.mnr].flags : 0;
    int h = (mf & mf_ethereal) ? 2 * g : g;
    const int r = getregenpct(unr);
    if (r > 0) h = h * (3 * r + 100) / 100;
    // The five abilities in one walk of the unit's attributes.
    static const ukey keys[] = {ukey::fear, ukey::fireshield, ukey::awe, ukey::heat, ukey::cold};
    // The values come back in the order of keys, so the indices of a below depend on that order.
    static const attrkeylist kl = attrkeys(keys, ~0u, 5);
    int64_t a[5];
    unitattrs(unr, kl, 1, a);
    int m = h + static_cast<int>(a[0]);
    if (a[1] > 0) m += f / 3;
    if (a[2] > 0) m += f / 3;
    if (a[3] + a[4] > 0) m += f / 3;
    if (mf & mf_trample) m += f / 3;
    if (mf & mf_holy) m += f / 4;
    const int mor = getmorale(unr);
    if (mor > 12) m += f / 5;
    if (mor < 10) m -= f / 5;
    // The weapons listed once: nothing here changes what the unit wields.
    int ws[10];
    const int nw = meleeweaponset(unr, ws, 10);
    for (int i = 0; i < nw; i++) {
        const int w = ws[i];
        if (w <= 0) break;
        if (weaponattr(w, ukey::beam) > 0) {
            m += f;
            continue;
        }
        const int len = weapon[w].len;
        // With f at 10, a first weapon of length 1 costs 2 and one of length 4 or more adds 2;
        // each further one adds 1 or 2.
        if (i == 0) {
            if (len < 2) m -= f / 5;
            else if (len >= 4) m += f / 5;
        } else {
            m += len < 2 ? f / 10 : f / 5;
        }
    }
    return m < 5 ? 5 : m;
}

// What a sum over an army found for the units read so far: a unit that
// looks like one already weighed (the same type, hit points, fatigue and
// everything else the getters read of it) weighs the same.
struct strentry {
    // Whatever plainstr reads that is not part of the entry must stay unchanged while a hold
    // lives, or an old value would be returned.
    uint32_t pass;
    unitlook look;
    int32_t hp, fatigue, batstate;
    int value;
};

constexpr int strbits = 7;
std::array<strentry, size_t{1} << strbits> strkept{};
uint32_t strstamp = 0;
int strdepth = 0;

// batstate is left out of the hash; samelook still compares it, so such units share a place but
// never a value.
uint32_t strhash(const strentry &e)
{
    const unitlook &k = e.look;
    uint64_t h = uint64_t(uint32_t(k.mnr)) * 0x9E3779B97F4A7C15ull;
    for (uint64_t w : {uint64_t(uint32_t(e.hp)) << 32 | uint32_t(k.lnr), k.flags, k.flags2, k.affl,
                       uint64_t(uint32_t(k.xp)) << 32 | uint32_t(k.squad),
                       uint64_t(uint32_t(e.fatigue)) << 32 | uint32_t(k.owner)})
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return uint32_t(h >> (64 - strbits));
}

bool samelook(const strentry &a, const strentry &b)
{
    return a.look == b.look && a.hp == b.hp && a.fatigue == b.fatigue && a.batstate == b.batstate;
}

int keptstr(int unr)
{
    strentry k{};
    if (strdepth == 0 || !unitlookof(unr, true, k.look)) return plainstr(unr);
    const unitrec &u = unit[unr];
    k.hp = u.hp;
    k.fatigue = u.fatigue;
    k.batstate = u.batstate;
    // Each hash has one place, and a different unit landing there simply replaces the entry.
    strentry &e = strkept[strhash(k)];
    if (e.pass == strstamp && samelook(e, k)) {
        strkepthits++;
        return e.value;
    }
    k.pass = strstamp;
    k.value = plainstr(unr);
    e = k;
    return e.value;
}

}  // namespace

int strkeepmode = 0;
int64_t strkepthits = 0, strkeptmisses = 0;

unitstrhold::unitstrhold()
{
    // Inner holds share the outer one's stamp and so its kept values.
    if (strdepth++ > 0) return;
    if (++strstamp == 0) {
        // After the stamps have gone round, no old entry may match.
        for (strentry &e : strkept) e.pass = 0;
        strstamp = 1;
    }
}

unitstrhold::~unitstrhold() { strdepth--; }

int unitstr(int unr)
{
    if (unr < 0) return 0;
    if (unr >= MAXUNITS) return 0;
    if (strkeepmode < 0) return plainstr(unr);
    // Checking mode: both ways are reckoned, a difference is counted in strkeptmisses, and the
    // full reckoning is returned.
    if (strkeepmode > 0) {
        const int plain = plainstr(unr);
        if (keptstr(unr) != plain) strkeptmisses++;
        return plain;
    }
    return keptstr(unr);
}

int aiwarlevel(int nat, int other)
{
    if (nat < 5 || other < 5 || nat >= MAXNATIONS || other >= MAXNATIONS) return 0;
    return static_cast<int8_t>(warmatrix[nat][other]);
}

int landthreat(int nat, int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const int o = land[lnr].owner, f = land[lnr].fortowner;
    if (o < 5 && f < 5) return 0;
    const bool ot = sameteam(o, nat) != 0, ft = sameteam(f, nat) != 0;
    if (ot && ft) return 0;
    if (ot && f < 5) return 1;
    if (!ot && o < 5) return 1;
    // Here only the fort owner's war level decides: 1 or more gives 2, while a fort owner below 5
    // has level 0 and gives 1.
    return aiwarlevel(nat, f) < 1 ? 1 : 2;
}
