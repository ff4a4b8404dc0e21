// The lobby client's side of one game: the game the player has open, what
// the lobby told of it, the passwords typed for its nations in this run,
// the files fetched for a turn, and the poll that keeps the game current
// while a turn is played.
#pragma once

#include <cstdint>

#include "net/lobby/lobbygame.h"

// The largest turn or order file taken from the lobby.
constexpr int LOBBYMAXFILE = 524288000;
// Wrong nation passwords a run may give before the program ends.
constexpr int LOBBYMAXWRONGPW = 9;

struct lobbyplaystate {
    int mylg = -1;            // the game open on the set-up or game screen, -1 none
    int64_t me = 0;           // the player's lobby identity
    int refreshes = 0;        // game information read for the open game
    int mapinfo = 0;          // the map information for the open game: 0 not yet, 1 fetched,
                              // 2 fetched while its map was still being made
    int infocool = 0;         // ms until the set-up screen asks for the game again
    char maint[2000] = "";    // the lobby's maintenance message ("" none)
    char pw[LGNATIONS][32] = {};  // nation passwords typed in this run, never written
    int wrongpw = 0;
    uint8_t sent[LGNATIONS] = {};  // orders sent for the turn shown, this visit
    int warnat = -9999;       // the overlay's timer warning threshold
    int soundturn = -1;       // the turn the new-turn sound played for
    int lastnation = -1;      // the nation played last in the open game
};
lobbyplaystate &lp();
// Forgets the open game and everything typed for it.
void lobbyplayreset();

// The open game's record; "bad mylgnr" when none is open.
lobbygame &mylobbygame();

// Reads a game information message (after its type byte) into the open
// game's record: the game's index, or -1 when it was for another game
// (logged and left unread). An era beyond the late ages ends the program
// ("hp7, bad era"); a name that could not name the game's folder is not
// taken. For a game in play the world's nations get their controllers.
int statusupdate();
// Stores a maintenance message (after its type byte).
void readmaintmsg();
// A maintenance message received: shown, then the program ends normally.
void maintcheck();

// The map information of message 29 (after its type byte).
constexpr int LOBBYMAXPLANES = 10, LOBBYMAXIMAGES = 25;
struct lobbymapfile {
    char name[256] = "";
    int size = 0, crc = 0;
};
struct lobbymapplane {
    char planename[256] = "";
    lobbymapfile map;
    int nimages = 0;
    lobbymapfile img[LOBBYMAXIMAGES];
};
struct lobbymapinfo {
    int planes = 0;
    lobbymapplane plane[LOBBYMAXPLANES];
};
// "bad highplane" beyond ten planes, "too many imgs for plane %d" beyond
// 25 pictures; names that are not bare map or picture names are dropped
// with a log line (the plane or the picture is then left out).
void readlobbymapinfo(lobbymapinfo &mi);
// The files of the map information that are missing here or differ: each
// one downloaded into the game's folder. 0 when the connection ended; 2
// when files of no bytes (not made yet) were left for later.
int fetchlobbymaps(const lobbymapinfo &mi);

// "lastnation" of the game's folder: the nation, -1 none (500 or more
// counts as none).
int readlastnation(const char *game);
void writelastnation(const char *game, int nation);

// Reads a turn (27) or order (53) file answer after its type byte for the
// nation asked: the result (1 stored; 0 wrong password; negative: the
// lobby's failure). Another nation ends the program ("get turnfile, bad p"
// or "get 2hfile, bad p"); a file beyond the limit or cut is a failure and
// nothing is written.
int readlobbyfile(int type, int nation);
// The header of the nation's turn (kind 1) or order (kind 0) file of the
// open game: 1 when it is there, with its turn and key.
int lobbyfileturn(int kind, int nation, int *turn, int *key);
// The order file's checksum, 0 when there is none.
int lobbyordercrc(int nation);

// What to do before the nation's turn is played: download the turn file
// (bit 1) and the order file (bit 2), or ask about differing orders (bit 4).
constexpr int LP_GETTURN = 1, LP_GETORDERS = 2, LP_CONFLICT = 4;
int lobbyturnneeds(int nation);

// One poll of the lobby while a lobby turn is played: counts the time left
// down and reads one message.
void checknetwork(int ms);
// The overlay's timer warning: 1 when it sounds now.
int lobbywarnstep(int timeleft, int warnsecs);
