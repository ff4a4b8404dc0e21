/*
 * Runs the month's event phase and draws rows by rarity. rle goes through ritual events, three
 * passes over the provinces, due delayed rows, the nations' luck tries, units that bring events,
 * and last the delayed code changes. Events change the world at once, so later steps see what
 * earlier ones did. randomevent picks among the rows validevent accepts, and processevent applies
 * the pick. The delayed queue lives in the shared arrays delayevt, delayturn, delaylnr and
 * delayval, where -1 marks an emptied slot, -2 and -3 code changes, and 0 or more an event row.
 */
#include "events/engine/random.h"

#include <algorithm>

#include "events/engine/keys.h"
#include "events/engine/process.h"
#include "events/engine/valid.h"
#include "events/evtlookup.h"
#include "scene3d/progress.h"
#include "world/units/unitlists.h"
#include "mods/genconst.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/evtstate.h"
#include "world/game/settings.h"
#include "world/host/hostquery.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/event.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/nations/names.h"

namespace {

constexpr ukey uk_foresight = static_cast<ukey>(235);
constexpr ukey uk_eventbringer = static_cast<ukey>(228);

// luckchance divides by this, so it must never become 0.
int raritysetting() { return gameinfo.eventfreq >= 2 ? 2 : 1; }

void codeafter(int lnr, int evt, const char *what)
{
    // code2 is read after code, so it wins when a row has both. The large negative default stands
    // for an absent effect, since 0 is a code a row can set.
    for (int key : {ef::code, ef::code2}) {
        const int64_t c = evteff(evt, key, -999999999);
        if (c == -999999999) continue;
        provcode(lnr) = int32_t(c);
        dbg("eventlog turn %d: %s, code -> %d\n", turn, what, int(c));
    }
}

// Shuffled provinces of every plane. The land lists belong to the host
// step, which this phase is part of.
int alllands() { return makelandlist(-1, 0, -1); }

}  // namespace

int eventrarity() { return raritysetting(); }

namespace {

}  // namespace

int randomevent(int lnr, int rarity, int mode)
{
    // One slot for each row, so the list cannot overflow. It is static, so nothing called while it
    // fills may lead back into this function.
    static int found[MAXEVENTS];
    int n = 0;
    for (int e = nextevtofrarity(rarity, -1); e >= 0; e = nextevtofrarity(rarity, e)) {
        if (validevent(lnr, e, mode) > 0) {
            found[n++] = e;
            dbg2("valid randomevent: lnr %d, rarity %d, mode %d, '%.20s'\n", lnr, rarity, mode, event[e].text);
        }
    }
    if (n == 0) {
        if (rarity != 0 && rarity != 10 && rarity != 13)
            dbg2("no randomevent: lnr %d, rarity %d, mode %d\n", lnr, rarity, mode);
        return -1;
    }
    const int e = found[rndn(n)];
    dbg("randomevent: lnr %d, rarity %d, mode %d, '%.20s'\n", lnr, rarity, mode, event[e].text);
    return e;
}

int foreseer(int nation, int lnr, int chance)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != lnr || unit[u].owner != nation) continue;
        if (rndn(100) * 100 < chance * unitattr(u, uk_foresight, 1)) return u;
    }
    return -1;
}

