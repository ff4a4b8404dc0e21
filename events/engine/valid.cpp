/*
 * Decides whether an event row may fire in a province and which commander it falls on. validevent
 * refuses a row by quick checks on rarity, mode and owner, then walks the requirements twice,
 * settling groups of alternatives and the target in between, and ends with effectcheck. A result
 * above 0 means the row may fire; a negative one tells the reason. evttarget collects the
 * commanders evttargtest accepts and draws one. Many tests draw random numbers, so the order and
 * number of tests are part of the outcome.
 */
#include "events/engine/valid.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "events/engine/keys.h"
#include "events/engine/owncoms.h"
#include "mods/genconst.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/hostorder.h"
#include "world/game/evtstate.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/nations/nation.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/terrain.h"
#include "world/tables/event.h"
#include "world/tables/worldrecs.h"
#include "world/units/itemslots.h"
#include "world/units/monshape.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/combatval.h"
#include "world/game/settings.h"

// Goes up by one for each validevent call whose arguments are in range.
long long validcalls = 0;

namespace {

// The constant is 64 bits wide because terrain bits go past 31; bit 35 is one of those tested.
constexpr uint64_t tbit(int b) { return uint64_t{1} << b; }

// Group states of one test.
constexpr int g_absent = 0, g_unmatched = 1, g_matched = 2;

// Several keys of one kind are alternatives: a match settles the group for good, and a miss counts
// only until then. Keys fornation 7 and fornation 9 with owner 9 give unmatched, then matched. A
// group without keys stays absent and blocks nothing.
void group(int &g, bool match)
{
    if (match) g = g_matched;
    else if (g == g_absent) g = g_unmatched;
}

// Any value but 0 asks for the thing, so -1 counts as wanted too; 0 asks for its absence.
bool pres(int64_t o, bool thing) { return o != 0 ? thing : !thing; }

// A nation with a negative controller still counts here, unlike for the nation key, which wants
// the controller above 0.
bool ishome(int lnr)
{
    for (int n = 1; n < MAXNATIONS; n++)
        if (kingdom[n].capital == lnr && kingdom[n].controller != 0) return true;
    return false;
}

// Tries the province first, then its neighbours across borders that are not impassable. The
// neighbour list ends at the first entry of 0 or less.
template <typename F>
bool selfornbr(int lnr, F test)
{
    if (test(lnr)) return true;
    for (int i = 0; i < MAXNBR && landmap[lnr].nbr[i] > 0; i++)
        if (!(landmap[lnr].nbrflag[i] & bf_impassable) && test(landmap[lnr].nbr[i])) return true;
    return false;
}

// Empty site slots hold 0, so the test for s above 0 keeps a search for site 0 from matching one.
bool hassite(int lnr, int snr)
{
    for (int s : land[lnr].sites)
        if (s == snr && s > 0) return true;
    return false;
}

bool anyprovcode(int code)
{
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (provcode(l) == code) return true;
    return false;
}

// Some province holds the site; claimed is set when its throne is claimed.
int sitewhere(int snr, bool *claimed)
{
    // Stops at the first province with the site and reads the claim there. When there is none,
    // claimed is left as it was, so the caller sets it to false beforehand.
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (hassite(l, snr)) {
            *claimed = land[l].claimed > 0;
            return l;
        }
    return -1;
}

// A negative lnr searches the whole world. basemnr must already be a base number, since only the
// unit's side is converted here.
bool livingbase(int basemnr, int lnr, int need)
{
    int n = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &x = unit[u];
        if (x.hp <= 0 || (lnr >= 0 && x.lnr != lnr)) continue;
        if (basemonster(x.mnr) == basemnr && ++n >= need) return true;
    }
    return false;
}

// There is no test of hp, so a dead unit counts as long as its record keeps its monster number.
// That sets deadmnr apart from mnr.
bool anyrecord(int basemnr)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].mnr != 0 && basemonster(unit[u].mnr) == basemnr) return true;
    return false;
}

// The first search is made without lnr, so the enchantment found need not concern this province;
// the enchhere key therefore compares its target as well. On failure *slot is negative and must
// not be used as an index.
bool enchhere(int e, int lnr, int *slot)
{
    int s = findench(e, -1, -1);
    if (s < 0) s = findench(e, lnr, -1);
    *slot = s;
    return s >= 0;
}

bool humanoid(int u) { return nbrslots(u, -1, 0) > 0; }

// Misc-item slots the commander could still fill.
int freemisc(int cnr)
{
    // Items worn in slots 17 to 22 come off the number of slots the unit has: with 2 slots and 1
    // item worn, 1 is left.
    int worn = 0;
    for (int s = 17; s <= 22; s++) worn += com[cnr].itemslot[s] != 0;
    return nbrslots(com[cnr].unr, -1, slotclass(17)) - worn;
}

int pathsum(int cnr, int from, int to)
{
    int s = 0;
    for (int p = from; p <= to; p++) s += com[cnr].path[p];
    return s;
}

