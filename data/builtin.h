// The built-in game data texts, embedded into the program at build time.
#pragma once

// The text of the data file at `name` (relative to data/, e.g.
// "game/monsters.txt"), terminated, or nullptr when there is none.
const char *builtin_data(const char *name, unsigned long *len);
// The name of the i-th embedded file, or nullptr past the last.
const char *builtin_name(int i);
