// The caption of the host step's current phase, kept for the game server,
// which sends it on to its connections.
#include "world/game/hoststatus.h"

#include <cstdio>

#include "runtime/log.h"

namespace {
char status[500];
int setcount = 0;
void (*sender)(const char *) = nullptr;
}  // namespace

void sethoststatus(const char *text)
{
    snprintf(status, sizeof status, "%s", text ? text : "");
    setcount++;
    dbg2("host status: '%s'\n", status);
    if (sender) sender(status);
}

void sethoststatussender(void (*send)(const char *text)) { sender = send; }

const char *hoststatus() { return status; }

int hoststatuscount() { return setcount; }
