// The enabled mods (mods/modlist.h), the mods a game records in its game
// info, and the executed list: what the tables hold right now.
#pragma once

// Index of the pair in the enabled list, -1 when absent.
int findenabledmod(const char *file, const char *folder);
void disablemod(const char *file, const char *folder);
void clearenabledmods();

// The enabled list into the game's mod list, with the versions, checksums
// and flag words of the installed mods.
void EM2GI();
// The enabled list becomes exactly the game's mod list.
void EnableGameInfoMods();
// 1 when every mod of the game is installed; -1 (after telling the player)
// when one is missing.
int ConfirmGameInfoMods();
// Re-executes all mods when the enabled list differs from what the tables
// hold.
void maybeexecutemods();
// Highest index of the executed list, -1 none.
int executedmods();
// Forgets what was executed (tests; the next maybeexecutemods runs).
void forgetexecutedmods();
