/*
 * Sets up every nation that plays, from its capital and pretender to its army, sites, scales and
 * first messages. setupnations runs the steps in a fixed order, and each step walks the nations
 * anew. The steps hand results on through shared tables: the first fills in the capital and god of
 * each kingdom record, and later ones stop the program if these are missing. Provinces, units and
 * commanders are likewise changed in place, so a step sees what the earlier ones left behind.
 */
#include "newgame/create/nationsetup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "units/commander.h"
#include "units/create.h"
#include "events/nbors.h"
#include "gamefiles/newlords.h"
#include "scene3d/progress.h"
#include "host/provinces/landzero.h"
#include "host/provinces/provops.h"
#include "units/seasonshape.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "magic/spells/research.h"
#include "magic/spells/spellbook.h"
#include "map/graph/graph.h"
#include "map/reader/mapfile.h"
#include "map/setup/randomsite.h"
#include "map/setup/startpos.h"
#include "world/game/hoststatus.h"
#include "newgame/create/cng.h"
#include "newgame/population/population.h"
#include "newgame/population/unitcheck.h"
#include "newgame/pretender/design.h"
#include "newgame/pretender/randgod.h"
#include "newgame/pretender/split.h"
#include "newgame/pretender/template.h"
#include "newgame/setup/gates.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/tables/dscr.h"
#include "world/game/settings.h"
#include "world/messages/newmsg.h"
#include "world/orders/comsel.h"
#include "world/nations/epithet.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationcount.h"
#include "world/nations/natvalues.h"
#include "world/nations/teams.h"
#include "world/provinces/contsize.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/armies/longmarch.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/xpitem.h"
#include "world/armies/squad.h"
#include "world/units/sidegen.h"
#include "world/provinces/pdstart.h"

// Counts the thrones given out by nsu_extraprovs across all nations and waves, up to
// settings.startthrones. setupnations sets it back to 0 for each new game.
int startthronesplaced = 0;

