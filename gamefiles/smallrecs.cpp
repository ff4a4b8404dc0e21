#include "gamefiles/smallrecs.h"

void put_plane(int, FILE *) {}
void get_plane(int, FILE *) {}
void put_merc(int, FILE *) {}
void get_merc(int, FILE *) {}
void put_ench(int, int, FILE *) {}
void get_ench(int, FILE *) {}
void put_fkr(int, FILE *) {}
void get_fkr(int, FILE *) {}
void put_fkrlist(FILE *) {}
void get_fkrlist(FILE *) {}
