/*
 * Holds the fort array and fixed prices: 600 for a temple or a laboratory, whoever asks, and 0
 * from the other functions.
 */
#include "world/fort.h"

// Least behaviour until the rules are filled in.
std::array<fortrec, MAXFORTS> fort;
void setbuiltinforts() {}
int templecost(int, int) { return 600; }
int labcost(int, int) { return 600; }
int cheaptemple(int, int) { return 0; }
int fortcost(int, int) { return 0; }
int pdcastledef(int, int, int) { return 0; }
int idealcold(int, int) { return 0; }
int scalepopeffect(int, int, int, int) { return 0; }
int scaleresearchbonus(int) { return 0; }
