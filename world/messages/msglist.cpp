/*
 * Decides whom a turn message reaches and which ones are listed, and mends reports whose subject
 * is gone. receives holds the address test shared by receivesmsg, nbrofmsg and islistedmsg, and
 * table scans stop at tophm(). Freeing a message only sets its type to MSGFREE, after which
 * receives refuses it for every nation.
 */
#include "world/messages/msglist.h"

#include <cstdio>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/messages/msgfields.h"
#include "world/nations/nationteams.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr const char *MONTHS[12] = {"Early Spring", "Spring",    "Late Spring", "Early Summer",
                                    "Summer",       "Late Summer", "Early Fall", "Fall",
                                    "Late Fall",    "Early Winter", "Winter",    "Late Winter"};
constexpr int TEAMBASE = 1000;
constexpr int LASTPROVINCE = 1988;  // maps hold provinces 1..1988

bool receives(int nation, const msgrec &m)
{
    if (m.msgtype == MSGFREE) return false;
    const int to = msgto(m);
    if (to == nation || to == -2) return true;
    // Numbers from 1000 up address a team through one member: 1003 reaches each nation on nation
    // 3's team.
    return to >= TEAMBASE && sameteam(to - TEAMBASE, nation);
}

// The last slot to scan, capped so that highmsg cannot lead a loop past the table.
int tophm() { return highmsg < MAXMSG ? highmsg : MAXMSG - 1; }

// A commander still in play: his slot is used, his unit lives.
bool livingcom(int c)
{
    if (c < 0 || c > highestcom || c >= MAXCOMS) return false;
    const int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0;
}

}  // namespace

int receivesmsg(int nation, int m)
{
    if (m < 0 || m > tophm()) return 0;
    return receives(nation, msg[m]);
}

int nbrofmsg(int nation)
{
    fatalif(nation < 0 || nation >= MSGNATIONS, "nbrofmsg: bad pl");
    int n = 0;
    for (int m = 0; m <= tophm(); m++) {
        const msgrec &r = msg[m];
        const int t = reftype(r);
        if (t == mt_scout || t == mt_unused || t == mt_allyscout) continue;
        if (receives(nation, r)) n++;
    }
    return n;
}

int islistedmsg(int nation, int m)
{
    if (m < 0 || m > tophm()) return 0;
    const msgrec &r = msg[m];
    const int t = reftype(r);
    // Unlike nbrofmsg, this also turns down retreat reports, so fewer messages may be listed than
    // that count says.
    if (t == mt_scout || t == mt_unused || t == mt_allyscout || t == mt_retreat) return 0;
    return receives(nation, r) ? 1 : 0;
}

void checkemptymsg(int m)
{
    if (m < 0 || m > tophm()) return;
    msgrec &r = msg[m];
    // The order of the steps matters, since each may hand the message to the next. An empty report
    // of a dead commander with refnbr2 0 turns from commander to province to plain and is freed,
    // all in one call.
    if (reftype(r) == mt_commander && !livingcom(refnbr(r))) {
        reftype(r) = mt_province;
        refnbr(r) = refnbr2(r);
    }
    if (reftype(r) == mt_province && (refnbr(r) < 1 || refnbr(r) > LASTPROVINCE)) reftype(r) = mt_plain;
    // Other types keep their slot even without text, as a battle report may.
    if (r.text[0] == 0 && (reftype(r) == mt_plain || reftype(r) == mt_province)) {
        dbg("*** Removed empty message %d, reftype %d, refnbr %d\n", m, reftype(r), refnbr(r));
        reftype(r) = MSGFREE;
    }
}

int seed2msgnbr(int nation, int seed)
{
    for (int m = 0; m <= tophm(); m++) {
        const msgrec &r = msg[m];
        // Compares the recipient directly, so a report addressed to -2 or to a team number is not
        // found.
        if (msgto(r) == nation && reftype(r) == mt_battle && refnbr(r) == seed) {
            dbg2("seed2msgnbr p%d seed%d -> %d\n", nation, seed, m);
            return m;
        }
    }
    dbg2("seed2msgnbr p%d seed%d, not found (hm %d)\n", nation, seed, highmsg);
    return -1;
}

void dumpmsg()
{
    dbg("dumpmsg (hm %d)\n", highmsg);
    for (int m = 0; m <= tophm(); m++) {
        const msgrec &r = msg[m];
        std::printf("%d  rt %d,  %d -> %d, '%.20s...'\n", m, reftype(r), msgfrom(r), msgto(r), r.text);
    }
}

const char *datestr(int turnnbr)
{
    static char buf[100];
    if (turnnbr == -1) turnnbr = turn;
    // By now -1 has been replaced by the current turn; the check also keeps a negative index away
    // from MONTHS.
    if (turnnbr < 0) {
        std::snprintf(buf, sizeof buf, "Sometime during the ascension wars");
        return buf;
    }
    // Twelve turns make a year, counted from 0: turn 29 is year 2, month index 5, Late Summer.
    const int year = turnnbr / 12;
    if (year == 0)
        std::snprintf(buf, sizeof buf, "%s in the year 0 of the ascension wars", MONTHS[turnnbr % 12]);
    else
        std::snprintf(buf, sizeof buf, "%s in the year %d of the ascension wars", MONTHS[turnnbr % 12], year);
    return buf;
}
