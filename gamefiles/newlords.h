// Stored pretender designs: a god unit with its commander record, its
// dominion design and its path bytes, saved on its own so that any new game
// can load it. They live in "<saves>/newlords/<nation>_<slot>.2h" (slots
// 0..199), or as a nation's ".2h" in a game's folder before its first turn.
#pragma once

constexpr int NEWLORDMARK1 = 445;
constexpr int NEWLORDMARK2 = 123;
constexpr int NEWLORDMARK3 = 23177;
constexpr int NEWLORDPATHS = 605;    // files from this version on carry path bytes

// Why a stored design was not loaded. Designs come from other players, so a
// bad one is answered, never the end of the program.
constexpr int NL_MISSING = -1;       // no design in the slot
constexpr int NL_TOOOLD = -2;        // written by an older edition of the game
constexpr int NL_DAMAGED = -3;       // cut, changed, or not this nation's design
constexpr int NL_NEWER = -4;         // written by a newer edition of the game

// Saves the design of commander cnr for the nation, with domplayer's
// dominion design. password protects the design (kept only as a salted
// hash; empty for none). Answers 1.
int snl(const char *gname, int nation, int domplayer, int cnr, const char *password,
        int godtype);
// Loads design slot `slot` (of "newlords", or the game's ".2h") into
// commander cnr and unit unr and the nation's dominion. hdrstr1 (HDRSTRLEN
// bytes, may be null) receives the stored password hash; godtype (may be
// null) the god type. 1, or an NL_ answer: a missing design silently, a
// refused one after showing the player why (newlordtext).
int lnl(const char *gname, int nation, int cnr, int unr, char *hdrstr1, int slot,
        int *godtype);
// The god's name in the nation's design of the game ("save/game/stem.2h",
// or slot `slot` of "newlords") into buf of n bytes: 1, or an NL_ answer
// with buf empty. Reads only; the world is not touched.
int newlordname(const char *gname, int nation, int slot, char *buf, int n);
// The player's text for a refused design of the nation (NL_TOOOLD,
// NL_DAMAGED, NL_NEWER) into buf of n bytes; empty for other answers.
void newlordtext(int answer, int nation, char *buf, int n);
// The nation's first design slot that holds no file, or -1.
int freenewlordslot(int nation);
// How many of the nation's slots hold a loadable design of the god type
// (any type for -1). A refused design is passed over with a warning line.
int countnewlords(int nation, int godtype);
