// A nation's records in game files: its live state, its pretender design
// and its research with its spell list.
#pragma once

#include <cstdio>

void put_kingdom(int knr, FILE *f);
void get_kingdom(int knr, FILE *f);
void put_dominion(int knr, FILE *f);
void get_dom(int knr, FILE *f);
void put_spellstuff(int knr, FILE *f);
void get_splstf(int knr, FILE *f);
// An order file's research record: read whole, only the research queue is
// taken (the spells known and the points gathered are the host's).
void get_splstf_queue(int knr, FILE *f);