void delayedevents(int global)
{
    // A fired row may queue others that are already due, so the scan repeats while something
    // fired. The limit ends a chain of rows that keep queueing each other.
    for (int pass = 0; pass < 5; pass++) {
        int fired = 0;
        for (int s = 0; s <= highestdelayed && s < MAXDELAYED; s++) {
            const int e = delayevt[s];
            if (e < 0 || delayturn[s] > turn) continue;
            if (e >= MAXEVENTS) {
                delayevt[s] = -1;
                continue;
            }
            if ((event[e].rarity >= 10) != (global != 0)) continue;
            const int lnr = delaylnr[s];
            // The slot is emptied before the test, so a row that proves invalid is dropped and not
            // tried again next month.
            delayevt[s] = -1;
            if (lnr < 1 || lnr >= MAXLAND) continue;
            const int ok = validevent(lnr, e, em_delayed);
            if (global) dbg("ege: delayedevent (global) %d in %d (valid %d)\n", e, lnr, ok);
            else dbg("event: delayedevent %d in %d (valid %d)\n", e, lnr, ok);
            if (ok <= 0) continue;
            processevent(lnr, e);
            fired++;
            if (global) {
                // processevent counts only rows below rarity 10, so world rows are counted here.
                setevtuses(e, evtuses(e) + 1);
                evtfiredturn[e]++;
                evtinland[lnr]++;
                codeafter(lnr, e, "delayed global event");
            }
        }
        if (!fired) break;
    }
}

int luckchance(int p, int k)
{
    int owned = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++) owned += land[l].owner == p;
    // Try 0 is a flat 15 and the others grow with the realm: 10 provinces give 32, 22 and 12 for k
    // 1, 2 and 3.
    int val = k == 0 ? 15 : k == 1 ? 3 * owned + 2 : k == 2 ? 2 * owned + 2 : owned + 2;
    const int cap = kingdom[p].capital;
    if (cap >= 1 && cap < MAXLAND) {
        // Misfortune counts by its size, so a lucky capital draws as many extra events as an
        // equally unlucky one; luckevent settles whether they are good.
        const int mis = getscale(cap, sc_misfortune);
        val += getscale(cap, sc_turmoil) * turmoilevents + (mis < 0 ? -mis : mis) * luckevents;
    }
    // The cap grows by 5 each turn: on turn 2 no try exceeds 10 percent, or 5 with the rare
    // setting.
    int chance = std::min(std::max(val, 3), 5 * turn) / raritysetting();
    if (k == 3) chance /= 2;
    return chance;
}

int luckevent(int p, int lnr)
{
    int C = getscale(lnr, sc_misfortune) * misfortune;
    // Luck is cancelled where fd is negative for the nation, while misfortune still counts there.
    if (fd(p, lnr) < 0 && C < 0) C = 0;
    const int D = rndn(100);
    const int E = rndn(100);
    int rarity;
    // C moves the even split: 10 leaves 40 percent for a good event, -10 gives 60. Negative
    // rarities are the good rows and positive ones the bad.
    if (D < 50 - C) {
        rarity = E < eventisrare ? -2 : -1;
    } else {
        rarity = E < eventisrare ? 2 : 1;
        int seer = -1;
        for (int u = 0; u <= highestunit && u < MAXUNITS && seer < 0; u++) {
            if (unit[u].hp <= 0 || unit[u].lnr != lnr || unit[u].owner != p) continue;
            if (rndn(100) * 100 < unitattr(u, uk_foresight, 1) * 100) seer = u;
        }
        if (seer >= 0) {
            const int m = newmsg(-1, p, 2, unit[seer].cnr);
            t2msg(m,
                  "%s foresaw a great disaster and proper measures were taken to halt the unfortunate chain of "
                  "events.",
                  unitname(seer));
            return 0;
        }
    }
    const int e = randomevent(lnr, rarity, em_choice);
    if (e >= 0) {
        dbg("rle: luckevent p%d, lnr%d, '%.20s'\n", p, lnr, event[e].text);
        processevent(lnr, e);
    }
    return rarity;
}

