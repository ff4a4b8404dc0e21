// The Nation Overview: one row per province the nation holds, with its
// economy, sites and site searches, and on request its dominion, terrain
// and recruits and the commanders standing there.
#include "screens/overview/overview.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "media/art/canvas.h"
#include "magic/spells/research.h"
#include "media/art/figure.h"
#include "orders/orderquery.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/objects/objectboxes.h"
#include "screens/info/ustatbox.h"
#include "screens/orders/ordermenu.h"
#include "screens/overview/overrows.h"
#include "screens/recruit/recruit.h"
#include "screens/treasury/tgems.h"
#include "world/armies/commagic.h"
#include "world/host/hostquery.h"
#include "world/nations/names.h"
#include "world/nations/teams.h"
#include "world/orders/infolevel.h"
#include "world/provinces/fort.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/recruit.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/units/monshape.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

// The two switches live outside viewnations and so last from one opening to the next; the path and
// order filters are its locals and start empty.
nationviewrec nationview;
// When 0, every build gathers the figures again and commander lines are made without the kept
// facts.
int nationviewmemo = 1;

namespace {

constexpr int EXITID = 999;
// A scroll slot of its own: the message list and the file browser keep
// theirs in the low slots.
constexpr int NV_SLOT = 20;
constexpr int ROWW = 635;
constexpr int MISCFILE = 27, SITEFILE = 36, ICONFILE = 10;
constexpr int TROOPICON = 65, OWNDOM = 193, ENEMYDOM = 192, SEARCHICON = 286;

// Menu ids in blocks, with the site, province, commander, item or monster number added to the
// block's start. viewnations sorts answers by range, and takes the same ids with the sign turned
// as a second kind of choice, so a block must not run into the next.
enum : int {
    NV_COMS = 1, NV_DETAILS = 2, NV_HELP = 3, NV_CLEAR = 4,
    NV_PATH = 100,      // 100..109 the path filters
    NV_ORDER = 1000,    // 1000 + order code
    NV_SITE = 2000, NV_HELDSITE = 4000,
    NV_DEFENCE = 10000, NV_PROVINCE = 20000,
    NV_COM = 100000, NV_COMORDER = 200000, NV_ITEM = 300000, NV_GEMS = 400000,
    NV_RECCOM = 500000, NV_RECUNIT = 600000,
};

// The position of a letter is its path number, so f is path 0 and p is path 9.
constexpr char PATHKEYS[] = "fawesdngbp";
struct orderkey {
    int key, order;
};
// Capitals, because several of the same letters in lower case are path filters or the details
// switch. The number is the order code to filter by: G gives id 1014, order 14.
constexpr orderkey ORDERKEYS[] = {{'R', 4}, {'X', 3}, {'P', 6}, {'S', 7}, {'B', 8},
                                  {'C', 9}, {'F', 11}, {'G', 14}, {'I', 48}};

// Per province, the nation's living units that are neither commanders nor
// in a squad or mount group (the troop icons), and its commanders (whether
// the commander list has anyone to show): counted in one walk for the
// whole screen rather than a walk of the unit table per province.
struct provcounts {
    int16_t troops[MAXLAND];
    int16_t coms[MAXLAND];
};
provcounts counts;
// The commanders of the nation chained by province: first gives the head for a province, next the
// following commander, and a negative number ends the chain.
provincecoms comsat;

// The province figures of the rows, kept while the player only changes
// what the screen shows (the switches and filters): the world has not
// moved between those builds. Anything else the screen answers forgets
// them.
struct provfigs {
    // gatherfigures fills this record by position, so the order of the fields must match the
    // values listed there.
    int income, resources, supply, eaten;
    uint32_t info;  // what the nation knows of the province
};
provfigs figs[MAXLAND];
int figsnation = -1;  // the nation the figures and counts are for, -1 none
// The commanders' lines' facts, found at a commander's first line under
// the same figures.
std::vector<std::optional<comfacts>> facts;

// Works the facts out at the first request and keeps them until gatherfigures empties the entries.
// The reference points into the vector, so a later call that makes it grow leaves it dangling; use
// it before asking for another commander.
const comfacts &factsof(int cnr)
{
    const size_t c = static_cast<size_t>(cnr);
    if (c >= facts.size()) facts.resize(c + 1);
    if (!facts[c]) facts[c] = comfactsof(cnr);
    return *facts[c];
}

void countprovinces(int nation)
{
    std::fill(std::begin(counts.troops), std::end(counts.troops), int16_t{0});
    std::fill(std::begin(counts.coms), std::end(counts.coms), int16_t{0});
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation || r.lnr <= 0 || r.lnr >= MAXLAND) continue;
        // A commander counts as such whatever squad he is in; other units count as troops only
        // when they have neither squad nor master.
        if (r.cnr >= 0)
            counts.coms[r.lnr]++;
        else if (r.squad < 0 && r.master == -1)
            counts.troops[r.lnr]++;
    }
}

