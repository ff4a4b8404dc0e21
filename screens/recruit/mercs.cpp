/*
 * Shows the mercenary bands as a list and lets the nation set gold aside as a bid for one of them.
 * hiremercs redraws the list on each pass, turns a clicked bid into a band index and hands it to
 * mercbox. That box places a bid as it opens, through mercopenbid, and then only adjusts or
 * cancels it. Gold moves between the treasury and mercbid at once, with each step, so leaving by
 * "Hire" has nothing more to do and only "Cancel" has to give gold back.
 */
#include "screens/recruit/mercs.h"

#include <algorithm>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "host/mercs/mercs.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/info/ustatbox.h"
#include "screens/turn/turnmoves.h"
#include "screens/turn/turnroutines.h"
#include "world/armies/mercband.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int exitid = 9;
// A band's bid link is 200 plus its index, so band 3 answers as 203, and hiremercs takes the base
// off again. The base has to stay clear of the fixed ids such as exitid.
constexpr int bidbase = 200;
constexpr int hireid = 1, cancelid = 2, plusid = 3, minusid = 4;
// Stored in mercdest in place of a province number when a contract is renewed and the band stays
// where it is.
constexpr int renewmark = -2;

// Ends the line of items side by side and starts the next.
void rowbreak()
{
    setnewlinemode(1);
    setnewlinemode(0);
}

bool natok(int n) { return n >= 0 && n < MAXNATIONS; }
bool bandok(int b) { return b >= 0 && b < MAXMERC; }

// Folds every answer outside the nation range into -1, so a result of 0 or more can be used as an
// index.
int employer(int b)
{
    const int e = mercemployerf(b);
    return natok(e) ? e : -1;
}

// The band's men: live units of the boss's squads that lead no mount
// group. *first gets the first of them (-1 none); up to cap of them go into
// shown.
int bandunits(int b, int *first, int *shown = nullptr, int cap = 0)
{
    *first = -1;
    const int c = merc[b].boss;
    // A band without a valid boss has no squads to search: 0 men, and *first stays -1.
    if (c < 0 || c >= MAXCOMS) return 0;
    int n = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.cnr >= 0 || r.squad < 0 || r.homelnr != MERCMARK) continue;
        bool led = false;
        for (int s = 0; s < COMSQUADS; s++) led = led || (com[c].squad[s] >= 0 && com[c].squad[s] == r.squad);
        if (!led) continue;
        if (*first < 0) *first = u;
        // Counting goes on after shown is full, so the result can exceed the entries filled: 60
        // men with a cap of 40 fill 40 and return 60. Callers must bound their loops by both.
        if (shown && n < cap) shown[n] = u;
        n++;
    }
    return n;
}

