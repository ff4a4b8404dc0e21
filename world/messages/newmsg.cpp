#include "world/messages/newmsg.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/english.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/messages/msgfields.h"
#include "world/nations/kingdom.h"
#include "world/units/unit.h"

namespace {

constexpr int FORMATMAX = 5000;   // longer formats are a caller's mistake
constexpr int PIECELEN = 5100;    // one formatted piece before it is appended
constexpr int TEAMBASE = 1000;

// A recipient the table accepts for this type: -2, a team, or a nation
// 5..499 with a seat; a nation not in the game only for diplomacy, which
// may reach a seat before it is taken.
bool recipientok(int to, int type)
{
    if (to == -2) return true;
    if (to >= TEAMBASE) return to < TEAMBASE + MAXNATIONS;
    if (to < 5 || to >= MAXNATIONS) return false;
    const int c = kingdom[to].controller;
    if (c == -1) return false;
    if (c == 0 && type < MSGDIPLO) return false;
    return true;
}

void appendpiece(int m, const char *piece)
{
    mystrcat(msg[m].text, piece, MSGTEXTLEN);
}

// The slot a new message to the recipient takes: the lowest free one up to
// the highest in use, else the next; -1 when refused or the table is full.
int takemsgslot(int to, int type)
{
    if (!recipientok(to, type)) return -1;
    int m = -1;
    const int top = highmsg < MAXMSG ? highmsg : MAXMSG - 1;
    for (int i = 0; i <= top; i++) {
        if (msg[i].msgtype == MSGFREE) {
            m = i;
            break;
        }
    }
    if (m < 0) m = highmsg + 1;
    if (m >= MAXMSG) {
        dbg("*** Warning,  out of messages\n");
        return -1;
    }
    return m;
}

}  // namespace

int newmsg(int from, int to, int type, int ref)
{
    fatalif(type < 0 || type >= MSGFREE, "newmsg: bad type");
    const int m = takemsgslot(to, type);
    if (m < 0) return -1;
    msgrec &r = msg[m];
    std::memset(r.ref, 0, sizeof r.ref);
    std::memset(r.val, 0, sizeof r.val);
    msgfrom(r) = int16_t(from);
    msgto(r) = int16_t(to);
    r.text[0] = 0;
    refnbr(r) = ref;
    reftype(r) = uint8_t(type);
    if (type == mt_commander) {
        // A message about a commander who is gone is only a report.
        const int u = ref >= 0 && ref <= highestcom && ref < MAXCOMS ? com[ref].unr : -1;
        if (u < 0 || u >= MAXUNITS)
            reftype(r) = mt_plain;
        else
            refnbr2(r) = unit[u].lnr;
    }
    if (m > highmsg) highmsg = m;
    return m;
}

void t2msg(int m, const char *fmt, ...)
{
    if (m < 0) return;
    fatalif(m >= MAXMSG, "t2msg: bad msgnbr");
    if (!fmt) return;
    fatalif(std::strlen(fmt) >= FORMATMAX, "t2msg: str too long");
    char piece[PIECELEN];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(piece, sizeof piece, fmt, ap);
    va_end(ap);
    appendpiece(m, piece);
    dbg2("msg to %d: %s\n", msg[m].player, piece);
}

void t2msg2(int m, const char *fmt, ...)
{
    if (m < 0) return;
    fatalif(m >= MAXMSG, "t2msg: bad msgnbr");
    if (!fmt) return;
    fatalif(std::strlen(fmt) >= FORMATMAX, "t2msg: str too long");
    char piece[PIECELEN];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(piece, sizeof piece, fmt, ap);
    va_end(ap);
    fixtext(piece, sizeof piece, 0);
    appendpiece(m, piece);
}
