/*
 * Keeps the tally of magic items in the world and carries out the commanders' forging, gem-making
 * and empowerment orders. upditemsinplay rebuilds itemsinplay from what commanders, units and
 * laboratories hold, and its late form also marks artifacts as yearning. Forging reads that tally
 * to refuse an artifact already made and raises it at once, so two commanders cannot both succeed
 * with the same artifact in one run. An order that is carried out falls back to ho_defend so that
 * it is not repeated; only a monthly forge order may renew itself.
 */
#include "host/nations/items.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "units/batitems.h"
#include "units/remove.h"
#include "scene3d/progress.h"
#include "host/nations/labuse.h"
#include "host/nations/startturn.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "magic/items/yearning.h"
#include "magic/spells/research.h"
#include "orders/orderquery.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/game/settings.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/orders/reaches.h"
#include "world/tables/attrkeys.h"
#include "world/tables/item.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/pronoun.h"

namespace {

constexpr int32_t gf_oneartifact = 0x40;
constexpr ukey uk_uniqueitem = static_cast<ukey>(1403);
constexpr ukey uk_banishjinn = static_cast<ukey>(1430);
constexpr ukey uk_horrormark = static_cast<ukey>(261);
constexpr int JINN = 490;
constexpr int ARTIFACTCLASS = 4;
constexpr int MSG_PROV = 1;
constexpr int MSG_COM = 2;
constexpr int BLOOD = 8;
constexpr int YEARNPICKS = 10000;

// A negative entry stands for an item not yet counted in the world and goes straight to 1; 0
// becomes 1 and 3 becomes 4. The cap at ITEMMOST keeps the sum within the small signed type.
void countcopy(int inr)
{
    int8_t &e = itemsinplay[inr];
    e = e < 0 ? 1 : int8_t(std::min(ITEMMOST, e + 1));
}

bool livingunit(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

// The living commanders in a shuffled order, one game draw each.
std::vector<int> shuffledcoms()
{
    std::vector<int> v;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (livingunit(com[c].unr)) v.push_back(c);
    // The swap partner may be the entry itself, which lets every order come up. Four commanders
    // use rndn(4), rndn(3) and rndn(2); changing the number of draws would shift all later results
    // of the game's generator.
    for (int i = int(v.size()) - 1; i > 0; i--) std::swap(v[i], v[rndn(i + 1)]);
    return v;
}

int freelabslot(int nation)
{
    for (int i = 0; i < LABITEMS; i++)
        if (kingdom[nation].labitem[i] <= 0) return i;
    return -1;
}

// The format must take exactly two strings, a and then b.
void tellcom(int cnr, int nation, const char *fmt, const char *a, const char *b)
{
    t2msg(newmsg(-1, nation, MSG_COM, cnr), fmt, a, b);
}

// The month's forge order of one commander.
void forgeone(int c, int *attempts)
{
    comrec &r = com[c];
    const int u = r.unr;
    const int n = unit[u].owner;
    const int inr = r.orderarg[0];
    // Kept aside because r.hostorder is overwritten before the renewal test further down asks
    // which order this was.
    const int order = r.hostorder;
    if (inr < 1 || inr >= MAXITEMS) {
        mess("*** h_mkitms: %s %d\n", r.name, inr);
        r.hostorder = ho_defend;
        return;
    }
    const itemrec &it = item[inr];
    if (it.mainpath < 0) fatal("homi: bad mt0");
    const bool artifact = isartifact(inr);
    // The count rises for every artifact order, before the later checks. An attempt that then
    // fails because the artifact exists still uses up the nation's one for the month, when the
    // game has that limit.
    if (artifact && ++attempts[n] > 1 && (gameinfo.gameflags & gf_oneartifact)) {
        tellcom(c, n, "%s failed in the creation of %s. A maximum of one artifact can be forged "
                      "each month.", r.name, it.name);
        r.hostorder = ho_defend;
        return;
    }
    bool refunded = false;
    // Zero counts as forged too: upditemsinplay lowers the entry of a lost item to 0, never back
    // to a negative value, so a lost artifact cannot be made again.
    if (artifact && itemsinplay[inr] >= 0) {
        tellcom(c, n, "%s failed in the creation of %s. Someone else has already forged that "
                      "artifact.", r.name, it.name);
    } else if (freelabslot(n) < 0) {
        // A full laboratory takes no new item, and no copy is lost for it:
        // the gems go back to the treasury.
        tellcom(c, n, "%s failed in the creation of %s. There is no room left in the "
                      "laboratory.", r.name, it.name);
        kingdom[n].gems[it.mainpath] += r.orderarg[1];
        if (it.path2 >= 0) kingdom[n].gems[it.path2] += r.orderarg[2];
        r.orderarg[1] = r.orderarg[2] = 0;
        refunded = true;
    } else {
        // The removal must come before the new copy is counted and put in the laboratory, or it
        // could take the new copy as well.
        if (artifact || itemattr(inr, uk_uniqueitem) > 0) removeitem(inr, 0, 1, 1);
        countcopy(inr);
        kingdom[n].labitem[freelabslot(n)] = int16_t(inr);
        if (itemattr(inr, uk_banishjinn) == 1) {
            for (int v = 0; v <= highestunit && v < MAXUNITS; v++) {
                if (unit[v].hp <= 0 || unit[v].mnr != JINN) continue;
                const int owner = unit[v].owner;
                // The message is made before the purge, while the unit's owner, place and
                // commander can still be read.
                const int m = newmsg(-1, owner, MSG_PROV, unit[v].lnr);
                if (unit[v].cnr >= 0) t2msg(m, "%s the Jinn vanished in a puff of smoke.",
                                            com[unit[v].cnr].name);
                purge(v);
            }
        }
    }
    if (!refunded) {
        hgu(c, it.mainpath, r.orderarg[1], -2);
        if (it.path2 >= 0) hgu(c, it.path2, r.orderarg[2], -2);
    }
    r.hostorder = ho_defend;
    r.orderarg[1] = r.orderarg[2] = 0;
    // A monthly order renews itself only for ordinary items that were not refunded, and only if
    // canforge still agrees and the treasury covers both paths. The next month is paid now: with
    // 12 gems and a cost of 10, 2 stay in the treasury and 10 go into orderarg[1], the amount a
    // full laboratory would later give back.
    if (order != ho_monthlyforge || artifact || refunded) return;
    if (canforge(c, inr) != 1) return;
    kingdomrec &k = kingdom[n];
    if (k.gems[it.mainpath] < forgecost1 || (it.path2 >= 0 && k.gems[it.path2] < forgecost2)) return;
    r.hostorder = ho_monthlyforge;
    r.orderarg[0] = inr;
    r.orderarg[1] = forgecost1;
    r.orderarg[2] = forgecost2;
    k.gems[it.mainpath] -= forgecost1;
    if (it.path2 >= 0) k.gems[it.path2] -= forgecost2;
}

}  // namespace

// Item number 0 and numbers outside the table answer false, so callers may pass a raw draw, as the
// yearning pick does.
int isartifact(int inr)
{
    return inr >= 1 && inr < MAXITEMS && item[inr].constlevel >= ARTIFACTCLASS;
}

void upditemsinplay(int late)
{
    dbg2("host: upditemsinplay (yearning) turn %d\n", turn);
    // Only the early call of turn 1 marks everything as never made. Later calls drop positive
    // counts to 0 before recounting and leave negative entries alone, so the record of what has
    // never existed survives.
    if (turn == 1 && !late) {
        dbg("initializing itemsinplay (yearning)\n");
        std::fill(std::begin(itemsinplay), std::end(itemsinplay), int8_t(ITEMNEVER));
    } else {
        for (int8_t &e : itemsinplay)
            if (e > 0) e = 0;
    }
    showprogress("Update Items");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!livingunit(com[c].unr)) continue;
        for (int s = 0; s < ITEMSLOTS; s++) {
            // Item numbers may be stored with a minus sign, and either sign counts as a copy in
            // play.
            const int i = std::abs(com[c].itemslot[s]);
            if (i == 0) continue;
            fatalif(i >= MAXITEMS, "upiip: bad i");
            countcopy(i);
        }
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        // Commanders are passed over here because their item slots were counted in the loop above.
        if (unit[u].hp <= 0 || unit[u].cnr >= 0) continue;
        const int i = std::abs(unit[u].carrieditem);
        if (i == 0) continue;
        fatalif(i >= MAXITEMS, "upiipu: bad i");
        countcopy(i);
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        if (kingdom[n].controller <= 0) continue;
        for (int s = 0; s < LABITEMS; s++) {
            const int i = std::abs(kingdom[n].labitem[s]);
            if (i == 0) continue;
            fatalif(i >= MAXITEMS, "upiip: bad i");
            countcopy(i);
        }
    }
    if (!late) return;
    const int y = yearningstrength();
    const int s = gameinfo.yearning;
    if (s < 1 || y < 1) return;
    dbg("new yearning (%d%% * %d)\n", s, y);
    // The product is a percentage in which each full 100 is a certain pick. Strength 3 times 50
    // gives 150: one pick for sure, then a half chance of a second, and at -50 the loop ends.
    for (int c = y * s; rndn(100) < c; c -= 100) {
        // Random tries are bounded, so the loop also ends when no artifact with ITEMNEVER is left;
        // that pick is then simply lost.
        for (int t = 0; t < YEARNPICKS; t++) {
            const int i = rndn(MAXITEMS);
            if (!isartifact(i) || itemsinplay[i] != ITEMNEVER) continue;
            itemsinplay[i] = ITEMYEARNING;
            dbg("magicitem '%s' is now yearning\n", item[i].name);
            break;
        }
    }
    if (yearningcount == 0) {
        for (int n = 0; n < MAXNATIONS; n++) {
            if (kingdom[n].controller <= 0) continue;
            t2msg(newmsg(-1, n, 0, 0),
                  "With their creation within reach, the magic artifacts are starting to long for "
                  "being forged once again.\n\nEach month one or more artifacts which have not yet "
                  "been created will begin to yearn to be forged. A yearning artifact can be forged "
                  "for half the normal cost in magical resources.");
        }
    }
}