// The fort's holder and the province's owner may be different nations, and the province is listed
// for both.
bool held(int lnr, int nation) { return land[lnr].fortowner == nation || land[lnr].owner == nation; }

// How strongly a site works on its holder: 1 recruits, 2 gems and
// resources of magic, 3 rituals and power, 4 gold and fame; the highest of
// its keys counts.
int siteclass(int s)
{
    struct keyrange {
        int lo, hi, cls;
    };
    static constexpr keyrange RANGES[] = {{11, 12, 1}, {341, 343, 2}, {550, 559, 2}, {250, 261, 3}, {60, 66, 4}};
    int best = 0;
    // The classes never fall along the table, and a range is tried only while it could raise the
    // result. A site with a key in the first range and one in the last ends at 4.
    for (const keyrange &r : RANGES)
        for (int k = r.lo; k <= r.hi && best < r.cls; k++)
            if (siteattr(s, static_cast<nkey>(k)) != 0) best = r.cls;
    return best;
}

void sites(int lnr, int nation)
{
    const landrec &l = land[lnr];
    int k = 0;
    for (int slot = 0; slot < LANDSITES; slot++) {
        const int s = l.sites[slot];
        // Empty slots and sites the nation has not found are left out before k is counted, so the
        // icons close up: the third one shown stands at 448 whichever slot it is in.
        if (s <= 0 || s >= MAXSITES || !l.siteknown[nation][slot]) continue;
        boxtab(420.0f + 14.0f * static_cast<float>(k++));
        // The id records whether the nation holds the fort here, and viewnations passes that on to
        // featbox as -2 or -1.
        const int id = (l.fortowner == nation ? NV_HELDSITE : NV_SITE) + s;
        boxspritesize(id, SITEFILE, sitesprite(s), 4, 37);
        boxtooltip("%s", site[s].name);
        const int cls = siteclass(s);
        if (cls == 1 || cls == 2)
            boxrect(0, 2, 1, 1, 0, 1);
        else if (cls >= 3)
            boxrect(0, 2, 1, 0, 1, 1);
    }
}

// The dominion of the province as the nation sees it.
void dominionicons(int lnr, int nation)
{
    // The sign tells whose dominion it is and the size how many icons to draw, so an enemy
    // strength of -3 is negated to give three. At 0 nothing is drawn.
    const int d = fd(nation, lnr);
    if (d > 0) {
        iconrun(0, MISCFILE, OWNDOM, d, 37, 6);
        boxtooltip("The province is under the influence of %s's Dominion. Dominion strength: %d",
                   nationname(teamleader(nation), 0), d);
    } else if (d < 0) {
        iconrun(0, MISCFILE, ENEMYDOM, -d, 37, 12 * 0.6f);
        boxtooltip("The province is under the influence of enemy Dominion. Dominion strength: -%d", -d);
    }
}

