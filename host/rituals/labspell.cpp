// Ritual resolution: one road for every ritual, from the caster's values to
// the follow-up spell, with the handler of the effect number in between.
#include "host/rituals/labspell.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "units/pickers.h"
#include "units/unitfx.h"
#include "host/rituals/passdome.h"
#include "host/rituals/ritual.h"
#include "magic/spells/ritualrules.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/names.h"
#include "world/nations/teams.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"

namespace {

// Resolves a ritual and its follow-up spells. castlabspell walks the chain and castone carries out
// one link: it works out the caster's values, applies horror marks and scales, hands the effect
// number to its handler, then runs the after-effects and names the next spell. The message slot
// and the target province belong to castlabspell and are reached through pointers in ritualcast,
// so later links add to the same message and inherit the province an earlier one reached. The rit
// functions at file level are the helpers for writing messages, passing domes and testing
// resistance.
constexpr int msg_plain = 0, msg_province = 1, msg_commander = 2, msg_battle = 4;

// Spell attributes read on the common road.
constexpr int a_sethome = 733, a_curseown = 734, a_domchange = 740, a_horrormark = 748;
constexpr int a_burn = 771, a_destroy = 772, a_keepstate = 780;
// Paired by index with scalesteps: attribute 474 stands at index 2 and moves its scale by 2,
// attribute 477 by -3.
constexpr int a_scales[6] = {472, 473, 474, 475, 476, 477};
constexpr int scalesteps[6] = {1, -1, 2, -2, 3, -3};
constexpr int fx_horrormark = 261;
constexpr int fx_state[3] = {781, 782, 783};
constexpr int k_pen = 162;
constexpr uint64_t affl_cursed = uint64_t{1} << 1;
constexpr uint64_t sf_nextrow = uint64_t{1} << 59;
constexpr int ench_motheroak = 46;

// Rituals that end the whole call when their caster is immune to them.
constexpr int immuneabort[5] = {10010, 10023, 10101, 10111, 10130};

// The value grown with the caster: every full thousand adds his level and
// ritual bonus once; with below set, every thousand below zero takes them.
int grow(int v, int level, int bonus, bool below)
{
    while (v >= 1000) v += level + bonus - 1000;
    // Mirrors the loop above: with level 5 and bonus 1, -2010 becomes -1016 and then -22. Both
    // loops come to an end only while level and bonus together stay below 1000.
    if (below)
        while (v <= -1000) v += 1000 - bonus - level;
    return v;
}

// Every five hundred adds half the caster's levels above the requirement
// and his ritual bonus once.
int growcount(int v, int level, int need, int bonus)
{
    // Thousands go first, then the five hundreds left over. With level 5, need 3 and bonus 1, 1502
    // becomes 508 and then 10.
    v = grow(v, level, bonus, false);
    while (v >= 500) v += (level - need) / 2 + bonus - 500;
    return v;
}

// Adds to the end of the slot's text and cuts what does not fit. A slot that is free or out of
// range drops the line silently, so callers need not check it.
void append(int m, const char *fmt, va_list ap)
{
    if (m < 0 || m >= MAXMSG || msg[m].msgtype == MSGFREE) return;
    const size_t n = std::strlen(msg[m].text);
    if (n + 1 >= static_cast<size_t>(MSGTEXTLEN)) return;
    std::vsnprintf(msg[m].text + n, MSGTEXTLEN - n, fmt, ap);
}

// After a ritual the message may speak of a caster who is no longer
// there: it then speaks of its province, or of nothing, and an empty
// message about no one goes.
void tidymessage(int m)
{
    if (m < 0 || m >= MAXMSG || msg[m].msgtype == MSGFREE) return;
    msgrec &x = msg[m];
    // Only messages still tied to a commander are tidied; one that ritbattlereport turned into a
    // battle report is left as it is.
    if (x.msgtype != msg_commander) return;
    const int c = x.ref[0];
    const bool alive = c >= 0 && c < MAXCOMS && com[c].unr >= 0 && !unitaway(com[c].unr);
    if (alive) return;
    if (x.text[0] == 0) {
        dbg("*** Removed empty message %d, reftype %d, refnbr %d\n", m, x.msgtype, x.ref[0]);
        x.msgtype = MSGFREE;
        return;
    }
    const int l = x.ref[1];
    if (l >= 1 && l <= highestland && l != c) {
        x.msgtype = msg_province;
        x.ref[0] = l;
    } else {
        x.msgtype = msg_plain;
        x.ref[0] = 0;
    }
}

// Draws at random until it finds a commander of the nation who is not the caster, not already
// cursed and not of fixed morale. The cap on draws keeps the search from running forever, and a
// negative draw curses no one.
void cursecommander(const ritualcast &r)
{
    int c = -1;
    for (int i = 0; i < 10000; i++) {
        c = randcom_any(-1, r.nation, 1);
        if (c < 0) break;
        const int u = com[c].unr;
        if (u >= 0 && !isfixedmorale(u) && !(unit[u].affl & affl_cursed) && u != r.unr) break;
    }
    if (c < 0 || com[c].unr < 0) return;
    const int u = com[c].unr;
    unit[u].affl |= affl_cursed;
    ritline(r, "\n\n%s in %s was cursed.", unitname(u), landname(unit[u].lnr, r.nation, 1));
}

void changedominion(const ritualcast &r, int d)
{
    if (r.lnr < 1 || r.lnr >= MAXLAND) return;
    landrec &x = land[r.lnr];
    // A negative d, or a province where fd is below 0 for the caster's nation, loses strength by
    // the size of d. With d 3, strength 4 falls to 1, while strength 2 falls to 0 and the dominion
    // loses its nation.
    if (d < 0 || fd(r.nation, r.lnr) < 0) {
        const int s = x.domstr - std::abs(d);
        if (s <= 0) {
            x.domstr = 0;
            x.domnation = -1;
        } else {
            x.domstr = static_cast<int8_t>(s);
        }
        return;
    }
    // Strength stops at 10, and the dominion is credited to the team's leader rather than to the
    // caster's nation.
    x.domstr = static_cast<int8_t>(std::min(10, x.domstr + d));
    x.domnation = static_cast<int16_t>(teamleader(r.nation));
}

// The buildings a ritual with a burning or breaking attribute takes down in
// its target province.
void burnbuildings(const ritualcast &r, int chance, bool burn)
{
    // The target is -1 until ritreach has let a ritual through to a province, so one stopped by a
    // dome on the first link burns nothing.
    const int l = *r.target;
    if (chance <= 0 || l < 1 || l >= MAXLAND) return;
    landrec &x = land[l];
    const int owner = x.fortowner;
    const bool tellowner = owner != r.nation && owner >= 0;
    const char *how = burn ? "burned down" : "was destroyed";
    // At most one building falls per call, and each step rolls anew. With chance 30, a laboratory
    // and a temple that can burn, the laboratory goes 30 times in 100 and the temple 21.
    if (rndn(100) < chance && x.lab) {
        ritline(r, burn ? "\n\nA magic laboratory burned down." : "\n\nA magic laboratory was destroyed.");
        if (tellowner)
            rittell(owner, msg_province, l, "The laboratory in %s %s when hit by an enemy magic ritual.", x.name,
                    how);
        x.lab = 0;
    } else if (rndn(100) < chance && x.temple && (!burn || cheaptemple(owner, l))) {
        ritline(r, burn ? "\n\nA temple burned down." : "\n\nA temple was destroyed.");
        if (tellowner)
            rittell(owner, msg_province, l, "The temple in %s %s when hit by an enemy magic ritual.", x.name, how);
        x.temple = 0;
    } else if (burn && rndn(100) < chance) {
        // Only burning reaches the Mother Oak, and only when neither laboratory nor temple fell in
        // this call.
        const int e = findench(ench_motheroak, l, -1);
        if (e < 0) return;
        ench[e].enchnr = 0;
        ritline(r, "\n\nThe Mother Oak burned down.");
        if (tellowner)
            rittell(owner, msg_province, l, "The Mother Oak in %s burned down when hit by an enemy magic ritual.",
                    x.name);
    }
}

void aftereffects(const ritualcast &r)
{
    const int u = r.unr;
    // r.lnr was filled in castone before the handler ran, so a caster whom the ritual moved does
    // not get his new place from here.
    if (rattr(r, a_sethome) > 0 && u >= 0) unit[u].homelnr = static_cast<int16_t>(r.lnr);
    // Stores the unit's third flag word, lost hit points and age as unit effects 781, 782 and 783.
    if (rattr(r, a_keepstate) > 0 && u >= 0) {
        setunitfx(u, static_cast<ukey>(fx_state[0]), static_cast<int64_t>(getunitflags3(u)));
        setunitfx(u, static_cast<ukey>(fx_state[1]), unit[u].hploss);
        setunitfx(u, static_cast<ukey>(fx_state[2]), unit[u].age);
    }
    if (rattr(r, a_curseown) > 0) cursecommander(r);
    if (const int d = static_cast<int>(rattr(r, a_domchange)); d != 0) changedominion(r, d);
    burnbuildings(r, static_cast<int>(rattr(r, a_burn)), true);
    burnbuildings(r, static_cast<int>(rattr(r, a_destroy)), false);
    // Comes last because the steps above may still write lines, and a message with no text is
    // freed here if its commander is gone.
    tidymessage(*r.msgslot);
}

void horrormarks(const ritualcast &r)
{
    int v = static_cast<int>(rattr(r, a_horrormark));
    // Each full hundred is a sure mark and the rest a chance: 250 gives two marks and a third half
    // the time. A unit of fixed morale takes none.
    while (rndn(100) < v) {
        if (!isfixedmorale(r.unr)) addunitfx(r.unr, static_cast<ukey>(fx_horrormark), 1, 1);
        v -= 100;
    }
}

void dominionscales(const ritualcast &r)
{
    if (r.lnr < 1 || r.lnr >= MAXLAND) return;
    for (int i = 0; i < 6; i++) {
        const int64_t a = rattr(r, a_scales[i]);
        if (a == 0) continue;
        // The attribute holds the scale's number plus 100, so 102 is scale 2; values outside the
        // table fall on its nearest end. The scale itself is kept from -5 to 5.
        const int idx = static_cast<int>(std::clamp<int64_t>(a - 100, 0, NSCALES - 1));
        int8_t &s = land[r.lnr].scale[idx];
        s = static_cast<int8_t>(std::clamp(s + scalesteps[i], -5, 5));
    }
}

// Step 8: the handler of the effect number. Unlisted rituals have none and
// act only through their attributes.
int dispatch(ritualcast &r, int effect)
{
    // The ritual's effect less 10000 is the number tested for immunity, so 10023 is checked as 23.
    // Aborting here also drops every follow-up spell.
    for (int e : immuneabort)
        if (effect == e && affectedby(r.unr, effect - 10000, spell[r.snr].sflags) < 1) return rit_abort;
    if (issummoneffect(effect)) return ritsummon(r, effect);
    if (isremoteeffect(effect)) return ritremote(r, effect);
    if (isothereffect(effect)) return ritother(r, effect);
    return rit_go;
}

// One spell of the chain; answers the follow-up spell, 0 when the chain
// ends, -1 when the whole call ends without its final step.
int castone(int cnr, int snr, int gems, int *msgslot, int *target)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "castlabspell: bad cnr");
    // A bad commander is fatal, but a bad spell number only ends the chain, since a follow-up
    // taken as the next row can step past the table.
    if (snr < 0 || snr >= MAXSPELLS) {
        bugcheck(1, "castlabspell: bad spellnr (%s, %d)", com[cnr].name, snr);
        return 0;
    }
    const spellrec &s = spell[snr];
    dbg("Labspell: %s casts %s\n", comname(cnr), s.name);
    ritualcast r;
    r.cnr = cnr;
    r.snr = snr;
    r.unr = com[cnr].unr;
    fatalif(r.unr < 0 || r.unr >= MAXUNITS, "castlabspell: bad unr");
    r.nation = unit[r.unr].owner;
    r.lnr = unit[r.unr].lnr;
    const ritualvalues v = ritualworking(cnr, snr, gems);
    r.level = v.level;
    r.bonus = v.bonus;
    r.cost = v.cost;
    r.paid = v.paid;
    r.extra = v.extra;
    r.strength = v.strength;
    r.count = v.count;
    r.pen = v.pen;
    // The damage as the spell table gives it; r.strength holds the value grown with the caster.
    r.damage = s.damage;
    r.msgslot = msgslot;
    r.target = target;

    // Returning 0 rather than -1 ends the chain normally, so castlabspell still records a target
    // reached by earlier links.
    if (s.effect < 10000) {
        dbg("*** Not a ritual: %s (%d)\n", s.name, snr);
        return 0;
    }
    // Follow-up spells arrive with gems -1 and write into the message opened by the first link.
    if (gems >= 0) {
        *msgslot = newmsg(-1, r.nation, msg_commander, cnr);
        ritline(r, "%s has cast %s.\n\n", com[cnr].name, s.name);
    }
    // Marks and scales come before the handler, so they stand even if it aborts, while the
    // after-effects are then skipped.
    horrormarks(r);
    dominionscales(r);
    if (dispatch(r, s.effect) == rit_abort) return -1;
    aftereffects(r);
    // With sf_nextrow set, the following spell in the table comes next and nextspell is ignored.
    return (s.sflags & sf_nextrow) ? snr + 1 : s.nextspell;
}

}  // namespace

