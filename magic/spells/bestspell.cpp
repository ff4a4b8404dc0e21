// Home of least behaviour until the computer's battle-spell choice lands: a
// fixed spell is taken as it is and no spell is picked freely.
#include "magic/spells/bestspell.h"

int calcbestspell(int, int spell, int, int) { return spell > 0 ? spell : 0; }
