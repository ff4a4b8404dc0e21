// The lock that keeps two hosts of one game from stepping it at once (two
// cron runs that overlap): flock on the game's folder itself, held for the
// whole step. Nothing is written into the folder for it, and the kernel
// drops the lock with the process, so a host that was killed leaves
// nothing behind that could block the next one.
#pragma once

// Takes the lock of the game whose folder is gamedir. Answers 1 when held,
// 0 when another process holds it, -1 when the folder cannot be locked
// (it does not exist; the step then fails on its own files). Holding one
// game's lock, a second call releases it first.
int takehostlock(const char *gamedir);

// Releases the lock held; harmless when none is held. Also run by the exit
// routine on every end of the program.
void releasehostlock();
