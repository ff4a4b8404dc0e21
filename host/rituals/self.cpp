// Rituals on the caster, the nation's own units and provinces: new flags
// and shapes, age, transformations and lichdom, cures and unit effects,
// mind vessels, the rebirth of a hero, forts and magic sites, corpses
// harvested by ravens, gold from alchemy and the score graphs of a
// capital.
//
// Healing afflictions and searching for sites are the host step's own
// rules, and the score graphs belong to the screens: these calls go up on
// purpose.
#include "host/rituals/self.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/combat/damage.h"
#include "battle/magic/hitunit.h"
#include "units/commander.h"
#include "units/remove.h"
#include "host/provinces/landzero.h"
#include "units/afflictions.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "magic/rituals/ritrules.h"
#include "battle/units/monchange.h"
#include "magic/spells/ritualrules.h"
#include "magic/spells/undeadforms.h"
#include "magic/summon.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/scorelist.h"
#include "world/armies/commagic.h"
#include "world/messages/deathmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/messages/msgstore.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/monpath.h"
#include "world/units/montype.h"
#include "world/units/pronoun.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitcount.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"

namespace {

constexpr int eff_damage = 2;
constexpr int path_death = 5, path_astral = 4;
constexpr int scale_misfortune = 4;
constexpr int a_provrange = 700, a_shapemagic = 732;
// k_goodshape ranks the shapes that drawshape picks from, while k_shapeaffl holds a ready mask of
// afflictions, which transformation and lichcraft OR straight into affl.
constexpr int k_goodshape = 1098, k_shapeaffl = 1099;
constexpr int k_alchemy = 132, k_ressize = 265;
constexpr int k_mindvessel = 531, k_isvessel = 532, k_hasvessel = 533;
// These are bit numbers, not masks, and have to pass through bit() before they touch affl. The
// damage of a cure ritual and the k_shapeaffl value are masks already.
constexpr int afb_cursed = 1, afb_blind = 12, afb_mute = 22, afb_crippled = 24, afb_feeble = 25;
constexpr int afb_flesh = 33, afb_vesselmind = 37;
constexpr uint64_t sf_needwater = uint64_t{1} << 25;
constexpr uint64_t mf_noland = uint64_t{1} << 11;  // lives only under water
constexpr int fort_islandfort = 10, fort_seafort = 30;
constexpr int mon_rebornsmall = 743, mon_rebornlarge = 742, mon_rebornhero = 398;

uint64_t bit(int b) { return uint64_t{1} << b; }
const char *name(const ritualcast &r) { return com[r.cnr].name; }
uint64_t spec(const ritualcast &r) { return spell[r.snr].sflags; }
bool sea(int lnr) { return (landmap[lnr].terrain & tmask(tb_sea)) != 0; }
// At least one hit point is given, because the rest of the code reads hp <= 0 as dead. The maximum
// comes from the unit's present type, so a change of shape has to come before this call.
void tomaxhp(int u) { unit[u].hp = static_cast<int16_t>(std::max(1, getmaxhp(u))); }

// A unit of the nation named by the order, alive; -1 when it does not
// qualify. comonly asks for a commander.
int ownunit(const ritualcast &r, int arg, bool comonly)
{
    // The order argument is a plain number, so its range is tested before unit[] is read. With
    // comonly the unit's cnr is also proven to be a valid index, which mindvessel relies on when
    // it writes to com[c].
    const int u = com[r.cnr].orderarg[arg];
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != r.nation) return -1;
    if (comonly && (unit[u].cnr < 0 || unit[u].cnr >= MAXCOMS)) return -1;
    return u;
}
// Resistance and immunity rules are left to affectedby, which gets the spell's flags; a result
// below 1 counts as not affected. The callers here all test with the damage effect, even for cures
// and lasting effects.
bool affected(const ritualcast &r, int u, int effect = eff_damage) { return affectedby(u, effect, spec(r)) >= 1; }

