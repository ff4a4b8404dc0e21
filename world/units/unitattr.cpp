#include "world/units/unitattr.h"

#include <array>

#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/tables/item.h"
#include "world/nations/bless.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/tables/monster.h"
#include "world/nations/nation.h"
#include "world/units/typeattrs.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"

int dyingunit = -1;
int itemfxslot = -9;

namespace {

// The slot the item scan reports; getitemfx keeps its own copy so that the
// calls nested inside it (leadership, path levels) cannot change its answer.
int scanslot = -9;

constexpr int path_fire = 0, path_air = 1, path_water = 2, path_earth = 3, path_nature = 6;
constexpr int enchwithawe = 101;  // the global enchantment that lets 520 raise awe

// Heroic abilities that add to attributes.
constexpr int hero_inspiring = 5, hero_reinvig = 10, hero_ambidextrous = 12,
              hero_awe = 100, hero_fear = 101, hero_fear106 = 106, hero_fear107 = 107,
              hero_fastcast = 108, hero_regen = 109, hero_berserk = 110, hero_power = 113;


inline bool bit(uint64_t w, int b)
{
    return (w >> b) & 1;
}

// Adds in sum mode; otherwise keeps the largest, ignoring zeros, and takes
// the first non-zero value even when it is negative.
inline void comb(int64_t &total, int64_t v, int sum)
{
    if (sum) {
        total += v;
        return;
    }
    if (v == 0) return;
    if (total == 0 || total < v) total = v;
}

// The last three distinct items that have counted in an item scan: two
// copies of one item give their ability once.
struct recentitems {
    int inr[3] = {0, 0, 0};
    bool has(int i) const { return inr[0] == i || inr[1] == i || inr[2] == i; }
    void push(int i)
    {
        if (inr[0] == i) return;
        if (inr[1] == i) {
            inr[1] = inr[0];
            inr[0] = i;
            return;
        }
        inr[2] = inr[1];
        inr[1] = inr[0];
        inr[0] = i;
    }
};

const monrec *montype(int mnr)
{
    if (mnr < 0) return nullptr;
    fatalif(mnr >= monstercap, "getmonattr: bad mnr");
    return &monster[mnr];
}

const unitrec *unitof(int unr, const char *msg)
{
    if (unr < 0) return nullptr;
    fatalif(unr >= MAXUNITS, msg);
    return &unit[unr];
}

// The commander whose items a unit's attributes come from, -1 none.
const comrec *wearer(int cnr)
{
    if (cnr < 0) return nullptr;
    fatalif(cnr >= MAXCOMS, "getitemfx: bad cnr");
    const comrec &c = com[cnr];
    if (c.unr < 0 || c.unr >= MAXUNITS) return nullptr;
    return &c;
}

int64_t setbonus(const comrec &c, ukey key)
{
    int64_t bonus = 0;
    if (key == ukey::fear) bonus = 10;
    else if (key == ukey::str) bonus = 5;
    else if (key == ukey::mr) bonus = 2;
    if (bonus == 0) return 0;
    int64_t marks = 0;
    for (int inr : c.itemslot)
        if (inr > 0) marks += itemattr(inr, ukey::setitem);
    return marks > 1 ? bonus : 0;
}

// The commander's path level, 0 for a unit that leads nobody.
int cpath(int unr, int path)
{
    int c = u2c(unr);
    return c < 0 ? 0 : gm(c, path);
}

// +10 at level 4 and above, +5 at level 3.
int pathres(int unr, int path)
{
    int lv = cpath(unr, path);
    return lv >= 4 ? 10 : lv == 3 ? 5 : 0;
}

// The keys answered from the flag words alone: the word (1 the combined
// first, 2 the combined second, 3 the stored second), the bit and the value
// it gives; word 0 for every other key.
struct flagspot {
    uint8_t word, bitno;
    int value;
};
constexpr flagspot flagspotof(ukey key)
{
    switch (keynr(key)) {
    case keynr(ukey::dread): return {3, 4, 5};
    case keynr(ukey::fireshield): return {3, 15, 9};
    case keynr(ukey::k321): return {2, 28, 1};
    case keynr(ukey::dragonlord): return {2, 30, 2};
    case keynr(ukey::cold): return {1, 13, 8};
    case keynr(ukey::heat): return {1, 14, 3};
    case keynr(ukey::k383): return {1, 39, 20};
    case keynr(ukey::swift): return {2, 2, 50};
    case keynr(ukey::darkvision): return {2, 45, 50};
    default: return {0, 0, 0};
    }
}

inline bool flagset(const unitrec &u, const flagspot &s, uint64_t f1, uint64_t f2)
{
    return bit(s.word == 1 ? f1 : s.word == 2 ? f2 : u.flags2, s.bitno);
}

// First step of battleattr: keys answered from the flag words alone.
bool flagonly(const unitrec &u, ukey key, uint64_t f1, uint64_t f2, int64_t &v)
{
    const flagspot s = flagspotof(key);
    if (s.word == 0) return false;
    v = flagset(u, s, f1, f2) ? s.value : 0;
    return true;
}

// Battle keys whose contribution reads the unit's flag words; the others
// look only at its state, and the flags (costly with blessings and worn
// items to go through) are not gathered for them.
constexpr bool flagkey(ukey key)
{
    switch (keynr(key)) {
    case keynr(ukey::dread): case keynr(ukey::fireshield): case keynr(ukey::k321):
    case keynr(ukey::dragonlord): case keynr(ukey::cold): case keynr(ukey::heat):
    case keynr(ukey::k383): case keynr(ukey::swift): case keynr(ukey::darkvision):
    case keynr(ukey::truesight): case keynr(ukey::regeneration):
    case keynr(ukey::reinvigoration): case keynr(ukey::shockres):
    case keynr(ukey::poisonres): case keynr(ukey::fireres): case keynr(ukey::coldres):
        return true;
    default:
        return false;
    }
}

// Keys whose battle contribution needs the flag words or the unit's state;
// every other key gets only the blessing.
constexpr bool battlekey(ukey key)
{
    if (flagkey(key)) return true;
    switch (keynr(key)) {
    case keynr(ukey::mapfly): case keynr(ukey::awe): case keynr(ukey::animalawe):
    case keynr(ukey::heretic): case keynr(ukey::att): case keynr(ukey::def):
    case keynr(ukey::inspirational): case keynr(ukey::haltheretic):
    case keynr(ukey::woundfend):
        return true;
    default:
        return false;
    }
}

// The battle state of a key with the unit's flag words already gathered
// (both 0 for a key that does not read them).
[[gnu::always_inline]] inline int64_t statewith(int unr, const unitrec &u, ukey key, int sum, uint64_t f1, uint64_t f2)
{
    int64_t v = 0;
    if ((f1 || f2) && flagonly(u, key, f1, f2, v)) return v;
    if (key == ukey::truesight && bit(f2, 46)) v = 1;
    int nat = u.owner;
    switch (keynr(key)) {
    case keynr(ukey::regeneration):
        if (bit(f1, 5)) v += 10;
        if (montype(u.mnr)->flags & mf_inanimate) v = 0;
        break;
    case keynr(ukey::reinvigoration):
        if (isblessed(unr)) v += kingdomattr(nat, nkey::blessreinvig);
        if (bit(f2, 12)) v += 4;
        else if (bit(f2, 36)) v += 2;
        if (bit(f2, 38)) v += unitattr(unr, ukey::bonus554, sum) / 2;
        break;
    case keynr(ukey::shockres):
        if (bit(f1, 60)) v += 15;
        else if (bit(f1, 56)) v += 10;
        else if (bit(f1, 11)) v += 5;
        if (bit(f1, 28)) v -= 5;
        if (isblessed(unr)) v += kingdomattr(nat, nkey::blessshockres);
        v += pathres(unr, path_air);
        break;
    case keynr(ukey::poisonres):
        if (bit(f1, 62)) v += 15;
        else if (bit(f1, 58)) v += 10;
        else if (bit(f1, 24)) v += 5;
        if (isblessed(unr)) v += kingdomattr(nat, nkey::blesspoisres);
        v += pathres(unr, path_nature);
        break;
    case keynr(ukey::fireres):
        if (bit(f1, 59)) v += 15;
        else if (bit(f1, 55)) v += 10;
        else if (bit(f1, 10)) v += 5;
        if (bit(f2, 3)) v += 5;
        if (bit(f1, 4)) v -= 5;
        if (isblessed(unr)) v += kingdomattr(nat, nkey::blessfireres);
        v += pathres(unr, path_fire);
        break;
    case keynr(ukey::coldres):
        if (bit(f1, 61)) v += 15;
        else if (bit(f1, 57)) v += 10;
        else if (bit(f1, 12)) v += 5;
        if (bit(f1, 16)) v -= 5;
        if (bit(f1, 13)) v += 10;
        if (isblessed(unr)) v += kingdomattr(nat, nkey::blesscoldres);
        v += pathres(unr, path_water);
        break;
    case keynr(ukey::mapfly):
        if (isblessed(unr) && unitattr(unr, ukey::blessfly, sum) > 0) v = 1;
        break;
    case keynr(ukey::awe):
        if (isblessed(unr)) {
            int64_t b = kingdomattr(nat, nkey::blessawe);
            if (b > v) v = b;
            if (findench(enchwithawe, -1, -1) >= 0) {
                int64_t e = unitattr(unr, ukey::enchawe, sum);
                if (e > v) v = e;
            }
        }
        if (bit(u.flags2, 55) && v < 2) v = 2;
        break;
    case keynr(ukey::animalawe):
        if (isblessed(unr)) {
            int64_t b = kingdomattr(nat, nkey::blessanimawe);
            if (b > v) v = b;
        }
        break;
    case keynr(ukey::heretic):
        if (getunitfx(unr, ukey::battlebless651) > 0) v += 3;
        break;
    case keynr(ukey::att):
    case keynr(ukey::def):
        if (getunitfx(unr, ukey::battlebless654) > 0) v += 5;
        break;
    case keynr(ukey::inspirational):
        if (getunitfx(unr, ukey::battlebless654) > 0) v += 1;
        break;
    case keynr(ukey::haltheretic):
        if (getunitfx(unr, ukey::battlebless654) > 0) v += 7;
        break;
    case keynr(ukey::woundfend):
        if (cpath(unr, path_earth) >= 4) v += 1;
        break;
    default:
        break;
    }
    return v;
}

int64_t battlestate(int unr, const unitrec &u, ukey key, int sum)
{
    const bool flagged = flagkey(key);
    uint64_t f1 = flagged ? getunitflags(unr) : 0;
    uint64_t f2 = flagged ? getunitflags2(unr) : 0;
    return statewith(unr, u, key, sum, f1, f2);
}

// Keys that heroic abilities or path levels add to; heroadd leaves every
// other key's total as it is.
constexpr bool herokey(ukey key)
{
    switch (keynr(key)) {
    case keynr(ukey::inspirational): case keynr(ukey::awe): case keynr(ukey::fear):
    case keynr(ukey::k301): case keynr(ukey::ambidextrous): case keynr(ukey::k570):
    case keynr(ukey::reinvigoration): case keynr(ukey::supplybonus):
    case keynr(ukey::regeneration): case keynr(ukey::magicpower): case keynr(ukey::berserk):
    case keynr(ukey::fastcast): case keynr(ukey::heat): case keynr(ukey::fireshield):
    case keynr(ukey::cold):
        return true;
    default:
        return false;
    }
}

// What heroic abilities and path levels add to a commander's total.
[[gnu::always_inline]] inline int64_t heroadd(int cnr, const comrec &c, const unitrec &u, ukey key, int sum, int64_t t)
{
    int ab = c.heroability, s = c.heroabilityval;
    switch (keynr(key)) {
    case keynr(ukey::inspirational):
        if (ab == hero_inspiring) t += (s - 20) / 80;
        break;
    case keynr(ukey::awe): {
        if (ab == hero_awe) t += (s - 75) / 25;
        int64_t cmd = getitemfx(cnr, ukey::command, 1);
        if (cmd >= 200) t += (cmd - 175) / 25;
        break;
    }
    case keynr(ukey::fear):
        if (ab == hero_fear) t += s / 20;
        if (ab == hero_fear106 || ab == hero_fear107) t += 5;
        break;
    case keynr(ukey::k301):
        if (ab == hero_fear106) t += s * 2;
        break;
    case keynr(ukey::ambidextrous):
        if (ab == hero_ambidextrous) t += s / 50;
        break;
    case keynr(ukey::k570):
        if (ab == hero_fear107) t += s / 100;
        break;
    case keynr(ukey::reinvigoration):
        if (ab == hero_reinvig) t += s / 50;
        if (bit(u.flags2, 17)) t += 5;
        break;
    case keynr(ukey::supplybonus): {
        int64_t n = int64_t(gm(cnr, path_nature)) * 10;
        if (sum) t += n;
        else if (n > t) t = n;
        break;
    }
    case keynr(ukey::regeneration):
        if (ab == hero_regen) t += s / 20;
        break;
    case keynr(ukey::magicpower):
        if (ab == hero_power) t += 1;
        break;
    case keynr(ukey::berserk):
        if (ab == hero_berserk) t += s / 40;
        break;
    case keynr(ukey::fastcast):
        if (ab == hero_fastcast) t += s / 10;
        break;
    case keynr(ukey::heat):
    case keynr(ukey::fireshield):
        if (t > 0) t += gm(cnr, path_fire);
        break;
    case keynr(ukey::cold):
        if (t > 0) t += gm(cnr, path_water);
        break;
    default:
        break;
    }
    return t;
}

}  // namespace

