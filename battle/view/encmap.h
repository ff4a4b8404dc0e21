// Encounter maps: hand-made scene files (".zemp" in the data folder) that
// hold, square by square, the ground tile, the ground height and the square
// flags (blocked squares, escape squares, the places of a scene's actors),
// followed by the scene's furniture, battlefield objects on squares.
//
// File layout, little-endian: i32 995571, i32 version 1, i16 W, i16 H;
// W x H records of 12 bytes (i16 tile, u16 height fraction, i32 height,
// i32 flags), rows outer; i16 881; 6-byte objects (i16 x, y, monster type)
// ended by a negative x.
#pragma once

#include <cstdint>

constexpr int32_t ENCMAPID = 995571;
constexpr int32_t ENCMAPVER = 1;
constexpr int ENCMAPSEP = 881;
constexpr int ENCMAPMAX = 248;   // largest W and H a battlefield can hold
constexpr int NOGROUND = 154;    // terrain tile of a cell without ground

// The encounter map of the battle (a bare ".zemp" name in the data folder,
// "" none) and its flags: 1 no weather, 2 the province turns dark, 4 the
// defenders may be found asleep.
extern char batmapenc[100];
extern int batmapencflags;

// 1 for a name that may be opened as an encounter map: a bare file name
// ending ".zemp", without folders or "..".
int encmapnameok(const char *name);
// Sets batmapenc; a name that fails encmapnameok means no map, logged.
void setbatmapenc(const char *name);

// A replay fights its battle on the scene it was fought on: the host writes
// the encounter map and its flags into the replay's set-up (vcrsetup), and
// the replay puts them back before the battle is set up. Old replays carry
// no map and are fought on the open field, as they were.
void encmaptovcr();
void encmapfromvcr();

// Reads W and H of the map file; 1 when it is a readable map of sane size,
// 0 with a log line otherwise (w and h then 0).
int encmapinfo(const char *path, int *w, int *h);
// Lays the map over the battlefield, centred, with or without its objects;
// 0 when the file is missing or broken (logged; the field keeps what was
// laid so far), 1 when read whole.
int loadencmap(const char *path, int withobjects);
// Writes the part of the field that has ground; 1 written, 0 nothing to
// save or the file could not be written (logged).
int saveencmap(const char *path);

// Height 0 on every cell of the battle world.
void flattenground();
// No ground tile on any cell of the battle world and no flags on the
// battlefield's squares.
void clearground();

// The reader's core over bytes in memory, for the fuzz target: calls back
// nothing, answers 1 when the bytes are a whole map, with its size.
int encmapcheck(const uint8_t *data, long size, int *w, int *h, int *objects);
