// Floating texts: numbers and words that rise above units in the battle view.
#pragma once

// The amount as a number rising from just above the unit.
void floattext_points(int unr, int amount);
