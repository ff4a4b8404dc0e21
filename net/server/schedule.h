// When the next turn is made: the hosting timer of a game server (and of a
// lobby game) with its interval, its fixed weekday hours, its paused days
// and quick hosting, and the admin's command file "vrncmd" that changes them
// while the server runs.
#pragma once

struct schedulerec {
    int timeleft = -1;       // ms until the next hosting; > 0 running, 0 none, < 0 recompute
    int hostinterval = 0;    // minutes, 0 none
    int hosttime[7] = {-1, -1, -1, -1, -1, -1, -1};  // by weekday (0 Sunday) the hour, -1 none
    int pauseday[7] = {};    // on a paused day an interval does not run down
    int curday = 0;          // weekday of the last computation
    int usedday = -1;        // weekday whose fixed hour quick hosting already served
    int firsthostdelay = -1; // hours before the first hosting, -1 none
    int quickhost = 1;
    int maxholdups = 0;
};

// The schedule of this process's game server.
schedulerec &serversched();
// Fills it from the command line's schedule options.
void schedulefromsettings(schedulerec &s);

// The local time through the program's clock door (fixed by tests):
// weekday 0..6 (0 Sunday), hour, minute, second; all 0 when it cannot be read.
void localclock(int *wday, int *hour, int *minute, int *second);

// Recomputes the time until the next hosting. Mode -1 (and -2, which also
// skips a fixed hour less than 5 minutes away) stores it; a mode of 0 or
// more stores it only when it differs from the running timer by less than
// mode ms. Answers the difference between the new and the old time left.
int calcmsleft(schedulerec &s, int mode);

// Reads, carries out and deletes the game's command file "vrncmd": 1 when
// there was one. Recognised lines: "settimeleft S", "setinterval M",
// "setpause DAY FLAG", "setquickhost FLAG" (any case).
int readservercommand(schedulerec &s, const char *gname);
// One command line of the file; 1 when it was recognised.
int servercommandline(schedulerec &s, const char *line);

// Quick hosting: the time left it sets (3000 when every human seat has
// played; 10000 when those still waiting have each missed at least
// maxholdups turns in a row and someone has played), or 0 when it waits.
// controller, states and missed are per nation 0..499; missed[n] counts
// the newest statistics rows in a row in which the nation did not play.
int quickhosttime(const schedulerec &s, const short *controller, const short *states, const int *missed);
// The console line's timer: "Time %dh ", "Time %dm " or "No timer ".
void consoletime(int timeleft, char *buf, int n);
