/*
 * Edits, describes, saves and restores the battle set-up kept in a commander's com record: his own
 * order, target and script, and the orders and targets of his squads. Slot -1 stands for the
 * commander himself, and click codes are turned into a commander and slot before saved orders are
 * copied or pasted. Setting and pasting share one test of what the holder may have, and both end
 * in fixbattleorders once the new values are stored. The text of a script entry comes from a dry
 * run over the entries before it, on local copies of gems and path bonuses, so asking for it
 * changes nothing.
 */
#include "orders/batorders.h"

#include <algorithm>
#include <cstdio>

#include "battle/magic/spellscore.h"
#include "orders/squadcheck.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/batorder.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/nations/savedbat.h"
#include "world/tables/spell.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

constexpr uint64_t CONSERVATIVE = 1ull << 31;  // in the commander unit's flag word B
constexpr int TEMPGEMS = 344;                  // battle gems of path 0; the others follow
constexpr int MAXORDER = 13;
constexpr int MAXTARGET = 9;
constexpr int EFF_BOOST = 23;                  // raises path levels for the battle
constexpr int EFF_ENCHANT = 81;
constexpr int FIRE = 0, AIR = 1, WATER = 2, EARTH = 3, ASTRAL = 4, NATURE = 6, GLAMOUR = 7;

constexpr int CODE_COMLINE = 700000;
constexpr int CODE_SCRIPT = 90000000;
constexpr int CODE_SQUAD = 50000000;

// The gate for the functions here that take a commander: past it both com[cnr] and
// unit[com[cnr].unr] may be indexed.
bool hascom(int cnr)
{
    return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS;
}

// Indexes without any check, so hascom must have passed first.
bool ismerc(int cnr)
{
    return unit[com[cnr].unr].homelnr == -2;
}

// Whether the holder may be given the order at all: a commander leads and
// never guards himself or holds with a squad; a squad never casts.
bool mayhold(int cnr, int slot, int order)
{
    if (!batordervalid(order)) return false;
    if (slot < 0 && (order == bo_guardcom || order == bo_holdattack)) return false;
    if (slot >= 0 && (order == bo_spells || order == bo_staybehind || order == bo_advancespells)) return false;
    if (order == bo_guardcom && ismerc(cnr)) return false;
    return true;
}

// Keeps a spell's path usable as an index into the gem and bonus arrays; a path below 0 is counted
// as path 0.
int clamppath(int p)
{
    return std::clamp(p, 0, NPATHS - 1);
}

// A spell in the script that raises path levels raises them for the
// entries after it.
void boostafter(int snr, int *bonus)
{
    const spellrec &r = spell[snr];
    auto atleast = [bonus](int p, int v) { bonus[p] = std::max(bonus[p], v); };
    // The damage of such a spell is a set of bits, not an amount: 1 << 18 raises fire. Bonuses of
    // this kind do not add up, so two spells that each give fire 1 leave it at 1.
    if (r.effect == EFF_BOOST) {
        const int64_t v = r.damage;
        auto bit = [v](int b) { return (v >> b) & 1; };
        if (bit(18)) atleast(FIRE, 1);
        if (bit(13)) atleast(AIR, 1);
        if (bit(12)) atleast(EARTH, 1);
        if (bit(19)) atleast(WATER, 1);
        if (bit(20)) atleast(NATURE, 1);
        if (bit(7))
            for (int p = 0; p <= GLAMOUR; p++) atleast(p, 1);
        // A plain assignment of 2, which is why it comes last: it overrides the 1 that an earlier
        // bit may have given.
        if (bit(17))
            for (int p = 0; p <= 8; p++) bonus[p] = 2;
    } else if (r.effect == EFF_ENCHANT) {
        if (r.damage == 40) atleast(ASTRAL, 1);
        if (r.damage == 115) atleast(GLAMOUR, 1);
    }
}

}  // namespace

