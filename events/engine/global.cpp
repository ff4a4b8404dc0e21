/*
 * Runs the worldwide events by way of a calendar indexed by turn. globalevent chooses an event for
 * seven turns ahead and stores it with its province; ege plays the entry when its turn comes, then
 * fires the immediate events and the delayed ones. foreseeglobal reads the same calendar to warn
 * nations three or six months early. forcedevent goes around the calendar and fires events listed
 * in the settings. A zero in gecevt marks a free turn.
 */
#include "events/engine/global.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "events/engine/keys.h"
#include "events/engine/process.h"
#include "events/engine/random.h"
#include "events/engine/valid.h"
#include "events/text/placeholders.h"
#include "scene3d/progress.h"
#include "world/units/unitlists.h"
#include "mods/genconst.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/calendar.h"
#include "world/game/evtstate.h"
#include "world/game/settings.h"
#include "world/host/hostquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/tables/event.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey uk_foresight = static_cast<ukey>(235);
// Marks an event without a code key, so that a code of 0 can still be set as a real value.
constexpr int NOCODE = -999999999;

// The turn as the scheduling sees it: seven turns ahead while it runs.
struct turnscope {
    int keep;
    // The destructor puts the real turn back on each way out of the scope. Copying is barred
    // because a copy would restore it a second time.
    explicit turnscope(int t) : keep(turn) { turn = t; }
    ~turnscope() { turn = keep; }
    turnscope(const turnscope &) = delete;
    turnscope &operator=(const turnscope &) = delete;
};

// Writes the event's code into the province if it has one and returns it; otherwise the province
// keeps its old code.
int setcode(int lnr, int evt, int key)
{
    const int64_t c = evteff(evt, key, NOCODE);
    if (c == NOCODE) return NOCODE;
    provcode(lnr) = int32_t(c);
    return int(c);
}

void countfire(int lnr, int evt)
{
    setevtuses(evt, evtuses(evt) + 1);
    evtfiredturn[evt]++;
    if (lnr >= 0 && lnr < 2000) evtinland[lnr]++;
}

}  // namespace

// Chooses the rarity class to look for, or -1 for no event. With T 30 and rs 1 there is a 4
// percent chance of 14, then 5 percent of 11 or 12; of the rest, a quarter give 15 and three
// quarters nothing.
int globalrarity(int T)
{
    const int rs = eventrarity();
    // The floor of 1 keeps a one percent chance alive when the division gives 0, as it does for T
    // below 3.
    const int a = std::max(std::min(T / 3, 4) / rs, 1);
    if (rndn(100) < a) return 14;
    const int c = std::min(T, 5) / rs;
    const int D = rndn(100);
    const int E = rndn(100);
    if (D < c) return E < eventisrare ? 12 : 11;
    return E > 24 ? -1 : 15;
}

void globalevent()
{
    const eventrarityhold rowsstand;
    // The last turn let through is 992, which fills calendar turn 999. foreseeglobal stops at 993,
    // where six months ahead is also 999.
    if (turn >= 993) return;
    clearturnevtcounts();
    const int T = turn + 7;
    // A filled slot, such as one taken by a lingering event, means nothing new is chosen this
    // time.
    if (T < 0 || T >= GECTURNS || gecevt[T] != 0) return;
    // From here on the event checks see the turn the event will happen in, not the current one.
    turnscope ts(T);
    setmccache(1);
    pushlandlist();
    makelandlist(-1, 0, -1);
    int evt = -1, lnr = -1, ling = 1;
    for (int l = nextland(); l >= 0; l = nextland()) {
        if (l < 1) continue;
        showprogress("Global events");
        // Scripted events of rarity 10 go first. The first province in the list that yields one
        // settles it, and the random choice below is skipped.
        const int e = randomevent(l, 10, em_choice);
        if (e < 0) continue;
        evt = e;
        lnr = l;
        ling = std::max<int>(1, int(evteff(e, ef::linger, 1)));
        fatalif(ling > 12, "too high linger10");
        // The code is set now, at scheduling, seven turns before the event itself is played.
        const int c = setcode(l, e, ef::code);
        if (c != NOCODE) dbg("eventlog turn %d: scripted global event (10), code -> %d\n", T, c);
        dbg("  scripted global event '%.20s' in %d (ling %d)\n", event[e].text, l, ling);
        break;
    }
    poplandlist();
    if (evt < 0) {
        const int rarity = globalrarity(T);
        if (rarity >= 0) {
            dbg("eventlog global: going for a rarity %d global event\n", rarity);
            for (int i = 0; i < 100 && evt < 0; i++) {
                // Provinces are drawn from 1 to highestland. After 100 draws without a valid event
                // the calendar turn stays empty.
                const int l = rndn(std::max(highestland, 1)) + 1;
                showprogress("Global events");
                const int e = randomevent(l, rarity, em_choice);
                dbg("eventlog global: evt %d\n", e);
                if (e >= 0 && validevent(l, e, em_choice) > 0) {
                    evt = e;
                    lnr = l;
                }
            }
            if (evt >= 0) {
                ling = std::max<int>(1, int(evteff(evt, ef::linger, 1)));
                fatalif(ling > 12, "too high linger");
                const int c = setcode(lnr, evt, ef::code);
                if (c != NOCODE) dbg("eventlog turn %d: scheduling global event (%d), code -> %d\n", T, rarity, c);
                dbg("  standard global event '%.20s' in %d (ling %d)\n", event[evt].text, lnr, ling);
            }
        }
    }
    if (evt >= 0) {
        // A lingering event fills several turns: T 20 with linger 3 takes 20, 21 and 22. Turns
        // already taken keep their event, and the whole run counts as one firing.
        for (int t = T; t < T + ling && t < GECTURNS; t++)
            if (gecevt[t] == 0) {
                gecevt[t] = evt;
                geclnr[t] = lnr;
            }
        countfire(lnr, evt);
    }
    setmccache(0);
}

