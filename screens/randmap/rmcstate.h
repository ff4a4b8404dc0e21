// The settings of one visit to the Random Map Creator and the steps of its
// loop, apart so that tests can drive a choice as the screen does.
#pragma once

#include <cstdint>

constexpr int RMCMAXPROV = 1985;

// The paint colours of a blueprint (red, green, blue, alpha): a new blank
// blueprint is all land.
extern const uint8_t BPLAND[4];
extern const uint8_t BPSEA[4];

// settled; the path changed (read the file again); painted (remake the
// texture).
enum : int { bp_settled = 0, bp_newpath = 1, bp_painted = 2 };

struct rmcstate {
    int width = 0, height = 0, provinces = 0, seapart = 0, mountpart = 0, rivers = 0, rugedness = 0, hills = 0;
    int seasize = 0;  // in hundredths of a land province's size
    int cave = 0;
    int usebp = 0, bpacc = 2, bpstate = bp_settled;
    char bppath[2500] = "";
    uint8_t *bp = nullptr;  // the blueprint's pixels, owned
    int bpw = 0, bph = 0;
    unsigned bptex = 0;
    int made = 0;    // a map was made in this visit
    int hidden = 0;  // the box is hidden
};

// The start values of a visit.
void rmcstart(rmcstate &s);
// Acts on the loop's answer: 0 when the player leaves.
int rmcchoice(rmcstate &s, int id);
// Frees what the visit owns.
void rmcleave(rmcstate &s);
