/*
 * Finds a player's scout report on a province by walking the turn messages and reads or extends
 * its packed fields. The number from sctmsg or sctmsg2 is what the other functions take, and a -1
 * may be passed on unchecked: it reads as nothing seen and adds nothing.
 */
#include "world/messages/scoutmsg.h"

#include "world/messages/msgstore.h"
#include "runtime/exit.h"

namespace {

constexpr int mt_scoutown = 5;
constexpr int mt_scoutally = 8;

// The lowest matching slot wins. Freed slots may still hold an old player and province, but their
// type of 255 keeps them from matching.
int findreport(int player, int lnr, int type)
{
    fatalif(player > 500, "sctmsg: bad pl");
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
        const msgrec &r = msg[m];
        if (r.msgtype == type && r.player == player && r.ref[0] == lnr) return m;
    }
    return -1;
}

} // namespace

int sctmsg(int player, int lnr)
{
    return findreport(player, lnr, mt_scoutown);
}

int sctmsg2(int player, int lnr)
{
    return findreport(player, lnr, mt_scoutally);
}

void scoutreport(int m, int *units, int *type1, int *count1, int *type2, int *count2)
{
    const bool ok = m >= 0 && m < MAXMSG;
    const msgrec *r = ok ? &msg[m] : nullptr;
    if (units) *units = r ? r->val[0] : 0;
    if (type1) *type1 = r ? r->val[1] : -1;
    if (count1) *count1 = r ? r->val[2] : 0;
    if (type2) *type2 = r ? r->val[3] : -1;
    if (count2) *count2 = r ? r->ref[1] : 0;
}

int scoutobs(int m)
{
    if (m < 0 || m >= MAXMSG) return 0;
    return msg[m].ref[2];
}

void addscoutobs(int m, int bits)
{
    if (m < 0 || m >= MAXMSG) return;
    msg[m].ref[2] |= bits;
}
