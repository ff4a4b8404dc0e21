// The busy mark: work that must not be cut short by the player closing the
// window. The host step and the game-file writers set it around their work;
// a quit that arrives meanwhile (the window keeps drawing progress frames) is
// recorded and carried out when the outermost mark is released.
#pragma once

// Marks may nest; only the release of the outermost one acts on a quit.
void busybegin();
void busyend();
int busyactive();
// Records a quit that came while busy; busyend then ends the program in
// order (exit code 0).
void quitlater();
int quitpending();

// Holds the busy mark for a scope.
struct busymark {
    busymark() { busybegin(); }
    ~busymark() { busyend(); }
    busymark(const busymark &) = delete;
    busymark &operator=(const busymark &) = delete;
};
