// The saved games of the save folder and the "Choose Game" screen that the
// main menu's "Continue Old Game" opens.
#pragma once

#include <string>
#include <vector>

// The games of the save folder: folders whose name may be a game's and that
// hold a world file or a turn file, in name order.
std::vector<std::string> findgames();

// The "Choose Game" screen: the chosen game's name into out (up to 99
// characters), empty when the player cancelled or there is no game.
void choosegame(char *out, int size);