ritualvalues ritualworking(int cnr, int snr, int gems)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || snr < 0 || snr >= MAXSPELLS, "ritualworking: bad cnr or spell");
    const spellrec &s = spell[snr];
    ritualvalues v{};
    // A spell with no first path gives level and bonus 0.
    const int path = s.path[0];
    v.level = path >= 0 ? gm(cnr, path) : 0;
    v.bonus = path >= 0 ? grm(cnr, path) : 0;
    v.cost = ritualgemcost(cnr, snr);
    // With cost 5, setting aside 3 gems counts as 5 with none extra, and 8 gives 3 extra. A
    // follow-up counts as paid at cost.
    v.paid = std::max(gems, v.cost);
    v.extra = gems < 0 ? 0 : std::max(0, v.paid - v.cost);
    v.strength = grow(static_cast<int32_t>(s.damage), v.level, v.bonus, true);
    v.count = growcount(s.nbr, v.level, s.pathlevel[0], v.bonus);
    // Half the surplus over the required level, rounded down and never below 0, plus item bonuses.
    // Level 5, bonus 1 and need 3 give 1.
    v.pen = std::max(0, (v.level + v.bonus - s.pathlevel[0]) / 2) +
            static_cast<int>(getitemfx(cnr, static_cast<ukey>(k_pen), 1));
    return v;
}

