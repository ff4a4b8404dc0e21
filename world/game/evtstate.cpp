#include "world/game/evtstate.h"

#include <cstring>

#include "world/tables/worldrecs.h"

int highesteventlog = -1;

int spelleventkind[SPELLEVENTS];
int spelleventland[SPELLEVENTS];
int highestspellevent = -1;

int16_t evtfiredturn[13000];
int16_t evtinland[2000];
int arenafights = 0;

void clearturnevtcounts()
{
    std::memset(evtfiredturn, 0, sizeof evtfiredturn);
    std::memset(evtinland, 0, sizeof evtinland);
}

// The use counts live in the world file's event-counter table, two bytes a
// row, low byte first.
static_assert(sizeof worldtab1 == 2 * 13000, "one 16-bit use count per event row");

int evtuses(int evt)
{
    if (evt < 0 || evt >= 13000) return 0;
    return int16_t(worldtab1[2 * evt] | (worldtab1[2 * evt + 1] << 8));
}

void setevtuses(int evt, int n)
{
    if (evt < 0 || evt >= 13000) return;
    worldtab1[2 * evt] = uint8_t(n & 0xff);
    worldtab1[2 * evt + 1] = uint8_t((n >> 8) & 0xff);
}

// The event variables are the world file's variable table, numbered from 1.
int evtvar(int v)
{
    if (v < 1 || v >= SCORELEN) return 0;
    return scoretab[v];
}

void setevtvar(int v, int value)
{
    if (v < 1 || v >= SCORELEN) return;
    scoretab[v] = value;
}
