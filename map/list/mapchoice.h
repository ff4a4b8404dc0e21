// The map of a new game: the command line's preselection (--mapfile,
// --randmap), the text-only list of installed maps, or the "Map Settings"
// screen.
#pragma once

#include <cstdio>

// Map-size choices of a random map, and the names game creation gets for
// them.
constexpr int MAPCHOICE_SMALL = 5;
constexpr int MAPCHOICE_MEDIUM = 6;
constexpr int MAPCHOICE_LARGE = 7;
constexpr int MAPCHOICE_ENORMOUS = 8;
// The random-map name of a size choice 5..8; null for any other.
const char *randommapname(int choice);

// Picks the map of a new game. The three outputs (map file, picture, folder)
// hold MAPTEXTLEN bytes each. Answers 0 when cancelled, 1 for an installed
// map (its players pass has run, so its allowed nations and start settings
// are known), 2 for a random map (the map file output holds the size's
// name, the picture is empty). Maps without a picture are never offered.
// A --mapfile naming no installed map writes the failed-creation marker
// and ends the program, as does a chosen map that cannot be read.
int choosegamemap(const char *game, char *mapfile, char *picture, char *folder);
// The same, with the text-only list printed to out and the answer read from
// in.
int choosegamemapio(const char *game, char *mapfile, char *picture, char *folder, FILE *in, FILE *out);

// Takes listed map k as the new game's map: the three outputs (MAPTEXTLEN
// bytes each) become its file, picture (trailing blanks removed) and
// folder, the map's title is its list title and its description empty,
// then its players pass runs. The pass's answer (MAPREFUSED when the map
// cannot be read).
int takelistedmap(int k, char *mapfile, char *picture, char *folder);

// The "Map Settings" screen: 0 cancelled, 1 an installed map, 5..8 a random
// map size. The screen lives with the window's screens and is set in
// mapsettingsbox at start-up; without it the answer is 0, as if cancelled.
int mapsettings(char *mapfile, char *picture, char *folder);
extern int (*mapsettingsbox)(char *mapfile, char *picture, char *folder);
