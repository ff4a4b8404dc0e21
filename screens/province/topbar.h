// The turn screen's top bar: the nation's title, a button for every screen
// of the turn, the treasury and income, the gems, and the map planes.
#pragma once

// The nation's monthly income of each gem kind (paths 0..8, blood slaves
// last), copied when the turn screen opens.
extern int topbargems[9];

// Height of the bar in virtual units.
constexpr float TOPBARH = 42;

// The bar's gui areas along the top of the screen. With clickable 0 every
// element answers code 0.
void drawtopbar(int nation, int income, int upkeep, int clickable);
