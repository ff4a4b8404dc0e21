// The nation-by-nation matrices in game files, stored sparsely: only the
// entries that differ from the matrix's default.
#pragma once

#include <cstdio>

void put_warmatrix(FILE *f);
void put_lastdiplo(FILE *f);
void put_negdiplo(FILE *f);
void get_warmatrix(FILE *f);
void get_lastdiplo(FILE *f);
void get_negdiplo(FILE *f);
