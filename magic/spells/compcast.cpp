// Home of least behaviour until the computer's battle spells land: nothing
// is cast.
#include "magic/spells/compcast.h"

int comp_castspell(int, int, int, int, int) { return 0; }
