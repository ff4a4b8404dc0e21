// Game-wide constants of the province economy that the general mod
// commands set; the values here are the game's own.
#pragma once

#include <cstdint>

extern int32_t poppergold;      // tens of people that yield one gold
extern int32_t resourcemult;    // percent of every province's resources
extern int32_t supplymult;      // percent of every province's supply
extern int32_t unresthalfinc;   // unrest that halves income
extern int32_t unresthalfres;   // unrest that halves resources
extern int32_t turmoilincome;   // income percent lost per turmoil step
extern int32_t deathincome;
extern int32_t deathsupply;
extern int32_t slothincome;
extern int32_t slothresources;
extern int32_t coldincome;      // income percent lost per step from the ideal cold
extern int32_t coldsupply;

// Constants no mod command reaches.
constexpr int turmoilres = 3;   // resource percent lost per turmoil step
constexpr int turmoilrec = 10;  // recruitment percent lost per turmoil step
constexpr int recdivisor = 100;

// Puts every constant above back to the game's own value.
void resetecconst();
