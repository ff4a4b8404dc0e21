/*
 * Gives fixed answers about nations: two share a team only when their numbers are equal, three
 * lookups yield -1, everything else 0.
 */
#include "world/nationteams.h"

// Least behaviour until the rules are filled in.
int sameteam(int a, int b) { return a == b ? 1 : 0; }
int teammember(int, int) { return -1; }
int nationgod(int) { return -1; }
int nationgodcom(int, int) { return -1; }
// Either pointer may be null; otherwise it receives 0.
int countteams(int *withdisc, int *nodisc) { if (withdisc) *withdisc = 0; if (nodisc) *nodisc = 0; return 0; }
int ishumanorai(int) { return 0; }
int isingame(int) { return 0; }
int countcontrolled(int) { return 0; }
int countplayers() { return 0; }
int countrivals(int) { return 0; }
int countseanations() { return 0; }
int recmercs(int, int) { return 0; }
int countmercbands() { return 0; }
