/*
 * Answers questions about scales, weather, calendar and province surroundings with constants,
 * whatever the arguments. Each query gives 0 except getyear, which gives 1, and the two clear
 * functions change no state.
 */
#include "world/scales.h"

// Least behaviour until the rules are filled in.
int landscale(int, int, int) { return 0; }
int getscale(int, int) { return 0; }
void clearscalecache(int) {}
void clearallscales() {}
int turmoilunrest(int) { return 0; }
int isglobalstorm() { return 0; }
int getmonthofyear() { return 0; }
int getseason() { return 0; }
int getyear() { return 1; }
int globaldarkness() { return 0; }
int weatherstorm(int) { return 0; }
int weatherfog(int) { return 0; }
int weathersnow(int) { return 0; }
int weatherrain(int) { return 0; }
int darknesslevel(int) { return 0; }
int istwilight(int) { return 0; }
int issea(int) { return 0; }
int iscoldland(int) { return 0; }
int sunlevel(int) { return 0; }
int nbrwatercount(int) { return 0; }
int coastseasize(int) { return 0; }
