// The lobby server's game store: every game's configuration file and
// folder in the lobby's save folder, loading them at start, creating and
// deleting games, the idle clean-up, the logs and the lobby's rights.
#pragma once

#include <cstdint>

// The lobby's save folder (the games, "lobbylog.txt", "lobbyadmins",
// "maintmsg.txt" and the status pages under "www").
void setlobbysavedir(const char *dir);
const char *lobbysavedir();

// A line into "lobbylog.txt" and the program's log.
void lglog(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// A line into the game's "gamelog.txt".
void lggamelog(int lg, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// The folder "worlds" under the save folder: a link "<name>" to each game's
// folder, so that the game program's own readers and the children (whose
// save folder it is) find the game by its name alone ("srvgame_" names are
// the lobby's, never a game program's).
void lgworldsdir(char *buf, int n);
// Makes the game's link; 1 done.
int linklobbygame(int lg);
// "srvgame_<name>.cfg" and "srvgame_<name>" under the save folder.
void lgcfgpath(int lg, char *buf, int n);
void lgfolder(int lg, char *buf, int n);

// Writes the game's configuration file whole under a temporary name; 1 done.
int savelobbygame(int lg);
// Reads every game of the save folder into the table; answers the count.
int loadlobbygames();

// Creates a game in set-up for the creator; answers the record's index, or
// -4 name in use, -6 the creator has too many active games, -7 no free
// record, -1 a name that cannot be a game's.
int createlobbygame(const char *name, const char *joinpass, int era, int64_t creator);
constexpr int MAXGAMESPERPLAYER = 5;

// Counts the seconds of every game in use: age and idle time.
void lobbytick(int seconds);
// Deletes at most one game idle for more than 22 days; its index or -1.
int lobbycleanup();
constexpr int32_t LOBBYIDLELIMIT = 1900800;

// What other players see instead of a player's identity: a keyed hash with
// this server's secret, never 0 and never the identity itself.
int64_t lobbyalias(int64_t id);
// 1 when the identity is listed in "lobbyadmins" (one number a line).
int islobbyadmin(int64_t id);
// 1 while "maintmsg.txt" exists; its text (up to n-1 bytes) goes to buf.
int lobbymaintenance(char *buf, int n);
