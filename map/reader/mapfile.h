// Map files: a text of '#' commands beside a picture. One reader loads and
// cleans a file and runs one pass over it; each pass knows its own commands
// and ignores the others, so one file serves every reading: the picture and
// title (image pass), the geography (terrain pass), the players and start
// settings (players pass) and the border image (borders pass).
//
// Province numbers in a plane's file count from 1 within that plane; the
// terrain and borders passes add the plane's offset (its first province
// - 1), the players pass reads absolute numbers.
//
// Map files come from players and the workshop: a file that cannot be used
// (a bad border run or size, a newer version, a missing file or picture) is
// refused rather than ending the program. The pass then answers MAPREFUSED
// with the reason in maperror; the caller shows it and goes back, and the
// batch roads end with it (mapmust).
#pragma once

#include <cstdint>

constexpr int MAPREFUSED = -1;
constexpr int MAPVERSION = 605;  // the newest map version this program reads

enum mappass : int {
    mp_nations = 0,
    mp_image = 1,
    mp_nationscheck = 2,
    mp_terrain = 3,
    mp_players = 4,
    mp_borders = 5,
};

// Why the last map was refused; empty when none was.
extern char maperror[500];
// Records the reason a map is refused, logs it and answers MAPREFUSED.
int maprefuse(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// For the batch roads: a refused map ends the program with its reason
// (exit code 1); any other result is handed back.
int mapmust(int result);

// Settings of the map being chosen or created.
constexpr int MAPTEXTLEN = 2500;
constexpr int MAPDESCRLEN = 7500;
extern char maptitle[MAPTEXTLEN];
extern char mapdescription[MAPDESCRLEN];
extern char mapimagefile[MAPTEXTLEN];
extern uint8_t allowedplayer[500];  // 1: the map allows this nation
extern int hasallowedplayers;
extern int specstart[500];          // province a nation must start in, 0 none
extern int mapindependents;         // 0..10, -1 not given
extern int mapfeatures;             // 0..100, -1 not given
extern int nohomelandnames;
extern int mapwrap;                 // 1 east-west, 2 north-south, 3 both
extern int mapdeepchoice;           // 1: an underground layout may be chosen
extern int maxlandplayers, maxseaplayers;  // -1 before counted
extern float maptextcol[4];         // label colour; all -1 when none given
// Empties the chosen map's settings (the choosers do before a choice).
void clearmapsettings();

// Loads the map file and runs one pass (mappass; any other mode is the
// image pass) on plane p. dir "__" means name is a full path; any other dir
// is the folder key handed to findmapfile. Answers: the nations and terrain
// passes 1 when the file holds "vrn2title", the image pass 1 when it names
// a picture, else 0; MAPREFUSED for a map that cannot be used.
int ParseMapFile(const char *dir, const char *name, int mode, int p);
// Once every plane of a map is read: a link to a province above top (the
// map's last province) would be kept on one side only in the saved world,
// and no turn of the game could be hosted. Each such link is taken off both
// sides, logged with the #neighbour line that made it. The links dropped.
int droplinksbeyond(int top);
// The same pass on a text already loaded and cleaned (tests, fuzzing, the
// map checker); len characters, terminated.
int parsemaptext(const char *text, int len, int mode, int p);