struct terrainicon {
    int bit, frame;
    const char *tip;
};
// The terrain icons' frames are our own among the map symbols.
constexpr terrainicon TERRAINS[] = {
    {tb_forest, 300, "Forest (good resources, hinders movement)"},
    {tb_swamp, 301, "Swamp (very low income, hinders movement)"},
    {tb_highlands, 302, "Highlands (low income, good resources, hinders movement)"},
    {tb_mountains, 303, "Mountains (low income, excellent resources)"},
    {tb_cave, 304, "Cave (low income, excellent resources)"},
    {tb_waste, 305, "Waste (very low income, hinders movement)"},
    {tb_farm, 306, "Farmland (high income, low resources)"},
};

void terrainicons(int lnr)
{
    const uint64_t t = landmap[lnr].terrain;
    for (const terrainicon &ti : TERRAINS)
        if (t & tmask(ti.bit)) {
            boxspritesize(0, MISCFILE, ti.frame, 4, 37);
            boxtooltip("%s", ti.tip);
        }
    // Deep sea is asked first and excludes plain sea, so a province with both marks shows one sea
    // icon. The land icons above do not exclude one another.
    if (t & tmask(tb_deepsea)) {
        boxspritesize(0, MISCFILE, 307, 4, 37);
        boxtooltip("%s", "Deep sea (low income)");
    } else if (t & tmask(tb_sea)) {
        boxspritesize(0, MISCFILE, 308, 4, 37);
        boxtooltip("%s", "Sea");
    }
}

// The province's recruits of one kind, those that may come now and then,
// dimmed, those whose prerequisites are not met.
void recruits(int lnr, int now, int notnow, int base, float &x)
{
    // From unrest 100 on, recruits of both passes are dimmed. The tip then gives unrest as the
    // reason, except in the second pass, where the missing prerequisites are named.
    const bool unrest = land[lnr].unrest >= 100;
    for (int pass = 0; pass < 2; pass++) {
        // Refills the shared list slist for this pass; highestslist is the last index in use,
        // hence the inclusive bound.
        createslist0(lnr, pass == 0 ? now : notnow);
        for (int i = 0; i <= highestslist && i < SLISTCAP; i++) {
            const int m = slist[i];
            if (m <= 0 || m >= monstercap) continue;
            boxtab(x);
            x += 12;
            const bool dim = pass == 1 || unrest;
            // The picture may be the shape the monster takes in this province, but the id keeps
            // the listed monster m, so choosing the icon shows that monster's page.
            const int shape = shapeforland(m, lnr);
            drawmonicon(base + m, shape > 0 ? shape : m, 60, 1, 1, 1, dim ? 0.4f : 1);
            if (pass == 1)
                boxtooltip("%s (prerequisites not met)", monster[m].name);
            else if (unrest)
                boxtooltip("%s (unrest too high)", monster[m].name);
            else
                boxtooltip("%s", monster[m].name);
        }
    }
}

void detailsline(int lnr, int nation)
{
    boxheadbar2(1, ROWW);
    setnewlinemode(0);
    boxtab(2);
    // Dominion is drawn only when the nation's knowledge of the province includes its scales.
    if (figs[lnr].info & il_scales) dominionicons(lnr, nation);
    boxtab(110);
    terrainicons(lnr);
    // Recruits need the province itself; holding just the fort is not enough.
    if (land[lnr].owner == nation) {
        // Handed by reference through both calls, so the units carry on where the commanders end,
        // 12 further for each icon.
        float x = 180;
        recruits(lnr, sl_coms, sl_comsno, NV_RECCOM, x);
        recruits(lnr, sl_units, sl_unitsno, NV_RECUNIT, x);
    }
    setnewlinemode(1);
}

// A filter of -1 lets everyone through, and with both set a commander must meet both. The path
// filter asks for level 1 or more.
bool passes(int cnr, int pathf, int orderf)
{
    if (pathf >= 0 && gm(cnr, pathf) < 1) return false;
    if (orderf >= 0) {
        const int o = com[cnr].hostorder;
        // Two filters also accept a second order code: 11 takes in 71, and 9 takes in 60.
        if (o != orderf && !(orderf == 11 && o == 71) && !(orderf == 9 && o == 60)) return false;
    }
    return true;
}

