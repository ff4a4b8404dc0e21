#include "world/messages/msglist.h"

#include <cstdio>

#include "runtime/exit.h"
#include "world/messages/msgstore.h"
#include "world/nations/nationteams.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr const char *MONTHS[12] = {"Early Spring", "Spring",    "Late Spring", "Early Summer",
                                    "Summer",       "Late Summer", "Early Fall", "Fall",
                                    "Late Fall",    "Early Winter", "Winter",    "Late Winter"};

bool receives(int nation, const msgrec &m)
{
    if (m.player == nation || m.player == -2) return true;
    return m.player >= 1000 && sameteam(m.player - 1000, nation);
}

}  // namespace

int nbrofmsg(int nation)
{
    fatalif(nation < 0 || nation >= MSGNATIONS, "nbrofmsg: bad pl");
    int n = 0;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
        const msgrec &r = msg[m];
        if (r.msgtype == MSGFREE || r.msgtype == 5 || r.msgtype == 6 || r.msgtype == 8) continue;
        if (receives(nation, r)) n++;
    }
    return n;
}

const char *datestr(int turnnbr)
{
    static char buf[100];
    if (turnnbr == -1) turnnbr = turn;
    if (turnnbr < 0) {
        std::snprintf(buf, sizeof buf, "Sometime during the ascension wars");
        return buf;
    }
    const int year = turnnbr / 12;
    if (year == 0)
        std::snprintf(buf, sizeof buf, "%s in the year 0 of the ascension wars", MONTHS[turnnbr % 12]);
    else
        std::snprintf(buf, sizeof buf, "%s in the year %d of the ascension wars", MONTHS[turnnbr % 12], year);
    return buf;
}
