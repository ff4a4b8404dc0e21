// Home of least behaviour until the game server lands: the text is kept for
// the server's loop to send; nothing is sent yet.
#include "world/game/hoststatus.h"

#include <cstdio>

#include "runtime/log.h"

namespace {
char status[500];
int setcount = 0;
}  // namespace

void sethoststatus(const char *text)
{
    snprintf(status, sizeof status, "%s", text ? text : "");
    setcount++;
    dbg2("host status: '%s'\n", status);
}

const char *hoststatus() { return status; }

int hoststatuscount() { return setcount; }