// A random shape of the transformation list (value 1 good, -1 bad) that
// differs from the caster's and can live where he stands; -1 when none.
int drawshape(int u, int value)
{
    // Shapes are drawn and rejected until one fits, with 1000 tries as the limit so that a list
    // without a fitting shape cannot hang the host. An empty draw (m below 1) ends the search at
    // once. Callers must accept -1 and leave the old body as it is.
    const int lnr = unit[u].lnr;
    for (int tries = 0; tries < 1000; tries++) {
        const int m = randmonster(0, static_cast<ukey>(k_goodshape), value, value);
        if (m < 1) return -1;
        if (m == unit[u].mnr) continue;
        // In a sea province the shape has to be aquatic; elsewhere it is enough that it is not
        // bound to water. A caster whose province number is out of range is treated as standing on
        // land, which also keeps sea() from reading outside landmap.
        const bool wet = lnr >= 1 && lnr < MAXLAND && sea(lnr);
        if (wet ? !monaquatic(m) : (monster[m].flags & mf_noland) != 0) continue;
        return m;
    }
    return -1;
}

// The caster takes the new shape with his full strength and its age.
void reshape(int u, int m)
{
    // The type is set first because both following lines depend on it: the maximum hit points are
    // those of the new body, and the starting age is drawn for the new type. Wounds and years of
    // the old body are therefore dropped.
    setunitmonster(u, m, 1);
    tomaxhp(u);
    unit[u].age = static_cast<int16_t>(startage(m, 0));
}

// The low paths a mindless body cannot keep; deathlimit 3 or 4.
void losslowpaths(int cnr, int deathlimit)
{
    // Levels up to the limit are wiped and higher ones stay whole. With deathlimit 3 a death level
    // of 4 survives, with 4 it is lost. The calls cover separate paths, so their order does not
    // matter.
    clearlowpaths(cnr, pg_elements, 4);
    clearlowpaths(cnr, path_death, deathlimit);
    clearlowpaths(cnr, 8, 4);
    clearlowpaths(cnr, 6, 3);
    clearlowpaths(cnr, path_astral, 3);
    clearlowpaths(cnr, 7, 4);
}

int flagsritual(ritualcast &r, int effect)
{
    // Effect 10010 writes to the first flag word and 10023 to the second. The damage is a mask and
    // is only added by OR, so casting the ritual again changes nothing and flags already set
    // remain.
    if (effect == 10010)
        unit[r.unr].flags |= static_cast<uint64_t>(r.damage);
    else
        unit[r.unr].flags2 |= static_cast<uint64_t>(r.damage);
    return rit_go;
}

int ageing(ritualcast &r)
{
    // The death reference is set before the years are added, since ageing may kill the caster, and
    // deathmsg follows once the outcome is known. Keep the three calls in this order.
    setdeathref(r.unr);
    ageunit(r.unr, static_cast<int>(r.damage), 0);
    deathmsg("old age");
    return rit_go;
}

int inneralchemy(ritualcast &r)
{
    // The negative amount makes the caster younger. A third of the years comes back as insanity,
    // rounded down: 10 years taken off add 3.
    ageunit(r.unr, -static_cast<int>(r.damage), 0);
    addinsanity(r.unr, static_cast<int>(r.damage / 3), 0);
    return rit_go;
}

int strikecaster(ritualcast &r)
{
    hitunit_s(-1, r.unr, r.damage, eff_damage, spec(r), 1, path_death, -1);
    // The blow may have killed the caster or taken him off the map, so both hit points and
    // province are looked at before his death is reported.
    if (unit[r.unr].hp <= 0 || unit[r.unr].lnr < 0) ritline(r, "%s died in the process\n\n", name(r));
    return rit_go;
}

int newshape(ritualcast &r)
{
    // The damage is a summon code that may stand for a type or a group, so it is resolved first.
    // An invalid result or the caster's present type ends the ritual without a message. Unlike
    // reshape, this sets neither hit points nor age, and the paths of the shape come only if the
    // change succeeded and the spell asks for them.
    const int m = getsummonmnr(r.nation, r.unr, r.lnr, static_cast<int>(r.damage), nullptr);
    if (m < 1 || m >= monstercap || m == unit[r.unr].mnr) return rit_go;
    if (setunitmonster(r.unr, m, 0) && rattr(r, a_shapemagic) > 0) shapemagic(r.cnr, m);
    return rit_go;
}

