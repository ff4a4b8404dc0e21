/*
 * Turns one event row into changes to a province. processevent gathers the owner, a second nation,
 * the target commander and the acting nation into an effctx, opens the turn message, then gives
 * the effects one by one to applyeffect with that context. The message has to exist before the
 * first effect, because evline appends result lines to it through the context. Beyond valid
 * numbers and owners nothing is checked about whether the row may fire, so that decision lies with
 * the caller.
 */
#include "events/engine/process.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "events/engine/effctx.h"
#include "events/engine/keys.h"
#include "events/engine/valid.h"
#include "events/text/placeholders.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/evtstate.h"
#include "world/messages/msglist.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/event.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr const char *risenames[6] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};
constexpr const char *fallnames[6] = {"Order", "Productivity", "Heat", "Growth", "Luck", "Magic"};
constexpr const char *gemnames[9] = {"Fire Gems",   "Air Gems",    "Water Gems",  "Earth Gems",  "Astral Pearls",
                                     "Death Gems",  "Nature Gems", "Glamour Gems", "Blood Slaves"};

// The other nation: a random nation off the owner's team that takes part;
// the 1000th draw is not used and the owner stands in.
int othernation(int owner)
{
    for (int i = 0; i < 999; i++) {
        const int n = rndn(500);
        if (kingdom[n].controller > 0 && !sameteam(n, owner)) return n;
    }
    rndn(500);
    return owner;
}

// True when the row changes or asks for a lab, temple or site; the fort's holder then acts in
// place of the land's owner. The default -99 tells an absent effect from one whose value is 0.
bool fortholderacts(int evt)
{
    return evteff(evt, ef::lab, -99) != -99 || evteff(evt, ef::temple, -99) != -99 ||
           evteff(evt, ef::addsite, -99) != -99 || evteff(evt, ef::hiddensite, -99) != -99 ||
           evteff(evt, ef::findsite, -99) != -99 || evtreq(evt, rk::lab, -1) >= 0 || evtreq(evt, rk::temple, -1) >= 0;
}

}  // namespace

const char *scalename(int scale, int falling)
{
    if (scale < 0 || scale > 5) return "";
    return falling ? fallnames[scale] : risenames[scale];
}

const char *gemname(int type)
{
    if (type < 0 || type > 8) return "Gems";
    return gemnames[type];
}

void evline(effctx &x, const char *fmt, ...)
{
    // Rows with notext have no message, so their result lines are dropped here.
    if (x.msgnr < 0) return;
    char line[600];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    char *t = msg[x.msgnr].text;
    const size_t n = std::strlen(t);
    std::snprintf(t + n, MSGTEXTLEN - n, "%s", line);
}

void addhistory(int lnr, const char *text)
{
    if (lnr < 1 || lnr >= MAXLAND) return;
    char *h = land[lnr].eventtext;
    // The text is put together in a separate buffer because the old history is one of its sources.
    // The cut then falls at the end, so the oldest entries are lost first.
    static char buf[EVENTTEXTLEN * 2];
    std::snprintf(buf, sizeof buf, "%s:\n%s\n\n%s", datestr(turn), text, h);
    std::snprintf(h, EVENTTEXTLEN, "%.*s", EVENTTEXTLEN - 1, buf);
}

int scalechange(int lnr, int scale, int step)
{
    if (lnr < 0 || lnr >= MAXLAND || scale < 0 || scale > 5) return 0;
    int8_t &s = land[lnr].scale[scale];
    const int cur = s;
    // A rise that would pass 3 stops at 3 from below 2, and from 2 upward becomes a single step:
    // from 1 a step of 3 becomes 2, from 3 it becomes 1 and gives 4. Falls mirror this, and a
    // scale never leaves -5 to 5.
    if (step > 0 && cur + step > 3) step = cur < 2 ? 3 - cur : 1;
    if (step < 0 && cur + step < -3) step = cur > -2 ? -3 - cur : -1;
    if (cur + step > 5 || cur + step < -5) step = 0;
    s = int8_t(cur + step);
    clearscalecache(lnr);
    return step;
}

