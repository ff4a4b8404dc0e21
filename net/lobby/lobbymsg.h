// The numbered messages of the lobby: a client's requests and the server's
// answers and notices, each built into the packet being made and read back
// from the packet that came in (type byte first).
#pragma once

#include <cstdint>

#include "net/lobby/lobbygame.h"

namespace lmsg {
constexpr int HELLO = 0, WELCOME = 1, CREATE = 2, CREATED = 3, JOIN = 4, JOINED = 5;
constexpr int INFOREQ = 6, INFO = 7, DESIGNUP = 8, START = 10, SETMSG = 12;
constexpr int SETSETTINGS = 18, SETTINGS = 19, DELETE = 20, LISTREQ = 22, LIST = 23;
constexpr int STATUSREQ = 24, STATUS = 25, TURNREQ = 26, TURN = 27, MAPINFOREQ = 28, MAPINFO = 29;
constexpr int SETSLOT = 30, ORDERUP = 32, ORDERACK = 33, SETSCHEDULE = 34, SCHEDULE = 35;
constexpr int REVERT = 36, REVERTED = 37, ADMINLOGREQ = 38, ADMINLOG = 39, FORCEHOST = 40;
constexpr int BYE = 42, LEAVE = 44, ASCPOINTS = 46, CATACLYSM = 48, MAINTMSG = 51;
constexpr int ORDERREQ = 52, ORDER = 53, SETTIMELEFT = 54, WATCH = 56;
}  // namespace lmsg

constexpr int LOBBYHELLOMAGIC = 4499;

// Message 7: a game's information. `alias` replaces the creator's and the
// uploaders' identities for every connection but their owner's (`viewer`).
void buildlginfo(int lg, int64_t viewer, int64_t (*alias)(int64_t id));
// Reads a message 7 (after its type byte) into the record it names;
// answers the game index, or -1 when the index lies outside the table.
int readlginfo();

// Message 18's fields (also 19's): the settings block and the master
// password in clear (19 sends it empty: the server keeps only a hash).
void buildlgsettings(const lgsettings &st, const char *masterpass);
void readlgsettings(lgsettings &st, char *masterpass, int cap);
// What message 19 sends of a game's settings: the ranges a client can show.
lgsettings clampedlgsettings(const lgsettings &st);

// Message 23 (also the list after a welcome): every game in use.
void buildlglist(int64_t viewer, int64_t (*alias)(int64_t id));
// Reads the list into records 0..count-1; answers the count read.
int readlglist();

// Message 34/35: schedule, quick host, interval, hold-ups.
void buildlgschedule(const lobbygame &g);
void readlgschedule(lobbygame &g);
