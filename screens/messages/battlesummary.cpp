/*
 * Turns the counts of one battle into a report box with a table for each side, and keeps a plain
 * text copy of the tables for the clipboard. Opening a summary settles the sides and the seed,
 * loads the counts into the shared readcounts and folds related creature types together; the box
 * is then built from that result and can be built again without reading. The slots of readcounts
 * go in pairs, an even slot for the start of the battle and the next odd one for its end: 0 and 1
 * attacker, 2 and 3 defender, 4 and 5 the local defence. Folding has to come before drawing, as
 * the tables show whatever rows are left.
 */
#include "screens/messages/battlesummary.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battle/engine/battlecount.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/info.h"
#include "screens/info/ustatbox.h"
#include "screens/messages/messages.h"
#include "screens/turn/turnroutines.h"
#include "world/messages/msgfields.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/landname.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/units/monpath.h"
#include "world/units/unitattr.h"

namespace {

constexpr int COPYLEN = 10000;
constexpr int ICONFILE = 27;
constexpr int KILLICON = 250;   // crossed blades
constexpr int LOSSICON = 251;   // the fallen
// A click on a creature answers one of these bases plus its type, so unit type 42 answers 100042.
// BCTYPES has to stay within the distance between the bases, or the two ranges would run into each
// other.
constexpr int UNITCLICK = 100000, COMCLICK = 200000;
enum : int { SB_EXIT = 1, SB_NEXT = 2, SB_PREV = 3, SB_VIEW = 4, SB_HELP = 5, SB_RETREAT = 6, SB_COPY = 7, SB_GOTO = 8 };

// Filled by the table code as it draws and emptied when a new box is begun, so it matches the box
// last built.
char copybuf[COPYLEN];

void copytext(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void copytext(const char *fmt, ...)
{
    // One piece of text is cut at 599 characters, and the whole is held to COPYLEN by mystrcat.
    char line[600];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    mystrcat(copybuf, line, COPYLEN);
}

// An end slot that fails this test counts as missing: the code below then reads its counts as
// zero.
bool goodslot(int s) { return s >= 0 && s < BCSLOTS; }

// The highest monster type the counts may name.
int lasttype() { return std::min(monstercap, BCTYPES) - 1; }

// Ends the row: its last item closes the line.
void endline() { setnewlinemode(1); }

// Commanders or ordinary units of a count row.
struct kindview {
    // Picks which half of a count record the methods touch. The same folding and drawing code can
    // thus run once for commanders and once for units without disturbing the other kind.
    bool coms;
    int16_t count(const bccounts &c) const { return coms ? c.coms : c.units; }
    int16_t mountless(const bccounts &c) const { return coms ? c.mountlesscoms : c.mountlessunits; }
    int32_t kills(const bccounts &c) const { return coms ? c.comkills : c.unitkills; }
    void add(bccounts &to, const bccounts &from) const
    {
        if (coms) {
            to.coms = int16_t(to.coms + from.coms);
            to.mountlesscoms = int16_t(to.mountlesscoms + from.mountlesscoms);
            to.comkills += from.comkills;
        } else {
            to.units = int16_t(to.units + from.units);
            to.mountlessunits = int16_t(to.mountlessunits + from.mountlessunits);
            to.unitkills += from.unitkills;
        }
    }
    void zero(bccounts &c) const
    {
        if (coms) {
            c.coms = c.mountlesscoms = 0;
            c.comkills = 0;
        } else {
            c.units = c.mountlessunits = 0;
            c.unitkills = 0;
        }
    }
};

// Start and end are added, so the sum is a test of presence and not a head count: 10 at the start
// and 7 at the end give 17. A type that appears only at the end still gives more than 0.
int pairtotal(const kindview &k, int a, int b, int t)
{
    return k.count(readcounts[a][t]) + (goodslot(b) ? k.count(readcounts[b][t]) : 0);
}

// The source is zeroed in both slots after it is added, so that no creature is counted twice and
// the pair's total stays the same. The two types must differ, since zeroing would otherwise wipe
// the sum just made.
void foldinto(const kindview &k, int a, int b, int into, int from)
{
    k.add(readcounts[a][into], readcounts[a][from]);
    k.zero(readcounts[a][from]);
    if (!goodslot(b)) return;
    k.add(readcounts[b][into], readcounts[b][from]);
    k.zero(readcounts[b][from]);
}

// The types of one side in name order.
int sortedtypes(int s, int e, int *out)
{
    int n = 0;
    for (int t = 0; t <= lasttype(); t++) {
        const bccounts &a = readcounts[s][t];
        const bccounts *b = goodslot(e) ? &readcounts[e][t] : nullptr;
        // One count in either slot is enough, so creatures gained during the battle get a row too.
        // The array needs room for lasttype() + 1 entries.
        if (a.coms || a.units || (b && (b->coms || b->units))) out[n++] = t;
    }
    // A comb sort on the names, ties by type number, so that the table is the
    // same however the counts arrived.
    auto before = [](int x, int y) {
        const int c = std::strcmp(monster[x].name, monster[y].name);
        return c < 0 || (c == 0 && x < y);
    };
    // The gap shrinks to a third each time: 20 types are compared at distances 6, 2 and 1. Passes
    // at distance 1 repeat until nothing is swapped, which is what guarantees the order. An empty
    // list leaves after one pass without a comparison.
    for (int gap = n;;) {
        gap = std::max(1, gap / 3);
        bool swapped = false;
        for (int i = 0; i + gap < n; i++) {
            if (before(out[i + gap], out[i])) {
                std::swap(out[i], out[i + gap]);
                swapped = true;
            }
        }
        if (gap == 1 && !swapped) break;
    }
    return n;
}

void namecolour(int t, float &r, float &g, float &b)
{
    // The tests are in order of precedence: a type with both paths gets the first colour.
    if (monpath(t, 53) > 0) {
        r = 1, g = 0.65f, b = 1;
    } else if (monpath(t, 55) > 0) {
        r = 1, g = 0.95f, b = 0.65f;
    } else {
        r = 0.6f, g = 0.9f, b = 1;
    }
}

// One row of the table; the counts it adds to the totals.
void tablerow(float w, const kindview &k, int s, int e, int t, int &sump, int &sumlost)
{
    const bccounts &cs = readcounts[s][t];
    // Stands in for a missing end slot, which makes every participant of the row count as lost.
    const bccounts empty{};
    const bccounts &ce = goodslot(e) ? readcounts[e][t] : empty;
    const int p = k.count(cs), q = k.count(ce);
    // The difference between end and start is what this battle added: 5 kills before and 9 after
    // show as 4. Lost mounts are worked out the same way.
    const int kills = k.kills(ce) - k.kills(cs);
    const int mounts = k.mountless(ce) - k.mountless(cs);
    const char *name = monnamecount(t, p);
    float r = 0.6f, g = 0.9f, b = 1;
    if (k.coms) namecolour(t, r, g, b);
    setnewlinemode(0);
    drawmonicon(COMCLICK + t, t, 50, 1, 1, 1, 1);
    boxgap(4);
    boxtextaligned((k.coms ? COMCLICK : UNITCLICK) + t, r, g, b, 1, "%s", name);
    boxtab(w - 120);
    boxtext(0, "%d", p);
    boxtooltip("%d %s participated in the battle.", p, name);
    if (kills > 0) {
        boxtab(w - 80);
        boxspritescaled(0, ICONFILE, KILLICON, 0, 0.75f);
        boxtooltip("%s killed %d units.", name, kills);
        boxtext(0, "%d", kills);
        boxtooltip("%s killed %d units.", name, kills);
    }
    // The column stays blank when the number is unchanged and no mount was lost. With 10 at the
    // start, 7 at the end and 2 mounts lost it reads "3+2"; with 12 at the end and no mounts lost
    // it reads "-2" and the tooltip speaks of 2 gained.
    if (p != q || mounts > 0) {
        boxtab(w - 40);
        boxspritescaled(0, ICONFILE, LOSSICON, 0, 0.75f);
        const int lost = p - q;
        const char *were = std::abs(lost) == 1 ? "was" : "were";
        if (mounts > 0) {
            boxtext(0, "%d+%d", lost, mounts);
            boxtooltip("%d %s %s killed. In addition %d units lost their mounts.", lost, monnamecount(t, lost),
                       were, mounts);
        } else if (q > p) {
            boxtext(0, "%d", lost);
            boxtooltip("%d %s %s gained.", q - p, monnamecount(t, q - p), were);
        } else {
            boxtext(0, "%d", lost);
            boxtooltip("%d %s %s killed.", lost, monnamecount(t, lost), were);
        }
    }
    endline();
    copytext("%s", name);
    copytext("\t%d", p);
    // The text copy has fixed columns, so zeros are written here where the box leaves the place
    // blank.
    copytext("\t%d", kills < 1 ? 0 : kills);
    copytext("\t%d\n", p - q);
    sump += p;
    sumlost += p - q;
}

struct summaryview {
    int nation = -1;
    int msgnbr = -1;
    int seed = 0;
    int lnr = 0;
    // Stays -1 while no message or replay has named the sides; the line "attacking" is then left
    // out.
    int att = -1, def = -1;
    int remote = 0;
    char scene[VCRMAPNAMELEN] = {};
    int defence = 0;  // the third group's total
    // Index of the message about the retreat from this battle, -1 when there is none.
    int retreat = -1;
};

// The header of the nation's replay of the seed; false when none.
bool replayhead(int nation, const char *gamename, int seed, summaryview &v)
{
    int t = -1;
    FILE *f = gamename && gamename[0] ? rfh(gamename, 0, -1, 1, nation, &t, nullptr, 1, nullptr, nullptr) : nullptr;
    if (!f) return false;
    bool found = false;
    for (int k = 0; k < MAXTRNVCR && trnvcrstart >= 0; k++) {
        int lnr = 0, about = 0, def = 0, att = 0, s = 0, mode = 0;
        char map[VCRMAPNAMELEN];
        // Each search starts again from the beginning of the file. A replay that is missing,
        // incomplete or unreadable ends the loop by break, so the file is still closed below.
        if (std::fseek(f, 0, SEEK_SET) != 0 || !findvcr(k, f) || !vcrwhole(f)) break;
        if (!rvcri(&lnr, &about, &def, &att, &s, &mode, map, sizeof map, f)) break;
        if (s != seed) continue;
        v.att = att;
        v.def = def;
        std::snprintf(v.scene, sizeof v.scene, "%s", map);
        found = true;
        break;
    }
    std::fclose(f);
    return found;
}

void readsummary(const char *gamename, summaryview &v)
{
    if (v.msgnbr >= 0) {
        // The report knows the sides; a remote attack is marked by its
        // attacker 1, as no nation attacks from there.
        const msgrec &m = msg[v.msgnbr];
        v.att = extra(m, 0);
        v.def = extra(m, 1);
        v.remote = extra(m, 0) == 1;
    }
    // The replay's header is read into a copy, because its sides may be used only when no message
    // has given them. The scene is taken from it in both cases.
    summaryview h = v;
    if (v.seed != 0 && replayhead(v.nation, gamename, v.seed, h)) {
        if (v.msgnbr < 0) {
            v.att = h.att;
            v.def = h.def;
        }
        std::snprintf(v.scene, sizeof v.scene, "%s", h.scene);
    }
    // Without a game there is no turn file to read the counts from.
    if (v.seed != 0 && gamename && gamename[0]) getbattlecount(v.nation, gamename, v.seed);
    // Shapes are folded before names. Were it the other way round, a hurt shape could first be
    // moved to another type of its name, and the first form would no longer find it at the next
    // type number.
    for (int p = 0; p < BCSLOTS; p += 2) foldnextform(p, p + 1);
    for (int p = 0; p < BCSLOTS; p += 2) {
        const int total = foldsamename(p, p + 1);
        // The total of the third pair decides whether the local defence gets a table at all.
        if (p == 4) v.defence = total;
    }
    // Cleared first because this runs again after a replay has been viewed. The first fitting
    // message wins.
    v.retreat = -1;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
        const msgrec &r = msg[m];
        if (msgto(r) == v.nation && reftype(r) == mt_retreat && refnbr(r) == v.lnr) {
            v.retreat = m;
            break;
        }
    }
}

const char *sidename(int n) { return n >= 0 && n < MAXNATIONS ? nationname(n, 0) : "Independents"; }

const char *forces(int n)
{
    // The next call overwrites this text, so it has to be used before another heading is made.
    static char buf[200];
    std::snprintf(buf, sizeof buf, "Forces of %s", sidename(n));
    return buf;
}

void sideheading(int n, const char *heading)
{
    setnewlinemode(0);
    boxnationflag(0, n);
    boxtext(0, "%s", heading);
    setnewlinemode(1);
}

void buildsummary(int nation, const summaryview &v)
{
    constexpr float W = 375;
    // The tables append to this text, so without the reset each rebuild of the box would add
    // another copy of them.
    copybuf[0] = 0;
    clearbox();
    clearmonbuttons();
    boxtitle("%s", "Battle Summary");
    setboxwidth(W);
    boxcontrol(8);
    if (v.msgnbr >= 0)
        boxtext(0, "%s", msg[v.msgnbr].text);
    else if (v.att >= 0 && v.def >= 0)
        boxtext(0, "%s attacking %s", sidename(v.att), sidename(v.def));
    boxvspace(2);
    if (v.seed != 0) {
        // A remote attack has no attacking force to list, so the report goes straight to the
        // defender.
        if (!v.remote) {
            boxvspace(8);
            sideheading(v.att, forces(v.att));
            battlesummarytable(W, 0, 1);
        }
        boxvspace(8);
        sideheading(v.def, forces(v.def));
        battlesummarytable(W, 2, 3);
        boxvspace(2);
        if (v.defence > 0) {
            boxvspace(8);
            char heading[300];
            if (v.scene[0])
                std::snprintf(heading, sizeof heading, "Defence at %s", scenename(v.scene));
            else if (v.lnr > 0)
                std::snprintf(heading, sizeof heading, "Province Defence of %s", landname(v.lnr, nation, 1));
            else
                std::snprintf(heading, sizeof heading, "Province Defence");
            sideheading(v.def, heading);
            battlesummarytable(W, 4, 5);
            boxvspace(2);
        }
        boxcontrol(9);
        boxtext(SB_VIEW, "View Battle");
        if (v.retreat >= 0) boxtext(SB_RETREAT, "Retreat Details");
    }
    boxcontrol(9);
    boxtext(SB_EXIT, "Exit");
    // The keys are added whether or not their button is shown, so the caller has to check again
    // that there is a retreat to read.
    addshortcut(SB_EXIT, key_esc);
    addshortcut(SB_EXIT, key_return);
    addshortcut(SB_VIEW, 'v');
    addshortcut(SB_GOTO, 'g');
    addshortcut(SB_RETREAT, 'r');
    addshortcut(SB_NEXT, key_right);
    addshortcut(SB_NEXT, 'n');
    addshortcut(SB_PREV, key_left);
    addshortcut(SB_PREV, 'p');
    addshortcut(SB_PREV, 'j');
    addshortcut(SB_HELP, '?');
    addshortcut(SB_COPY, 'c');
    addshortcut(SB_COPY, 'C');
    showbox(-1, -1);
}

}  // namespace

