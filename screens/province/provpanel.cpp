/*
 * Builds the side panel of one province from what a nation knows about it, and runs a window that
 * breaks down the province's population growth. countprovfigs stores the counted figures in the
 * global panelfigs, and drawprovpanel only reads them, so the count must have been made for the
 * same nation and province before the panel is drawn. The knowledge mask handed to drawprovpanel
 * decides which lines appear, though holding the fort opens a few of them without it.
 * viewpopulation stands apart: it asks for the knowledge level itself and works out its rates on
 * each pass of its loop.
 */
#include "screens/province/provpanel.h"

#include <algorithm>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/spells/research.h"
#include "runtime/exit.h"
#include "screens/province/terrain.h"
#include "screens/province/topbar.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/orders/infolevel.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/provinces/sitesearch.h"
#include "world/provinces/terrain.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"

// Shared between counting and drawing. drawprovpanel does not compare the lnr kept here with its
// own, so keeping the two in step is up to the caller.
provfigs panelfigs;

namespace {

constexpr nkey nk_templepic = static_cast<nkey>(138);
constexpr nkey nk_domkill = static_cast<nkey>(35);
constexpr nkey nk_popguard = static_cast<nkey>(400);
constexpr int ench_hidefort = 111;  // keeps a fort out of sight of strangers

// Both tables are indexed by the scale number getscale takes. A value above 0 reads from polemore
// and the rest from poleless: scale 0 at 2 is "Turmoil 2", at -2 "Order 2", and at 0 "Order 0".
constexpr const char *polemore[NSCALES] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};
constexpr const char *poleless[NSCALES] = {"Order", "Productivity", "Heat", "Growth", "Luck", "Magic"};

// The nation the province's figures are counted for.
int countedfor(int nation, int lnr)
{
    // The owner and the fort's holder each get their own figures, and anyone else gets the fort
    // holder's. With owner 5 and fort holder 7, nation 5 is counted as 5 but nation 9 as 7.
    return land[lnr].owner == nation || land[lnr].fortowner == nation ? nation : land[lnr].fortowner;
}

// The colour stays in force for the lines that follow, so each use needs a plainstyle after the
// lines it is meant for.
void warnstyle() { setboxcolor(0, 1, 0.45f, 0.3f, 1); }
void plainstyle() { resetboxcolor(); }

}  // namespace

void countprovfigs(int nation, int lnr)
{
    // The reset comes before the range check, so a bad nation or province leaves lnr at -1 and the
    // figures at 0, not those of the province counted last.
    panelfigs = provfigs{};
    if (lnr < 1 || lnr >= MAXLAND || nation < 0 || nation >= MAXNATIONS) return;
    // Only resources and income are counted for this nation. Supply use and the links to a fort or
    // laboratory are asked for the viewing nation itself.
    const int who = countedfor(nation, lnr);
    panelfigs.lnr = lnr;
    panelfigs.supplyuse = landsupplyeaten(lnr, nation);
    panelfigs.taxed = landcontrolled(nation, lnr);
    panelfigs.gemmed = landownedfor(nation, lnr);
    panelfigs.resources = gr(lnr, who);
    panelfigs.income = gi(lnr, who);
}