void upditemsinplay0() { upditemsinplay(0); }
void upditemsinplay1() { upditemsinplay(1); }

void itembenaffs()
{
    dbg2("host: itembenaffs\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (!livingunit(u)) continue;
        // Clearing comes first; the other way round it could wipe out what getiba had just set.
        clearbateffects(u);
        getiba(u);
    }
}

void homi()
{
    dbg2("host: forgeitems\n");
    static int attempts[MAXNATIONS];
    std::fill(std::begin(attempts), std::end(attempts), 0);
    for (int c : shuffledcoms()) {
        const int u = com[c].unr;
        // Tested again although the list held only the living: forging an item that banishes Jinn
        // can purge a commander who is still waiting in it.
        if (!livingunit(u) || unit[u].owner < 0 || unit[u].owner >= MAXNATIONS) continue;
        if (com[c].hostorder != ho_forge && com[c].hostorder != ho_monthlyforge) continue;
        forgeone(c, attempts);
    }
}

void host_pearls()
{
    dbg2("host: makepearls\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &r = com[c];
        if (!livingunit(r.unr)) continue;
        if (r.hostorder != ho_pearls && r.hostorder != ho_carcasses) continue;
        const int b = r.orderarg[0];
        fatalif(b < 0 || b > 100, "h_mp: bad b");
        const int n = unit[r.unr].owner;
        // Pearls are credited to gem type 4 and the other order to type 5. Without a valid owner
        // nothing is credited, but the order is still used up.
        if (n >= 0 && n < MAXNATIONS) kingdom[n].gems[r.hostorder == ho_pearls ? 4 : 5] += b;
        r.orderarg[0] = 0;
        r.hostorder = ho_defend;
    }
}