void bandrow(int b, int nation, int lnr)
{
    const bool avail = mercok(b, lnr) != 0;
    if (merc[b].boss < 0) return;  // the boss fell: the band is gone
    const bool owns = land[lnr].owner == nation;
    // Full brightness needs both the nation's rule over the province and a band that can be hired
    // there; the same two conditions gate the "<bid>" link below.
    const float dim = owns && avail ? 1.0f : 0.5f;
    boxband(0, 0.2f, 0.2f, 0.2f, 0.4f);
    setboxcolor(0, 1, 1, 1, dim);
    boxtextcut(0, 200, "%s", merc[b].bandname);
    boxtab(210);
    const int mine = mercprice(nation, b), base = mercprice_f(b);
    // Green marks a price below the one most other nations pay, red a price above it.
    if (mine < base) setboxcolor(0, 0.3f, 1, 0.3f, 1);
    else if (mine > base) setboxcolor(0, 1, 0.3f, 0.3f, 1);
    boxtext(0, "%d", mine);
    if (mine == base) boxtooltip("The cost for this contract would be a minimum of about %d gold", mine);
    else
        boxtooltip("The cost for this contract would be a minimum of about %d gold. (Most other nations would require "
                   "a minimum of about %d gold)",
                   mine, base);
    boxtab(280);
    const int e = employer(b);
    if (e >= 0) {
        char tip[200];
        std::snprintf(tip, sizeof tip, "%s is currently employing this mercenary band", nationname(e, 0));
        boxnationflag(0, e, tip);
        const int m = mercmonths(b);
        boxtext(0, "%d", m);
        if (m == 1) boxtooltip("1 month left of employment");
        else boxtooltip("%d months left of employment", m);
    }
    boxtab(380);
    // A bid already placed stays clickable even where the nation does not rule. A new one is
    // offered only for an available band, in the nation's own province, with at most one month of
    // contract left.
    if (mercbid(nation, b) > 0) {
        boxtext(bidbase + b, "%d", mercbid(nation, b));
        boxtab(450);
        if (mercdest(nation, b) == renewmark) {
            boxtext(0, "---");
            boxtooltip("Renewing the contract means the mercenaries will remain where they are currently located");
        } else {
            const int d = mercdest(nation, b);
            // The stored destination is checked before it is used as a province number; anything
            // outside the range shows as "---".
            boxtextcut(0, 150, "%s", d > 0 && d < MAXLAND ? landname(d, nation, 0) : "---");
            boxtooltip("The mercenaries will appear in this land if they are successfully bought.");
        }
    } else if (avail && mercmonths(b) <= 1 && owns) {
        boxtext(bidbase + b, "<bid>");
    }
    rowbreak();
    const int c = merc[b].boss;
    int first = -1;
    constexpr int drawn = 40;  // a long band is drawn by its first forty
    int shown[drawn];
    const int men = bandunits(b, &first, shown, drawn);
    if (men == 0) {
        boxtext(0, "%s comes with no extra units", com[c].name);
    } else {
        char plural[PLURALLEN];
        // men is above 0 here, so first holds a valid unit and its type can name the whole band.
        pluralname(men, monster[unit[first].mnr].name, plural);
        boxtext(0, "%s commands %d %s", com[c].name, men, plural);
    }
    rowbreak();
    // The boss, then his men overlapping: closer when there are many.
    const int bossunit = com[c].unr;
    float x = 0;
    if (bossunit >= 0 && bossunit < MAXUNITS) drawmonicon(0, unit[bossunit].mnr, 100, 1, 1, 1, 1);
    x += 24;
    // The fortieth icon starts at 24 + 39 * 6 = 258, or at 24 + 39 * 2.4 = 117.6 for a band of
    // more than 100 men.
    const float step = men > 100 ? 2.4f : 6;
    for (int i = 0; i < men && i < drawn; i++, x += step) {
        boxtab(x);
        drawmonicon(0, unit[shown[i]].mnr, 100, 1, 1, 1, 1);
    }
    rowbreak();
    boxband(0, 0, 0, 0, 0);
    boxvspace(4);
}

}  // namespace

int mercopenbid(int band, int nation, int mark)
{
    if (!bandok(band) || !natok(nation)) return 0;
    // Looking at a band under a longer contract costs nothing: the old bid
    // stands.
    if (mercmonths(band) >= 2) return 0;
    short &bid = mercbid(nation, band);
    // The old bid returns before the treasury is read, so it can pay for the new one. With 40
    // gold, an old bid of 30 and a price of 60, the treasury rises to 70, the bid becomes 60 and
    // 10 remain; at a price of 100 the bid would be all 70.
    kingdom[nation].gold += std::max<int>(bid, 0);
    bid = 0;
    const int price = mercprice(nation, band);
    const int gold = kingdom[nation].gold;
    if (gold > 0) {
        // The bid is a short, hence the cap of 32767 before the cast.
        bid = static_cast<short>(std::min({price, gold, 32767}));
        kingdom[nation].gold -= bid;
    }
    // In the last month of the nation's own contract the band stays in place, whatever province
    // was asked for.
    mercdest(nation, band) = static_cast<short>(
        mercmonths(band) == 1 && employer(band) == nation ? renewmark : mark);
    return 1;
}

// Gold moves one by one so that each limit is tested at every step: asking for 10 with 4 gold in
// the treasury moves 4, and taking back 10 from a bid of 3 moves 3. The sum of bid and treasury
// never changes.
int mercbidstep(int band, int nation, int amount)
{
    if (!bandok(band) || !natok(nation)) return 0;
    short &bid = mercbid(nation, band);
    int moved = 0;
    for (; amount > 0 && kingdom[nation].gold > 0 && bid < 32767; amount--, moved++) {
        kingdom[nation].gold--;
        bid++;
    }
    for (; amount < 0 && bid > 0; amount++, moved++) {
        kingdom[nation].gold++;
        bid--;
    }
    return moved;
}

// The destination is left as it was; the list reads it only while the bid is above 0.
void mercbidcancel(int band, int nation)
{
    if (!bandok(band) || !natok(nation)) return;
    short &bid = mercbid(nation, band);
    kingdom[nation].gold += std::max<int>(bid, 0);
    bid = 0;
}

