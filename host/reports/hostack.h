// Marker files that tell outside tools how a host step ended: "hostack"
// ("hosted", kinds 1 and 2), "hostfin" ("hosted (game over)", kind 3) and
// "nwcrash" ("crashed when creating new world", kind 4), in the game's
// folder, with --hostack only.
#pragma once

extern int hosting;  // non-zero while a host step runs

// Writes the marker of the kind for the game being hosted (the current
// game's name: hostinggame, else the command line's game).
void hostack(int kind);