void drawprovpanel(int nation, int lnr, uint32_t v)
{
    // A bad nation is fatal because it indexes the searched and siteknown tables below, while a
    // province out of range just draws nothing. The box is not cleared here, so the lines join
    // whatever has been put into it already.
    fatalif(nation < 0 || nation >= MAXNATIONS, "drawprovpanel: bad nation");
    if (lnr < 1 || lnr >= MAXLAND) return;
    const landrec &l = land[lnr];
    const bool holdsfort = l.fortowner == nation;
    const bool ownsorholds = l.owner == nation || holdsfort;
    setboxwidth(PANELW - 20);
    boxtextbig(0, "%s", landname(lnr, nation, 1));
    char tname[200], tdesc[400];
    terrainname(lnr, tname, sizeof tname, tdesc, sizeof tdesc);
    boxtext(0, "Terrain: %s", tname);
    boxtooltipstr(tdesc);
    if (v & il_income) {
        // Population is stored in tens of people: a stored 1250 is shown as 12500.
        boxtext(402, "Population: %d", l.population * 10);
        boxtooltip("A high population gives a high income and a high resource value.");
        // The tax warning is only for a nation that owns the land or holds the fort. For a
        // stranger taxed may be 0 as well, but the income is then shown as a plain line.
        if (ownsorholds && !panelfigs.taxed) {
            warnstyle();
            boxtext(0, "Income: %d", panelfigs.income);
            boxtooltip("This province can not trace a path to a friendly fort, so no tax will be collected.");
            plainstyle();
        } else {
            boxtext(0, "Income: %d", panelfigs.income);
            boxtooltip("The gold income per month for this province.");
        }
        boxtext(0, "Resources: %d", panelfigs.resources);
        boxtooltip("Resources are most required to produce metal armaments for units and commanders. Resources are "
                   "usually local to a province and cannot be saved from one month to the next.");
        boxtext(0, "Recruitment points: %d / %d", grp(lnr), gcrp(lnr));
        boxtooltip("Recruitment points for units / commanders. These values limit the maximum amount of units and "
                   "commanders that can be produced per month in the province.");
    }
    // Either bit brings up the line, but the number needs il_supplies; with il_income alone it
    // reads "?".
    if (v & (il_income | il_supplies)) {
        if (v & il_supplies)
            boxtext(0, "Supplies: %d", getsupply(lnr, nation, 1));
        else
            boxtext(0, "Supplies: ?");
        boxtooltip("One human sized unit requires one supply point in order to be well fed.");
    }
    if (v & il_income) {
        // The counted use is shown to the owner's team and to the fort's holder; others read 0
        // whatever panelfigs holds.
        boxtext(0, "Supply usage: %d", sameteam(l.owner, nation) || holdsfort ? panelfigs.supplyuse : 0);
        boxtooltip("The supply usage for all troops located here. Starvation may take place if this value exceeds the "
                   "available number of supplies.");
    }
    if ((v & il_defence) || holdsfort) {
        boxtext(19, "Defence: %d+/-", l.pd);
        boxtooltip("(d) Buy local defence for this province.");
    }
    if (v & il_supplies) {
        // The colour is set only from 50 up, while plainstyle below runs in both cases, so the
        // lines after this one keep the normal colour.
        if (l.unrest >= 50) warnstyle();
        boxtext(0, "Unrest: %d", l.unrest);
        boxtooltip("Unrest will reduce tax income from the province and a value of 100 or more makes it impossible "
                   "to recruit troops here.");
        plainstyle();
    }
    if (v & il_corpses) {
        boxtext(0, "Corpses: %d", corpses(lnr));
        boxtooltip("Unburied corpses can be used by necromancers and certain priests in order to create undead "
                   "soldiers. The amount of unburied corpses decreases every month.");
    }

    boxvspace(4);
    boxtextfancy(0, "Dominion");
    if ((v & il_scales) && l.domnation >= 0 && l.domstr > 0) {
        // The three branches write the same line and differ in the tip. The dominion's nation is
        // named when fd is positive for the viewer or il_domnation is known; otherwise the tip
        // speaks only of an enemy.
        if (fd(nation, lnr) > 0) {
            boxtext(79, "Dominion %d", l.domstr);
            boxtooltip("The province is under the influence of %s's Dominion. Dominion strength: %d",
                       nationname(l.domnation, 0), l.domstr);
        } else if (v & il_domnation) {
            boxtext(79, "Dominion %d", l.domstr);
            boxtooltip("The province is under the influence of %s's Dominion. Dominion strength: %d",
                       nationname(l.domnation, 0), l.domstr);
        } else {
            boxtext(79, "Dominion %d", l.domstr);
            boxtooltip("The province is under the influence of enemy Dominion. Dominion strength: %d", l.domstr);
        }
    }
    // Either bit is enough for the scales, whereas the dominion line above asks for il_scales
    // itself.
    if (v & (il_scales | il_scales2)) {
        for (int s = 0; s < NSCALES; s++) {
            const int val = getscale(lnr, s);
            const char *pole = val > 0 ? polemore[s] : poleless[s];
            boxtext(80 + s, "%s %d", pole, std::abs(val));
            boxtooltip("%s: %d", pole, std::abs(val));
        }
    }

    boxvspace(4);
    boxtextfancy(0, "Buildings & Sites");
    // The path list is left out until the nation has searched with at least one path. After that
    // all ten paths are listed, and those not yet searched get a dash.
    bool searched = false;
    for (int p = 0; p < 10; p++)
        if (l.searched[nation][p] > 0) searched = true;
    if (searched) {
        for (int p = 0; p < 10; p++) {
            const int lv = std::min<int>(l.searched[nation][p], 9);
            if (lv > 0) {
                boxtext(0, "%s %d", pathname(p), lv);
                boxtooltip("A level %d %s mage has searched for magic sites in this province", lv, pathname(p));
            } else {
                boxtextdimif(0, "%s -", pathname(p));
                if (!(holdsfort && !panelfigs.gemmed))
                    boxtooltip("No %s mage has searched for magic sites in this province", pathname(p));
            }
        }
    }
    // The range test on fortnr also guards the reads from the fort table below.
    const bool fortseen = (v & il_sees) && l.fortnr > 0 && l.fortnr < MAXFORTS;
    // The enchantment hides the fort line from nations that neither own the land, hold the fort
    // nor share a team with its holder. The temple line does not ask for it.
    const bool fortveiled = findench(ench_hidefort, lnr, -1) >= 0 && l.owner != nation && l.fortowner != nation &&
                            !sameteam(nation, l.fortowner);
    if (fortseen && !fortveiled) {
        if (l.walls <= 0) {
            warnstyle();
            boxtext(991, "Fortification");
            boxtooltip("The walls have been breached and the fortification can be stormed at any time");
            plainstyle();
        } else {
            boxtext(991, "Fortification");
            boxtooltip("(f) Fort statistics");
        }
        if (fort[l.fortnr].name) boxtextsmall(0, "%s", fort[l.fortnr].name);
    }
    // The laboratory depends on holding the fort and not on the knowledge mask, so even a nation
    // that sees the province gets no line for another's laboratory.
    if (holdsfort && l.lab > 0) boxtext(16, "Laboratory");
    if ((v & il_sees) && l.temple > 0) {
        const int pic = l.fortowner >= 0 && l.fortowner < MAXNATIONS ? nationdefattr(l.fortowner, nk_templepic) : 0;
        fatalif(pic > 1000, "bad templepic");
        if (!sameteam(l.fortowner, nation)) setboxcolor(0, 0.8f, 0.8f, 1, 1);
        boxtext(17, "Temple");
        boxtooltip("(o) Temple and dominion statistics");
        plainstyle();
    }
    for (int s = 0; s < LANDSITES; s++) {
        const int snr = l.sites[s];
        // The number is checked before it indexes the site table, and sites this nation has not
        // found are passed over.
        if (snr <= 0 || snr >= MAXSITES || !l.siteknown[nation][s]) continue;
        if (holdsfort && !panelfigs.gemmed) {
            warnstyle();
            // The id carries the slot and not the site number: the site in slot 2 has id 302, with
            // or without the warning colour.
            boxtext(300 + s, "%s", site[snr].name);
            boxtooltip("Gems can not be collected from this province as it is cut off from any friendly lab.");
            plainstyle();
        } else {
            boxtext(300 + s, "%s", site[snr].name);
            boxtooltip("View magic site: %s", site[snr].name);
        }
    }
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        const enchrec &en = ench[e];
        // Only the nation's own enchantments on this province are listed. The id is 30000 plus the
        // slot in ench, so a click leads back to the record.
        if (en.enchnr <= 0 || en.target != lnr || en.castnation != nation) continue;
        const char *n = en.enchnr < MAXSPELLS ? spell[en.enchnr].name : "";
        boxtext(30000 + e, "%s", n);
        boxtooltip("View enchantment: %s", n);
    }
    showbox(-8, static_cast<float>(virth) - TOPBARH - 8);
}