int64_t rattr(const ritualcast &r, int key) { return spellattr(r.snr, static_cast<ukey>(key)); }

void ritline(const ritualcast &r, const char *fmt, ...)
{
    if (!r.msgslot) return;
    va_list ap;
    va_start(ap, fmt);
    append(*r.msgslot, fmt, ap);
    va_end(ap);
}

// Opens a separate message for another nation and returns its slot, or -1 if none was made. The
// ref is read by type, for instance as a province with msg_province.
int rittell(int nation, int type, int ref, const char *fmt, ...)
{
    // -2 is everyone; -1 and other negatives are no one.
    if (nation == -1 || nation < -2) return -1;
    const int m = newmsg(-1, nation, type, ref);
    if (m < 0) return -1;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg[m].text, MSGTEXTLEN, fmt, ap);
    va_end(ap);
    return m;
}

// passdome gets the address of lnr and may change it, so handlers must go on with the returned
// province, not the one they passed in. On -1 the stored target keeps its earlier value.
int ritreach(ritualcast &r, int lnr)
{
    if (lnr < 1 || lnr > highestland || lnr >= MAXLAND) return -1;
    if (passdome(r.cnr, &lnr, r.msgslot ? *r.msgslot : -1, r.snr) < 1) return -1;
    *r.target = lnr;
    return lnr;
}