namespace {

constexpr nkey nk_startcom = static_cast<nkey>(90);
// Type and number keys pair up by index: 91 goes with 92, 93 with 94 and 95 with 96, one pair for
// each of the commander's three squads.
constexpr nkey nk_startunittype[3] = {static_cast<nkey>(91), static_cast<nkey>(93), static_cast<nkey>(95)};
constexpr nkey nk_startunitnbrs[3] = {static_cast<nkey>(92), static_cast<nkey>(94), static_cast<nkey>(96)};
constexpr nkey nk_startscout = static_cast<nkey>(97);
constexpr int nk_startsite = 52;
constexpr int nk_islandsite = 385;
constexpr int nk_moneysite = 25;
constexpr nkey nk_killcappop = static_cast<nkey>(321);
constexpr nkey nk_scalemin = static_cast<nkey>(401);
constexpr nkey nk_scalemax = static_cast<nkey>(402);
constexpr ukey uk_homesite = static_cast<ukey>(1051);
constexpr ukey uk_bornform = static_cast<ukey>(636);
constexpr nkey sk_popkill = static_cast<nkey>(263);

// The default start army of a nation that names no start commander.
constexpr int FRIAR = 148, PIKENEER = 221, CROSSBOWMAN = 218, TROUBADOUR = 2107;
constexpr int GREATMINE1 = 233, GREATMINE2 = 234;

// Controller 1 has its pretender loaded from a file and controller 2 gets a random one; other
// values take no part in the setup.
bool plays(int n) { return kingdom[n].controller == 1 || kingdom[n].controller == 2; }

void caption() { showprogress(""); }

// The place of the pretender's unit, reserved past the highest numbers.
void reserveslots(int *c, int *u)
{
    // The new numbers are used as indexes, so the program stops before they can reach the table
    // sizes.
    if (highestunit + 1 >= MAXUNITS) fatal("cng44: bad highestunit %d", highestunit);
    if (highestcom + 1 >= MAXCOMS) fatal("cng55: bad highestcom %d", highestcom);
    *u = highestunit + 1;
    *c = highestcom + 1;
    highestunit = *u;
    highestcom = *c;
}

// Gets a pretender in one of two ways and then finishes both alike from the commander number. The
// nation must not own a god yet, and its capital must already be set.
void makepretender(int n)
{
    kingdomrec &k = kingdom[n];
    const int h = k.capital;
    int c = -1;
    if (k.controller == 1) {
        dbg("Load user created god (net %d)\n", cngnet);
        if (countgods(n, -1, -1) > 0) fatal("cng: player %d has god before load", n);
        if (n >= MAXNATIONS) fatalerror("cng: too high player nbr");
        checkunits(debuglevel);
        int u = -1;
        // The loader is told which commander and unit to fill, so both places are taken before it
        // runs. The random path takes its commander number from randgod instead.
        reserveslots(&c, &u);
        const int r = lnl(gamename, n, c, u, passwd[n], 0, nullptr);
        if (r > 0) dbg("initgod unit %d type %d\n", u, unit[u].mnr);
        if (r <= 0) fatal("loadnewlord for p%d failed", n);
    } else {
        dbg("Creating random god player %d level %d\n", n, k.aiset[0]);
        if (countgods(n, -1, -1) > 0) fatal("cng: player %d has god before creation", n);
        if (n >= MAXNATIONS) fatalerror("cng: too high player nbr");
        c = randgod(n, aidpbonus(n), -1);
        // Set first, so -1 remains as the mark for no template when randtemplate finds none.
        k.aiset[7] = -1;
        const int t = randtemplate(n);
        if (t >= 0) {
            adj(n, t, c, -1);
            k.aiset[7] = int16_t(t);
        }
    }
    fatalif(c < 0 || c >= MAXCOMS, "bad godc");
    // The unit is read from the commander, which serves both paths; the u of the loading branch is
    // not visible here.
    const int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "bad godu");
    unitrec &gu = unit[u];
    // pretendercoms later recognises a pretender by this flag as well as by the kingdom's god
    // number.
    gu.flags2 |= ufbit(uf2_god);
    std::snprintf(k.godname, sizeof k.godname, "%s", com[c].name);
    dbg("initgod p%d has god '%s'\n", n, k.godname);
    gu.homelnr = int16_t(h);
    gu.owner = int16_t(n);
    sidechanged();
    // Raises a young god to at least 275 plus a random part but never lowers an age: with a draw
    // of 20, an age of 100 becomes 295 and one of 400 stays.
    gu.age = int16_t(std::max<int>(gu.age, 275 + rndn(50)));
    k.kval2 = 1;
    k.prophet = -1;
    k.god = int16_t(c);
    gu.hp = int16_t(getmaxhp(u));
    if (k.capital < 1) fatalerror("bad home");
    setulnr(u, h);
    // The god is placed in the capital first and moved out only if imprisoned. For disciples
    // nsu_disciples settles the prison level again once all gods exist.
    if (dominion[n].prison > 0) {
        dbg("God %d prison %d\n", n, dominion[n].prison);
        setulnr(u, PRISONPLACE);
    }
    seasonshape(u);
    // The type is read after seasonshape has run, so a change of shape made there is part of the
    // recorded form.
    setunitfx(u, uk_bornform, unit[u].mnr);
    itemviolation(u, 0);
    triplegodsplit(u);
}

