// Provinces: `land` holds a province's game state and `landmap` its
// geography as the map gives it; both share the province number 1..1989.
// Slot 0 is the scratch province of battles fought in special places.
#pragma once

#include <array>
#include <cstdint>

constexpr int MAXLAND = 1990;    // province slots 0..1989
constexpr int MAXNBR = 20;       // neighbours per province
constexpr int LANDSITES = 12;    // magic site slots per province
constexpr int NSCALES = 6;       // dominion scales
constexpr int LANDNATIONS = 500; // per-nation knowledge in a province
constexpr int COMQLEN = 10;      // commander recruitment queue
constexpr int UNITQLEN = 250;    // unit recruitment queue
constexpr int LANDATTRS = 4;     // province attribute pairs
constexpr int EVENTTEXTLEN = 4000;

struct landrec {
    char name[36];
    char name2[36];      // shown to nations that know the second name
    int16_t sites[LANDSITES];  // site table rows, 0 empty
    int16_t unrest;      // 0..500
    int16_t ncomq;       // 0..10
    int16_t nunitq;      // 0..250
    int16_t lval1;       // extra income
    int16_t lval2;       // base resources
    int16_t owner;       // 0 independents
    int16_t fortowner;   // differs from owner only while a siege goes on
    int16_t domnation;   // -1 none
    int8_t domstr;
    uint8_t lbyte1;
    uint8_t lab;
    uint8_t temple;
    uint8_t fortnr;      // 0 none, else a fort table row
    uint8_t pd;          // province defence 0..100
    int8_t scale[NSCALES];
    int16_t popnr;       // population type, -1 none
    uint8_t searched[LANDNATIONS][10];  // site-search level per nation and path
    int16_t comq[COMQLEN];
    int16_t unitq[UNITQLEN];
    int16_t comqval[COMQLEN];
    int16_t unitqval[UNITQLEN];
    int16_t recval[6];
    int16_t population;  // in tens of people
    int16_t walls;       // wall integrity; 0 or less = breached
    int16_t lval3;
    int16_t lval4;
    int16_t lval5;
    uint8_t recbyte[2];
    int8_t fortbuild;    // fort under construction, 0 none
    uint8_t lbyte3;
    int32_t lint[12];
    uint8_t fortprogress;
    int32_t lint1;
    int32_t lint2;
    int16_t claimed;     // claimed-throne counter
    uint8_t knows[LANDNATIONS];  // knowledge bits per nation
    int16_t eventval;
    char eventtext[EVENTTEXTLEN];
    int32_t lint3;
    uint8_t siteknown[LANDNATIONS][LANDSITES];
    // Province attributes: keys first, then values; key 0 ends the list.
    int16_t landattrkey[LANDATTRS];
    int32_t landattrval[LANDATTRS];
    int16_t lval7;
    int16_t ncomq2;
    int16_t nunitq2;
    int16_t comq2[COMQLEN];
    int16_t unitq2[UNITQLEN];
    int16_t comq2val[COMQLEN];
    int16_t unitq2val[UNITQLEN];
    int16_t recval2[6];
    int16_t lhost[3];    // unsaved: host step, damage code and battle set-up
    int8_t scalecache[NSCALES];  // unsaved; -99 marks a stale entry
};
static_assert(sizeof(landrec) == 17856, "province record must stay 17856 bytes");

struct landmaprec {
    int16_t x;           // marker position on the map image
    int16_t y;
    int16_t nbr[MAXNBR];  // ends at the first entry 0 or less
    int16_t groundcol[3];  // battleground colours, -1 unaltered
    int16_t rockcol[3];
    int16_t fogcol[3];
    int16_t nbrflag[MAXNBR];  // border flags, parallel to nbr
    int16_t gate;        // 0 none
    uint64_t terrain;    // current terrain mask
    uint64_t mapterrain;   // terrain mask as the map gave it
    int32_t mapint;
    char skybox[100];
    char batmap[100];
    int8_t teamstart;    // -1 none
};
static_assert(sizeof(landmaprec) == 328, "province geography must stay 328 bytes");

extern std::array<landrec, MAXLAND> land;
extern std::array<landmaprec, MAXLAND> landmap;
extern int highestland;  // last province of the loaded map, -1 none