void rle()
{
    // Each province's choice visits only the rows of its rarity.
    const eventrarityhold rowsstand;
    // permonth and deflt read these counts, so they must be cleared before the first row is
    // tested.
    clearturnevtcounts();
    arenafights = 0;
    // Switched off again by the last statement, so a return added in between would leave it on.
    setmccache(1);

    // Events rituals asked for.
    for (int i = 0; i <= highestspellevent && i < SPELLEVENTS; i++) {
        // Ritual events are applied without validevent. Row 0 cannot be asked for this way,
        // because 0 is taken as unknown.
        const int e = eventbyid(spelleventkind[i]);
        if (e <= 0) {
            // A mod may have cleared the row a ritual still names.
            dbg("  unknown spell event id %d\n", spelleventkind[i]);
            continue;
        }
        dbg("rle: spellevent %d\n", e);
        const int lnr = spelleventland[i];
        if (lnr >= 1 && lnr < MAXLAND) processevent(lnr, e);
    }

    // Scripted events, the second script pass and the no-limit events.
    for (int pass = 0; pass < 3; pass++) {
        // Pass 0 fires at most one row of rarity 0 in a province, pass 1 at most one of rarity 3,
        // and pass 2 each valid row of rarity 5. A pass covers all provinces before the next
        // begins, so the second can react to codes the first set anywhere.
        pushlandlist();
        alllands();
        for (int lnr = nextland(); lnr >= 0; lnr = nextland()) {
            if (lnr < 1) continue;
            if (pass == 0) showprogress("Random events");
            if (pass < 2) {
                const int e = randomevent(lnr, pass == 0 ? 0 : 3, pass == 0 ? em_choice : em_second);
                if (e < 0) continue;
                dbg("rle: scriptevent %d in lnr %d\n", e, lnr);
                processevent(lnr, e);
            } else {
                for (int e = nextevtofrarity(5, -1); e >= 0; e = nextevtofrarity(5, e)) {
                    // Tested right before it fires, since an earlier row of this loop may have
                    // changed the province.
                    if (validevent(lnr, e, em_choice) <= 0) continue;
                    dbg("valid no limit event: lnr %d, '%.20s'\n", lnr, event[e].text);
                    processevent(lnr, e);
                }
            }
        }
        poplandlist();
    }

    delayedevents(0);

    if (turn >= 0) {
        // Luck events of every nation.
        for (int p = 5; p < MAXNATIONS; p++) {
            if (kingdom[p].controller <= 0) continue;
            for (int k = 0; k < 4; k++) {
                if (!(rndn(100) < luckchance(p, k))) continue;
                // Gathered anew for each try, because the event before may have changed who owns
                // what.
                int lands[MAXLAND];
                int n = 0;
                for (int l = 1; l <= highestland && l < MAXLAND; l++)
                    if (land[l].owner == p) lands[n++] = l;
                if (n == 0) {
                    dbg("rle: luckevent p%d, lnr%d\n", p, -1);
                    continue;
                }
                luckevent(p, lands[rndn(n)]);
            }
        }

        // Events units bring.
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            if (unit[u].hp <= 0 || unit[u].lnr <= 0) continue;
            const int a = int(unitattr(u, uk_eventbringer, 1));
            // Every unit on the map draws, bringer or not, so the month's luck
            // does not hang on which units carry the gift.
            if (!(rndn(100) < (a < 0 ? -a : a))) continue;
            const int E = rndn(100);
            const int rarity = a < 0 ? (E >= eventisrare ? 1 : 2) : (E >= eventisrare ? -1 : -2);
            const int lnr = unit[u].lnr;
            const int e = randomevent(lnr, rarity, em_choice);
            if (e >= 0) processevent(lnr, e);
        }
    }

    // Delayed code changes.
    for (int s = 0; s <= highestdelayed && s < MAXDELAYED; s++) {
        // Here -2 sets the code of one province and -3 clears a code from every province that has
        // it. Coming last, they leave this month's events tested against the old codes.
        const int e = delayevt[s];
        if ((e != -2 && e != -3) || delayturn[s] > turn) continue;
        if (e == -2) {
            if (delaylnr[s] >= 0 && delaylnr[s] < MAXLAND) provcode(delaylnr[s]) = delayval[s];
        } else {
            for (int l = 1; l <= highestland && l < MAXLAND; l++)
                if (provcode(l) == delayval[s]) provcode(l) = 0;
        }
        delayevt[s] = -1;
    }
    setmccache(0);
}
