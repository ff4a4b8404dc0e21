// Small steps that adjust the loaded world at the start of the host step
// (and, for pacts, near its end): password changes asked for in the order
// files, settings changed from outside the game, the repair of pretender
// gods, war levels inside a team, the countdown of pacts and the sharing of
// contact knowledge inside a team.
#pragma once

// Settings the server's settings screen raises between host steps; each is
// cleared when the next step uses it. (The forced cataclysm, ascension
// points and cataclysm turn travel in `settings`.)
extern int forcescoregraphsoff;
extern int forcescoregraphson;

void host_passwords();
void host_options();
void host_repair();
void fixwarlevels();
void expirenap();
void shareknowledge();

// The contact byte of a nation about another (kept in its kingdom record).
unsigned char &contactbyte(int nation, int other);
