// The flag commands of the magic-item parser: each ORs one bit into one of
// the three flag words an item gives its bearer (0 the first unit flag
// word, 1 the second, 2 the afflictions).
#pragma once

struct itemflagrow {
    const char *word;
    int wordnr;
    int bit;
};

inline constexpr itemflagrow itemflagcmds[] = {
    {"bless", 0, 0},      {"luck", 0, 1},       {"barkskin", 0, 4},    {"bers", 0, 8},
    {"stoneskin", 0, 16}, {"fly", 0, 17},       {"quickness", 0, 18},  {"ethereal", 0, 27},
    {"ironskin", 0, 28},  {"slashres", 0, 36},  {"bluntres", 0, 37},   {"pierceres", 0, 38},
    {"float", 0, 52},
    {"run", 1, 2},        {"trample", 1, 6},    {"nofind", 1, 9},
    {"disease", 2, 0},    {"curse", 2, 1},      {"cursed", 2, 15},     {"mute", 2, 22},
    {"chestwound", 2, 23}, {"crippled", 2, 24}, {"feeblemind", 2, 25}, {"nhwound", 2, 26},
};
static_assert(sizeof itemflagcmds / sizeof itemflagcmds[0] == 24);
