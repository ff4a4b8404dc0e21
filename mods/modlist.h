// The enabled-mod list: the mods the next game loads, in order. The settings
// file fills it at start, the command line may replace it, the mod screens
// change it.
#pragma once

constexpr int maxmods = 500;
constexpr int modnamesize = 100;

extern int hem;  // index of the last enabled mod, -1 when none
extern char modname[maxmods][modnamesize];
extern char moddir[maxmods][modnamesize];

// Appends (name, folder) unless that pair is already enabled or the list is
// full; logs " Enabledmod %s (%d) hem %d" with the index of the matching
// entry (-1 when new).
void enablemod(const char *name, const char *folder);
