// A lobby game's configuration file in the lobby's save folder: its
// settings, slots, schedule and the salted hashes of its passwords.
#pragma once

#include <cstdio>

#include "net/lobby/lobbygame.h"

constexpr int LGCFGVERSION = 9;   // written; 1..8 are read and upgraded
constexpr int LGCFGENDMARK = 12376;

// Writes the record's file (the name is the game's own). Answers 1, or 0
// when the file could not be written.
int writelgcfg(const lobbygame &g, FILE *f);
// Reads into the record (its name is set by the caller from the file's
// name). Answers the file's version (1..100), or a negative reason with the
// detail in *what: -1 bad version, -2 bad status, -3 bad era, -4 bad nation,
// -5 bad end mark, -6 a password that could not be hashed, -7 a string
// cut by the end of the file.
int readlgcfg(lobbygame &g, FILE *f, int *what);
