// Magic sites: the site table, the sites of each province with what every
// nation knows of them, and the sums of site values the province rules read.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/tables/attrkeys.h"

constexpr int MAXSITES = 4000;
constexpr int siteattrcap = 16;
constexpr int SITEEND_SHIPPED = 1395;  // the "end" row of the shipped table
constexpr int16_t sitepath_end = 99;

struct siterec {
    char name[36];
    int16_t icon;     // -1 or above 99: the default picture of its path
    int16_t path;     // -1 none, 99 on the end row
    int16_t level;    // search level; 0 found at once
    int16_t rarity;   // 11..13 thrones of level 1..3
    int64_t attr[siteattrcap][2];  // (nkey, value); key 0 ends the list
    int32_t loc;      // where the random site placer may put it
    int32_t spare;
};

extern siterec site[MAXSITES];
// The site whose value gf3 returned last; -1 from the start of gf2 and gf3.
extern int lastsitefound;

// Population types' attribute pairs (key < 1 ends a list).
constexpr int MAXPOPTYPES = 250;
constexpr int POPTYPEATTRS = 8;
extern int32_t poptypedef[MAXPOPTYPES][POPTYPEATTRS][2];

// Row 0 "None", the end row at SITEEND_SHIPPED, the rows past it cleared
// for mods (rarity -1, location mask 0x303FF).
void resetsites();
void setsiteend(int snr);
// Fixture and data helpers.
void clearsite(int snr);
void setsitename(int snr, std::string_view name);

int setsiteattr(int snr, nkey key, int64_t value, int replace);
int addfeatnr(int lnr, int snr, int randomslot);
int addfeatname(int lnr, const char *name);
int addsiteat(int lnr, int snr, int who);
int removesite(int lnr, int snr);
int revealsite(int lnr, int snr);
int sitename2nr(const char *name);
void updthronebits(int lnr);
int gf2(int lnr, nkey key, int summode, int anysite, int withdominion, int withholder);
int landsiteattr(int lnr, nkey key, int summode, int anysite);
int gf3(int lnr, nkey key, int anysite, int withdominion, int withholder, int def, int n);
int fndf(int lnr, nkey key, int64_t value, int anysite);
int indepknownsites(int lnr);

// The throne level bits of a province: the low three bits of its flag word
// (lval3), which the turn files of other nations carry too.
constexpr int thronemask = 7;