// Builds the army from the nation's own attributes when they name a start commander, and otherwise
// from the fixed default units. The two are not mixed: a nation with its own commander but no
// scout gets no default scout.
void startarmy(int n, int cap)
{
    const int sc = nationdefattr2(n, nk_startcom);
    if (sc > 0) {
        const int c = newcom(sc, n, cap);
        if (c >= 0) {
            for (int s = 0; s < 3; s++) {
                const int type = nationdefattr2(n, nk_startunittype[s]);
                int count = nationdefattr2(n, nk_startunitnbrs[s]);
                // A missing or non-positive number means 20 units. A missing type skips the squad
                // but not its place, so the second squad can be filled while the first stays
                // empty.
                if (count <= 0) count = 20;
                if (type <= 0) continue;
                const int sq = newsquadnr(n);
                newunits(type, n, count, cap, sq);
                // Ties the units to the commander through the squad number they were made with.
                // The change is announced before newsquadnr is asked for another number.
                com[c].squad[s] = sq;
                comsquadschanged();
            }
        }
        const int scout = nationdefattr2(n, nk_startscout);
        if (scout > 0) newcom(scout, n, cap);
        return;
    }
    const int c = newcom(FRIAR, n, cap);
    if (c >= 0) {
        const int a = newsquadnr(n);
        newunits(PIKENEER, n, 10, cap, a);
        com[c].squad[0] = a;
        comsquadschanged();
        const int b = newsquadnr(n);
        newunits(CROSSBOWMAN, n, 10, cap, b);
        com[c].squad[1] = b;
        comsquadschanged();
    }
    newcom(TROUBADOUR, n, cap);
}

void putstartsite(int n, int cap, int snr, int *j)
{
    // A full province drops the site silently. Otherwise the slot is filled, made known to the
    // owner, and j moves to the next one.
    if (*j >= LANDSITES) return;
    land[cap].sites[*j] = int16_t(snr);
    setsiteknown(n, cap, *j);
    (*j)++;
}

// Fills the capital's slots from 0 in the order of the nation's attributes, then adds the god's
// home site and perhaps a cave mine. The slots must be empty beforehand, which nsu_armies sees to.
void startsites(int n, int cap, int godunit)
{
    dbg("start sites for player %d\n", n);
    if (n >= MAXNATIONS) fatalerror("strsits");
    int j = 0;
    const nationrec &r = nation[n];
    // The attribute list ends at the first key of 0. The same key may occur several times, each
    // giving one site.
    for (int i = 0; i < NATIONATTRS && r.attrkey[i] != 0 && j < LANDSITES; i++) {
        const int key = r.attrkey[i];
        const int v = int(r.attrval[i]);
        if (key == nk_startsite) {
            putstartsite(n, cap, v, &j);
        } else if (key == nk_islandsite) {
            // Given only to a cramped start: at most two provinces in the land mass and at most
            // one neighbour.
            if (contsize(cap, 0, 1) <= 2 && countnbrs(cap, 0, 1, 0) <= 1) putstartsite(n, cap, v, &j);
        } else if (key == nk_moneysite) {
            putstartsite(n, cap, moneysite(v, gameinfo.resmult[0]), &j);
        }
    }
    const int gs = int(unitattr(godunit, uk_homesite, 0));
    if (gs > 0) addfeatnr(cap, gs, 0);
    if ((landmap[cap].terrain & (uint64_t{1} << tb_cave)) && j < LANDSITES) {
        const int nb = countnbrs(cap, 0, 1, 0);
        int slot = 0;
        while (slot < LANDSITES && land[cap].sites[slot] > 0) slot++;
        if (slot < LANDSITES && nb <= 2) {
            // A cave capital with no neighbour or one gets the first mine and one with two gets
            // the second; with three or more there is none.
            land[cap].sites[slot] = int16_t(nb <= 1 ? GREATMINE1 : GREATMINE2);
            setsiteknown(n, cap, slot);
        }
    }
}

// Pretender commanders of the nation: its god and every unit of it carrying
// the god flag (the parts of a split god).
int pretendercoms(int n, int *out, int cap)
{
    int k = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS && k < cap; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].owner != n) continue;
        if (c == kingdom[n].god || (unit[u].flags2 & ufbit(uf2_god))) out[k++] = c;
    }
    return k;
}

