// A lobby game's life after its set-up: its world made by a child, its
// turns hosted by children when the timer runs out or every human has
// played, failures counted, turns reverted, the nations' states read from
// the game's files and its status page written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game program that children run (an absolute path; the tests' lobby
// server is given it). Empty: no world can be made (logged at a start).
void setlobbychildprog(const char *path);
// The lobby's clock in seconds since the loop started (the idle and child
// times count by it; tests advance it).
int lobbyclock();
void advancelobbyclock(int seconds);

// The words after the program for the child that makes the game's world:
// the settings that differ from a new game's defaults, the computer
// players, the teams, the map, then "--newgame" and the game's name.
// Random nations must have been resolved. masterfile: the private file
// with the master password, "" none.
std::vector<std::string> newgameargs(int lg, const char *masterfile);
// The words for the child that hosts the game's turn.
std::vector<std::string> hostargs(int lg);

// Resolves the random nations of the game's slots (993 any sea nation, 994
// any land nation, other values above 499 any nation of the era) to nations
// no other slot holds: 1 done, 0 none was left ("*** randomnation failed").
int resolvenations(int lg);

// Keeps the master password given in set-up until the world is made (only
// in memory: the record keeps its hash).
void keepmasterpass(int lg, const char *plain);

// Starts making the game's world: 1 the child runs (status 5), else a
// negative reason, logged.
int startlobbyworld(int lg);
// Starts hosting the game's turn now: 1 the child runs (status 3), 0 it
// waits (maintenance, low memory, a child already running), -1 failed.
int hostlobbygame(int lg);
// The time until the game's next hosting by its schedule (ms), -1 none.
int nextlobbytime(int lg);
// The creator's hosting now: at the next pass, or when a delay ends.
void forcelobbyhost(int lg);
// One pass over every game: ended children, the timers by elapsed ms and
// quick hosting; changed is told of each game whose state changed.
void lobbypoll(int elapsedms, void (*changed)(int lg));
// Counts one failure of the game; the fifth disables it.
void markcorrupt(int lg, const char *why);
constexpr int LGMAXFAILURES = 5;
constexpr int LGCHILDLIMIT = 7200;   // seconds a child may run
// Disabled games' status: the world could not be made, or turns fail.
constexpr int LGST_NOWORLD = -5, LGST_BROKEN = -2;

// Reverts the game to the turn before the current one, which must be given:
// 1 done, else 0 or less.
int revertlobbygame(int lg, int current);

// Reads the turn, its key and every nation's state from the game's files.
// 1 read, 0 the world file is missing or damaged (a failure is counted).
int refreshlobbygame(int lg);
// Writes the status page "www/<name>.html".
void writelobbystatus(int lg);

// The nation's password hash as its turn file carries it; 1 found (empty:
// no password), 0 no turn file.
int nationpasshash(int lg, int nation, char *out, int n);
// The game's master password hash as its world file carries it ("" none).
int lobbymasterhash(int lg, char *out, int n);
// Takes up a game just loaded: its nations from the slots, and a game that
// was being made or hosted when the lobby stopped.
void resumelobbygame(int lg);
// Forgets the game's child and side data (the game is being deleted).
void forgetlobbychild(int lg);
// 1 while a child of the game runs.
int lobbychildrunning(int lg);
// Ends every child (the lobby stops; the next start finds their markers).
void endlobbychildren();
