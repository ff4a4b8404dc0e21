// The six dominion scales of a province as they stand this month, with the
// calendar, the weather and the light built on them. The effective scales
// are cached in each province record; callers clear the cache around the
// work that changes what the scales depend on.
#pragma once

enum scaleindex : int {
    sc_turmoil = 0,   // order when negative
    sc_sloth = 1,     // productivity
    sc_cold = 2,      // heat
    sc_death = 3,     // growth
    sc_misfortune = 4,  // luck
    sc_drain = 5,     // magic
    // 6..11 name the opposites and read the negated value.
    sc_order = 6, sc_productivity = 7, sc_heat = 8, sc_growth = 9,
    sc_luck = 10, sc_magic = 11,
};

constexpr int SCALESTALE = -99;  // a cache byte that must be computed again

// Effective scale -5..5 (0 for a negative province or index); noseason 1
// leaves the season out of the cold scale.
int landscale(int lnr, int index, int noseason);
// The cached effective scale of index 0..5; 0 for anything else.
int getscale(int lnr, int index);
// getscale of every index 0..5 whose bit is set in want into out[index],
// the province checked once; the other entries are left as they were.
void getscales(int lnr, unsigned want, int *out);
void clearscalecache(int lnr);
void clearallscales();
// Turmoil plus unrest / 15, clamped to -5..5.
int turmoilunrest(int lnr);

int isglobalstorm();
// 1 while a world-wide enchantment of cold (16 or 110) is in force.
int isglobalcold();
int getmonthofyear();
int getseason();
int getyear();
// 0, 1 or 2 from world-wide enchantments.
int globaldarkness();

int weatherstorm(int lnr);
int weatherfog(int lnr);
int weathersnow(int lnr);
int weatherrain(int lnr);
// -1 very bright, 0 normal, 1 darkness, 2 or more deep darkness.
int darknesslevel(int lnr);
int istwilight(int lnr);
int issea(int lnr);
int iscoldland(int lnr);
int sunlevel(int lnr);
// Links across a river.
int nbrwatercount(int lnr);
// Size of the largest connected sea beside a land province, 0 at sea.
int coastseasize(int lnr);
