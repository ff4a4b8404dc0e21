// The game server's state, shared by its loop, its answers and its set-up
// (main thread only; the password worker gets copies).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamefiles/passhash.h"
#include "platform/unix/sockets.h"
#include "world/nations/kingdom.h"

// What a connection has shown the server.
struct srvconn {
    int version = 0;          // from the hello, 0 none yet
    int since = 0;            // ticks when accepted
    int refusals = 0;         // passwords refused on this connection
    int waiting = 0;          // answers waiting for a password check
    // Passwords this connection has proven, by nation (typed form, kept
    // only while it stays open).
    struct proof {
        int nation = -1;
        char pass[32] = {};
    };
    proof proofs[8];
};

// A request waiting for the password worker.
struct srvpending {
    int id = 0;
    int conn = -1;
    uint32_t gen = 0;
    int type = 0;             // 7, 9 or 23
    int nation = -1;
    char given[32] = {};
    std::vector<unsigned char> file;   // an order upload's bytes
};

struct srvstate {
    char gname[32] = "";
    int serving = 0;          // this process serves (host status goes out)
    int setup = 0;            // the set-up phase runs
    int quit = 0;
    std::vector<srvconn> conn = std::vector<srvconn>(MAXCON);
    int playedby[MAXNATIONS];
    uint32_t playedgen[MAXNATIONS];    // the generation of that connection's slot
    int16_t states[MAXNATIONS];
    int worldturn = -1, worldkey = 0, gamenumber = 0;
    char master[PWHASHLEN] = "";
    // Map planes: the folder each plane's files lie in, the files' names.
    char planedir[10][2600];
    // Set-up.
    int team[MAXNATIONS];
    int role[MAXNATIONS];
    int kind[MAXNATIONS];     // a loaded design's kind, -1 none
    int baddesign[MAXNATIONS];
    int designconn[MAXNATIONS];        // the connection that uploaded it, -1 none
    uint32_t designgen[MAXNATIONS];
    int startreq = 0;
    int rescan = 0;
    int clientstart = 1;
    int teamgame = 0;
    int era = 0;
    // Password requests out with the worker.
    std::vector<srvpending> pending;
    int nextid = 1;
    int consoledue = 1;
    int update = 1;
    char lastline[2000] = "";
};

srvstate &srv();
void resetsrvconn(int conn);

// Answers in either phase (answers.cpp). The current packet's type byte is
// read; the handler reads the rest. 1 the message was handled.
void answeractive(int conn, int type);
void answersetup(int conn, int type);
void sendinfo(int conn);
// Answers password checks the worker finished.
void takeverdicts();
// Closes connections still without a hello after 30 s.
void hellotimeouts();
// Accepts waiting connections (refusing addresses cooling down).
void acceptwaiting(const char *logprefix);
// Log line and close for a peer's fault.
void refusepeer(int conn, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Sends '$' with the text to every connection.
void sendhoststatus(const char *text);
// Nations of connections that went away without a word are free again.
void releasegone();
// Turn states re-read from the order files' headers.
void readstates();
// Human nations (controller 1 or -2).
inline bool humanseat(int c) { return c == 1 || c == -2; }
