#include "battle/engine/dispatch.h"

void tickunit(int, int) {}
int executeorder(int) { return 0; }
int idle(int) { return 0; }
int randomfire(int) { return 0; }
int flyattack(int, int, int) { return 0; }
