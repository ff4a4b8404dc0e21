// The effects of an event on the treasury, the province, the scales, gems,
// sites, codes, delays and the world.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "events/arena/arena.h"
#include "events/delayed.h"
#include "events/engine/effctx.h"
#include "events/engine/keys.h"
#include "events/engine/process.h"
#include "events/engine/valid.h"
#include "events/nbors.h"
#include "magic/items/ench.h"
#include "magic/spells/magicpaths.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/calendar.h"
#include "world/game/evtstate.h"
#include "world/magic/enchquery.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/event.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// The shift must be done in 64 bits, as terrain bits up to 60 are used.
constexpr uint64_t tbit(int b) { return uint64_t{1} << b; }

// Clamps while still in 64 bits, so a value too large for an int is capped instead of wrapping
// when narrowed.
int clampi(int64_t v, int lo, int hi) { return int(std::clamp<int64_t>(v, lo, hi)); }

// An effect line tells a change: none where nothing changed, and a loss
// with its own minus sign ("Gold -102", never "Gold +-102").
void evchange(effctx &x, const char *what, int64_t value, const char *unit = "")
{
    if (value == 0) return;
    evline(x, "%s%+d%s\n", what, clampi(value, INT32_MIN, INT32_MAX), unit);
}

// The treasury stops at 0 and at the int32 maximum, but the line tells the amount asked for: a
// nation with 50 gold hit by -102 ends at 0 and reads "Gold -102".
void addgold(effctx &x, int64_t amount)
{
    int32_t &g = kingdom[x.actor].gold;
    g = clampi(int64_t(g) + amount, 0, INT32_MAX);
    evchange(x, "Gold ", amount);
}

void givegems(effctx &x, int type, int n)
{
    // Group rolls in gemgift can come out at 0; they end here without a gift or a line.
    if (n <= 0) return;
    kingdom[x.actor].gems[type] += n;
    // The month's gem income (magic folder) counts event gifts too.
    monthgems[x.actor][type] = int16_t(monthgems[x.actor][type] + n);
    evline(x, "%s %+d\n", gemname(type), n);
}

// The gem types of a group value; 0 when the value is no group.
int groupof(int64_t c, int *types)
{
    // The caller's array needs room for nine types, since group 53 fills 0..8.
    int n = 0;
    if (c == 51) for (int t = 0; t <= 3; t++) types[n++] = t;
    else if (c == 52) for (int t = 4; t <= 8; t++) types[n++] = t;
    else if (c == 53) for (int t = 0; t <= 8; t++) types[n++] = t;
    else if (c == 56) for (int t = 0; t <= 7; t++) types[n++] = t;
    return n;
}

void gemgift(effctx &x, int key, int64_t c)
{
    const int k = key >= ef::force1d3vis ? key - 11 : key;  // the force keys act as the plain ones
    if (k == ef::allvis) {
        fatalif(c < 1, "bad allvis");
        // Type 8 gets nothing from this key; the loop stops at 7, like group 56.
        for (int t = 0; t <= 7; t++) {
            kingdom[x.actor].gems[t] += int(c);
            monthgems[x.actor][t] = int16_t(monthgems[x.actor][t] + c);
        }
        evchange(x, "", c, " of all gem types");
        return;
    }
    int types[9];
    const int n = groupof(c, types);
    if (n == 0) {
        fatalif(c < -1 || c > 9, "bad vis");
        // -1 draws one type at random. A 9 passes the check above and is capped to type 8 when
        // given.
        const int t = c == -1 ? rndn(9) : int(c);
        int amount = 0;
        switch (k) {
        case ef::vis1d3: amount = dn(3); break;
        case ef::vis1d6: amount = dn(6); break;
        case ef::vis2d4: amount = dn(4) + dn(4); break;
        case ef::vis2d6: amount = dn(6) + dn(6); break;
        case ef::vis3d6: amount = dn(6) + dn(6) + dn(6); break;
        case ef::vis4d6: amount = dn(6) + dn(6) + dn(6) + dn(6); break;
        default: break;
        }
        givegems(x, std::min(t, 8), amount);
        return;
    }
    // The 3d6 and 4d6 keys are defined for single types only; a group value with them stops the
    // program.
    fatalif(k == ef::vis3d6 || k == ef::vis4d6, "bad vis");
    bool any = false;
    for (int i = 0; i < n; i++) {
        const int t = types[i];
        int amount = 0;
        switch (k) {
        case ef::vis1d3: {
            // In a group each die counts one less, so 1d3 gives 0..2 of a type and some types may
            // get none.
            amount = dn(3) - 1;
            const bool last = (c == 56 && t == 6) || (c != 56 && i == n - 1);
            // Keeps a 1d3 group gift from coming out empty: if group 51 rolls 0 for types 0, 1 and
            // 2 and 0 again for type 3, type 3 gets one gem.
            if (last && !any && amount < 1) amount = 1;
            break;
        }
        case ef::vis1d6: amount = dn(6) - 1; break;
        case ef::vis2d4:
            amount = dn(4) + dn(4) - 2;
            // 2d4 less 2 can be 0; groups 51 and 52 then still give one gem of the type.
            if ((c == 51 || c == 52) && amount < 1) amount = 1;
            break;
        case ef::vis2d6: amount = dn(6) + dn(6) - 2; break;
        default: break;
        }
        if (amount > 0) any = true;
        givegems(x, t, amount);
    }
}

