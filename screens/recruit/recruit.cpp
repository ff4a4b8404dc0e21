// The recruitment screen with its prediction of the month, and the province
// defence screen. Both change the province and the treasury only through
// the queue and defence rules of orders/, so what they take is what a reset
// gives back.
#include "screens/recruit/recruit.h"

#include <algorithm>
#include <cstdlib>

#include "battle/setup/provdef.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/summon.h"
#include "map/view/mapview.h"
#include "orders/provdef.h"
#include "orders/recpredict.h"
#include "orders/recqueue.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "gui/dialogs/boxmsg.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/ustatbox.h"
#include "screens/turn/spareroutines.h"
#include "screens/turn/turnmoves.h"
#include "screens/turn/turnroutines.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/orders/reaches.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/provinces/pdstart.h"
#include "world/provinces/recruit.h"
#include "world/provinces/scales.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/units/monshape.h"
#include "world/units/unitattr.h"

namespace {

// Small ids are commands; the larger ones are bases to which a queue position or a monster type is
// added. Queue position 2 of the units is 202, and type 50 is 100050 as a unit or 200050 as a
// commander. The two bases ending in "nobase" mark types that are listed but cannot be recruited
// now. A negative id means the same item, asked about instead of chosen. A new base must leave
// room for all the numbers added to the one below it.
enum : int {
    id_droplast = 2, id_reset = 3, id_help = 4, id_repeat = 5, id_restore = 6, id_exit = 9,
    id_comrepeat = 10, id_unitrepeat = 11, id_next = 12, id_prev = 13, id_nextq = 14, id_prevq = 15,
    id_partial = 16, comentry = 100, unitentry = 200, unitbase = 100000, combase = 200000,
    unitnobase = 300000, comnobase = 400000,
};
constexpr int iconsize = 100;
constexpr int perrow = 10;
constexpr int restoretimeout = 1500;

void rowbreak()
{
    setnewlinemode(1);
    setnewlinemode(0);
}

// An icon of a row of ten, breaking the row after every tenth.
void rowicon(int &onrow, int id, int mnr, bool bright)
{
    // The break waits for the next icon, so a list of exactly ten leaves the row open and the
    // caller's own rowbreak adds no blank row. The caller keeps onrow and must set it to 0 when it
    // starts a new row itself.
    if (onrow == perrow) {
        rowbreak();
        onrow = 0;
    }
    const float a = bright ? 1.0f : 0.4f;
    drawmonicon(id, mnr, iconsize, 1, 1, 1, a);
    onrow++;
}

// The number of riders or mounts waiting at home, in the top right corner
// of the icon just drawn.
void partialcount(int partial)
{
    boxtextat(0, 1, -2, 0, 16, 1, 0.85f, 0.3f, 1, "%d", partial);
}

// Gives "?" for a number outside the table, so tooltips can name queue entries and list types
// without a check of their own.
const char *mname(int m) { return m >= 0 && m < monstercap ? monster[m].name : "?"; }

// The price line of a type: the base price, and the saving or surcharge of
// the province.
void pricetip(int m, int commander, int lnr, const char *points)
{
    // Province -1 asks for the price without any province's influence. A base of 10 shows as "10
    // (-2)" where the type costs 8 here, and as "10 (+3)" where it costs 13.
    const int here = gmcfull(m, commander, lnr), base = gmcfull(m, commander, -1);
    const int res = monrescostfull(m), rp = monrpcostfull(m, commander);
    if (here == base) boxtooltip("%s (%d gold, %d resources, %d %s)", mname(m), here, res, rp, points);
    else if (here < base)
        boxtooltip("%s (%d (-%d) gold, %d resources, %d %s)", mname(m), base, base - here, res, rp, points);
    else boxtooltip("%s (%d (+%d) gold, %d resources, %d %s)", mname(m), base, here - base, res, rp, points);
}

// The three reasons a province recruits nothing now: 1 when one holds.
bool refusaltip(int m, int lnr, int nation)
{
    // The first reason that holds is the only one shown, so a lost province hides high unrest.
    // These are the same three conditions that drawbuildarmy puts together in may to dim the
    // icons; the two must change together.
    if (land[lnr].owner != nation) boxtooltip("%s (cannot recruit while besieged)", mname(m));
    else if (gr(lnr, nation) == 0) boxtooltip("%s (no resources in this province)", mname(m));
    else if (land[lnr].unrest >= 100) boxtooltip("%s (unrest too high)", mname(m));
    else return false;
    return true;
}

// Works out why a type sits in the list of those not available, testing buildings first, then
// temperature and dominion, with a general line when nothing fits. Only the first match is told: a
// commander who lacks both buildings gets a text naming both, while a unit in the same case is
// told of the lab alone.
void notnowtip(int m, int lnr, int commander)
{
    const landrec &l = land[lnr];
    const bool notemple = !l.temple && needstemple(m, commander);
    const bool nolab = !l.lab && needslab(m, commander);
    if (commander && notemple) boxtooltip(nolab ? "%s (lab and temple needed)" : "%s (temple needed)", mname(m));
    else if (nolab) boxtooltip("%s (lab needed)", mname(m));
    else if (notemple) boxtooltip("%s (temple needed)", mname(m));
    else if (monattr(m, ukey::heatrec) || monattr(m, ukey::coldrec)) boxtooltip("%s (wrong temperature)", mname(m));
    else if (monattr(m, ukey::domrec) > 0) boxtooltip("%s (too low dominion)", mname(m));
    else if (commander) boxtooltip("%s (recruitment not possible right now)", mname(m));
    else boxtooltip("%s (cannot be recruited now)", mname(m));
}

// The types of one list mode, copied out of the shared list.
int listtypes(int lnr, int mode, int16_t *out)
{
    // createslist0 fills one shared list, which the next call overwrites; the copy lets the caller
    // go on asking about provinces and types while it draws. highestslist is the last used index,
    // not a count, hence the <=. The caller's array must hold SLISTCAP entries.
    createslist0(lnr, mode);
    int n = 0;
    for (int i = 0; i <= highestslist && i < SLISTCAP; i++) out[n++] = slist[i];
    return n;
}

// Acts only when both queues are empty; with one entry left in either of them, nothing is
// released. It is called after each single removal from a queue.
void release(int nation, int lnr)
{
    if (land[lnr].ncomq <= 0 && land[lnr].nunitq <= 0) releasebackhome(nation, lnr);
}

// The next province (step +1 or -1 by number) whose fort the nation holds,
// with queued entries when queued is set; -1 none.
int nextfort(int lnr, int nation, int step, bool queued)
{
    const int span = std::max(highestland, 1);
    for (int k = 1; k <= span; k++) {
        // Provinces count from 1, so the step is taken on lnr - 1 and 1 is added back. Adding span
        // before the second % keeps a backward step from going negative: from province 1 with span
        // 100, step -1 gives -1, then 99, then province 100. The last round, k equal to span,
        // comes back to lnr itself, so a lone fort finds itself again.
        const int l = ((lnr - 1 + step * k) % span + span) % span + 1;
        if (l < 1 || l >= MAXLAND || land[l].fortnr == 0 || land[l].fortowner != nation) continue;
        if (queued && land[l].ncomq <= 0 && land[l].nunitq <= 0) continue;
        return l;
    }
    return -1;
}

void drawbuildarmy(int lnr, int nation, int &comrep, int &unitrep)
{
    const landrec &l = land[lnr];
    // The three conditions that refusaltip explains one by one. Icons are dimmed when this is
    // false, but they keep their ids.
    const bool may = l.owner == nation && l.unrest < 100 && gr(lnr, nation) > 0;
    clearbox();
    setboxwidth(560);
    boxtitle("Recruitment in %s", landname(lnr, nation, 0));
    boxcontrol(8);
    setnewlinemode(1);
    boxtextbig(0, "Commanders");
    setnewlinemode(0);
    // One buffer serves all four lists in turn; each listtypes call replaces its content, so a
    // list must be drawn before the next is asked for.
    static int16_t types[SLISTCAP];
    int onrow = 0;
    int n = listtypes(lnr, sl_coms, types);
    for (int i = 0; i < n; i++) {
        // The shape for this province is what gets drawn and priced, while the id keeps the listed
        // type, because that is what the queue functions are given later.
        const int m = shapeforland(types[i], lnr);
        rowicon(onrow, combase + types[i], m, may);
        if (!refusaltip(m, lnr, nation)) pricetip(m, 1, lnr, "commander points");
    }
    // onrow is not reset here, so the commanders who are not available follow on the same row as
    // the others.
    n = listtypes(lnr, sl_comsno, types);
    for (int i = 0; i < n; i++) {
        rowicon(onrow, comnobase + types[i], types[i], false);
        notnowtip(types[i], lnr, 1);
    }
    rowbreak();
    // Worked out anew on every draw, after any change to the queues. Its flags light the queue
    // entries that the prediction counts as recruited and dim the rest, and the figures at the
    // foot of the box come from it too.
    const recprediction p = predictrecruits(lnr, nation);
    onrow = 0;
    // The length stored in the province is not relied on alone: the array size bounds the loop as
    // well.
    for (int i = 0; i < l.ncomq && i < COMQLEN; i++) {
        rowicon(onrow, comentry + i, l.comq[i], p.com[i]);
        boxtooltip("%s. Click to remove from recruitment queue", mname(l.comq[i]));
    }
    rowbreak();
    setnewlinemode(1);
    // The toggle works on the caller's variable by address, which is why comrep and unitrep are
    // references to locals of buildarmy that are still alive while it waits for the choice.
    boxtoggle(id_comrepeat, &comrep, "repeat recruitment");
    boxtextbig(0, "Units");
    setnewlinemode(0);
    onrow = 0;
    n = listtypes(lnr, sl_units, types);
    for (int i = 0; i < n; i++) {
        const int m = shapeforland(types[i], lnr);
        // Asked with the listed type and not with the shape, unlike the limit on the next line.
        const int partial = countpartial(nation, lnr, types[i]);
        const int lim = unitreclimit(m, lnr);
        rowicon(onrow, unitbase + types[i], m, may);
        const bool refused = refusaltip(m, lnr, nation);
        if (refused) {
            // The refusal is the whole tooltip.
        } else if (partial >= 1) {
            // Waiting partial units take the place of the price, since the next ones come at half
            // cost.
            boxtooltip("%s (%d partial units are waiting to be recruited at half cost)", mname(m), partial);
        } else if (lim >= 1 && lim <= 899) {
            // Only a limit from 1 to 899 is shown as a monthly maximum; any other value falls
            // through to the ordinary price line.
            boxtooltip("%s (%d gold, %d resources, %d recruitment points, max %d/month)", mname(m), gmcfull(m, 0, lnr),
                       monrescostfull(m), monrpcostfull(m, 0), lim);
        } else {
            pricetip(m, 0, lnr, "recruitment points");
        }
        // Drawn after the tooltip, which belongs to the icon itself.
        if (partial >= 1) partialcount(partial);
    }
    n = listtypes(lnr, sl_unitsno, types);
    for (int i = 0; i < n; i++) {
        rowicon(onrow, unitnobase + types[i], types[i], false);
        notnowtip(types[i], lnr, 0);
    }
    rowbreak();
    onrow = 0;
    for (int i = 0; i < l.nunitq && i < UNITQLEN; i++) {
        rowicon(onrow, unitentry + i, l.unitq[i], p.unit[i]);
        boxtooltip("%s. Click to remove from recruitment queue", mname(l.unitq[i]));
    }
    rowbreak();
    setnewlinemode(1);
    boxtoggle(id_unitrepeat, &unitrep, "repeat recruitment");
    boxline();
    setnewlinemode(0);
    boxtext(0, "Gold: %d", kingdom[nation].gold);
    boxtooltip("There are %d gold left in the treasury for %s.", kingdom[nation].gold, nationname(nation, 0));
    boxtab(140);
    // The figure on the line comes from the prediction and the one in the tooltip from the
    // province itself; the other points and the resources below follow the same pattern.
    boxtext(0, "Commander Points: %d", p.cp);
    boxtooltip("This province has %d commander points to spend each month. Commander points are required to "
               "recruit commanders.",
               gcrp(lnr));
    boxtab(320);
    boxtext(0, "Holy Points: %d", p.hp);
    boxtooltip("This province has %d holy points to spend each month. Each sacred unit or commander requires one "
               "holy point to recruit.",
               ghp(lnr));
    rowbreak();
    boxtext(0, "Resources: %d", p.res);
    boxtooltip("This province has %d resources to spend each month.", gr(lnr, nation));
    boxtab(140);
    boxtext(0, "Recruitment Points: %d", p.rp);
    boxtooltip("This province has %d recruitment points to spend each month. Recruitment points are required when "
               "recruiting ordinary units, but not commanders.",
               grp(lnr));
    setnewlinemode(1);
    boxvspace(6);
    setnewlinemode(0);
    boxtext(id_reset, "Reset recruitment");
    boxtab(200);
    boxtext(id_exit, "Exit");
    setnewlinemode(1);
    // Most of these ids have no button in the box and can be reached by key alone; only "Reset
    // recruitment" and "Exit" are drawn as text.
    addshortcut(id_droplast, key_backspace);
    addshortcut(id_reset, key_delete);
    addshortcut(id_help, '?');
    addshortcut(id_repeat, 't');
    addshortcut(id_restore, 'x');
    addshortcut(id_exit, 'r');
    addshortcut(id_exit, key_esc);
    addshortcut(id_next, key_right);
    addshortcut(id_prev, key_left);
    // The same arrow keys, registered the second way, give the ids that stop only at provinces
    // with something in a queue.
    addshortcut2(id_nextq, key_right);
    addshortcut2(id_prevq, key_left);
    addshortcut(id_partial, 'i');
    showbox(-1, -1);
}

// Entries go from the last to the first, so no removal has to shift the ones still waiting. The
// count in each loop is a stop: if a removal failed to shorten the queue, the loop would otherwise
// never end. The release at the end is done once for both queues.
void emptyqueues(int lnr, int nation)
{
    landrec &l = land[lnr];
    for (int i = 0; l.nunitq > 0 && i < 10000; i++) rfuq(lnr, l.nunitq - 1);
    for (int i = 0; l.ncomq > 0 && i < 1000; i++) rfcq(lnr, l.ncomq - 1);
    releasebackhome(nation, lnr);
}

}  // namespace