void commanders(int lnr, int nation, int pathf, int orderf)
{
    SBS(0.85f);
    int row = 0;
    for (int c = comsat.first[lnr]; c >= 0; c = comsat.next[c]) {
        if (!passes(c, pathf, orderf)) continue;
        // Counts only the commanders that passed, so the stripes alternate on what is shown.
        if (row++ % 2) boxheadbar(2, ROWW);
        if (nationviewmemo)
            comlinewith(c, nation, NV_ITEM, comcolumn::troops, factsof(c));
        else
            comline(c, nation, NV_ITEM, comcolumn::troops);
    }
    SBS(0.9f);
}

// Reads the figures and counts gatherfigures left, so it may be called only for a held province
// after that has run for this nation.
void provinceline(int lnr, int nation)
{
    const landrec &l = land[lnr];
    const provfigs &f = figs[lnr];
    boxheadbar(2, ROWW);
    SBS(0.95f);
    setnewlinemode(0);
    boxtab(2);
    if (l.fortnr > 0 && l.fortnr < MAXFORTS) boxspritesize(0, MISCFILE, fort[l.fortnr].spr, 4, 37);
    char name[40];
    std::snprintf(name, sizeof name, "%s", l.name);
    boxtextcut(NV_PROVINCE + lnr, 160, "%s (%d)", name, lnr);
    const int troops = counts.troops[lnr];
    if (troops > 0) iconrun(0, ICONFILE, TROOPICON, std::min(4, (troops + 24) / 25), 43, 5);
    SBS(0.9f);
    boxtab(180);
    boxtext(0, "%d", f.income);
    boxtab(220);
    boxtext(0, "%d", l.unrest);
    boxtab(260);
    boxtext(0, "%d", f.resources);
    boxtab(300);
    boxtext(0, "%d", f.supply);
    boxtab(340);
    boxtext(0, "%d", f.eaten);
    boxtab(380);
    boxtext(NV_DEFENCE + lnr, "%d", l.pd);
    // Known sites are shown only with site knowledge of the province; the nation's own searches
    // are shown either way.
    if (f.info & il_sites) sites(lnr, nation);
    sitesearchicons(lnr, nation, 535);
    setnewlinemode(1);
}

struct header {
    const char *text, *tip;
    float x;
};
// The x values repeat the tab stops that provinceline, sites and sitesearchicons use; a column
// moved in one place must be moved in the other.
constexpr header HEADERS[] = {
    {"Province", "Province name and number", 2},
    {"Inc.", "Gold income for province", 180},
    {"Unr.", "Unrest for province", 220},
    {"Res.", "Resources available each month in province", 260},
    {"Sup.", "Supply value for province", 300},
    {"S.U.", "Supply usage for all units in the province", 340},
    {"Def.", "Province Defence value", 380},
    {"Sites", "Magic sites known in province", 420},
    {"Searches", "Magic sites have been search for with the paths and levels", 535},
};

// The counts, commanders and figures of every province the nation holds.
void gatherfigures(int nation)
{
    // Gathering moves no unit: the province questions below may trust the
    // unit index and the world's income bonus as they stand.
    const unitindexhold units;
    const worldincomehold incomes;
    countprovinces(nation);
    gatherprovincecoms(nation, comsat);
    // The supply eaten in every province from one walk over the units, not
    // one walk for each row.
    storeownsupply(nation);
    std::fill(facts.begin(), facts.end(), std::nullopt);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        // Entries of provinces the nation does not hold are left as they were, so a reader must
        // ask held first, as build does.
        if (!held(l, nation)) continue;
        figs[l] = provfigs{gi(l, nation), gr(l, nation), getsupply(l, nation, 1), landsupplyeaten(l, nation),
                           infolevel(l, nation)};
    }
    // Set last, marking counts, chains and figures as belonging to this nation; build gathers
    // again when it differs.
    figsnation = nation;
}

