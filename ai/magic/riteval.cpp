// What a ritual is worth to a computer nation when one commander casts it
// now: a score by the ritual's kind, the gems to put in and the target
// province, found among hostile provinces by random tries.
#include <algorithm>
#include <cstdint>

#include "ai/magic/ritual.h"
#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "units/pickers.h"
#include "events/diplomacy/warlevel.h"
#include "host/rituals/summons.h"
#include "magic/spells/ritualorders.h"
#include "magic/spells/ritualtarget.h"
#include "magic/spells/spellbook.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/game/settings.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationcount.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitcount.h"

namespace {

constexpr ukey sk_ainocast = K(742);
constexpr ukey sk_summoncap = K(793);
constexpr nkey nk_domkill = NK(35);
constexpr nkey nk_aifirenation = NK(200);
constexpr nkey nk_aideathnation = NK(205);
constexpr nkey nk_bloodnation = NK(208);
constexpr nkey nk_attr210 = NK(210);
constexpr int nation_firekin = 17;  // the fire nation of the built-in table
constexpr int ench_never = 28;      // the enchantment no computer casts
constexpr uint64_t flagbit53 = uint64_t{1} << 53;
constexpr int64_t fx_lifeward = 0x800000;
constexpr int64_t fx_twicelife = 0x400000;
constexpr int64_t fx_bloodbond = 0x4000000;

// Lists kinds, that is, the effect less 10000, whereas remoteprovince below lists whole effect
// numbers. A new entry must use the right form.
bool remoteattack(int kind)
{
    static constexpr int k[] = {40, 41, 49, 50, 52, 53, 57, 82, 83, 84, 91, 94, 98, 110, 113, 136};
    return std::find(std::begin(k), std::end(k), kind) != std::end(k);
}

bool remoteprovince(int effect)
{
    static constexpr int e[] = {10037, 10038, 10042, 10092, 10114, 10119, 10168};
    return std::find(std::begin(e), std::end(e), effect) != std::end(e);
}

// A random value around the weight: max(1, draw(200) x w / 100).
int randw(int w) { return std::max(1, rndn(200) * w / 100); }

// A hostile province, or, when the nation sees none, maybe a new war: the
// try then fails.
int hostiletry(int nation)
{
    const int p = randhostileland(nation);
    if (p > 0) return p;
    // This try is lost even if a war starts, but the callers draw up to 150 times, so a later try
    // can hit the new enemy.
    if (otsw(nation)) aistartwar(nation, -1);
    return 0;
}

// The province a remote attack should strike, 0 when 150 tries find none.
int attacktarget(int cnr, int snr, int nation)
{
    // Each try draws a fresh province and drops it at the first failed test; the first to pass
    // them all is taken, with no comparison between candidates.
    const int effect = spell[snr].effect;
    const int kind = effect - 10000;
    for (int t = 0; t < 150; t++) {
        const int p = hostiletry(nation);
        if (p <= 0 || p >= MAXLAND) continue;
        // The owner must have at least one commander there.
        if (countcomsin(p, land[p].owner) <= 0) continue;
        if (effect == 10053) {
            // Vengeance needs a commander whose hands are stained.
            const int e = randenmcom(p, nation, 0);
            // Only one randomly picked commander is looked at, and finding none fails the try.
            if (e < 0 || unit[com[e].unr].kills <= 0) continue;
        } else if (effect == 10057) {
            // A hunted mind that knows the astral ways is wasted effort.
            const int e = randenmcom(p, nation, 0);
            // Unlike the case above, finding no commander lets the province through.
            if (e >= 0 && gm(e, 4) > 0) continue;
        }
        if (effect == 10041 || kind == 91) {
            // Weather and fire from afar are for crowded provinces.
            if (randenmcom(p, nation, 0) < 0) continue;
            // The bar is 50 plus a draw of 0 to 99. A province with 80 foreign units passes on
            // draws up to 30, 31 times in 100; one with 149 or more passes on every draw.
            if (countforeignunits(p, nation) < rndn(100) + 50) continue;
        }
        if (stc(cnr, snr, p, 0) <= 0) continue;
        return p;
    }
    return 0;
}

// The province a remote province ritual should reach, 0 when none: at
// first only a populous one.
int provincetarget(int cnr, int snr, int nation)
{
    for (int t = 0; t < 150; t++) {
        const int p = hostiletry(nation);
        if (p <= 0 || p >= MAXLAND) continue;
        // The first 9 tries want a population of 750 or more, the next 15 accept 500, and from
        // then on any size will do, so a poor enemy can still be struck.
        if (t < 9 && land[p].population <= 749) continue;
        if (t < 24 && land[p].population <= 499) continue;
        if (stc(cnr, snr, p, 0) <= 0) continue;
        return p;
    }
    return 0;
}

// 1 when the nation may lay the global enchantment now.
bool enchantok(int snr, int nation)
{
    // For these rituals the damage field holds the enchantment's number.
    const int e = static_cast<int>(spell[snr].damage);
    const int limit = gameinfo.globslots;
    // With the slots full, the ritual is worth casting only if somebody else holds one of them.
    if (countench(-1, -9, -1) >= limit && countenchbyothers(-1, -9, nation) == 0) return false;
    // The team needs no second copy of the same enchantment.
    if (countenchbyteam(e, -9, nation) > 0) return false;
    // Commanders are scored one after another, so an order already given for this ritual stops the
    // next mage from paying for it again.
    if (countritualorders(snr, nation, -1) > 0 || e == ench_never) return false;
    const bool land_ = !isseanation(nation);
    const int domkill = nationdefattr(nation, nk_domkill);
    // Listed enchantments suit only certain nations or worlds; one without a case is allowed once
    // the tests above pass.
    switch (e) {
    case 10: return nationdefattr(nation, nk_aideathnation) > 0;
    case 16: return !land_ || domkill > 6;
    case 18: return countlandsbyowner(-1, lc_sea) > 2 && (!land_ || domkill > 6);
    case 26: return nationdefattr(nation, nk_attr210) < 1;
    case 29: return domkill > 6;
    // Together with case 44 this splits nations by preferred climate: below -1 takes 41, above 0
    // takes 44, and -1 or 0 takes neither.
    case 41: return idealcold(nation, -1) < -1;
    case 43: return countlandsbyowner(-1, lc_sea) > 2;
    case 44: return idealcold(nation, -1) > 0;
    case 57:
    case 128: return nationdefattr(nation, nk_bloodnation) > 0;
    case 59:
        return land_ && countuwnations() >= 1 &&
               threatlands(nation, 1, lc_sea) >= teamlands(nation, lc_sea);
    case 124: return land_ && countuwnations() >= 1;
    // Wanted only while the team holds at least one enchantment and nobody else has any.
    case 126: return countenchbyteam(-1, -9, nation) >= 1 && countenchbyothers(-1, -9, nation) == 0;
    case 131: return nationdefattr(nation, nk_aifirenation) > 0 || nation == nation_firekin;
    default: return true;
    }
}

// A dispel: one enemy enchantment drawn, outbid from the treasury.
int dispelscore(int snr, int nation, int w, int g, int t, int *gems, int *target1)
{
    if (countritualorders(snr, nation, -1) > 0) return 0;
    int list[100], n = 0;
    // Collects the enchantments of nations at war with this one, at most 100, since that is the
    // size of the list.
    for (int i = 0; i <= highestench && i < MAXENCH && n < 100; i++) {
        const enchrec &e = ench[i];
        if (e.enchnr <= 0 || e.castnation < 0) continue;
        if (getwarlevel(nation, e.castnation) > 0) list[n++] = i;
    }
    if (n == 0) return 0;
    // Enemy enchantments are drawn with equal chance. If the one drawn costs too much the dispel
    // scores 0, without a second draw.
    const int pick = list[rndn(n)];
    const enchrec &e = ench[pick];
    // What is left after the base cost must cover e.known: with 40 gems and a cost of 10, a known
    // value of 35 is out of reach.
    if (t - g < e.known) return 0;
    *target1 = pick;
    // The bid isn't held to the treasury here; airit drops the ritual if it comes out too high.
    // For an ench16 of 20 the second offer is 70 plus a draw, and the larger offer stands.
    int l = drn(30) + 15;
    if (e.ench16 > 0) l = std::max(l, e.ench16 + drn(30) + 50);
    *gems = g + l;
    return drn(100) + w;
}

// 1 when the caster's unit already has every flag bit of the mask.
bool hasflags(uint64_t word, int64_t mask)
{
    // Every bit of the mask must be present; a partial match doesn't count. An empty mask counts
    // as present, so its ritual scores 0.
    return (word & static_cast<uint64_t>(mask)) == static_cast<uint64_t>(mask);
}

// Guards come first, then the kinds are tested from top to bottom, and the first match decides. A
// kind that matches nothing falls through to 0, which callers take as no cast. Order matters for
// kinds 82 to 84: they are tried as local enchantments when the range is 0 or less, and as remote
// attacks otherwise.
int score(int cnr, int snr, int *gems, int *target1, int best)
{
    const spellrec &s = spell[snr];
    const int u = com[cnr].unr;
    if (s.effect < 10000 || s.path[0] < 0 || u < 0 || u >= MAXUNITS) return 0;
    const int p = unit[u].lnr;
    if (p <= 0 || p >= MAXLAND) return 0;
    if (spellattr(snr, sk_ainocast) != 0) return 0;
    const int nation = unit[u].owner;
    const int kind = s.effect - 10000;
    const int64_t value = s.damage;
    // A summon with a cap is worthless once that many of the creature stand in the caster's
    // province.
    const int cap = static_cast<int>(spellattr(snr, sk_summoncap));
    if (cap > 0 && value > 0 && countbaseunitsin(p, nation, static_cast<int>(value), 1) >= cap)
        return 0;
    // A spell of research level 4 weighs 10 * 4 + 25 = 65, and fatigue 1200 means a base cost of
    // 12 gems.
    const int w = 10 * s.reslevel + 25;
    const int g = s.fatigue / 100;
    const int t = kingdom[nation].gems[s.path[0]];
    const int r = ritrange(cnr, snr);
    const int mnr = unit[u].mnr;
    const monrec &m = monster[mnr];
    *gems = g;

    // The bonus shifts the weight before the draw: 65 with a bonus of 2 gives 125, so randw
    // returns from 1 to 248.
    if (kind == 1) return randw(w + 30 * summonbonus(cnr, static_cast<int>(value)));
    if (kind == 21 || kind == 89 || kind == 141 || kind == 100) return randw(w);
    if (kind == 93 || kind == 137) {
        // No score if a unit of this type is already found.
        if (findunitmon(static_cast<int>(value), -1, -1, 1) >= 0) return 0;
        return randw(w);
    }
    if (kind == 10) {
        if (hasflags(unit[u].flags, value)) return 0;
        // Rewards skill and frailty: level 3 with 20 hit points gives 75 - 20 = 55. A sturdy body
        // can push this below 0, which evallabspell turns into 0.
        if (static_cast<uint64_t>(value) == flagbit53) return 25 * gm(cnr, 53) - m.hp;
        return drn(100);
    }
    if (kind == 23) {
        if (hasflags(unit[u].flags2, value)) return 0;
        const uint64_t f = m.flags;
        if (value == fx_lifeward && (f & (mf_immortal | mf_immobile))) return 0;
        if (value == fx_twicelife) {
            if (f & (mf_inanimate | mf_immobile | mf_undead | mf_immortal)) return 0;
            // Bit 10 of flags2 is mark_god in ritplan.cpp; its bearer is refused when his type has
            // 20 hit points or more.
            if ((unit[u].flags2 & (uint64_t{1} << 10)) && m.hp > 19) return 0;
        }
        if (value == fx_bloodbond &&
            (nationdefattr(nation, nk_attr210) != 0 || nationdefattr(nation, nk_bloodnation) != 0))
            return 0;
        if (value == fx_lifeward || value == fx_twicelife) return 25 * gm(cnr, 53) - m.hp;
        return drn(100);
    }
    if (kind == 30 || kind == 152) return dispelscore(snr, nation, w, g, t, gems, target1);
    if (kind == 81) {
        if (!enchantok(snr, nation)) return 0;
        *gems = g + dn(std::min(t - g, 500));
        // The added 1000 lifts a global enchantment above the usual draws over 100, so it tends to
        // win the mage's choice.
        return drn(1000) + 1000;
    }
    if (kind >= 82 && kind <= 85 && r <= 0) {
        // The same enchantment already found in this province makes another pointless.
        if (findench(static_cast<int>(value), p, nation) >= 0) return 0;
        if (stc(cnr, snr, p, 0) <= 0) return 0;
        *target1 = p;
        if (s.effect == 10082) *gems = g + drnsum(6, 3);
        return drn(100);
    }
    if (remoteattack(kind) && r > 0) {
        if (kind == 57) {
            if (!knowsspell(nation, "Mind Burn")) return 0;
            // Without Soul Slay the attack still goes ahead 25 times in 100.
            if (!knowsspell(nation, "Soul Slay") && rndn(100) < 75) return 0;
        }
        const int target = attacktarget(cnr, snr, nation);
        if (target <= 0) return 0;
        *target1 = target;
        int v = drn(100);
        // Quarters the score, rounding up: 50 becomes 13 and 1 stays 1, so a valid target doesn't
        // drop to 0.
        if ((kind == 82 || kind == 83) && (value == 36 || value == 37)) v = (v + 3) / 4;
        return v;
    }
    if (remoteprovince(s.effect) && r > 0) {
        const int target = provincetarget(cnr, snr, nation);
        if (target <= 0) return 0;
        *target1 = target;
        // Rituals costing more than 10 gems draw from a wider range.
        return s.fatigue > 1000 ? drn(125) : drn(75);
    }
    if (s.effect == 10048) {
        const int v = drn(150);
        // The score is drawn before the target, so the search is spared when it couldn't beat the
        // best so far.
        if (v < best) return 0;
        const int target = rdt(nation, cnr, snr);
        if (target < 1) return 0;
        *target1 = target;
        return v;
    }
    return 0;
}

}  // namespace

