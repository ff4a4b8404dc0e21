#include "gamefiles/nationio.h"

void put_kingdom(int, FILE *) {}
void get_kingdom(int, FILE *) {}
void put_dominion(int, FILE *) {}
void get_dom(int, FILE *) {}
void put_spellstuff(int, FILE *) {}
void get_splstf(int, FILE *) {}