// Levels are added up for each commander: with o 3, one who has 2 in one path and 1 in another
// already makes this false. Both ends of the range count, and with no commanders it is true.
bool noownerpath(owncoms &oc, int from, int to, int o)
{
    for (int i = 0; i < oc.count(); i++)
        if (pathsum(oc.at(i), from, to) >= o) return false;
    return true;
}

// A single commander must reach the level alone; levels of different commanders are not added.
// With no commanders it is false.
bool ownpath(owncoms &oc, int path, int o)
{
    for (int i = 0; i < oc.count(); i++)
        if (com[oc.at(i)].path[path] >= o) return true;
    return false;
}

// Goes from the god's commander to its unit and gives the base number, so different monster
// numbers with the same base compare equal. A nation without a god gives -1.
int godbase(int owner)
{
    const int g = kingdom[owner].god;
    if (g < 0 || g >= MAXCOMS) return -1;
    const int u = com[g].unr;
    fatalif(u < 0 || u >= MAXUNITS, "bad god u");
    return basemonster(unit[u].mnr);
}

// With commandersonly set the unit has to belong to the owner; whether it is a commander is not
// looked at. Without it, a living unit of any nation in the province will do.
bool listed(int lnr, int mnr, int owner, bool commandersonly)
{
    const int b = basemonster(mnr);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &x = unit[u];
        if (x.hp <= 0 || x.lnr != lnr) continue;
        if (commandersonly && x.owner != owner) continue;
        if (x.mnr == mnr || basemonster(x.mnr) == b) return true;
    }
    return false;
}

// A total of 4 or more counts double: 3 stays 3, while 4 becomes 8.
int worldattr696()
{
    int x = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr > 0) x += int(unitattr(u, static_cast<ukey>(696), 1));
    return x >= 4 ? 2 * x : x;
}

// The effect check: an event whose only effects are scale changes that can
// no longer move any scale has nothing left to do.
int effectcheck(int lnr, int evt, int owner)
{
    const eventrec &e = event[evt];
    const landrec &l = land[lnr];
    bool usable = false, anyeff = false, onlyscales = true;
    for (int i = 0; i < EVTEFFS && e.eff[i][0] != 0; i++) {
        anyeff = true;
        const int k = int32_t(e.eff[i][0]);
        const int64_t x = e.eff[i][1];
        bool ok = true;
        if ((k >= 14 && k <= 19) || k == ef::allvis) {
            ok = x < 1 || (l.owner == owner && l.fortowner == owner);
        } else if (k == ef::gold || k == ef::exactgold || k == ef::goldbonus) {
            ok = x < 1 || l.owner == owner || l.fortowner == owner;
        } else if (k == ef::defence) {
            ok = l.fortowner == owner && (x < 0 ? l.pd >= 1 : l.pd < 100);
        } else if (k == ef::nation) {
            ok = x < 5 || x > 499 || (kingdom[x].controller == 1 || kingdom[x].controller == 2);
        } else if (k == ef::flagland) {
            ok = x < 1 || ((gameinfo.gameflags & 0x200) && kingdom[owner].controller != 2);
        } else if (k >= ef::incscale && k <= ef::incscale3) {
            ok = x >= 0 && x <= 5 && l.scale[x] < 5;
        } else if (k >= ef::decscale && k <= ef::decscale3) {
            ok = x >= 0 && x <= 5 && l.scale[x] > -5;
        }
        // One effect other than a scale change keeps the row usable. A refusal therefore takes a
        // row made up of scale changes alone, each of them stuck, such as a single incscale on a
        // scale already at 5.
        if (!(k >= ef::incscale && k <= ef::decscale3)) {
            onlyscales = false;
            usable = true;
        } else if (ok) {
            usable = true;
        }
    }
    // A row with no effects at all passes, because anyeff is still false.
    if (anyeff && !usable && onlyscales) return -40;
    return 1;
}

}  // namespace

// Copies the text between the first '[' and the next ']', cut to 100 characters and to what fits
// in out with its ending zero. The result is 0 and out is empty for a bad row number, an absent
// bracket or an empty pair.
int evtbracketname(int evt, char *out, int size)
{
    out[0] = 0;
    if (evt < 0 || evt >= MAXEVENTS) return 0;
    const char *t = event[evt].text;
    const char *a = std::strchr(t, '[');
    if (!a) return 0;
    const char *b = std::strchr(a + 1, ']');
    if (!b) return 0;
    int n = int(std::min<std::ptrdiff_t>(b - a - 1, 100));
    n = std::min(n, size - 1);
    std::memcpy(out, a + 1, size_t(n));
    out[n] = 0;
    return n > 0;
}

