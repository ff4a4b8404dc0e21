// The checks a mod passes before it is played or shared: every picture and
// sample it names lies inside its folder, exists with the case written and
// is a picture the game can read; and a folder about to be published holds
// files, not too many, no programs, and a workshop text naming who may see it.
#pragma once

constexpr int MODCHECKLINES = 200;  // problem lines kept; the count goes on
constexpr int MODCHECKLINELEN = 600;

struct modcheckrec {
    int count;  // problems found
    int lines;  // lines kept (at most MODCHECKLINES)
    char line[MODCHECKLINES][MODCHECKLINELEN];
};

// Checks the mod file at modfile (its folder is the folder part of the
// path): fills rec and answers the number of problems.
int modproblems(const char *modfile, modcheckrec *rec);

// Answers of uploadcheck, in the order the folder is examined.
constexpr int UP_NOFILES = -1;     // "No files in mod's directory"
constexpr int UP_TOOMANY = -2;     // "Too many files in mod's directory (%d)"
constexpr int UP_PROGRAMS = -3;    // "Executable files not permitted (%d)"
constexpr int UP_REFUSED = 1;      // refused with the message in msg
constexpr int UP_READY = 0;        // may be published with *visibility

// Examines the mod folder of that name in the mods folder before it is
// published: an answer below 0 or UP_REFUSED comes with the message for the
// player in msg; UP_READY sets *visibility (0 private, 1 friends, 2 public).
int uploadcheck(const char *foldername, int *visibility, char *msg, int n);
// The same on a folder given by its full path (the name is judged as the
// folder's name).
int uploadcheckat(const char *folderpath, const char *foldername, int *visibility, char *msg, int n);
