// The header that opens every saved-game file: the host's world file, each
// nation's turn and order files and the stored pretender designs. The
// writer creates the file and leaves the stream after the header for the
// body writers; the reader checks the header and hands the stream back at
// the start of the body.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gamefiles/passhash.h"

constexpr int FILEVERSION = 620;     // written into every file
constexpr int OLDESTVERSION = 595;   // the oldest body layout still read
constexpr int RECCHECK = 12546;      // record opener and body end mark
constexpr int MAXTURN = 30000;
constexpr int NEWLORDSLOTS = 200;    // stored designs per nation

// The running key's start byte of header strings, passwords and message
// texts. Chosen once; every writer and reader takes it from here.
inline constexpr uint8_t HEADERKEY = 0x5b;

// Header strings are read into buffers of this size: room for a password
// hash, or a plain password of up to 31 characters in an order file.
constexpr int HDRSTRLEN = PWHASHLEN;

// rfh's result codes.
constexpr int RFH_OK = 0;         // read, or the file was not there
constexpr int RFH_BADMAGIC = -1;
constexpr int RFH_WRONGGAME = -2;
constexpr int RFH_NOTFILE = -3;   // something other than a regular file
constexpr int RFH_TOOBIG = -4;    // larger than any file of its kind can be
constexpr int RFH_HALFDONE = -5;  // the folder's last commit cannot be completed

// File version of the last header read; the body readers branch on it.
extern int fileversion;
// Game number of the last header read.
extern int filegamenumber;
// Header string 2 of the last header read (the master password's hash in a
// world file, empty in every other file).
extern char lastheaderstr2[HDRSTRLEN];
// Result code of the last rfh.
extern int rfhresult;
// Path of the last file created by createfileheader (its own name, which it
// takes when complete).
extern char lastcreatedfile[2600];
// The stored-design slot that rfh opens when the game name is "newlords".
extern int newlordslot;
// The master password's hash that the world file carries in header string 2.
// The world-file reader keeps it from the header it read; a new game sets it
// with setmasterpassword. Empty: the game has no master password.
extern char masterhash[HDRSTRLEN];

// Sets the master password of the game being created (hashed at once; an
// empty text means none).
void setmasterpassword(const char *plain);

// Creates the file of the given kind and writes its header. The file is
// written under a temporary name and appears under its own only when
// closegamefile completes it; until then the previous file stays in place.
//   kind 1 with nation -1: the world file "ftherlnd"; kind 1 with a nation:
//   its turn file; kind 0: its order file, or a stored design when the game
//   name is "newlords" (the first free slot of 0..199 is taken).
// hdrstr1: "father" in the world file, the password's hash in a turn file,
// the password as entered in an order file. Header string 2 (the master
// password's hash) goes into the world file only.
FILE *createfileheader(const char *gname, int gnumber, int turnnbr, int kind,
                       int nation, const char *hdrstr1, int reserved, int turnkey);
// Completes and closes a file begun by createfileheader: with withcrc the
// checksum is appended (turn files, order files and stored designs), then
// the file replaces the old one of its name. Answers the checksum (0
// without), or -1 when it could not be written whole: the temporary file is
// removed and the old file kept, and the caller reports the failure.
int closegamefile(FILE *f, int withcrc);
// The host step's form: completes and closes the file as closegamefile does
// but keeps it under its temporary name, so that the step's world and turn
// files replace the old ones together (commitgamefiles) or not at all
// (dropgamefiles). Answers the checksum (0 without), or -1 when the file
// could not be written whole (its temporary file is removed).
int holdgamefile(FILE *f, int withcrc);
// Deletes the file at the commit, after the held turn files take their
// names and before the world file does (a nation that no longer gets turn
// files). Answers 0 when the list is full.
int holddelete(const char *path);
// Renames every held file over its own name in the order held, except the
// world file ("ftherlnd"), which goes last, with the held deletions just
// before it. First a commit record listing them all is put in the game's
// folder and it is removed after the last rename, so a step killed between
// two renames leaves a record that the next reader of the folder completes
// (finishcommit): the folder holds the old turn or the new one, never a mix.
// Answers 1; 0 when the record could not be written (every held file is
// dropped, the old turn stays) or a rename failed (the record stays, and
// the next reader completes the commit).
int commitgamefiles();
// Completes the commit a killed step left in the folder: renames the files
// the record lists that are still under their temporary names, deletes the
// listed deletions, then removes the record. 1 when a commit was completed,
// 0 when there was none, -1 when the record is damaged or a rename failed
// (logged; the folder is then refused until it is repaired).
int finishcommit(const char *folder);
// The commit record's name inside a game folder.
inline constexpr const char *COMMITRECORD = "turn.commit";
// Removes every held temporary file and forgets the held deletions; the old
// files stay as they were. Every fatal end of the program does this too, with
// the files still being written.
void dropgamefiles();
// Files held now.
int heldgamefiles();
// Every end of the program: the files still being written and the held
// ones are removed under their temporary names; the old files stay.
void dropunfinishedfiles();

// Opens and checks a file's header; the stream at the body, or null.
// wantgnr 0 takes any game; wantturn -1 any turn (the world file is never
// refused for its turn). hdrstr1 receives header string 1 (HDRSTRLEN bytes).
// quiet: a refused version or record check returns null with a log line
// instead of ending the program. flags and turnkey may be null.
FILE *rfh(const char *gname, int wantgnr, int wantturn, int kind, int nation,
          int *turnout, char *hdrstr1, int quiet, int *flags, int *turnkey);

// The file path of a kind (as createfileheader and rfh build it) into buf of
// n bytes; 0 when the game name may not become a path.
int gamefilepath(char *buf, int n, const char *gname, int kind, int nation, int slot);

// Running-key strings.
void pcs(const char *s, FILE *f);
// Reads a whole string, keeping at most cap - 1 characters; the end of the
// file ends the program with "getlcstring failed".
void getlcstring(char *buf, FILE *f, int cap);
// As getlcstring, but answers 0 at the end of the file instead of stopping.
int trygetlcstring(char *buf, FILE *f, int cap);

// Sets the file version for files without a header (battle replays, the
// temporary battle files).
void setfileversion(int v);

// What a file's header says, read from a stream already open at its start
// (a file that arrived over the network and is not stored yet).
struct fileheadinfo {
    int version, turn, kind, gamenumber, nation, flags, turnkey;
    char hdrstr1[HDRSTRLEN];
};
// 1 when the stream begins with a whole, well-formed header (h filled),
// else 0. Never ends the program and never touches the last-read globals.
int peekfileheader(FILE *f, fileheadinfo *h);
