// The installed maps: the folder of the game in progress, the workshop
// items that hold maps and one sub-folder per map in the local map folder.
// The list comes from a short header scan of each main map file; the two
// lookups find the folder of a map file and of the map that uses a picture.
#pragma once

#include <cstdint>

constexpr int MAXMAPFILES = 1000;

struct mapfilerec {
    char file[128];
    char folder[1500];
    char title[48];
    char image[128];      // empty when the header names none
    uint8_t workshop;     // 1: from a workshop item
    uint8_t scenario;
    int32_t wrap;         // 1 east-west, 2 north-south, 3 both
    int32_t complevel[500];  // computer player level 1..4 the map prescribes, 0 none
    int16_t seaprovs;     // "terrain" commands with the sea bit
    int16_t provs;        // highest province number of the "neighbour" commands
    uint8_t deepchoice;   // 1: an underground layout may be chosen
};

extern mapfilerec maplist[MAXMAPFILES];
extern int highestmapfile;  // -1 empty

// Rebuilds the list: the game's folder (game may be empty), the workshop
// items with maps, the local map folders. Answers the number of maps whose
// header was read. Maps whose file vanished meanwhile are skipped (logged).
int findmaps(const char *game, int allowrandom, int keepplanes);
// Appends the maps of one folder; 0 when it cannot be listed.
int findmapsinfolder(const char *folder, int allowrandom, int workshop, int keepplanes);
// Fills entry j from the header of a cleaned map text.
void parsemaptxt(const char *text, int len, int j);
// The folder of a map file, into out (size bytes): 0 not found, 1 found, 2
// found as a workshop map. dir is a game name (its folder is tried first),
// "randommap" (the local map folder first), "__mapeditor" (workshop copies
// passed over), "__choosemap" or empty (the list alone). A game name or map
// name that is not a plain file name finds nothing.
int findmapfile(const char *dir, const char *name, char *out, int size);
// The folder of the map that uses the picture; answers as findmapfile.
// Terrain and season variants of a picture lead to its base picture.
int findmapfilefromimg(const char *dir, const char *picture, char *out, int size);
// 1 when the name holds "_plane%d." with a number 2..9.
int hasplanesuffix(const char *name);
// 1 when the name is longer than 4 characters and ends in ".map" (any case).
int ismapfile(const char *name);
