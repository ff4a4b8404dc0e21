// The lock that keeps two hosts of one game from stepping it at once (two
// cron runs that overlap): a lock file in the game's folder, held with
// flock for the whole step. The kernel drops the lock with the process, so
// a host that was killed never blocks the next one.
#pragma once

// Takes the lock of the game whose folder is gamedir. Answers 1 when held,
// 0 when another process holds it, -1 when the folder has no lock to take
// (it does not exist or cannot be written; the step then fails on its own
// files). Holding one game's lock, a second call releases it first.
int takehostlock(const char *gamedir);

// Releases the lock held (and removes the lock file); harmless when none
// is held. Also run by the exit routine on every end of the program.
void releasehostlock();

// The lock file's name in the game's folder.
extern const char *const HOSTLOCKFILE;