void processevent(int lnr, int evt)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "processevent: bad lnr");
    if (evt < 0 || evt >= MAXEVENTS) fatal("processevent: bad evtnr %d", evt);
    const eventrec &e = event[evt];
    dbg("  process event: (%.40s) lnr %d\n", e.text, lnr);
    landrec &l = land[lnr];
    if (l.owner < 0 || l.owner >= MAXNATIONS) {
        dbg("*** Warning: Land %d is owned by player %d\n", lnr, l.owner);
        return;
    }
    const int oldcode = provcode(lnr);

    effctx x;
    x.lnr = lnr;
    x.evt = evt;
    x.owner = l.owner;
    x.other = othernation(l.owner);
    // This draws a target anew, so it can differ from the one validevent found. The -2 for nobody
    // fitting is folded into -1 below, and effects see one value for no target.
    x.targ = evttarget(lnr, evt);
    if (x.targ < 0) x.targ = -1;
    x.actor = l.owner;
    if (fortholderacts(evt)) {
        x.actor = l.fortowner;
        if (x.actor < 0 || x.actor >= MAXNATIONS) {
            dbg("*** Warning: Land %d is fortowned by player %d\n", lnr, l.fortowner);
            return;
        }
    }
    x.worldevent = e.rarity >= 10;

    // The text: the first part for the acting nation, the part after "||"
    // for a second recipient; the bracketed name is not shown.
    static char first[2000], second[2000];
    first[0] = second[0] = 0;
    const char *sep = std::strstr(e.text, "||");
    if (sep) {
        std::snprintf(first, sizeof first, "%.*s", int(sep - e.text), e.text);
        std::snprintf(second, sizeof second, "%s", sep + 2);
    } else {
        std::snprintf(first, sizeof first, "%s", e.text);
    }
    char *a = std::strchr(first, '[');
    if (a) {
        char *b = std::strchr(a, ']');
        if (b) std::memmove(a, b + 1, std::strlen(b + 1) + 1);
    }
    replaceplaceholders(evt, lnr, x.targ, first, sizeof first);
    if (second[0]) replaceplaceholders(evt, lnr, x.targ, second, sizeof second);

    x.msgnr = -1;
    if (evteff(evt, ef::notext, 0) == 0) {
        if (!x.worldevent) {
            x.msgnr = newmsg(-1, x.actor, 1, lnr);
            t2msg(x.msgnr, "An unexpected event has occured in %s.\n\n %s", l.name, first);
            if (evteff(evt, ef::nolog, 0) < 1) addhistory(lnr, first);
            // Picks a second recipient: -1 the other nation, -2 the land's owner, -3 the fort's
            // holder, a positive number that nation. It gets a message only when it is above 4 and
            // not the acting nation, and reads the first text when there is no second.
            const int em = int(evteff(evt, ef::extramsg, 0));
            int to = -1;
            if (em == -1) to = x.other;
            else if (em == -2) to = l.owner;
            else if (em == -3) to = l.fortowner;
            else if (em > 0) to = em;
            if (to > 4 && to < MAXNATIONS && to != x.actor) {
                const int m2 = newmsg(-1, to, 1, lnr);
                t2msg(m2, "An unexpected event has occured in %s.\n\n %s", l.name, second[0] ? second : first);
            }
        } else {
            x.msgnr = newmsg(-1, -2, 0, lnr);
            t2msg(x.msgnr, "A worldwide event has occured.\n\n %s", first);
        }
        evline(x, "\n##EFF\n");
    }

    bool skip = false;
    for (int i = 0; i < EVTEFFS; i++) {
        const int k = int32_t(e.eff[i][0]);
        const int64_t c = e.eff[i][1];
        int64_t v = c, w = c;
        // Values beyond 2 in size vary: for c 100, v is 75 to 124 and w 50 to 149. The draws come
        // before the skip test, so a skipped effect uses up random numbers too.
        if (c < -2 || c > 2) {
            v = (c * (75 + rndn(50)) + 50) / 100;
            w = (c * (50 + rndn(100)) + 50) / 100;
        }
        dbg2("  process event: type%d attr%d\n", k, int(c));
        if (k == 0) {
            dbg2("  event finished\n");
            break;
        }
        // A skipped chancenext is swallowed like any other effect, and its own roll does not
        // happen.
        if (skip) {
            skip = false;
            continue;
        }
        if (k == ef::chancenext) {
            skip = !(rndn(100) < c);
            continue;
        }
        applyeffect(x, k, c, v, w);
    }

    // World rows are left out because delayedevents counts them itself after the call.
    if (evt < 13000 && e.rarity < 10) {
        setevtuses(evt, evtuses(evt) + 1);
        evtfiredturn[evt]++;
        evtinland[lnr]++;
    }
    dbg("eventlog turn %d: (%.30s) rare %d, lnr %d, code %d->%d, uniq %d\n", turn, e.text, e.rarity, lnr, oldcode,
        provcode(lnr), evtuses(evt));
}