void gemlosses(effctx &x, int key, int64_t c)
{
    int types[9];
    // Losses know only the groups 53 and 56; any other value must be a single type 0..9, with 9
    // taken as 8.
    int n = (c == 53 || c == 56) ? groupof(c, types) : 0;
    // -2 tells gemloss to take from the treasury alone; otherwise commanders in this province may
    // have to pay the rest.
    const int place = key == ef::treasurygemloss ? -2 : x.lnr;
    if (n == 0) {
        fatalif(c < 0 || c > 9, "bad vis");
        types[0] = int(std::min<int64_t>(c, 8));
        n = 1;
    }
    for (int i = 0; i < n; i++) {
        int amount;
        if (n == 1) {
            // A single type loses 2d6, 3d6 or 4d6 by key. Spread over a group, each type loses the
            // smaller 1d3, 1d6 or 2d4. The treasury key rolls the middle amount.
            amount = key == ef::smallgemloss ? dn(6) + dn(6) : key == ef::largegemloss ? dn(6) + dn(6) + dn(6) + dn(6)
                                                                                   : dn(6) + dn(6) + dn(6);
        } else {
            amount = key == ef::smallgemloss ? dn(3) : key == ef::largegemloss ? dn(4) + dn(4) : dn(6);
        }
        int fromcoms = 0;
        // gemloss may find less than was rolled, so the lines below tell what was really taken.
        // The commanders' part is included in that total, not added to it.
        const int took = gemloss(x.actor, place, types[i], amount, &fromcoms);
        if (took <= 0) continue;
        if (fromcoms > 0) evline(x, "%s -%d (%d from commanders)\n", gemname(types[i]), took, fromcoms);
        else evline(x, "%s -%d\n", gemname(types[i]), took);
    }
}

// A value of -1 means the site is named in the event's bracket text. The answer is 0 when that
// name matches no site, which callers treat as nothing to do.
int siteof(effctx &x, int64_t c)
{
    if (c != -1) return int(c);
    char name[128];
    evtbracketname(x.evt, name, sizeof name);
    const int s = sitename2nr(name);
    return s > 0 ? s : 0;
}

void worldscale(effctx &x, int scale, int step, bool falling)
{
    for (int l = 1; l <= highestland && l < MAXLAND; l++) scalechange(l, scale, step);
    // The number printed is the size of the step, with the direction told by the scale name: a
    // step of -2 reads +2 of the falling name.
    evline(x, "Worldwide: %s +%d\n", scalename(scale, falling), step < 0 ? -step : step);
}

void worldench(int enchnr)
{
    // World events put their enchantment in force over the whole world,
    // without a caster that could fail it.
    newench(enchnr, -1, -2, 1);
}

}  // namespace

int evtnation(const effctx &x, int64_t value)
{
    if (value == -1) return x.other;
    if (value == -3) {
        const int f = land[x.lnr].fortowner;
        // Without a valid fort holder the acting nation stands in, so the answer can still be used
        // as a nation.
        return f >= 0 && f < MAXNATIONS ? f : x.actor;
    }
    if (value < 0) return x.actor;
    // A number too high is capped to the last nation rather than indexing past the table.
    return int(std::min<int64_t>(value, MAXNATIONS - 1));
}

