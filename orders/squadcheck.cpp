/*
 * Repairs a commander's squads and battle orders in place, by taking out units that break the
 * squad rules and resetting orders, targets and formations that may not stand. The unit scans go
 * through one walker that passes over the dead and the mounts, and a removal is followed by
 * dropsquadcache for that squad. The commander functions run over the COMSQUADS slots of com[cnr],
 * where a negative squad key is an empty slot.
 */
#include "orders/squadcheck.h"

#include "magic/items/itemuse.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "units/remove.h"
#include "world/armies/batorder.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/units/itemslots.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/batroster.h"
#include "world/units/mountgroup.h"

namespace {

constexpr uint64_t MOUNT = ufbit(uf2_mount);
constexpr int LOOSEFORMATION = 3;  // what undisciplined squads keep
constexpr ukey BODYGUARDS = static_cast<ukey>(1060);

// The squad's living non-mount units, lowest numbers first (from the
// squad's list while squad lists are held).
template <typename F>
void eachsquadmember(int key, F f)
{
    // The callback may already have removed u when the walk asks what follows it, so squadwalknext
    // has to go on from the number alone.
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u)) {
        const unitrec &r = unit[u];
        if (r.squad != key || r.hp <= 0 || (r.flags2 & MOUNT))
            continue;
        if (!f(u))
            return;
    }
}

}  // namespace

int removesquadunit(int key)
{
    if (key < 0)
        return 0;
    int found = -1;
    eachsquadmember(key, [&](int u) {
        found = u;
        // Stops the walk at the first match; the removal waits until the walk is over.
        return false;
    });
    if (found < 0)
        return 0;
    removesingleunit(found);
    dropsquadcache(key);
    return 1;
}

int dropsquadkinds(int key, int ordinary, int fixed, int unled)
{
    if (key < 0)
        return 0;
    int n = 0;
    eachsquadmember(key, [&](int u) {
        const bool fm = isfixedmorale(u) != 0;
        // The three conditions are joined by or, so a unit that meets several is still removed and
        // counted once.
        if ((ordinary && !fm) || (fixed && fm) || (unled && undisciplinedunled(u))) {
            removesingleunit(u);
            n++;
        }
        return true;
    });
    dropsquadcache(key);
    return n;
}

void fixsquadformations(int cnr)
{
    if (cnr < 0)
        return;
    fatalif(cnr >= MAXCOMS, "fixsquadformations: bad cnr");
    comrec &c = com[cnr];
    const bool formations = cuaf(cnr) != 0;
    for (int s = 0; s < COMSQUADS; s++) {
        if (c.squad[s] < 0)
            continue;
        // Tested first, so an undisciplined squad gets 3 whatever the commander may lead; the 1, 2
        // and 4 of other squads fall to 0 only when he has no formations.
        if (squadundisciplined(c.squad[s]))
            c.squadflag[s] = LOOSEFORMATION;
        else if (!formations && (c.squadflag[s] == 1 || c.squadflag[s] == 2 || c.squadflag[s] == 4))
            c.squadflag[s] = 0;
    }
}

void enforcesquadcomp(int cnr)
{
    if (cnr < 0)
        return;
    fatalif(cnr >= MAXCOMS, "enforcesquadcomp: bad cnr");
    comrec &c = com[cnr];
    bool guarded = false;
    for (int s = 0; s < COMSQUADS; s++) {
        const int key = c.squad[s];
        if (key < 0)
            continue;
        int fixed = 0, ordinary = 0;
        eachsquadmember(key, [&](int u) {
            (isfixedmorale(u) ? fixed : ordinary)++;
            return true;
        });
        if (fixed > 0 && ordinary > 0) {
            dbg("enforcesquadcomp %s %d+%d\n", c.name, ordinary, fixed);
            // The larger kind stays; on a tie the fixed-morale units stay.
            if (fixed >= ordinary)
                dropsquadkinds(key, 1, 0, 0);
            else
                dropsquadkinds(key, 0, 1, 0);
        }
        if (c.batorder[s] != bo_guardcom)
            continue;
        if (guarded) {
            // A later guard squad loses the order but keeps its units.
            c.batorder[s] = 0;
            continue;
        }
        guarded = true;
        // The unled go before the size is checked, so they take no place from units that may stay.
        dropsquadkinds(key, 0, 0, 1);
        // An item bonus of 3 allows 8 units, and a squad of 8 is left alone.
        const int most = 5 + static_cast<int>(getitemfx(cnr, BODYGUARDS, 1));
        for (int pass = 0; squadsize(key) > most; pass++) {
            // Stops the program if the squad is still too large after 1001 removals, instead of
            // looping for ever.
            fatalif(pass > 1000, "efs: fail");
            if (!removesquadunit(key))
                break;
        }
    }
}

void fixbattleorders(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return;
    comrec &c = com[cnr];
    const int u = c.unr;
    if (u < 0 || u >= MAXUNITS) return;
    // Orders the commander himself cannot follow fall to 0; spells need paths or a magic item, and
    // retreat needs a unit without fixed morale.
    const int own = c.comorder;
    if (own == bo_holdattack || own == bo_holdfire || own == bo_guardcom ||
        (own == bo_spells && !haspaths(cnr) && !hasmagicitem(cnr)) ||
        (own == bo_retreat && isfixedmorale(u)))
        c.comorder = 0;
    if (c.comtarget == bt_commanders || c.comtarget == bt_mages) c.comtarget = 0;
    for (int s = 0; s < COMSQUADS; s++) {
        const int o = c.batorder[s];
        // One squad told to stay behind also clears the commander's own order.
        if (o == bo_staybehind) c.comorder = 0;
        if ((o == bo_fire || o == bo_firedistance || o == bo_holdfire) && c.battarget[s] == bt_rear)
            c.battarget[s] = 0;
        if (o == bo_guardcom && unit[u].homelnr == -2) c.batorder[s] = 0;
        // Reads the order again instead of using o, since the line above may have cleared it.
        if (c.batorder[s] != 0 && c.squad[s] >= 0 && squadundisciplined(c.squad[s]))
            c.batorder[s] = 0;
    }
}
