#include "battle/combat/disease.h"

// Home of least behaviour until disease from hits lands: nobody falls ill.
void infectunit(int) {}
