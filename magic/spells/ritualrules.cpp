/*
 * Decides whether a commander can cast a ritual where he stands, and what it costs in gems. ccls
 * gets the price from ritualgemcost, then tests water, paths, province, caster and enchantments in
 * a fixed order and returns the code of the first rule that fails. Most rules come from spell
 * attributes, where 0 means that the rule is absent and a negative value often turns it round. The
 * nation's gems are tested last, and nothing is paid or changed here.
 */
#include "magic/spells/ritualrules.h"

#include <algorithm>
#include <cstdlib>

#include "world/game/calendar.h"
#include "world/magic/enchquery.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "magic/spells/undeadforms.h"
#include "magic/summon.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/monshape.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitcount.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

// Spell attribute keys of the caster-side rules.
constexpr ukey sk_onlygeosrc = static_cast<ukey>(702);
constexpr ukey sk_nogeosrc = static_cast<ukey>(703);
constexpr ukey sk_reqsun = static_cast<ukey>(741);
constexpr ukey sk_onlycoastsrc = static_cast<ukey>(713);
constexpr ukey sk_onlyatsite = static_cast<ukey>(711);
constexpr ukey sk_spellreqfly = static_cast<ukey>(715);
constexpr ukey sk_reqattr = static_cast<ukey>(718);
constexpr ukey sk_reqnoattr = static_cast<ukey>(719);
constexpr ukey sk_nocastmindless = static_cast<ukey>(779);
constexpr ukey sk_needfort = static_cast<ukey>(730);
constexpr ukey sk_onlymnr = static_cast<ukey>(731);
constexpr ukey sk_notmnr = static_cast<ukey>(744);
constexpr ukey sk_uniqueattr = static_cast<ukey>(736);
constexpr ukey sk_needench = static_cast<ukey>(746);
constexpr ukey sk_nopolyimmune = static_cast<ukey>(752);
constexpr ukey sk_needscale = static_cast<ukey>(775);
constexpr ukey sk_flagmask1 = static_cast<ukey>(776);
constexpr ukey sk_flagmask2 = static_cast<ukey>(777);
constexpr ukey sk_flagmask3 = static_cast<ukey>(778);
constexpr ukey sk_godsonly = static_cast<ukey>(796);
constexpr ukey sk_maxsize = static_cast<ukey>(797);
constexpr ukey sk_sizecost = static_cast<ukey>(747);
constexpr ukey uk_unteleportable = static_cast<ukey>(376);
constexpr ukey uk_montag = static_cast<ukey>(637);

constexpr uint64_t spec_onlywater = 0x2000000;  // castable only under water
constexpr uint64_t spec_inwater = 0x800000;     // castable under water too
constexpr int ritualeffect = 10000;
constexpr int eff_teleport = 10019;
constexpr int eff_alivesummon = 10137;
constexpr int eff_lichcraft = 10167;
constexpr int ench_elemcost = 123;      // elemental rituals cost a fifth more
constexpr int evk_ritrebate = 79;       // this month's cheaper school
constexpr int sitecost_first = 60;      // site keys 60..66: rebates of schools 0..6
constexpr uint64_t uf2_godordisciple = uint64_t(1) << 10;

bool validprov(int lnr) { return lnr >= 1 && lnr < MAXLAND; }

// A caster standing outside the map has no terrain, coast, site or fort.
uint64_t terrainof(int lnr) { return validprov(lnr) ? landmap[lnr].terrain : 0; }

// Keeps the low 32 bits as a signed number. A terrain mask with the top bit set turns negative and
// so fails the tests for at least 1 in ccls.
int32_t low32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// The caster's level in a path, with his ritual-master bonus when he has
// the path at all.
int ritlevel(int cnr, int path)
{
    int l = gm(cnr, path);
    if (l > 0) l += grm(cnr, path);
    return l;
}

int comunit(int cnr) { return com[cnr].unr; }

}  // namespace

// Takes a base price from fatigue, adjusts it by the caster's type, then applies one net
// percentage in which rebates are positive and surcharges negative. Bad numbers cost 0.
int ritualgemcost(int cnr, int snr)
{
    if (cnr < 0 || snr < 0 || cnr >= MAXCOMS || snr >= MAXSPELLS) return 0;
    const int unr = comunit(cnr);
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const spellrec &s = spell[snr];
    int g = s.fatigue / 100;
    const int64_t f = spellattr(snr, sk_sizecost);
    // The adjustment is measured against an mrs value of 3: with an attribute of 2, a value of 5
    // adds 4 gems and a value of 2 takes 2 off.
    if (f != 0) g += int(f * (mrs(basemonster(unit[unr].mnr)) - 3));
    const int lnr = unit[unr].lnr;
    int n = 0;
    if (s.school >= 0 && s.school <= 6 && validprov(lnr))
        n = landsiteattr(lnr, static_cast<nkey>(sitecost_first + s.school), 1, 0);
    const int rebate = ggea(evk_ritrebate, -1);
    // The test for a negative rebate keeps a spell without a school from matching an answer of -1.
    // This 20 and the elemental surcharge below cancel out when both apply.
    if (rebate >= 0 && rebate == s.school) n += 20;
    if (findench(ench_elemcost, -1, -1) >= 0 && s.path[0] >= 0 && s.path[0] <= 3) n -= 20;
    // Rebates stop at 80 percent, so 10 gems never fall below 2. The change is rounded to the
    // nearest gem: 30 percent off 15 takes 5 and leaves 10, while a surcharge of 20 percent on 12
    // adds 2. A surcharge has no such cap.
    const int m = std::min(n, 80);
    if (m > 0) return g - (g * m + 50) / 100;
    if (n == 0) return g;
    return g + (g * std::abs(n) + 50) / 100;
}

