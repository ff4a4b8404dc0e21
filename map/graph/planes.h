// Adding planes to a world: planes brought by a map, The Realm Beneath and
// The Void, and the plane log. The plane table itself and the membership
// queries are the world's (world/provinces/plane.h).
#pragma once

// Empties the plane table: plane 0 only, without provinces; frees every
// plane's picture state.
void clearplanes();
// Adds a plane after the last one, finds its provinces from the marker dots
// of its picture and reads its map file's terrain pass (folder key as
// findmapfile takes it). Answers the new plane's index, or MAPREFUSED when
// its map cannot be used (the reason is in maperror). An eleventh plane
// stops the program ("too many planes").
int AddPlane(const char *name, const char *imagefile, const char *mapfile, int flags, const char *key);
// The Void: every province without start, throne or population, void and
// underground, named, with the two sites of the Void. The plane's index.
int addvoid(const char *imagefile, const char *mapfile, const char *key);
// The Realm Beneath with cave terrain drawn from the game generator. The
// plane's index.
int addundercaves(const char *imagefile, const char *mapfile, const char *key);
// Writes the plane table to the log; answers 0.
int planes();

// The chances of the cave kinds, shared with the terrain randomiser of game
// creation: cave forest, else crystal cave, else drip cave, in percent.
constexpr int CAVEFORESTPCT = 25;
constexpr int CRYSTALCAVEPCT = 35;
constexpr int DRIPCAVEPCT = 50;