// The treasury pays first, then the commanders in slot order until nothing is owed. An lnr of -2
// spares the commanders, another negative value takes from them in every province, and 0 or more
// only from those in that province. With 10 to lose, 6 in the treasury and one commander carrying
// 3, it answers 9 and sets fromcoms to 3.
int gemloss(int nation, int lnr, int type, int amount, int *fromcoms)
{
    *fromcoms = 0;
    if (nation < 0 || nation >= MAXNATIONS || type < 0 || type > 8 || amount <= 0) return 0;
    kingdomrec &k = kingdom[nation];
    // The inner maximum treats a negative store as empty, so the loss can't turn into a gain.
    const int t = std::min(amount, std::max(k.gems[type], 0));
    k.gems[type] -= t;
    // Only the treasury's share goes into the month's income; what commanders lose is left out.
    monthgems[nation][type] = int16_t(monthgems[nation][type] - t);
    int owed = amount - t;
    if (owed > 0 && lnr != -2) {
        for (int c = 0; c <= highestcom && c < MAXCOMS && owed > 0; c++) {
            const int u = com[c].unr;
            if (u < 0 || unit[u].hp <= 0 || unit[u].owner != nation) continue;
            const int ul = unit[u].lnr;
            if (ul < 1 || (lnr >= 0 && ul != lnr)) continue;
            // A commander's gems are within reach only where his nation holds the fort and the
            // province has a lab.
            if (land[ul].fortowner != nation || !land[ul].lab) continue;
            const int take = std::min<int>(owed, com[c].gems[type]);
            com[c].gems[type] = uint8_t(com[c].gems[type] - take);
            owed -= take;
            *fromcoms += take;
        }
    }
    return amount - owed;
}

int founditemsmsg(int lnr, int type, int count)
{
    if (lnr < 1 || lnr >= MAXLAND || type < 0 || type > 8) return 0;
    const int f = land[lnr].fortowner;
    // Only a nation from 5 up that both owns the province and holds its fort is told; the count is
    // answered either way.
    if (f > 4 && f < MAXNATIONS && land[lnr].owner == f) {
        const int m = newmsg(-1, f, 1, lnr);
        t2msg(m, "%d %s were found in %s and safely transported to our lab.", count, gemname(type), land[lnr].name);
    }
    return count;
}

// Takes pct percent of the population away and settles half of them in a neighbouring province.
// With population 2000 and pct 10, 200 leave and 100 arrive. Population counts tens of people, so
// the message reads n * 5, here 1000. Answers the neighbour drawn, which is not above 0 when none
// was found; the people leave even then.
int migrate(int lnr, int pct)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "migrate: bad lnr");
    landrec &l = land[lnr];
    const int pop = l.population;
    const int n = pct * pop / 100;
    l.population = int16_t(std::max(0, pop - n));
    int to = randpassnbor(lnr);
    // A neighbour of the same owner is drawn again up to twice; the third draw stands whoever owns
    // it.
    if (to > 0 && land[to].owner == l.owner) to = randpassnbor(lnr);
    if (to > 0 && land[to].owner == l.owner) to = randpassnbor(lnr);
    if (to > 0 && n > 0) {
        // The ceiling of 30000 keeps the sum inside the 16-bit field.
        land[to].population = int16_t(std::clamp(land[to].population + pct * pop / 200, 0, 30000));
        if (n > 50 && land[to].owner >= 0) {
            const int m = newmsg(-1, land[to].owner, 1, to);
            t2msg(m, "An unexpected event has occured in %s.\n\n A huge number of people have suddenly immigrated to "
                     "this province\n##EFF\nPopulation +%d\n",
                  land[to].name, n * 5);
        }
    }
    return to;
}