int transformation(ritualcast &r)
{
    const int u = r.unr;
    if (isundead(u)) {
        ritline(r, "The transformation did not affect %s's undead body.", name(r));
        return rit_go;
    }
    if (isinanimate(u)) {
        ritline(r, "The transformation did not affect %s's inanimate body.", name(r));
        return rit_go;
    }
    if (unit[u].flags & bit(uf1_simulacrum)) {
        ritline(r, "The transformation did not affect the simulacrum.");
        return rit_go;
    }
    separated(u, 0);
    // The same chance is rolled twice: first for a good shape, then, if that fails, for surviving
    // with a bad one. At scale 0 it is 80, giving 80% good, 16% bad and 4% death. A scale value of
    // 3 lowers the chance to 77.
    const int chance = 80 - (r.lnr >= 1 && r.lnr < MAXLAND ? getscale(r.lnr, scale_misfortune) : 0);
    if (rndn(100) < chance) {
        const int m = drawshape(u, 1);
        // When no fitting shape was found the caster keeps his body, and neither afflictions nor
        // paths change.
        if (m > 0) {
            reshape(u, m);
            unit[u].affl |= static_cast<uint64_t>(monattr(m, static_cast<ukey>(k_shapeaffl)));
            attunepaths(r.cnr);
        }
        return rit_go;
    }
    // Asked before any change of body, because reshape replaces the type and the answer would then
    // describe the new shape instead of the caster who began the ritual.
    const bool mindless = ismindless(u);
    if (!(rndn(100) < chance)) {
        ritline(r, "%s's transformation went very wrong and %s died during the ritual.", name(r), pron_he(u));
        // The afflictions are laid on before the killing blow, so they are part of the unit even
        // if something later brings it back. A mindless caster loses low paths where another would
        // become feeble.
        unit[u].affl |= bit(afb_blind) | bit(afb_mute) | bit(afb_crippled);
        if (mindless)
            losslowpaths(r.cnr, 3);
        else
            unit[u].affl |= bit(afb_feeble);
        damage(-1, u, 999, 0, 0, 0);
        return rit_go;
    }
    // A bad shape may also be missing for this province. The damage to the mind below is dealt all
    // the same, so a failed ritual is not free of cost when the body stays unchanged.
    const int m = drawshape(u, -1);
    if (m > 0) reshape(u, m);
    if (mindless) {
        losslowpaths(r.cnr, 4);
        ritline(r, "%s's transformation went seriously wrong, but to everyone's surprise %s is still alive and "
                   "seemingly functioning.", name(r), pron_he(u));
    } else {
        unit[u].affl |= bit(afb_feeble);
        ritline(r, "%s's transformation went wrong and %s's mind was seriously damaged.", name(r), name(r));
    }
    attunepaths(r.cnr);
    return rit_go;
}

int lichcraft(ritualcast &r)
{
    const int u = r.unr;
    if (isundead(u)) {
        ritline(r, "The lichcraft ritual did not affect %s's undead body.", name(r));
        return rit_go;
    }
    if (isinanimate(u)) {
        ritline(r, "The lichcraft ritual did not affect %s's inanimate body.", name(r));
        return rit_go;
    }
    // lichform picks the undead type from the living body, so it has to be asked before reshape.
    // Without a form the ritual ends here, before anything about the caster has changed.
    const int m = lichform(u);
    if (m < 1) {
        ritline(r, "The ritual failed.");
        return rit_go;
    }
    reshape(u, m);
    // The place of the ritual becomes the new home province, replacing the one the living body
    // had.
    unit[u].homelnr = static_cast<int16_t>(r.lnr);
    comrec &c = com[r.cnr];
    // The death path stops at 10 and the death count at 100; a caster already at the limit still
    // becomes a lich and just gains nothing more here.
    if (c.path[path_death] < 10) c.path[path_death]++;
    if (c.deaths < 100) c.deaths++;
    unit[u].affl |= static_cast<uint64_t>(monattr(m, static_cast<ukey>(k_shapeaffl)));
    // Items are checked after the change, because what the caster may carry depends on the body he
    // has now.
    itemviolation(u, 2);
    ritline(r, "%s has died and now lives again as a %s with even more power in the path of death.", name(r),
            monster[m].name);
    return rit_go;
}

