#include "world/messages/newmsg.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/log.h"
#include "world/messages/msgstore.h"
#include "runtime/exit.h"

namespace {
constexpr int msgtype_commander = 2;  // the reference is a commander
}

int newmsg(int slot, int nation, int type, int ref)
{
    fatalif(type < 0 || type >= MSGFREE, "newmsg: bad type");
    int m = -1;
    if (slot >= 0 && slot < MAXMSG) {
        m = slot;
    } else {
        for (int i = 0; i < MAXMSG; i++) {
            if (msg[i].msgtype == MSGFREE) {
                m = i;
                break;
            }
        }
    }
    if (m < 0) {
        // A full table loses this one message, never the turn.
        mess("newmsg: message table full, message for %d dropped\n", nation);
        return -1;
    }
    msgrec &r = msg[m];
    std::memset(r.ref, 0, sizeof r.ref);
    std::memset(r.val, 0, sizeof r.val);
    r.player = int16_t(nation);
    r.val16 = 0;
    r.msgtype = uint8_t(type);
    r.text[0] = 0;
    r.ref[0] = ref;
    if (type == msgtype_commander) r.ref[1] = ref;
    if (m > highmsg) highmsg = m;
    return m;
}

void t2msg(int m, const char *fmt, ...)
{
    // The message a full table refused has nowhere to go.
    if (m < 0) return;
    fatalif(m >= MAXMSG, "t2msg: bad msg");
    if (m >= MAXMSG || !fmt) return;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg[m].text, MSGTEXTLEN, fmt, ap);
    va_end(ap);
}