// Runs one effect of an event. Unit effects get the first chance, and a key they handle ends here.
// Gem and scale keys are then caught as ranges, which relies on their order in the key list, and
// the rest go through the switch. Keys without a case are silently ignored, so modifier keys can
// pass through.
void applyeffect(effctx &x, int k, int64_t c, int64_t v, int64_t w)
{
    landrec &l = land[x.lnr];
    // False for a world event, which silences several province lines below and skips some province
    // effects altogether.
    const bool prov = !x.worldevent;
    if (applyuniteffect(x, k, c, v, w)) return;
    if ((k >= ef::vis1d3 && k <= ef::allvis) || (k >= ef::force1d3vis && k <= ef::forceallvis)) {
        gemgift(x, k, c);
        return;
    }
    if (k >= ef::smallgemloss && k <= ef::treasurygemloss) {
        gemlosses(x, k, c);
        return;
    }
    if (k >= ef::incscale && k <= ef::decscale3) {
        static const char *bad[6] = {"bad event_incscale",  "bad event_incscale2", "bad event_incscale3",
                                     "bad event_decscale",  "bad event_decscale2", "bad event_decscale3"};
        fatalif(c < 0 || c > 5, bad[k - ef::incscale]);
        // The step comes from the key's place in the range: incscale2 gives +2 and decscale3 gives
        // -3.
        const int step = k <= ef::incscale3 ? k - ef::incscale + 1 : -(k - ef::decscale + 1);
        // In a world event the one-step and two-step keys do nothing to the province; the
        // three-step keys still act.
        if (!prov && (k == ef::incscale || k == ef::incscale2 || k == ef::decscale || k == ef::decscale2)) return;
        const int done = scalechange(x.lnr, int(c), step);
        // Tells the change scalechange answers, not the step asked for, and nothing when that is
        // 0.
        if (done != 0) evline(x, "%s +%d\n", scalename(int(c), step < 0), done < 0 ? -done : done);
        return;
    }
    if (k >= ef::worldincscale && k <= ef::worlddecscale3) {
        static const char *bad[6] = {"bad event_worldincscale",  "bad event_worldincscale2", "bad event_worldincscale3",
                                     "bad event_worlddecscale",  "bad event_worlddecscale2", "bad event_worlddecscale3"};
        fatalif(c < 0 || c > 5, bad[k - ef::worldincscale]);
        const int step = k <= ef::worldincscale3 ? k - ef::worldincscale + 1 : -(k - ef::worlddecscale + 1);
        worldscale(x, int(c), step, step < 0);
        return;
    }
    switch (k) {
    // The gold keys differ in which value they use: the plain ones take the spread w, the exact
    // ones the stored c, and the bonus w plus half of c.
    case ef::gold: case ef::forcegold: addgold(x, w); break;
    case ef::exactgold: case ef::forceexactgold: addgold(x, c); break;
    case ef::goldbonus: addgold(x, w + c / 2); break;
    case ef::taxboost: {
        // Here c is a percentage, and the line shows that percentage rather than the gold it
        // brought.
        const int64_t g = c * gi(x.lnr, x.actor) / 100;
        kingdom[x.actor].gold = clampi(int64_t(kingdom[x.actor].gold) + g, 0, INT32_MAX);
        evchange(x, "Tax ", c, "%");
        break;
    }
    case ef::landgold:
        l.lval1 = int16_t(l.lval1 + c);
        evchange(x, "Province income ", c);
        break;
    case ef::landprod:
        l.lval2 = int16_t(l.lval2 + c);
        evchange(x, "Province resource ", c);
        break;
    case ef::kill: {
        // c is a percentage: with population 2000 and c 10, 200 are taken off and added to the
        // corpses, and the line reads 2000 because population counts tens.
        const int n = std::max<int>(0, int(c * l.population / 100));
        l.population = int16_t(l.population - std::min<int>(n, l.population));
        corpses(x.lnr) = int16_t(std::min(32767, corpses(x.lnr) + n));
        if (prov && n > 0) evline(x, "Population -%d\n", n * 10);
        break;
    }
    case ef::killpop: {
        // Here v is a head count in population units, not a percentage; it can't exceed those
        // present, and a negative spread kills nobody.
        const int n = v < 0 ? 0 : int(std::min<int64_t>(v, l.population));
        l.population = int16_t(l.population - n);
        corpses(x.lnr) = int16_t(std::min(32767, corpses(x.lnr) + n));
        if (prov && n > 0) evline(x, "Population -%d\n", n * 10);
        break;
    }
    case ef::incpop: {
        const int before = l.population;
        if (v > 0) l.population = int16_t(std::min<int64_t>(30000, l.population + v));
        // The line tells the growth left after the 30000 ceiling, and a stored value of 0 keeps it
        // silent.
        if (c != 0) evchange(x, "Population ", (l.population - before) * 10);
        break;
    }
    case ef::emigration: {
        // Worked out before migrate, which lowers the population this figure is based on.
        const int n = int(c * l.population / 100);
        migrate(x.lnr, int(c));
        if (n > 0) evline(x, "%d people left\n", n * 10);
        break;
    }
    case ef::unrest: {
        const int before = l.unrest;
        // Unrest stays within 0..500, and the line tells the real change: -30 on an unrest of 20
        // reads -20.
        l.unrest = int16_t(std::clamp<int64_t>(l.unrest + std::max<int64_t>(v, -l.unrest), 0, 500));
        if (prov) evchange(x, "Unrest ", l.unrest - before);
        break;
    }
    case ef::defence: {
        const int before = l.pd;
        // Defence can't exceed 100 or the population figure, so a province with population 40
        // holds at most 40.
        l.pd = uint8_t(std::clamp<int64_t>(l.pd + c, 0, std::min<int>(100, std::max<int>(l.population, 0))));
        evchange(x, "Defence ", l.pd - before);
        break;
    }
    case ef::inccorpses: {
        int16_t &cp = corpses(x.lnr);
        // A loss is limited to the corpses there: -50 with 30 present leaves 0, while the line
        // still tells the -50.
        const int64_t d = std::max<int64_t>(v, -cp);
        cp = int16_t(std::clamp<int64_t>(cp + d, -32768, 32767));
        if (v > 0) evline(x, "Corpses +%d\n", int(v));
        else if (v < 0) evline(x, "Corpses %d\n", int(v));
        break;
    }
    case ef::setpoptype:
        if (l.popnr != c) {
            l.popnr = int16_t(c);
            evline(x, "Population type changed\n");
        }
        break;
    case ef::lab:
        if (l.lab != c) {
            l.lab = uint8_t(c);
            if (prov) evline(x, c ? "Lab gained\n" : "Lab destroyed\n");
        }
        break;
    case ef::temple:
        if (l.temple != c) {
            l.temple = uint8_t(c);
            if (prov) evline(x, c ? "Temple gained\n" : "Temple destroyed\n");
        }
        break;
    case ef::fort:
        // An existing fort is left as it is. Clearing the two building fields drops any
        // construction under way.
        if (l.fortnr == 0) {
            l.fortnr = uint8_t(c);
            l.fortbuild = 0;
            l.fortprogress = 0;
            evline(x, "Fortification gained\n");
        }
        break;
    case ef::revolt:
        // Nation 0 takes both the land and the fort. Defence and temple go, while the lab and the
        // fort itself stay.
        l.owner = 0;
        l.fortowner = 0;
        l.pd = 0;
        l.temple = 0;
        evline(x, "Province lost\n");
        break;
    case ef::incdom:
        if (l.domnation >= 0) {
            l.domstr = int8_t(std::clamp<int64_t>(l.domstr + c, 0, 10));
            // Strength 0 must go with domnation -1; newdom and worldincdom keep the same rule.
            if (l.domstr == 0) l.domnation = -1;
        }
        evchange(x, "Dominion ", c);
        break;
    case ef::newdom: {
        // domnation holds the kingdom's nationnr, not its index in the kingdom table, so the two
        // must not be compared directly.
        const int r = x.recv >= 0 && x.recv < MAXNATIONS ? kingdom[x.recv].nationnr : 0;
        l.domnation = int16_t(r);
        // The strength is a roll of up to c, capped at 10. With c below 1 it is 0, which leaves
        // the province without dominion.
        l.domstr = int8_t(std::clamp(c >= 1 ? dn(int(c)) : 0, 0, 10));
        if (l.domstr == 0) l.domnation = -1;
        evline(x, "Dominion change\n");
        break;
    }
    case ef::addterrain: {
        const uint64_t before = landmap[x.lnr].terrain;
        landmap[x.lnr].terrain |= uint64_t(c);
        if (prov && landmap[x.lnr].terrain != before) evline(x, "Terrain change\n");
        break;
    }
    case ef::sink: {
        uint64_t &t = landmap[x.lnr].terrain;
        // A province already at sea is left wholly alone, without a line or any flight.
        if (t & tbit(tb_sea)) break;
        t |= tbit(tb_sea) | tbit(60);
        t &= ~(tbit(3) | tbit(5) | tbit(6) | tbit(8) | tbit(38));
        l.pd = 0;
        bool home = false;
        // The capital of a nation in play keeps its population type; elsewhere the people are
        // replaced by one of two types at even odds.
        for (int n = 1; n < MAXNATIONS && !home; n++) home = kingdom[n].capital == x.lnr && kingdom[n].controller != 0;
        if (!home) l.popnr = int16_t(rndn(100) < 50 ? 65 : 31);
        evline(x, "Province sank and is now under water\n");
        // Comes last, when the province already counts as sea, and passes the event's message
        // number on.
        fleefromprov(x.lnr, 1, 10, x.msgnr);
        break;
    }
    case ef::revealprov:
        // Sets only the lowest bit, so whatever else a nation knows about the province is kept.
        for (int n = 5; n < MAXNATIONS; n++) l.knows[n] |= 1;
        break;
    case ef::flagland:
        if (c != 0) provflags(x.lnr) = int16_t(provflags(x.lnr) | lf_story);
        else provflags(x.lnr) = int16_t(provflags(x.lnr) & ~lf_story);
        break;
    case ef::order: land[x.lnr].lint3 = int32_t(c); break;
    case ef::claimthrone:
        // The claim is stored only where landsiteattr finds the attribute, and as the nationnr,
        // not the kingdom index.
        if (landsiteattr(x.lnr, static_cast<nkey>(276), 1, 1) > 0) l.claimed = kingdom[x.actor].nationnr;
        break;
    case ef::worldincdom:
        for (int p = 1; p <= highestland && p < MAXLAND; p++) {
            landrec &q = land[p];
            // A gain strengthens only provinces that already have dominion, so it can't create
            // strength without a nation; a loss may run over all, as it stops at 0.
            if (c < 0 || q.domstr > 0) {
                q.domstr = int8_t(std::clamp<int64_t>(q.domstr + c, 0, 10));
                if (q.domstr == 0) q.domnation = -1;
            }
        }
        evchange(x, "Worldwide: Dominion ", c);
        break;
    case ef::worldunrest:
        // Each province rolls for itself, c plus or minus 5: a c of 20 adds 15 to 25, within
        // 0..500.
        for (int p = 1; p <= highestland && p < MAXLAND; p++)
            land[p].unrest = int16_t(std::clamp<int64_t>(land[p].unrest + rndn(11) + c - 5, 0, 500));
        evline(x, c >= 1 ? "Worldwide: Unrest increased\n" : "Worldwide: Unrest decreased\n");
        break;
    case ef::worlddarkness: worldench(98); evline(x, "Worldwide: Constant darkness\n"); break;
    case ef::worldstorm: worldench(110); evline(x, "Worldwide: Constant storm\n"); break;
    case ef::worldritrebate: {
        static const char *schools[8] = {"Conjuration", "Alteration", "Evocation", "Construction",
                                         "Enchantment", "Thaumaturgy", "Blood", "Divine"};
        if (c >= 0 && c <= 7) evline(x, "Worldwide: %s rituals are cheaper this month\n", schools[c]);
        break;
    }
    case ef::globslots: {
        const int before = gameinfo.globslots;
        // Only the slots still free below 15 are added: 13 with c 5 gives 2 more, and the line
        // reads +2.
        const int add = int(std::min<int64_t>(c, 15 - before));
        dbg("event_globslots +%d, %d %d\n", add, int(c), before);
        gameinfo.globslots = uint8_t(std::clamp(before + add, 0, 15));
        dbg("event_globslots = %d\n", gameinfo.globslots);
        evchange(x, "Worldwide: Maximum number of global enchantments ", gameinfo.globslots - before);
        break;
    }
    case ef::arena: worldench(38); evline(x, "Worldwide: Upcoming arena battle\n"); break;
    case ef::arena2: worldench(38); evline(x, "Worldwide: Upcoming people's arena battle\n"); break;
    case ef::resolvearena1: case ef::resolvearena2:
        // The enchantment is put in force before the match is fought, and the event line precedes
        // whatever the match does.
        worldench(k == ef::resolvearena1 ? 108 : 109);
        evline(x, "Worldwide: Arena battle\n");
        resolvearena(k == ef::resolvearena1 ? 1 : 2);
        break;
    case ef::addascension:
        if (gameinfo.victory == 6) {
            gameinfo.victoryval = int16_t(gameinfo.victoryval + c);
            evchange(x, "Ascension points required: ", c);
        }
        break;
    case ef::minascension:
        // Can only raise the requirement, while addascension moves it by c in either direction.
        if (gameinfo.victory == 6 && c >= gameinfo.victoryval) gameinfo.victoryval = int16_t(c);
        break;
    case ef::addsite: case ef::findsite: case ef::hiddensite: {
        const int s = siteof(x, c);
        if (s <= 0) break;
        if (k == ef::findsite) {
            bool has = false;
            // findsite won't place a site the province already has; addsite and hiddensite skip
            // this test.
            for (int q : l.sites) has = has || q == s;
            if (has) break;
        }
        if (addsiteat(x.lnr, s, k == ef::hiddensite ? -3 : -1) >= 0 && k != ef::hiddensite)
            evline(x, "Magic site found\n");
        break;
    }
    case ef::revealsite: {
        // Goes by the bracket name alone; the stored value is not used.
        const int s = siteof(x, -1);
        if (s <= 0 || revealsite(x.lnr, s) <= 0) {
            char name[128];
            evtbracketname(x.evt, name, sizeof name);
            dbg("*** failed to reveal %s\n", name);
        }
        break;
    }
    case ef::removesite: {
        const int s = siteof(x, c);
        if (s > 0) removesite(x.lnr, s);
        break;
    }
    case ef::code:
        // A world event doesn't set the code with this key; code2 below does the same without that
        // condition. A code of 0 also takes the story flag off.
        if (prov) {
            provcode(x.lnr) = int32_t(c);
            if (c == 0) provflags(x.lnr) = int16_t(provflags(x.lnr) & ~lf_story);
        }
        break;
    case ef::code2:
        provcode(x.lnr) = int32_t(c);
        if (c == 0) provflags(x.lnr) = int16_t(provflags(x.lnr) & ~lf_story);
        break;
    case ef::resetcode:
        // Looks through the whole world for provinces with this code, not just the event's own,
        // and leaves their story flags alone.
        for (int p = 1; p <= highestland && p < MAXLAND; p++)
            if (provcode(p) == c) provcode(p) = 0;
        break;
    // -2 and -3 stand in place of an event number and carry the code as their value. They must
    // differ from -1, which marks a free slot and is refused by adddelayedevent. The second key of
    // each pair waits one turn longer.
    case ef::codedelay: if (prov) adddelayedevent(-2, int(c), x.lnr, 0); break;
    case ef::codedelay2: if (prov) adddelayedevent(-2, int(c), x.lnr, 1); break;
    case ef::resetcodedelay: if (prov) adddelayedevent(-3, int(c), x.lnr, 0); break;
    case ef::resetcodedelay2: if (prov) adddelayedevent(-3, int(c), x.lnr, 1); break;
    case ef::delay: case ef::delay25: case ef::delay50: {
        // The follow-up is the next event in the table. With delayskip 30, event 500 leads to 502
        // in 30 cases of 100 and to 501 otherwise.
        int next = x.evt + 1;
        const int d = int(evteff(x.evt, ef::delayskip, 0));
        if (d > 0 && rndn(100) < d) next = x.evt + 2;
        // The key chooses the waiting time: the stored value or one of its two spreads.
        const int64_t due = k == ef::delay ? c : k == ef::delay25 ? v : w;
        if (next < MAXEVENTS) adddelayedevent(next, 0, x.lnr, int(due));
        break;
    }
    case ef::purgecalendar:
        // c counts from the current event: event 500 with c 2 removes every planned 502. The
        // province is cleared along with it, so that no stale entry stays behind.
        for (int t = 0; t < GECTURNS; t++)
            if (gecevt[t] == x.evt + c) {
                gecevt[t] = 0;
                geclnr[t] = 0;
            }
        break;
    case ef::purgedelayed:
        // Marking the slot -1 is enough, as adddelayedevent fills such gaps first; highestdelayed
        // stays where it was.
        for (int s = 0; s <= highestdelayed && s < MAXDELAYED; s++)
            if (delayevt[s] == x.evt + c) delayevt[s] = -1;
        break;
    case ef::clearvar: setevtvar(int(c), 0); break;
    case ef::incvar: setevtvar(int(c), evtvar(int(c)) + 1); break;
    case ef::decvar: setevtvar(int(c), evtvar(int(c)) - 1); break;
    case ef::invvar: setevtvar(int(c), -evtvar(int(c))); break;
    // Swaps 0 and 1; another value is not normalised, so 5 becomes -4.
    case ef::togglevar: setevtvar(int(c), 1 - evtvar(int(c))); break;
    case ef::dumpmonster: {
        dbg("dumpmonster in lnr %d, plane %d\n", x.lnr, 0);
        // Only writes to the log; no unit is changed.
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (unit[u].hp > 0 && unit[u].mnr == c) dbg("dumpmonster: unit %d in %d, nation %d\n", u, unit[u].lnr, unit[u].owner);
        break;
    }
    default: break;  // id, linger, notext, nolog, delayskip, extramsg, secondnation, ...
    }
}
