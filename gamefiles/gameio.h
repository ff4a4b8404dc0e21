// The blocks that describe the game rather than its pieces: the game's
// settings, the calendar of global events, the hall of fame and the end of
// game statistics.
#pragma once

#include <cstdio>

void put_gameinfo(FILE *f);
void get_gameinfo(FILE *f);
// The turn loop's read of the settings at the start of a turn file.
void get_trninfo(FILE *f);
void put_gec(FILE *f);
void get_gec(FILE *f);
// One hall-of-fame entry (slot 0..19).
void put_score(int slot, FILE *f);
void get_score(int slot, FILE *f);
// nation -1: everything; a nation: what it may see.
void put_endstats(int nation, FILE *f);
void get_endstats(FILE *f);
