// A nation's records: its live state (`kingdom`), its pretender design
// (`dominion`), its research (`spellstuff`) and the spells it knows
// (`spellbook`). Every nation 0..499 has its slot in each table: 0 is the
// independents, 1..4 hold special monsters, 5..499 are playable.
#pragma once

#include <array>
#include <cstdint>

constexpr int MAXNATIONS = 500;
constexpr int LABITEMS = 252;
constexpr int NSCHOOLS = 8;
constexpr int RESQUEUE = 20;
constexpr int SPELLVALS = 1000;
constexpr int SPELLBOOKLEN = 2000;
constexpr int DOMATTRS = 64;
constexpr int MAXBLESS = 40;
constexpr int SPELLCHECK = 112233;  // marks an intact research record

struct kingdomrec {
    int32_t gold;
    int16_t god;         // commander of the pretender, -1 none
    int16_t nationnr;    // team leader; every nation starts as its own
    int16_t rebirth;     // turns until a dead pretender returns
    int16_t prophet;     // -1 none
    int16_t capital;     // home province, -1 none
    int16_t kval1;
    int16_t controller;  // 0 not in the game, 1 human, 2 computer, 3 special
    int16_t kval2;
    int16_t labitem[LABITEMS];  // items in the laboratory, -1 empty
    int16_t kval3[9];
    int16_t aiset[16];   // computer player level, then its planning values
    int16_t kval4;
    int16_t mercval[20]; // mercenary bids, then the bands bid for
    int16_t kval5[81];
    int16_t ntab1[MAXNATIONS];
    int16_t ntab2[MAXNATIONS];  // read when deciding who sees whose score graphs
    int16_t ntab3[MAXNATIONS];
    char godname[36];
    uint8_t pathbyte[10];
    uint8_t pathbyte2[10];
    int32_t kint1;       // the player's map-filter bits
    int32_t kint2;
    int32_t gems[10];
    uint8_t kset1[MAXNATIONS];
    uint8_t kset2[MAXNATIONS];
    uint8_t kset3[MAXNATIONS];
    // Unsaved values of the host step; hostval[0] counts magic paths gained.
    int16_t hostval[7];
    int16_t kreserve[5];  // keeps the record at its fixed size
};
static_assert(sizeof(kingdomrec) == 5408, "kingdom record must stay 5408 bytes");

struct dominionrec {
    int8_t scale[6];
    char titles[250];    // epithets separated by ", "
    char dname[3][36];   // the god's name and two further names
    int32_t prison;      // how the pretender starts
    int32_t dint;
    int32_t attrkey[DOMATTRS];  // key 0 ends the list
    int64_t attrval[DOMATTRS];
    int32_t nbless;
    int32_t blesses[MAXBLESS];
};
static_assert(sizeof(dominionrec) == 1312, "pretender design must stay 1312 bytes");

struct spellstuffrec {
    int32_t check;       // SPELLCHECK in an intact record
    int16_t reslevel[NSCHOOLS];
    int32_t respoints[NSCHOOLS];
    int16_t resqueue[RESQUEUE];  // -1 ends
    int16_t spellval[SPELLVALS];
};

extern std::array<kingdomrec, MAXNATIONS> kingdom;
extern std::array<dominionrec, MAXNATIONS> dominion;
extern std::array<spellstuffrec, MAXNATIONS> spellstuff;
// The spells each nation knows, ended by -1.
extern int16_t spellbook[MAXNATIONS][SPELLBOOKLEN];
