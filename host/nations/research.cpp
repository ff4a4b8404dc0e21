/*
 * Spends each nation's monthly research points on one aim after another until they run out or no
 * aim is left. The aim is the head of the queue or, without one, a fallback that raises the
 * schools evenly before the top level. Points short of a full step stay banked with the school for
 * later months. Each completed step takes the head off the queue and sends the nation a message,
 * and the spellbooks are brought up to date after all nations are done.
 */
#include "host/nations/research.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/aiservices.h"
#include "scene3d/progress.h"
#include "magic/spells/research.h"
#include "magic/spells/spellbook.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationcount.h"
#include "world/nations/rescost.h"
#include "world/nations/resqueue.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int32_t gf_epicresearch = 0x1000;  // level-9 spells one at a time
constexpr int MSG_RESEARCH = 7;
constexpr int SPELLAIM = 10;  // queue entries from here on are spells
constexpr int CONSTRUCTION = 3;
constexpr int TOPLEVEL = 9;

bool epic() { return gameinfo.gameflags & gf_epicresearch; }

// The current aim of the nation's research: a school 0..7, a spell (10 and
// more), or -1 when the month's points have nowhere to go. A queue head of
// 8 or 9 names nothing and reads as an empty queue.
int researchaim(int nation)
{
    const spellstuffrec &s = spellstuff[nation];
    const int head = s.resqueue[0];
    if ((head >= 0 && head < 8) || head >= SPELLAIM) return head;
    // Without a queue, schools 0 to 6 are first brought to level 8 in order, so level 9 starts
    // only when none lags behind.
    for (int sc = 0; sc <= 6; sc++)
        if (s.reslevel[sc] < 8) return sc;
    if (epic()) {
        for (int sc = 0; sc <= 7; sc++) {
            if (s.reslevel[sc] >= TOPLEVEL) continue;
            // In this mode a school short of level 9 yields a single spell; a school with none to
            // offer is passed over.
            const int snr = randomlevel9spell(nation, sc, 1);
            if (snr > 0) return snr;
        }
        return -1;
    }
    for (int sc = 0; sc <= 6; sc++)
        if (s.reslevel[sc] < TOPLEVEL) return sc;
    return -1;
}

// Appends to the text already there, so the room left is the size less its length. It must run
// after the queue has moved on, or it would name the step just finished.
void tellnext(char *text, int size, int nation)
{
    const spellstuffrec &s = spellstuff[nation];
    const int next = s.resqueue[0];
    const int have = int(std::strlen(text));
    if (next >= 0 && next < 8)
        std::snprintf(text + have, size - have, "Next to be researched is %s level %d.",
                      schoolname(next), s.reslevel[next] + 1);
    else if (next >= SPELLAIM && next < MAXSPELLS)
        std::snprintf(text + have, size - have, "Next to be researched is %s.", spell[next].name);
    else
        std::snprintf(text + have, size - have, "Nothing next in research queue.");
}

}  // namespace

void researchmonth(int nation, int points)
{
    spellstuffrec &s = spellstuff[nation];
    while (points > 0) {
        // The aim is asked for again on each round, because the last step changed the queue or a
        // level. With no aim, the points left over are lost.
        const int aim = researchaim(nation);
        if (aim < 0) return;
        int school = aim;
        if (aim >= SPELLAIM) {
            fatalif(aim >= MAXSPELLS, "hostres: bad spell aim");
            dbg("epic research, spell '%s'\n", spell[aim].name);
            school = spell[aim].school;
            if (school < 0 || school > 6) fatal("hostres: bad spell class (%d, %d)", aim, school);
        }
        // Priced by the next level, so a single spell in a school at level 8 costs as much as
        // level 9.
        const int cost = researchcost(s.reslevel[school] + 1);
        const int sum = s.respoints[school] + points;
        if (sum < cost) {
            s.respoints[school] = sum;
            return;
        }
        // With 30 banked, 90 new and a cost of 100, the sum of 120 completes the step and 20 go
        // round again.
        points = sum - cost;
        // The bank holds the full price while the queue entry is removed; the price is paid only
        // afterwards.
        s.respoints[school] = cost;
        removeresearch(nation, 0);
        s.respoints[school] -= cost;
        // Decided before the level can rise. From level 8 such a school gains single spells and
        // its level stays; Construction still climbs by level.
        const bool spellstep = epic() && s.reslevel[school] >= 8 && school != CONSTRUCTION;
        char text[MSGTEXTLEN];
        int n = std::snprintf(text, sizeof text, "Research in %s is completed\n\n",
                              schoolname(school));
        if (spellstep) {
            if (aim >= SPELLAIM) {
                // A spell the nation already has is not entered twice.
                if (epicspellindex(nation, aim) < 0) addepicspell(nation, aim);
                std::snprintf(text + n, sizeof text - n, "%s has been researched.\n",
                              spell[aim].name);
            }
        } else {
            s.reslevel[school] = int16_t(std::min(TOPLEVEL, s.reslevel[school] + 1));
            std::snprintf(text + n, sizeof text - n, "%s has been researched to level %d.\n",
                          schoolname(school), s.reslevel[school]);
        }
        tellnext(text, sizeof text, nation);
        t2msg(newmsg(-1, nation, MSG_RESEARCH, 0), "%s", text);
        dbg("  new spell level researched\n");
    }
}

const char *schoolname(int school)
{
    static constexpr const char *names[8] = {"Conjuration", "Alteration",  "Evocation",
                                             "Construction", "Enchantment", "Thaumaturgy",
                                             "Blood Magic",  "Divine"};
    return school >= 0 && school < 8 ? names[school] : "Unknown school";
}

int monthresearchpts(int nation)
{
    // A factor below 100 counts as 100, so it can speed research but not slow it: 40 points at 150
    // make 60, and at 80 stay 40.
    return nationresearchpts(nation) * std::max(100, aifactor(nation)) / 100;
}

void hostres()
{
    dbg2("host: hostres\n");
    for (int n = 0; n < MAXNATIONS; n++) {
        researchmonth(n, monthresearchpts(n));
        showprogress("Research");
    }
    // The spellbooks wait until every nation's levels and spells are settled.
    updspellbooks();
}
