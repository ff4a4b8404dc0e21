// The data-table parts of the whole-world check: monster, weapon, armour
// and site rows, the mercenary bands, the nation definitions and the sites
// of provinces. Mods change these tables while a game runs, so the host
// looks at them again at its full checks.
#include "host/check/parts.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/tables/armor.h"
#include "world/tables/lastrow.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int MAXMONKEY = 1200;
constexpr int MAXARMKEY = 600;
// The one armour attribute key that may stand in the list with value 0.
constexpr int ARMKEY_ZEROOK = 582;
constexpr int MAXSITEKEY = 1100;
constexpr int SITEKEY_DEFCOM1 = 74;
// Bits 0 to 9 plus 16 and 17 of a site's loc; a site of rarity 0 to 3 needs at least one of them.
constexpr int SITELOCBITS = 0x303ff;

// Inclusive limits and the message for a value outside them. The message must take the row number
// and then the tag, as checkmonrow passes them in that order.
struct rowrange {
    int lo, hi;
    const char *msg;
};

// Checks one monster's own fields: the sprite, the plain numbers against a table of limits, then
// the attribute keys and the two name types. Weapons and armour have their own passes.
void checkmonrow(int m, const char *tag)
{
    const monrec &r = monster[m];
    // In text-only mode the sprite number is not checked.
    if (!settings.textonly && btoutside(r.spr, 0, 24575))
        fatal("bc: bad spr mnr %d [%s]", m, tag);
    const struct {
        int v;
        rowrange rg;
    } fields[] = {
        {r.size, {1, 10, "bc: bad size mnr %d [%s]"}},
        {r.hp, {1, 10000, "bc: bad hp mnr %d [%s]"}},
        {r.ap, {1, 100, "bc: bad maxap mnr %d [%s]"}},
        {r.mapmove, {0, 100, "bc: bad mapmove mnr %d [%s]"}},
        {r.prot, {0, 50, "bc: bad prot mnr %d [%s]"}},
        {r.str, {1, 50, "bc: bad str mnr %d [%s]"}},
        {r.enc, {0, 50, "bc: bad sta mnr %d [%s]"}},
        {r.prec, {0, 50, "bc: bad prec mnr %d [%s]"}},
        {r.att, {0, 50, "bc: bad att mnr %d [%s]"}},
        {r.def, {0, 50, "bc: bad def mnr %d [%s]"}},
        {r.mr, {1, 50, "bc: bad mr mnr %d [%s]"}},
        {r.mor, {1, 50, "bc: bad maxmorale mnr %d [%s]"}},
    };
    // The limits themselves pass: a mapmove of 0 is accepted, while 0 hit points fall below the
    // lowest value of 1.
    for (const auto &f : fields)
        if (btoutside(f.v, f.rg.lo, f.rg.hi))
            fatal(f.rg.msg, m, tag);
    // Zero stands for "not given" and passes the range tests below.
    int64_t nametype = 0, nametype50 = 0;
    bool seen251 = false, seen252 = false;
    // The list ends at the first key 0 or at the table's cap. The seen flags keep the first value
    // of each name type, so a repeated key later in the list does not replace it.
    for (int i = 0; i < monattrcap && r.attr[i].key != 0; i++) {
        const int64_t key = r.attr[i].key;
        if (key > MAXMONKEY)
            fatal("bc: mnr %d bad fx [%s]", m, tag);
        if (key == static_cast<int>(ukey::nametype) && !seen251) {
            nametype = static_cast<int32_t>(r.attr[i].value);
            seen251 = true;
        }
        if (key == static_cast<int>(ukey::nametype2) && !seen252) {
            nametype50 = static_cast<int32_t>(r.attr[i].value);
            seen252 = true;
        }
    }
    // Name types 100 to 499 pass; 99 and 500 do not.
    if (nametype != 0 && btoutside(nametype, 100, 499))
        fatal("bc: bad nametype mnr %d [%s]", m, tag);
    if (nametype50 != 0 && btoutside(nametype50, 100, 499))
        fatal("bc: bad nametype50 mnr %d [%s]", m, tag);
}