// Each pass draws the province, waits for one choice and acts on it, so every change shows on the
// next draw with a new prediction. The arrow keys change lnr itself, and the screen then goes on
// with another province without being left.
void buildarmy(int lnr, int nation)
{
    fatalif(lnr < 0 || nation < 0 || lnr >= MAXLAND || nation >= MAXNATIONS, "buildarmy: bad lnr");
    for (;;) {
        // Bound again on every pass because lnr may have changed; a reference taken before the
        // loop would keep pointing at the first province.
        landrec &l = land[lnr];
        // The province keeps the repeat flags as bytes while the toggles need ints, so they are
        // copied out here and written back right after the choice.
        int comrep = l.recbyte[0], unitrep = l.recbyte[1];
        drawbuildarmy(lnr, nation, comrep, unitrep);
        const int id = modechange(1, 0);
        // Stored before the id is looked at: the repeat key below reads these bytes and must see
        // the current state of the toggles.
        l.recbyte[0] = static_cast<uint8_t>(comrep != 0);
        l.recbyte[1] = static_cast<uint8_t>(unitrep != 0);
        const int times = shiftheld() ? 10 : 1;
        if (id == id_exit) break;
        // A negative id opens the statistics of the item and changes nothing. Queue positions are
        // compared with the current queue length too, because the id alone does not prove that an
        // entry exists there.
        if (id < 0) {
            const int c = -id;
            if (c >= combase && c < combase + 20000) showmonstats(c - combase, 2, nation);
            else if (c >= comnobase && c < comnobase + 100000) showmonstats(c - comnobase, 2, nation);
            else if (c >= unitbase && c < combase) showmonstats(c - unitbase, 0, nation);
            else if (c >= unitnobase && c < comnobase) showmonstats(c - unitnobase, 0, nation);
            else if (c >= comentry && c < comentry + COMQLEN && c - comentry < l.ncomq)
                showmonstats(l.comq[c - comentry], 2, nation);
            else if (c >= unitentry && c < unitentry + UNITQLEN && c - unitentry < l.nunitq)
                showmonstats(l.unitq[c - unitentry], 0, nation);
            continue;
        }
        switch (id) {
        case id_droplast:
            if (l.nunitq > 0) rfuq(lnr, l.nunitq - 1);
            release(nation, lnr);
            continue;
        case id_reset: emptyqueues(lnr, nation); continue;
        case id_help: textpages(4); continue;
        case id_repeat: {
            // Both flags on turns both off; any other mix turns both on, so one press brings two
            // different settings into line.
            const uint8_t v = l.recbyte[0] && l.recbyte[1] ? 0 : 1;
            l.recbyte[0] = l.recbyte[1] = v;
            continue;
        }
        case id_restore: {
            // A result above 0 is the gold that is lacking, and only then is the player told.
            const int missing = restorerecqueues(lnr);
            if (missing > 0) {
                setboxtimeout(restoretimeout);
                boxmsg("You require %d more gold to restore the recruitment queues.", missing);
            }
            continue;
        }
        case id_next:
        case id_prev:
        case id_nextq:
        case id_prevq: {
            // The direction and the "queued only" rule are both read from the id. This relies on
            // id_nextq and id_prevq being the two ids from id_nextq upwards in this case, so their
            // order in the enum matters.
            const int to = nextfort(lnr, nation, id == id_next || id == id_nextq ? 1 : -1, id >= id_nextq);
            if (to < 1) continue;
            savemapview();
            centremap(to);
            restoremapview();
            // The next pass draws the new province; l still refers to the old one until then, so
            // nothing may use it after this line.
            lnr = to;
            continue;
        }
        case id_partial: bpu(nation, lnr); continue;
        default: break;
        }
        if (id >= comentry && id < comentry + COMQLEN) {
            // The position is checked against the queue length before the removal, as an entry may
            // be chosen only while it is there.
            if (id - comentry < l.ncomq) rfcq(lnr, id - comentry);
            release(nation, lnr);
        } else if (id >= unitentry && id < unitentry + UNITQLEN) {
            if (id - unitentry < l.nunitq) rfuq(lnr, id - unitentry);
            release(nation, lnr);
        } else if (id >= unitbase && id < combase) {
            // Tested here as well because dimmed icons still answer with their ids.
            if (l.owner != nation || l.unrest >= 100) continue;
            // With shift up to ten are queued; the first refusal ends the run and keeps those
            // already queued.
            for (int k = 0; k < times; k++)
                if (queueunit(lnr, id - unitbase) < 0) break;
        } else if (id >= combase && id < comnobase) {
            fatalif(id >= combase + 20000, "buar200000");
            for (int k = 0; k < times; k++)
                if (queuecommander(lnr, id - combase) != 1) break;
        }
    }
    clearbox();
}