int rittarget(ritualcast &r) { return ritreach(r, com[r.cnr].orderarg[2]); }

bool ritpierces(const ritualcast &r, int victimunit, int margin)
{
    const int def = getmr(victimunit) + drnsum(6, 2);
    const int att = r.pen + drnsum(6, 2) + margin;
    // A tie goes to the caster. With penetration 2, margin 0 and resistance 12, his roll must beat
    // the victim's by at least 10.
    return att >= def;
}

// Changing the type also keeps tidymessage and the last step of castlabspell from overwriting the
// seed and province set here.
void ritbattlereport(const ritualcast &r, int seed, int lnr)
{
    const int m = r.msgslot ? *r.msgslot : -1;
    if (m < 0 || m >= MAXMSG || msg[m].msgtype == MSGFREE) return;
    msg[m].msgtype = msg_battle;
    msg[m].ref[0] = seed;
    msg[m].ref[1] = lnr;
}

void castlabspell(int cnr, int snr, int gems)
{
    // Both outlive the single links, which is how a follow-up finds the message and target of the
    // spell before it.
    int m = -1, target = -1;
    int visited[RITUALCHAIN];
    int links = 0;
    int next = snr;
    int paid = gems;
    for (;;) {
        const int after = castone(cnr, next, paid, &m, &target);
        // An abort leaves at once, without writing the target into the message.
        if (after < 0) return;
        if (links < RITUALCHAIN) visited[links] = next;
        links++;
        if (after == 0) break;
        // Stops chains that lead back to a spell already cast, such as A to B to A, before it is
        // cast again.
        const bool seen = std::find(visited, visited + std::min(links, RITUALCHAIN), after) !=
                          visited + std::min(links, RITUALCHAIN);
        if (seen || links >= RITUALCHAIN) {
            mess("*** castlabspell: follow-up chain of %s stopped at %d after %d spells\n", spell[snr].name, after,
                 links);
            break;
        }
        // A caster the ritual killed or took off the map casts nothing more;
        // reading his gone unit would end the host step for every player.
        const int u = com[cnr].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) {
            mess("*** castlabspell: %s is gone, follow-up spell %d not cast\n", com[cnr].name, after);
            break;
        }
        next = after;
        paid = -1;
    }
    // Only a message still about the commander takes the target; in a tidied one or a battle
    // report, ref[1] is left alone.
    if (target >= 1 && m >= 0 && m < MAXMSG && msg[m].msgtype == msg_commander) msg[m].ref[1] = target;
}
