#include "gamefiles/gameio.h"

void put_gameinfo(FILE *) {}
void get_gameinfo(FILE *) {}
void get_trninfo(FILE *) {}
void get_netinfo(FILE *) {}
void put_gec(FILE *) {}
void get_gec(FILE *) {}
void put_score(int, FILE *) {}
void get_score(int, FILE *) {}
void put_endstats(int, FILE *) {}
void get_endstats(FILE *) {}