void mercbox(int band, int nation, int mark)
{
    if (band < 0 || nation < 0) return;
    // hiremercs lists bands 0 to 9 only, so a higher index is a caller's mistake and ends the
    // program.
    fatalif(band > 9 || band >= MAXMERC, "mercbox: bad mercnr");
    boxstarttimer();
    // Called once, before the loop: on every pass it would put the bid back to the price and undo
    // the player's steps.
    const int open = mercopenbid(band, nation, mark);
    for (;;) {
        const int c = merc[band].boss;
        fatalif(c < 0 || c >= MAXCOMS, "mercbox: bad cnr");
        fatalif(com[c].unr < 0 || com[c].unr >= MAXUNITS, "mercbox: bad unr");
        clearbox();
        setboxwidth(350);
        boxtitle("%s", merc[band].bandname);
        boxcontrol(8);
        SBS(0.9f);
        const int months = mercmonths(band);
        const int price = mercprice(nation, band);
        if (months < 2) {
            if (employer(band) == nation)
                boxtext(0, "%s demands at least %d gold for another three months of service.", com[c].name, price);
            else boxtext(0, "%s demands at least %d gold for employment.", com[c].name, price);
            if (mercprice_f(band) != price)
                boxtext(0, "(Demands %d gold for employment by most other nations)", mercprice_f(band));
        } else {
            boxtext(0, "%s has %d months remaining on current contract", com[c].name, months);
        }
        boxvspace(6);
        SBS(0.95f);
        if (!open) {
            boxcontrol(9);
            boxtext(exitid, "Exit");
            addshortcut(exitid, key_esc);
            addshortcut(exitid, key_return);
        } else {
            setnewlinemode(0);
            boxtab(135);
            boxtext(minusid, "-");
            boxtab(170);
            boxtext(0, "%d ", mercbid(nation, band));
            boxtab(210);
            boxtext(plusid, "+");
            setnewlinemode(1);
            boxvspace(6);
            boxcontrol(9);
            boxtext(hireid, "Hire");
            boxtext(cancelid, "Cancel");
            addshortcut(hireid, key_return);
            addshortcut(hireid, 'h');
            addshortcut(cancelid, key_esc);
            addshortcut(cancelid, 'c');
            addshortcut(plusid, '+');
            addshortcut(plusid, key_up);
            addshortcut(minusid, '-');
            addshortcut(minusid, key_down);
        }
        showbox(-1, -1);
        const int id = modechange(1, 0);
        // Shift is read after the choice has come in, and makes each plus or minus worth 10 gold.
        const int step = shiftheld() ? 10 : 1;
        if (id == exitid || id == hireid) break;
        if (id == cancelid) {
            // Gives back the whole bid, including gold that was already set aside before the box
            // opened, because opening merged it into the new bid.
            mercbidcancel(band, nation);
            break;
        }
        if (id == plusid && open) mercbidstep(band, nation, step);
        if (id == minusid && open) mercbidstep(band, nation, -step);
    }
    boxstoptimer();
    clearbox();
}

void hiremercs(int nation, int lnr)
{
    if (nation < 0 || nation >= MAXNATIONS || lnr < 0 || lnr >= MAXLAND) return;
    for (;;) {
        clearbox();
        setboxwidth(620);
        boxtitle("Hire Mercenaries");
        boxcontrol(8);
        setnewlinemode(0);
        boxtext(0, "Company name");
        boxtab(210);
        boxtext(0, "Price");
        boxtab(280);
        boxtext(0, "Employer");
        boxtab(380);
        boxtext(0, "Bid");
        boxtab(450);
        boxtext(0, "Land");
        rowbreak();
        int shown = 0;
        for (int b = 0; b < MAXMERC && b < 10; b++) {
            if (merc[b].boss < 0) continue;
            bandrow(b, nation, lnr);
            // The boss is looked at again after the row, because bandrow draws nothing when it
            // finds him gone once mercok has been asked. Such a band must not hide the "No
            // mercenaries" line.
            if (merc[b].boss >= 0) shown++;
        }
        setnewlinemode(1);
        if (shown == 0) boxtext(0, "No mercenaries are available this month");
        boxvspace(6);
        boxcontrol(9);
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        addshortcut(exitid, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == exitid) break;
        // A negative id stands for the same item as its positive one, so both ways of choosing a
        // bid open the box.
        const int b = (id < 0 ? -id : id) - bidbase;
        // Other ids land outside the band range once the base is taken off, and simply lead to a
        // redraw.
        if (b < 0 || b >= MAXMERC || b >= 10 || merc[b].boss < 0) continue;
        // Only the nation's own bids open where it does not rule.
        const bool owns = land[lnr].owner == nation;
        if (!owns && mercbid(nation, b) <= 0) continue;
        mercbox(b, nation, lnr);
    }
    clearbox();
}
