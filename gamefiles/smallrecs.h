// Map planes, mercenary bands, global enchantments and the far-kill ritual
// queue in game files.
#pragma once

#include <cstdio>

void put_plane(int pl, FILE *f);
void get_plane(int pl, FILE *f);
void put_merc(int slot, FILE *f);
void get_merc(int slot, FILE *f);
// nation -1: the full form; the caster's own nation sees `known` unchanged,
// any other nation (replays pass -2) at most 1.
void put_ench(int nation, int slot, FILE *f);
void get_ench(int slot, FILE *f);
void put_fkr(int entry, FILE *f);
void get_fkr(int entry, FILE *f);
void put_fkrlist(FILE *f);
void get_fkrlist(FILE *f);
