// The files behind the Random Map Creator and its bunches: the names a map
// may be saved under, the save of the screen's current map, the children's
// files and words, and the kill file that stops a bunch.
#pragma once

#include <string>
#include <vector>

// The screen's current map in the local map folder.
constexpr const char *RMCTMPNAME = "tmp_randommap";

// Makes a typed name safe to become a map folder and file name: blanks and
// % & * / : ; ? \ | ~ become '_', the name is cut to n - 1 characters.
// 1 when it can be used; 0 for an empty name or one that begins with '.'
// (hidden, or a way out of the map folder).
int rmsavename(char *name, int n);

// Saves the screen's current map (its recipe and the world in memory) as
// {local map folder}/{name}/{name}.zmp and .map. 1 saved; 0 the name was
// refused; -1 the folder could not be made or the recipe not copied (the
// player was told).
int rmcsavemap(const char *typed);

// A bunch: its number and the files of child i.
std::string bunchmapname(int bunch, int i);
std::string bunchfile(int bunch, int i, const char *ext);
std::string bunchkillfile(int bunch);
// The words after the program's name that make child i's map.
std::vector<std::string> bunchwords(int bunch, int i, int width, int height, int provinces, int rugedness,
                                    float seapart, float mountpart, int rivers, int hwrap, int vwrap, int hills,
                                    float seasize);
// Children whose map is complete, counted up to the fifth missing one; with
// previews, also the recipe and preview must be there, and the indices are
// listed into shown.
int bunchdone(int bunch, int maps, std::vector<int> *shown);
// Saves child i's map under the typed name: the map file with every mention
// of the child's name replaced, and its recipe. 1 saved, 0 the name was
// refused or empty, -1 a folder or copy failed (the player was told).
int bunchsave(int bunch, int i, const char *typed);
// The end of a bunch: with children still running, the previous bunch's
// kill file goes, this one's is written and remembered; then every
// finished file of the bunch and the children's folders are removed.
void bunchcleanup(int bunch, int maps, int running);
// The bunch whose kill file was written last is runtime's prevbunch
// (runtime/tempfiles.h), removed at the program's end.

// How many children of a bunch may work at once (the processor count),
// asked at every pass.
extern int (*bunchcpus)();