int batordervalid(int order)
{
    return order >= 0 && order <= MAXORDER && order != 8 && order != 12;
}

int battargetvalid(int target)
{
    return target >= 0 && target <= MAXTARGET;
}

int batscriptvalid(int entry)
{
    return entry >= bs_flyattack && entry < BADSPELLNR;
}

void setbatorder(int cnr, int slot, int value)
{
    // A negative commander or a bad slot is quietly ignored, while a commander past the table
    // stops the program on the next line.
    if (cnr < 0 || value < 0 || slot < -1 || slot >= COMSQUADS) return;
    fatalif(cnr >= MAXCOMS, "setbatorder: bad cnr");
    if (!hascom(cnr)) return;
    comrec &c = com[cnr];
    uint8_t &order = slot < 0 ? c.comorder : c.batorder[slot];
    uint8_t &target = slot < 0 ? c.comtarget : c.battarget[slot];
    // One number carries both kinds of change: 5 is order 5, 53 is target 3. With targets ending
    // at 9, 59 is the highest value that does anything.
    if (value < BATTARGETVALUE) {
        if (!mayhold(cnr, slot, value)) return;
        order = static_cast<uint8_t>(value);
        // A target belongs to the order it was chosen for, so a new order starts without one. To
        // set both, the order must be sent first and the target second.
        target = 0;
        if (slot < 0 && value == 0) std::fill(std::begin(c.squadval), std::end(c.squadval), int16_t(bs_empty));
    } else {
        if (!battargetvalid(value - BATTARGETVALUE)) return;
        target = static_cast<uint8_t>(value - BATTARGETVALUE);
    }
    fixbattleorders(cnr);
}

// Writes the empty values directly and does not run fixbattleorders; the commander's sparing use
// of gems is left as it was.
void clearbatorders(int cnr, int slot)
{
    if (!hascom(cnr) || slot < -1 || slot >= COMSQUADS) return;
    comrec &c = com[cnr];
    if (slot < 0) {
        c.comorder = c.comtarget = 0;
        std::fill(std::begin(c.squadval), std::end(c.squadval), int16_t(bs_empty));
    } else {
        c.batorder[slot] = c.battarget[slot] = 0;
    }
}

void batscriptentrytext(int e, char *buf, int size)
{
    if (!buf || size < 1) return;
    const char *word = nullptr;
    switch (e) {
    case bs_empty: word = ""; break;
    case bs_cast: word = "(cast) "; break;
    case bs_changeshape: word = "(change shape) "; break;
    case bs_hold: word = "(hold) "; break;
    case bs_fire: word = "(fire) "; break;
    case bs_attack: word = "(attack) "; break;
    case bs_flyattack: word = "(fly attack) "; break;
    default: break;
    }
    // The test for a number past the table must come before the spell lookup, which would
    // otherwise index beyond it. Numbers below -6 match nothing and end as "(?)".
    if (word) {
        std::snprintf(buf, size, "%s", word);
    } else if (e >= BADSPELLNR) {
        std::snprintf(buf, size, "(%d) ", e);
        mess("*** bad spellnr %d\n", e);
    } else if (e > 0) {
        std::snprintf(buf, size, "(%s) ", spell[e].name);
    } else {
        std::snprintf(buf, size, "(?) ");
    }
}

int conservativegems(int cnr)
{
    if (!hascom(cnr)) return 0;
    return (unit[com[cnr].unr].flags2 & CONSERVATIVE) ? 1 : 0;
}

void setconservativegems(int cnr, int on)
{
    if (!hascom(cnr)) return;
    uint64_t &f = unit[com[cnr].unr].flags2;
    f = on ? (f | CONSERVATIVE) : (f & ~CONSERVATIVE);
}

