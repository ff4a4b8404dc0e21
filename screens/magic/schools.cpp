/*
 * Lists a magic school's spells level by level and lets the player read or choose one. viewmagic
 * is a menu that leads to viewschool, which fills each level through schoolspellsat, where the
 * shown test applies the nation's limits and the player's filter. The filter and the scroll
 * position outlive the screen and are shared by every school and nation until resetschoolfilter is
 * called. Rows carry the spell number plus one of two offsets, and the offset decides whether a
 * click may choose the spell.
 */
#include "screens/magic/schools.h"

#include <algorithm>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "host/nations/research.h"  // the schools' names
#include "magic/spells/magicpaths.h"
#include "magic/spells/research.h"
#include "magic/spells/spellbook.h"
#include "runtime/log.h"
#include "screens/dialogs/textpages.h"
#include "screens/magic/spellcard.h"
#include "screens/magic/spellline.h"
#include "screens/treasury/treasury.h"
#include "world/nations/kingdom.h"
#include "world/nations/resqueue.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"

namespace {

constexpr int SCHOOLSLOT = 12;  // the school screen's scroll slot
constexpr int exitid = 1, pathkeyid = 10, allid = 19, helpid = 20, combatid = 21, ritualid = 22, globalsid = 23;
// A row's id is one of the two offsets plus the spell number: 10005 and 20005 both mean spell 5,
// the second drawn as dimmed. schoolid shares its value with pathkeyid, which works because they
// are used in different boxes.
constexpr int forgeid = 100, knownoffset = 10000, dimoffset = 20000, schoolid = 10;
constexpr int DIVINE = 7, CONSTRUCTIONSCHOOL = 3, TOP = 9;
// Effects from firstritualfx upwards are rituals and those below are combat spells; globalfx is
// one of the rituals.
constexpr int firstritualfx = 10000, globalfx = 10081;
// The position of a letter is the number of its path, so the order must not change.
constexpr char pathkeys[9] = {'f', 'a', 'w', 'e', 's', 'd', 'n', 'g', 'b'};
constexpr ukey sk_godpathspell = static_cast<ukey>(750);
constexpr int helppage = 1;
constexpr int forgebrowse = 4;  // the forging screen as a list to browse
// One line for each odd level, found as level / 2: level 1 gives entry 0 and level 9 gives entry
// 4.
constexpr const char *trinkets[5] = {"Construction of magic trinkets", "Construction of lesser magic items",
                                     "Construction of greater magic items",
                                     "Construction of very powerful magic items",
                                     "Construction of unique magic artifacts"};

struct schoolfilter {
    int path = -1;  // -1 every path
    bool combat = true, rituals = true, globalsonly = false;
};
schoolfilter filter;  // kept from one opening to the next

// A spell must pass every test: the nation's limits first, then the player's filter. The path
// filter looks at the first path alone, so a spell with the chosen path in second place is hidden.
bool shown(int nation, int snr, int godp)
{
    const spellrec &s = spell[snr];
    // Spells without this attribute are open to all; one that has it shows only when it carries
    // the value of the nation's godpath.
    if (spellattr(snr, sk_godpathspell) != 0 && !spellhasattr(snr, sk_godpathspell, godp)) return false;
    if (spellrestricted(snr, nation)) return false;
    if (filter.path >= 0 && s.path[0] != filter.path) return false;
    const bool ritual = s.effect >= firstritualfx;
    if (ritual ? !filter.rituals : !filter.combat) return false;
    if (filter.globalsonly && s.effect != globalfx) return false;
    return true;
}

bool known(int nation, int snr) { return spellbookindex(nation, snr) >= 0 || epicspellindex(nation, snr) >= 0; }

}  // namespace

// The scroll position goes with the filter, since it was saved for a list of another length.
void resetschoolfilter()
{
    filter = schoolfilter{};
    clearslider(SCHOOLSLOT);
}

// Fills out with at most cap spell numbers, sorted by first path and then by its level, and
// returns how many were stored; any beyond cap are dropped. The player's filter applies here too,
// so the count is of visible spells, not of all that the level holds.
int schoolspellsat(int nation, int school, int level, int *out, int cap)
{
    const int godp = godpath(nation);
    int n = 0;
    for (int i = 1; i < MAXSPELLS && !isspellend(i); i++) {
        // Rows a mod cleared keep no name and are no spell to show.
        if (spell[i].name[0] == 0) continue;
        if (spell[i].school != school || spell[i].reslevel != level || !shown(nation, i, godp)) continue;
        if (n < cap) out[n++] = i;
    }
    // Path 4 at level 3 gives 403, so paths stay grouped as long as levels are below 100. A spell
    // without a first path counts as path 10 and comes after the others.
    const auto key = [](int s) {
        const int p = spell[s].path[0] < 0 ? 10 : spell[s].path[0];
        return p * 100 + spell[s].pathlevel[0];
    };
    // The stable sort keeps spells with equal keys in table order.
    std::stable_sort(out, out + n, [&](int a, int b) { return key(a) < key(b); });
    return n;
}

