#include "gamefiles/diploio.h"

void put_warmatrix(FILE *) {}
void put_lastdiplo(FILE *) {}
void put_negdiplo(FILE *) {}
void get_warmatrix(FILE *) {}
void get_lastdiplo(FILE *) {}
void get_negdiplo(FILE *) {}