// ---- single sources ----

int hasunitfx(int unr, ukey key)
{
    const unitrec *u = unitof(unr, "hasunitfx: bad unr");
    if (!u || keynr(key) < 1) return 0;
    for (int i = 0; i < UNITEFFECTS; i++)
        if (u->effkey[i] == keynr(key)) return 1;
    return 0;
}

int64_t itemattrdef(int inr, ukey key, int64_t def)
{
    if (inr < 1) return def;
    fatalif(inr >= MAXITEMS, "itemattr: bad inr");
    const itemrec &it = item[inr];
    for (int i = 0; i < itemattrcap && it.attr[i].key != 0; i++)
        if (it.attr[i].key == keynr(key)) return it.attr[i].value;
    return def;
}

int64_t itemattr(int inr, ukey key)
{
    return itemattrdef(inr, key, 0);
}

int itemhasattr(int inr, ukey key, int64_t value)
{
    if (inr < 1) return 0;
    fatalif(inr >= MAXITEMS, "itemattr: bad inr");
    const itemrec &it = item[inr];
    for (int i = 0; i < itemattrcap && it.attr[i].key != 0; i++)
        if (it.attr[i].key == keynr(key) && it.attr[i].value == value) return 1;
    return 0;
}

int64_t carrieditemattr(int unr, ukey key)
{
    const unitrec *u = unitof(unr, "carrieditemattr: bad unr");
    if (!u || u->carrieditem <= 0) return 0;
    return itemattr(u->carrieditem, key);
}

