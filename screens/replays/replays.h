// The battles a nation's turn file carries: watching them again and reading
// their reports. Watching rebuilds the world of the battle, so the month
// being played is put aside first and read back afterwards; a replay that
// cannot be found or read leaves the month as it was and says why.
#pragma once

// The battles fought in the province this month, to watch again: none
// returns at once, one is shown at once, more are listed.
void viewvcrs(int nation, int lnr, int replays, const char *gamename);
// The same battles' reports (the battle summaries).
void viewvcrreports(int nation, int lnr, int replays, const char *gamename);
// Watches the nation's battle of that seed again; seed 0 does nothing.
void viewseedbattle(int nation, const char *gamename, int seed);

// What a replay attempt came to.
enum class replayresult { shown, noturnfile, notfound, unreadable };
// Watches replay number index (from 0) of the nation's turn file, or, with
// index -1, the replay of the seed: the file is opened and the replay found
// before the world is put aside in the temporary file named keepname. The
// world is always read back; a failure shows its message.
replayresult watchreplay(int nation, const char *gamename, int index, int seed, const char *keepname);