// Plays the script from entry 0 up to entry i, taking each spell's gems from a running stock and
// adding its path bonuses, and judges only entry i. Asking for entry 3 thus spends the gems of
// entries 0 to 2 first.
int batscripttext(int cnr, int i, char *buf, int size, int *snr)
{
    // The outputs are cleared before anything can fail, so a caller that gets -9 still finds an
    // empty text and no spell.
    if (snr) *snr = -1;
    if (buf && size > 0) buf[0] = 0;
    if (!hascom(cnr) || i < 0 || i >= SCRIPTLEN) return -9;
    const comrec &c = com[cnr];
    int avail[NPATHS], bonus[NPATHS];
    for (int t = 0; t < NPATHS; t++) {
        // Gems given for the battle alone count together with those he carries.
        avail[t] = c.gems[t] + static_cast<int>(comattr(cnr, static_cast<ukey>(TEMPGEMS + t), 1));
        bonus[t] = 0;
    }
    const int cons = conservativegems(cnr);
    for (int j = 0; j <= i; j++) {
        const int e = c.squadval[j];
        // Entries that are not spells cost no gems and raise no path, so the walk passes over
        // them.
        if (e < 1 || e >= BADSPELLNR) {
            if (j == i) {
                batscriptentrytext(e, buf, size);
                // A number past the spell table is never cast.
                return e >= BADSPELLNR ? -1 : 1;
            }
            continue;
        }
        const spellrec &r = spell[e];
        const int p1 = clamppath(r.path[0]), p2 = clamppath(r.path[1]);
        int lacks = 0;
        int need = spellgems(cnr, e, avail[p1], bonus[p1], bonus[p2], cons, &lacks);
        // Short of gems but with enough for the plain cost, a mage who
        // masters the path puts in what he has instead of more.
        if (need > 0 && need > avail[p1] && avail[p1] >= r.fatigue / 100 && gm(cnr, p1) + bonus[p1] >= r.pathlevel[0])
            need = avail[p1];
        // The stock may go below zero and stays there, so later entries of the same path that need
        // gems come out short as well.
        avail[p1] -= need;
        if (j == i) {
            batscriptentrytext(e, buf, size);
            if (snr) *snr = e;
            // Being unable to cast the spell at all outranks being short of gems. An entry that
            // needs no gems passes even when earlier ones have overdrawn the path.
            if (lacks) return -1;
            return avail[p1] < 0 && need >= 1 ? 0 : 1;
        }
        // Applied after the entry's own cost is worked out, so a spell never profits from the
        // bonus it gives.
        boostafter(e, bonus);
    }
    return 1;
}

void squadordertext(int cnr, int slot, char *buf, int size)
{
    if (!buf || size < 1) return;
    buf[0] = 0;
    if (!hascom(cnr) || slot < 0 || slot >= COMSQUADS) return;
    batordertext(com[cnr].batorder[slot], com[cnr].battarget[slot], buf, size);
    if (buf[0] == 0) std::snprintf(buf, size, "<set battle orders>");
}

int batordercodecom(int code, int *slot)
{
    if (slot) *slot = -1;
    // 700012 means commander 12.
    if (code >= CODE_COMLINE && code < CODE_COMLINE + MAXCOMS) return code - CODE_COMLINE;
    // The last digit is the script entry and is dropped by the division: 90000123 is entry 3 of
    // commander 12 and answers 12.
    if (code >= CODE_SCRIPT && code < CODE_SCRIPT + MAXCOMS * 10) return (code - CODE_SCRIPT) / 10;
    if (code >= CODE_SQUAD && code < CODE_SQUAD + SQUADKEYSPAN * MAXNATIONS) {
        // The key must lead to a commander and also be found among his slots; if either fails,
        // *slot stays -1.
        const int c = squad2com(code - CODE_SQUAD);
        if (c < 0) return -1;
        const int s = comsquadslot(c, code - CODE_SQUAD);
        if (s < 0) return -1;
        if (slot) *slot = s;
        return c;
    }
    return -1;
}

