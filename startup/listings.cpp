// Listings of the shipped data and the command-line checks. They read the
// compiled-in tables before any mod is loaded.
#include "startup/listings.h"

#include <cstdio>

#include "world/tables/event.h"
#include "host/check/bugtrap.h"
#include "world/units/monpath.h"
#include "world/tables/spell.h"
#include "magic/summon.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/nations/nation.h"

namespace {

constexpr int lastlistedspell = 7999;
// Shared by both socket tests: testsend listens on it and testrec connects to it, so the two must
// agree.
constexpr int testport = 4444;
constexpr int bloodpath = 8;

// The summoning rituals that the comparison lists, and the two whose damage
// value names a monster group instead of a type.
constexpr int summonrituals[] = {10021, 10089, 10114, 10119, 10141};
constexpr int groupritual1 = 10089;
constexpr int groupritual2 = 10114;

bool issummonritual(int eff)
{
    for (int e : summonrituals) {
        if (e == eff) return true;
    }
    return false;
}

// The monster a summoning ritual calls; negative when none.
int summonedtype(const spellrec &sp)
{
    // The damage field is overloaded for these rituals: a group number for the two group rituals,
    // otherwise a monster number, or a negative code that getsummonmnr turns into one.
    const int value = static_cast<int>(sp.damage);
    if (sp.effect == groupritual1 || sp.effect == groupritual2) return summoncode(1, -1, value);
    if (value < 0) {
        int work[64] = {};
        return getsummonmnr(1, -1, -1, value, work);
    }
    return value;
}

const char *monname(int mnr)
{
    // An out-of-range number gives an empty string rather than a null pointer, so the result can
    // go straight to a %s.
    if (mnr < 0 || mnr >= monstercap) return "";
    return monster[mnr].name;
}

}  // namespace

void listnations()
{
    // Listed eras are above 0, so -1 makes the first listed nation print its era heading. A
    // heading follows each change of era in table order; nothing is sorted here.
    int lastera = -1;
    for (int n = FIRSTPLAYABLE; n < MAXNATIONS; n++) {
        const nationrec &nr = nation[n];
        // The end marker stops the walk, while a negative row state or an era of 0 or less only
        // skips that row.
        if (nr.rowstate == NATROW_END) break;
        if (nr.rowstate < 0 || nr.era <= 0) continue;
        if (nr.era != lastera) std::printf("----- Era %d -----\n", nr.era);
        lastera = nr.era;
        std::printf("%3d  %s, %s\n", n, nr.name, nr.epithet);
    }
}

void listevents()
{
    // The bound is tested before isevtend, so the end test is never asked about row MAXEVENTS.
    for (int i = 0; i < MAXEVENTS && !isevtend(i); i++) {
        std::printf("%d  %.60s\n", i, event[i].text);
    }
}

void listspells()
{
    for (int i = 1; i <= lastlistedspell && !isspellend(i); i++) {
        std::printf("%5d %s\n", i, spell[i].name);
    }
}

void listbless() {}
void liststartarmy() {}

void comsumrits()
{
    // One pass over the spell table per level puts the output in order of the first path's level,
    // and in table order within a level. Rituals above level 10 are not listed.
    for (int level = 0; level <= 10; level++) {
        for (int i = 0; i < MAXSPELLS && !isspellend(i); i++) {
            const spellrec &sp = spell[i];
            if (sp.pathlevel[0] != level || sp.school < 0 || sp.effect <= 9999) continue;
            if (!issummonritual(sp.effect)) continue;
            const int mnr = summonedtype(sp);
            // A ritual that resolves to no monster stops the program here, before the number
            // reaches monpath and gmc.
            if (mnr < 0) fatal("neg mnr %d %s (%d)", mnr, sp.name, static_cast<int>(sp.damage));
            if (monpath(mnr, 55) <= 0) continue;
            // Integer division comes first, so fatigue counts in whole hundreds: 250 gives 2 * 10
            // = 20. For the blood path that 20 becomes 8.
            int g = sp.fatigue / 100 * 10;
            if (sp.path[0] == bloodpath) g = static_cast<int>(g * 0.4);
            // Weighted mean of two gmc results, three parts to one. With h = 50 and g = 20 the
            // ratio is 250.
            const int h = (3 * gmc(mnr, 1, 11, -1) + gmc(mnr, 1, 10, -1)) / 4;
            // A ritual that costs no gems has no price to compare with.
            const int ratio = g > 0 ? h * 100 / g : 0;
            std::printf("path%d\t%d\t%d\t%d\t%d\t%24s\t%s\n", sp.path[0], sp.reslevel, g, h, ratio,
                        monname(mnr), sp.name);
        }
    }
}