void viewpopulation(int nation, int lnr)
{
    // A negative argument returns quietly, but a province past the end is fatal. The knowledge
    // check comes after both, so infolevel is given a province within range.
    if (lnr < 0 || nation < 0) return;
    fatalif(lnr >= MAXLAND, "viewpopulation: bad lnr");
    if (!(infolevel(lnr, nation) & il_supplies)) return;
    for (;;) {
        const landrec &l = land[lnr];
        clearbox();
        boxtitle("%s", l.name);
        setboxwidth(500);
        boxtext(0, "Population: %d", l.population * 10);
        const uint64_t t = landmap[lnr].terrain;
        // The first match decides: a capital is described as such even if its terrain is also
        // marked small or large.
        if (capitalnation(lnr) >= 0)
            boxtext(0, "Nation Capital (ideal size for about 25000 people)");
        else if (t & tmask(tb_small))
            boxtext(0, "Small province (ideal size for about 5000 people)");
        else if (t & tmask(tb_large))
            boxtext(0, "Large province (ideal size for about 15000 people)");
        else
            boxtext(0, "Standard size province (ideal size for about 10000 people)");
        const int owner = l.owner;
        // The growth rates are in hundredths of a percent, so 20 is shown as 0.2%.
        boxtext(0, "Base population growth: %.1f%%", 20 / 100.0);
        boxtext(0, "Population density bonus: +%.1f%%", densitymodifier(lnr) / 100.0);
        boxtext(0, "Terrain Population Bonus: +%.1f%%", terrainmodifier(t) / 100.0);
        const int sites = gf2(lnr, nkey::site27, 1, 0, 1, 0);
        if (sites) boxtext(0, "Magic Site Bonus: +%.1f%%", sites / 100.0);
        // The scale number is passed twice, once to name the scale and once to fetch its value;
        // the two must agree. Scale 3 is growth and scale 2 temperature.
        const int growth = growthrate(owner, lnr, 3, getscale(lnr, 3));
        if (growth) boxtext(0, "Growth Scale Bonus: +%.1f%%", growth / 100.0);
        const int heat = growthrate(owner, lnr, 2, getscale(lnr, 2));
        if (heat) boxtext(0, "Temperature Scale Bonus: +%.1f%%", heat / 100.0);
        double kill = 0;
        if (l.domnation >= 0 && l.domnation < MAXNATIONS && l.domstr > 0) {
            const int dk = nationdefattr(l.domnation, nk_domkill);
            if (dk > 0) {
                // This is in whole percent, unlike the other rates: an attribute of 2 at dominion
                // strength 6 gives 1.2.
                kill = dk * l.domstr * 0.1;
                boxtext(0, "Dominion Kill: -%.1f%%", kill);
                if (l.fortnr > 0 && l.fortnr < MAXFORTS && owner >= 0 && owner < MAXNATIONS) {
                    // The product is divided in integers and counted in tens of people. An
                    // attribute of 5 and a guardfactor of 30 give 15, shown as 150 people.
                    const int d = nationdefattr(owner, nk_popguard) * fort[l.fortnr].guardfactor / 10;
                    if (d > 0) boxtext(0, "(Fort protects %d population from dominion kill)", d * 10);
                }
            }
        }
        // Only the growth is divided by 100, as kill is already in percent: a growth of 90 with a
        // kill of 1.2 shows -0.3%.
        boxtext(0, "Current Population Growth: %.1f%%", landpopgrowth(lnr) / 100.0 - kill);
        boxvspace(8);
        boxtext(9, "Exit");
        showbox(-1, -1);
        addshortcut(9, key_return);
        addshortcut(9, 'i');
        addshortcut(9, key_esc);
        if (modechange(0, 8) == 9) return;
    }
}