// The caller must pass valid numbers, since bad ones end in bugcheck or fatalif rather than in a
// result code.
int ccls(int cnr, int snr, int *cost)
{
    bugcheck(cnr < 0 || snr < 0, "ccls: fel! (%d %d)", cnr, snr);
    fatalif(cnr >= MAXCOMS || snr >= MAXSPELLS, "ccls: bad cnr");
    const int unr = comunit(cnr);
    fatalif(unr < 0 || unr >= MAXUNITS, "ccls: bad unr");
    const int c = ritualgemcost(cnr, snr);
    // The price is stored before any rule is tested, so the caller gets it even when the ritual is
    // refused.
    if (cost) *cost = c;
    const spellrec &s = spell[snr];
    if (s.effect < ritualeffect) return ccls_noritual;

    const unitrec &u = unit[unr];
    const int lnr = u.lnr;
    const uint64_t terr = terrainof(lnr);
    const bool underwater = (terr & (uint64_t(1) << tb_sea)) != 0;
    if (lnr > 0) {
        if ((s.sflags & spec_onlywater) && !underwater) return ccls_needwater;
        // A ritual for under water alone needs both flags: with spec_onlywater but not
        // spec_inwater it is refused on land above and under water here.
        if (!(s.sflags & spec_inwater) && underwater) return ccls_nowater;
    }
    if (monster[u.mnr].flags & mf_immobile) {
        // The first four effects are closed to an immobile caster outright; the teleport kinds
        // just when he also has the unteleportable attribute.
        switch (s.effect) {
        case 10077: case 10079: case 10090: case 10095: return ccls_immobile;
        case eff_teleport: case 10155:
            if (getitemfx(cnr, uk_unteleportable, 1) > 0) return ccls_immobile;
            break;
        default: break;
        }
    }
    if (ritlevel(cnr, s.path[0]) < s.pathlevel[0]) return ccls_lowpaths;
    // A negative second path means that the ritual needs just one. The ritual-master bonus in
    // ritlevel does not help a caster who lacks the path.
    if (s.path[1] >= 0 && ritlevel(cnr, s.path[1]) < s.pathlevel[1]) return ccls_lowpaths;

    const int32_t onlygeo = low32(spellattr(snr, sk_onlygeosrc));
    // One matching terrain bit is enough here, and one is enough to forbid below. A caster outside
    // the map has terrain 0, so he fails the first kind of rule and passes the second.
    if (onlygeo >= 1 && (terr & uint64_t(onlygeo)) == 0) return ccls_terrain;
    const int32_t nogeo = low32(spellattr(snr, sk_nogeosrc));
    if (nogeo >= 1 && (terr & uint64_t(nogeo)) != 0) return ccls_terrain;
    const int64_t reqsun = spellattr(snr, sk_reqsun);
    if (reqsun >= 1 && sunlevel(lnr) < 1) return ccls_nosun;
    // A negative value asks for darkness, and twilight still passes even though the sun level is
    // above 0.
    if (reqsun < 0 && sunlevel(lnr) > 0 && !istwilight(lnr)) return ccls_nosun;
    if (spellattr(snr, sk_onlycoastsrc) > 0 && !(validprov(lnr) && iscoastal(lnr))) return ccls_terrain;
    const int64_t site = spellattr(snr, sk_onlyatsite);
    if (site > 0 && !(validprov(lnr) && landhassite(u.owner, lnr, int(site), 1, 1))) return ccls_nosite;
    if (spellattr(snr, sk_spellreqfly) > 0 && !canflymounted(unr, 1)) return ccls_cannotfly;
    const int64_t need = spellattr(snr, sk_reqattr);
    if (need >= 1 && unitattr(unr, static_cast<ukey>(need), 1) <= 0) return ccls_attribute;
    const int64_t bar = spellattr(snr, sk_reqnoattr);
    if (bar >= 1 && unitattr(unr, static_cast<ukey>(bar), 1) >= 1) return ccls_attribute;
    if (spellattr(snr, sk_nocastmindless) > 0 && isfixedmorale(unr)) return ccls_mindless;
    if (spellattr(snr, sk_needfort) > 0 && !(validprov(lnr) && land[lnr].fortnr > 0)) return ccls_nofort;

    const int64_t only = spellattr(snr, sk_onlymnr);
    if (only > 0 && !spellhasattr(snr, sk_onlymnr, u.mnr)) return ccls_montype;
    // A positive value names a monster type and the key may be repeated for more types; a negative
    // one names a tag, so -12 asks for a caster with tag 12. The notmnr rule below reads its
    // values the same way but refuses on a match.
    if (only < 0 && unitattr(unr, uk_montag, 0) != -only) return ccls_montype;
    const int64_t notm = spellattr(snr, sk_notmnr);
    if (notm > 0 && spellhasattr(snr, sk_notmnr, u.mnr)) return ccls_montype;
    if (notm < 0 && unitattr(unr, uk_montag, 0) == -notm) return ccls_montype;

    // A province enchantment is not laid twice on one province; number -1
    // stands for any enchantment at all.
    if ((s.effect == 10084 || s.effect == 10085) && findench(int(s.damage), lnr, -1) >= 0)
        return ccls_alreadyench;
    const int64_t unique = spellattr(snr, sk_uniqueattr);
    if (unique > 0 && nationunitattr(-1, static_cast<ukey>(unique), 1) > 0) return ccls_uniqueholder;
    if (s.effect == eff_alivesummon) {
        const int m = getsummonmnr(u.owner, unr, lnr, int(s.damage), nullptr);
        const int alive = m >= 0 ? findunitofmon(m) : -1;
        dbg("alivemonsum %d %d\n", m, alive);
        // Refuses when the unit found of the type that would be summoned already belongs to the
        // caster's nation; one owned by another nation does not stand in the way.
        if (alive >= 0 && unit[alive].owner == u.owner) {
            dbg("alivemonsum not ok\n");
            return ccls_alivesummon;
        }
    } else if (s.effect == 10010 || s.effect == 10023 || s.effect == 10101 || s.effect == 10111 ||
               s.effect == 10130 || s.effect == eff_lichcraft) {
        if (affectedby(unr, s.effect, s.sflags) < 1) return ccls_notaffected;
    }
    const int64_t needench = spellattr(snr, sk_needench);
    // The enchantment may be found under province -1 or in the caster's province; the ritual is
    // refused when both lookups fail.
    if (needench > 0 && findench(int(needench), -1, -1) < 0 && findench(int(needench), lnr, -1) < 0)
        return ccls_needench;
    if (spellattr(snr, sk_nopolyimmune) > 0 && ispolyimmune(unr)) return ccls_polyimmune;
    // The default is -1 because 0 is a valid scale number here. The named scale must be above 0 in
    // the province, and scale 2 has a result code of its own.
    const int64_t scale = spellattrdef(snr, sk_needscale, -1);
    if (scale >= 0 && getscale(lnr, int(scale)) <= 0) return scale == 2 ? ccls_toowarm : ccls_scale;
    // A single flag shared between mask and unit is enough to refuse; the three masks go with the
    // three flag words.
    if (uint64_t(spellattr(snr, sk_flagmask1)) & getunitflags(unr)) return ccls_flags1;
    if (uint64_t(spellattr(snr, sk_flagmask2)) & getunitflags2(unr)) return ccls_flags2;
    if (uint64_t(spellattr(snr, sk_flagmask3)) & getunitflags3(unr)) return ccls_flags3;
    const int64_t gods = spellattr(snr, sk_godsonly);
    const bool isgod = (u.flags2 & uf2_godordisciple) != 0;
    // A positive value demands the god-or-disciple flag, a negative one refuses it, and 0 asks
    // nothing.
    if (gods >= 1 && !isgod) return ccls_notgod;
    if (gods < 0 && isgod) return ccls_isgod;
    const int64_t maxsize = spellattr(snr, sk_maxsize);
    if (maxsize != 0 && maxsize < getsize(unr)) return ccls_toolarge;
    if (s.effect == eff_lichcraft && lichform(unr) < 1) return ccls_notaffected;
    // Gems come last so that ccls_nogems means every earlier rule was met, which validateritual
    // relies on. The nation's treasury is compared, not what the commander carries; a spell
    // without a first path or a caster without a valid nation skips the test.
    if (s.path[0] >= 0 && u.owner >= 0 && u.owner < MAXNATIONS && kingdom[u.owner].gems[s.path[0]] < c)
        return ccls_nogems;
    return ccls_ok;
}

int varcostspell(int snr)
{
    if (snr < 0 || snr >= MAXSPELLS) return 0;
    int fx = spell[snr].effect;
    // Short effect numbers are lifted into the ritual range before the comparison, so 81 and 10081
    // are treated alike.
    if (fx < 10000) fx += 10000;
    for (int v : {10030, 10081, 10082, 10117, 10152, 10153})
        if (fx == v) return 1;
    // Only the first entry of the key counts.
    for (int i = 0; i < spellattrcap && spell[snr].attrkey[i] != 0; i++)
        if (spell[snr].attrkey[i] == 773) return spell[snr].attrval[i] > 0 ? 1 : 0;
    return 0;
}