// Events that would fire far too often: a row of the scripted or the
// scripted global class with none of the requirements that make an event
// rare stops the program. Answers the number of event rows looked at.
int eventcheck()
{
    // Declared outside the loop because its final value is the answer: the index where the table
    // ended equals the number of rows passed.
    int e = 0;
    for (; e < MAXEVENTS && !isevtend(e); e++) {
        const int rar = event[e].rarity;
        // Each test below that continues clears the row; a row that clears none reaches the fatal
        // call at the bottom.
        if (rar != 0 && rar != 10) continue;
        const int rare = evtreq(e, req_rare, 100);
        const int unique = evtreq(e, req_unique, 0);
        if (rare <= 1) continue;
        // A rare value of 2 to 5 is enough only together with unique 1 or 2; above 5 the row needs
        // another requirement.
        if (rare <= 5 && (unique == 1 || unique == 2)) continue;
        if (evtreq(e, req_attrchance, 0) >= 1) continue;
        if (evtreq(e, req_owncapital, 0) >= 1 && unique == 1) continue;
        bool specific = false;
        for (int k : {req_monster, req_targmnr, req_mnr, req_site, req_foundsite, req_nearbysite,
                      req_hiddensite, req_code}) {
            if (evtreq(e, k, 0) != 0) specific = true;
        }
        if (specific) continue;
        if (evtreq(e, req_nearbycode, 0) || evtreq(e, req_anycode, 0) || evtreq(e, req_story, 0)) continue;
        if (evtreq(e, req_chaoschance, 100) <= 9) continue;
        if (evtreq(e, req_owncapital, 0) == 1 && evtreq(e, req_fornation, -1) != -1) continue;
        if (evtreq(e, req_claimedthrone, 0) && unique == 1) continue;
        if (evtreq(e, req_month, -1) != -1) continue;
        // The second part of a chain fires only when the first did.
        if (e >= 1 && (evteff(e - 1, eff_delay, 0) >= 1 || evteff(e - 1, eff_delay25, 0) >= 1 ||
                       evteff(e - 1, eff_delay50, 0) >= 1))
            continue;
        // Looks two rows back, where the test above looks one back; the index guard keeps the
        // first two rows from reading before the table.
        if (e >= 2 && evteff(e - 2, eff_delayskip, 0) >= 1) continue;
        fatal("Super common event (r%d u%d): %s\n", evtreq(e, req_attrchance, 0), unique, event[e].text);
    }
    return e;
}

int startcheck()
{
    // -1 keeps a skipped check distinct from a count of 0. The setting skips only the event check;
    // bugtrap0 runs either way.
    const int events = settings.nobugcheck ? -1 : eventcheck();
    bugtrap0(3);
    return events;
}

void testsend()
{
    if (!socket_init(testport, 1)) fatal("failed to init socket\n");
    tcp_init(8);
    constexpr int blocklen = 12000000;
    auto *block = static_cast<unsigned char *>(mymalloc(blocklen));
    // Bytes repeat every 256 positions, so position 300 holds 44.
    for (int i = 0; i < blocklen; i++) block[i] = static_cast<unsigned char>(i);
    auto sendblock = [&](int conn) {
        tcp_newpacket();
        tcp_growbuffer(blocklen + 1000);
        tcp_pbs(block, blocklen);
        sendpacketr(conn);
    };
    for (;;) {
        mysleep(500);
        tpc_ap();
        const int conn = tcp_accept();
        if (conn < 0) continue;
        dbg("sending test packet 1 to %d\n", conn);
        sendblock(conn);
        // The second packet waits until the first has gone out completely, with tpc_ap called
        // between polls. No other connection is accepted meanwhile.
        while (!tcp_partsenddone(conn)) {
            mysleep(500);
            tpc_ap();
        }
        dbg("sending test packet 2 to %d\n", conn);
        sendblock(conn);
    }
}

void testrec()
{
    if (!socket_init(0, 0)) fatal("failed to init socket\n");
    // Retries until the connection succeeds, so the receiver may be started before the sender.
    tcp_init(1);
    while (socket_connect("127.0.0.1", testport) <= 0) mysleep(500);
    dbg("connected\n");
    for (;;) {
        const int from = tcp_waitpacket();
        dbg("got packet from %d, len %d\n", from, tcp_remaining());
        // Two separate statements fix the reading order; as arguments of one call the bytes could
        // be read in either order.
        const int a = getbyte();
        const int b = getbyte();
        dbg("[%d %d]\n", a, b);
    }
}