int bloodfeast(ritualcast &r)
{
    // The damage is scaled by 51 to 150 percent. Population is counted in tens of people, hence
    // the 10 * n in the messages: damage 20 with a roll of 49 gives n = 20 and 200 people eaten.
    const int n = static_cast<int>(r.damage * (rndn(100) + 1 + 50) / 100);
    if (r.lnr < 1 || r.lnr >= MAXLAND) return rit_go;
    landrec &l = land[r.lnr];
    if (l.population < n) {
        ritline(r, "There were too few people living in %s for the ritual to work.", landname(r.lnr, r.nation, 1));
        return rit_go;
    }
    // The people are taken before the caster is tested, so an unaffected caster has still consumed
    // them. Too small a population, by contrast, stops the ritual with nobody lost.
    l.population = static_cast<int16_t>(l.population - n);
    if (!affected(r, r.unr)) {
        ritline(r, "%s consumed %d people in a ritual that did not affect %s inanimate body.\n\n", name(r), 10 * n,
                pron_his(r.unr));
        return rit_go;
    }
    healafflictions_n(r.unr, 10);
    ritline(r, "%s consumed %d people in a ritual that successfully cured many afflictions.\n\n", name(r), 10 * n);
    // A roll of 0 to 24 out of 100, so one feast in four that works leaves the craving. It is set
    // after the healing, which could otherwise remove it again.
    if (rndn(100) <= 24) {
        unit[r.unr].affl |= bit(afb_flesh);
        ritline(r, "%s got a permanent craving for flesh and now needs to eat people in order to stay healthy.",
                name(r));
    }
    return rit_go;
}

int cure(ritualcast &r)
{
    const int u = ownunit(r, 2, false);
    // The damage is a mask of the afflictions to clear; the others stay. A target that is missing,
    // foreign, dead or unaffected ends the ritual without a message.
    if (u >= 0 && affected(r, u)) unit[u].affl &= ~static_cast<uint64_t>(r.damage);
    return rit_go;
}

int reason(ritualcast &r)
{
    const int u = ownunit(r, 2, false);
    if (u >= 0 && affected(r, u)) Commanderize(u);
    return rit_go;
}

int uniteffect(ritualcast &r, int effect)
{
    const int u = ownunit(r, 2, true);
    if (u < 0) return rit_go;
    if (!affected(r, u)) {
        ritline(r, "%s was not affected by the ritual.", unitname(u));
        return rit_go;
    }
    // The damage names the attribute and the effect number gives its strength: 10500 adds a value
    // of 1 and 10599 a value of 100.
    addunitfx(u, static_cast<ukey>(r.damage), effect - 10499, 0);
    ritline(r, "%s is affected.", unitname(u));
    return rit_go;
}

int mindvessel(ritualcast &r)
{
    const int u = ownunit(r, 3, true);
    // The target comes from order argument 3 here, not 2 as in the other unit rituals. The tests
    // that follow keep the bond one to one: the target may not be a vessel yet and the caster may
    // not have one.
    if (u < 0 || unitattr(u, static_cast<ukey>(k_mindvessel), 1) <= 0) {
        ritline(r, "Ritual failed due to no valid target.");
        return rit_go;
    }
    if (unitattr(u, static_cast<ukey>(k_isvessel), 1) > 0) {
        ritline(r, "%s is a mind vessel already. Ritual failed.", unitname(u));
        return rit_go;
    }
    if (unitattr(r.unr, static_cast<ukey>(k_hasvessel), 1) > 0) {
        ritline(r, "%s already has a mind vessel. Ritual failed.", name(r));
        return rit_go;
    }
    if (!affected(r, u)) {
        ritline(r, "%s was not a valid targer. Ritual failed.", unitname(u));
        return rit_go;
    }
    // Both sides store the other's unit number plus one. Unit 0 would otherwise give a value of 0,
    // which the > 0 tests above read as no bond.
    addunitfx(u, static_cast<ukey>(k_isvessel), r.unr + 1, 0);
    addunitfx(r.unr, static_cast<ukey>(k_hasvessel), u + 1, 0);
    unit[u].affl &= ~(bit(afb_feeble) | bit(afb_vesselmind));
    const int c = unit[u].cnr;
    // The vessel's astral level is replaced, not raised, by the lower of the caster's own level
    // and the gm value, so a vessel that was stronger ends up lower.
    com[c].path[path_astral] =
        static_cast<uint8_t>(std::min<int>(com[r.cnr].path[path_astral], gm(r.cnr, path_astral)));
    ritline(r, "%s is now a mind vessel for %s.", unitname(u), name(r));
    return rit_go;
}

