// Child processes: other programs (and copies of this one) started with an
// argument vector through fork and exec. Nothing of the words is ever read
// by a shell, so a name with blanks, quotes, ';' or '&' reaches the child
// as the one word it is.
#pragma once

#include <string>
#include <vector>

struct spawnopts {
    const char *folder = nullptr;  // the child's working folder; null keeps ours
    const char *output = nullptr;  // standard output and error appended here; null throws them away
    int outfd = -1;                // or: standard output to this descriptor, error thrown away
    // "NAME=value" words set in the child's environment (an inherited
    // variable of the same name is dropped); the rest is inherited.
    std::vector<std::string> env;
    int owngroup = 0;  // 1: the child leads a process group of its own
    int nicer = 0;     // the child runs this much below our priority
};

// Starts the program with the words after it. A program named without a
// '/' is looked up on the search path. The child's process id, which the
// caller reaps (spawnended, spawnkill); -1 when it could not be started:
// fork failed, the folder or output could not be opened, or the program
// could not be run.
int spawnprocess(const char *program, const std::vector<std::string> &args, const spawnopts &opts);

// Starts the program in the background on its own, in a session of its
// own, without a handle for the caller: the go-between process that starts
// it is reaped at once, so the child is never left behind as a zombie of
// ours. 1 started, -1 as spawnprocess.
int spawndetached(const char *program, const std::vector<std::string> &args, const spawnopts &opts);

// Without waiting: 1 the child has ended (its exit code, or 128 + the
// signal, in *code), 0 it still runs, -1 no such child of ours.
int spawnended(int pid, int *code);
// Ends a child (and its process group when it leads one) and reaps it.
void spawnkill(int pid);
