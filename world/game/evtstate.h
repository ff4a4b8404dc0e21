// State of the event engine that the world reset empties.
#pragma once

extern int highesteventlog;  // highest entry of this turn's fired events, -1 none

// Events that rituals set off this turn: (event kind, province) pairs, read
// by the random events; highestspellevent -1 when empty.
constexpr int SPELLEVENTS = 100;
extern int spelleventkind[SPELLEVENTS];
extern int spelleventland[SPELLEVENTS];
extern int highestspellevent;
