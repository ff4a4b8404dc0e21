// Forts, temples, mercenaries, dispersing armies and fallen nations.
#include "host/armies/forts.h"

#include <cstdio>
#include <cstring>

#include "units/remove.h"
#include "host/armies/battles.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/longmarch.h"
#include "world/armies/squad.h"
#include "world/armies/pillage.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/tables/attrkeys.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitindex.h"

namespace {

// Settles the fate of forts, temples, leaderless mercenaries and beaten units, and strikes a
// nation from the game. The functions work directly on the shared unit, com, land and kingdom
// tables and report through newmsg. A conquest goes through conquerfort, which asks templestays,
// which in turn asks fortpriest. templemsg makes the same test for the battle report and has to
// run before conquerfort, which may clear the temple. mercdesertion and disperseunits pick out
// units that follow no master and deal with the whole group through them.
constexpr ukey k_fortbreaker = static_cast<ukey>(627);
constexpr nkey nk_convertstemples = static_cast<nkey>(660);
constexpr int HOLY = 9;

// A master of -1 or -2 means that the unit follows no other. Testing this before slaygroup makes a
// group count once, through its leading unit.
bool leads(int u) { return unit[u].master == -1 || unit[u].master == -2; }

}  // namespace

int fortpriest(int lnr, int nation)
{
    int best = -1, lvl = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != lnr || unit[u].owner != nation) continue;
        const int h = gm(c, HOLY);
        // The comparison is strict, so of two equal priests the one with the lower commander
        // number is kept, and level 0 never beats the starting value.
        if (h > lvl) {
            lvl = h;
            best = c;
        }
    }
    return best;
}

void fortkill()
{
    dbg2("host: fortkill\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr < 1 || r.lnr > 1989) continue;
        const int pct = static_cast<int>(unitattr(u, k_fortbreaker, 1));
        // The attribute is a percentage: with 25, the rolls 0 to 24 succeed. The roll comes before
        // the fort test, so it is spent even where no fort stands.
        if (pct <= 0 || rndn(100) >= pct) continue;
        landrec &x = land[r.lnr];
        if (x.fortnr == 0) continue;
        // The message must be made before the owner changes below, as it goes to whoever holds the
        // province now.
        const int m = newmsg(-1, x.owner, 1, r.lnr);
        if (m >= 0) t2msg(m, "The fortress in %s has been pulverized by %s.", x.name, unitname(u));
        // The province falls to the holder of the lost fort, which matters when a besieger owned
        // the land around it. Once fortnr is 0, another such unit in the province finds nothing
        // left to destroy.
        x.owner = x.fortowner;
        x.fortnr = 0;
    }
}

void mercdesertion()
{
    dbg2("host: mercdesertion\n");
    static int count[MAXNATIONS];
    std::memset(count, 0, sizeof count);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        // A homelnr of -2 picks out the mercenaries. Commanders themselves, with a cnr of 0 or
        // above, do not desert.
        if (r.hp <= 0 || r.lnr < 1 || r.homelnr != -2 || !leads(u) || r.cnr >= 0) continue;
        // A unit without a squad gets -1 here and so counts as leaderless; only a living commander
        // lets it stay.
        const int c = r.squad >= 0 ? squad2com(r.squad) : -1;
        const int cu = c >= 0 ? com[c].unr : -1;
        if (cu >= 0 && cu < MAXUNITS && unit[cu].hp > 0) continue;
        dbg("merc: purging %s\n", unitname(u));
        // Counted first, because r refers to the live record that slaygroup is about to work on.
        if (r.owner >= 0 && r.owner < MAXNATIONS) count[r.owner]++;
        slaygroup(u);
    }
    // Nations below 5 lose their mercenaries too, but get no message.
    for (int n = 5; n < MAXNATIONS; n++) {
        if (count[n] <= 0) continue;
        const int m = newmsg(-1, n, 0, 0);
        if (m >= 0) t2msg(m, "%d mercenary units were without commander and have left.", count[n]);
    }
}

int conquerfort(int lnr, int nation)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "conquerfort: bad lnr");
    landrec &x = land[lnr];
    x.fortowner = static_cast<int16_t>(nation);
    x.ncomq = x.nunitq = 0;
    x.recbyte[0] = 0;
    x.fortbuild = 0;
    x.fortprogress = 0;
    const int priest = fortpriest(lnr, nation);
    // Only the new holder's priests decide; who built the temple is not asked. The priest is
    // returned even when the temple falls, so the result alone does not prove that it still
    // stands.
    if (!templestays(lnr, nation)) x.temple = 0;
    return priest;
}

int templestays(int lnr, int nation)
{
    return nationdefattr(nation, nk_convertstemples) >= 1 && fortpriest(lnr, nation) >= 0;
}

