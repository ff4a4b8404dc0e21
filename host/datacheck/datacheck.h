// The start-up check of the built-in data tables: the rows the rules find by
// number still stand at those numbers, and every row of the monster, event,
// monster-magic, site, spell, item, nation and name-list tables keeps its
// values within what the game rules can handle. Mods are loaded later, per
// game, and are never checked here.
#pragma once

// Walks every table once and changes nothing. The first failed check ends
// the program with its message; a run that passes simply returns.
// Skipped with --nobugcheck.
void datacheck();
// The start-up's call: the check unless --nobugcheck asked to skip it.
void startupdatacheck(int nobugcheck);