void drawdefenders(float x, float width, int code, int count)
{
    // A random code would draw from the game's generator on every frame and
    // change what the host step draws after it: only named types show.
    if (count <= 0 || code <= 0) return;
    const int m = getsummonmnr(-1, -1, -1, code, nullptr);
    if (m < 0 || m >= monstercap) return;
    const float step = std::min(50.0f, (width - 50) / count);
    for (int i = 0; i < count; i++) {
        boxtab(x + step * i);
        drawmonicon(unitbase + m, m, 100, 1, 1, 1, 1);
        boxtooltip("%s", monster[m].name);
    }
}

void buydef(int nation, int lnr)
{
    if (nation < 0 || lnr < 0 || nation >= MAXNATIONS || lnr >= MAXLAND) return;
    // Both the province and its fort must belong to the nation; otherwise the box does not open at
    // all, and no message is given.
    if (land[lnr].owner != nation || land[lnr].fortowner != nation) return;
    deflist first{}, second{};
    int likes = 0;
    // The defenders' lists and the maximum are read once, before the loop, and hold for the whole
    // visit; only the value and the gold are read again on each pass.
    whatPD(lnr, first, second, &likes);
    const int mx = pdmax(nation, lnr);
    dbg("buydef maxpd %d\n", mx);
    const bool friendly = friendlynatives(nation, lnr) != 0;
    for (;;) {
        const landrec &l = land[lnr];
        const int pd = l.pd;
        // The value cannot be lowered below the one pdstart gives for the province, so only points
        // above that level can be taken back.
        const bool canlower = pd > 0 && pd > pdstart(lnr);
        // The price asked is that of the next point alone; with shift, raisepd is still handed
        // five steps and decides itself how many to take.
        const bool canraise = pd < mx && kingdom[nation].gold >= pdcost(lnr, pd + 1);
        clearbox();
        setboxwidth(420);
        boxtitle("Province Defence");
        boxcontrol(8);
        boxtextbig(0, "Defence Value");
        boxtext(0, "You have %d gold left", kingdom[nation].gold);
        if (friendly) {
            boxtext(0, "Friendly civilization");
            boxtooltip("Organizing defence will be cheaper than usual in this province because the native people come "
                       "along well with %s.",
                       nationname(nation, 0));
        }
        setnewlinemode(0);
        // The id becomes 0 when the step is not possible, and the shortcuts further down are left
        // out under the same condition.
        boxtextdimif(canlower ? 2 : 0, "-");
        boxtab(40);
        boxtext(0, "%d", pd);
        boxtooltip("Province Defence doesn't cost any upkeep and will defend your province against small attacks. "
                   "The more you buy the better the defence will get.");
        boxtab(80);
        boxtextdimif(canraise ? 1 : 0, "+");
        setnewlinemode(1);
        // Whole division: a value of 9 gives no reduction, 10 gives 1 and 27 gives 2.
        if (pd / 10 > 0) boxtext(0, "Unrest reduction: %d / month", pd / 10);
        else boxtextdimif(0, "Unrest reduction: 0 / month");
        boxtooltip("Defence values of 10 or more will make the province defence reduce unrest in the province.");
        // Strength begins with 1 at a value of 15 and grows by one with each point after that.
        if (pd > 14) boxtext(0, "Patrol strength: %d", pd - 14);
        else boxtextdimif(0, "Patrol strength: 0");
        boxtooltip("Defence values of 15 or more will make the province defence try to find and attack enemy scouts "
                   "and spies.");
        boxtextbig(0, "Defence Units");
        if (pd > 0) {
            setnewlinemode(0);
            drawdefenders(0, 200, first.com[0], 1);
            // The second list's commander joins at 20, the same threshold as its units below.
            if (pd >= 20) drawdefenders(50, 200, second.com[0], 1);
            setnewlinemode(1);
            setnewlinemode(0);
            for (int s = 0; s < 5 && s < DEFENTRIES; s++) {
                // The multiplier counts units per ten points, and the 5 rounds to the nearest: a
                // value of 13 with multiplier 5 gives (65 + 5) / 10 = 7, while 12 gives 65 / 10 =
                // 6. At most eight icons are drawn, so a long row shows fewer than the true
                // number.
                const int n = std::max(0, (pd * first.mult[s] + 5) / 10);
                if (first.unit[s] != 0 && n > 0) drawdefenders(0, 400, first.unit[s], std::min(n, 8));
                setnewlinemode(1);
                setnewlinemode(0);
            }
            if (pd > 19) {
                for (int s = 0; s < 5 && s < DEFENTRIES; s++) {
                    // The second list counts only the points above 19: at 20 a multiplier of 10
                    // gives (10 + 5) / 10 = 1, and at 25 it gives (60 + 5) / 10 = 6.
                    const int n = std::max(0, ((pd - 19) * second.mult[s] + 5) / 10);
                    if (second.unit[s] != 0 && n > 0) drawdefenders(0, 400, second.unit[s], std::min(n, 8));
                    setnewlinemode(1);
                    setnewlinemode(0);
                }
            }
            setnewlinemode(1);
        }
        boxvspace(6);
        boxcontrol(9);
        boxtext(id_exit, "Exit");
        addshortcut(id_exit, key_return);
        addshortcut(id_exit, key_esc);
        if (canraise) {
            addshortcut(1, '+');
            addshortcut(1, key_kpplus);
        }
        if (canlower) {
            addshortcut(2, '-');
            addshortcut(2, 269);  // the keypad's minus
        }
        showbox(-1, -1);
        const int id = modechange(1, 0);
        const int steps = shiftheld() ? 5 : 1;
        if (id == id_exit) break;
        // Ids 1 and 2 are the plus and minus of this box only; the number 2 also stands for
        // id_droplast in the recruitment screen, which has its own loop.
        if (id == 1) raisepd(nation, lnr, steps);
        else if (id == 2) lowerpd(nation, lnr, steps);
        else if (id >= unitbase && id < unitbase + monstercap) showmonstats(id - unitbase, 0, nation);
    }
    clearbox();
}
