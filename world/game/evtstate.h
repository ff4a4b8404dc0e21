// State of the event engine that the world reset empties.
#pragma once

#include <cstdint>

extern int highesteventlog;  // highest entry of this turn's fired events, -1 none

// Events that rituals set off this turn: (event kind, province) pairs, read
// by the random events; highestspellevent -1 when empty.
constexpr int SPELLEVENTS = 100;
extern int spelleventkind[SPELLEVENTS];
extern int spelleventland[SPELLEVENTS];
extern int highestspellevent;

// ---- Counters of this turn (not saved) ----
// Cleared when the random-event phase starts and again when the global
// events are scheduled.
extern int16_t evtfiredturn[13000];  // times each row fired this turn
extern int16_t evtinland[2000];      // events that happened in each province
extern int arenafights;              // arena death matches resolved this turn
void clearturnevtcounts();

// Times each row has fired in the game (kept in the world file).
int evtuses(int evt);
void setevtuses(int evt, int n);

// Event variables 1..9999; any other number reads 0 and is not written.
int evtvar(int v);
void setevtvar(int v, int value);
