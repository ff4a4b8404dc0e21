// The lobby's child processes: each game's world is made and each turn
// hosted by the game program itself, run as a child with an argument vector
// (never through a shell), in the game's folder, while the lobby goes on
// answering its players.
#pragma once

#include <string>
#include <vector>

// What a child of a game is doing.
enum class lgjob : int { none = 0, create = 1, host = 2 };

struct lgchild {
    int pid = -1;
    lgjob job = lgjob::none;
    int started = 0;        // the lobby clock (seconds) when it started
    char passfile[1400] = "";  // the master password's private file, removed at the end
};

// Starts the program (a path, never looked up on the search path) with the
// words after it, in the folder, with VRN6_SAVE set to savedir and its
// output into the log file. The child's process id, or -1 when it could not
// be started (logged by the caller).
int spawnchild(const char *program, const std::vector<std::string> &args, const char *folder, const char *savedir,
               const char *logfile);
// Without waiting: 1 the child has ended (its exit code, or 128 + the signal,
// in *code), 0 it still runs, -1 no such child of ours.
int childended(int pid, int *code);
// Ends a child that runs too long, and reaps it.
void endchild(int pid);

// Runs the archive program in the folder with the words and waits for it
// (a few seconds at most for a turn's files): its exit code, -1 when it
// could not be run. With out, the program's output (up to n-1 bytes).
int runarchive(const char *folder, const std::vector<std::string> &args, char *out, int n);
