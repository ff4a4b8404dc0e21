// The mod screens: choosing the mods of the next game, a mod's own page with
// its check and its publishing, and the mods a running game was made with.
#pragma once

// "Mod Preferences": a left click enables or disables a mod (enabling checks
// it and warns of its errors), a right click opens its page; the settings
// file is written when it is left.
void modprefs();
// The page of available mod i: its picture, its description, "Error Check"
// and publishing.
void modinfoscreen(int i);
// "Active Mods" of the game loaded now.
void activemods();
// The check of the mod file: with silent set only the number of problems,
// else the check screen until "Ok" (the number of the last pass).
int ECM(const char *modfile, int silent);
// Checks the mod folder of that name and publishes it: -1 no files, -2 too
// many files, -3 programs in it, 1 otherwise (after publishing or after a
// message).
int prepmodupload(const char *foldername);
