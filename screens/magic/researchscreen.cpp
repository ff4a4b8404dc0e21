/*
 * Draws the nation's research state and edits its queue in place. Each pass of the loop reads the
 * levels, points and queue afresh from spellstuff, waits for one click and acts on it, so a change
 * shows at the next redraw. Clicking a school goes through addschool, which queues the school or a
 * single spell, and clicking a queue line removes it. The queue mixes both kinds of entry in one
 * array and ends at the first negative value.
 */
#include "screens/magic/researchscreen.h"

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "host/nations/research.h"  // the schools' names
#include "magic/spells/research.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/magic/schools.h"
#include "world/tables/worldrecs.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationcount.h"
#include "world/nations/rescost.h"
#include "world/nations/resqueue.h"
#include "world/tables/spell.h"
#include "world/tables/spellnames.h"

namespace {

// A queue line's id carries its position in the queue, not the school or spell stored there.
constexpr int exitid = 999, schoolid = 10, queueid = 1000;
constexpr int SHOWNSCHOOLS = 7;  // Divine is not researched here
constexpr int SCREENQUEUE = 9;   // entries the screen lets the player queue
constexpr int32_t gf_slowresearch = 0x1000;  // level-9 spells one at a time
// Queue entries below FIRSTSPELL are schools and those from it upwards are spells; this border is
// how one array can hold both.
constexpr int CONSTRUCTIONSCHOOL = 3, TOP = 9, FIRSTSPELL = 10;

// Normally queues the school's next level. Under slow research a school at level 8 or above, other
// than Construction, asks for one level 9 spell instead. Without that flag a school at level 9
// adds nothing.
void addschool(int nation, int s)
{
    spellstuffrec &r = spellstuff[nation];
    const int level = r.reslevel[s];
    const int slow = (gameinfo.gameflags & gf_slowresearch) ? 1 : 0;
    dbg("school %d, rlvl %d, slow %d\n", s, level, slow);
    if (level >= 8 && slow && s != CONSTRUCTIONSCHOOL) {
        // Starting at level TOP makes the list show level 9 alone. Leaving it gives -1, which the
        // next test turns into no change.
        const int snr = viewschool(nation, s, SCHOOL_RESEARCHCHOICE, TOP, 1);
        if (snr >= FIRSTSPELL) addresearch(nation, snr);
    } else if (level < TOP) {
        addresearch(nation, s);
    }
    // Cuts the queue after nine entries, positions 0 to 8, whatever was just added. The -1 is also
    // the end mark that the drawing loop stops at.
    r.resqueue[SCREENQUEUE] = -1;
}

}  // namespace

void viewresearch(int nation)
{
    fatalif(static_cast<unsigned>(nation) > 499 || nation >= MAXNATIONS, "viewresearch: bad player");
    const int rp = nationresearchpts(nation);
    for (;;) {
        spellstuffrec &r = spellstuff[nation];
        clearbox();
        setboxwidth(420);
        boxtitle("Magic Research");
        boxcontrol(8);
        boxtextbig(0, "Magic Schools");
        for (int s = 0; s < SHOWNSCHOOLS; s++) {
            const int level = r.reslevel[s];
            setnewlinemode(0);
            boxtab(0);
            boxtext(schoolid + s, "%s", schoolname(s));
            boxtooltip("Add this school to the research queue. (Right click) View all spells in this school.");
            boxtab(110);
            int researched = 0;
            countlevel9spells(nation, s, &researched);
            if (level == 8 && researched > 0) boxtext(0, "level %d+%d ", level, researched);
            else boxtext(0, "level %d ", level);
            boxtab(200);
            // Drawing the screen changes the stored state here: a finished school loses any points
            // left over.
            if (level >= TOP) r.respoints[s] = 0;
            const int cost = researchcost(level + 1);
            // A cost of 0 counts as complete, which avoids dividing by zero. With 50 points of a
            // cost of 200 the bar stands at 0.25 and the row says 150 rp left.
            const float part = cost > 0 ? static_cast<float>(r.respoints[s]) / static_cast<float>(cost) : 1.0f;
            boxprogress(0, 100, level >= TOP ? 1.0f : part, 0.5f, 0.7f, 1.0f, 1);
            boxtab(310);
            if (level >= TOP) boxtext(0, "Completed");
            else boxtext(0, "%d rp left", cost - r.respoints[s]);
            setnewlinemode(1);
        }
        boxvspace(6);
        boxtext(0, "Research speed: %d rp per month", rp);
        boxvspace(6);
        boxtextbig(0, "Research Queue");
        int lines = 0;
        for (int j = 0; j < RESQUEUE && r.resqueue[j] >= 0; j++, lines++) {
            const int e = r.resqueue[j];
            if (e < FIRSTSPELL) {
                int ahead = 0;
                // Counts the entries for the same school up to and including this one, so repeats
                // show rising levels: a school at level 4 queued twice reads "level 5" and then
                // "level 6".
                for (int k = 0; k <= j; k++) ahead += r.resqueue[k] == e;
                boxtext(queueid + j, "%s level %d", schoolname(e), (e < NSCHOOLS ? r.reslevel[e] : 0) + ahead);
            } else {
                boxtext(queueid + j, "%s", e < MAXSPELLS ? spellname(e) : "?");
            }
        }
        if (lines == 0) {
            boxtext(0, "Research Queue is empty");
            boxtooltip("Click on a magic school to add it to the research queue.");
            lines = 1;
        }
        // Pads the list to nine lines so that the box keeps its height as entries come and go.
        for (; lines < SCREENQUEUE; lines++) boxtext(0, " ");
        boxline();
        boxcontrol(9);
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        addshortcut(exitid, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == exitid || id == 0) break;
        if (id >= schoolid && id < schoolid + SHOWNSCHOOLS) {
            addschool(nation, id - schoolid);
        } else if (id <= -schoolid && id > -schoolid - SHOWNSCHOOLS) {
            // A right click arrives as the negated id. It opens the school for reading, so the
            // answer is ignored.
            viewschool(nation, -id - schoolid, SCHOOL_RESEARCHVIEW, 0, 0);
        } else if (id >= queueid && id < queueid + RESQUEUE) {
            removeresearch(nation, id - queueid);
        }
    }
    clearbox();
}
