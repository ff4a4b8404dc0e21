// Password checks off the server's loop. Verifying a password against its
// salted hash takes most of a second and much memory by design, so one
// worker thread does it while the loop goes on answering everyone else; the
// loop collects the verdicts and answers the waiting requests then.
#pragma once

#include <cstdint>

#include "gamefiles/passhash.h"

struct passjob {
    int id;                     // the caller's own number for the request
    int conn;                   // connection and its generation when asked
    uint32_t gen;
    int nation;
    char stored[PWHASHLEN];     // the nation's password hash (never empty here)
    char master[PWHASHLEN];     // the game's master password hash, "" none or refused
    char given[32];             // as the player typed it
};

struct passverdict {
    int id, conn, nation;
    uint32_t gen;
    int ok;        // 1 accepted
    int bymaster;  // accepted through the master password
};

// Starts the worker (once; later calls do nothing) and stops it at exit.
void passcheck_start();
void passcheck_stop();
// Queues a check; the job is copied.
void passcheck_ask(const passjob &job);
// A finished verdict: 1 one taken into out, 0 none waiting.
int passcheck_take(passverdict *out);
// Verdicts waiting to be taken.
int passcheck_ready();
// Checks queued or running (tests, the status line).
int passcheck_pending();
// Runs one job at once on the calling thread (the worker's own step).
passverdict passcheck_run(const passjob &job);

// Compares two typed passwords in time that does not depend on where they
// differ: 1 equal.
int samepassword(const char *a, const char *b);