void templemsg(char *out, int size, int winner, int lnr, int loser)
{
    if (lnr < 0 || lnr >= MAXLAND || land[lnr].temple == 0 || sameteam(winner, loser)) return;
    const int priest = fortpriest(lnr, winner);
    char text[800];
    if (nationdefattr(winner, nk_convertstemples) < 1 || priest < 0)
        std::snprintf(text, sizeof text, "An enemy Temple was found and it was swiftly razed.\n");
    else if (rndn(2) == 0)
        std::snprintf(text, sizeof text,
                      "An enemy Temple was found and %s swiftly modified the paintings inside in strategic ways. It "
                      "is now a temple of %s, just like it was always meant to be.\n",
                      com[priest].name, nationtitle(winner, 1, 0));
    else
        std::snprintf(text, sizeof text,
                      "An enemy Temple was found and %s swiftly put a statue of %s inside. It is now a temple of %s, "
                      "like it was always meant to be.\n",
                      com[priest].name, nationtitle(winner, 0, 0), nationtitle(winner, 1, 0));
    // The text must already be terminated and shorter than size, since size - n is the room left.
    // What does not fit is cut off.
    const size_t n = std::strlen(out);
    std::snprintf(out + n, size - n, "%s", text);
}

const char *walltext(int lnr)
{
    static char buf[100];
    const char *t = "";
    if (lnr < 0 || lnr >= MAXLAND || land[lnr].fortnr == 0 || land[lnr].fortnr >= MAXFORTS) {
        t = "non existent walls";
    } else {
        // The limits are whole percentages of the fort's full wall value. With 200 they lie at
        // 190, 170, 100 and 30, so walls of 120 are moderately damaged. Walls at 0 give an empty
        // sentence.
        const int w = land[lnr].walls, m = fort[land[lnr].fortnr].walldef;
        if (w >= m) t = "The walls are undamaged and more time and men will be required to break them down.";
        else if (w > m * 95 / 100) t = "The walls are hardly damaged at all and more time is required to break them down.";
        else if (w > m * 85 / 100) t = "The walls are lightly damaged and more time is required to break them down.";
        else if (w > m * 50 / 100) t = "The walls are moderately damaged and more time is required to break them down.";
        else if (w > m * 15 / 100)
            t = "The walls are severely damaged, but more time is required to break them down completely.";
        else if (w > 0)
            t = "The walls are critically damaged, but a little more time is required to break them down completely.";
    }
    std::snprintf(buf, sizeof buf, "%s", t);
    return buf;
}

int armypillstr(int cnr)
{
    if (cnr < 0 || cnr > highestcom) return 0;
    const int cu = com[cnr].unr;
    if (cu < 0 || cu >= MAXUNITS) return 0;
    int str = unitpillstr(cu);
    const int lnr = unit[cu].lnr;
    // Squads of his that stand in another province add nothing, and the commander is skipped
    // because his own strength started the sum.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (u != cu && unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].squad >= 0 &&
            comsquadslot(cnr, unit[u].squad) >= 0)
            str += unitpillstr(u);
    return str;
}

int disperseunits(int lnr, int nation, int *dispersed, int *killed, bool squadslater)
{
    dbg("disperseunits %d %d\n", lnr, nation);
    int fled = 0, dead = 0;
    // The province's units by place: a unit born, killed or moved on the
    // way is met or passed as the walk of the table would.
    for (int u = placenext(lnr, -1); u >= 0 && u < MAXUNITS; u = placenext(lnr, u)) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != lnr || r.owner != nation || !leads(u)) continue;
        // Both sides roll the same dice, so morale 10 is the even point. With morale 8 and two
        // rolls of 7, 15 is below 17 and the unit dies; a tie lets it flee.
        const int mine = getmorale(u) + drnsum(6, 2);
        if (mine < drnsum(6, 2) + 10) {
            slaygroup(u);
            dead++;
        } else {
            removesingleunit(u);
            // Keeps the province they fled from, because setulnr then replaces their place with
            // PLACE_FLED.
            r.ordtarget = lnr;
            setulnr(u, PLACE_FLED);
            fled++;
        }
    }
    if (fled + dead > 0 && !squadslater) removeemptysquads();
    if (dispersed) *dispersed = fled;
    if (killed) *killed = dead;
    return fled + dead;
}

void killnationunits(int nation)
{
    // Each unit is killed by itself, so no test for a master is needed here.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].owner == nation) killunit(u);
}

void removenation(int nation)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "removenation: bad nation");
    kingdomrec &k = kingdom[nation];
    // Asked while the nation still counts as one of its team.
    bool teamplays = false;
    for (int n = 0; n < MAXNATIONS; n++)
        if (n != nation && kingdom[n].controller > 0 && sameteam(n, nation)) teamplays = true;
    // A controller of 1 becomes -2 and any other becomes -1. Both are below 1, so the nation no
    // longer counts as a playing team mate.
    k.controller = static_cast<int16_t>(k.controller == 1 ? -2 : -1);
    for (int l = 0; l < MAXLAND; l++) {
        landrec &x = land[l];
        // Land and fort are tested apart because during a siege they can have different holders.
        if (x.owner == nation) {
            x.owner = 0;
            x.pd = 0;
        }
        if (x.fortowner == nation) {
            x.fortowner = 0;
            x.temple = 0;
            x.ncomq = x.nunitq = 0;
            x.recbyte[0] = 0;
        }
    }
    // Dominion is kept while a team mate still plays; otherwise it is cleared to no nation and
    // strength 0.
    if (!teamplays) {
        for (int l = 0; l < MAXLAND; l++)
            if (land[l].domnation == nation) {
                land[l].domnation = -1;
                land[l].domstr = 0;
            }
    }
    killnationunits(nation);
}
