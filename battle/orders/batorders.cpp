#include "battle/orders/batorders.h"

void receiveorder(int) {}
void giveselford(int, int) {}
void removeobsoleteorders(int) {}
void ensuregoodorders(int) {}
int order_attack(int, int, int) { return 0; }
int order_fire(int, int, int) { return 0; }
