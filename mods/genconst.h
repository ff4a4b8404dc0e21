// The game-wide constants besides those of the province economy
// (mods/econconst.h) and research (mods/gameconst.h): the rules read them
// where they would otherwise use a fixed number. 22 of the 33 can be set by
// mod commands; all return to their defaults whenever the mods are restored.
#pragma once

#include <cstdint>

#include "world/game/econconst.h"
#include "world/game/gameconst.h"

extern int32_t eventisrare;      // random events
extern int32_t turmoilevents;    // random-event percent per turmoil step
extern int32_t misfortune;       // events of the misfortune scale
extern int32_t luckevents;       // events of the luck scale
extern int32_t tempscalecap;     // heat-cold scale a pretender may take
extern int32_t arenagold;        // gold of the arena event
extern int32_t arenagems;        // gems of the arena event
// Constants no mod command sets (turmoilunrest of the constant table is
// turmoilunrestval here: the name is the scale rule's function).
extern int32_t turmoilunrestval; // unrest reduction per turmoil step
extern int32_t unrestdecay;      // unrest a province loses each turn
extern int32_t popgrowth;        // base growth in hundredths of a percent
extern int32_t designpoints;     // pretender design points
extern int32_t designpoints2;    // the same in the second design mode
extern int32_t capitalconst;     // start value of a capital's province
extern int32_t startconst;       // start value of new capitals and thrones
extern int32_t throneconst;      // start value of a throne province

// Every constant of the three headers back to its default.
void resetgeneral();