int savedbatvalid(int nation, int k)
{
    const int16_t *v = savedbatslot(nation, k);
    if (v[sbf_kind] != sbk_commander && v[sbf_kind] != sbk_squad) return 0;
    if (!batordervalid(v[sbf_order]) || !battargetvalid(v[sbf_target])) return 0;
    // The script is checked for commander slots only, since a squad slot may still hold whatever
    // was there before and pasting a squad does not read it.
    if (v[sbf_kind] == sbk_commander)
        for (int i = 0; i < SCRIPTLEN; i++)
            if (!batscriptvalid(v[sbf_script + i])) return 0;
    return 1;
}

int copybatorders(int nation, int k, int code)
{
    int slot = -1;
    const int cnr = batordercodecom(code, &slot);
    // Leaves before the saved slot is touched, so a bad code cannot spoil orders saved earlier.
    if (!hascom(cnr)) return 0;
    mess("pressed ctrl-key nbr %d over %d\n", k, code);
    int16_t *v = savedbatslot(nation, k);
    const comrec &c = com[cnr];
    if (slot < 0) {
        v[sbf_kind] = sbk_commander;
        v[sbf_order] = c.comorder;
        v[sbf_target] = c.comtarget;
        for (int i = 0; i < SCRIPTLEN; i++) v[sbf_script + i] = c.squadval[i];
        savedbatflag(nation, k) = conservativegems(cnr) ? SAVEDBAT_CONSERVATIVE : 0;
    } else {
        // A squad has no script: the slot keeps what it held there.
        v[sbf_kind] = sbk_squad;
        v[sbf_order] = c.batorder[slot];
        v[sbf_target] = c.battarget[slot];
        savedbatflag(nation, k) = 0;
    }
    return 1;
}

int pastebatorders(int nation, int k, int code)
{
    int slot = -1;
    const int cnr = batordercodecom(code, &slot);
    if (!hascom(cnr)) return 0;
    mess("pressed key nbr %d over %d\n", k, code);
    // A slot from an old or hostile file is never given to anybody.
    if (!savedbatvalid(nation, k)) return 0;
    const int16_t *v = savedbatslot(nation, k);
    const int kind = slot < 0 ? sbk_commander : sbk_squad;
    // Valid orders may still be wrong for this holder: the order to guard the commander, saved
    // from one squad, is refused for a squad led by a mercenary.
    if (v[sbf_kind] != kind || !mayhold(cnr, slot, v[sbf_order])) return 0;
    comrec &c = com[cnr];
    if (slot < 0) {
        // The narrowing casts below lose nothing, because savedbatvalid has already held the order
        // to 0..13 and the target to 0..9.
        for (int i = 0; i < SCRIPTLEN; i++) c.squadval[i] = v[sbf_script + i];
        c.comorder = static_cast<uint8_t>(v[sbf_order]);
        c.comtarget = static_cast<uint8_t>(v[sbf_target]);
        // Sets or clears the flag to match the slot, so pasting can also turn sparing gem use off.
        setconservativegems(cnr, savedbatflag(nation, k) & SAVEDBAT_CONSERVATIVE);
    } else {
        c.batorder[slot] = static_cast<uint8_t>(v[sbf_order]);
        c.battarget[slot] = static_cast<uint8_t>(v[sbf_target]);
    }
    fixbattleorders(cnr);
    return 1;
}

int resetsquadformation(int key)
{
    if (key < 0) return 0;
    const int cnr = squad2com(key);
    if (cnr < 0) return 0;
    const int slot = comsquadslot(cnr, key);
    if (slot < 0) return 0;
    // The walk starts from -1 and ends at a negative unit. Dead units are passed over, so only a
    // living one can prevent the change, and nothing is written until all have been looked at.
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u))
        if (unit[u].squad == key && unit[u].hp > 0 && undisciplinedunled(u)) return 0;
    com[cnr].squadflag[slot] = fm_box;
    return 1;
}
