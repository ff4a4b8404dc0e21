// The world records that are neither units, commanders, provinces nor
// nation records: global enchantments, mercenary bands, delayed events, the
// far-kill ritual queue, the settings of the game in progress, the
// nation-by-nation matrices and the smaller shared arrays.
#pragma once

#include <array>
#include <cstdint>

#include "world/nations/kingdom.h"

// ---- Global enchantments in force ----
constexpr int MAXENCH = 400;

struct enchrec {
    int32_t caster;      // the casting unit
    int16_t enchnr;      // above 0 = slot in use
    int16_t enchval;
    int16_t castnation;  // -1 without a caster
    int16_t target;      // province, -1 the whole world
    int16_t power;
    int16_t known;       // 1 when cast on the whole world
    int16_t ench16;
    int16_t ench18;
    int32_t eint[5];
    int32_t escratch;    // unsaved
};
static_assert(sizeof(enchrec) == 44, "enchantment record must stay 44 bytes");

extern std::array<enchrec, MAXENCH> ench;
extern int highestench;

// ---- Mercenary bands in play ----
constexpr int MAXMERC = 10;
constexpr int MERCTEMPLATES = 300;

struct mercrec {
    char bandname[100];
    int32_t boss;        // leader commander, -1 = no band
    int16_t mterm[2];
    int16_t mval[15];
    int16_t mterm2[2];
    int16_t mval2[3];
};

extern std::array<mercrec, MAXMERC> merc;
extern uint8_t merctaken[MERCTEMPLATES];  // template has had a band in play

// ---- Delayed events: four parallel arrays by slot ----
constexpr int MAXDELAYED = 1000;
extern int32_t delayevt[MAXDELAYED];   // event number, -1 free
extern int32_t delayval[MAXDELAYED];
extern int16_t delaylnr[MAXDELAYED];
extern int16_t delayturn[MAXDELAYED];  // the turn it is due
extern int highestdelayed;

// ---- Far-kill ritual queue: remote attacks waiting for the host step ----
constexpr int MAXFKR = 500;
extern int32_t fkr[MAXFKR][3];
extern int highfarkillrit;

// ---- The game in progress ----
constexpr int MAXPARTICIPANTS = 100;
constexpr int MAXMODS = 500;
constexpr int MAPNAMELEN = 2500;

struct gameinforec {
    uint8_t gmode;       // kind of world
    uint8_t gmode2;
    uint8_t autohost;    // 1: a turn is hosted as soon as every human has ended it
    uint8_t indepstr;    // strength of independents
    uint8_t sitefreq;    // special site frequency
    uint8_t eventfreq;   // random events common or rare
    uint8_t hofnow;      // hall-of-fame places in use
    uint8_t research;    // research difficulty
    int8_t research2;    // the winner: a nation, -2 the horrors, -1 none yet
    uint8_t startprov;   // starting provinces
    uint8_t globslots;   // global enchantment slots
    uint8_t hofsize;     // hall of fame entries
    uint8_t humanai;
    uint8_t mercslots;
    uint8_t thrones[3];  // level 1, 2 and 3 thrones
    int16_t nplayers;    // highest participant index, -1 none
    int16_t victory;
    int16_t victoryval;
    int16_t resmult[3];  // resource multipliers in percent
    int16_t era;         // 1 early, 2 middle, 3 late
    int16_t cataclysm;   // turn of the cataclysm, 0 off
    int16_t resmult4;
    int16_t yearning;    // artifact yearning chance
    int32_t gameflags;
    int32_t gint0;
    int32_t saildist;    // sea provinces a fleet crosses in a month (#saildist, 0..100)
    int32_t gint2;
    int32_t gameseed;
    int16_t nmods;       // highest enabled-mod index, -1 none
    // The participants of the game.
    int16_t plval[MAXPARTICIPANTS][2];
    int32_t plint[MAXPARTICIPANTS][4];
    char pltext[MAXPARTICIPANTS][500];
    // The enabled mods of the game.
    int16_t modval[MAXMODS][2];
    int32_t modint[MAXMODS][2];
    char modname[MAXMODS][100];
    char modfolder[MAXMODS][100];
    // The map the game is played on.
    char mapimage[MAPNAMELEN];
    char mapfile[MAPNAMELEN];
    int32_t mapval[4];
    uint8_t planedomcol[10][4];  // dominion colours per map plane
};

extern gameinforec gameinfo;

// The nation that won the game, -2 when the horrors did, -1 (read as the
// byte 255 in the files) while the game goes on.
inline int gamewinner() { return gameinfo.research2; }
extern int turn;  // the current turn, -1 before the first

// ---- Nation-by-nation matrices, indexed [a][b] ----
extern uint8_t warmatrix[MAXNATIONS][MAXNATIONS];  // war level of a towards b
extern uint8_t lastdiplo[MAXNATIONS][MAXNATIONS];  // computer players' last step, 255 none
extern uint8_t negdiplo[MAXNATIONS][MAXNATIONS];   // reset only by the loaders

// ---- Smaller shared arrays ----
constexpr int MAXITEMS = 2000;
constexpr int MAXHEROES = 200;
constexpr int HOFLEN = 20;
// Room for a salted password hash (the password-hashing library's 128-byte
// string form), which is all the world keeps of a nation's password.
constexpr int PASSWDLEN = 128;
constexpr int ITEMSNOTCOUNTED = -99;

extern int8_t itemsinplay[MAXITEMS];  // copies in play; -99 until first counted
extern int16_t heroesseen[MAXHEROES]; // unique heroes that have appeared
extern int highesthero;
extern int32_t hoflist[HOFLEN];       // hall of fame commanders, -1 empty
extern char passwd[MAXNATIONS][PASSWDLEN];
extern uint64_t passwdkey[4];         // kept beside the passwords

// Tables the host world file carries besides the records above.
constexpr int SCORELEN = 10000;
constexpr int SCORECHECK = 7171;
extern int32_t scoretab[SCORELEN];
extern uint8_t worldtab1[26000];
extern uint8_t worldtab2[4000];
extern uint8_t worldtab3[4000];

// Counted from the compiled-in tables: name functions refuse monster types
// past lastmonster; the mod loader reads the two sprite maxima.
extern int lastmonster;
extern int monsprmax;   // highest monster sprite number plus one
extern int itemsprmax;  // highest item sprite number