void h_train()
{
    dbg2("host: train\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &r = com[c];
        const int u = r.unr;
        if (u < 0 || u >= MAXUNITS || r.hostorder != ho_empower) continue;
        const int p = r.orderarg[0];
        fatalif(p < 0 || p > 8, "h_train: bad school");
        // The price has to be taken before the path rises, since the same call afterwards gives
        // the cost from the new level. c1 goes to hgu at the end, while c2 only sets the odds of
        // the horror mark.
        const int c1 = empowercost(c, p);
        r.path[p]++;
        r.hostorder = ho_defend;
        const int c2 = empowercost(c, p);
        char text[400];
        int len = std::snprintf(text, sizeof text, "%s successfully empowered %s in %s. ", r.name,
                                isfemale(u) ? "herself" : "himself", pathname(p));
        // The risk exists for blood alone and grows with the new cost: a c2 of 50 gives 50 chances
        // in 200, or one in four, and 200 or more makes it certain.
        if (p == BLOOD && rndn(200) < c2) {
            std::snprintf(text + len, sizeof text - len,
                          " However in the process %s seems to have attracted the attention of "
                          "something from the void.",
                          r.name);
            addunitfx(u, uk_horrormark, dn(2), fx_add);
        }
        const int n = unit[u].owner;
        if (n >= 0 && n < MAXNATIONS) t2msg(newmsg(-1, n, MSG_COM, c), "%s", text);
        hgu(c, p, c1, -3);
    }
}