// Reaches weapon rows through the monsters that carry them, so ammunition, length and secondary
// effect are checked for carried weapons. A weapon shared by several monsters is tested once for
// each.
void checkmonweapons(int m, const char *tag)
{
    const monrec &r = monster[m];
    for (int i = 0; i < monweaponcap && r.weapon[i] != 0; i++) {
        const int w = r.weapon[i];
        // The number must be proved before it indexes the weapon table; the return keeps a bad one
        // from going further.
        if (btoutside(w, 0, weaponcap - 1)) {
            dbg("Bad weapon (%d) for monster %d (%s)\n", w, m, r.name);
            fatal("Bad weapon [%s]", tag);
            return;
        }
        const weaprec &x = weapon[w];
        // 1000 shots and more mean "never runs out".
        if (x.ammo >= 31 && x.ammo <= 999)
            fatal("w%d has too much ammo [%s]", w, tag);
        if (x.ammo < 0)
            fatal("w%d has bad ammo [%s]", w, tag);
        if (x.len < -1 || x.len > 9)
            fatal("w%d has bad length [%s]", w, tag);
        // The secondary weapon may be negative, and the limit is the same on both sides of 0.
        if (btoutside(x.secondary, -3999, 3999))
            fatal("bad nw for w%d [%s]", w, tag);
        // This combination is logged as a warning and the check goes on.
        if (x.secondary > 0 && x.aoe > 0)
            dbg("*** Warning: w%d (%s on %s) has aoe effect on damage\n", w, x.name, r.name);
    }
}

// Works like the weapon check: the list ends at armour 0, each number is proved before its row is
// read, and an armour is tested once for each monster wearing it.
void checkmonarmours(int m, const char *tag)
{
    const monrec &r = monster[m];
    for (int i = 0; i < modmonarmors && r.armor[i] != 0; i++) {
        const int a = r.armor[i];
        if (btoutside(a, 0, armorcap - 1)) {
            dbg("Bad armor (%d) for monster %d (%s)\n", a, m, r.name);
            fatal("Bad armor [%s]", tag);
            return;
        }
        const armrec &x = armor[a];
        if (btoutside(x.def, -20, 20))
            fatal("bad armor def (%d, %s) [%s]", a, x.name, tag);
        if (btoutside(x.enc, 0, 20))
            fatal("bad armor enc (%d) [%s]", a, tag);
        if (x.type < 0)
            fatal("bad armor type (%d) [%s]", a, tag);
    }
}

}  // namespace

// Row 0 is "no one", a placeholder with no body: its zero size and hit
// points are no fault, so the rows start at 1.
void bt_monsters(const char *tag)
{
    // The end row is also held to monstercap in each loop. Every monster's own fields are checked
    // before any weapon, and all weapons before any armour, so a fault in a monster row is
    // reported ahead of one in its gear.
    const int end = monendrow();
    for (int m = 1; m < end && m < monstercap; m++)
        checkmonrow(m, tag);
    for (int m = 1; m < end && m < monstercap; m++)
        checkmonweapons(m, tag);
    for (int m = 1; m < end && m < monstercap; m++)
        checkmonarmours(m, tag);
}

// Holds a fixed set of attributes to their ranges on every weapon row, carried or not. Unlike the
// monsters, the rows start at 0.
void bt_weapons(const char *tag)
{
    static constexpr struct {
        int key;
        int lo, hi;
        bool zerotoo;  // 0 passes besides lo..hi
        const char *msg;
    } keys[] = {
        {900, 0, 5, false, "w%d has bad skip [%s]"},
        {266, 0, 1, false, "w%d has bad ironweapon [%s]"},
        {268, 0, 1, false, "w%d has bad woodenweapon [%s]"},
        {930, 2, 100, true, "w%d has bad range0ch [%s]"},
        {931, 2, 100, true, "w%d has bad meleech [%s]"},
        {302, 0, 5, false, "w%d has bad speedmult [%s]"},
        {611, 0, 1, false, "w%d has bad usepen [%s]"},
    };
    const int end = weapendrow();
    for (int w = 0; w < end && w < weaponcap; w++) {
        for (const auto &k : keys) {
            const int v = weaprawattr(w, static_cast<ukey>(k.key), 0);
            // For keys 930 and 931 the value 0 passes, 1 is refused and 2 to 100 pass.
            if (k.zerotoo && v == 0)
                continue;
            if (btoutside(v, k.lo, k.hi))
                fatal(k.msg, w, tag);
        }
    }
}

// Looks for attribute keys above the highest known one and for entries whose value 0 would give
// them no effect. Each row's list ends at its first key 0.
void bt_armours(const char *tag)
{
    const int end = armendrow();
    for (int a = 0; a < end && a < armorcap; a++) {
        const armrec &r = armor[a];
        for (int i = 0; i < armattrcap && r.attrkey[i] != 0; i++) {
            // An entry with a key out of range is reported for that and not tested for a zero
            // value as well.
            if (r.attrkey[i] > MAXARMKEY) {
                dbg("Bad fx for armor %d (%s)\n", a, r.name);
                fatal("Bad armor fx [%s]", tag);
            } else if (r.attrval[i] == 0 && r.attrkey[i] != ARMKEY_ZEROOK) {
                dbg("Pointless fx for armor %d (%s)\n", a, r.name);
                fatal("Pointless armor fx [%s]", tag);
            }
        }
    }
}

