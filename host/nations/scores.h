// The remaining phases of the nations' month: the hall of fame, the final
// scores, famous heroes, random heroes at the gates, the statistics of long
// automatic runs, horror seeds, the provinces a nation knows of, and the
// wandering of independent commanders.
#pragma once

void updatescorelist();
void finalscores();
void host_heroes();
void randomheroes();
void host_statistics();
void horrorseeds();
void updknowby();
void indepmoves();

// The per-mille chance of each of the two rolls for a random hero at the
// nation's capital: 30 - 5 x the capital's misfortune.
int heroeschance(int nation);
// One line of "superstats.txt" for a computer nation.
void statsline(char *out, int size, const char *name, int provinces, int income);
