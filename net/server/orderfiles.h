// A served game's order and turn files as the server sees them: which
// nations have played the current turn, the checksums clients compare, and
// the checks an uploaded order file or design passes before it is stored.
#pragma once

#include <cstdint>
#include <vector>

// The world file's header: 1 read (turn, key and game number filled), 0 not.
int readworldhead(const char *gname, int *turn, int *key, int *gamenumber);
// The nation's order file against the world's turn and key: 2 current, 1
// current but saved as unfinished, 0 none or not current.
int orderstate(const char *gname, int nation, int worldturn, int worldkey);
// The states of nations 0..499 into out.
void orderstates(const char *gname, int worldturn, int worldkey, int16_t *out);
// The checksum of the nation's order file when it is for the world's turn,
// else 0.
int currentordercrc(const char *gname, int nation, int worldturn);

// Why an uploaded file is not stored (UP_OK when it may be).
enum upcheck : int {
    UP_OK = 0,
    UP_NOHEADER,     // no whole header: not a game file at all
    UP_WRONGNATION,  // another nation's file
    UP_WRONGGAME,    // another game's
    UP_WRONGTURN,    // not the current turn, or the key of another turn
    UP_BADCRC,       // damaged on the way
    UP_TOOBIG,       // beyond what an order file can be
};
const char *upchecktext(int why);
// An order file for the nation of this game's current turn and key, whole.
int checkorderupload(const std::vector<unsigned char> &file, int nation, int gamenumber, int turn, int key);
// A pretender design for the nation, whole. The design kind (0 ordinary,
// 1 team pretender, 2 disciple) is not looked at here.
int checkdesignupload(const std::vector<unsigned char> &file, int nation);
// Stores the bytes as the nation's order file "save/game/stem.2h", written
// whole under another name first: 1 stored, 0 not (the old file stays).
int storeorderfile(const char *gname, int nation, const std::vector<unsigned char> &file);
