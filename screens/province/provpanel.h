// The panel of the turn screen's current province (terrain, people, income,
// dominion, buildings, sites and enchantments, as far as the nation knows
// them) and the population screen that opens from it.
#pragma once

#include <cstdint>

// The figures of the current province the panel shows, counted for the
// nation when it owns the province or holds its fort and for the fort's
// holder otherwise; worked out again only when the province changes or a
// screen that may change them returns.
struct provfigs {
    int lnr = -1;       // the province they were counted for
    int supplyuse = 0;  // what the troops standing there eat
    int taxed = 0;      // 1: a path leads to a fort of the nation
    int gemmed = 0;     // 1: linked to a laboratory of the nation
    int resources = 0;
    int income = 0;
};
extern provfigs panelfigs;
void countprovfigs(int nation, int lnr);

// Width of the panel in virtual units.
constexpr float PANELW = 230;

// The panel's box at the right edge of the screen under the top bar, for the
// nation with its knowledge mask of the province.
void drawprovpanel(int nation, int lnr, uint32_t mask);

// The population screen of the province: its size, growth and what feeds
// or kills it. Nothing for a negative province or without bit 4 of the
// nation's knowledge.
void viewpopulation(int nation, int lnr);
