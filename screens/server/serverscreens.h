// The game server's screens when it runs with a window: its status screen,
// the host admin's Host Schedule and Host Specials, and the Recent Game
// Activity of the last hosted turns.
#pragma once

#include <cstdint>

struct schedulerec;
struct gamestats;

// What the status screen shows.
struct serverview {
    const char *gname;
    const char *address;       // the address the server is reached at
    int port;
    int connections;
    int turn;
    int timeleft;
    const int16_t *states;     // per nation: 0 not played, 1 unfinished, 2 played
    const int *playedby;       // per nation: the connection playing it, -1 none
};

// Status screen choices.
constexpr int SS_STATS = 1, SS_SCHEDULE = 2, SS_SPECIALS = 3, SS_QUIT = 4;

// Builds the status screen and runs one frame: the choice (0 none).
int serverstatusframe(const serverview &v);
// Host Schedule: mode 1 a game server, 2 a lobby game's administration.
void hostschedule(schedulerec &s, int mode);
// Host Specials: 2 when Force Host was chosen (the time left is then 5000),
// else 1.
int hostspecials(schedulerec &s);
// Recent Game Activity of the statistics, for the current turn.
void recentactivity(const gamestats &st, int turn);

// What the set-up screen shows: per nation 0..499.
struct setupview {
    const char *gname;
    int connections, port, timeleft;
    int era, teamgame, clientstart;
    const short *controller;   // 0 open, 1 human, 2 computer, -3 closed
    const short *ailevel;      // 1 easy .. 6 impossible
    const int *team, *role;    // 0 pretender, 1 disciple
    const int *baddesign;      // 1 the design breaks the rules
    const int *kind;           // the design's kind, -1 none
    int startwhy;              // the start check: above 0 the game may start
    const char *whytext;       // its refusal text
};

// Set-up screen choices: nation n's name, team and role, and the buttons
// and keys.
constexpr int SU_NAME = 1000, SU_TEAM = 2000, SU_ROLE = 3000;
constexpr int SU_CLIENTSTART = 1, SU_SETTINGS = 2, SU_CANCEL = 3, SU_START = 4, SU_CLOSEOPEN = 5, SU_OPENCLOSED = 6,
              SU_KEYS = 7;

// Builds the set-up screen and runs one frame: the choice (0 none).
int setupscreenframe(const setupview &v);
