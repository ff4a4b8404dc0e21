// The messages a game client and a game server exchange: the first byte of
// every packet. A client's request has an odd type (or one of the set-up
// types and the hello); its answer is the request's type plus one.
#pragma once

namespace msg {
constexpr int PLAYED = 1, PLAYEDACK = 2;
constexpr int INFOREQ = 3, INFO = 4;
constexpr int PASSLISTREQ = 5, PASSLIST = 6;
constexpr int TURNREQ = 7, TURN = 8;
constexpr int ORDERUP = 9, ORDERACK = 10;
constexpr int BYE = 11, BYENOTICE = 12;
constexpr int MAPREQ = 13, MAP = 14;
constexpr int MODREQ = 15, MOD = 16;
constexpr int MODLISTREQ = 17, MODLIST = 18;
constexpr int MAPINFOREQ = 19, MAPINFO = 20;
constexpr int CRCSREQ = 21, CRCS = 22;
constexpr int ORDERREQ = 23, ORDER = 24;
constexpr int MODDATAREQ = 27, MODDATA = 28;
constexpr int HOSTSTATUS = '$';
constexpr int DESIGNUP = 52, STARTREQ = 54, ROLE = 56, TEAM = 58;
constexpr int HELLO = 61;
}  // namespace msg

// The version a client announces in its hello, and the one a server writes
// into its game information; a client takes information of 354..600.
constexpr int CLIENTVERSION = 605;
constexpr int INFOVERSION = 600;
constexpr int OLDESTINFOVERSION = 354;
constexpr int INFOCHECK = 45;
// The end mark of the order checksums list.
constexpr int CRCSENDMARK = 88888;
// An order upload the server would not store for what it is (another game,
// another turn, damaged or too large), as the client reads the saved byte.
constexpr int SAVEDREFUSED = 255;

// Game phases as the information message names them.
constexpr int PHASE_SETUP = 1, PHASE_ACTIVE = 2;