const char *battlesummarytext() { return copybuf; }

const char *scenename(const char *file)
{
    static char buf[100];
    struct scenerow {
        const char *file, *name;
    };
    static constexpr scenerow rows[] = {
        {"pub.zemp", "tavern"},         {"courtyard.zemp", "courtyard"},   {"library.zemp", "library"},
        {"bedroom.zemp", "living quarters"}, {"ritchamber.zemp", "ritual chamber"}, {"ruins.zemp", "ruins"},
        {"sumcircle.zemp", "ritual chamber"}, {"house.zemp", "commoner's house"},
    };
    const char *name = file ? file : "";
    // The loop runs on after a match, which does no harm: the name then found is no file name in
    // the table and matches no further row.
    for (const scenerow &r : rows)
        if (std::strcmp(name, r.file) == 0) name = r.name;
    std::snprintf(buf, sizeof buf, "%s", name);
    return buf;
}

int foldnextform(int a, int b)
{
    // A negative start slot answers 0, while one past the table ends the program. A negative end
    // slot is allowed and means that there is no end to count.
    if (a < 0) return 0;
    fatalif(!goodslot(a) || b >= BCSLOTS, "foldnextform: bad slot");
    // The loops stop one type short of the last, as each step also looks at type t + 1.
    const int top = lasttype();
    const kindview coms{true}, units{false};
    // Commanders downwards, so that a chain of forms ends in one row.
    for (int t = top - 1; t >= 0; t--) {
        // The next form is the following type number, and it is folded only when the first form is
        // present and has a shrinkhp value. With a chain of types 10, 11 and 12 all present, 12
        // goes into 11 and then 11 into 10.
        if (pairtotal(coms, a, b, t) <= 0 || monattr(t, lk::shrinkhp) <= 0) continue;
        foldinto(coms, a, b, t, t + 1);
    }
    // Units are walked upwards, so only neighbours join: 11 goes into 10, type 11 is then empty
    // and is passed over, and 12 keeps its own row.
    for (int t = 0; t < top; t++) {
        if (pairtotal(units, a, b, t) <= 0 || monattr(t, lk::shrinkhp) <= 0) continue;
        foldinto(units, a, b, t, t + 1);
    }
    int total = 0;
    for (int t = 0; t <= top; t++) total += pairtotal(coms, a, b, t) + pairtotal(units, a, b, t);
    return total;
}