int rebirth(ritualcast &r)
{
    // The stored size is clamped to the length of the list before it is used as a bound. The list
    // is walked from the front and the first dead hero of the nation who qualifies is taken; later
    // ones wait for another casting.
    const int places = std::clamp<int>(gameinfo.hofsize, 0, HOFLEN);
    for (int i = 0; i < places; i++) {
        const int c = hoflist[i];
        if (c < 0 || c >= MAXCOMS) continue;
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].owner != r.nation || unit[u].hp > 0 || com[c].keep[0] <= 0) continue;
        const int old = unit[u].mnr;
        // Inanimate bodies are passed over, except for the three reborn shapes, so a hero who was
        // brought back once can be brought back again after another death.
        if (!(old == mon_rebornhero || old == mon_rebornlarge || old == mon_rebornsmall || !isinanimate(u))) continue;
        // The attribute takes precedence over the body size when it is set. From size 6 up the
        // hero gets the large shape; below that a flyer gets the small one and others get what the
        // summon code gives.
        int size = monattr(old, static_cast<ukey>(k_ressize));
        if (size <= 0) size = monsize(old);
        int m;
        if (size < 6)
            m = (monster[old].flags & mf_flying) ? mon_rebornsmall
                                                   : getsummonmnr(r.nation, r.unr, r.lnr, static_cast<int>(r.damage), nullptr);
        else
            m = mon_rebornlarge;
        // The summon code of the ritual names the shape of a common hero.
        if (m < 1 || m >= monstercap) return rit_go;
        // The hero counts as living from here on. His real hit points follow from tomaxhp after
        // the change of type, and unitplaced is told once his new province is set.
        unit[u].hp = 1;
        setunitmonster(u, m, 1);
        tomaxhp(u);
        unit[u].lnr = static_cast<int16_t>(r.lnr);
        unitplaced(u);
        unit[u].fatigue = 0;
        // Someone else may have become prophet while the hero was dead, so the flag stays only if
        // the kingdom still names this commander.
        if (kingdom[r.nation].prophet != c) unit[u].flags &= ~bit(uf1_prophet);
        if (unit[u].homelnr == -2) unit[u].homelnr = static_cast<int16_t>(r.lnr);
        return rit_go;
    }
    return rit_go;
}

int buildfort(ritualcast &r)
{
    const int want = rattr(r, a_provrange) != 0 ? com[r.cnr].orderarg[2] : r.lnr;
    // Without the range attribute the target is the caster's own province. ritreach turns an
    // unusable target into a negative number, and the message shows the province that was asked
    // for, since t holds none then.
    const int t = ritreach(r, want);
    if (t < 0) {
        ritline(r, "The spell failed due to bad target province (%d, %s).", want, unittypename(r.unr));
        return rit_go;
    }
    int kind = r.strength;
    // At sea the island fort becomes the sea fort, before the kind is checked against the fort
    // table, so the checks apply to what will really be built.
    if (kind == fort_islandfort && sea(t)) kind = fort_seafort;
    if ((spec(r) & sf_needwater) && !sea(t)) {
        ritline(r, "The spell failed due to lack of water.");
        return rit_go;
    }
    // A province holds one fort number, so an existing fort blocks the ritual instead of being
    // replaced. The kind is checked before fort[kind] is read.
    if (land[t].fortnr != 0 || kind < 1 || kind >= MAXFORTS || fort[kind].name == nullptr) {
        ritline(r, "The spell failed for some unknown reason.");
        return rit_go;
    }
    land[t].fortnr = static_cast<uint8_t>(kind);
    ritline(r, "A %s was created in %s.", fort[kind].name, landname(t, r.nation, 1));
    return rit_go;
}

