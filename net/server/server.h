// The game server: one process keeps one network game. It waits for
// participants while the game is set up, creates the game, then answers its
// clients, makes a new turn when its timer runs out and keeps its schedule,
// statistics, status page and console line.
#pragma once

// Opens the sockets and the transport: mode 1 a server (listening on
// --port, or a port the system picks for a text-only server given none),
// mode 0 a client of --ipadr and --port. 1 ready, 0 cancelled, -1 network
// error.
int enteraddress(int mode);
// The command line's road for --tcpserver: the sockets, the game's name,
// the server, then the program's orderly end.
void startservermenu();

// Runs the server of the game until it is quit; 0.
int tcpserver(const char *gname);
// The set-up phase: the number of human nations when the game is to be
// created, -1 when cancelled.
int tcpchoose(const char *gname);
// Carries out a choice of the set-up screen: -1 Cancel, else 0.
int setupchoice(int id);
// One frame of the set-up screen and its choice.
int setupscreenpass();
// Answers every waiting set-up message.
void playercon();
// 1 while the set-up phase runs (the frame hook polls it then).
int serversetup();
// Forgets the connection, sends it the disconnect notice and closes it.
void dropconnection(int conn);

// 1 when the name is a relative path without "..", longer than 4
// characters and ends with the extension.
int localfileand(const char *name, const char *ext);
// 1 when the path may be served from below the mods folder: relative, no
// "..", and one of the picture and sound extensions a mod uses.
int moddatapathok(const char *path);
