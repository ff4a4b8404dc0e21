// Finding a mod's file on disk.
#pragma once

// Looks for the mod file `name` (in the mod's own `folder` when one is
// given: a relative folder such as "mymod/" or "./") in the mods folder, then in the workshop content folder. Above 0
// when found, with the full path in out (size bytes); 0 when not, also for
// a name or folder that is not a plain file name.
int findmodfile(const char *name, const char *folder, char *out, int size);
