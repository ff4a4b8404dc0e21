#include "world/messages/msgstore.h"

#include <cstring>

#include "runtime/log.h"
#include "runtime/rowfill.h"

std::array<msgrec, MAXMSG> msg;
pmsgrec pmsg[MSGNATIONS][PMSGSLOTS];
int highmsg = -1;
int turnmsgcount = 0;

static void freemsg(int i)
{
    msg[i].msgtype = MSGFREE;
    msg[i].text[0] = 0;
}

// Frees every slot: the table is laid out afresh from one free row rather
// than written slot by slot, which touched every page of it.
static void freeallmsgs()
{
    msgrec m;
    std::memset(&m, 0, sizeof m);
    m.msgtype = MSGFREE;
    if (!fillrows(msg.data(), MAXMSG, &m, sizeof m))
        msg.fill(m);
    highmsg = -1;
}

void remmsg(int ordinary, int diplomatic)
{
    dbg("remmsg: %d %d (hm %d)\n", ordinary, diplomatic, highmsg);
    if (ordinary && diplomatic) {
        // Every slot is freed, not only the counter dropped: a later writer
        // that walks slots by their type must not find old messages.
        freeallmsgs();
        return;
    }
    int top = highmsg < MAXMSG ? highmsg : MAXMSG - 1;
    for (int i = 0; i <= top; i++) {
        if (msg[i].msgtype == MSGFREE)
            continue;
        if (msg[i].msgtype < MSGDIPLO) {
            if (ordinary)
                freemsg(i);
        } else if (diplomatic) {
            dbg("remmsg: rem diplomsg from %d to %d\n", msg[i].val16, msg[i].player);
            freemsg(i);
        }
    }
    while (highmsg >= 0 && (highmsg >= MAXMSG || msg[highmsg].msgtype == MSGFREE))
        highmsg--;
}

void clearpmsgs()
{
    for (auto &nat : pmsg)
        for (auto &m : nat) {
            m.to = -1;
            m.giftkind = 0;
            m.giftval = 0;
            m.text[0] = 0;
        }
}

void freshmsgs()
{
    dbg("remmsg: 1 1 (hm %d)\n", highmsg);
    freeallmsgs();
    pmsgrec p;
    std::memset(&p, 0, sizeof p);
    p.to = -1;
    if (!fillrows(pmsg, MSGNATIONS * PMSGSLOTS, &p, sizeof p))
        clearpmsgs();
}