// A chain is a head row followed directly by rows with the chain key, and firing one member blocks
// the others. With head 10 and rows 11 and 12 both at chain 1, one firing of 11 blocks 10 through
// the forward walk and 12 through the backward one. Inserting a row between them would split the
// chain.
int evtunique(int evt)
{
    const int u = evtreq(evt, rk::unique, 0);
    if (u >= 1 && evtuses(evt) >= u) return 0;
    const int d = evtreq(evt, rk::chain, 0);
    if (d >= 1) {
        if (evtuses(evt) >= d) return 0;
        // Going back, the first row without the chain key is the head; its uses are still checked
        // before the walk ends.
        for (int r = evt - 1; r >= 0; r--) {
            if (evtuses(r) >= d) return 0;
            if (evtreq(r, rk::chain, 0) == 0) break;
        }
    }
    // Going forward, each following row brings its own limit, and the first one without the key
    // lies outside the chain.
    for (int r = evt + 1; r < MAXEVENTS && event[r].rarity != evtrare_end; r++) {
        const int k = evtreq(r, rk::chain, 0);
        if (k == 0) break;
        if (evtuses(r) >= k) return 0;
    }
    return 1;
}

// Every target key must hold, except that targmnr and targorder form groups where one match is
// enough. The whole requirement list is walked, so keys about other things reach the default and
// pass.
int evttargtest(int cnr, int evt)
{
    if (cnr < 0 || cnr >= MAXCOMS || evt < 0 || evt >= MAXEVENTS) return 0;
    const int u = com[cnr].unr;
    if (u < 0) return 0;
    const unitrec &x = unit[u];
    const comrec &c = com[cnr];
    int gmnr = g_absent, gord = g_absent;
    const eventrec &e = event[evt];
    for (int i = 0; i < EVTREQS && e.req[i][0] != 0; i++) {
        const int k = int32_t(e.req[i][0]);
        // The affliction masks are compared in 64 bits, so they need the full value and not the
        // one cut to 32.
        const int64_t full = e.req[i][1];
        const int v = int32_t(full);
        bool ok = true;
        switch (k) {
        case rk::targmnr: group(gmnr, basemonster(x.mnr) == basemonster(v)); break;
        case rk::targorder: group(gord, c.hostorder == v); break;
        case rk::targpath1: case rk::targpath1 + 1: case rk::targpath1 + 2: case rk::targpath4:
            // The key carries the level: targpath1 plus 2 wants level 3 in path v. A path number
            // out of range fails here, but passes the targnopath keys below.
            ok = v >= 0 && v < NPATHS && c.path[v] >= k - rk::targpath1 + 1;
            if (!ok) dbg2("  targpath failed %d\n", v);
            break;
        case rk::targnopath1: case rk::targnopath1 + 1: case rk::targnopath1 + 2: case rk::targnopath4:
            ok = v < 0 || v >= NPATHS || c.path[v] < k - rk::targnopath1 + 1;
            if (!ok) dbg2("  targnopath failed %d\n", v);
            break;
        case rk::targgod: ok = pres(v, isgod(u)); break;
        case rk::targprophet: ok = pres(v, kingdom[x.owner >= 0 ? x.owner : 0].prophet == cnr); break;
        case rk::targhumanoid: ok = pres(v, humanoid(u)); break;
        case rk::targmale: ok = v >= 1 ? !isfemale(u) : isfemale(u); break;
        case rk::targundead: ok = pres(v, isundead(u)); break;
        case rk::targdemon: ok = pres(v, isdemon(u)); break;
        case rk::targanimal: ok = pres(v, isanimal(u)); break;
        case rk::targinanimate: ok = pres(v, isinanimate(u)); break;
        case rk::targmindless: ok = pres(v, isfixedmorale(u)); break;
        case rk::targimmobile: ok = pres(v, isimmobile(u)); break;
        case rk::targmagicbeing: ok = pres(v, ismagicbeing(u)); break;
        case rk::targsneaking: {
            bool s = c.hostorder == ho_hide;
            // A unit whose own commander is not hiding still counts as sneaking when the commander
            // of its master hides.
            if (!s && x.master >= 0 && x.master < MAXUNITS && unit[x.master].cnr >= 0)
                s = com[unit[x.master].cnr].hostorder == ho_hide;
            ok = pres(v, s);
            break;
        }
        case rk::targsight: {
            const bool sees = notblind(u) && !isblinded(u);
            ok = v >= 1 ? sees : !sees;
            break;
        }
        case rk::targinsane: ok = pres(v, getunitfx(u, static_cast<ukey>(309)) > 0); break;
        case rk::targaff: ok = (x.affl & uint64_t(full)) == uint64_t(full); break;
        // Refuses only a target that has all the listed afflictions; having some of them still
        // passes.
        case rk::targnoaff: ok = (x.affl & uint64_t(full)) != uint64_t(full); break;
        case rk::targitem: ok = hasitem(cnr, v) != 0; break;
        case rk::targnoitem: ok = hasitem(cnr, v) == 0; break;
        case rk::targfreeslot: ok = freemisc(cnr) > 0; break;
        case rk::targmanygems:
            if (v < 1) {
                dbg("*** bad targmanygems %d\n", v);
                ok = false;
            } else {
                // The die is rolled anew for each commander, so a higher path level makes passing
                // likelier without settling it.
                ok = v < NPATHS && c.path[v] >= dn(20) + 1;
            }
            break;
        case rk::targowner: ok = x.owner == v; break;
        case rk::targnotowner: ok = x.owner != v; break;
        case rk::targally: ok = sameteam(x.owner, v) != 0; break;
        case rk::targnotally: ok = sameteam(x.owner, v) == 0; break;
        case rk::targminmorale: ok = getmorale(u) >= v; break;
        case rk::targmaxmorale: ok = getmorale(u) <= v; break;
        case rk::targminsize: ok = getsize(u) >= v; break;
        case rk::targmaxsize: ok = getsize(u) <= v; break;
        case rk::targnomnr: ok = basemonster(x.mnr) != basemonster(v); break;
        case rk::targnoorder: ok = c.hostorder != v; break;
        default: break;
        }
        if (!ok) return 0;
    }
    return gmnr != g_unmatched && gord != g_unmatched;
}

