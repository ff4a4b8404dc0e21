// Finding a mod's file on disk.
#pragma once

// Looks for the mod file `name` (in the mod's own `folder` when one is
// given: "mymod", "mymod/", or "" and "./" for the mods folder itself) in
// the mods folder, then in the workshop content folder. Above 0 when found,
// with the full path in out (size bytes); 0 when not, also for a name or
// folder that is not a plain file name, a folder deeper than one below the
// mods folder, and an empty file: none of these can be read as a mod.
int findmodfile(const char *name, const char *folder, char *out, int size);
// Why findmodfile finds no usable mod (name, folder), for the player or the
// log; null when it finds one.
const char *modfileproblem(const char *name, const char *folder);