int monattr_raw(int mnr, ukey key, int def)
{
    const monrec *m = montype(mnr);
    if (!m || keynr(key) < 1) return def;
    for (int i = 0; i < monattrcap && m->attr[i].key != 0; i++)
        if (m->attr[i].key == keynr(key)) return int32_t(m->attr[i].value);
    return def;
}

namespace {

// Keys whose type value the flags or other pairs of the list can raise: any
// other key not in the list is 0 for the type.
constexpr bool typeflagkey(ukey key)
{
    switch (keynr(key)) {
    case keynr(ukey::fireres): case keynr(ukey::coldres): case keynr(ukey::poisonres):
    case keynr(ukey::shockres): case keynr(ukey::cold): case keynr(ukey::heat):
    case keynr(ukey::spiritsight):
        return true;
    default:
        return false;
    }
}

// The three facts above of every key in one byte: they are fixed by the
// rules, so the table is built by the compiler and no data or mod changes it.
// kc_herozero: a hero key heroadd may raise from a total of 0 (heat, fire
// shield and cold only grow a total that is there already).
enum : uint8_t { kc_typeflag = 1, kc_battle = 2, kc_flag = 4, kc_flagonly = 8, kc_hero = 16, kc_herozero = 32 };
constexpr bool herofromzero(ukey key)
{
    return herokey(key) && key != ukey::heat && key != ukey::fireshield && key != ukey::cold;
}
constexpr uint8_t classof(ukey key)
{
    return uint8_t((typeflagkey(key) ? kc_typeflag : 0) | (battlekey(key) ? kc_battle : 0) |
                   (flagkey(key) ? kc_flag : 0) | (flagspotof(key).word != 0 ? kc_flagonly : 0) |
                   (herokey(key) ? kc_hero : 0) | (herofromzero(key) ? kc_herozero : 0));
}

// The flag of a type that raises its own value of a key beyond the list;
// 0 for the sight of spirits, which a pair of the list raises.
constexpr uint64_t typeraiser(ukey key)
{
    switch (keynr(key)) {
    case keynr(ukey::fireres): return mf_fireres;
    case keynr(ukey::coldres): return mf_coldres;
    case keynr(ukey::poisonres): return mf_poisonres;
    case keynr(ukey::shockres): return mf_shockres;
    case keynr(ukey::cold): return mf_cold;
    case keynr(ukey::heat): return mf_heat;
    default: return 0;
    }
}
constexpr std::array<uint8_t, ukeymax + 1> keyclasses = [] {
    std::array<uint8_t, ukeymax + 1> t{};
    for (int k = 0; k <= ukeymax; k++) t[k] = classof(static_cast<ukey>(k));
    return t;
}();
inline uint8_t keyclass(ukey key)
{
    const unsigned k = static_cast<unsigned>(keynr(key));
    return k <= unsigned(ukeymax) ? keyclasses[k] : classof(key);
}

// The type's own value of a key for the totals: the stored pair (def when
// the list has none) and, on top of it, the resistances, auras and horror
// sight the type's flags bring. Kept inline: every attribute total asks it.
// typerules finishes it once the list has been looked through: `listed`
// when the key stands in it, `value` its first value there (else 0).
[[gnu::always_inline]] inline int typerules(const monrec &m, int mnr, ukey key, int def, bool listed, int value)
{
    const int plain = listed ? value : def;
    // Most keys have no rule: one look at their class says so.
    if (!(keyclass(key) & kc_typeflag)) return plain;
    const uint64_t f = m.flags;
    switch (keynr(key)) {
    case keynr(ukey::fireres):
        if (!(f & mf_fireres)) return plain;
        value += 15;
        if ((f & mf_heat) || monattr_raw(mnr, ukey::heat, 0) >= 1) value += 10;
        return value;
    case keynr(ukey::coldres):
        if (!(f & mf_coldres)) return plain;
        value += 15;
        if ((f & mf_cold) || monattr_raw(mnr, ukey::cold, 0) >= 1) value += 10;
        return value;
    case keynr(ukey::poisonres):
        if (!(f & mf_poisonres)) return plain;
        value += 15;
        if ((f & (mf_undead | mf_inanimate)) || monattr_raw(mnr, ukey::poisoncloud, 0) >= 1)
            value += 10;
        return value;
    case keynr(ukey::shockres):
        return (f & mf_shockres) ? value + 15 : plain;
    case keynr(ukey::cold):
        return (f & mf_cold) ? value + 3 : plain;
    case keynr(ukey::heat):
        return (f & mf_heat) ? value + 3 : plain;
    case keynr(ukey::spiritsight):
        return monattr_raw(mnr, ukey::horror, 0) >= 1 ? 1 : plain;
    default:
        return plain;
    }
}


[[gnu::always_inline]] inline int typevalue(const monrec &m, int mnr, ukey key, int def)
{
    // One look through the list gives both the plain answer and the value
    // the flags build on.
    int value = 0;
    bool listed = false;
    for (int i = 0; i < monattrcap && m.attr[i].key != 0; i++)
        if (m.attr[i].key == keynr(key)) {
            value = int32_t(m.attr[i].value);
            listed = true;
            break;
        }
    return typerules(m, mnr, key, def, listed, value);
}

// getmonattr(mnr, key, 0, 0) for a key already known to be a real one.
[[gnu::always_inline]] inline int typetotal(int mnr, ukey key)
{
    const monrec *m = montype(mnr);
    return m ? typevalue(*m, mnr, key, 0) : 0;
}

// What the unit carries, for a key already known to be a real one.
inline int64_t carried(const unitrec &u, ukey key)
{
    return u.carrieditem > 0 ? itemattr(u.carrieditem, key) : 0;
}

// The battle states and blessings of a unit, for a key already known to be
// a real one: a key no battle state answers, asked of a nation without
// blessings, gets nothing from them.
inline int battletotal(int unr, const unitrec &u, ukey key, int sum)
{
    if (!(keyclass(key) & kc_battle) && !nationblesses(u.owner)) return 0;
    return battleattr(unr, key, sum);
}

}  // namespace

