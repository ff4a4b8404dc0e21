#include "gamefiles/msgio.h"

void put_mess(int, FILE *) {}
void get_mess(int, FILE *) {}
void put_pmess(int, int, FILE *) {}
void get_pmess(int, int, FILE *) {}