int clampscale(int v) { return std::clamp(v, -5, 5); }

}  // namespace

// Relies on three sites with consecutive numbers, from poor to rich money settings: for v = 40, a
// multiplier of 99 gives 40, 100 to 199 give 41, and 200 or more gives 42.
int moneysite(int v, int moneymult)
{
    if (moneymult < 100) return v;
    if (moneymult < 200) return v + 1;
    return v + 2;
}

// The leader's level decides when it has one: level 2 gives 12 whatever the disciple chose. With a
// free leader, any level of the disciple's own becomes 11, and 0 stays 0.
int discipleprison(int leaderlevel, int ownlevel)
{
    if (leaderlevel >= 1) return leaderlevel + 10;
    return ownlevel > 0 ? 11 : 0;
}

void nsu_pretenders()
{
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        if (!plays(n)) continue;
        dbg("Setup nation %d\n", n);
        checkunits(debuglevel);
        caption();
        // Cleared until makepretender succeeds, so the checks for a negative god in the later
        // steps mean something.
        k.god = -1;
        const int h = startland[n];
        if (h < 1) fatalerror("bad startpos");
        dbg("nation %d  start land %d, geo.spec %lld\n", n, h, static_cast<long long>(landmap[h].terrain));
        // The province is emptied before the owner, defence and buildings are written, so that
        // they are not wiped again.
        purgeland(h);
        checkunits(debuglevel);
        landrec &l = land[h];
        l.owner = int16_t(n);
        l.fortowner = int16_t(n);
        l.knows[n] = 1;
        // Neutral for now; nsu_startstate works out the final scales.
        for (int s = 0; s < 4; s++) l.scale[s] = 0;
        plopp(n, h, 100);
        plopp(n, h, 100);
        k.capital = int16_t(h);
        // The starting defence is written to three places with one value; nsu_extraprovs does the
        // same for its provinces.
        l.pd = 25;
        l.lbyte1 = 25;
        pdstart(h) = 25;
        l.lab = 1;
        l.temple = 1;
        const int p = land2plane(h);
        // A plane can ask to keep its terrain, in which case the capital is left as the map drew
        // it.
        if (p >= 0 && !(plane[p].pflags & pf_keepterrain)) setcapterrain(n, h);
        capitalpop(h);
        makepretender(n);
    }
}

void nsu_armies()
{
    dbg("Initializing\n");
    sethoststatus("Initializing");
    // setcapterrain may have changed capitals in the step before, and startsites is about to ask
    // for land mass sizes, so these are reset first.
    clearcontsize();
    for (int n = 5; n < MAXNATIONS; n++) {
        if (!plays(n)) continue;
        const kingdomrec &k = kingdom[n];
        if (k.god < 0) fatalerror("bad godc");
        const int gu = com[k.god].unr;
        dbg("Init fort\n");
        checkunits(debuglevel);
        const int cap = k.capital;
        if (cap < 1) fatalerror("bad home");
        const int f = nationforttype(n, -1);
        if (f < 0) fatalerror("bad ft");
        landrec &l = land[cap];
        l.fortnr = uint8_t(f);
        l.walls = fort[f].walldef;
        // Empties every slot and the nation's knowledge of it, since startsites writes from slot 0
        // and later searches for a slot without a site.
        for (int s = 0; s < LANDSITES; s++) {
            l.sites[s] = 0;
            l.siteknown[n][s] = 0;
        }
        dbg("populate kingdom %d\n", n);
        checkunits(debuglevel);
        startarmy(n, cap);
        startsites(n, cap, gu);
        checkunits(debuglevel);
    }
}