int getmonattr(int mnr, ukey key, int n, int def)
{
    const monrec *m = montype(mnr);
    if (!m || keynr(key) < 1) return def;
    if (n > 0) {
        int seen = 0;
        for (int i = 0; i < monattrcap && m->attr[i].key != 0; i++)
            if (m->attr[i].key == keynr(key) && seen++ == n) return int32_t(m->attr[i].value);
        return def;
    }
    return typevalue(*m, mnr, key, def);
}

bool monattrsplain(int mnr)
{
    // Whatever getmonattr adds to the list comes from the flags or from
    // other pairs of the list.
    const monrec *m = montype(mnr);
    return m && m->attr[0].key == 0 && m->flags == 0;
}

int monattr_def(int mnr, ukey key, int def)
{
    return getmonattr(mnr, key, 0, def);
}

int monattr(int mnr, ukey key)
{
    return getmonattr(mnr, key, 0, 0);
}

int comitemattr(int cnr, ukey key, int sum, int n)
{
    fatalif(cnr >= MAXCOMS, "getitemfx: bad cnr");
    scanslot = -9;
    const comrec *c = wearer(cnr);
    if (!c || keynr(key) < 1) return 0;
    // Without items nothing counts, and the set bonus needs two marks.
    if (noitems(*c)) return 0;
    int64_t total = 0;
    int counted = 0;
    recentitems recent;
    for (int s = 0; s < ITEMSLOTS; s++) {
        int inr = c->itemslot[s];
        if (inr <= 0) continue;
        fatalif(inr >= MAXITEMS, "getitemfx: bad item");
        const itemrec &it = item[inr];
        for (int i = 0; i < itemattrcap && it.attr[i].key != 0; i++) {
            if (it.attr[i].key != keynr(key)) continue;
            if (recent.has(inr) && itemattr(inr, ukey::stackable) == 0) continue;
            int64_t v = it.attr[i].value;
            recent.push(inr);
            if (n >= 0) {
                if (counted++ == n) {
                    scanslot = s;
                    return int32_t(v);
                }
                continue;
            }
            if (sum) {
                total += v;
                scanslot = s;
            } else if (v != 0 && (total == 0 || total < v)) {
                total = v;
                scanslot = s;
            }
        }
    }
    if (n >= 0) return 0;
    return int32_t(total + setbonus(*c, key));
}

