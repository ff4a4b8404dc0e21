// The Thrones of Ascension: every throne of the world, strongest dominion
// first, with who has claimed it.
#include "screens/nations/nations.h"

#include <algorithm>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "newgame/create/gameinfo.h"
#include "runtime/log.h"
#include "screens/info/objects/objectboxes.h"
#include "screens/turn/turnroutines.h"
#include "world/provinces/land.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/tables/worldrecs.h"

namespace {

// A site's button code is SITEBASE plus its number, so site 35 answers as 1035, well clear of
// EXITID.
constexpr int EXITID = 1, SITEBASE = 1000;
constexpr nkey nk_claim = static_cast<nkey>(276);
constexpr nkey nk_domsite = static_cast<nkey>(277);
constexpr int SITEGROUPS = 16;

// The province's claimable site, 0 when it has none.
int claimsite(int lnr)
{
    // The first claimable site in slot order wins, so a province adds at most one throne to the
    // list.
    for (int s : land[lnr].sites)
        if (s > 0 && s < MAXSITES && siteattr(s, nk_claim) > 0) return s;
    return 0;
}

void throneline(int lnr, int s, int row)
{
    boxheadbar(row % 2 ? 2 : 1, 300);
    setnewlinemode(0);
    const int by = land[lnr].claimed;
    // A claimed value of 4 or less, or one beyond the nation table, draws no flag.
    if (by > 4 && by < MAXNATIONS) boxnationflag(0, by);
    boxtextcut(SITEBASE + s, 200, "%s", site[s].name);
    boxtab(260);
    // Points are the part of rarity above 10: 11 shows 1, 13 shows 3, and 10 or less shows 0.
    boxtext(0, "%d", site[s].rarity > 10 ? site[s].rarity - 10 : 0);
    boxtooltip("%s", "Number of ascension points this throne is worth");
    setnewlinemode(1);
}

void thronebox()
{
    clearbox();
    boxtitle("%s", "Thrones of Ascension");
    setboxwidth(300);
    boxcontrol(8);
    if (gameinfo.victory == vc_thrones)
        boxtext(0, "%d ascension points required to become the new god", gameinfo.victoryval);
    const int when = gameinfo.cataclysm;
    if (when > 0) {
        const int d = when - turn;
        // Turns are counted as months here. Above 9 the time is rounded to the nearest year: 17
        // gives 23 / 12 = 1, and 18 gives 24 / 12 = 2.
        if (d > 9)
            boxtextfix(0, "The cataclysm is expected in about %d years", (d + 6) / 12);
        else if (d > 0)
            boxtextfix(0, "The cataclysm is expected in about %d months", d);
        else
            boxtext(0, "%s", "The cataclysm is here");
    }
    boxline();
    // The thrones and their strengths found in one walk of the provinces,
    // then listed by strength and site group in province order.
    struct throne {
        int lnr, site, strength;
    };
    // Being static, the array stays off the stack. Each call refills it from index 0, and one
    // entry per province at most keeps found within its size.
    static throne thrones[MAXLAND];
    int found = 0;
    const int last = std::min(highestland, MAXLAND - 1);
    for (int l = 1; l <= last; l++) {
        const int s = claimsite(l);
        // Strength is capped at 9 because the listing below counts down from 9; a strength of 12
        // would otherwise match no pass.
        if (s > 0) thrones[found++] = throne{l, s, std::min(siteattr(s, nk_domsite), 9)};
    }
    int row = 0;
    // Each pass picks one strength and one remainder of the site number by 16. At strength 9, site
    // 33 (group 1) comes before site 18 (group 2), and both come before any throne of strength 8.
    for (int strength = 9; strength >= 1; strength--)
        for (int g = 0; g < SITEGROUPS; g++)
            for (int i = 0; i < found; i++) {
                const throne &t = thrones[i];
                if (t.site % SITEGROUPS != g || t.strength != strength) continue;
                dbg("viewthrones: ds%d lnr%d '%s'\n", strength, t.lnr, site[t.site].name);
                throneline(t.lnr, t.site, row++);
            }
    boxvspace(4);
    boxcontrol(9);
    boxtext(EXITID, "%s", "Exit");
    addshortcut(EXITID, key_esc);
    addshortcut(EXITID, key_f1 + 8);
    addshortcut(EXITID, key_return);
    showbox(-1, -1);
}

}  // namespace

void viewthrones(int)
{
    for (;;) {
        thronebox();
        const int r = modechange(1, 0);
        clearbox();
        if (r == EXITID) return;
        // The sign of the code is dropped, so 1035 and -1035 both open site 35. Code 0 gives -1000
        // and is ignored.
        const int s = (r < 0 ? -r : r) - SITEBASE;
        if (s > 0 && s < MAXSITES) featbox(s, -1);
    }
}