int findsites(ritualcast &r)
{
    // Three codings share the damage. 0 to 9 name one path; 51, 53 and 55 cover paths 0 to 3, 0 to
    // 8 and 0 to 9; from 128 up it is a mask with path 0 at 128. So 384, being 128 + 256, searches
    // paths 0 and 1.
    const int d = static_cast<int>(r.damage);
    bool paths[10] = {};
    if (d >= 0 && d <= 9) {
        paths[d] = true;
    } else if (d == 51 || d == 53 || d == 55) {
        const int last = d == 51 ? 3 : d == 53 ? 8 : 9;
        for (int p = 0; p <= last; p++) paths[p] = true;
    } else if (d >= 128) {
        for (int p = 0; p < 10; p++)
            if (d & (128 << p)) {
                paths[p] = true;
                dbg("  eff_reveal %d\n", p);
            }
    }
    const int want = com[r.cnr].orderarg[2];
    dbg("eff_reveal lnr %d, dmg %d\n", want, d);
    const int t = ritreach(r, want);
    if (t < 0) return rit_go;
    // The nation's knowledge is copied before the search, as the list below names those sites that
    // are known now and were not known then.
    uint8_t before[LANDSITES];
    std::copy(land[t].siteknown[r.nation], land[t].siteknown[r.nation] + LANDSITES, before);
    int found = 0;
    for (int p = 0; p < 10; p++)
        if (paths[p]) found += revealsites(r.nation, t, p, 9);
    const int holder = land[t].fortowner;
    const bool tellholder = holder != r.nation && holder >= 0 && holder < MAXNATIONS;
    if (found == 0) {
        ritline(r, "No new magic sites were found in %s.\n\n", landname(t, r.nation, 1));
        return rit_go;
    }
    ritline(r, "%d new magic sites %s found in %s.\n\n", found, wasword(found), landname(t, r.nation, 1));
    // The holder of the fort learns of the discovery without being told who made it. The message
    // index is kept so that the list of names can be added to his message below.
    const int m = tellholder ? rittell(holder, 1, t, "%d new magic sites %s revealed in %s by some unknown magic.\n\n",
                                       found, wasword(found), landname(t, holder, 1))
                             : -1;
    char list[2000] = {};
    std::snprintf(list, sizeof list, "%s", found == 1 ? "The site found was:\n" : "The sites found were:\n");
    for (int i = 0; i < LANDSITES; i++) {
        const int s = land[t].sites[i];
        if (before[i] || !land[t].siteknown[r.nation][i] || s <= 0 || s >= MAXSITES) continue;
        // Names are appended at the current end with the remaining space as limit, so a long list
        // is cut off and does not run past the buffer. The holder's message is extended the same
        // way.
        const size_t n = std::strlen(list);
        std::snprintf(list + n, sizeof list - n, "%s\n", site[s].name);
    }
    ritline(r, "%s", list);
    if (m >= 0) {
        const size_t n = std::strlen(msg[m].text);
        std::snprintf(msg[m].text + n, MSGTEXTLEN - n, "%s", list);
    }
    return rit_go;
}

int newsite(ritualcast &r)
{
    if (r.lnr >= 1 && r.lnr <= highestland && r.damage > 0) addfeatnr(r.lnr, static_cast<int>(r.damage), 0);
    return rit_go;
}

int ravens(ritualcast &r)
{
    const int t = rittarget(r);
    if (t < 0) return rit_go;
    // Both kinds of corpses are counted together and then emptied, whatever the number of gems
    // that comes out.
    const int c = corpses(t) + corpses2(t);
    if (c < 1) {
        ritline(r, "The ravens did not find any corpses to feed on and none of them returned.");
        return rit_go;
    }
    corpses(t) = 0;
    corpses2(t) = 0;
    // The loop finds the square root rounded up, and half of it, rounded up, is the number of
    // gems. 50 corpses give a root of 8 and 4 gems; 200 give 15 and 8, so gathering more corpses
    // pays less and less.
    int root = 0;
    while (root < 10000 && root * root < c) root++;
    const int g = (root + 1) / 2;
    kingdom[r.nation].gems[path_death] += g;
    if (g < 1)
        ritline(r, "The ravens found some corpses to feed on, but not enough in order to create death gems from "
                   "those who returned.");
    else
        ritline(r, "The ravens found plenty of corpses to feed on and returned in order to be harvested for %d "
                   "death gems.", g);
    return rit_go;
}