int bestowattr(int master, ukey key, int sum)
{
    if (master < 0 || keynr(key) < 1) return 0;
    const comrec *c = wearer(u2c(master));
    if (!c) return 0;
    int64_t total = 0, bestow = 0;
    recentitems recent;
    for (int inr : c->itemslot) {
        if (inr <= 0) continue;
        fatalif(inr >= MAXITEMS, "bestowattr: bad item");
        const itemrec &it = item[inr];
        for (int i = 0; i < itemattrcap && it.attr[i].key != 0; i++) {
            // A rider's item passes on only what stands after its bestow
            // mark; the mark carries over into the following items.
            if (it.attr[i].key == keynr(ukey::bestowtomount)) bestow = it.attr[i].value;
            if (it.attr[i].key != keynr(key) || bestow <= 0 || recent.has(inr)) continue;
            recent.push(inr);
            comb(total, it.attr[i].value, sum);
        }
    }
    return int32_t(total);
}

int battleattr(int unr, ukey key, int sum)
{
    const unitrec *u = unitof(unr, "battleattr: bad unr");
    if (!u || keynr(key) < 1 || u->mnr < 0 || u->owner < 0) return 0;
    int64_t v = keyclass(key) & kc_battle ? battlestate(unr, *u, key, sum) : 0;
    int64_t b = nationblesses(u->owner) ? blessattr(unr, key, sum) : 0;
    if (sum) v += b;
    else if (b > v) v = b;
    return int32_t(v);
}

// ---- totals ----

int64_t getitemfx(int cnr, ukey key, int sum)
{
    fatalif(cnr >= MAXCOMS, "getitemfx: bad cnr");
    itemfxslot = -9;
    const comrec *c = wearer(cnr);
    if (!c || keynr(key) < 1) return 0;
    int unr = c->unr;
    const unitrec &u = unit[unr];
    int64_t t = getunitfx(unr, key);
    comb(t, carried(u, key), sum);
    comb(t, typetotal(u.mnr, key), sum);
    // A commander without items gets nothing from them and no slot to report.
    int slot = -9;
    if (!noitems(*c)) {
        int outer = scanslot;
        comb(t, comitemattr(cnr, key, sum, -1), sum);
        slot = scanslot;
        scanslot = outer;
    }
    comb(t, battletotal(unr, u, key, sum), sum);
    if (keyclass(key) & kc_hero) t = heroadd(cnr, *c, u, key, sum, t);
    itemfxslot = slot;
    return t;
}

int64_t unitattr(int unr, ukey key, int sum)
{
    const unitrec *u = unitof(unr, "unitattr: bad unr");
    if (!u || keynr(key) < 1 || (u->hp <= 0 && unr != dyingunit)) return 0;
    int c = u2c(unr);
    if (c >= 0) return getitemfx(c, key, sum);
    int64_t t = getunitfx(unr, key);
    comb(t, carried(*u, key), sum);
    comb(t, typetotal(u->mnr, key), sum);
    comb(t, battletotal(unr, *u, key, sum), sum);
    if (u->master >= 0) comb(t, bestowattr(u->master, key, sum), sum);
    return t;
}

int64_t comattr(int cnr, ukey key, int sum)
{
    if (cnr < 0) return 0;
    return unitattr(c2u(cnr), key, sum);
}

int64_t unitattr_nofx(int unr, ukey key, int sum)
{
    const unitrec *u = unitof(unr, "unitattr_nofx: bad unr");
    if (!u || keynr(key) < 1 || (u->hp <= 0 && unr != dyingunit)) return 0;
    int c = u2c(unr);
    if (c >= 0) return getitemfx(c, key, sum);
    int64_t t = carried(*u, key);
    comb(t, typetotal(u->mnr, key), sum);
    if (u->master >= 0) comb(t, bestowattr(u->master, key, sum), sum);
    return t;
}

namespace {

attrkeylist makekeys(const ukey *keys, uint32_t withfx, int n)
{
    fatalif(n < 0 || n > maxattrkeys, "unitattrs: bad key count");
    attrkeylist kl{keys, n, withfx, 0, 0, 0, 0, 0, 0, false};
    // The real keys, what each can take from the type's flags and the
    // battle states, and their numbers folded into one word: a pair of the
    // type's list or an effect slot whose number misses that word holds
    // none of the keys.
    uint32_t real = 0, typeflag = 0, battle = 0, flagged = 0;
    uint64_t folded = 0;
    for (int j = 0; j < n; j++) {
        const int k = keynr(keys[j]);
        if (k < 1) continue;
        const uint32_t bit = uint32_t{1} << j;
        const uint32_t kc = keyclass(keys[j]);
        real |= bit;
        typeflag |= bit & (0u - (kc & kc_typeflag));
        battle |= bit & (0u - ((kc & kc_battle) >> 1));
        flagged |= bit & (0u - ((kc & kc_flagonly) >> 3));
        folded |= uint64_t{1} << (k & 63);
        if (keys[j] == ukey::awe) kl.worldly = true;
    }
    kl.real = real;
    kl.typeflag = typeflag;
    kl.battle = battle;
    kl.flagonly = flagged;
    kl.folded = folded;
    return kl;
}

// The lists numbered so far; past the last number a list goes unnumbered
// and is always walked.
constexpr uint32_t maxmemolists = 4096;
uint32_t memolists = 0;

void walkattrs(int unr, const attrkeylist &kl, int sum, int64_t *out);

}  // namespace

attrkeylist attrkeys(const ukey *keys, uint32_t withfx, int n)
{
    attrkeylist kl = makekeys(keys, withfx, n);
    if (memolists < maxmemolists) kl.memo = ++memolists;
    return kl;
}

void unitattrs(int unr, const ukey *keys, uint32_t withfx, int n, int sum, int64_t *out)
{
    walkattrs(unr, makekeys(keys, withfx, n), sum, out);
}

// ---- the battle's memo ----

int attrmemomode = 0;
int64_t attrmemomisses = 0;
int64_t attrmemohits = 0;

