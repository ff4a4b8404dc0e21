#include "battle/field/clouds.h"

void setcloud(int, int, int32_t, int) {}
void spreadcloud(int, int, int32_t, int, int) {}
void cloudfx(int, int) {}
void thinclouds(int, int) {}
int cloudlevelof(int32_t, int32_t) { return 0; }
int32_t mergeclouds(int32_t a, int32_t) { return a; }
void applyclouds(int) {}