// Runs after all pretenders are made, because a disciple's prison depends on its leader's. Nations
// without a leader, and leaders themselves, are left alone.
void nsu_disciples()
{
    for (int n = 5; n < MAXNATIONS; n++) {
        if (!plays(n)) continue;
        const int t = teamleader(n);
        if (t < 0 || t == n) continue;
        dbg("Imprison disciple %d (%d %d)\n", n, dominion[t].prison, dominion[n].prison);
        const int level = discipleprison(dominion[t].prison, dominion[n].prison);
        dominion[n].prison = level;
        dbg("  prison = %d, nofgods %d\n", level, countgods(n, -1, -1));
        // Level 0 comes out only when neither leader nor disciple was imprisoned, so nothing needs
        // moving.
        if (level <= 0) continue;
        int coms[100];
        const int nc = pretendercoms(n, coms, 100);
        // All parts of a split god are moved, not just the commander in the kingdom record.
        for (int i = 0; i < nc; i++) {
            const int u = com[coms[i]].unr;
            if (u < 0) fatalerror("bad godu for dis");
            setulnr(u, PRISONPLACE);
            unit[u].hp = 0;
        }
    }
}

// Reads the nation part of each visible plane's map file once gods and armies exist. Capitals are
// named, and extra provinces handed out, only afterwards, so those steps work on what the map file
// left.
void nsu_maps()
{
    caption();
    allepitets();
    caption();
    for (int p = 0; p <= highestplane; p++) {
        if (plane[p].pflags & pf_hidden) continue;
        mapmust(ParseMapFile(gamename, plane[p].text1, mp_nations, p));
    }
}

void nsu_capitals()
{
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!plays(n)) continue;
        const int cap = kingdom[n].capital;
        dbg2("Naming capital p%d l%d\n", n, cap);
        if (cap < 1) fatalerror("bad home");
        if (!nohomelandnames) std::snprintf(land[cap].name, sizeof land[cap].name, "%s", nation[n].name);
        const int kill = nationdefattr(n, nk_killcappop);
        // A positive value takes that percentage of the people away, a negative one adds it: with
        // -20 a population of 100 becomes 100 + 20 * 100 / 100 = 120.
        if (kill > 0) takepop_pct(cap, kill, 50);
        else if (kill < 0) land[cap].population = int16_t(land[cap].population + -kill * land[cap].population / 100);
    }
}

void nsu_extraprovs()
{
    // The capital counts as the first province, so startprov 1 adds nothing. Each wave gives a
    // nation at most one province, which lets the nations take turns instead of one filling up its
    // surroundings first.
    for (int wave = 2; wave <= gameinfo.startprov; wave++) {
        for (int n = 0; n < MAXNATIONS; n++) {
            if (!plays(n)) continue;
            caption();
            const int cap = kingdom[n].capital;
            int m = cap;
            // A random walk from the capital: it goes on through the nation's own land and starts
            // over at the capital when it meets a dead end, another nation, a throne or unsuitable
            // sea. After 1000 steps without success the nation gets nothing this wave.
            for (int tries = 0; tries < 1000; tries++) {
                m = randpassnbor(m);
                if (m <= 0) {
                    m = cap;
                    continue;
                }
                const int owner = land[m].owner;
                if (owner == n) continue;
                if (owner >= 1 && owner < MAXNATIONS) {
                    m = cap;
                    continue;
                }
                const bool sea = (landmap[m].terrain & (uint64_t{1} << tb_sea)) != 0;
                if ((sea && !isseanation(n)) || (land[m].lval3 & thronemask)) {
                    m = cap;
                    continue;
                }
                // Only owners numbered MAXNATIONS or higher are left here; their land may be
                // crossed but is not taken.
                if (owner >= 1) continue;
                purgeland(m);
                landrec &l = land[m];
                l.owner = int16_t(n);
                l.fortowner = int16_t(n);
                l.knows[n] = 1;
                const int pd = dn(10);
                l.pd = uint8_t(pd);
                l.lbyte1 = uint8_t(pd);
                pdstart(m) = pd;
                if (startthronesplaced < settings.startthrones) {
                    int level = 1;
                    // Level 3 needs two draws below 20 in a row; one alone gives level 2.
                    if (rndn(100) < 20) {
                        level = 2;
                        if (rndn(100) < 20) level = 3;
                    }
                    // Only the throne bits of lval3 are replaced; the others keep their values.
                    l.lval3 = int16_t((l.lval3 & ~thronemask) | level);
                    startthronesplaced++;
                    const int s = randomsite(m, level + 10, -1, -1);
                    if (s > 0) {
                        addfeatnr(m, s, 0);
                        markusedsite(s);
                    }
                }
                break;
            }
        }
    }
}