namespace {

// One remembered answer: the unit (or every unit of its kind) and list it
// is for, the battle it was found in, what it was found from, and the
// values.
struct memoentry {
    int32_t who;  // the unit, or sharedanswer
    uint32_t list;
    uint32_t stamp;
    int16_t mnr, owner;
    uint64_t flags, flags2;
    uint32_t blessed;  // blessstate of the owner
    uint32_t fx;       // fxstate of the unit
    uint8_t sum;
    int64_t v[maxattrkeys];
};

// Direct-mapped by unit and list; a clash only costs a walk. Kept from
// battle to battle: an entry of an earlier battle has an older stamp.
constexpr int memobits = 14;
std::array<memoentry, size_t{1} << memobits> memo{};
uint32_t memostamp = 0;
bool memoon = false;

inline memoentry &memoslot(uint32_t who, uint32_t list)
{
    const uint32_t h = (who * 2654435761u) ^ (list * 0x9E3779B9u);
    return memo[h >> (32 - memobits)];
}

// A unit holding no effect is answered from its type, flag words and owner
// alone: every such unit alike in those shares one answer, and a troop of
// twenty finds the one its fellows left. A unit holding effects has answers
// of its own.
constexpr int32_t sharedanswer = -1;
inline uint32_t kindof(const unitrec &u)
{
    uint64_t h = (uint64_t(uint16_t(u.mnr)) << 16) | uint16_t(u.owner);
    h = (h ^ u.flags) * 0x9E3779B97F4A7C15ull;
    h = (h ^ u.flags2) * 0xC2B2AE3D27D4EB4Full;
    return uint32_t(h >> 32);
}

// Nothing but the unit's type, flag words, effects and owner, and what its
// owner's blessings give, reaches the answer: no commander's items, heroic
// abilities or path levels, no carried item, no master's gift. Asked at
// every lookup.
inline bool memoable(int unr, const unitrec &u)
{
    return u.hp > 0 && typeonly(u) && unr <= highestunit;
}

// blessstate of the owner while the memo is on (the blessings are kept
// from its start): a nation none of whose blessings reaches its units is in
// state 0 without a look at its kept record.
inline uint32_t ownerblessing(int owner)
{
    if (owner < 0 || owner >= MAXNATIONS) return blessunkept;
    return nationblesses(owner) ? blessstate(owner) : 0;
}

inline bool memofits(const memoentry &e, int32_t who, uint32_t list, int sum, const unitrec &u, uint32_t blessed,
                     uint32_t fx)
{
    return e.stamp == memostamp && e.who == who && e.list == list && e.sum == (sum != 0) && e.mnr == u.mnr &&
           e.owner == u.owner && e.flags == u.flags && e.flags2 == u.flags2 && e.blessed == blessed && e.fx == fx;
}

// The effects a unit held when last seen in this battle, with a number that
// changes whenever they did: a memo entry keeps the number. Direct-mapped
// by unit; a clash only gives a new number, and with it a walk.
struct fxseen {
    int32_t unr = -1;
    uint32_t stamp = 0;
    uint32_t state = 0;
    int16_t key[UNITEFFECTS] = {};
    int64_t val[UNITEFFECTS] = {};
};
constexpr int fxbits = 12;
std::array<fxseen, size_t{1} << fxbits> fxseens{};
uint32_t fxstates = 0;

// 0 for a unit holding no effect: then its effect slots are never read.
inline uint32_t fxstate(int unr, const unitrec &u)
{
    if (noeffects(u)) return 0;
    fxseen &s = fxseens[size_t(unr) & ((size_t{1} << fxbits) - 1)];
    if (s.stamp == memostamp && s.unr == unr && std::memcmp(s.key, u.effkey, sizeof s.key) == 0 &&
        std::memcmp(s.val, u.effval, sizeof s.val) == 0)
        return s.state;
    s.unr = unr;
    s.stamp = memostamp;
    std::memcpy(s.key, u.effkey, sizeof s.key);
    std::memcpy(s.val, u.effval, sizeof s.val);
    if (++fxstates == 0) fxstates = 1;
    s.state = fxstates;
    return s.state;
}

// One unit found to answer a list with nothing: the list, the battle, and
// what the answer stood on. Direct-mapped by unit and list; a clash only
// costs a lookup.
struct noneentry {
    int32_t unr = -1;
    uint32_t list = 0;
    uint32_t stamp = 0;
    int16_t mnr = -1, owner = -1;
    uint8_t sum = 0;
    uint32_t blessed = 0;
    uint64_t flags = 0, flags2 = 0;
};
constexpr int nonebits = 13;
std::array<noneentry, size_t{1} << nonebits> nones{};

inline noneentry &noneslot(int unr, uint32_t list)
{
    return nones[(uint32_t(unr) + list * 0x9E3779B9u) & ((uint32_t{1} << nonebits) - 1)];
}

}  // namespace

void attrmemostart()
{
    memoon = true;
    if (++memostamp == 0) {
        // After the stamps have gone round, no old entry may match.
        for (memoentry &e : memo) e.stamp = 0;
        for (fxseen &f : fxseens) f.stamp = 0;
        for (noneentry &e : nones) e.stamp = 0;
        memostamp = 1;
    }
    blesskeepstart();
}

void attrmemostop()
{
    memoon = false;
    blesskeepstop();
}

