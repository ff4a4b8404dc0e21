// The blessings a pretender may grant its sacred warriors: the bless table,
// and the flag words and attribute contributions a nation's chosen
// blessings give to its blessed and sacred units.
#pragma once

#include <array>
#include <cstdint>

#include "world/tables/attrkeys.h"

constexpr int MAXBLESSTYPES = 100;
constexpr int BLESSATTRS = 16;
constexpr int BLESSSACREDKEY = 550;  // 1 or more: reaches unblessed sacred units too

constexpr int16_t BLESSEND = -999;  // first path of the end row

struct blessrec {
    char name[36];
    int16_t path;            // first path; BLESSEND on the end row
    int16_t level;           // blessing level; above 4 only for strong pretenders
    uint64_t word1;          // first unit flag word bits granted
    uint64_t word2;          // second unit flag word bits granted
    int32_t attrkey[BLESSATTRS];  // 0 ends the list
    int32_t attrval[BLESSATTRS];
};

extern std::array<blessrec, MAXBLESSTYPES> bless;
extern int nbrbless;  // rows before the end row, as counted by countbless

// Counts the rows up to the end row and keeps the count.
int countbless();
// 1 when the nation leads its own team and some other playable nation
// follows it.
int hasdisciples(int nat);
// ORs the flag words of the blessings of the nation's team leader's
// pretender into *w1 and *w2. A blessing above level 4 counts only when
// level is 3 or more; with sacredonly only blessings that reach unblessed
// sacred units. A negative blessing number stops the program ("gpbb").
void gpbb(int nat, int level, int sacredonly, uint64_t *w1, uint64_t *w2);
// The first (second) flag word of the nation's blessings as its units get
// them; 0 when the team leader is not a playable nation.
uint64_t blessword(int nat, int sacredonly);
uint64_t blessword2(int nat, int sacredonly);
// The blessings' contribution to a unit attribute: 0 unless the unit is
// blessed or sacred.
int blessattr(int unr, ukey key, int sum);