// Comes after the last sites are placed, so the population loss also covers sites in the extra
// provinces. What nations know of sites is updated afterwards.
void nsu_sitepop()
{
    caption();
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        const int v = landsiteattr(l, sk_popkill, 1, 1);
        if (v > 0) takepop_pct(l, v, 50);
    }
    updknowsites();
    caption();
}

void nsu_startstate()
{
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!plays(n)) continue;
        kingdomrec &k = kingdom[n];
        const int cap = k.capital;
        if (cap < 1) fatalerror("ssss: bad home");
        // A multiplier of 100 gives 600 gold and one of 150 gives 750.
        k.gold = 3 * (gameinfo.resmult[0] + 100);
        if (k.god < 0) fatalerror("ssss: bad godc");
        const int gu = com[k.god].unr;
        if (gu < 0) fatalerror("ssss: bad godu");
        landrec &l = land[cap];
        // Only a nation that leads itself gets the dominion of its capital, at a strength of at
        // least 1; a disciple's capital is skipped.
        if (teamleader(n) == n) {
            l.domnation = int16_t(n);
            l.domstr = int8_t(std::max<int>(1, l.domstr));
        }
        for (int s = 0; s < NSCALES && s < 6; s++) {
            int v = dominion[n].scale[s];
            // A nation's fixed scale replaces the chosen one, and the maximum wins if both keys
            // are present.
            if (nationfndf(n, nk_scalemax, s)) v = 3;
            else if (nationfndf(n, nk_scalemin, s)) v = -3;
            // Keys come in pairs for amounts 1 to 7: 100 lowers the scale by 1 and 101 raises it
            // by 1, 102 and 103 do so by 2, up to 112 and 113. A scale of 3 with key 107 becomes 7
            // and is cut to 5.
            for (int i = 0; i <= 6; i++) {
                if (fndf(cap, static_cast<nkey>(100 + 2 * i), s, 0)) v -= i + 1;
                if (fndf(cap, static_cast<nkey>(101 + 2 * i), s, 0)) v += i + 1;
            }
            l.scale[s] = int8_t(clampscale(v));
        }
        // The gem income is added to what the kingdom already holds, so gems given earlier are
        // kept.
        for (int p = 0; p <= 8; p++) k.gems[p] += visincget(n, p);
        givestartresearch(n);
        updspellbook(n);
        for (const char *key : {"start story 1", "start story 2"}) {
            const int m = newmsg(-1, n, 0, 0);
            // The start stories live among the description texts, which the
            // information screens own.
            const int d = finddscr("", key);
            // Without a matching text the message is still sent, only empty.
            if (m >= 0) t2msg(m, "%s", d >= 0 && dscrtab[d] ? dscrtab[d] : "");
        }
        clearcomsel();
        // The call to discover sits inside the log line's arguments, so taking out the log line
        // would also take out the call.
        dbg("discover: p%d = %d\n", n, discover(n));
        unit[gu].hp = int16_t(getmaxhp(gu));
    }
}

// The order matters: armies need the capital and god from the first step, extra provinces must
// exist before site losses are counted, and the start state reads the finished capitals.
void setupnations()
{
    startthronesplaced = 0;
    nsu_pretenders();
    nsu_armies();
    nsu_disciples();
    nsu_maps();
    nsu_capitals();
    nsu_extraprovs();
    nsu_sitepop();
    nsu_startstate();
}