void unitattrs(int unr, const attrkeylist &kl, int sum, int64_t *out)
{
    if (!memoon || kl.memo == 0 || attrmemomode < 0 || unr < 0) {
        walkattrs(unr, kl, sum, out);
        return;
    }
    fatalif(unr >= MAXUNITS, "unitattr: bad unr");
    const unitrec &u = unit[unr];
    if (!memoable(unr, u)) {
        walkattrs(unr, kl, sum, out);
        return;
    }
    const uint32_t blessed = ownerblessing(u.owner);
    if (blessed == blessunkept) {
        walkattrs(unr, kl, sum, out);
        return;
    }
    const uint32_t fx = fxstate(unr, u);
    const int32_t who = fx == 0 ? sharedanswer : unr;
    memoentry &e = memoslot(fx == 0 ? kindof(u) : uint32_t(unr), kl.memo);
    const int n = kl.n;
    if (memofits(e, who, kl.memo, sum, u, blessed, fx)) {
        std::memcpy(out, e.v, size_t(n) * sizeof(int64_t));
        attrmemohits++;
        if (attrmemomode > 0) {
            int64_t w[maxattrkeys];
            walkattrs(unr, kl, sum, w);
            for (int j = 0; j < n; j++)
                if (w[j] != out[j]) {
                    attrmemomisses++;
                    break;
                }
        }
        return;
    }
    walkattrs(unr, kl, sum, out);
    // A god reads the dominion where it stands; a blessed unit's awe reads
    // the world's enchantments.
    if (isgod(unr) || (kl.worldly && isblessed(unr))) return;
    e.who = who;
    e.list = kl.memo;
    e.stamp = memostamp;
    e.mnr = u.mnr;
    e.owner = u.owner;
    e.flags = u.flags;
    e.flags2 = u.flags2;
    e.blessed = blessed;
    e.fx = fx;
    e.sum = sum != 0;
    std::memcpy(e.v, out, size_t(n) * sizeof(int64_t));
}

// ---- units that answer a kept list with nothing ----

int attrnonemode = 0;
int64_t attrnonemisses = 0;
int64_t attrnonehits = 0;

bool unitattrsifany(int unr, const attrkeylist &kl, int sum, int64_t *out)
{
    if (!memoon || kl.memo == 0 || attrmemomode < 0 || attrnonemode < 0 || unr < 0) {
        unitattrs(unr, kl, sum, out);
        return false;
    }
    fatalif(unr >= MAXUNITS, "unitattr: bad unr");
    const unitrec &u = unit[unr];
    // The memo's own ground: a unit it answers by its kind.
    const bool ground = memoable(unr, u) && noeffects(u);
    const uint32_t blessed = ground ? ownerblessing(u.owner) : blessunkept;
    noneentry &e = noneslot(unr, kl.memo);
    if (blessed != blessunkept && e.stamp == memostamp && e.unr == unr && e.list == kl.memo &&
        e.sum == (sum != 0) && e.mnr == u.mnr && e.owner == u.owner && e.flags == u.flags &&
        e.flags2 == u.flags2 && e.blessed == blessed) {
        attrnonehits++;
        if (attrnonemode > 0) {
            int64_t w[maxattrkeys];
            walkattrs(unr, kl, sum, w);
            for (int j = 0; j < kl.n; j++)
                if (w[j] != 0) {
                    attrnonemisses++;
                    break;
                }
        }
        return true;
    }
    unitattrs(unr, kl, sum, out);
    if (blessed == blessunkept) return false;
    for (int j = 0; j < kl.n; j++)
        if (out[j] != 0) return false;
    // As the memo keeps no answer of these, nothing is known of them.
    if (isgod(unr) || (kl.worldly && isblessed(unr))) return false;
    e.unr = unr;
    e.list = kl.memo;
    e.stamp = memostamp;
    e.sum = sum != 0;
    e.mnr = u.mnr;
    e.owner = u.owner;
    e.flags = u.flags;
    e.flags2 = u.flags2;
    e.blessed = blessed;
    return false;
}

