// Turn messages and player-to-player messages in game files.
#pragma once

#include <cstdio>

void put_mess(int m, FILE *f);
void get_mess(int m, FILE *f);
// An empty slot (recipient -1) writes nothing.
void put_pmess(int nation, int slot, FILE *f);
void get_pmess(int nation, int slot, FILE *f);