int foldsamename(int a, int b)
{
    if (a < 0) return 0;
    fatalif(!goodslot(a) || b >= BCSLOTS, "foldsamename: bad slot");
    const int top = lasttype();
    int result = 0;
    // Static to keep a table of this size off the stack; each of the two rounds fills it anew.
    static int cand[BCTYPES];
    for (const kindview &k : {kindview{true}, kindview{false}}) {
        // Only types present at the start can be folded: listed once, so
        // that a side of many types is not walked again for every row.
        int n = 0;
        for (int t = 0; t <= top; t++)
            if (k.count(readcounts[a][t]) > 0) cand[n++] = t;
        // The first type of each name among those that fought; the later
        // ones of that name are added to it.
        int from = 0;
        for (int c = 0; c <= top; c++) {
            const int total = pairtotal(k, a, b, c);
            if (total <= 0) continue;
            // Types 5, 9 and 12 of one name with 4, 3 and 2 at the start and no end slot give 4
            // here and 3 + 2 in the inner loop. When c reaches 9 and 12 they are empty and
            // skipped, so the answer is 9 and nobody counts twice.
            result += total;
            while (from < n && cand[from] <= c) from++;
            for (int i = from; i < n; i++) {
                const int t = cand[i];
                // The list was made before any folding, so a type already added to an earlier row
                // has to be recognised by its empty count.
                if (k.count(readcounts[a][t]) <= 0) continue;
                if (std::strcmp(monster[t].name, monster[c].name) != 0) continue;
                result += pairtotal(k, a, b, t);
                foldinto(k, a, b, c, t);
            }
        }
    }
    return result;
}