// Gives -1 when the row needs no target, -2 when it needs one and nobody fits, and otherwise a
// commander drawn evenly among those who fit. The choice is not stored, so a second call for the
// same row may name someone else.
int evttarget(int lnr, int evt)
{
    if (lnr < 0 || lnr >= MAXLAND || evt < 0 || evt >= MAXEVENTS) return -1;
    const eventrec &e = event[evt];
    bool need = evteff(evt, ef::assassin, 0) != 0 || (evt == 0 && e.eff[0][0] == ef::assassin && e.eff[0][1] != 0);
    // Any key from targfirst upward makes a target necessary, even targforeignok, which sets no
    // condition on the commander itself.
    for (int i = 0; i < EVTREQS && e.req[i][0] != 0 && !need; i++)
        if (int32_t(e.req[i][0]) >= rk::targfirst) need = true;
    if (!need) return -1;
    const bool foreign = evtreq(evt, rk::targforeignok, 0) >= 1;
    const int owner = land[lnr].owner;
    static int cand[MAXCOMS];
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        if (unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
        if (!foreign && unit[u].owner != owner) continue;
        if (evttargtest(c, evt)) cand[n++] = c;
    }
    if (n == 0) return -2;
    return cand[rndn(n)];
}

// lnr must be at least 1 and evt a real row; anything else stops the program. Callers should test
// for a result above 0, since refusals are negative numbers and not 0. Requirements run in list
// order and the first failure returns, so how many random numbers a call uses depends on where the
// row fails.
int validevent(int lnr, int evt, int mode)
{
    fatalif(lnr < 1 || lnr >= MAXLAND, "validevent: bad lnr");
    fatalif(evt < 0 || evt >= MAXEVENTS, "validevent: bad evtnr");
    validcalls++;
    const landrec &l = land[lnr];
    const eventrec &e = event[evt];
    const int owner = l.owner;
    if (owner < 0 || owner >= MAXNATIONS) return -1;
    if (e.rarity > 89) return -2;
    // At game creation only rows with pregame may fire, and row 0 never does.
    if (turn == -1 && (evt <= 0 || evtreq(evt, rk::pregame, 0) < 1)) return -3;
    // With a population under 5 a province is passed over by ordinary choices unless the row has
    // pop0ok. Rarities 0, 10 and 13 are exempt.
    if (mode == em_choice && l.population < 5 && e.rarity != 0 && e.rarity != 10 && e.rarity != 13 &&
        evtreq(evt, rk::pop0ok, 0) < 1)
        return -4;
    if (mode == em_choice && isvoid(lnr) && evtreq(evt, rk::voidok, 0) < 1) return -5;
    // Owners below 5 are the independents: rows below rarity 10 need indepok to fire on them,
    // while world rows do not.
    if (owner < 5 && e.rarity < 10 && evtreq(evt, rk::indepok, 0) <= 0) return -6;
    if (mode == em_choice) {
        // A row right after one with a delay effect is its continuation, so an ordinary choice
        // must not take it by itself; em_delayed lets it through. delayskip guards the row two
        // places on.
        if (evt >= 1 && (evteff(evt - 1, ef::delay, -1) >= 0 || evteff(evt - 1, ef::delay25, -1) >= 0 ||
                         evteff(evt - 1, ef::delay50, -1) >= 0))
            return -7;
        if (evt >= 2 && evteff(evt - 2, ef::delayskip, -1) >= 0) return -7;
    }

    int gcode = g_absent, ganycode = g_absent, gfornat = g_absent, ggod = g_absent;
    bool godexcl = false, deflt = false;
    int pathflag = 0;  // 0 unset, 1 met, 2 unmet
    owncoms oc(lnr, owner);
    char bname[128];

    // First pass.
    for (int i = 0; i < EVTREQS && e.req[i][0] != 0; i++) {
        const int k = int32_t(e.req[i][0]);
        const int o = int32_t(e.req[i][1]);
        int64_t p = o;
        // p is the limit with some play: 100 becomes 75 to 124, while -2 to 2 stay exact.
        // Population, unrest, defence and corpses are tested against p, the other keys against o.
        // The result of the second draw is dropped, yet it moves the random sequence on, so
        // removing it would change the rolls that follow.
        if (o < -2 || o > 2) {
            p = (int64_t(o) * (75 + rndn(50)) + 50) / 100;
            rndn(100);
        }
        bool ok = true;
        switch (k) {
        case rk::turn: ok = turn >= o; break;
        case rk::maxturn: ok = turn <= o; break;
        case rk::pregame: ok = turn == -1; break;
        // Only a capital has to wait for the turn; any other province passes at once.
        case rk::capitalturn: ok = turn >= o || !ishome(lnr); break;
        // o counts from the cataclysm turn and may be negative: with the cataclysm at 60 and o -5,
        // the row opens on turn 55.
        case rk::cataclysm: ok = gameinfo.cataclysm >= 1 && turn >= o + gameinfo.cataclysm; break;
        case rk::month: ok = getmonthofyear() == o; break;
        case rk::season: ok = getseason() == o; break;
        case rk::noseason: ok = getseason() != o; break;
        case rk::era: ok = gameinfo.era == o; break;
        case rk::noera: ok = gameinfo.era != o; break;
        // A value of 2 or more wants flag 0x400, 1 wants flag 0x200 and lower values want neither.
        // In each case the owner's controller must not be 2, the value the ai key asks for.
        case rk::story:
            ok = (o >= 2 ? (gameinfo.gameflags & 0x400) != 0 : o == 1 ? (gameinfo.gameflags & 0x200) != 0 : true) &&
                 kingdom[owner].controller != 2;
            break;
        case rk::ai: ok = o >= 1 ? kingdom[owner].controller == 2 : kingdom[owner].controller != 2; break;
        case rk::deflt:
            // Passes as a fallback, when no counted event has struck the province this turn. deflt
            // is noted even so, because em_second refuses rows that lack the key.
            ok = mode == em_second && evtinland[lnr] == 0;
            deflt = true;
            break;
        case rk::arenadone: ok = o < 0 ? true : o == 0 ? arenafights == 0 : arenafights >= 1; break;
        // The roll stands before the mode test, so a forced event uses up a random number as well.
        // The chance keys below keep the same order.
        case rk::rare: ok = rndn(100) < o || mode == em_forced; break;
        case rk::turnchance: ok = rndn(100) < o + turn || mode == em_forced; break;
        case rk::luckchance: ok = rndn(100) < o - getscale(lnr, sc_misfortune) || mode == em_forced; break;
        case rk::unluckchance: ok = rndn(100) < o + getscale(lnr, sc_misfortune) || mode == em_forced; break;
        case rk::chaoschance: ok = rndn(100) < o + getscale(lnr, sc_turmoil) || mode == em_forced; break;
        // The stronger the owner's hold, the likelier the failure: with o 10 and fd 4 the row
        // fails 4 times in 10. With fd at 0 or less it passes.
        case rk::domfailchance: ok = o <= 0 || !(rndn(o) < fd(owner, lnr)) || mode == em_forced; break;
        case rk::attrchance: ok = rndn(100) < o * worldattr696() || mode == em_forced; break;
        case rk::domchance: ok = rndn(100) < o * std::max<int>(l.domstr, 0); break;
        case rk::preach: {
            int w = 0;
            // Adds up path 9, the one pathholy tests, over the owner's preaching commanders:
            // levels 2 and 1 with o 5 give 15 percent.
            for (int c = 0; c < oc.count(); c++)
                if (com[oc.at(c)].hostorder == ho_preach) w += com[oc.at(c)].path[9];
            // A value the mod accepts but that means nothing fails here.
            ok = o >= 1 && rndn(100) < o * w;
            break;
        }
        case rk::minpop: ok = l.population >= p; break;
        case rk::maxpop: ok = l.population <= p; break;
        case rk::minunrest: ok = mode == em_forced || l.unrest >= p; break;
        case rk::maxunrest: ok = mode == em_forced || l.unrest <= p; break;
        case rk::mindef: ok = l.pd >= p; break;
        case rk::maxdef: ok = l.pd <= p; break;
        case rk::mincorpses: ok = corpses(lnr) + corpses2(lnr) >= p; break;
        case rk::maxcorpses: ok = corpses(lnr) + corpses2(lnr) <= p; break;
        case rk::gold: ok = kingdom[owner].gold >= o; break;
        case rk::gem: ok = o >= 0 && o <= 8 && kingdom[owner].gems[o] >= 1; break;
        // Asking for a lab with 1 also asks that the owner holds the fort, so a lab whose fort is
        // in other hands does not count. temple works alike.
        case rk::lab: ok = l.lab == o && (o != 1 || l.fortowner == owner); break;
        case rk::temple: ok = l.temple == o && (o != 1 || l.fortowner == owner); break;
        case rk::fort: ok = pres(o, l.fortnr > 0); break;
        case rk::land: ok = pres(o, !(landmap[lnr].terrain & tbit(tb_sea))); break;
        case rk::coast: ok = (o == 1) == (iscoastal(lnr) != 0); break;
        case rk::freshwater: ok = pres(o, landmap[lnr].terrain & tbit(tb_freshwater)); break;
        case rk::swamp: ok = pres(o, landmap[lnr].terrain & tbit(tb_swamp)); break;
        case rk::waste: ok = pres(o, landmap[lnr].terrain & tbit(tb_waste)); break;
        case rk::farm: ok = pres(o, landmap[lnr].terrain & tbit(tb_farm)); break;
        case rk::cave: ok = pres(o, landmap[lnr].terrain & tbit(tb_cave)); break;
        case rk::terrainbit35: ok = pres(o, landmap[lnr].terrain & tbit(35)); break;
        case rk::forest: {
            const uint64_t t = landmap[lnr].terrain;
            // Forest in the sea or in a cave does not count, so such a province passes when o is
            // 0. mountain leaves out the same two.
            ok = pres(o, (t & tbit(tb_forest)) && !(t & (tbit(tb_sea) | tbit(tb_cave))));
            break;
        }
        case rk::mountain: {
            const uint64_t t = landmap[lnr].terrain;
            ok = pres(o, (t & (tbit(tb_highlands) | tbit(tb_mountains))) && !(t & (tbit(tb_sea) | tbit(tb_cave))));
            break;
        }
        case rk::nativesoil: {
            const bool sea = landmap[lnr].terrain & tbit(tb_sea);
            ok = sea ? isseanation(owner) != 0 : isseanation(owner) == 0;
            break;
        }
        // For a type other than 0 a capital fails even when its type matches.
        case rk::poptype: ok = pres(o, l.popnr == o && !ishome(lnr)); break;
        case rk::freesites: {
            int f = 0;
            for (int s : l.sites) f += s == 0;
            ok = f >= o;
            break;
        }
        case rk::nositenbr: ok = !hassite(lnr, o); break;
        case rk::capital: ok = pres(o, ishome(lnr)); break;
        case rk::owncapital: ok = pres(o, kingdom[owner].capital == lnr); break;
        case rk::nearbycapital: ok = pres(o, selfornbr(lnr, [](int x) { return ishome(x); })); break;
        case rk::thronesite: ok = pres(o, landhasthrone(lnr) != 0); break;
        case rk::nearbythrone: ok = pres(o, selfornbr(lnr, [](int x) { return landhasthrone(x) != 0; })); break;
        case rk::claimable:
            ok = l.claimed <= 0 && landsiteattr(lnr, static_cast<nkey>(276), 1, 1) > 0;
            break;
        case rk::siege:
            // With 0 the land's owner must also hold the fort, with 1 someone else must. Any other
            // value stops the program.
            fatalif(o != 0 && o != 1, "bad req_siege");
            ok = o == 0 ? l.fortowner == owner : l.fortowner != owner;
            break;
        case rk::site: case rk::foundsite: case rk::hiddensite: case rk::nearbysite:
        case rk::claimedthrone: case rk::unclaimedthrone: {
            // These keys take the site's name from the brackets in the event text. The value tells
            // wanted from unwanted for site, foundsite and hiddensite, and is not read for the
            // other three. An unknown name refuses the row with -20.
            evtbracketname(evt, bname, sizeof bname);
            const int snr = sitename2nr(bname);
            if (snr <= 0) {
                dbg("*** no site called %s (%.35s)\n", bname, e.text);
                return -20;
            }
            bool claimed = false;
            if (k == rk::site) ok = pres(o, hassite(lnr, snr));
            else if (k == rk::foundsite) ok = pres(o, landhassite(owner, lnr, snr, 1, 0) != 0);
            else if (k == rk::hiddensite) ok = pres(o, landhassite(owner, lnr, snr, 0, 1) != 0);
            else if (k == rk::nearbysite) ok = selfornbr(lnr, [snr](int x) { return hassite(x, snr); });
            else if (k == rk::claimedthrone) ok = sitewhere(snr, &claimed) > 0 && claimed;
            else ok = sitewhere(snr, &claimed) > 0 && !claimed;
            break;
        }
        // domstr gives the strength whoever it belongs to, and fd above 0 shows that it is the
        // owner's, so both have to be tested.
        case rk::dominion: ok = l.domstr >= o && fd(owner, lnr) > 0; break;
        case rk::maxdominion:
            // A limit of 0 or more also passes where the dominion is not the owner's. A negative
            // limit demands that case: -3 wants a strength of at least 3 that is not the owner's.
            if (o >= 0) ok = l.domstr <= o || fd(owner, lnr) <= 0;
            else ok = fd(owner, lnr) <= 0 && l.domstr >= -o;
            break;
        case rk::mydominion: ok = o == 1 ? fd(owner, lnr) > 0 : o == 0 ? fd(owner, lnr) <= 0 : true; break;
        case rk::domowner: ok = l.domnation == o && l.domstr > 0; break;
        case rk::nation: ok = o >= 0 && o < MAXNATIONS && kingdom[o].controller > 0; break;
        case rk::nonation: ok = o >= 0 && o < MAXNATIONS && kingdom[o].controller <= 0; break;
        case rk::fornation: group(gfornat, owner == o); break;
        case rk::notfornation: ok = o >= 0 && o < MAXNATIONS && owner != o; break;
        case rk::notforally: ok = o >= 0 && o < MAXNATIONS && !sameteam(owner, o); break;
        case rk::fullowner:
            ok = o >= 0 && o < MAXNATIONS && owner == o && l.fortowner == o && fd(o, lnr) > 0;
            break;
        case rk::researcher: {
            bool f = false;
            for (int c = 0; c < oc.count() && !f; c++) f = com[oc.at(c)].hostorder == ho_research;
            ok = f;
            break;
        }
        case rk::humanoidres: {
            bool f = false;
            for (int c = 0; c < oc.count() && !f; c++)
                f = com[oc.at(c)].hostorder == ho_research && humanoid(com[oc.at(c)].unr);
            ok = f;
            break;
        }
        // Path 9 is left out of the sum, so a commander whose only levels are in it does not
        // matter here.
        case rk::nopathall: ok = noownerpath(oc, 0, 8, o); break;
        case rk::noelemental: ok = noownerpath(oc, 0, 3, o); break;
        case rk::nosorcery: ok = noownerpath(oc, 4, 7, o); break;
        case rk::ench: { int s; ok = enchhere(o, lnr, &s); break; }
        case rk::noench: { int s; ok = !enchhere(o, lnr, &s); break; }
        // The enchantment found must also be aimed at this province. The keys after this one look
        // at the nation that cast it instead.
        case rk::enchhere: { int s; ok = enchhere(o, lnr, &s) && ench[s].target == lnr; break; }
        case rk::myench: { int s; ok = enchhere(o, lnr, &s) && ench[s].castnation == owner; break; }
        case rk::friendlyench: { int s; ok = enchhere(o, lnr, &s) && sameteam(ench[s].castnation, owner); break; }
        case rk::hostileench: { int s; ok = enchhere(o, lnr, &s) && !sameteam(ench[s].castnation, owner); break; }
        case rk::enchdom: {
            int s;
            ok = enchhere(o, lnr, &s) && ench[s].castnation >= 0 && fd(ench[s].castnation, lnr) > 0;
            break;
        }
        // Several code keys are alternatives, and anycode keys form a separate group, so a row
        // with both kinds needs a match in each.
        case rk::code: group(gcode, provcode(lnr) == o); break;
        case rk::notcode: ok = provcode(lnr) != o; break;
        case rk::anycode: group(ganycode, anyprovcode(o)); break;
        case rk::notanycode: ok = !anyprovcode(o); break;
        // The province itself and neighbours of any owner count. nearowncode accepts a neighbour
        // only when it has the same owner.
        case rk::nearbycode: ok = selfornbr(lnr, [o](int x) { return provcode(x) == o; }); break;
        case rk::nearowncode: {
            ok = provcode(lnr) == o;
            for (int j = 0; j < MAXNBR && !ok && landmap[lnr].nbr[j] > 0; j++) {
                const int b = landmap[lnr].nbr[j];
                ok = !(landmap[lnr].nbrflag[j] & bf_impassable) && land[b].owner == owner && provcode(b) == o;
            }
            break;
        }
        // A number outside 1 to 9999 fails all four variable tests, varzero included, before
        // evtvar is called.
        case rk::varpos: ok = o >= 1 && o <= 9999 && evtvar(o) > 0; break;
        case rk::varzero: ok = o >= 1 && o <= 9999 && evtvar(o) == 0; break;
        case rk::varone: ok = o >= 1 && o <= 9999 && evtvar(o) == 1; break;
        case rk::varneg: ok = o >= 1 && o <= 9999 && evtvar(o) < 0; break;
        // Both keys lead to one test, because evtunique reads the limits from the rows themselves
        // and looks along the chain.
        case rk::unique: case rk::chain: ok = evtunique(evt) != 0; break;
        // The count starts over when rle clears the turn's counts, so o is a limit for the month
        // across all provinces.
        case rk::permonth: ok = evtfiredturn[evt] < o; break;
        case rk::worlditem: case rk::noworlditem: {
            bool f = false;
            for (int c = 0; c <= highestcom && c < MAXCOMS && !f; c++)
                if (com[c].unr >= 0 && unit[com[c].unr].hp > 0) f = hasitem(c, o) != 0;
            // Labs are searched once no living commander carries the item. The test for o above 0
            // keeps item 0 from matching an empty lab slot.
            for (int n = 0; n < MAXNATIONS && !f; n++)
                for (int s = 0; s < LABITEMS && !f; s++) f = kingdom[n].labitem[s] == o && o > 0;
            ok = k == rk::worlditem ? f : !f;
            break;
        }
        case rk::godismnr:
            if (owner < 5) ok = false;
            else group(ggod, godbase(owner) == basemonster(o));
            break;
        // One match here refuses the row whatever else holds, while for godismnr one match among
        // several keys is enough to pass.
        case rk::godisnotmnr:
            if (owner < 5) ok = false;
            else if (godbase(owner) == basemonster(o)) godexcl = true;
            break;
        case rk::godalive: {
            if (owner < 5) { ok = false; break; }
            const int g = kingdom[owner].god;
            const bool alive = g >= 0 && com[g].unr >= 0 && unit[com[g].unr].hp > 0 && unit[com[g].unr].lnr > 0;
            ok = o >= 1 ? alive : !alive;
            break;
        }
        case rk::prophet: {
            if (owner < 5) { ok = false; break; }
            const int pc = kingdom[owner].prophet;
            ok = pc >= 0 && pc < MAXCOMS && com[pc].unr >= 0 && unit[com[pc].unr].hp > 0 && unit[com[pc].unr].lnr > 0;
            break;
        }
        case rk::listedmnr: ok = listed(lnr, o, owner, true); break;
        case rk::listedmnr2: ok = listed(lnr, o, owner, false); break;
        // Keys that belong to a run are decoded here. Keys for the second pass and for the target
        // also arrive here and pass untouched, while an unknown key from 300 upward stops the
        // program.
        default:
            if (k >= rk::pathfire && k <= rk::pathholy) {
                pathflag = ownpath(oc, k - rk::pathfire, o) ? 1 : 2;
            } else if (k >= rk::orpathfire && k <= rk::orpathholy) {
                // An alternative is tried only while no path is met: a failed pathfire leaves 2,
                // and an orpathfire that holds then turns it into 1.
                if (pathflag != 1) pathflag = ownpath(oc, k - rk::orpathfire, o) ? 1 : 2;
            } else if (k >= rk::nopathfire && k <= rk::nopathholy) {
                ok = !ownpath(oc, k - rk::nopathfire, o);
            } else if (k >= rk::chaos && k <= rk::unmagic) {
                // The two runs are opposite directions of the same scales: chaos with 2 wants
                // scale 0 at 2 or more, order with 2 wants it at -2 or less.
                ok = mode == em_forced || getscale(lnr, k - rk::chaos) >= o;
            } else if (k >= rk::order && k <= rk::magic) {
                ok = mode == em_forced || getscale(lnr, k - rk::order) <= -o;
            } else if (k >= 300) {
                fatal("Unknown req_%d for event %d (%s)\n", k, evt, e.text);
            }
            break;
        }
        // The key can be read back from the result: -107 is a failed maxunrest, key 7.
        if (!ok) return -100 - k;
    }
    // Groups can be judged only after the whole list, because a later key may still bring the
    // match.
    if (gcode == g_unmatched || ganycode == g_unmatched || gfornat == g_unmatched || ggod == g_unmatched ||
        godexcl || pathflag == 2)
        return -8;
    if (mode == em_second && !deflt) return -9;
    // Only -2 refuses the row; -1 means that it needs no target. The commander drawn here is not
    // passed on.
    if (evttarget(lnr, evt) == -2) return -10;

    // Second pass.
    for (int i = 0; i < EVTREQS && e.req[i][0] != 0; i++) {
        // The monster searches may walk every unit, so they wait until the other requirements, the
        // groups and the target have passed.
        const int k = int32_t(e.req[i][0]);
        int v = int32_t(e.req[i][1]);
        if (v < -3 || v > 3) v = int(int64_t(v) * (75 + rndn(50)) / 100);
        bool ok = true;
        switch (k) {
        // The troop limit has play as well: 20 is tested as 15 to 24.
        case rk::mintroops: ok = mc(-1, lnr, owner, 1, 0) >= v; break;
        case rk::maxtroops: ok = mc(-1, lnr, owner, 1, 0) <= v; break;
        // A negative value sets no condition, 0 wants no living commander of the owner here, and 1
        // or more wants at least one, however large the value.
        case rk::commander: ok = v < 0 ? true : v >= 1 ? oc.count() > 0 : oc.count() == 0; break;
        case rk::monster: ok = livingbase(basemonster(v), lnr, 1); break;
        case rk::twomonsters: ok = livingbase(basemonster(v), lnr, 2); break;
        case rk::fivemonsters: ok = livingbase(basemonster(v), lnr, 5); break;
        case rk::nomonster: ok = !livingbase(basemonster(v), lnr, 1); break;
        case rk::mnr: ok = livingbase(basemonster(v), -1, 1); break;
        case rk::nomnr: ok = !livingbase(basemonster(v), -1, 1); break;
        case rk::deadmnr: ok = anyrecord(basemonster(v)); break;
        default: break;
        }
        if (!ok) return -200 - k;
    }
    // A row that asks for a province code other than 0 skips the effect check, so it can fire even
    // when its scale changes would move nothing.
    if (evt > 0 && evtreq(evt, rk::code, 0) != 0) return 1;
    return effectcheck(lnr, evt, owner);
}
