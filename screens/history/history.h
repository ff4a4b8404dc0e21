// The replay of the whole war on the map, month by month.
#pragma once

// Plays the game's history; returns when the player leaves it.
void playhistory();
