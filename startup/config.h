// The settings file "vrn6config": the user's display, sound and interface
// preferences and the enabled mods, kept from one run to the next in the
// configuration folder.
//
// Most stored values are program settings (startup/settings.h); the ones
// only the preference screens use live in `prefs` (world/game/prefs.h).
#pragma once

#include <cstdio>

#include "world/game/prefs.h"

constexpr int configversion = 264;     // written
constexpr int configoldest = 260;      // older files are deleted unread

// Reads "vrn6config" in the configuration folder when it is there. A missing
// file keeps the built-in values; a file older than version 260 is deleted;
// a short or damaged file never stops the program and never overruns a
// field.
void loadconfig();
// Writes the whole file from the current settings; stops the program when
// the file cannot be created.
void saveconfig();

// The file's body on an open stream, for the two above and for tests.
void readconfig(std::FILE *f, int version);
void writeconfig(std::FILE *f);
