// Stored pretender designs: a god unit with its commander record, its
// dominion design and its path bytes, saved on its own so that any new game
// can load it. They live in "<saves>/newlords/<nation>_<slot>.2h" (slots
// 0..199), or as a nation's ".2h" in a game's folder before its first turn.
#pragma once

constexpr int NEWLORDMARK1 = 445;
constexpr int NEWLORDMARK2 = 123;
constexpr int NEWLORDMARK3 = 23177;
constexpr int NEWLORDPATHS = 605;    // files from this version on carry path bytes

// Saves the design of commander cnr for the nation, with domplayer's
// dominion design. password protects the design (kept only as a salted
// hash; empty for none). Answers 1.
int snl(const char *gname, int nation, int domplayer, int cnr, const char *password,
        int godtype);
// Loads design slot `slot` (of "newlords", or the game's ".2h") into
// commander cnr and unit unr and the nation's dominion. hdrstr1 (HDRSTRLEN
// bytes, may be null) receives the stored password hash; godtype (may be
// null) the god type. 1, or -1 when the file is missing or refused.
int lnl(const char *gname, int nation, int cnr, int unr, char *hdrstr1, int slot,
        int *godtype);
// The nation's first design slot that holds no file, or -1.
int freenewlordslot(int nation);
// How many of the nation's slots hold a loadable design of the god type
// (any type for -1).
int countnewlords(int nation, int godtype);