void battlesummarytable(float w, int s, int e)
{
    if (!goodslot(s)) return;
    static int order[BCTYPES];
    const int n = sortedtypes(s, e, order);
    // Both sums run through commanders and units alike, so the last row covers the whole side.
    int sump = 0, sumlost = 0;
    const kindview coms{true}, units{false};
    for (int i = 0; i < n; i++)
        if (pairtotal(coms, s, e, order[i]) > 0) tablerow(w, coms, s, e, order[i], sump, sumlost);
    copytext("\n");
    for (int i = 0; i < n; i++)
        if (pairtotal(units, s, e, order[i]) > 0) tablerow(w, units, s, e, order[i], sump, sumlost);
    copytext("\n");
    setnewlinemode(0);
    boxtextaligned(0, 1, 1, 1, 0.5f, "%s", "Total");
    boxtab(w - 120);
    boxtextaligned(0, 1, 1, 1, 0.5f, "%d", sump);
    boxtooltip("%d units participated in the battle.", sump);
    // A negative sum means that the side ended with more than it began with, and the tooltip turns
    // the sign round.
    if (sumlost != 0) {
        boxtab(w - 40);
        boxspritescaled(0, ICONFILE, LOSSICON, 0, 0.75f);
        boxtextaligned(0, 1, 1, 1, 0.5f, "%d", sumlost);
        if (sumlost >= 0)
            boxtooltip("%d units were killed.", sumlost);
        else
            boxtooltip("%d units were gained.", -sumlost);
    }
    endline();
    copytext("Total units: %d,  killed: %d\n\n\n", sump, sumlost);
}