void build(int nation, int pathf, int orderf)
{
    clearbox();
    clearmonbuttons();
    useslider(NV_SLOT);
    boxtitle("%s", "Nation Overview");
    setboxwidth(ROWW);
    boxcontrol(8);
    SBS(0.9f);
    boxheadbar(0, ROWW);
    setnewlinemode(0);
    for (const header &h : HEADERS) {
        boxtab(h.x);
        boxtext(0, "%s", h.text);
        boxtooltip("%s", h.tip);
    }
    setnewlinemode(1);
    boxmark();
    const unitindexhold units;
    const worldincomehold incomes;
    // Gathers on the first build, after any answer that may have changed the world, and always
    // when the memo is off. A mere switch or filter draws from what is kept.
    if (!nationviewmemo || figsnation != nation) gatherfigures(nation);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (!held(l, nation)) continue;
        provinceline(l, nation);
        if (nationview.details) detailsline(l, nation);
        // The count spares a walk for provinces without commanders, but it is taken before the
        // filters, so the list may still turn out empty.
        if (nationview.showcoms && counts.coms[l] >= 1) commanders(l, nation, pathf, orderf);
    }
    // The rows leave the text at a smaller size; this restores it for the foot of the box.
    SBS(1);
    boxvspace(4);
    boxcontrol(9);
    boxtext(EXITID, "%s", "Exit");
    addshortcut(NV_COMS, key_tab);
    addshortcut(NV_DETAILS, 'x');
    addshortcut(NV_HELP, '?');
    for (int k : {'*', ' ', 'q'}) addshortcut(NV_CLEAR, k);
    for (int p = 0; p < 10; p++) addshortcut(NV_PATH + p, PATHKEYS[p]);
    for (const orderkey &o : ORDERKEYS) addshortcut(NV_ORDER + o.order, o.key);
    for (int k : {key_esc, key_f1, key_return}) addshortcut(EXITID, k);
    showbox(-1, -1);
    saveslider(NV_SLOT);
}

int comunitchecked(int cnr)
{
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "bad unr");
    return u;
}

}  // namespace

