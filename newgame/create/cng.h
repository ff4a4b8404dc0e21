// Creating a new game: a chosen map (or a fresh random one) and the nations
// that play become the first turn on disk, the host's world file "ftherlnd"
// and one turn file per playing nation in the game's folder. The only road
// by which a game comes into being; the main menu, the scripted new game of
// the command line and the game server take it.
#pragma once

// The current game's name; its folder is the save folder, "/" and this.
extern char gamename[100];
// The net flag of the creation under way: 1 when the caller prepared the
// nations (command line, game server), 0 on the interactive road.
extern int cngnet;
// Map file, picture and the folder of the map chosen.
extern char cngmapfile[2500];
extern char cngpicture[2500];
extern char cngmapfolder[2500];

// Creates the game: 1 when it was created (out, when given, receives the
// game name, 100 bytes), 0 when the map choice was cancelled. Every other
// failure ends the program.
int cng(const char *name, int net, char *out);

// Provinces of a random map for the map name (its size factor) and the
// players, with f the generator's fraction 0..1: 10..1985.
int randmapprovinces(const char *mapname, int players, float f);

// Milliseconds the last cng spent in each of its steps, for the benchmark.
struct cngsteps {
    double opening;      // clearing, mods, map choice and reading, era and nations
    double maps;         // random map and cave plane generation
    double world;        // provinces, planes, caves, the void and gateways
    double thrones;      // thrones, victory points and stocking
    double startpos;     // start positions
    double nations;      // the nations' set-up
    double cheat;        // design check, first events and mercenaries
    double check;        // statistics and the whole-world check
    double files;        // the world file and the turn files
};
extern cngsteps cngtimes;