namespace {

summaryview opensummary(int nation, const char *gamename, int msgnbr, int seed, int lnr)
{
    if (msgnbr > highmsg || msgnbr >= MAXMSG) fatal("readvcrmsg: bad msgnbr %d", msgnbr);
    summaryview v;
    v.nation = nation;
    // Any negative number becomes -1, the one value that stands for a summary without a message.
    v.msgnbr = msgnbr < 0 ? -1 : msgnbr;
    v.seed = v.msgnbr >= 0 ? refnbr(msg[v.msgnbr]) : seed;
    v.lnr = lnr;
    readsummary(gamename, v);
    return v;
}

}  // namespace

void battlesummarybox(int nation, const char *gamename, int msgnbr, int seed, int lnr)
{
    buildsummary(nation, opensummary(nation, gamename, msgnbr, seed, lnr));
}

int readvcrmsg(int nation, const char *gamename, int msgnbr, int seed, int lnr)
{
    summaryview v = opensummary(nation, gamename, msgnbr, seed, lnr);
    for (;;) {
        buildsummary(nation, v);
        const int r = modechange(1, 0);
        switch (r) {
        // These answers are the same as those of readmsg, so the loop that steps through messages
        // can treat both screens alike.
        case SB_EXIT: clearbox(); return 0;
        case SB_NEXT: clearbox(); return 2;
        case SB_PREV: clearbox(); return 3;
        case SB_GOTO: clearbox(); return 1;
        case SB_VIEW:
            // A summary without a message passes -1, and the replay is then found by the seed.
            gotomsg(nation, gamename, v.msgnbr, v.seed, 0);
            SetMainEventMode(5);
            // The summary is read again before the box is rebuilt, so that it does not depend on
            // what readcounts holds after the replay.
            readsummary(gamename, v);
            break;
        case SB_HELP: textpages(12); break;
        case SB_RETREAT:
            // The answer of readmsg is dropped, so every way out of the retreat message leads back
            // to this summary.
            if (v.retreat >= 0) readmsg(nation, gamename, v.retreat);
            break;
        case SB_COPY: setclipboard(copybuf); break;
        default: {
            // A negative answer is taken by its size, so it names the same creature as the
            // positive one.
            const int a = r < 0 ? -r : r;
            if (a >= COMCLICK && a < COMCLICK + BCTYPES)
                showmonstats(a - COMCLICK, 2, nation);
            else if (a >= UNITCLICK && a < UNITCLICK + BCTYPES)
                showmonstats(a - UNITCLICK, 0, nation);
            break;
        }
        }
    }
}