void sitesearchicons(int lnr, int nation, float x)
{
    if (lnr <= 0 || lnr >= MAXLAND || nation < 0 || nation >= LANDNATIONS) return;
    for (int p = 0; p < 10; p++) {
        // Held to 9 so that the level stays a single digit within its column of 10.
        const int lv = std::min<int>(land[lnr].searched[nation][p], 9);
        if (lv <= 0) continue;
        // The column depends on the path, not on how many are shown: with x 535, path 3 stands at
        // 565 even when paths 0 to 2 were never searched.
        const float col = x + 10.0f * static_cast<float>(p);
        const rgb c = pathcolour(p);
        boxtab(col - 4);
        boxspritesizecol(0, MISCFILE, SEARCHICON, 4, 56, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        boxtab(col + 4);
        // The number carries the path filter's id, so choosing it in the Nation Overview filters
        // the commanders by that path.
        boxtextmid(NV_PATH + p, "%d", lv);
        boxtooltip("A level %d %s mage has searched for magic sites in this province", lv, pathname(p));
    }
}

// Returns 0 on Exit, a province number to go to, or ~c for commander c, which is negative even for
// commander 0. Other answers are dealt with here and the screen is built again.
int viewnations(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    int pathf = -1, orderf = -1;
    // The world may have changed since the last opening, so the first build must gather afresh.
    figsnation = -1;
    for (;;) {
        build(nation, pathf, orderf);
        const int r = modechange(1, 0);
        clearbox();
        // Only the switches and filters keep the world as it was.
        const bool viewonly = r == NV_COMS || r == NV_DETAILS || r == NV_CLEAR ||
                              (r >= NV_PATH && r < NV_PATH + 10) || (r > NV_ORDER && r < NV_ORDER + 100);
        // Forgotten before the answer is acted on, so orders, purchases and gem moves made below
        // show in the next build. A new answer that changes the world is covered unless it is
        // added to viewonly.
        if (!viewonly) figsnation = -1;
        if (r == EXITID) return 0;
        if (r == NV_COMS || r == NV_DETAILS || r == NV_CLEAR) {
            // Switching the commander list also drops both filters, whether it goes on or off.
            if (r == NV_COMS) nationview.showcoms = !nationview.showcoms, pathf = orderf = -1;
            if (r == NV_DETAILS) nationview.details = !nationview.details;
            if (r == NV_CLEAR) pathf = orderf = -1;
            // The number of lines changes with the switches, so the old scroll position no longer
            // fits.
            clearslider(NV_SLOT);
        } else if (r == NV_HELP) {
            textpages(9);
        } else if (r >= NV_PATH && r < NV_PATH + 10) {
            // Choosing the same path again removes the filter. Either way the commander list is
            // turned on, since a filter would otherwise show nothing. The order filter is kept, so
            // the two can be combined.
            pathf = pathf == r - NV_PATH ? -1 : r - NV_PATH;
            nationview.showcoms = 1;
            clearslider(NV_SLOT);
        } else if (r > NV_ORDER && r < NV_ORDER + 100) {
            orderf = orderf == r - NV_ORDER ? -1 : r - NV_ORDER;
            nationview.showcoms = 1;
            clearslider(NV_SLOT);
        } else if (r >= NV_SITE && r < NV_SITE + 2000) {
            featbox(r - NV_SITE, -1);
        } else if (r >= NV_HELDSITE && r < NV_HELDSITE + 4000) {
            featbox(r - NV_HELDSITE, -2);
        } else if (r >= NV_DEFENCE && r < NV_DEFENCE + MAXLAND) {
            buydef(nation, r - NV_DEFENCE);
        } else if (r >= NV_PROVINCE && r < NV_PROVINCE + MAXLAND) {
            dbg("viewnations: goto lnr %d\n", r - NV_PROVINCE);
            return r - NV_PROVINCE;
        } else if (r >= NV_COM && r < NV_COMORDER) {
            const int c = r - NV_COM;
            fatalif(c >= 50000 || c >= MAXCOMS, "visprsh100000");
            comunitchecked(c);
            return ~c;
        } else if (r >= NV_COMORDER && r < NV_ITEM) {
            const int c = r - NV_COMORDER;
            fatalif(c >= 50000 || c >= MAXCOMS, "visprsh200000");
            changeorder(c);
        } else if (r >= NV_GEMS && r < NV_RECCOM) {
            const int c = r - NV_GEMS;
            fatalif(c >= 50000 || c >= MAXCOMS, "visprsh400000");
            tgems(c, -1);
        } else if (r <= -NV_COM && r > -NV_ITEM) {
            // The remainder serves two blocks at once, the commander and his order: -100007 and
            // -200007 both give commander 7.
            const int c = (-r) % NV_COM;
            fatalif(c >= 50000 || c >= MAXCOMS, r > -NV_COMORDER ? "visprsh-100000" : "visprsh-200000");
            ustatbox(comunitchecked(c), nullptr, 0, stat_inplay);
        } else if (r <= -NV_ITEM && r > -NV_GEMS) {
            mibox(nation, -r - NV_ITEM);
        } else if (r <= -NV_RECCOM && r > -NV_RECUNIT) {
            const int m = -r - NV_RECCOM;
            fatalif(m >= monstercap, "visprsh-500000");
            // Recruitable commanders and units lead to the same page and differ only in the second
            // argument, 2 here and 0 below.
            showmonstats(m, 2, nation);
        } else if (r <= -NV_RECUNIT && r > -NV_RECUNIT - 100000) {
            const int m = -r - NV_RECUNIT;
            fatalif(m >= monstercap, "visprsh-600000");
            showmonstats(m, 0, nation);
        }
    }
}
