#include "world/armies/aivalues.h"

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

int unitstr(int unr)
{
    if (unr < 0) return 0;
    if (unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    const int f = (u.hp + 10) / 2;
    const int def = getdef(unr, 2), att = getatt(unr);
    const int prot = getprot(unr, 0x200000);
    int g = f + f * (def - 10) / 10 + f * (prot - 7) / 30 + f * (att - 10) / 10;
    if (prot >= 14) g = g * (prot - 3) * 10 / 100;
    const uint64_t mf = (u.mnr > 0 && u.mnr < monstercap) ? monster[u.mnr].flags : 0;
    int h = (mf & mf_ethereal) ? 2 * g : g;
    const int r = getregenpct(unr);
    if (r > 0) h = h * (3 * r + 100) / 100;
    // The five abilities in one walk of the unit's attributes.
    static const ukey keys[] = {ukey::fear, ukey::fireshield, ukey::awe, ukey::heat, ukey::cold};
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
        if (i == 0) {
            if (len < 2) m -= f / 5;
            else if (len >= 4) m += f / 5;
        } else {
            m += len < 2 ? f / 10 : f / 5;
        }
    }
    return m < 5 ? 5 : m;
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
    return aiwarlevel(nat, f) < 1 ? 1 : 2;
}