int evallabspell(int cnr, int snr, int *gems, int *target1, int *target2, int best)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "evallabspell: bad cnr");
    fatalif(snr < 0 || snr >= MAXSPELLS, "evallabspell: bad spellnr");
    // Results are gathered in locals, so each pointer may be null, and those given are written
    // even when the score is 0. No kind sets the second target, which stays 0.
    int g = 0, t1 = 0, t2 = 0;
    int v = score(cnr, snr, &g, &t1, best);
    const int u = com[cnr].unr;
    const int path = spell[snr].path[0];
    if (v > 0 && u >= 0 && u < MAXUNITS && path >= 0 && path < 10) {
        const int64_t t = kingdom[unit[u].owner].gems[path];
        // A full treasury makes spending more attractive: with 250 gems a score of 40 becomes 100,
        // and at 100 gems or fewer it is unchanged. The product is taken in 64 bits so that it
        // can't overflow an int.
        if (t > 100) v = static_cast<int>(int64_t{v} * t / 100);
    }
    if (v < 0) v = 0;
    if (gems) *gems = g;
    if (target1) *target1 = t1;
    if (target2) *target2 = t2;
    dbg2("%s evaluating %s %dpts (gems %d, a3 %d)\n", com[cnr].name, spell[snr].name, v, g, t1);
    return v;
}