int alchemy(const ritualcast &r) { return static_cast<int>(unitattr(r.unr, static_cast<ukey>(k_alchemy), 1)); }

int makegold(ritualcast &r)
{
    // The alchemy attribute is a bonus in percent: damage 200 with a bonus of 25 yields 250 gold.
    // Multiplying before dividing keeps the fraction until the end.
    const int gold = static_cast<int>((100 + alchemy(r)) * r.damage / 100);
    kingdom[r.nation].gold += gold;
    ritline(r, "The alchemical ritual successfully produced %d gold.", gold);
    return rit_go;
}

int gemstogold(ritualcast &r)
{
    if (r.extra <= 0) {
        ritline(r, "Spell failed to create any gold.");
        return rit_go;
    }
    // extra is the number of gems and strength the gold for one of them. 10 gems at 15 with a
    // bonus of 20 give 120 * 15 * 10 / 100 = 180.
    const int gold = (100 + alchemy(r)) * r.strength * r.extra / 100;
    kingdom[r.nation].gold += gold;
    ritline(r, "You successfully converted %d gems into %d gold.", r.extra, gold);
    return rit_go;
}

int scoregraphs(ritualcast &r)
{
    const int t = rittarget(r);
    if (t < 0) return rit_go;
    // A negative answer means the province is no capital, and then no knowledge is recorded.
    const int n = capitalnation2(t);
    if (n < 0) {
        ritline(r, "No capital was targeted and no information was gained.");
        return rit_go;
    }
    ritline(r, "Score graphs on %s have been updated.", nationname(n, 0));
    setteamgraphknow(r.nation, n, turn, kg_all);
    return rit_go;
}

}  // namespace

void shapemagic(int cnr, int mnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || mnr < 0 || mnr >= monstercap) return;
    for (int p = 0; p < NPATHS; p++) {
        // A path is written only when the shape's level is above the commander's, and the new
        // level is capped at 10. Invalid numbers were turned away above, so newshape can pass its
        // result on directly.
        const int v = monpath(mnr, p);
        if (v > com[cnr].path[p]) com[cnr].path[p] = static_cast<uint8_t>(std::min(v, 10));
    }
}

int clearlowpaths(int cnr, int path, int limit) { return strippaths(cnr, path, limit); }

bool isselfeffect(int effect)
{
    // This list and the switch in ritself have to name the same effects. One missing here is not
    // claimed as a self ritual, and one missing there falls to the default and does nothing.
    if (effect >= 10500 && effect <= 10599) return true;
    switch (effect) {
    case 10010: case 10023: case 10101: case 10111: case 10112: case 10130: case 10044: case 10167:
    case 10118: case 10131: case 10132: case 10039: case 10125: case 10026: case 10063: case 10048:
    case 10154: case 10135: case 10164: case 10117: case 10115:
        return true;
    default:
        return false;
    }
}

int ritself(ritualcast &r, int effect)
{
    // The range is taken before the switch, as uniteffect needs the effect number itself to work
    // out the strength.
    if (effect >= 10500 && effect <= 10599) return uniteffect(r, effect);
    switch (effect) {
    case 10010:
    case 10023: return flagsritual(r, effect);
    case 10101: return ageing(r);
    case 10111: return inneralchemy(r);
    case 10112: return strikecaster(r);
    case 10130: return newshape(r);
    case 10044: return transformation(r);
    case 10167: return lichcraft(r);
    case 10118: return bloodfeast(r);
    case 10131:
    case 10132: return cure(r);
    case 10039: return reason(r);
    case 10125: return mindvessel(r);
    case 10026: return rebirth(r);
    case 10063: return buildfort(r);
    case 10048: return findsites(r);
    case 10154: return newsite(r);
    case 10135: return ravens(r);
    case 10164: return makegold(r);
    case 10117: return gemstogold(r);
    case 10115: return scoregraphs(r);
    default: return rit_go;
    }
}
