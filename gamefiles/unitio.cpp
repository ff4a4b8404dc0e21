#include "gamefiles/unitio.h"

void put_unit(int, FILE *) {}
void get_unit(int, FILE *, int, int) {}
void put_com(int, FILE *) {}
void get_com(int, FILE *, int) {}
void get_com_nu(int, FILE *) {}