void bt_mercs(const char *tag)
{
    for (int i = 0; i < MAXMERC; i++) {
        // A boss of 0 or more means the band has a commander and must have a name; a negative boss
        // leaves the row unchecked.
        if (merc[i].boss >= 0 && merc[i].bandname[0] == 0) {
            dbg("***: bad merc %d cnr %d\n", i, merc[i].boss);
            fatal("bad merc [%s]", tag);
        }
    }
}

// Row 0 is "None", the empty site that no province holds, and a row
// without a name is a gap between numbered rows: neither is a site.
void bt_sites(const char *tag)
{
    // The table ends at the row whose path is sitepath_end, or at MAXSITES if no such row comes
    // first.
    for (int s = 1; s < MAXSITES && site[s].path != sitepath_end; s++) {
        const siterec &r = site[s];
        if (r.name[0] == 0)
            continue;
        // A loc of 0x400 has none of the needed bits, so the site fails at rarity 2 but gets
        // through this test at rarity 5.
        if (r.rarity >= 0 && r.rarity <= 3 && (r.loc & SITELOCBITS) == 0)
            fatal("site %s has loc 0 and rarity %d [%s]", r.name, r.rarity, tag);
        if (btoutside(r.rarity, -1, 13))
            fatal("site %s has rarity %d [%s]", r.name, r.rarity, tag);
        for (int i = 0; i < siteattrcap && r.attr[i][0] != 0; i++) {
            // This key is refused on a site whatever its value.
            if (r.attr[i][0] == SITEKEY_DEFCOM1)
                fatal("site %s has defcom1 [%s]", r.name, tag);
            if (r.attr[i][0] > MAXSITEKEY)
                fatal("site %s has bad feat %d [%s]", r.name, static_cast<int>(r.attr[i][0]), tag);
        }
    }
}

// Checks every nation row from 5 up, in play or not. It is the one check here that
// settings.nobugcheck turns off.
void bt_nationdefs(const char *tag)
{
    if (settings.nobugcheck)
        return;
    // The tagged field must agree with the message: true when its format ends in a place for the
    // tag, false when it takes just the value and the nation. A null message marks the key that is
    // looked up in the nation's own list, where lo and hi are not used.
    static constexpr struct {
        int key;
        int lo, hi;
        bool tagged;
        const char *msg;
    } keys[] = {
        {138, 0, 99, true, "bad templepic %d, p%d [%s]"},
        {705, -5, 5, true, "bad bestcold %d, p%d [%s]"},
        {706, -5, 5, true, "bad bestcoldhome %d, p%d [%s]"},
        {208, 0, 1, true, "bad bloodnation %d, p%d [%s]"},
        {193, 0, 3999, true, "bad towerunit1 %d, p%d [%s]"},
        {194, 0, 18, true, "bad towermult1 %d, p%d [%s]"},
        {270, 0, 249, true, "bad likespop %d, p%d [%s]"},
        {314, 0, 0, true, nullptr},
        {351, 0, 4, true, "bad fortera %d, p%d [%s]"},
        {493, -3, 3, false, "bad defdeath %d, p%d"},
        {490, -3, 3, false, "bad defchaos %d, p%d"},
        {704, 0, 1, true, "bad sacrdom %d, p%d [%s]"},
        {703, 0, 1, true, "bad dyingdom %d, p%d [%s]"},
    };
    for (int n = 5; n < MAXNATIONS; n++) {
        for (const auto &k : keys) {
            if (!k.msg) {
                const nationrec &r = nation[n];
                // Reading the list directly separates a missing key, which passes, from one that
                // is present with 0 or -1, which is a fault.
                for (int i = 0; i < NATIONATTRS && r.attrkey[i] != 0; i++)
                    if (r.attrkey[i] == k.key && (r.attrval[i] == 0 || r.attrval[i] == -1))
                        fatal("bad cheapgod20, p%d [%s]", n, tag);
                continue;
            }
            // The bounds are inclusive: for key 194 the values 0 and 18 pass, and 19 is reported.
            const int v = nationdefattr(n, static_cast<nkey>(k.key));
            if (!btoutside(v, k.lo, k.hi))
                continue;
            if (k.tagged)
                fatal(k.msg, v, n, tag);
            else
                fatal(k.msg, v, n);
        }
    }
}

// The provinces of the world, as the province check takes them.
void bt_provincesites(const char *tag)
{
    // Every site slot of a province must hold -1 or a number inside the site table, so -2 and
    // MAXSITES both fail.
    for (int l = 1; l <= lastland(); l++)
        for (int i = 0; i < LANDSITES; i++)
            if (btoutside(land[l].sites[i], -1, MAXSITES - 1))
                fatal("bad site %d, l%d [%s]", land[l].sites[i], l, tag);
}