namespace {

void walkattrs(int unr, const attrkeylist &kl, int sum, int64_t *out)
{
    const ukey *keys = kl.keys;
    const int n = kl.n;
    uint32_t withfx = kl.withfx;
    const uint32_t real = kl.real, typeflag = kl.typeflag, battle = kl.battle;
    const uint64_t folded = kl.folded;
    for (int j = 0; j < n; j++) out[j] = 0;
    const unitrec *u = unitof(unr, "unitattr: bad unr");
    if (!u || (u->hp <= 0 && unr != dyingunit)) return;
    // A commander's keys all go as getitemfx: unit effects and battle states
    // count with or without withfx, its worn items and heroic abilities
    // add, and a group master passes nothing on to it.
    const int c = u2c(unr);
    const comrec *cm = c >= 0 ? wearer(c) : nullptr;
    if (c >= 0 && !cm) {
        for (int j = 0; j < n; j++)
            if (keynr(keys[j]) >= 1) out[j] = getitemfx(c, keys[j], sum);
        return;
    }
    if (cm) withfx = ~0u;
    const bool worn = cm && !noitems(*cm);
    // The first value of each key in the type's list.
    const monrec *m = montype(u->mnr);
    std::array<int, maxattrkeys> listedval{};
    uint32_t listed = 0;
    if (m)
        for (int i = 0; i < monattrcap && m->attr[i].key != 0; i++) {
            const int k = m->attr[i].key;
            if (!((folded >> (k & 63)) & 1)) continue;
            for (int j = 0; j < n; j++)
                if (!((listed >> j) & 1) && k == keynr(keys[j])) {
                    listedval[j] = int32_t(m->attr[i].value);
                    listed |= uint32_t{1} << j;
                }
        }
    const bool effects = !noeffects(*u);
    const bool blesses = nationblesses(u->owner);
    const bool instate = u->mnr >= 0 && u->owner >= 0;
    const uint32_t given = blesses && withfx ? blessgives(u->owner, keys, n) : 0;
    // A unit that is no commander, carries nothing and rides with no
    // master gets only what its effects, its type and its battle states and
    // blessings give: its effects only the counted keys their slots may
    // hold, a type with neither pairs nor flags nothing but its listed
    // keys, and only the counted battle keys and the keys a blessing gives
    // have a state. Every other key stays 0. A commander who wears nothing
    // gets the same, and what his heroic abilities and paths add to the keys
    // they touch.
    bool flagsread = false;
    uint64_t f1 = 0, f2 = 0;
    uint32_t live = real;
    const bool narrowed = (!cm || !worn) && u->carrieditem <= 0 && u->master < 0;
    if (narrowed) {
        uint32_t fromfx = 0;
        if (effects) {
            uint64_t held = 0;
            for (int i = 0; i < UNITEFFECTS; i++)
                if (u->effkey[i] != 0) held |= uint64_t{1} << (u->effkey[i] & 63);
            for (int j = 0; j < n; j++)
                if ((held >> (keynr(keys[j]) & 63)) & 1) fromfx |= uint32_t{1} << j;
            fromfx &= withfx;
        }
        // A type raises a key it does not list only by the flag for it, or
        // the sight of spirits by a pair of its list.
        uint32_t fromtype = 0;
        if (m) {
            fromtype = listed;
            for (uint32_t rest = typeflag & ~listed; rest != 0; rest &= rest - 1) {
                const int j = __builtin_ctz(rest);
                const uint64_t raiser = typeraiser(keys[j]);
                if (raiser ? (m->flags & raiser) != 0 : m->attr[0].key != 0) fromtype |= uint32_t{1} << j;
            }
        }
        // A key the flag words alone answer has a state only with its bit.
        uint32_t fromstate = 0;
        if (instate) {
            const uint32_t counted = withfx & battle;
            fromstate = (withfx & given) | (counted & ~kl.flagonly);
            if (counted & kl.flagonly) {
                f1 = getunitflags(unr);
                f2 = getunitflags2(unr);
                flagsread = true;
                if (f1 | f2)
                    for (uint32_t rest = counted & kl.flagonly; rest != 0; rest &= rest - 1) {
                        const int j = __builtin_ctz(rest);
                        if (flagset(*u, flagspotof(keys[j]), f1, f2)) fromstate |= uint32_t{1} << j;
                    }
            }
        }
        uint32_t fromhero = 0;
        if (cm)
            for (uint32_t rest = real; rest != 0; rest &= rest - 1) {
                const int j = __builtin_ctz(rest);
                if (keyclass(keys[j]) & kc_herozero) fromhero |= uint32_t{1} << j;
            }
        live &= fromfx | fromtype | fromstate | fromhero;
        // Every key of a commander reports no worn item, looked up or not.
        if (cm && real) itemfxslot = -9;
    }
    for (uint32_t rest = live; rest != 0; rest &= rest - 1) {
        const int j = __builtin_ctz(rest);
        const ukey key = keys[j];
        const bool fx = (withfx >> j) & 1;
        int64_t t = 0;
        if (fx && effects) comb(t, getunitfx(unr, key), sum);
        comb(t, carried(*u, key), sum);
        if (m && (((listed >> j) & 1) || ((typeflag >> j) & 1)))
            comb(t, typerules(*m, u->mnr, key, 0, (listed >> j) & 1, listedval[j]), sum);
        int slot = -9;
        if (worn) {
            const int outer = scanslot;
            comb(t, comitemattr(c, key, sum, -1), sum);
            slot = scanslot;
            scanslot = outer;
        }
        if (fx && instate) {
            // As battleattr, with the flag words read once.
            int64_t v = 0;
            if ((battle >> j) & 1) {
                const bool flagged = keyclass(key) & kc_flag;
                if (flagged && !flagsread) {
                    f1 = getunitflags(unr);
                    f2 = getunitflags2(unr);
                    flagsread = true;
                }
                v = statewith(unr, *u, key, sum, flagged ? f1 : 0, flagged ? f2 : 0);
            }
            const int64_t b = (given >> j) & 1 ? blessattr(unr, key, sum) : 0;
            if (sum) v += b;
            else if (b > v) v = b;
            comb(t, int32_t(v), sum);
        }
        if (cm) {
            if (keyclass(key) & kc_hero) t = heroadd(c, *cm, *u, key, sum, t);
            itemfxslot = slot;
        } else if (u->master >= 0) {
            comb(t, bestowattr(u->master, key, sum), sum);
        }
        out[j] = t;
    }
}

}  // namespace

int64_t unitattrnth(int unr, ukey key, int sum, int n)
{
    const unitrec *u = unitof(unr, "unitattrnth: bad unr");
    if (!u || keynr(key) < 1 || (u->hp <= 0 && unr != dyingunit)) return 0;
    int c = u2c(unr);
    if (c >= 0 && n < 0) return getitemfx(c, key, sum);
    int64_t fx = getunitfx(unr, key);
    if (fx != 0 && n == 0) return fx;
    int64_t total = fx;
    int counter = fx != 0 ? 0 : -1;
    bool found = false;
    int64_t nth = 0;
    // Each further value: added in sum mode; in maximum mode counted, and
    // the n-th one is the answer.
    auto take = [&](int64_t v) {
        if (found) return;
        if (sum) {
            total += v;
            return;
        }
        if (v == 0) return;
        if (++counter == n) {
            found = true;
            nth = v;
            return;
        }
        comb(total, v, 0);
    };
    int last = n > 0 ? n : 0;
    for (int i = 0; i <= last; i++) take(getmonattr(u->mnr, key, i, 0));
    take(battleattr(unr, key, sum));
    if (c >= 0) {
        int outer = scanslot;
        for (int i = 0; i <= last; i++) take(comitemattr(c, key, sum, i));
        scanslot = outer;
    }
    if (found) return nth;
    if (n >= 0 && !sum) return 0;
    return total;
}

int64_t unitattrunlessalive(int unr, ukey key, int sum)
{
    int64_t r = unitattr(unr, key, sum);
    if (r == 0) return 0;
    const unitrec &u = unit[unr];
    int c = u2c(unr);
    int64_t d = getunitfx(unr, ukey::banishtype);
    comb(d, carrieditemattr(unr, ukey::banishtype), 0);
    comb(d, monattr_raw(u.mnr, ukey::banishtype, 0), 0);
    if (c >= 0) {
        int outer = scanslot;
        comb(d, comitemattr(c, ukey::banishtype, 0, -1), 0);
        scanslot = outer;
    }
    comb(d, battleattr(unr, ukey::banishtype, 0), 0);
    if (c < 0 && u.master >= 0) comb(d, bestowattr(u.master, ukey::banishtype, 0), 0);
    if (d > 0 && d < monstercap && mc(int(d), -2, -1, 1, 1) > 0) return 0;
    return r;
}