// Levels below threshold are drawn bright and the rest dimmed, except that two special threshold
// values judge each spell by itself. With choose set, a click on a row that isn't marked dim
// returns the spell number; leaving, or a bad nation or school, gives -1.
int viewschool(int nation, int school, int threshold, int firstlevel, int choose)
{
    if (nation < 0 || nation >= MAXNATIONS || school < 0 || school > DIVINE) return -1;
    const bool researchchoice = threshold == SCHOOL_RESEARCHCHOICE;
    const bool researchview = threshold == SCHOOL_RESEARCHVIEW;
    // Replaces the special value by a real level: a school at level 4 gives 5, so levels 0 to 4
    // count as reached. Spell rows in this mode go by known instead, which leaves the threshold to
    // the Construction lines.
    if (researchview) threshold = spellstuff[nation].reslevel[school] + 1;
    static int list[MAXSPELLS];
    for (;;) {
        clearbox();
        useslider(SCHOOLSLOT);
        setboxwidth(403);
        boxtitle("%s", schoolname(school));
        boxcontrol(8);
        boxmark();
        for (int lv = std::max(firstlevel, 0); lv <= TOP; lv++) {
            if (!(school == DIVINE && lv > 0)) boxtextbar(0, 0.2f, 0.2f, 0.35f, 0.7f, "Level %d", lv);
            const float a = lv < threshold ? 1.0f : 0.6f;
            if (school == CONSTRUCTIONSCHOOL && lv % 2 == 1) boxtextaligned(forgeid + lv / 2, -1, -1, -1, a, "%s", trinkets[lv / 2]);
            const int n = schoolspellsat(nation, school, lv, list, MAXSPELLS);
            for (int i = 0; i < n; i++) {
                const int s = list[i];
                int offset = knownoffset;
                float alpha = a;
                // Spells already known or queued get the dim offset, which keeps the choosing
                // branch below from accepting them a second time.
                if (researchchoice && (known(nation, s) || researchqueuepos(nation, s) >= 0)) {
                    offset = dimoffset;
                    alpha = 0.6f;
                } else if (researchview) {
                    const bool k = known(nation, s);
                    offset = k ? knownoffset : dimoffset;
                    alpha = k ? 1.0f : 0.6f;
                }
                spellline(s, offset, 393, 0, 0, 2, alpha);
            }
        }
        boxline();
        boxcontrol(9);
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        addshortcut(exitid, key_return);
        for (int k : {' ', '*', 'A', 'q', '.'}) addshortcut(allid, k);
        for (int p = 0; p < 9; p++) addshortcut(pathkeyid + p, pathkeys[p]);
        addshortcut(combatid, 'r');
        addshortcut(ritualid, 'c');
        addshortcut(globalsid, 'o');
        addshortcut(globalsid, 'G');
        addshortcut(helpid, '?');
        showbox(-1, -1);
        const int id = modechange(1, 0);
        // Saved before the click is handled, so that the redraw after reading a card returns to
        // the same place.
        saveslider(SCHOOLSLOT);
        if (id == exitid || id == 0) break;
        if (id >= pathkeyid && id < pathkeyid + 9) {
            const int p = id - pathkeyid;
            const int was = filter.path;
            // A path key also switches the other filters back to their defaults. Pressing the key
            // of the path already shown returns to all paths, which is why the old path is read
            // first.
            filter = schoolfilter{};
            filter.path = was == p ? -1 : p;
            clearslider(SCHOOLSLOT);
        } else if (id == allid) {
            filter = schoolfilter{};
        } else if (id == combatid) {
            filter.combat = !filter.combat;
        } else if (id == ritualid) {
            filter.rituals = !filter.rituals;
        } else if (id == globalsid) {
            filter.globalsonly = !filter.globalsonly;
        } else if (id == helpid) {
            textpages(helppage);
        } else if (id >= forgeid && id < forgeid + 5) {
            // The line's number, 0 to 4, is passed on as the forging level to browse.
            forge(nation, -1, -1, forgebrowse, id - forgeid);
        } else if (choose && id > knownoffset && id < knownoffset + MAXSPELLS) {
            clearbox();
            return id - knownoffset;
        } else if (id > knownoffset && id < dimoffset + MAXSPELLS) {
            // Either offset is accepted, so while choosing, a click on a dimmed row opens its card
            // instead of returning it.
            spellcard_all(id >= dimoffset ? id - dimoffset : id - knownoffset);
        } else if (id < -knownoffset && id > -dimoffset - MAXSPELLS) {
            // The same decoding for negated ids, -20005 being spell 5. It reads the card even of a
            // spell that a plain click would choose.
            spellcard_all(-id >= dimoffset ? -id - dimoffset : -id - knownoffset);
        }
    }
    clearbox();
    return -1;
}

void viewmagic(int nation, int withdivine)
{
    dbg("viewmagic p%d\n", nation);
    if (nation < 0 || nation >= MAXNATIONS) return;
    // Divine is the last school, so leaving it out just shortens the range, for the menu and for
    // the ids accepted.
    const int last = withdivine ? DIVINE : DIVINE - 1;
    for (;;) {
        clearbox();
        setboxwidth(300);
        boxtitle("Magic Schools");
        boxcontrol(9);
        for (int s = 0; s <= last; s++) boxtext(schoolid + s, "%s", schoolname(s));
        boxline();
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        addshortcut(exitid, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == exitid || id == 0) break;
        // A threshold of 100 lies above every level, so the whole school is drawn bright whatever
        // the nation has researched.
        if (id >= schoolid && id <= schoolid + last) viewschool(nation, id - schoolid, 100, 0, 0);
    }
    clearbox();
}
