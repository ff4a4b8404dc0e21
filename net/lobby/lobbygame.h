// One game on a lobby server as the server and the lobby client both know
// it, with its settings block, and the table of every game.
#pragma once

#include <cstdint>

#include "gamefiles/passhash.h"
#include "net/server/schedule.h"

constexpr int MAXLOBBYGAMES = 25000;
constexpr int LGSLOTS = 64;
constexpr int LGNATIONS = 500;
constexpr int LOBBYPORT = 20997;

// Slot controllers: open, human, the computer levels, removed.
constexpr int LGC_OPEN = 0, LGC_HUMAN = 1, LGC_REMOVED = -3;
constexpr int LGC_FIRSTAI = 10, LGC_LASTAI = 16;
// Slot flags.
constexpr int LGS_BEHAVIOUR = 0x7, LGS_RULEBREAK = 0x8, LGS_DISCIPLE = 0x10, LGS_MARKED = 0x20;
// Game flags of the record (the short): a join password is set.
constexpr int LGF_PASSWORD = 0x1;
// Game flags of the settings block.
constexpr int32_t GF_TEAMS = 0x80, GF_ANYSTART = 0x40000;
// Record status.
constexpr int LGST_EMPTY = 0, LGST_SETUP = 1, LGST_PLAYING = 2, LGST_HOSTING = 3, LGST_FINISHED = 4,
              LGST_CREATING = 5;

struct lgsettings {
    uint8_t era = 1;
    uint8_t indep = 0, magicsites = 0, eventrarity = 0, research = 0, startprov = 0, globals = 0;
    uint8_t hofsize = 10;
    int8_t newailvl = 2;
    uint8_t mercsize = 5;
    int16_t victory = 0, ascpoints = 0, richness = 100, resources = 100, supplies = 100, recruitment = 100;
    int16_t cataclysm = 0, yearning = 0;
    int32_t gameflags = 0;
    uint8_t thrones[3] = {0, 0, 0};
    uint8_t mapsize = 15;
    char mapfile[256] = "";
    int16_t maplayout = 0, cavelayout = 0;
};

// The join and master passwords are kept as salted hashes (empty: none);
// a nation's password is verified against the world file, so the record
// holds none.
struct lobbygame {
    char name[32];
    char message[1000];
    char joinpass[PWHASHLEN];
    char masterpass[PWHASHLEN];
    int64_t gameid;
    int64_t creator;
    int32_t age, idle;
    int16_t status, flags;
    int32_t timeleft;
    uint8_t failures;
    uint8_t schedule[14];
    uint8_t quickhost;
    float interval;
    uint8_t holdups;
    uint8_t missed[LGNATIONS];
    int16_t lastslot;
    int8_t sctrl[LGSLOTS];
    int16_t snat[LGSLOTS];
    int8_t steam[LGSLOTS];
    uint8_t sflags[LGSLOTS];
    char spret[LGSLOTS][36];
    int64_t suploader[LGSLOTS];
    lgsettings set;
    int16_t turn;
    int32_t turnkey;
    int8_t nctrl[LGNATIONS];
    int16_t nturn[LGNATIONS];
    int32_t ncrc[LGNATIONS];
    uint8_t nstate[LGNATIONS];
};

// The table: records 0..lastlobbygame() are scanned, status 0 is a free one.
// The records are made (zeroed) on first use.
lobbygame &lobbyrec(int i);
int lastlobbygame();
void setlastlobbygame(int i);
// Clears a record to an empty one with a new game's defaults.
void clearlobbygame(lobbygame &g);
// The first free record (raising the last index), or -1 when the table is full.
int freelobbygame();

// 1 when the player may start the game now, else a negative reason:
// -2 an open slot, -10 a rule-breaking pretender, -6 a human without a
// pretender, -3 a nation twice, -9 a nation of another era, -7 two gods in
// a team, -8 a team of disciples without its god, -11 a disciple without a
// team, -4 too few humans, -5 fewer than two players, -12 not the creator.
// isadmin: the player is a lobby administrator (a single human may start).
int lobbystartcheck(int lg, int64_t player, int isadmin);
// Era of a nation (1..3), or 0 for none; the server installs the world's
// table, tests a fixture. Nations the answer does not know pass.
void setlobbyeraof(int (*eraof)(int nation));

// Clears the record and lowers the last index past empty records. The
// server's clean-up of the game's files runs first through its hook.
void deletelobbygame(int lg);
void setlobbydeletehook(void (*hook)(int lg));

// The record's schedule in the game server's form: a fixed hour a weekday
// (the byte holds the hour plus one, 0 none), the paused days and the
// interval in hours; and back into the record.
schedulerec lgschedof(const lobbygame &g);
void lgsetschedule(lobbygame &g, const schedulerec &s);