void ege()
{
    const eventrarityhold rowsstand;
    if (turn >= 0 && turn < GECTURNS && gecevt[turn] > 0) {
        const int e = gecevt[turn], l = geclnr[turn];
        dbg("event from the calendar: (%.40s) lnr %d\n", event[e].text, l);
        if (l >= 1 && l < MAXLAND) processevent(l, e);
    }
    pushlandlist();
    makelandlist(-1, 0, -1);
    for (int l = nextland(); l >= 0; l = nextland()) {
        if (l < 1) continue;
        // Unlike the calendar, this allows one immediate event for each province in the list, not
        // one for the world.
        const int e = randomevent(l, 13, em_choice);
        if (e < 0) continue;
        fatalif(e > 12999, "too high evt");
        processevent(l, e);
        for (int key : {ef::code, ef::code2}) {
            const int c = setcode(l, e, key);
            if (c != NOCODE) dbg("eventlog turn %d: immediate global event (13), code -> %d\n", turn, c);
        }
        countfire(l, e);
    }
    poplandlist();
    // Delayed events run last, after the calendar entry and the immediate events have had their
    // effect.
    delayedevents(1);
}

void forcedevent()
{
    for (int i = 0; i <= settings.lastforcedevt && i < maxforcedevents; i++) {
        const int e = settings.forcedevtnr[i];
        fatalif(e > 12999, "too high forced evt");
        if (settings.forcedevtcount[i] <= 0) continue;
        // The roll is at most 99, so a chance of 99 or more passes each time.
        if (settings.forcedevtchance[i] < rndn(100)) continue;
        int lnr = settings.forcedevtprov[i];
        if (lnr <= 0) {
            // Without a fixed province, up to 1000 draws look for one owned by nation 5 or higher.
            // If none turns up, the last draw is used.
            for (int t = 0; t < 1000; t++) {
                lnr = dn(std::max(highestland, 1));
                if (land[lnr].owner >= 5) break;
            }
            dbg("  forcedevent at random land %d\n", lnr);
        }
        dbg("forcedevent %d, lnr%d\n", e, lnr);
        showprogress("Global events");
        if (e < 0 || lnr < 1 || lnr >= MAXLAND) continue;
        // A chance of 101 goes beyond certain: the province is given the code the event requires,
        // so that condition can't fail in the check below.
        if (settings.forcedevtchance[i] == 101 && e > 0) provcode(lnr) = evtreq(e, rk::code, 0);
        const int ok = validevent(lnr, e, em_forced);
        if (ok <= 0) {
            dbg("forcedevent is invalid (%d)\n", ok);
            continue;
        }
        dbg("forcedevent is valid\n");
        const int r = event[e].rarity;
        if (r >= 10 && r <= 12) {
            const int c = setcode(lnr, e, ef::code);
            if (c != NOCODE) dbg("eventlog turn %d: forced global event, lnr %d, code -> %d\n", turn, lnr, c);
        }
        processevent(lnr, e);
        // Counted down only when the event fired, so an entry that was invalid or lost its roll is
        // tried again on the next call.
        settings.forcedevtcount[i]--;
    }
}

int calforeseer(int nation, int calturn, int factor)
{
    if (calturn < 0 || calturn >= GECTURNS || gecevt[calturn] == 0) return -1;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr <= 0 || unit[u].owner != nation) continue;
        // The first unit to pass its roll is returned. With foresight 10, factor 10 gives one
        // percent per unit and factor 50 gives five.
        if (rndn(100) * 100 < factor * unitattr(u, uk_foresight, 1)) return u;
    }
    return -1;
}

void foreseeglobal()
{
    if (turn >= 994) return;
    for (int p = 5; p < MAXNATIONS; p++) {
        if (kingdom[p].controller <= 0) continue;
        showprogress("Global events");
        int months = 6;
        // The six-month look comes first with a small factor, and the three-month one is tried
        // only if it fails. A nation thus gets at most one warning per call.
        int u = calforeseer(p, turn + 6, 10);
        if (u < 0) {
            months = 3;
            u = calforeseer(p, turn + 3, 50);
        }
        if (u < 0) continue;
        const int t = turn + months;
        const int m = newmsg(-1, p, 2, unit[u].cnr);
        if (m < 0) continue;
        t2msg(m, "%s has forseen a major event that will occur in %d months time. This is what was forseen:\n\n %s",
              unitname(u), months, event[gecevt[t]].text);
        replaceplaceholders(gecevt[t], geclnr[t], -1, msg[m].text, MSGTEXTLEN);
        // Cuts the first bracketed part out of the finished text, so "A[bc]D" becomes "AD". The
        // extra byte in the move carries the closing zero along.
        char *a = std::strchr(msg[m].text, '[');
        if (a) {
            char *b = std::strchr(a, ']');
            if (b) std::memmove(a, b + 1, std::strlen(b + 1) + 1);
        }
    }
}
