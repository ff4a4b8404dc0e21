// The game client: a player's program joined to a game server. It connects,
// brings the game's mods and maps in line with the server's, settles the
// local and the server's order files, downloads turn files, plays turns
// through the same turn road as a local game and uploads the orders.
#pragma once

#include <cstdint>

#include "world/nations/kingdom.h"

// What the client knows of its server and its game, for one connection.
struct clientstate {
    char typedaddr[100];  // as the player typed it (also a host name)
    char numaddr[256];    // dotted
    int port;
    int connected;
    int waiting;           // game information answers still owed (one per request or hello)
    int gone;              // the connection was lost or the player left a wait
    char hoststatus[500];  // the server's host step, as its last '$' said
    // The last game information.
    int version, status, era, gameflags, timeleft, turn, maystart, turnkey;
    char gname[100];
    char message[5000];
    int8_t ctrl[MAXNATIONS];
    uint8_t tablea[MAXNATIONS];  // turn state, or team while set up
    uint8_t tableb[MAXNATIONS];  // played by a connection, or role while set up
    uint8_t mine[MAXNATIONS];
    uint8_t passreq[MAXNATIONS];
    char pw[MAXNATIONS][32];  // typed this connection only, never written anywhere
    int crcs[MAXNATIONS];     // the server's order checksums, 0 none
    int wrongpw;
    int failcount;            // turn-file failures of the connection
    int giveupturn;           // the turn no more turn files are asked for, -1 none
    int refresh;              // ms until the next game information request
    int playmode;             // 0 none, 1 a served game's turn, 2 a lobby game's turn
    int soundturn;            // the turn the new-turn sound last played for, -1 none
    int warnat;               // the timer warning's threshold, -9999 unarmed
};
clientstate &cl();
// Forgets the last connection: passwords, counts and the game's tables.
void clientreset();

// The messages of a connection.
void sendhello();
void requestinfo();
// Reads the current message as game information, or a '$' as host status.
// Answers 1 read, 0 when the information was refused (a name that may not
// become a folder: the client then disconnects). Answers the server should
// not send end the program with the client's messages.
int readinfo();
// When a request is outstanding: waits for its answer and reads it.
int waitinfo();
// The next message's sender, or -2; a '$' is stored and reported as -2.
int tcp_pollpacket();
void setnetplaymode(int mode);
// Leaves the server (message 11, up to 5 s for its answer) and closes.
void tcpdisconnect();

// The waits: each polls until a message other than '$' arrives and answers
// its sender (-1 the server; the message stays current for the caller).
// WAITGONE when the
// connection was lost or the player left with Escape (cl().gone is then
// set and the connection closed).
constexpr int WAITGONE = -3;
int waitastralpacket();
int waitastralpacket_ig(int ignore);
int waitastralprogress(const char *caption, int base, int span);
int waitastralprogress_ig(int ignore, const char *caption, int base, int span);
int waitastralpacket_to(int limitms);

// Makes sure a password is typed for the nation when the server wants one:
// 0 when the player cancels the prompt.
int enterpassword(int nation);
// A turn-file field stored as the nation's turn file: 1 stored, -1 empty,
// -2 bad checksum (nothing kept).
int tcp_getturnfile(const char *gname, int nation);
// Downloads a map file or picture into the game's folder until its
// checksum matches: 1 done, 0 the connection was lost.
int tcp_downloadmap(const char *caption, const char *name, int size, int crc, const char *gname);
// A message that came while a map was awaited: the hook takes it (1) when
// the peer may send it on its own, and the wait goes on; null (or 0) for
// any other, which ends the program as a wrong answer.
extern int (*mapwaitaside)(int type);
// Downloads a mod file: 1 stored, 0 empty (or lost).
int tcp_getmod(const char *name, const char *folder);
// Downloads what the mod uses: 1 done, 0 stopped.
int downloadmoddatafiles(const char *folder, const char *name);
// Brings the game's mods in line with the server's: 1 ready; below 1 when
// the mods cannot be used (refused names, a lost connection, a missing mod).
int Installmods();

// The order files of my nations against the server's: uploads or fetches
// each one that differs. conflict answers the question for a nation whose
// two files differ: 1 send the local file, 2 retrieve the server's, 0 keep
// both. 0 when the connection was lost.
int settleorders(int (*conflict)(int nation));
// Uploads the nation's order file: 1 stored, 0 refused (password or not for
// the server's turn; told), -1 lost.
int uploadorders(int nation);
// 1 when the nation's order file is of the game's current turn.
int hascurrentorders(int nation);
// Asks every turn file my nations miss: 0 when the connection ended.
int fetchturnfiles();
// The game information of the first turn file of the game found here,
// loaded into the world: the nation whose file it was, -1 none.
int loadtrninfo();
// The map files and pictures of the game (after loadtrninfo): 0 when lost.
int fetchmaps();
// One map file (image 0) or picture (image 1) of the game's map: found here
// with the server's size and checksum, or downloaded into the game's folder
// under "Receiving map file (index,count)" or "Receiving map image ...".
// 0 when the connection was lost.
int fetchmapentry(const char *gname, const char *name, int size, int crc, int image, int index, int count);
// The client's wait for set-up and hosting messages: the next message of my
// nations (1, 5, 21) and their answers. 0 when lost.
int sendplayed();

// During a turn (network play mode 1): game information keeps coming.
void tcpclientpoll(int ms);
// The timer warning: the time left (ms) and the threshold; answers 1 when
// the warning sounds now and moves the threshold.
int timerwarnstep(int timeleft, int warnsecs, int *warnat);
// The new-turn sound's rule: 1 when the turn is a new one after the first.
int newturnsound(int turn);

// Names a server sends that become paths: a bare name of a map or picture
// ("x.map", "x.tga", ...), 1 when usable.
int barename(const char *name, const char *const *exts);
int mapfilename(const char *name);
int mapimagename(const char *name);
int modfilename(const char *name);
int modfoldername(const char *name);
// A mod's data path: relative, no "..", no leading '.' or '~' in any part.
int moddatapathok_client(const char *path);

// A whole connection from the connecting screen: 1 ended normally, 0
// cancelled or failed before the game screen.
int starttcpclient();
// The set-up phase: 1 when the game has started or its set-up time is
// over, 0 when the player disconnects.
int tcpclientchoose();
// Which nations this client plays: those with a local turn file (confirmed
// unless --nonationsel), or the ones the player picks; the turn files of
// the others are removed. 0 when the player cancelled.
int choosemine();
// Carries out a set-up screen's choice (a nation, team, role or the start):
// 1 when a message went to the server.
int setupchoice_client(int code);
// A team button: clicks count up through 0..15 and wrap, right clicks down.
int nextteam(int team, int up);
// The set-up screen's codes.
constexpr int SS_NATION = 1000, SS_ROLE = 2000, SS_TEAM = 3000, SS_START = 10, SS_DISCONNECT = 999;
// The game screen's codes.
constexpr int GS_FLAG = 2000, GS_PLAY = 3000, GS_EXIT = 999;

// The client's address and port (after the sockets are up): 1 ready, 0
// cancelled or not found (the sockets stopped).
int clientaddress();
// 1 when the typed address must be looked up by name (it does not begin
// with a digit).
int needslookup(const char *address);
// The numeric address of what was typed: 1, or 0 when the name is unknown.
int resolveaddress(const char *typed, char *num, int n);
// The presets of the prompts: the last address typed ("" none) and the
// last port (0 none).
void lastaddress(char *buf, int n);
int lastport();
