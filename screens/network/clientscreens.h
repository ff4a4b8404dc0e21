// The game client's screens: its waits and questions, the connecting
// screen, the nation confirmation, the game screen, the set-up screen and
// the strip drawn over a turn.
#pragma once

#include <string>

#define VRN_CFMT(a, b) __attribute__((format(printf, a, b)))

// One frame of a wait: the host status, or the caption and percentage of a
// download (pct -1 none). 1 when the player pressed Escape and confirmed
// leaving the server.
int clientwaitframe(const char *host, const char *caption, int pct);
// "The connection to the server was lost.", or the text set for the
// connection the waits serve now (null: the server's again).
void lostmessage();
void setlosttext(const char *text);
// A box the player closes.
void clientnotice(const char *fmt, ...) VRN_CFMT(1, 2);
// A line shown for one frame while the client works.
void clientnotice_transient(const char *text);
// Plays a sample of the client (new turn, timer warning) when the turn
// sound is on.
void clientsound(int sample);
// The masked password prompt: 1 typed, 0 cancelled. Tests answer it
// through the hook.
int askpassword(const char *title, char *buf, int size);
extern int (*askpasswordhook)(const char *title, char *buf, int size);
// "Connecting to Server" until connected (1) or cancelled (0), with
// "Connection Failed" after 60 seconds.
int connectingscreen();
// "Play the following nation(s)": 1 yes, 0 reselect.
int confirmnations();
// "Conflict" between a local and the server's order file: 1 send local, 2
// retrieve, 0 closed.
int conflictquestion(int nation);
extern int (*conflicthook)(int nation);
// The game screen's box, as its frame shows it.
void buildgamescreen();
// One frame of the game screen; its code (GS_*), 0 none.
int gamescreenframe();
// One frame of "Select which nation to play"; its code (SS_*), 0 none.
int setupscreenframe();
// The strip over a turn: flags of the human seats with their marks and the
// time left.
void drawnetinfo();
// What the strip shows, as text: one "nation:mark" per seat (mark 0
// played, 1 not played, 2 played unfinished) and the timer, "" when hidden.
std::string netinfostrip();
// The strip's timer text for the time left, "" when hidden (none, or above
// an hour).
std::string striptimer(int timeleft);
