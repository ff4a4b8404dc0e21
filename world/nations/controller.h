// Who plays a nation (the kingdom's `controller`) and the kinds of turn
// messages the world rules look up (`msgtype`).
#pragma once

enum controllercode : int {
    ctl_defeated2 = -2,  // a defeated seat that still receives turn files
    ctl_defeated = -1,
    ctl_none = 0,        // not in the game
    ctl_human = 1,
    ctl_ai = 2,
    ctl_special = 3,     // the independents and the four special-monster nations
};

// "Human", "AI", "Defeated"; "???" for every other value, including
// nations not in the game and the special nations.
const char *controllertext(int controller);

enum msgtypecode : int {
    mt_scout = 5,        // a scout report on a province for a player
    mt_allyscout = 8,    // a scout report shared by an ally
    mt_firstdiplo = 20,  // this and every higher type is diplomatic
    mt_free = 255,       // a free message slot
};

// 1 for the two scout-report types, which carry the units seen.
int isscoutmsg(int type);
// 1 for diplomatic messages (types 20 and up, a free slot excepted).
int isdiplomsg(int type);
